// Reading and writing the length-prefixed message region of a mapping.

#include "i18n/input/engine/t13n/internal/storage/proto_mmap_utils.h"

#include <errno.h>
#include <stdint.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>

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

// One past the last byte of the message the region holds now: bytes beyond
// it are zero in a region written here, and are neither read nor written,
// since on some file systems even reading a page of a sparse file needs
// room. A length that does not fit tells nothing: the whole region.
uint32_t UsedEnd(const char* base, uint32_t size) {
  const uint32_t n = ReadLe32(base);
  return n > size - kLengthBytes ? size : kLengthBytes + n;
}

// Makes sure the pages holding [base, base + length) can take writes: for a
// file mapping, that the file system has room for every page of the range
// that is not yet stored. False when it has not, or the range cannot be
// made writable; then nothing has been written. A system that cannot tell
// (no such request) lets the write go ahead.
bool ReserveForWriting(char* base, uint32_t length) {
  if (length == 0) return true;
#if defined(MADV_POPULATE_WRITE)
  const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const uintptr_t first = reinterpret_cast<uintptr_t>(base) & ~(page - 1);
  const uintptr_t last = reinterpret_cast<uintptr_t>(base) + length;
  if (madvise(reinterpret_cast<void*>(first), last - first,
              MADV_POPULATE_WRITE) == 0) {
    return true;
  }
  if (errno != EINVAL) return false;  // no room, or a fault
  // EINVAL: either the system does not know the request (an empty range
  // then fails too) or the range cannot be written.
  return madvise(reinterpret_cast<void*>(first), 0, MADV_POPULATE_WRITE) != 0;
#else
  (void)base;
  return true;
#endif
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
  // Everything that can fail happens before the first byte of the region
  // changes: the serialisation, and making sure every page the write will
  // touch can be stored.
  std::string bytes;
  if (!message.SerializeToString(&bytes) || bytes.size() != n) return false;
  const uint32_t end = kLengthBytes + static_cast<uint32_t>(n);
  const uint32_t used = UsedEnd(base, size);
  if (!ReserveForWriting(base, end > used ? end : used)) return false;
  // The new message over the old, then zeros over what is left of the old
  // one, and the length last.
  if (n > 0) memcpy(base + kLengthBytes, bytes.data(), n);
  if (used > end) memset(base + end, 0, used - end);
  WriteLe32(base, static_cast<uint32_t>(n));
  return true;
}

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
