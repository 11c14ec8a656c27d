// Memory blocks: windows, page locking and the ways memory is given back.

#include "strings/memblock.h"

#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <limits>

#include "i18n/input/engine/stubs/norvex3/base/logging.h"
#include "i18n/input/engine/stubs/norvex3/base/mutex.h"

namespace {

// Log lines of this file name it so, whatever the build's path.
const char kMemBlockFile[] = "./strings/memblock.cc";

// Windows keep their lengths in uint32_t, so this bounds each stored length; AlignedMemBlock
// applies it to length and padding together.
const uint32_t kMaxBlockLength = std::numeric_limits<uint32_t>::max();

// Guards g_mapped_bytes. Built at load, destroyed at exit.
Mutex g_mapped_bytes_mu(base::LINKER_INITIALIZED);
// 64 bits wide because the sum over several blocks can pass what one block's 32-bit length holds.
uint64_t g_mapped_bytes = 0;

// Null means the system call. A replacement must set errno as mlock does, since MLockGeneral reads
// it to choose between retrying and giving up.
memblock_internal::MemoryLockFunction g_mlock = nullptr;
memblock_internal::MemoryLockFunction g_munlock = nullptr;

int LockMemory(const void* addr, size_t len) {
  return g_mlock != nullptr ? g_mlock(addr, len) : mlock(addr, len);
}
int UnlockMemory(const void* addr, size_t len) {
  return g_munlock != nullptr ? g_munlock(addr, len) : munlock(addr, len);
}

uint64_t PageSize() {
  const long p = sysconf(_SC_PAGESIZE);
  // sysconf returns -1 on failure; the fallback keeps the result positive, as RoundUpToPage
  // divides by it.
  return p > 0 ? static_cast<uint64_t>(p) : 4096;
}

// With 4096-byte pages, 1 and 4096 both give 4096, 4097 gives 8192, and 0 stays 0.
uint64_t RoundUpToPage(uint64_t n, uint64_t page) {
  return (n + page - 1) / page * page;
}

// A length that a block can show: sizes above 4 GiB - 1 are cut, with a
// check failure logged.
uint32_t BlockLength(size_t n) {
  NORVEX_CHECK_OP_AT(kMemBlockFile, __LINE__, _LE, "n <= kMaxBlockLength",
                    static_cast<unsigned long long>(n),
                    static_cast<unsigned long long>(kMaxBlockLength));
  // Repeats the check's condition so that the cast can't wrap: without the cut, a size of exactly
  // 4 GiB would become 0.
  return n > kMaxBlockLength ? kMaxBlockLength : static_cast<uint32_t>(n);
}

}  // namespace

namespace memblock_internal {
void SetMemoryLockFunctionsForTesting(MemoryLockFunction lock,
                                      MemoryLockFunction unlock) {
  g_mlock = lock;
  g_munlock = unlock;
}
}  // namespace memblock_internal

// ---------------------------------------------------------------------------
// MemBlock

void MemBlock::DiscardPrefix(uint32_t n) {
  // Only the window moves. orig_data_, orig_length_ and locked_ stay, because freeing and
  // unlocking work from the start of the allocation. n equal to length() is allowed and leaves an
  // empty window.
  NORVEX_CHECK_OP_AT(kMemBlockFile, 29, _LE, "n <= length()", n, length_);
  if (n > length_) return;
  data_ += n;
  length_ -= n;
}

void MemBlock::DiscardSuffix(uint32_t n) {
  NORVEX_CHECK_OP_AT(kMemBlockFile, 35, _LE, "n <= length()", n, length_);
  if (n > length_) return;
  length_ -= n;
}

bool MemBlock::MAdvise(Advice advice) {
  // madvise wants a page-aligned start, so a block whose orig_data_ lies inside a page can get
  // false here.
  return madvise(orig_data_, orig_length_, static_cast<int>(advice)) == 0;
}

