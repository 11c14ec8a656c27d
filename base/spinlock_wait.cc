// The spin wait: polling a state word with yields between looks.

#include "base/spinlock_wait.h"

#include <errno.h>
#include <limits.h>
#include <sched.h>

namespace base {
namespace subtle {

int32_t SpinLockWait(std::atomic<int32_t>* word, int transition_count,
                     const SpinLockWaitTransition* transitions,
                     scheduling::SchedulingMode mode) {
  // The counter stops at INT_MAX rather than overflow: a wait has no limit,
  // and every pause after the first yields alike.
  for (int loop = 0;; loop += loop < INT_MAX ? 1 : 0) {
    const int32_t value = word->load(std::memory_order_acquire);
    int i = 0;
    while (i < transition_count && transitions[i].from != value) ++i;
    if (i == transition_count) {
      SpinLockDelay(word, value, loop, mode);
      continue;
    }
    if (transitions[i].to != value) {
      int32_t expected = value;
      // A strong compare-and-swap fails only when the word has changed; the
      // new value is examined on the next round, without a pause.
      if (!word->compare_exchange_strong(expected, transitions[i].to,
                                         std::memory_order_acq_rel,
                                         std::memory_order_acquire)) {
        continue;
      }
    }
    if (transitions[i].done) return value;
  }
}

void SpinLockDelay(std::atomic<int32_t>* /*word*/, int32_t /*value*/, int loop,
                   scheduling::SchedulingMode /*mode*/) {
  const int saved_errno = errno;
  if (loop != 0) sched_yield();
  errno = saved_errno;
}

void SpinLockWake(std::atomic<int32_t>* /*word*/, bool /*all*/) {}

}  // namespace subtle
}  // namespace base
