// Tests of the memory blocks: windows, page locking through replaceable
// lock functions, the subclasses' memory and the mapped-bytes total.

#include "strings/memblock.h"

#include <errno.h>
#include <stdint.h>
#include <stdlib.h>
#include <stdio.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "testing/log_capture.h"

namespace {

// Checks the memory block classes from outside: how the window narrows, what is locked and
// unlocked, and what happens to the memory when a block ends. The plain tests use real memory,
// while the MemBlockLockTest fixture swaps in FakeLock and FakeUnlock, which record each call and
// can be told to fail, so exact call sequences can be compared. The fakes and the fixture share
// state through file-level pointers, so a test has to set g_base, usually through NewBlock, before
// it locks anything. Failed checks are read back through LogCapture, and the tests go on after
// them to inspect the block that is left.
const size_t kPage = static_cast<size_t>(sysconf(_SC_PAGESIZE));

// One call of the replaced mlock or munlock.
struct LockCall {
  // True for a lock call, false for an unlock; both kinds share one list so that their relative
  // order can be compared.
  bool lock;
  size_t offset;  // from the block's orig_data
  size_t len;
  bool operator==(const LockCall& o) const {
    return lock == o.lock && offset == o.offset && len == o.len;
  }
};

// Points at the running fixture's calls_ and is null outside a MemBlockLockTest, so the fakes can
// run only between SetUp and TearDown.
std::vector<LockCall>* g_calls = nullptr;
// Start of the block under test; the recorded offsets are distances from it, which keeps
// expectations independent of where malloc put the block.
const char* g_base = nullptr;
// Results of the next lock calls, in order; empty: success. A non-zero
// entry is an errno value to fail with.
std::vector<int>* g_lock_errors = nullptr;
// Unlike the queued lock errors this value is not used up: while it is non-zero, every unlock
// fails with it.
int g_unlock_error = 0;

// Records the call before deciding its result, so failed attempts appear in the list too. Each
// call takes one entry from the front of the queue, so {0, EPERM} lets the first call succeed and
// fails the second.
int FakeLock(const void* addr, size_t len) {
  g_calls->push_back({true, static_cast<size_t>(static_cast<const char*>(addr) - g_base), len});
  if (g_lock_errors->empty()) return 0;
  const int err = g_lock_errors->front();
  g_lock_errors->erase(g_lock_errors->begin());
  if (err == 0) return 0;
  errno = err;
  return -1;
}

int FakeUnlock(const void* addr, size_t len) {
  g_calls->push_back({false, static_cast<size_t>(static_cast<const char*>(addr) - g_base), len});
  if (g_unlock_error == 0) return 0;
  errno = g_unlock_error;
  return -1;
}

// Holds the recorded calls and the queued errors of one test. Blocks must be destroyed inside the
// test body, because their destructors may unlock and so still need the fakes and both vectors.
class MemBlockLockTest : public testing::Test {
 protected:
  void SetUp() override {
    g_calls = &calls_;
    g_lock_errors = &lock_errors_;
    g_unlock_error = 0;
    memblock_internal::SetMemoryLockFunctionsForTesting(FakeLock, FakeUnlock);
  }
  void TearDown() override {
    memblock_internal::SetMemoryLockFunctionsForTesting(nullptr, nullptr);
    g_calls = nullptr;
    g_lock_errors = nullptr;
  }
  // A malloc'ed block of n bytes whose calls are recorded from its start.
  MallocedMemBlock* NewBlock(size_t n) {
    // The caller owns the block. Only the newest block's start is kept in g_base, so a test that
    // needs two creates the second after it has finished with the first.
    MallocedMemBlock* b = new MallocedMemBlock(n);
    g_base = b->orig_data();
    return b;
  }
  std::vector<LockCall> calls_;
  std::vector<int> lock_errors_;
};

TEST(MemBlockTest, WindowShrinksFromBothEnds) {
  MallocedMemBlock b(100);
  ASSERT_NE(nullptr, b.data());
  EXPECT_EQ(b.orig_data(), b.data());
  EXPECT_EQ(100u, b.length());
  EXPECT_EQ(0u, b.locked());
  b.DiscardPrefix(10);
  b.DiscardSuffix(20);
  EXPECT_EQ(b.orig_data() + 10, b.data());
  EXPECT_EQ(70u, b.length());
  EXPECT_EQ(100u, b.orig_length());
  EXPECT_EQ(b.data(), b.ToStringPiece().data());
  EXPECT_EQ(70, b.ToStringPiece().size());
  // 100 - 10 - 20 leaves 70, so this discards exactly the rest: a count equal to the length is
  // allowed and gives an empty window.
  b.DiscardPrefix(70);
  EXPECT_EQ(0u, b.length());
}

// Asks for more than the 3 bytes in the window, once from each end. Each call must log one failed
// check and leave both data and length as they were, not clamp the request.
TEST(MemBlockTest, DiscardBeyondWindowFailsCheckAndKeepsWindow) {
  char bytes[3] = {'a', 'b', 'c'};
  NoCleanupMemBlock b(bytes, 3);
  testing_support::LogCapture log;
  b.DiscardPrefix(5);
  EXPECT_TRUE(log.Contains("./strings/memblock.cc(29)] Check failed: n <= length() (5 vs. 3)"))
      << log.AllText();
  b.DiscardSuffix(4);
  EXPECT_TRUE(log.Contains("./strings/memblock.cc(35)] Check failed: n <= length() (4 vs. 3)"))
      << log.AllText();
  EXPECT_EQ(2u, log.entries().size());
  EXPECT_EQ(bytes, b.data());
  EXPECT_EQ(3u, b.length());
}

TEST(MemBlockTest, StatsAndMAdvise) {
  MallocedMemBlock b(1000);
  const MemBlockStats stats = b.GetStats();
  EXPECT_EQ(-1, stats.refs);
  // The reported memory is not the plain length: a block of 1000 bytes shows 1024.
  EXPECT_EQ(1024, stats.memory);
  // madvise needs page-aligned memory: a mapping is.
  void* p = mmap(nullptr, 2 * kPage, PROT_READ | PROT_WRITE,
                 MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(MAP_FAILED, p);
  // The block takes over the mapping, and its destructor unmaps it, so the test has no munmap of
  // its own.
  MMappedMemBlock m(p, 2 * kPage);
  EXPECT_TRUE(m.MAdvise(MemBlock::WILLNEED));
  EXPECT_TRUE(m.MAdvise(MemBlock::SEQUENTIAL));
}

// The string, the new char[7] and the malloc(5) are all handed to their blocks; the test releases
// none of them itself. A null string or a null array with length 0 is valid input and shows an
// empty block.
TEST(MemBlockTest, SubclassesShowTheirMemory) {
  std::string* s = new std::string("hello world");
  StringDataMemBlock sb(s);
  EXPECT_EQ("hello world", std::string(sb.data(), sb.length()));

  StringDataMemBlock empty_string(nullptr);
  EXPECT_EQ(0u, empty_string.length());

  NewedMemBlock nb(new char[7], 7);
  EXPECT_EQ(7u, nb.length());
  NewedMemBlock null_block(nullptr, 0);
  EXPECT_EQ(nullptr, null_block.data());

  MallocedMemBlock adopted(malloc(5), 5);
  EXPECT_EQ(5u, adopted.length());

  // Sizes a 32-bit block cannot show.
  MallocedMemBlock too_big(size_t{1} << 33);
  // 2^33 is 8589934592, and its low 32 bits are all zero, so the size must be refused outright,
  // not cut down. The result is an empty block with null data.
  EXPECT_EQ(nullptr, too_big.data());
  EXPECT_EQ(0u, too_big.length());
}

// An aligned start lies at most alignment - 1 bytes into the allocation, hence the larger
// orig_length: 100 bytes at alignment 64 take 163. The cases include length 0, which still gives
// non-null data, and alignment 3, which is no power of two.
TEST(MemBlockTest, AlignedBlocks) {
  struct Case {
    size_t length;
    size_t alignment;
  } cases[] = {{100, 64}, {1, 1}, {0, 8}, {4096, 4096}, {3, 1024}, {77, 3}};
  for (const Case& c : cases) {
    AlignedMemBlock b(c.length, c.alignment);
    ASSERT_NE(nullptr, b.data()) << c.length << "/" << c.alignment;
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(b.data()) % c.alignment)
        << c.length << "/" << c.alignment;
    EXPECT_EQ(c.length, b.length());
    EXPECT_EQ(c.length + c.alignment - 1, b.orig_length());
    memset(b.data(), 0x5A, b.length());  // the window is writable
  }
}

TEST(MemBlockTest, AlignedBlockBadArgumentsGiveEmptyBlock) {
  testing_support::LogCapture log;
  {
    AlignedMemBlock b(100, 0);
    EXPECT_EQ(nullptr, b.data());
    EXPECT_EQ(0u, b.length());
  }
  EXPECT_TRUE(log.Contains("memblock.cc(206)] Check failed: alignment > 0 (0 vs. 0)"))
      << log.AllText();
  // Without this the first message would still be in the log while the second one is looked for.
  log.Clear();
  {
    // length + alignment - 1 would not fit in a block's 32-bit size.
    AlignedMemBlock b(0xFFFFFFF0u, 64);
    EXPECT_EQ(nullptr, b.data());
    EXPECT_EQ(0u, b.orig_length());
  }
  // The bound in the text is 4294967295 - 64 = 4294967231, and the length 4294967280 lies above
  // it. The check subtracts from the maximum, so it cannot itself wrap around.
  EXPECT_TRUE(log.Contains(
      "memblock.cc(207)] Check failed: length <= "
      "std::numeric_limits<size_t>::max() - alignment (4294967280 vs. 4294967231)"))
      << log.AllText();
}

TEST(MemBlockTest, MappedBytesTotal) {
  // The total is shared by all mapped blocks of the process, so the test compares differences from
  // this starting value: 4096 + 8192 adds 12288.
  const uint64_t base = MMappedMemBlock::TotalMappedBytes();
  void* p1 = mmap(nullptr, 4096, PROT_READ | PROT_WRITE,
                  MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  void* p2 = mmap(nullptr, 8192, PROT_READ | PROT_WRITE,
                  MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(MAP_FAILED, p1);
  ASSERT_NE(MAP_FAILED, p2);
  MemBlock* a = new MMappedMemBlock(p1, 4096);
  MemBlock* b = new MMappedMemBlock(p2, 8192);
  EXPECT_EQ(base + 12288, MMappedMemBlock::TotalMappedBytes());
  // Deleting through the MemBlock pointer has to reach the mapped block's destructor, or the total
  // would not fall.
  delete a;
  EXPECT_EQ(base + 8192, MMappedMemBlock::TotalMappedBytes());
  delete b;
  EXPECT_EQ(base, MMappedMemBlock::TotalMappedBytes());
}

TEST(MemBlockTest, FailedUnmapFailsCheck) {
  // Declared outside the inner scope, because the message is written by the block's destructor at
  // the closing brace.
  testing_support::LogCapture log;
  {
    // An address that is not page-aligned makes munmap fail with EINVAL.
    static char not_a_mapping[16];
    MMappedMemBlock b(not_a_mapping + 1, 8);
  }
  EXPECT_TRUE(log.Contains("memblock.cc(190)] Check failed: res == 0 (-1 vs. 0): "
                           "Could not unmap region: Invalid argument"))
      << log.AllText();
}

TEST_F(MemBlockLockTest, WholeBlockInOnePiece) {
  MallocedMemBlock* b = NewBlock(3 * kPage + kPage / 2);
  // A chunk of 0 and an upto of -1 set no limits, so the whole length goes into one call, the half
  // page at the end included.
  EXPECT_TRUE(b->MLockGeneral(false, 0, -1));
  EXPECT_EQ(3 * kPage + kPage / 2, b->locked());
  ASSERT_EQ(1u, calls_.size());
  EXPECT_EQ((LockCall{true, 0, 3 * kPage + kPage / 2}), calls_[0]);
  delete b;  // the destructor unlocks first
  ASSERT_EQ(2u, calls_.size());
  EXPECT_EQ((LockCall{false, 0, 3 * kPage + kPage / 2}), calls_[1]);
}

TEST_F(MemBlockLockTest, ChunksAndUptoLeaveTheLastPartialPage) {
  std::unique_ptr<MallocedMemBlock> b(NewBlock(3 * kPage + kPage / 2));
  // A chunk of one byte rounds up to a page; the final half page stays.
  EXPECT_TRUE(b->MLockGeneral(false, 1, -1));
  EXPECT_EQ(3 * kPage, b->locked());
  EXPECT_EQ((std::vector<LockCall>{{true, 0, kPage},
                                   {true, kPage, kPage},
                                   {true, 2 * kPage, kPage}}),
            calls_);
  b->MUnlock();
  EXPECT_EQ(0u, b->locked());
  b->MUnlock();  // nothing locked: no call
  // Three page locks and a single unlock over the whole locked range make four; the second MUnlock
  // added none.
  EXPECT_EQ(4u, calls_.size());
  calls_.clear();

  // upto above the length is cut to it; below a page nothing is locked.
  EXPECT_TRUE(b->MLockGeneral(false, 0, 100 * kPage));
  EXPECT_EQ(3 * kPage + kPage / 2, b->locked());
  b->MUnlock();
  calls_.clear();
  // Locking nothing because less than a page was asked for still counts as success.
  EXPECT_TRUE(b->MLockGeneral(false, 0, kPage - 1));
  EXPECT_EQ(0u, b->locked());
  EXPECT_TRUE(calls_.empty());
  EXPECT_TRUE(b->MLockGeneral(false, 0, 2 * kPage));
  EXPECT_EQ(2 * kPage, b->locked());
}

TEST_F(MemBlockLockTest, RetrySmallerAfterENOMEM) {
  std::unique_ptr<MallocedMemBlock> b(NewBlock(100 * kPage));
  lock_errors_ = {ENOMEM};
  EXPECT_TRUE(b->MLockGeneral(true, 0, -1));
  // The 100-page attempt fails, nine tenths of it succeeds, and the 10 pages left over follow as a
  // piece of their own.
  EXPECT_EQ((std::vector<LockCall>{{true, 0, 100 * kPage},
                                   {true, 0, 90 * kPage},
                                   {true, 90 * kPage, 10 * kPage}}),
            calls_);
  EXPECT_EQ(100 * kPage, b->locked());
}

TEST_F(MemBlockLockTest, RetryGivesUpAndReportsWhetherAnythingIsLocked) {
  {
    // Every attempt fails: nine tenths each time until below 10 pages or
    // ten failures.
    std::unique_ptr<MallocedMemBlock> b(NewBlock(100 * kPage));
    lock_errors_.assign(100, ENOMEM);
    EXPECT_FALSE(b->MLockGeneral(true, 0, -1));
    EXPECT_EQ(0u, b->locked());
    // With 4096-byte pages the attempts are 100, 90, 81, 73, 66, 60, 54, 49, 45 and 41 pages. The
    // limit of ten failures ends the loop here, long before a piece falls below 10 pages.
    ASSERT_EQ(10u, calls_.size());
    size_t expected = 100 * kPage;
    for (const LockCall& c : calls_) {
      EXPECT_EQ(expected, c.len);
      expected = (expected / 10 * 9 + kPage - 1) / kPage * kPage;
    }
  }
  calls_.clear();
  {
    // The second piece locks, then a failure below 10 pages ends it.
    std::unique_ptr<MallocedMemBlock> b(NewBlock(20 * kPage));
    // 20 pages fail, 18 succeed, and the last 2 fail and are too few to retry. The result is still
    // true because 18 pages stay locked.
    lock_errors_ = {ENOMEM, 0, ENOMEM};
    EXPECT_TRUE(b->MLockGeneral(true, 0, -1));
    EXPECT_EQ(18 * kPage, b->locked());
    EXPECT_EQ((std::vector<LockCall>{{true, 0, 20 * kPage},
                                     {true, 0, 18 * kPage},
                                     {true, 18 * kPage, 2 * kPage}}),
              calls_);
  }
}

TEST_F(MemBlockLockTest, OtherFailuresUnlockEverything) {
  std::unique_ptr<MallocedMemBlock> b(NewBlock(4 * kPage));
  // The first page locks and the second is refused with EPERM. Such an error is not retried even
  // with retry_smaller set, and the page already locked is released again before false is
  // returned.
  lock_errors_ = {0, EPERM};
  EXPECT_FALSE(b->MLockGeneral(true, kPage, -1));
  EXPECT_EQ(0u, b->locked());
  EXPECT_EQ((std::vector<LockCall>{{true, 0, kPage},
                                   {true, kPage, kPage},
                                   {false, 0, kPage}}),
            calls_);
  calls_.clear();
  // ENOMEM without retry_smaller is a failure too.
  lock_errors_ = {ENOMEM};
  EXPECT_FALSE(b->MLockGeneral(false, 0, -1));
  // Nothing had been locked before the failure, so no unlock follows.
  EXPECT_EQ(1u, calls_.size());
}

TEST_F(MemBlockLockTest, FailedUnlockFailsCheckAndClearsLocked) {
  std::unique_ptr<MallocedMemBlock> b(NewBlock(2 * kPage));
  ASSERT_TRUE(b->MLockGeneral(false, 0, -1));
  g_unlock_error = ENOMEM;
  testing_support::LogCapture log;
  b->MUnlock();
  // The locked count drops to 0 even though the unlock failed, so the destructor does not try
  // again.
  EXPECT_EQ(0u, b->locked());
  ASSERT_EQ(1u, log.entries().size());
  char address[32];
  snprintf(address, sizeof(address), "%p", static_cast<void*>(b->orig_data()));
  EXPECT_TRUE(log.Contains(std::string("memblock.cc(98)] Check failed: r == 0 (-1 vs. 0) "
                                       "Could not unlock memory ") +
                           address + " " + std::to_string(2 * kPage) +
                           " Cannot allocate memory"))
      << log.AllText();
  g_unlock_error = 0;
}

// GetDataIntoMemory locks the whole block and unlocks it at once, leaving nothing locked. A
// refused lock gives -1 and no unlock call; a failed unlock is logged but the result stays 0.
TEST_F(MemBlockLockTest, GetDataIntoMemory) {
  std::unique_ptr<MallocedMemBlock> b(NewBlock(5000));
  EXPECT_EQ(0, b->GetDataIntoMemory());
  EXPECT_EQ((std::vector<LockCall>{{true, 0, 5000}, {false, 0, 5000}}), calls_);
  calls_.clear();

  lock_errors_ = {EAGAIN};
  EXPECT_EQ(-1, b->GetDataIntoMemory());
  EXPECT_EQ(1u, calls_.size());
  calls_.clear();

  g_unlock_error = EINVAL;
  {
    testing_support::LogCapture log;
    EXPECT_EQ(0, b->GetDataIntoMemory());
    EXPECT_TRUE(log.Contains("memblock.cc(115)] Check failed: r == 0 (-1 vs. 0) "
                             "Could not unlock memory "))
        << log.AllText();
  }
  g_unlock_error = 0;
  calls_.clear();

  // With 4096-byte pages this locks the first page of the 5000 bytes and leaves the other 904.
  // While anything is locked, GetDataIntoMemory logs an error, makes no call and returns 0.
  ASSERT_TRUE(b->MLockGeneral(false, kPage, -1));
  calls_.clear();
  testing_support::LogCapture log;
  EXPECT_EQ(0, b->GetDataIntoMemory());
  EXPECT_TRUE(calls_.empty());
  EXPECT_TRUE(log.Contains("ERROR:./strings/memblock.cc(109)] "
                           "Called GetDataIntoMemory with some data mlocked"))
      << log.AllText();
}

TEST_F(MemBlockLockTest, NoCleanupBlockDestructorDoesNothing) {
  std::vector<char> bytes(2 * kPage);
  // NewBlock is not used here, so the base for the offsets is set by hand. The vector owns the
  // bytes and outlives the block.
  g_base = bytes.data();
  {
    NoCleanupMemBlock b(bytes.data(), bytes.size());
    ASSERT_TRUE(b.MLockGeneral(false, 0, -1));
  }
  EXPECT_EQ(1u, calls_.size());  // the lock only, no unlock
}

TEST(MemBlockRealLockTest, LocksRealPages) {
  // Locking may be refused by the machine's limits; either way the state
  // must stay consistent.
  MallocedMemBlock b(4 * kPage);
  if (b.MLockGeneral(true, 0, -1)) {
    EXPECT_EQ(4 * kPage, b.locked());
  } else {
    EXPECT_EQ(0u, b.locked());
  }
  b.MUnlock();
  EXPECT_EQ(0u, b.locked());
  // The result is ignored because the machine may refuse this lock as well; what counts is that
  // nothing stays locked.
  b.GetDataIntoMemory();
  EXPECT_EQ(0u, b.locked());
}

}  // namespace
