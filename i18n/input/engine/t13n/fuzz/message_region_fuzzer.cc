// libFuzzer target: ProtoMMapUtils::ParseFromMMap over arbitrary bytes in a
// region of exactly their size, parsed as the custom-token rule set; a
// parsed message is written back into a fresh region and read again.

#include <stddef.h>
#include <stdint.h>

#include <string>

#include "i18n/input/engine/t13n/internal/storage/proto_mmap_utils.h"
#include "i18n/input/engine/t13n/proto/ruleset.pb.h"
#include "testing/heap_mmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using i18n_input::engine::t13n::ProtoMMapUtils;
  using i18n_input::engine::t13n::T13NRuleSetProto;
  using testing_support::HeapMMap;
  if (size > (1u << 16)) return 0;
  HeapMMap region(data, size, nullptr, HeapMMap::kReadWrite);
  T13NRuleSetProto set;
  if (!ProtoMMapUtils::ParseFromMMap(&region, &set)) return 0;
  const std::string body = set.SerializeAsString();
  std::string zeros(body.size() + 4, '\0');
  HeapMMap out(zeros, nullptr, HeapMMap::kReadWrite);
  if (!ProtoMMapUtils::SerializeToMMap(set, &out)) __builtin_trap();
  T13NRuleSetProto back;
  if (!ProtoMMapUtils::ParseFromMMap(&out, &back)) __builtin_trap();
  return 0;
}
