// The marisa-trie image check: a parse of the serialised layout into views
// of its parts, then one pass per level, deepest level first, so that the
// string length of every link target is known when the level above is read.

#include "i18n/input/engine/t13n/internal/models/marisa_trie_check.h"

#include <stdint.h>
#include <string.h>

#include <vector>

namespace i18n_input {
namespace engine {
namespace t13n {

namespace {

// Constants of the trie library's stored format.
const char kHeader[16] = "We love Marisa.";  // 15 letters and a NUL
const size_t kMaxLevels = 127;               // the library's largest count
const size_t kRankEntrySize = 12;            // u32 abs, u32 rel lo, u32 rel hi
const size_t kCacheEntrySize = 12;           // u32 parent, child, link
const uint32_t kUnusedCacheNode = 0xFFFFFFFFu;
const uint32_t kNoExtra = 0xFFFFFFu;  // a cache link's extra for a plain label
const uint64_t kBlockBits = 512;      // bits per rank entry and select sample

uint32_t Load32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

uint64_t Load64(const uint8_t* p) {
  return static_cast<uint64_t>(Load32(p)) |
         (static_cast<uint64_t>(Load32(p + 4)) << 32);
}

uint32_t SaturatingAdd(uint32_t a, uint32_t b) {
  const uint32_t sum = a + b;
  return sum < a ? 0xFFFFFFFFu : sum;
}

struct Bytes {
  const uint8_t* data = nullptr;
  uint64_t size = 0;
};

// Reads the parts of the image in order; every read checks what is left.
class Cursor {
 public:
  Cursor(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool Skip(size_t n) {
    if (n > size_ - pos_) return false;
    pos_ += n;
    return true;
  }
  bool U32(uint32_t* v) {
    if (size_ - pos_ < 4) return false;
    *v = Load32(data_ + pos_);
    pos_ += 4;
    return true;
  }
  bool U64(uint64_t* v) {
    if (size_ - pos_ < 8) return false;
    *v = Load64(data_ + pos_);
    pos_ += 8;
    return true;
  }
  // A vector of `element_size`-byte elements: u64 byte count, the bytes,
  // padding to a multiple of 8.
  bool Vector(size_t element_size, Bytes* out) {
    uint64_t n = 0;
    if (!U64(&n) || n % element_size != 0 || n > size_ - pos_) return false;
    out->data = data_ + pos_;
    out->size = n;
    pos_ += static_cast<size_t>(n);
    return Skip(static_cast<size_t>((8 - n % 8) % 8));
  }
  const uint8_t* here() const { return data_ + pos_; }
  bool AtEnd() const { return pos_ == size_; }

 private:
  const uint8_t* const data_;
  const size_t size_;
  size_t pos_ = 0;
};

struct BitVectorView {
  Bytes units;  // u64 words, bit i is bit i % 64 of word i / 64
  uint32_t size = 0;
  uint32_t num_1s = 0;
  Bytes ranks;
  Bytes select0s;
  Bytes select1s;

  bool Bit(uint64_t i) const { return (units.data[i >> 3] >> (i & 7)) & 1; }
  uint64_t num_words() const { return units.size / 8; }
  uint64_t Word(uint64_t k) const { return Load64(units.data + 8 * k); }
  // Word k with the bits at and above `size` cleared.
  uint64_t UsedWord(uint64_t k) const {
    const uint64_t w = Word(k);
    const uint64_t end = static_cast<uint64_t>(size) - 64 * k;
    return end >= 64 ? w : (w & ((uint64_t{1} << end) - 1));
  }
  // Number of 1s before bit i, through the rank index (checked before use).
  uint64_t Rank1(uint64_t i) const {
    const uint64_t block = i / kBlockBits;
    uint64_t rank = Load32(ranks.data + kRankEntrySize * block);
    for (uint64_t k = block * 8; k < i / 64; ++k) {
      rank += __builtin_popcountll(Word(k));
    }
    if (i % 64 != 0) {
      rank += __builtin_popcountll(Word(i / 64) &
                                   ((uint64_t{1} << (i % 64)) - 1));
    }
    return rank;
  }
};

struct FlatVectorView {
  Bytes units;  // u64 words
  uint32_t value_size = 0;
  uint32_t mask = 0;
  uint64_t size = 0;

