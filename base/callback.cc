// Callbacks: the shared failure message, the barrier closure and DoNothing.

#include "base/callback.h"

#include "i18n/input/engine/stubs/norvex3/base/logging.h"

namespace {

// The source file and lines of this unit's two FATAL messages.
const char kCallbackLogFile[] = "./base/callback.cc";
const int kFailIsRepeatableLine = 14;
const int kBarrierNotRepeatableLine = 30;

}  // namespace

void CallbackUtils_::FailIsRepeatable(const char* name) {
  logging::LogMessage(kCallbackLogFile, kFailIsRepeatableLine, logging::FATAL)
          .stream()
      << "A " << name << " made with NewCallback() is not a repeatable callback!";
}

BarrierClosure::~BarrierClosure() { delete done_; }

void BarrierClosure::CheckIsRepeatable() const {
  logging::LogMessage(kCallbackLogFile, kBarrierNotRepeatableLine,
                      logging::FATAL)
          .stream()
      << "BarrierClosure is not a repeatable callback!";
}

void BarrierClosure::Run() {
  int32_t count = count_.load(std::memory_order_relaxed);
  // Retry until this run's decrement lands; a failed exchange reloads count.
  while (!count_.compare_exchange_weak(count, count - 1,
                                       std::memory_order_acq_rel,
                                       std::memory_order_relaxed)) {
  }
  if (count != 1) return;
  // The last run: nobody else touches the barrier any more.
  Closure* done = done_;
  done_ = nullptr;
  delete this;
  if (done != nullptr) done->Run();
}

Closure* NewBarrierClosure(int n, Closure* done) {
  if (n < 1) {
    if (done != nullptr) done->Run();
    return nullptr;
  }
  return new BarrierClosure(n, done);
}

void DoNothing() {}
