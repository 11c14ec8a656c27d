// Tests of WordDictionaryReader: word-dictionary files assembled from
// readable word lists (character table, trie built with marisa's builder,
// score vector; testing/word_dictionary_image.h), loaded from real files;
// the score and completion queries against a slow reference over the word
// list; and loads of damaged files.

#include "i18n/input/engine/t13n/internal/models/word_dictionary_reader.h"

#include <stdint.h>
#include <stdlib.h>

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gtest/gtest.h"
#include "i18n/input/engine/lib/internal/mmap.h"
#include "i18n/input/engine/t13n/internal/storage/varint_encoding_compressor.h"
#include "testing/file_bytes.h"
#include "testing/guarded_mmap.h"
#include "testing/model_testdata.h"
#include "testing/word_dictionary_image.h"

namespace i18n_input {
namespace engine {
namespace t13n {
namespace {

using testing_support::GuardedMMap;
using testing_support::MapFileReadOnly;
using testing_support::ScratchDir;
using testing_support::WriteFileBytes;
typedef WordDictionaryReader::PrefixSuggestionEntry Entry;
typedef testing_support::WordScoreList WordList;

const int kIntMax = std::numeric_limits<int>::max();
const int kIntMin = std::numeric_limits<int>::min();

WordList ReadWordList(const std::string& name) {
  WordList words;
  EXPECT_TRUE(testing_support::ReadWordScoreList(
      std::string(NORVEX_MODELS_SOURCE_TESTDATA_DIR) + "/" + name, &words))
      << name;
  return words;
}

// A word-dictionary image and where its parts start.
struct Image {
  std::string bytes;
  size_t trie_length_offset = 0;  // the u32 T
  size_t trie_offset = 0;
  size_t scores_offset = 0;
  std::unique_ptr<VarintEncodingCompressor> compressor;  // its table
};

// Assembles the file of `words` and finds its parts. The builder makes the
// character table from the same words the same way, so the table's saved
// length is where the u32 trie length starts.
Image BuildImage(const WordList& words) {
  Image image;
  EXPECT_TRUE(testing_support::BuildWordDictionaryImage(words, &image.bytes));
  std::vector<std::string> texts;
  for (const auto& w : words) texts.push_back(w.first);
  std::vector<std::string> codes;
  image.compressor.reset(
      VarintEncodingCompressor::CreateAndBatchCompress(texts, &codes));
  if (image.compressor == nullptr) return image;
  std::string table;
  image.compressor->Save(&table);
  image.trie_length_offset = table.size();
  image.trie_offset = image.trie_length_offset + 4;
  if (image.bytes.size() < image.trie_offset) return image;
  uint32_t t = 0;
  for (int i = 0; i < 4; ++i) {
    t |= static_cast<uint32_t>(static_cast<unsigned char>(
             image.bytes[image.trie_length_offset + i]))
         << (8 * i);
  }
  image.scores_offset = image.trie_offset + t;
  return image;
}

// Loads `bytes` through the mapping factory from a real file, removed
// again once mapped.
bool LoadFromFile(const std::string& bytes, WordDictionaryReader* reader) {
  ScratchDir dir;
  const std::string path = dir.File("word_dictionary");
  EXPECT_TRUE(WriteFileBytes(path, bytes)) << path;
  return reader->LoadFromMMap(MapFileReadOnly(path));
}

// Number of UTF-8 characters: with a small table every character has a
// one-byte code, so this is also the coded length.
size_t Chars(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

bool StartsWith(const std::string& s, const std::string& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

// The slow reference of GetScore's miss path.
int64_t ReferencePrefixMass(const WordList& words, const std::string& prefix) {
  int64_t sum = 0;
  for (const auto& w : words) {
    if (!StartsWith(w.first, prefix)) continue;
    const size_t d = Chars(w.first) - Chars(prefix);
    sum += d >= 32 ? (w.second < 0 ? -1 : 0) : (w.second >> d);
  }
  return sum;
}

class WordDictionaryReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    words_ = ReadWordList("hi_words.tsv");
    ASSERT_EQ(12u, words_.size());
    image_ = BuildImage(words_);
    ASSERT_TRUE(LoadFromFile(image_.bytes, &reader_));
  }

  std::string Code(const std::string& word) {
    std::string code;
    EXPECT_TRUE(image_.compressor->Compress(word, &code)) << word;
    return code;
  }

  WordList words_;
  Image image_;
  WordDictionaryReader reader_;
};

TEST_F(WordDictionaryReaderTest, EveryWordHasItsScore) {
  EXPECT_EQ(static_cast<int>(words_.size()), reader_.num_entries());
  for (const auto& w : words_) {
    int score = 12345;
    EXPECT_TRUE(reader_.GetScore(w.first, &score)) << w.first;
    EXPECT_EQ(w.second, score) << w.first;
  }
  __gnu_cxx::hash_map<std::string, int> all;
  all["stale"] = 1;
  reader_.EnumerateWords(&all);
  EXPECT_EQ(words_.size(), all.size());
  for (const auto& w : words_) EXPECT_EQ(w.second, all[w.first]) << w.first;
}

TEST_F(WordDictionaryReaderTest, MissSumsShiftedScoresOfCompletions) {
  // कम begins कमल (40) and कमर (8), one character longer: 20 + 4.
  int score = -1;
  EXPECT_FALSE(reader_.GetScore("\xE0\xA4\x95\xE0\xA4\xAE", &score));
  EXPECT_EQ(24, score);
  const char* const kPrefixes[] = {
      "",                                  // every word
      "\xE0\xA4\xA8",                      // न
      "\xE0\xA4\xA8\xE0\xA4\xAE",          // नम
      "\xE0\xA4\xB0\xE0\xA4\xBE",          // रा
      "\xE0\xA4\x98\xE0\xA4\xB0\xE0\xA4\xB5",  // घरव: a negative score
      "\xE0\xA4\xB2",                      // ल: in the table, begins no word
  };
  for (const char* prefix : kPrefixes) {
    score = -1;
    EXPECT_FALSE(reader_.GetScore(prefix, &score)) << prefix;
    EXPECT_EQ(ReferencePrefixMass(words_, prefix), score) << prefix;
  }
}

TEST_F(WordDictionaryReaderTest, UncodableWordScoresZero) {
  const char* const kWords[] = {
      "\xE0\xA4\x95\xE0\xA4\xAE\xE0\xA4\xB2x",  // कमल + a character not in
                                                // the table
      "x",
      "\xE0\xA4",  // truncated UTF-8
  };
  for (const char* word : kWords) {
    int score = -1;
    EXPECT_FALSE(reader_.GetScore(word, &score)) << word;
    EXPECT_EQ(0, score) << word;
    std::vector<std::pair<int, std::string> > out(1);
    reader_.GetWordsScores(word, 5, &out);
    EXPECT_TRUE(out.empty()) << word;
  }
}

TEST_F(WordDictionaryReaderTest, WordsScoresOfPrefix) {
  std::vector<std::pair<int, std::string> > out(1);
  reader_.GetWordsScores("", 5, &out);
  EXPECT_TRUE(out.empty());

  // नया is a word and the prefix: only its completion comes back. Its 5
  // coded bytes are fewer than the prefix's 9 bytes plus 4: no penalty.
  reader_.GetWordsScores("\xE0\xA4\xA8\xE0\xA4\xAF\xE0\xA4\xBE", 5, &out);
  ASSERT_EQ(1u, out.size());
  EXPECT_EQ(60, out[0].first);
  EXPECT_EQ(Code("\xE0\xA4\xA8\xE0\xA4\xAF\xE0\xA4\xBE\xE0\xA4\xAA\xE0\xA4"
                 "\xA8"),
            out[0].second);

  // The best 2 of the 5 words beginning with न.
  reader_.GetWordsScores("\xE0\xA4\xA8", 2, &out);
  std::sort(out.begin(), out.end());
  ASSERT_EQ(2u, out.size());
  EXPECT_EQ(500, out[0].first);
  EXPECT_EQ(Code("\xE0\xA4\xA8\xE0\xA4\xAF\xE0\xA4\xBE"), out[0].second);
  EXPECT_EQ(1000, out[1].first);
}

TEST_F(WordDictionaryReaderTest, PrefixSearchMergesPrefixes) {
  // न and नया, where नया is also a completion of न: नया never comes back,
  // नयापन (a completion of both) once.
  const std::string kNa = "\xE0\xA4\xA8";
  const std::string kNaya = "\xE0\xA4\xA8\xE0\xA4\xAF\xE0\xA4\xBE";
  std::vector<Entry> out;
  reader_.PrefixSearch({kNa, kNaya}, 10, &out);
  std::vector<std::pair<int, std::string> > got;
  for (const Entry& e : out) got.push_back(std::make_pair(e.score, e.word));
  const std::vector<std::pair<int, std::string> > want = {
      {1000, "\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4"
             "\xE0\xA5\x87"},
      {300, "\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\x95"},
      {120, "\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xA8"},
      {60, kNaya + "\xE0\xA4\xAA\xE0\xA4\xA8"},
  };
  EXPECT_EQ(want, got);
  for (const Entry& e : out) EXPECT_EQ(kNa, e.prefix) << e.word;

  // The cut to n, over what the vector held before.
  Entry old;
  old.prefix = "p";
  old.word = "w";
  old.score = 700;
  out.assign(1, old);
  reader_.PrefixSearch({kNa}, 2, &out);
  ASSERT_EQ(2u, out.size());
  EXPECT_EQ(1000, out[0].score);
  EXPECT_EQ("w", out[1].word);
}

// Small dictionaries of ASCII words for the arithmetic of the queries.
TEST(WordDictionaryReaderArithmeticTest, LengthPenalty) {
  const WordList words = {{"abc", 5},        {"abcdefg", 900},
                          {"abcdefgh", 900}, {"abcdefghi", 900},
                          {"abcdefghij", 900}};
  const Image image = BuildImage(words);
  struct Case {
    bool penalty;
    std::map<std::string, int> want;
  };
  const Case kCases[] = {
      // d = coded length - (3 + 4): 0, 1, 2, 3.
      {true, {{"abcdefg", 900}, {"abcdefgh", 900}, {"abcdefghi", 225},
              {"abcdefghij", 100}}},
      {false, {{"abcdefg", 900}, {"abcdefgh", 900}, {"abcdefghi", 900},
               {"abcdefghij", 900}}},
  };
  for (const Case& c : kCases) {
    WordDictionaryReader::Options options;
    options.length_penalty = c.penalty;
    WordDictionaryReader reader(options);
    ASSERT_TRUE(LoadFromFile(image.bytes, &reader));
    std::vector<std::pair<int, std::string> > out;
    reader.GetWordsScores("abc", 10, &out);
    std::map<std::string, int> got;
    for (const auto& p : out) {
      std::string word;
      EXPECT_TRUE(image.compressor->Decompress(p.second, &word));
      got[word] = p.first;
    }
    EXPECT_EQ(c.want, got) << "penalty " << c.penalty;
  }
}

TEST(WordDictionaryReaderArithmeticTest, BestCompletionsAtTheCut) {
  // Many completions of few distinct scores: at the cut to n, a later key of
  // the worst kept score is still kept when its coded bytes are greater,
  // and the answer is the n greatest (score, coded key) pairs for every n.
  WordList words;
  const char kLetters[] = "pqrstuvw";
  unsigned state = 7;
  for (const char first : std::string(kLetters)) {
    for (const char second : std::string(kLetters)) {
      state = state * 1103515245u + 12345u;
      words.push_back({std::string("a") + first + second,
                       static_cast<int>((state >> 16) % 3) + 1});
    }
  }
  const Image image = BuildImage(words);
  WordDictionaryReader::Options options;
  options.length_penalty = false;
  WordDictionaryReader reader(options);
  ASSERT_TRUE(LoadFromFile(image.bytes, &reader));

  std::vector<std::pair<int, std::string> > all;
  for (const auto& w : words) {
    std::string coded;
    ASSERT_TRUE(image.compressor->Compress(w.first, &coded));
    all.push_back(std::make_pair(w.second, coded));
  }
  std::sort(all.rbegin(), all.rend());
  for (size_t n = 1; n <= all.size(); n += 5) {
    std::vector<std::pair<int, std::string> > out;
    reader.GetWordsScores("a", static_cast<int>(n), &out);
    std::sort(out.rbegin(), out.rend());
    const std::vector<std::pair<int, std::string> > want(all.begin(),
                                                         all.begin() + n);
    EXPECT_EQ(want, out) << "n " << n;
  }
}

TEST(WordDictionaryReaderArithmeticTest, ExtremeScores) {
  const WordList words = {{"ab", kIntMax}, {"ac", kIntMax}, {"ad", kIntMax},
                          {"xb", kIntMin}, {"xc", kIntMin}, {"xd", kIntMin},
                          {"q", 3}};
  const Image image = BuildImage(words);
  WordDictionaryReader reader;
  ASSERT_TRUE(LoadFromFile(image.bytes, &reader));

  // A stored INT_MAX is reported one lower, so it is never taken for the
  // marker of a typed prefix.
  std::vector<Entry> out;
  reader.PrefixSearch({"a"}, 5, &out);
  ASSERT_EQ(3u, out.size());
  for (const Entry& e : out) EXPECT_EQ(kIntMax - 1, e.score) << e.word;

  // Former fault: three completions of half INT_MAX each summed in an int
  // wrapped to a negative mass; the sum saturates instead.
  int score = 0;
  EXPECT_FALSE(reader.GetScore("a", &score));
  EXPECT_EQ(kIntMax, score);
  EXPECT_FALSE(reader.GetScore("x", &score));
  EXPECT_EQ(kIntMin, score);
}

TEST(WordDictionaryReaderEmptyTest, EmptyRegionHasNoWords) {
  GuardedMMap* empty = new GuardedMMap("");
  WordDictionaryReader reader;
  ASSERT_TRUE(reader.LoadFromMMap(empty));
  EXPECT_EQ(0, reader.num_entries());
  int score = -1;
  EXPECT_FALSE(reader.GetScore("", &score));
  EXPECT_EQ(0, score);
  std::vector<std::pair<int, std::string> > pairs;
  reader.GetWordsScores("a", 3, &pairs);
  EXPECT_TRUE(pairs.empty());
  std::vector<Entry> out;
  reader.PrefixSearch({"a"}, 3, &out);
  EXPECT_TRUE(out.empty());
  __gnu_cxx::hash_map<std::string, int> all;
  reader.EnumerateWords(&all);
  EXPECT_TRUE(all.empty());
  EXPECT_TRUE(reader.LoadFromArray(nullptr, 0));
}

// The trie image is read in place only from an 8-byte boundary, and copied
// otherwise: at every start offset the same words have the same scores.
TEST(WordDictionaryReaderAlignmentTest, EveryStartOffsetReadsTheSameWords) {
  const WordList words = ReadWordList("hi_words.tsv");
  std::string image;
  ASSERT_TRUE(testing_support::BuildWordDictionaryImage(words, &image));
  std::vector<uint64_t> storage(image.size() / 8 + 2);
  for (size_t shift = 0; shift < 8; ++shift) {
    unsigned char* start =
        reinterpret_cast<unsigned char*>(storage.data()) + shift;
    std::copy(image.begin(), image.end(), start);
    WordDictionaryReader reader;
    ASSERT_TRUE(reader.LoadFromArray(start, image.size())) << shift;
    for (const auto& w : words) {
      int score = 0;
      EXPECT_TRUE(reader.GetScore(w.first, &score)) << shift;
      EXPECT_EQ(w.second, score) << shift;
    }
  }
}

// Damaged copies of a good file: each must fail to load, read nothing past
// the region and leave a reader that finds nothing.
class WordDictionaryReaderCorruptionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    image_ = BuildImage(ReadWordList("hi_words.tsv"));
  }

