// Parsing one protocol-buffer message that fills a whole byte region: the
// one parse that every model loader and message-region reader uses, so that
// all of them apply the same limits whatever the runtime's own defaults are.
//
// A region parses only when it is exactly one message: at most 64 MiB long,
// nested at most 100 deep (messages and groups), ending exactly at the end
// of the region (a zero tag or a stray end-group tag fails), with every
// required field of the message tree present. Unknown fields and enum
// values outside their enum are skipped, never fatal.

#ifndef I18N_INPUT_ENGINE_LIB_INTERNAL_PROTO_PARSE_H_
#define I18N_INPUT_ENGINE_LIB_INTERNAL_PROTO_PARSE_H_

#include <stdint.h>

namespace google {
namespace protobuf {
class MessageLite;
}  // namespace protobuf
}  // namespace google

namespace i18n_input {
namespace engine {

// Largest region a message may fill, in bytes.
constexpr uint32_t kMaxMessageRegionSize = 64u << 20;
// Deepest nesting of messages and groups below the outermost message.
constexpr int kMaxMessageNestingDepth = 100;

// Clears `message`, then parses the `size` bytes at `data` (which may be
// null when `size` is 0) as one whole message. Returns false when the region
// is not such a message; `message` then holds whatever was read.
bool ParseMessageFromRegion(const char* data, uint32_t size,
                            google::protobuf::MessageLite* message);

}  // namespace engine
}  // namespace i18n_input

#endif  // I18N_INPUT_ENGINE_LIB_INTERNAL_PROTO_PARSE_H_
