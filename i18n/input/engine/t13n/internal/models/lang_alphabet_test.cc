// Tests of LangAlphabet: loading from real files and from built messages,
// the character tables and queries, the validators, and loads of damaged
// regions.

#include "i18n/input/engine/t13n/internal/models/lang_alphabet.h"

#include <fcntl.h>
#include <stdint.h>
#include <unistd.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "i18n/input/engine/lib/internal/mmap.h"
#include "i18n/input/engine/t13n/proto/alphabet.pb.h"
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
typedef std::vector<std::string> Strings;

// Characters of the test alphabet (testdata/hi_alphabet.textproto).
const char kKa[] = "\xE0\xA4\x95";          // क
const char kKha[] = "\xE0\xA4\x96";         // ख
const char kGa[] = "\xE0\xA4\x97";          // ग
const char kNa[] = "\xE0\xA4\xA8";          // न
const char kMa[] = "\xE0\xA4\xAE";          // म
const char kSa[] = "\xE0\xA4\xB8";          // स
const char kTa[] = "\xE0\xA4\xA4";          // त
const char kPha[] = "\xE0\xA4\xAB";         // फ
const char kVowelA[] = "\xE0\xA4\x85";      // अ
const char kVowelAa[] = "\xE0\xA4\x86";     // आ
const char kSignAa[] = "\xE0\xA4\xBE";      // ा
const char kSignI[] = "\xE0\xA4\xBF";       // ि
const char kSignE[] = "\xE0\xA5\x87";       // े
const char kVirama[] = "\xE0\xA5\x8D";      // ्
const char kAnusvara[] = "\xE0\xA4\x82";    // ं
const char kChandrabindu[] = "\xE0\xA4\x81";  // ँ
const char kDigitFive[] = "\xE0\xA5\xAB";   // ५
const char kDanda[] = "\xE0\xA5\xA4";       // ।
const char kDoubleDanda[] = "\xE0\xA5\xA5";  // ॥
// The two joiners, U+200D here and U+200C below, have no visible shape, so they are told apart
// only by their last byte.
const char kZwj[] = "\xE2\x80\x8D";
const char kZwnj[] = "\xE2\x80\x8C";

// The file is read on the first call only, and the string is never deleted, so no destructor runs
// at exit. Each call returns a copy, which a test may then damage or cut without affecting the
// others. Callers assert that the result is not empty before they rely on it.
std::string HindiAlphabetBytes() {
  static const std::string* bytes =
      new std::string(ReadFileBytes(TestDataPath("hi_alphabet.bin")));
  return *bytes;
}

// What every load of the Hindi test alphabet must give.
void ExpectHindiAlphabet(const LangAlphabet& a) {
  EXPECT_EQ(a.language_code(), "hi");
  EXPECT_FALSE(a.IsCaseSensitive());

  EXPECT_EQ(a.GetCharacterClass(kKa), Character::CONSONANT);
  EXPECT_TRUE(a.IsConsonant(kKa));
  EXPECT_TRUE(a.IsValidChar(kKa));
  EXPECT_FALSE(a.IsVowel(kKa));
  EXPECT_TRUE(a.IsVowel(kVowelAa));
  EXPECT_TRUE(a.IsVowelSign(kSignAa));
  EXPECT_TRUE(a.IsNonVowelSign(kAnusvara));
  EXPECT_TRUE(a.IsDigit(kDigitFive));
  EXPECT_TRUE(a.IsPunctuation(kDanda));
  EXPECT_TRUE(a.IsJoiner(kZwj));
  EXPECT_TRUE(a.IsJoiner(kZwnj));
  // Class and label are independent: the virama is found by its label VOWEL_SUPPRESSOR further
  // down, and its class need not be SPECIAL_SIGN for that.
  EXPECT_FALSE(a.IsSpecialSign(kVirama));
  EXPECT_FALSE(a.IsValidChar("k"));
  // Look-ups take the whole string as one key, so two valid characters joined together are not a
  // valid character. The conjunct below is accepted only because the file lists that exact
  // sequence as a segment.
  EXPECT_FALSE(a.IsValidChar(std::string(kKa) + kKha));
  // A special segment is a character of class CONSONANT.
  const std::string ksha = std::string(kKa) + kVirama + "\xE0\xA4\xB7";
  EXPECT_EQ(a.GetCharacterClass(ksha), Character::CONSONANT);

  EXPECT_TRUE(a.IsExtraPunctuation(kDoubleDanda));
  EXPECT_TRUE(a.IsExtraPunctuation(","));
  // The empty string occurs in every text, so a plain substring search would accept it; the query
  // has to exclude it explicitly. The danda on the next line has class PUNCTUATION but is not in
  // the extra list, which shows that the two sources are not merged.
  EXPECT_FALSE(a.IsExtraPunctuation(""));
  EXPECT_FALSE(a.IsExtraPunctuation(kDanda));

  EXPECT_EQ(a.GetVowelSign(kVowelAa), kSignAa);
  EXPECT_EQ(a.GetVowelFromSign(kSignAa), kVowelAa);
  EXPECT_EQ(a.GetVowelSign(kVowelA), kVowelA);  // no sign: the argument
  EXPECT_EQ(a.Get("VOWEL_SUPPRESSOR"), kVirama);
  EXPECT_TRUE(a.IsVowelSuppressor(kVirama));
  EXPECT_FALSE(a.IsVowelSuppressor(kKa));
  EXPECT_EQ(a.Get("ZWJ"), kZwj);
  EXPECT_EQ(a.Get("NO_SUCH_LABEL"), "");

  EXPECT_EQ(a.CharMatchScore(kKa, "ka"), 0.9);
  EXPECT_EQ(a.CharMatchScore(kKa, "k"), 0.9);
  // A spelling must match in full: "kha" begins with "k", which is a spelling of this character,
  // yet it scores 0.1.
  EXPECT_EQ(a.CharMatchScore(kKa, "kha"), 0.1);
  EXPECT_EQ(a.CharMatchScore("x", "ka"), 0.1);

  const StaticMappingsTable& mappings = a.static_mappings();
  ASSERT_EQ(mappings.count(kPha), 1u);
  EXPECT_EQ(mappings.find(kPha)->second, (Strings{"ph", "f"}));
  ASSERT_EQ(mappings.count(ksha), 1u);
  EXPECT_EQ(mappings.find(ksha)->second, (Strings{"ksh", "x"}));
  // An empty mapping and a missing one differ. The virama has an entry with no spellings, because
  // its mapping text is present but empty, while the ZWJ below has no entry at all.
  ASSERT_EQ(mappings.count(kVirama), 1u);
  EXPECT_EQ(mappings.find(kVirama)->second, Strings());
  EXPECT_EQ(mappings.count(kZwj), 0u);
  const std::string tra = std::string(kTa) + kVirama + "\xE0\xA4\xB0";
  ASSERT_EQ(mappings.count(tra), 1u);
  EXPECT_EQ(mappings.find(tra)->second, (Strings{"tr"}));
  // A text of the form "tr:tra" is split at the colon: "tr" goes to the forward table and "tra" to
  // the reverse one. The size check below shows that this segment is the only key with a reverse
  // entry, so the other mappings have no colon.
  ASSERT_EQ(a.static_mappings_for_reverse().count(tra), 1u);
  EXPECT_EQ(a.static_mappings_for_reverse().find(tra)->second,
            (Strings{"tra"}));
  EXPECT_EQ(a.static_mappings_for_reverse().size(), 1u);

  const std::string namaste = std::string(kNa) + kMa + kSa + kVirama + kTa +
                              kSignE;
  EXPECT_TRUE(a.IsValidWord(namaste));
  EXPECT_TRUE(a.IsValidWord(std::string(kDigitFive) + "12"));
  EXPECT_FALSE(a.IsValidWord(std::string(kSignAa) + kKa));  // leading sign
  EXPECT_FALSE(a.IsValidWord(std::string(kVirama) + kKa));  // leading virama
  EXPECT_FALSE(a.IsValidWord(std::string(kKa) + kSignAa + kSignI));
  EXPECT_FALSE(a.IsValidWord("kab"));
  // The empty word is refused by this alphabet's validators, not by IsValidWord() itself: an
  // alphabet without validators accepts it, as QueriesOfStringsNotInTheTables shows.
  EXPECT_FALSE(a.IsValidWord(""));

  // The joiners on both sides of the virama are dropped, so five characters become three.
  // Normalize() runs a separate chain: it turns chandrabindu into anusvara but leaves a ZWJ in
  // place, as the last check shows.
  EXPECT_EQ(a.Canonicalize(std::string(kKa) + kZwj + kVirama + kZwnj + kGa),
            std::string(kKa) + kVirama + kGa);
  EXPECT_EQ(a.Normalize(std::string(kKa) + kChandrabindu),
            std::string(kKa) + kAnusvara);
  EXPECT_EQ(a.Normalize(std::string(kKa) + kZwj), std::string(kKa) + kZwj);
}

