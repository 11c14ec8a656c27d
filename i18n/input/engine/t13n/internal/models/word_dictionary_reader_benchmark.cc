// Cost of the trie-image check beside the rest of a word-dictionary load, on
// a dictionary of 50,000 words: the check alone, the trie library's map
// alone, and a whole load (character table, check, map, score vector) with
// the trie image on an 8-byte boundary and off it (then it is copied).

#include <stdint.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include <marisa/trie.h>

#include "benchmark/benchmark.h"
#include "i18n/input/engine/t13n/internal/models/marisa_trie_check.h"
#include "i18n/input/engine/t13n/internal/models/word_dictionary_reader.h"
#include "i18n/input/engine/t13n/internal/storage/varint_encoding_compressor.h"
#include "testing/word_dictionary_image.h"

namespace {

using i18n_input::engine::t13n::CheckMarisaTrieImage;
using i18n_input::engine::t13n::VarintEncodingCompressor;
using i18n_input::engine::t13n::WordDictionaryReader;

const int kWords = 50000;

// A word-dictionary file and where its trie image lies in it.
struct Dictionary {
  std::string file;
  size_t trie_offset = 0;
  size_t trie_size = 0;
};

// kWords distinct words of 2 to 9 characters over 48 Devanagari letters and
// signs (U+0905..U+0934), the first letters drawn more often, with scores
// falling with the rank.
const Dictionary& FiftyThousandWords() {
  static const Dictionary* const dictionary = [] {
    std::mt19937 rng(14);
    std::set<std::string> unique;
    testing_support::WordScoreList words;
    while (words.size() < static_cast<size_t>(kWords)) {
      std::string word;
      const int length = 2 + static_cast<int>(rng() % 8);
      for (int i = 0; i < length; ++i) {
        const unsigned letter = (rng() % 48) * (rng() % 48) / 48;
        const unsigned cp = 0x905 + letter;
        word += static_cast<char>(0xE0 | (cp >> 12));
        word += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        word += static_cast<char>(0x80 | (cp & 0x3F));
      }
      if (!unique.insert(word).second) continue;
      words.emplace_back(word, 1000000 / static_cast<int>(words.size() + 1));
    }
    Dictionary* d = new Dictionary;
    testing_support::BuildWordDictionaryImage(words, &d->file);
    // The builder's character table comes first; the u32 trie length
    // follows it.
    std::vector<std::string> texts, codes;
    for (const auto& w : words) texts.push_back(w.first);
    VarintEncodingCompressor* table =
        VarintEncodingCompressor::CreateAndBatchCompress(texts, &codes);
    std::string saved;
    table->Save(&saved);
    delete table;
    const size_t at = saved.size();
    uint32_t t = 0;
    for (int i = 0; i < 4; ++i) {
      t |= static_cast<uint32_t>(static_cast<unsigned char>(d->file[at + i]))
           << (8 * i);
    }
    d->trie_offset = at + 4;
    d->trie_size = t;
    return d;
  }();
  return *dictionary;
}

// The file copied so that the trie image starts `shift` bytes past an
// 8-byte boundary.
std::vector<uint64_t> Placed(const Dictionary& d, size_t shift,
                             const unsigned char** start) {
  std::vector<uint64_t> storage(d.file.size() / 8 + 3);
  unsigned char* base = reinterpret_cast<unsigned char*>(storage.data());
  const size_t lead = (8 + shift - d.trie_offset % 8) % 8;
  std::copy(d.file.begin(), d.file.end(), base + lead);
  *start = base + lead;
  return storage;
}

void BM_CheckTrieImage(benchmark::State& state) {
  const Dictionary& d = FiftyThousandWords();
  const char* trie = d.file.data() + d.trie_offset;
  for (auto _ : state) {
    benchmark::DoNotOptimize(CheckMarisaTrieImage(trie, d.trie_size));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(d.trie_size));
  state.counters["trie_bytes"] = static_cast<double>(d.trie_size);
}
BENCHMARK(BM_CheckTrieImage)->Unit(benchmark::kMicrosecond);

void BM_MapTrieImage(benchmark::State& state) {
  const Dictionary& d = FiftyThousandWords();
  const unsigned char* start = nullptr;
  const std::vector<uint64_t> storage = Placed(d, 0, &start);
  for (auto _ : state) {
    marisa::Trie trie;
    trie.map(start + d.trie_offset, d.trie_size);
    benchmark::DoNotOptimize(trie.num_keys());
  }
}
BENCHMARK(BM_MapTrieImage)->Unit(benchmark::kMicrosecond);

// Argument: how far the trie image lies past an 8-byte boundary.
void BM_LoadWordDictionary(benchmark::State& state) {
  const Dictionary& d = FiftyThousandWords();
  const unsigned char* start = nullptr;
  const std::vector<uint64_t> storage =
      Placed(d, static_cast<size_t>(state.range(0)), &start);
  for (auto _ : state) {
    WordDictionaryReader reader;
    if (!reader.LoadFromArray(start, static_cast<unsigned>(d.file.size()))) {
      state.SkipWithError("the dictionary does not load");
      break;
    }
    benchmark::DoNotOptimize(reader.num_entries());
  }
  state.counters["file_bytes"] = static_cast<double>(d.file.size());
}
BENCHMARK(BM_LoadWordDictionary)->Arg(0)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace
