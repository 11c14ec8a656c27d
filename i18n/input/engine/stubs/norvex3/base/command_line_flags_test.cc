/*
 * Tests the flag library from the bottom up: single values, one flag, access by name,
 * registration, defaults from the environment, the saved command line and parsing. Flags are
 * variables of the whole process, so the tests either use a flag of their own or restore it
 * afterwards. Whatever ends the process runs in a child made by EXPECT_EXIT or EXPECT_DEATH. State
 * that is fixed while the library loads, or by a first call, needs a fresh run instead: RunSelf
 * starts this binary again on one disabled test and returns its status and output.
 */
#include "i18n/input/engine/stubs/norvex3/base/command_line_flags.h"

#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "gtest/gtest.h"

// Flags of this test; each setting test uses its own so that the sticky
// modified bit of one test cannot reach another.
DEFINE_int32(test_int, 7, "an int32 flag of the test");
DEFINE_bool(test_bool, false, "a bool flag of the test");
DEFINE_string(test_str, "abc", "a string flag of the test");
DEFINE_int32(mode_value, 10, "set with SET_FLAGS_VALUE");
DEFINE_int32(mode_if_default, 10, "set with SET_FLAG_IF_DEFAULT");
DEFINE_int32(mode_default, 10, "set with SET_FLAGS_DEFAULT");
DEFINE_int32(mode_default_modified, 10, "modified, then set with SET_FLAGS_DEFAULT");
DEFINE_int32(assigned, 10, "assigned through FLAGS_assigned");
DEFINE_uint64(test_uint64, 5, "a uint64 flag of the test");
DEFINE_double(test_double, 0.5, "a double flag of the test");

DECLARE_bool(help);
DECLARE_int32(v);

// POSIX leaves the declaration of this variable to the program. RunSelf copies it to build the
// environment of its child.
extern char** environ;

