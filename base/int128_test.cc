/*
 * Checks the unsigned 128-bit type against hand-worked values and against the compiler's own
 * 128-bit arithmetic. ToRef and FromRef carry operands between the two representations, while Str
 * gives the printed form for the printing checks and the failure messages. Fixed cases cover
 * carries, shift limits and division edge cases; a seeded random loop then compares the operators
 * over mixed magnitudes. The division-by-zero test relies on a FATAL log line returning to its
 * caller, and it clears its capture between the two operators.
 */
#include "base/int128.h"

#include <stdint.h>

#include <random>
#include <sstream>
#include <string>

#include "gtest/gtest.h"
#include "testing/log_capture.h"

namespace {

// The compiler's own 128-bit type serves as the reference in these tests.
typedef unsigned __int128 Ref;

Ref ToRef(const uint128& v) {
  // The high half must be widened before the shift, because shifting a 64-bit value by 64 is
  // undefined.
  return (static_cast<Ref>(Uint128High64(v)) << 64) | Uint128Low64(v);
}
uint128 FromRef(Ref r) {
  // The narrowing cast drops the upper 64 bits, so the low half needs no mask.
  return uint128(static_cast<uint64_t>(r >> 64), static_cast<uint64_t>(r));
}

std::string Str(const uint128& v) {
  std::ostringstream os;
  os << v;
  return os.str();
}

const uint64_t kMax64 = ~uint64_t{0};

TEST(Uint128Test, ConstructionAndHalves) {
  EXPECT_EQ(0u, Uint128Low64(uint128()));
  EXPECT_EQ(0u, Uint128High64(uint128()));
  const uint128 v(7, 9);
  EXPECT_EQ(7u, Uint128High64(v));
  EXPECT_EQ(9u, Uint128Low64(v));
  EXPECT_EQ(uint128(0, 5), uint128(5));
  EXPECT_EQ(uint128(0, kMax64), uint128(kMax64));
  // An unsigned source is not sign-extended: its top bit is set, yet the high half stays 0.
  EXPECT_EQ(uint128(0, 0xFFFFFFFFu), uint128(uint32_t{0xFFFFFFFFu}));
  // Negative integers convert as to any unsigned type.
  EXPECT_EQ(uint128(kMax64, kMax64), uint128(-1));
  // -2 becomes 2^128 - 2, so only the lowest bit of the low half is clear.
  EXPECT_EQ(uint128(kMax64, kMax64 - 1), uint128(int64_t{-2}));
}

TEST(Uint128Test, ComparisonHighHalfFirst) {
  // The smaller value has the larger low half, so comparing low halves first would fail here.
  EXPECT_LT(uint128(0, kMax64), uint128(1, 0));
  EXPECT_GT(uint128(1, 0), uint128(0, kMax64));
  EXPECT_LT(uint128(1, 2), uint128(1, 3));
  EXPECT_LE(uint128(1, 3), uint128(1, 3));
  EXPECT_GE(uint128(2, 0), uint128(1, kMax64));
  EXPECT_NE(uint128(1, 0), uint128(0, 1));
  EXPECT_FALSE(uint128(1, 0) < uint128(0, 5));
}

TEST(Uint128Test, CarriesAndBorrowsBetweenHalves) {
  // The low sum wraps to 0, which is less than the old low half; that is how the addition detects
  // its carry.
  EXPECT_EQ(uint128(1, 0), uint128(0, kMax64) + 1);
  EXPECT_EQ(uint128(0, kMax64), uint128(1, 0) - 1);
  EXPECT_EQ(uint128(0), uint128(kMax64, kMax64) + 1);   // wraps
  EXPECT_EQ(uint128(kMax64, kMax64), uint128(0) - 1);   // wraps
  EXPECT_EQ(uint128(kMax64, kMax64), -uint128(1));
  uint128 v(0, kMax64);
  // Postfix returns the value before the carry into the high half; the prefix decrement below
  // borrows it back and returns the new value.
  EXPECT_EQ(uint128(0, kMax64), v++);
  EXPECT_EQ(uint128(1, 0), v);
  EXPECT_EQ(uint128(0, kMax64), --v);
  // The upper 32-bit piece of 2^63 is 2^31; times 2 it gives 2^32, whose upper part becomes the 1
  // in the high half.
  EXPECT_EQ(uint128(1, 0), uint128(0, 1ull << 63) * 2);
}

TEST(Uint128Test, Shifts) {
  // Each row gives the results of shifting one value both ways by the same amount. From 64 on, one
  // half moves into the other: for 68, 0x34 << 4 puts 0x340 in the high half, and 0x12 >> 4 puts 1
  // in the low half.
  struct Case {
    uint128 value;
    int amount;
    uint128 left;
    uint128 right;
  } cases[] = {
      {uint128(1, 1), 0, uint128(1, 1), uint128(1, 1)},
      {uint128(0, 1ull << 63), 1, uint128(1, 0), uint128(0, 1ull << 62)},
      {uint128(1, 0), 1, uint128(2, 0), uint128(0, 1ull << 63)},
      {uint128(0, 3), 64, uint128(3, 0), uint128(0)},
      {uint128(3, 0), 64, uint128(0), uint128(0, 3)},
      {uint128(0, 1), 127, uint128(1ull << 63, 0), uint128(0)},
      {uint128(1ull << 63, 0), 127, uint128(0), uint128(1)},
      {uint128(0x12, 0x34), 68, uint128(0x340, 0), uint128(0, 1)},
      // Out-of-range amounts shift everything out.
      {uint128(kMax64, kMax64), 128, uint128(0), uint128(0)},
      {uint128(kMax64, kMax64), 1000, uint128(0), uint128(0)},
      {uint128(kMax64, kMax64), -1, uint128(0), uint128(0)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.left, c.value << c.amount) << Str(c.value) << " " << c.amount;
    EXPECT_EQ(c.right, c.value >> c.amount) << Str(c.value) << " " << c.amount;
  }
}

TEST(Uint128Test, BitwiseOperators) {
  const uint128 a(0xF0F0, 0xFF00), b(0x0FF0, 0x0FF0);
  EXPECT_EQ(uint128(0x00F0, 0x0F00), a & b);
  EXPECT_EQ(uint128(0xFFF0, 0xFFF0), a | b);
  EXPECT_EQ(uint128(0xFF00, 0xF0F0), a ^ b);
  EXPECT_EQ(uint128(~uint64_t{0xF0F0}, ~uint64_t{0xFF00}), ~a);
  EXPECT_TRUE(!uint128(0));
  // Only the high half is set, so testing the low half alone would wrongly report zero.
  EXPECT_FALSE(!uint128(1, 0));
}

TEST(Uint128Test, DivisionAndRemainder) {
  const uint128 two127 = uint128(1) << 127;
  const uint128 two64(1, 0);
  // 2^127 leaves remainder 2 on division by 3, because 2 is -1 modulo 3 and 127 is odd. The first
  // row takes its expected quotient from this class's own division, the second from the compiler's
  // type.
  struct Case {
    uint128 dividend;
    uint128 divisor;
    uint128 quotient;
    uint128 remainder;
  } cases[] = {
      {two127, 3, (two127 - 2) / 3, 2},
      {two127, 3, FromRef((static_cast<Ref>(1) << 127) / 3), 2},
      {two64 + 5, two64, 1, 5},
      {uint128(9, 9), uint128(9, 9), 1, 0},           // equal
      {uint128(9, 8), uint128(9, 9), 0, uint128(9, 8)},  // smaller
      {0, 7, 0, 0},
      {100, 1, 100, 0},
      {uint128(kMax64, kMax64), uint128(kMax64, kMax64) - 1, 1, 1},
      {uint128(kMax64, kMax64), 10, FromRef(~static_cast<Ref>(0) / 10), 5},
      {uint128(kMax64, kMax64), two64, kMax64, kMax64},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.quotient, c.dividend / c.divisor)
        << Str(c.dividend) << " / " << Str(c.divisor);
    EXPECT_EQ(c.remainder, c.dividend % c.divisor)
        << Str(c.dividend) << " % " << Str(c.divisor);
    // The compound forms overwrite their left operand, so each needs its own copy of the dividend.
    uint128 q = c.dividend, r = c.dividend;
    q /= c.divisor;
    r %= c.divisor;
    EXPECT_EQ(c.quotient, q);
    EXPECT_EQ(c.remainder, r);
    // Both at once, as the operators get them.
    uint128 both_q, both_r;
    uint128::DivModImpl(c.dividend, c.divisor, &both_q, &both_r);
    EXPECT_EQ(c.quotient, both_q);
    EXPECT_EQ(c.remainder, both_r);
  }
}

