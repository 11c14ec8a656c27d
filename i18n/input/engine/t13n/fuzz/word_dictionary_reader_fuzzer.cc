// libFuzzer target: WordDictionaryReader::LoadFromMMap over arbitrary bytes
// taken as a whole word-dictionary file (a heap copy of exactly their size,
// handed over as a region), then every query of a loaded reader. The seeds
// are real files from the project's word-dictionary builder, so mutations
// reach the trie image's contents; a damaged file must fail to load or
// answer every query without faulting, looping or growing without bound.
// (The trie library is not instrumented: what guides the fuzzer inside the
// trie image is the load-time check of its structure.)

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <utility>
#include <vector>

#include "i18n/input/engine/t13n/internal/models/word_dictionary_reader.h"
#include "testing/heap_mmap.h"
#include "util/hash/hash_containers.h"

volatile int64_t g_sink;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 22)) return 0;
  using i18n_input::engine::t13n::WordDictionaryReader;
  using testing_support::HeapMMap;
  WordDictionaryReader reader;
  if (!reader.LoadFromMMap(new HeapMMap(data, size))) return 0;
  const int entries = reader.num_entries();
  int64_t sum = entries;

  __gnu_cxx::hash_map<std::string, int> words;
  reader.EnumerateWords(&words);
  if (words.size() > static_cast<size_t>(entries)) __builtin_trap();
  std::vector<std::string> prefixes;
  for (const auto& w : words) {
    int score = 0;
    // A table that repeats a character codes it differently from how the
    // key decoded, so a miss is possible here.
    sum += reader.GetScore(w.first, &score);
    sum += score;
    // Every proper prefix (by bytes: some are not valid UTF-8).
    for (size_t n = 1; n < w.first.size() && n < 16; ++n) {
      sum += reader.GetScore(w.first.substr(0, n), &score);
      sum += score;
    }
    if (prefixes.size() < 4 && !w.first.empty()) {
      prefixes.push_back(w.first.substr(0, 3));
    }
  }
  int score = 0;
  reader.GetScore("", &score);
  sum += score;
  std::vector<std::pair<int, std::string> > pairs;
  for (const std::string& prefix : prefixes) {
    reader.GetWordsScores(prefix, 7, &pairs);
    if (pairs.size() > 7) __builtin_trap();
    for (const auto& p : pairs) sum += p.first + p.second.size();
  }
  std::vector<WordDictionaryReader::PrefixSuggestionEntry> out;
  reader.PrefixSearch(prefixes, 5, &out);
  if (out.size() > 5) __builtin_trap();
  for (const auto& e : out) sum += e.score + e.word.size();
  g_sink = sum;  // keeps the results observable
  return 0;
}
