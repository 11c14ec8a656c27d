// Tests of FileStoragePersister: a file is replaced whole on Close or not
// at all, whichever step fails or wherever the writer dies.

#include "i18n/input/engine/lib/internal/storage_persister.h"

#include <dirent.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <string>

#include "gtest/gtest.h"
#include "testing/child_process.h"
#include "testing/file_bytes.h"

namespace i18n_input {
namespace engine {
namespace {

using testing_support::ReadFileBytes;
using testing_support::RunInChild;
using testing_support::ScratchDir;
using testing_support::WriteFileBytes;

std::set<std::string> FolderEntries(const std::string& folder) {
  std::set<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (struct dirent* e = readdir(dir)) {
      const std::string name = e->d_name;
      if (name != "." && name != "..") names.insert(name);
    }
    closedir(dir);
  }
  return names;
}

mode_t ModeOf(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Writes `bytes` to `path` in two appends and closes.
bool Save(const std::string& path, const std::string& bytes) {
  FileStoragePersister persister;
  if (!persister.Initialize(path)) return false;
  const size_t half = bytes.size() / 2;
  const bool appended =
      persister.Append(bytes.data(), static_cast<unsigned>(half)) &&
      persister.Append(bytes.data() + half,
                       static_cast<unsigned>(bytes.size() - half));
  return persister.Close() && appended;
}

// The step hook's plan: the call numbered `g_fail_at` (from 0) fails, or,
// with `g_die`, ends the process there as a crash would.
int g_calls = 0;
int g_fail_at = -1;
bool g_die = false;
std::string g_steps;

bool PlannedStep(const char* step) {
  g_steps += std::string(g_steps.empty() ? "" : " ") + step;
  if (g_calls++ != g_fail_at) return true;
  if (g_die) _exit(42);
  return false;
}

class StepHookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    g_calls = 0;
    g_fail_at = -1;
    g_die = false;
    g_steps.clear();
    FileStoragePersister::SetStepHookForTesting(PlannedStep);
  }
  void TearDown() override {
    FileStoragePersister::SetStepHookForTesting(nullptr);
  }
  ScratchDir dir_;
};

TEST(FileStoragePersisterTest, ReplacesTheFileOnlyOnClose) {
  ScratchDir dir;
  const std::string path = dir.File("words");
  ASSERT_TRUE(WriteFileBytes(path, "old contents"));
  ASSERT_EQ(0, chmod(path.c_str(), 0640));

  FileStoragePersister persister;
  ASSERT_TRUE(persister.Initialize(path));
  EXPECT_TRUE(persister.Append("new ", 4));
  EXPECT_TRUE(persister.Append(nullptr, 0));
  EXPECT_TRUE(persister.Append("bytes", 5));
  EXPECT_TRUE(persister.Flush());
  EXPECT_EQ("old contents", ReadFileBytes(path));  // until Close
  EXPECT_TRUE(persister.Close());
  EXPECT_EQ("new bytes", ReadFileBytes(path));
  EXPECT_EQ(0640u, ModeOf(path));
  EXPECT_EQ(std::set<std::string>{"words"}, FolderEntries(dir.path()));
  EXPECT_FALSE(persister.Close());
  EXPECT_FALSE(persister.Append("x", 1));
  EXPECT_FALSE(persister.Flush());

  // A second Initialize closes, and so saves, the first stream.
  const std::string other = dir.File("other");
  ASSERT_TRUE(persister.Initialize(path));
  EXPECT_TRUE(persister.Append("first", 5));
  ASSERT_TRUE(persister.Initialize(other));
  EXPECT_TRUE(persister.Append("second", 6));
  EXPECT_TRUE(persister.Close());
  EXPECT_EQ("first", ReadFileBytes(path));
  EXPECT_EQ("second", ReadFileBytes(other));
  EXPECT_EQ(0600u, ModeOf(other));  // a new file is private
}

TEST(FileStoragePersisterTest, AnUnfinishedSaveLeavesTheOldFile) {
  ScratchDir dir;
  const std::string path = dir.File("words");
  ASSERT_TRUE(WriteFileBytes(path, "old"));
  {
    FileStoragePersister persister;
    ASSERT_TRUE(persister.Initialize(path));
    EXPECT_TRUE(persister.Append("partial", 7));
    EXPECT_TRUE(persister.Flush());
  }  // destroyed without Close
  EXPECT_EQ("old", ReadFileBytes(path));
  EXPECT_EQ(std::set<std::string>{"words"}, FolderEntries(dir.path()));

  // Nor does a save whose Append was refused, even when Close follows.
  FileStoragePersister persister;
  ASSERT_TRUE(persister.Initialize(path));
  EXPECT_FALSE(persister.Append(nullptr, 3));
  EXPECT_TRUE(persister.Append("rest", 4));
  EXPECT_FALSE(persister.Close());
  EXPECT_EQ("old", ReadFileBytes(path));
  EXPECT_EQ(std::set<std::string>{"words"}, FolderEntries(dir.path()));
}

TEST(FileStoragePersisterTest, RefusesWhatIsNoRegularFile) {
  ScratchDir dir;
  FileStoragePersister persister;
  EXPECT_FALSE(persister.Initialize(""));
  EXPECT_FALSE(persister.Initialize(dir.File("missing-folder/words")));
  EXPECT_FALSE(persister.Initialize(dir.path()));
  const std::string fifo = dir.File("fifo");
  ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
  EXPECT_FALSE(persister.Initialize(fifo));
  EXPECT_FALSE(persister.Append("x", 1));
  EXPECT_EQ(std::set<std::string>{"fifo"}, FolderEntries(dir.path()));
  struct stat st;
  ASSERT_EQ(0, stat(fifo.c_str(), &st));
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST(FileStoragePersisterTest, ALinkKeepsPointingAtTheSavedFile) {
  ScratchDir dir;
  const std::string target = dir.File("target");
  const std::string link = dir.File("link");
  ASSERT_TRUE(WriteFileBytes(target, "old"));
  ASSERT_EQ(0, symlink("target", link.c_str()));
  ASSERT_TRUE(Save(link, "new"));
  struct stat st;
  ASSERT_EQ(0, lstat(link.c_str(), &st));
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ("new", ReadFileBytes(target));
  EXPECT_EQ((std::set<std::string>{"link", "target"}),
            FolderEntries(dir.path()));
}

// Every step of a save, failed in turn: the save reports false and the old
// file is left exactly as it was, with nothing beside it.
TEST_F(StepHookTest, EachFailedStepLeavesTheOldFile) {
  const std::string path = dir_.File("words");
  ASSERT_TRUE(WriteFileBytes(path, "old"));
  ASSERT_TRUE(Save(path, "new!"));
  EXPECT_EQ("create write write flush sync close rename", g_steps);
  const int steps = g_calls;
  ASSERT_TRUE(WriteFileBytes(path, "old"));
  for (int fail_at = 0; fail_at < steps; ++fail_at) {
    SCOPED_TRACE(fail_at);
    g_calls = 0;
    g_fail_at = fail_at;
    EXPECT_FALSE(Save(path, "new!"));
    EXPECT_EQ("old", ReadFileBytes(path));
    EXPECT_EQ(std::set<std::string>{"words"}, FolderEntries(dir_.path()));
  }
}

// A writer that dies at any step leaves the old file or, once the rename
// has happened, the whole new one; never anything in between.
TEST_F(StepHookTest, AWriterDyingAtAnyStepLeavesOldOrNew) {
  const std::string path = dir_.File("words");
  const std::string old_bytes(10000, 'o');
  const std::string new_bytes(20000, 'n');
  for (int die_at = 0; die_at <= 7; ++die_at) {
    SCOPED_TRACE(die_at);
    ASSERT_TRUE(WriteFileBytes(path, old_bytes));
    g_calls = 0;
    g_fail_at = die_at;
    g_die = true;
    const int status =
        RunInChild([&]() { return Save(path, new_bytes) ? 0 : 1; });
    // Steps 0 to 6 are create .. rename; past the last one the save ends.
    EXPECT_EQ(die_at < 7 ? 42 : 0, status);
    EXPECT_TRUE((die_at < 7 ? old_bytes : new_bytes) == ReadFileBytes(path));
  }
}

// A write the system refuses part-way (a file-size limit below the file's
// size): the old file survives in full.
TEST(FileStoragePersisterTest, AFileSizeLimitLeavesTheOldFile) {
  ScratchDir dir;
  const std::string path = dir.File("words");
  const std::string old_bytes(4856, 'o');
  const std::string new_bytes(6000, 'n');
  for (rlim_t limit : {rlim_t{0}, rlim_t{1}, rlim_t{1024}, rlim_t{4096},
                       rlim_t{5999}, rlim_t{6000}}) {
    SCOPED_TRACE(limit);
    ASSERT_TRUE(WriteFileBytes(path, old_bytes));
    const int status = RunInChild([&]() {
      if (!testing_support::LimitFileSizeInChild(limit)) return 2;
      return Save(path, new_bytes) ? 0 : 1;
    });
    EXPECT_EQ(limit < new_bytes.size() ? 1 : 0, status);
    EXPECT_TRUE((limit < new_bytes.size() ? old_bytes : new_bytes) ==
                ReadFileBytes(path));
    EXPECT_EQ(std::set<std::string>{"words"}, FolderEntries(dir.path()));
  }
}

}  // namespace
}  // namespace engine
}  // namespace i18n_input