namespace {

// ---------------------------------------------------------------------------
// FlagValue

struct ParseCase {
  const char* type;
  const char* text;
  bool ok;
  const char* after;  // ToString after the parse (the start value on failure)
};

// Each value starts from a known value so that a failed parse can be seen
// to leave it unchanged.
FlagValue* StartValue(const std::string& type) {
  // The caller deletes the result. The start values differ from the zero value of their type,
  // which TypeNamesNewEqualCopy relies on when it expects a new value to be unequal. A type name
  // not listed gives a string value.
  if (type == "bool") return new FlagValue(new bool(true), "bool");
  if (type == "int32") return new FlagValue(new int32_t(42), "int32");
  if (type == "int64") return new FlagValue(new int64_t(42), "int64");
  if (type == "uint64") return new FlagValue(new uint64_t(42), "uint64");
  if (type == "double") return new FlagValue(new double(42), "double");
  return new FlagValue(new std::string("start"), "string");
}

// The int32 rows sit on both sides of the range: 0x7fffffff is 2147483647 and passes, 0x80000000
// is one more and fails. "-0x10" starts with a minus, not with 0x, so it is read as decimal, stops
// at the "x" and fails because the whole text must be used.
TEST(FlagValueTest, ParseFrom) {
  const ParseCase cases[] = {
      // Bool words in any case; the true word of each pair first.
      {"bool", "TRUE", true, "true"},
      {"bool", "No", true, "false"},
      {"bool", "0", true, "false"},
      {"bool", "1", true, "true"},
      {"bool", "t", true, "true"},
      {"bool", "F", true, "false"},
      {"bool", "y", true, "true"},
      {"bool", "N", true, "false"},
      {"bool", "yEs", true, "true"},
      {"bool", "false", true, "false"},
      {"bool", "2", false, "true"},
      {"bool", "", false, "true"},
      {"bool", "tru", false, "true"},
      {"bool", "yes ", false, "true"},
      {"bool", "on", false, "true"},
      // int32: decimal, or hexadecimal after 0x; whole text; 32-bit range.
      {"int32", "0x7fffffff", true, "2147483647"},
      {"int32", "0X1f", true, "31"},
      {"int32", "2147483647", true, "2147483647"},
      {"int32", "-2147483648", true, "-2147483648"},
      {"int32", "2147483648", false, "42"},
      {"int32", "-2147483649", false, "42"},
      {"int32", "0x80000000", false, "42"},
      {"int32", "12abc", false, "42"},
      {"int32", "", false, "42"},
      {"int32", "abc", false, "42"},
      {"int32", " 5", true, "5"},
      {"int32", "5 ", false, "42"},
      {"int32", "+5", true, "5"},
      {"int32", "0x", false, "42"},
      {"int32", "-0x10", false, "42"},  // the base is chosen on the text as given
      {"int32", "010", true, "10"},     // decimal, not octal
      {"int32", "99999999999999999999", false, "42"},
      // int64
      {"int64", "9223372036854775807", true, "9223372036854775807"},
      {"int64", "-9223372036854775808", true, "-9223372036854775808"},
      {"int64", "9223372036854775808", false, "42"},
      {"int64", "0x10", true, "16"},
      {"int64", "1.5", false, "42"},
      // uint64: no negative number, with or without white space before it.
      {"uint64", "  5", true, "5"},
      {"uint64", "-1", false, "42"},
      {"uint64", " -1", false, "42"},
      {"uint64", "18446744073709551615", true, "18446744073709551615"},
      {"uint64", "0xffffffffffffffff", true, "18446744073709551615"},
      {"uint64", "18446744073709551616", false, "42"},
      {"uint64", "", false, "42"},
      // double
      {"double", "1.5", true, "1.5"},
      {"double", "0.1", true, "0.10000000000000001"},
      {"double", "-2e3", true, "-2000"},
      {"double", "1e400", false, "42"},
      {"double", "1.5x", false, "42"},
      {"double", "", false, "42"},
      {"double", "abc", false, "42"},
      // string: anything.
      {"string", "", true, ""},
      {"string", "any text = 1", true, "any text = 1"},
  };
  for (const ParseCase& c : cases) {
    // A fresh value for each row, so the result of one parse cannot hide a failure in the next.
    FlagValue* value = StartValue(c.type);
    EXPECT_EQ(c.ok, value->ParseFrom(c.text)) << c.type << " '" << c.text << "'";
    // Compared after failed parses too: the start value must still be there.
    EXPECT_EQ(c.after, value->ToString()) << c.type << " '" << c.text << "'";
    delete value;
  }
}

// Former faults: strtoull skips every kind of white space and negates a
// negative number, so a sign behind a tab or line feed must fail too.
TEST(FlagValueTest, Uint64RejectsSignAfterAnyWhiteSpace) {
  const char* const texts[] = {"\t-1", "\n-1", " \t -5", "\v-1", "\r\f-1"};
  for (const char* text : texts) {
    FlagValue value(new uint64_t(42), "uint64");
    EXPECT_FALSE(value.ParseFrom(text)) << text;
    // Had the sign been let through, the value would be a huge number close to 2^64.
    EXPECT_EQ(42u, value.uint64_value()) << text;
  }
  // The counterpart: a tab before a plain number is accepted, so the failures above come from the
  // sign and not from the white space.
  FlagValue value(new uint64_t(42), "uint64");
  EXPECT_TRUE(value.ParseFrom("\t7"));
  EXPECT_EQ(7u, value.uint64_value());
}

// A string flag takes any text, even an empty one, so the null pointer alone makes this fail.
TEST(FlagValueTest, NullTextFails) {
  FlagValue value(new std::string("x"), "string");
  EXPECT_FALSE(value.ParseFrom(nullptr));
  EXPECT_EQ("x", value.ToString());
}

TEST(FlagValueTest, TypeNamesNewEqualCopy) {
  // The order matters: the index of each name is compared with Type() below, so "bool" has to be 0
  // and "string" 5.
  const char* const types[] = {"bool", "int32", "int64", "uint64", "double", "string"};
  // What New() must hold for each type, in the same order: false, zero or the empty string,
  // whatever the value it was called on.
  const char* const fresh[] = {"false", "0", "0", "0", "0", ""};
  for (int i = 0; i < 6; ++i) {
    FlagValue* value = StartValue(types[i]);
    EXPECT_STREQ(types[i], value->TypeName());
    EXPECT_EQ(i, value->Type());
    FlagValue* other = value->New();
    EXPECT_STREQ(types[i], other->TypeName());
    EXPECT_EQ(fresh[i], other->ToString()) << types[i];
    // Has to come before CopyFrom, while one side holds the start value and the other the zero
    // value.
    EXPECT_FALSE(value->Equal(*other)) << types[i];
    other->CopyFrom(*value);
    EXPECT_TRUE(value->Equal(*other)) << types[i];
    EXPECT_EQ(value->ToString(), other->ToString());
    delete other;
    delete value;
  }
  // Different types never compare equal, nor copy.
  FlagValue i32(new int32_t(0), "int32");
  FlagValue i64(new int64_t(0), "int64");
  EXPECT_FALSE(i32.Equal(i64));
  FlagValue seven(new int64_t(7), "int64");
  // The types differ, so the copy is ignored and the target stays 0 instead of becoming 7.
  i32.CopyFrom(seven);
  EXPECT_EQ(0, i32.int32_value());
  // Doubles compare as numbers.
  FlagValue zero(new double(0.0), "double");
  FlagValue minus_zero(new double(-0.0), "double");
  EXPECT_TRUE(zero.Equal(minus_zero));
}

TEST(FlagValueTest, ToStringFormats) {
  // Outside the 32-bit range, so a conversion through a narrower type would show.
  FlagValue i64(new int64_t(-9000000000LL), "int64");
  EXPECT_EQ("-9000000000", i64.ToString());
  FlagValue d(new double(1.0 / 3), "double");
  // Seventeen significant digits, enough to read the same double back.
  EXPECT_EQ("0.33333333333333331", d.ToString());
  FlagValue b(new bool(true), "bool");
  EXPECT_EQ("true", b.ToString());
}

// ---------------------------------------------------------------------------
// CommandLineFlag

TEST(CommandLineFlagTest, CleanFileName) {
  // The name is scanned from its end. In "./a/b/c/d/e/f.cc" the fifth slash from the end is the
  // one after "a", which leaves "b/c/d/e/f.cc". In the logging.cc row the second slash from the
  // end already starts "/norvex3/", so the cut is made there and "base/logging.cc" is left.
  // "norvex3/a.cc" has no slash before the component and stays whole.
  const struct {
    const char* file;
    const char* clean;
  } cases[] = {
      {"./strings/cord.cc", "./strings/cord.cc"},
      {"./base/spinlock_wait.cc", "./base/spinlock_wait.cc"},
      {"./i18n/input/engine/stubs/norvex3/base/logging.cc", "base/logging.cc"},
      {"./i18n/input/engine/stubs/norvex3/base/commandlineflags_reporting.cc",
       "base/commandlineflags_reporting.cc"},
      // Cut after the fifth "/" from the end.
      {"./a/b/c/d/e/f.cc", "b/c/d/e/f.cc"},
      {"/x/y/a/b/c/d/e.cc", "a/b/c/d/e.cc"},
      {"a/b/c/d/e.cc", "a/b/c/d/e.cc"},
      // A "/norvex3/" component met first cuts there, also at the fifth "/".
      {"/norvex3/base/x.cc", "base/x.cc"},
      {"a/norvex3/b/c/d/e.cc", "b/c/d/e.cc"},
      {"./norvex3x/a.cc", "./norvex3x/a.cc"},
      {"norvex3/a.cc", "norvex3/a.cc"},
      // A leading "/" left over is dropped.
      {"/a/b.cc", "a/b.cc"},
      {"//a.cc", "a.cc"},
      {"x.cc", "x.cc"},
      {"", ""},
  };
  for (const auto& c : cases) {
    // The current value and the default are two separate objects, passed in that order.
    CommandLineFlag flag("f", "help", c.file, new FlagValue(new int32_t(0), "int32"),
                         new FlagValue(new int32_t(0), "int32"));
    EXPECT_STREQ(c.clean, flag.CleanFileName()) << c.file;
  }
}

TEST(CommandLineFlagTest, FillInfoAndCopyFrom) {
  CommandLineFlag flag("name", "the help", "./i18n/x/norvex3/base/f.cc",
                       new FlagValue(new std::string("cur"), "string"),
                       new FlagValue(new std::string("def"), "string"));
  CommandLineFlagInfo info;
  flag.FillCommandLineFlagInfo(&info);
  EXPECT_EQ("name", info.name);
  EXPECT_EQ("string", info.type);
  EXPECT_EQ("the help", info.description);
  EXPECT_EQ("cur", info.current_value);
  EXPECT_EQ("def", info.default_value);
  EXPECT_EQ("base/f.cc", info.filename);
  // No setter was called: differing current and default values are enough to count as modified.
  EXPECT_FALSE(info.is_default);  // the values differ: modified

  CommandLineFlag copy("copy", "", "c.cc", new FlagValue(new std::string, "string"),
                       new FlagValue(new std::string, "string"));
  // Both strings start empty, so the copy counts as unmodified until CopyFrom brings over the
  // values and the modified state.
  EXPECT_FALSE(copy.modified());
  copy.CopyFrom(flag);
  EXPECT_TRUE(copy.modified());
  EXPECT_EQ("cur", copy.current_value());
  EXPECT_EQ("def", copy.default_value());
}

// ---------------------------------------------------------------------------
// Reading and setting by name

TEST(FlagsByNameTest, GetCommandLineOption) {
  std::string value = "unchanged";
  EXPECT_TRUE(GetCommandLineOption("test_str", &value));
  EXPECT_EQ("abc", value);
  EXPECT_TRUE(GetCommandLineOption("test_double", &value));
  EXPECT_EQ("0.5", value);
  // Put back so that the failing calls below can be seen to leave the output alone.
  value = "unchanged";
  EXPECT_FALSE(GetCommandLineOption("no_such_flag", &value));
  EXPECT_FALSE(GetCommandLineOption(nullptr, &value));
  EXPECT_FALSE(GetCommandLineOption("test_str", nullptr));
  EXPECT_EQ("unchanged", value);

  CommandLineFlagInfo info;
  EXPECT_FALSE(GetCommandLineFlagInfo("no_such_flag", &info));
  EXPECT_FALSE(GetCommandLineFlagInfo(nullptr, &info));
  ASSERT_TRUE(GetCommandLineFlagInfo("test_uint64", &info));
  EXPECT_EQ("uint64", info.type);
  EXPECT_EQ("5", info.default_value);
  // The source path as shortened after its "norvex3" component.
  EXPECT_EQ("base/command_line_flags_test.cc", info.filename);
  EXPECT_TRUE(info.is_default);
  EXPECT_EQ("test_uint64", GetCommandLineFlagInfoOrDie("test_uint64").name);
}

TEST(FlagsByNameDeathTest, InfoOrDieAbortsOnUnknownName) {
  EXPECT_DEATH(GetCommandLineFlagInfoOrDie("no_such_flag"), ": flag no_such_flag does not exist");
}

TEST(FlagsByNameTest, SetValue) {
  // The result is a message for the user; an empty one is the only sign of failure.
  EXPECT_EQ("mode_value set to 20\n", SetCommandLineOption("mode_value", "20"));
  EXPECT_EQ(20, FLAGS_mode_value);
  // Setting the default's value still marks the flag modified.
  EXPECT_EQ("mode_value set to 10\n", SetCommandLineOption("mode_value", "0xa"));
  EXPECT_EQ(10, FLAGS_mode_value);
  // Current and default are both 10 here, so this state comes from the modified mark and not from
  // comparing the values.
  EXPECT_FALSE(GetCommandLineFlagInfoOrDie("mode_value").is_default);
  // A value that does not parse changes nothing and gives an empty result.
  EXPECT_EQ("", SetCommandLineOption("mode_value", "ten"));
  EXPECT_EQ(10, FLAGS_mode_value);
  EXPECT_EQ("", SetCommandLineOption("mode_value", nullptr));
  EXPECT_EQ("", SetCommandLineOption("no_such_flag", "1"));
  EXPECT_EQ("", SetCommandLineOption(nullptr, "1"));
  // An unknown mode fails.
  EXPECT_EQ("", SetCommandLineOptionWithMode("mode_value", "30", static_cast<FlagSettingMode>(3)));
  EXPECT_EQ(10, FLAGS_mode_value);
}

TEST(FlagsByNameTest, SetIfDefault) {
  EXPECT_EQ("mode_if_default set to 20\n",
            SetCommandLineOptionWithMode("mode_if_default", "20", SET_FLAG_IF_DEFAULT));
  // The flag still had its default, so this mode set it, and by doing so marked it modified for
  // the calls below.
  EXPECT_EQ(20, FLAGS_mode_if_default);
  // Modified now: nothing is parsed, and the message has no line end.
  EXPECT_EQ("mode_if_default set to 20",
            SetCommandLineOptionWithMode("mode_if_default", "30", SET_FLAG_IF_DEFAULT));
  EXPECT_EQ("mode_if_default set to 20",
            SetCommandLineOptionWithMode("mode_if_default", "junk", SET_FLAG_IF_DEFAULT));
  EXPECT_EQ(20, FLAGS_mode_if_default);
}

TEST(FlagsByNameTest, SetDefault) {
  EXPECT_EQ("mode_default set to 25\n",
            SetCommandLineOptionWithMode("mode_default", "25", SET_FLAGS_DEFAULT));
  // An unmodified flag follows its new default, so the current value changes along with it.
  EXPECT_EQ(25, FLAGS_mode_default);
  CommandLineFlagInfo info = GetCommandLineFlagInfoOrDie("mode_default");
  EXPECT_EQ("25", info.default_value);
  EXPECT_TRUE(info.is_default);
  // The text is parsed before anything is stored, so a bad one leaves the old default of 25.
  EXPECT_EQ("", SetCommandLineOptionWithMode("mode_default", "x", SET_FLAGS_DEFAULT));
  EXPECT_EQ("25", GetCommandLineFlagInfoOrDie("mode_default").default_value);

  // A modified flag keeps its value; only the default changes.
  SetCommandLineOption("mode_default_modified", "5");
  // The message names the new default, 40, although the current value stays 5.
  EXPECT_EQ("mode_default_modified set to 40\n",
            SetCommandLineOptionWithMode("mode_default_modified", "40", SET_FLAGS_DEFAULT));
  EXPECT_EQ(5, FLAGS_mode_default_modified);
  info = GetCommandLineFlagInfoOrDie("mode_default_modified");
  EXPECT_EQ("40", info.default_value);
  EXPECT_EQ("5", info.current_value);
  EXPECT_FALSE(info.is_default);
}

TEST(FlagsByNameTest, AssignmentIsSeenAndStaysModified) {
  EXPECT_TRUE(GetCommandLineFlagInfoOrDie("assigned").is_default);
  // The order of steps matters: the flag is looked up while it holds 11, so it is already reported
  // as modified when the next assignment brings back 10.
  FLAGS_assigned = 11;
  EXPECT_EQ("11", GetCommandLineFlagInfoOrDie("assigned").current_value);
  EXPECT_FALSE(GetCommandLineFlagInfoOrDie("assigned").is_default);
  FLAGS_assigned = 10;
  EXPECT_FALSE(GetCommandLineFlagInfoOrDie("assigned").is_default);
  // Modified, so SET_FLAG_IF_DEFAULT leaves it alone.
  SetCommandLineOptionWithMode("assigned", "12", SET_FLAG_IF_DEFAULT);
  // Would be 12 if going back to the default value had cleared the modified mark.
  EXPECT_EQ(10, FLAGS_assigned);
}

// ---------------------------------------------------------------------------
// Registration

TEST(FlagRegistryDeathTest, DuplicateFromTwoFiles) {
  // Registering happens in the constructor, and the second one ends the process. It runs in a
  // child so that "dup_flag" never enters this process's registry, which lets the next test use
  // the same name. The message gives the paths as passed, not shortened.
  EXPECT_EXIT(
      {
        FlagRegisterer first("dup_flag", "int32", "h", "./a/one.cc", new int32_t(0),
                             new int32_t(0));
        FlagRegisterer second("dup_flag", "int32", "h", "./b/two.cc", new int32_t(0),
                              new int32_t(0));
      },
      ::testing::ExitedWithCode(1),
      "ERROR: flag 'dup_flag' was defined more than once \\(in files './a/one.cc' and "
      "'./b/two.cc'\\)\\.");
}

// The same name from the same path is reported differently, because one definition registering
// twice points to the file being linked in twice.
TEST(FlagRegistryDeathTest, DuplicateFromOneFile) {
  EXPECT_EXIT(
      {
        FlagRegisterer first("dup_flag", "bool", "h", "./a/one.cc", new bool(false),
                             new bool(false));
        FlagRegisterer second("dup_flag", "bool", "h", "./a/one.cc", new bool(false),
                              new bool(false));
      },
      ::testing::ExitedWithCode(1),
      "ERROR: something wrong with flag 'dup_flag' in file './a/one.cc'\\.  One possibility: "
      "file './a/one.cc' is being linked both statically and dynamically into this "
      "executable\\.");
}

// ---------------------------------------------------------------------------
// Environment defaults

class EnvTest : public ::testing::Test {
 protected:
  static constexpr const char* kVar = "NORVEX_FLAGS_TEST_ENV";
  // Runs after a failed test as well, so a value set by one test cannot reach the next.
  void TearDown() override { unsetenv(kVar); }
};

TEST_F(EnvTest, UnsetGivesDefaultSetIsParsed) {
  // The variable might be set in the environment the test was started from.
  unsetenv(kVar);
  EXPECT_TRUE(BoolFromEnv(kVar, true));
  EXPECT_EQ(-3, Int32FromEnv(kVar, -3));
  EXPECT_EQ(-4, Int64FromEnv(kVar, -4));
  EXPECT_EQ(5u, Uint64FromEnv(kVar, 5));
  EXPECT_EQ(0.25, DoubleFromEnv(kVar, 0.25));
  EXPECT_STREQ("dflt", StringFromEnv(kVar, "dflt"));

  setenv(kVar, "No", 1);
  EXPECT_FALSE(BoolFromEnv(kVar, true));
  setenv(kVar, "0x10", 1);
  // Variables are read by the same rules as flag values, so hexadecimal works here too.
  EXPECT_EQ(16, Int32FromEnv(kVar, 0));
  EXPECT_EQ(16, Int64FromEnv(kVar, 0));
  EXPECT_EQ(16u, Uint64FromEnv(kVar, 0));
  EXPECT_STREQ("0x10", StringFromEnv(kVar, "dflt"));
  setenv(kVar, "2.5", 1);
  EXPECT_EQ(2.5, DoubleFromEnv(kVar, 0));
  setenv(kVar, "", 1);
  // Set but empty is not the same as unset: the string is empty and the default is not used.
  EXPECT_STREQ("", StringFromEnv(kVar, "dflt"));
}

TEST_F(EnvTest, BadValueEndsProcess) {
  // Set in the parent; the child that EXPECT_EXIT starts inherits it.
  setenv(kVar, "maybe", 1);
  EXPECT_EXIT(BoolFromEnv(kVar, false), ::testing::ExitedWithCode(1),
              "^ERROR: error parsing env variable 'NORVEX_FLAGS_TEST_ENV' with value 'maybe'\n$");
  // One more than the largest int32.
  setenv(kVar, "2147483648", 1);
  EXPECT_EXIT(Int32FromEnv(kVar, 0), ::testing::ExitedWithCode(1),
              "error parsing env variable 'NORVEX_FLAGS_TEST_ENV' with value '2147483648'");
  setenv(kVar, "-1", 1);
  EXPECT_EXIT(Uint64FromEnv(kVar, 0), ::testing::ExitedWithCode(1), "with value '-1'");
  // An empty text is no number, so it is an error here, while StringFromEnv accepts it.
  setenv(kVar, "", 1);
  EXPECT_EXIT(Int64FromEnv(kVar, 0), ::testing::ExitedWithCode(1), "with value ''");
  setenv(kVar, "x", 1);
  EXPECT_EXIT(DoubleFromEnv(kVar, 0), ::testing::ExitedWithCode(1), "with value 'x'");
}

// The two flags whose defaults come from the environment are set while the
// library loads, so they are tested in a fresh run of this binary.
struct ChildResult {
  int status = -1;  // exit status, or -1 when the child did not exit normally
  std::string out;
  std::string err;
};

// Gives an empty string when the file cannot be opened, and removes the file in either case.
std::string ReadAndRemove(const char* path) {
  std::string text;
  FILE* f = fopen(path, "rb");
  if (f != nullptr) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), f)) > 0) text.append(buffer, n);
    fclose(f);
  }
  unlink(path);
  return text;
}

