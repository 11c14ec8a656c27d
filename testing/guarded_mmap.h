// Test support: a mapped region that holds given bytes and ends right before
// an inaccessible page, so that a reader that runs past the end of the
// region faults at once instead of reading neighbouring memory.
//
// Header-only: it needs nothing but the region classes of
// i18n/input/engine/lib/internal/mmap.h, whose base classes are inline.

#ifndef TESTING_GUARDED_MMAP_H_
#define TESTING_GUARDED_MMAP_H_

#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>

#include "i18n/input/engine/lib/internal/mmap.h"

namespace testing_support {

class GuardedMMap : public i18n_input::engine::MMapBase {
 public:
  // Copies `bytes` so that their last byte is the last accessible one. The
  // region is writable for kReadWrite and kPrivateReadWrite, read-only
  // otherwise. An empty region has a non-null base pointer at the guard page.
  explicit GuardedMMap(const std::string& bytes,
                       AccessAttribute access = kReadOnly) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    data_pages_ = (bytes.size() + page - 1) / page;
    length_ = (data_pages_ + 1) * page;
    void* start = mmap(nullptr, length_, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start == MAP_FAILED) {
      start_ = nullptr;
      return;
    }
    start_ = static_cast<char*>(start);
    char* guard = start_ + data_pages_ * page;
    mprotect(guard, page, PROT_NONE);
    char* base = guard - bytes.size();
    if (!bytes.empty()) memcpy(base, bytes.data(), bytes.size());
    if (access != kReadWrite && access != kPrivateReadWrite &&
        data_pages_ > 0) {
      mprotect(start_, data_pages_ * page, PROT_READ);
    }
    access_ = access;
    base_ = base;
    size_ = static_cast<uint32_t>(bytes.size());
  }
  ~GuardedMMap() override {
    if (start_ != nullptr) munmap(start_, length_);
  }

 private:
  char* start_;
  size_t data_pages_;
  size_t length_;
};

}  // namespace testing_support

#endif  // TESTING_GUARDED_MMAP_H_
