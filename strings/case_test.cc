// Tests of the ASCII capitalisation and case functions.

#include "strings/case.h"

#include <string.h>

#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace {

TEST(GetCapitalizationTest, Classes) {
  struct Case {
    const char* text;
    Capitalization expected;
  };
  const Case kCases[] = {
      {"Hello", kFirstUpper},   {"HELLO", kAllUpper},
      {"H", kAllUpper},         {"A.", kAllUpper},
      {"hello", kAllLower},     {"h1", kAllLower},
      {"hEllo", kMixedCase},    {"HeLLo", kMixedCase},
      {"HEllo", kMixedCase},    {"-a-B", kMixedCase},
      {"123", kNoLetters},      {"", kNoLetters},
      {"\xC3\xA9\xC3\x89", kNoLetters},  // only bytes above 0x7F
      {"\xC3\xA9" "ab", kAllLower},       // which are skipped
      {"x\xC3\x89Y", kMixedCase},
      {"1-2 Ab cD", kMixedCase},
      {"Ab cd", kFirstUpper},
      {"AB CD!", kAllUpper},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(c.expected, GetCapitalization(c.text)) << "'" << c.text << "'";
  }
  EXPECT_EQ(kNoLetters, GetCapitalization(nullptr));
  // Pins the numeric values, so that reordering the enumerators fails here.
  EXPECT_EQ(0, kAllLower);
  EXPECT_EQ(1, kAllUpper);
  EXPECT_EQ(2, kFirstUpper);
  EXPECT_EQ(3, kMixedCase);
  EXPECT_EQ(4, kNoLetters);
}

TEST(CaseCompareTest, ThreeWay) {
  struct Case {
    // std::string rather than a C string, so that the last row can hold a NUL inside its text and
    // show that comparing goes on past it.
    std::string a, b;
    // The exact result, not just its sign: 'c' - 'd' is -1, and 0xE9 - 0xC9 is 32.
    int expected;
  };
  const Case kCases[] = {
      {"abc", "ABC", 0},
      {"abc", "ABD", 'c' - 'd'},
      {"b", "A", 1},
      {"ab", "abc", -1},
      {"abcd", "AB", 1},
      {"", "", 0},
      {"\xE9", "\xC9", 0xE9 - 0xC9},  // no case beyond ASCII; unsigned bytes
      {"\x80", "a", 0x80 - 'a'},
      {std::string("a\0b", 3), std::string("A\0B", 3), 0},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(c.expected, CaseCompare(c.a, c.b)) << c.a << " vs " << c.b;
  }
}

TEST(CaseTest, InPlaceMappings) {
  std::string s("Hello, WORLD \xC3\x89!");
  LowerString(&s);
  EXPECT_EQ("hello, world \xC3\x89!", s);
  UpperString(&s);
  EXPECT_EQ("HELLO, WORLD \xC3\x89!", s);

  // An array initialised from the literal, because the text is changed in place and a literal may
  // not be written to.
  char buf[] = "MiXeD 9";
  LowerString(buf);
  EXPECT_STREQ("mixed 9", buf);
  UpperString(buf);
  EXPECT_STREQ("MIXED 9", buf);
  // The cast picks the char* overload; a bare nullptr would be ambiguous with std::string*.
  // Passing means returning without touching memory.
  LowerString(static_cast<char*>(nullptr));
}

TEST(CaseTest, ToBufWritesAtMostNBytes) {
  struct Case {
    const char* s;
    int n;
    const char* expected;  // null: nothing written
  };
  const Case kCases[] = {
      {"ABCDE", 3, "ab"}, {"AB", 10, "ab"}, {"AB", 3, "ab"},
      {"AB", 2, "a"},     {"AB", 1, ""},    {"AB", 0, nullptr},
      {"AB", -4, nullptr}, {"", 4, ""},
  };
  for (const Case& c : kCases) {
    // An exactly sized heap buffer: the sanitizer catches any overrun.
    const size_t size = c.n > 0 ? static_cast<size_t>(c.n) : 1;
    // The '#' filling makes an untouched buffer visible. Rows with n of 0 or less still get one
    // byte, so that buf[0] exists to be examined.
    std::vector<char> buf(size, '#');
    LowerStringToBuf(c.s, buf.data(), c.n);
    if (c.expected == nullptr) {
      EXPECT_EQ('#', buf[0]) << c.s << " n=" << c.n;
    } else {
      EXPECT_STREQ(c.expected, buf.data()) << c.s << " n=" << c.n;
    }
  }
  char up[4];
  // Four bytes hold three letters and the NUL, so "def" is cut.
  UpperStringToBuf("abcdef", up, 4);
  EXPECT_STREQ("ABC", up);
}

TEST(CaseTest, TitlecaseString) {
  struct Case {
    const char* s;
    const char* delimiters;
    const char* expected;
  };
  // In the row with two spaces the second one is both a byte after a delimiter and a delimiter
  // itself, so the w is still raised. With no delimiters, only the first byte can change.
  const Case kCases[] = {
      {"hello world-foo", " -", "Hello World-Foo"},
      {"hello  world", " ", "Hello  World"},
      {"hELLO", " ", "HELLO"},  // only the listed bytes change
      {"a.b.c", "", "A.b.c"},
      {"", " ", ""},
      {"x \xC3\xA9t\xC3\xA9", " ", "X \xC3\xA9t\xC3\xA9"},
      {"aab", "a", "AAB"},  // follows the text as given, not as changed
  };
  for (const Case& c : kCases) {
    std::string s(c.s);
    TitlecaseString(&s, c.delimiters);
    EXPECT_EQ(c.expected, s) << c.s;
  }
}

}  // namespace
