// The spin wait of the once-initialisation: a thread that must wait for
// another thread to move a 32-bit state word polls the word, yielding the
// processor between looks, until one of a list of transitions can be made.
//
// The word is a std::atomic<int32_t>; it is read with acquire ordering and
// changed by compare-and-swap, so writes made before a release store of the
// awaited value are visible to the waiter when it returns.

#ifndef BASE_SPINLOCK_WAIT_H_
#define BASE_SPINLOCK_WAIT_H_

#include <stdint.h>

#include <atomic>

namespace base {
namespace scheduling {
// Passed through the waiting functions; no function consults it.
enum SchedulingMode {
  SCHEDULE_KERNEL_ONLY = 0,
  SCHEDULE_COOPERATIVE_AND_KERNEL = 1,
};
}  // namespace scheduling

namespace subtle {

// When the word holds `from`, change it to `to` (no change when they are
// equal); the wait ends after a transition marked `done`.
struct SpinLockWaitTransition {
  int32_t from;
  int32_t to;
  bool done;
};

// Waits until a transition marked done has been made and returns the value
// the word held just before it. Transitions are tried in array order: the
// first whose `from` equals the word's value is taken. Waits without limit.
int32_t SpinLockWait(std::atomic<int32_t>* word, int transition_count,
                     const SpinLockWaitTransition* transitions,
                     scheduling::SchedulingMode mode);

// One pause of a wait; loop is the wait's iteration counter from 0. No pause
// for loop 0; every later call yields the processor. Leaves errno as it
// found it. value and mode are not consulted.
void SpinLockDelay(std::atomic<int32_t>* word, int32_t value, int loop,
                   scheduling::SchedulingMode mode);

// Does nothing: waiters find a change by looking at the word again.
void SpinLockWake(std::atomic<int32_t>* word, bool all);

}  // namespace subtle
}  // namespace base

#endif  // BASE_SPINLOCK_WAIT_H_
