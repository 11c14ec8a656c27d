// Tests of WordDictionaryMemo: under a scope, every answer of the word
// dictionary (masses, completion lists in their order, prefix searches) is
// the one the trie walk gives, over the prefixes of words of the 50,000-word
// benchmark dictionary; the reader really answers from the records; a full
// memo records nothing more; scopes nest and close.

#include "i18n/input/engine/t13n/internal/models/word_dictionary_memo.h"

#include <stddef.h>
#include <stdint.h>

#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "gtest/gtest.h"
#include "i18n/input/engine/t13n/internal/models/word_dictionary_reader.h"
#include "i18n/input/engine/t13n/internal/storage/varint_encoding_compressor.h"
#include "testing/file_bytes.h"

namespace i18n_input {
namespace engine {
namespace t13n {
namespace {

const char kDictionary[] = NORVEX_BENCH_WORDS_DIR "/word_dictionary_50000.bin";
const char kWords[] = NORVEX_BENCH_WORDS_DIR "/words_50000.tsv";

// Every answer the dictionary gives about one text.
struct Answers {
  bool found = false;
  int score = 0;
  std::vector<std::pair<int, std::string> > best1;
  std::vector<std::pair<int, std::string> > best5;
  bool found_again = false;
  int score_again = 0;
  std::vector<std::string> search;  // "prefix|word|score"

  bool operator==(const Answers& o) const {
    return found == o.found && score == o.score && best1 == o.best1 &&
           best5 == o.best5 && found_again == o.found_again &&
           score_again == o.score_again && search == o.search;
  }
};

// The questions of a decode, in its order: the boost's score, the
// completions of the same text, the score again, a prefix search over the
// text and its first character.
Answers Ask(const WordDictionaryReader& reader, const std::string& text) {
  Answers a;
  a.found = reader.GetScore(text, &a.score);
  reader.GetWordsScores(text, 1, &a.best1);
  reader.GetWordsScores(text, 5, &a.best5);
  a.found_again = reader.GetScore(text, &a.score_again);
  std::vector<WordDictionaryReader::PrefixSuggestionEntry> entries;
  const size_t first = text.empty() ? 0 : (text[0] & 0x80 ? 3 : 1);
  reader.PrefixSearch({text, text.substr(0, first)}, 3, &entries);
  for (const auto& e : entries) {
    a.search.push_back(e.prefix + "|" + e.word + "|" +
                       std::to_string(e.score));
  }
  return a;
}

// Groups of texts asked under one scope each. Every 80th word of the list
// (one "word<TAB>score" a line), each cut after every character, and with a
// virama added (mostly not a word, often a prefix of some). First, the
// empty text, whose walk stops at the 20,000-key cap and so must not answer
// for longer prefixes, then the first characters of those words.
std::vector<std::vector<std::string> > Workload() {
  std::vector<std::vector<std::string> > out(1, std::vector<std::string>(1));
  std::set<std::string> firsts;
  std::ifstream in(kWords);
  std::string line;
  for (int i = 0; std::getline(in, line); ++i) {
    if (i % 80 != 0) continue;
    const std::string word = line.substr(0, line.find('\t'));
    std::vector<std::string> texts;
    for (size_t end = 1; end <= word.size(); ++end) {
      if (end == word.size() ||
          (static_cast<unsigned char>(word[end]) & 0xC0) != 0x80) {
        texts.push_back(word.substr(0, end));
      }
    }
    texts.push_back(word + "\xE0\xA5\x8D");
    if (firsts.insert(texts[0]).second) out[0].push_back(texts[0]);
    out.push_back(texts);
  }
  return out;
}

class WordDictionaryMemoTest : public testing::Test {
 protected:
  void SetUp() override {
    bytes_ = testing_support::ReadFileBytes(kDictionary);
    ASSERT_FALSE(bytes_.empty()) << kDictionary;
    ASSERT_TRUE(reader_.LoadFromArray(
        reinterpret_cast<const unsigned char*>(bytes_.data()),
        static_cast<unsigned int>(bytes_.size())));
  }

