// Test support: recomputes the checksums of damaged storage images, so that
// a test or a fuzz target reaches the structural checks that lie behind the
// checksum. One function per checksummed format: the phrase-table and
// range-table sections, the double-array-trie section (formats described in
// i18n/input/engine/lib/internal/section_format.h and the table headers),
// the whole trie-based dictionary image ("DICTION", image checksum, the
// three sections) and the user-dictionary file that wraps such an image.
//
// Each function reads the body length from the (possibly damaged) header,
// clamps it to the bytes present and signs what is there; it never reads or
// writes outside the string. It returns the bytes the section covers as
// signed (header and clamped body), or 0 when the string is too short to
// hold the section's header (then nothing is changed).
//
// Header-only; its users link the storage library (SectionChecksum).

#ifndef TESTING_RESIGN_H_
#define TESTING_RESIGN_H_

#include <stddef.h>
#include <stdint.h>

#include <string>

#include "i18n/input/engine/lib/internal/section_format.h"

namespace testing_support {

namespace resign_internal {

// Signs the section at `offset`: header of `header_size` bytes at offset +
// 16, body of `body_size` bytes (clamped) right after it. Stores the
// checksum through `sum` when not null.
inline size_t SignSection(std::string* image, size_t offset,
                          uint32_t header_size, uint64_t body_size,
                          uint64_t* sum) {
  using i18n_input::engine::SectionChecksum;
  using i18n_input::engine::StoreLittleEndian64;
  const size_t body_offset = offset + 16 + header_size;
  if (image->size() < body_offset || offset > image->size()) return 0;
  const uint64_t present = image->size() - body_offset;
  if (body_size > present) body_size = present;
  char* s = &(*image)[0];
  const uint64_t checksum =
      SectionChecksum(s + offset + 16, header_size, s + body_offset,
                      static_cast<uint32_t>(body_size));
  StoreLittleEndian64(s + offset + 8, checksum);
  if (sum != nullptr) *sum = checksum;
  return 16 + header_size + static_cast<size_t>(body_size);
}

inline uint32_t HeaderWord(const std::string& image, size_t offset) {
  return i18n_input::engine::LoadLittleEndian32(image.data() + offset);
}

}  // namespace resign_internal

// Phrase table: 16-byte header, body of the data size D (header word at
// section offset 24).
inline size_t ResignPhraseTableSection(std::string* image, size_t offset = 0,
                                       uint64_t* sum = nullptr) {
  if (image->size() < offset + 32 || offset > image->size()) return 0;
  return resign_internal::SignSection(
      image, offset, 16, resign_internal::HeaderWord(*image, offset + 24),
      sum);
}

// Range table: 8-byte header, body of 4 bytes per slot (slot count at
// section offset 20).
inline size_t ResignRangeTableSection(std::string* image, size_t offset = 0,
                                      uint64_t* sum = nullptr) {
  if (image->size() < offset + 24 || offset > image->size()) return 0;
  return resign_internal::SignSection(
      image, offset, 8,
      uint64_t{resign_internal::HeaderWord(*image, offset + 20)} * 4, sum);
}

// Double-array trie: 536-byte header, body of 8 bytes per cell (cell count
// at section offset 28).
inline size_t ResignDATrieSection(std::string* image, size_t offset = 0,
                                  uint64_t* sum = nullptr) {
  if (image->size() < offset + 552 || offset > image->size()) return 0;
  return resign_internal::SignSection(
      image, offset, 536,
      uint64_t{resign_internal::HeaderWord(*image, offset + 28)} * 8, sum);
}

// Trie-based dictionary image at `offset`: re-signs the phrase table, the
// range table and the trie that follow the 16-byte image header one after
// the other, then the image checksum (the checksum over the three section
// checksums; a section missing from the bytes counts as 0). Returns the
// bytes covered, or 0 when not even the image header and a phrase-table
// header are present.
inline size_t ResignDictionaryImage(std::string* image, size_t offset = 0) {
  using i18n_input::engine::SectionChecksum;
  using i18n_input::engine::StoreLittleEndian64;
  uint64_t sums[3] = {0, 0, 0};
  size_t at = offset + 16;
  const size_t phrases = ResignPhraseTableSection(image, at, &sums[0]);
  if (phrases == 0) return 0;
  at += phrases;
  const size_t ranges = ResignRangeTableSection(image, at, &sums[1]);
  at += ranges;
  if (ranges != 0) at += ResignDATrieSection(image, at, &sums[2]);
  unsigned char bytes[24];
  for (int i = 0; i < 3; ++i) StoreLittleEndian64(bytes + 8 * i, sums[i]);
  StoreLittleEndian64(&(*image)[offset + 8],
                      SectionChecksum(bytes, 24, nullptr, 0));
  return at - offset;
}

// User-dictionary file: {u32 version, u64 timestamp, u32 type} and, for type
// 1, a dictionary image from offset 16. Re-signs that image; returns what
// ResignDictionaryImage returns, or 0 for another type or a short file.
inline size_t ResignUserDictionaryFile(std::string* file) {
  if (file->size() < 16 || resign_internal::HeaderWord(*file, 12) != 1) {
    return 0;
  }
  return ResignDictionaryImage(file, 16);
}

}  // namespace testing_support

#endif  // TESTING_RESIGN_H_
