// WordDictionaryReader: loading the three parts of a word-dictionary file in
// place, and the score and completion queries over its trie.

#include "i18n/input/engine/t13n/internal/models/word_dictionary_reader.h"

#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <limits>
#include <memory>

#include <marisa/agent.h>
#include <marisa/exception.h>
#include <marisa/trie.h>

#include "i18n/input/engine/lib/internal/mmap.h"
#include "i18n/input/engine/t13n/internal/models/marisa_trie_check.h"
#include "i18n/input/engine/t13n/internal/models/word_dictionary_memo.h"
#include "util/nvx/top_n.h"

namespace i18n_input {
namespace engine {
namespace t13n {

namespace {

const int kMaxScore = std::numeric_limits<int32_t>::max();
// Byte length of the trie-length field.
const unsigned int kTrieLengthSize = 4;

// The last load id given out; 0 is that of a reader never loaded.
std::atomic<uint64_t> last_load_id(0);

uint64_t NewLoadId() { return last_load_id.fetch_add(1) + 1; }

uint32_t ReadLittleEndian32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

// A score shifted right arithmetically by `bits`; past 31 bits only the sign
// is left.
int64_t ShiftScore(int32_t score, size_t bits) {
  if (bits >= 32) return score < 0 ? -1 : 0;
  return static_cast<int64_t>(score) >> bits;
}

int32_t SaturateToInt32(int64_t v) {
  if (v > std::numeric_limits<int32_t>::max()) {
    return std::numeric_limits<int32_t>::max();
  }
  if (v < std::numeric_limits<int32_t>::min()) {
    return std::numeric_limits<int32_t>::min();
  }
  return static_cast<int32_t>(v);
}

bool ByWordThenScoreDescending(
    const WordDictionaryReader::PrefixSuggestionEntry& a,
    const WordDictionaryReader::PrefixSuggestionEntry& b) {
  // std::string compares its bytes as unsigned char.
  const int c = a.word.compare(b.word);
  if (c != 0) return c < 0;
  return a.score > b.score;
}

bool ByScoreDescending(const WordDictionaryReader::PrefixSuggestionEntry& a,
                       const WordDictionaryReader::PrefixSuggestionEntry& b) {
  return a.score > b.score;
}

bool SameWord(const WordDictionaryReader::PrefixSuggestionEntry& a,
              const WordDictionaryReader::PrefixSuggestionEntry& b) {
  return a.word == b.word;
}

// The result cache of the calling thread's open memo scope, or null.
WordDictionaryMemo::ResultCache* CurrentResults() {
  WordDictionaryMemo* const memo = WordDictionaryMemo::Current();
  return memo != nullptr ? memo->results() : nullptr;
}

}  // namespace

const int WordDictionaryReader::kMaxCompletionKeys;

WordDictionaryReader::WordDictionaryReader()
    : WordDictionaryReader(Options()) {}

WordDictionaryReader::WordDictionaryReader(const Options& options)
    : length_penalty_(options.length_penalty),
      load_id_(0),
      mmap_(nullptr),
      trie_(new marisa::Trie),
      trie_mapped_(false) {}

WordDictionaryReader::~WordDictionaryReader() {
  delete trie_;
  delete mmap_;
}

void WordDictionaryReader::Reset() {
  // Answers kept for the old contents must not match the emptied reader.
  load_id_ = NewLoadId();
  delete mmap_;
  mmap_ = nullptr;
  trie_->clear();
  trie_mapped_ = false;
  std::vector<uint64_t>().swap(trie_copy_);
  scores_.Clear();
}

bool WordDictionaryReader::LoadFromMMap(const MMap* mmap) {
  Reset();
  mmap_ = mmap;
  if (mmap == nullptr) return false;
  return InternalLoadFromArray(
      reinterpret_cast<const unsigned char*>(mmap->GetBasePointer()),
      mmap->GetSize());
}

bool WordDictionaryReader::LoadFromArray(const unsigned char* data,
                                         unsigned int size) {
  Reset();
  return InternalLoadFromArray(data, size);
}

bool WordDictionaryReader::InternalLoadFromArray(const unsigned char* data,
                                                 unsigned int size) {
  // Whatever was read before goes; a failed load leaves no words.
  load_id_ = NewLoadId();
  trie_->clear();
  trie_mapped_ = false;
  std::vector<uint64_t>().swap(trie_copy_);
  scores_.Clear();
  if (size == 0) return true;
  if (data == nullptr) return false;

  const unsigned int table_size = compressor_.Load(data, size);
  if (table_size == 0 || table_size > size) return false;
  unsigned int rest = size - table_size;
  if (rest < kTrieLengthSize) return false;
  const uint32_t trie_size = ReadLittleEndian32(data + table_size);
  rest -= kTrieLengthSize;
  if (trie_size > rest) return false;
  const unsigned char* trie_image = data + table_size + kTrieLengthSize;

  // marisa checks on map only the framing of the image (magic, part sizes,
  // flags) and trusts its contents; the check reads every part and fails
  // the load on anything a search could not safely follow. It also makes
  // sure the image fills exactly the T bytes, so the score vector starts
  // where the trie ends.
  if (!CheckMarisaTrieImage(trie_image, trie_size)) return false;
  const void* trie_bytes = trie_image;
  if (reinterpret_cast<uintptr_t>(trie_image) % sizeof(uint64_t) != 0) {
    trie_copy_.resize((static_cast<size_t>(trie_size) + 7) / 8);
    memcpy(trie_copy_.data(), trie_image, trie_size);
    trie_bytes = trie_copy_.data();
  }
  try {
    trie_->map(trie_bytes, trie_size);
    if (trie_->io_size() != trie_size) {
      trie_->clear();
      std::vector<uint64_t>().swap(trie_copy_);
      return false;
    }
  } catch (const marisa::Exception&) {
    trie_->clear();
    std::vector<uint64_t>().swap(trie_copy_);
    return false;
  }
  rest -= trie_size;

  if (scores_.LoadFromArray(trie_image + trie_size, rest) == 0) {
    trie_->clear();
    std::vector<uint64_t>().swap(trie_copy_);
    scores_.Clear();
    return false;
  }
  trie_mapped_ = true;
  return true;
}

int WordDictionaryReader::num_entries() const {
  if (!trie_mapped_) return 0;
  const size_t n = trie_->num_keys();
  return n > static_cast<size_t>(std::numeric_limits<int>::max())
             ? std::numeric_limits<int>::max()
             : static_cast<int>(n);
}

template <typename Visitor>
bool WordDictionaryReader::WalkCompletions(const std::string& key, int limit,
                                           int memo_use,
                                           Visitor visit) const {
  if (!trie_mapped_) return true;
  // Within a decode, a bounded walk made before is replayed from its
  // record: the same keys in the same order (word_dictionary_memo.h).
  WordDictionaryMemo* const memo =
      limit >= 0 ? WordDictionaryMemo::Current() : nullptr;
  if (memo != nullptr) {
    if (const WordDictionaryMemo::Walk* walk = memo->Find(this, limit, key)) {
      for (const WordDictionaryMemo::Walk::Key& k : walk->keys) {
        visit(walk->bytes.data() + k.offset, k.length, k.score);
      }
      return walk->completed;
    }
    size_t begin = 0;
    size_t end = 0;
    const WordDictionaryMemo::Walk* shorter =
        (memo_use & kMemoFromShorter) != 0
            ? memo->Enclosing(this, limit, key, &begin, &end)
            : nullptr;
    if (shorter != nullptr) {
      for (size_t i = begin; i < end; ++i) {
        const WordDictionaryMemo::Walk::Key& k = shorter->keys[i];
        const char* bytes = shorter->bytes.data() + k.offset;
        if (k.length >= key.size() &&
            memcmp(bytes, key.data(), key.size()) == 0) {
          visit(bytes, k.length, k.score);
        }
      }
      return true;
    }
  }
  // Recorded from the first key on: a walk that finds nothing is cheap.
  WordDictionaryMemo::Walk* record = nullptr;
  WordDictionaryMemo* recording =
      (memo_use & kMemoRecord) != 0 ? memo : nullptr;
  // A search yields each key at most once.
  size_t left = trie_->num_keys();
  if (limit >= 0 && static_cast<size_t>(limit) < left) {
    left = static_cast<size_t>(limit);
  }
  marisa::Agent agent;
  agent.set_query(key.data(), key.size());
  try {
    for (; left > 0; --left) {
      if (!trie_->predictive_search(agent)) break;
      const marisa::Key& found = agent.key();
      const int32_t score = scores_.Get(static_cast<int>(found.id()));
      if (recording != nullptr) {
        // One record a walk; none once the memo is full.
        record = recording->Add(this, limit, key);
        recording = nullptr;
        if (record != nullptr) {
          record->keys.reserve(std::min<size_t>(left, 1024));
        }
      }
      if (record != nullptr) {
        record->keys.push_back(WordDictionaryMemo::Walk::Key{
            record->bytes.size(), static_cast<uint32_t>(found.length()),
            score});
        record->bytes.append(found.ptr(), found.length());
      }
      visit(found.ptr(), found.length(), score);
    }
  } catch (const marisa::Exception&) {
    return false;
  }
  if (record != nullptr) record->completed = true;
  return true;
}

bool WordDictionaryReader::GetScore(const std::string& word,
                                    int* score) const {
  *score = 0;
  std::string key;
  if (!compressor_.Compress(word, &key)) return false;
  if (!trie_mapped_) return false;
  marisa::Agent agent;
  agent.set_query(key.data(), key.size());
  try {
    if (trie_->lookup(agent)) {
      *score = scores_.Get(static_cast<int>(agent.key().id()));
      return true;
    }
  } catch (const marisa::Exception&) {
    return false;  // answered as a miss
  }
  // The mass of a large walk made in an earlier decode, kept as it was
  // summed.
  WordDictionaryMemo::ResultCache* const results = CurrentResults();
  if (results != nullptr) {
    if (const int32_t* kept = results->FindMass(load_id_, key)) {
      *score = *kept;
      return false;
    }
  }
  // A sum of up to 20,000 int scores: kept wide and saturated, so that many
  // large scores never wrap to a negative mass.
  int64_t sum = 0;
  size_t visited = 0;
  const size_t key_length = key.size();
  // The boost asks first; the completion step then asks about the same
  // candidates, so its walk is recorded.
  if (!WalkCompletions(key, kMaxCompletionKeys, kMemoRecord,
                       [&sum, &visited, key_length](const char*, size_t length,
                                                    int32_t s) {
                         sum += ShiftScore(s, length - key_length);
                         ++visited;
                       })) {
    *score = 0;  // answered as a miss
    return false;
  }
  *score = SaturateToInt32(sum);
  if (results != nullptr &&
      visited > WordDictionaryMemo::ResultCache::kMinKeys) {
    results->AddMass(load_id_, key, *score);
  }
  return false;
}

void WordDictionaryReader::GetWordsScores(
    const std::string& prefix, int n,
    std::vector<std::pair<int, std::string> >* out) const {
  out->clear();
  if (prefix.empty() || n <= 0) return;
  std::string key;
  if (!compressor_.Compress(prefix, &key)) return;

  // The list of a large walk made in an earlier decode, in the order the
  // walk left it.
  WordDictionaryMemo::ResultCache* const results = CurrentResults();
  if (results != nullptr) {
    if (const WordDictionaryMemo::ResultCache::Best* kept =
            results->FindBest(load_id_, key, n)) {
      *out = *kept;
      return;
    }
  }

  typedef std::pair<int, std::string> Pair;
  util::nvx::TopN<Pair, std::greater<Pair> > top(static_cast<size_t>(n));
  // One pair is reused for every offer: TopN copies it only when it keeps it.
  Pair candidate;
  const size_t key_length = key.size();
  const int64_t penalty_base = static_cast<int64_t>(prefix.size()) + 4;
  const bool penalty = length_penalty_;
  const size_t limit = static_cast<size_t>(n);
  size_t offered = 0;
  size_t visited = 0;
  const bool walked = WalkCompletions(
      key, kMaxCompletionKeys, kMemoFromShorter,
      [&](const char* ptr, size_t length, int32_t s) {
        ++visited;
        if (length == key_length) return;  // the prefix itself
        if (penalty) {
          const int64_t d = static_cast<int64_t>(length) - penalty_base;
          if (d > 0) {
            // Beyond 46340, d * d exceeds every int magnitude.
            s = d > 46340 ? 0 : s / static_cast<int32_t>(d * d);
          }
        }
        // After n + 1 offers the TopN holds its n best in a heap and turns
        // away, unchanged, a pair that is not greater than its worst: one
        // of a lower score needs no copy of its key.
        if (offered > limit && s < top.peek_bottom().first) return;
        candidate.first = s;
        candidate.second.assign(ptr, length);
        top.push(candidate);
        ++offered;
      });
  if (!walked) return;  // answered as a miss
  std::unique_ptr<std::vector<Pair> > kept(top.ExtractUnsorted());
  out->swap(*kept);
  if (results != nullptr &&
      visited > WordDictionaryMemo::ResultCache::kMinKeys) {
    results->AddBest(load_id_, key, n, *out);
  }
}

void WordDictionaryReader::PrefixSearch(
    const std::vector<std::string>& prefixes, int n,
    std::vector<PrefixSuggestionEntry>* out) const {
  std::vector<std::pair<int, std::string> > pairs;
  for (size_t i = 0; i < prefixes.size(); ++i) {
    const std::string& prefix = prefixes[i];
    GetWordsScores(prefix, n, &pairs);
    for (size_t j = 0; j < pairs.size(); ++j) {
      PrefixSuggestionEntry entry;
      entry.prefix = prefix;
      compressor_.Decompress(pairs[j].second, &entry.word);
      entry.score = pairs[j].first == kMaxScore ? kMaxScore - 1
                                                : pairs[j].first;
      out->push_back(std::move(entry));
    }
    // The marker keeps the typed prefix itself out of the result.
    PrefixSuggestionEntry marker;
    marker.word = prefix;
    marker.score = kMaxScore;
    out->push_back(std::move(marker));
  }
  std::sort(out->begin(), out->end(), ByWordThenScoreDescending);
  out->erase(std::unique(out->begin(), out->end(), SameWord), out->end());
  std::sort(out->begin(), out->end(), ByScoreDescending);
  size_t markers = 0;
  while (markers < out->size() && (*out)[markers].score == kMaxScore) {
    ++markers;
  }
  out->erase(out->begin(), out->begin() + markers);
  const size_t limit = n > 0 ? static_cast<size_t>(n) : 0;
  if (out->size() > limit) out->resize(limit);
}

void WordDictionaryReader::EnumerateWords(
    __gnu_cxx::hash_map<std::string, int>* out) const {
  out->clear();
  std::string key;
  std::string word;
  if (!WalkCompletions(std::string(), -1, kMemoReplay,
                       [&](const char* ptr, size_t length, int32_t s) {
                         key.assign(ptr, length);
                         if (compressor_.Decompress(key, &word)) {
                           out->insert(std::make_pair(word, s));
                         }
                       })) {
    out->clear();  // answered as a miss
  }
}

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
