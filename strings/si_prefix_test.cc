// Tests of metric and binary prefix formatting, parsing and ordering.

#include "strings/si_prefix.h"

#include <math.h>
#include <stdlib.h>

#include <limits>
#include <string>

#include "gtest/gtest.h"

namespace strings {
namespace si_prefix {
namespace {

// Checks number formatting, parsing and ordering against exact texts, values and end positions.
// Formatting runs as a table through the three string formatters, then directly with other bases;
// very small values are checked by reading the printed text back with strtod. One letter table is
// walked in both directions, so writing and reading a prefix must agree on its exponent. The tests
// share only this constant, the two-byte sign expected in output; Greek mu and "u" are tested only
// as input.
const char kMicro[] = "\xC2\xB5";

TEST(SiPrefixTest, Formatting) {
  struct Case {
    double value;
    double floor;
    int precision;
    int kind;  // 0 decimal, 1 binary, 2 IEC binary
    std::string expected;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // Near the base, the step to the next prefix depends on precision: with one digit 999.995
  // becomes "1.0k" while 999.99 stays "1000.0"; with none, 999.95 becomes "1k" while 999.5 stays
  // "1000". A printed mantissa can therefore read 1000 without a prefix.
  const Case kCases[] = {
      {1500, 1, 1, 0, "1.5k"},
      {0.00002, 1, 0, 0, std::string("20") + kMicro},
      {-2.5e6, 1, 2, 0, "-2.50M"},
      {0, 1, 2, 0, "0.00"},
      {1e30, 1, 1, 0, "1.0e+30"},
      {1e-30, 1, 1, 0, "1.0e-30"},
      {-1e30, 1, 1, 0, "-1.0e+30"},
      // The guard is relative to the precision.
      {999.995, 1, 1, 0, "1.0k"},
      {999.99, 1, 1, 0, "1000.0"},
      {999.5, 1, 0, 0, "1000"},
      {999.95, 1, 0, 0, "1k"},
      {1, 1, 0, 0, "1"},
      {0.5, 1, 0, 0, "500m"},
      {1e24, 1, 0, 0, "1Y"},
      {1e-24, 1, 0, 0, "1y"},
      // A floor of 1000 keeps mantissas from 1000 upward.
      {1500, 1000, 1, 0, "1500.0"},
      {1536, 1, 1, 2, "1.5Ki"},
      {1536, 1, 1, 1, "1.5k"},
      {3 * 1048576.0, 1, 2, 2, "3.00Mi"},
      {-1536, 1, 1, 2, "-1.5Ki"},
      {1.0 / 1024, 1, 0, 2, "1mi"},
      // Beyond Yi: a power of two, the signed value.
      {ldexp(3.0, 100), 1, 1, 1, "3.0*2^100"},
      {-ldexp(3.0, 100), 1, 1, 2, "-3.0*2^100"},
      {ldexp(1.0, -100), 1, 1, 1, "1.0*2^-100"},
      {inf, 1, 1, 0, "inf"},
      {-inf, 1, 1, 1, "-inf"},
      {std::numeric_limits<double>::quiet_NaN(), 1, 1, 0, "nan"},
      // A floor that yields no exponent gives the plain value.
      {1500, 0, 1, 0, "1500.0"},
      {1500, -1, 1, 0, "1500.0"},
      {1500, std::numeric_limits<double>::quiet_NaN(), 1, 0, "1500.0"},
      {1e10, 1e-320, 1, 0, "10000000000.0"},
  };
  for (const Case& c : kCases) {
    std::string got;
    switch (c.kind) {
      case 0: got = ToDecimalStringFullySpecified(c.value, c.floor,
                                                   c.precision); break;
      case 1: got = ToBinaryStringFullySpecified(c.value, c.floor,
                                                  c.precision); break;
      default: got = ToIECBinaryStringFullySpecified(c.value, c.floor,
                                                      c.precision); break;
    }
    // A failed row does not stop the loop, so the inputs are streamed to tell which row it was.
    EXPECT_EQ(c.expected, got) << c.value << " " << c.floor << " "
                               << c.precision << " " << c.kind;
  }

  std::string mantissa;
  // 99 is no valid result here, so a call that leaves the exponent unwritten shows up.
  int exponent = 99;
  ToExponentAndMantissa(2e6, 1, 1, 1000, &mantissa, &exponent);
  EXPECT_EQ("2.0", mantissa);
  EXPECT_EQ(2, exponent);
  // The base need not be 1000 or 1024: 8 is 1 × 2^3, which gives mantissa "1" and exponent 3.
  ToExponentAndMantissa(8, 1, 0, 2, &mantissa, &exponent);
  EXPECT_EQ("1", mantissa);
  EXPECT_EQ(3, exponent);
  // A base with no exponents at all gives the plain value.
  ToExponentAndMantissa(8, 1, 0, 1, &mantissa, &exponent);
  EXPECT_EQ("8", mantissa);
  // The call before left 3 here, so 0 shows that the plain-value path writes the exponent too.
  EXPECT_EQ(0, exponent);
}

// Down to the smallest denormal, where 1000^e underflows or loses digits,
// the mantissa is finite, lies in [1, 1000) and times 10^(3e) gives back the
// value.
TEST(SiPrefixTest, DenormalsGiveFiniteMantissas) {
  const double kMin = std::numeric_limits<double>::denorm_min();
  // 5e-324 is held as the smallest denormal, about 4.94e-324. Its scale 10^-324 is 1000^-108,
  // which underflows to 0 in a double, so dividing by that power would give infinity.
  EXPECT_EQ("4.94e-324", ToDecimalStringFullySpecified(5e-324, 1, 2));
  // The nearest denormal to 1e-320 is about 9.9999e-321, so the mantissa 9.9999 rounds to "10.00"
  // while the power stays -321.
  EXPECT_EQ("10.00e-321", ToDecimalStringFullySpecified(1e-320, 1, 2));
  EXPECT_EQ("-4.94e-324", ToDecimalStringFullySpecified(-kMin, 1, 2));
  EXPECT_EQ("22.25e-309", ToDecimalStringFullySpecified(
                              std::numeric_limits<double>::min(), 1, 2));
  const double kValues[] = {kMin,     3 * kMin, 1e-323,   7.5e-322,
                            1e-320,   1e-318,   4.2e-312, 1e-310,
                            2.5e-308, 1e-307,   1e-300};
  for (double v : kValues) {
    const std::string text = ToDecimalStringFullySpecified(v, 1, 6);
    // Must stop the test on failure: without an "e", the substr below would take the whole text,
    // and m would be the value instead of the mantissa.
    ASSERT_NE(std::string::npos, text.find('e')) << text;
    const double m = strtod(text.substr(0, text.find('e')).c_str(), nullptr);
    EXPECT_TRUE(m >= 1 && m < 1000) << v << " " << text;
    // For the smallest values v * 1e-5 underflows to 0, so kMin adds room for one denormal step.
    EXPECT_NEAR(v, strtod(text.c_str(), nullptr), v * 1e-5 + kMin) << text;
  }
}

TEST(SiPrefixTest, Prefixes) {
  EXPECT_EQ("", ExponentToPrefix(0, true));
  EXPECT_EQ("", ExponentToPrefix(0, false));
  EXPECT_EQ("", ExponentToPrefix(9, false));
  EXPECT_EQ("", ExponentToPrefix(-9, true));
  EXPECT_EQ(kMicro, ExponentToPrefix(-2, false));
  EXPECT_EQ(std::string(kMicro) + "i", ExponentToPrefix(-2, true));
  EXPECT_EQ("k", ExponentToPrefix(1, false));
  EXPECT_EQ("Ki", ExponentToPrefix(1, true));
  EXPECT_EQ("Mi", ExponentToPrefix(2, true));
  const char* const kLetters[] = {"y", "z", "a", "f", "p", "n", nullptr, "m",
                                  nullptr, "k", "M", "G", "T", "P", "E", "Z",
                                  "Y"};
  for (int e = -8; e <= 8; ++e) {
    // The gaps are -2, whose sign is checked apart from this table, and 0, which has no prefix; a
    // null pointer must not reach the string comparison.
    if (kLetters[e + 8] == nullptr) continue;
    EXPECT_EQ(kLetters[e + 8], ExponentToPrefix(e, false)) << e;
    int back = 99;
    EXPECT_TRUE(PrefixToExponent(kLetters[e + 8], &back));
    EXPECT_EQ(e, back);
  }
  int e = 99;
  EXPECT_TRUE(PrefixToExponent("\xCE\xBC", &e));
  EXPECT_EQ(-2, e);
  // Reset because the mu case left -2, the very value expected next.
  e = 99;
  EXPECT_TRUE(PrefixToExponent("u", &e));
  EXPECT_EQ(-2, e);
  EXPECT_TRUE(PrefixToExponent("K", &e));
  EXPECT_EQ(1, e);
  e = 99;
  EXPECT_FALSE(PrefixToExponent("q", &e));
  EXPECT_FALSE(PrefixToExponent("", &e));
  EXPECT_FALSE(PrefixToExponent("\xC2", &e));
  EXPECT_FALSE(PrefixToExponent(nullptr, &e));
  // Still 99 after four failed calls: a failure must leave the output alone.
  EXPECT_EQ(99, e);

  EXPECT_EQ(1.0, ExponentToMultiplier(0, false));
  EXPECT_EQ(1e9, ExponentToMultiplier(3, false));
  EXPECT_EQ(1073741824.0, ExponentToMultiplier(3, true));
  EXPECT_EQ(1.0 / 1048576, ExponentToMultiplier(-2, true));
  // 1/1000 has no exact double, so this one allows rounding; the powers of 1024 above are exact.
  EXPECT_DOUBLE_EQ(1e-6, ExponentToMultiplier(-2, false));
}

TEST(SiPrefixTest, Parsing) {
  const char* end = nullptr;
  const char* text = "1.5k";
  EXPECT_EQ(1500, ParseDouble(text, &end));
  EXPECT_EQ(text + 4, end);
  text = "2Ki";
  EXPECT_EQ(2048, ParseDouble(text, &end));
  EXPECT_EQ(text + 3, end);
  EXPECT_EQ(3, ParseDouble("3", nullptr));
  // The "i" changes neither the factor nor the end: 2 × 1000, stopping after "K".
  EXPECT_EQ(2000, ParseDecimalDouble(text, &end));
  EXPECT_EQ(text + 2, end);  // on the i
  EXPECT_EQ(1024, ParseBinaryDouble("1k", &end));
  EXPECT_EQ(2048, ParseBinaryDouble(text, &end));
  EXPECT_EQ(text + 3, end);
  EXPECT_DOUBLE_EQ(0.005, ParseDouble("5m", nullptr));
  EXPECT_DOUBLE_EQ(-2.5e6, ParseDouble("-2.5M rest", nullptr));

  double value = 0;
  int exponent = 99;
  // Starts as true so that the false below proves Parse writes it even when no "i" follows.
  bool binary = true;
  text = "5\xC2\xB5";
  Parse(text, &value, &exponent, &binary, &end);
  EXPECT_EQ(5, value);
  EXPECT_EQ(-2, exponent);
  EXPECT_FALSE(binary);
  EXPECT_EQ(text + 3, end);
  text = "5\xCE\xBCi";
  Parse(text, &value, &exponent, &binary, &end);
  EXPECT_EQ(-2, exponent);
  EXPECT_TRUE(binary);
  EXPECT_EQ(text + 4, end);
  text = "5q";
  Parse(text, &value, &exponent, &binary, &end);
  EXPECT_EQ(5, value);
  EXPECT_EQ(0, exponent);
  // An unknown letter is not consumed, so the end stays on "q".
  EXPECT_EQ(text + 1, end);
  // A lone lead byte of the micro sign is no prefix.
  text = "5\xC2";
  Parse(text, &value, &exponent, &binary, &end);
  EXPECT_EQ(0, exponent);
  EXPECT_EQ(text + 1, end);
  // Round trip of a formatted text.
  EXPECT_DOUBLE_EQ(2.5e-5,
                   ParseDouble(ToDecimalStringFullySpecified(2.5e-5, 1, 1)
                                   .c_str(),
                               nullptr));
}

TEST(SiPrefixTest, LessThan) {
  // Byte order alone would put "1k" before "999"; the numbers 1000 and 999 decide.
  EXPECT_FALSE(LessThan("1k", "999"));
  EXPECT_TRUE(LessThan("999", "1k"));
  EXPECT_FALSE(LessThan("1k", "1000"));
  // Equal numbers order by the text after the number.
  EXPECT_TRUE(LessThan("1000", "1k"));
  // Both numbers are 1024, so the remaining text decides.
  EXPECT_TRUE(LessThan("1Ki", "1024x"));
  // Equal texts are not less than each other, as a strict ordering for sorting requires.
  EXPECT_FALSE(LessThan("1k", "1k"));
  EXPECT_TRUE(LessThan("1m", "1"));
}

}  // namespace
}  // namespace si_prefix
}  // namespace strings
