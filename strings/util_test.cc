// Tests of the searching, insertion, token, copy, date and ordering utilities.

#include "strings/util.h"

#include <stdio.h>
#include <string.h>

#include <memory>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "testing/log_capture.h"

namespace {

// Offset of a search result in its text, -1 for null.
template <typename P>
long OffsetIn(const char* text, P found) {
  return found == nullptr ? -1 : static_cast<long>(found - text);
}

// A NUL-terminated copy of text on the heap, sized exactly, so that a read
// past the terminator is caught by the sanitizer build.
std::unique_ptr<char[]> HeapCopy(const std::string& text) {
  std::unique_ptr<char[]> copy(new char[text.size() + 1]);
  memcpy(copy.get(), text.c_str(), text.size() + 1);
  return copy;
}

TEST(UtilSearchTest, BoundedAndCaseInsensitiveSearches) {
  // One row feeds both searches, so the two offsets differ where case matters: WORLD is missed by
  // strnstr and found at 6 by gstrncasestr.
  struct Case {
    const char* s;
    const char* find;
    size_t n;
    long strnstr_at;       // strnstr(s, find, n)
    long gstrncasestr_at;  // gstrncasestr(s, find, n)
  };
  const Case kCases[] = {
      {"hello world", "world", 11, 6, 6},
      {"hello world", "world", 10, -1, -1},  // match must lie within n
      {"hello world", "WORLD", 11, -1, 6},
      {"hello", "", 0, 0, 0},  // empty find yields s
      {"", "", 5, 0, 0},
      {"", "a", 5, -1, -1},
      {"abc", "abcd", 100, -1, -1},
      {"abc", "c", static_cast<size_t>(-1), 2, 2},  // huge n stops at NUL
      {"aab", "ab", 3, 1, 1},
      {"AaB", "ab", 3, -1, 1},
  };
  for (const Case& c : kCases) {
    std::unique_ptr<char[]> s = HeapCopy(c.s);
    EXPECT_EQ(c.strnstr_at, OffsetIn(s.get(), strnstr(s.get(), c.find, c.n)))
        << c.s << " / " << c.find << " / " << c.n;
    EXPECT_EQ(c.gstrncasestr_at,
              OffsetIn(s.get(), gstrncasestr(s.get(), c.find, c.n)))
        << c.s << " / " << c.find << " / " << c.n;
    // s.get() is a plain char*, so the call above takes the writable overload; cs takes the const
    // one.
    const char* cs = s.get();
    EXPECT_EQ(c.gstrncasestr_at, OffsetIn(cs, gstrncasestr(cs, c.find, c.n)));
  }
  // A match never crosses a NUL inside the first n bytes.
  const char with_nul[] = "ab\0cd";
  // sizeof counts the literal's own terminator too and gives 6, so it is the inner NUL at offset 2
  // that ends the search before cd.
  EXPECT_EQ(nullptr, strnstr(with_nul, "cd", sizeof(with_nul)));
  EXPECT_EQ(nullptr, gstrncasestr(with_nul, "CD", sizeof(with_nul)));

  const char* mixed = "xxxHeLLo";
  EXPECT_EQ(4, OffsetIn(mixed, gstrcasestr(mixed, "ELL")));
  EXPECT_EQ(3, OffsetIn(mixed, gstrcasestr(mixed, "hello")));
  EXPECT_EQ(nullptr, gstrcasestr("abc", "abcd"));
  const char* abc = "abc";
  EXPECT_EQ(abc, gstrcasestr(abc, ""));
  // Bytes above 0x7F are not folded.
  EXPECT_EQ(nullptr, gstrcasestr("\xC3\xA9", "\xC3\x89"));

  EXPECT_EQ(nullptr, strnstr(nullptr, "a", 3));
  EXPECT_EQ(nullptr, gstrcasestr(nullptr, "a"));
  // A bare nullptr would fit both overloads equally well and not compile, hence the cast.
  EXPECT_EQ(nullptr, gstrncasestr(static_cast<const char*>(nullptr), "a", 3));
}

TEST(UtilSearchTest, SplitSearch) {
  struct Case {
    const char* s;
    const char* prefix;
    char separator;
    const char* suffix;
    size_t n;
    long at;
  };
  // The rows for xx a=b with n = 6 and n = 5 sit on either side of the limit: the pattern starts
  // at 3 and takes 3 bytes, so it needs all 6.
  const Case kCases[] = {
      {"Content-Type: x", "content", '-', "TYPE", 15, 0},
      {"xx a=b", "A", '=', "B", 6, 3},
      {"xx a=b", "A", '=', "B", 5, -1},  // suffix beyond n
      {"a=b", "a", '=', "b", 2, -1},     // prefix and suffix reach n
      {"a=b", nullptr, '=', "b", 3, 1},  // null prefix
      {"a=b", "a", '=', nullptr, 3, 0},  // null suffix
      {"a=b", "", '=', "", 3, 1},        // only the separator
      {"a=b", "", '=', "", 0, -1},
      {"a-b", "a", '=', "b", 3, -1},
      {"ab", "a", '\0', "", 100, -1},  // the NUL ends the text
  };
  for (const Case& c : kCases) {
    std::unique_ptr<char[]> s = HeapCopy(c.s);
    // The failure message puts a word in place of a null prefix, because a null const char* must
    // not be streamed.
    EXPECT_EQ(c.at,
              OffsetIn(s.get(), gstrncasestr_split(s.get(), c.prefix,
                                                   c.separator, c.suffix, c.n)))
        << c.s << " " << (c.prefix ? c.prefix : "(null)") << " " << c.n;
  }
  EXPECT_EQ(nullptr, gstrncasestr_split(nullptr, "a", '=', "b", 10));
}

TEST(UtilSearchTest, AlnumAndDelimitedSearches) {
  struct AlnumCase {
    const char* s;
    const char* find;
    long at;
  };
  const AlnumCase kAlnum[] = {
      {"The New-York Times", "newyork", 4},
      {"--Ab-C", "a.b.c", 2},
      {"abc", "...", 0},  // no alphanumerics in find
      {"", "", 0},
      {"", "a", -1},
      {"ab", "abc", -1},
      {"a-b", "B", 2},
      {"xyz", "y-z-", 1},
  };
  for (const AlnumCase& c : kAlnum) {
    std::unique_ptr<char[]> s = HeapCopy(c.s);
    EXPECT_EQ(c.at, OffsetIn(s.get(), strcasestr_alnum(s.get(), c.find)))
        << c.s << " / " << c.find;
  }

  struct DelimitedCase {
    const char* s;
    const char* find;
    char delim;
    long at;
  };
  // A field has to match on both sides: b is refused in a,bb,c, while in a,bb,c,b the search goes
  // on to the last field at 7.
  const DelimitedCase kDelimited[] = {
      {"a,b,c", "b", ',', 2},    {"a,bb,c", "b", ',', -1},
      {"a,bb,c,b", "b", ',', 7}, {"b", "b", ',', 0},
      {"a,b,c", "a,b", ',', 0},  // a field run that holds the delimiter
      {"a,b,c", "", ',', 0},     {"a,,", "", ',', 0},
      {"ab", "ab", '\0', 0},     {"abc", "ab", '\0', -1},
      {",", "x", ',', -1},
  };
  for (const DelimitedCase& c : kDelimited) {
    std::unique_ptr<char[]> s = HeapCopy(c.s);
    EXPECT_EQ(c.at,
              OffsetIn(s.get(), strstr_delimited(s.get(), c.find, c.delim)))
        << c.s << " / " << c.find;
  }
  EXPECT_EQ(nullptr, strstr_delimited(nullptr, "a", ','));
  EXPECT_EQ(nullptr, strstr_delimited("a", nullptr, ','));
  EXPECT_EQ(nullptr, strcasestr_alnum(nullptr, "a"));
}

TEST(UtilSearchTest, NthOccurrence) {
  // For the two pointer functions -1 means null; for the two index functions it is the returned
  // value itself.
  struct Case {
    const char* s;
    char c;
    int n;
    long strchrnth_at;
    long adjusted_at;
    int32_t find_nth;
    int32_t reverse_find_nth;
  };
  // The dots stand at 1, 3 and 5. Asking for a fourth separates the functions: strchrnth gives
  // null, while AdjustedLastPos falls back to the dot at 5.
  const Case kCases[] = {
      {"a.b.c.d", '.', 1, 1, 1, 1, 5},
      {"a.b.c.d", '.', 3, 5, 5, 5, 1},
      {"a.b.c.d", '.', 4, -1, 5, -1, -1},  // fewer: last occurrence
      {"a.b.c.d", '.', 0, 0, 5, -1, -1},   // n <= 0: s itself
      {"a.b.c.d", '.', -2, 0, 5, -1, -1},
      {"abc", '.', 1, -1, -1, -1, -1},
      {"", '.', 1, -1, -1, -1, -1},
      {"..", '.', 2, 1, 1, 1, 0},
      {"ab", '\0', 1, 2, 2, -1, -1},  // the terminator
      {"ab", '\0', 2, -1, 2, -1, -1},
  };
  for (const Case& c : kCases) {
    std::unique_ptr<char[]> s = HeapCopy(c.s);
    EXPECT_EQ(c.strchrnth_at, OffsetIn(s.get(), strchrnth(s.get(), c.c, c.n)))
        << c.s << " " << c.n;
    EXPECT_EQ(c.adjusted_at,
              OffsetIn(s.get(), AdjustedLastPos(s.get(), c.c, c.n)))
        << c.s << " " << c.n;
    // The view ends before the terminator, so for a NUL the index functions find nothing where
    // strchrnth points at offset 2.
    StringPiece view(s.get());
    EXPECT_EQ(c.find_nth, FindNth(view, c.c, c.n)) << c.s << " " << c.n;
    EXPECT_EQ(c.reverse_find_nth, ReverseFindNth(view, c.c, c.n))
        << c.s << " " << c.n;
  }
  EXPECT_EQ(nullptr, strchrnth(nullptr, '.', 0));
  EXPECT_EQ(nullptr, AdjustedLastPos(nullptr, '.', 1));
  EXPECT_EQ(-1, FindNth(StringPiece(), 'a', 1));
  EXPECT_EQ(-1, ReverseFindNth(StringPiece(), 'a', 1));
  // The NUL inside a view is an ordinary byte.
  EXPECT_EQ(1, FindNth(StringPiece("a\0b\0", 4), '\0', 1));
  // The NULs stand at 1 and 3 of the four bytes; counted from the end, the first is the one at 3.
  EXPECT_EQ(3, ReverseFindNth(StringPiece("a\0b\0", 4), '\0', 1));
}

TEST(UtilSearchTest, FindEol) {
  struct Case {
    std::string s;
    int32_t pos;
    int32_t size;
  };
  const Case kCases[] = {
      {"ab\r\nc", 2, 2}, {"abc", 3, 0},  {"a\nb", 1, 1},   {"a\rb", 1, 1},
      {"a\r", 1, 1},     {"\n\r", 0, 1}, {"\r\r\n", 0, 1}, {"", 0, 0},
  };
  for (const Case& c : kCases) {
    StringPiece s(c.s);
    StringPiece eol = strings::FindEol(s);
    // Subtracting the pointers also shows that the result is a view into s and not into a copy.
    EXPECT_EQ(c.pos, eol.data() - s.data()) << c.s;
    EXPECT_EQ(c.size, eol.size()) << c.s;
  }
  EXPECT_EQ(0, strings::FindEol(StringPiece()).size());
}

TEST(UtilSearchTest, CountSubstring) {
  struct Case {
    const char* text;
    const char* sub;
    int count;
  };
  const Case kCases[] = {
      {"aaaa", "aa", 3}, {"abab", "ab", 2}, {"abc", "d", 0},
      {"", "a", 0},      {"a", "aa", 0},    {"aaa", "a", 3},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(c.count, CountSubstring(c.text, c.sub)) << c.text << " " << c.sub;
  }
}

TEST(UtilSearchTest, CountSubstringOfEmptyNeedleChecksOnceAndReturns) {
  // Has to exist before the calls, so that their failed checks land in its entries.
  testing_support::LogCapture capture;
  EXPECT_EQ(0, CountSubstring("abc", ""));
  EXPECT_EQ(0, CountSubstring(StringPiece(), StringPiece()));
  // One entry for each of the two calls. ASSERT rather than EXPECT, so that entries()[0] is not
  // read from an empty list.
  ASSERT_EQ(2u, capture.entries().size()) << capture.AllText();
  const std::string& text = capture.entries()[0].text;
  EXPECT_NE(std::string::npos, text.find(":FATAL:./strings/util.cc("));
  // Searched for apart from the file name, because the source line number stands between the two
  // and is left open. The brackets hold the compared values.
  EXPECT_NE(std::string::npos,
            text.find(")] Check failed: substring.length() > 0 (0 vs. 0)\r\n"))
      << text;
}

TEST(UtilSearchTest, IsAscii) {
  EXPECT_TRUE(IsAscii("abc\x7F", 4));
  EXPECT_FALSE(IsAscii("ab\x80", 3));
  EXPECT_TRUE(IsAscii("ab\x80", 2));  // only len bytes are read
  EXPECT_TRUE(IsAscii("", 0));
  // With a negative len the loop never runs, so even 0xFF goes unread.
  EXPECT_TRUE(IsAscii("\xFF", -1));
  EXPECT_TRUE(IsAscii(nullptr, 5));
}

TEST(UtilInsertTest, UniformInsertString) {
  struct Case {
    const char* s;
    int interval;
    const char* sep;
    const char* expected;
  };
  // For abcdef at 2 the count is (6 - 1) / 2 = 2 and the rest is ef; for abcde it is also 2 and
  // the rest is e. The largest interval gives 2 / 0x7FFFFFFF = 0, so nothing changes.
  const Case kCases[] = {
      {"abcdef", 2, "-", "ab-cd-ef"},
      {"abcde", 2, "-", "ab-cd-e"},
      {"abcdefg", 3, "::", "abc::def::g"},
      {"ab", 2, "-", "ab"},  // never at the very end
      {"abc", 1, "-", "a-b-c"},
      {"abc", 0, "-", "abc"},
      {"abc", -3, "-", "abc"},
      {"abc", 1, "", "abc"},
      {"abc", 1, nullptr, "abc"},
      {"", 1, "-", ""},
      {"abc", 0x7FFFFFFF, "-", "abc"},
  };
  for (const Case& c : kCases) {
    std::string s = c.s;
    UniformInsertString(&s, c.interval, c.sep);
    EXPECT_EQ(c.expected, s) << c.s << " " << c.interval;
  }
  UniformInsertString(nullptr, 1, "-");
}

TEST(UtilInsertTest, InsertString) {
  struct Case {
    const char* s;
    std::vector<unsigned> indices;
    const char* sep;
    const char* expected;
  };
  // Positions refer to the original string: {1, 3} cuts abcd into a, bc and d, without allowing
  // for separators already inserted.
  const Case kCases[] = {
      {"abcd", {1, 3}, "-", "a-bc-d"},
      {"abcd", {0, 4}, "|", "|abcd|"},
      {"abcd", {2, 2}, "-", "ab--cd"},
      {"abcd", {}, "-", "abcd"},
      {"abcd", {1}, "", "abcd"},
      {"abcd", {1}, nullptr, "abcd"},
      {"", {0}, "-", "-"},
      // Outside the contract, and still in bounds.
      {"abcd", {9}, "-", "abcd-"},
      {"abcd", {3, 1}, "-", "abc--d"},
      {"abcd", {0xFFFFFFFFu}, "-", "abcd-"},
  };
  for (const Case& c : kCases) {
    std::string s = c.s;
    InsertString(&s, c.indices, c.sep);
    EXPECT_EQ(c.expected, s) << c.s;
  }
}

TEST(UtilInsertTest, FastStringAppend) {
  std::string s = "ab";
  FastStringAppend(&s, "cdef", 2);
  EXPECT_EQ("abcd", s);
  FastStringAppend(&s, "x", 0);
  FastStringAppend(&s, "x", -1);
  FastStringAppend(&s, nullptr, 3);
  EXPECT_EQ("abcd", s);
  // The length decides and not a NUL, so the expected string is built from 6 counted bytes as
  // well.
  FastStringAppend(&s, "\0z", 2);
  EXPECT_EQ(std::string("abcd\0z", 6), s);
}

TEST(UtilTokenTest, Gstrsep) {
  // gstrsep writes NULs into its input, so the texts here are arrays and not pointers to literals.
  char buf[] = "a,b;;c";
  char* p = buf;
  std::vector<std::string> tokens;
  for (char* t = gstrsep(&p, ",;"); t != nullptr; t = gstrsep(&p, ",;")) {
    tokens.push_back(t);
  }
  EXPECT_EQ((std::vector<std::string>{"a", "b", "", "c"}), tokens);
  EXPECT_EQ(nullptr, p);
  EXPECT_EQ(nullptr, gstrsep(&p, ","));
  EXPECT_EQ(nullptr, gstrsep(nullptr, ","));

  char trailing[] = "x,";
  p = trailing;
  EXPECT_STREQ("x", gstrsep(&p, ","));
  // After the comma the rest is empty but still a token, so p must not be null yet.
  ASSERT_NE(nullptr, p);
  EXPECT_STREQ("", gstrsep(&p, ","));
  EXPECT_EQ(nullptr, p);

  char whole[] = "a,b";
  p = whole;
  EXPECT_STREQ("a,b", gstrsep(&p, nullptr));
  EXPECT_EQ(nullptr, p);
  // The array can be used again because the call above found no delimiter and wrote nothing into
  // it.
  p = whole;
  EXPECT_STREQ("a,b", gstrsep(&p, ""));
}

TEST(UtilTokenTest, Identifiers) {
  struct Case {
    const char* s;
    long advanced;  // offset AdvanceIdentifier returns, -1 for null
    bool is_identifier;
  };
  // A prefix is enough for AdvanceIdentifier but not for IsIdentifier: a1 b stops at 2, on the
  // space, and so is no identifier.
  const Case kCases[] = {
      {"abc", 3, true},        {"_a1", 3, true}, {"a1 b", 2, false},
      {"1a", -1, false},       {"", -1, false},  {"a-b", 1, false},
      {"\xC3\xA9", -1, false}, {"Z", 1, true},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(c.advanced, OffsetIn(c.s, AdvanceIdentifier(c.s))) << c.s;
    EXPECT_EQ(c.is_identifier, IsIdentifier(c.s)) << c.s;
  }
  EXPECT_EQ(nullptr, AdvanceIdentifier(nullptr));
  EXPECT_FALSE(IsIdentifier(nullptr));
}

TEST(UtilCopyTest, StrndupWithNew) {
  // The copies come from new[], so the holder has to be the array form, which frees with delete[].
  std::unique_ptr<char[]> a(strndup_with_new("hello", 3));
  EXPECT_STREQ("hel", a.get());
  // Shorter sources are padded with NULs up to n.
  std::unique_ptr<char[]> b(strndup_with_new("hi", 5));
  // memcmp, because a string comparison would stop at the first NUL. The 6 bytes are two letters,
  // three of padding and the final NUL.
  EXPECT_EQ(0, memcmp(b.get(), "hi\0\0\0\0", 6));
  std::unique_ptr<char[]> c(strndup_with_new("hi", 0));
  EXPECT_STREQ("", c.get());
  std::unique_ptr<char[]> d(strdup_with_new("whole"));
  EXPECT_STREQ("whole", d.get());
  EXPECT_EQ(nullptr, strndup_with_new(nullptr, 3));
  EXPECT_EQ(nullptr, strndup_with_new("abc", -1));
  EXPECT_EQ(nullptr, strdup_with_new(nullptr));
}

TEST(UtilCopyTest, SafeSnprintf) {
  char buf[8];
  EXPECT_EQ(5, SafeSnprintf(buf, sizeof(buf), "%s-%d", "ab", 42));
  EXPECT_STREQ("ab-42", buf);
  // Seven characters and the NUL fill the 8 bytes exactly; one more character is reported as 0.
  EXPECT_EQ(7, SafeSnprintf(buf, sizeof(buf), "%s", "1234567"));
  EXPECT_EQ(0, SafeSnprintf(buf, sizeof(buf), "%s", "12345678"));  // cut
  EXPECT_EQ(0, SafeSnprintf(buf, 0, "%s", "a"));
  // Here 0 is the true length and not a failure, so the result alone does not tell the two apart.
  EXPECT_EQ(0, SafeSnprintf(buf, sizeof(buf), "%s", ""));
}

TEST(UtilCopyTest, GetlineFromStdioFile) {
  FILE* f = tmpfile();
  ASSERT_NE(nullptr, f);
  const char kData[] = "one\ntwo\n\nlast";
  // One less than sizeof keeps the literal's NUL out of the file, so the last line is ended by the
  // end of the file alone.
  fwrite(kData, 1, sizeof(kData) - 1, f);
  // A stream that was written has to be repositioned before it may be read.
  rewind(f);
  std::string line = "junk";
  EXPECT_TRUE(GetlineFromStdioFile(f, &line, '\n'));
  EXPECT_EQ("one", line);
  EXPECT_TRUE(GetlineFromStdioFile(f, &line, '\n'));
  EXPECT_EQ("two", line);
  EXPECT_TRUE(GetlineFromStdioFile(f, &line, '\n'));
  EXPECT_EQ("", line);
  EXPECT_FALSE(GetlineFromStdioFile(f, &line, '\n'));
  EXPECT_EQ("last", line);  // keeps what was read
  // A further call at the end clears the line, so false with an empty line means that nothing was
  // left.
  EXPECT_FALSE(GetlineFromStdioFile(f, &line, '\n'));
  EXPECT_EQ("", line);
  fclose(f);
}

TEST(UtilTimeTest, FastTimeToBuffer) {
  struct Case {
    // The rows go beyond 32 bits up to INT64_MAX; with a narrower time_t the braces would reject
    // them as narrowing.
    time_t t;
    const char* expected;
  };
  // 0 has no row, since it asks for the current time; its neighbours 1 and -1 are tested instead.
  const Case kCases[] = {
      {1, "Thu, 01 Jan 1970 00:00:01 GMT"},
      {784111777, "Sun, 06 Nov 1994 08:49:37 GMT"},
      {951825600, "Tue, 29 Feb 2000 12:00:00 GMT"},
      {253402300799LL, "Fri, 31 Dec 9999 23:59:59 GMT"},
      {-62167219200LL, "Sat, 01 Jan 0000 00:00:00 GMT"},
      {-1, "Wed, 31 Dec 1969 23:59:59 GMT"},
      {253402300800LL, "Invalid:253402300800"},    // year 10000
      {-62167219201LL, "Invalid:-62167219201"},    // year -1, taken unsigned
      {INT64_MAX, "Invalid:9223372036854775807"},  // no breakdown
      {INT64_MIN, "Invalid:-9223372036854775808"},
  };
  for (const Case& c : kCases) {
    // Exactly the documented size on the heap: an overrun is caught.
    std::unique_ptr<char[]> buf(new char[kFastTimeToBufferSize]);
    EXPECT_EQ(buf.get(), FastTimeToBuffer(c.t, buf.get()));
    EXPECT_STREQ(c.expected, buf.get()) << c.t;
  }
  char now[kFastTimeToBufferSize];
  FastTimeToBuffer(0, now);
  // The current time varies, so only the length and the ending are fixed: 25 bytes of date and
  // time, then the zone.
  EXPECT_EQ(29u, strlen(now));
  EXPECT_STREQ(" GMT", now + 25);
}

TEST(UtilOrderTest, PrefixAndImmediateSuccessor) {
  struct Case {
    std::string prefix;
    std::string successor;
  };
  // The row built with an explicit length keeps its trailing NUL, which becomes 0x01. 0xFE can
  // still be raised to 0xFF; only 0xFF itself is dropped.
  const Case kCases[] = {
      {"ab\xFF", "ac"}, {"\xFF\xFF", ""},   {"", ""},
      {"abc", "abd"},   {"a\xFE", "a\xFF"}, {std::string("a\0", 2), "a\x01"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(c.successor, PrefixSuccessor(c.prefix));
  }
  EXPECT_EQ(std::string("ab\0", 3), ImmediateSuccessor("ab"));
  EXPECT_EQ(std::string("\0", 1), ImmediateSuccessor(StringPiece()));
}

TEST(UtilOrderTest, FindShortestSeparator) {
  struct Case {
    std::string start;
    std::string limit;
    std::string sep;
  };
  // For axc and az the x at offset 1 becomes y, and ay is kept as it sorts below az. \xFF and ab
  // are separate literals because the hex escape would otherwise take in the letters a and b.
  const Case kCases[] = {
      {"abcd", "abzz", "abd"},
      {"abc1", "abe", "abd"},
      {"axc", "az", "ay"},
      {"abc", "abe", "abc"},         // the differing byte is start's last
      {"ab\xFFx", "ac", "ab\xFFx"},  // the incremented byte reaches limit
      {"ax\xFF", "b", "ax\xFF"},
      {"\xFF"
       "ab",
       "\x01",
       "\xFF"
       "ab"},                    // the differing byte is 0xFF
      {"abc", "abcdef", "abc"},  // start is a prefix of limit
      {"abcdef", "abc", "abcdef"},
      {"", "abc", ""},
      {"", "", ""},
  };
  for (const Case& c : kCases) {
    // The old content shows that sep is overwritten even when the result is start itself or empty.
    std::string sep = "junk";
    FindShortestSeparator(c.start, c.limit, &sep);
    EXPECT_EQ(c.sep, sep) << c.start << " " << c.limit;
  }
}

}  // namespace
