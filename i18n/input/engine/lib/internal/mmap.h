// Memory-mapped byte regions: the form in which every model file reaches the
// engine.
//
// `MMap` is the abstract region a model loader takes ownership of. Its two
// concrete kinds map a whole file named by a path (`FileMMap`) or a byte
// range of a descriptor that is already open (`FileMMapByFileDescriptor`).
// `FileMMapFactory` makes them and reports what happened as a numeric
// `FileMMapFactory::Status`; it can also create a missing writable file of a
// given size (zero-filled, mode 0600 as masked by the process).
//
// Regions are at most 4 GiB - 1 bytes long (the size is 32-bit): a larger
// file is refused. A region object is used by one thread at a time.

#ifndef I18N_INPUT_ENGINE_LIB_INTERNAL_MMAP_H_
#define I18N_INPUT_ENGINE_LIB_INTERNAL_MMAP_H_

#include <stdint.h>

#include <string>

namespace i18n_input {
namespace engine {

// A mapped region of bytes. Whoever holds one owns it and deletes it through
// the virtual destructor, which releases the mapping.
class MMap {
 public:
  enum AccessAttribute {
    kReadOnly = 0,           // read, shared; writes not allowed
    kReadWrite = 1,          // read and write, shared; writes reach the file
    kPrivateReadWrite = 2,   // read and write, private; writes stay in memory
  };

  MMap() {}
  virtual ~MMap() {}
  MMap(const MMap&) = delete;
  MMap& operator=(const MMap&) = delete;

  // The attribute the region was mapped with.
  virtual AccessAttribute GetAccessAttribute() const = 0;
  // Address of the first byte of the region; null when nothing is mapped.
  virtual char* GetBasePointer() const = 0;
  // Length of the region in bytes; 0 when nothing is mapped.
  virtual uint32_t GetSize() const = 0;
};

// Holds the three values the accessors report.
class MMapBase : public MMap {
 public:
  MMapBase() : access_(kReadOnly), base_(nullptr), size_(0) {}
  ~MMapBase() override {}

  AccessAttribute GetAccessAttribute() const override { return access_; }
  char* GetBasePointer() const override { return base_; }
  uint32_t GetSize() const override { return size_; }

 protected:
  AccessAttribute access_;
  char* base_;     // null when nothing is mapped
  uint32_t size_;  // 0 when nothing is mapped
};

// Makes mapped regions and reports the outcome in a status.
class FileMMapFactory {
 public:
  // The values are fixed; those not listed are never produced.
  enum Status {
    kCreated = 0,        // the file was missing, has been created and is mapped
    kOpened = 1,         // an existing file, or a descriptor range, is mapped
    kOutOfMemory = 2,    // the region object could not be allocated
    kCreateFailed = 3,   // creating the missing file failed
    kStatFailed = 7,     // the file's size could not be read, is 0 or >= 4 GiB
    kNotFound = 9,       // the file is missing and creation was not asked for
    kEmptyPath = 10,     // the path is empty
    kZeroSize = 11,      // creation was asked for with size 0
    kMapFailed = 12,     // the range could not be mapped
    kOpenFailed = 13,    // the file could not be opened
    kBadOffset = 15,     // negative descriptor offset
    kBadLength = 16,     // negative descriptor length
    kUnknownStatus = 17, // never set here; callers preset their variable to it
  };

  // Maps the file at `path` with `access`. A missing file is created with
  // `size` zero bytes when `create_if_missing` is set; an existing file is
  // mapped at its own size and never re-created, extended or truncated.
  // Returns a region the caller owns, or null. `status` may be null; when it
  // is not, every return writes it. A failed call leaves no descriptor and
  // no mapping behind; a file it created stays on disk.
  static MMap* Create(const std::string& path, MMap::AccessAttribute access,
                      bool create_if_missing, unsigned size, Status* status);

  // Maps the range [offset, offset + length) of the open descriptor `fd`,
  // which must stay open for the life of the region. Returns a region the
  // caller owns, or null; `status` as above.
  static MMap* CreateByFileDescriptor(int fd, int offset, int length,
                                      MMap::AccessAttribute access,
                                      Status* status);

 private:
  FileMMapFactory() = delete;
};

// A whole file, mapped at its own size. The descriptor stays open while the
// file is mapped; the destructor unmaps and closes it.
class FileMMap : public MMapBase {
 public:
  explicit FileMMap(const std::string& path);
  ~FileMMap() override;

  // Opens the path (read-write for kReadWrite, read-only otherwise) and maps
  // the whole file with `access`. On failure writes the status (when
  // `status` is not null), leaves nothing open or mapped and returns false;
  // never writes a success status. An empty file and a file of 4 GiB or more
  // fail with kStatFailed.
  bool Initialize(AccessAttribute access, FileMMapFactory::Status* status);
  // Unmaps and closes; a second call does nothing.
  void Reset();

  const std::string& path() const { return path_; }

 private:
  const std::string path_;
  int fd_;  // -1 when none is open
};

// A byte range [offset, offset + length) of a descriptor the caller keeps
// open. The descriptor is borrowed: it is never closed here and must stay
// open for as long as the region is initialised.
class FileMMapByFileDescriptor : public MMapBase {
 public:
  FileMMapByFileDescriptor(int fd, int32_t offset, int32_t length);
  ~FileMMapByFileDescriptor() override;

  // Maps the pages that hold the range with `access`; the base pointer and
  // size then describe the range itself. The range must lie inside the file
  // as it is now (a range past its end fails with kMapFailed rather than
  // fault on first read). Status and result as for FileMMap::Initialize.
  bool Initialize(AccessAttribute access, FileMMapFactory::Status* status);
  // Unmaps; the descriptor stays open. A second call does nothing.
  void Reset();

 private:
  const int fd_;
  const int32_t offset_;
  const int32_t length_;
  void* mapping_start_;     // null when nothing is mapped
  uint32_t mapping_length_;
};

}  // namespace engine
}  // namespace i18n_input

#endif  // I18N_INPUT_ENGINE_LIB_INTERNAL_MMAP_H_
