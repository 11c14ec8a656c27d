// libFuzzer target: Soundexer::LoadFromMMap over arbitrary bytes, in a
// region of exactly their size, then expansions and matches of words taken
// from the input and from the loaded rules.

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "i18n/input/engine/t13n/internal/models/soundexer.h"
#include "testing/heap_mmap.h"

namespace {

using i18n_input::engine::t13n::Soundexer;
using testing_support::HeapMMap;

// Inputs above this size add nothing but time.
const size_t kMaxInput = 1 << 16;
// Languages and tokens of the loaded rules that are tried.
const size_t kMaxLanguages = 4;
const size_t kMaxTokens = 16;
// Pairs of vector lists are compared only up to this many pairs, to keep
// each run short.
const size_t kMaxPairs = 1 << 16;

// Keeps results observable so the calls are not optimised away.
volatile size_t g_sink;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  Soundexer soundexer;
  if (!soundexer.LoadFromMMap(new HeapMMap(data, size))) return 0;

  // Words: the tail of the input and the loaded tokens without their mark,
  // also doubled so that segmentations combine.
  std::vector<std::string> words;
  words.push_back(std::string(reinterpret_cast<const char*>(data),
                              size < 12 ? size : 12));
  std::vector<std::string> languages;
  for (const auto& language : soundexer.rule_table()) {
    if (languages.size() == kMaxLanguages) break;
    languages.push_back(language.first);
    size_t tokens = 0;
    for (const auto& token : language.second) {
      if (tokens++ == kMaxTokens) break;
      const std::string word = token.first.substr(1, 8);
      words.push_back(word);
      words.push_back(word + word);
    }
  }
  languages.push_back("");

  size_t sink = soundexer.optional_mask() ^ soundexer.silent_mask();
  std::vector<Soundexer::SoundexVector> vector_of_labels(1);
  soundexer.GenerateNumeralSoundexVector(words[0], &vector_of_labels[0]);
  sink += vector_of_labels[0].size();
  for (const std::string& language : languages) {
    std::vector<Soundexer::SoundexVectors> expansions(words.size());
    for (size_t i = 0; i < words.size(); ++i) {
      soundexer.GenerateSoundex(words[i], language, &expansions[i]);
      sink += expansions[i].size();
    }
    for (size_t i = 0; i + 1 < words.size(); ++i) {
      const Soundexer::SoundexVectors& a = expansions[i];
      const Soundexer::SoundexVectors& b = expansions[i + 1];
      if (a.size() * b.size() > kMaxPairs) continue;
      sink += soundexer.MatchAny(a, b) + soundexer.MatchAll(a, b) +
              soundexer.MatchAny(a, vector_of_labels) +
              soundexer.MatchPair(words[i], words[i + 1], language,
                                  languages.front());
    }
  }
  g_sink = sink;
  return 0;
}