TEST(LangAlphabetFileTest, LoadsThroughTheFactoryByPath) {
  ASSERT_FALSE(HindiAlphabetBytes().empty()) << "test data missing";
  MMap* mmap = MapFileReadOnly(TestDataPath("hi_alphabet.bin"));
  ASSERT_NE(mmap, nullptr);
  LangAlphabet alphabet;
  // From here the alphabet owns the mapping, whether or not the load succeeds, so the test must
  // not delete it.
  ASSERT_TRUE(alphabet.LoadFromMMap(mmap));
  ExpectHindiAlphabet(alphabet);
}

TEST(LangAlphabetFileTest, LoadsThroughTheFactoryByDescriptorRange) {
  const std::string bytes = HindiAlphabetBytes();
  ASSERT_FALSE(bytes.empty());
  // The alphabet sits inside a larger file, between bytes that do not parse.
  testing_support::ScratchDir dir;
  // The alphabet starts at offset 5000, which is not a multiple of a 4 KiB page, so the factory
  // must cope with an unaligned offset. The 0xFF bytes around it cannot be read as fields, so a
  // range that strays outside the alphabet shows up as a failed load.
  const std::string path = dir.File("bundle");
  EXPECT_TRUE(testing_support::WriteFileBytes(
      path, std::string(5000, '\xFF') + bytes + std::string(300, '\xFF')));
  const int fd = open(path.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  const int length = static_cast<int>(bytes.size());
  {
    FileMMapFactory::Status status = FileMMapFactory::kUnknownStatus;
    // The descriptor is used again for the ranges below, and the test closes it at the end. The
    // inner block destroys the alphabet, and with it this mapping, before those ranges are tried.
    MMap* mmap = FileMMapFactory::CreateByFileDescriptor(
        fd, 5000, length, MMap::kReadOnly, &status);
    ASSERT_NE(mmap, nullptr);
    EXPECT_EQ(status, FileMMapFactory::kOpened);
    LangAlphabet alphabet;
    ASSERT_TRUE(alphabet.LoadFromMMap(mmap));
    ExpectHindiAlphabet(alphabet);
  }
  // A range one byte off at either end does not load.
  struct Range {
    // At 4999 the bytes FF 0A form tag 1407, whose low three bits give the invalid wire type 7. At
    // 5001 the first byte is 02, a tag with field number 0. One byte too many leaves an unfinished
    // varint at the end, and one too few cuts the last field short.
    int offset, length;
  } ranges[] = {{4999, length}, {5000, length + 1}, {5000, length - 1},
                {5001, length - 1}};
  for (const Range& r : ranges) {
    MMap* mmap = FileMMapFactory::CreateByFileDescriptor(
        fd, r.offset, r.length, MMap::kReadOnly, nullptr);
    // The mapping itself must succeed, so that the failure expected below comes from parsing the
    // bytes and not from a bad range.
    ASSERT_NE(mmap, nullptr);
    LangAlphabet alphabet;
    EXPECT_FALSE(alphabet.LoadFromMMap(mmap)) << r.offset << " " << r.length;
  }
  close(fd);
}

// ---------------------------------------------------------------------------
// Loading built alphabets

class AlphabetBuilder {
 public:
  // Bytes without a language code do not load, as the truncation test shows, so every built
  // alphabet gets one. GroupExpansionIsBounded depends on this because it serialises its alphabet
  // and loads the result.
  AlphabetBuilder() { alphabet_.set_language_code("xx"); }
  // Appends an entry without looking for duplicates; several tests add the same string twice on
  // purpose. The returned character belongs to the message, and the caller sets its optional
  // fields, so a field left alone is absent rather than empty.
  Character* Add(const std::string& ch, Character_CharacterClass c) {
    Character* character = alphabet_.add_character();
    character->set_ch(ch);
    character->set_character_class(c);
    return character;
  }
  // Gives direct access to the message for everything Add() does not cover: b.Add() is the
  // builder's method, b->add_validators() the message's. Code that holds a pointer to the builder
  // has to write (*b)->.
  Alphabet* operator->() { return &alphabet_; }
  const Alphabet& get() const { return alphabet_; }

 private:
  Alphabet alphabet_;
};

// The tables treat a repeated character differently. The later class replaces the earlier one,
// while the spellings and static mappings of the first entry stay. The table from spelling to
// characters and the groups take something from both entries.
TEST(LangAlphabetTest, CharacterListedTwice) {
  AlphabetBuilder b;
  Character* first = b.Add("q", Character::CONSONANT);
  first->set_english_char_mappings("ka");
  first->set_static_mappings("k");
  Character* second = b.Add("q", Character::VOWEL);
  second->set_english_char_mappings("a");
  second->set_static_mappings("a");
  LangAlphabet a;
  ASSERT_TRUE(a.LoadFromAlphabet(b.get()));
  EXPECT_EQ(a.GetCharacterClass("q"), Character::VOWEL);
  EXPECT_EQ(a.char_to_english_for_testing().find("q")->second,
            (std::set<std::string>{"ka"}));
  EXPECT_EQ(a.CharMatchScore("q", "ka"), 0.9);
  EXPECT_EQ(a.CharMatchScore("q", "a"), 0.1);
  EXPECT_EQ(a.static_mappings().find("q")->second, Strings{"k"});
  EXPECT_EQ(a.english_to_chars_for_testing().find("ka")->second,
            (std::set<std::string>{"q"}));
  // The second entry's spelling "a" reaches this table although char_to_english_ ignored it, so
  // the two tables are not exact inverses of each other.
  EXPECT_EQ(a.english_to_chars_for_testing().find("a")->second,
            (std::set<std::string>{"q"}));
  // The character joins the group of each entry's class. A validator that names %CONSONANT%
  // therefore still matches "q", although its class is now VOWEL.
  EXPECT_EQ(a.char_groups_for_testing().find("CONSONANT")->second, "q");
  EXPECT_EQ(a.char_groups_for_testing().find("VOWEL")->second, "q");
}

TEST(LangAlphabetTest, SpellingsAndStaticMappingForms) {
  AlphabetBuilder b;
  // The same text is given as English spellings here and as static mappings on the next line. Both
  // drop the empty piece between the two commas, but only static mappings are stripped: " b" keeps
  // its space as a spelling and becomes "b" as a mapping.
  b.Add("a", Character::CONSONANT)->set_english_char_mappings("a, b,,c");
  b.Add("b", Character::CONSONANT)->set_static_mappings("a, b,,c");
  b.Add("c", Character::CONSONANT)->set_static_mappings("");
  b.Add("d", Character::CONSONANT)->set_static_mappings(":x");
  b.Add("e", Character::CONSONANT)->set_static_mappings("x:");
  b.Add("f", Character::CONSONANT)->set_static_mappings(" ,  y ,: z");
  b.Add("g", Character::CONSONANT);
  LangAlphabet a;
  ASSERT_TRUE(a.LoadFromAlphabet(b.get()));
  EXPECT_EQ(a.char_to_english_for_testing().find("a")->second,
            (std::set<std::string>{"a", " b", "c"}));
  // Every character gets spellings, possibly none.
  EXPECT_EQ(a.char_to_english_for_testing().find("g")->second,
            std::set<std::string>());

  // The flags separate an entry with an empty list from no entry. For "f", the part before the
  // colon gives the pieces " " and "  y " and an empty last piece. Only the empty piece is
  // dropped, and stripping comes afterwards, so the result is "" and "y". For "d", nothing stands
  // before the colon, yet the forward table still gets an entry.
  struct Case {
    const char* ch;
    bool has_first;
    Strings first;
    bool has_second;
    Strings second;
  } cases[] = {
      {"b", true, {"a", "b", "c"}, false, {}},
      {"c", true, {}, false, {}},
      {"d", true, {}, true, {"x"}},
      {"e", true, {"x"}, true, {}},
      {"f", true, {"", "y"}, true, {"z"}},
      {"g", false, {}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ch);
    auto first = a.static_mappings().find(c.ch);
    auto second = a.static_mappings_for_reverse().find(c.ch);
    // The assertion ends the test on a mismatch, so the iterators below are dereferenced only when
    // they point at an entry.
    ASSERT_EQ(first != a.static_mappings().end(), c.has_first);
    ASSERT_EQ(second != a.static_mappings_for_reverse().end(), c.has_second);
    if (c.has_first) {
      EXPECT_EQ(first->second, c.first);
    }
    if (c.has_second) {
      EXPECT_EQ(second->second, c.second);
    }
  }
}

TEST(LangAlphabetTest, StaticMappingHelpers) {
  StaticMappingsTable first, second;
  EXPECT_FALSE(AddStaticMapping("x", "a:b:c", &first, &second));
  EXPECT_TRUE(first.empty());
  EXPECT_TRUE(second.empty());
  EXPECT_FALSE(AddStaticMapping("x", "::", &first, &second));
  // "a,b:c" gives {"a", "b"} in the first table and {"c"} in the second. The next call, with
  // "d:e", also returns true although it stores nothing: false is reserved for malformed text, not
  // for a key that is already taken.
  EXPECT_TRUE(AddStaticMapping("x", "a,b:c", &first, &second));
  // The first mapping of a key wins.
  EXPECT_TRUE(AddStaticMapping("x", "d:e", &first, &second));
  EXPECT_EQ(first["x"], (Strings{"a", "b"}));
  EXPECT_EQ(second["x"], Strings{"c"});
  EXPECT_TRUE(AddStaticMapping("y", "q", &first, &second));
  // count() is used because operator[] would insert the missing key.
  EXPECT_EQ(second.count("y"), 0u);

  // Tokenising strips every element of the output, old ones included.
  Strings out = {"  old  "};
  // The pieces are " a ", " ", "b" and two empty ones. The empty ones are dropped before
  // stripping, so the blank piece survives as an empty string.
  TokenizeStaticMappings(" a , ,b,,", &out);
  EXPECT_EQ(out, (Strings{"old", "a", "", "b"}));
}

TEST(LangAlphabetTest, VowelsSignsAndSpecialSegments) {
  {
    // A present but empty sign maps the vowel to the empty sign.
    AlphabetBuilder b;
    // An empty sign is exempt from the rule that a sign must be a character of class VOWEL_SIGN:
    // "" is not in this alphabet, yet the load succeeds. Presence of the field matters too, since
    // "E", which has none, gets itself back rather than "".
    b.Add("A", Character::VOWEL)->set_vowel_sign("");
    b.Add("E", Character::VOWEL);
    // The sign of a consonant is ignored and not checked, so the load succeeds although "i" is not
    // a character. Neither direction of the sign look-up knows it.
    b.Add("I", Character::CONSONANT)->set_vowel_sign("i");  // not a vowel
    LangAlphabet a;
    ASSERT_TRUE(a.LoadFromAlphabet(b.get()));
    EXPECT_EQ(a.GetVowelSign("A"), "");
    EXPECT_EQ(a.GetVowelFromSign(""), "A");
    EXPECT_EQ(a.GetVowelSign("E"), "E");
    EXPECT_EQ(a.GetVowelSign("I"), "I");
    EXPECT_EQ(a.GetVowelFromSign("i"), "i");
  }
  {
    // The first vowel of a sign, and the first sign of a vowel, win.
    AlphabetBuilder b;
    b.Add("s", Character::VOWEL_SIGN);
    b.Add("t", Character::VOWEL_SIGN);
    // After these three entries, A and B both lead to "s", while "s" and "t" both lead to A. The
    // two maps are thus not inverses: going from B to its sign and back gives A, and going from
    // "t" to its vowel and back gives "s".
    b.Add("A", Character::VOWEL)->set_vowel_sign("s");
    b.Add("B", Character::VOWEL)->set_vowel_sign("s");
    b.Add("A", Character::VOWEL)->set_vowel_sign("t");
    LangAlphabet a;
    ASSERT_TRUE(a.LoadFromAlphabet(b.get()));
    EXPECT_EQ(a.GetVowelSign("A"), "s");
    EXPECT_EQ(a.GetVowelSign("B"), "s");
    EXPECT_EQ(a.GetVowelFromSign("s"), "A");
    EXPECT_EQ(a.GetVowelFromSign("t"), "A");
  }
  {
    // A special segment that is a vowel sign becomes a consonant.
    AlphabetBuilder b;
    b.Add("s", Character::VOWEL_SIGN);
    Alphabet_SpecialStaticMappings* special = b->add_special_static_mappings();
    special->set_segment("s");
    special->set_english_mappings("ss");
    LangAlphabet a;
    ASSERT_TRUE(a.LoadFromAlphabet(b.get()));
    EXPECT_EQ(a.GetCharacterClass("s"), Character::CONSONANT);
    EXPECT_EQ(a.special_segments().count("s"), 1u);
    // The character's static mapping (there is none) would have won; the
    // segment's is taken.
    EXPECT_EQ(a.static_mappings().find("s")->second, Strings{"ss"});
    // ... and if some vowel has that sign, the load fails.
    b.Add("A", Character::VOWEL)->set_vowel_sign("s");
    // The segment has already turned "s" into a consonant when the vowel's sign is checked, so the
    // sign has the wrong class even though the character list calls it a VOWEL_SIGN. Without the
    // segment the same pair would load, as the block above shows.
    EXPECT_FALSE(a.LoadFromAlphabet(b.get()));
  }
}

TEST(LangAlphabetTest, LoadFailures) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because none of the lambdas captures anything. Each one
    // fills a fresh builder with a single inconsistency, so no other rule can cause the failure.
    void (*build)(AlphabetBuilder*);
  } cases[] = {
      {"two colons in a character's static mappings",
       [](AlphabetBuilder* b) {
         b->Add("a", Character::CONSONANT)->set_static_mappings("a:b:c");
       }},
      {"two colons in a special mapping",
       [](AlphabetBuilder* b) {
         Alphabet_SpecialStaticMappings* s = (*b)->add_special_static_mappings();
         s->set_segment("ab");
         // Colons are counted before anything else matters: the two colons make the text malformed
         // even though nothing follows them.
         s->set_english_mappings("x::");
       }},
      {"a vowel sign of the wrong class",
       [](AlphabetBuilder* b) {
         b->Add("s", Character::CONSONANT);
         b->Add("A", Character::VOWEL)->set_vowel_sign("s");
       }},
      {"a vowel sign that is no character",
       [](AlphabetBuilder* b) {
         b->Add("A", Character::VOWEL)->set_vowel_sign("s");
       }},
  };
  for (const Case& c : cases) {
    AlphabetBuilder b;
    c.build(&b);
    LangAlphabet a;
    EXPECT_FALSE(a.LoadFromAlphabet(b.get())) << c.name;
  }
}

