// buffer_utils: reading and writing fields of stored images at a running
// offset, and aligned blocks written through a StoragePersisterInterface.
//
// Offsets are unsigned 32-bit byte offsets passed by pointer and advanced
// only on success. Padding is zero bytes: pad(n, a) is a - (n mod a) when
// n mod a is not 0, else 0 (and 0 for alignment 0). Every range test holds
// without wrap-around: an offset beyond the buffer never fits.
//
// The aligned length-headed block is {u64 length L (high word 0), padding to
// the alignment, L bytes, padding to the alignment}.

#ifndef I18N_INPUT_ENGINE_LIB_INTERNAL_BUFFER_UTILS_H_
#define I18N_INPUT_ENGINE_LIB_INTERNAL_BUFFER_UTILS_H_

#include <stdint.h>

#include <string>

#include "strings/string_piece.h"

namespace i18n_input {
namespace engine {

class MemoryChunk;
class StoragePersisterInterface;

namespace buffer_utils {

// pad(n, alignment).
uint32_t PaddingSize(uint64_t n, uint32_t alignment);

// Copies `length` bytes at *offset to `out`; *offset += length. False,
// nothing copied, when fewer than `length` bytes remain after the offset.
bool ReadFromPtr(const void* buffer, uint32_t buffer_size, uint32_t length,
                 uint32_t* offset, void* out);
// ReadFromPtr, then *offset += pad(length, alignment).
bool ReadFromPtrAligned(const void* buffer, uint32_t buffer_size,
                        uint32_t length, uint32_t alignment, uint32_t* offset,
                        void* out);

// Reads a little-endian u32 length N at *offset, then N bytes into `out`;
// *offset += 4 + N. False, offset and `out` unchanged, when they do not fit.
bool ReadStringFromPtrWithLengthHeader(const void* buffer,
                                       uint32_t buffer_size, uint32_t* offset,
                                       std::string* out);
// As above, then *offset += pad(4 + N, alignment).
bool ReadStringFromPtrWithLengthHeaderAligned(const void* buffer,
                                              uint32_t buffer_size,
                                              uint32_t alignment,
                                              uint32_t* offset,
                                              std::string* out);

// Copies `length` bytes to buffer + *offset; *offset += length. False when
// they do not fit in `buffer_size`.
bool WriteToPtr(const void* data, uint32_t length, uint32_t buffer_size,
                uint32_t* offset, void* buffer);

// Append(data, length), then an Append of pad(length, alignment) zero bytes
// (an Append of 0 bytes when no padding is due). False as soon as an Append
// fails.
bool PersistAligned(const void* data, uint32_t length, uint32_t alignment,
                    StoragePersisterInterface* persister);
// Appends the little-endian u32 length, the bytes, then pad(4 + length,
// alignment) zero bytes. False as soon as an Append fails.
bool PersistStringAligned(StringPiece s, uint32_t alignment,
                          StoragePersisterInterface* persister);

// `out` becomes the view [*offset, *offset + length) of `chunk`; *offset +=
// length. A length of 0 makes `out` empty. False when fewer than `length`
// bytes remain after the offset (or `out` is null).
bool GetSubMemoryChunk(const MemoryChunk& chunk, uint32_t length,
                       uint32_t* offset, MemoryChunk* out);
// As above, then *offset += pad(length, alignment).
bool GetSubMemoryChunkAligned(const MemoryChunk& chunk, uint32_t length,
                              uint32_t alignment, uint32_t* offset,
                              MemoryChunk* out);

// Appends the chunk's bytes, then pad(size, alignment) zero bytes.
bool PersistMemoryChunkAligned(const MemoryChunk& chunk, uint32_t alignment,
                               StoragePersisterInterface* persister);
// PersistAligned of the u64 chunk size, then PersistMemoryChunkAligned.
bool PersistMemoryChunkWith8BytesLengthHeaderAligned(
    const MemoryChunk& chunk, uint32_t alignment,
    StoragePersisterInterface* persister);
// Reads a block written by the function above at *offset into the view
// `out`. False, *offset unchanged, when the length word or the bytes do not
// fit or the length is 4 GiB or more.
bool GetSubMemoryChunkWithLengthHeaderAligned(const MemoryChunk& chunk,
                                              uint32_t alignment,
                                              uint32_t* offset,
                                              MemoryChunk* out);

}  // namespace buffer_utils
}  // namespace engine
}  // namespace i18n_input

#endif  // I18N_INPUT_ENGINE_LIB_INTERNAL_BUFFER_UTILS_H_
