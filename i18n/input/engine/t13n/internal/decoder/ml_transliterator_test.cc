// Tests of MLTransliterator: the segment lattice over a small segment-mappings
// table (testdata/ml_segment_mappings.textproto, encoded at build time), the
// pruning of score tables, the dictionary boost over a word dictionary
// assembled from testdata/ml_words.tsv, the ranking with a table of cases,
// and the whole Transliterate path. Where scores tie, only sets are checked.

#include "i18n/input/engine/t13n/internal/decoder/ml_transliterator.h"

#include <math.h>
#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "gtest/gtest.h"
#include "i18n/input/engine/t13n/internal/models/lang_alphabet.h"
#include "i18n/input/engine/t13n/internal/models/segment_mappings_reader.h"
#include "i18n/input/engine/t13n/internal/models/soundexer.h"
#include "i18n/input/engine/t13n/internal/models/word_dictionary_reader.h"
#include "i18n/input/engine/t13n/proto/alphabet.pb.h"
#include "i18n/input/engine/t13n/proto/segment_mappings.pb.h"
#include "i18n/input/engine/t13n/proto/soundex_rule.pb.h"
#include "testing/file_bytes.h"
#include "testing/word_dictionary_image.h"

namespace i18n_input {
namespace engine {
namespace t13n {
namespace {

typedef MLTransliterator::ScoreTable ScoreTable;
typedef MLTransliterator::SuffixMemo SuffixMemo;
typedef MLTransliterator::T13NCandidate Candidate;
typedef std::map<std::string, float> SortedTable;

std::string TestFile(const std::string& name) {
  return std::string(NORVEX_DECODER_TESTDATA_DIR) + "/" + name;
}

template <typename Message>
Message ReadMessage(const std::string& name) {
  Message message;
  const std::string bytes = testing_support::ReadFileBytes(TestFile(name));
  EXPECT_FALSE(bytes.empty()) << name;
  EXPECT_TRUE(message.ParseFromString(bytes)) << name;
  return message;
}

// The word-dictionary image of ml_words.tsv.
std::string BuildWordDictionaryImage() {
  std::ifstream in(std::string(NORVEX_DECODER_SOURCE_TESTDATA_DIR) +
                   "/ml_words.tsv");
  EXPECT_TRUE(in.good());
  testing_support::WordScoreList words;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    words.push_back(
        std::make_pair(line.substr(0, tab), atoi(line.c_str() + tab + 1)));
  }
  std::string image;
  EXPECT_TRUE(testing_support::BuildWordDictionaryImage(words, &image));
  return image;
}

// The models, loaded once for all tests.
struct Models {
  Models() {
    EXPECT_TRUE(source.LoadFromAlphabet(
        ReadMessage<Alphabet>("ml_latin_alphabet.bin")));
    const Alphabet target_proto = ReadMessage<Alphabet>("ml_target_alphabet.bin");
    EXPECT_TRUE(target.LoadFromAlphabet(target_proto));
    // The same alphabet without its vowel suppressor label.
    Alphabet plain = target_proto;
    for (int i = 0; i < plain.character_size(); ++i) {
      plain.mutable_character(i)->clear_label();
    }
    EXPECT_TRUE(target_without_virama.LoadFromAlphabet(plain));
    mappings.LoadFromSegmentMappingsTableProto(
        ReadMessage<SegmentMappingsTableProto>("ml_segment_mappings.bin"));
    soundexer.LoadFromSoundexRuleProto(
        ReadMessage<SoundexRuleProto>("ml_soundex.bin"));
    dictionary_image = BuildWordDictionaryImage();
    EXPECT_TRUE(dictionary.LoadFromArray(
        reinterpret_cast<const unsigned char*>(dictionary_image.data()),
        static_cast<unsigned int>(dictionary_image.size())));
  }

