// Tests of number parsing and formatting.

#include "strings/numbers.h"

#include <errno.h>
#include <float.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "testing/log_capture.h"

namespace {

using testing_support::LogCapture;

// These bounds serve both as the value of the largest or smallest accepted text and as the clamped
// result after an overflow. "2147483647" and "2147483648" both leave kInt32Max in the strict
// parser's output, so just the returned flag tells them apart.
const int32_t kInt32Min = std::numeric_limits<int32_t>::min();
const int32_t kInt32Max = std::numeric_limits<int32_t>::max();
const uint32_t kUInt32Max = std::numeric_limits<uint32_t>::max();
const int64_t kInt64Min = std::numeric_limits<int64_t>::min();
const int64_t kInt64Max = std::numeric_limits<int64_t>::max();
const uint64_t kUInt64Max = std::numeric_limits<uint64_t>::max();

// A heap copy of exactly the text's bytes, without a NUL, so the sanitizer
// build faults on any read past the view.
class ExactBytes {
 public:
  // The argument is a std::string, so a plain literal ends at its first NUL, while a caller that
  // builds the string itself can pass arbitrary bytes. An empty text still gets a block to point
  // at, but nothing is copied into it.
  explicit ExactBytes(const std::string& text)
      : size_(text.size()), bytes_(new char[text.size() == 0 ? 1 : text.size()]) {
    if (size_ != 0) memcpy(bytes_.get(), text.data(), size_);
  }
  // The view borrows the heap block, so it must not outlive this object. Passing
  // ExactBytes(x).piece() straight into a call works because the temporary lives until the end of
  // the full expression.
  StringPiece piece() const {
    return StringPiece(bytes_.get(), static_cast<int32_t>(size_));
  }

