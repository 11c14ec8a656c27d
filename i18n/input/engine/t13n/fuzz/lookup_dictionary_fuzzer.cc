// libFuzzer target: LookupDictionary::LoadFromMMap over arbitrary bytes, in a
// region of exactly their size, then look-ups of every source the bytes
// could name and of pieces of the input itself.

#include <stddef.h>
#include <stdint.h>

#include <string>

#include "i18n/input/engine/t13n/internal/models/lookup_dictionary.h"
#include "i18n/input/engine/t13n/proto/ruleset.pb.h"
#include "testing/heap_mmap.h"

namespace {

using i18n_input::engine::t13n::LookupDictionary;
using i18n_input::engine::t13n::T13NRuleProto;
using i18n_input::engine::t13n::T13NRuleSetProto;
using testing_support::HeapMMap;

// Inputs above this size add nothing but time.
const size_t kMaxInput = 1 << 16;

// Keeps results observable so the calls are not optimised away.
volatile size_t g_sink;

size_t Probe(const LookupDictionary& d, const std::string& source) {
  const LookupDictionary::Lookups* lookups = d.GetLookups(source);
  if (lookups == nullptr) return 0;
  size_t sink = lookups->size();
  for (const LookupDictionary::Lookup& lookup : *lookups) {
    sink += lookup.first.size() + (lookup.second > 0);
  }
  return sink;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  LookupDictionary d;
  size_t sink = 0;
  if (d.LoadFromMMap(new HeapMMap(data, size))) {
    T13NRuleSetProto proto;
    if (proto.ParsePartialFromString(bytes)) {
      for (const T13NRuleProto& rule : proto.rule()) {
        sink += Probe(d, rule.source());
      }
    }
  }
  for (size_t len = 0; len <= size && len <= 16; ++len) {
    sink += Probe(d, bytes.substr(0, len));
  }
  d.Reset();
  sink += Probe(d, bytes);
  g_sink = sink;
  return 0;
}
