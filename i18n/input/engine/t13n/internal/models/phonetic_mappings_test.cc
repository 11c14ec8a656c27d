// Tests of PhoneticMappings: loading a real file, the compiled rules and
// their options, loads from built messages, and loads of damaged regions.

#include "i18n/input/engine/t13n/internal/models/phonetic_mappings.h"

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "i18n/input/engine/lib/internal/mmap.h"
#include "i18n/input/engine/t13n/proto/ruleset.pb.h"
#include "re2/re2.h"
#include "testing/file_bytes.h"
#include "testing/guarded_mmap.h"
#include "testing/model_testdata.h"

namespace i18n_input {
namespace engine {
namespace t13n {
namespace {

using testing_support::GuardedMMap;
using testing_support::MapFileReadOnly;
using testing_support::ReadFileBytes;
using testing_support::TestDataPath;

// Exercises the loading of rewrite rules from a file, from in-memory regions and from messages
// built in place. The expected rules sit in one table, and the checks address them by index, so
// the order of that table has to follow the test data file. One helper compares a loaded object
// with the table, and another applies a single rule to a text and returns either the rewritten
// match or a marker string. The later tests damage the good bytes and check that patterns and
// targets stay equally long whether or not the load succeeds.
const char kKa[] = "\xE0\xA4\x95";  // क
const char kMa[] = "\xE0\xA4\xAE";  // म
const char kSep[] = "\x1D";

const std::string& TestFileBytes() {
  // Built on the first call and never deleted, so no destructor runs at exit while something may
  // still refer to the bytes.
  static const std::string* bytes = new std::string(
      ReadFileBytes(TestDataPath("phonetic_mappings.bin")));
  return *bytes;
}

// The rules of testdata/phonetic_mappings.textproto, in order.
struct Rule {
  std::string source;
  std::string target;
  // The expected ok() of the compiled pattern; false still means the rule takes up an index.
  bool compiles;
};
const std::vector<Rule>& TestRules() {
  // The order matters twice: it must equal the file's, and the cases of RulesMatchAndRewrite name
  // rules by position. Rule 1 has an unclosed group, and rule 3 lists its shorter branch first to
  // tell longest match from first match.
  static const std::vector<Rule>* rules = new std::vector<Rule>{
      {std::string(kSep) + "ka", kKa, true},
      {"(", "x", false},
      {std::string(kSep) + "(aa|a)", "[\\1]", true},
      {"a|ab", "<\\0>", true},
      {kMa, "m", true},
  };
  return *rules;
}

void ExpectTestRules(const PhoneticMappings& m) {
  const std::vector<Rule>& want = TestRules();
  // Equal sizes are asserted before the loop so that indexing stays in range. A failed ASSERT
  // leaves this helper only; the calling test goes on.
  ASSERT_EQ(m.patterns().size(), want.size());
  ASSERT_EQ(m.targets().size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    ASSERT_NE(m.patterns()[i], nullptr) << i;
    EXPECT_EQ(m.patterns()[i]->pattern(), want[i].source) << i;
    EXPECT_EQ(m.patterns()[i]->ok(), want[i].compiles) << i;
    EXPECT_EQ(m.targets()[i], want[i].target) << i;
  }
}

// Rewrites the first match of pattern `i` in `text` with its target.
std::string Rewrite(const PhoneticMappings& m, size_t i,
                    const std::string& text) {
  const re2::RE2& re = *m.patterns()[i];
  re2::StringPiece match;
  // One submatch is requested, which is the whole match. Groups are found again by Extract below.
  if (!re.Match(text, 0, text.size(), re2::RE2::UNANCHORED, &match, 1)) {
    return "<no match>";
  }
  std::string out;
  // Extract gets the matched piece alone, so text around it cannot reach the result. For rule 2
  // and the separator followed by "aab", the piece is the separator and "aa", group 1 is "aa", and
  // the target "[\1]" gives "[aa]".
  if (!re2::RE2::Extract(match, re, m.targets()[i], &out)) return "<no extract>";
  return out;
}

TEST(PhoneticMappingsTest, LoadsFileThroughFactory) {
  MMap* mmap = MapFileReadOnly(TestDataPath("phonetic_mappings.bin"));
  ASSERT_NE(mmap, nullptr);
  PhoneticMappings m;
  // From here the mapping belongs to m, so the test must not delete it.
  ASSERT_TRUE(m.LoadFromMMap(mmap));
  ExpectTestRules(m);
}

TEST(PhoneticMappingsTest, CompilesWithRuleOptions) {
  PhoneticMappings m;
  ASSERT_TRUE(m.LoadFromMMap(new GuardedMMap(TestFileBytes())));
  // The loop includes rule 1, which did not compile: its options can still be read.
  for (size_t i = 0; i < m.patterns().size(); ++i) {
    const re2::RE2::Options& o = m.patterns()[i]->options();
    EXPECT_EQ(o.encoding(), re2::RE2::Options::EncodingUTF8) << i;
    EXPECT_FALSE(o.posix_syntax()) << i;
    EXPECT_TRUE(o.longest_match()) << i;
    EXPECT_TRUE(o.log_errors()) << i;
    // 8 << 20, written out so that a change of the constant shows up here.
    EXPECT_EQ(o.max_mem(), 8388608) << i;
    EXPECT_FALSE(o.literal()) << i;
    EXPECT_FALSE(o.never_nl()) << i;
    EXPECT_FALSE(o.dot_nl()) << i;
    EXPECT_FALSE(o.never_capture()) << i;
    EXPECT_TRUE(o.case_sensitive()) << i;
    EXPECT_FALSE(o.perl_classes()) << i;
    EXPECT_FALSE(o.word_boundary()) << i;
    EXPECT_TRUE(o.one_line()) << i;
  }
}

TEST(PhoneticMappingsTest, RulesMatchAndRewrite) {
  PhoneticMappings m;
  ASSERT_TRUE(m.LoadFromMMap(new GuardedMMap(TestFileBytes())));
  struct Case {
    size_t rule;
    std::string text;
    std::string want;
  };
  const Case cases[] = {
      {0, std::string(kSep) + "kam", kKa},
      {0, "ka", "<no match>"},  // anchored at the separator
      {0, std::string(kSep) + "Ka", "<no match>"},  // case-sensitive
      {1, "(", "<no match>"},  // never compiled, never matches
      {1, "", "<no match>"},
      {2, std::string(kSep) + "aab", "[aa]"},
      {2, std::string(kSep) + "ab", "[a]"},
      // Leftmost-longest: the longer branch wins although it is listed last.
      {3, "xab", "<ab>"},
      {3, "xa", "<a>"},
      {4, std::string("x") + kMa + "y", "m"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Rewrite(m, c.rule, c.text), c.want)
        << "rule " << c.rule << " text \"" << c.text << "\"";
  }
}

TEST(PhoneticMappingsTest, EmptyRegionGivesNoRules) {
  PhoneticMappings m;
  // Zero bytes form a complete message without rules, so this counts as a successful load and not
  // as a failure.
  EXPECT_TRUE(m.LoadFromMMap(new GuardedMMap("")));
  EXPECT_TRUE(m.patterns().empty());
  EXPECT_TRUE(m.targets().empty());
}

TEST(PhoneticMappingsTest, NullMappingFailsAndKeepsRules) {
  PhoneticMappings m;
  EXPECT_FALSE(m.LoadFromMMap(nullptr));
  EXPECT_TRUE(m.patterns().empty());
  ASSERT_TRUE(m.LoadFromMMap(new GuardedMMap(TestFileBytes())));
  // The second null load comes after a good one: it must return before the held mapping or the
  // rules are touched.
  EXPECT_FALSE(m.LoadFromMMap(nullptr));
  ExpectTestRules(m);
}

TEST(PhoneticMappingsTest, LoadFromProtoReplacesRulesAndIgnoresWeight) {
  T13NRuleSetProto proto;
  // Three of the five are rejected: "[" is never closed, the byte 0xff is not valid UTF-8, and
  // "x**" repeats a repetition. They stand between good ones to show that positions are kept.
  const char* const sources[] = {"a", "[", "\xff", "b+", "x**"};
  for (const char* source : sources) {
    T13NRuleProto* rule = proto.add_rule();
    rule->set_source(source);
    rule->set_target(std::string("t") + source);
    // A weight well away from zero, which must leave patterns and targets unaffected.
    rule->set_weight(42.0f);
  }
  PhoneticMappings m;
  // Loads five other rules first; if LoadFromProto appended instead of replacing, the size below
  // would be 10.
  ASSERT_TRUE(m.LoadFromMMap(new GuardedMMap(TestFileBytes())));
  ASSERT_TRUE(m.LoadFromProto(proto));
  ASSERT_EQ(m.patterns().size(), 5u);
  ASSERT_EQ(m.targets().size(), 5u);
  const bool compiles[] = {true, false, false, true, false};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(m.patterns()[i]->pattern(), sources[i]);
    EXPECT_EQ(m.patterns()[i]->ok(), compiles[i]) << sources[i];
    EXPECT_EQ(m.targets()[i], std::string("t") + sources[i]);
  }

