// Tests of the mapped regions and the mapping factory, on real files in a
// temporary directory.

#include "i18n/input/engine/lib/internal/mmap.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdint.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "gtest/gtest.h"
#include "testing/file_bytes.h"

namespace i18n_input {
namespace engine {
namespace {

// Exercises the factory and both region classes on real files in a scratch directory, checking the
// returned region, the status and often the bytes left on disk. `MMapTest` supplies the directory
// and file helpers; `MMapDescriptorTest` adds a patterned file and an open descriptor for the
// range mappings. Many tests preset the status to `kUnknownStatus`, which the factory does not
// produce, so a call that writes nothing shows up. Regions are reset before a file is read back.
// Tests that change the process-wide mask, file-size limit or signal handler put them back before
// they check results.
typedef FileMMapFactory F;
using testing_support::ReadFileBytes;

// The count includes ".", ".." and the descriptor opendir itself holds, so three open descriptors
// give 6. The surplus is the same on each call, which makes the result fit for comparing two calls
// and not as an absolute number.
int CountOpenDescriptors() {
  int count = 0;
  DIR* dir = opendir("/proc/self/fd");
  if (dir == nullptr) return -1;
  while (readdir(dir) != nullptr) ++count;
  closedir(dir);
  return count;
}

class MMapTest : public ::testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body, so no test builds file names from an
  // empty directory path.
  void SetUp() override { ASSERT_FALSE(scratch_.path().empty()); }

  std::string Path(const std::string& name) const {
    return scratch_.File(name);
  }

  // ASSERT_TRUE returns from this helper only: after a failed write the test is marked as failed,
  // but its body goes on.
  void WriteFile(const std::string& path, const std::string& bytes) {
    ASSERT_TRUE(testing_support::WriteFileBytes(path, bytes));
  }

  // F_OK asks for existence alone, so a file with no read permission still counts.
  static bool Exists(const std::string& path) {
    return access(path.c_str(), F_OK) == 0;
  }

  // Bytes 0..size-1 of a pattern that differs at every offset modulo 251.
  static std::string Pattern(size_t size) {
    std::string s(size, '\0');
    // 251 does not divide the page size, so a mapping that is off by whole pages shows other
    // bytes: offset 0 holds 0 while offset 4096 holds 4096 % 251 = 80.
    for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>(i % 251);
    return s;
  }