bool MemBlock::MLockGeneral(bool retry_smaller, uint32_t chunk, int64_t upto) {
  const uint64_t page = PageSize();
  // 64-bit arithmetic: rounding a chunk near 4 GiB up must not wrap to 0.
  uint64_t piece = chunk != 0 ? RoundUpToPage(chunk, page) : 0;
  uint64_t end = orig_length_;
  // The sign is tested before the cast, which would turn -1 into a huge unsigned value.
  if (upto >= 0 && static_cast<uint64_t>(upto) < end) {
    end = static_cast<uint64_t>(upto);
  }
  int failures = 0;
  // Locking resumes at locked_, so a later call extends what an earlier one locked. For example,
  // 10000 bytes with chunk 5000 and 4096-byte pages make piece 8192: one lock covers 8192 bytes,
  // and the 1808 left end the loop. A range with less than a page to go returns true without
  // locking more.
  while (end > locked_ && end - locked_ >= page) {
    uint64_t n = end - locked_;
    if (piece != 0 && piece < n) n = piece;
    if (LockMemory(orig_data_ + locked_, n) == 0) {
      locked_ += static_cast<uint32_t>(n);
      continue;
    }
    // errno must be read before any other call can change it. MUnlock then drops the whole locked
    // range, including bytes locked by earlier calls.
    if (!retry_smaller || errno != ENOMEM) {
      MUnlock();
      return false;
    }
    ++failures;
    if (failures >= 10 || n < 10 * page) return locked_ > 0;
    // A failed piece of 100 pages is retried as 90. The smaller size stays in force for the rest
    // of this call, and locked_ hasn't moved, so the retry starts at the same byte.
    piece = RoundUpToPage(n / 10 * 9, page);
  }
  return true;
}

void MemBlock::MUnlock() {
  if (locked_ == 0) return;
  // One call is enough because the locked bytes always form a single run from orig_data_.
  const int r = UnlockMemory(orig_data_, locked_);
  if (r != 0) {
    // Saved first, since building the log message may overwrite errno.
    const int err = errno;
    NORVEX_CHECK_OP_AT(kMemBlockFile, 98, _EQ, "r == 0", r, 0)
        << " Could not unlock memory " << static_cast<const void*>(orig_data_)
        << " " << locked_ << " " << strerror(err);
  }
  locked_ = 0;
}

int MemBlock::GetDataIntoMemory() {
  // Locks don't nest: the munlock below would also release pages that locked_ still counts.
  if (locked_ != 0) {
    logging::LogMessage(kMemBlockFile, 109, logging::ERROR).stream()
        << "Called GetDataIntoMemory with some data mlocked";
    return 0;
  }
  const int locked = LockMemory(orig_data_, orig_length_);
  if (locked != 0) return locked;
  const int r = UnlockMemory(orig_data_, orig_length_);
  if (r != 0) {
    const int err = errno;
    NORVEX_CHECK_OP_AT(kMemBlockFile, 115, _EQ, "r == 0", r, 0)
        << " Could not unlock memory " << static_cast<const void*>(orig_data_)
        << " " << orig_length_ << " " << strerror(err);
  }
  return 0;
}

MemBlockStats MemBlock::GetStats() const {
  MemBlockStats stats;
  stats.refs = -1;
  // Based on the allocation, so discarding parts of the window doesn't change it.
  stats.memory = static_cast<int64_t>(orig_length_) + 24;
  return stats;
}

// ---------------------------------------------------------------------------
// Subclasses

MallocedMemBlock::MallocedMemBlock(size_t n) {
  // Returning before Init leaves the null and zero defaults, which the destructor handles: MUnlock
  // does nothing and free accepts null.
  if (n > kMaxBlockLength) return;  // empty block
  char* p = static_cast<char*>(malloc(n));
  if (p != nullptr) Init(p, static_cast<uint32_t>(n));
}

MallocedMemBlock::MallocedMemBlock(void* p, size_t n) {
  Init(static_cast<char*>(p), BlockLength(n));
}

MallocedMemBlock::~MallocedMemBlock() {
  // Unlocking must come before the memory is given back. The base destructor doesn't do it, so
  // each owning subclass does.
  MUnlock();
  free(orig_data());
}

NewedMemBlock::NewedMemBlock(char* p, size_t n) { Init(p, BlockLength(n)); }

NewedMemBlock::~NewedMemBlock() {
  MUnlock();
  delete[] orig_data();
}

StringDataMemBlock::StringDataMemBlock(std::string* s) : str_(s) {
  if (s != nullptr) Init(&(*s)[0], BlockLength(s->size()));
}

StringDataMemBlock::~StringDataMemBlock() {
  MUnlock();
  delete str_;
}