TEST(LangAlphabetTest, QueriesOfStringsNotInTheTables) {
  AlphabetBuilder empty;
  LangAlphabet a;
  ASSERT_TRUE(a.LoadFromAlphabet(empty.get()));
  EXPECT_EQ(a.language_code(), "xx");
  for (const std::string& s : {std::string(), std::string("k"),
                               std::string(kKa) + kKha}) {
    EXPECT_EQ(a.GetCharacterClass(s), Character::UNDEFINED);
    EXPECT_FALSE(a.IsValidChar(s));
    // Comparing addresses proves that the argument itself comes back, not a copy. The result
    // therefore lives only as long as the argument, and a caller that passes a temporary must not
    // keep the reference beyond that expression.
    EXPECT_EQ(&a.GetVowelSign(s), &s);
    EXPECT_EQ(&a.GetVowelFromSign(s), &s);
    // The score depends on the table alone, so a string compared with itself still gets 0.1 when
    // it has no spellings.
    EXPECT_EQ(a.CharMatchScore(s, s), 0.1);
    // With no validators there is nothing to fail, so every word is valid, the empty one included.
    EXPECT_TRUE(a.IsValidWord(s));
    EXPECT_EQ(a.Canonicalize(s), s);
    EXPECT_EQ(a.Normalize(s), s);
  }
  EXPECT_EQ(a.Get("VOWEL_SUPPRESSOR"), "");
  // Get() returns "" for a missing label, so simply comparing the character with that result would
  // make the empty string a vowel suppressor. These two checks keep the case excluded.
  EXPECT_FALSE(a.IsVowelSuppressor(""));
  EXPECT_FALSE(a.HasLabel("", "VOWEL_SUPPRESSOR"));
}

