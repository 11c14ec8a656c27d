// FileStoragePersister: a StoragePersisterInterface over a C stream.

#include "i18n/input/engine/lib/internal/storage_persister.h"

#include <stdio.h>

#include <string>

namespace i18n_input {
namespace engine {

FileStoragePersister::FileStoragePersister() : file_(nullptr) {}

FileStoragePersister::~FileStoragePersister() {
  if (file_ != nullptr) Close();
}

bool FileStoragePersister::Initialize(const std::string& path) {
  Close();
  file_ = fopen(path.c_str(), "wb");
  return file_ != nullptr;
}

bool FileStoragePersister::Append(const void* data, unsigned length) {
  if (file_ == nullptr) return false;
  if (length == 0) return true;
  if (data == nullptr) return false;
  return fwrite(data, 1, length, file_) == length;
}

bool FileStoragePersister::Flush() {
  if (file_ == nullptr) return false;
  return fflush(file_) == 0;
}

bool FileStoragePersister::Close() {
  if (file_ == nullptr) return false;
  const bool flushed = Flush();
  // Close even when the flush failed, so the stream is never leaked.
  const bool closed = fclose(file_) == 0;
  file_ = nullptr;
  return flushed && closed;
}

}  // namespace engine
}  // namespace i18n_input
