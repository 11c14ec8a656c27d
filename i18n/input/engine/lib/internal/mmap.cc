// Mapped regions of files and descriptor ranges, and the factory that makes
// them (and creates a missing writable file).

#include "i18n/input/engine/lib/internal/mmap.h"

#include <errno.h>
#include <fcntl.h>
#include <stdint.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <new>
#include <string>

namespace i18n_input {
namespace engine {

namespace {

// The system page size, read once while the library loads; only descriptor
// ranges need it, to align their mapping offset.
long ReadPageSize() {
  const long size = sysconf(_SC_PAGESIZE);
  return size > 0 ? size : 4096;
}
const long g_page_size = ReadPageSize();

// Largest region the 32-bit size can describe.
const uint64_t kMaxRegionSize = 0xFFFFFFFFull;

struct MappingMode {
  int protection;
  int sharing;
};

// Protection and sharing for an access attribute; an attribute outside the
// three known values maps read-only.
MappingMode ModeFor(MMap::AccessAttribute access) {
  switch (access) {
    case MMap::kReadWrite:
      return {PROT_READ | PROT_WRITE, MAP_SHARED};
    case MMap::kPrivateReadWrite:
      return {PROT_READ | PROT_WRITE, MAP_PRIVATE};
    default:
      return {PROT_READ, MAP_SHARED};
  }
}

void SetStatus(FileMMapFactory::Status* status, FileMMapFactory::Status value) {
  if (status != nullptr) *status = value;
}

int OpenRetrying(const char* path, int flags, mode_t mode) {
  int fd;
  do {
    fd = open(path, flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Writes `size` zero bytes from the descriptor's current position (0).
bool WriteZeros(int fd, uint64_t size) {
  static const char kZeros[64 * 1024] = {};
  while (size > 0) {
    const size_t chunk = size < sizeof(kZeros) ? static_cast<size_t>(size)
                                               : sizeof(kZeros);
    const ssize_t written = write(fd, kZeros, chunk);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (written == 0) return false;
    size -= static_cast<uint64_t>(written);
  }
  return true;
}

enum CreateResult { kFileCreated, kFileAlreadyThere, kFileCreateFailed };

// Creates the missing file `path` with permission bits 0600 (as masked by
// the process) holding `size` zero bytes whose blocks are allocated now, so
// a full disk fails here rather than on a later write through the mapping.
// An existing file is never touched: if one appeared since the existence
// test, reports kFileAlreadyThere. A failed creation removes what it made.
CreateResult CreateZeroFilledFile(const std::string& path, unsigned size) {
  const int fd = OpenRetrying(path.c_str(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    return errno == EEXIST ? kFileAlreadyThere : kFileCreateFailed;
  }
  int err = posix_fallocate(fd, 0, static_cast<off_t>(size));
  bool ok = err == 0;
  if (err == EOPNOTSUPP || err == EINVAL) {
    // The file system cannot preallocate: write the zeros instead.
    ok = WriteZeros(fd, size);
  }
  if (close(fd) != 0) ok = false;
  if (!ok) {
    unlink(path.c_str());
    return kFileCreateFailed;
  }
  return kFileCreated;
}

}  // namespace

// ---------------------------------------------------------------------------
// FileMMap

FileMMap::FileMMap(const std::string& path) : path_(path), fd_(-1) {}

FileMMap::~FileMMap() { Reset(); }

bool FileMMap::Initialize(AccessAttribute access,
                          FileMMapFactory::Status* status) {
  Reset();
  access_ = access;

  const int flags = (access == kReadWrite ? O_RDWR : O_RDONLY) | O_CLOEXEC;
  fd_ = OpenRetrying(path_.c_str(), flags, 0);
  if (fd_ < 0) {
    fd_ = -1;
    SetStatus(status, FileMMapFactory::kOpenFailed);
    return false;
  }

  struct stat st;
  if (fstat(fd_, &st) != 0 || st.st_size <= 0 ||
      static_cast<uint64_t>(st.st_size) > kMaxRegionSize) {
    SetStatus(status, FileMMapFactory::kStatFailed);
    Reset();
    return false;
  }
  const uint32_t size = static_cast<uint32_t>(st.st_size);

  const MappingMode mode = ModeFor(access);
  void* start = mmap(nullptr, size, mode.protection, mode.sharing, fd_, 0);
  if (start == MAP_FAILED) {
    SetStatus(status, FileMMapFactory::kMapFailed);
    Reset();
    return false;
  }
  base_ = static_cast<char*>(start);
  size_ = size;
  return true;
}

void FileMMap::Reset() {
  if (base_ != nullptr) {
    munmap(base_, size_);
    base_ = nullptr;
    size_ = 0;
  }
  if (fd_ >= 0) {
    close(fd_);
    fd_ = -1;
  }
}

// ---------------------------------------------------------------------------
// FileMMapByFileDescriptor

FileMMapByFileDescriptor::FileMMapByFileDescriptor(int fd, int32_t offset,
                                                   int32_t length)
    : fd_(fd),
      offset_(offset),
      length_(length),
      mapping_start_(nullptr),
      mapping_length_(0) {}

FileMMapByFileDescriptor::~FileMMapByFileDescriptor() { Reset(); }

bool FileMMapByFileDescriptor::Initialize(AccessAttribute access,
                                          FileMMapFactory::Status* status) {
  Reset();
  access_ = access;

  if (offset_ < 0) {
    SetStatus(status, FileMMapFactory::kBadOffset);
    return false;
  }
  if (length_ < 0) {
    SetStatus(status, FileMMapFactory::kBadLength);
    return false;
  }
  // Pages of a mapping that lie wholly past the end of the file fault on
  // first touch, so the range must lie inside the file. A descriptor that
  // cannot be examined fails as its mapping would.
  struct stat st;
  const uint64_t range_end =
      static_cast<uint64_t>(offset_) + static_cast<uint64_t>(length_);
  if (fstat(fd_, &st) != 0 || st.st_size < 0 ||
      range_end > static_cast<uint64_t>(st.st_size)) {
    SetStatus(status, FileMMapFactory::kMapFailed);
    return false;
  }

  const uint64_t delta = static_cast<uint64_t>(offset_) %
                         static_cast<uint64_t>(g_page_size);
  const off_t mapping_offset = static_cast<off_t>(offset_ - delta);
  const uint64_t mapping_length = delta + static_cast<uint64_t>(length_);

  const MappingMode mode = ModeFor(access);
  void* start = mmap(nullptr, mapping_length, mode.protection, mode.sharing,
                     fd_, mapping_offset);
  if (start == MAP_FAILED) {
    SetStatus(status, FileMMapFactory::kMapFailed);
    Reset();
    return false;
  }
  mapping_start_ = start;
  mapping_length_ = static_cast<uint32_t>(mapping_length);
  base_ = static_cast<char*>(start) + delta;
  size_ = static_cast<uint32_t>(length_);
  return true;
}

void FileMMapByFileDescriptor::Reset() {
  if (mapping_start_ != nullptr) {
    munmap(mapping_start_, mapping_length_);
    mapping_start_ = nullptr;
    mapping_length_ = 0;
    base_ = nullptr;
    size_ = 0;
  }
}

// ---------------------------------------------------------------------------
// FileMMapFactory

MMap* FileMMapFactory::Create(const std::string& path,
                              MMap::AccessAttribute access,
                              bool create_if_missing, unsigned size,
                              Status* status) {
  if (path.empty()) {
    SetStatus(status, kEmptyPath);
    return nullptr;
  }
  // The system calls see the path only up to its first NUL: a path with a
  // NUL inside would name another file than the one the caller gave.
  if (path.find('\0') != std::string::npos) {
    SetStatus(status, kOpenFailed);
    return nullptr;
  }
  FileMMap* file = new (std::nothrow) FileMMap(path);
  if (file == nullptr) {
    SetStatus(status, kOutOfMemory);
    return nullptr;
  }

  bool created = false;
  if (::access(path.c_str(), F_OK) != 0) {
    if (!create_if_missing) {
      SetStatus(status, kNotFound);
      delete file;
      return nullptr;
    }
    if (size == 0) {
      SetStatus(status, kZeroSize);
      delete file;
      return nullptr;
    }
    switch (CreateZeroFilledFile(path, size)) {
      case kFileCreated:
        created = true;
        break;
      case kFileAlreadyThere:
        break;  // created by someone else meanwhile: map it as it is
      case kFileCreateFailed:
        SetStatus(status, kCreateFailed);
        delete file;
        return nullptr;
    }
  }

  if (!file->Initialize(access, status)) {
    delete file;
    return nullptr;
  }
  SetStatus(status, created ? kCreated : kOpened);
  return file;
}

MMap* FileMMapFactory::CreateByFileDescriptor(int fd, int offset, int length,
                                              MMap::AccessAttribute access,
                                              Status* status) {
  if (offset < 0) {
    SetStatus(status, kBadOffset);
    return nullptr;
  }
  if (length < 0) {
    SetStatus(status, kBadLength);
    return nullptr;
  }
  FileMMapByFileDescriptor* range =
      new (std::nothrow) FileMMapByFileDescriptor(fd, offset, length);
  if (range == nullptr) {
    SetStatus(status, kOutOfMemory);
    return nullptr;
  }
  if (!range->Initialize(access, status)) {
    delete range;
    return nullptr;
  }
  SetStatus(status, kOpened);
  return range;
}

}  // namespace engine
}  // namespace i18n_input