  // A message without rules clears both lists and still returns true.
  ASSERT_TRUE(m.LoadFromProto(T13NRuleSetProto()));
  EXPECT_TRUE(m.patterns().empty());
  EXPECT_TRUE(m.targets().empty());
}

TEST(PhoneticMappingsTest, PatternBeyondMemoryBudgetNeverMatches) {
  // A program far larger than 8 MiB: compiling it fails instead of
  // allocating without bound.
  T13NRuleSetProto proto;
  T13NRuleProto* rule = proto.add_rule();
  // Four nested repeats of 100 ask for 100 * 100 * 100 * 100 = 100,000,000 copies of "a".
  rule->set_source("((((a{100}){100}){100}){100})");
  rule->set_target("x");
  rule = proto.add_rule();
  rule->set_source("b");
  rule->set_target("y");
  PhoneticMappings m;
  ASSERT_TRUE(m.LoadFromProto(proto));
  ASSERT_EQ(m.patterns().size(), 2u);
  EXPECT_FALSE(m.patterns()[0]->ok());
  EXPECT_TRUE(m.patterns()[1]->ok());
  // The rule after the rejected one still works: "b" is found inside "abc" and only the match is
  // rewritten, giving "y".
  EXPECT_EQ(Rewrite(m, 1, "abc"), "y");
}

TEST(PhoneticMappingsTest, DamagedRegionsFail) {
  const std::string good = TestFileBytes();
  ASSERT_FALSE(good.empty());
  struct Case {
    const char* name;
    std::string bytes;
  };
  // The bytes are protobuf wire format: 0x0a opens field 1 with a length, 0x12 opens field 2, and
  // 0x0c is an end-group tag for field 1. The zero byte needs the constructor with a length, or
  // the string would be empty and load successfully. The literals are split before "a" because
  // "\x01a" would be read as the single byte 0x1a.
  const Case cases[] = {
      {"zero tag", std::string("\0", 1)},
      {"zero tag after the rules", good + std::string("\0", 1)},
      {"rule length past the end", good + "\x0a\x7f"},
      {"rule without target", good + "\x0a\x03\x0a\x01" "a"},
      {"rule without source", "\x0a\x03\x12\x01" "a"},
      {"end-group tag", "\x0c"},
      {"last byte cut", good.substr(0, good.size() - 1)},
  };
  for (const Case& c : cases) {
    PhoneticMappings m;
    EXPECT_FALSE(m.LoadFromMMap(new GuardedMMap(c.bytes))) << c.name;
    // The object is new for each case, so a failed load has to leave it without rules.
    EXPECT_TRUE(m.patterns().empty()) << c.name;
    EXPECT_EQ(m.patterns().size(), m.targets().size()) << c.name;
  }
}

// Every prefix and every byte replaced by a few values: the load may succeed
// or fail, never reads out of the region, and keeps both lists equally long.
TEST(PhoneticMappingsTest, CorruptedRegionsNeverReadOutOfBounds) {
  const std::string good = TestFileBytes();
  // Starts at length 0, which loads as no rules. A cut exactly between two rules also leaves a
  // valid, shorter message, so the result of the load is not checked.
  for (size_t len = 0; len < good.size(); ++len) {
    PhoneticMappings m;
    m.LoadFromMMap(new GuardedMMap(good.substr(0, len)));
    EXPECT_EQ(m.patterns().size(), m.targets().size()) << "length " << len;
  }
  // 0x00 can end up as an invalid zero tag, 0x28 is "(" and can leave a group unclosed in a
  // source, and 0x80 and 0xff have the bit set that makes a varint continue.
  const unsigned char values[] = {0x00, 0x28, 0x80, 0xff};
  for (size_t at = 0; at < good.size(); ++at) {
    for (unsigned char v : values) {
      std::string bytes = good;
      bytes[at] = static_cast<char>(v);
      T13NRuleSetProto reference;
      const bool parses =
          reference.ParsePartialFromString(bytes) && reference.IsInitialized();
      PhoneticMappings m;
      const bool loaded = m.LoadFromMMap(new GuardedMMap(bytes));
      ASSERT_EQ(m.patterns().size(), m.targets().size());
      // The comparison runs one way: whatever the loader accepts, protobuf must accept too. A
      // region that only the loader rejects is passed over.
      if (!loaded) continue;
      EXPECT_TRUE(parses) << "byte " << at << " = " << int{v};
      ASSERT_EQ(m.patterns().size(), static_cast<size_t>(reference.rule_size()));
      for (size_t i = 0; i < m.patterns().size(); ++i) {
        EXPECT_EQ(m.patterns()[i]->pattern(), reference.rule(i).source());
        // A broken pattern is harmless to search with.
        re2::StringPiece match;
        m.patterns()[i]->Match(bytes, 0, bytes.size(), re2::RE2::UNANCHORED,
                               &match, 1);
      }
    }
  }
}

// Former faults.

// Handing the mappings the region they already own must not free it.
TEST(PhoneticMappingsTest, ReloadingTheHeldMappingKeepsIt) {
  MMap* mmap = new GuardedMMap(TestFileBytes());
  PhoneticMappings m;
  ASSERT_TRUE(m.LoadFromMMap(mmap));
  // The same pointer comes in again, so the loader must skip its delete and parse the region a
  // second time.
  ASSERT_TRUE(m.LoadFromMMap(mmap));
  ExpectTestRules(m);
  // Reads through the raw pointer, which is valid only because m is still alive and still holds
  // the mapping.
  EXPECT_EQ(mmap->GetSize(), TestFileBytes().size());
}

}  // namespace
}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