TEST(LangAlphabetTest, LabelsAndGroups) {
  AlphabetBuilder b;
  b.Add("v", Character::NON_VOWEL_SIGN)->set_label("VOWEL_SUPPRESSOR");
  b.Add("w", Character::NON_VOWEL_SIGN)->set_label("VOWEL_SUPPRESSOR");
  // A label equal to a class name seeds that group if it is still missing.
  b.Add("x", Character::CONSONANT)->set_label("VOWEL");
  b.Add("a", Character::VOWEL);
  // The group CONSONANT already exists because of "x", so this label adds nothing and "k" joins
  // once, through its class: the group is "xk", not "xkk".
  b.Add("k", Character::CONSONANT)->set_label("CONSONANT");
  LangAlphabet a;
  ASSERT_TRUE(a.LoadFromAlphabet(b.get()));
  EXPECT_EQ(a.Get("VOWEL_SUPPRESSOR"), "v");
  EXPECT_TRUE(a.IsVowelSuppressor("v"));
  // Only the first character with a label holds it. "w" has the same label in the file, but
  // HasLabel() compares with the character stored for the label, which is "v".
  EXPECT_FALSE(a.IsVowelSuppressor("w"));
  EXPECT_TRUE(a.HasLabel("x", "VOWEL"));
  const LangAlphabet::StringMap& groups = a.char_groups_for_testing();
  EXPECT_EQ(groups.find("VOWEL_SUPPRESSOR")->second, "v");
  EXPECT_EQ(groups.find("NON_VOWEL_SIGN")->second, "vw");
  // "x" is a consonant, but its label creates the group VOWEL before any vowel has been seen, and
  // "a" is appended later. The order of characters in the file therefore decides what such a group
  // contains.
  EXPECT_EQ(groups.find("VOWEL")->second, "xa");
  EXPECT_EQ(groups.find("CONSONANT")->second, "xk");
}

