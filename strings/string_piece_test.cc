/*
 * Checks the byte view and the raw-range functions against fixed answers, with the weight on
 * boundaries: null and empty views, positions at and past the end, npos, negative lengths and
 * bytes above 0x7F. Larger groups of cases are table rows whose results are computed while the
 * table is built; a loop then compares them and prints the row's name on a mismatch. Two tests go
 * beyond plain answers: one compares memeq with memcmp for single-byte differences at every
 * offset, and one places the text against a guard page so that a read past its end faults.
 */
#include "strings/string_piece.h"

#include <stdlib.h>

#include <sstream>
#include <string>

#include "gtest/gtest.h"
#include "i18n/input/engine/stubs/norvex3/base/logging.h"
#include "testing/guarded_pages.h"
#include "testing/log_capture.h"

namespace {

const StringPiece::size_type npos = StringPiece::npos;

TEST(StringPieceTest, Construction) {
  EXPECT_EQ(nullptr, StringPiece().data());
  EXPECT_EQ(0, StringPiece().size());
  const char* null_text = nullptr;
  EXPECT_EQ(nullptr, StringPiece(null_text).data());
  EXPECT_EQ(0, StringPiece(null_text).size());
  std::string s("hello");
  // Equal pointers show that the view borrows the string's bytes and makes no copy.
  EXPECT_EQ(s.data(), StringPiece(s).data());
  EXPECT_EQ(5, StringPiece(s).size());
  EXPECT_EQ(5, StringPiece("hello").size());

  StringPiece five("hello");
  // Only 3 bytes follow position 2, so the length of 10 is cut to 3.
  StringPiece clamped(five, 2, 10);
  EXPECT_EQ("llo", clamped.ToString());
  EXPECT_EQ(five.data() + 2, clamped.data());
  EXPECT_EQ("ello", StringPiece(five, 1).ToString());
  EXPECT_EQ("el", StringPiece(five, 1, 2).ToString());

  // npos is usable by reference (it once had no definition to link to).
  EXPECT_EQ(0xFFFFFFFFu, StringPiece::npos);
}

TEST(StringPieceTest, Substr) {
  StringPiece five("hello");
  StringPiece past = five.substr(7);
  EXPECT_TRUE(past.empty());
  // An out-of-range start must still give a pointer at the end of the text, so that pointer
  // arithmetic against the source keeps working.
  EXPECT_EQ(five.data() + 5, past.data());
  EXPECT_EQ("el", five.substr(1, 2).ToString());
  EXPECT_EQ("llo", five.substr(2).ToString());
  // pos is cut to 5 first, which leaves 0 bytes for n to take.
  EXPECT_EQ("", five.substr(npos, npos).ToString());
}

TEST(StringPieceTest, CopyAndAppend) {
  std::string target = "old";
  StringPiece("new").CopyToString(&target);
  EXPECT_EQ("new", target);
  // A default view has a null pointer; copying it must empty the target, not leave "new" in place.
  StringPiece().CopyToString(&target);
  EXPECT_EQ("", target);
  target = "a";
  StringPiece("bc").AppendToString(&target);
  StringPiece().AppendToString(&target);
  EXPECT_EQ("abc", target);

  // copy writes no terminator, so the zero fill is what ends the text for EXPECT_STREQ.
  char buf[10] = {0};
  EXPECT_EQ(4u, StringPiece("hello").copy(buf, 10, 1));
  EXPECT_STREQ("ello", buf);
  EXPECT_EQ(0u, StringPiece("hello").copy(buf, 10, 5));

  std::ostringstream os;
  // The length is given because the constructor from a C string would stop at the inner NUL; the
  // empty view after it must write nothing.
  os << StringPiece("a\0b", 3) << StringPiece();
  EXPECT_EQ(std::string("a\0b", 3), os.str());
}

TEST(StringPieceTest, ConsumeAndCompare) {
  StringPiece abc("abc");
  EXPECT_TRUE(abc.Consume("ab"));
  EXPECT_EQ("c", abc.ToString());
  abc = "abc";
  // A failed Consume must leave the view whole, which the next line checks.
  EXPECT_FALSE(abc.Consume("abcd"));
  EXPECT_EQ("abc", abc.ToString());
  EXPECT_TRUE(abc.ConsumeFromEnd("bc"));
  EXPECT_EQ("a", abc.ToString());
  EXPECT_FALSE(abc.ConsumeFromEnd("ba"));

  // Equality compares bytes, not pointers.
  std::string copy = "xyz";
  EXPECT_TRUE(StringPiece("xyz") == StringPiece(copy));
  EXPECT_TRUE(StringPiece() == StringPiece(""));
  EXPECT_TRUE(StringPiece("ab") < StringPiece("abc"));
  // Bytes compare unsigned: 0xFF ranks above 'a' although it is negative as a signed char.
  EXPECT_TRUE(StringPiece("\xff") > StringPiece("a"));
  EXPECT_TRUE(StringPiece("abc").contains("bc"));
  EXPECT_FALSE(StringPiece("abc").contains("cb"));
}

// Former faults: positions past either end and negative lengths made views
// that reached outside their bytes (copy read past the end, a negative length
// became a huge byte count). Each now stays inside the viewed bytes.
TEST(StringPieceTest, OutOfRangeArgumentsStayInside) {
  const StringPiece five("hello");
  // The mutating calls work on copies, so five stays the fixed base from which the offsets in the
  // table are counted.
  StringPiece cut = five;
  cut.remove_prefix(9);
  StringPiece cut_back = five;
  cut_back.remove_prefix(-1);
  StringPiece short_end = five;
  short_end.remove_suffix(9);
  StringPiece short_back = five;
  short_back.remove_suffix(-2);
  StringPiece set_negative;
  set_negative.set(five.data(), -1);
  struct Case {
    const char* name;
    StringPiece got;
    int32_t offset;  // of got.data() in five
    const char* bytes;
  } cases[] = {
      {"pos past end", StringPiece(five, 7), 5, ""},
      {"negative pos", StringPiece(five, -1), 0, "hello"},
      {"clamping pos past end", StringPiece(five, 7, 2), 5, ""},
      {"clamping negative pos", StringPiece(five, -2, 3), 0, "hel"},
      {"negative len", StringPiece(five, 1, -4), 1, ""},
      {"negative length", StringPiece(five.data(), -3), 0, ""},
      {"set negative length", set_negative, 0, ""},
      {"remove_prefix past end", cut, 5, ""},
      {"remove_prefix negative", cut_back, 0, "hello"},
      {"remove_suffix past start", short_end, 0, ""},
      {"remove_suffix negative", short_back, 0, "hello"},
  };
  for (const Case& c : cases) {
    // The pointer is checked as well as the bytes, since empty views at offsets 0, 1 and 5 all
    // read as "".
    EXPECT_EQ(five.data() + c.offset, c.got.data()) << c.name;
    EXPECT_EQ(c.bytes, c.got.ToString()) << c.name;
  }
  // Both lengths become 0, so the two views are equal although their pointers lead to different
  // bytes.
  EXPECT_TRUE(StringPiece("ab", -2) == StringPiece("cd", -2));

  char buf[4] = {'x', 'x', 'x', 'x'};
  // A pos past the end must return 0 and leave buf alone; the 'x' checked below shows that nothing
  // was written.
  EXPECT_EQ(0u, five.copy(buf, 10, 7));
  EXPECT_EQ(0u, five.copy(buf, 10, npos));
  EXPECT_EQ('x', buf[0]);
}

// One table row. got already holds the result when the loop runs, so a crash inside a search
// happens while the table is built and no row name is printed.
struct SearchCase {
  const char* name;
  int32_t got;
  int32_t expected;
};

TEST(StringPieceTest, Searches) {
  const StringPiece empty;
  const StringPiece abc("abc"), abcabc("abcabc"), aab("aab"), aaa("aaa");
  // For the backward searches pos is the highest start allowed: rfind of "bc" in "abcabc" gives 4
  // without a limit and 1 with pos 3. The one-byte sets take a different path from the longer
  // ones, hence rows for both.
  const SearchCase cases[] = {
      {"empty find empty at 0", empty.find(StringPiece(), 0), 0},
      {"empty find empty at 1", empty.find(StringPiece(), 1), -1},
      {"empty find a", empty.find("a"), -1},
      {"abc find empty at 3", abc.find(StringPiece(), 3), 3},
      {"abc find empty at 4", abc.find(StringPiece(), 4), -1},
      {"abc find empty at npos", abc.find(StringPiece(), npos), -1},
      {"abcabc find bc", abcabc.find("bc"), 1},
      {"abcabc find bc at 2", abcabc.find("bc", 2), 4},
      {"abcabc find cab", abcabc.find("cab"), 2},
      {"abcabc find abcabcd", abcabc.find("abcabcd"), -1},
      {"abc find char c", abc.find('c'), 2},
      {"abc find char at 3", abc.find('a', 3), -1},
      {"abc find char at npos", abc.find('a', npos), -1},
      {"abcabc rfind bc npos", abcabc.rfind("bc"), 4},
      {"abcabc rfind bc 3", abcabc.rfind("bc", 3), 1},
      {"abcabc rfind empty npos", abcabc.rfind(StringPiece()), 6},
      {"abcabc rfind empty 2", abcabc.rfind(StringPiece(), 2), 2},
      {"abcabc rfind abcd", abcabc.rfind("abcd"), -1},
      {"abcabc rfind abcabc", abcabc.rfind("abcabc"), 0},
      {"abc rfind char a", abc.rfind('a'), 0},
      {"abcabc rfind char a 2", abcabc.rfind('a', 2), 0},
      {"empty rfind char", empty.rfind('a'), -1},
      {"aab first not of a", aab.find_first_not_of('a'), 2},
      {"aab last not of b", aab.find_last_not_of('b'), 1},
      {"aaa first not of a", aaa.find_first_not_of('a'), -1},
      {"aaa first not of a npos", aaa.find_first_not_of('a', npos), -1},
      {"abc first not of empty 1", abc.find_first_not_of(StringPiece(), 1), 1},
      {"abc first not of empty 3", abc.find_first_not_of(StringPiece(), 3), -1},
      {"abc last not of empty", abc.find_last_not_of(StringPiece()), 2},
      {"abc first of empty", abc.find_first_of(StringPiece()), -1},
      {"abc last of empty", abc.find_last_of(StringPiece()), -1},
      {"abc first of cb", abc.find_first_of("cb"), 1},
      {"abc first of cb at 2", abc.find_first_of("cb", 2), 2},
      {"abc first of cb npos", abc.find_first_of("cb", npos), -1},
      {"abc last of ab", abc.find_last_of("ab"), 1},
      {"abc last of ab at 0", abc.find_last_of("ab", 0), 0},
      {"abc last of xy", abc.find_last_of("xy"), -1},
      {"abc first of one byte", abc.find_first_of("c"), 2},
      {"abc last of one byte", abc.find_last_of("a"), 0},
      {"abc first not of ab", abc.find_first_not_of("ab"), 2},
      {"abc first not of abc", abc.find_first_not_of("abc"), -1},
      {"abc last not of bc", abc.find_last_not_of("bc"), 0},
      {"abc last not of abc", abc.find_last_not_of("abc"), -1},
      {"abc last not of one byte", abc.find_last_not_of("c"), 1},
      {"empty first of", empty.find_first_of("ab"), -1},
      {"empty last not of", empty.find_last_not_of("ab"), -1},
      {"high bytes", StringPiece("a\xe9z").find_first_of("\xe9\xff"), 1},
  };
  for (const SearchCase& c : cases) {
    EXPECT_EQ(c.expected, c.got) << c.name;
  }
}

TEST(StringPieceTest, LogFatalSizeTooBig) {
  testing_support::LogCapture capture;
  // The test needs this FATAL call to return, as a second call and the checks follow it.
  StringPiece::LogFatalSizeTooBig(7, "x");
  StringPiece::LogFatalSizeTooBig(7, nullptr);
  ASSERT_EQ(2u, capture.entries().size());
  const std::string& first = capture.entries()[0].text;
  // The file name and the 31 are literals inside LogFatalSizeTooBig, so the expected text does not
  // change when code moves.
  EXPECT_NE(std::string::npos,
            first.find(":FATAL:./strings/stringpiece.cc(31)] size too big: 7 "
                       "details: x\r\n"))
      << first;
  // Null details are expected to print as nothing, with the line end still written.
  const std::string& second = capture.entries()[1].text;
  EXPECT_NE(std::string::npos, second.find("size too big: 7 details: \r\n"))
      << second;
}

TEST(ByteRangeTest, Memmatch) {
  const char hay[] = "aab";
  EXPECT_EQ(hay, memmatch(hay, 3, "", 0));
  EXPECT_EQ(hay, memmatch(hay, 0, "", 0));
  EXPECT_EQ(hay + 1, memmatch(hay, 3, "ab", 2));
  EXPECT_EQ(nullptr, memmatch(hay, 3, "aabb", 4));
  // With only 2 bytes given, a match at 1 would need the byte at 2, which lies outside the range.
  EXPECT_EQ(nullptr, memmatch(hay, 2, "ab", 2));
  EXPECT_EQ(hay + 1, int_memmatch<true>(hay, 3, "ab", 2));
  EXPECT_EQ(hay + 1, int_memmatch<false>(hay, 3, "AB", 2));
  EXPECT_EQ(nullptr, int_memmatch<true>(hay, 3, "AB", 2));
  const char overlap[] = "aaab";
  // At start 0 two bytes match before the third fails. The scan must resume at 1, inside the bytes
  // already matched, or the only match is missed.
  EXPECT_EQ(overlap + 1, int_memmatch<true>(overlap, 4, "aab", 3));
}

TEST(ByteRangeTest, SpansAndBreaks) {
  const char s[] = "abc\0abc";
  EXPECT_EQ(s + 6, memrchr(s, 'c', 7));
  EXPECT_EQ(nullptr, memrchr(s, 'z', 7));
  // The NUL inside the text is found, at 3; the literal's own terminator sits at 7, just outside
  // the 7 bytes.
  EXPECT_EQ(s + 3, memrchr(s, 0, 7));
  EXPECT_EQ(2u, memspn(s, 7, "ab"));
  EXPECT_EQ(3u, memspn(s, 7, "abc"));  // NUL is not in the set
  EXPECT_EQ(2u, memspn(s, 2, "abc"));  // bounded by n
  EXPECT_EQ(2u, memcspn(s, 7, "c"));
  EXPECT_EQ(7u, memcspn(s, 7, "xyz"));  // runs over the NUL byte
  EXPECT_EQ(s + 2, mempbrk(s, 7, "zc"));
  EXPECT_EQ(nullptr, mempbrk(s, 2, "c"));
}

TEST(ByteRangeTest, Memcasecmp) {
  EXPECT_EQ('c' - 'd', memcasecmp("ABC", "abd", 3));
  EXPECT_EQ(0, memcasecmp("ABC", "abc", 3));
  // These bytes differ by 0x20, as ASCII letter cases do, yet must not be folded together. The
  // result is -32.
  EXPECT_EQ(0xC3 - 0xE3, memcasecmp("\xc3", "\xe3", 1));
  EXPECT_EQ(0, memcasecmp("x", "y", 0));
}

TEST(ByteRangeTest, Memdup) {
  char* copy = memdup("abc", 3);
  // ASSERT stops the test here on null, before memcmp would read through it.
  ASSERT_NE(nullptr, copy);
  EXPECT_EQ(0, memcmp(copy, "abc", 3));
  free(copy);
}

TEST(ByteRangeTest, MemeqAgreesWithMemcmp) {
  char a[200], b[200];
  // Since 7 is odd, i * 7 gives 200 different byte values, so no stretch of the pattern repeats.
  for (int i = 0; i < 200; ++i) a[i] = b[i] = static_cast<char>(i * 7);
  // The sizes reach memeq's three routes: plain memcmp below 8, the word loop, and memcmp over
  // whole 8-byte blocks from 80 up.
  for (size_t n = 0; n <= 150; ++n) {
    EXPECT_TRUE(strings::memeq(a, b, n)) << n;
    for (size_t diff = 0; diff < n; ++diff) {
      b[diff] ^= 0x40;
      EXPECT_EQ(memcmp(a, b, n) == 0, strings::memeq(a, b, n))
          << "n=" << n << " diff=" << diff;
      // The same XOR restores the byte, so the arrays are equal again before the next offset or
      // size.
      b[diff] ^= 0x40;
    }
  }
}

// Reads of the view's searches stay inside the view: place the bytes right
// before an unmapped page.
TEST(ByteRangeTest, SearchesStayInBounds) {
  testing_support::GuardedPages pages;
  // The explicit length matters: no terminator is promised before the guard page, so nothing here
  // may call strlen on v.
  StringPiece v(pages.EndingAtGuard("xaxab"), 5);
  EXPECT_EQ(3, v.find("ab"));
  // "ab" matches at 3 but the third byte would be at 5, on the guarded page. Only starts 0..2 may
  // be tried.
  EXPECT_EQ(-1, v.find("abc"));
  EXPECT_EQ(3, v.rfind("ab"));
  EXPECT_EQ(4, v.find_first_of("bq"));
  EXPECT_EQ(-1, v.find_first_not_of("xab"));
  EXPECT_EQ(v.data() + 3, memmatch(v.data(), 5, "ab", 2));
  EXPECT_EQ(nullptr, int_memmatch<false>(v.data(), 5, "abz", 3));
  EXPECT_EQ(5u, memcspn(v.data(), 5, "q"));
  EXPECT_TRUE(strings::memeq(v.data(), "xaxab", 5));
}

}  // namespace