MMappedMemBlock::MMappedMemBlock(void* addr, size_t size) {
  Init(static_cast<char*>(addr), BlockLength(size));
  if (g_mapped_bytes_mu.LockWithTimeout(5000)) {
    g_mapped_bytes += orig_length();
    g_mapped_bytes_mu.Unlock();
  }
}

MMappedMemBlock::~MMappedMemBlock() {
  MUnlock();
  if (g_mapped_bytes_mu.LockWithTimeout(5000)) {
    // Subtracts orig_length(), the amount the constructor added, so a window shrunk meanwhile
    // doesn't upset the total.
    g_mapped_bytes -= orig_length();
    g_mapped_bytes_mu.Unlock();
  }
  if (unmap_ && orig_data() != nullptr) {
    const int res = munmap(orig_data(), orig_length());
    if (res != 0) {
      const int err = errno;
      NORVEX_CHECK_OP_AT(kMemBlockFile, 190, _EQ, "res == 0", res, 0)
          << ": Could not unmap region: " << strerror(err);
    }
  }
}

uint64_t MMappedMemBlock::TotalMappedBytes() {
  uint64_t total = 0;
  if (g_mapped_bytes_mu.LockWithTimeout(5000)) {
    total = g_mapped_bytes;
    g_mapped_bytes_mu.Unlock();
  }
  // Also 0 when LockWithTimeout returns false.
  return total;
}

NoCleanupMemBlock::NoCleanupMemBlock(char* p, size_t n) {
  Init(p, BlockLength(n));
}

AlignedMemBlock::AlignedMemBlock(size_t length, size_t alignment) {
  // The checks come before the allocation: a zero alignment would divide by
  // zero and a length too large for the alignment would wrap the size.
  bool ok = true;
  NORVEX_CHECK_OP_AT(kMemBlockFile, 206, _GT, "alignment > 0",
                    static_cast<unsigned long long>(alignment), 0ULL);
  if (alignment == 0) ok = false;
  // Blocks hold at most 4 GiB - 1 bytes, whatever the width of size_t.
  const unsigned long long max_length =
      alignment <= kMaxBlockLength ? kMaxBlockLength - alignment : 0;
  NORVEX_CHECK_OP_AT(kMemBlockFile, 207, _LE,
                    "length <= std::numeric_limits<size_t>::max() - alignment",
                    static_cast<unsigned long long>(length), max_length);
  if (length > max_length) ok = false;
  if (!ok) return;  // empty block
  // The extra alignment - 1 bytes guarantee an aligned start somewhere in the allocation. The
  // limit above keeps the sum within uint32_t.
  const size_t total = length + alignment - 1;
  // malloc(0) may give null; one byte keeps "no memory" distinct.
  char* p = static_cast<char*>(malloc(total != 0 ? total : 1));
  NORVEX_CHECK_AT(kMemBlockFile, 208, p != nullptr, "orig_data() != NULL")
      << " out of memory";
  if (p == nullptr) return;
  Init(p, static_cast<uint32_t>(total));
  const uintptr_t misalign = reinterpret_cast<uintptr_t>(p) % alignment;
  // For length 100 and alignment 16, total is 115. If p % 16 is 8, 8 bytes go from the front,
  // leaving 107, and the next line cuts 7 from the back. The remainder works for alignments that
  // aren't powers of two as well.
  if (misalign != 0) DiscardPrefix(static_cast<uint32_t>(alignment - misalign));
  DiscardSuffix(this->length() - static_cast<uint32_t>(length));
  NORVEX_CHECK_OP_AT(kMemBlockFile, 217, _EQ,
                    "0 == reinterpret_cast<uintptr_t>(data()) % alignment",
                    static_cast<unsigned long long>(0),
                    static_cast<unsigned long long>(
                        reinterpret_cast<uintptr_t>(data()) % alignment));
  NORVEX_CHECK_OP_AT(kMemBlockFile, 218, _EQ, "length == this->length()",
                    static_cast<unsigned long long>(length),
                    static_cast<unsigned long long>(this->length()));
}

AlignedMemBlock::~AlignedMemBlock() {
  MUnlock();
  // free needs the pointer malloc returned; data() may lie past it after alignment.
  free(orig_data());
}