TEST(LangAlphabetTest, CharacterClassNumberLoadsAndHasAGroup) {
  AlphabetBuilder b;
  b.Add("n", Character::CHARACTER_CLASS_NUMBER);
  // The group name becomes "[n]", and the match may occur anywhere in the word, so "ana" passes
  // and "a" does not. The match result must be set to true on the next line, since it is false
  // when absent.
  b->add_validators()->set_regex("%CHARACTER_CLASS_NUMBER%");
  b->mutable_validators(0)->set_match_result(true);
  LangAlphabet a;
  ASSERT_TRUE(a.LoadFromAlphabet(b.get()));
  EXPECT_EQ(a.GetCharacterClass("n"), Character::CHARACTER_CLASS_NUMBER);
  EXPECT_TRUE(a.IsValidChar("n"));
  EXPECT_EQ(a.char_groups_for_testing().find("CHARACTER_CLASS_NUMBER")->second,
            "n");
  EXPECT_TRUE(a.IsValidWord("ana"));
  EXPECT_FALSE(a.IsValidWord("a"));

  const char* const names[] = {
      "UNDEFINED",      "CONSONANT",    "VOWEL",       "VOWEL_SIGN",
      "NON_VOWEL_SIGN", "SPECIAL_SIGN", "DIGIT",       "PUNCTUATION",
      "SEMI_VOWEL",     "JOINER",       "CHARACTER_CLASS_NUMBER"};
  // The index doubles as the enum value, so the array above must stay in enum order, with
  // CHARACTER_CLASS_NUMBER at 10.
  for (int c = 0; c <= 10; ++c) {
    EXPECT_STREQ(LangAlphabet::GetCharacterClassName(
                     static_cast<Character_CharacterClass>(c)),
                 names[c]);
  }
}

TEST(LangAlphabetTest, ClassQueries) {
  AlphabetBuilder b;
  const Character_CharacterClass classes[] = {
      Character::UNDEFINED,      Character::CONSONANT,    Character::VOWEL,
      Character::VOWEL_SIGN,     Character::NON_VOWEL_SIGN,
      Character::SPECIAL_SIGN,   Character::DIGIT,        Character::PUNCTUATION,
      Character::SEMI_VOWEL,     Character::JOINER};
  for (Character_CharacterClass c : classes) {
    // The class name serves as the character itself, which works because a character may be any
    // string. The loop below can then derive each key from its class.
    b.Add(LangAlphabet::GetCharacterClassName(c), c);
  }
  LangAlphabet a;
  ASSERT_TRUE(a.LoadFromAlphabet(b.get()));
  for (Character_CharacterClass c : classes) {
    const std::string ch = LangAlphabet::GetCharacterClassName(c);
    SCOPED_TRACE(ch);
    EXPECT_EQ(a.GetCharacterClass(ch), c);
    // A character listed with class UNDEFINED cannot be told from one that is not listed: both are
    // invalid.
    EXPECT_EQ(a.IsValidChar(ch), c != Character::UNDEFINED);
    // SEMI_VOWEL is the one class that answers to two groups of queries, since it counts as a
    // consonant here and as a vowel below.
    EXPECT_EQ(a.IsConsonant(ch),
              c == Character::CONSONANT || c == Character::SEMI_VOWEL);
    EXPECT_EQ(a.IsVowel(ch), c == Character::VOWEL || c == Character::SEMI_VOWEL);
    EXPECT_EQ(a.IsSemiVowel(ch), c == Character::SEMI_VOWEL);
    EXPECT_EQ(a.IsVowelSign(ch), c == Character::VOWEL_SIGN);
    EXPECT_EQ(a.IsNonVowelSign(ch), c == Character::NON_VOWEL_SIGN);
    EXPECT_EQ(a.IsSpecialSign(ch), c == Character::SPECIAL_SIGN);
    EXPECT_EQ(a.IsJoiner(ch), c == Character::JOINER);
    EXPECT_EQ(a.IsDigit(ch), c == Character::DIGIT);
    EXPECT_EQ(a.IsPunctuation(ch), c == Character::PUNCTUATION);
  }
}

