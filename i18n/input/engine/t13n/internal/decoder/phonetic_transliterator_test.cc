// Tests of PhoneticTransliterator: the rewriting steps over small rule sets
// built here, the shared test mappings file, the dictionary score and the
// forcing of capitalised or punctuated input against a word dictionary
// assembled from a word list.

#include "i18n/input/engine/t13n/internal/decoder/phonetic_transliterator.h"

#include <memory>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "i18n/input/engine/t13n/internal/models/phonetic_mappings.h"
#include "i18n/input/engine/t13n/internal/models/word_dictionary_reader.h"
#include "i18n/input/engine/t13n/proto/ruleset.pb.h"
#include "testing/log_capture.h"
#include "testing/model_testdata.h"
#include "testing/word_dictionary_image.h"

namespace i18n_input {
namespace engine {
namespace t13n {
namespace {

using testing_support::LogCapture;
using testing_support::MapFileReadOnly;
using testing_support::TestDataPath;

#define SEP "\x1D"
#define KA "\xE0\xA4\x95"  // क
#define MA "\xE0\xA4\xAE"  // म
#define LA "\xE0\xA4\xB2"  // ल
#define RA "\xE0\xA4\xB0"  // र

struct Rule {
  const char* source;
  const char* target;
};

// Mappings holding `rules` in order.
std::unique_ptr<PhoneticMappings> MakeMappings(const std::vector<Rule>& rules) {
  T13NRuleSetProto proto;
  for (const Rule& r : rules) {
    T13NRuleProto* rule = proto.add_rule();
    rule->set_source(r.source);
    rule->set_target(r.target);
  }
  std::unique_ptr<PhoneticMappings> mappings(new PhoneticMappings);
  EXPECT_TRUE(mappings->LoadFromProto(proto));
  return mappings;
}

std::string Printable(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (c == 0x1D) {
      out += "<SEP>";
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

TEST(PhoneticRuleSeparatorTest, IsTheOneByte1D) {
  EXPECT_EQ(std::string("\x1D"), kPhoneticRuleSeparator);
}

struct TransformCase {
  const char* name;
  std::vector<Rule> rules;
  std::string input;
  std::string output;
  bool result;
};

TEST(PhoneticTransliteratorTest, TransformCases) {
  const TransformCase kCases[] = {
      {"no rules copy every character", {}, "kamal", "kamal", false},
      {"no rules, multi-byte characters", {}, KA "x" MA, KA "x" MA, false},
      {"no rules, a cut-short character is copied as it stands",
       {}, "a\xE0\xA4", "a\xE0\xA4", false},
      {"lone continuation bytes count one each", {}, "\x95\x95", "\x95\x95",
       false},
      {"empty input", {}, "", "", true},
      {"empty input with rules", {{SEP "a", "x"}}, "", "", true},
      {"rules anchored at the separator",
       {{SEP "k", KA}, {SEP "m", MA}, {SEP "l", LA}, {SEP "a", ""}},
       "kamal", KA MA LA, true},
      {"a match at the first input byte counts as one at the separator",
       {{"a", "A"}}, "aa", "AA", true},
      {"capture groups in the rewrite", {{SEP "(k)(a)", "\\2\\1"}}, "ka",
       "ak", true},
      {"a rule reaching back rewrites output already produced",
       {{SEP "k", KA}, {KA SEP "a", KA "\xE0\xA4\xBE"}, {SEP "a", "A"}},
       "kaa", KA "\xE0\xA4\xBE" "A", true},
      {"same start: the longer match wins",
       {{SEP "k", "1"}, {SEP "kh", "2"}}, "kh", "2", true},
      {"same start, longer match given first", {{SEP "kh", "2"}, {SEP "k", "1"}},
       "kh", "2", true},
      {"same start and length: the earlier rule wins",
       {{SEP "k", "1"}, {SEP "k", "2"}}, "k", "1", true},
      {"a separator match and a boundary match start together",
       {{"a", "1"}, {SEP "a", "2"}}, "a", "1", true},
      {"an earlier start beats a longer match",
       {{SEP "a", "X"}, {"X" SEP "b", "Y"}, {SEP "bcd", "Z"}}, "abcd", "Ycd",
       false},
      {"a match after the first input byte is ignored in that step",
       {{"b", "B"}}, "ab", "aB", false},
      {"the step limit ends rules that consume nothing",
       {{SEP, "x"}}, "abc", "xxxabc", true},
      {"a separator-only rule that writes nothing", {{SEP, ""}}, "abc", "abc",
       true},
      {"a pattern that does not compile never matches",
       {{"(", "x"}, {SEP "a", "A"}}, "ab", "Ab", false},
      {"a rewrite naming a missing group gives an empty rewrite",
       {{SEP "a", "\\2"}, {SEP "b", "B"}}, "ab", "B", true},
      {"a malformed rewrite gives an empty rewrite",
       {{SEP "a", "\\x"}, {SEP "b", "B"}}, "ab", "B", true},
      // Former fault: the rewrite was taken from a piece running past the
      // match, where an end anchor could match more than it did in the text
      // and repeat input it did not consume ("AbccX").
      {"an end anchor sees only the matched piece",
       {{"a", "A"}, {"(b|bc$)", "\\1"}, {"c", "c"}, {"X", "X"}}, "abcX",
       "AbcX", true},
      {"a word-boundary anchor sees only the matched piece",
       {{"a", "A"}, {"(b|bc\\b)", "\\1"}, {"c", "c"}, {"X", "X"}}, "abcX",
       "AbcX", true},
      {"an end anchor that holds in the text still matches",
       {{"a", "A"}, {"(b|bc$)", "<\\1>"}}, "abc", "A<bc>", true},
      // Former fault: a match lying wholly inside the output produced so far
      // moved the input position backwards (before the start of the input).
      {"a match ending before the remaining input is ignored",
       {{SEP "a", "x"}, {"x", "y"}}, "aa", "xx", true},
      {"a match of the whole output ending at the separator is ignored",
       {{SEP "a", "xx"}, {"^x+", "y"}}, "aab", "xxxxb", false},
  };
  for (const TransformCase& c : kCases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<PhoneticMappings> mappings = MakeMappings(c.rules);
    PhoneticTransliterator t(*mappings, nullptr);
    std::string output = "stale";
    LogCapture logs;
    // RE2 writes its own errors (a match of a pattern that did not compile,
    // a bad rewrite) to standard error.
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(c.result, t.Transform(c.input, &output));
    EXPECT_EQ("", ::testing::internal::GetCapturedStderr());
    EXPECT_EQ(Printable(c.output), Printable(output));
    EXPECT_TRUE(logs.entries().empty()) << logs.entries().size();
  }
}

// A rule set that keeps rewriting the same output must stop after one step
// per input byte, however long the input.
TEST(PhoneticTransliteratorTest, StepsAreBoundedByInputBytes) {
  std::unique_ptr<PhoneticMappings> mappings =
      MakeMappings({{"y*" SEP, "y"}});
  PhoneticTransliterator t(*mappings, nullptr);
  const std::string input(200, 'z');
  std::string output;
  EXPECT_TRUE(t.Transform(input, &output));
  EXPECT_EQ("y" + input, output);
}

TEST(PhoneticTransliteratorTest, SharedTestMappingsFile) {
  PhoneticMappings mappings;
  ASSERT_TRUE(mappings.LoadFromMMap(
      MapFileReadOnly(TestDataPath("phonetic_mappings.bin"))));
  ASSERT_EQ(5u, mappings.patterns().size());
  PhoneticTransliterator t(mappings, nullptr);
  const struct {
    std::string input;
    std::string output;
    bool result;
  } kCases[] = {
      {"ka", KA, true},
      {"kaa", KA "[a]", true},
      {"aa", "[aa]", true},
      // "a|ab" at the boundary is longer than "\x1d(aa|a)" at the separator.
      {"ab", "<ab>", true},
      // Equal start and end: the earlier rule.
      {"xa", "x[a]", false},
      {MA, "m", true},
      {MA KA, "m" KA, false},
      {"q", "q", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.input);
    std::string output;
    LogCapture logs;  // the rule that does not compile is not matched
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(c.result, t.Transform(c.input, &output));
    EXPECT_EQ("", ::testing::internal::GetCapturedStderr());
    EXPECT_EQ(c.output, output);
    EXPECT_TRUE(logs.entries().empty());
  }
}

class PhoneticScoringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EXPECT_TRUE(testing_support::BuildWordDictionaryImage(
        {{KA MA LA, 250}, {KA MA RA, 8}, {MA LA, 100}, {LA MA, 99}, {RA LA, 0}},
        &image_));
    ASSERT_TRUE(dictionary_.LoadFromArray(
        reinterpret_cast<const unsigned char*>(image_.data()),
        static_cast<unsigned int>(image_.size())));
    // Letters of either case, a dot and a capital E acute that write
    // nothing.
    mappings_ = MakeMappings({{SEP "(?i:k)", KA},
                              {SEP "(?i:m)", MA},
                              {SEP "(?i:l)", LA},
                              {SEP "(?i:r)", RA},
                              {SEP "(?i:a)", ""},
                              {SEP "\\.", ""},
                              {SEP "\xC3\x89", ""}});
  }

  std::string image_;  // outlives dictionary_
  WordDictionaryReader dictionary_;
  std::unique_ptr<PhoneticMappings> mappings_;
};

TEST_F(PhoneticScoringTest, DictionaryBoost) {
  PhoneticTransliterator with(*mappings_, dictionary_);
  PhoneticTransliterator without(*mappings_, nullptr);
  const struct {
    std::string word;
    float with_dictionary;
  } kCases[] = {
      {KA MA LA, 250.0f},
      {KA MA RA, 8.0f},
      {RA LA, 0.0f},            // a dictionary word of score 0
      {KA MA, 1.0f},            // a prefix of words: its mass is not used
      {"kamal", 1.0f},          // characters outside the table
      {"", 1.0f},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.word);
    float score = -5.0f;
    with.DictionaryBoost(c.word, &score);
    EXPECT_EQ(c.with_dictionary, score);
    score = -5.0f;
    without.DictionaryBoost(c.word, &score);
    EXPECT_EQ(1.0f, score);
  }
}

struct TransliterateCase {
  std::string input;
  bool ok;
  std::string output;
  float score;
  bool forced;
};

void ExpectTransliterations(const PhoneticTransliterator& t,
                            const std::vector<TransliterateCase>& cases) {
  for (const TransliterateCase& c : cases) {
    SCOPED_TRACE(c.input);
    std::string output = "stale";
    float score = -3.0f;
    bool forced = true;
    LogCapture logs;
    EXPECT_EQ(c.ok, t.Transliterate(c.input, &output, &score, &forced));
    EXPECT_EQ(c.output, output);
    EXPECT_EQ(c.score, score);
    EXPECT_EQ(c.forced, forced);
    EXPECT_TRUE(logs.entries().empty());
  }
}

TEST_F(PhoneticScoringTest, TransliterateWithDictionary) {
  PhoneticTransliterator t(*mappings_, dictionary_);
  ExpectTransliterations(t, {
      {"kamal", true, KA MA LA, 250.0f, false},
      {"kaMal", true, KA MA LA, 500.0f, true},
      {"kAMAL", true, KA MA LA, 500.0f, true},
      // Capitals only: no lower-case letter, so no forcing step.
      {"KAMAL", true, KA MA LA, 250.0f, false},
      // Only the first letter upper case.
      {"Kamal", true, KA MA LA, 250.0f, false},
      {"kamal.", true, KA MA LA, 500.0f, true},
      {".kamal", true, KA MA LA, 500.0f, true},
      {".KAMAL", true, KA MA LA, 500.0f, true},
      // Exactly 100 is forced; 99 only doubles.
      {"maL", true, MA LA, 200.0f, true},
      {"laM", true, LA MA, 198.0f, false},
      {"mal", true, MA LA, 100.0f, false},
      // Not a dictionary word, typed with punctuation.
      {"kam.", true, KA MA, 2.0f, false},
      {"kaMa", true, KA MA, 2.0f, false},
      // A byte above 0x7F is no upper-case letter.
      {"ka\xC3\x89mal", true, KA MA LA, 250.0f, false},
      {"", true, "", 1.0f, false},
      // A step without a rule: the partial text, score 0, never forced.
      {"kaxal", false, KA "x" LA, 0.0f, false},
      {"kaXal.", false, KA "X" LA, 0.0f, false},
  });
}

TEST_F(PhoneticScoringTest, TransliterateWithoutDictionary) {
  PhoneticTransliterator t(*mappings_, nullptr);
  ExpectTransliterations(t, {
      {"kamal", true, KA MA LA, 1.0f, false},
      {"kaMal", true, KA MA LA, 2.0f, false},
      {"kamal.", true, KA MA LA, 2.0f, false},
      {"KAMAL", true, KA MA LA, 1.0f, false},
      {"kaxal", false, KA "x" LA, 0.0f, false},
  });
}

}  // namespace
}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
