// MemoryChunk: a one-pointer handle to reference-counted bytes, the storage
// of every checksummed table of the storage library.
//
// The bytes are heap memory, an owned mapped region (mmap.h) or a view into
// another chunk. Copies share the storage. Loading a table from a mapped file
// makes views and copies nothing; the first write through GetBasePointer()
// to a view, to a read-only mapping or to shared storage copies the bytes
// into the heap, so a change never reaches a file unless the chunk owns a
// writable mapping alone.
//
// Only the reference count is atomic: chunks that share storage may be
// copied and dropped on different threads, but one MemoryChunk object (and
// its copy-on-write step) must be used by one thread at a time.

#ifndef I18N_INPUT_ENGINE_LIB_INTERNAL_MEMORY_CHUNK_H_
#define I18N_INPUT_ENGINE_LIB_INTERNAL_MEMORY_CHUNK_H_

#include <stdint.h>

namespace i18n_input {
namespace engine {

class MMap;

class MemoryChunk {
 public:
  // The shared storage; defined in memory_chunk.cc and used by MemoryChunk
  // alone.
  class Impl;

  // The empty chunk: no bytes, size 0.
  MemoryChunk();
  // Takes ownership of `mmap` whatever happens. A null mapping, or one with
  // a null base or size 0 (deleted at once), gives a chunk of no bytes.
  explicit MemoryChunk(MMap* mmap);
  // Shares the other chunk's storage.
  MemoryChunk(const MemoryChunk& other);
  MemoryChunk& operator=(const MemoryChunk& other);
  ~MemoryChunk();

  // The first byte, or null for a chunk of no bytes. Valid until this chunk
  // is changed or dropped.
  const char* GetConstBasePointer() const;
  // The byte count; 0 for the empty chunk.
  uint32_t GetSize() const;

  // A pointer through which the bytes may be written: shared storage is
  // cloned, a view or a read-only mapping is copied into the heap first.
  // Null for a chunk of no bytes or on allocation failure (the chunk is then
  // as it was).
  char* GetBasePointer();

  // Sets the byte count, keeping min(old, new) bytes; added bytes are not
  // initialised. Resize(0) keeps a chunk of no bytes. False on allocation
  // failure, the chunk unchanged.
  bool Resize(uint32_t size);

  // Drops the storage; the chunk becomes empty.
  void Free();

  // Sets every byte to zero through GetBasePointer(). False when the chunk
  // has bytes and they could not be made writable.
  bool SetZeroMemory();

  // A view of bytes [offset, offset + length) sharing this storage, which
  // lives as long as the view does. The empty chunk when this chunk is
  // empty, `length` is 0 or the range does not fit.
  MemoryChunk GetSubChunk(uint32_t offset, uint32_t length) const;
  // The same view placed into `out`, re-using its storage object when `out`
  // holds it alone. False, `out` unchanged, when this chunk is empty, `out`
  // is null, `length` is 0 or the range does not fit.
  bool GetSubChunk(uint32_t offset, uint32_t length, MemoryChunk* out) const;

  // Test-only: after `allowed` more allocations of chunk storage (heap
  // bytes or storage objects, in any chunk) succeed, every later one fails
  // as if memory were exhausted; a negative value lifts the limit. Lets
  // tests make a change fail at each of its allocations in turn. Not
  // thread-safe; production code never calls it.
  static void FailAllocationsAfterForTesting(int64_t allowed);

 private:
  Impl* impl_;  // null for the empty chunk
};

}  // namespace engine
}  // namespace i18n_input

#endif  // I18N_INPUT_ENGINE_LIB_INTERNAL_MEMORY_CHUNK_H_