TEST(LangAlphabetTest, ReloadStartsFromScratch) {
  AlphabetBuilder first;
  first.Add("k", Character::CONSONANT)->set_label("L");
  first->set_case_sensitive(true);
  first->set_extra_punctuations("!");
  // Neither flag is set, so a valid word must not contain "z" anywhere. Along with the label, the
  // case flag, the punctuation and the canonical pattern, this gives the first load something to
  // leave behind in each kind of state.
  first->add_validators()->set_regex("z");
  first->add_canonical_patterns()->set_source_pattern("k");
  LangAlphabet a;
  ASSERT_TRUE(a.LoadFromAlphabet(first.get()));
  EXPECT_TRUE(a.IsCaseSensitive());
  EXPECT_FALSE(a.IsValidWord("z"));

  AlphabetBuilder second;
  second->set_language_code("yy");
  ASSERT_TRUE(a.LoadFromAlphabet(second.get()));
  EXPECT_EQ(a.language_code(), "yy");
  EXPECT_FALSE(a.IsValidChar("k"));
  EXPECT_EQ(a.Get("L"), "");
  EXPECT_FALSE(a.IsCaseSensitive());
  EXPECT_FALSE(a.IsExtraPunctuation("!"));
  EXPECT_TRUE(a.IsValidWord("z"));
  EXPECT_EQ(a.Canonicalize("k"), "k");
  EXPECT_TRUE(a.char_groups_for_testing().empty());

  // A null mapping fails and changes nothing.
  ASSERT_TRUE(a.LoadFromAlphabet(first.get()));
  // The first alphabet was loaded again so that there is something to lose. If the null check came
  // after Reset(), "k" would be gone on the next line.
  EXPECT_FALSE(a.LoadFromMMap(nullptr));
  EXPECT_TRUE(a.IsValidChar("k"));
}

// ---------------------------------------------------------------------------
// Validators

TEST(LangAlphabetValidatorTest, GroupExpansionAndMatching) {
  // A word is valid when the outcome of the match equals match_result. "kak" is not as a whole
  // "[kg][a]", so the outcome is false, as wanted, and the word is valid. The broken pattern
  // always gives false, so match_result alone decides; even "(k" is not compared as literal text.
  struct Case {
    const char* regex;
    bool full_match;
    bool match_result;
    const char* word;
    bool valid;
  } cases[] = {
      {"^%CONSONANT%+$", false, true, "kg", true},
      {"^%CONSONANT%+$", false, true, "ka", false},
      // No digits, no DIGIT group: the name stays literal.
      {"%DIGIT%", false, true, "1", false},
      {"%DIGIT%", false, true, "x%DIGIT%x", true},
      // A whole-word match that a valid word must not give.
      {"%CONSONANT%%VOWEL%", true, false, "ka", false},
      {"%CONSONANT%%VOWEL%", true, false, "kak", true},
      {"%CONSONANT%%VOWEL%", true, false, "kk", true},
      // Only a regex: the pattern must not be found in the word.
      {"%VOWEL%%VOWEL%", false, false, "kaa", false},
      {"%VOWEL%%VOWEL%", false, false, "kak", true},
      // A broken pattern matches nothing: it rejects every word when a
      // match is required and accepts every word otherwise.
      {"(%CONSONANT%", false, true, "k", false},
      {"(%CONSONANT%", false, false, "k", true},
      {"(%CONSONANT%", true, false, "(k", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.regex << " " << c.word);
    AlphabetBuilder b;
    b.Add("k", Character::CONSONANT);
    b.Add("g", Character::CONSONANT);
    b.Add("a", Character::VOWEL);
    Alphabet_Validator* v = b->add_validators();
    v->set_regex(c.regex);
    // The setters are called only for true, so the false cases run with the fields absent and also
    // check that both default to false.
    if (c.full_match) v->set_full_match(true);
    if (c.match_result) v->set_match_result(true);
    LangAlphabet a;
    ASSERT_TRUE(a.LoadFromAlphabet(b.get()));
    EXPECT_EQ(a.IsValidWord(c.word), c.valid);
  }

  AlphabetBuilder b;
  b.Add("k", Character::CONSONANT);
  b.Add("g", Character::CONSONANT);
  b->add_validators()->set_regex("^%CONSONANT%+$");
  LangAlphabet a;
  ASSERT_TRUE(a.LoadFromAlphabet(b.get()));
  ASSERT_EQ(a.validators_for_testing().size(), 1u);
  // The stored pattern is the expanded one, with the group's characters in file order inside
  // brackets.
  EXPECT_EQ(a.validators_for_testing()[0]->pattern, "^[kg]+$");
}

TEST(LangAlphabetValidatorTest, GroupExpansionIsBounded) {
  // Former fault: every %NAME% became a copy of its whole group, so a file
  // of a few hundred KiB (one long character, a validator naming its class
  // again and again) asked for patterns of many GiB and the load died of
  // memory exhaustion. Expansion may add at most 4 MiB to the patterns.
  const size_t kBudget = 4 << 20;
  const std::string name = "%CONSONANT%";
  struct Case {
    // The name is 11 bytes and the group is the growth plus 9. With a growth of 1 MiB, the group
    // has 1,048,585 bytes, its brackets make 1,048,587, and removing the name leaves a gain of
    // exactly 1,048,576. Four such references use up the 4 MiB; one byte more in each exceeds it.
    size_t growth_each;  // bytes one %CONSONANT% adds
    int references;      // %CONSONANT% texts per validator
    int validators;
    bool loads;
  } cases[] = {
      {kBudget / 4, 4, 1, true},  // exactly the budget
      {kBudget / 4 + 1, 4, 1, false},
      {kBudget / 4, 2, 2, true},  // the budget is shared by all validators
      {kBudget / 4, 2, 3, false},
      {64 << 10, 100000, 1, false},  // 6 GiB if expanded
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.growth_each << " x " << c.references
                                    << " x " << c.validators);
    AlphabetBuilder b;
    // "[" + group + "]" replaces the name: the group is growth + 9 bytes.
    b.Add(std::string(c.growth_each + name.size() - 2, 'k'),
          Character::CONSONANT);
    std::string regex;
    for (int i = 0; i < c.references; ++i) regex += name;
    for (int i = 0; i < c.validators; ++i) {
      Alphabet_Validator* v = b->add_validators();
      // The text of the names themselves does not count, only what expansion adds. In the last
      // case the regex is already 1,100,000 bytes long before expansion.
      v->set_regex(regex);
      v->set_match_result(true);
    }
    std::string bytes;
    ASSERT_TRUE(b.get().SerializeToString(&bytes));
    LangAlphabet a;
    // A pattern that does not compile does not make a load fail, so the result here reflects the
    // budget alone. The alphabet owns the new mapping on success and on failure.
    EXPECT_EQ(a.LoadFromMMap(new GuardedMMap(bytes)), c.loads);
    if (c.loads) {
      ASSERT_EQ(a.validators_for_testing().size(),
                static_cast<size_t>(c.validators));
      // In the first case this is 44 bytes of names plus 4 times 1,048,576, which makes 4,194,348
      // bytes.
      EXPECT_EQ(a.validators_for_testing()[0]->pattern.size(),
                regex.size() + c.references * c.growth_each);
    }
  }
}

