// libFuzzer target over PhraseTable::Load and everything a loaded table
// offers. An input whose first byte is odd gets its checksum re-signed, so
// that the structural checks behind the checksum are reached too.

#include <stddef.h>
#include <stdint.h>

#include <string>

#include "i18n/input/engine/lib/internal/memory_chunk.h"
#include "i18n/input/engine/lib/internal/phrase_table.h"
#include "i18n/input/engine/lib/internal/storage_persister.h"
#include "testing/heap_mmap.h"
#include "testing/resign.h"

namespace {

using i18n_input::engine::MemoryChunk;
using i18n_input::engine::PhraseTable;
using i18n_input::engine::StoragePersisterInterface;
using testing_support::HeapMMap;
using testing_support::ResignPhraseTableSection;

// Feeds one input through a phrase table's whole life: load, walk, change in place, add, write,
// reload, append, clear. Two kinds of failure are looked for: memory errors during these calls,
// and broken promises, which end in __builtin_trap(). Results are added into a sum, and the
// persister adds up the bytes it is handed, so that table memory really is read.
class CountingPersister : public StoragePersisterInterface {
 public:
  bool Append(const void* data, unsigned length) override {
    for (unsigned i = 0; i < length; ++i) {
      sum += static_cast<const unsigned char*>(data)[i];
    }
    return true;
  }
  bool Flush() override { return true; }
  bool Close() override { return true; }
  uint64_t sum = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 1 << 16) return 0;
  const bool resign = (data[0] & 1) != 0;
  // The first byte is only the switch for re-signing; the section image starts at the second.
  std::string image(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (resign) ResignPhraseTableSection(&image);
  if (image.empty()) return 0;

  PhraseTable table;
  if (!table.Initialize()) return 0;
  const uint32_t consumed = table.Load(MemoryChunk(new HeapMMap(image)));
  if (consumed == 0) return 0;
  if (consumed > image.size()) __builtin_trap();

  uint64_t sink = table.GetNumberOfPhrases() + table.IsValid();
  // Identifiers must strictly grow, which the trap below checks; the step limit bounds the walk as
  // well.
  for (int id = 0, steps = 0; id >= 0 && steps < 1 << 16; ++steps) {
    const signed char* phrase = nullptr;
    unsigned length = 0;
    const int next = table.GetPhrase(static_cast<unsigned>(id), &phrase,
                                     &length);
    for (unsigned i = 0; i < length; ++i) sink += phrase[i];
    sink += table.IsValidPhrase(id);
    if (next >= 0 && next <= id) __builtin_trap();
    id = next;
  }
  for (unsigned id = 0; id < 64; ++id) {
    sink += table.NextPhrase(static_cast<int>(id));
  }
  signed char* writable = nullptr;
  unsigned length = 0;
  // The table is still a view here, so this forces the copy into the heap before the add.
  if (table.GetMutablePhrase(0, &writable, &length) && length > 0) {
    writable[0] ^= 1;
  }
  int id = -1;
  table.AddPhrase("fuzz", 4, &id);

  CountingPersister persister;
  table.Persist(&persister);
  MemoryChunk out;
  const uint32_t written = table.Write(&out);
  // Whatever was written must load again at exactly the same size. IsValid() may still be false,
  // because Load does not check records.
  if (written != 0) {
    PhraseTable reloaded;
    if (reloaded.Load(out) != written) __builtin_trap();
    sink += reloaded.IsValid();
  }
  table.Append(&out);
  table.Clear();
  sink += table.GetChecksum() + persister.sum;
  // The volatile store keeps the sums, and so the reads behind them, from being optimised away.
  volatile uint64_t observed = sink;
  (void)observed;
  return 0;
}
