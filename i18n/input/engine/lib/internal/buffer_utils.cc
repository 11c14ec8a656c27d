// buffer_utils: fields of stored images at a running offset.

#include "i18n/input/engine/lib/internal/buffer_utils.h"

#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

#include "i18n/input/engine/lib/internal/memory_chunk.h"
#include "i18n/input/engine/lib/internal/section_format.h"
#include "i18n/input/engine/lib/internal/storage_persister.h"

namespace i18n_input {
namespace engine {
namespace buffer_utils {

namespace {

// True when `length` bytes remain after `offset` in `size` bytes.
bool Fits(uint32_t size, uint32_t offset, uint64_t length) {
  // The offset is tested first so that the subtraction cannot wrap: with size 10 and offset 12,
  // size - offset would be 4294967294 and nearly every length would pass. An offset equal to the
  // size fits a length of 0 only.
  return offset <= size && length <= size - offset;
}

// offset + advance, or false when that exceeds 2^32 - 1.
bool Advance(uint32_t offset, uint64_t advance, uint32_t* result) {
  // The sum is taken in 64 bits, where a 32-bit offset plus a field and its padding cannot wrap.
  // On failure *result stays unset, so callers must not use it.
  const uint64_t next = static_cast<uint64_t>(offset) + advance;
  if (next > UINT32_MAX) return false;
  *result = static_cast<uint32_t>(next);
  return true;
}

bool AppendZeroes(uint32_t count, StoragePersisterInterface* persister) {
  static const char kZeroes[64] = {0};
  // A count of 0 also comes through here, so an Append of 0 bytes is still made when no padding is
  // due.
  if (count <= sizeof(kZeroes)) return persister->Append(kZeroes, count);
  const std::vector<char> zeroes(count, 0);
  return persister->Append(zeroes.data(), count);
}

}  // namespace

// With alignment 8, n = 13 leaves a rest of 5 and needs 3 bytes, while n = 16 needs none.
uint32_t PaddingSize(uint64_t n, uint32_t alignment) {
  // Alignment 0 means no padding and must be caught before the modulo, which would divide by zero.
  if (alignment == 0) return 0;
  const uint32_t rest = static_cast<uint32_t>(n % alignment);
  return rest == 0 ? 0 : alignment - rest;
}

bool ReadFromPtr(const void* buffer, uint32_t buffer_size, uint32_t length,
                 uint32_t* offset, void* out) {
  // Alignment 0 makes the padding 0, so the offset moves by exactly `length`.
  return ReadFromPtrAligned(buffer, buffer_size, length, 0, offset, out);
}

bool ReadFromPtrAligned(const void* buffer, uint32_t buffer_size,
                        uint32_t length, uint32_t alignment, uint32_t* offset,
                        void* out) {
  // Only the field itself has to fit, not its padding. Reading 5 bytes from a 5-byte buffer with
  // alignment 8 succeeds and moves the offset from 0 to 8; a further read then fails because 8
  // lies beyond the size.
  if (offset == nullptr || !Fits(buffer_size, *offset, length)) return false;
  uint32_t next;
  // The padding depends on the length and not on the offset, so fields stay aligned only if the
  // first one starts aligned. Doing this before the copy leaves `out` untouched on failure.
  if (!Advance(*offset, static_cast<uint64_t>(length) +
                            PaddingSize(length, alignment), &next)) {
    return false;
  }
  // Null pointers are accepted for an empty field, and memcpy is skipped because it must not be
  // given null even for 0 bytes.
  if (length > 0) {
    if (buffer == nullptr || out == nullptr) return false;
    memcpy(out, static_cast<const char*>(buffer) + *offset, length);
  }
  *offset = next;
  return true;
}

bool ReadStringFromPtrWithLengthHeader(const void* buffer,
                                       uint32_t buffer_size, uint32_t* offset,
                                       std::string* out) {
  return ReadStringFromPtrWithLengthHeaderAligned(buffer, buffer_size, 0,
                                                  offset, out);
}

bool ReadStringFromPtrWithLengthHeaderAligned(const void* buffer,
                                              uint32_t buffer_size,
                                              uint32_t alignment,
                                              uint32_t* offset,
                                              std::string* out) {
  if (buffer == nullptr || offset == nullptr || out == nullptr) return false;
  // The length word must lie inside the buffer before it is loaded.
  if (!Fits(buffer_size, *offset, 4)) return false;
  const char* start = static_cast<const char*>(buffer) + *offset;
  const uint32_t length = LoadLittleEndian32(start);
  // *offset + 4 cannot wrap, since the test above showed that it is at most buffer_size.
  if (!Fits(buffer_size, *offset + 4, length)) return false;
  // The padding covers header and bytes together: 5 bytes with alignment 4 use 9, are padded by 3
  // and move the offset by 12.
  const uint64_t used = 4 + static_cast<uint64_t>(length);
  uint32_t next;
  if (!Advance(*offset, used + PaddingSize(used, alignment), &next)) {
    return false;
  }
  out->assign(start + 4, length);
  *offset = next;
  return true;
}

bool WriteToPtr(const void* data, uint32_t length, uint32_t buffer_size,
                uint32_t* offset, void* buffer) {
  // Once this holds, adding `length` to the offset cannot wrap, because the sum is at most
  // buffer_size.
  if (offset == nullptr || !Fits(buffer_size, *offset, length)) return false;
  if (length > 0) {
    if (data == nullptr || buffer == nullptr) return false;
    memcpy(static_cast<char*>(buffer) + *offset, data, length);
  }
  *offset += length;
  return true;
}

bool PersistAligned(const void* data, uint32_t length, uint32_t alignment,
                    StoragePersisterInterface* persister) {
  if (persister == nullptr) return false;
  // The padding is appended only after the data went through. If the padding fails, the data
  // already appended is not taken back.
  return persister->Append(data, length) &&
         AppendZeroes(PaddingSize(length, alignment), persister);
}

bool PersistStringAligned(StringPiece s, uint32_t alignment,
                          StoragePersisterInterface* persister) {
  // The size is tested before the cast, which would turn a negative value into a huge length.
  if (persister == nullptr || s.size() < 0) return false;
  const uint32_t length = static_cast<uint32_t>(s.size());
  char header[4];
  StoreLittleEndian32(header, length);
  // The order is the one the string reader expects: length word, bytes, padding. For 6 bytes and
  // alignment 8 that is 4 + 6 + 6 = 16 bytes.
  return persister->Append(header, sizeof(header)) &&
         persister->Append(s.data(), length) &&
         AppendZeroes(PaddingSize(4 + static_cast<uint64_t>(length),
                                  alignment),
                      persister);
}

bool GetSubMemoryChunk(const MemoryChunk& chunk, uint32_t length,
                       uint32_t* offset, MemoryChunk* out) {
  return GetSubMemoryChunkAligned(chunk, length, 0, offset, out);
}

bool GetSubMemoryChunkAligned(const MemoryChunk& chunk, uint32_t length,
                              uint32_t alignment, uint32_t* offset,
                              MemoryChunk* out) {
  if (offset == nullptr || out == nullptr) return false;
  if (!Fits(chunk.GetSize(), *offset, length)) return false;
  uint32_t next;
  // Worked out before `out` is changed, so an offset that would overflow leaves the caller's chunk
  // as it was.
  if (!Advance(*offset, static_cast<uint64_t>(length) +
                            PaddingSize(length, alignment), &next)) {
    return false;
  }
  // GetSubChunk refuses a length of 0, so an empty block is produced by releasing whatever `out`
  // held.
  if (length == 0) {
    out->Free();
  } else if (!chunk.GetSubChunk(*offset, length, out)) {
    // The range was already checked, so this covers a view that could not be allocated; the offset
    // then stays where it was.
    return false;
  }
  *offset = next;
  return true;
}

bool PersistMemoryChunkAligned(const MemoryChunk& chunk, uint32_t alignment,
                               StoragePersisterInterface* persister) {
  // An empty chunk passes a null pointer with length 0 on to Append.
  return PersistAligned(chunk.GetConstBasePointer(), chunk.GetSize(),
                        alignment, persister);
}

bool PersistMemoryChunkWith8BytesLengthHeaderAligned(
    const MemoryChunk& chunk, uint32_t alignment,
    StoragePersisterInterface* persister) {
  char length[8];
  StoreLittleEndian64(length, chunk.GetSize());
  // The length word is padded on its own, so the bytes start aligned too: a 5-byte chunk with
  // alignment 16 takes 8 + 8 and then 5 + 11 bytes. A reader has to use the same alignment to find
  // them.
  return PersistAligned(length, sizeof(length), alignment, persister) &&
         PersistMemoryChunkAligned(chunk, alignment, persister);
}

bool GetSubMemoryChunkWithLengthHeaderAligned(const MemoryChunk& chunk,
                                              uint32_t alignment,
                                              uint32_t* offset,
                                              MemoryChunk* out) {
  if (offset == nullptr || out == nullptr) return false;
  char length_bytes[8];
  // Both reads advance this copy; the caller's offset is set only after the second one succeeds,
  // so a bad block can never leave it between the length word and the bytes.
  uint32_t next = *offset;
  if (!ReadFromPtrAligned(chunk.GetConstBasePointer(), chunk.GetSize(),
                          sizeof(length_bytes), alignment, &next,
                          length_bytes)) {
    return false;
  }
  const uint64_t length = LoadLittleEndian64(length_bytes);
  // A length of 4 GiB or more cannot be a block of a 32-bit image.
  if (length > UINT32_MAX) return false;
  // The cast loses nothing after the test above. A stored length of 0 succeeds and leaves `out`
  // empty.
  if (!GetSubMemoryChunkAligned(chunk, static_cast<uint32_t>(length),
                                alignment, &next, out)) {
    return false;
  }
  *offset = next;
  return true;
}

}  // namespace buffer_utils
}  // namespace engine
}  // namespace i18n_input