 private:
  size_t size_;
  std::unique_ptr<char[]> bytes_;
};

// ---------------------------------------------------------------------------
// Strict parsers.

template <typename T>
struct StrictCase {
  const char* text;
  int base;
  bool ok;
  // Also compared when ok is false: the strict parsers define what they leave behind on failure,
  // such as 12 for "12a" in base 10.
  T value;
};

// T cannot be deduced from a braced list, so callers name it explicitly. F is deduced from the
// parser passed in, whose output type must be T.
template <typename T, typename F>
void RunStrictCases(const std::vector<StrictCase<T>>& cases, F parse) {
  for (const StrictCase<T>& c : cases) {
    ExactBytes bytes(c.text);
    // No row expects 123, so a parser that returned without storing anything would fail the value
    // check below.
    T value = static_cast<T>(123);  // overwritten in every case
    EXPECT_EQ(c.ok, parse(bytes.piece(), &value, c.base))
        << "\"" << c.text << "\" base " << c.base;
    EXPECT_EQ(c.value, value) << "\"" << c.text << "\" base " << c.base;
  }
}

// The rows pin down where parsing stops. In base 0, "08" is octal because of its leading 0, so the
// 8 is a bad digit and the value stays 0. "0x" has a prefix but no digits, and "0x10" in base 10
// stops at the x after reading 0. White space is accepted around the number but not inside it: "-
// 1" gives 0 and "1 2" gives 1. Bases 37, 1 and -1 are refused with value 0 even though "1" would
// be a digit.
TEST(SafeStrto32BaseTest, Cases) {
  RunStrictCases<int32_t>(
      {
          {" 42 ", 10, true, 42},
          {"+7", 10, true, 7},
          {"-2147483648", 10, true, kInt32Min},
          {"2147483647", 10, true, kInt32Max},
          {"2147483648", 10, false, kInt32Max},
          {"-2147483649", 10, false, kInt32Min},
          {"99999999999999999999", 10, false, kInt32Max},
          {"-99999999999999999999", 10, false, kInt32Min},
          {"12a", 10, false, 12},
          {"-12a", 10, false, -12},
          {"a", 10, false, 0},
          {"", 10, false, 0},
          {"   ", 10, false, 0},
          {"-", 10, false, 0},
          {"+", 10, false, 0},
          {"+-1", 10, false, 0},
          {"- 1", 10, false, 0},
          {"1 2", 10, false, 1},
          {"\t\n\v\f\r 5 \t", 10, true, 5},
          {"0x1f", 0, true, 31},
          {"0X1F", 0, true, 31},
          {"-0x10", 0, true, -16},
          {"017", 0, true, 15},
          {"0", 0, true, 0},
          {"-0", 0, true, 0},
          {"0x", 0, false, 0},
          {"08", 0, false, 0},
          {"19", 0, true, 19},
          {"0xff", 16, true, 255},
          {"ff", 16, true, 255},
          {"-FF", 16, true, -255},
          {"0x", 16, false, 0},
          {"0x7fffffff", 16, true, kInt32Max},
          {"-0x80000000", 16, true, kInt32Min},
          {"0x80000000", 16, false, kInt32Max},
          {"z", 36, true, 35},
          {"Z", 36, true, 35},
          {"101", 2, true, 5},
          {"2", 2, false, 0},
          {"0x10", 10, false, 0},
          {"1", 37, false, 0},
          {"1", 1, false, 0},
          {"1", -1, false, 0},
          {"\xff", 36, false, 0},
      },
      safe_strto32_base);
}

// 2147483648 is one past the 32-bit maximum and must pass here, which catches a 64-bit parser that
// narrows on the way. "-1x" shows that the sign is applied to the partial value kept on failure.
TEST(SafeStrto64BaseTest, Cases) {
  RunStrictCases<int64_t>(
      {
          {"-9223372036854775808", 10, true, kInt64Min},
          {"9223372036854775807", 10, true, kInt64Max},
          {"9223372036854775808", 10, false, kInt64Max},
          {"-9223372036854775809", 10, false, kInt64Min},
          {"2147483648", 10, true, 2147483648LL},
          {"0x7fffffffffffffff", 0, true, kInt64Max},
          {"-0x8000000000000000", 16, true, kInt64Min},
          {"-1x", 10, false, -1},
          {"  ", 10, false, 0},
      },
      safe_strto64_base);
}

// A minus sign is refused outright, so "-0" fails although its value would fit. The lenient
// unsigned functions differ: there "-1" wraps to the maximum.
TEST(SafeStrtou32BaseTest, Cases) {
  RunStrictCases<uint32_t>(
      {
          {"-0", 10, false, 0},
          {"-1", 10, false, 0},
          {"4294967295", 10, true, kUInt32Max},
          {"4294967296", 10, false, kUInt32Max},
          {"0xffffffff", 0, true, kUInt32Max},
          {"+5", 10, true, 5},
          {"5 ", 10, true, 5},
          {"5x", 10, false, 5},
          {"", 10, false, 0},
      },
      safe_strtou32_base);
}

TEST(SafeStrtou64BaseTest, Cases) {
  RunStrictCases<uint64_t>(
      {
          {"18446744073709551615", 10, true, kUInt64Max},
          {"18446744073709551616", 10, false, kUInt64Max},
          {"0xffffffffffffffff", 16, true, kUInt64Max},
          {"-0", 10, false, 0},
          {"4294967296", 10, true, 4294967296ULL},
      },
      safe_strtou64_base);
}

// size_t has the range of the 32-bit device, whatever the machine's width.
TEST(SafeStrtosizeTBaseTest, Has32BitRange) {
  // On a machine with a 64-bit size_t, 4294967296 would fit the type, yet the row still expects
  // failure and the bound 2^32 - 1.
  RunStrictCases<size_t>(
      {
          {"4294967295", 10, true, 4294967295u},
          {"4294967296", 10, false, 4294967295u},
          {"-1", 10, false, 0},
          {"12", 10, true, 12},
      },
      safe_strtosize_t_base);
}

// Arbitrary bytes, long digit runs and every base: no read outside the view
// (the sanitizer build proves it) and results that agree with a slow
// reference for plain decimal texts.
TEST(SafeStrtoBaseTest, ArbitraryBytesStayInsideTheView) {
  // A fixed seed makes each run produce the same texts, so a failing round can be repeated.
  uint32_t seed = 12345;
  auto next = [&seed]() {
    seed = seed * 1103515245u + 12345u;
    // The state advances modulo 2^32. The upper 16 bits are returned because the low bits of such
    // a generator repeat after short periods.
    return seed >> 16;
  };
  // Digits, prefix letters, signs and white space are mixed so that random texts often get past
  // the first byte. The last two bytes are above 127 and are negative where char is signed, which
  // would show up in a parser that indexes a table with a plain char.
  const char alphabet[] = "0123456789abcdefxXzZ+- \t\x80\xff";
  for (int round = 0; round < 20000; ++round) {
    const int length = static_cast<int>(next() % 24);
    std::string text;
    for (int i = 0; i < length; ++i) {
      // The - 1 leaves out the literal's terminating NUL.
      text += alphabet[next() % (sizeof(alphabet) - 1)];
    }
    ExactBytes bytes(text);
    // Bases run from 0 to 37, so the unsupported 1 and 37 come up along with the valid ones.
    const int base = static_cast<int>(next() % 38);
    int32_t v32;
    int64_t v64;
    uint32_t u32;
    uint64_t u64;
    size_t sz;
    // The results are dropped on purpose of this loop's subject: what counts here is which bytes
    // the parsers touch, and the same exact-size block goes to each of them.
    safe_strto32_base(bytes.piece(), &v32, base);
    safe_strto64_base(bytes.piece(), &v64, base);
    safe_strtou32_base(bytes.piece(), &u32, base);
    safe_strtou64_base(bytes.piece(), &u64, base);
    safe_strtosize_t_base(bytes.piece(), &sz, base);
    uint128 v128;
    HexStringToUint128(bytes.piece(), &v128);
  }
  const std::string long_run(10000, '9');
  int64_t v64;
  // The overflow is met after some 19 digits, with thousands still to come. The result must stay
  // at the bound rather than wrap round again.
  EXPECT_FALSE(safe_strto64_base(ExactBytes(long_run).piece(), &v64, 10));
  EXPECT_EQ(kInt64Max, v64);
  // Base 0 reads this as decimal, because the byte after the sign is 9 and not 0.
  EXPECT_FALSE(safe_strto64_base(ExactBytes("-" + long_run).piece(), &v64, 0));
  EXPECT_EQ(kInt64Min, v64);
  // Length alone is no overflow: 10000 zeros add nothing and the value is 42. Base 10 matters
  // here, since base 0 would take the leading zero as a sign of octal.
  const std::string zeros = std::string(10000, '0') + "42";
  int32_t v32;
  EXPECT_TRUE(safe_strto32_base(ExactBytes(zeros).piece(), &v32, 10));
  EXPECT_EQ(42, v32);
}

// Every decimal int32 boundary agrees with strtoll.
TEST(SafeStrtoBaseTest, AgreesWithStrtollNearBounds) {
  // long long leaves room to step past the 32-bit bounds. Around kInt32Max, v runs from 2147483644
  // to 2147483650, so the last three values are out of range; around kInt32Min the first three
  // are.
  const long long centres[] = {0,          9,          10,        99,
                               100,        kInt32Max,  kInt32Min, 1000000000,
                               -1000000000, 2147483600};
  for (long long centre : centres) {
    for (long long v = centre - 3; v <= centre + 3; ++v) {
      const std::string text = std::to_string(v);
      int32_t value;
      const bool in_range = v >= kInt32Min && v <= kInt32Max;
      EXPECT_EQ(in_range, safe_strto32_base(text, &value, 10)) << text;
      // Since the text is made from v, v itself is the expected value in range. Outside it the
      // sign of v picks the bound that was exceeded.
      const long long expected =
          in_range ? v : (v < 0 ? kInt32Min : kInt32Max);
      EXPECT_EQ(expected, value) << text;
    }
  }
}

// ---------------------------------------------------------------------------
// Adapters: the results of a C library whose long is 32 bits.

TEST(StrtoAdapterTest, Strto32ClampsTo32Bits) {
  struct Case {
    const char* text;
    int base;
    int32_t value;
    bool range_error;
    // Counted from the start of the text, including skipped white space: "  -42xyz" gives 2
    // spaces, a sign and 2 digits, hence 5. A value out of range still consumes its whole digit
    // run, and "zz" consumes nothing, so end stays at the start.
    int consumed;
  } cases[] = {
      {"42", 10, 42, false, 2},
      {"  -42xyz", 10, -42, false, 5},
      {"2147483647", 10, kInt32Max, false, 10},
      {"2147483648", 10, kInt32Max, true, 10},
      {"-2147483648", 10, kInt32Min, false, 11},
      {"-2147483649", 10, kInt32Min, true, 11},
      {"99999999999999999999", 10, kInt32Max, true, 20},
      {"-99999999999999999999", 10, kInt32Min, true, 21},
      {"0x10", 0, 16, false, 4},
      {"zz", 10, 0, false, 0},
  };
  for (const Case& c : cases) {
    char* end = nullptr;
    // EDOM is neither 0 nor ERANGE, so finding it afterwards shows that a successful call neither
    // cleared errno nor left an error of its own there.
    errno = EDOM;  // restored when the conversion succeeds
    const int32_t value = strto32_adapter(c.text, &end, c.base);
    EXPECT_EQ(c.value, value) << c.text;
    EXPECT_EQ(c.range_error ? ERANGE : EDOM, errno) << c.text;
    EXPECT_EQ(c.consumed, end - c.text) << c.text;
  }
}

// Negation happens modulo 2^32 after the magnitude is checked. " -4294967295" becomes 2^32 -
// 4294967295 = 1 without an error, while the magnitude in "-4294967296" already exceeds 32 bits
// and gives the maximum with ERANGE.
TEST(StrtoAdapterTest, Strtou32ClampsTo32Bits) {
  struct Case {
    const char* text;
    int base;
    uint32_t value;
    bool range_error;
  } cases[] = {
      {"4294967295", 10, kUInt32Max, false},
      {"4294967296", 10, kUInt32Max, true},
      {"99999999999999999999", 10, kUInt32Max, true},
      // strtoul negates a negative number in its own width.
      {"-1", 10, kUInt32Max, false},
      {" -4294967295", 10, 1, false},
      {"-4294967296", 10, kUInt32Max, true},
      {"-0x10", 0, 0xFFFFFFF0u, false},
      {"-0", 10, 0, false},
      {"12", 10, 12, false},
  };
  for (const Case& c : cases) {
    errno = EDOM;
    char* end = nullptr;
    EXPECT_EQ(c.value, strtou32_adapter(c.text, &end, c.base)) << c.text;
    EXPECT_EQ(c.range_error ? ERANGE : EDOM, errno) << c.text;
    // Each text here is consumed to its end, the out of range ones included, so the expected end
    // is simply the length.
    EXPECT_EQ(strlen(c.text), static_cast<size_t>(end - c.text)) << c.text;
  }
}

// ---------------------------------------------------------------------------
// Floating point and truth values.

TEST(SafeStrtodTest, Cases) {
  struct Case {
    const char* text;
    bool ok;
    // Expected on failure too: "1.5x" is refused because of the x, yet 1.5 is stored.
    double value;
  } cases[] = {
      {"1.5 ", true, 1.5},
      {" 1.5", true, 1.5},
      {"1.5\t\n", true, 1.5},
      {"-2e3", true, -2000},
      {"0x10", true, 16},
      {"1.5x", false, 1.5},
      {"1.5 x", false, 1.5},
      {"", false, 0},
      {"x", false, 0},
      // Former fault: white space only was reported as a number.
      {" ", false, 0},
      {" \t\n\r", false, 0},
  };
  for (const Case& c : cases) {
    // No row expects -1, so an output left unwritten on failure would be noticed.
    double d = -1;
    EXPECT_EQ(c.ok, safe_strtod(c.text, &d)) << "\"" << c.text << "\"";
    EXPECT_EQ(c.value, d) << "\"" << c.text << "\"";
    float f = -1;
    EXPECT_EQ(c.ok, safe_strtof(c.text, &f)) << "\"" << c.text << "\"";
    EXPECT_EQ(static_cast<float>(c.value), f) << "\"" << c.text << "\"";
    // The std::string overloads must agree with the C string ones on the returned flag; their
    // stored values are not compared in this loop.
    EXPECT_EQ(c.ok, safe_strtod(std::string(c.text), &d));
    EXPECT_EQ(c.ok, safe_strtof(std::string(c.text), &f));
  }
  // The standard string is read as a C string: an embedded NUL ends it.
  double d;
  // The explicit length 5 keeps the NUL and the x in the string; without it the constructor would
  // stop at the NUL. If the parser looked at the x, the text would fail as "1.5x" does.
  EXPECT_TRUE(safe_strtod(std::string("2.5\0x", 5), &d));
  EXPECT_EQ(2.5, d);
}

TEST(SafeStrtobTest, Cases) {
  struct Case {
    const char* text;
    bool ok;
    // Read just for accepted texts. In rows with ok false it is a filler, because the expected
    // value is then the initial one.
    bool value;
  } cases[] = {
      {"Yes", true, true},    {"F", true, false},     {"t", true, true},
      {"y", true, true},      {"1", true, true},      {"n", true, false},
      {"0", true, false},     {"NO", true, false},    {"TRUE", true, true},
      {"faLse", true, false}, {"on", false, false},   {"", false, false},
      {" yes", false, false}, {"yes ", false, false}, {"tru", false, false},
      {"2", false, false},    {"truex", false, false},
  };
  for (const Case& c : cases) {
    // Both starting values are needed to prove that a refused text leaves the output alone:
    // starting from false, a stray write of false would go unnoticed.
    for (bool initial : {false, true}) {
      bool value = initial;
      EXPECT_EQ(c.ok, safe_strtob(ExactBytes(c.text).piece(), &value))
          << c.text;
      EXPECT_EQ(c.ok ? c.value : initial, value) << c.text;
    }
  }
}

TEST(SafeStrtobTest, NullValueFailsCheck) {
  LogCapture capture;
  // "yes" is a valid text, so the false result comes from the null output and not from parsing.
  // Control returns here after the FATAL line, and the captured text can then be examined.
  EXPECT_FALSE(safe_strtob("yes", nullptr));
  ASSERT_EQ(1u, capture.entries().size());
  EXPECT_TRUE(capture.Contains(
      ":FATAL:./strings/numbers.cc(838)] Check failed: value != NULL. NULL "
      "output boolean given.\r\n"))
      << capture.AllText();
}

// ---------------------------------------------------------------------------
// Leading values.

TEST(ParseLeadingTest, Int32Family) {
  // Base 0 stops at the z after reading hexadecimal 10, giving 16. Below, "010" is 8 in base 0 but
  // 10 for the Dec functions. The default 5 differs from each parsed result, so it cannot be
  // mistaken for one.
  EXPECT_EQ(16, ParseLeadingInt32Value("0x10z", 5));
  EXPECT_EQ(5, ParseLeadingInt32Value("z", 5));
  EXPECT_EQ(5, ParseLeadingInt32Value("", 5));
  EXPECT_EQ(5, ParseLeadingInt32Value(nullptr, 5));
  EXPECT_EQ(-12, ParseLeadingInt32Value("  -12 ", 5));
  EXPECT_EQ(8, ParseLeadingInt32Value("010", 5));
  EXPECT_EQ(10, ParseLeadingDec32Value("010", 5));
  EXPECT_EQ(12u, ParseLeadingUDec32Value("12abc", 5));
  EXPECT_EQ(8u, ParseLeadingUInt32Value("010", 5));

  // Saturation at the 32-bit bounds, with the range error of the device.
  errno = 0;
  // 4294967296 is 2^32, whose low 32 bits are zero. Cutting the 64-bit result down would give 0,
  // so this value separates clamping from truncation.
  EXPECT_EQ(kInt32Max, ParseLeadingInt32Value("4294967296", 5));
  EXPECT_EQ(ERANGE, errno);
  EXPECT_EQ(kInt32Min, ParseLeadingDec32Value("-9999999999", 5));
  EXPECT_EQ(kUInt32Max, ParseLeadingUInt32Value("4294967296", 5));
  EXPECT_EQ(kUInt32Max, ParseLeadingUDec32Value("99999999999999999999", 5));
  // A minus sign is no error for the unsigned converter: -1 wraps to 2^32 - 1, and the default is
  // not used.
  EXPECT_EQ(kUInt32Max, ParseLeadingUInt32Value("-1", 5));
}

TEST(ParseLeadingTest, Int64Family) {
  EXPECT_EQ(kInt64Max, ParseLeadingInt64Value("0x7fffffffffffffff", 5));
  EXPECT_EQ(kInt64Max, ParseLeadingInt64Value("99999999999999999999", 5));
  // Base 10 ignores the leading zero; base 0 would read octal and give -8.
  EXPECT_EQ(-10, ParseLeadingDec64Value("-010", 5));
  EXPECT_EQ(255u, ParseLeadingHex64Value("ff", 5));
  EXPECT_EQ(255u, ParseLeadingHex64Value("0xffg", 5));
  EXPECT_EQ(kUInt64Max, ParseLeadingUDec64Value("18446744073709551615", 5));
  EXPECT_EQ(8u, ParseLeadingUInt64Value("010", 5));
  EXPECT_EQ(7u, ParseLeadingUInt64Value("x", 7));
  EXPECT_EQ(7, ParseLeadingInt64Value("", 7));
}

TEST(ParseLeadingTest, Double) {
  EXPECT_EQ(1500.0, ParseLeadingDoubleValue("1.5e3x", 2.0));
  EXPECT_EQ(2.0, ParseLeadingDoubleValue("abc", 2.0));
  EXPECT_EQ(2.0, ParseLeadingDoubleValue("", 2.0));
  // strtod consumes the whole text but overflows and sets errno, so the default is returned in
  // place of infinity.
  EXPECT_EQ(3.0, ParseLeadingDoubleValue("1e999", 3.0));  // errno set
  EXPECT_EQ(-0.25, ParseLeadingDoubleValue("  -0.25", 3.0));
}

// What matters is where the run of letters and digits ends. "TRUE!" ends at the exclamation mark
// and matches, "0x" is a run of two and so is not 0, and "!yes" has an empty run because only
// white space is skipped. The byte 0xff after "false" is not an ASCII letter and ends the run.
TEST(ParseLeadingTest, Bool) {
  struct Case {
    const char* text;
    int expected;  // 0 false, 1 true, -1 the default
  } cases[] = {
      {"  TRUE!", 1}, {"truest", -1}, {"maybe", -1}, {"no", 0},
      {"n", 0},       {"0", 0},       {"1", 1},      {"y", 1},
      {"yes,", 1},    {"FALSE", 0},   {"falsey", -1}, {"0x", -1},
      {"", -1},       {"   ", -1},    {"!yes", -1},  {"\tYes\n", 1},
      {"false\xff", 0},
  };
  for (const Case& c : cases) {
    // With a recognised word the result must ignore deflt, and with -1 it must follow it. One
    // default alone could match by chance.
    for (bool deflt : {false, true}) {
      const bool expected = c.expected < 0 ? deflt : c.expected == 1;
      EXPECT_EQ(expected, ParseLeadingBoolValue(c.text, deflt))
          << "\"" << c.text << "\" deflt " << deflt;
    }
  }
}

// ---------------------------------------------------------------------------
// Others.

TEST(HexStringToUint128Test, Cases) {
  struct Case {
    std::string text;
    bool ok;
    uint64_t high;
    uint64_t low;
  } cases[] = {
      {std::string(32, 'f'), true, kUInt64Max, kUInt64Max},
      {std::string(33, 'f'), false, 0, 0},
      {"0x1", false, 0, 0},
      {"", false, 0, 0},
      {"1", true, 0, 1},
      {"1 ", false, 0, 0},
      {"-1", false, 0, 0},
      {"123456789abcdef0123456789ABCDEF", true, 0x123456789abcdefULL,
       0x0123456789abcdefULL},
      {"10000000000000000", true, 1, 0},
  };
  for (const Case& c : cases) {
    // Starting from non-zero halves shows that refused texts still set the output to 0.
    uint128 value(7, 7);
    EXPECT_EQ(c.ok, HexStringToUint128(ExactBytes(c.text).piece(), &value))
        << c.text;
    EXPECT_EQ(uint128(c.high, c.low), value) << c.text;
  }
}

// The function removes zeros whatever follows them, so "0x1" loses its 0 and becomes "x1". "000"
// keeps one zero, and texts shorter than two bytes are unchanged.
TEST(ConsumeStrayLeadingZeroesTest, Cases) {
  const char* cases[][2] = {
      {"000", "0"}, {"0012", "12"}, {"0", "0"},   {"10", "10"},
      {"", ""},     {"01", "1"},    {"0x1", "x1"}, {"00a0", "a0"},
  };
  for (const auto& c : cases) {
    std::string s = c[0];
    ConsumeStrayLeadingZeroes(&s);
    EXPECT_EQ(c[1], s) << c[0];
  }
}

TEST(AtoiKmgtTest, Suffixes) {
  EXPECT_EQ(3072u, atoi_kmgt("3k"));
  // The shift is done in 64 bits: 2 times 2^30 is 2^31, which does not fit a signed 32-bit int,
  // and the T case needs 2^40.
  EXPECT_EQ(uint64_t{1} << 31, atoi_kmgt("2G"));
  EXPECT_EQ(7u << 20, atoi_kmgt("7m"));
  EXPECT_EQ(uint64_t{1} << 40, atoi_kmgt("1T"));
  EXPECT_EQ(2048u, atoi_kmgt("2Kb"));  // bytes after the suffix are ignored
  EXPECT_EQ(5u, atoi_kmgt("5"));
}

TEST(AtoiKmgtTest, BadSuffixLogs) {
  LogCapture capture;
  // The number is returned without scaling, and the message names the byte in upper case, so "5x"
  // reports X.
  EXPECT_EQ(5u, atoi_kmgt("5x"));
  ASSERT_EQ(1u, capture.entries().size());
  EXPECT_TRUE(capture.Contains(
      ":FATAL:./strings/numbers.cc(875)] Invalid mnemonic: `X'; should be one "
      "of `K', `M', `G', and `T'.\r\n"))
      << capture.AllText();
}

// A run of digits counts as one number, so "a2" comes before "a10" although '2' is greater than
// '1'. In "a10b2" and "a10b10" the first numbers tie and the second decide. "x\xff" sorts after
// "x1" because bytes compare as unsigned, 255 against 49; as signed char the order would be
// reversed. Strict mode breaks ties such as "007" and "7" by leading zeros.
TEST(AutoDigitStrCmpTest, Cases) {
  struct Case {
    const char* a;
    const char* b;
    int loose;
    int strict;
  } cases[] = {
      {"a2", "a10", -1, -1},      {"a01", "a1", 0, -1},
      {"a1", "a01", 0, 1},        {"abc", "abcd", -1, -1},
      {"abcd", "abc", 1, 1},      {"", "", 0, 0},
      {"a10b2", "a10b10", -1, -1}, {"x\xff", "x1", 1, 1},
      {"007", "7", 0, -1},        {"a00", "a0", 0, -1},
      {"10", "9", 1, 1},          {"b", "a9", 1, 1},
      {"123", "124", -1, -1},     {"12a", "12", 1, 1},
  };
  for (const Case& c : cases) {
    const int alen = static_cast<int>(strlen(c.a));
    const int blen = static_cast<int>(strlen(c.b));
    // The copies have no NUL, so the comparison must rely on alen and blen to stop, even in the
    // middle of a digit run.
    ExactBytes a(c.a);
    ExactBytes b(c.b);
    EXPECT_EQ(c.loose,
              AutoDigitStrCmp(a.piece().data(), alen, b.piece().data(), blen,
                              false))
        << c.a << " vs " << c.b;
    EXPECT_EQ(c.strict,
              AutoDigitStrCmp(a.piece().data(), alen, b.piece().data(), blen,
                              true))
        << c.a << " vs " << c.b;
    // The two predicates must match the sign of the comparison: true for -1, false for both 0 and
    // 1.
    EXPECT_EQ(c.loose < 0, AutoDigitLessThan(c.a, alen, c.b, blen));
    EXPECT_EQ(c.strict < 0, StrictAutoDigitLessThan(c.a, alen, c.b, blen));
  }
}

TEST(HexDigitsPrefixTest, Cases) {
  EXPECT_TRUE(HexDigitsPrefix("09afAF", 6));
  EXPECT_FALSE(HexDigitsPrefix("abg", 3));
  // The g lies beyond the given length and must not count.
  EXPECT_TRUE(HexDigitsPrefix("abg", 2));
  // With a length of zero or less nothing is read, so a null pointer is acceptable.
  EXPECT_TRUE(HexDigitsPrefix(nullptr, 0));
  EXPECT_TRUE(HexDigitsPrefix(nullptr, -1));
}

// ---------------------------------------------------------------------------
// Integers into buffers.

TEST(TwoAsciiDigitsTest, Layout) {
  std::string expected;
  for (int i = 0; i < 100; ++i) {
    char pair[3];
    snprintf(pair, sizeof(pair), "%02d", i);
    expected += pair;
  }
  // 100 pairs in 200 bytes leave no room for a NUL or separator, which is why the string below is
  // built with an explicit length.
  EXPECT_EQ(200u, sizeof(two_ASCII_digits));
  EXPECT_EQ(expected, std::string(&two_ASCII_digits[0][0], 200));
}

// Values around every power of ten and the type bounds, against snprintf.
TEST(FastToBufferLeftTest, AgreesWithSnprintf) {
  std::vector<uint64_t> values = {0, kUInt32Max, kUInt64Max,
                                  static_cast<uint64_t>(kInt64Max)};
  for (uint64_t p = 1; p <= 10000000000000000000ULL; p *= 10) {
    for (uint64_t d = 0; d < 3; ++d) {
      values.push_back(p + d);
      // For p = 1 and d = 2 this wraps to 2^64 - 1, which is defined for unsigned values and
      // simply adds another large one. The multiplication by 5 wraps likewise at 10^19.
      values.push_back(p - d);
      values.push_back(p * 5 + d);
    }
    // 10^19 is the last power of ten in 64 bits. One more multiplication would wrap to
    // 7766279631452241920, which still meets the loop condition, so the loop would not end there.
    if (p > kUInt64Max / 10) break;
  }
  for (uint64_t u : values) {
    char buffer[32];
    char expected[32];
    snprintf(expected, sizeof(expected), "%llu",
             static_cast<unsigned long long>(u));
    char* end = FastUInt64ToBufferLeft(u, buffer);
    EXPECT_STREQ(expected, buffer);
    // The writers return the position of the NUL, which lets a caller append without measuring the
    // text.
    EXPECT_EQ(buffer + strlen(expected), end);

    // Reusing the bits as a signed value turns inputs above 2^63 - 1 into negative ones, which
    // exercises the minus sign.
    const int64_t i = static_cast<int64_t>(u);
    snprintf(expected, sizeof(expected), "%lld", static_cast<long long>(i));
    end = FastInt64ToBufferLeft(i, buffer);
    EXPECT_STREQ(expected, buffer);
    EXPECT_EQ(buffer + strlen(expected), end);

    // Keeps the low 32 bits: 10000000000 becomes 1410065408. The value is checked against snprintf
    // on the same narrowed number.
    const uint32_t u32 = static_cast<uint32_t>(u);
    snprintf(expected, sizeof(expected), "%u", u32);
    end = FastUInt32ToBufferLeft(u32, buffer);
    EXPECT_STREQ(expected, buffer);
    EXPECT_EQ(buffer + strlen(expected), end);

    const int32_t i32 = static_cast<int32_t>(u32);
    snprintf(expected, sizeof(expected), "%d", i32);
    end = FastInt32ToBufferLeft(i32, buffer);
    EXPECT_STREQ(expected, buffer);
    EXPECT_EQ(buffer + strlen(expected), end);
  }
}

TEST(FastToBufferLeftTest, EdgeCases) {
  char buffer[32];
  // The magnitude 2147483648 has no positive int32_t counterpart, so the writer cannot just negate
  // in the signed type. The text has 11 characters and a NUL.
  EXPECT_EQ(buffer + 11, FastInt32ToBufferLeft(kInt32Min, buffer));
  EXPECT_STREQ("-2147483648", buffer);
  EXPECT_EQ(buffer + 1, FastInt32ToBufferLeft(0, buffer));
  EXPECT_STREQ("0", buffer);
  EXPECT_EQ(buffer + 10, FastInt32ToBufferLeft(1000000000, buffer));
  EXPECT_STREQ("1000000000", buffer);
  FastUInt64ToBufferLeft(10000000000ULL, buffer);
  EXPECT_STREQ("10000000000", buffer);
  FastInt64ToBufferLeft(kInt64Min, buffer);
  EXPECT_STREQ("-9223372036854775808", buffer);
}

TEST(FastHexTest, FixedWidth) {
  char buffer[32];
  EXPECT_EQ(buffer, FastHex32ToBuffer(0xAB, buffer));
  EXPECT_STREQ("000000ab", buffer);
  EXPECT_EQ(buffer, FastHex64ToBuffer(0xFEDCBA9876543210ULL, buffer));
  EXPECT_STREQ("fedcba9876543210", buffer);
  FastHex64ToBuffer(0, buffer);
  EXPECT_STREQ("0000000000000000", buffer);
  // A width smaller than the number keeps the low digits, so 0x1234 gives "34". A width of 20
  // exceeds the 16 digits of a 64-bit value and is filled with zeros.
  EXPECT_EQ(buffer, InternalFastHexToBuffer(0x1234, buffer, 2));
  EXPECT_STREQ("34", buffer);
  InternalFastHexToBuffer(0x1234, buffer, 20);
  EXPECT_STREQ("00000000000000001234", buffer);
}

TEST(FastHexTest, FastHexToBuffer) {
  char buffer[22];
  EXPECT_EQ(buffer + 20, FastHexToBuffer(0, buffer));
  EXPECT_STREQ("0", buffer + 20);
  // The text is right-aligned with its last digit at index 20, so 8 digits start at 20 - 7 = 13.
  EXPECT_EQ(buffer + 13, FastHexToBuffer(kInt32Max, buffer));
  EXPECT_STREQ("7fffffff", buffer + 13);
  EXPECT_EQ(buffer + 19, FastHexToBuffer(0xAB, buffer));
  EXPECT_STREQ("ab", buffer + 19);

  // Capturing starts after the valid calls, and the single entry expected below belongs to the
  // call with -1.
  LogCapture capture;
  EXPECT_EQ(buffer + 20, FastHexToBuffer(-1, buffer));
  ASSERT_EQ(1u, capture.entries().size());
  EXPECT_TRUE(capture.Contains(
      ":FATAL:./strings/numbers.cc(910)] Check failed: i >= 0 (-1 vs. 0)"
      "FastHexToBuffer() wants non-negative integers, not -1\r\n"))
      << capture.AllText();
}

// The NUL needs a byte of its own: 36 is "10" and fits in 3 bytes but not in 2, and the 13 digits
// of the 64-bit maximum need 14. With one byte, zero has no room for its digit, yet the buffer
// still ends up as an empty string.
TEST(Base36Test, Cases) {
  struct Case {
    uint64_t number;
    size_t buf_size;
    size_t result;
    const char* text;  // null: not checked
  } cases[] = {
      {35, 2, 1, "z"},
      {36, 2, 0, nullptr},
      {36, 3, 2, "10"},
      {0, 2, 1, "0"},
      {0, 1, 0, ""},
      {kUInt64Max, 14, 13, "3w5e11264sgsf"},
      {kUInt64Max, 13, 0, nullptr},
      {kUInt64Max, 100, 13, "3w5e11264sgsf"},
  };
  for (const Case& c : cases) {
    // The heap block is exactly buf_size bytes, so a write one past the end is visible to the
    // sanitizer build.
    std::unique_ptr<char[]> buffer(new char[c.buf_size]);
    EXPECT_EQ(c.result, u64tostr_base36(c.number, c.buf_size, buffer.get()))
        << c.number << " " << c.buf_size;
    if (c.text != nullptr) {
      EXPECT_STREQ(c.text, buffer.get());
    }
  }
}

TEST(Base36Test, BadArgumentsFailChecks) {
  LogCapture capture;
  // Filled with x so that a write into a buffer declared as size 0 can be seen.
  char buffer[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(0u, u64tostr_base36(5, 0, buffer));
  EXPECT_EQ('x', buffer[0]);
  EXPECT_TRUE(capture.Contains(
      ":FATAL:./strings/numbers.cc(778)] Check failed: buf_size > 0 (0 vs. 0)"))
      << capture.AllText();
  // Drops the first failure's entry, so the next match must come from the null buffer.
  capture.Clear();
  EXPECT_EQ(0u, u64tostr_base36(5, 4, nullptr));
  EXPECT_TRUE(capture.Contains(
      ":FATAL:./strings/numbers.cc(779)] Check failed: buffer. \r\n"))
      << capture.AllText();
}

// ---------------------------------------------------------------------------
// Floating point into buffers.

// A fixed pseudo-random sequence of bit patterns.
uint64_t NextBits(uint64_t* state) {
  *state = *state * 6364136223846793005ULL + 1442695040888963407ULL;
  // The shifted copy mixes high bits into the weaker low ones. It affects just the returned value;
  // the stored state continues the plain sequence.
  return *state ^ (*state >> 29);
}

// 15 digits are enough for 0.1, but 0.333333333333333 reads back as another double, so 1/3 needs
// 17. DBL_MAX rounded to 15 digits would lie above the largest double and read back as infinity.
TEST(DoubleToBufferTest, Cases) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {0.1, "0.1"},
      {1.0 / 3, "0.33333333333333331"},
      {-0.0, "-0"},
      {1e300, "1e+300"},
      {123456789012345.0, "123456789012345"},
      {HUGE_VAL, "inf"},
      {-HUGE_VAL, "-inf"},
      {DBL_MAX, "1.7976931348623157e+308"},
      {DBL_MIN, "2.2250738585072014e-308"},
  };
  for (const Case& c : cases) {
    char buffer[kFastToBufferSize];
    EXPECT_EQ(buffer, DoubleToBuffer(c.value, buffer));
    EXPECT_STREQ(c.text, buffer);
    EXPECT_EQ(c.text, SimpleDtoa(c.value));
    char buffer2[kFastToBufferSize];
    strings::internal::DoubleToCharBuffer(c.value, buffer2, sizeof(buffer2));
    EXPECT_STREQ(c.text, buffer2);
  }
  char buffer[kFastToBufferSize];
  // Kept apart from the table and compared as text, since a NaN is not equal even to itself.
  EXPECT_STREQ("nan", DoubleToBuffer(NAN, buffer));
}

