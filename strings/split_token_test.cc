// Tests of the cursor tokens, integer ranges and leading decimal runs.

#include "strings/split_token.h"

#include <math.h>
#include <string.h>

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "testing/guarded_pages.h"

namespace {

TEST(SplitOneStringTokenTest, WalksTheCursor) {
  const char* cursor = "a,b,c";
  EXPECT_EQ("a", SplitOneStringToken(&cursor, ","));
  EXPECT_EQ("b", SplitOneStringToken(&cursor, ","));
  // No delimiter follows the last token, so this call sets the cursor to null.
  EXPECT_EQ("c", SplitOneStringToken(&cursor, ","));
  EXPECT_EQ(nullptr, cursor);
  // An exhausted cursor also yields an empty string, so the cursor, not the return value, tells
  // the end from an empty token.
  EXPECT_EQ("", SplitOneStringToken(&cursor, ","));

  // Several delimiters; empty tokens between adjacent ones.
  cursor = "x;;y z";
  EXPECT_EQ("x", SplitOneStringToken(&cursor, "; "));
  EXPECT_EQ("", SplitOneStringToken(&cursor, "; "));
  EXPECT_EQ("y", SplitOneStringToken(&cursor, "; "));
  EXPECT_EQ("z", SplitOneStringToken(&cursor, "; "));
  EXPECT_EQ(nullptr, cursor);

  // A delimiter at the very end leaves an empty string, not null.
  cursor = "q,";
  EXPECT_EQ("q", SplitOneStringToken(&cursor, ","));
  ASSERT_NE(nullptr, cursor);
  EXPECT_STREQ("", cursor);

  // No delimiters at all: the whole rest.
  cursor = "a,b";
  EXPECT_EQ("a,b", SplitOneStringToken(&cursor, ""));
  EXPECT_EQ(nullptr, cursor);
}

TEST(SplitOneNumberTokenTest, IntTokenWalksAndStops) {
  const char* cursor = "12,0x1f";
  int v = 0;
  EXPECT_TRUE(SplitOneIntToken(&cursor, ",", &v));
  EXPECT_EQ(12, v);
  EXPECT_TRUE(SplitOneIntToken(&cursor, ",", &v));
  // The int token uses base 0, so the 0x prefix selects hexadecimal: 1 * 16 + 15 = 31.
  EXPECT_EQ(31, v);
  EXPECT_EQ(nullptr, cursor);
  EXPECT_FALSE(SplitOneIntToken(&cursor, ",", &v));

  // Followed by a byte outside the set: false, cursor unchanged, the value
  // already written.
  const char* const text = "12;4";
  cursor = text;
  v = 0;
  EXPECT_FALSE(SplitOneIntToken(&cursor, ",", &v));
  // This compares addresses, not contents, so even a move to an equal string elsewhere would fail.
  EXPECT_EQ(text, cursor);
  EXPECT_EQ(12, v);

  // Nothing to convert: false, cursor unchanged.
  cursor = "x,1";
  EXPECT_FALSE(SplitOneIntToken(&cursor, ",", &v));
  EXPECT_STREQ("x,1", cursor);
  // v held 12 before this call. It is now 0 because the converter's result is stored before the
  // check that anything was converted.
  EXPECT_EQ(0, v);
}

TEST(SplitOneNumberTokenTest, BasesAndWidths) {
  struct Case {
    const char* text;
    // One function pointer type covers the token functions of different widths; the lambdas below
    // capture nothing, so they convert to it.
    bool (*parse)(const char**, const char*, unsigned long long*);
    bool ok;
    unsigned long long expected;
  };
  // Wrap every width into one comparable shape.
#define WRAP(fn, type)                                                   \
  [](const char** s, const char* d, unsigned long long* out) {           \
    type v = 0;                                                          \
    const bool ok = fn(s, d, &v);                                        \
    *out = static_cast<unsigned long long>(static_cast<long long>(v));   \
    return ok;                                                           \
  }
// Unsigned values widen with zeros here. The signed wrapper goes through long long first, so an
// int of -7 is sign-extended and equals the -7LL written in the table.
#define WRAPU(fn, type)                                                  \
  [](const char** s, const char* d, unsigned long long* out) {           \
    type v = 0;                                                          \
    const bool ok = fn(s, d, &v);                                        \
    *out = v;                                                            \
    return ok;                                                           \
  }
  const auto kInt = WRAP(SplitOneIntToken, int);
  const auto kInt32 = WRAP(SplitOneInt32Token, int);
  const auto kUint32 = WRAPU(SplitOneUint32Token, unsigned int);
  const auto kInt64 = WRAP(SplitOneInt64Token, long long);
  const auto kUint64 = WRAPU(SplitOneUint64Token, unsigned long long);
  const auto kDecInt = WRAP(SplitOneDecimalIntToken, int);
  const auto kDecInt32 = WRAP(SplitOneDecimalInt32Token, int);
  const auto kDecUint32 = WRAPU(SplitOneDecimalUint32Token, unsigned int);
  const auto kDecInt64 = WRAP(SplitOneDecimalInt64Token, long long);
  const auto kDecUint64 = WRAPU(SplitOneDecimalUint64Token, unsigned long long);
  const auto kHex32 = WRAPU(SplitOneHexUint32Token, unsigned int);
  const auto kHex64 = WRAPU(SplitOneHexUint64Token, unsigned long long);
#undef WRAP
#undef WRAPU
  // The rows sit on both sides of the limits. "-4294967295" still has a 32-bit magnitude and wraps
  // to 1, while "-4294967296" is one beyond and saturates. In "0x10" with base 10 the converter
  // reads 0 and stops at the x, which is no delimiter, so the call fails.
  const Case kCases[] = {
      {"010", kInt, true, 8},
      {"0x10", kInt32, true, 16},
      {"-7", kInt, true, static_cast<unsigned long long>(-7LL)},
      // 32-bit saturation, as strtol does where long has 32 bits.
      {"2147483648", kInt, true, 2147483647ULL},
      {"-2147483649", kInt32, true,
       static_cast<unsigned long long>(-2147483648LL)},
      {"4294967295", kUint32, true, 4294967295ULL},
      {"4294967296", kUint32, true, 4294967295ULL},
      {"-1", kUint32, true, 4294967295ULL},
      {"-4294967295", kUint32, true, 1},
      {"-4294967296", kUint32, true, 4294967295ULL},
      {"0x7fffffffffffffff", kInt64, true, 0x7fffffffffffffffULL},
      {"18446744073709551615", kUint64, true, 18446744073709551615ULL},
      // Decimal forms read a leading 0 as decimal and stop at an x.
      {"010", kDecInt, true, 10},
      {"0x10", kDecInt32, false, 0},
      {"99999999999", kDecInt32, true, 2147483647ULL},
      {"4294967296", kDecUint32, true, 4294967295ULL},
      {"-9", kDecInt64, true, static_cast<unsigned long long>(-9LL)},
      {"077", kDecUint64, true, 77},
      // Hexadecimal, with and without the prefix.
      {"ff", kHex32, true, 255},
      {"0xFF", kHex32, true, 255},
      {"100000000", kHex32, true, 4294967295ULL},
      {"ffffffffffffffff", kHex64, true, 0xffffffffffffffffULL},
      {"g", kHex64, false, 0},
  };
  for (const Case& c : kCases) {
    // The parse moves this copy of the pointer, so c.text still names the row in the failure
    // messages.
    const char* cursor = c.text;
    unsigned long long v = 0;
    EXPECT_EQ(c.ok, c.parse(&cursor, ",", &v)) << c.text;
    // None of the texts contains a comma, so a successful parse must reach the NUL and leave a
    // null cursor. The value and the cursor are compared just for such rows.
    if (c.ok) {
      EXPECT_EQ(c.expected, v) << c.text;
      EXPECT_EQ(nullptr, cursor) << c.text;
    }
  }
}

TEST(SplitOneNumberTokenTest, FloatingPoint) {
  const char* cursor = "1.5 -2e3 x";
  double d = 0;
  EXPECT_TRUE(SplitOneDoubleToken(&cursor, " ", &d));
  EXPECT_EQ(1.5, d);
  EXPECT_TRUE(SplitOneDoubleToken(&cursor, " ", &d));
  EXPECT_EQ(-2000.0, d);
  // The two earlier calls each stepped over one space, so the cursor now stands on "x", where
  // strtod converts nothing.
  EXPECT_FALSE(SplitOneDoubleToken(&cursor, " ", &d));
  EXPECT_STREQ("x", cursor);

  float f = 0;
  cursor = "0.1";
  EXPECT_TRUE(SplitOneFloatToken(&cursor, ",", &f));
  EXPECT_EQ(0.1f, f);
  // Beyond float's range: infinity, never an undefined conversion.
  cursor = "1e300,-1e300";
  EXPECT_TRUE(SplitOneFloatToken(&cursor, ",", &f));
  // The sign is tested along with isinf, since infinity of either sign would satisfy isinf alone.
  EXPECT_TRUE(isinf(f) && f > 0);
  EXPECT_TRUE(SplitOneFloatToken(&cursor, ",", &f));
  EXPECT_TRUE(isinf(f) && f < 0);
  // Just above the largest float but below its rounding midpoint.
  cursor = "3.4028235e38";
  EXPECT_TRUE(SplitOneFloatToken(&cursor, ",", &f));
  // The text parses to a double slightly above FLT_MAX, but the midpoint to the next step lies
  // near 3.40282357e38, so the result must be FLT_MAX and not infinity.
  EXPECT_EQ(3.40282347e38f, f);
}

TEST(SplitRangeTest, Forms) {
  struct Case {
    const char* text;
    bool ok;
    int from;  // -99 when left alone
    int to;
  };
  // In "-5-" the first hyphen is the range mark, 5 is read as the upper side, and the hyphen after
  // it is no valid end, so the text is malformed. "-3--5" fails at the same place. In "3--5" the
  // first hyphen after the 3 is the mark and the second one a sign. "99999999999-1" shows that the
  // lower side saturates and that from may exceed to.
  const Case kCases[] = {
      {"3-7", true, 3, 7},
      {"3-", true, 3, -99},
      {"-7", true, -99, 7},
      {"5", true, 5, -99},
      {"", true, -99, -99},
      {"-", true, -99, -99},
      {"3x", false, -99, -99},
      {"3-7x", false, -99, -99},
      {"3-7 rest", true, 3, 7},
      {"3- ", true, 3, -99},
      {"- 5", true, -99, -99},
      {" 5", true, -99, -99},
      {"-5-", false, -99, -99},
      {"--5", true, -99, -5},
      {"-3--5", false, -99, -99},
      {"+3-+7", true, 3, 7},
      {"3--5", true, 3, -5},
      {"x", false, -99, -99},
      {"3-x", false, -99, -99},
      {"-x", false, -99, -99},
      {"3\t", true, 3, -99},
      {"99999999999-1", true, 2147483647, 1},
  };
  for (const Case& c : kCases) {
    // Both outputs are reset for each row, so a side that SplitRange leaves alone still reads -99
    // and no value carries over from the row before.
    int from = -99, to = -99;
    EXPECT_EQ(c.ok, SplitRange(c.text, &from, &to)) << c.text;
    EXPECT_EQ(c.from, from) << c.text;
    EXPECT_EQ(c.to, to) << c.text;
  }
  int from = -99, to = -99;
  EXPECT_TRUE(SplitRange(nullptr, &from, &to));
  EXPECT_EQ(-99, from);
  EXPECT_EQ(-99, to);
}

TEST(SplitLeadingDecValuesTest, Runs) {
  const char* text = "1 2 3x";
  std::vector<int> v;
  // The 3 is at offset 4, so the position after it is 5, at the x that stops the run.
  EXPECT_EQ(text + 5, SplitLeadingDec32Values(text, &v));
  EXPECT_EQ((std::vector<int>{1, 2, 3}), v);

  text = "x";
  // The function appends to its vector, so the numbers of the earlier case must be cleared first.
  v.clear();
  EXPECT_EQ(text, SplitLeadingDec32Values(text, &v));
  EXPECT_TRUE(v.empty());

  // Trailing whitespace with no number after it: the end of the last number.
  text = " 7\t-8  ";
  v.clear();
  // The offsets are 0 for the space, 1 for the 7, 2 for the tab, and 3 and 4 for "-8"; the two
  // spaces at the end are left unread.
  EXPECT_EQ(text + 5, SplitLeadingDec32Values(text, &v));
  EXPECT_EQ((std::vector<int>{7, -8}), v);

  // 32-bit saturation; the 64-bit form reads the full value.
  text = "5000000000 1";
  v.clear();
  // A saturated number is still consumed whole: ten digits, the space and the final 1 make 12
  // bytes.
  EXPECT_EQ(text + 12, SplitLeadingDec32Values(text, &v));
  EXPECT_EQ((std::vector<int>{2147483647, 1}), v);
  std::vector<long long> w;
  EXPECT_EQ(text + 12, SplitLeadingDec64Values(text, &w));
  EXPECT_EQ((std::vector<long long>{5000000000LL, 1}), w);

  // Decimal only: 010 is ten and 0x1 stops after the 0.
  text = "010 0x1";
  v.clear();
  // The run ends after the 0 of "0x1", at 3 + 1 + 1 = 5.
  EXPECT_EQ(text + 5, SplitLeadingDec32Values(text, &v));
  EXPECT_EQ((std::vector<int>{10, 0}), v);
}

TEST(SplitOneNumberTokenTest, ReadsNoFurtherThanTheNul) {
  testing_support::GuardedPages pages;
  // The length 4 counts the terminating NUL of "1,2", so the NUL is part of the bytes handed over
  // and is the last of them.
  const char* cursor = pages.EndingAtGuard(std::string("1,2", 4));
  int v = 0;
  EXPECT_TRUE(SplitOneIntToken(&cursor, ",", &v));
  EXPECT_TRUE(SplitOneIntToken(&cursor, ",", &v));
  EXPECT_EQ(2, v);
  EXPECT_EQ(nullptr, cursor);
  // Here too the length takes in the NUL: two characters and the terminator.
  cursor = pages.EndingAtGuard(std::string("a,", 3));
  EXPECT_EQ("a", SplitOneStringToken(&cursor, ","));
  // The cursor stands on the NUL after the comma, so this call returns an empty rest and then sets
  // the cursor to null.
  EXPECT_EQ("", SplitOneStringToken(&cursor, ","));
  EXPECT_EQ(nullptr, cursor);
}

}  // namespace
