/*
 * These tests drive log messages, checks and file logging through their public entry points and
 * compare the results. The LoggingTest cases build a message or let a check fail, then read the
 * emitted line's priority, tag and text back from the fixture's LogCapture. The settings are
 * process-wide globals, so a case that needs a fixed line switches the prefix items off first and
 * leaves the restoring to the fixture. The portability and file logging suites use no capture and
 * look at return values, buffers and the file system instead.
 */
#include "i18n/input/engine/stubs/norvex3/base/logging.h"

#include <time.h>
#include <unistd.h>

#include <string>

#include "gtest/gtest.h"
#include "platform/android_log.h"
#include "testing/log_capture.h"

namespace {

using testing_support::LogCapture;

// Restores the default settings around each test.
class LoggingTest : public ::testing::Test {
 protected:
  // DefaultLineFormat sets nothing itself, so it depends on this state: level 0, process id and
  // timestamp on, thread id and tick count off.
  void TearDown() override {
    logging::SetMinLogLevel(0);
    logging::SetLogItems(true, false, true, false);
  }
  LogCapture capture_;
};

TEST_F(LoggingTest, DefaultLineFormat) {
  // Read before the message is built, so the expected stamp can lag the logged one but not lead
  // it, unless the clock is set back.
  const time_t before = time(nullptr);
  logging::LogMessage("./a/b.cc", 12, logging::ERROR).stream() << "x";
  ASSERT_EQ(1u, capture_.entries().size());
  const testing_support::LogEntry& e = capture_.entries()[0];
  EXPECT_EQ(ANDROID_LOG_ERROR, e.priority);
  EXPECT_EQ("native", e.tag);

  struct tm local;
  localtime_r(&before, &local);
  char stamp[32];
  // tm_mon counts from 0, hence the + 1: 5 March, 14:07:09 gives "0305/140709".
  snprintf(stamp, sizeof(stamp), "%02d%02d/%02d%02d%02d", local.tm_mon + 1,
           local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  const std::string expected = "[" + std::to_string(getpid()) + ":" + stamp +
                               ":ERROR:./a/b.cc(12)] x\r\n";
  // The second may tick between the two readings of the clock.
  if (e.text != expected) {
    // Every stamp field is zero-padded to a fixed width, so a tick changes digits but not the
    // length of the line.
    EXPECT_EQ(expected.size(), e.text.size()) << e.text;
    EXPECT_NE(std::string::npos, e.text.find(":ERROR:./a/b.cc(12)] x\r\n"));
  }
}

TEST_F(LoggingTest, SeverityPriorities) {
  // Severities on both sides of 0..3 are tried, 4 being the first one past the name table. They
  // share INFO's priority 4, while FATAL shares ERROR's 6.
  struct Case {
    int severity;
    int priority;
    const char* name;
  } cases[] = {
      {logging::INFO, 4, ":INFO:"},      {logging::WARNING, 5, ":WARNING:"},
      {logging::ERROR, 6, ":ERROR:"},    {logging::FATAL, 6, ":FATAL:"},
      {-1, 4, ":UNKNOWN:"},              {4, 4, ":UNKNOWN:"},
      {1000000, 4, ":UNKNOWN:"},
  };
  for (const Case& c : cases) {
    capture_.Clear();
    // Lines below the minimum are dropped, so the default of 0 would lose the case with severity
    // -1.
    logging::SetMinLogLevel(-5);
    logging::LogMessage("f.cc", 1, c.severity).stream() << "t";
    // An ASSERT, because the next checks index entries()[0] and must not run on an empty list.
    ASSERT_EQ(1u, capture_.entries().size()) << c.severity;
    EXPECT_EQ(c.priority, capture_.entries()[0].priority) << c.severity;
    EXPECT_NE(std::string::npos, capture_.entries()[0].text.find(c.name))
        << capture_.entries()[0].text;
  }
}

TEST_F(LoggingTest, FileCutAfterLastBackslashOnly) {
  logging::SetLogItems(false, false, false, false);
  // Only a backslash counts as a separator: this path shrinks to "file.cc", while the one with
  // forward slashes below is kept whole.
  logging::LogMessage("c:\\src\\dir\\file.cc", 3).stream() << "a";
  logging::LogMessage("./dir/sub/file.cc", 4).stream() << "b";
  ASSERT_EQ(2u, capture_.entries().size());
  EXPECT_EQ("[INFO:file.cc(3)] a\r\n", capture_.entries()[0].text);
  EXPECT_EQ("[INFO:./dir/sub/file.cc(4)] b\r\n", capture_.entries()[1].text);
}

TEST_F(LoggingTest, MinLogLevel) {
  logging::SetLogItems(false, false, false, false);
  // The minimum is inclusive: INFO (0) and WARNING (1) are dropped, ERROR (2) and FATAL (3) are
  // emitted. FATAL does not end the process, so the assertions after it still run.
  logging::SetMinLogLevel(2);
  LOG(INFO) << "i";
  LOG(WARNING) << "w";
  LOG(ERROR) << "e";
  LOG(FATAL) << "f";
  ASSERT_EQ(2u, capture_.entries().size());
  EXPECT_NE(std::string::npos, capture_.entries()[0].text.find("] e\r\n"));
  EXPECT_NE(std::string::npos, capture_.entries()[1].text.find("] f\r\n"));

  capture_.Clear();
  logging::SetMinLogLevel(-1);
  LOG(INFO) << "i";
  EXPECT_EQ(1u, capture_.entries().size());
}

TEST_F(LoggingTest, PrefixItems) {
  logging::SetLogItems(false, true, false, true);
  const long before = GetTickCount();
  logging::LogMessage("f.cc", 9, logging::WARNING).stream() << "m";
  ASSERT_EQ(1u, capture_.entries().size());
  const std::string& text = capture_.entries()[0].text;
  // With the process id and timestamp off, the thread id comes first and the tick count directly
  // after its colon.
  const std::string tid = "[" + std::to_string(gettid()) + ":";
  EXPECT_EQ(0u, text.find(tid)) << text;
  const std::string rest = text.substr(tid.size());
  // stol stops at the first character that is not a digit, so "1700:WARNING:..." yields 1700.
  const long seconds = std::stol(rest);
  EXPECT_GE(seconds, before);
  // GetTickCount works in whole seconds, so the margin of 2 allows for the clock moving on between
  // the two readings.
  EXPECT_LE(seconds, before + 2);
  EXPECT_NE(std::string::npos, rest.find(":WARNING:f.cc(9)] m\r\n"));
}

TEST_F(LoggingTest, NullCharPointerDropsRestOfLine) {
  logging::SetLogItems(false, false, false, false);
  // The type matters: a const char* selects the WriteLogValue overload that sets badbit on null,
  // after which " after " and 5 are discarded. The second message has a null file, so the stream
  // already fails inside the prefix: only "[INFO:" survives, and the line number, the bracket and
  // "dropped" are lost. Both lines still end in "\r\n".
  const char* null_text = nullptr;
  // The expected text computes this line's number as __LINE__ - 4, so no line may be added or
  // removed between here and that expression.
  LOG(INFO) << "before " << null_text << " after " << 5;
  logging::LogMessage(nullptr, 7).stream() << "dropped";
  ASSERT_EQ(2u, capture_.entries().size());
  EXPECT_EQ("[INFO:./i18n/input/engine/stubs/norvex3/base/logging_test.cc(" +
                std::to_string(__LINE__ - 4) + ")] before \r\n",
            capture_.entries()[0].text);
  EXPECT_EQ("[INFO:\r\n", capture_.entries()[1].text);
}

TEST_F(LoggingTest, ConditionCheckLogsOnceAndContinues) {
  logging::SetLogItems(false, false, false, false);
  int lo = 0, hi = 0;
  bool continued = false;
  // Both values are 0, so the condition fails and its source text is logged, followed by ". " and
  // the streamed "extra". The second CHECK passes and adds no entry.
  CHECK(lo != 0 || hi != 0) << "extra";
  continued = true;
  CHECK(continued);
  EXPECT_TRUE(continued);
  ASSERT_EQ(1u, capture_.entries().size());
  const std::string& text = capture_.entries()[0].text;
  EXPECT_EQ(ANDROID_LOG_ERROR, capture_.entries()[0].priority);
  EXPECT_NE(std::string::npos,
            text.find("[FATAL:./i18n/input/engine/stubs/norvex3/base/"
                      "logging_test.cc("))
      << text;
  EXPECT_NE(std::string::npos,
            text.find(")] Check failed: lo != 0 || hi != 0. extra\r\n"))
      << text;
}

TEST_F(LoggingTest, ComparisonCheckLogsBothValuesOnce) {
  logging::SetLogItems(false, false, false, false);
  int j = 300;
  int evaluations = 0;
  // The comma expression counts how often the operand is evaluated. It also shows that the log
  // holds the operand's source text as well as its value, 300. Unlike CHECK, a comparison check
  // puts no separator before streamed text, so "more" follows the closing parenthesis directly.
  CHECK_LE((++evaluations, j), 256) << "more";
  EXPECT_EQ(1, evaluations);
  ASSERT_EQ(1u, capture_.entries().size());
  EXPECT_NE(std::string::npos,
            capture_.entries()[0].text.find(
                ")] Check failed: (++evaluations, j) <= 256 (300 vs. 256)more\r\n"))
      << capture_.entries()[0].text;

  capture_.Clear();
  unsigned int u = 3;
  // An unsigned value against an int literal goes through the two-type template. Checks that hold
  // must emit nothing.
  CHECK_EQ(u, 3);
  CHECK_GT(u, 2u);
  CHECK_NE(u, 4);
  CHECK_LT(u, 4);
  CHECK_GE(u, 3);
  EXPECT_TRUE(capture_.entries().empty()) << capture_.AllText();

  // Usable as the body of an unbraced if/else.
  if (u == 3)
    CHECK_EQ(u, 4u);
  else
    ADD_FAILURE();
  ASSERT_EQ(1u, capture_.entries().size());
  EXPECT_NE(std::string::npos,
            capture_.entries()[0].text.find("Check failed: u == 4u (3 vs. 4)"));
}

TEST_F(LoggingTest, ChecksAtAGivenFileAndLine) {
  logging::SetLogItems(false, false, false, false);
  const char kFile[] = "./x/fixed.cc";
  int evaluations = 0;
  // The counter rises once here and once in the _GE check, so a total of 2 shows that each failing
  // check evaluates its operand a single time.
  NORVEX_CHECK_AT(kFile, 106, (++evaluations, false), "UTFmax > n") << "more";
  NORVEX_CHECK_AT(kFile, 107, true, "never logged");
  NORVEX_CHECK_OP_AT(kFile, 945, _GE, "size() >= n", (++evaluations, 3u), 5u)
      << " extra";
  NORVEX_CHECK_OP_AT(kFile, 946, _EQ, "never logged", 1, 1);
  EXPECT_EQ(2, evaluations);
  ASSERT_EQ(2u, capture_.entries().size()) << capture_.AllText();
  EXPECT_EQ("[FATAL:./x/fixed.cc(106)] Check failed: UTFmax > n. more\r\n",
            capture_.entries()[0].text);
  EXPECT_EQ("[FATAL:./x/fixed.cc(945)] Check failed: size() >= n (3 vs. 5) "
            "extra\r\n",
            capture_.entries()[1].text);
}

TEST_F(LoggingTest, MakeCheckOpString) {
  // Each text is a heap string that the loop below must delete. The explicit <const char*, const
  // char*> arguments keep the literals from being deduced as arrays. In the last case the null
  // value fails the stream, so the closing parenthesis is missing.
  struct Case {
    std::string* text;
    const char* expected;
  } cases[] = {
      {logging::MakeCheckOpString(1u, -2, "a"), "a (1 vs. -2)"},
      {logging::MakeCheckOpString(-1, 2u, "b"), "b (-1 vs. 2)"},
      {logging::MakeCheckOpString(18446744073709551615ull, 0, "c"),
       "c (18446744073709551615 vs. 0)"},
      {logging::MakeCheckOpString(-5ll, 1, "d"), "d (-5 vs. 1)"},
      {logging::MakeCheckOpString<const char*, const char*>("x", "y", "e"),
       "e (x vs. y)"},
      {logging::MakeCheckOpString<const char*, const char*>("x", nullptr, "f"),
       "f (x vs. "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, *c.text);
    delete c.text;
  }
}

TEST_F(LoggingTest, StringChecks) {
  const char* p = nullptr;
  // Identical pointers count as equal even when both are null, whereas null and "a" count as
  // different.
  EXPECT_EQ(nullptr, logging::CheckstrcmptrueImpl(p, p, "n"));
  EXPECT_EQ(nullptr, logging::CheckstrcmpfalseImpl(nullptr, "a", "n"));
  EXPECT_EQ(nullptr, logging::CheckstrcmptrueImpl("ab", "ab", "n"));
  EXPECT_EQ(nullptr, logging::CheckstrcasecmptrueImpl("AB", "ab", "n"));
  EXPECT_EQ(nullptr, logging::CheckstrcasecmpfalseImpl("AB", "ac", "n"));

  // Each function puts its own macro name in front of the text. A null first string cuts the text
  // right after the opening parenthesis.
  struct Case {
    std::string* text;
    const char* expected;
  } cases[] = {
      {logging::CheckstrcmptrueImpl("a", "b", "s1 == s2"),
       "CHECK_STREQ failed: s1 == s2 (a vs. b)"},
      {logging::CheckstrcmpfalseImpl("a", "a", "n"),
       "CHECK_STRNE failed: n (a vs. a)"},
      {logging::CheckstrcasecmptrueImpl("a", "B", "n"),
       "CHECK_STRCASEEQ failed: n (a vs. B)"},
      {logging::CheckstrcasecmpfalseImpl("a", "A", "n"),
       "CHECK_STRCASENE failed: n (a vs. A)"},
      {logging::CheckstrcmptrueImpl(nullptr, "a", "n"),
       "CHECK_STREQ failed: n ("},
  };
  for (const Case& c : cases) {
    ASSERT_NE(nullptr, c.text) << c.expected;
    EXPECT_EQ(c.expected, *c.text);
    delete c.text;
  }

  logging::SetLogItems(false, false, false, false);
  // The macro turns its arguments into text, so the quotes appear in the names part but not around
  // the values (a vs. b).
  CHECK_STREQ("a", "b");
  ASSERT_EQ(1u, capture_.entries().size());
  EXPECT_NE(std::string::npos,
            capture_.entries()[0].text.find(
                "[FATAL:./i18n/input/engine/stubs/norvex3/base/logging_test.cc"));
  EXPECT_NE(std::string::npos, capture_.entries()[0].text.find(
                                   ")] CHECK_STREQ failed: \"a\" == \"b\" (a vs. b)\r\n"));
}

TEST_F(LoggingTest, ScopedPtrSelfReset) {
  logging::SetLogItems(false, false, false, false);
  // The line carries a fixed file and line number, not the position of this call.
  base::internal::ReportScopedPtrSelfReset();
  ASSERT_EQ(1u, capture_.entries().size());
  EXPECT_EQ(
      "[FATAL:./base/scoped_ptr_internals.cc(7)] Self-reset of "
      "scoped_ptr/scoped_array detected.\r\n",
      capture_.entries()[0].text);
}

TEST(PortabilityLayerTest, Functions) {
  EXPECT_EQ(getpid(), GetCurrentProcessId());
  EXPECT_EQ(gettid(), GetTID());
  // Filled with 'z' so that a missing terminator would show up in the string comparison.
  char buffer[16] = "zzzzzzzzzzzzzzz";
  EXPECT_EQ(5, GetTempPathA(sizeof(buffer), buffer));
  EXPECT_STREQ("/tmp", buffer);
  // With a size of 5 the call again returns 5 but leaves the buffer as it was, so the return value
  // does not tell whether the path was written.
  char small[5] = "abcd";
  EXPECT_EQ(5, GetTempPathA(5, small));
  EXPECT_STREQ("abcd", small);
  GetModuleFileNameA(nullptr, buffer, sizeof(buffer));
  EXPECT_STREQ("Unknown", buffer);
  // The handle is the bare value 1, not a pointer to an object, so it must not be dereferenced.
  EXPECT_EQ(reinterpret_cast<void*>(1), CreateMutexA(nullptr, false, "x"));
  EXPECT_EQ(0, IsDebuggerPresent());
}

TEST(FileLoggingTest, InitAndVerify) {
  // mkstemp replaces the X characters in place, so this must be a writable array. It also creates
  // the file, which gives InitLogging something to delete.
  char path[] = "/tmp/norvex_logging_testXXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  logging::InitLogging(path, logging::LOG_ONLY_TO_FILE, logging::LOCK_LOG_FILE,
                       logging::DELETE_OLD_LOG_FILE);
  EXPECT_STREQ(path, logging::log_file_name);
  EXPECT_NE(0, access(path, F_OK));  // the old file was deleted
  EXPECT_EQ(reinterpret_cast<void*>(1), logging::log_mutex);
  // InitLogging left no file behind; it is this call that opens the log and makes the path exist
  // again.
  EXPECT_TRUE(logging::VerifyLogFileHandle());
  EXPECT_NE(nullptr, logging::log_file);
  EXPECT_EQ(0, access(path, F_OK));
  logging::CloseLogFile();
  EXPECT_EQ(nullptr, logging::log_file);
  unlink(path);
}

}  // namespace
