// Once-initialisation: runs an initialiser exactly once over all threads,
// for lazily built singletons.
//
// The state word is a std::atomic<int32_t> that starts at kNorvexOnceInit:
//
//   static NorvexOnceType once = NORVEX_ONCE_INIT;
//   static Table* table;
//   static void InitTable() { table = new Table; }
//   ...
//   NorvexOnceInit(&once, &InitTable);  // table is built and visible here
//
// The first caller to move the state from kNorvexOnceInit to
// kNorvexOnceRunning runs the initialiser; every other caller waits, yielding
// the processor, until the state is kNorvexOnceDone. The done value is stored
// with release ordering and read with acquire ordering, so the initialiser's
// writes are visible to every caller that returns. An initialiser must not
// run the once-initialisation of its own state: it would wait for itself.

#ifndef BASE_ONCE_H_
#define BASE_ONCE_H_

#include <stdint.h>

#include <atomic>

#include "base/spinlock_wait.h"

typedef std::atomic<int32_t> NorvexOnceType;

// The four values of the state word.
const int32_t kNorvexOnceInit = 0;                           // not started
const int32_t kNorvexOnceRunning = 0x65C2937B;               // running
const int32_t kNorvexOnceRunningWithWaiter = 0x05A308D2;     // running, waited on
const int32_t kNorvexOnceDone = 0x3F2D8AB0;                  // done

#define NORVEX_ONCE_INIT {kNorvexOnceInit}

// Runs init() (or, when init is null, init_with_argument(argument)) exactly
// once over all threads for this state, and returns only after it has
// finished. Callers normally go through NorvexOnceInit, which skips the call
// once the state is done.
void NorvexOnceInternalInit(NorvexOnceType* state, void (*init)(),
                            void (*init_with_argument)(void*), void* argument,
                            base::scheduling::SchedulingMode mode);

inline void NorvexOnceInit(NorvexOnceType* state, void (*init)()) {
  if (state->load(std::memory_order_acquire) != kNorvexOnceDone) {
    NorvexOnceInternalInit(state, init, nullptr, nullptr,
                           base::scheduling::SCHEDULE_COOPERATIVE_AND_KERNEL);
  }
}

inline void NorvexOnceInitArg(NorvexOnceType* state, void (*init)(void*),
                              void* argument) {
  if (state->load(std::memory_order_acquire) != kNorvexOnceDone) {
    NorvexOnceInternalInit(state, nullptr, init, argument,
                           base::scheduling::SCHEDULE_COOPERATIVE_AND_KERNEL);
  }
}

#endif  // BASE_ONCE_H_