// Runs the disabled test `test` of this binary in a new process whose
// environment has the two logging variables set to the given values (null:
// unset).
ChildResult RunSelf(const char* test, const char* logtostderr, const char* fatal_to_stderr) {
  ChildResult result;
  char exe[4096];
  // readlink writes no terminating null, so one byte of the buffer is held back for the one added
  // below.
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
  // The status is still -1 here, so a caller that checks it sees the failure.
  if (n <= 0) return result;
  exe[n] = '\0';

  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    // 19 and 24 are the lengths of the two names with their "=", so a longer name with the same
    // beginning is kept. Both are dropped first, so that a null argument means unset even when
    // this program itself was started with them.
    if (entry.compare(0, 19, "NORVEX_LOGTOSTDERR=") == 0) continue;
    if (entry.compare(0, 24, "IME_LOG_FATAL_TO_STDERR=") == 0) continue;
    env.push_back(entry);
  }
  if (logtostderr != nullptr) env.push_back(std::string("NORVEX_LOGTOSTDERR=") + logtostderr);
  if (fatal_to_stderr != nullptr) {
    env.push_back(std::string("IME_LOG_FATAL_TO_STDERR=") + fatal_to_stderr);
  }
  std::vector<char*> envp;
  // The addresses are taken only once env is complete; adding another string could move the
  // earlier ones and leave these pointers dangling.
  for (std::string& entry : env) envp.push_back(&entry[0]);
  envp.push_back(nullptr);
  std::string filter = std::string("--gtest_filter=") + test;
  // gtest skips tests named DISABLED_ unless this is given, even when the filter selects them.
  char also[] = "--gtest_also_run_disabled_tests";
  char* argv[] = {exe, &filter[0], also, nullptr};

  // mkstemp writes the final name into the array, so this cannot be a pointer to a literal.
  char out_path[] = "/tmp/flags_child_out_XXXXXX";
  char err_path[] = "/tmp/flags_child_err_XXXXXX";
  // Output goes to files and not pipes because the parent waits before it reads; a child with much
  // to say would block on a full pipe and never end.
  const int out_fd = mkstemp(out_path);
  const int err_fd = mkstemp(err_path);
  if (out_fd < 0 || err_fd < 0) return result;
  fflush(stdout);
  fflush(stderr);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out_fd, 1);
    dup2(err_fd, 2);
    execve(exe, argv, envp.data());
    // Reached only when execve fails. _exit ends the copy without running the parent's exit
    // handlers or writing out buffered output a second time.
    _exit(127);
  }
  close(out_fd);
  close(err_fd);
  int status = 0;
  // A failed fork or a child ended by a signal leaves the status at -1.
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
    result.status = WEXITSTATUS(status);
  }
  // Read only after the wait, when the child has written everything.
  result.out = ReadAndRemove(out_path);
  result.err = ReadAndRemove(err_path);
  return result;
}