  testing_support::ScratchDir scratch_;
};

TEST_F(MMapTest, PathFailuresWriteTheirStatusAndLeaveNothingOpen) {
  WriteFile(Path("empty"), "");
  // Taken after the fixture file is written, so that a difference at the end can come only from
  // the calls in the loop.
  const int open_before = CountOpenDescriptors();
  struct Case {
    std::string path;
    MMap::AccessAttribute access;
    bool create;
    unsigned size;
    F::Status expected;
  } cases[] = {
      {"", MMap::kReadOnly, true, 10, F::kEmptyPath},
      {Path("missing"), MMap::kReadOnly, false, 10, F::kNotFound},
      {Path("missing"), MMap::kReadWrite, false, 512000, F::kNotFound},
      {Path("missing"), MMap::kReadWrite, true, 0, F::kZeroSize},
      {Path("empty"), MMap::kReadOnly, false, 0, F::kStatFailed},
      {Path("empty"), MMap::kReadWrite, true, 1000, F::kStatFailed},
      {Path("no_such_dir/file"), MMap::kReadWrite, true, 1000, F::kCreateFailed},
      // A directory opens read-only but cannot be mapped; read-write it
      // cannot even be opened.
      {scratch_.path(), MMap::kReadOnly, false, 0, F::kMapFailed},
      {scratch_.path(), MMap::kReadWrite, false, 0, F::kOpenFailed},
      // Former fault: the system calls stopped at the NUL and opened, or
      // created, the file named by the part before it.
      {Path("empty") + std::string("\0x", 2), MMap::kReadOnly, false, 0,
       F::kOpenFailed},
      {Path("missing") + std::string("\0x", 2), MMap::kReadWrite, true, 100,
       F::kOpenFailed},
  };
  // The cases share the names "missing" and "empty", so each failed call must leave both as they
  // were. Had an earlier case created "missing", the later ones would no longer meet a missing
  // file.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    F::Status status = F::kUnknownStatus;
    std::unique_ptr<MMap> m(
        F::Create(c.path, c.access, c.create, c.size, &status));
    EXPECT_EQ(m, nullptr);
    EXPECT_EQ(status, c.expected);
    // The null status pointer is allowed as well.
    EXPECT_EQ(F::Create(c.path, c.access, c.create, c.size, nullptr), nullptr);
  }
  // The last case asks for creation under this name followed by a NUL; a call that stopped at the
  // NUL would have made this very file.
  EXPECT_FALSE(Exists(Path("missing")));
  // One case asked for 1000 bytes with creation on, yet an existing file is not extended, even
  // when it is empty.
  EXPECT_EQ(ReadFileBytes(Path("empty")), "");
  EXPECT_EQ(CountOpenDescriptors(), open_before);
}

TEST_F(MMapTest, CreatesMissingFileZeroFilledWithMode0600) {
  // Mask 022 takes nothing from 0600, but would turn a file wrongly created with 0666 into 0644,
  // so the mode check below can tell the two apart.
  const mode_t old_mask = umask(022);
  const std::string path = Path("custom_tokens");
  F::Status status = F::kUnknownStatus;
  std::unique_ptr<MMap> m(
      F::Create(path, MMap::kReadWrite, true, 512000, &status));
  // The mask belongs to the whole process. It is restored before the first ASSERT, which would
  // leave the test at once.
  umask(old_mask);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(status, F::kCreated);
  EXPECT_EQ(m->GetAccessAttribute(), MMap::kReadWrite);
  ASSERT_EQ(m->GetSize(), 512000u);
  const std::string zeros(512000, '\0');
  EXPECT_EQ(memcmp(m->GetBasePointer(), zeros.data(), zeros.size()), 0);

  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 512000);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // The blocks are allocated at creation, not left as a hole to fill (and
  // possibly fail with SIGBUS) on a later write through the mapping.
  EXPECT_GE(static_cast<int64_t>(st.st_blocks) * 512, 512000);

  // Writes through a read-write mapping reach the file.
  memcpy(m->GetBasePointer() + 100, "abc", 3);
  m.reset();
  // Bytes 99 to 103 are the three written at offset 100 with an untouched zero on each side. The
  // explicit length 5 is needed because the literal begins with a NUL.
  EXPECT_EQ(ReadFileBytes(path).substr(99, 5), std::string("\0abc\0", 5));

  // The file now exists: the next call maps it as it is, status kOpened.
  m.reset(F::Create(path, MMap::kReadWrite, true, 1048576, &status));
  ASSERT_NE(m, nullptr);
  // The variable still held `kCreated` from the first call, so this also shows that the second
  // call wrote it.
  EXPECT_EQ(status, F::kOpened);
  EXPECT_EQ(m->GetSize(), 512000u);
}

