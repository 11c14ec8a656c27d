// ProtoMMapUtils: one protocol-buffer message kept as a length-prefixed
// region at the start of a mapping.
//
// Region layout (part of the custom-token dictionary's file; never change
// it): bytes 0..3 hold N, a little-endian u32; bytes 4..N+3 hold the
// serialised message; every byte after it is zero. N = 0 means the region
// holds no message.

#ifndef I18N_INPUT_ENGINE_T13N_INTERNAL_STORAGE_PROTO_MMAP_UTILS_H_
#define I18N_INPUT_ENGINE_T13N_INTERNAL_STORAGE_PROTO_MMAP_UTILS_H_

namespace google {
namespace protobuf {
class MessageLite;
}  // namespace protobuf
}  // namespace google

namespace i18n_input {
namespace engine {

class MMap;

namespace t13n {

class ProtoMMapUtils {
 public:
  ProtoMMapUtils() = delete;

  // Parses the region's message into `message`. False for a null mapping,
  // a null base, a region under 4 bytes, a length N that does not fit in the
  // region, or bytes that are not one whole message (the message then holds
  // whatever was read). N = 0 gives true and leaves the message untouched.
  static bool ParseFromMMap(const MMap* mmap,
                            google::protobuf::MessageLite* message);

  // Writes `message` as the region. The message is serialised into memory
  // first and the pages the write touches are reserved (a file mapping on a
  // full file system is refused here rather than faulting part-way); only
  // then are the message bytes copied in, the old message's leftover bytes
  // zeroed and N written, last. Pages past the old and the new message are
  // never touched. False, with the region untouched, when the message lacks
  // a required field, when N + 4 exceeds the region, when the region is
  // null or read-only, or when serialising or reserving fails.
  static bool SerializeToMMap(const google::protobuf::MessageLite& message,
                              MMap* mmap);
};

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input

#endif  // I18N_INPUT_ENGINE_T13N_INTERNAL_STORAGE_PROTO_MMAP_UTILS_H_