// Run only as a child: prints the two flags as "name=current/default/is_default".
TEST(EnvChild, DISABLED_PrintLoggingFlags) {
  for (const char* name : {"logtostderr", "log_fatal_error_to_stderr"}) {
    const CommandLineFlagInfo info = GetCommandLineFlagInfoOrDie(name);
    // The brackets let the parent search for a complete entry, such as
    // "[logtostderr=true/true/1]".
    printf("[%s=%s/%s/%d]\n", name, info.current_value.c_str(), info.default_value.c_str(),
           info.is_default ? 1 : 0);
  }
}

TEST(EnvAtLoadTest, DefaultsComeFromEnvironment) {
  // "true/true/1" means that the variable supplied both the current value and the default, so the
  // flag still counts as unmodified.
  const struct {
    const char* logtostderr;
    const char* fatal;
    const char* expect_logtostderr;
    const char* expect_fatal;
  } cases[] = {
      {nullptr, nullptr, "false/false/1", "false/false/1"},
      {"yes", nullptr, "true/true/1", "false/false/1"},
      {"0", "TRUE", "false/false/1", "true/true/1"},
      {"N", "t", "false/false/1", "true/true/1"},
  };
  for (const auto& c : cases) {
    const ChildResult child =
        RunSelf("EnvChild.DISABLED_PrintLoggingFlags", c.logtostderr, c.fatal);
    EXPECT_EQ(0, child.status) << child.out << child.err;
    EXPECT_NE(std::string::npos,
              child.out.find(std::string("[logtostderr=") + c.expect_logtostderr + "]"))
        << child.out;
    EXPECT_NE(std::string::npos,
              child.out.find(std::string("[log_fatal_error_to_stderr=") + c.expect_fatal + "]"))
        << child.out;
  }
}

