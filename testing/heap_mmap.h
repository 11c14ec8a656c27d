// Test support: a mapped region over a heap copy of given bytes, for
// loaders that take ownership of an MMap. The copy has exactly the bytes'
// size, so AddressSanitizer reports any read outside it; an optional counter
// records the region's deletion, to see who owns it.
//
// Header-only over the inline region classes of
// i18n/input/engine/lib/internal/mmap.h.

#ifndef TESTING_HEAP_MMAP_H_
#define TESTING_HEAP_MMAP_H_

#include <stdint.h>
#include <string.h>

#include <string>

#include "i18n/input/engine/lib/internal/mmap.h"

namespace testing_support {

class HeapMMap : public i18n_input::engine::MMapBase {
 public:
  HeapMMap(const void* data, size_t size, int* deletions = nullptr,
           AccessAttribute access = kReadOnly)
      : bytes_(new char[size == 0 ? 1 : size]), deletions_(deletions) {
    if (size > 0) memcpy(bytes_, data, size);
    access_ = access;
    base_ = size == 0 ? nullptr : bytes_;
    size_ = static_cast<uint32_t>(size);
  }
  explicit HeapMMap(const std::string& bytes, int* deletions = nullptr,
                    AccessAttribute access = kReadOnly)
      : HeapMMap(bytes.data(), bytes.size(), deletions, access) {}
  ~HeapMMap() override {
    delete[] bytes_;
    if (deletions_ != nullptr) ++*deletions_;
  }
  HeapMMap(const HeapMMap&) = delete;
  HeapMMap& operator=(const HeapMMap&) = delete;

 private:
  char* const bytes_;
  int* const deletions_;
};

}  // namespace testing_support

#endif  // TESTING_HEAP_MMAP_H_
