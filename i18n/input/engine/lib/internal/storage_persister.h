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

// Replaces a file as a whole, through a C stream. Everything appended goes
// to a new file in the same folder; only a successful Close makes it the
// file at the path (written out to the device, then renamed over the path),
// so the old file stays exactly as it was until then, and stays so when any
// step fails. Mappings of the old file keep reading the old bytes. A path
// that is a symbolic link replaces the file it points to. Not thread-safe.
class FileStoragePersister : public StoragePersisterInterface {
 public:
  // Closed: every operation fails until Initialize succeeds.
  FileStoragePersister();
  // Discards a file that was not closed successfully: the path keeps its
  // old contents.
  ~FileStoragePersister() override;

  // Closes any open stream (its result ignored), then creates the new file
  // beside `path`. False when that fails, or when `path` names something
  // that exists but is not a regular file. An existing file's permission
  // bits carry over to its replacement; a new one gets mode 0600.
  bool Initialize(const std::string& path);

  // False when no stream is open or not all bytes were written. A failed
  // Append or Flush makes the next Close fail and discard the new file.
  bool Append(const void* data, unsigned length) override;
  // Pushes the stream's buffer into the new file; the path is unchanged.
  // False when no stream is open or fflush fails.
  bool Flush() override;
  // Flushes, syncs and closes the new file, then renames it over the path.
  // False, with the new file removed and the path untouched, when no stream
  // is open or any of these steps (or an earlier Append or Flush) failed.
  // The stream is forgotten whatever the result.
  bool Close() override;

  // Test-only: `hook` (null for none, the default) is called with the
  // name of each step about to touch the file system: "create", "write",
  // "flush", "sync", "close", "rename". When it returns false the step
  // fails as if the system had refused it.
  typedef bool (*StepHookForTesting)(const char* step);
  static void SetStepHookForTesting(StepHookForTesting hook);

 private:
  // Closes the stream and removes the new file.
  void Discard();

  FILE* file_;             // the new file's stream; null when closed
  std::string path_;       // the file Close replaces; empty when closed
  std::string new_path_;   // the new file; empty when closed
  bool failed_;            // a write or flush of this stream failed
};

}  // namespace engine
}  // namespace i18n_input

#endif  // I18N_INPUT_ENGINE_LIB_INTERNAL_STORAGE_PERSISTER_H_