  static void ExpectLoadFails(const std::string& bytes,
                              const std::string& what) {
    WordDictionaryReader reader;
    EXPECT_FALSE(reader.LoadFromMMap(new GuardedMMap(bytes))) << what;
    EXPECT_EQ(0, reader.num_entries()) << what;
    int score = -1;
    EXPECT_FALSE(reader.GetScore("", &score)) << what;
    EXPECT_EQ(0, score) << what;
    std::vector<Entry> out;
    reader.PrefixSearch({"\xE0\xA4\xA8"}, 3, &out);
    EXPECT_TRUE(out.empty()) << what;
  }

  static void Put32(std::string* bytes, size_t offset, uint32_t v) {
    for (int i = 0; i < 4; ++i) (*bytes)[offset + i] = static_cast<char>(v >> (8 * i));
  }

  Image image_;
};

TEST_F(WordDictionaryReaderCorruptionTest, GoodImageLoadsFromGuardedRegion) {
  WordDictionaryReader reader;
  EXPECT_TRUE(reader.LoadFromMMap(new GuardedMMap(image_.bytes)));
  EXPECT_EQ(12, reader.num_entries());
}

TEST_F(WordDictionaryReaderCorruptionTest, EveryTruncationFails) {
  for (size_t size = 1; size < image_.bytes.size(); ++size) {
    ExpectLoadFails(image_.bytes.substr(0, size),
                    "truncated to " + std::to_string(size));
  }
}

TEST_F(WordDictionaryReaderCorruptionTest, DamagedLengthsFail) {
  const uint32_t t =
      static_cast<uint32_t>(image_.scores_offset - image_.trie_offset);
  const uint32_t after_length =
      static_cast<uint32_t>(image_.bytes.size() - image_.trie_offset);
  const struct {
    size_t offset;
    uint32_t value;
    const char* what;
  } kCases[] = {
      {image_.trie_length_offset, t - 1, "trie length one short"},
      {image_.trie_length_offset, t + 1, "trie length one long"},
      {image_.trie_length_offset, after_length, "trie length to the end"},
      {image_.trie_length_offset, after_length + 1, "trie length past the end"},
      {image_.trie_length_offset, 0xFFFFFFFFu, "trie length 2^32 - 1"},
      {image_.trie_length_offset, 0, "trie length 0"},
      {image_.scores_offset, 0xFFFFFFFFu, "distinct-score count huge"},
      {image_.scores_offset, 0x40000000u, "distinct-score count wraps x4"},
      {image_.trie_offset, 0, "trie magic"},
  };
  for (const auto& c : kCases) {
    std::string bytes = image_.bytes;
    Put32(&bytes, c.offset, c.value);
    ExpectLoadFails(bytes, c.what);
  }
  // A character-table count larger than the table.
  std::string bytes = image_.bytes;
  bytes[0] = static_cast<char>(0x7F);
  ExpectLoadFails(bytes, "character count");
  // An invalid varint at the start.
  ExpectLoadFails(std::string(5, '\xFF') + image_.bytes, "varint");
}

// The trie library checks the magic, the sizes of the parts of its image
// and its flags when it maps them; it does not check their contents.
TEST_F(WordDictionaryReaderCorruptionTest, DamagedTrieImageFails) {
  const size_t t = image_.scores_offset - image_.trie_offset;
  const struct {
    size_t offset;  // from the start of the trie image
    char value;
    const char* what;
  } kCases[] = {
      {0, 'w', "magic"},
      {15, 'x', "magic terminator"},
      {16, '\x01', "size of the first bit vector's units"},
      {23, '\x80', "size of the first bit vector's units, high byte"},
      {t - 1, '\xFF', "config flags"},
  };
  for (const auto& c : kCases) {
    std::string bytes = image_.bytes;
    bytes[image_.trie_offset + c.offset] ^= c.value;
    ExpectLoadFails(bytes, c.what);
  }
  // An image that fills fewer than the T bytes: the trie takes all of them,
  // so its length is no longer what it maps.
  std::string bytes = image_.bytes;
  bytes.insert(image_.scores_offset, 4, '\0');
  Put32(&bytes, image_.trie_length_offset, static_cast<uint32_t>(t + 4));
  ExpectLoadFails(bytes, "trie shorter than its length");
}

// Where the parts of the first trie level lie, from the start of the trie
// image, read from the trie library's stored layout: vectors are a u64 byte
// count, the bytes and padding to 8; a bit vector is its units, u32 bit
// count, u32 1-count, rank index, select-0 and select-1 samples.
class TrieLayout {
 public:
  explicit TrieLayout(const std::string& image) : image_(image) {
    pos_ = 16;  // the magic
    ReadLevel(true);
  }

