// libFuzzer target: WordDictionaryReader::LoadFromMMap over arbitrary bytes
// (a heap copy of exactly their size, handed over as a region), then every
// query of a loaded reader.
//
// The trie library checks only the layout of its image when mapping it, not
// the contents of its parts: a damaged image with an intact layout can make
// its searches misbehave (even loop), which this target may report.

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "i18n/input/engine/t13n/internal/models/word_dictionary_reader.h"
#include "testing/heap_mmap.h"
#include "util/hash/hash_containers.h"

volatile int64_t g_sink;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  using i18n_input::engine::t13n::WordDictionaryReader;
  using testing_support::HeapMMap;
  WordDictionaryReader reader;
  if (!reader.LoadFromMMap(new HeapMMap(data, size))) return 0;
  int64_t sum = reader.num_entries();

  __gnu_cxx::hash_map<std::string, int> words;
  reader.EnumerateWords(&words);
  std::vector<std::string> prefixes;
  for (const auto& w : words) {
    int score = 0;
    // A table that repeats a character codes it differently from how the
    // key decoded, so a miss is possible here.
    sum += reader.GetScore(w.first, &score);
    sum += score;
    if (prefixes.size() < 4 && !w.first.empty()) {
      prefixes.push_back(w.first.substr(0, 1));
    }
  }
  int score = 0;
  reader.GetScore("", &score);
  sum += score;
  std::vector<WordDictionaryReader::PrefixSuggestionEntry> out;
  reader.PrefixSearch(prefixes, 5, &out);
  if (out.size() > 5) __builtin_trap();
  for (const auto& e : out) sum += e.score + e.word.size();
  g_sink = sum;  // keeps the results observable
  return 0;
}