TEST(LangAlphabetValidatorTest, ValidatorsRunInFileOrderAndAllMustPass) {
  AlphabetBuilder b;
  b.Add("k", Character::CONSONANT);
  b->add_validators()->set_regex("x");  // no x
  Alphabet_Validator* second = b->add_validators();
  second->set_regex("k");  // some k
  second->set_match_result(true);
  LangAlphabet a;
  ASSERT_TRUE(a.LoadFromAlphabet(b.get()));
  // "ak" has no "x" and has a "k", so both validators agree. "xk" fails only the first and "a"
  // only the second, which shows that neither can be outvoted.
  EXPECT_TRUE(a.IsValidWord("ak"));
  EXPECT_FALSE(a.IsValidWord("xk"));
  EXPECT_FALSE(a.IsValidWord("a"));
}

// ---------------------------------------------------------------------------
// Character helpers

TEST(LangAlphabetUTF8Test, GetUTF8Char) {
  const std::string ka_kha = std::string(kKa) + kKha;
  // The lead byte alone sets the length: E0 announces three bytes and F0 four, and what follows is
  // not checked, so E0 swallows "a" and "b". That literal is written in two parts because a hex
  // escape would otherwise take in the letters "ab" as further digits. The last string needs its
  // explicit length, or it would end at the zero byte.
  struct Case {
    std::string s;
    int n;
    std::string expected;
  } cases[] = {
      {"ab", 0, "a"},
      {"ab", 1, "b"},
      {"ab", 2, ""},
      {"ab", 3, ""},
      {"ab", -1, "a"},
      {"", 0, ""},
      {"", -3, ""},
      {ka_kha, 0, kKa},
      {ka_kha, 1, kKha},
      {ka_kha, 2, ""},
      // The last lead byte announces more bytes than remain: the tail.
      {"a\xE0\xA4", 1, "\xE0\xA4"},
      {"a\xF0", 1, "\xF0"},
      // A lead byte running past the end swallows the rest.
      {"\xE0" "ab", 0, "\xE0" "ab"},
      {"\xE0" "ab", 1, ""},
      // Continuation bytes count as one-byte characters.
      {"\xA4\xA4", 1, "\xA4"},
      {std::string("a\0b", 3), 2, "b"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LangAlphabet::GetUTF8Char(c.s, c.n), c.expected)
        << testing::PrintToString(c.s) << " " << c.n;
  }
}

TEST(LangAlphabetUTF8Test, UTF8SubString) {
  // The characters take 1, 3, 1 and 3 bytes, so character positions and byte offsets differ from
  // the second character on.
  const std::string s = std::string("a") + kKa + "b" + kKha;  // 4 characters
  struct Case {
    int n;
    std::string expected;
  } tails[] = {
      {-1, s},
      {0, s},
      {1, std::string(kKa) + "b" + kKha},
      {3, kKha},
      {4, ""},
      {9, ""},
  };
  for (const Case& c : tails) {
    EXPECT_EQ(LangAlphabet::UTF8SubString(s, c.n), c.expected) << c.n;
  }
  // The range is all or nothing: with start 3 and count 2, the one character that remains is not
  // returned. In the last case start + count does not fit in an int, and signed overflow is
  // undefined, so the limit must not depend on that sum being computed as an int.
  struct RangeCase {
    int start;
    int count;
    std::string expected;
  } ranges[] = {
      {0, 4, s},
      {1, 2, std::string(kKa) + "b"},
      {3, 1, kKha},
      {4, 0, ""},
      {2, 0, ""},
      {3, 2, ""},  // past the end
      {-1, 2, ""},
      {1, -1, ""},
      {0x7FFFFFFF, 0x7FFFFFFF, ""},
  };
  for (const RangeCase& c : ranges) {
    EXPECT_EQ(LangAlphabet::UTF8SubString(s, c.start, c.count), c.expected)
        << c.start << " " << c.count;
  }
  // A truncated last character counts as one and is returned as it is.
  EXPECT_EQ(LangAlphabet::UTF8SubString("a\xE0\xA4", 1, 1), "\xE0\xA4");
}

// ---------------------------------------------------------------------------
// Damaged regions

// A field boundary of the outermost message: the offset after each of its
// fields. The test file holds only length-delimited and varint fields.
std::vector<size_t> TopLevelFieldEnds(const std::string& bytes) {
  std::vector<size_t> ends;
  size_t pos = 0;
  // Reads seven bits per byte, lowest first, and moves the shared position forward. It returns
  // false when the input ends inside a number or after ten bytes that all ask for another one.
  auto read_varint = [&](uint64_t* v) {
    *v = 0;
    for (int shift = 0; pos < bytes.size() && shift < 64; shift += 7) {
      const uint8_t b = static_cast<uint8_t>(bytes[pos++]);
      *v |= static_cast<uint64_t>(b & 0x7F) << shift;
      if (b < 0x80) return true;
    }
    return false;
  };
  while (pos < bytes.size()) {
    uint64_t tag, value;
    // Both kinds of field have a second varint after the tag: the value itself, or the length of
    // the content, which is then skipped. For 0A 02 'h' 'i' the tag's low bits are 2 and the
    // length is 2, so the position moves from 2 to 4, the first field end.
    if (!read_varint(&tag) || !read_varint(&value)) break;
    if ((tag & 7) == 2) pos += value;
    ends.push_back(pos);
  }
  return ends;
}

// Uses a new alphabet for each attempt, so a failed load cannot influence the next. The mapping is
// handed over and released with the alphabet on return.
bool LoadBytes(const std::string& bytes) {
  LangAlphabet alphabet;
  return alphabet.LoadFromMMap(new GuardedMMap(bytes));
}

TEST(LangAlphabetCorruptionTest, TheGoodFileLoadsFromAGuardedRegion) {
  const std::string bytes = HindiAlphabetBytes();
  ASSERT_FALSE(bytes.empty());
  LangAlphabet alphabet;
  ASSERT_TRUE(alphabet.LoadFromMMap(new GuardedMMap(bytes)));
  ExpectHindiAlphabet(alphabet);
}

