// The whole-region message parse with fixed size and nesting limits.

#include "i18n/input/engine/lib/internal/proto_parse.h"

#include <stdint.h>

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/message_lite.h>

namespace i18n_input {
namespace engine {

bool ParseMessageFromRegion(const char* data, uint32_t size,
                            google::protobuf::MessageLite* message) {
  message->Clear();
  if (size > kMaxMessageRegionSize) return false;
  static const uint8_t kEmpty[1] = {0};
  const uint8_t* bytes =
      size == 0 ? kEmpty : reinterpret_cast<const uint8_t*>(data);
  google::protobuf::io::CodedInputStream input(bytes, static_cast<int>(size));
  input.SetTotalBytesLimit(static_cast<int>(kMaxMessageRegionSize));
  input.SetRecursionLimit(kMaxMessageNestingDepth);
  // ParseFromCodedStream checks the required fields; ConsumedEntireMessage
  // is true only when reading stopped at the end of the region rather than
  // at a zero or end-group tag.
  if (!message->ParseFromCodedStream(&input)) return false;
  return input.ConsumedEntireMessage();
}

}  // namespace engine
}  // namespace i18n_input
