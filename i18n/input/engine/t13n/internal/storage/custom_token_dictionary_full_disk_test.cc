// Tests of the custom-token dictionary's write-back on a file system that is
// full: the file is sparse, as the registry's zero-filled file may be, so
// writing a longer list needs pages the file system cannot give. Each run
// happens in a child that mounts a small file system of its own (root
// only; skipped elsewhere).

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <string>

#include "gtest/gtest.h"
#include "i18n/input/engine/lib/internal/mmap.h"
#include "i18n/input/engine/t13n/internal/storage/custom_token_dictionary.h"
#include "testing/child_process.h"
#include "testing/file_bytes.h"
#include "testing/log_capture.h"

namespace i18n_input {
namespace engine {
namespace t13n {
namespace {

using testing_support::RunInChild;
using testing_support::ScratchDir;

const unsigned kFileSize = 512000;
const int kOldTokens = 3;
const int kNewTokens = 1500;

std::string Source(int i) { return "source" + std::to_string(i); }

// Child exit codes.
enum Outcome {
  kSavedNew = 0,       // the write-back succeeded; the file holds every token
  kKeptOld = 1,        // it failed; the file holds exactly the old tokens
  kNoFileSystem = 2,
  kSetUpFailed = 3,
  kLostTokens = 4,     // the file holds neither the old nor the new list
  kWrongResult = 5,    // the write-back's result disagrees with the file
};

// The number of tokens a fresh load of `path` finds; -1 when it fails.
int TokensOnDisk(const std::string& path) {
  CustomTokenDictionary dict;
  if (!dict.LoadFromMMap(FileMMapFactory::Create(path, MMap::kReadWrite,
                                                 false, 0, nullptr))) {
    return -1;
  }
  return dict.NumItems();
}

// In the child: a small file system holding a sparse custom-token file with
// the old tokens, filled up so that only `free_pages` pages remain; then the
// new tokens are written back.
int WriteBackWithFreePages(const std::string& folder, unsigned long free_pages) {
  if (!testing_support::MountSmallFileSystemInChild(folder, 1 << 18)) {
    return kNoFileSystem;
  }
  const std::string path = folder + "/tokens";
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
  if (fd < 0 || ftruncate(fd, kFileSize) != 0 || close(fd) != 0) {
    return kSetUpFailed;
  }
  {
    CustomTokenDictionary dict;
    if (!dict.LoadFromMMap(FileMMapFactory::Create(path, MMap::kReadWrite,
                                                   false, 0, nullptr))) {
      return kSetUpFailed;
    }
    for (int i = 0; i < kOldTokens; ++i) dict.Insert(Source(i), "old");
    if (!dict.Persist()) return kSetUpFailed;
  }
  struct statvfs fs;
  if (statvfs(folder.c_str(), &fs) != 0 || fs.f_bfree < free_pages) {
    return kSetUpFailed;
  }
  const std::string filler(fs.f_bsize * (fs.f_bfree - free_pages), 'f');
  if (!testing_support::WriteFileBytes(folder + "/filler", filler)) {
    return kSetUpFailed;
  }
  bool saved = false;
  {
    CustomTokenDictionary dict;
    if (!dict.LoadFromMMap(FileMMapFactory::Create(path, MMap::kReadWrite,
                                                   false, 0, nullptr)) ||
        dict.NumItems() != kOldTokens) {
      return kSetUpFailed;
    }
    for (int i = kOldTokens; i < kOldTokens + kNewTokens; ++i) {
      dict.Insert(Source(i), "new");
    }
    saved = dict.Persist();
  }  // the destructor writes back once more, with the same outcome
  const int on_disk = TokensOnDisk(path);
  if (on_disk != kOldTokens && on_disk != kOldTokens + kNewTokens) {
    return kLostTokens;
  }
  if (saved != (on_disk == kOldTokens + kNewTokens)) return kWrongResult;
  return saved ? kSavedNew : kKeptOld;
}

TEST(CustomTokenDictionaryFullDiskTest, AWriteBackKeepsOldOrNewTokens) {
  ScratchDir dir;
  ASSERT_FALSE(dir.path().empty());
  if (!testing_support::CanMountSmallFileSystem(dir.path())) {
    GTEST_SKIP() << "needs root and a private mount namespace";
  }
  testing_support::LogCapture quiet;
  const unsigned long page = static_cast<unsigned long>(sysconf(_SC_PAGESIZE));
  // The new list spans several pages; the old one lies in page 0, which the
  // file already holds.
  int saved_with = -1;
  for (unsigned long free_pages = 0; free_pages <= 12; ++free_pages) {
    SCOPED_TRACE(free_pages);
    const int outcome = RunInChild(
        [&]() { return WriteBackWithFreePages(dir.path(), free_pages); });
    ASSERT_TRUE(outcome == kSavedNew || outcome == kKeptOld)
        << "child outcome " << outcome;
    if (outcome == kSavedNew && saved_with < 0) {
      saved_with = static_cast<int>(free_pages);
    }
    // Once there is room the write succeeds, and so with more room.
    if (saved_with >= 0) {
      EXPECT_EQ(kSavedNew, outcome);
    }
  }
  // About 30 KB of tokens: the pages after page 0 must be found first.
  EXPECT_GT(saved_with, 0);
  EXPECT_LE(static_cast<unsigned long>(saved_with) * page, 48000ul);
}

}  // namespace
}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