// Random operands of mixed magnitudes against the compiler's type.
TEST(Uint128Test, ArithmeticMatchesReference) {
  // The fixed seed repeats the same sequence on each run, so a failing round can be reproduced.
  std::mt19937_64 rng(12345);
  auto random_value = [&rng]() {
    // Keep 0 to 128 of the bits, so small and large values both occur.
    const int bits = static_cast<int>(rng() % 129);
    const uint128 v(rng(), rng());
    // The mask keeps the low bits: 3 gives 8 - 1 = 7, and 0 gives 1 - 1 = 0, so zero operands do
    // occur.
    return bits == 128 ? v : (v & ((uint128(1) << bits) - 1));
  };
#if defined(__SANITIZE_ADDRESS__)
  const int kRounds = 5000;
#else
  const int kRounds = 50000;
#endif
  for (int i = 0; i < kRounds; ++i) {
    const uint128 a = random_value(), b = random_value();
    const Ref ra = ToRef(a), rb = ToRef(b);
    // Both types wrap modulo 2^128, so overflowing sums and products and negative differences need
    // no filtering.
    ASSERT_EQ(FromRef(ra + rb), a + b) << Str(a) << " + " << Str(b);
    ASSERT_EQ(FromRef(ra - rb), a - b) << Str(a) << " - " << Str(b);
    ASSERT_EQ(FromRef(ra * rb), a * b) << Str(a) << " * " << Str(b);
    ASSERT_EQ(ra < rb, a < b) << Str(a) << " < " << Str(b);
    // Amounts stay in 0..127 because shifting the built-in type by its full width is undefined.
    const int shift = static_cast<int>(rng() % 128);
    ASSERT_EQ(FromRef(ra << shift), a << shift) << Str(a) << " << " << shift;
    ASSERT_EQ(FromRef(ra >> shift), a >> shift) << Str(a) << " >> " << shift;
    // Dividing the built-in type by zero is undefined, so zero divisors are skipped here and have
    // a test of their own.
    if (rb != 0) {
      ASSERT_EQ(FromRef(ra / rb), a / b) << Str(a) << " / " << Str(b);
      ASSERT_EQ(FromRef(ra % rb), a % b) << Str(a) << " % " << Str(b);
    }
  }
}

