// libFuzzer target over DATrie::Load and everything a loaded trie offers.
// An input whose first byte is odd gets its checksum re-signed, so that the
// structural checks behind the checksum are reached too. A loaded trie is
// searched, changed with keys taken from the input, written and loaded
// again: a trie that loaded must keep loading after sound changes.

#include <stddef.h>
#include <stdint.h>

#include <string>

#include "i18n/input/engine/lib/internal/memory_chunk.h"
#include "i18n/input/engine/t13n/internal/storage/da_trie.h"
#include "testing/heap_mmap.h"
#include "testing/resign.h"

namespace {

using i18n_input::engine::MemoryChunk;
using i18n_input::engine::t13n::DATrie;
using testing_support::HeapMMap;
using testing_support::ResignDATrieSection;

constexpr int kMaxSteps = 4096;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 1 << 17) return 0;
  const bool resign = (data[0] & 1) != 0;
  std::string image(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (resign) ResignDATrieSection(&image);
  if (image.empty()) return 0;

  DATrie trie;
  if (!trie.Initialize("ab", '?')) return 0;
  const uint32_t consumed = trie.Load(MemoryChunk(new HeapMMap(image)));
  if (consumed == 0) return 0;
  if (consumed > image.size() || !trie.IsValid()) __builtin_trap();

  uint64_t sink = trie.GetNumberOfKeys() + trie.GetNumberOfLeaves();
  // Every key forwards and backwards; each found key looks itself up.
  std::string key;
  int value = 0;
  int steps = 0;
  for (int leaf = trie.PrefixFindFirstValue("", &value);
       leaf != 0 && steps < kMaxSteps; ++steps) {
    if (!trie.GetKeyFromLeaf(leaf, &key)) __builtin_trap();
    int found = 0;
    if (!trie.GetValue(key, &found) || found != value) __builtin_trap();
    sink += key.size() + trie.FindFirstValue(key, &found);
    leaf = trie.PrefixFindNextValue("", leaf, &value);
  }
  steps = 0;
  for (int leaf = trie.PrefixFindLastValue("", &value);
       leaf != 0 && steps < kMaxSteps; ++steps) {
    sink += leaf;
    leaf = trie.PrefixFindPrevValue("", leaf, &value);
  }

  // Queries and keys made of the input's own bytes.
  const std::string tail =
      image.substr(image.size() > 24 ? image.size() - 24 : 0);
  for (size_t length = 1; length <= tail.size(); length += 3) {
    const std::string q = tail.substr(0, length);
    sink += trie.GetValue(q, &value) + trie.IsValidQuery(q);
    steps = 0;
    for (int leaf = trie.FindFirstValue(q, &value);
         leaf != 0 && steps < 64; ++steps) {
      leaf = trie.FindNextValue(q, leaf, &value);
    }
    steps = 0;
    for (int leaf = trie.PrefixFindLastValue(q.substr(0, 2), &value);
         leaf != 0 && steps < 64; ++steps) {
      leaf = trie.PrefixFindPrevValue(q.substr(0, 2), leaf, &value);
    }
    sink += trie.FindLastValue(q, &value);
  }
  for (int cell = 0; cell < 300; ++cell) {
    int labels[256];
    sink += trie.GetBranches(cell, labels) + trie.IsFreeNode(cell);
  }

  // Changes with valid keys keep the trie sound and loadable.
  for (size_t i = 0; i + 4 <= tail.size(); i += 4) {
    std::string k;
    for (size_t j = i; j < i + 4; ++j) {
      if (trie.IsValidCharacter(static_cast<unsigned char>(tail[j]))) {
        k += tail[j];
      }
    }
    if (k.empty()) continue;
    if ((tail[i] & 1) != 0) {
      trie.RemoveKey(k);
    } else if (trie.AddKeyValue(k, static_cast<int>(i))) {
      int found = -1;
      if (!trie.GetValue(k, &found) || found != static_cast<int>(i)) {
        __builtin_trap();
      }
    }
  }
  if (!trie.IsValid()) __builtin_trap();
  MemoryChunk out;
  const uint32_t written = trie.Write(&out);
  if (written == 0) __builtin_trap();
  DATrie reloaded;
  if (reloaded.Load(out) != written || !reloaded.Equals(trie)) {
    __builtin_trap();
  }
  sink += trie.GetChecksum();
  volatile uint64_t observed = sink;
  (void)observed;
  return 0;
}
