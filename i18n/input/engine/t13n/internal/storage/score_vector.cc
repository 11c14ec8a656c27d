// The score vector and its packed-index array.

#include "i18n/input/engine/t13n/internal/storage/score_vector.h"

#include <stdint.h>
#include <string.h>

#include <map>
#include <string>
#include <vector>

#include "i18n/input/engine/stubs/norvex3/base/logging.h"

// Stores a list of int32 scores as a table of the distinct values plus a bit-packed list of
// positions in that table. The packed array works either on units it built itself or directly on
// bytes inside a caller's image, and its readers don't care which. The score vector parses or
// builds a new packed array completely before it replaces the one it holds, so a failed load
// changes nothing. A lookup goes from position to packed index to table entry. Both classes write
// their stored form by copying host integers, which is why the byte order is fixed here.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "the score-vector image is read in the host's byte order");

namespace i18n_input {
namespace engine {
namespace t13n {

namespace {

// Copies through memcpy because fields inside an image can start at any address; a direct uint32_t
// load would require alignment.
uint32_t ReadU32(const unsigned char* p) {
  uint32_t v;
  memcpy(&v, p, sizeof(v));
  return v;
}

uint64_t ReadU64(const unsigned char* p) {
  uint64_t v;
  memcpy(&v, p, sizeof(v));
  return v;
}

void AppendU32(std::string* out, uint32_t v) {
  out->append(reinterpret_cast<const char*>(&v), sizeof(v));
}

void AppendU64(std::string* out, uint64_t v) {
  out->append(reinterpret_cast<const char*>(&v), sizeof(v));
}

// Width 0 needs its own case, since shifting a 32-bit value by 32 is undefined. For w = 3 the
// shift is 29 and the mask is 7. The caller must keep w at 32 or below.
uint32_t MaskForWidth(uint32_t w) {
  return w == 0 ? 0 : 0xFFFFFFFFu >> (32 - w);
}

// Bytes of zero padding after `units_bytes` bytes of units.
uint64_t PaddingAfter(uint64_t units_bytes) {
  // The outer % 8 turns a full 8 into 0: 12 bytes of units need 4 bytes of padding, 16 need none.
  return (8 - units_bytes % 8) % 8;
}

}  // namespace

// ---------------------------------------------------------------------------
// PackedIndexArray

uint32_t PackedIndexArray::Unit(uint64_t k) const {
  if (mapped_units_ != nullptr) return ReadU32(mapped_units_ + 4 * k);
  return owned_units_[k];
}

bool PackedIndexArray::MapFromArray(const unsigned char* data, uint32_t size) {
  if (size < 8) return false;
  const uint64_t units_bytes = ReadU64(data);
  if (units_bytes % 4 != 0) return false;
  // size < 2^32, so none of these sums can wrap once units_bytes <= size.
  if (units_bytes > size) return false;
  // With units_bytes = 12 the padding is 4 and tail is 24, so the block needs at least 40 bytes
  // for its three closing fields.
  const uint64_t tail = 8 + units_bytes + PaddingAfter(units_bytes);
  if (tail + 16 > size) return false;
  const uint32_t width = ReadU32(data + tail);
  const uint32_t mask = ReadU32(data + tail + 4);
  const uint64_t count = ReadU64(data + tail + 8);
  if (width > 32) return false;
  // Positions are int32 for callers: a count beyond INT32_MAX is refused
  // along with counts that do not fit in 32 bits.
  if (count > INT32_MAX) return false;
  // Every value must lie inside the units, so Get never reads past them.
  const uint64_t num_units = units_bytes / 4;
  // The product is computed in 64 bits. At most it is just under 2^31 * 32 = 2^36, so it cannot
  // wrap.
  if (count * width > num_units * 32) return false;
  // Members change only from here on, after the last check, which is what keeps the array
  // unchanged on failure.
  owned_units_.clear();
  owned_units_.shrink_to_fit();
  mapped_units_ = data + 8;
  num_units_ = num_units;
  value_width_ = width;
  mask_ = mask;
  size_ = static_cast<uint32_t>(count);
  return true;
}

void PackedIndexArray::Build(const std::vector<uint32_t>& values) {
  uint32_t largest = 0;
  for (uint32_t v : values) largest = v > largest ? v : largest;
  // The smallest width that holds the largest value: 2 needs 2 bits, 0 needs none.
  uint32_t width = 0;
  while (width < 32 && (largest >> width) != 0) ++width;
  const uint64_t n = values.size();
  uint64_t num_units = 0;
  if (n != 0) {
    // Rounds the bits up to whole units, then to an even number of units. 65 values of 1 bit give
    // 3 units, then 4. A nonempty array of width 0 still gets two zero units, and an empty one
    // gets none.
    num_units = width == 0 ? 2 : (static_cast<uint64_t>(width) * n + 31) / 32;
    num_units += num_units % 2;
  }
  mapped_units_ = nullptr;
  owned_units_.assign(num_units, 0);
  num_units_ = num_units;
  value_width_ = width;
  mask_ = MaskForWidth(width);
  size_ = static_cast<uint32_t>(n);
  if (width == 0) return;
  for (uint64_t i = 0; i < n; ++i) {
    const uint64_t pos = i * width;
    const uint64_t unit = pos / 32;
    const uint32_t shift = static_cast<uint32_t>(pos % 32);
    // The units start at zero, so each value can be OR-ed into place. Bits shifted beyond bit 31
    // drop out here and are stored by the next step.
    owned_units_[unit] |= values[i] << shift;
    // For width 3 and i = 10, pos is 30: the low two bits fill bits 30 and 31 of unit 0, and the
    // third goes to bit 0 of unit 1.
    if (shift + width > 32) {
      owned_units_[unit + 1] |= values[i] >> (32 - shift);
    }
  }
}

uint32_t PackedIndexArray::Get(uint32_t i) const {
  const uint64_t pos = static_cast<uint64_t>(i) * value_width_;
  const uint64_t unit = pos / 32;
  const uint32_t shift = static_cast<uint32_t>(pos % 32);
  // Must come before any unit is read, because a mapped array of width 0 may have no units at all.
  if (value_width_ == 0) return 0;
  uint32_t v = Unit(unit) >> shift;
  // A value crosses into the next unit only when shift is at least 1, since the width is at most
  // 32, so 32 - shift stays within 1..31.
  if (shift + value_width_ > 32) v |= Unit(unit + 1) << (32 - shift);
  return v & mask_;
}

uint64_t PackedIndexArray::StoredSize() const {
  const uint64_t units_bytes = num_units_ * 4;
  return 8 + units_bytes + PaddingAfter(units_bytes) + 16;
}

void PackedIndexArray::AppendToString(std::string* out) const {
  const uint64_t units_bytes = num_units_ * 4;
  AppendU64(out, units_bytes);
  // Reading through Unit lets a mapped array be written out again just like a built one.
  for (uint64_t k = 0; k < num_units_; ++k) AppendU32(out, Unit(k));
  out->append(PaddingAfter(units_bytes), '\0');
  AppendU32(out, value_width_);
  AppendU32(out, mask_);
  AppendU64(out, size_);
}

// ---------------------------------------------------------------------------
// ScoreVector

ScoreVector::ScoreVector()
    : table_(nullptr), table_size_(0), indices_(new PackedIndexArray) {}

ScoreVector::~ScoreVector() { delete indices_; }

unsigned int ScoreVector::LoadFromArray(const unsigned char* data,
                                        unsigned int size) {
  // 64-bit sums of 32-bit values: nothing below can wrap.
  const uint64_t total = size;
  if (data == nullptr || total < 4) return 0;
  const uint64_t unique = ReadU32(data);
  const uint64_t table_end = 4 + 4 * unique;
  // The count must fit the int32_t table_size_. Once table_end <= total holds, the subtractions
  // below cannot go negative.
  if (unique > INT32_MAX || table_end > total) return 0;
  if (total - table_end < 4) return 0;
  const uint64_t block_size = ReadU32(data + table_end);
  const uint64_t block_start = table_end + 4;
  if (total - block_start < block_size) return 0;
  PackedIndexArray* indices = new PackedIndexArray;
  if (!indices->MapFromArray(data + block_start,
                             static_cast<uint32_t>(block_size))) {
    delete indices;
    return 0;
  }
  // Every stored index must name a table entry. With w = 0 every index is
  // 0; otherwise n * w is bounded by the block's bits, so the scan is linear
  // in the image.
  bool indices_valid = true;
  if (indices->value_width() == 0) {
    indices_valid = indices->size() == 0 || unique > 0;
  } else {
    for (uint32_t i = 0; i < indices->size() && indices_valid; ++i) {
      // Checks through Get, so the values tested are the masked ones that later lookups will see.
      indices_valid = indices->Get(i) < unique;
    }
  }
  if (!indices_valid) {
    delete indices;
    return 0;
  }
  delete indices_;
  indices_ = indices;
  owned_table_.clear();
  owned_table_.shrink_to_fit();
  table_ = unique == 0 ? nullptr : data + 4;
  table_size_ = static_cast<int32_t>(unique);
  // Bytes after the block are not counted, so a caller can continue reading at data plus this
  // result.
  return static_cast<unsigned int>(block_start + block_size);
}

int32_t ScoreVector::Get(int i) const {
  if (i < 0 || static_cast<uint32_t>(i) >= indices_->size()) return 0;
  const uint32_t index = indices_->Get(static_cast<uint32_t>(i));
  if (index >= static_cast<uint32_t>(table_size_)) return 0;
  int32_t score;
  // The table of a loaded image may be unaligned, hence the memcpy.
  memcpy(&score, table_ + 4 * static_cast<size_t>(index), sizeof(score));
  return score;
}

int ScoreVector::Size() const { return static_cast<int>(indices_->size()); }

void ScoreVector::Clear() {
  table_ = nullptr;
  table_size_ = 0;
  delete indices_;
  // Replaced by an empty array rather than null, because Get and Size use indices_ without a
  // check.
  indices_ = new PackedIndexArray;
  owned_table_.clear();
  owned_table_.shrink_to_fit();
}

void ScoreVector::LoadFromVector(const std::vector<int>& scores) {
  std::map<int, int> counts;
  for (int s : scores) ++counts[s];
  std::vector<int32_t> table;
  table.reserve(counts.size());
  std::map<int, uint32_t> index_of;
  // The map iterates in ascending key order, which makes the table ascending. For {7, 7, 3, 9} the
  // table is 3, 7, 9 and the indices are 1, 1, 0, 2.
  for (const auto& entry : counts) {
    index_of[entry.first] = static_cast<uint32_t>(table.size());
    table.push_back(entry.first);
  }
  std::vector<uint32_t> indices;
  indices.reserve(scores.size());
  for (int s : scores) indices.push_back(index_of[s]);

  PackedIndexArray* packed = new PackedIndexArray;
  packed->Build(indices);
  delete indices_;
  indices_ = packed;
  // table_ must be set after the swap, since it points into the storage that owned_table_ takes
  // over here.
  owned_table_.swap(table);
  table_ = owned_table_.empty()
               ? nullptr
               : reinterpret_cast<const unsigned char*>(owned_table_.data());
  table_size_ = static_cast<int32_t>(owned_table_.size());

  LOG(INFO) << "Unique score count: " << table_size_;
  const uint64_t unit_bytes = (indices_->num_units() * 4 + 7) / 8 * 8;
  // The 24 matches the fixed 8 + 16 bytes that StoredSize adds around the units. For 100 equal
  // scores the saving is 400 - 4 - 24 - 8 = 364 bytes.
  const int64_t saving = 4 * static_cast<int64_t>(scores.size()) -
                         4 * static_cast<int64_t>(table_size_) - 24 -
                         static_cast<int64_t>(unit_bytes);
  if (saving < 0) {
    LOG(WARNING) << "Using Score Vector is not space efficient, " << -saving
                 << " bytes more than a normal int array";
  }
}

void ScoreVector::AppendToString(std::string* out) const {
  AppendU32(out, static_cast<uint32_t>(table_size_));
  if (table_size_ > 0) {
    out->append(reinterpret_cast<const char*>(table_), 4 * table_size_);
  }
  AppendU32(out, static_cast<uint32_t>(indices_->StoredSize()));
  indices_->AppendToString(out);
}

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