  // The first text of the workload that is no word but begins some, and
  // its coded form.
  void FirstPrefixMass(std::string* text, std::string* key) {
    VarintEncodingCompressor table;
    ASSERT_GT(table.Load(reinterpret_cast<const unsigned char*>(bytes_.data()),
                         static_cast<unsigned int>(bytes_.size())),
              0u);
    text->clear();
    for (const auto& word : Workload()) {
      for (const std::string& t : word) {
        int v = 0;
        if (!t.empty() && !reader_.GetScore(t, &v) && v > 0) {
          *text = t;
          ASSERT_TRUE(table.Compress(*text, key));
          return;
        }
      }
    }
    FAIL() << "no prefix of the workload begins words without being one";
  }

  std::string bytes_;
  WordDictionaryReader reader_;
};

TEST_F(WordDictionaryMemoTest, AnswersUnderAScopeAreTheTrieWalks) {
  const std::vector<std::vector<std::string> > workload = Workload();
  ASSERT_GT(workload.size(), 500u);
  size_t masses = 0;
  for (const std::vector<std::string>& word : workload) {
    std::vector<Answers> plain;
    for (const std::string& text : word) plain.push_back(Ask(reader_, text));
    // One scope over all the prefixes of a word, as over a decode's
    // questions.
    WordDictionaryMemo::Scope scope;
    for (size_t i = 0; i < word.size(); ++i) {
      const Answers memo = Ask(reader_, word[i]);
      EXPECT_TRUE(memo == plain[i]) << "text \"" << word[i] << "\"";
      if (!plain[i].found && plain[i].score > 0) ++masses;
    }
  }
  // The workload walks many prefixes that are not words.
  EXPECT_GT(masses, 250u);
}

TEST_F(WordDictionaryMemoTest, ScoresComeFromTheRecordOfTheWalk) {
  std::string text;
  std::string key;
  ASSERT_NO_FATAL_FAILURE(FirstPrefixMass(&text, &key));
  int plain = 0;
  reader_.GetScore(text, &plain);

  EXPECT_EQ(nullptr, WordDictionaryMemo::Current());
  WordDictionaryMemo::Scope scope;
  WordDictionaryMemo* memo = WordDictionaryMemo::Current();
  ASSERT_NE(nullptr, memo);
  int v = 0;
  EXPECT_FALSE(reader_.GetScore(text, &v));
  EXPECT_EQ(plain, v);
  const WordDictionaryMemo::Walk* walk =
      memo->Find(&reader_, WordDictionaryReader::kMaxCompletionKeys, key);
  ASSERT_NE(nullptr, walk);
  EXPECT_TRUE(walk->completed);
  EXPECT_FALSE(walk->keys.empty());

  // A record put in its place answers instead of the trie: one key two
  // bytes longer with score 1,000 is a mass of 250.
  WordDictionaryMemo::Walk* fake =
      memo->Add(&reader_, WordDictionaryReader::kMaxCompletionKeys, key);
  fake->bytes = key + "\x01\x01";
  fake->keys.push_back(WordDictionaryMemo::Walk::Key{
      0, static_cast<uint32_t>(key.size() + 2), 1000});
  fake->completed = true;
  EXPECT_FALSE(reader_.GetScore(text, &v));
  EXPECT_EQ(250, v);
  std::vector<std::pair<int, std::string> > best;
  reader_.GetWordsScores(text, 5, &best);
  ASSERT_EQ(1u, best.size());
  EXPECT_EQ(fake->bytes, best[0].second);
}

TEST_F(WordDictionaryMemoTest, AFullMemoRecordsNoMoreWalks) {
  std::string text;
  std::string key;
  ASSERT_NO_FATAL_FAILURE(FirstPrefixMass(&text, &key));
  int plain = 0;
  reader_.GetScore(text, &plain);

  WordDictionaryMemo::Scope scope;
  WordDictionaryMemo* memo = WordDictionaryMemo::Current();
  WordDictionaryMemo::Walk* filler = memo->Add(nullptr, 1, "filler");
  ASSERT_NE(nullptr, filler);
  filler->keys.resize(WordDictionaryMemo::kMaxRecordedKeys - 1);
  EXPECT_NE(nullptr, memo->Add(nullptr, 1, "below the bound"));
  filler->keys.resize(WordDictionaryMemo::kMaxRecordedKeys);
  EXPECT_EQ(nullptr, memo->Add(nullptr, 1, "at the bound"));
  EXPECT_EQ(nullptr, memo->Find(nullptr, 1, "at the bound"));
  // The walk is made over the trie, unrecorded, with the same answer.
  int v = 0;
  EXPECT_FALSE(reader_.GetScore(text, &v));
  EXPECT_EQ(plain, v);
  EXPECT_EQ(nullptr,
            memo->Find(&reader_, WordDictionaryReader::kMaxCompletionKeys, key));
}

TEST(WordDictionaryMemoScopeTest, ScopesNestAndClose) {
  EXPECT_EQ(nullptr, WordDictionaryMemo::Current());
  {
    WordDictionaryMemo::Scope outer;
    WordDictionaryMemo* const outer_memo = WordDictionaryMemo::Current();
    ASSERT_NE(nullptr, outer_memo);
    outer_memo->Add(nullptr, 1, "k");
    {
      WordDictionaryMemo::Scope inner;
      ASSERT_NE(nullptr, WordDictionaryMemo::Current());
      EXPECT_NE(outer_memo, WordDictionaryMemo::Current());
      EXPECT_EQ(nullptr, WordDictionaryMemo::Current()->Find(nullptr, 1, "k"));
    }
    EXPECT_EQ(outer_memo, WordDictionaryMemo::Current());
    EXPECT_NE(nullptr, outer_memo->Find(nullptr, 1, "k"));
    // A walk is told apart by its dictionary, its limit and its key.
    EXPECT_EQ(nullptr, outer_memo->Find(nullptr, 2, "k"));
    EXPECT_EQ(nullptr, outer_memo->Find(nullptr, 1, "kk"));
  }
  EXPECT_EQ(nullptr, WordDictionaryMemo::Current());
}

// The coded form of `text` in the dictionary image `bytes`.
std::string Coded(const std::string& bytes, const std::string& text) {
  VarintEncodingCompressor table;
  std::string key;
  if (table.Load(reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned int>(bytes.size())) == 0 ||
      !table.Compress(text, &key)) {
    key.clear();
  }
  return key;
}

bool Load(const std::string& bytes, WordDictionaryReader* reader) {
  return reader->LoadFromArray(
      reinterpret_cast<const unsigned char*>(bytes.data()),
      static_cast<unsigned int>(bytes.size()));
}

// One result cache over the questions of many scopes, two dictionaries and
// a reader reloaded with the other one: every answer is the trie walk's of
// the dictionary loaded at the time.
TEST(WordDictionaryResultCacheTest, AnswersAreThoseOfTheLoadedDictionary) {
  const std::string large = testing_support::ReadFileBytes(kDictionary);
  const std::string small = testing_support::ReadFileBytes(
      NORVEX_BENCH_WORDS_DIR "/word_dictionary_10000.bin");
  ASSERT_FALSE(large.empty());
  ASSERT_FALSE(small.empty());
  WordDictionaryReader a;
  WordDictionaryReader b;
  ASSERT_TRUE(Load(large, &a));
  ASSERT_TRUE(Load(small, &b));
  // The first characters (large walks, most of them kept) and some longer
  // prefixes.
  const std::vector<std::vector<std::string> > workload = Workload();
  std::vector<std::string> texts = workload[0];
  for (size_t i = 1; i < workload.size(); i += 7) {
    texts.insert(texts.end(), workload[i].begin(), workload[i].end());
  }
  std::vector<Answers> plain_a;
  std::vector<Answers> plain_b;
  for (const std::string& text : texts) {
    plain_a.push_back(Ask(a, text));
    plain_b.push_back(Ask(b, text));
  }

  WordDictionaryMemo::ResultCache cache;
  WordDictionaryReader reloaded;
  const struct {
    const WordDictionaryReader* reader;
    const std::string* bytes;  // to load into `reloaded` first, or null
    const std::vector<Answers>* plain;
  } passes[] = {
      {&a, nullptr, &plain_a},       {&b, nullptr, &plain_b},
      {&a, nullptr, &plain_a},       {&reloaded, &large, &plain_a},
      {&reloaded, &small, &plain_b}, {&reloaded, &large, &plain_a},
  };
  for (size_t p = 0; p < sizeof(passes) / sizeof(passes[0]); ++p) {
    if (passes[p].bytes != nullptr) {
      ASSERT_TRUE(Load(*passes[p].bytes, &reloaded));
    }
    for (size_t i = 0; i < texts.size(); ++i) {
      WordDictionaryMemo::Scope scope(&cache);
      EXPECT_TRUE(Ask(*passes[p].reader, texts[i]) == (*passes[p].plain)[i])
          << "pass " << p << " text \"" << texts[i] << "\"";
    }
  }
  // A reset empties the reader: nothing kept for its old contents answers.
  reloaded.Reset();
  for (const std::string& text : texts) {
    const Answers none = Ask(reloaded, text);
    WordDictionaryMemo::Scope scope(&cache);
    EXPECT_TRUE(Ask(reloaded, text) == none) << "after reset: \"" << text << "\"";
  }
}

// The reader answers from the cache of its scope, for its own load only;
// once full, the cache lets its oldest entry go.
TEST(WordDictionaryResultCacheTest, KeptAnswersAreGivenForTheirLoad) {
  const std::string bytes = testing_support::ReadFileBytes(kDictionary);
  WordDictionaryReader reader;
  ASSERT_TRUE(Load(bytes, &reader));
  // A first character that is no word but begins some.
  std::string text;
  int plain = 0;
  const std::vector<std::vector<std::string> > workload = Workload();
  for (const std::string& t : workload[0]) {
    if (!t.empty() && !reader.GetScore(t, &plain) && plain > 0) {
      text = t;
      break;
    }
  }
  const std::string key = Coded(bytes, text);
  ASSERT_FALSE(key.empty());
  std::vector<std::pair<int, std::string> > plain_best;
  reader.GetWordsScores(text, 2, &plain_best);

  WordDictionaryMemo::ResultCache cache;
  const WordDictionaryMemo::ResultCache::Best fake_best = {{7, key + "\x01"}};
  cache.AddMass(reader.load_id(), key, plain + 1);
  cache.AddBest(reader.load_id(), key, 2, fake_best);
  int v = 0;
  std::vector<std::pair<int, std::string> > best;
  {
    WordDictionaryMemo::Scope scope(&cache);
    EXPECT_FALSE(reader.GetScore(text, &v));
    EXPECT_EQ(plain + 1, v);
    reader.GetWordsScores(text, 2, &best);
    EXPECT_EQ(fake_best, best);
    reader.GetWordsScores(text, 3, &best);  // another count: walked
    EXPECT_NE(fake_best, best);
  }
  {
    WordDictionaryMemo::Scope scope;  // no cache
    reader.GetScore(text, &v);
    EXPECT_EQ(plain, v);
  }
  ASSERT_TRUE(Load(bytes, &reader));  // a new load of the same bytes
  {
    WordDictionaryMemo::Scope scope(&cache);
    reader.GetScore(text, &v);
    EXPECT_EQ(plain, v);
    reader.GetWordsScores(text, 2, &best);
    EXPECT_EQ(plain_best, best);
  }


  WordDictionaryMemo::ResultCache full;
  for (size_t i = 0; i < WordDictionaryMemo::ResultCache::kMaxEntries; ++i) {
    full.AddMass(1, std::to_string(i), static_cast<int32_t>(i));
  }
  ASSERT_NE(nullptr, full.FindMass(1, "0"));
  full.AddMass(1, "last", -1);
  EXPECT_EQ(nullptr, full.FindMass(1, "0"));
  ASSERT_NE(nullptr, full.FindMass(1, "1"));
  EXPECT_EQ(1, *full.FindMass(1, "1"));
  ASSERT_NE(nullptr, full.FindMass(1, "last"));
  EXPECT_EQ(-1, *full.FindMass(1, "last"));
  EXPECT_EQ(nullptr, full.FindBest(1, "last", 1));  // a mass is no list
  const WordDictionaryMemo::ResultCache::Best longer(
      WordDictionaryMemo::ResultCache::kMaxBest + 1);
  full.AddBest(1, "longer", 100, longer);  // too long to keep
  EXPECT_EQ(nullptr, full.FindBest(1, "longer", 100));
  EXPECT_NE(nullptr, full.FindMass(1, "1"));
}

}  // namespace
}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
