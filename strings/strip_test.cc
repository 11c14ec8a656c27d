// Tests of stripping and trimming.

#include "strings/strip.h"

#include <string.h>

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "testing/log_capture.h"

namespace {

// A function of one string in place, for tables of cases.
struct InPlaceCase {
  std::string in;
  std::string out;
};

// Runs f on a fresh copy of each input, so the table row stays as written for the failure message.
// EXPECT_EQ lets the remaining rows run after a mismatch.
void RunInPlace(void (*f)(std::string*), const char* name,
                const std::vector<InPlaceCase>& cases) {
  for (const InPlaceCase& c : cases) {
    std::string s = c.in;
    f(&s);
    EXPECT_EQ(c.out, s) << name << " of '" << c.in << "'";
  }
}

TEST(StripTest, WhitespaceFunctions) {
  // StripWhitespace is overloaded; the type of the parameter f picks the std::string* form, so the
  // view form has its own test below. The last row starts with NUL, which is not whitespace, so
  // the space behind it is inner text and stays.
  RunInPlace(&StripWhitespace, "StripWhitespace",
             {{" \t\r\n", ""},
              {"a", "a"},
              {"", ""},
              {"\v\f a b \v\f", "a b"},
              {"\xC2\xA0" "a\xC2\xA0", "\xC2\xA0" "a\xC2\xA0"},  // no-break space
              {std::string("\0 a", 3), std::string("\0 a", 3)}});
  RunInPlace(&StripTrailingWhitespace, "StripTrailingWhitespace",
             {{" a \n", " a"}, {"   ", ""}, {"", ""}, {"a", "a"}});
  RunInPlace(&RemoveExtraWhitespace, "RemoveExtraWhitespace",
             {{"  a  b  ", "a b"},
              {"a \tb", "a\tb"},  // a run keeps its last byte
              {"   ", ""},
              {"", ""},
              {"a\n\n\nb c", "a\nb c"},
              {"ab", "ab"}});
}

TEST(StripTest, StripLeadingWhitespace) {
  RunInPlace(&StripLeadingWhitespace, "StripLeadingWhitespace",
             {{"  a ", "a "}, {" \t\n", ""}, {"", ""}, {"a", "a"}});
}

// Former faults.
TEST(StripTest, StripLeadingWhitespaceKeepsBytesAfterNul) {
  // The explicit length 7 keeps both NULs, since construction from a bare literal would stop at
  // the first. Three leading whitespace bytes go, which leaves 7 - 3 = 4.
  std::string s(" \t a\0b\0", 7);
  StripLeadingWhitespace(&s);
  EXPECT_EQ(std::string("a\0b\0", 4), s);
}

TEST(StripTest, StripWhitespaceOfView) {
  struct Case {
    const char* text;
    int len;
    int offset;  // of the narrowed view
    int narrowed;
  };
  // In the first row two spaces go in front and a space and a tab behind, so 8 bytes narrow to 4
  // at offset 2. In the last row len 3 hides the y, and the view narrows to the x.
  const Case kCases[] = {
      {"  ab c \t", 8, 2, 4}, {"    ", 4, 0, 0}, {"", 0, 0, 0},
      {"x", 1, 0, 1},         {" x  y", 3, 1, 1},  // only len bytes count
  };
  for (const Case& c : kCases) {
    const char* p = c.text;
    int len = c.len;
    StripWhitespace(&p, &len);
    EXPECT_EQ(c.narrowed, len) << c.text;
    // An empty view has no byte to point at, so the test leaves the final position of p open.
    if (len > 0) {
      EXPECT_EQ(c.offset, p - c.text) << c.text;
    }
  }
}

TEST(StripTest, StripTrailingNewline) {
  struct Case {
    std::string in, out;
    bool removed;
  };
  // One call takes one line end, so "a\n\n" keeps its first LF. A CR goes just when the final LF
  // follows it: "a\r" and "a\n\r" stay whole.
  const Case kCases[] = {
      {"a\r\n", "a", true}, {"a\n\n", "a\n", true}, {"\r\n", "", true},
      {"a\r", "a\r", false}, {"", "", false},     {"a\n\r", "a\n\r", false},
  };
  for (const Case& c : kCases) {
    std::string s = c.in;
    EXPECT_EQ(c.removed, StripTrailingNewline(&s)) << c.in;
    EXPECT_EQ(c.out, s);
  }
}

TEST(StripTest, TrimFunctions) {
  // The order of bytes in the set does not matter: "--=" in front and "=--" behind both go, three
  // bytes each. The '-' between a and b stays because each scan stops at the first byte outside
  // the set.
  std::string s = "--=a-b=--";
  EXPECT_EQ(3, TrimStringLeft(&s, "-="));
  EXPECT_EQ("a-b=--", s);
  EXPECT_EQ(3, TrimStringRight(&s, "-="));
  EXPECT_EQ("a-b", s);
  EXPECT_EQ(0, TrimStringLeft(&s, ""));
  std::string all = "xxx";
  EXPECT_EQ(3, TrimStringRight(&all, "x"));
  EXPECT_EQ("", all);

  struct Case {
    std::string in;
    std::string remove;
    std::string out;
  };
  // Second row traced: the leading "_-" and the trailing "-" go, and the inner "_-_" shrinks to
  // '-', the first byte of "-_".
  const Case kCases[] = {
      {"--a--b--", "-", "a-b"},
      {"_-a_-_b-", "-_", "a-b"},  // an inner run becomes remove's first byte
      {"----", "-", ""},
      {"a", "-", "a"},
      {"abc", "", "abc"},
      {"", "-", ""},
      {"a b\t\tc", " \t", "a b c"},
  };
  for (const Case& c : kCases) {
    std::string t = c.in;
    TrimRunsInString(&t, c.remove);
    EXPECT_EQ(c.out, t) << c.in << " / " << c.remove;
  }
  // The set may view the text itself.
  std::string self = "-a--b-";
  // The set is the '-' at byte 0 of the very text being rewritten. Once the leading run is gone
  // that byte holds 'a', so a set read after the first write would give a different result.
  TrimRunsInString(&self, StringPiece(self.data(), 1));
  EXPECT_EQ("a-b", self);
}

TEST(StripTest, OnlyWhitespaceAndScanForFirstWord) {
  EXPECT_TRUE(OnlyWhitespace(""));
  EXPECT_TRUE(OnlyWhitespace(" \t\r\n\v\f"));
  EXPECT_FALSE(OnlyWhitespace(" a"));
  // The length 1 makes this a text of one NUL byte and not an empty one, for which the answer
  // would be true.
  EXPECT_FALSE(OnlyWhitespace(StringPiece("\0", 1)));
  EXPECT_FALSE(OnlyWhitespace("\xC2\xA0"));

  const char text[] = "  hello world";
  const char* end = nullptr;
  EXPECT_EQ(text + 2, ScanForFirstWord(text, &end));
  EXPECT_EQ(text + 7, end);
  const char single[] = "\tword";
  EXPECT_EQ(single + 1, ScanForFirstWord(single, &end));
  EXPECT_EQ(single + 5, end);
  // Gives end a known value, so that the check after the three failing calls can tell that none of
  // them wrote to it.
  end = text;
  EXPECT_EQ(nullptr, ScanForFirstWord("", &end));
  EXPECT_EQ(nullptr, ScanForFirstWord("  \n", &end));
  EXPECT_EQ(nullptr, ScanForFirstWord(nullptr, &end));
  EXPECT_EQ(text, end);  // untouched

  // The capture has to exist before the failing call to receive its message. The failed check does
  // not end the process here: the call returns null and the test goes on to read the log.
  testing_support::LogCapture capture;
  EXPECT_EQ(nullptr, ScanForFirstWord(text, nullptr));
  // ASSERT and not EXPECT, because the next line indexes entry 0 and must not run on an empty
  // list.
  ASSERT_EQ(1u, capture.entries().size());
  EXPECT_EQ(6, capture.entries()[0].priority);
  EXPECT_TRUE(capture.Contains(":FATAL:./strings/util.cc("));
  EXPECT_TRUE(capture.Contains(
      "] Check failed: end_ptr != NULL. : precondition violated\r\n"))
      << capture.AllText();
}

TEST(StripTest, PrefixesAndSuffixes) {
  EXPECT_EQ("bar", StripPrefixString("foobar", "foo"));
  EXPECT_EQ("foobar", StripPrefixString("foobar", "bar"));
  EXPECT_EQ("foobar", StripPrefixString("foobar", ""));
  EXPECT_EQ("foo", StripSuffixString("foobar", "bar"));
  EXPECT_EQ("fo", StripSuffixString("fo", "foo"));

  std::string out = "junk";
  EXPECT_TRUE(TryStripPrefixString("foobar", "foo", &out));
  EXPECT_EQ("bar", out);
  EXPECT_FALSE(TryStripPrefixString("foobar", "x", &out));
  EXPECT_EQ("foobar", out);
  EXPECT_TRUE(TryStripSuffixString("foobar", "bar", &out));
  EXPECT_EQ("foo", out);
  // The output is written on failure too: the "foo" left by the call before is replaced by the
  // whole, here empty, text.
  EXPECT_FALSE(TryStripSuffixString("", "bar", &out));
  EXPECT_EQ("", out);
  // The text may view the output itself.
  std::string self = "prefix-rest";
  // Text and output share storage, so the remainder "rest" is moved down within the string that is
  // being assigned.
  EXPECT_TRUE(TryStripPrefixString(self, "prefix-", &self));
  EXPECT_EQ("rest", self);

  const char s[] = "abcDEF";
  EXPECT_EQ(s + 3, strnprefix(s, 6, "abc", 3));
  // The bytes of "abc" are there, but n = 2 is shorter than m = 3, so the length decides before
  // any comparison.
  EXPECT_EQ(nullptr, strnprefix(s, 2, "abc", 3));
  EXPECT_EQ(nullptr, strnprefix(s, 6, "abd", 3));
  // An empty prefix matches and yields s + 0; its counterpart, the empty suffix, yields s + 6
  // below.
  EXPECT_EQ(s, strnprefix(s, 6, "", 0));
  EXPECT_EQ(nullptr, strnprefix(s, 6, "a", -1));
  EXPECT_EQ(s + 4, strncaseprefix(s, 6, "ABCd", 4));
  EXPECT_EQ(nullptr, strncaseprefix(s, 6, "abce", 4));
  EXPECT_EQ(s + 3, strnsuffix(s, 6, "DEF", 3));
  EXPECT_EQ(nullptr, strnsuffix(s, 6, "def", 3));
  EXPECT_EQ(nullptr, strnsuffix(s, 2, "abc", 3));
  EXPECT_EQ(s + 2, strncasesuffix(s, 6, "Cdef", 4));
  EXPECT_EQ(s + 6, strnsuffix(s, 6, "", 0));

  char file[] = "Notes.TXT";
  // A writable array selects the char* overload, and the result points at the dot, 5 bytes in. The
  // literals further down select the const overload.
  EXPECT_EQ(file + 5, strcasesuffix(file, ".txt"));
  EXPECT_EQ(nullptr, strcasesuffix(file, ".doc"));
  EXPECT_EQ(nullptr, strcasesuffix("a", "ab"));
}

TEST(StripTest, RemovingAndReplacingBytes) {
  // Arrays and not pointers to literals, because these functions write to their text and a literal
  // must not be modified.
  char a[] = "a-b_c";
  StripString(a, "-_", ' ');
  EXPECT_STREQ("a b c", a);
  char b[] = "a-b-c";
  StripString(b, 2, "-", '+');  // only the first two bytes
  EXPECT_STREQ("a+b-c", b);
  std::string c("x\0y", 3);
  StripString(&c, StringPiece("\0", 1), '.');
  EXPECT_EQ("x.y", c);

  char banana[] = "banana";
  EXPECT_EQ(3, strrm(banana, 'a'));
  EXPECT_STREQ("bnn", banana);
  // No terminator here: memrm works by length alone. Of the first four bytes a x a x the two a's
  // move together, and memcmp looks at just those two.
  char mem[] = {'a', 'x', 'a', 'x', 'a'};
  EXPECT_EQ(2, memrm(mem, 4, 'x'));  // the fifth byte is outside the range
  EXPECT_EQ(0, memcmp(mem, "aa", 2));
  EXPECT_EQ('a', mem[4]);
  EXPECT_EQ(0, memrm(mem, -1, 'a'));
  char fruit[] = "banana";
  EXPECT_EQ(1, strrmm(fruit, "an"));
  EXPECT_STREQ("b", fruit);
  std::string nuls("a\0b\0c", 5);
  EXPECT_EQ(3, strrmm(&nuls, std::string("\0", 1)));
  EXPECT_EQ("abc", nuls);

  std::string with_nuls("\0a\0\0b\0", 6);
  RemoveNullsInString(&with_nuls);
  EXPECT_EQ("ab", with_nuls);
}

TEST(StripTest, StripDupCharacters) {
  struct Case {
    std::string in;
    char c;
    int start;
    std::string out;
    int removed;
  };
  // With start 3 the scan sees "baa" and drops one a, leaving the run of three in front alone.
  // With start 0 the runs lose 2 + 1 = 3 bytes.
  const Case kCases[] = {
      {"aaabaa", 'a', 0, "aba", 3},
      {"aaabaa", 'a', 3, "aaaba", 1},
      {"aaabaa", 'a', -5, "aba", 3},
      {"aaabaa", 'a', 6, "aaabaa", 0},
      {"aaabaa", 'a', 100, "aaabaa", 0},
      {"", 'a', 0, "", 0},
      {"a//b///c", '/', 0, "a/b/c", 3},
  };
  for (const Case& c : kCases) {
    std::string s = c.in;
    EXPECT_EQ(c.removed, StripDupCharacters(&s, c.c, c.start))
        << c.in << " from " << c.start;
    EXPECT_EQ(c.out, s) << c.in << " from " << c.start;
  }
}

TEST(StripTest, RemoveStrings) {
  std::vector<std::string> v = {"a", "b", "c", "d"};
  // Index 1 goes first: b swaps with d and is dropped, leaving a d c. Then a swaps with c and is
  // dropped, leaving c d.
  RemoveStrings(&v, {0, 1});
  EXPECT_EQ((std::vector<std::string>{"c", "d"}), v);
  std::vector<std::string> w = {"a", "b", "c"};
  RemoveStrings(&w, {1, 7, -1});  // indices outside are skipped
  EXPECT_EQ((std::vector<std::string>{"a", "c"}), w);
  RemoveStrings(&w, {});
  EXPECT_EQ(2u, w.size());
}

TEST(StripTest, BracketsAndMarkup) {
  struct Case {
    std::string in;
    std::string out;
  };
  // In "{a{b}c}" the first '{' pairs with the first '}', with no nesting, so "{a{b}" goes. The
  // "c}" left over has no '{' and stays.
  const std::vector<Case> kCurly = {
      {"a{b}c{d}e", "ace"}, {"a{b", "a{b"},       {"a}b{c", "a}b{c"},
      {"{a{b}c}", "c}"},    {"{}", ""},           {"", ""},
      {"x{y}z{", "xz{"},    {"no braces", "no braces"},
  };
  for (const Case& c : kCurly) {
    std::string s = c.in;
    StripCurlyBraces(&s);
    EXPECT_EQ(c.out, s) << c.in;
  }
  std::string quotes = "a'b'c'd";
  // With equal marks the right one is searched for after the left, so the first two quotes pair up
  // and the third is left without a partner.
  StripBrackets('\'', '\'', &quotes);
  EXPECT_EQ("ac'd", quotes);

  const std::vector<Case> kMarkup = {
      {"<b>bold</b> text", "bold text"}, {"a<b", "a"},
      {"a>b<c>d", "a>bd"},               {"<<a>b", "b"},
      {"<x><y>", ""},                    {"plain", "plain"},
      {"a<b>c<d", "ac"},
  };
  for (const Case& c : kMarkup) {
    std::string s = c.in;
    StripMarkupTags(&s);
    EXPECT_EQ(c.out, s) << c.in;
    EXPECT_EQ(c.out, OutputWithMarkupTagsStripped(c.in));
  }
}

TEST(StripTest, LengthBoundedFunctionsStayInsideTheirBytes) {
  // Exactly sized heap copies without a terminator: the sanitizer build
  // faults on any read or write past them.
  const std::string text = " aB-x \t";
  // Runs through each prefix of the 7-byte text, the empty one included, so every length puts the
  // end of the heap block at a different byte.
  for (size_t n = 0; n <= text.size(); ++n) {
    std::vector<char> bytes(text.begin(), text.begin() + n);
    // Length 0 is passed with a null pointer, which the functions must accept; the expected match
    // is then null as well.
    char* p = n == 0 ? nullptr : bytes.data();
    std::vector<char> needle(text.begin(), text.begin() + n);
    const char* q = n == 0 ? nullptr : needle.data();
    const int len = static_cast<int>(n);
    // Both buffers hold the same bytes, so each m from 0 to len must match, as prefix and as
    // suffix. They are separate blocks, so an overrun of either one shows.
    for (int m = 0; m <= len; ++m) {
      EXPECT_EQ(n == 0 ? nullptr : p + m, strnprefix(p, len, q, m));
      EXPECT_EQ(n == 0 ? nullptr : p + m, strncaseprefix(p, len, q, m));
      const char* tail = n == 0 ? nullptr : q + (len - m);
      EXPECT_EQ(n == 0 ? nullptr : p + (len - m), strnsuffix(p, len, tail, m));
      EXPECT_EQ(n == 0 ? nullptr : p + (len - m),
                strncasesuffix(p, len, tail, m));
    }
    // The calls that write come last, because the comparisons above rely on bytes and needle being
    // equal. StripWhitespace moves just the copies view and view_len.
    const char* view = p;
    int view_len = len;
    StripWhitespace(&view, &view_len);
    StripString(p, len, "-", '+');
    memrm(p, len, 'x');
  }
}

}  // namespace