TEST_F(MMapTest, CreationHonoursTheFileCreationMask) {
  const mode_t old_mask = umask(077);
  F::Status status;
  std::unique_ptr<MMap> m(
      F::Create(Path("f"), MMap::kReadWrite, true, 10, &status));
  // Here the mask removes the owner's write bit as well: 0600 & ~0277 = 0400. The region is
  // requested read-only, since opening a 0400 file for writing is refused to an ordinary user.
  umask(0277);
  std::unique_ptr<MMap> masked(
      F::Create(Path("g"), MMap::kReadOnly, true, 10, &status));
  umask(old_mask);
  struct stat st;
  ASSERT_EQ(stat(Path("f").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(stat(Path("g").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0400u);
}

TEST_F(MMapTest, FailedAllocationOfNewFileIsACreateFailureAndLeavesNoFile) {
  // A file-size limit stands in for a full disk: the blocks of the new file
  // cannot all be allocated.
  struct rlimit old_limit;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  struct rlimit limit = old_limit;
  // Only the soft limit is lowered. With the hard limit kept, the process may raise the soft one
  // back without privileges.
  limit.rlim_cur = 4096;
  // Growing a file past the limit raises SIGXFSZ, which ends the process by default. Once it is
  // ignored, the system call returns an error that the factory can report.
  void (*old_handler)(int) = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  F::Status status = F::kUnknownStatus;
  MMap* m = F::Create(Path("user_dict"), MMap::kReadWrite, true, 1048576,
                      &status);
  setrlimit(RLIMIT_FSIZE, &old_limit);
  signal(SIGXFSZ, old_handler);
  EXPECT_EQ(m, nullptr);
  // Does nothing for the expected null, and releases the region should one have been returned
  // after all.
  delete m;
  EXPECT_EQ(status, F::kCreateFailed);
  // A leftover file would count as existing on the next call, which neither re-creates nor extends
  // it, so the dictionary could never reach its size.
  EXPECT_FALSE(Exists(Path("user_dict")));
}

TEST_F(MMapTest, ExistingFileIsMappedAtItsOwnSize) {
  WriteFile(Path("ten"), "0123456789");
  F::Status status = F::kUnknownStatus;
  std::unique_ptr<MMap> m(
      F::Create(Path("ten"), MMap::kReadWrite, true, 1048576, &status));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(status, F::kOpened);
  ASSERT_EQ(m->GetSize(), 10u);
  EXPECT_EQ(std::string(m->GetBasePointer(), 10), "0123456789");
  m.reset();
  EXPECT_EQ(ReadFileBytes(Path("ten")), "0123456789");

  // The size matters only when a missing file has to be created, so 0 is accepted here.
  m.reset(F::Create(Path("ten"), MMap::kReadOnly, false, 0, &status));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(status, F::kOpened);
  EXPECT_EQ(m->GetAccessAttribute(), MMap::kReadOnly);
  EXPECT_EQ(std::string(m->GetBasePointer(), m->GetSize()), "0123456789");
}

TEST_F(MMapTest, PrivateWritesStayInTheProcess) {
  WriteFile(Path("p"), "hello");
  F::Status status;
  std::unique_ptr<MMap> m(
      F::Create(Path("p"), MMap::kPrivateReadWrite, false, 0, &status));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->GetAccessAttribute(), MMap::kPrivateReadWrite);
  // The first write gives the process its own copy of the page, so "hello" becomes "jello" in
  // memory while the file keeps its bytes.
  m->GetBasePointer()[0] = 'j';
  EXPECT_EQ(std::string(m->GetBasePointer(), 5), "jello");
  m.reset();
  EXPECT_EQ(ReadFileBytes(Path("p")), "hello");
}

// The bound comes from the 32-bit size: 0xFFFFFFFF is the largest length it can hold. The third
// case guards against truncation, since 0x100000000 + 10 cut to 32 bits is 10 and would pass for a
// ten-byte file.
TEST_F(MMapTest, FilesOf4GiBOrMoreAreRefused) {
  // Sparse files: no blocks are written.
  struct Case {
    uint64_t size;
    bool mapped;
  } cases[] = {
      {0xFFFFFFFFull, true},
      {0x100000000ull, false},
      {0x100000000ull + 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    const std::string path = Path("big");
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    // Extending with ftruncate leaves a hole that reads as zeros. Where that is impossible, the
    // skip leaves the whole test, not just this case, so the descriptor is closed first.
    if (ftruncate(fd, static_cast<off_t>(c.size)) != 0) {
      close(fd);
      GTEST_SKIP() << "no sparse files here";
    }
    close(fd);
    F::Status status = F::kUnknownStatus;
    std::unique_ptr<MMap> m(
        F::Create(path, MMap::kReadOnly, false, 0, &status));
    if (c.mapped) {
      ASSERT_NE(m, nullptr);
      EXPECT_EQ(status, F::kOpened);
      EXPECT_EQ(m->GetSize(), 0xFFFFFFFFu);
      // The last valid index is the size minus one. Reading it shows that the mapping really
      // extends to the end.
      EXPECT_EQ(m->GetBasePointer()[0xFFFFFFFEu], 0);
    } else {
      EXPECT_EQ(m, nullptr);
      EXPECT_EQ(status, F::kStatFailed);
    }
    // The region may still be mapped here: on POSIX systems an unlinked file lives on until its
    // last mapping goes, which happens when `m` leaves scope. The next case then starts from a new
    // file.
    unlink(path.c_str());
  }
}

TEST_F(MMapTest, InitializeAndResetCanRepeat) {
  WriteFile(Path("r"), "abc");
  FileMMap m(Path("r"));
  EXPECT_EQ(m.path(), Path("r"));
  EXPECT_EQ(m.GetBasePointer(), nullptr);
  EXPECT_EQ(m.GetSize(), 0u);
  F::Status status = F::kUnknownStatus;
  ASSERT_TRUE(m.Initialize(MMap::kReadOnly, &status));
  EXPECT_EQ(status, F::kUnknownStatus);  // success writes no status
  // There is no Reset in between: a second Initialize has to replace the first mapping and take
  // over the new access.
  ASSERT_TRUE(m.Initialize(MMap::kReadWrite, &status));
  EXPECT_EQ(m.GetAccessAttribute(), MMap::kReadWrite);
  EXPECT_EQ(std::string(m.GetBasePointer(), m.GetSize()), "abc");
  m.Reset();
  m.Reset();
  EXPECT_EQ(m.GetBasePointer(), nullptr);
  EXPECT_EQ(m.GetSize(), 0u);
}

class MMapDescriptorTest : public MMapTest {
 protected:
  void SetUp() override {
    MMapTest::SetUp();
    // That is 12411 bytes: three 4096-byte pages and 123 bytes of a fourth. The unaligned end lets
    // ranges run past the file while staying inside its last page.
    contents_ = Pattern(3 * 4096 + 123);
    WriteFile(Path("d"), contents_);
    // Opened for writing too, because a shared writable mapping requires it.
    fd_ = open(Path("d").c_str(), O_RDWR);
    ASSERT_GE(fd_, 0);
  }
  // gtest calls TearDown even when SetUp failed, so `fd_` may still be -1 here.
  void TearDown() override {
    if (fd_ >= 0) close(fd_);
    MMapTest::TearDown();
  }
  std::string contents_;
  int fd_ = -1;
};

// mmap takes only page-aligned file offsets, so a range at 5000 has to be mapped from 4096 and the
// base pointer moved forward by 5000 - 4096 = 904.
TEST_F(MMapDescriptorTest, MapsTheRangeInsidePageAlignedMapping) {
  if (sysconf(_SC_PAGESIZE) != 4096) GTEST_SKIP() << "page size is not 4096";
  F::Status status = F::kUnknownStatus;
  std::unique_ptr<MMap> m(
      F::CreateByFileDescriptor(fd_, 5000, 100, MMap::kReadOnly, &status));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(status, F::kOpened);
  EXPECT_EQ(m->GetSize(), 100u);
  EXPECT_EQ(m->GetAccessAttribute(), MMap::kReadOnly);
  // The mapping starts at file offset 4096; the range 904 bytes into it.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(m->GetBasePointer()) % 4096, 904u);
  // The address check alone would also pass for the wrong page; comparing the bytes settles which
  // one was mapped.
  EXPECT_EQ(std::string(m->GetBasePointer(), 100), contents_.substr(5000, 100));
}

// The offset is judged before the length, so (-1, -1) gives `kBadOffset`. An empty range maps only
// if its page has bytes before it: offset 100 needs a 100-byte mapping, whereas offset 4096 would
// need one of length 0, which mmap rejects. In the last case a 32-bit signed sum would wrap to -2
// and seem to lie inside the file.
TEST_F(MMapDescriptorTest, RangesAndTheirStatuses) {
  const int32_t size = static_cast<int32_t>(contents_.size());
  struct Case {
    int offset;
    int length;
    F::Status expected;
  } cases[] = {
      {0, size, F::kOpened},
      {4096, 10, F::kOpened},
      {size - 1, 1, F::kOpened},
      {size, 0, F::kOpened},  // empty range at the unaligned end of the file
      {100, 0, F::kOpened},
      {-1, -1, F::kBadOffset},
      {-1, 10, F::kBadOffset},
      {0, -1, F::kBadLength},
      {0, 0, F::kMapFailed},     // nothing to map at an aligned offset
      {4096, 0, F::kMapFailed},
      // Former fault: a range running past the end of the file used to map
      // and then fault with SIGBUS on the first read of a page past the end.
      {0, size + 1, F::kMapFailed},
      {size - 1, 2, F::kMapFailed},
      {2 * 4096 + 100, 8192, F::kMapFailed},
      {size + 4096, 1, F::kMapFailed},
      {0x7FFFFFFF, 0x7FFFFFFF, F::kMapFailed},  // the end must not wrap
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.offset << " " << c.length);
    F::Status status = F::kUnknownStatus;
    std::unique_ptr<MMap> m(F::CreateByFileDescriptor(
        fd_, c.offset, c.length, MMap::kReadOnly, &status));
    EXPECT_EQ(status, c.expected);
    if (c.expected == F::kOpened) {
      ASSERT_NE(m, nullptr);
      ASSERT_EQ(m->GetSize(), static_cast<uint32_t>(c.length));
      // substr accepts a start equal to the length, so the empty range at 12411 compares two empty
      // strings.
      EXPECT_EQ(std::string(m->GetBasePointer(), m->GetSize()),
                contents_.substr(c.offset, c.length));
    } else {
      EXPECT_EQ(m, nullptr);
    }
  }
}

TEST_F(MMapDescriptorTest, BadDescriptorsFailToMap) {
  const int read_only_fd = open(Path("d").c_str(), O_RDONLY);
  ASSERT_GE(read_only_fd, 0);
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  // Makes a number that was valid and is now free. It comes after the other descriptors are
  // opened, since a later open could be given the same number.
  const int closed_fd = dup(fd_);
  close(closed_fd);
  struct Case {
    int fd;
    MMap::AccessAttribute access;
  } cases[] = {
      {-1, MMap::kReadOnly},
      {closed_fd, MMap::kReadOnly},
      {pipe_fds[0], MMap::kReadOnly},
      // A shared writable mapping needs a descriptor opened for writing.
      {read_only_fd, MMap::kReadWrite},
  };
  // Byte 0 lies inside the file, so the read-only descriptor fails because of the access asked for
  // and not the range.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fd);
    F::Status status = F::kUnknownStatus;
    std::unique_ptr<MMap> m(
        F::CreateByFileDescriptor(c.fd, 0, 1, c.access, &status));
    EXPECT_EQ(m, nullptr);
    EXPECT_EQ(status, F::kMapFailed);
  }
  // A private writable mapping of the read-only descriptor works.
  F::Status status = F::kUnknownStatus;
  std::unique_ptr<MMap> m(F::CreateByFileDescriptor(
      read_only_fd, 10, 5, MMap::kPrivateReadWrite, &status));
  ASSERT_NE(m, nullptr);
  m->GetBasePointer()[0] = 'x';
  EXPECT_EQ(m->GetBasePointer()[0], 'x');
  m.reset();
  EXPECT_EQ(ReadFileBytes(Path("d")), contents_);
  close(read_only_fd);
  close(pipe_fds[0]);
  close(pipe_fds[1]);
}

// The original bytes at 4100 are 84, 85 and 86, that is "TUV", so "XYZ" can be read back only if
// the write landed at the right offset.
TEST_F(MMapDescriptorTest, WritesReachTheFileAndTheDescriptorStaysOpen) {
  F::Status status;
  std::unique_ptr<MMap> m(
      F::CreateByFileDescriptor(fd_, 4100, 3, MMap::kReadWrite, &status));
  ASSERT_NE(m, nullptr);
  memcpy(m->GetBasePointer(), "XYZ", 3);
  m.reset();
  char buf[3];
  ASSERT_EQ(pread(fd_, buf, 3, 4100), 3);  // the descriptor is still usable
  EXPECT_EQ(std::string(buf, 3), "XYZ");
}

TEST_F(MMapDescriptorTest, DirectUseOfTheRegionClass) {
  FileMMapByFileDescriptor m(fd_, 7, 9);
  F::Status status = F::kUnknownStatus;
  ASSERT_TRUE(m.Initialize(MMap::kReadOnly, &status));
  // Success leaves the status alone at this level; `kOpened` in the other tests is what the
  // factory reports.
  EXPECT_EQ(status, F::kUnknownStatus);
  EXPECT_EQ(std::string(m.GetBasePointer(), m.GetSize()), contents_.substr(7, 9));
  m.Reset();
  m.Reset();
  EXPECT_EQ(m.GetBasePointer(), nullptr);
  EXPECT_EQ(m.GetSize(), 0u);

  // The constructor accepts the negative offset; it is Initialize that refuses it.
  FileMMapByFileDescriptor negative(fd_, -5, 9);
  EXPECT_FALSE(negative.Initialize(MMap::kReadOnly, &status));
  EXPECT_EQ(status, F::kBadOffset);
}

}  // namespace
}  // namespace engine
}  // namespace i18n_input