TEST(LangAlphabetCorruptionTest, EveryTruncationFailsUnlessAtAFieldBoundary) {
  const std::string bytes = HindiAlphabetBytes();
  ASSERT_FALSE(bytes.empty());
  const std::vector<size_t> ends = TopLevelFieldEnds(bytes);
  // Together with the next assertion this checks the helper: had it stopped early or skipped past
  // the end, the last offset would not equal the file size and the expectations below would mean
  // nothing.
  ASSERT_GT(ends.size(), 60u);
  ASSERT_EQ(ends.back(), bytes.size());
  const std::set<size_t> boundaries(ends.begin(), ends.end());
  // The first field is the language code; before its end nothing loads.
  for (size_t len = 0; len < bytes.size(); ++len) {
    // A cut between fields leaves a shorter but complete message. For every such prefix to load,
    // the test file must list each vowel sign before the vowel that names it, since a vowel whose
    // sign is not a character is refused. Length 0 is not among the boundaries, so it is expected
    // to fail.
    const bool expected = boundaries.count(len) > 0;
    EXPECT_EQ(LoadBytes(bytes.substr(0, len)), expected) << len;
  }
}

TEST(LangAlphabetCorruptionTest, ChosenDamageFailsCleanly) {
  const std::string good = HindiAlphabetBytes();
  ASSERT_FALSE(good.empty());
  // The file starts: 0A 02 'h' 'i' (language code), then 12 <len> 0A 03 ...
  // (the first character, the vowel sign AA, with its class 18 03 inside).
  ASSERT_EQ(good.substr(0, 5), std::string("\x0A\x02hi\x12", 5));
  const size_t first_len = 5;
  // 18 is the tag of field 3 as a varint, and 03 is the value of VOWEL_SIGN. The cases below that
  // change the class overwrite only the second byte, hence class_pos + 1.
  const size_t class_pos = good.find(std::string("\x18\x03", 2));
  ASSERT_NE(class_pos, std::string::npos);
  // FF 7F reads as a length of 16383. The tags 17 and 0E have low bits 7 and 6, which are not wire
  // types, and 0C is an end-group tag with no group open. 0B is 11, one past the last enum value,
  // while 0A is 10, a real class but not VOWEL_SIGN.
  struct Case {
    const char* name;
    size_t offset;  // where to overwrite
    std::string bytes;
  } cases[] = {
      {"first character length past the region", first_len, "\xFF\x7F"},
      {"tag with wire type 7", 4, "\x17"},
      {"tag with wire type 6", 0, "\x0E"},
      {"end-group tag in a character", first_len + 1, "\x0C"},
      {"zero tag in a character", first_len + 1, std::string(1, '\0')},
      // A class the enum does not have leaves the vowel sign UNDEFINED, so
      // the vowel that names it fails the consistency check.
      {"unknown character class", class_pos + 1, "\x0B"},
      {"class CHARACTER_CLASS_NUMBER for a sign", class_pos + 1, "\x0A"},
  };
  for (const Case& c : cases) {
    std::string damaged = good;
    // The same number of bytes is removed as is written, so the file keeps its size and only the
    // chosen spot changes.
    damaged.replace(c.offset, c.bytes.size(), c.bytes);
    EXPECT_FALSE(LoadBytes(damaged)) << c.name;
  }

  // FF FF FF FF 0F is the length 4294967295. F8 01 05 is field 31 with the value 5, which the
  // parser skips as unknown. 12 02 18 01 is a character that has a class but no string, and 2A 02
  // 10 01 a validator without its pattern; both lack a field that a complete message needs.
  struct Insert {
    const char* name;
    size_t offset;
    std::string bytes;
    bool loads;
  } inserts[] = {
      {"a huge length", first_len,
       std::string("\xFF\xFF\xFF\xFF\x0F", 5), false},
      {"a zero byte at the end", good.size(), std::string(1, '\0'), false},
      {"an end-group tag at the end", good.size(), "\x0C", false},
      {"a truncated varint at the end", good.size(), "\x40\x80", false},
      {"an unknown varint field", good.size(), "\xF8\x01\x05", true},
      {"a second language code", good.size(), "\x0A\x02mr", true},
      {"a character without ch", good.size(), "\x12\x02\x18\x01", false},
      {"a validator without regex", good.size(), "\x2A\x02\x10\x01", false},
  };
  for (const Insert& c : inserts) {
    std::string damaged = good;
    damaged.insert(c.offset, c.bytes);
    EXPECT_EQ(LoadBytes(damaged), c.loads) << c.name;
  }

  // Nesting: unknown groups before the first field, 100 deep and 101 deep.
  for (int depth : {100, 101}) {
    // A3 01 encodes 163, which is field 20 with wire type 3, and A4 01 encodes 164, the matching
    // end. 100 levels is the default recursion limit of the protobuf parser. Up to that depth the
    // groups are skipped, and the good message behind them loads.
    std::string groups;
    for (int i = 0; i < depth; ++i) groups += "\xA3\x01";  // field 20, start
    for (int i = 0; i < depth; ++i) groups += "\xA4\x01";  // field 20, end
    EXPECT_EQ(LoadBytes(groups + good), depth <= 100) << depth;
  }
}

TEST(LangAlphabetCorruptionTest, AnyFlippedByteLoadsOrFailsCleanly) {
  const std::string good = HindiAlphabetBytes();
  ASSERT_FALSE(good.empty());
  // Every load compiles the validators, so only some offsets are tried.
#if defined(__SANITIZE_ADDRESS__)
  const size_t step = 11;
#else
  // Every third byte is tried in ordinary builds, and every eleventh under AddressSanitizer, where
  // each load runs slower.
  const size_t step = 3;
#endif
  int failures = 0;
  for (size_t i = 0; i < good.size(); i += step) {
    // 0x80 changes only the top bit, which in a varint says whether another byte follows: a length
    // of 03 becomes 83 and absorbs the next byte. 0xFF inverts the whole byte.
    for (uint8_t mask : {0x80, 0xFF}) {
      std::string damaged = good;
      damaged[i] = static_cast<char>(damaged[i] ^ mask);
      // Either result is accepted for a single flip; what matters is that the load returns. The
      // count only makes sure at the end that damage is noticed at least once.
      if (!LoadBytes(damaged)) ++failures;
    }
  }
  // Most flips land inside texts and still load; many do not.
  EXPECT_GT(failures, 0);
}

}  // namespace
}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
