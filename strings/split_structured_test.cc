// Tests of the bracket-aware line splitter.

#include "strings/split_structured.h"

#include <string.h>

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "testing/guarded_pages.h"
#include "testing/log_capture.h"

namespace {

// Runs one table of lines through both forms of the structured splitter and compares columns and
// failures. SplitC and SplitView reduce the two forms' output to the same Result of copied columns
// and an error mark, so a table row states its expectation once. Further tests with their own
// setup take unusual symbol pairs, NUL bytes inside a view, strings placed at a page guard, and
// null cols.
typedef std::vector<std::string> Strings;

struct Result {
  Strings cols;
  int bad;  // offset of the offending byte, -1 on success
};

Result SplitC(const std::string& line, bool escapes,
              const char* pairs = "()[]{}", char delimiter = ',') {
  // The C-string form writes NULs into its input, so it gets a private writable copy with its own
  // terminator.
  std::vector<char> buffer(line.begin(), line.end());
  buffer.push_back('\0');
  std::vector<char*> cols;
  char* bad = escapes ? SplitStructuredLineWithEscapes(buffer.data(), delimiter,
                                                       pairs, &cols)
                      : SplitStructuredLine(buffer.data(), delimiter, pairs,
                                            &cols);
  Result r;
  for (const char* c : cols) r.cols.push_back(c);
  // For "a,(b" the open bracket makes the splitter return the address of the final NUL, which
  // gives 4.
  r.bad = bad == nullptr ? -1 : static_cast<int>(bad - buffer.data());
  return r;
}

Result SplitView(const std::string& line, bool escapes,
                 const char* pairs = "()[]{}", char delimiter = ',') {
  std::vector<StringPiece> cols;
  const bool ok =
      escapes ? SplitStructuredLineWithEscapes(line, delimiter, pairs, &cols)
              : SplitStructuredLine(line, delimiter, pairs, &cols);
  Result r;
  for (StringPiece c : cols) r.cols.push_back(c.ToString());
  // The view form tells only success from failure, so 0 here means failed and is no offset;
  // callers may test it only against -1.
  r.bad = ok ? -1 : 0;
  return r;
}

TEST(SplitStructuredLineTest, BothForms) {
  struct Case {
    std::string line;
    bool escapes;
    Strings cols;
    int bad;  // -1 on success
  };
  // In "a,(b]c" the byte at 4 is a closing symbol but not the expected ")", so the walk stops
  // there. The last column still runs to the end of the line, because only a split delimiter
  // shortens it.
  const Case kCases[] = {
      {"a,(b,c),d", false, {"a", "(b,c)", "d"}, -1},
      {"a,(b]c", false, {"a", "(b]c"}, 4},
      {"a,(b", false, {"a", "(b"}, 4},
      {"a,\\(b,c", true, {"a", "\\(b", "c"}, -1},
      {"", false, {""}, -1},
      {",", false, {"", ""}, -1},
      {"a,{[b,c],(d)},e", false, {"a", "{[b,c],(d)}", "e"}, -1},
      {"a,([)]", false, {"a", "([)]"}, 4},
      {"x)", false, {"x)"}, 1},
      // Without escapes a backslash is an ordinary byte.
      {"a\\,b", false, {"a\\", "b"}, -1},
      {"a\\,b", true, {"a\\,b"}, -1},
      {"(\\),)", true, {"(\\),)"}, -1},
      // A backslash at the very end escapes nothing.
      {"a,b\\", true, {"a", "b\\"}, -1},
      {"(\\", true, {"(\\"}, 2},
  };
  for (const Case& c : kCases) {
    const Result rc = SplitC(c.line, c.escapes);
    EXPECT_EQ(c.cols, rc.cols) << c.line;
    EXPECT_EQ(c.bad, rc.bad) << c.line;
    const Result rv = SplitView(c.line, c.escapes);
    EXPECT_EQ(c.cols, rv.cols) << c.line;
    EXPECT_EQ(c.bad == -1, rv.bad == -1) << c.line;
  }
}

TEST(SplitStructuredLineTest, SymbolPairs) {
  // Same byte opening and closing: quotes nest as a pair.
  Result r = SplitC("a,\"b,c\",d", false, "\"\"");
  // The second quote is compared with the expected closer before it is looked up as an opener, so
  // it closes the pair instead of nesting deeper.
  EXPECT_EQ((Strings{"a", "\"b,c\"", "d"}), r.cols);
  EXPECT_EQ(-1, r.bad);
  // A lone last byte is its own closing symbol.
  r = SplitC("a,|b,c|,d", false, "()|");
  EXPECT_EQ((Strings{"a", "|b,c|", "d"}), r.cols);
  // Null pairs: every delimiter splits.
  r = SplitC("(a,b)", false, nullptr);
  EXPECT_EQ((Strings{"(a", "b)"}), r.cols);
  EXPECT_EQ(-1, r.bad);
  // Bytes above 0x7F work as symbols.
  r = SplitC("a,\xAB" "b,c\xBB", false, "\xAB\xBB");
  // The literals break after \xAB because the following b is a hex digit and would join the
  // escape.
  EXPECT_EQ((Strings{"a", "\xAB" "b,c\xBB"}), r.cols);
}

TEST(SplitStructuredLineTest, ViewsSeeEveryByte) {
  const std::string line("a\0b,(c\0d),e", 11);
  std::vector<StringPiece> cols;
  EXPECT_TRUE(SplitStructuredLine(StringPiece(line.data(), 11), ',', "()",
                                  &cols));
  ASSERT_EQ(3u, cols.size());
  EXPECT_EQ(std::string("a\0b", 3), cols[0].ToString());
  EXPECT_EQ(std::string("(c\0d)", 5), cols[1].ToString());
  EXPECT_EQ("e", cols[2].ToString());
  EXPECT_EQ(line.data() + 10, cols[2].data());
}

TEST(SplitStructuredLineTest, TrailingBackslashStaysInBounds) {
  testing_support::GuardedPages pages;
  // The C-string form stops at the NUL; the view form at the last byte.
  char* line = pages.EndingAtGuard(std::string("a,\\\0", 4));
  std::vector<char*> cols;
  EXPECT_EQ(nullptr, SplitStructuredLineWithEscapes(line, ',', "()", &cols));
  ASSERT_EQ(2u, cols.size());
  // The backslash is the last of three bytes, so there is no next byte to skip and it stays in the
  // column.
  EXPECT_STREQ("\\", cols[1]);
  const char* view = pages.EndingAtGuard("(a\\");
  std::vector<StringPiece> vcols;
  EXPECT_FALSE(SplitStructuredLineWithEscapes(StringPiece(view, 3), ',', "()",
                                              &vcols));
}

TEST(SplitStructuredLineTest, NullColsIsLogged) {
  testing_support::LogCapture capture;
  char line[] = "a,b";
  EXPECT_EQ(line, SplitStructuredLine(line, ',', "()", nullptr));
  ASSERT_EQ(1u, capture.entries().size());
  EXPECT_NE(std::string::npos,
            capture.entries()[0].text.find(
                "FATAL:./strings/split.cc(719)] Check failed: cols. "))
      << capture.AllText();
  // Cleared so that the count below covers the view form alone.
  capture.Clear();
  EXPECT_FALSE(SplitStructuredLine(StringPiece("a,b"), ',', "()", nullptr));
  ASSERT_EQ(1u, capture.entries().size());
  const std::string& text = capture.entries()[0].text;
  const std::string tail = "FATAL:./strings/split.cc(763)] \r\n";
  EXPECT_NE(std::string::npos, text.find(tail)) << capture.AllText();
}

}  // namespace