  LangAlphabet source;
  LangAlphabet target;
  LangAlphabet target_without_virama;
  SegmentMappingsReader mappings;
  Soundexer soundexer;
  std::string dictionary_image;  // read in place by `dictionary`
  WordDictionaryReader dictionary;
};

class MLTransliteratorTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { models_ = new Models; }
  static void TearDownTestSuite() {
    delete models_;
    models_ = nullptr;
  }

  MLTransliteratorTest()
      : full_(&models_->source, &models_->target, &models_->mappings,
              &models_->soundexer, &models_->dictionary),
        bare_(&models_->source, &models_->target, &models_->mappings, nullptr,
              nullptr) {}

  // The lattice's table for `word`, with the memo's tables deleted.
  static SortedTable Lattice(const MLTransliterator& t, const std::string& word,
                             bool at_word_start, int beam = 50,
                             std::set<std::string>* memo_keys = nullptr) {
    ScoreTable table(MLTransliterator::kTableBuckets);
    SuffixMemo memo(MLTransliterator::kTableBuckets);
    t.GenerateTransliterations(word, at_word_start, beam, &table, &memo);
    for (const auto& entry : memo) {
      if (memo_keys != nullptr) memo_keys->insert(entry.first);
      delete entry.second;
    }
    return SortedTable(table.begin(), table.end());
  }

