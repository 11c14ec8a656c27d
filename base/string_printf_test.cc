// Tests of StringPrintf and its relatives.

#include "base/string_printf.h"

#include <locale.h>
#include <stdarg.h>

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "testing/log_capture.h"

namespace {

TEST(StringPrintfTest, StackAndHeapPaths) {
  // The lengths surround the 1024-byte stack buffer: 1023 characters and the NUL just fit, while
  // 1024 is the first length that needs the heap pass.
  for (size_t n : {0, 1, 1023, 1024, 1025, 5000, 100000}) {
    const std::string text(n, 'x');
    EXPECT_EQ(text, StringPrintf("%s", text.c_str())) << n;
  }
  // Arguments on both sides of the long one show that the heap pass starts again from the first
  // argument.
  EXPECT_EQ("7-" + std::string(3000, 'y') + "-z",
            StringPrintf("%d-%s-%c", 7, std::string(3000, 'y').c_str(), 'z'));
}

TEST(StringPrintfTest, SStringPrintfAndStringAppendF) {
  std::string s = "abc";
  std::string& result = SStringPrintf(&s, "x%d", 5);
  EXPECT_EQ(&s, &result);
  EXPECT_EQ("x5", s);
  s = "abc";
  StringAppendF(&s, "x%d", 5);
  EXPECT_EQ("abcx5", s);
  // The 2000 characters take the heap path, which must also keep the text already in the string.
  StringAppendF(&s, "%s", std::string(2000, 'q').c_str());
  EXPECT_EQ("abcx5" + std::string(2000, 'q'), s);
}

// StringAppendV leaves the caller's list untouched, so the caller may pass
// the same list again, on the stack path and on the heap path.
void AppendTwice(std::string* dst, const char* format, ...) {
  // One va_start serves both calls. This works only because StringAppendV formats from copies; a
  // list consumed by the first call could not be read again.
  va_list ap;
  va_start(ap, format);
  StringAppendV(dst, format, ap);
  StringAppendV(dst, format, ap);
  va_end(ap);
}

TEST(StringPrintfTest, ArgumentListIsCopied) {
  std::string s;
  AppendTwice(&s, "%d:%s;", 12, "ab");
  EXPECT_EQ("12:ab;12:ab;", s);
  const std::string big(1500, 'w');
  s.clear();
  // "34:", 1500 characters and ";" make 1504, too long for the stack buffer, so each call copies
  // the list twice.
  AppendTwice(&s, "%d:%s;", 34, big.c_str());
  EXPECT_EQ("34:" + big + ";34:" + big + ";", s);
}

TEST(StringPrintfTest, FormatErrorAppendsNothing) {
  // A wide character that the C locale cannot write makes vsnprintf fail.
  setlocale(LC_ALL, "C");
  std::string s = "abc";
  const wchar_t wide[] = {0x20AC, 0};
  StringAppendF(&s, "%ls", wide);
  EXPECT_EQ("abc", s);
  EXPECT_EQ("", StringPrintf("%ls", wide));
}

// Missing arguments become empty strings, so three %s with only "a" give "a--".
TEST(StringPrintfVectorTest, Cases) {
  EXPECT_EQ("a-b", StringPrintfVector("%s-%s", {"a", "b"}));
  EXPECT_EQ("[]", StringPrintfVector("[%s]", {}));
  EXPECT_EQ("a--", StringPrintfVector("%s-%s-%s", {"a"}));
  std::vector<std::string> v;
  std::string format;
  std::string expected;
  // Exactly 32 elements, the largest count that passes the check; the empty capture below confirms
  // that nothing was logged.
  for (int i = 0; i < 32; ++i) {
    v.push_back(std::to_string(i));
    format += "%s,";
    expected += std::to_string(i) + ",";
  }
  testing_support::LogCapture capture;
  EXPECT_EQ(expected, StringPrintfVector(format.c_str(), v));
  EXPECT_TRUE(capture.entries().empty());
}

TEST(StringPrintfVectorTest, TooManyFailsCheck) {
  testing_support::LogCapture capture;
  // One element over the limit. The call still returns "s", since the format reads only the first
  // of the 32 arguments passed.
  const std::vector<std::string> v(33, "s");
  EXPECT_EQ("s", StringPrintfVector("%s", v));
  ASSERT_EQ(1u, capture.entries().size());
  // The file name and the 105 are constants in string_printf.cc, not the real position of the
  // check, so moving code there does not alter this text.
  EXPECT_TRUE(capture.Contains(
      ":FATAL:./base/stringprintf.cc(105)] Check failed: v.size() <= "
      "kStringPrintfVectorMaxArgs (33 vs. 32)StringPrintfVector currently "
      "only supports up to 32 arguments. Feel free to add support for more "
      "if you need it.\r\n"))
      << capture.AllText();
}

}  // namespace
