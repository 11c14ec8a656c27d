// libFuzzer target over DATrieBasedDictionary::Load and what a loaded
// dictionary offers. An input whose first byte is odd has its section and
// image checksums re-signed, so the structural checks behind them are
// reached too.

#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <string>

#include "i18n/input/engine/lib/internal/memory_chunk.h"
#include "i18n/input/engine/t13n/internal/storage/da_trie_based_dictionary.h"
#include "testing/heap_mmap.h"
#include "testing/resign.h"

namespace {

using i18n_input::engine::MemoryChunk;
using i18n_input::engine::t13n::DATrieBasedDictionary;
using i18n_input::engine::t13n::DictionaryFactory;
using i18n_input::engine::t13n::DictionaryInterface;
using testing_support::HeapMMap;
using testing_support::ResignDictionaryImage;

// Takes ownership of the iterator: reads it forwards, then backwards, and deletes it, so callers
// pass the result of Lookup straight in. The step caps bound the time one input can take.
uint64_t Drain(DictionaryInterface::Iterator* it) {
  uint64_t sink = 0;
  for (int i = 0; !it->Done() && i < 4096; ++i) {
    // A negative score wraps in the unsigned sum; only the reads matter, not the total.
    sink += it->GetKey().size() + it->GetValue().size() + it->GetScore();
    it->Next();
  }
  if (it->MoveToLastItem()) {
    // 64 steps exceed the iterator's window of 20, so a long result makes Prev fetch earlier pages
    // too.
    for (int i = 0; !it->Done() && i < 64; ++i) it->Prev();
  }
  delete it;
  return sink;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Byte 0 is only the re-sign flag, so the image is at most 65,535 bytes.
  if (size < 1 || size > 1 << 16) return 0;
  std::string image(reinterpret_cast<const char*>(data) + 1, size - 1);
  if ((data[0] & 1) != 0) ResignDictionaryImage(&image);
  if (image.empty()) return 0;

  std::unique_ptr<DATrieBasedDictionary> d(
      DictionaryFactory::CreateDATrieBasedDictionary());
  const uint32_t consumed = d->Load(MemoryChunk(new HeapMMap(image)));
  if (consumed == 0) return 0;
  // Load ignores bytes after the image, so consuming less is fine; more would mean a size beyond
  // the input.
  if (consumed > image.size()) __builtin_trap();

  uint64_t sink = d->GetCount() + d->GetSerializeSizeInBytes();
  sink += Drain(d->Lookup("", DictionaryInterface::kPrefixLookup));
  sink += Drain(d->Lookup("a", DictionaryInterface::kPrefixLookup));
  std::string any_key;
  {
    std::unique_ptr<DictionaryInterface::Iterator> it(
        d->Lookup("", DictionaryInterface::kPrefixLookup));
    // A key taken from the loaded image makes the look-up and changes below reach a stored range.
    if (!it->Done()) any_key = it->GetKey();
  }
  if (!any_key.empty()) {
    sink += Drain(d->Lookup(any_key, DictionaryInterface::kFullMatchLookup));
    // Results are ignored, since a change may rightly be refused, as when the key already has
    // 4,095 entries.
    d->Add(any_key, "fz", 3);
    d->Remove(any_key, "fz");
    d->Remove(any_key);
  }
  MemoryChunk out;
  const uint32_t written = d->Write(&out);
  if (written != 0) {
    std::unique_ptr<DATrieBasedDictionary> again(
        DictionaryFactory::CreateDATrieBasedDictionary());
    // Write may fail with 0, but whatever it does write must load again in full.
    if (again->Load(out) != written) __builtin_trap();
  }
  // The volatile store keeps the summed reads from being optimised away.
  volatile uint64_t observed = sink;
  (void)observed;
  return 0;
}