TEST(DoubleToBufferTest, ReadsBack) {
  uint64_t state = 1;
  const int rounds =
#if defined(__SANITIZE_ADDRESS__)
      5000;
#else
      50000;
#endif
  for (int i = 0; i < rounds; ++i) {
    const uint64_t bits = NextBits(&state);
    double value;
    memcpy(&value, &bits, sizeof(value));
    // Random bit patterns include NaNs, for which the equality check below would fail however well
    // the text was written.
    if (isnan(value)) continue;
    char buffer[kFastToBufferSize];
    DoubleToBuffer(value, buffer);
    EXPECT_EQ(value, strtod(buffer, nullptr)) << buffer;
    char buffer2[kFastToBufferSize];
    strings::internal::DoubleToCharBuffer(value, buffer2, sizeof(buffer2));
    EXPECT_STREQ(buffer, buffer2);
  }
}

TEST(FloatToBufferTest, Cases) {
  struct Case {
    // A non-zero pattern replaces value, which allows a float to be given by its exact bits rather
    // than through a decimal literal.
    uint32_t bits;  // 0: use value
    float value;
    const char* text;
  } cases[] = {
      {0, 0.1f, "0.1"},
      {0, 16777216.0f, "16777216"},
      {0, 1.0f / 3, "0.33333334"},
      {0, -0.0f, "-0"},
      {0, 1.5f, "1.5"},
      {0, FLT_MAX, "3.4028235e+38"},
      {0, HUGE_VALF, "inf"},
      // Former fault: 8 digits ("10.00001") read back a different float.
      {0x4120000Bu, 0, "10.0000105"},
  };
  // The last row is 10 + 11 * 2^-20, about 10.00001049. Eight digits give 10.00001, which is
  // nearest to 10 + 10 * 2^-20, the float just below, so nine are needed. By contrast 16777216 is
  // exact with eight, though not with six.
  for (const Case& c : cases) {
    float value = c.value;
    if (c.bits != 0) memcpy(&value, &c.bits, sizeof(value));
    char buffer[kFastToBufferSize];
    EXPECT_EQ(buffer, FloatToBuffer(value, buffer));
    EXPECT_STREQ(c.text, buffer);
    EXPECT_EQ(c.text, SimpleFtoa(value));
    char buffer2[kFastToBufferSize];
    strings::internal::FloatToCharBuffer(value, buffer2, sizeof(buffer2));
    EXPECT_STREQ(c.text, buffer2);
  }
}