  uint32_t Get(uint64_t i) const {
    const uint64_t pos = i * value_size;
    const uint64_t unit = pos / 64;
    const unsigned offset = static_cast<unsigned>(pos % 64);
    uint64_t v = Load64(units.data + 8 * unit) >> offset;
    if (offset != 0 && offset + value_size > 64) {
      v |= Load64(units.data + 8 * (unit + 1)) << (64 - offset);
    }
    return static_cast<uint32_t>(v) & mask;
  }
};

struct Level {
  BitVectorView louds;
  BitVectorView terminal_flags;
  BitVectorView link_flags;
  Bytes bases;
  FlatVectorView extras;
  Bytes tail;
  BitVectorView end_flags;
  bool has_next = false;
  Bytes cache;
  uint32_t num_l1_nodes = 0;
};

bool ReadBitVector(Cursor* in, BitVectorView* bv) {
  return in->Vector(8, &bv->units) && in->U32(&bv->size) &&
         in->U32(&bv->num_1s) && in->Vector(kRankEntrySize, &bv->ranks) &&
         in->Vector(4, &bv->select0s) && in->Vector(4, &bv->select1s);
}

bool ReadFlatVector(Cursor* in, FlatVectorView* fv) {
  return in->Vector(8, &fv->units) && in->U32(&fv->value_size) &&
         in->U32(&fv->mask) && in->U64(&fv->size);
}

// Whole units for the bit count, nothing set at or above it, and the
// stored 1-count.
bool CheckBits(const BitVectorView& bv) {
  if (bv.num_words() != (static_cast<uint64_t>(bv.size) + 63) / 64) {
    return false;
  }
  uint64_t ones = 0;
  for (uint64_t k = 0; k < bv.num_words(); ++k) {
    const uint64_t w = bv.Word(k);
    if (w != bv.UsedWord(k)) return false;
    ones += __builtin_popcountll(w);
  }
  return ones == bv.num_1s;
}

// The rank index is absent (allowed unless `required`) or exactly the one
// the bits give: per 512-bit block the 1s before it and, for each of its
// words 1..7, the 1s of the block before that word; then one entry with the
// total.
bool CheckRanks(const BitVectorView& bv, bool required) {
  if (bv.ranks.size == 0) return !required;
  const uint64_t entries = (bv.size + kBlockBits - 1) / kBlockBits + 1;
  if (bv.ranks.size / kRankEntrySize != entries) return false;
  uint64_t ones = 0;
  for (uint64_t b = 0; b < entries; ++b) {
    uint32_t rel[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    uint32_t block_ones = 0;
    if (b + 1 < entries) {
      for (uint64_t k = 0; k < 8; ++k) {
        rel[k] = block_ones;
        const uint64_t word = 8 * b + k;
        if (word < bv.num_words()) {
          block_ones += __builtin_popcountll(bv.Word(word));
        }
      }
    }
    const uint8_t* entry = bv.ranks.data + kRankEntrySize * b;
    const uint32_t lo = rel[1] | (rel[2] << 7) | (rel[3] << 15) | (rel[4] << 23);
    const uint32_t hi = rel[5] | (rel[6] << 9) | (rel[7] << 18);
    if (Load32(entry) != ones || Load32(entry + 4) != lo ||
        Load32(entry + 8) != hi) {
      return false;
    }
    ones += block_ones;
  }
  return true;
}

// Position of the (r+1)-th set bit of w; w has more than r set bits.
unsigned SelectInWord(uint64_t w, uint64_t r) {
  for (; r > 0; --r) w &= w - 1;
  return static_cast<unsigned>(__builtin_ctzll(w));
}

// Select samples (of the 1s, or of the 0s) are absent (allowed unless
// `required`) or exactly the position of every 512th such bit, then the bit
// count.
bool CheckSelect(const BitVectorView& bv, bool of_ones, const Bytes& samples,
                 bool required) {
  if (samples.size == 0) return !required;
  const uint64_t count = of_ones ? bv.num_1s : bv.size - bv.num_1s;
  const uint64_t entries = (count + kBlockBits - 1) / kBlockBits + 1;
  if (samples.size / 4 != entries) return false;
  uint64_t seen = 0;
  uint64_t next = 0;  // the sample being looked for
  for (uint64_t k = 0; k < bv.num_words(); ++k) {
    uint64_t w = bv.Word(k);
    if (!of_ones) {
      w = ~w;
      const uint64_t end = static_cast<uint64_t>(bv.size) - 64 * k;
      if (end < 64) w &= (uint64_t{1} << end) - 1;
    }
    const uint64_t pc = __builtin_popcountll(w);
    while (next * kBlockBits < seen + pc) {
      const uint64_t pos = 64 * k + SelectInWord(w, next * kBlockBits - seen);
      if (Load32(samples.data + 4 * next) != pos) return false;
      ++next;
    }
    seen += pc;
  }
  return next + 1 == entries &&
         Load32(samples.data + 4 * next) == bv.size;
}

// The framing, rank index and select samples of every bit vector of a level.
bool CheckLevelBitVectors(const Level& level, bool top) {
  const BitVectorView& louds = level.louds;
  const BitVectorView& terminal = level.terminal_flags;
  const BitVectorView& links = level.link_flags;
  const BitVectorView& ends = level.end_flags;
  // Searches run select-0 on the LOUDS of the first level only, select-1 on
  // every level, rank on the terminal and link flags; the tail's end flags
  // are only indexed bit by bit.
  return CheckBits(louds) && CheckRanks(louds, true) &&
         CheckSelect(louds, false, louds.select0s, top) &&
         CheckSelect(louds, true, louds.select1s, true) &&
         CheckBits(terminal) && CheckRanks(terminal, top) &&
         CheckSelect(terminal, false, terminal.select0s, false) &&
         CheckSelect(terminal, true, terminal.select1s, false) &&
         CheckBits(links) && CheckRanks(links, true) &&
         CheckSelect(links, false, links.select0s, false) &&
         CheckSelect(links, true, links.select1s, false) && CheckBits(ends) &&
         CheckRanks(ends, false) &&
         CheckSelect(ends, false, ends.select0s, false) &&
         CheckSelect(ends, true, ends.select1s, false);
}

// The tail's strings: a text tail ends in a NUL, a binary tail has one end
// flag per byte and the last one set. Fills *lengths with the length of the
// string read from each offset.
bool CheckTail(const Level& level, std::vector<uint32_t>* lengths) {
  const Bytes& tail = level.tail;
  const bool binary = level.end_flags.size != 0;
  if (tail.size == 0 || tail.size > 0xFFFFFFFFu) return false;
  if (binary) {
    if (!CheckBits(level.end_flags) || level.end_flags.size != tail.size ||
        !level.end_flags.Bit(tail.size - 1)) {
      return false;
    }
  } else if (tail.data[tail.size - 1] != 0) {
    return false;
  }
  lengths->assign(static_cast<size_t>(tail.size), 0);
  uint32_t length = 0;
  for (uint64_t i = tail.size; i-- > 0;) {
    if (binary) {
      length = level.end_flags.Bit(i) ? 1 : length + 1;
    } else {
      length = tail.data[i] == 0 ? 0 : length + 1;
    }
    (*lengths)[static_cast<size_t>(i)] = length;
  }
  return true;
}

// One level, given the string lengths of the level below (or of its tail).
// Fills *lengths with the length of each node's string (the bytes a walk
// from the node up to the root pushes) and *longest with the largest.
bool CheckLevel(const Level& level, bool top,
                const std::vector<uint32_t>& below_lengths,
                std::vector<uint32_t>* lengths, uint32_t* longest) {
  if (!CheckLevelBitVectors(level, top)) return false;
  const BitVectorView& louds = level.louds;
  const uint64_t n = louds.num_1s;
  if (n == 0 || louds.size != 2 * n + 2 || !louds.Bit(0) || louds.Bit(1) ||
      louds.Bit(louds.size - 1)) {
    return false;
  }
  if (level.bases.size != n || level.link_flags.size != n ||
      level.terminal_flags.size != (top ? n + 1 : 0)) {
    return false;
  }
  const uint64_t num_links = level.link_flags.num_1s;
  const FlatVectorView& extras = level.extras;
  if (extras.size != num_links || extras.value_size > 32 ||
      extras.mask != (extras.value_size == 0
                          ? 0u
                          : 0xFFFFFFFFu >> (32 - extras.value_size)) ||
      extras.units.size / 8 < (extras.value_size * extras.size + 63) / 64 ||
      (extras.size != 0 && extras.units.size == 0)) {
    return false;
  }
  const uint64_t cache_size = level.cache.size / kCacheEntrySize;
  if (cache_size == 0 || (cache_size & (cache_size - 1)) != 0) return false;
  const uint64_t cache_mask = cache_size - 1;
  // Links name nodes 1..n-1 of the next level, or offsets of the tail.
  const uint64_t link_limit = below_lengths.size();
  const bool text_tail = !level.has_next && level.end_flags.size == 0;
  if (num_links != 0 && link_limit == 0) return false;

  // The 1s of the LOUDS in order: the one at position p (past the root's)
  // is node `child`, the number of 1s before it, and a child of node z - 1,
  // z = p - child being the number of 0s before it. Ids come in
  // breadth-first order, so a parent's string length is known before its
  // children's.
  lengths->assign(static_cast<size_t>(n), 0);
  uint64_t child = 1;
  uint64_t link_id = 0;
  uint64_t root_children = 0;
  *longest = 0;
  for (uint64_t k = 0; k < louds.num_words(); ++k) {
    uint64_t word = louds.Word(k);
    if (k == 0) word &= ~uint64_t{1};  // the root's 1
    for (; word != 0; word &= word - 1, ++child) {
      const uint64_t pos =
          64 * k + static_cast<unsigned>(__builtin_ctzll(word));
      const uint64_t parent = pos - child - 1;  // pos > child: bit 1 is a 0
      if (parent >= child) return false;
      if (parent == 0) ++root_children;
      uint32_t own = 1;
      if (level.link_flags.Bit(child)) {
        const uint64_t link =
            level.bases.data[child] |
            (static_cast<uint64_t>(extras.Get(link_id++)) << 8);
        if (link >= link_limit || (level.has_next && link == 0) ||
            (text_tail && level.tail.data[link] == 0)) {
          return false;
        }
        own = below_lengths[static_cast<size_t>(link)];
      }
      if (!top) {
        // The lower levels walk up through the cache entry of the node itself.
        const uint8_t* entry =
            level.cache.data + kCacheEntrySize * (child & cache_mask);
        if (Load32(entry + 4) == child && Load32(entry) != parent) return false;
      }
      const uint32_t length =
          SaturatingAdd(own, parent == 0 ? 0 : (*lengths)[parent]);
      (*lengths)[static_cast<size_t>(child)] = length;
      if (length > *longest) *longest = length;
    }
  }
  if (root_children != level.num_l1_nodes) return false;

  for (uint64_t i = 0; i < cache_size; ++i) {
    const uint8_t* entry = level.cache.data + kCacheEntrySize * i;
    const uint32_t parent = Load32(entry);
    const uint32_t child = Load32(entry + 4);
    if (parent == kUnusedCacheNode && child == kUnusedCacheNode) continue;
    if (parent >= child || child >= n) return false;
    uint64_t extra = kNoExtra;
    if (level.link_flags.Bit(child)) {
      extra = extras.Get(level.link_flags.Rank1(child));
      if (extra > kNoExtra) return false;
    }
    if (Load32(entry + 8) != (level.bases.data[child] | (extra << 8))) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool CheckMarisaTrieImage(const void* image, size_t size) {
  if (image == nullptr) return false;
  Cursor in(static_cast<const uint8_t*>(image), size);
  if (!in.Skip(sizeof(kHeader)) ||
      memcmp(image, kHeader, sizeof(kHeader)) != 0) {
    return false;
  }
  // Every level's parts up to its tail, the next level nested before the
  // rest; then the caches and counts from the deepest level up.
  std::vector<Level> levels;
  for (;;) {
    if (levels.size() == kMaxLevels) return false;
    levels.emplace_back();
    Level& level = levels.back();
    if (!ReadBitVector(&in, &level.louds) ||
        !ReadBitVector(&in, &level.terminal_flags) ||
        !ReadBitVector(&in, &level.link_flags) ||
        !in.Vector(1, &level.bases) || !ReadFlatVector(&in, &level.extras) ||
        !in.Vector(1, &level.tail) || !ReadBitVector(&in, &level.end_flags)) {
      return false;
    }
    if (level.link_flags.num_1s == 0 || level.tail.size != 0) break;
    level.has_next = true;
  }
  for (size_t i = levels.size(); i-- > 0;) {
    uint32_t config_flags = 0;
    if (!in.Vector(kCacheEntrySize, &levels[i].cache) ||
        !in.U32(&levels[i].num_l1_nodes) || !in.U32(&config_flags)) {
      return false;
    }
  }
  if (!in.AtEnd()) return false;

  std::vector<uint32_t> below;  // string lengths of the level below
  std::vector<uint32_t> current;
  uint32_t longest = 0;
  for (size_t i = levels.size(); i-- > 0;) {
    const Level& level = levels[i];
    if (!level.has_next) {
      below.clear();
      if (level.link_flags.num_1s != 0 && !CheckTail(level, &below)) {
        return false;
      }
    }
    if (!CheckLevel(level, i == 0, below, &current, &longest)) return false;
    below.swap(current);
  }
  // A key is the string of a node of the first level.
  return longest <= size;
}

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