  size_t louds_units, louds_ranks, louds_select0s, louds_select1s;
  size_t terminal_units, link_units, extras_count, tail, tail_size;
  size_t end_flag_units, end_flag_count, cache, num_l1_nodes;

 private:
  uint64_t U64() {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) {
      v = (v << 8) | static_cast<unsigned char>(image_[pos_ + i]);
    }
    pos_ += 8;
    return v;
  }
  uint32_t U32() {
    const uint32_t v = static_cast<uint32_t>(U64() & 0xFFFFFFFFu);
    pos_ -= 4;
    return v;
  }
  // Skips a vector; returns where its bytes start and their count.
  size_t Vector(size_t* bytes = nullptr) {
    const uint64_t n = U64();
    const size_t start = pos_;
    pos_ += n + (8 - n % 8) % 8;
    if (bytes != nullptr) *bytes = n;
    return start;
  }
  // Skips a bit vector; returns its 1-count.
  uint32_t BitVector(size_t* units, size_t* ranks = nullptr,
                     size_t* select0s = nullptr, size_t* select1s = nullptr,
                     uint32_t* size = nullptr) {
    *units = Vector();
    const uint32_t bits = U32();
    if (size != nullptr) *size = bits;
    const uint32_t ones = U32();
    const size_t r = Vector(), s0 = Vector(), s1 = Vector();
    if (ranks != nullptr) *ranks = r;
    if (select0s != nullptr) *select0s = s0;
    if (select1s != nullptr) *select1s = s1;
    return ones;
  }
  void ReadLevel(bool first) {
    size_t units, lu, lr, ls0, ls1, tu, linku, eu, t, ts, cu;
    uint32_t end_bits = 0;
    BitVector(&lu, &lr, &ls0, &ls1);
    BitVector(&tu);
    const uint32_t links = BitVector(&linku);
    Vector();            // bases
    Vector();            // extras' units
    U32();               // value width
    U32();               // mask
    const size_t count = pos_;
    U64();
    t = Vector(&ts);
    BitVector(&eu, nullptr, nullptr, nullptr, &end_bits);
    if (links != 0 && ts == 0) ReadLevel(false);
    cu = Vector();
    const size_t l1 = pos_;
    pos_ += 8;           // root children, config flags
    if (!first) return;
    (void)units;
    louds_units = lu, louds_ranks = lr, louds_select0s = ls0;
    louds_select1s = ls1, terminal_units = tu, link_units = linku;
    extras_count = count, tail = t, tail_size = ts, end_flag_units = eu;
    end_flag_count = end_bits, cache = cu, num_l1_nodes = l1;
  }