  static Models* models_;
  MLTransliterator full_;  // soundexer and word dictionary
  MLTransliterator bare_;  // neither
};

Models* MLTransliteratorTest::models_ = nullptr;

std::string Describe(const SortedTable& table) {
  std::string s;
  for (const auto& e : table) {
    s += e.first + "=" + std::to_string(e.second) + " ";
  }
  return s;
}

std::string Describe(const std::vector<Candidate>& list) {
  std::string s;
  for (const Candidate& c : list) {
    s += c.text + "(" + std::to_string(c.score) + "," +
         std::to_string(c.raw_score) + ") ";
  }
  return s;
}

// ---------------------------------------------------------------------------
// The lattice.

TEST_F(MLTransliteratorTest, LatticeTables) {
  // Expected scores are spelled out in the lattice's float arithmetic.
  const float k = 0.9f;  // k -> क, weight 1
  const float a_suffix = 1.0f * 0.5f;  // SUFFIX a, 1 byte x 1.0
  const float an = 0.5f * 1.0f;  // "an": SIMPLE a x SUFFIX n
  const struct {
    const char* word;
    bool at_word_start;
    SortedTable expected;
  } kCases[] = {
      // One character: only the whole word's PREFIX and SUFFIX mappings,
      // weight 2, a multi-character target times 1.5.
      {"x", true, {{"क्स", 2.0f * 1.0f * 1.5f}, {"स", 2.0f * 0.5f}}},
      {"x", false, {}},
      {"k", true, {}},
      {"", true, {}},
      // SIMPLE k x SUFFIX a.
      {"ka", true, {{"का", k * a_suffix}}},
      // Two segmentations of one text add up: k|an and ka|n (का has two
      // characters: 1.5 times).
      {"kan", true, {{"कान", k * an + 0.5f * 1.5f * 1.0f}}},
      // A suffix's SUFFIX mapping is weighted by its byte length (2 x 0.5).
      {"kaa", true, {{"का", k * (2.0f * 0.5f)},
                     {"काा", k * (0.5f * 0.5f) + 0.5f * 1.5f * a_suffix}}},
      // Consonants meet on both sides: the conjunct form too, times 1.5.
      {"kn", true, {{"कन", k * 1.0f}, {"क्न", k * 1.0f * 1.5f}}},
      // Only the target that ends in a consonant gets a conjunct form.
      {"khn", true, {{"खन", 0.5f}, {"ख्न", 0.5f * 1.5f},
                     {"खान", 0.5f * 1.5f}}},
      // A multi-character target segment counts 1.5 times.
      {"ksha", true, {{"क्षा", 1.0f * 1.5f * a_suffix}}},
      // A PREFIX mapping counts at the start of a word only.
      {"ga", true, {{"गा", 0.5f * a_suffix}}},
      {"ga", false, {}},
      {"aga", true, {}},
      // A whole-word mapping to the empty text stays in the table.
      {"ta", true, {{"", 2.0f}, {"ता", 1.0f * a_suffix}}},
      // A zero probability keeps its entry.
      {"ra", true, {{"रा", 0.0f}}},
      // Bytes that start no mapping, and a truncated character.
      {"q\xff", true, {}},
      {"k\xe0", true, {}},
  };
  for (const auto& c : kCases) {
    const SortedTable got = Lattice(full_, c.word, c.at_word_start);
    EXPECT_EQ(c.expected, got)
        << c.word << " " << c.at_word_start << ": " << Describe(got);
  }
}

TEST_F(MLTransliteratorTest, LatticeWithoutVowelSuppressor) {
  MLTransliterator t(&models_->source, &models_->target_without_virama,
                     &models_->mappings, nullptr, nullptr);
  const SortedTable expected = {{"कन", 0.9f}};
  EXPECT_EQ(expected, Lattice(t, "kn", true));
}

TEST_F(MLTransliteratorTest, MemoHoldsEachVisitedSuffixOnce) {
  std::set<std::string> keys;
  Lattice(full_, "kan", true, 50, &keys);
  // "an" after k, "n" after ka and after a (stored once); "a" never follows
  // a mapped prefix.
  EXPECT_EQ((std::set<std::string>{"an", "n"}), keys);

  // A memo filled before is used as it stands.
  ScoreTable table(MLTransliterator::kTableBuckets);
  SuffixMemo memo(MLTransliterator::kTableBuckets);
  memo["a"] = new ScoreTable(MLTransliterator::kTableBuckets);
  (*memo["a"])["Y"] = 2.0f;
  full_.GenerateTransliterations("ka", true, 50, &table, &memo);
  EXPECT_EQ((SortedTable{{"कY", 0.9f * 2.0f}}),
            SortedTable(table.begin(), table.end()));
  for (const auto& entry : memo) delete entry.second;
}

TEST_F(MLTransliteratorTest, SuffixTablesArePrunedToTheBeam) {
  // "kz": 12 endings of z, each also in conjunct form. The top-level table
  // is not pruned; the suffix table of z is.
  const SortedTable wide = Lattice(full_, "kz", true, 50);
  EXPECT_EQ(24u, wide.size()) << Describe(wide);
  const SortedTable narrow = Lattice(full_, "kz", true, 10);
  EXPECT_EQ(20u, narrow.size()) << Describe(narrow);
  for (const char* dropped : {"कढ", "क्ढ", "कह", "क्ह"}) {
    EXPECT_EQ(1u, wide.count(dropped)) << dropped;
    EXPECT_EQ(0u, narrow.count(dropped)) << dropped;
  }
  for (const auto& e : narrow) {
    ASSERT_EQ(1u, wide.count(e.first)) << e.first;
    EXPECT_EQ(wide.at(e.first), e.second) << e.first;
  }
}

TEST_F(MLTransliteratorTest, GetSegmentMappings) {
  const auto& tables = models_->mappings.mapping_tables();
  const SegmentMappings* m =
      full_.GetSegmentMappings("k", tables[SegmentMappingsProto::SIMPLE]);
  ASSERT_TRUE(m != nullptr);
  ASSERT_EQ(1u, m->target_mappings.size());
  EXPECT_EQ("क", m->target_mappings[0].segment);
  EXPECT_TRUE(full_.GetSegmentMappings(
                  "k", tables[SegmentMappingsProto::PREFIX]) == nullptr);
  EXPECT_TRUE(full_.GetSegmentMappings(
                  "", tables[SegmentMappingsProto::SIMPLE]) == nullptr);
}

TEST_F(MLTransliteratorTest, UpdateScoresForTargetSegments) {
  ScoreTable table(MLTransliterator::kTableBuckets);
  table["क"] = 1.0f;
  const std::vector<TargetMapping> mappings = {
      {"क", 0.5f}, {"क्ष", 0.5f}, {"", 0.25f}, {"क", 0.125f}};
  for (SegmentMappingsProto_SegmentType type :
       {SegmentMappingsProto::SIMPLE, SegmentMappingsProto::SUFFIX}) {
    ScoreTable out = table;
    full_.UpdateScoresForTargetSegments(mappings, &out, 2.0f, type);
    const SortedTable expected = {
        {"क", 1.0f + 2.0f * 0.5f + 2.0f * 0.125f},
        {"क्ष", 2.0f * 0.5f * 1.5f},
        {"", 2.0f * 0.25f}};
    EXPECT_EQ(expected, SortedTable(out.begin(), out.end())) << type;
  }
}

TEST_F(MLTransliteratorTest, ViramaCombination) {
  const struct {
    const char* target_prefix;
    const char* target_suffix;
    const char* source_prefix;
    const char* source_suffix;
    bool possible;
  } kCases[] = {
      {"क", "न", "k", "n", true},
      {"का", "न", "k", "n", false},   // target prefix ends in a sign
      {"क", "ान", "k", "n", false},   // target suffix starts with a sign
      {"क", "न", "ka", "n", false},   // source prefix ends in a vowel
      {"क", "न", "k", "an", false},   // source suffix starts with a vowel
      {"कम", "नक", "tk", "nt", true},  // only the meeting characters count
      {"", "न", "k", "n", false},
      {"क", "", "k", "n", false},
      {"क", "न", "", "n", false},
      {"क", "न", "k", "", false},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(c.possible,
              full_.IsViramaCombinationPossible(c.target_prefix, c.target_suffix,
                                                c.source_prefix,
                                                c.source_suffix))
        << c.target_prefix << "|" << c.target_suffix << " " << c.source_prefix
        << "|" << c.source_suffix;
    ScoreTable out(MLTransliterator::kTableBuckets);
    out[std::string(c.target_prefix) + "्" + c.target_suffix] = 1.0f;
    full_.InsertViramaCombinedVariant(c.target_prefix, c.target_suffix,
                                      c.source_prefix, c.source_suffix, 2.0f,
                                      &out);
    EXPECT_EQ(c.possible ? 4.0f : 1.0f,
              out[std::string(c.target_prefix) + "्" + c.target_suffix]);
    EXPECT_EQ(1u, out.size());
  }
  MLTransliterator t(&models_->source, &models_->target_without_virama,
                     &models_->mappings, nullptr, nullptr);
  EXPECT_FALSE(t.IsViramaCombinationPossible("क", "न", "k", "n"));
}

// ---------------------------------------------------------------------------
// Pruning.

ScoreTable MakeTable(const std::vector<float>& scores) {
  ScoreTable table(MLTransliterator::kTableBuckets);
  for (size_t i = 0; i < scores.size(); ++i) {
    table["w" + std::to_string(i)] = scores[i];
  }
  return table;
}

TEST_F(MLTransliteratorTest, PruneKeepsAllAboveAndFillsWithTies) {
  // 45 distinct scores above 5.0, then 15 entries tied at 5.0: the 50th and
  // 51st best are equal.
  std::vector<float> scores;
  for (int i = 0; i < 45; ++i) scores.push_back(10.0f + i);
  for (int i = 0; i < 15; ++i) scores.push_back(5.0f);
  ScoreTable table = MakeTable(scores);
  full_.PruneHashMap(&table, 50);
  ASSERT_EQ(50u, table.size());
  int tied = 0;
  for (int i = 0; i < 45; ++i) {
    EXPECT_EQ(1u, table.count("w" + std::to_string(i))) << i;
  }
  for (const auto& e : table) {
    EXPECT_EQ(scores[atoi(e.first.c_str() + 1)], e.second);
    if (e.second == 5.0f) ++tied;
  }
  EXPECT_EQ(5, tied);
}

TEST_F(MLTransliteratorTest, PruneSizes) {
  const std::vector<float> scores = {3.0f, 1.0f, 2.0f, 2.0f, 0.5f};
  const struct {
    int n;
    size_t size;
    float min_kept;
  } kCases[] = {
      {-1, 5, 0.5f}, {-100, 5, 0.5f}, {100, 5, 0.5f}, {5, 5, 0.5f},
      {4, 4, 1.0f},  {3, 3, 2.0f},    {2, 2, 2.0f},   {1, 1, 3.0f},
      // No n-th best score: nothing stays.
      {0, 0, 0.0f},
  };
  for (const auto& c : kCases) {
    ScoreTable table = MakeTable(scores);
    full_.PruneHashMap(&table, c.n);
    EXPECT_EQ(c.size, table.size()) << c.n;
    for (const auto& e : table) EXPECT_GE(e.second, c.min_kept) << c.n;
  }
}

TEST_F(MLTransliteratorTest, PruneAgainstReference) {
  // Random tables with many ties: the kept entries are every entry above
  // the n-th best score plus tied ones up to n.
  unsigned seed = 12345;
  for (int round = 0; round < 200; ++round) {
    seed = seed * 1103515245u + 12345u;
    const size_t size = 1 + (seed >> 16) % 40;
    std::vector<float> scores;
    for (size_t i = 0; i < size; ++i) {
      seed = seed * 1103515245u + 12345u;
      scores.push_back(static_cast<float>((seed >> 16) % 6));
    }
    seed = seed * 1103515245u + 12345u;
    const int n = 1 + static_cast<int>((seed >> 16) % 45);
    ScoreTable table = MakeTable(scores);
    full_.PruneHashMap(&table, n);
    std::vector<float> sorted = scores;
    std::sort(sorted.begin(), sorted.end(), std::greater<float>());
    if (size <= static_cast<size_t>(n)) {
      EXPECT_EQ(size, table.size());
      continue;
    }
    const float threshold = sorted[n - 1];
    EXPECT_EQ(static_cast<size_t>(n), table.size());
    size_t above = 0;
    for (float s : scores) above += s > threshold;
    size_t kept_above = 0;
    for (const auto& e : table) {
      EXPECT_GE(e.second, threshold);
      kept_above += e.second > threshold;
    }
    EXPECT_EQ(above, kept_above);
  }
}

TEST_F(MLTransliteratorTest, PruneRanksNaNLowest) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  ScoreTable table = MakeTable({nan, 1.0f, nan, 2.0f});
  full_.PruneHashMap(&table, 2);
  EXPECT_EQ((SortedTable{{"w1", 1.0f}, {"w3", 2.0f}}),
            SortedTable(table.begin(), table.end()));
  table = MakeTable({nan, nan, nan});
  full_.PruneHashMap(&table, 2);
  EXPECT_EQ(2u, table.size());
}

TEST_F(MLTransliteratorTest, PopulateDividesByByteLength) {
  ScoreTable table(MLTransliterator::kTableBuckets);
  table["का"] = 0.45f;  // 6 bytes
  table["a"] = 2.0f;
  table[""] = 5.0f;  // no word: skipped
  std::vector<Candidate> out(1);
  out[0].text = "before";
  full_.PopulateTransliterationCandidates(table, &out);
  ASSERT_EQ(3u, out.size());
  EXPECT_EQ("before", out[0].text);
  std::map<std::string, std::pair<float, float> > got;
  for (size_t i = 1; i < out.size(); ++i) {
    got[out[i].text] = std::make_pair(out[i].score, out[i].raw_score);
  }
  const std::map<std::string, std::pair<float, float> > expected = {
      {"का", {0.45f / 6.0f, 0.45f / 6.0f}}, {"a", {2.0f, 2.0f}}};
  EXPECT_EQ(expected, got);
}

// ---------------------------------------------------------------------------
// Dictionary boost.

std::vector<Candidate> List(
    const std::vector<std::pair<std::string, float> >& entries) {
  std::vector<Candidate> list;
  for (const auto& e : entries) {
    Candidate c;
    c.text = e.first;
    c.score = e.second;
    c.raw_score = -1.0f;  // shows whether raw_score was written
    list.push_back(c);
  }
  return list;
}

TEST_F(MLTransliteratorTest, BoostDictionaryWords) {
  typedef std::vector<std::pair<std::string, float> > Entries;
  const struct {
    const char* name;
    Entries input;
    Entries expected;
  } kCases[] = {
      {"word", {{"कान", 0.5f}}, {{"कान", 0.5f * 30.0f}}},
      {"normalised form", {{"काँ", 0.5f}}, {{"कां", 0.5f * 7.0f}}},
      // A prefix of कमल (40) and कमर (8): (40 >> 1) + (8 >> 1) = 24.
      {"prefix mass", {{"कम", 0.5f}}, {{"कम", 0.5f * 24.0f}}},
      {"miss", {{"तान", 0.5f}}, {{"तान", 0.5f}}},
      {"below 0.001", {{"कान", 0.0005f}}, {{"कान", 0.0005f}}},
      {"stops at the first low score",
       {{"तान", 0.5f}, {"कान", 0.0005f}, {"कमल", 0.5f}},
       {{"तान", 0.5f}, {"कान", 0.0005f}, {"कमल", 0.5f}}},
      {"misses do not count",
       {{"तान", 0.5f}, {"कमल", 0.25f}},
       {{"तान", 0.5f}, {"कमल", 0.25f * 40.0f}}},
      {"empty", {}, {}},
  };
  for (const auto& c : kCases) {
    std::vector<Candidate> list = List(c.input);
    full_.BoostDictionaryWords(&list);
    EXPECT_EQ(List(c.expected).size(), list.size()) << c.name;
    const std::vector<Candidate> expected = List(c.expected);
    for (size_t i = 0; i < list.size() && i < expected.size(); ++i) {
      EXPECT_EQ(expected[i].text, list[i].text) << c.name << " " << i;
      EXPECT_EQ(expected[i].score, list[i].score) << c.name << " " << i;
      EXPECT_EQ(-1.0f, list[i].raw_score) << c.name << " " << i;
    }
    // Without a word dictionary nothing changes.
    std::vector<Candidate> unboosted = List(c.input);
    bare_.BoostDictionaryWords(&unboosted);
    for (size_t i = 0; i < unboosted.size(); ++i) {
      EXPECT_EQ(c.input[i].first, unboosted[i].text) << c.name;
      EXPECT_EQ(c.input[i].second, unboosted[i].score) << c.name;
    }
  }
}

TEST_F(MLTransliteratorTest, BoostStopsAfterTwentyBoostedCandidates) {
  std::vector<std::pair<std::string, float> > entries;
  for (int i = 0; i < 25; ++i) {
    entries.push_back(std::make_pair(i % 2 ? "तान" : "कान", 1.0f));
  }
  std::vector<Candidate> list = List(entries);
  full_.BoostDictionaryWords(&list);
  int boosted = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    const bool expect_boost = i % 2 == 0 && boosted < 20;
    EXPECT_EQ(expect_boost ? 30.0f : 1.0f, list[i].score) << i;
    boosted += expect_boost;
  }
  EXPECT_EQ(13, boosted);  // all 13 dictionary words fit in 20