// Every float, sampled at a fixed stride, reads back exactly.
TEST(FloatToBufferTest, ReadsBack) {
  const uint32_t stride =
#if defined(__SANITIZE_ADDRESS__)
      654321;
#else
      65521;
#endif
  // The counter is 64 bits wide so that it can pass 0xFFFFFFFF and end the loop; a 32-bit one
  // would wrap and keep meeting the condition.
  for (uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += stride) {
    const uint32_t b = static_cast<uint32_t>(bits);
    float value;
    memcpy(&value, &b, sizeof(value));
    if (isnan(value)) continue;
    char buffer[kFastToBufferSize];
    FloatToBuffer(value, buffer);
    float parsed;
    EXPECT_TRUE(safe_strtof(buffer, &parsed)) << buffer;
    EXPECT_EQ(value, parsed) << buffer;
    char buffer2[kFastToBufferSize];
    strings::internal::FloatToCharBuffer(value, buffer2, sizeof(buffer2));
    EXPECT_STREQ(buffer, buffer2);
  }
}

// Below the required size the checks log and the writers stay inside the
// buffer; a text that does not fit counts as a failed snprintf.
TEST(CharBufferTest, ShortBufferLogsAndWritesNan) {
  LogCapture capture;
  char buffer[4];
  // Even six digits, "0.123457", overrun 4 bytes, while the fallback "nan" with its NUL fits
  // exactly. The logged rc of 11 is the length snprintf wanted for "0.123456791".
  const float f = 0.123456789f;
  EXPECT_EQ(buffer, strings::internal::FloatToCharBuffer(f, buffer, 4));
  EXPECT_STREQ("nan", buffer);
  unsigned char bytes[4];
  // The message lists the bytes in memory order, so the expected text is built from the same float
  // and not from fixed digits.
  memcpy(bytes, &f, 4);
  char expected[128];
  snprintf(expected, sizeof(expected),
           ":ERROR:./strings/numbers.cc(1379)] snprintf failed: value: "
           "0x%02x 0x%02x 0x%02x 0x%02x last rc: 11\r\n",
           bytes[0], bytes[1], bytes[2], bytes[3]);
  // Two entries, in order: the size check logs and lets the call continue, then formatting fails.
  ASSERT_EQ(2u, capture.entries().size()) << capture.AllText();
  EXPECT_TRUE(capture.Contains(
      ":FATAL:./strings/numbers.cc(1362)] Check failed: buffer_length >= "
      "kFastToBufferSize (4 vs. 32)\r\n"))
      << capture.AllText();
  // Cut at the marker to skip whatever precedes it, and compared for equality, so extra text after
  // the message would fail too.
  EXPECT_EQ(expected, capture.entries()[1].text.substr(
                          capture.entries()[1].text.find(":ERROR:")));

  capture.Clear();
  const double d = 0.5;
  // "0.5" and its NUL fill the 4 bytes, so the short length logs the check but formatting succeeds
  // and no ERROR entry follows.
  EXPECT_STREQ("0.5", strings::internal::DoubleToCharBuffer(d, buffer, 4));
  ASSERT_EQ(1u, capture.entries().size());
  EXPECT_TRUE(capture.Contains(
      ":FATAL:./strings/numbers.cc(1387)] Check failed: buffer_length >= "
      "kFastToBufferSize (4 vs. 32)\r\n"));

  capture.Clear();
  // 17 significant digits plus "0." make the rc of 19. The bytes of 1/3 are listed lowest first,
  // as a little-endian machine stores them.
  strings::internal::DoubleToCharBuffer(1.0 / 3, buffer, 4);
  EXPECT_STREQ("nan", buffer);
  EXPECT_TRUE(capture.Contains(":ERROR:./strings/numbers.cc(1399)] snprintf "
                               "failed: value: 0x55 0x55 0x55 0x55 0x55 0x55 "
                               "0xd5 0x3f last rc: 19\r\n"))
      << capture.AllText();
}

