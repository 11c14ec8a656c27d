// Tests of the length-prefixed message region.

#include "i18n/input/engine/t13n/internal/storage/proto_mmap_utils.h"

#include <stdint.h>

#include <string>

#include "gtest/gtest.h"
#include "i18n/input/engine/t13n/proto/ruleset.pb.h"
#include "testing/guarded_mmap.h"

namespace i18n_input {
namespace engine {
namespace t13n {
namespace {

using testing_support::GuardedMMap;

std::string Region(uint32_t n, const std::string& body, size_t size) {
  std::string s;
  for (int k = 0; k < 4; ++k) s.push_back(static_cast<char>(n >> (8 * k)));
  s += body;
  s.resize(size, '\0');
  return s;
}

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

std::string Contents(const MMap& m) {
  return std::string(m.GetBasePointer(), m.GetSize());
}

TEST(ProtoMMapUtilsTest, WritesAndReadsBack) {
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
  GuardedMMap short_by_one(std::string(n + 3, 'x'), MMap::kReadWrite);
  EXPECT_FALSE(ProtoMMapUtils::SerializeToMMap(set, &short_by_one));
  EXPECT_EQ(std::string(n + 3, 'x'), Contents(short_by_one));
}

TEST(ProtoMMapUtilsTest, EmptyRegionLeavesMessageAlone) {
  GuardedMMap region(std::string(64, '\0'));
  T13NRuleSetProto set = TwoRules();
  EXPECT_TRUE(ProtoMMapUtils::ParseFromMMap(&region, &set));
  EXPECT_EQ(2, set.rule_size());
}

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

  GuardedMMap tiny(std::string(3, 'q'), MMap::kReadWrite);
  EXPECT_FALSE(ProtoMMapUtils::SerializeToMMap(T13NRuleSetProto(), &tiny));
  EXPECT_FALSE(ProtoMMapUtils::SerializeToMMap(TwoRules(), nullptr));
}

TEST(ProtoMMapUtilsTest, EmptyMessageWritesZeroLength) {
  GuardedMMap region(std::string(16, 'q'), MMap::kPrivateReadWrite);
  EXPECT_TRUE(ProtoMMapUtils::SerializeToMMap(T13NRuleSetProto(), &region));
  EXPECT_EQ(std::string(16, '\0'), Contents(region));
}

}  // namespace
}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
