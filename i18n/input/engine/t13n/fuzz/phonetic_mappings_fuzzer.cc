// libFuzzer target: PhoneticMappings::LoadFromMMap over arbitrary bytes, in
// a region of exactly their size, then every loaded rule searched over a
// piece of the input and its rewrite extracted, as the phonetic
// transliterator uses them.

#include <stddef.h>
#include <stdint.h>

#include <string>

#include "i18n/input/engine/t13n/internal/models/phonetic_mappings.h"
#include "re2/re2.h"
#include "testing/heap_mmap.h"

namespace {

using i18n_input::engine::t13n::PhoneticMappings;
using testing_support::HeapMMap;

// Inputs above this size add nothing but time; at most this many rules are
// searched, over at most this many bytes of text.
const size_t kMaxInput = 1 << 14;
const size_t kMaxRulesSearched = 64;
const size_t kMaxText = 64;

// Keeps results observable so the calls are not optimised away.
volatile size_t g_sink;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  PhoneticMappings m;
  if (!m.LoadFromMMap(new HeapMMap(data, size))) return 0;
  size_t sink = m.patterns().size() + m.targets().size();
  const std::string text(reinterpret_cast<const char*>(data),
                         size < kMaxText ? size : kMaxText);
  for (size_t i = 0; i < m.patterns().size() && i < kMaxRulesSearched; ++i) {
    const re2::RE2& re = *m.patterns()[i];
    re2::StringPiece match;
    if (!re.Match(text, 0, text.size(), re2::RE2::UNANCHORED, &match, 1)) {
      continue;
    }
    std::string out;
    if (re2::RE2::Extract(match, re, m.targets()[i], &out)) sink += out.size();
    sink += match.size();
  }
  g_sink = sink;
  return 0;
}
