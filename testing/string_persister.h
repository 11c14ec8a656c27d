// Test support: a persister that collects what is written through it in a
// string, so that tests of the tables, tries and dictionaries that persist
// themselves can compare the bytes with an image made another way, and can
// make one Append fail to see a write error reported.
//
// Header-only over the interface of
// i18n/input/engine/lib/internal/storage_persister.h.

#ifndef TESTING_STRING_PERSISTER_H_
#define TESTING_STRING_PERSISTER_H_

#include <string>

#include "i18n/input/engine/lib/internal/storage_persister.h"

namespace testing_support {

class StringPersister : public i18n_input::engine::StoragePersisterInterface {
 public:
  // The Append call of index `fail_at` (counting from 0) takes nothing and
  // fails; every other one succeeds. -1: none fails.
  explicit StringPersister(int fail_at = -1) : fail_at_(fail_at) {}

  bool Append(const void* data, unsigned length) override {
    if (appends++ == fail_at_) return false;
    if (length > 0) bytes.append(static_cast<const char*>(data), length);
    return true;
  }
  bool Flush() override { return true; }
  bool Close() override { return true; }

  // Everything appended so far.
  std::string bytes;
  // The number of Append calls, the failed one included.
  int appends = 0;

 private:
  const int fail_at_;
};

}  // namespace testing_support

#endif  // TESTING_STRING_PERSISTER_H_
