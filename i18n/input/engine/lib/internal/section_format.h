// The checksummed section format shared by the phrase table, the range table
// and the double-array trie of the trie-based dictionary, and helpers that
// read, verify and write sections.
//
// A section, all integers little-endian, no padding between fields:
//
//   offset  size  field
//   0       8     magic: seven ASCII characters and a NUL byte
//   8       8     checksum: CRC::Default(64, 0) over the header bytes
//                 followed by the body bytes (low 64 bits of the value)
//   16      H     header, fixed size per kind of section
//   16 + H  B     body; its length follows from the header
//
// Sections follow one another in a stream without padding. Everything in
// this header is part of stored file formats and must never change.

#ifndef I18N_INPUT_ENGINE_LIB_INTERNAL_SECTION_FORMAT_H_
#define I18N_INPUT_ENGINE_LIB_INTERNAL_SECTION_FORMAT_H_

#include <stdint.h>

namespace i18n_input {
namespace engine {

class MemoryChunk;
class StoragePersisterInterface;

// Field sizes and offsets of the section prefix.
constexpr uint32_t kSectionMagicSize = 8;
constexpr uint32_t kSectionChecksumOffset = 8;
constexpr uint32_t kSectionChecksumSize = 8;
constexpr uint32_t kSectionHeaderOffset = 16;  // magic + checksum

// The magics, each with its terminating NUL (kSectionMagicSize bytes).
// "P-TABLE" marks phrase and range tables, "DA-TRIE" the double-array trie.
inline constexpr char kPhraseTableMagic[kSectionMagicSize] = "P-TABLE";
inline constexpr char kDoubleArrayTrieMagic[kSectionMagicSize] = "DA-TRIE";

// Little-endian field access at any alignment.
inline uint16_t LoadLittleEndian16(const void* p) {
  const unsigned char* b = static_cast<const unsigned char*>(p);
  return static_cast<uint16_t>(b[0] | (b[1] << 8));
}
inline uint32_t LoadLittleEndian32(const void* p) {
  const unsigned char* b = static_cast<const unsigned char*>(p);
  return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
         (static_cast<uint32_t>(b[2]) << 16) |
         (static_cast<uint32_t>(b[3]) << 24);
}
inline uint64_t LoadLittleEndian64(const void* p) {
  const unsigned char* b = static_cast<const unsigned char*>(p);
  return static_cast<uint64_t>(LoadLittleEndian32(b)) |
         (static_cast<uint64_t>(LoadLittleEndian32(b + 4)) << 32);
}
inline void StoreLittleEndian16(void* p, uint16_t v) {
  unsigned char* b = static_cast<unsigned char*>(p);
  b[0] = static_cast<unsigned char>(v);
  b[1] = static_cast<unsigned char>(v >> 8);
}
inline void StoreLittleEndian32(void* p, uint32_t v) {
  unsigned char* b = static_cast<unsigned char*>(p);
  b[0] = static_cast<unsigned char>(v);
  b[1] = static_cast<unsigned char>(v >> 8);
  b[2] = static_cast<unsigned char>(v >> 16);
  b[3] = static_cast<unsigned char>(v >> 24);
}
inline void StoreLittleEndian64(void* p, uint64_t v) {
  unsigned char* b = static_cast<unsigned char*>(p);
  StoreLittleEndian32(b, static_cast<uint32_t>(v));
  StoreLittleEndian32(b + 4, static_cast<uint32_t>(v >> 32));
}

// The section checksum: CRC::Default(64, 0) from its Empty value, extended
// over `header_size` bytes at `header`, then `body_size` bytes at `body`.
// A pointer may be null when its size is 0.
uint64_t SectionChecksum(const void* header, uint32_t header_size,
                         const void* body, uint32_t body_size);

// 16 + header_size + body_size, or 0 when that exceeds 2^32 - 1.
uint32_t SectionSize(uint32_t header_size, uint64_t body_size);

// First step of a load: true when `chunk` begins with the 8 bytes of
// `magic` (a kSectionMagicSize array) and holds at least 16 + header_size
// bytes. The header then lies at chunk offset kSectionHeaderOffset.
bool CheckSectionHeader(const MemoryChunk& chunk, const char* magic,
                        uint32_t header_size);

// Second step of a load, after the body length was read from the header:
// true when `chunk` holds the whole section (16 + header_size + body_size
// bytes, no wrap-around) and its stored checksum matches the one computed
// over the header and body bytes. Returns the section size, or 0.
uint32_t VerifySection(const MemoryChunk& chunk, uint32_t header_size,
                       uint64_t body_size);

// Writing: magic, the checksum computed afresh, header, body.
//
// Appends the section to `persister` in four appends; false as soon as one
// fails (or `persister` is null).
bool PersistSection(StoragePersisterInterface* persister, const char* magic,
                    const void* header, uint32_t header_size,
                    const void* body, uint32_t body_size);
// Writes the section to `buffer`, which must have room for it. Returns the
// byte count, or 0 when the size does not fit 32 bits.
uint32_t WriteSection(void* buffer, const char* magic, const void* header,
                      uint32_t header_size, const void* body,
                      uint32_t body_size);
// Makes `out` a chunk of exactly the section size holding the section.
// Returns the byte count, or 0 on failure (`out` unchanged). `header` and
// `body` may lie anywhere, in `out` itself too.
uint32_t WriteSectionToChunk(MemoryChunk* out, const char* magic,
                             const void* header, uint32_t header_size,
                             const void* body, uint32_t body_size);
// Grows `out` by the section size, zeroes the new bytes and writes the
// section there. Returns the byte count, or 0 when `out` could not grow
// (then unchanged). `header` and `body` may lie in chunks that share
// storage with `out` (a table loaded from it), not in storage `out` holds
// alone.
uint32_t AppendSectionToChunk(MemoryChunk* out, const char* magic,
                              const void* header, uint32_t header_size,
                              const void* body, uint32_t body_size);

}  // namespace engine
}  // namespace i18n_input

#endif  // I18N_INPUT_ENGINE_LIB_INTERNAL_SECTION_FORMAT_H_
