// libFuzzer target over RangeTable::Load and what a loaded table offers. An
// input whose first byte is odd gets its checksum re-signed, so that the
// free-list check behind the checksum is reached too. Any loaded table is
// read slot by slot; one whose free list is sound is then changed with
// ranges allocated, grown, shrunk, sorted and freed as the input's last
// bytes say, and must stay sound, write out and load back equal.

#include <stddef.h>
#include <stdint.h>

#include <cstring>
#include <string>
#include <vector>

#include "i18n/input/engine/lib/internal/memory_chunk.h"
#include "i18n/input/engine/lib/internal/range_table.h"
#include "testing/heap_mmap.h"
#include "testing/resign.h"

namespace {

using i18n_input::engine::MemoryChunk;
using i18n_input::engine::RangeTable;
using testing_support::HeapMMap;
using testing_support::ResignRangeTableSection;

class Less : public RangeTable::RangeTableComparator {
 public:
  bool Compare(int a, int b) override { return a < b; }
};

// The slot words of a table, for comparing two tables.
std::vector<int> Slots(const RangeTable& table, uint32_t count) {
  std::vector<int> slots;
  const char* elements = table.GetConstElements();
  if (elements == nullptr || count == 0) return slots;
  slots.resize(count);
  memcpy(slots.data(), elements, size_t{count} * 4);
  return slots;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 1 << 17) return 0;
  std::string image(reinterpret_cast<const char*>(data) + 1, size - 1);
  if ((data[0] & 1) != 0) ResignRangeTableSection(&image);
  if (image.empty()) return 0;

  RangeTable table;
  const uint32_t consumed = table.Load(MemoryChunk(new HeapMMap(image)));
  if (consumed == 0) return 0;
  if (consumed > image.size() || consumed < 24) __builtin_trap();
  const uint32_t slots = (consumed - 24) / 4;

  // Reads stay within the slots whatever they hold.
  uint64_t sink = 0;
  for (uint32_t i = 0; i < slots + 2 && i < 1 << 14; ++i) {
    int value = 0;
    sink += static_cast<uint64_t>(table.GetValue(i)) + table.IsFree(i) +
            table.GetElementAt(static_cast<int>(i), &value) +
            static_cast<uint64_t>(value);
  }
  int steps = 0;
  for (int at = table.NextValuePosition(0); at >= 0 && steps < 1 << 14;
       ++steps) {
    const int next = table.NextValuePosition(static_cast<unsigned>(at));
    if (next >= 0 && next <= at) __builtin_trap();
    at = next;
  }
  if (!table.IsValid()) {
    volatile uint64_t observed = sink;
    (void)observed;
    return 0;
  }

  // A sound table's free runs lie inside it, in order, and hold free slots
  // only; everything between them is used.
  std::vector<RangeTable::Range> free_runs;
  table.GetFreeRanges(&free_runs);
  if (free_runs.empty()) __builtin_trap();
  uint32_t end = 0;
  for (const RangeTable::Range& run : free_runs) {
    if (run.start < static_cast<int>(end) || run.length <= 0 ||
        static_cast<uint64_t>(run.start) + static_cast<uint64_t>(run.length) >
            slots) {
      __builtin_trap();
    }
    for (uint32_t i = end; i < static_cast<uint32_t>(run.start); ++i) {
      if (table.IsFree(i)) __builtin_trap();
    }
    for (int i = run.start; i < run.start + run.length; ++i) {
      if (!table.IsFree(static_cast<unsigned>(i))) __builtin_trap();
    }
    end = static_cast<uint32_t>(run.start + run.length);
  }

  // Changes: each of the last bytes picks one step over a range of its own.
  const std::string tail =
      image.substr(image.size() > 32 ? image.size() - 32 : 0);
  std::vector<RangeTable::Range> ranges;
  Less less;
  for (size_t i = 0; i < tail.size(); ++i) {
    const unsigned char b = static_cast<unsigned char>(tail[i]);
    RangeTable::Range range{0, 0};
    switch (b % 6) {
      case 0:
      case 1:
        if (table.AllocateRange(1 + b / 32, &range)) ranges.push_back(range);
        break;
      case 2:
        if (!ranges.empty()) {
          RangeTable::Range& r = ranges[b / 6 % ranges.size()];
          if (r.length > 0) {
            table.Insert(static_cast<int>(b), b / 6 % (r.length + 1), &r);
          }
        }
        break;
      case 3:
        if (!ranges.empty()) {
          RangeTable::Range& r = ranges[b / 6 % ranges.size()];
          if (r.length > 0) table.Remove(b / 6 % r.length, &r);
        }
        break;
      case 4:
        if (!ranges.empty()) {
          RangeTable::Range& r = ranges[b / 6 % ranges.size()];
          if (r.length > 0) {
            table.SortRange(r, &less);
            std::vector<int> values;
            if (table.GetValuesInRange(r, &values)) {
              for (size_t k = 1; k < values.size(); ++k) {
                if (values[k] < values[k - 1]) __builtin_trap();
              }
            }
          }
        }
        break;
      default:
        if (!ranges.empty()) {
          const size_t k = b / 6 % ranges.size();
          if (ranges[k].length > 0) table.Free(&ranges[k]);
          ranges.erase(ranges.begin() + static_cast<long>(k));
        }
        break;
    }
    if (!table.IsValid()) __builtin_trap();
  }

  MemoryChunk out;
  const uint32_t written = table.Write(&out);
  if (written == 0 || written != table.GetSerializedSizeInBytes()) {
    __builtin_trap();
  }
  RangeTable reloaded;
  if (reloaded.Load(out) != written || !reloaded.IsValid() ||
      reloaded.GetChecksum() != table.GetChecksum() ||
      Slots(reloaded, (written - 24) / 4) != Slots(table, (written - 24) / 4)) {
    __builtin_trap();
  }
  volatile uint64_t observed = sink;
  (void)observed;
  return 0;
}
