// Test support: a mapped region that holds given bytes and ends right before
// an inaccessible page, so that a reader that runs past the end of the
// region faults at once instead of reading neighbouring memory.
//
// Header-only: it needs the region classes of
// i18n/input/engine/lib/internal/mmap.h, whose base classes are inline, and
// the fenced pages of testing/guarded_pages.h (so its users link gtest).

#ifndef TESTING_GUARDED_MMAP_H_
#define TESTING_GUARDED_MMAP_H_

#include <stdint.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>

#include "i18n/input/engine/lib/internal/mmap.h"
#include "testing/guarded_pages.h"

namespace testing_support {

class GuardedMMap : public i18n_input::engine::MMapBase {
 public:
  // Copies `bytes` so that their last byte is the last accessible one. The
  // region is writable for kReadWrite and kPrivateReadWrite, read-only
  // otherwise. An empty region has a non-null base pointer at the guard page.
  explicit GuardedMMap(const std::string& bytes,
                       AccessAttribute access = kReadOnly)
      : pages_(PagesFor(bytes.size())) {
    char* base = pages_.EndingAtGuard(bytes);
    if (access != kReadWrite && access != kPrivateReadWrite &&
        !bytes.empty()) {
      // The pages holding the bytes run from the one of their first byte to
      // the guard.
      const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
      char* first_page = base - reinterpret_cast<uintptr_t>(base) % page;
      EXPECT_EQ(0, mprotect(first_page,
                            static_cast<size_t>(base + bytes.size() -
                                                first_page),
                            PROT_READ));
    }
    access_ = access;
    base_ = base;
    size_ = static_cast<uint32_t>(bytes.size());
  }

 private:
  static size_t PagesFor(size_t size) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return (size + page - 1) / page;
  }

  GuardedPages pages_;
};

}  // namespace testing_support

#endif  // TESTING_GUARDED_MMAP_H_
