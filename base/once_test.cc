// Tests of the once-initialisation and the spin wait beneath it.

#include "base/once.h"

#include <errno.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "base/spinlock_wait.h"
#include "gtest/gtest.h"

namespace {

// ---------------------------------------------------------------------------
// Once-initialisation.

std::atomic<int> race_init_calls(0);
// Stored last in RaceInit, so a caller that sees it false after NorvexOnceInit has returned did
// not wait for the initialiser to finish.
std::atomic<bool> race_init_finished(false);
// The sleep holds the state at running for about 20 ms, so the other threads of the race have time
// to arrive and take the waiting path rather than find the state done.
void RaceInit() {
  race_init_calls.fetch_add(1);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  race_init_finished.store(true);
}

TEST(OnceTest, RacingThreadsRunTheInitialiserOnceAndReturnAfterIt) {
  race_init_calls.store(0);
  race_init_finished.store(false);
  NorvexOnceType once = NORVEX_ONCE_INIT;
  std::atomic<int> returned_early(0);
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) {
    // Each thread samples the flag straight after its own call. Checking only after the joins
    // would prove nothing, since the initialiser has finished by then in any case.
    threads.emplace_back([&] {
      NorvexOnceInit(&once, &RaceInit);
      if (!race_init_finished.load()) returned_early.fetch_add(1);
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(1, race_init_calls.load());
  EXPECT_EQ(0, returned_early.load());
  EXPECT_EQ(kNorvexOnceDone, once.load());
}

std::atomic<bool> slow_init_release(false);
std::atomic<bool> slow_init_started(false);
// A handshake through two flags: slow_init_started tells the test that the state has left
// kNorvexOnceInit, and slow_init_release keeps the initialiser running until the test lets it go.
void SlowInit() {
  slow_init_started.store(true);
  while (!slow_init_release.load()) std::this_thread::yield();
}

TEST(OnceTest, WaiterMarksTheStateAndWaitsAsLongAsTheInitialiserRuns) {
  slow_init_release.store(false);
  slow_init_started.store(false);
  NorvexOnceType once = NORVEX_ONCE_INIT;
  std::thread runner([&] { NorvexOnceInit(&once, &SlowInit); });
  while (!slow_init_started.load()) std::this_thread::yield();
  // Only the runner has called so far, so nobody has marked the state as waited on.
  EXPECT_EQ(kNorvexOnceRunning, once.load());

  std::atomic<bool> waiter_returned(false);
  std::thread waiter([&] {
    NorvexOnceInit(&once, &SlowInit);
    waiter_returned.store(true);
  });
  while (once.load() != kNorvexOnceRunningWithWaiter) std::this_thread::yield();
  // The waiter is known to be inside the wait here, because the marked state was seen. The pause
  // gives it time to return too early, which the next check would catch.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(waiter_returned.load());
  EXPECT_EQ(kNorvexOnceRunningWithWaiter, once.load());

  // Must come before the joins: until it is set the initialiser loops, and both threads would
  // block for ever.
  slow_init_release.store(true);
  runner.join();
  waiter.join();
  EXPECT_TRUE(waiter_returned.load());
  EXPECT_EQ(kNorvexOnceDone, once.load());
}

int counted_calls = 0;
void CountedInit() { ++counted_calls; }
// Adds rather than assigns so that a repeated run shows: from 1, one run gives 11 and two would
// give 21.
void CountedInitWithArgument(void* arg) { *static_cast<int*>(arg) += 10; }

TEST(OnceTest, DoneStateCallsNothingAndArgumentFormRuns) {
  counted_calls = 0;
  NorvexOnceType done = {kNorvexOnceDone};
  NorvexOnceInit(&done, &CountedInit);
  // Called directly to get past the inline check in NorvexOnceInit, so the internal function has
  // to recognise the done state by itself.
  NorvexOnceInternalInit(&done, &CountedInit, nullptr, nullptr,
                         base::scheduling::SCHEDULE_COOPERATIVE_AND_KERNEL);
  EXPECT_EQ(0, counted_calls);

  NorvexOnceType fresh = NORVEX_ONCE_INIT;
  NorvexOnceInit(&fresh, &CountedInit);
  NorvexOnceInit(&fresh, &CountedInit);
  EXPECT_EQ(1, counted_calls);

  int value = 1;
  NorvexOnceType with_arg = NORVEX_ONCE_INIT;
  NorvexOnceInitArg(&with_arg, &CountedInitWithArgument, &value);
  NorvexOnceInitArg(&with_arg, &CountedInitWithArgument, &value);
  EXPECT_EQ(11, value);
  EXPECT_EQ(kNorvexOnceDone, with_arg.load());
}

// Pins the constants, so a change of any value in the header has to be made here as well.
TEST(OnceTest, StateValues) {
  EXPECT_EQ(0, kNorvexOnceInit);
  EXPECT_EQ(0x65C2937B, kNorvexOnceRunning);
  EXPECT_EQ(0x05A308D2, kNorvexOnceRunningWithWaiter);
  EXPECT_EQ(0x3F2D8AB0, kNorvexOnceDone);
}

// ---------------------------------------------------------------------------
// Spin wait.

TEST(SpinLockWaitTest, TakesTheFirstMatchingTransition) {
  using base::subtle::SpinLockWaitTransition;
  // The two entries from 2 test the array order: 2 -> 3 stands first, so 9 must not be stored. The
  // entry 5 -> 5 ends the wait without a write.
  const SpinLockWaitTransition kTransitions[] = {
      {1, 2, false}, {2, 3, true}, {2, 9, true}, {5, 5, true}};
  std::atomic<int32_t> word(1);
  // 1 -> 2 (keep waiting), then 2 -> 3 (done): returns the value before it.
  EXPECT_EQ(2, base::subtle::SpinLockWait(&word, 4, kTransitions,
                                          base::scheduling::SCHEDULE_KERNEL_ONLY));
  EXPECT_EQ(3, word.load());

  std::atomic<int32_t> done(5);
  EXPECT_EQ(5, base::subtle::SpinLockWait(&done, 4, kTransitions,
                                          base::scheduling::SCHEDULE_KERNEL_ONLY));
  EXPECT_EQ(5, done.load());
}

// The word starts at 0, which no transition matches, so SpinLockWait goes through SpinLockDelay
// until the setter stores 7. The 7 stays in place, so the waiter cannot miss it.
TEST(SpinLockWaitTest, PollsUntilAnotherThreadChangesTheWord) {
  using base::subtle::SpinLockWaitTransition;
  const SpinLockWaitTransition kTransitions[] = {{7, 7, true}};
  std::atomic<int32_t> word(0);
  std::thread setter([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    word.store(7);
  });
  EXPECT_EQ(7, base::subtle::SpinLockWait(&word, 1, kTransitions,
                                          base::scheduling::SCHEDULE_KERNEL_ONLY));
  setter.join();
}

TEST(SpinLockWaitTest, DelayLeavesErrnoAlone) {
  std::atomic<int32_t> word(0);
  // Loop 0 skips the yield, while 1 and 50 call sched_yield, around which errno has to be saved
  // and restored.
  for (int loop : {0, 1, 50}) {
    errno = EDOM;
    base::subtle::SpinLockDelay(&word, 0, loop,
                                base::scheduling::SCHEDULE_KERNEL_ONLY);
    EXPECT_EQ(EDOM, errno) << "loop " << loop;
  }
  base::subtle::SpinLockWake(&word, true);
  EXPECT_EQ(0, word.load());
}

}  // namespace
