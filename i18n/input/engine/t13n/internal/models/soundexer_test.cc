// Tests of Soundexer: loading a real file through the mapping factory, the
// label and rule tables, the expansion of words into soundex vectors
// (against a plain recursive reference), the tolerant comparison, the
// limits on expansion, and loads of damaged regions.

#include "i18n/input/engine/t13n/internal/models/soundexer.h"

#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "i18n/input/engine/lib/internal/mmap.h"
#include "i18n/input/engine/t13n/proto/soundex_rule.pb.h"
#include "testing/file_bytes.h"
#include "testing/guarded_mmap.h"
#include "testing/heap_mmap.h"
#include "testing/model_testdata.h"
#include "util/utf8/internal/unicode_text.h"

namespace i18n_input {
namespace engine {
namespace t13n {
namespace {

using testing_support::GuardedMMap;
using testing_support::HeapMMap;
using testing_support::MapFileReadOnly;
using testing_support::ReadFileBytes;
using testing_support::TestDataPath;
typedef Soundexer::SoundexVector Vec;
typedef Soundexer::SoundexVectors Vecs;

// Masks of the labels of testdata/soundex.textproto.
const uint64_t K = 0x3;    // classes 0 and 1
const uint64_t G = 0x2;    // class 1
const uint64_t A = 0x4;    // class 2, optional
const uint64_t T = 0x8;    // class 3
const uint64_t H = 0x10;   // class 4
const uint64_t X = 0x20;   // class 5, silent
const uint64_t E = 0x40;   // class 6, may end a word
const uint64_t N = 0x80;   // class 7

const char kKa[] = "\xE0\xA4\x95";      // क
const char kKha[] = "\xE0\xA4\x96";     // ख
const char kTa[] = "\xE0\xA4\xA4";      // त
const char kNa[] = "\xE0\xA4\xA8";      // न
const char kSignAa[] = "\xE0\xA4\xBE";  // ा
const char kSignE[] = "\xE0\xA5\x87";   // े

const std::string& RuleFileBytes() {
  static const std::string* bytes =
      new std::string(ReadFileBytes(TestDataPath("soundex.bin")));
  return *bytes;
}

// The soundexer of the test file, loaded once.
const Soundexer& FileSoundexer() {
  static Soundexer* soundexer = [] {
    Soundexer* s = new Soundexer;
    EXPECT_TRUE(s->LoadFromMMap(new GuardedMMap(RuleFileBytes())));
    return s;
  }();
  return *soundexer;
}

// The value of `key` in `map`, which must hold it.
template <typename Map>
const typename Map::mapped_type& At(const Map& map, const std::string& key) {
  const auto it = map.find(key);
  EXPECT_NE(it, map.end()) << key;
  static const typename Map::mapped_type kMissing{};
  return it == map.end() ? kMissing : it->second;
}

Vecs Generate(const Soundexer& s, const std::string& word,
              const std::string& language) {
  Vecs out;
  s.GenerateSoundex(word, language, &out);
  return out;
}

// The expansion written as the plain recursion it is defined by.
void ReferenceExpand(const Soundexer::TokenRules& rules,
                     const std::vector<std::string>& chars, size_t position,
                     Vec* current, Vecs* out) {
  if (out->size() >= Soundexer::kMaxSoundexVectors) return;
  if (position == chars.size()) {
    out->push_back(*current);
    return;
  }
  std::string segment;
  for (size_t end = position + 1; end <= chars.size(); ++end) {
    segment += chars[end - 1];
    const char mark = position == 0            ? '^'
                      : end == chars.size()    ? '$'
                                               : '~';
    const auto it = rules.find(std::string(1, mark) + segment);
    if (it == rules.end()) {
      if (end == position + 1) ReferenceExpand(rules, chars, end, current, out);
      return;
    }
    for (const Vec& v : it->second) {
      const size_t length = current->size();
      current->insert(current->end(), v.begin(), v.end());
      ReferenceExpand(rules, chars, end, current, out);
      current->resize(length);
    }
  }
}

TEST(SoundexerTest, StartsEmpty) {
  Soundexer s;
  EXPECT_EQ(s.optional_mask(), 0u);
  EXPECT_EQ(s.silent_mask(), 0u);
  EXPECT_TRUE(s.label_table().empty());
  EXPECT_TRUE(s.rule_table().empty());
  EXPECT_FALSE(s.MatchPair("k", "k", "en", "en"));
}

TEST(SoundexerTest, LoadsFileThroughTheFactory) {
  ASSERT_FALSE(RuleFileBytes().empty()) << "test data missing";
  MMap* mmap = MapFileReadOnly(TestDataPath("soundex.bin"));
  ASSERT_NE(mmap, nullptr);
  Soundexer s;
  ASSERT_TRUE(s.LoadFromMMap(mmap));
  EXPECT_TRUE(s.MatchPair("kat", std::string(kKa) + kTa, "en", "hi"));
}

TEST(SoundexerTest, LabelTableFromClasses) {
  const Soundexer& s = FileSoundexer();
  const struct {
    const char* label;
    uint64_t mask;
  } cases[] = {{"k", K},    {"g", G},   {"a", A},    {".v", A}, {"t", T},
               {"h", H},    {".z", X},  {"x", X},    {"e", E},  {".vie", E},
               {"n", N}};
  EXPECT_EQ(s.label_table().size(), 11u);
  for (const auto& c : cases) {
    const auto it = s.label_table().find(c.label);
    ASSERT_NE(it, s.label_table().end()) << c.label;
    EXPECT_EQ(it->second, c.mask) << c.label;
  }
  EXPECT_EQ(s.optional_mask(), A);
  EXPECT_EQ(s.silent_mask(), X);
}

TEST(SoundexerTest, UndefinedSpecialLabelsGetMaskZero) {
  SoundexRuleProto proto;
  proto.add_soundex_class()->add_sound_label("k");
  Soundexer s;
  s.LoadFromSoundexRuleProto(proto);
  EXPECT_EQ(s.optional_mask(), 0u);
  EXPECT_EQ(s.silent_mask(), 0u);
  // ".v" and ".z" are entered with 0; ".vie" is not.
  EXPECT_EQ(s.label_table().count(".v"), 1u);
  EXPECT_EQ(s.label_table().count(".z"), 1u);
  EXPECT_EQ(s.label_table().count(".vie"), 0u);
}

TEST(SoundexerTest, ClassesPastSixtyFourHaveNoBit) {
  SoundexRuleProto proto;
  for (int k = 0; k < 70; ++k) {
    proto.add_soundex_class()->add_sound_label("L" + std::to_string(k));
  }
  proto.mutable_soundex_class(63)->add_sound_label("shared");
  proto.mutable_soundex_class(64)->add_sound_label("shared");
  Soundexer s;
  s.LoadFromSoundexRuleProto(proto);
  EXPECT_EQ(At(s.label_table(), "L63"), uint64_t{1} << 63);
  EXPECT_EQ(At(s.label_table(), "L64"), 0u);
  EXPECT_EQ(At(s.label_table(), "L69"), 0u);
  EXPECT_EQ(At(s.label_table(), "shared"), uint64_t{1} << 63);
}

TEST(SoundexerTest, RuleTableMarksAndFirstRuleSetPerLanguage) {
  const Soundexer& s = FileSoundexer();
  ASSERT_EQ(s.rule_table().count("en"), 1u);
  const Soundexer::TokenRules& en = At(s.rule_table(), "en");
  const struct {
    const char* key;
    Vecs vectors;
  } present[] = {
      {"^k", {{K}}},       {"~k", {{K}}},    {"$k", {{K}}},
      {"~kh", {{K, H}}},   {"^a", {{A}, {E}}}, {"$a", {{A}, {E}}},
      {"^x", {{}}},        {"$h", {{H}}},    {"~y", {{}}},
      {"^th", {{T}}},
  };
  for (const auto& c : present) {
    const auto it = en.find(c.key);
    ASSERT_NE(it, en.end()) << c.key;
    EXPECT_EQ(it->second, c.vectors) << c.key;
  }
  // Marked tokens only under their mark; empty tokens and labels dropped;
  // the second "en" rule set ignored.
  for (const char* key : {"~x", "$x", "^h", "~h", "^w", "^", "^z", "~z"}) {
    EXPECT_EQ(en.count(key), 0u) << key;
  }
  EXPECT_EQ(en.size(), 3u * 9 + 2);  // nine unmarked tokens, two marked
  // "ta": its first rule set has no usable rule; the second one is ignored.
  ASSERT_EQ(s.rule_table().count("ta"), 1u);
  EXPECT_TRUE(At(s.rule_table(), "ta").empty());
  EXPECT_EQ(s.rule_table().size(), 3u);
}

TEST(SoundexerTest, NumeralVectorOfLabelStrings) {
  const Soundexer& s = FileSoundexer();
  const struct {
    const char* labels;
    Vec expected;
  } cases[] = {
      {"k", {K}},
      {"k.zh", {K, H}},        // ".z" is silent
      {"kxt", {K, T}},         // so is x
      {"k-t 1", {K, T}},       // other bytes are ignored
      {"q", {}},               // unknown label
      {".v", {A}},
      {".vie", {A, E}},        // ".v", then "i" (unknown), then "e"
      {"k.", {K}},             // a lone "." at the end
      {"K", {}},               // labels are case-sensitive
      {"\xE0\xA4\x95k", {K}},  // bytes from 0x80 are not letters
  };
  for (const auto& c : cases) {
    Vec v = {99};
    s.GenerateNumeralSoundexVector(c.labels, &v);
    EXPECT_EQ(v, c.expected) << c.labels;
  }
}

TEST(SoundexerTest, GenerateSoundexExpansions) {
  const Soundexer& s = FileSoundexer();
  const struct {
    std::string word;
    const char* language;
    Vecs expected;
  } cases[] = {
      {"kat", "en", {{K, A, T}, {K, E, T}}},
      // "~h" is unknown, so h is skipped after k; "^kh" then adds [k, h].
      {"khat", "en", {{K, A, T}, {K, E, T}, {K, H, A, T}, {K, H, E, T}}},
      // Shorter first tokens before longer ones.
      {"th", "en", {{T, H}, {T}}},
      {"ath", "en", {{A, T, H}, {A, T}, {E, T, H}, {E, T}}},
      // "^x" is a rule of silent sounds; x elsewhere is unknown.
      {"x", "en", {{}}},
      {"tx", "en", {{T}}},
      // One character: only the start form.
      {"h", "en", {{}}},
      {"k", "en", {{K}}},
      // Invalid bytes become a space, which no token starts.
      {"k\xFFt", "en", {{K, T}}},
      {"", "en", {{}}},
      {std::string(kKha) + kSignAa + kNa, "hi", {{K, H, A, N}}},
      // A language with an empty rule map still expands (to nothing).
      {"kat", "ta", {{}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Generate(s, c.word, c.language), c.expected) << c.word;
  }
  // A language without rules leaves the list untouched.
  Vecs untouched = {{1, 2}};
  s.GenerateSoundex("kat", "fr", &untouched);
  EXPECT_EQ(untouched, (Vecs{{1, 2}}));
}

TEST(SoundexerTest, GenerateSoundexAgreesWithPlainRecursion) {
  const Soundexer& s = FileSoundexer();
  const Soundexer::TokenRules& rules = At(s.rule_table(), "en");
  const char letters[] = "khatexgn";
#if defined(__SANITIZE_ADDRESS__)
  const size_t kMaxLength = 4;
#else
  const size_t kMaxLength = 5;
#endif
  std::vector<std::string> chars;
  std::vector<size_t> digits;
  int compared = 0;
  for (size_t length = 0; length <= kMaxLength; ++length) {
    digits.assign(length, 0);
    for (;;) {
      std::string word;
      chars.clear();
      for (size_t d : digits) {
        chars.push_back(std::string(1, letters[d]));
        word += letters[d];
      }
      Vec current;
      Vecs expected;
      ReferenceExpand(rules, chars, 0, &current, &expected);
      ASSERT_EQ(Generate(s, word, "en"), expected) << word;
      ++compared;
      size_t i = 0;
      while (i < length && ++digits[i] == sizeof(letters) - 1) digits[i++] = 0;
      if (i == length) break;
    }
  }
  EXPECT_GT(compared, 1000);
}

TEST(SoundexerTest, RecursionRestoresCurrentAndAppends) {
  const Soundexer& s = FileSoundexer();
  UnicodeText text;
  text.PointToUTF8("kat", 3);
  UnicodeText::const_iterator position = text.begin();
  ++position;
  Vec current = {N};
  Vecs vectors = {{G}};
  s.RecursivelyGenerateSoundex(text, position, At(s.rule_table(), "en"),
                               &current, &vectors);
  EXPECT_EQ(current, (Vec{N}));
  EXPECT_EQ(vectors, (Vecs{{G}, {N, A, T}, {N, E, T}}));
}

TEST(SoundexerTest, MatchRules) {
  const Soundexer& s = FileSoundexer();
  const struct {
    Vec a, b;
    bool match;
  } cases[] = {
      {{K, A, T}, {K, T}, true},   // optional sound skipped
      {{K, T}, {K, A, T}, true},
      {{K, N, T}, {K, T}, false},  // n is not optional
      {{K, K, T}, {K, T}, true},   // repeated sound counts once
      {{K, T}, {K, G, T}, true},   // g shares k's class
      {{K, T, T}, {K, T}, true},
      {{K, T, E}, {K, T}, true},   // one trailing ".vie" sound
      {{K, T}, {K, T, E}, true},
      {{K, T, N}, {K, T}, false},
      {{K, T, E, E}, {K, T}, false},
      {{K, A}, {K}, false},
      {{A, K}, {K}, false},        // the first element is never optional
      {{K}, {A, K}, false},
      {{G}, {K}, true},
      {{K, A, A, T}, {K, T}, true},
      {{K, A, N}, {K, T}, false},
      {{}, {K}, false},
      {{K}, {}, false},
      {{}, {}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(s.Match(c.a, c.b), c.match)
        << ::testing::PrintToString(c.a) << " vs "
        << ::testing::PrintToString(c.b);
  }
}

TEST(SoundexerTest, TrailingSoundNeedsTheEndingLabel) {
  SoundexRuleProto proto;
  for (const char* label : {"k", "t", "e"}) {
    proto.add_soundex_class()->add_sound_label(label);
  }
  Soundexer s;
  s.LoadFromSoundexRuleProto(proto);
  EXPECT_FALSE(s.Match({1, 2, 4}, {1, 2}));
  proto.mutable_soundex_class(2)->add_sound_label(".vie");
  s.LoadFromSoundexRuleProto(proto);
  EXPECT_TRUE(s.Match({1, 2, 4}, {1, 2}));
}

TEST(SoundexerTest, MatchAnyAndMatchAll) {
  const Soundexer& s = FileSoundexer();
  const Vecs k_t = {{K}, {T}};
  EXPECT_TRUE(s.MatchAny(k_t, {{G}}));
  EXPECT_FALSE(s.MatchAny(k_t, {{N}}));
  EXPECT_FALSE(s.MatchAny({}, k_t));
  EXPECT_FALSE(s.MatchAny(k_t, {}));
  EXPECT_TRUE(s.MatchAll({{K}}, {{K}, {G}}));
  EXPECT_FALSE(s.MatchAll(k_t, {{K}}));
  EXPECT_TRUE(s.MatchAll({}, k_t));
  EXPECT_TRUE(s.MatchAll(k_t, {}));
}

TEST(SoundexerTest, MatchPairAcrossLanguages) {
  const Soundexer& s = FileSoundexer();
  const struct {
    std::string a, b;
    const char* language_a;
    const char* language_b;
    bool match;
  } cases[] = {
      {"kat", std::string(kKa) + kTa, "en", "hi", true},
      {"kaat", std::string(kKa) + kSignAa + kTa, "en", "hi", true},
      {"kate", std::string(kKa) + kTa, "en", "hi", true},
      {"khan", std::string(kKha) + kSignAa + kNa, "en", "hi", true},
      {"kan", std::string(kKa) + kTa, "en", "hi", false},
      {"ten", std::string(kTa) + kSignE + kNa, "en", "hi", true},
      {"kat", "gat", "en", "en", true},
      {"kat", std::string(kKa) + kTa, "en", "fr", false},
      {"kat", std::string(kKa) + kTa, "fr", "hi", false},
      {"kat", "kat", "ta", "ta", false},
      {"", "", "en", "en", false},
      {"x", "x", "en", "en", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(s.MatchPair(c.a, c.b, c.language_a, c.language_b), c.match)
        << c.a << " / " << c.b;
  }
}

// A soundexer where "a" (class 0) may also sound as "b" (class 1), so a
// word of n a's has 2^n expansions; "A" and "B" in language "yy" sound as
// a and b only.
Soundexer* AmbiguousSoundexer(const std::string& a_labels,
                              const std::string& b_labels) {
  SoundexRuleProto proto;
  proto.add_soundex_class()->add_sound_label("a");
  proto.add_soundex_class()->add_sound_label("b");
  SoundexRuleProto_RuleSet* xx = proto.add_rule_set();
  xx->set_language("xx");
  SoundexRuleProto_RuleSet_Rule* rule = xx->add_rule();
  rule->set_token("a");
  rule->set_sound_label(a_labels);
  rule = xx->add_rule();
  rule->set_token("a");
  rule->set_sound_label(b_labels);
  SoundexRuleProto_RuleSet* yy = proto.add_rule_set();
  yy->set_language("yy");
  rule = yy->add_rule();
  rule->set_token("A");
  rule->set_sound_label("a");
  rule = yy->add_rule();
  rule->set_token("B");
  rule->set_sound_label("b");
  Soundexer* s = new Soundexer;
  EXPECT_TRUE(s->LoadFromMMap(new GuardedMMap(proto.SerializeAsString())));
  return s;
}

TEST(SoundexerLimitsTest, ExpansionStopsAtTenThousandVectors) {
  std::unique_ptr<Soundexer> s(AmbiguousSoundexer("a", "b"));
  const std::string word(20, 'a');
  const Vecs vectors = Generate(*s, word, "xx");
  ASSERT_EQ(vectors.size(), Soundexer::kMaxSoundexVectors);
  EXPECT_EQ(vectors.front(), Vec(20, 1));
  // The reference agrees on which ones come first.
  std::vector<std::string> chars(20, "a");
  Vec current;
  Vecs expected;
  ReferenceExpand(At(s->rule_table(), "xx"), chars, 0, &current, &expected);
  EXPECT_EQ(vectors, expected);
  // The first expansion matches; the last one (all b) was never generated.
  EXPECT_TRUE(s->MatchPair(word, std::string(20, 'A'), "xx", "yy"));
  EXPECT_FALSE(s->MatchPair(word, std::string(20, 'B'), "xx", "yy"));
  EXPECT_TRUE(s->MatchPair("aaa", "BBB", "xx", "yy"));
}

// Two words whose first matching pair lies at a chosen place: word "Z" of
// language "yy" has `silent_variants` vectors that share no class with
// anything in "xx" ([c], [c, c], ...; c is class 0, so they sort first),
// then [a]; 20 a's in "xx" give 10,000 vectors of a's and b's, the first of
// them all a's. The first match is pair silent_variants x 10,000.
TEST(SoundexerLimitsTest, MatchPairComparesAtMostTheCappedPairs) {
  for (const size_t silent_variants : {9, 10}) {
    SoundexRuleProto proto;
    proto.add_soundex_class()->add_sound_label("c");
    proto.add_soundex_class()->add_sound_label("a");
    proto.add_soundex_class()->add_sound_label("b");
    SoundexRuleProto_RuleSet* xx = proto.add_rule_set();
    xx->set_language("xx");
    for (const char* labels : {"a", "b"}) {
      SoundexRuleProto_RuleSet_Rule* rule = xx->add_rule();
      rule->set_token("a");
      rule->set_sound_label(labels);
    }
    SoundexRuleProto_RuleSet* yy = proto.add_rule_set();
    yy->set_language("yy");
    for (size_t k = 1; k <= silent_variants + 1; ++k) {
      SoundexRuleProto_RuleSet_Rule* rule = yy->add_rule();
      rule->set_token("Z");
      rule->set_sound_label(k <= silent_variants ? std::string(k, 'c') : "a");
    }
    Soundexer s;
    ASSERT_TRUE(s.LoadFromMMap(new GuardedMMap(proto.SerializeAsString())));
    const std::string many(20, 'a');
    const Vecs a = Generate(s, "Z", "yy");
    const Vecs b = Generate(s, many, "xx");
    ASSERT_EQ(silent_variants + 1, a.size());
    ASSERT_EQ(Soundexer::kMaxSoundexVectors, b.size());
    // The first matching pair in the order MatchAny tries them.
    size_t first = 0;
    while (first < a.size() * b.size() &&
           !s.Match(a[first / b.size()], b[first % b.size()])) {
      ++first;
    }
    ASSERT_EQ(silent_variants * b.size(), first);
    EXPECT_TRUE(s.MatchAny(a, b));
    EXPECT_EQ(first < Soundexer::kMaxMatchPairs,
              s.MatchPair("Z", many, "yy", "xx"))
        << silent_variants;
  }
}

// Former fault: expanding a word copied each of up to 10,000 vectors in
// full, so a file with long label strings could make one word of 40
// characters take gigabytes. The masks of all vectors of a word are capped.
TEST(SoundexerLimitsTest, ExpansionStopsAtElementBudget) {
  std::unique_ptr<Soundexer> s(
      AmbiguousSoundexer(std::string(1000, 'a'), std::string(1001, 'a')));
  const Vecs vectors = Generate(*s, std::string(40, 'a'), "xx");
  size_t total = 0;
  for (const Vec& v : vectors) total += v.size();
  EXPECT_LE(total, Soundexer::kMaxSoundexElements);
  ASSERT_FALSE(vectors.empty());
  EXPECT_EQ(vectors.front(), Vec(40000, 1));
  EXPECT_LT(vectors.size(), Soundexer::kMaxSoundexVectors);
  // One path longer than the budget yields nothing.
  EXPECT_TRUE(Generate(*s, std::string(1100, 'a'), "xx").empty());
}

// Former fault: the expansion recursed once per character, so a long word
// could overflow the stack. It now keeps its own stack.
TEST(SoundexerLimitsTest, LongWordsDoNotRecurse) {
  const Soundexer& s = FileSoundexer();
  const Vecs known = Generate(s, std::string(300000, 't'), "en");
  ASSERT_EQ(known.size(), 1u);
  EXPECT_EQ(known[0], Vec(300000, T));
  // Every character skipped.
  EXPECT_EQ(Generate(s, std::string(300000, 'q'), "en"), (Vecs{{}}));
}

// ---------------------------------------------------------------------------
// Loading and damaged regions

TEST(SoundexerLoadTest, OwnsTheMappingWhateverTheResult) {
  int deletions = 0;
  {
    Soundexer s;
    ASSERT_TRUE(s.LoadFromMMap(new HeapMMap(RuleFileBytes(), &deletions)));
    // A null mapping fails and resets nothing.
    EXPECT_FALSE(s.LoadFromMMap(nullptr));
    EXPECT_EQ(deletions, 0);
    EXPECT_EQ(s.rule_table().size(), 3u);
    // A new load deletes the old mapping; a failed one leaves empty tables.
    EXPECT_FALSE(s.LoadFromMMap(new HeapMMap("\x0A\x05", &deletions)));
    EXPECT_EQ(deletions, 1);
    EXPECT_TRUE(s.rule_table().empty());
    EXPECT_TRUE(s.label_table().empty());
    EXPECT_EQ(s.optional_mask(), 0u);
    s.Reset();
    EXPECT_EQ(deletions, 2);
    ASSERT_TRUE(s.LoadFromMMap(new HeapMMap(RuleFileBytes(), &deletions)));
  }
  EXPECT_EQ(deletions, 3);
}

TEST(SoundexerLoadTest, ReloadingTheHeldMappingKeepsIt) {
  int deletions = 0;
  Soundexer s;
  const MMap* mmap = new HeapMMap(RuleFileBytes(), &deletions);
  ASSERT_TRUE(s.LoadFromMMap(mmap));
  ASSERT_TRUE(s.LoadFromMMap(mmap));
  EXPECT_EQ(deletions, 0);
  EXPECT_TRUE(s.MatchPair("kat", std::string(kKa) + kTa, "en", "hi"));
}

TEST(SoundexerLoadTest, EmptyRegionLoadsWithoutRules) {
  Soundexer s;
  EXPECT_TRUE(s.LoadFromMMap(new GuardedMMap("")));
  EXPECT_TRUE(s.rule_table().empty());
  EXPECT_FALSE(s.MatchPair("a", "a", "", ""));
}

TEST(SoundexerCorruptionTest, RejectsMalformedMessages) {
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      // A rule set without language (required).
      {"missing language", std::string("\x12\x00", 2)},
      // A rule without sound_label.
      {"missing label", std::string("\x12\x07\x0A\x02" "en\x12\x01\x0A", 9)},
      {"length past end", std::string("\x0A\x7F\x0A\x01k", 5)},
      {"zero tag", std::string("\x00", 1)},
      {"truncated varint", std::string("\x12\x80", 2)},
      {"stray end group", std::string("\x0C", 1)},
  };
  for (const auto& c : cases) {
    Soundexer s;
    EXPECT_FALSE(s.LoadFromMMap(new GuardedMMap(c.bytes))) << c.name;
    EXPECT_TRUE(s.rule_table().empty()) << c.name;
  }
}

TEST(SoundexerCorruptionTest, DamagedFilesLoadOrFailCleanly) {
  const std::string& bytes = RuleFileBytes();
  ASSERT_FALSE(bytes.empty());
#if defined(__SANITIZE_ADDRESS__)
  const int kStep = 37;
#else
  const int kStep = 11;
#endif
  const std::string hindi = std::string(kKa) + kTa;
  auto check = [&](const std::string& damaged, const std::string& what) {
    Soundexer s;
    if (s.LoadFromMMap(new GuardedMMap(damaged))) {
      // Whatever loaded answers queries.
      s.MatchPair("khate", hindi, "en", "hi");
      s.MatchPair(hindi, "kat", "hi", "en");
    } else {
      EXPECT_TRUE(s.rule_table().empty()) << what;
      EXPECT_TRUE(s.label_table().empty()) << what;
    }
  };
  for (size_t n = 0; n < bytes.size(); ++n) {
    check(bytes.substr(0, n), "prefix " + std::to_string(n));
  }
  for (size_t offset = 0; offset < bytes.size(); ++offset) {
    for (int value = 0; value < 256; value += kStep) {
      std::string damaged = bytes;
      damaged[offset] = static_cast<char>(value);
      check(damaged, std::to_string(offset) + " " + std::to_string(value));
    }
  }
}

}  // namespace
}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
