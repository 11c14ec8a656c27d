// Reading and writing the length-prefixed message region of a mapping.

#include "i18n/input/engine/t13n/internal/storage/proto_mmap_utils.h"

#include <stdint.h>
#include <string.h>

#include <google/protobuf/message_lite.h>

#include "i18n/input/engine/lib/internal/mmap.h"
#include "i18n/input/engine/lib/internal/proto_parse.h"

namespace i18n_input {
namespace engine {
namespace t13n {

namespace {

constexpr uint32_t kLengthBytes = 4;

uint32_t ReadLe32(const char* p) {
  const unsigned char* b = reinterpret_cast<const unsigned char*>(p);
  return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
         static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
}

void WriteLe32(char* p, uint32_t v) {
  for (int k = 0; k < 4; ++k) p[k] = static_cast<char>(v >> (8 * k));
}

}  // namespace

bool ProtoMMapUtils::ParseFromMMap(const MMap* mmap,
                                   google::protobuf::MessageLite* message) {
  if (mmap == nullptr || message == nullptr) return false;
  const char* base = mmap->GetBasePointer();
  const uint32_t size = mmap->GetSize();
  if (base == nullptr || size < kLengthBytes) return false;
  const uint32_t n = ReadLe32(base);
  if (n == 0) return true;
  // Compared as size - 4 so that a length near 2^32 cannot wrap.
  if (n > size - kLengthBytes) return false;
  return ParseMessageFromRegion(base + kLengthBytes, n, message);
}

bool ProtoMMapUtils::SerializeToMMap(
    const google::protobuf::MessageLite& message, MMap* mmap) {
  if (mmap == nullptr) return false;
  char* base = mmap->GetBasePointer();
  const uint32_t size = mmap->GetSize();
  if (base == nullptr || mmap->GetAccessAttribute() == MMap::kReadOnly) {
    return false;
  }
  if (!message.IsInitialized()) return false;
  const size_t n = message.ByteSizeLong();
  if (size < kLengthBytes || n > size - kLengthBytes) return false;
  memset(base, 0, size);
  WriteLe32(base, static_cast<uint32_t>(n));
  uint8_t* body = reinterpret_cast<uint8_t*>(base + kLengthBytes);
  uint8_t* end = message.SerializeWithCachedSizesToArray(body);
  if (static_cast<size_t>(end - body) != n) {
    memset(base, 0, size);
    return false;
  }
  return true;
}

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
