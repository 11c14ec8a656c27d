// MemBlock: an owned, contiguous block of bytes with a visible window onto
// it, and the ability to pin its pages in memory.
//
// The subclasses differ only in how the memory was obtained and how it is
// given back: malloc (MallocedMemBlock), new[] (NewedMemBlock), a heap string
// (StringDataMemBlock), a memory mapping (MMappedMemBlock), an aligned malloc
// (AlignedMemBlock), or memory owned elsewhere (NoCleanupMemBlock). Byte
// sinks accept blocks (strings/bytestream.h) and cords wrap them as external
// memory.
//
//   MemBlock* b = new MallocedMemBlock(100);
//   b->DiscardPrefix(10);          // window: bytes 10..99
//   StringPiece s = b->ToStringPiece();
//   delete b;                      // frees the whole allocation
//
// Sizes are unsigned 32-bit: a block covers at most 4 GiB - 1 bytes.
// A block is not shared between threads; the total of mapped bytes
// (MMappedMemBlock::TotalMappedBytes) is guarded by its own mutex.

#ifndef STRINGS_MEMBLOCK_H_
#define STRINGS_MEMBLOCK_H_

#include <stddef.h>
#include <stdint.h>
#include <sys/mman.h>

#include <string>

#include "strings/string_piece.h"

// What GetStats reports about a block.
struct MemBlockStats {
  int32_t refs;    // always -1: a plain block keeps no reference count
  int64_t memory;  // bytes held: orig_length + 24
};

class MemBlock {
 public:
  // Access-pattern advice passed to madvise.
  enum Advice {
    NORMAL = MADV_NORMAL,
    RANDOM = MADV_RANDOM,
    SEQUENTIAL = MADV_SEQUENTIAL,
    WILLNEED = MADV_WILLNEED,
    DONTNEED = MADV_DONTNEED,
  };

  virtual ~MemBlock() {}
  MemBlock(const MemBlock&) = delete;
  MemBlock& operator=(const MemBlock&) = delete;

  // The visible window.
  char* data() const { return data_; }
  uint32_t length() const { return length_; }
  // (data(), length()); a StringPiece holds at most 2 GiB - 1 bytes, so a
  // longer window gives its first 2 GiB - 1 bytes.
  StringPiece ToStringPiece() const {
    return StringPiece(data_, length_ > 0x7FFFFFFFu
                                  ? 0x7FFFFFFF
                                  : static_cast<int32_t>(length_));
  }

  // The whole allocation or mapping.
  char* orig_data() const { return orig_data_; }
  uint32_t orig_length() const { return orig_length_; }
  // Bytes from orig_data() currently locked in memory; 0 when none.
  uint32_t locked() const { return locked_; }

  // Shrink the window from the front or the back by n bytes. n above
  // length() fails a check and leaves the window unchanged.
  void DiscardPrefix(uint32_t n);
  void DiscardSuffix(uint32_t n);

  // madvise over the whole allocation; true on success.
  bool MAdvise(Advice advice);

  // Locks pages from orig_data() up to `upto` bytes (-1, or any negative
  // value: the whole allocation; otherwise cut to orig_length()), in pieces
  // of `chunk` bytes (rounded up to whole pages; 0: one piece). A final part
  // of less than a page is not locked. On ENOMEM with retry_smaller the
  // piece shrinks to nine tenths and locking goes on (at most 10 failures,
  // not below 10 pages); the result is then whether anything is locked.
  // Any other failure unlocks everything and returns false.
  virtual bool MLockGeneral(bool retry_smaller, uint32_t chunk, int64_t upto);
  // Unlocks the locked range, if any; locked() becomes 0 whatever happens.
  virtual void MUnlock();
  // Faults every page of the allocation in by locking and unlocking it.
  // Does nothing (logs an error, returns 0) while anything is locked.
  // Returns 0, or the lock call's non-zero result when locking fails.
  virtual int GetDataIntoMemory();
  // refs -1, memory orig_length() + 24.
  virtual MemBlockStats GetStats() const;

 protected:
  MemBlock() {}
  // Shows the whole of (data, length) with nothing locked.
  MemBlock(char* data, uint32_t length) { Init(data, length); }
  void Init(char* data, uint32_t length) {
    data_ = orig_data_ = data;
    length_ = orig_length_ = length;
    locked_ = 0;
  }

 private:
  char* data_ = nullptr;        // start of the visible window
  uint32_t length_ = 0;         // size of the visible window
  char* orig_data_ = nullptr;   // start of the whole allocation
  uint32_t orig_length_ = 0;    // size of the whole allocation
  uint32_t locked_ = 0;         // bytes locked from orig_data_
};

// Memory from malloc, given back with free.
class MallocedMemBlock : public MemBlock {
 public:
  // Allocates n bytes. A size above 4 GiB - 1 or a failed allocation gives
  // an empty block (null data).
  explicit MallocedMemBlock(size_t n);
  // Takes ownership of p, which malloc returned for n bytes. n must be
  // below 4 GiB; a larger n logs a check failure and shows 4 GiB - 1 bytes.
  MallocedMemBlock(void* p, size_t n);
  ~MallocedMemBlock() override;
};

// Memory from new char[], given back with delete[] (nothing for null).
class NewedMemBlock : public MemBlock {
 public:
  // Takes ownership of p (may be null), an array of n bytes.
  NewedMemBlock(char* p, size_t n);
  ~NewedMemBlock() override;
};

// The bytes of a heap-allocated string; the block owns and deletes it.
// The string must not change while the block lives.
class StringDataMemBlock : public MemBlock {
 public:
  // Takes ownership of s (null gives an empty block).
  explicit StringDataMemBlock(std::string* s);
  ~StringDataMemBlock() override;

 private:
  std::string* str_;  // owned
};

// A memory mapping, unmapped at destruction. Every live block counts in
// TotalMappedBytes.
class MMappedMemBlock : public MemBlock {
 public:
  // Takes ownership of the mapping at addr of size bytes.
  MMappedMemBlock(void* addr, size_t size);
  ~MMappedMemBlock() override;

  // The sum of orig_length() over all live MMappedMemBlocks.
  static uint64_t TotalMappedBytes();

 private:
  bool unmap_ = true;  // munmap at destruction
};

// Memory owned elsewhere; the block gives nothing back and its destructor
// does nothing at all (not even MUnlock). The memory must outlive it.
class NoCleanupMemBlock : public MemBlock {
 public:
  NoCleanupMemBlock(char* p, size_t n);
  ~NoCleanupMemBlock() override {}
};

// length bytes whose start is a multiple of alignment, from malloc.
// An alignment of 0, a length that does not fit with the alignment in
// 4 GiB - 1 bytes, or a failed allocation logs a check failure and gives an
// empty block (null data).
class AlignedMemBlock : public MemBlock {
 public:
  AlignedMemBlock(size_t length, size_t alignment);
  ~AlignedMemBlock() override;
};

namespace memblock_internal {
// Replaces mlock and munlock for every block, so tests can make them fail.
// Null restores the system calls.
typedef int (*MemoryLockFunction)(const void* addr, size_t len);
void SetMemoryLockFunctionsForTesting(MemoryLockFunction lock,
                                      MemoryLockFunction unlock);
}  // namespace memblock_internal

#endif  // STRINGS_MEMBLOCK_H_
