// Tests of the comma-separated line splitter and joiner.

#include "strings/csv.h"

#include <string.h>

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "testing/guarded_pages.h"
#include "testing/log_capture.h"

namespace {

// The splitter is tested through Split, which gives it a fresh writable buffer for each case and
// copies the resulting columns into strings, so that a table can compare them with plain literals.
// Further tests check that columns are appended to what the vector holds and that splitting stays
// within the line's bytes. The joiner is tested with its own table, by feeding its output back to
// Split, and by reading the log lines its output checks leave behind.
typedef std::vector<std::string> Strings;

// The NUL pushed after the bytes is the terminator the splitter needs. The columns point into the
// local buffer, so they are copied to strings before it goes out of scope.
Strings Split(const std::string& line, char delimiter) {
  std::vector<char> buffer(line.begin(), line.end());
  buffer.push_back('\0');
  std::vector<char*> cols;
  SplitCSVLineWithDelimiter(buffer.data(), delimiter, &cols);
  Strings out;
  for (const char* c : cols) {
    // Every column lies inside the line.
    EXPECT_GE(c, buffer.data());
    // The buffer size counts the NUL, so an empty last column, as in "a,", may point at that
    // terminator and still pass.
    EXPECT_LT(c, buffer.data() + buffer.size());
    out.push_back(c);
  }
  return out;
}

TEST(SplitCSVLineTest, Columns) {
  struct Case {
    std::string line;
    char delimiter;
    Strings expected;
  };
  const Case kCases[] = {
      {"a, b ,\"c,\"\"d\"\"\" x,e", ',', {"a", "b", "c,\"d\"", "e"}},
      {"a,", ',', {"a", ""}},
      {"", ',', {}},
      {"   ", ',', {""}},
      {"a,,b", ',', {"a", "", "b"}},
      {",", ',', {"", ""}},
      {" a , b ", ',', {"a", "b"}},
      {"\"a,b\",c", ',', {"a,b", "c"}},
      {"\"a\",", ',', {"a", ""}},
      {"\"unterminated, x", ',', {"unterminated, x"}},
      {"\"ends in quote\"", ',', {"ends in quote"}},
      {"\"\"", ',', {""}},
      {"\"a\"\"\"", ',', {"a\""}},
      // With another delimiter a double quote is an ordinary byte.
      {"\"a;b\";c", ';', {"\"a", "b\"", "c"}},
      {" x ; y ", ';', {"x", "y"}},
      // Whitespace that is the delimiter is neither skipped nor trimmed.
      {"a\tb\t", '\t', {"a", "b", ""}},
      {"\t\ta", '\t', {"", "", "a"}},
      {"a b  c", ' ', {"a", "b", "", "c"}},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(c.expected, Split(c.line, c.delimiter))
        << "[" << c.line << "] " << c.delimiter;
  }
}

TEST(SplitCSVLineTest, AppendsAndCopies) {
  char line[] = "x,y";
  std::vector<char*> cols;
  char first[] = "keep";
  cols.push_back(first);
  SplitCSVLine(line, &cols);
  ASSERT_EQ(3u, cols.size());
  EXPECT_STREQ("keep", cols[0]);
  // Pointer equality, not text equality: the first column must be the line's own storage, which
  // shows that nothing was copied.
  EXPECT_EQ(line, cols[1]);
  EXPECT_STREQ("y", cols[2]);

  Strings strs = {"keep"};
  SplitCSVLineWithDelimiterForStrings("p ; \"q\" ", ';', &strs);
  EXPECT_EQ((Strings{"keep", "p", "\"q\""}), strs);
  // The copy stops at an embedded NUL.
  strs.clear();
  // The length 6 is given because the literal alone would end at the NUL; it covers a, comma, b,
  // NUL, comma and c.
  SplitCSVLineWithDelimiterForStrings(std::string("a,b\0,c", 6), ',', &strs);
  EXPECT_EQ((Strings{"a", "b"}), strs);
}

TEST(SplitCSVLineTest, StaysInsideTheLine) {
  testing_support::GuardedPages pages;
  const char* const kLines[] = {"\"", "\"a\"", "a,", "\"a\"\"", " ", "a ,\""};
  for (const char* l : kLines) {
    // The length plus one places the terminating NUL in the guarded text as its last byte, so a
    // read past the NUL leaves the text. The lines end in or near a quote, a comma or a space,
    // where the splitter has to look ahead.
    char* line = pages.EndingAtGuard(std::string(l, strlen(l) + 1));
    std::vector<char*> cols;
    SplitCSVLine(line, &cols);
    EXPECT_FALSE(cols.empty()) << l;
  }
}

TEST(JoinCSVLineTest, QuotesOnlyWhatNeedsIt) {
  const Strings cols = {"a", "b c", "d\"e", " f"};
  EXPECT_EQ("a,b c,\"d\"\"e\",\" f\"", JoinCSVLine(cols));

  struct Case {
    Strings cols;
    char delimiter;
    std::string expected;
  };
  const Case kCases[] = {
      {{}, ',', ""},
      {{""}, ',', ""},
      {{"", ""}, ',', ","},
      {{"a,b"}, ',', "\"a,b\""},
      {{"x "}, ',', "\"x \""},
      {{"\t"}, ',', "\"\t\""},
      {{"\"\""}, ',', "\"\"\"\"\"\""},
      {{"a;b", "c,d"}, ';', "\"a;b\";c,d"},
      // Quoting stops at an embedded NUL.
      {{std::string("\"a\0b", 4)}, ',', "\"\"\"a\""},
  };
  for (const Case& c : kCases) {
    std::string out;
    JoinCSVLineWithDelimiter(c.cols, c.delimiter, &out);
    EXPECT_EQ(c.expected, out) << c.expected;
  }
}

TEST(JoinCSVLineTest, RoundTripsThroughTheSplitter) {
  const Strings cols = {"plain", "with, comma", "quote \" inside", "x"};
  EXPECT_EQ(cols, Split(JoinCSVLine(cols), ','));
}

TEST(JoinCSVLineTest, ChecksTheOutput) {
  testing_support::LogCapture capture;
  std::string out = "old";
  // The failed check is logged and the join still runs, so "old" is replaced by "n" instead of
  // being extended.
  JoinCSVLine(Strings{"n"}, &out);
  EXPECT_EQ("n", out);
  ASSERT_EQ(1u, capture.entries().size());
  EXPECT_NE(std::string::npos,
            capture.entries()[0].text.find(
                "FATAL:./strings/join.cc(29)] Check failed: output->empty(). "))
      << capture.AllText();

  capture.Clear();
  JoinCSVLineWithDelimiter(Strings{"n"}, ',', nullptr);
  // Exactly one entry: a null output ends the call before the check for emptiness could look at
  // it.
  ASSERT_EQ(1u, capture.entries().size());
  EXPECT_NE(std::string::npos,
            capture.entries()[0].text.find(
                "FATAL:./strings/join.cc(28)] Check failed: output. "))
      << capture.AllText();

  // A well-formed join logs nothing.
  capture.Clear();
  // The string still holds "n" from the first join, which would trip the emptiness check and log
  // an entry.
  out.clear();
  JoinCSVLine(Strings{"\"", " "}, &out);
  EXPECT_TRUE(capture.entries().empty()) << capture.AllText();
}

}  // namespace
