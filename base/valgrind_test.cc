// Tests of RunningOnValgrind and ValgrindSlowdown. Each case runs in a fresh
// child process, since both cache what they read on first use.

#include "base/valgrind.h"

#include <stdio.h>
#include <stdlib.h>

#include "gtest/gtest.h"

namespace {

struct EnvCase {
  const char* running;   // RUNNING_ON_VALGRIND, null for unset
  const char* slowdown;  // VALGRIND_SLOWDOWN, null for unset
  int expected_running;
  double expected_slowdown;
};

void SetOrUnset(const char* name, const char* value) {
  if (value == nullptr) {
    unsetenv(name);
  } else {
    setenv(name, value, 1);
  }
}

// Runs in the child: sets the environment, probes, and exits 0 when the
// probes answer as expected (1 otherwise, with the answers on stderr).
void ProbeAndExit(const EnvCase& c) {
  SetOrUnset("RUNNING_ON_VALGRIND", c.running);
  SetOrUnset("VALGRIND_SLOWDOWN", c.slowdown);
  const int running = RunningOnValgrind();
  const double slowdown = ValgrindSlowdown();
  // Cached: later changes of the environment are not seen.
  SetOrUnset("RUNNING_ON_VALGRIND", c.expected_running ? "0" : "1");
  setenv("VALGRIND_SLOWDOWN", "3", 1);
  const bool cached = RunningOnValgrind() == running &&
                      (slowdown == 0.0 || ValgrindSlowdown() == slowdown);
  const bool ok = running == c.expected_running &&
                  slowdown == c.expected_slowdown && cached;
  fprintf(stderr, "running=%d slowdown=%g cached=%d\n", running, slowdown,
          cached ? 1 : 0);
  exit(ok ? 0 : 1);
}

TEST(ValgrindTest, ReadsTheEnvironmentOnFirstUse) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process per case
  const EnvCase kCases[] = {
      {nullptr, nullptr, 0, 1.0},
      {nullptr, "7", 0, 1.0},
      {"1", nullptr, 1, 50.0},
      {"0", nullptr, 0, 1.0},  // "0" counts as not set
      {"0", "7", 0, 1.0},
      {"yes", "2.5", 1, 2.5},
      {"", nullptr, 1, 50.0},  // set, to anything other than "0"
      {"1", "abc", 1, 0.0},    // strtod reads nothing
  };
  for (const EnvCase& c : kCases) {
    EXPECT_EXIT(ProbeAndExit(c), ::testing::ExitedWithCode(0), "")
        << "RUNNING_ON_VALGRIND=" << (c.running ? c.running : "(unset)")
        << " VALGRIND_SLOWDOWN=" << (c.slowdown ? c.slowdown : "(unset)");
  }
}

}  // namespace
