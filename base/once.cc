// Once-initialisation over a 32-bit state word.

#include "base/once.h"

namespace {

// Claim a state found not started (the waiter then runs the initialiser
// itself), mark a running state as waited on and keep waiting, and stop at
// done.
const base::subtle::SpinLockWaitTransition kOnceTransitions[] = {
    {kNorvexOnceInit, kNorvexOnceRunning, true},
    {kNorvexOnceRunning, kNorvexOnceRunningWithWaiter, false},
    {kNorvexOnceDone, kNorvexOnceDone, true},
};

}  // namespace

void NorvexOnceInternalInit(NorvexOnceType* state, void (*init)(),
                            void (*init_with_argument)(void*), void* argument,
                            base::scheduling::SchedulingMode mode) {
  int32_t expected = kNorvexOnceInit;
  if (!state->compare_exchange_strong(expected, kNorvexOnceRunning,
                                      std::memory_order_acq_rel,
                                      std::memory_order_acquire)) {
    // Someone else holds or has finished the initialisation. The wait
    // returns the value it saw before its last transition: done means the
    // work is finished; not started means this thread has just claimed it.
    const int32_t seen = base::subtle::SpinLockWait(
        state, sizeof(kOnceTransitions) / sizeof(kOnceTransitions[0]),
        kOnceTransitions, mode);
    if (seen != kNorvexOnceInit) return;
  }

  if (init != nullptr) {
    init();
  } else if (init_with_argument != nullptr) {
    init_with_argument(argument);
  }

  // One atomic exchange both publishes done (release) and tells whether a
  // waiter marked the state, so no mark set meanwhile is lost.
  const int32_t old_state =
      state->exchange(kNorvexOnceDone, std::memory_order_acq_rel);
  if (old_state == kNorvexOnceRunningWithWaiter) {
    base::subtle::SpinLockWake(state, true);
  }
}