// Both variables are covered, and the last row shows that a variable set to nothing is a bad value
// and not a missing one.
TEST(EnvAtLoadTest, BadValueEndsLoad) {
  const struct {
    const char* logtostderr;
    const char* fatal;
    const char* message;
  } cases[] = {
      {"maybe", nullptr,
       "ERROR: error parsing env variable 'NORVEX_LOGTOSTDERR' with value 'maybe'\n"},
      {nullptr, "2",
       "ERROR: error parsing env variable 'IME_LOG_FATAL_TO_STDERR' with value '2'\n"},
      {"", nullptr, "ERROR: error parsing env variable 'NORVEX_LOGTOSTDERR' with value ''\n"},
  };
  for (const auto& c : cases) {
    const ChildResult child =
        RunSelf("EnvChild.DISABLED_PrintLoggingFlags", c.logtostderr, c.fatal);
    EXPECT_EQ(1, child.status) << child.err;
    // The process ends while loading: no test ran, and the message is all.
    EXPECT_EQ(c.message, child.err);
    // The child's test would have printed this text, so its absence shows that the test body never
    // ran.
    EXPECT_EQ(std::string::npos, child.out.find("logtostderr=")) << child.out;
  }
}

// ---------------------------------------------------------------------------
// The saved command line: one-shot state, tested in a fresh process.

