// ScoreVector: a read-only array of int32 scores kept compactly as a table of
// the distinct scores and a bit-packed array of indices into that table.
//
// Image (little-endian, no padding between the parts):
//   u32 U                 number of distinct scores
//   U x int32             the distinct scores, ascending
//   u32 M                 byte length of the packed-index block
//   M bytes               the packed-index block:
//     u64 B               byte length of the units, a multiple of 4
//     B bytes             B / 4 u32 units; value i holds bits i*w .. i*w+w-1
//                         of the unit sequence, least significant bit first
//     (8 - B % 8) % 8     zero bytes
//     u32 w               value width in bits, 0..32
//     u32 mask            0xFFFFFFFF >> (32 - w), or 0 when w is 0
//     u64 n               value count; its upper 32 bits are 0
// The packed-index block is the flat vector of 32-bit units of the trie
// library; the layout is part of the word-dictionary file and must never
// change. The readers assume a little-endian host, as the stored form does.

#ifndef I18N_INPUT_ENGINE_T13N_INTERNAL_STORAGE_SCORE_VECTOR_H_
#define I18N_INPUT_ENGINE_T13N_INTERNAL_STORAGE_SCORE_VECTOR_H_

#include <stdint.h>

#include <string>
#include <vector>

namespace i18n_input {
namespace engine {
namespace t13n {

// A packed array of n values of w bits each, read from 32-bit units. The
// units are either owned (built in memory) or borrowed from an image.
class PackedIndexArray {
 public:
  PackedIndexArray() {}
  PackedIndexArray(const PackedIndexArray&) = delete;
  PackedIndexArray& operator=(const PackedIndexArray&) = delete;

  // Reads a packed-index block from the `size` bytes at `data` (bytes after
  // its fields are ignored), in place: the bytes must outlive the array.
  // Returns false (the array unchanged) when the block is shorter than its
  // fields, when B is not a multiple of 4, when w exceeds 32, when n exceeds
  // INT32_MAX or when the units hold fewer than n * w bits.
  bool MapFromArray(const unsigned char* data, uint32_t size);
  // Packs `values` into owned units.
  void Build(const std::vector<uint32_t>& values);
  // Appends the block in its stored form.
  void AppendToString(std::string* out) const;
  // Byte length of the stored block.
  uint64_t StoredSize() const;

  // Value i; i must be below size().
  uint32_t Get(uint32_t i) const;
  uint32_t size() const { return size_; }
  uint32_t value_width() const { return value_width_; }
  uint32_t mask() const { return mask_; }
  uint64_t num_units() const { return num_units_; }

 private:
  uint32_t Unit(uint64_t k) const;

  std::vector<uint32_t> owned_units_;   // empty for a mapped array
  const unsigned char* mapped_units_ = nullptr;  // null unless mapped
  uint64_t num_units_ = 0;
  uint32_t value_width_ = 0;
  uint32_t mask_ = 0;
  uint32_t size_ = 0;
};

// Not thread-safe to change; a loaded vector may be read from any thread.
class ScoreVector {
 public:
  ScoreVector();
  ~ScoreVector();
  ScoreVector(const ScoreVector&) = delete;
  ScoreVector& operator=(const ScoreVector&) = delete;

  // Reads an image in place; the `size` bytes at `data` must outlive the
  // vector. Returns the bytes used (4 + 4U + 4 + M) or 0 on failure, which
  // leaves the vector as it was. Besides the block
  // checks of the format, an image fails when a stored index is not below
  // U, so every position of a loaded vector has a score.
  unsigned int LoadFromArray(const unsigned char* data, unsigned int size);
  // The score at position i; 0 for a position outside [0, Size()).
  int32_t Get(int i) const;
  // The number of positions.
  int Size() const;
  // Back to empty, releasing owned storage.
  void Clear();
  // Builds the vector in memory from `scores`. Logs the distinct-score count
  // at INFO, and a WARNING when the packed form is larger than a plain array.
  void LoadFromVector(const std::vector<int>& scores);
  // Appends the image.
  void AppendToString(std::string* out) const;

 private:
  // Points into the image after loading, into owned_table_ after building;
  // null when empty.
  const unsigned char* table_;
  int32_t table_size_;  // U
  PackedIndexArray* indices_;  // owned; never null
  std::vector<int32_t> owned_table_;  // the table of a vector built in memory
};

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input

#endif  // I18N_INPUT_ENGINE_T13N_INTERNAL_STORAGE_SCORE_VECTOR_H_
