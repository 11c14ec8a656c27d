// Tests of the score vector: the stored layout, building, and loading of
// damaged or truncated images.

#include "i18n/input/engine/t13n/internal/storage/score_vector.h"

#include <stdint.h>
#include <string.h>

#include <random>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "testing/guarded_pages.h"
#include "testing/log_capture.h"

namespace i18n_input {
namespace engine {
namespace t13n {
namespace {

// Checks score vectors against images assembled byte by byte, independently of the code that
// writes them. Small helpers append little-endian integers, wrap units into a packed-index block,
// and put a table in front of that block. The tests then load such images, compare them with the
// output of a built vector, or alter single bytes and lengths. Cases that expect a refusal also
// check that the vector still has its earlier size.
void PutU32(std::string* out, uint32_t v) {
  for (int k = 0; k < 4; ++k) out->push_back(static_cast<char>(v >> (8 * k)));
}

void PutU64(std::string* out, uint64_t v) {
  for (int k = 0; k < 8; ++k) out->push_back(static_cast<char>(v >> (8 * k)));
}

// A packed-index block written field by field.
std::string Block(const std::vector<uint32_t>& units, uint32_t width,
                  uint32_t mask, uint64_t count) {
  std::string b;
  PutU64(&b, 4 * units.size());
  for (uint32_t u : units) PutU32(&b, u);
  // An odd number of units ends 4 bytes short of a multiple of 8, so one zero word is exactly the
  // padding the format asks for.
  if (units.size() % 2 != 0) PutU32(&b, 0);
  PutU32(&b, width);
  PutU32(&b, mask);
  PutU64(&b, count);
  return b;
}

std::string Image(const std::vector<int32_t>& table, const std::string& block) {
  std::string s;
  PutU32(&s, static_cast<uint32_t>(table.size()));
  for (int32_t v : table) PutU32(&s, static_cast<uint32_t>(v));
  // The block length is taken from the string as passed, so a shortened or altered block still
  // gets a matching M. The tests of bad blocks depend on this to reach the checks inside the
  // block.
  PutU32(&s, static_cast<uint32_t>(block.size()));
  s += block;
  return s;
}

const unsigned char* U(const char* p) {
  return reinterpret_cast<const unsigned char*>(p);
}

TEST(ScoreVectorTest, EmptyImage) {
  const std::string image = Image({}, Block({}, 0, 0, 0));
  // 4 bytes for U, 4 for M, and a 24-byte block: the 8-byte unit length and 16 bytes of closing
  // fields.
  ASSERT_EQ(32u, image.size());
  testing_support::GuardedPages pages;
  const char* p = pages.EndingAtGuard(image);
  ScoreVector v;
  EXPECT_EQ(32u, v.LoadFromArray(U(p), 32));
  EXPECT_EQ(0, v.Size());
  EXPECT_EQ(0, v.Get(0));
}

TEST(ScoreVectorTest, ValueStraddlesTwoUnits) {
  // w = 3: value 10 lies at bits 30..32. Store 5 (binary 101) there: its low
  // two bits (01) are the top bits of unit 0, its third bit bit 0 of unit 1.
  std::vector<uint32_t> units = {0x40000000u, 0x1u};
  const std::string image =
      Image({100, 200, 300, 400, 500, 600, 700, 800}, Block(units, 3, 7, 11));
  testing_support::GuardedPages pages;
  const char* p = pages.EndingAtGuard(image);
  ScoreVector v;
  ASSERT_EQ(image.size(), v.LoadFromArray(U(p), image.size()));
  EXPECT_EQ(11, v.Size());
  // Index 5 selects the sixth table entry, 600. The other ten indices are 0 and select 100.
  EXPECT_EQ(600, v.Get(10));
  for (int i = 0; i < 10; ++i) EXPECT_EQ(100, v.Get(i)) << i;
}

TEST(ScoreVectorTest, FullWidthValues) {
  // w = 32 with a table of two: indices 1, 0, 1.
  const std::string image =
      Image({-5, 9}, Block({1, 0, 1, 0}, 32, 0xFFFFFFFFu, 3));
  ScoreVector v;
  ASSERT_EQ(image.size(), v.LoadFromArray(U(image.data()), image.size()));
  EXPECT_EQ(9, v.Get(0));
  EXPECT_EQ(-5, v.Get(1));
  EXPECT_EQ(9, v.Get(2));
  // The fourth unit exists but lies beyond the count of 3, so position 3 gives 0 from the range
  // check and not a table entry.
  EXPECT_EQ(0, v.Get(3));
  EXPECT_EQ(0, v.Get(-1));
}

TEST(ScoreVectorTest, ZeroWidthNeedsNoUnits) {
  // Every index is 0, whatever the count; the load does not scan them.
  const std::string image = Image({42}, Block({}, 0, 0, INT32_MAX));
  ScoreVector v;
  ASSERT_EQ(image.size(), v.LoadFromArray(U(image.data()), image.size()));
  EXPECT_EQ(INT32_MAX, v.Size());
  EXPECT_EQ(42, v.Get(INT32_MAX - 1));
}

TEST(ScoreVectorTest, RejectedBlocks) {
  // Each image breaks one rule. 65 one-bit values need one bit more than two units hold. In the
  // unit 0x8 at width 2, value 1 occupies bits 2 and 3 and reads as 2, which is not below a table
  // size of 2.
  struct Case {
    const char* what;
    std::string image;
  } cases[] = {
      {"width above 32", Image({1}, Block({0, 0}, 33, 0, 1))},
      {"units not a multiple of 4",
       [] {
         std::string b = Block({0, 0}, 1, 1, 2);
         // Overwrites the low byte of the unit length, turning 8 into 7.
         b[0] = 7;
         return Image({1}, b);
       }()},
      {"count beyond 32 bits",
       Image({1}, Block({0, 0}, 0, 0, uint64_t{1} << 32))},
      // Positions are int: a count beyond INT32_MAX cannot be read.
      {"count beyond INT32_MAX",
       Image({1}, Block({0, 0}, 0, 0, uint64_t{1} << 31))},
      {"block shorter than its fields",
       Image({1}, Block({0, 0}, 1, 1, 2).substr(0, 31))},
      {"units longer than the block",
       [] {
         std::string b = Block({0, 0}, 1, 1, 2);
         // Claims 64 bytes of units in a block that is 32 bytes long in total.
         b[0] = 64;
         return Image({1}, b);
       }()},
      // Former faults: loads that let Get read past the units or the table.
      {"units too few for the count", Image({1, 2}, Block({0, 0}, 1, 1, 65))},
      {"index not below U", Image({1, 2}, Block({0x8, 0}, 2, 3, 3))},
      {"values without a table", Image({}, Block({0, 0}, 0, 0, 1))},
      {"table longer than the image",
       [] {
         std::string s = Image({}, Block({}, 0, 0, 0));
         s[3] = 0x40;  // U = 2^30: 4U wraps a 32-bit sum
         return s;
       }()},
  };
  testing_support::GuardedPages pages;
  for (const Case& c : cases) {
    const char* p = pages.EndingAtGuard(c.image);
    ScoreVector v;
    EXPECT_EQ(0u, v.LoadFromArray(U(p), c.image.size())) << c.what;
    EXPECT_EQ(0, v.Size()) << c.what;
  }
}

TEST(ScoreVectorTest, BuildsFromVector) {
  testing_support::LogCapture log;
  ScoreVector v;
  v.LoadFromVector({7, 7, 3, 9});
  EXPECT_TRUE(log.Contains("Unique score count: 3")) << log.AllText();
  // 16 - 12 - 24 - 8 bytes saved.
  EXPECT_TRUE(log.Contains("Using Score Vector is not space efficient, 28 "
                           "bytes more than a normal int array"))
      << log.AllText();
  ASSERT_EQ(4, v.Size());
  EXPECT_EQ(7, v.Get(0));
  EXPECT_EQ(7, v.Get(1));
  EXPECT_EQ(3, v.Get(2));
  EXPECT_EQ(9, v.Get(3));
  std::string image;
  // Comparing whole images also fixes the ascending table order and the two-unit rounding, which
  // Get alone would not show.
  v.AppendToString(&image);
  // Indices 1, 1, 0, 2 at 2 bits: 0b10'00'01'01 in two units.
  EXPECT_EQ(Image({3, 7, 9}, Block({0x85, 0}, 2, 3, 4)), image);
}

TEST(ScoreVectorTest, BuildRules) {
  // The rows cover no scores (no units), one distinct score (width 0, yet two units), and two
  // distinct scores, where 2 bits fill one unit that is rounded up to two. The last row shows that
  // a longer list of equal scores needs no more units.
  struct Case {
    std::vector<int> scores;
    uint32_t width;
    size_t units;
  } cases[] = {
      {{}, 0, 0},
      {{5, 5, 5}, 0, 2},
      {{1, 2}, 1, 2},
      {std::vector<int>(33, 1), 0, 2},
  };
  for (const Case& c : cases) {
    ScoreVector v;
    v.LoadFromVector(c.scores);
    std::string image;
    v.AppendToString(&image);
    // Skip the table to reach the block: U entries after the first word.
    uint32_t u;
    memcpy(&u, image.data(), 4);
    // The 8 covers the U word before the table and the M word after it.
    const std::string block = image.substr(8 + 4 * u);
    uint64_t units_bytes;
    memcpy(&units_bytes, block.data(), 8);
    EXPECT_EQ(4 * c.units, units_bytes) << c.scores.size();
    uint32_t width;
    // The width opens the last 16 bytes of the block, followed by the mask and the count, so it is
    // found without knowing the padding.
    memcpy(&width, block.data() + block.size() - 16, 4);
    EXPECT_EQ(c.width, width) << c.scores.size();
  }
}

TEST(ScoreVectorTest, RoundTripsAgainstPlainVector) {
  std::mt19937 rng(17);
  for (int distinct : {1, 2, 3, 5, 17, 300, 5000}) {
    // The picks are random, so some values may never be drawn; distinct is an upper limit on the
    // table size. At most 17 distinct scores, for instance, give indices up to 16 and a width of
    // up to 5 bits.
    std::vector<int> scores(1000 + distinct);
    std::uniform_int_distribution<int> pick(0, distinct - 1);
    // Scores start at -70000 and rise in steps of 1000, so negative values are covered and no
    // score equals its own index.
    for (int& s : scores) s = pick(rng) * 1000 - 70000;
    ScoreVector built;
    built.LoadFromVector(scores);
    std::string image;
    built.AppendToString(&image);
    // Rounds the image up to whole 4096-byte pages and adds one: 4097 bytes give 3 pages.
    testing_support::GuardedPages pages((image.size() + 4095) / 4096 + 1);
    const char* p = pages.EndingAtGuard(image);
    ScoreVector loaded;
    ASSERT_EQ(image.size(), loaded.LoadFromArray(U(p), image.size()));
    ASSERT_EQ(static_cast<int>(scores.size()), loaded.Size());
    for (size_t i = 0; i < scores.size(); ++i) {
      ASSERT_EQ(scores[i], built.Get(static_cast<int>(i))) << i;
      ASSERT_EQ(scores[i], loaded.Get(static_cast<int>(i))) << i;
    }
  }
}

TEST(ScoreVectorTest, FailedLoadKeepsPreviousContent) {
  ScoreVector v;
  v.LoadFromVector({4, 8});
  const std::string bad = Image({1}, Block({0, 0}, 33, 0, 1));
  // The width of 33 is refused only after a new packed array has been allocated, so this also
  // covers the path that discards it and keeps the old one.
  EXPECT_EQ(0u, v.LoadFromArray(U(bad.data()), bad.size()));
  EXPECT_EQ(2, v.Size());
  EXPECT_EQ(8, v.Get(1));
  v.Clear();
  EXPECT_EQ(0, v.Size());
}

TEST(ScoreVectorTest, TruncatedAndDamagedImages) {
  ScoreVector built;
  std::vector<int> scores;
  // Yields the five scores -2 to 2. Their indices take 3 bits each, so 40 of them fill 120 bits in
  // 4 units, and the image is 68 bytes long.
  for (int i = 0; i < 40; ++i) scores.push_back((i * 7) % 5 - 2);
  built.LoadFromVector(scores);
  std::string good;
  built.AppendToString(&good);
  testing_support::GuardedPages pages;
  // Every proper prefix fails.
  for (size_t n = 0; n < good.size(); ++n) {
    const char* p = pages.EndingAtGuard(good.substr(0, n));
    ScoreVector v;
    // Even the 67-byte prefix fails, because M still promises 40 bytes and only 39 are left.
    EXPECT_EQ(0u, v.LoadFromArray(U(p), n)) << n;
  }
  // Any damaged byte either fails or leaves a vector whose every position
  // reads inside the image.
  for (size_t at = 0; at < good.size(); ++at) {
    // Flips the lowest bit, the highest bit, and then all bits of the byte.
    for (int flip : {0x01, 0x80, 0xFF}) {
      std::string bad = good;
      bad[at] = static_cast<char>(bad[at] ^ flip);
      const char* p = pages.EndingAtGuard(bad);
      ScoreVector v;
      if (v.LoadFromArray(U(p), bad.size()) == 0) continue;
      // The scores may differ from the originals, so only the reads matter and the results are
      // dropped.
      for (int i = 0; i < v.Size(); ++i) v.Get(i);
    }
  }
}

}  // namespace
}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
