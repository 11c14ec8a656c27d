// StoragePersisterInterface: the sequential sink through which checksummed
// tables, dictionary images and the user dictionary write themselves out;
// FileStoragePersister, its implementation over a C stream.

#ifndef I18N_INPUT_ENGINE_LIB_INTERNAL_STORAGE_PERSISTER_H_
#define I18N_INPUT_ENGINE_LIB_INTERNAL_STORAGE_PERSISTER_H_

#include <stdio.h>

#include <string>

namespace i18n_input {
namespace engine {

// A sequential output sink. Not thread-safe.
class StoragePersisterInterface {
 public:
  StoragePersisterInterface() {}
  virtual ~StoragePersisterInterface() {}
  StoragePersisterInterface(const StoragePersisterInterface&) = delete;
  StoragePersisterInterface& operator=(const StoragePersisterInterface&) =
      delete;

  // Writes `length` bytes at `data` (which may be null when `length` is 0).
  // True exactly when all of them were taken.
  virtual bool Append(const void* data, unsigned length) = 0;
  virtual bool Flush() = 0;
  virtual bool Close() = 0;
};

// Writes to a file through a C stream. Not thread-safe.
class FileStoragePersister : public StoragePersisterInterface {
 public:
  // Closed: every operation fails until Initialize succeeds.
  FileStoragePersister();
  // Flushes and closes an open stream.
  ~FileStoragePersister() override;

  // Closes any open stream (its result ignored), then opens `path` for
  // writing, truncating it. True when the stream opened.
  bool Initialize(const std::string& path);

  // False when no stream is open or not all bytes were written.
  bool Append(const void* data, unsigned length) override;
  // False when no stream is open or fflush fails.
  bool Flush() override;
  // Flushes (false if that fails, also when no stream is open), then closes;
  // the stream is forgotten whatever fclose reports. True when fclose
  // succeeded.
  bool Close() override;

 private:
  FILE* file_;  // null when closed
};

}  // namespace engine
}  // namespace i18n_input

#endif  // I18N_INPUT_ENGINE_LIB_INTERNAL_STORAGE_PERSISTER_H_