TEST(SavedCommandLineChild, DISABLED_FirstCallActs) {
  // These are the answers before anything is saved. They can be checked only in a process where
  // SetArgv has not yet been called, which is why this runs as a child.
  EXPECT_STREQ("UNKNOWN", GetArgv0());
  EXPECT_STREQ("UNKNOWN", ProgramInvocationShortName());
  EXPECT_STREQ("", GetArgv());
  EXPECT_TRUE(GetArgvs().empty());
  EXPECT_STREQ("Warning: SetUsageMessage() never called", ProgramUsage());

  // The last argument ends in a byte above 0x7f to check the sum below: taken as a signed char it
  // would count as -1 and not as 255.
  const char* args[] = {"/usr/bin/prog", "--test_int=3", "x\xff"};
  SetArgv(3, args);
  const char* other[] = {"other", "--test_int=4"};
  SetArgv(2, other);  // ignored
  EXPECT_STREQ("/usr/bin/prog", GetArgv0());
  EXPECT_STREQ("/usr/bin/prog", ProgramInvocationName());
  EXPECT_STREQ("prog", ProgramInvocationShortName());
  EXPECT_STREQ("/usr/bin/prog --test_int=3 x\xff", GetArgv());
  ASSERT_EQ(3u, GetArgvs().size());
  EXPECT_EQ("--test_int=3", GetArgvs()[1]);
  uint32_t sum = 0;
  // Adds up the joined command line, blanks between the arguments included, up to the byte 0xff,
  // which is added separately as 255.
  for (const char* p = "/usr/bin/prog --test_int=3 x"; *p != '\0'; ++p) sum += *p;
  EXPECT_EQ(sum + 0xff, GetArgvSum());

  // Reparsing reads the saved arguments, not the ones given later.
  EXPECT_EQ(2, ReparseCommandLineNonHelpFlags());
  // A 4 here would mean that the second SetArgv had replaced the saved arguments.
  EXPECT_EQ(3, FLAGS_test_int);
  // Parsing leaves the saved list complete, so it could be parsed again.
  ASSERT_EQ(3u, GetArgvs().size());
  EXPECT_EQ("x\xff", GetArgvs()[2]);

  SetUsageMessage("usage: prog [flags]");
  EXPECT_STREQ("usage: prog [flags]", ProgramUsage());
}