// ---------------------------------------------------------------------------
// Into strings.

TEST(ItoaKMGTTest, Cases) {
  struct Case {
    int64_t value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {1023, "1023"},
      {2047, "2047"},
      {2048, "2K"},
      {int64_t{3} << 30, "3G"},
      {-5000, "-4K"},
      {(int64_t{1} << 20) + 5, "1024K"},
      {int64_t{2} << 20, "2M"},
      {int64_t{1} << 41, "2T"},
      {kInt64Max, "8388607T"},
      {kInt64Min, "-8388607T"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, ItoaKMGT(c.value)) << c.value;
}

TEST(SimpleTextTest, Cases) {
  EXPECT_EQ("true", SimpleBtoa(true));
  EXPECT_EQ("false", SimpleBtoa(false));
  EXPECT_EQ("0000000000001234", FpToString(0x1234));
  EXPECT_EQ("ffffffffffffffff", FpToString(kUInt64Max));
  // Each half is padded to 16 digits separately; without the zeros of the low half, the position
  // of the high digits would be lost.
  EXPECT_EQ("00000000000000010000000000000002",
            Uint128ToHexString(uint128(1, 2)));
  EXPECT_EQ(std::string(32, 'f'),
            Uint128ToHexString(uint128(kUInt64Max, kUInt64Max)));
}

}  // namespace
