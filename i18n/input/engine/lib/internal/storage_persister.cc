// FileStoragePersister: a StoragePersisterInterface that replaces a file as
// a whole, through a new file beside it and a rename.

#include "i18n/input/engine/lib/internal/storage_persister.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace i18n_input {
namespace engine {

namespace {

FileStoragePersister::StepHookForTesting g_step_hook = nullptr;

// False when the test hook refuses `step`; errno then reads as an I/O error.
bool StepAllowed(const char* step) {
  if (g_step_hook == nullptr || g_step_hook(step)) return true;
  errno = EIO;
  return false;
}

// The file that writing to `path` should replace: the target of a symbolic
// link, else `path` itself.
std::string ResolveTarget(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char* resolved = realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return path;  // a dangling link: write the path
  const std::string target(resolved);
  free(resolved);
  return target;
}

// Makes a finished rename durable. Failure leaves the new file in place, so
// it is not reported.
void SyncFolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string folder =
      slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

void FileStoragePersister::SetStepHookForTesting(StepHookForTesting hook) {
  g_step_hook = hook;
}

FileStoragePersister::FileStoragePersister()
    : file_(nullptr), failed_(false) {}

FileStoragePersister::~FileStoragePersister() {
  if (file_ != nullptr) Discard();
}

bool FileStoragePersister::Initialize(const std::string& path) {
  Close();
  if (path.empty()) return false;
  const std::string target = ResolveTarget(path);
  struct stat st;
  bool exists = false;
  if (stat(target.c_str(), &st) == 0) {
    // Never replace a device, a folder or a pipe with a regular file.
    if (!S_ISREG(st.st_mode)) return false;
    exists = true;
  }
  std::string pattern = target + ".new-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (!StepAllowed("create")) return false;
  const int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return false;
  if (exists) fchmod(fd, st.st_mode & 07777);  // else mkostemp's 0600
  FILE* file = fdopen(fd, "wb");
  if (file == nullptr) {
    close(fd);
    unlink(name.data());
    return false;
  }
  file_ = file;
  path_ = target;
  new_path_ = name.data();
  failed_ = false;
  return true;
}

bool FileStoragePersister::Append(const void* data, unsigned length) {
  if (file_ == nullptr) return false;
  if (length == 0) return true;
  if (data == nullptr || !StepAllowed("write") ||
      fwrite(data, 1, length, file_) != length) {
    failed_ = true;
    return false;
  }
  return true;
}

bool FileStoragePersister::Flush() {
  if (file_ == nullptr) return false;
  if (!StepAllowed("flush") || fflush(file_) != 0) {
    failed_ = true;
    return false;
  }
  return true;
}

bool FileStoragePersister::Close() {
  if (file_ == nullptr) return false;
  bool ok = Flush() && !failed_;
  ok = ok && StepAllowed("sync") && fsync(fileno(file_)) == 0;
  // Close even when an earlier step failed, so the stream is never leaked.
  const bool close_allowed = StepAllowed("close");
  const bool closed = fclose(file_) == 0 && close_allowed;
  file_ = nullptr;
  ok = ok && closed && StepAllowed("rename") &&
       rename(new_path_.c_str(), path_.c_str()) == 0;
  if (ok) {
    SyncFolderOf(path_);
  } else {
    unlink(new_path_.c_str());
  }
  path_.clear();
  new_path_.clear();
  return ok;
}

void FileStoragePersister::Discard() {
  fclose(file_);
  file_ = nullptr;
  unlink(new_path_.c_str());
  path_.clear();
  new_path_.clear();
}

}  // namespace engine
}  // namespace i18n_input