TEST(SavedCommandLineTest, FirstCallActs) {
  const ChildResult child =
      RunSelf("SavedCommandLineChild.DISABLED_FirstCallActs", nullptr, nullptr);
  EXPECT_EQ(0, child.status) << child.out << child.err;
  // The status alone is not enough: gtest also exits with 0 when the filter matches no test.
  EXPECT_NE(std::string::npos, child.out.find("[  PASSED  ] 1 test")) << child.out;
}

// Runs in a child because the first message is kept for the life of the process and would change
// what ProgramUsage gives other tests.
TEST(SavedCommandLineDeathTest, SecondUsageMessageEndsProcess) {
  EXPECT_EXIT(
      {
        SetUsageMessage("one");
        SetUsageMessage("two");
      },
      ::testing::ExitedWithCode(1), "^ERROR: SetUsageMessage\\(\\) called more than once\n$");
}

// ---------------------------------------------------------------------------
// Command-line parsing

// A writable argv built from literals.
class Argv {
 public:
  Argv(std::initializer_list<const char*> args) {
    for (const char* a : args) storage_.push_back(a);
    // A second loop on purpose: storage_ must have stopped growing before addresses are taken,
    // since growing moves the strings, and short ones keep their text inside the object.
    for (std::string& s : storage_) pointers_.push_back(&s[0]);
    // Ends the array with a null pointer, as main receives it; argc_ does not count it.
    pointers_.push_back(nullptr);
    argc_ = static_cast<int>(storage_.size());
    argv_ = pointers_.data();
  }
  // Hands out the address of the member, as argv() does, so changes made by the parser are seen by
  // a later Rest().
  int* argc() { return &argc_; }
  char*** argv() { return &argv_; }
  std::vector<std::string> Rest(int from) const {
    std::vector<std::string> rest;
    for (int i = from; i < argc_; ++i) rest.push_back(argv_[i]);
    return rest;
  }

 private:
  // pointers_ points into these strings and argv_ into pointers_, so a copy of the object would
  // still refer to the original.
  std::vector<std::string> storage_;
  std::vector<char*> pointers_;
  int argc_;
  char** argv_;
};

class ParseTest : public ::testing::Test {
 protected:
  // Puts back the values by assignment, using the defaults from the definitions above. The
  // modified mark is sticky, so tests in this group must not depend on a flag being unmodified.
  void TearDown() override {
    FLAGS_test_int = 7;
    FLAGS_test_bool = false;
    FLAGS_test_str = "abc";
    FLAGS_help = false;
    FLAGS_v = 0;
  }
};

TEST_F(ParseTest, FlagsAndNonFlags) {
  Argv args({"prog", "a", "--test_int=5", "b", "-test_bool", "--", "-c", "--test_str=no"});
  // The result is the index of the first argument that is not a flag. Here that is "-c", which
  // follows the "--" at index 3. The earlier "a" and "b" are moved behind the arguments after
  // "--".
  EXPECT_EQ(4, ParseCommandLineNonHelpFlags(args.argc(), args.argv(), false));
  EXPECT_EQ(5, FLAGS_test_int);
  EXPECT_TRUE(FLAGS_test_bool);
  EXPECT_EQ("abc", FLAGS_test_str);  // after "--": not a flag
  // Flags are kept in this mode, so the arguments are only reordered and their count stays 8.
  EXPECT_EQ(8, *args.argc());
  EXPECT_EQ((std::vector<std::string>{"prog", "--test_int=5", "-test_bool", "--", "-c",
                                      "--test_str=no", "a", "b"}),
            args.Rest(0));
}

TEST_F(ParseTest, RemoveFlags) {
  Argv args({"prog", "a", "--test_str", "x y", "-test_int", "0x10", "b"});
  // With removal the flags and their separate values disappear, so the remaining arguments start
  // right behind the program name.
  EXPECT_EQ(1, ParseCommandLineNonHelpFlags(args.argc(), args.argv(), true));
  EXPECT_EQ("x y", FLAGS_test_str);
  EXPECT_EQ(16, FLAGS_test_int);
  EXPECT_EQ((std::vector<std::string>{"prog", "a", "b"}), args.Rest(0));
}

TEST_F(ParseTest, BoolForms) {
  const struct {
    const char* arg;
    bool help;
  } cases[] = {
      {"--help", true},     {"--nohelp", false},  {"-help=false", false},
      {"--help=yes", true}, {"-nohelp=1", false},  // "no" forces the value "0"
  };
  for (const auto& c : cases) {
    // Starts from the opposite value, so the check passes only if the parse really changed the
    // flag.
    FLAGS_help = !c.help;
    Argv args({"prog", c.arg});
    EXPECT_EQ(2, ParseCommandLineNonHelpFlags(args.argc(), args.argv(), false)) << c.arg;
    EXPECT_EQ(c.help, FLAGS_help) << c.arg;
  }
  // A bool flag takes no separate value argument.
  Argv args({"prog", "--test_bool", "false"});
  // The word "false" is left over as an ordinary argument at index 2, and the flag is set to true
  // by its name alone.
  EXPECT_EQ(2, ParseCommandLineNonHelpFlags(args.argc(), args.argv(), false));
  EXPECT_TRUE(FLAGS_test_bool);
}