  list = List(std::vector<std::pair<std::string, float> >(25, {"कान", 1.0f}));
  full_.BoostDictionaryWords(&list);
  for (size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(i < 20 ? 30.0f : 1.0f, list[i].score) << i;
  }
}

// ---------------------------------------------------------------------------
// Ranking.

TEST_F(MLTransliteratorTest, IsValidTransliteration) {
  const struct {
    const char* source;
    const char* target;
    bool strict_full;  // with the soundexer
    bool loose;
  } kCases[] = {
      {"kan", "कान", true, true},
      {"kan", "तान", false, true},   // valid, sounds different
      {"kan", "ाक", false, false},   // starts with a vowel sign
      {"kan", "kan", false, false},  // not of the script
      {"kan", "", false, false},
      // More than 20 characters: the soundex test passes.
      {"kakakakakakakakakakak", "तान", true, true},
      {"kakakakakakakakakaka", "तान", false, true},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(c.strict_full, full_.IsValidTransliteration(c.source, c.target,
                                                           true))
        << c.source << " " << c.target;
    EXPECT_EQ(c.loose, full_.IsValidTransliteration(c.source, c.target, false))
        << c.source << " " << c.target;
    // Without a soundexer the strict test is the validity test.
    EXPECT_EQ(c.loose, bare_.IsValidTransliteration(c.source, c.target, true))
        << c.source << " " << c.target;
  }
  EXPECT_TRUE(bare_.IsSoundexMatch("kan", "तान"));
  EXPECT_FALSE(full_.IsSoundexMatch("kan", "तान"));
  EXPECT_TRUE(full_.IsSoundexMatch("kan", "कान"));
}

