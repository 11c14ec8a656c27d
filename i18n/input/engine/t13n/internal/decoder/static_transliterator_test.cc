// Tests of StaticTransliterator over a small alphabet of its own (every
// spelling names one character, so results are fixed) and over the models'
// shared Hindi test alphabet (where spellings are shared, so only the set
// of possible results is fixed).

#include "i18n/input/engine/t13n/internal/decoder/static_transliterator.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "i18n/input/engine/t13n/internal/models/lang_alphabet.h"
#include "i18n/input/engine/t13n/proto/alphabet.pb.h"
#include "testing/model_testdata.h"

namespace i18n_input {
namespace engine {
namespace t13n {
namespace {

#define A "\xE0\xA4\x85"     // अ
#define AA "\xE0\xA4\x86"    // आ
#define AA_S "\xE0\xA4\xBE"  // ा
#define I "\xE0\xA4\x87"     // इ
#define KA "\xE0\xA4\x95"    // क
#define KHA "\xE0\xA4\x96"   // ख
#define GA "\xE0\xA4\x97"    // ग
#define NA "\xE0\xA4\xA8"    // न
#define VIRAMA "\xE0\xA5\x8D"
#define ANUSVARA "\xE0\xA4\x82"
#define TWO "\xE0\xA5\xA8"   // २
#define FOUR "\xE0\xA5\xAA"  // ४
#define DANDA "\xE0\xA5\xA4"
#define SSA "\xE0\xA4\xB7"   // ष
#define KSSA KA VIRAMA SSA   // the special segment क्ष

std::unique_ptr<LangAlphabet> LoadAlphabet(const std::string& path) {
  std::unique_ptr<LangAlphabet> alphabet(new LangAlphabet);
  EXPECT_TRUE(alphabet->LoadFromMMap(testing_support::MapFileReadOnly(path)))
      << path;
  return alphabet;
}

class StaticTransliteratorTest : public ::testing::Test {
 protected:
  StaticTransliteratorTest()
      : alphabet_(LoadAlphabet(std::string(NORVEX_DECODER_TESTDATA_DIR) +
                               "/static_alphabet.bin")),
        transliterator_(*alphabet_) {}

