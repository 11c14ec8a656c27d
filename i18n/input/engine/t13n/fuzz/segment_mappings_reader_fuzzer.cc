// libFuzzer target: SegmentMappingsReader::LoadFromMMap over arbitrary
// bytes, in a region of exactly their size, then a walk over every table
// of a loaded reader.

#include <stddef.h>
#include <stdint.h>

#include "i18n/input/engine/t13n/internal/models/segment_mappings_reader.h"
#include "testing/heap_mmap.h"

namespace {

using i18n_input::engine::t13n::SegmentMappingsReader;
using i18n_input::engine::t13n::TargetMapping;
using testing_support::HeapMMap;

// Inputs above this size add nothing but time.
const size_t kMaxInput = 1 << 16;

// Keeps results observable so the calls are not optimised away.
volatile size_t g_sink;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  SegmentMappingsReader reader;
  const bool loaded = reader.LoadFromMMap(new HeapMMap(data, size));
  size_t sink = loaded;
  for (const auto& table : reader.mapping_tables()) {
    for (const auto& entry : table) {
      sink += entry.first.size() +
              static_cast<size_t>(entry.second.source_segment_prob != 0);
      for (const TargetMapping& t : entry.second.target_mappings) {
        sink += t.segment.size() + static_cast<size_t>(t.probability > 0.5f);
      }
      sink += table.count(entry.first);
    }
  }
  g_sink = sink;
  return 0;
}