struct Ranked {
  std::string text;
  float score;
  float raw_score;
  bool operator==(const Ranked& o) const {
    return text == o.text && score == o.score && raw_score == o.raw_score;
  }
};

std::ostream& operator<<(std::ostream& os, const Ranked& r) {
  return os << r.text << "(" << r.score << "," << r.raw_score << ")";
}

TEST_F(MLTransliteratorTest, RankTransliterationResults) {
  typedef std::vector<std::pair<std::string, float> > Entries;
  // Ten valid candidates that do not sound like "kan", then कान.
  Entries late_match(10, {"तान", 2.0f});
  late_match.push_back({"कान", 1.0f});
  // Thirty invalid candidates, then a valid one.
  Entries beyond_fill(30, {"ाक", 2.0f});
  beyond_fill.push_back({"तान", 1.0f});

  const struct {
    const char* name;
    Entries input;
    int n;
    std::vector<Ranked> expected;
  } kCases[] = {
      // The soundex-confirmed candidate leads; it scores below the second,
      // so it takes the second's score + 1.0 (raw_score keeps its own).
      {"first choice", {{"तान", 3.0f}, {"कान", 2.0f}, {"मान", 1.0f}}, 5,
       {{"कान", 4.0f, 2.0f}, {"तान", 3.0f, 3.0f}, {"मान", 1.0f, 1.0f}}},
      {"2.0 before 5.0", {{"कान", 2.0f}, {"तान", 5.0f}}, 5,
       {{"कान", 6.0f, 2.0f}, {"तान", 5.0f, 5.0f}}},
      {"no strict match", {{"तान", 3.0f}, {"ाक", 2.0f}, {"मान", 1.0f}}, 5,
       {{"तान", 3.0f, 3.0f}, {"मान", 1.0f, 1.0f}}},
      {"none valid", {{"ाक", 3.0f}, {"kan", 2.0f}}, 5, {}},
      {"empty", {}, 5, {}},
      {"n is filled by the first choice",
       {{"तान", 3.0f}, {"कान", 2.0f}}, 1, {{"कान", 2.0f, 2.0f}}},
      {"n = 2", {{"तान", 3.0f}, {"मान", 2.5f}, {"कान", 2.0f}}, 2,
       {{"कान", 4.0f, 2.0f}, {"तान", 3.0f, 3.0f}}},
      {"n = 0", {{"तान", 3.0f}, {"कान", 2.0f}}, 0, {{"कान", 2.0f, 2.0f}}},
      {"negative n, no first choice", {{"तान", 3.0f}}, -1, {}},
      {"strict match beyond the top 10", late_match, 3,
       {{"तान", 2.0f, 2.0f}, {"तान", 2.0f, 2.0f}, {"तान", 2.0f, 2.0f}}},
      {"valid beyond the top 30", beyond_fill, 5, {}},
  };
  for (const auto& c : kCases) {
    std::vector<Candidate> list = List(c.input);
    full_.RankTransliterationResults("kan", c.n, &list);
    std::vector<Ranked> got;
    for (const Candidate& r : list) got.push_back({r.text, r.score, r.raw_score});
    EXPECT_EQ(c.expected, got) << c.name;
  }
}

