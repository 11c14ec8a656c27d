// libFuzzer target: ProtoMMapUtils::ParseFromMMap over arbitrary bytes in a
// region of exactly their size, parsed as the custom-token rule set; a
// parsed message is written back into a fresh region and read again.

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <string>

#include "i18n/input/engine/lib/internal/mmap.h"
#include "i18n/input/engine/t13n/internal/storage/proto_mmap_utils.h"
#include "i18n/input/engine/t13n/proto/ruleset.pb.h"

namespace {

// A writable region over a heap copy of exactly the given bytes.
class HeapRegion : public i18n_input::engine::MMapBase {
 public:
  HeapRegion(const uint8_t* data, size_t size) : bytes_(new char[size + 1]) {
    if (size > 0) memcpy(bytes_, data, size);
    base_ = bytes_;
    size_ = static_cast<uint32_t>(size);
    access_ = kReadWrite;
  }
  ~HeapRegion() override { delete[] bytes_; }

 private:
  char* bytes_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using i18n_input::engine::t13n::ProtoMMapUtils;
  using i18n_input::engine::t13n::T13NRuleSetProto;
  if (size > (1u << 16)) return 0;
  HeapRegion region(data, size);
  T13NRuleSetProto set;
  if (!ProtoMMapUtils::ParseFromMMap(&region, &set)) return 0;
  const std::string body = set.SerializeAsString();
  std::string zeros(body.size() + 4, '\0');
  HeapRegion out(reinterpret_cast<const uint8_t*>(zeros.data()), zeros.size());
  if (!ProtoMMapUtils::SerializeToMMap(set, &out)) __builtin_trap();
  T13NRuleSetProto back;
  if (!ProtoMMapUtils::ParseFromMMap(&out, &back)) __builtin_trap();
  return 0;
}
