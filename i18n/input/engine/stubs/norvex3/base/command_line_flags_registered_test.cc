// The flags that the library registers at load. This test references
// nothing of the library but GetAllFlags, so it also shows that linking the
// static library brings in every registration.

#include <stdlib.h>

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "i18n/input/engine/stubs/norvex3/base/command_line_flags_reporting.h"

namespace {

// Entries are matched to the listing by index, so this table has to stand in the order GetAllFlags
// sorts by: file name, then flag name, both by byte value. The "./" files come first because "."
// is 0x2E and "b" is 0x62. A flag added to the library needs its row at its sorted place, not at
// the end.
TEST(RegisteredFlagsTest, TheElevenFlags) {
  const struct {
    // The shortened name that a flag record reports, not the path given at the definition: the
    // help flags are defined with a path ending in "norvex3/base/commandlineflags_reporting.cc"
    // and appear here as "base/commandlineflags_reporting.cc".
    const char* filename;
    const char* name;
    const char* type;
    const char* default_value;
    const char* help;
  } expected[] = {
      {"./base/spinlock_wait.cc", "spinlock_delay_cooperative_wait_loops", "int32", "0",
       "How many times, without rescheduling, a cooperatively scheduled resource will loop in "
       "SpinLockDelay"},
      {"./strings/cord.cc", "copy_sharing_threshold", "int32", "1000",
       "EXPERIMENTAL flag for diagnosing memory problems. When copying from a databuffer/cord "
       "to another databuffer/cordblindly copy if the size is less than this flag. Otherwise, "
       "try to share blocks between the source and destination."},
      {"base/command_line_flags.cc", "re2_dfa_bail_when_slow", "bool", "true",
       "Whether the RE2 DFA should bail out early if the NFA would be faster (for testing)."},
      {"base/command_line_flags.cc", "trace_re2", "bool", "false", "trace RE2 execution"},
      {"base/commandlineflags_reporting.cc", "build_version", "bool", "false",
       "show version and build info and exit"},
      {"base/commandlineflags_reporting.cc", "help", "bool", "false",
       "show help on all flags [tip: all flags can have two dashes]"},
      {"base/commandlineflags_reporting.cc", "helpxml", "bool", "false",
       "produce an xml version of help"},
      {"base/logging.cc", "log_fatal_error_to_stderr", "bool", "false",
       "If set true, does not pop up dialog when logging FATAL. Instead, logging the message to "
       "stderr."},
      {"base/logging.cc", "logtostderr", "bool", "false",
       "log messages go to stderr instead of logfiles"},
      {"base/vlog_is_on.cc", "v", "int32", "0", "Show all VLOG(m) messages for m <= this."},
      {"base/vlog_is_on.cc", "vmodule", "string", "", "verbose logging modules."},
  };
  // The two logging defaults come from the environment.
  const bool env_set =
      getenv("NORVEX_LOGTOSTDERR") != nullptr || getenv("IME_LOG_FATAL_TO_STDERR") != nullptr;

  // Starts empty because GetAllFlags appends to what the vector already holds.
  std::vector<CommandLineFlagInfo> flags;
  GetAllFlags(&flags);
  // Must stop the test on a mismatch: the loop below runs to flags.size() and would read past the
  // end of expected if more flags were registered.
  ASSERT_EQ(sizeof(expected) / sizeof(expected[0]), flags.size());
  for (size_t i = 0; i < flags.size(); ++i) {
    const CommandLineFlagInfo& flag = flags[i];
    EXPECT_EQ(expected[i].name, flag.name);
    EXPECT_EQ(expected[i].filename, flag.filename) << flag.name;
    EXPECT_EQ(expected[i].type, flag.type) << flag.name;
    EXPECT_EQ(expected[i].help, flag.description) << flag.name;
    // Nothing in this program sets a flag, so the current value still equals the default, whether
    // or not that default came from the environment.
    EXPECT_EQ(flag.default_value, flag.current_value) << flag.name;
    EXPECT_TRUE(flag.is_default) << flag.name;
    // With either variable set, only the default values of the base/logging.cc flags may differ
    // from the table; their name, type and help are still compared.
    if (!env_set || flag.filename != "base/logging.cc") {
      EXPECT_EQ(expected[i].default_value, flag.default_value) << flag.name;
    }
  }
}

}  // namespace