  std::unique_ptr<LangAlphabet> alphabet_;
  StaticTransliterator transliterator_;
};

TEST_F(StaticTransliteratorTest, Transliterate) {
  const struct {
    const char* input;
    const char* output;
    bool forced;
  } kCases[] = {
      // Numbers: digit by digit, hyphens kept, forced.
      {"2-4", TWO "-" FOUR, true},
      {"42", FOUR TWO, true},
      {"3-", "-", true},  // no digit character for 3
      {"-", "-", true},
      {"3", "", false},  // nothing from the number, and 3 spells nothing
      // Not a number: through the trie; the digit is also spelled by itself.
      {"2x", TWO KSSA VIRAMA, false},
      {"", "", false},
      // Vowels: full at the start and after a vowel, signs after consonants.
      {"a", A, false},
      {"aa", AA, false},
      {"ka", KA, false},  // the inherent vowel's sign is empty
      {"kaa", KA AA_S, false},
      {"ki", KA "\xE0\xA4\xBF", false},
      {"ia", I A, false},
      {"ak", A KA VIRAMA, false},
      // Longest match: kh before k.
      {"kha", KHA, false},
      {"khaa", KHA AA_S, false},
      // A forcing spelling keeps the full vowel after a consonant.
      {"kaA", KA AA, false},
      // Consonant clusters get the suppressor between them; the trailing
      // one only when the last segment plus suppressor is a valid word.
      {"k", KA VIRAMA, false},
      {"kh", KHA VIRAMA, false},
      {"n", NA, false},  // NA + suppressor is rejected
      {"kn", KA VIRAMA NA, false},
      {"kna", KA VIRAMA NA, false},
      {"nk", NA VIRAMA KA, false},  // the segment starts with a suppressor
      // Special segment, a consonant.
      {"xa", KSSA, false},
      {"xk", KSSA VIRAMA KA, false},
      // Bytes that start no spelling are skipped.
      {" k", KA VIRAMA, false},
      {"k k", KA VIRAMA KA, false},
      // A capital without a spelling of its own is read as its lower case
      // (former fault: "Ka" lost its "K" and gave A); a byte with a
      // spelling keeps it, so keys stay case-sensitive.
      {"Ka", KA, false},
      // Only a byte that would be skipped is lowered: "H" inside a spelling
      // stops the walk, and at the root "h" starts no spelling.
      {"KHa", KA, false},
      {"aA", AA, false},
      {"AA", AA, false},    // the lowered "a" then the spelling "aA"
      {"Q", "", false},
      {"qqq", "", false},
      // A prefix without output, left by the input, contributes nothing.
      {"ghk", KA VIRAMA, false},
      {"ghxa", GA, false},
      {"gh", "", false},
      // Signs, punctuation, joiners, vowel signs and classless characters.
      {"kM", KA ANUSVARA, false},
      {"k.", KA DANDA, false},
      {"k!", KA "!", false},
      {"kJ", KA, false},    // a joiner contributes nothing
      {"kii", KA, false},   // a spelled vowel sign contributes nothing
      {"omk", KA VIRAMA, false},  // a character of no class: nothing
      // A word the alphabet rejects is dropped.
      {"Mk", "", false},
  };
  for (const auto& c : kCases) {
    std::string output = "stale";
    bool forced = !c.forced;
    transliterator_.Transliterate(c.input, &output, &forced);
    EXPECT_EQ(c.output, output) << "input \"" << c.input << "\"";
    EXPECT_EQ(c.forced, forced) << "input \"" << c.input << "\"";
  }
}

TEST_F(StaticTransliteratorTest, TransliterateNumber) {
  const struct {
    const char* input;
    const char* output;
  } kCases[] = {
      {"2-4", TWO "-" FOUR}, {"2--2", TWO "--" TWO}, {"123", TWO},
      {"2x", ""},            {"x2", ""},             {"", ""},
      {"2 4", ""},
  };
  for (const auto& c : kCases) {
    std::string output = "stale";
    transliterator_.TransliterateNumber(c.input, &output);
    EXPECT_EQ(c.output, output) << "input \"" << c.input << "\"";
  }
}

TEST_F(StaticTransliteratorTest, DigitTableAndTrie) {
  const std::vector<std::string> kDigits = {"", "", TWO, "", FOUR,
                                            "", "", "", "", ""};
  EXPECT_EQ(kDigits, transliterator_.digits_for_testing());
  // The root has no output, and every node but the root is some child.
  const std::vector<StaticTransliterator::Node>& nodes =
      transliterator_.nodes_for_testing();
  ASSERT_FALSE(nodes.empty());
  EXPECT_EQ("", nodes[0].output);
  std::set<int> children;
  for (const auto& node : nodes) {
    for (const auto& child : node.children) {
      EXPECT_GT(child.second, 0);
      EXPECT_LT(child.second, static_cast<int>(nodes.size()));
      EXPECT_TRUE(children.insert(child.second).second);
    }
  }
  EXPECT_EQ(nodes.size() - 1, children.size());
}

TEST(DoesEnglishSegmentForceVowelTest, Capitalization) {
  const struct {
    const char* english;
    bool force;
  } kCases[] = {
      {"aA", true},   {"aiI", true},  {"aAA", true}, {"aA1", true},
      {"aa", false},  {"aIi", false}, {"Aa", false}, {"AA", false},
      {"a", false},   {"", false},    {"a1", false}, {"bA", false},
      {"aai", false},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(c.force, DoesEnglishSegmentForceVowel(c.english))
        << "\"" << c.english << "\"";
  }
}

TEST_F(StaticTransliteratorTest, ReverseTransliterate) {
  const struct {
    const char* word;
    const char* english;
  } kCases[] = {
      {KA, "ka"},                 // a bare final consonant: inherent vowel
      {NA, "n"},                  // NA + suppressor is not a word
      {KA AA_S, "kaa"},
      {KA AA, "kaA"},             // full vowel after a consonant: forcing
      {KA NA, "kan"},
      {KA VIRAMA NA, "kn"},
      {A KA, "aka"},
      {KSSA, "xa"},               // the special segment as one
      {KHA, "khha"},              // the reverse spelling comes first
      {"", ""},
      // Mixed character lengths: positions are those of the characters.
      {"!" KA KSSA, "!kaxa"},
  };
  for (const auto& c : kCases) {
    std::string english = "stale";
    transliterator_.ReverseTransliterate(c.word, &english);
    EXPECT_EQ(c.english, english) << "word \"" << c.word << "\"";
  }
}

TEST_F(StaticTransliteratorTest, ReverseMappings) {
  const std::vector<std::string>* spellings =
      transliterator_.GetStaticMappingForReverse(KHA);
  ASSERT_NE(nullptr, spellings);
  EXPECT_EQ(std::vector<std::string>({"khh"}), *spellings);
  spellings = transliterator_.GetStaticMappingForReverse(KA);
  ASSERT_NE(nullptr, spellings);
  EXPECT_EQ(std::vector<std::string>({"k"}), *spellings);
  EXPECT_EQ(nullptr, transliterator_.GetStaticMappingForReverse("q"));

  std::string english = "stale";
  transliterator_.GetEnglishMapping("q", &english);
  EXPECT_EQ("", english);
  transliterator_.GetEnglishMappingForVowel(AA, true, &english);
  EXPECT_EQ("aA", english);
  transliterator_.GetEnglishMappingForVowel(AA, false, &english);
  EXPECT_EQ("aa", english);
  transliterator_.GetEnglishMappingForVowel(A, true, &english);
  EXPECT_EQ("", english);

  transliterator_.GetCurrentEnglishSegment("", KA, &english);
  EXPECT_EQ("k", english);
  transliterator_.GetCurrentEnglishSegment(KA, KA, &english);
  EXPECT_EQ("ak", english);
  transliterator_.GetCurrentEnglishSegment(KA, ANUSVARA, &english);
  EXPECT_EQ("M", english);
}

// Forward and back: what the reverse direction spells gives the word again.
TEST_F(StaticTransliteratorTest, RoundTrip) {
  const char* const kWords[] = {KA, KA AA_S, KA AA, KA NA, KA VIRAMA NA,
                                A KA, KSSA};
  for (const char* word : kWords) {
    std::string english;
    transliterator_.ReverseTransliterate(word, &english);
    std::string output;
    bool forced = true;
    transliterator_.Transliterate(english, &output, &forced);
    EXPECT_EQ(word, output) << "via \"" << english << "\"";
    EXPECT_FALSE(forced);
  }
}

// The shared Hindi alphabet gives some spellings to several characters
// (t, th, d, n, h, aa...); the winner follows the table's iteration order,
// so only the set of possible results is fixed.
TEST(StaticTransliteratorHindiTest, SharedTestAlphabet) {
  std::unique_ptr<LangAlphabet> alphabet = LoadAlphabet(
      testing_support::TestDataPath("hi_alphabet.bin"));
  StaticTransliterator transliterator(*alphabet);
  const struct {
    const char* input;
    std::set<std::string> outputs;
    bool forced;
  } kCases[] = {
      {"2-4", {TWO "-" FOUR}, true},
      {"0123456789",
       {"\xE0\xA5\xA6\xE0\xA5\xA7" TWO "\xE0\xA5\xA9" FOUR
        "\xE0\xA5\xAB\xE0\xA5\xAC\xE0\xA5\xAD\xE0\xA5\xAE\xE0\xA5\xAF"},
       true},
      {"k", {KA VIRAMA}, false},
      {"kh", {KHA VIRAMA}, false},
      // "i" is both इ and its sign ि; the sign contributes nothing.
      {"ki", {KA "\xE0\xA4\xBF", KA}, false},
      {"t", {"\xE0\xA4\x9F" VIRAMA, "\xE0\xA4\xA4" VIRAMA}, false},
      // "aa" is both आ and its sign ा; the sign contributes nothing.
      {"kaa", {KA AA_S, KA}, false},
      {"ksh", {KSSA VIRAMA}, false},
      {"  ", {""}, false},
      // Former fault: "ks" only begins "ksh"; leaving it dropped both
      // letters ("बअअ").
      {"baksa", {"\xE0\xA4\xAC" A KA VIRAMA "\xE0\xA4\xB8" A}, false},
  };
  for (const auto& c : kCases) {
    std::string output;
    bool forced = !c.forced;
    transliterator.Transliterate(c.input, &output, &forced);
    EXPECT_EQ(1u, c.outputs.count(output))
        << "input \"" << c.input << "\" gives \"" << output << "\"";
    EXPECT_EQ(c.forced, forced) << "input \"" << c.input << "\"";
  }
}

// Former faults, over alphabets built in the test.

// A spelling that is only white space becomes empty; taken as a spelling,
// it would give the root an output, emitted for empty input and after
// skipped bytes.
TEST(StaticTransliteratorFormerFaultsTest, EmptySpellingIsIgnored) {
  Alphabet proto;
  proto.set_language_code("x");
  Character* a = proto.add_character();
  a->set_ch(A);
  a->set_character_class(Character::VOWEL);
  a->set_static_mappings(" ");
  Character* ka = proto.add_character();
  ka->set_ch(KA);
  ka->set_character_class(Character::CONSONANT);
  ka->set_static_mappings("k");
  LangAlphabet alphabet;
  ASSERT_TRUE(alphabet.LoadFromAlphabet(proto));
  ASSERT_EQ(1u, alphabet.static_mappings().count(A));
  StaticTransliterator transliterator(alphabet);
  EXPECT_EQ(2u, transliterator.nodes_for_testing().size());
  for (const char* input : {"", " ", "qq"}) {
    std::string output = "stale";
    bool forced = true;
    transliterator.Transliterate(input, &output, &forced);
    EXPECT_EQ("", output) << "input \"" << input << "\"";
    EXPECT_FALSE(forced);
  }
  std::string output;
  bool forced = true;
  transliterator.Transliterate("k", &output, &forced);
  EXPECT_EQ(KA, output);
}

// A spelling prefix without an output of its own ("ks" of "ksh"), left by
// the input, used to lose the letters matched so far ("ksa" gave अ); the
// walk now falls back to the longest spelling on its path and goes on
// after it.
TEST(StaticTransliteratorFormerFaultsTest, LeftSpellingPrefixKeepsItsLetters) {
  Alphabet proto;
  proto.set_language_code("x");
  const struct {
    const char* ch;
    Character::CharacterClass character_class;
    const char* spellings;
  } kCharacters[] = {
      {A, Character::VOWEL, "a"},
      {KA, Character::CONSONANT, "k"},
      {"\xE0\xA4\xB8", Character::CONSONANT, "s"},
      {SSA, Character::CONSONANT, "ksh"},
      {VIRAMA, Character::NON_VOWEL_SIGN, ""},
  };
  for (const auto& c : kCharacters) {
    Character* character = proto.add_character();
    character->set_ch(c.ch);
    character->set_character_class(c.character_class);
    if (*c.spellings != '\0') character->set_static_mappings(c.spellings);
  }
  proto.mutable_character(0)->set_vowel_sign("");
  proto.mutable_character(4)->set_label("VOWEL_SUPPRESSOR");
  LangAlphabet alphabet;
  ASSERT_TRUE(alphabet.LoadFromAlphabet(proto));
  StaticTransliterator transliterator(alphabet);

#define SA "\xE0\xA4\xB8"
  const struct {
    const char* input;
    const char* output;
  } kCases[] = {
      {"ksa", KA VIRAMA SA},
      {"ks", KA VIRAMA SA VIRAMA},  // left by the end of the input
      {"kss", KA VIRAMA SA VIRAMA SA VIRAMA},
      {"aksk", A KA VIRAMA SA VIRAMA KA VIRAMA},
      {"Ksa", KA VIRAMA SA},  // with the capital read as its lower case
      // Unchanged: the whole spelling, and prefixes left at a spelling.
      {"ksha", SSA},
      {"kska", KA VIRAMA SA VIRAMA KA},
      {"sa", SA},
  };
#undef SA
  for (const auto& c : kCases) {
    std::string output = "stale";
    bool forced = true;
    transliterator.Transliterate(c.input, &output, &forced);
    EXPECT_EQ(c.output, output) << "input \"" << c.input << "\"";
    EXPECT_FALSE(forced);
  }
}

// An empty special segment matches at every position; the reverse walk
// must still advance by whole characters and end.
TEST(StaticTransliteratorFormerFaultsTest, EmptySpecialSegmentEndsReverseWalk) {
  Alphabet proto;
  proto.set_language_code("x");
  Character* ka = proto.add_character();
  ka->set_ch(KA);
  ka->set_character_class(Character::CONSONANT);
  ka->set_static_mappings("k");
  Alphabet_SpecialStaticMappings* special =
      proto.add_special_static_mappings();
  special->set_segment("");
  special->set_english_mappings("q");
  LangAlphabet alphabet;
  ASSERT_TRUE(alphabet.LoadFromAlphabet(proto));
  ASSERT_EQ(1u, alphabet.special_segments().count(""));
  StaticTransliterator transliterator(alphabet);
  std::string english;
  transliterator.ReverseTransliterate(KA KA, &english);
  EXPECT_EQ(2, std::count(english.begin(), english.end(), 'k')) << english;
}

}  // namespace
}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
