// libFuzzer target: LangAlphabet::LoadFromMMap over arbitrary bytes, in a
// region of exactly their size, then every query of a loaded alphabet.

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "i18n/input/engine/t13n/internal/models/lang_alphabet.h"
#include "testing/heap_mmap.h"

namespace {

using i18n_input::engine::t13n::Canonicalizer;
using i18n_input::engine::t13n::LangAlphabet;
using testing_support::HeapMMap;

// Inputs above this size add nothing but time.
const size_t kMaxInput = 1 << 16;

// Whether running `chain` over a text of `length` bytes stays small: each
// pattern may insert its replacement at every byte position.
bool RewriteStaysSmall(const Canonicalizer& chain, size_t length) {
  size_t bound = length + 1;
  for (const Canonicalizer::Pattern* pattern : chain.patterns()) {
    bound *= pattern->replacement.size() + 2;
    if (bound > (1u << 20)) return false;
  }
  return true;
}

// Keeps results observable so the calls are not optimised away.
volatile size_t g_sink;

void Exercise(const LangAlphabet& a, const std::string& text) {
  size_t sink = a.language_code().size() + a.IsCaseSensitive();
  std::vector<std::string> pieces;
  for (int i = 0;; ++i) {
    const std::string ch = LangAlphabet::GetUTF8Char(text, i);
    if (ch.empty()) break;
    pieces.push_back(ch);
  }
  for (const auto& entry : a.static_mappings()) pieces.push_back(entry.first);
  for (const std::string& ch : pieces) {
    sink += a.GetCharacterClass(ch) + a.IsValidChar(ch) + a.IsConsonant(ch) +
            a.IsVowel(ch) + a.IsSemiVowel(ch) + a.IsVowelSign(ch) +
            a.IsNonVowelSign(ch) + a.IsSpecialSign(ch) + a.IsJoiner(ch) +
            a.IsDigit(ch) + a.IsPunctuation(ch) + a.IsExtraPunctuation(ch) +
            a.IsVowelSuppressor(ch) + a.HasLabel(ch, ch);
    sink += a.GetVowelSign(ch).size() + a.GetVowelFromSign(ch).size() +
            a.Get(ch).size();
    sink += static_cast<size_t>(a.CharMatchScore(ch, text) * 10);
    sink += LangAlphabet::GetCharacterClassName(a.GetCharacterClass(ch))[0];
  }
  const std::string word = text.substr(0, 64);
  sink += a.IsValidWord(word);
  if (RewriteStaysSmall(a.canonicalizer_for_testing(), word.size())) {
    sink += a.Canonicalize(word).size();
  }
  if (RewriteStaysSmall(a.normalizer_for_testing(), word.size())) {
    sink += a.Normalize(word).size();
  }
  sink += LangAlphabet::UTF8SubString(text, 2).size() +
          LangAlphabet::UTF8SubString(text, 1, 3).size();
  g_sink = sink;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  LangAlphabet alphabet;
  if (alphabet.LoadFromMMap(new HeapMMap(data, size))) {
    Exercise(alphabet, bytes);
  }
  // Helpers that need no loaded alphabet.
  g_sink = LangAlphabet::GetUTF8Char(bytes, static_cast<int>(size % 7)).size();
  return 0;
}