// ---------------------------------------------------------------------------
// The whole path.

TEST_F(MLTransliteratorTest, TransliterateLowersRanksAndNormalises) {
  MLTransliterator::T13NOutput output;
  output.candidates = List({{"stale", 1.0f}});
  bare_.Transliterate("KAN", false, 5, &output);
  EXPECT_EQ("kan", output.source);
  ASSERT_EQ(1u, output.candidates.size()) << Describe(output.candidates);
  EXPECT_EQ("कान", output.candidates[0].text);
  EXPECT_EQ(1.0f, output.candidates[0].score);
  const float raw = (0.9f * (0.5f * 1.0f) + 0.5f * 1.5f * 1.0f) / 9.0f;
  EXPECT_EQ(raw, output.candidates[0].raw_score);

  // With the dictionary: boosted 30 times, relative to the unboosted best.
  full_.Transliterate("kan", false, 5, &output);
  ASSERT_EQ(1u, output.candidates.size());
  EXPECT_EQ(raw * 30.0f, output.candidates[0].raw_score);
  EXPECT_FLOAT_EQ(30.0f, output.candidates[0].score);
}

TEST_F(MLTransliteratorTest, TransliterateCountsAndAccuracy) {
  const struct {
    int n;
    bool low_accuracy;
    size_t size;
  } kCases[] = {
      {0, false, 5}, {-3, false, 5}, {1, false, 1}, {7, false, 7},
      {30, false, 24}, {30, true, 20},
  };
  for (const auto& c : kCases) {
    MLTransliterator::T13NOutput output;
    bare_.Transliterate("kz", c.low_accuracy, c.n, &output);
    EXPECT_EQ(c.size, output.candidates.size())
        << c.n << " " << c.low_accuracy << ": "
        << Describe(output.candidates);
    for (size_t i = 0; i < output.candidates.size(); ++i) {
      EXPECT_LE(output.candidates[i].score, output.candidates[0].score);
      if (i > 0) {
        EXPECT_LE(output.candidates[i].raw_score,
                  output.candidates[i - 1].raw_score);
      }
    }
    if (!output.candidates.empty()) {
      EXPECT_EQ(1.0f, output.candidates[0].score);
    }
  }
}