TEST(Uint128Test, DivisionByZeroLogsAndReturnsDividend) {
  testing_support::LogCapture capture;
  const uint128 dividend(1, 5);
  EXPECT_EQ(uint128(0), dividend / 0);
  ASSERT_EQ(1u, capture.entries().size());
  const std::string& text = capture.entries()[0].text;
  EXPECT_EQ(6, capture.entries()[0].priority);
  EXPECT_NE(std::string::npos,
            text.find(":FATAL:./base/int128.cc(57)] Division or mod by zero: "
                      "dividend.hi=1, lo=5\r\n"))
      << text;

  // Dropping the division's entry makes the count below belong to the remainder operator alone.
  capture.Clear();
  EXPECT_EQ(dividend, dividend % 0);
  ASSERT_EQ(1u, capture.entries().size());
  EXPECT_TRUE(capture.Contains("Division or mod by zero: dividend.hi=1, lo=5"))
      << capture.AllText();
}

TEST(Uint128Test, HighestSetBit) {
  // 0 and 1 give the same index, so a caller must rule out zero first, as DivModImpl does before
  // it computes its shift.
  EXPECT_EQ(0, Uint128HighestSetBit(0));
  EXPECT_EQ(0, Uint128HighestSetBit(1));
  EXPECT_EQ(64, Uint128HighestSetBit(uint128(1, 0)));
  EXPECT_EQ(127, Uint128HighestSetBit(uint128(kMax64, kMax64)));
  // Every bit alone, and with every lower bit set below it.
  for (int bit = 0; bit < 128; ++bit) {
    const uint128 one = uint128(1) << bit;
    EXPECT_EQ(bit, Uint128HighestSetBit(one)) << bit;
    // Subtracting 1 sets every bit below the chosen one, and none of them may change the answer.
    EXPECT_EQ(bit, Uint128HighestSetBit(one | (one - 1))) << bit;
  }
}

TEST(Uint128Test, Printing) {
  EXPECT_EQ("0::5", Str(5));
  // The halves are printed separately, so 2^64 reads as 1::0 and not as one decimal number.
  EXPECT_EQ("1::0", Str(uint128(1, 0)));
  EXPECT_EQ("18446744073709551615::18446744073709551615",
            Str(uint128(kMax64, kMax64)));
  // The stream's format applies to both halves.
  std::ostringstream os;
  os << std::hex << uint128(0xab, 0xcd);
  EXPECT_EQ("ab::cd", os.str());
}

}  // namespace
