// Tests of the length-prefixed message region.

#include "i18n/input/engine/t13n/internal/storage/proto_mmap_utils.h"

#include <stdint.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>

#include "gtest/gtest.h"
#include "i18n/input/engine/t13n/proto/ruleset.pb.h"
#include "testing/guarded_mmap.h"

namespace i18n_input {
namespace engine {
namespace t13n {
namespace {

using testing_support::GuardedMMap;

// Checks the region's exact bytes after a write, what parsing accepts, and that a refused write
// changes nothing. Region builds an image from a length, a body and zero padding up to the given
// size, so a test can state a length that disagrees with the body. TwoRules and ManyRules supply
// the messages, and Contents copies a mapping out for comparison. Most tests use GuardedMMap;
// PagesMMap serves the one that needs a page refusing writes inside the region.
std::string Region(uint32_t n, const std::string& body, size_t size) {
  std::string s;
  for (int k = 0; k < 4; ++k) s.push_back(static_cast<char>(n >> (8 * k)));
  s += body;
  s.resize(size, '\0');
  return s;
}

// Serialises to 23 bytes: 11 for the first rule and 12 for the second, so its region needs 27 with
// the length.
T13NRuleSetProto TwoRules() {
  T13NRuleSetProto set;
  T13NRuleProto* r = set.add_rule();
  r->set_source("ka");
  r->set_target("\xE0\xA4\x95");
  r = set.add_rule();
  r->set_source("kha");
  r->set_target("\xE0\xA4\x96");
  return set;
}

// The size is passed explicitly because the region holds NUL bytes.
std::string Contents(const MMap& m) {
  return std::string(m.GetBasePointer(), m.GetSize());
}

TEST(ProtoMMapUtilsTest, WritesAndReadsBack) {
  // The filler matters: "xxxx" read as an old length is far over 256, so the whole region counts
  // as used and its tail must come out as zeros.
  GuardedMMap region(std::string(256, 'x'), MMap::kReadWrite);
  const T13NRuleSetProto set = TwoRules();
  ASSERT_TRUE(ProtoMMapUtils::SerializeToMMap(set, &region));
  const std::string body = set.SerializeAsString();
  EXPECT_EQ(Region(static_cast<uint32_t>(body.size()), body, 256),
            Contents(region));
  T13NRuleSetProto back;
  ASSERT_TRUE(ProtoMMapUtils::ParseFromMMap(&region, &back));
  EXPECT_EQ(body, back.SerializeAsString());
}

TEST(ProtoMMapUtilsTest, ExactFit) {
  const T13NRuleSetProto set = TwoRules();
  const size_t n = set.ByteSizeLong();
  GuardedMMap fits(std::string(n + 4, 'x'), MMap::kReadWrite);
  EXPECT_TRUE(ProtoMMapUtils::SerializeToMMap(set, &fits));
  T13NRuleSetProto back;
  EXPECT_TRUE(ProtoMMapUtils::ParseFromMMap(&fits, &back));
  EXPECT_EQ(2, back.rule_size());
  // One byte less than length plus message. The size check comes before any write, so the filler
  // must survive whole.
  GuardedMMap short_by_one(std::string(n + 3, 'x'), MMap::kReadWrite);
  EXPECT_FALSE(ProtoMMapUtils::SerializeToMMap(set, &short_by_one));
  EXPECT_EQ(std::string(n + 3, 'x'), Contents(short_by_one));
}

TEST(ProtoMMapUtilsTest, EmptyRegionLeavesMessageAlone) {
  GuardedMMap region(std::string(64, '\0'));
  // The message starts with two rules to show that N = 0 returns true without clearing it.
  T13NRuleSetProto set = TwoRules();
  EXPECT_TRUE(ProtoMMapUtils::ParseFromMMap(&region, &set));
  EXPECT_EQ(2, set.rule_size());
}

// The lengths just under 2^32 are there for the bounds check: adding 4 in 32 bits would turn them
// into 3, 1 and 0, which all seem to fit, whereas comparing N with size - 4 refuses them. In the
// last two cases N does fit and the parse itself has to fail: one body stops inside its last rule,
// the other holds a rule with an empty source and no target.
TEST(ProtoMMapUtilsTest, ParseFailures) {
  const std::string body = TwoRules().SerializeAsString();
  const uint32_t n = static_cast<uint32_t>(body.size());
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"3-byte region", std::string(3, '\0')},
      {"empty region", ""},
      {"N = 10 in 12 bytes", Region(10, "", 12)},
      {"N one past the end", Region(n + 1, body, n + 4)},
      {"N near 2^32", Region(0xFFFFFFFFu, body, n + 4)},
      {"N = 2^32 - 3", Region(0xFFFFFFFDu, body, n + 4)},
      {"N = 2^32 - 4", Region(0xFFFFFFFCu, body, n + 4)},
      {"body cut short", Region(n - 1, body.substr(0, n - 1), n + 8)},
      {"missing required field", Region(4, "\x0A\x02\x0A\x00", 16)},
  };
  for (const Case& c : cases) {
    GuardedMMap region(c.bytes);
    T13NRuleSetProto set;
    EXPECT_FALSE(ProtoMMapUtils::ParseFromMMap(&region, &set)) << c.what;
  }
  T13NRuleSetProto set;
  EXPECT_FALSE(ProtoMMapUtils::ParseFromMMap(nullptr, &set));
}

TEST(ProtoMMapUtilsTest, SerializeFailuresLeaveRegionUntouched) {
  const std::string before(512, 'q');
  // A message that serialises to 600 bytes.
  T13NRuleSetProto big;
  T13NRuleProto* r = big.add_rule();
  r->set_source(std::string(592, 's'));
  // Set though empty, because an unset target would fail the required-field check before the size
  // check is reached. The sum is 595 bytes for the source, 2 for the target and 3 around the rule:
  // 600, too many for 512.
  r->set_target("");
  ASSERT_EQ(600u, big.ByteSizeLong());
  GuardedMMap small(before, MMap::kReadWrite);
  EXPECT_FALSE(ProtoMMapUtils::SerializeToMMap(big, &small));
  EXPECT_EQ(before, Contents(small));

  T13NRuleSetProto uninitialised;
  uninitialised.add_rule()->set_source("a");  // target missing
  GuardedMMap region(before, MMap::kReadWrite);
  EXPECT_FALSE(ProtoMMapUtils::SerializeToMMap(uninitialised, &region));
  EXPECT_EQ(before, Contents(region));

  // A read-only region is refused rather than written.
  GuardedMMap read_only(before, MMap::kReadOnly);
  EXPECT_FALSE(ProtoMMapUtils::SerializeToMMap(TwoRules(), &read_only));
  EXPECT_EQ(before, Contents(read_only));

  // Even an empty message needs the 4 length bytes. Without the test for a size under 4, size - 4
  // would wrap to a huge room.
  GuardedMMap tiny(std::string(3, 'q'), MMap::kReadWrite);
  EXPECT_FALSE(ProtoMMapUtils::SerializeToMMap(T13NRuleSetProto(), &tiny));
  EXPECT_FALSE(ProtoMMapUtils::SerializeToMMap(TwoRules(), nullptr));
}

TEST(ProtoMMapUtilsTest, EmptyMessageWritesZeroLength) {
  // A private writable mapping is accepted, as only kReadOnly is refused. The old length "qqqq"
  // does not fit, so all 16 bytes are cleared.
  GuardedMMap region(std::string(16, 'q'), MMap::kPrivateReadWrite);
  EXPECT_TRUE(ProtoMMapUtils::SerializeToMMap(T13NRuleSetProto(), &region));
  EXPECT_EQ(std::string(16, '\0'), Contents(region));
}

// A message of `rules` rules, each about 20 bytes.
T13NRuleSetProto ManyRules(int rules) {
  T13NRuleSetProto set;
  for (int i = 0; i < rules; ++i) {
    T13NRuleProto* r = set.add_rule();
    r->set_source("source" + std::to_string(i));
    r->set_target("target" + std::to_string(i));
  }
  return set;
}

// A region of whole zeroed pages, writable, some of which the test can make
// read-only: writing there faults at once, as a page of a full file system
// would.
class PagesMMap : public MMapBase {
 public:
  explicit PagesMMap(int pages)
      : page_(static_cast<size_t>(sysconf(_SC_PAGESIZE))),
        length_(page_ * static_cast<size_t>(pages)) {
    void* start = mmap(nullptr, length_, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // mmap reports failure as MAP_FAILED, not null, so it must be caught before base_ is set; the
    // destructor unmaps any non-null base_.
    if (start == MAP_FAILED) return;
    access_ = kReadWrite;
    base_ = static_cast<char*>(start);
    size_ = static_cast<uint32_t>(length_);
  }
  ~PagesMMap() override {
    if (base_ != nullptr) munmap(base_, length_);
  }
  // Changes the page protection only; access_ stays kReadWrite. SerializeToMMap therefore gets
  // past its read-only check and meets the protected page when it reserves the range.
  bool MakeReadOnly(int page) {
    return mprotect(base_ + page_ * static_cast<size_t>(page), page_,
                    PROT_READ) == 0;
  }
  size_t page() const { return page_; }

 private:
  // Must stay declared before length_: members are initialised in declaration order, and length_
  // is computed from page_.
  const size_t page_;
  const size_t length_;
};

TEST(ProtoMMapUtilsTest, AShorterMessageClearsTheOldOnesLeftovers) {
  GuardedMMap region(std::string(1024, '\0'), MMap::kReadWrite);
  // 420 bytes, so the old message ends at 424. The short one ends at 27, and bytes 27 to 423 have
  // to be zeroed.
  const T13NRuleSetProto long_set = ManyRules(20);
  ASSERT_TRUE(ProtoMMapUtils::SerializeToMMap(long_set, &region));
  const T13NRuleSetProto short_set = TwoRules();
  ASSERT_TRUE(ProtoMMapUtils::SerializeToMMap(short_set, &region));
  const std::string body = short_set.SerializeAsString();
  EXPECT_TRUE(Region(static_cast<uint32_t>(body.size()), body, 1024) ==
              Contents(region));
  // Bytes past the old message are never touched.
  GuardedMMap past(Region(0, "", 600) + std::string(424, 'j'),
                   MMap::kReadWrite);
  // The old length is 0, so the used part ends at byte 4 and the write covers just the 27 bytes of
  // the new message. Clearing up to the region's end would wipe the 'j' bytes.
  ASSERT_TRUE(ProtoMMapUtils::SerializeToMMap(short_set, &past));
  EXPECT_TRUE(Region(static_cast<uint32_t>(body.size()), body, 600) +
                  std::string(424, 'j') ==
              Contents(past));
  // A foreign region whose length does not fit tells nothing about where
  // its bytes end: all of it is cleared.
  GuardedMMap foreign(std::string(1024, 'j'), MMap::kReadWrite);
  ASSERT_TRUE(ProtoMMapUtils::SerializeToMMap(short_set, &foreign));
  EXPECT_TRUE(Region(static_cast<uint32_t>(body.size()), body, 1024) ==
              Contents(foreign));
}

// The write touches the pages of the old and the new message only, and
// refuses before changing anything when one of those cannot be written.
TEST(ProtoMMapUtilsTest, WritesOnlyPagesItNeedsAndChecksThemFirst) {
  PagesMMap region(3);
  ASSERT_NE(nullptr, region.GetBasePointer());
  ASSERT_TRUE(region.MakeReadOnly(2));
  const T13NRuleSetProto small = TwoRules();
  // Old and new message both lie in page 0, so the write succeeds although page 2 is read-only.
  ASSERT_TRUE(ProtoMMapUtils::SerializeToMMap(small, &region));
  T13NRuleSetProto back;
  ASSERT_TRUE(ProtoMMapUtils::ParseFromMMap(&region, &back));
  EXPECT_EQ(2, back.rule_size());

  // A message reaching into the read-only page 2.
  const std::string before = Contents(region);
  // Rules are added until message and length just pass two pages; a rule adds only some 20 bytes,
  // so the end lands early in page 2.
  int rules = 1;
  while (ManyRules(rules).ByteSizeLong() + 4 <= region.page() * 2) ++rules;
  const T13NRuleSetProto big = ManyRules(rules);
  ASSERT_GT(big.ByteSizeLong() + 4, region.page() * 2);
  // The message fits the region as a whole, so the size check cannot be what refuses it; the
  // refusal has to come from reserving page 2.
  ASSERT_LE(big.ByteSizeLong() + 4, region.page() * 3);
  EXPECT_FALSE(ProtoMMapUtils::SerializeToMMap(big, &region));
  // Pages 0 and 1 could have taken their part of the message. That they are unchanged shows the
  // whole range is reserved before the first byte is copied.
  EXPECT_TRUE(before == Contents(region));
}

}  // namespace
}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