TEST_F(MLTransliteratorTest, TransliterateEdgeCases) {
  MLTransliterator::T13NOutput output;
  // Nothing found.
  for (const char* word : {"", "q", "aga", "\xff\xfe"}) {
    output.candidates = List({{"stale", 1.0f}});
    full_.Transliterate(word, false, 5, &output);
    EXPECT_TRUE(output.candidates.empty()) << word;
  }

  // A whole-word mapping to the empty text gives no candidate and does not
  // spoil the normalisation of the others.
  full_.Transliterate("ta", false, 5, &output);
  ASSERT_EQ(1u, output.candidates.size()) << Describe(output.candidates);
  EXPECT_EQ("ता", output.candidates[0].text);
  EXPECT_EQ(1.0f, output.candidates[0].score);

  // A best score of 0 leaves the scores at 0 instead of NaN.
  full_.Transliterate("ra", false, 5, &output);
  ASSERT_EQ(1u, output.candidates.size());
  EXPECT_EQ("रा", output.candidates[0].text);
  EXPECT_EQ(0.0f, output.candidates[0].score);
  EXPECT_EQ(0.0f, output.candidates[0].raw_score);
}

TEST_F(MLTransliteratorTest, LongWordsStayCheap) {
  // Forty characters (the decoder's limit) of mapped segments.
  std::string word;
  for (int i = 0; i < 20; ++i) word += i % 2 ? "ka" : "kn";
  MLTransliterator::T13NOutput output;
  full_.Transliterate(word, false, 5, &output);
  EXPECT_LE(output.candidates.size(), 5u);
  full_.Transliterate(word, true, 5, &output);
  EXPECT_LE(output.candidates.size(), 5u);
}

}  // namespace
}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
