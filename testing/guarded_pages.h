// Test support: memory fenced by inaccessible pages, so that a reader that
// runs past the end of its bytes (or before their start) faults at once
// instead of reading neighbouring memory.

#ifndef TESTING_GUARDED_PAGES_H_
#define TESTING_GUARDED_PAGES_H_

#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>

#include "gtest/gtest.h"

namespace testing_support {

// An accessible run of pages with an inaccessible page on either side. Bytes
// placed with EndingAtGuard fault on any read past their end; bytes placed
// with StartingAtGuard fault on any read before their start. Each placement
// overwrites the previous one.
class GuardedPages {
 public:
  explicit GuardedPages(size_t data_pages = 1)
      : page_(static_cast<size_t>(sysconf(_SC_PAGESIZE))),
        data_size_(data_pages * page_) {
    void* m = mmap(nullptr, data_size_ + 2 * page_, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    EXPECT_NE(MAP_FAILED, m);
    base_ = static_cast<char*>(m);
    EXPECT_EQ(0, mprotect(base_, page_, PROT_NONE));
    EXPECT_EQ(0, mprotect(base_ + page_ + data_size_, page_, PROT_NONE));
  }
  ~GuardedPages() { munmap(base_, data_size_ + 2 * page_); }
  GuardedPages(const GuardedPages&) = delete;
  GuardedPages& operator=(const GuardedPages&) = delete;

  // The most bytes one placement can hold.
  size_t capacity() const { return data_size_; }

  // Copies s so that its last byte is the last readable one; returns its start.
  char* EndingAtGuard(const std::string& s) {
    EXPECT_LE(s.size(), data_size_);
    char* p = base_ + page_ + data_size_ - s.size();
    if (!s.empty()) memcpy(p, s.data(), s.size());
    return p;
  }
  // Copies s so that its first byte is the first readable one.
  char* StartingAtGuard(const std::string& s) {
    EXPECT_LE(s.size(), data_size_);
    char* p = base_ + page_;
    if (!s.empty()) memcpy(p, s.data(), s.size());
    return p;
  }

 private:
  const size_t page_;
  const size_t data_size_;
  char* base_;
};

}  // namespace testing_support

#endif  // TESTING_GUARDED_PAGES_H_
