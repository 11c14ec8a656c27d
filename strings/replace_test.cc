// Tests of StringReplace and GlobalReplaceSubstring.

#include "strings/replace.h"

#include <string>

#include "gtest/gtest.h"
#include "testing/log_capture.h"

namespace {

// Runs the replacement functions on literal inputs and compares the resulting strings and counts.
// Tables of cases cover ordinary matches together with empty, oversized and overlapping patterns.
// Separate tests cover what a table row can't express: a result that already holds text, pieces
// that point into the string being written, and a null string.
TEST(StringReplaceTest, Cases) {
  struct Case {
    std::string s, oldsub, newsub;
    bool replace_all;
    std::string expected;
  };
  // The last row passes explicit lengths because a plain literal would end at its first zero byte;
  // zero bytes must match like any other byte.
  const Case kCases[] = {
      {"aaa", "aa", "b", true, "ba"},  // matches never overlap
      {"xaxa", "a", "b", false, "xbxa"},
      {"xaxa", "a", "b", true, "xbxb"},
      {"abc", "", "x", true, "abc"},  // an empty oldsub changes nothing
      {"abc", "d", "x", true, "abc"},
      {"abcabc", "bc", "", true, "aa"},
      {"abc", "abc", "xyz", false, "xyz"},
      {"", "a", "b", true, ""},
      {"ab", "abc", "x", true, "ab"},
      {std::string("a\0b\0", 4), std::string("\0", 1), "-", true, "a-b-"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(c.expected, StringReplace(c.s, c.oldsub, c.newsub, c.replace_all))
        << c.s << " / " << c.oldsub << " -> " << c.newsub;
  }
}

TEST(StringReplaceTest, AppendsToWhatResultHolds) {
  std::string res = "head:";
  StringReplace("xaxa", "a", "b", true, &res);
  EXPECT_EQ("head:xbxb", res);
  // An empty oldsub takes a separate path, which must append as well, not overwrite.
  StringReplace("q", "", "z", true, &res);
  EXPECT_EQ("head:xbxbq", res);
}

TEST(StringReplaceTest, PiecesMayViewTheResult) {
  // Appending grows the result and moves its bytes, which the pieces view.
  std::string res = "aba";
  StringReplace(res, StringPiece(res).substr(1, 1), std::string(100, 'Z'),
                true, &res);
  // The leading "aba" is the old content, still in place; the 102 bytes after it are the copy with
  // its b replaced.
  EXPECT_EQ("aba" "a" + std::string(100, 'Z') + "a", res);
  std::string self = "xyz";
  StringReplace(self, "", "", true, &self);
  EXPECT_EQ("xyzxyz", self);
}

TEST(GlobalReplaceSubstringTest, Cases) {
  struct Case {
    std::string s, substring, replacement;
    int count;
    std::string expected;
  };
  const Case kCases[] = {
      {"aaaa", "aa", "b", 2, "bb"},
      {"aaa", "aa", "b", 1, "ba"},
      {"abcab", "ab", "", 2, "c"},
      {"abc", "x", "y", 0, "abc"},
      {"", "a", "b", 0, ""},
      {"abc", "", "y", 0, "abc"},
      {"a.b.c", ".", "::", 2, "a::b::c"},
  };
  for (const Case& c : kCases) {
    std::string s = c.s;
    EXPECT_EQ(c.count, GlobalReplaceSubstring(c.substring, c.replacement, &s))
        << c.s;
    EXPECT_EQ(c.expected, s) << c.s;
  }
}

TEST(GlobalReplaceSubstringTest, PiecesMayViewTheText) {
  std::string s = "abab";
  // The pieces are "ab" and "ba" inside s itself. Overwriting s at the first match would change
  // both before the second match was found.
  EXPECT_EQ(2, GlobalReplaceSubstring(StringPiece(s).substr(0, 2),
                                      StringPiece(s).substr(1, 2), &s));
  EXPECT_EQ("baba", s);
}

TEST(GlobalReplaceSubstringTest, NullTextFailsTheCheck) {
  testing_support::LogCapture capture;
  EXPECT_EQ(0, GlobalReplaceSubstring("a", "b", nullptr));
  ASSERT_EQ(1u, capture.entries().size());
  // The message names the file in kUtilFile, not the one holding the function. The line number
  // after the parenthesis is left out, so edits there don't break the test.
  EXPECT_TRUE(capture.Contains(":FATAL:./strings/util.cc("));
  EXPECT_TRUE(capture.Contains("] Check failed: s != NULL. \r\n"))
      << capture.AllText();
}

}  // namespace