  const std::string& image_;
  size_t pos_ = 0;
};

// Damage inside the parts that the trie library maps without looking at:
// each of these would make a search read out of bounds or loop.
TEST_F(WordDictionaryReaderCorruptionTest, DamagedTrieContentsFail) {
  const std::string trie = image_.bytes.substr(
      image_.trie_offset, image_.scores_offset - image_.trie_offset);
  const TrieLayout at(trie);
  // The byte and bit of the last string terminator of the tail: its NUL, or
  // its last end flag.
  const size_t last_end = at.end_flag_count == 0
                              ? at.tail + at.tail_size - 1
                              : at.end_flag_units + (at.end_flag_count - 1) / 8;
  const char last_end_bit = at.end_flag_count == 0
                                ? '\x01'
                                : static_cast<char>(
                                      1 << ((at.end_flag_count - 1) % 8));
  const struct {
    size_t offset;  // from the start of the trie image
    char mask;      // xor-ed into the byte
    const char* what;
  } kCases[] = {
      {at.louds_units, '\x04', "a LOUDS bit"},
      {at.louds_units, '\x06', "two LOUDS bits, the 1-count kept"},
      {at.louds_units + 1, '\x01', "a LOUDS bit, second byte"},
      {at.louds_ranks, '\x01', "the first rank entry's count"},
      {at.louds_ranks + 4, '\x01', "a relative rank"},
      {at.louds_ranks + 12, '\x01', "the total rank"},
      {at.louds_select0s, '\x01', "a select-0 sample"},
      {at.louds_select1s + 4, '\x01', "the last select-1 sample"},
      {at.terminal_units, '\x02', "a terminal flag"},
      {at.link_units, '\x02', "a link flag"},
      {at.link_units, '\x06', "two link flags"},
      {at.extras_count, '\x01', "the count of link extras"},
      {last_end, last_end_bit, "the tail's last terminator"},
      {at.cache + 7, '\x80', "a cache entry's child"},
      {at.cache + 3, '\x80', "a cache entry's parent"},
      {at.num_l1_nodes, '\x01', "the number of root children"},
  };
  for (const auto& c : kCases) {
    ASSERT_LT(c.offset, trie.size()) << c.what;
    std::string bytes = image_.bytes;
    bytes[image_.trie_offset + c.offset] ^= c.mask;
    ExpectLoadFails(bytes, c.what);
  }
}

// Every single-bit and every whole-byte damage of the trie image, loaded
// from a region that ends at an inaccessible page: what loads answers every
// query within the region and without looping.
TEST_F(WordDictionaryReaderCorruptionTest, WhatLoadsAfterTrieDamageIsSafe) {
  const WordList words = ReadWordList("hi_words.tsv");
  std::vector<std::string> prefixes;
  for (const auto& w : words) prefixes.push_back(w.first.substr(0, 3));
  size_t loaded = 0, damaged = 0;
  for (size_t i = image_.trie_offset; i < image_.scores_offset; ++i) {
    for (int mask : {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80, 0xFF}) {
      std::string bytes = image_.bytes;
      bytes[i] = static_cast<char>(bytes[i] ^ mask);
      ++damaged;
      WordDictionaryReader reader;
      if (!reader.LoadFromMMap(new GuardedMMap(bytes))) continue;
      ++loaded;
      ASSERT_LE(reader.num_entries(), static_cast<int>(words.size()));
      __gnu_cxx::hash_map<std::string, int> all;
      reader.EnumerateWords(&all);
      ASSERT_LE(all.size(), words.size());
      int score = 0;
      for (const auto& w : words) reader.GetScore(w.first, &score);
      reader.GetScore("", &score);
      std::vector<Entry> out;
      reader.PrefixSearch(prefixes, 5, &out);
      ASSERT_LE(out.size(), 5u);
    }
  }
  // Labels, tail bytes, unused cache entries and padding may change.
  EXPECT_GT(loaded, 0u);
  EXPECT_LT(loaded, damaged / 2);
}

}  // namespace
}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
