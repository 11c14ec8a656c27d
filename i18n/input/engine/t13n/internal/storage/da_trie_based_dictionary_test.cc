// Tests of the trie-based dictionary: entry order, changes, compaction, the
// "DICTION" image (round trips and damaged images placed right before an
// inaccessible page) and the look-up iterators against a std::map model.

#include "i18n/input/engine/t13n/internal/storage/da_trie_based_dictionary.h"

#include <stdint.h>
#include <string.h>

#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "gtest/gtest.h"
#include "i18n/input/engine/lib/internal/memory_chunk.h"
#include "i18n/input/engine/lib/internal/phrase_table.h"
#include "i18n/input/engine/lib/internal/range_table.h"
#include "i18n/input/engine/lib/internal/section_format.h"
#include "i18n/input/engine/t13n/internal/storage/da_trie.h"
#include "testing/guarded_mmap.h"
#include "testing/resign.h"
#include "testing/string_persister.h"

namespace i18n_input {
namespace engine {
namespace t13n {
namespace {

using testing_support::GuardedMMap;
using testing_support::ResignDictionaryImage;
using testing_support::ResignUserDictionaryFile;
using testing_support::StringPersister;
using Iterator = DictionaryInterface::Iterator;

// (key, value, score) in result order.
typedef std::tuple<std::string, std::string, int> Entry;

std::unique_ptr<DATrieBasedDictionary> NewDictionary() {
  std::unique_ptr<DATrieBasedDictionary> d(
      DictionaryFactory::CreateDATrieBasedDictionary("abc", '?'));
  EXPECT_NE(nullptr, d.get());
  return d;
}

std::vector<Entry> Forward(Iterator* it) {
  std::vector<Entry> out;
  for (int guard = 0; !it->Done() && guard < 100000; ++guard) {
    out.emplace_back(it->GetKey(), it->GetValue(), it->GetScore());
    it->Next();
  }
  return out;
}

std::vector<Entry> Walk(DATrieBasedDictionary* d, const std::string& query,
                        DictionaryInterface::LookupType type) {
  std::unique_ptr<Iterator> it(d->Lookup(query, type));
  return Forward(it.get());
}

std::string ImageOf(DATrieBasedDictionary* d) {
  MemoryChunk chunk;
  const uint32_t size = d->Write(&chunk);
  EXPECT_NE(0u, size);
  return std::string(chunk.GetConstBasePointer(), chunk.GetSize());
}

// The model: key -> value -> score; its entries in result order.
typedef std::map<std::string, std::map<std::string, int>> Model;

std::vector<Entry> ModelEntries(const Model& model,
                                bool (*match)(const std::string&,
                                              const std::string&),
                                const std::string& query) {
  std::vector<Entry> out;
  for (const auto& key : model) {
    if (!match(key.first, query)) continue;
    std::vector<Entry> entries;
    for (const auto& value : key.second) {
      entries.emplace_back(key.first, value.first, value.second);
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) {
                if (std::get<2>(a) != std::get<2>(b)) {
                  return std::get<2>(a) > std::get<2>(b);
                }
                return std::get<1>(a) < std::get<1>(b);
              });
    out.insert(out.end(), entries.begin(), entries.end());
  }
  return out;
}

// Every entry of the dictionary, in key order.
std::vector<Entry> AllEntries(DATrieBasedDictionary* d) {
  return Walk(d, "", DictionaryInterface::kPrefixLookup);
}

// The image Persist writes now (as it is: orphans and free runs included).
std::string PersistedImage(const DATrieBasedDictionary& d) {
  StringPersister persister;
  EXPECT_TRUE(d.Persist(&persister));
  return persister.bytes;
}

// A dictionary stays savable: it validates, and what Persist writes loads
// again with the same entries.
void ExpectSavable(DATrieBasedDictionary* d) {
  EXPECT_TRUE(d->Validate());
  const std::string image = PersistedImage(*d);
  std::unique_ptr<DATrieBasedDictionary> again(
      DictionaryFactory::CreateDATrieBasedDictionary());
  EXPECT_EQ(image.size(), again->Load(MemoryChunk(new GuardedMMap(image))));
  EXPECT_EQ(AllEntries(d), AllEntries(again.get()));
}

bool IsPrefix(const std::string& key, const std::string& prefix) {
  return key.compare(0, prefix.size(), prefix) == 0;
}
bool Matches(const std::string& key, const std::string& pattern) {
  if (key.size() != pattern.size()) return false;
  for (size_t i = 0; i < key.size(); ++i) {
    if (pattern[i] != '?' && pattern[i] != key[i]) return false;
  }
  return true;
}
bool Equal(const std::string& key, const std::string& query) {
  return key == query;
}

TEST(DATrieBasedDictionaryTest, EntriesKeepScoreThenValueOrder) {
  auto d = NewDictionary();
  ASSERT_TRUE(d->Add("ab", "x", 5));
  ASSERT_TRUE(d->Add("ab", "y", 7));
  ASSERT_TRUE(d->Add("ab", "w", 5));
  EXPECT_EQ(std::vector<Entry>({Entry("ab", "y", 7), Entry("ab", "w", 5),
                                Entry("ab", "x", 5)}),
            Walk(d.get(), "ab", DictionaryInterface::kFullMatchLookup));
  // Re-adding re-scores and re-sorts without a new entry.
  ASSERT_TRUE(d->Add("ab", "x", 9));
  EXPECT_EQ(3, d->GetCount());
  EXPECT_EQ(std::vector<Entry>({Entry("ab", "x", 9), Entry("ab", "y", 7),
                                Entry("ab", "w", 5)}),
            Walk(d.get(), "ab", DictionaryInterface::kFullMatchLookup));
  ASSERT_TRUE(d->Update("ab", "w", 10));
  EXPECT_EQ("w", std::get<1>(Walk(d.get(), "ab",
                                  DictionaryInterface::kFullMatchLookup)[0]));
  EXPECT_FALSE(d->Update("ab", "q", 1));
  EXPECT_FALSE(d->Update("cc", "w", 1));
  EXPECT_TRUE(d->Validate());
}

TEST(DATrieBasedDictionaryTest, InvalidEntriesAreRefused) {
  auto d = NewDictionary();
  struct {
    std::string key;
    std::string value;
  } cases[] = {
      {std::string(65, 'a'), "x"},
      {"", "x"},
      {"ab", ""},
      {"ad", "x"},
      {"a?", "x"},
      {std::string(64, 'a'), std::string(16383 - 64 - 8 + 1, 'v')},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(d->Add(c.key, c.value, 1)) << c.key.size();
  }
  EXPECT_TRUE(d->Add(std::string(64, 'a'), "x", 1));
  EXPECT_EQ(1, d->GetCount());
  EXPECT_TRUE(d->Validate());
}

TEST(DATrieBasedDictionaryTest, RemovalAndCompaction) {
  auto d = NewDictionary();
  ASSERT_TRUE(d->Add("ab", "x", 1));
  ASSERT_TRUE(d->Add("ab", "y", 2));
  ASSERT_TRUE(d->Add("c", "z", 3));
  EXPECT_FALSE(d->Remove("ab", "z"));
  EXPECT_EQ(2u, Walk(d.get(), "ab", DictionaryInterface::kFullMatchLookup)
                    .size());
  ASSERT_TRUE(d->Remove("ab", "x"));
  ASSERT_TRUE(d->Remove("ab", "y"));
  EXPECT_TRUE(Walk(d.get(), "ab", DictionaryInterface::kFullMatchLookup)
                  .empty());
  EXPECT_FALSE(d->Remove("ab"));
  ASSERT_TRUE(d->Add("b", "q", 1));
  ASSERT_TRUE(d->Remove("b"));
  EXPECT_EQ(4, d->GetCount());  // orphans are still counted
  const std::string image = ImageOf(d.get());
  EXPECT_EQ(1, d->GetCount());
  auto loaded = NewDictionary();
  ASSERT_EQ(image.size(),
            loaded->Load(MemoryChunk(new GuardedMMap(image))));
  EXPECT_EQ(std::vector<Entry>({Entry("c", "z", 3)}),
            Walk(loaded.get(), "", DictionaryInterface::kPrefixLookup));
}

TEST(DATrieBasedDictionaryTest, FreshImageSize) {
  auto d = NewDictionary();
  const std::string image = ImageOf(d.get());
  ASSERT_EQ(2688u, image.size());
  EXPECT_EQ(std::string("DICTION\0", 8), image.substr(0, 8));
  EXPECT_EQ(2688u, d->GetSerializeSizeInBytes());
  StringPersister persister;
  ASSERT_TRUE(d->Persist(&persister));
  EXPECT_EQ(image, persister.bytes);
  auto loaded = NewDictionary();
  EXPECT_EQ(2688u, loaded->Load(MemoryChunk(new GuardedMMap(image))));
  // Bytes after the image are ignored.
  EXPECT_EQ(2688u,
            loaded->Load(MemoryChunk(new GuardedMMap(image + "tail"))));
  MemoryChunk chunk;
  ASSERT_TRUE(chunk.Resize(5));
  memcpy(chunk.GetBasePointer(), "12345", 5);
  EXPECT_EQ(2688u, d->Append(&chunk));
  EXPECT_EQ("12345" + image,
            std::string(chunk.GetConstBasePointer(), chunk.GetSize()));
  EXPECT_EQ(0u, d->Write(nullptr));
  EXPECT_EQ(0u, d->Append(nullptr));
}

TEST(DATrieBasedDictionaryTest, PrefixIteratorPages) {
  auto d = NewDictionary();
  for (int i = 0; i < 25; ++i) {
    std::string key = "a";
    for (int j = 0; j < 3; ++j) key += "abc"[(i / (j == 0 ? 1 : j * 3)) % 3];
    ASSERT_TRUE(d->Add(key, "v" + std::to_string(i), i));
  }
  std::unique_ptr<Iterator> it(
      d->Lookup("a", DictionaryInterface::kPrefixLookup));
  const int total = d->GetCount();
  ASSERT_EQ(25, total);
  std::vector<Entry> forward;
  for (int i = 0; i < total; ++i) {
    ASSERT_FALSE(it->Done()) << i;
    forward.emplace_back(it->GetKey(), it->GetValue(), it->GetScore());
    it->Next();
  }
  EXPECT_TRUE(it->Done());
  // Walking back from the last one gives the reverse order.
  ASSERT_TRUE(it->MoveToLastItem());
  std::vector<Entry> backward;
  while (!it->Done()) {
    backward.emplace_back(it->GetKey(), it->GetValue(), it->GetScore());
    it->Prev();
  }
  std::reverse(backward.begin(), backward.end());
  EXPECT_EQ(forward, backward);
  // Forward past 20, then back to the first.
  ASSERT_TRUE(it->MoveToFirstItem());
  for (int i = 0; i < 22; ++i) it->Next();
  std::vector<Entry> back;
  for (int i = 22; i >= 0; --i) {
    ASSERT_FALSE(it->Done());
    back.emplace_back(it->GetKey(), it->GetValue(), it->GetScore());
    it->Prev();
  }
  EXPECT_TRUE(it->Done());
  std::reverse(back.begin(), back.end());
  EXPECT_EQ(std::vector<Entry>(forward.begin(), forward.begin() + 23), back);
  EXPECT_EQ("", it->GetKey());
  EXPECT_EQ(0, it->GetScore());
}

TEST(DATrieBasedDictionaryTest, WildcardAndEmptyQueries) {
  auto d = NewDictionary();
  ASSERT_TRUE(d->Add("ab", "1", 1));
  ASSERT_TRUE(d->Add("ac", "2", 1));
  ASSERT_TRUE(d->Add("cb", "3", 1));
  ASSERT_TRUE(d->Add("abc", "4", 1));
  std::unique_ptr<Iterator> it(
      d->Lookup("??", DictionaryInterface::kFullMatchLookup));
  ASSERT_TRUE(it->MoveToLastItem());
  EXPECT_EQ("cb", it->GetKey());
  it->Prev();
  it->Prev();
  EXPECT_EQ("ab", it->GetKey());
  it->Prev();
  EXPECT_TRUE(it->Done());
  EXPECT_TRUE(Walk(d.get(), "", DictionaryInterface::kFullMatchLookup)
                  .empty());
  EXPECT_EQ(4u, Walk(d.get(), "", DictionaryInterface::kPrefixLookup).size());
  EXPECT_TRUE(Walk(d.get(), "ad", DictionaryInterface::kFullMatchLookup)
                  .empty());
  EXPECT_TRUE(Walk(d.get(), "ad", DictionaryInterface::kPrefixLookup).empty());
  EXPECT_TRUE(Walk(d.get(), "a?", DictionaryInterface::kPrefixLookup).empty());
  EXPECT_TRUE(Walk(d.get(), "ab",
                   static_cast<DictionaryInterface::LookupType>(7))
                  .empty());
}

// Random changes against the model; every kind of look-up is compared, and
// the image round trip keeps everything.
TEST(DATrieBasedDictionaryTest, RandomAgainstModel) {
  std::mt19937 rng(99);
#if defined(__SANITIZE_ADDRESS__)
  const int kRounds = 3;
#else
  const int kRounds = 8;
#endif
  for (int round = 0; round < kRounds; ++round) {
    auto d = NewDictionary();
    Model model;
    auto random_key = [&rng]() {
      std::string key;
      const int length = 1 + static_cast<int>(rng() % 3);
      for (int i = 0; i < length; ++i) key += "abc"[rng() % 3];
      return key;
    };
    for (int step = 0; step < 300; ++step) {
      const std::string key = random_key();
      const std::string value(1 + rng() % 2, "xyz"[rng() % 3]);
      const int score = static_cast<int>(rng() % 5) - 2;
      const int op = static_cast<int>(rng() % 10);
      if (op < 6) {
        ASSERT_TRUE(d->Add(key, value, score));
        model[key][value] = score;
      } else if (op < 8) {
        const bool present = model.count(key) && model[key].count(value);
        ASSERT_EQ(present, d->Remove(key, value));
        if (present) {
          model[key].erase(value);
          if (model[key].empty()) model.erase(key);
        }
      } else if (op < 9) {
        ASSERT_EQ(model.count(key) > 0, d->Remove(key));
        model.erase(key);
      } else {
        ASSERT_TRUE(d->Compact());
      }
    }
    ASSERT_TRUE(d->Validate());
    for (int pass = 0; pass < 2; ++pass) {
      EXPECT_EQ(ModelEntries(model, IsPrefix, ""),
                Walk(d.get(), "", DictionaryInterface::kPrefixLookup));
      for (const char* q : {"a", "b", "ab", "ca", "abc"}) {
        EXPECT_EQ(ModelEntries(model, IsPrefix, q),
                  Walk(d.get(), q, DictionaryInterface::kPrefixLookup))
            << q;
        EXPECT_EQ(ModelEntries(model, Equal, q),
                  Walk(d.get(), q, DictionaryInterface::kFullMatchLookup))
            << q;
      }
      for (const char* p : {"?", "??", "a?", "?b?", "???", "c?a"}) {
        const std::vector<Entry> expected = ModelEntries(model, Matches, p);
        EXPECT_EQ(expected,
                  Walk(d.get(), p, DictionaryInterface::kFullMatchLookup))
            << p;
        std::unique_ptr<Iterator> it(
            d->Lookup(p, DictionaryInterface::kFullMatchLookup));
        std::vector<Entry> backward;
        if (it->MoveToLastItem()) {
          while (!it->Done()) {
            backward.emplace_back(it->GetKey(), it->GetValue(),
                                  it->GetScore());
            it->Prev();
          }
        }
        std::reverse(backward.begin(), backward.end());
        EXPECT_EQ(expected, backward) << p;
      }
      // Round trip through the image (which compacts).
      const std::string image = ImageOf(d.get());
      auto loaded = NewDictionary();
      ASSERT_EQ(image.size(),
                loaded->Load(MemoryChunk(new GuardedMMap(image))));
      d = std::move(loaded);
      int entries = 0;
      for (const auto& key : model) entries += key.second.size();
      EXPECT_EQ(entries, d->GetCount());
    }
  }
}

TEST(DATrieBasedDictionaryTest, DamagedImagesFailCleanly) {
  auto good = NewDictionary();
  ASSERT_TRUE(good->Add("ab", "x", 5));
  ASSERT_TRUE(good->Add("ab", "yy", 7));
  ASSERT_TRUE(good->Add("c", "z", -1));
  ASSERT_TRUE(good->Add("cab", "w", 2));
  const std::string image = ImageOf(good.get());
  {
    // The helper re-signs the way writes sign: with every checksum cleared
    // (the image's and its three sections'), it restores them all, in an
    // image and in the user-dictionary file that wraps one.
    std::string cleared = image;
    const size_t phrases = 16;
    const size_t ranges = phrases + 32 + LoadLittleEndian32(&image[16 + 24]);
    const size_t trie =
        ranges + 24 + 4 * size_t{LoadLittleEndian32(&image[ranges + 20])};
    for (size_t at : {size_t{0}, phrases, ranges, trie}) {
      memset(&cleared[at + 8], 0, 8);
    }
    std::string resigned = cleared;
    EXPECT_EQ(image.size(), ResignDictionaryImage(&resigned));
    ASSERT_EQ(image, resigned);
    std::string file(16, '\0');
    StoreLittleEndian32(&file[12], 1);
    std::string resigned_file = file + cleared;
    EXPECT_EQ(image.size(), ResignUserDictionaryFile(&resigned_file));
    EXPECT_EQ(file + image, resigned_file);
    StoreLittleEndian32(&file[12], 0);  // an empty dictionary: nothing to sign
    resigned_file = file + cleared;
    EXPECT_EQ(0u, ResignUserDictionaryFile(&resigned_file));
    EXPECT_EQ(file + cleared, resigned_file);
  }
  const std::vector<Entry> before =
      Walk(good.get(), "", DictionaryInterface::kPrefixLookup);

  // Truncations, and a changed bit at chosen offsets: the load fails and
  // the old contents stay.
  std::vector<size_t> offsets;
  for (size_t i = 0; i < image.size(); i += (i < 200 ? 1 : 7)) {
    offsets.push_back(i);
  }
  for (size_t i = 1; i <= 16; ++i) offsets.push_back(image.size() - i);
  for (size_t cut : {size_t{0}, size_t{8}, size_t{16}, size_t{100},
                     image.size() - 1}) {
    EXPECT_EQ(0u, good->Load(MemoryChunk(
                      new GuardedMMap(image.substr(0, cut)))))
        << cut;
  }
  // Low bits too in the headers and the first records, where they change
  // counts and lengths by a little.
  std::vector<std::pair<size_t, char>> damages;
  for (size_t offset : offsets) {
    damages.emplace_back(offset, 0x10);
    if (offset < 200) {
      damages.emplace_back(offset, 0x01);
      damages.emplace_back(offset, 0x02);
    }
  }
  for (const auto& damage : damages) {
    const size_t offset = damage.first;
    std::string damaged = image;
    damaged[offset] ^= damage.second;
    EXPECT_EQ(0u, good->Load(MemoryChunk(new GuardedMMap(damaged))))
        << offset;
    ResignDictionaryImage(&damaged);
    auto other = NewDictionary();
    if (other->Load(MemoryChunk(new GuardedMMap(damaged))) == 0) continue;
    // Whatever loads stays usable and savable after each change.
    SCOPED_TRACE(offset);
    SCOPED_TRACE(static_cast<int>(damage.second));
    Walk(other.get(), "", DictionaryInterface::kPrefixLookup);
    Walk(other.get(), "??", DictionaryInterface::kFullMatchLookup);
    ExpectSavable(other.get());
    other->Add("b", "n", 1);
    ExpectSavable(other.get());
    other->Add("ab", "xa", 6);
    ExpectSavable(other.get());
    other->Remove("ab", "x");
    ExpectSavable(other.get());
    other->Remove("c");
    ExpectSavable(other.get());
    MemoryChunk out;
    other->Write(&out);
  }
  EXPECT_EQ(before, Walk(good.get(), "", DictionaryInterface::kPrefixLookup));
  EXPECT_TRUE(good->Validate());
}

// An image whose phrase table is empty while its trie holds keys (and its
// range table their slots) is refused: its entries could never be read, so
// the dictionary could never be compacted and written again.
TEST(DATrieBasedDictionaryTest, KeysWithoutPhrasesAreRefused) {
  auto full = NewDictionary();
  ASSERT_TRUE(full->Add("ab", "x", 5));
  ASSERT_TRUE(full->Add("c", "y", 1));
  const std::string image = ImageOf(full.get());
  auto empty = NewDictionary();
  const std::string empty_image = ImageOf(empty.get());
  // The phrase-table section: 32 header bytes and its data size.
  const uint32_t full_phrases = 32 + LoadLittleEndian32(&image[16 + 24]);
  const uint32_t empty_phrases =
      32 + LoadLittleEndian32(&empty_image[16 + 24]);
  std::string spliced = image.substr(0, 16) +
                        empty_image.substr(16, empty_phrases) +
                        image.substr(16 + full_phrases);
  ResignDictionaryImage(&spliced);

  auto d = NewDictionary();
  ASSERT_TRUE(d->Add("b", "n", 3));
  EXPECT_EQ(0u, d->Load(MemoryChunk(new GuardedMMap(spliced))));
  EXPECT_EQ(std::vector<Entry>({Entry("b", "n", 3)}),
            Walk(d.get(), "", DictionaryInterface::kPrefixLookup));
  // An empty dictionary still loads.
  EXPECT_EQ(empty_image.size(),
            d->Load(MemoryChunk(new GuardedMMap(empty_image))));
  EXPECT_TRUE(d->Validate());
}

// A stored entry longer than a new phrase may be (its payload above 16,378
// bytes, which a record can still hold) is refused on load: compaction
// could not copy it, so the dictionary could never be written again.
TEST(DATrieBasedDictionaryTest, EntriesTooLongToCopyAreRefused) {
  auto d = NewDictionary();
  ASSERT_TRUE(d->Add("a", std::string(16369, 'x'), 0));  // 16,378 bytes
  EXPECT_FALSE(d->Add("b", std::string(16370, 'x'), 0));
  const std::string image = ImageOf(d.get());
  {
    auto loaded = NewDictionary();
    ASSERT_EQ(image.size(), loaded->Load(MemoryChunk(new GuardedMMap(image))));
  }
  const uint32_t phrases = 32 + LoadLittleEndian32(&image[16 + 24]);
  // The same entry with a value two bytes longer: one record of 16,380
  // bytes that fills the 16,384-byte body.
  const uint32_t length = 16380;
  std::string payload(8, '\0');
  payload[1] = 1;
  StoreLittleEndian16(&payload[2], static_cast<uint16_t>(length - 9));
  payload += "a" + std::string(length - 9, 'x');
  std::string body(2, '\0');
  StoreLittleEndian16(&body[0], static_cast<uint16_t>((length << 2) | 1));
  body += payload;
  body.resize(16384, '\0');
  std::string section = image.substr(16, 16);
  std::string header(16, '\0');
  StoreLittleEndian32(&header[4], 16384);   // used
  StoreLittleEndian32(&header[8], 16384);   // data size
  StoreLittleEndian32(&header[12], 1);      // phrase count
  std::string spliced = image.substr(0, 16) + section + header + body +
                        image.substr(16 + phrases);
  ResignDictionaryImage(&spliced);
  auto other = NewDictionary();
  ASSERT_TRUE(other->Add("b", "n", 3));
  EXPECT_EQ(0u, other->Load(MemoryChunk(new GuardedMMap(spliced))));
  EXPECT_EQ(std::vector<Entry>({Entry("b", "n", 3)}),
            Walk(other.get(), "", DictionaryInterface::kPrefixLookup));
}

// Images built whole and then changed in one field, re-signed so that the
// change reaches the dictionary's own checks.
class ChangedImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto d = NewDictionary();
    ASSERT_TRUE(d->Add("ab", "x", 5));
    ASSERT_TRUE(d->Add("c", "yy", 1));
    image_ = ImageOf(d.get());
  }
  // Offset of the phrase table's body, and the header word at `word`.
  static constexpr size_t kPhraseBody = 16 + 32;
  uint32_t PhraseHeader(uint32_t word) const {
    return LoadLittleEndian32(&image_[16 + 16 + word]);
  }
  uint32_t Load(const std::string& image) {
    auto d = NewDictionary();
    return d->Load(MemoryChunk(new GuardedMMap(image)));
  }
  std::string image_;
};

// A phrase table whose used count lies past its last record loads no more:
// the next add would write its record after a gap, the table would fail its
// own check, and the saved dictionary would never load again.
TEST_F(ChangedImageTest, PhraseBytesPastTheLastRecordAreRefused) {
  ASSERT_NE(0u, Load(image_));
  const uint32_t used = PhraseHeader(4);
  const uint32_t data_size = PhraseHeader(8);
  ASSERT_EQ(used, data_size);  // two records of 12 and 16 bytes
  // 8 zero bytes more in the body, counted as used.
  std::string gap = image_;
  gap.insert(kPhraseBody + data_size, 8, '\0');
  StoreLittleEndian32(&gap[16 + 16 + 4], used + 8);
  StoreLittleEndian32(&gap[16 + 16 + 8], data_size + 8);
  ResignDictionaryImage(&gap);
  EXPECT_EQ(0u, Load(gap));
  // The same 8 bytes beyond used (only the data size grows) still load:
  // they hold no record.
  std::string slack = gap;
  StoreLittleEndian32(&slack[16 + 16 + 4], used);
  ResignDictionaryImage(&slack);
  EXPECT_EQ(slack.size(), Load(slack));
}

// An entry with an empty value is refused on load, though a record holds it
// well: the user dictionary would offer an empty candidate.
TEST_F(ChangedImageTest, EntryWithEmptyValueIsRefused) {
  // The first record (id 0) holds "ab" -> "x": record word, then the payload
  // {0, K, V (16 bits), score}.
  ASSERT_EQ(2, image_[kPhraseBody + 2 + 1]);
  ASSERT_EQ(1, LoadLittleEndian16(&image_[kPhraseBody + 2 + 2]));
  std::string empty_value = image_;
  StoreLittleEndian16(&empty_value[kPhraseBody + 2 + 2], 0);
  ResignDictionaryImage(&empty_value);
  EXPECT_EQ(0u, Load(empty_value));
}

// Changes that fail half-way, at each allocation in turn: a change either
// happens whole (and says so) or leaves the dictionary as it was, and the
// saved image always loads with the same entries. The dictionary is read
// from a read-only mapping, so its sections are views that the first
// change has to copy.
TEST(DATrieBasedDictionaryTest, ChangesFailingHalfWayChangeNothing) {
  auto source = NewDictionary();
  ASSERT_TRUE(source->Add("ab", "x", 5));
  ASSERT_TRUE(source->Add("ab", "y", 3));
  ASSERT_TRUE(source->Add("b", "z", 1));
  ASSERT_TRUE(source->Add("ca", "w", 2));
  const std::string image = ImageOf(source.get());
  const std::vector<Entry> before = AllEntries(source.get());

  struct Change {
    const char* name;
    std::function<bool(DATrieBasedDictionary*)> apply;
    std::vector<Entry> after;
  };
  const Change changes[] = {
      {"remove key", [](DATrieBasedDictionary* d) { return d->Remove("ab"); },
       {Entry("b", "z", 1), Entry("ca", "w", 2)}},
      {"remove value",
       [](DATrieBasedDictionary* d) { return d->Remove("ab", "x"); },
       {Entry("ab", "y", 3), Entry("b", "z", 1), Entry("ca", "w", 2)}},
      {"remove last value",
       [](DATrieBasedDictionary* d) { return d->Remove("b", "z"); },
       {Entry("ab", "x", 5), Entry("ab", "y", 3), Entry("ca", "w", 2)}},
      {"add value to key",
       [](DATrieBasedDictionary* d) { return d->Add("ab", "v", 4); },
       {Entry("ab", "x", 5), Entry("ab", "v", 4), Entry("ab", "y", 3),
        Entry("b", "z", 1), Entry("ca", "w", 2)}},
      {"add key",
       [](DATrieBasedDictionary* d) { return d->Add("cab", "u", 0); },
       {Entry("ab", "x", 5), Entry("ab", "y", 3), Entry("b", "z", 1),
        Entry("ca", "w", 2), Entry("cab", "u", 0)}},
      {"update",
       [](DATrieBasedDictionary* d) { return d->Update("ab", "y", 9); },
       {Entry("ab", "y", 9), Entry("ab", "x", 5), Entry("b", "z", 1),
        Entry("ca", "w", 2)}},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    bool done = false;
    for (int allowed = 0; allowed < 64 && !done; ++allowed) {
      SCOPED_TRACE(allowed);
      auto d = NewDictionary();
      ASSERT_EQ(image.size(), d->Load(MemoryChunk(new GuardedMMap(image))));
      const int count = d->GetCount();
      MemoryChunk::FailAllocationsAfterForTesting(allowed);
      done = change.apply(d.get());
      MemoryChunk::FailAllocationsAfterForTesting(-1);
      EXPECT_EQ(done ? change.after : before, AllEntries(d.get()));
      if (!done) {
        EXPECT_EQ(count, d->GetCount());
      }
      ExpectSavable(d.get());
    }
    EXPECT_TRUE(done);
  }
}

// Dictionaries near the limits of a trie value, (range start << 12) |
// range length, built from the sections directly: keys of six letters with
// ranges of given lengths one after another, every slot of a key naming the
// key's one phrase (the checks look at keys, not at distinct phrases).
class BuiltImageTest : public ::testing::Test {
 protected:
  // Ranges of 100 and 200 slots, then 255 of 4,095, then the last of 4,080,
  // which starts below 2^20 and ends beyond 2^20 + 2.
  static constexpr int kKeys = 258;
  static std::vector<int> LargeLayout() {
    std::vector<int> lengths(kKeys, 4095);
    lengths[0] = 100;
    lengths[1] = 200;
    lengths[kKeys - 1] = 4080;
    return lengths;
  }
  static std::string Key(int i) {
    std::string key(6, 'a');
    for (int k = 5; k >= 0; --k, i /= 3) {
      key[k] = static_cast<char>('a' + i % 3);
    }
    return key;
  }
  // The image; with `free_first` the first key's range is freed (and the
  // key not stored), leaving free slots low down.
  static std::string BuildImage(const std::vector<int>& lengths,
                                bool free_first,
                                std::vector<RangeTable::Range>* ranges_out) {
    PhraseTable phrases;
    RangeTable ranges;
    DATrie trie;
    EXPECT_TRUE(phrases.Initialize());
    EXPECT_TRUE(ranges.Initialize());
    EXPECT_TRUE(trie.Initialize("abc", '?'));
    for (size_t i = 0; i < lengths.size(); ++i) {
      const std::string key = Key(static_cast<int>(i));
      std::string payload(8, '\0');
      payload[1] = static_cast<char>(key.size());
      StoreLittleEndian16(&payload[2], 1);
      payload += key + "v";
      int id = -1;
      EXPECT_TRUE(phrases.AddPhrase(payload.data(), payload.size(), &id));
      const int length = lengths[i];
      RangeTable::Range range;
      EXPECT_TRUE(ranges.AllocateRange(length, &range));
      for (int slot = 0; slot < length; ++slot) {
        EXPECT_TRUE(ranges.SetValue(range.start + slot, id));
      }
      ranges_out->push_back(range);
      if (i == 0 && free_first) continue;
      EXPECT_TRUE(trie.AddKeyValue(
          key, static_cast<int>((static_cast<uint32_t>(range.start) << 12) |
                                static_cast<uint32_t>(length))));
    }
    // Freed once every range is placed, so no growth merges it.
    if (free_first) {
      EXPECT_TRUE(ranges.Remove(ranges_out->front()));
    }
    StringPersister persister;
    char checksum[8];
    StoreLittleEndian64(checksum, DATrieBasedDictionary::GetChecksum(
                                      phrases, ranges, trie));
    EXPECT_TRUE(persister.Append("DICTION", 8));
    EXPECT_TRUE(persister.Append(checksum, 8));
    EXPECT_TRUE(phrases.Persist(&persister));
    EXPECT_TRUE(ranges.Persist(&persister));
    EXPECT_TRUE(trie.Persist(&persister));
    return persister.bytes;
  }
  // Loads the image afresh.
  static std::unique_ptr<DATrieBasedDictionary> Load(
      const std::string& image) {
    std::unique_ptr<DATrieBasedDictionary> d(
        DictionaryFactory::CreateDATrieBasedDictionary());
    EXPECT_EQ(image.size(), d->Load(MemoryChunk(new GuardedMMap(image))));
    return d;
  }
  // Validates and saves, and the saved image loads with as many entries.
  static void ExpectSavesWhole(DATrieBasedDictionary* d) {
    EXPECT_TRUE(d->Validate());
    const std::string image = PersistedImage(*d);
    std::unique_ptr<DATrieBasedDictionary> again(
        DictionaryFactory::CreateDATrieBasedDictionary());
    EXPECT_EQ(image.size(), again->Load(MemoryChunk(new GuardedMMap(image))));
    EXPECT_EQ(d->GetCount(), again->GetCount());
  }
};

// A key takes at most 4,095 entries: the trie value holds the range length
// in 12 bits.
TEST_F(BuiltImageTest, A4096thEntryOfOneKeyIsRefused) {
  std::vector<RangeTable::Range> ranges;
  auto d = Load(BuildImage({DATrieBasedDictionary::kMaxEntriesPerKey, 3},
                           false, &ranges));
  EXPECT_FALSE(d->Add(Key(0), "one more", 1));
  EXPECT_EQ(DATrieBasedDictionary::kMaxEntriesPerKey,
            static_cast<int>(
                Walk(d.get(), Key(0), DictionaryInterface::kFullMatchLookup)
                    .size()));
  // The stored entry still takes a new score, and other keys new entries.
  EXPECT_TRUE(d->Add(Key(0), "v", 9000));
  EXPECT_TRUE(d->Add(Key(1), "w", 1));
  EXPECT_EQ(4u, Walk(d.get(), Key(1), DictionaryInterface::kFullMatchLookup)
                    .size());
  ExpectSavesWhole(d.get());
}

// A trie value holds a range start below 2^20: in a range table of more
// than 2^20 slots the limit is on where a range lands.
TEST_F(BuiltImageTest, FreeSlotsLowDownTakeNewEntries) {
  std::vector<RangeTable::Range> ranges;
  const std::string image = BuildImage(LargeLayout(), true, &ranges);
  const RangeTable::Range& last = ranges.back();
  ASSERT_GE(last.start + last.length, (1 << 20) + 2);
  ASSERT_LT(last.start, 1 << 20);
  auto d = Load(image);
  // A new key lands in the free slots at the start.
  EXPECT_TRUE(d->Add("a", "n", 1));
  EXPECT_EQ(std::vector<Entry>({Entry("a", "n", 1)}),
            Walk(d.get(), "a", DictionaryInterface::kFullMatchLookup));
  // A key right after the free slots grows into them.
  EXPECT_TRUE(d->Add(Key(1), "n", 1));
  // The last key's range starts below 2^20 and grows at the end.
  EXPECT_TRUE(d->Add(Key(kKeys - 1), "n", 1));
  EXPECT_EQ(4081u, Walk(d.get(), Key(kKeys - 1),
                       DictionaryInterface::kFullMatchLookup)
                      .size());
  ExpectSavesWhole(d.get());
}

TEST_F(BuiltImageTest, RangesThatWouldStartAt2To20AreRefused) {
  std::vector<RangeTable::Range> ranges;
  const std::string image = BuildImage(LargeLayout(), false, &ranges);
  auto d = Load(image);
  const int count = d->GetCount();
  // No free slot below 2^20: a new key, or a key whose range has to move,
  // would start at the end of the table.
  EXPECT_FALSE(d->Add("a", "n", 1));
  EXPECT_FALSE(d->Add(Key(0), "n", 1));
  EXPECT_FALSE(d->Add(Key(1), "n", 1));
  EXPECT_EQ(count, d->GetCount());
  EXPECT_EQ(100u, Walk(d.get(), Key(0), DictionaryInterface::kFullMatchLookup)
                      .size());
  // The last key's range starts below 2^20 and may still grow at the end.
  EXPECT_TRUE(d->Add(Key(kKeys - 1), "n", 1));
  ExpectSavesWhole(d.get());
}

}  // namespace
}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
