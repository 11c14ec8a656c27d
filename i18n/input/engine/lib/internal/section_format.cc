// Reading, verifying and writing checksummed sections.

#include "i18n/input/engine/lib/internal/section_format.h"

#include <stdint.h>
#include <string.h>

#include "i18n/input/engine/lib/internal/memory_chunk.h"
#include "i18n/input/engine/lib/internal/storage_persister.h"
#include "util/hash/crc.h"

namespace i18n_input {
namespace engine {

uint64_t SectionChecksum(const void* header, uint32_t header_size,
                         const void* body, uint32_t body_size) {
  const CRC* crc = CRC::Default(64, 0);
  uint64_t lo = 0;
  uint64_t hi = 0;
  crc->Empty(&lo, &hi);
  if (header_size > 0) crc->Extend(&lo, &hi, header, header_size);
  if (body_size > 0) crc->Extend(&lo, &hi, body, body_size);
  return lo;
}

uint32_t SectionSize(uint32_t header_size, uint64_t body_size) {
  const uint64_t total =
      static_cast<uint64_t>(kSectionHeaderOffset) + header_size + body_size;
  // body_size alone may be near 2^64: test it before the sum can wrap.
  if (body_size > UINT32_MAX || total > UINT32_MAX) return 0;
  return static_cast<uint32_t>(total);
}

bool CheckSectionHeader(const MemoryChunk& chunk, const char* magic,
                        uint32_t header_size) {
  const char* data = chunk.GetConstBasePointer();
  const uint32_t size = chunk.GetSize();
  if (data == nullptr || size < kSectionMagicSize) return false;
  if (memcmp(data, magic, kSectionMagicSize) != 0) return false;
  return static_cast<uint64_t>(size) >=
         static_cast<uint64_t>(kSectionHeaderOffset) + header_size;
}

uint32_t VerifySection(const MemoryChunk& chunk, uint32_t header_size,
                       uint64_t body_size) {
  const uint32_t total = SectionSize(header_size, body_size);
  if (total == 0 || chunk.GetSize() < total) return 0;
  const char* data = chunk.GetConstBasePointer();
  const char* header = data + kSectionHeaderOffset;
  const uint64_t expected =
      SectionChecksum(header, header_size, header + header_size,
                      static_cast<uint32_t>(body_size));
  if (LoadLittleEndian64(data + kSectionChecksumOffset) != expected) return 0;
  return total;
}

namespace {

// Writes the section to `buffer` (room for `total` bytes).
void FillSection(char* buffer, const char* magic, const void* header,
                 uint32_t header_size, const void* body, uint32_t body_size) {
  // Compute the checksum first: header and body may lie inside `buffer`.
  const uint64_t checksum =
      SectionChecksum(header, header_size, body, body_size);
  char* out_header = buffer + kSectionHeaderOffset;
  if (header_size > 0) memmove(out_header, header, header_size);
  if (body_size > 0) memmove(out_header + header_size, body, body_size);
  memcpy(buffer, magic, kSectionMagicSize);
  StoreLittleEndian64(buffer + kSectionChecksumOffset, checksum);
}

}  // namespace

bool PersistSection(StoragePersisterInterface* persister, const char* magic,
                    const void* header, uint32_t header_size,
                    const void* body, uint32_t body_size) {
  if (persister == nullptr) return false;
  char checksum[kSectionChecksumSize];
  StoreLittleEndian64(checksum,
                      SectionChecksum(header, header_size, body, body_size));
  return persister->Append(magic, kSectionMagicSize) &&
         persister->Append(checksum, kSectionChecksumSize) &&
         persister->Append(header, header_size) &&
         persister->Append(body, body_size);
}

uint32_t WriteSection(void* buffer, const char* magic, const void* header,
                      uint32_t header_size, const void* body,
                      uint32_t body_size) {
  const uint32_t total = SectionSize(header_size, body_size);
  if (total == 0 || buffer == nullptr) return 0;
  FillSection(static_cast<char*>(buffer), magic, header, header_size, body,
              body_size);
  return total;
}

uint32_t WriteSectionToChunk(MemoryChunk* out, const char* magic,
                             const void* header, uint32_t header_size,
                             const void* body, uint32_t body_size) {
  const uint32_t total = SectionSize(header_size, body_size);
  if (total == 0 || out == nullptr) return 0;
  // The sources may lie in `out`'s storage: a resize keeps shared storage
  // alive (it clones), but storage held only by `out` may move, so write
  // into a fresh chunk and then take it over.
  MemoryChunk fresh;
  if (!fresh.Resize(total)) return 0;
  char* buffer = fresh.GetBasePointer();
  if (buffer == nullptr) return 0;
  memset(buffer, 0, total);
  FillSection(buffer, magic, header, header_size, body, body_size);
  *out = fresh;
  return total;
}

uint32_t AppendSectionToChunk(MemoryChunk* out, const char* magic,
                              const void* header, uint32_t header_size,
                              const void* body, uint32_t body_size) {
  const uint32_t total = SectionSize(header_size, body_size);
  if (total == 0 || out == nullptr) return 0;
  const uint32_t old_size = out->GetSize();
  if (total > UINT32_MAX - old_size) return 0;
  // Storage that `out` shares with a table's views is cloned by the
  // resize, so those views stay valid as sources.
  if (!out->Resize(old_size + total)) return 0;
  char* buffer = out->GetBasePointer();
  if (buffer == nullptr) return 0;
  memset(buffer + old_size, 0, total);
  FillSection(buffer + old_size, magic, header, header_size, body, body_size);
  return total;
}

}  // namespace engine
}  // namespace i18n_input
