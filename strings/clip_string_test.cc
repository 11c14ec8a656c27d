// Tests of clipping and wrapping at whitespace.

#include "strings/clip_string.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace {

typedef std::vector<std::string> Strings;

TEST(ClipStringTest, Cuts) {
  struct Case {
    std::string text;
    int max_len;
    std::string expected;
  };
  const Case kCases[] = {
      {"hello world", 8, "hello..."},
      {"hello world", 11, "hello world"},
      {"hello world", 20, "hello world"},
      {"hello world", 10, "hello..."},
      // No whitespace: cut at max_len - 3.
      {"abcdefghij", 8, "abcde..."},
      // max_len <= 3: no room kept and no ellipsis.
      {"abcdef", 3, "abc"},
      {"ab cdef", 3, "ab"},
      {"abcdef", 0, ""},
      {"abcdef", -5, ""},
      {"", -1, ""},
      // Whitespace below the lower limit (12 below max_len) is not used.
      {"a bcdefghijklmnopqrstuvwxyz", 20, "a bcdefghijklmnop..."},
      {"abcdefg hijklmnopqrstuvwxyz", 20, "abcdefg hijklmnop..."},
      // ... nor whitespace right on it; just above it is.
      {"abcdefgh ijklmnopqrstuvwxyz", 20, "abcdefgh ijklmnop..."},
      {"abcdefghi jklmnopqrstuvwxyz", 20, "abcdefghi..."},
      // The whitespace class is ASCII's.
      {"hello\tworld", 8, "hello..."},
      {"hello\xA0world", 9, "hello\xA0..."},
  };
  for (const Case& c : kCases) {
    std::string s = c.text;
    ClipString(&s, c.max_len);
    EXPECT_EQ(c.expected, s) << c.text << " " << c.max_len;
  }
  // An embedded NUL is an ordinary byte of the string.
  std::string s("ab\0cdefgh", 9);
  ClipString(&s, 6);
  EXPECT_EQ(std::string("ab\0...", 6), s);
}

TEST(SplitStringToLinesTest, Wraps) {
  struct Case {
    const char* text;
    int max_len;
    int num_lines;
    Strings expected;
  };
  const Case kCases[] = {
      {"aaa bbb ccc", 5, 0, {"aaa", " bbb", " ccc"}},
      {"aaa bbb ccc", 5, 2, {"aaa", " b..."}},
      {"aaa bbb ccc", 5, 3, {"aaa", " bbb", " ccc"}},
      {"aaa bbb ccc", 100, 1, {"aaa bbb ccc"}},
      {"aaa bbb ccc", 0, 0, {}},
      {"aaa bbb ccc", -1, 0, {}},
      {"", 5, 0, {""}},
      {"abcdefg", 3, 0, {"abc", "def", "g"}},
      {"abcdefg", 3, 2, {"abc", "def"}},
      {"abcdefg", 1, -1, {"a", "b", "c", "d", "e", "f", "g"}},
      {"     ", 2, 0, {"  ", "  ", " "}},
  };
  for (const Case& c : kCases) {
    Strings lines;
    SplitStringToLines(c.text, c.max_len, c.num_lines, &lines);
    EXPECT_EQ(c.expected, lines)
        << c.text << " " << c.max_len << " " << c.num_lines;
  }
  Strings lines = {"keep"};
  SplitStringToLines(nullptr, 5, 0, &lines);
  EXPECT_EQ((Strings{"keep"}), lines);
}

}  // namespace