TEST_F(ParseTest, ValueInNextArgument) {
  Argv args({"prog", "-v", "3"});
  EXPECT_EQ(3, ParseCommandLineNonHelpFlags(args.argc(), args.argv(), false));
  EXPECT_EQ(3, FLAGS_v);
  Argv dash({"prog", "--test_str", "--"});  // the next argument is the value
  // The result equals the argument count: "--" was used up as the value and did not end the flags.
  EXPECT_EQ(3, ParseCommandLineNonHelpFlags(dash.argc(), dash.argv(), false));
  EXPECT_EQ("--", FLAGS_test_str);
}

TEST_F(ParseTest, EmptyAndSingleArgument) {
  Argv only({"prog"});
  EXPECT_EQ(1, ParseCommandLineNonHelpFlags(only.argc(), only.argv(), true));
  EXPECT_EQ(1, *only.argc());
  Argv dash({"prog", "-", "x"});
  // A lone dash is counted on the side of the flags, which leaves "x" at index 2 as the first
  // remaining argument.
  EXPECT_EQ(2, ParseCommandLineNonHelpFlags(dash.argc(), dash.argv(), false));
  Argv none({});
  // Not even a program name is given, so the result is 0 and not 1.
  EXPECT_EQ(0, ParseCommandLineNonHelpFlags(none.argc(), none.argv(), true));
}

TEST_F(ParseTest, ErrorsEndProcess) {
  // The patterns run from "^" to "$", so a further message would fail the test. In the row "--v x
  // y" only "x" is the value, and "--nov" is unknown because the "no" prefix works for bool flags
  // alone.
  const struct {
    std::vector<const char*> args;
    const char* message;
  } cases[] = {
      {{"prog", "--no_such_flag=1"}, "^ERROR: unknown command line flag 'no_such_flag'\n$"},
      {{"prog", "--nov"}, "^ERROR: unknown command line flag 'nov'\n$"},  // v is no bool
      {{"prog", "-v"}, "^ERROR: flag '-v' is missing its argument\n$"},
      {{"prog", "--v", "x", "y"}, "^ERROR: illegal value 'x' specified for int32 flag 'v'\n$"},
      {{"prog", "x", "--test_int"}, "^ERROR: flag '--test_int' is missing its argument\n$"},
      {{"prog", "--test_int=abc"},
       "^ERROR: illegal value 'abc' specified for int32 flag 'test_int'\n$"},
      // Every error, in the order of the names.
      {{"prog", "--zz", "--aa"},
       "^ERROR: unknown command line flag 'aa'\nERROR: unknown command line flag 'zz'\n$"},
  };
  // The arguments are built inside the child, so parsing does not touch the table.
  for (const auto& c : cases) {
    EXPECT_EXIT(
        {
          std::vector<std::string> storage(c.args.begin(), c.args.end());
          std::vector<char*> pointers;
          for (std::string& s : storage) pointers.push_back(&s[0]);
          int argc = static_cast<int>(pointers.size());
          char** argv = pointers.data();
          ParseCommandLineNonHelpFlags(&argc, &argv, false);
        },
        ::testing::ExitedWithCode(1), c.message)
        << c.args[1];
  }
}

TEST_F(ParseTest, HelpIsHandledAfterParsing) {
  // Status 9 keeps a failed redirection apart from the 1 that the help listing ends with.
  EXPECT_EXIT(
      {
        // The listing is tested elsewhere.
        if (freopen("/dev/null", "w", stdout) == nullptr) exit(9);
        Argv args({"prog", "--help"});
        ParseCommandLineFlags(args.argc(), args.argv(), false);
      },
      ::testing::ExitedWithCode(1), "");
  // The non-help variant leaves it to the caller.
  Argv args({"prog", "--help"});
  EXPECT_EQ(2, ParseCommandLineNonHelpFlags(args.argc(), args.argv(), false));
  // Parsed in this process, so help is really set here; TearDown clears it for the next test.
  EXPECT_TRUE(FLAGS_help);
}

TEST_F(ParseTest, ReparsingAllowsUnknownNames) {
  // The permission to reparse holds for the whole process, so it is given only in a child. Status
  // 3 would mean that the unknown name was accepted but the flag behind it was not set.
  EXPECT_EXIT(
      {
        AllowCommandLineReparsing();
        Argv args({"prog", "--later_flag=1", "--test_int=2"});
        ParseCommandLineNonHelpFlags(args.argc(), args.argv(), false);
        exit(FLAGS_test_int == 2 ? 0 : 3);
      },
      ::testing::ExitedWithCode(0), "");
  // Bad values are still errors.
  EXPECT_EXIT(
      {
        AllowCommandLineReparsing();
        Argv args({"prog", "--later_flag=1", "--test_int=z"});
        ParseCommandLineNonHelpFlags(args.argc(), args.argv(), false);
      },
      ::testing::ExitedWithCode(1),
      "^ERROR: illegal value 'z' specified for int32 flag 'test_int'\n$");
}

}  // namespace
