// A program that links the base library but refers to nothing of the flags
// still registers them at load: a bad value of NORVEX_LOGTOSTDERR ends it
// while it loads. This file must not use anything of the flags.

#include <stdlib.h>
#include <unistd.h>

#include "gtest/gtest.h"

namespace {

TEST(FlagsLinkedTest, RegisteredWithoutReference) {
  // The child runs this binary again, running no test, with the variable set.
  EXPECT_EXIT(
      {
        setenv("NORVEX_LOGTOSTDERR", "maybe", 1);
        execl("/proc/self/exe", "command_line_flags_linked_test", "--gtest_filter=-*",
              static_cast<char*>(nullptr));
      },
      ::testing::ExitedWithCode(1),
      "^ERROR: error parsing env variable 'NORVEX_LOGTOSTDERR' with value 'maybe'\n$");
}

}  // namespace
