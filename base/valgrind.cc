// The memory-checker probes, each reading the environment once.

#include "base/valgrind.h"

#include <stdlib.h>
#include <string.h>

#include <atomic>

namespace {

// -1 until the environment has been read. Two threads that both find -1
// read the same environment and store the same value.
std::atomic<int> running_on_valgrind(-1);

// 0.0 until read; a value read as 0.0 is read again on the next call.
std::atomic<double> valgrind_slowdown(0.0);

}  // namespace

int RunningOnValgrind() {
  int cached = running_on_valgrind.load(std::memory_order_relaxed);
  if (cached < 0) {
    const char* value = getenv("RUNNING_ON_VALGRIND");
    cached = (value != nullptr && strcmp(value, "0") != 0) ? 1 : 0;
    running_on_valgrind.store(cached, std::memory_order_relaxed);
  }
  return cached;
}

double ValgrindSlowdown() {
  if (RunningOnValgrind() == 0) return 1.0;
  double cached = valgrind_slowdown.load(std::memory_order_relaxed);
  if (cached == 0.0) {
    const char* value = getenv("VALGRIND_SLOWDOWN");
    cached = value != nullptr ? strtod(value, nullptr) : 50.0;
    valgrind_slowdown.store(cached, std::memory_order_relaxed);
  }
  return cached;
}
