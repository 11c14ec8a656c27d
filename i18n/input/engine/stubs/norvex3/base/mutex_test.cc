// Tests of Mutex and its scoped lockers.

#include "i18n/input/engine/stubs/norvex3/base/mutex.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "gtest/gtest.h"

namespace {

TEST(MutexTest, LockersGiveMutualExclusion) {
  Mutex mu;
  // Deliberately not atomic: if two lockers failed to exclude each other, lost increments could
  // leave the total below 80000.
  long counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // t is captured by value because the loop changes it while the threads run.
    threads.emplace_back([&, t] {
      for (int i = 0; i < 20000; ++i) {
        // Mixes the locker types across threads: at i = 0, threads 0, 1 and 2 take a MutexLock, a
        // WriterMutexLock and a ReaderMutexLock.
        switch ((t + i) % 3) {
          case 0: {
            MutexLock lock(&mu);
            ++counter;
            break;
          }
          case 1: {
            WriterMutexLock lock(&mu, 5000);
            ++counter;
            break;
          }
          default: {
            // A "reader" lock is exclusive too, so writing under it is safe.
            ReaderMutexLock lock(&mu);
            ++counter;
            break;
          }
        }
      }
    });
  }
  for (std::thread& th : threads) th.join();
  EXPECT_EQ(4 * 20000, counter);
}

TEST(MutexTest, ReaderLockIsExclusive) {
  Mutex mu;
  ReaderMutexLock reader(&mu);
  EXPECT_TRUE(reader.locked());
  std::thread other([&] { EXPECT_FALSE(mu.TryLock()); });
  // Joined while reader is still in scope, so the lock is held during the whole attempt.
  other.join();
}

TEST(MutexTest, LockWithTimeoutIgnoresTheTimeoutAndBlocks) {
  for (unsigned timeout : {0u, 5000u}) {
    Mutex mu;
    mu.Lock();
    std::atomic<bool> acquired(false);
    std::thread waiter([&] {
      EXPECT_TRUE(mu.LockWithTimeout(timeout));
      acquired.store(true);
      mu.Unlock();
    });
    // Gives the waiter time to reach the lock. A time-out of 0 that was honoured would show up as
    // an early return.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(acquired.load()) << "timeout " << timeout;
    mu.Unlock();
    // The waiter must finish before acquired is read again and before mu is destroyed.
    waiter.join();
    EXPECT_TRUE(acquired.load());
  }
}

TEST(MutexTest, NullMutexIsNotLockedAndLinkerInitializedWorks) {
  {
    ReaderMutexLock r(nullptr);
    WriterMutexLock w(nullptr);
    MutexLock m(nullptr);
    EXPECT_FALSE(r.locked());
    EXPECT_FALSE(w.locked());
    EXPECT_FALSE(m.locked());
  }
  static Mutex global_mu(base::LINKER_INITIALIZED);
  {
    MutexLock lock(&global_mu);
    EXPECT_TRUE(lock.locked());
    // Tried from a second thread while the locker still holds the mutex.
    std::thread other([&] { EXPECT_FALSE(global_mu.TryLock()); });
    other.join();
  }
  EXPECT_TRUE(global_mu.TryLock());  // released by the locker
  global_mu.Unlock();
}

}  // namespace
