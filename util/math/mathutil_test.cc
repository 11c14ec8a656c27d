// Tests of the math utilities: limits, polynomial roots, gcd, the
// logarithmic helpers, shard matching and the fast log2/exp2 tables.

#include "util/math/mathutil.h"

#include <math.h>

#include <algorithm>
#include <vector>

#include "gtest/gtest.h"
#include "testing/log_capture.h"
#include "util/math/fastmath.h"
#include "util/math/mathlimits.h"

namespace {

TEST(MathLimitsTest, FloatingTypes) {
  // The expected values are the powers of two 2^-18 and 2^-47, which the types hold exactly, so
  // equality needs no tolerance.
  EXPECT_EQ(3.814697265625e-06f, MathLimits<float>::kStdError);
  EXPECT_EQ(7.105427357601002e-15, MathLimits<double>::kStdError);
  EXPECT_EQ(6, MathLimits<float>::kPrecisionDigits);
  EXPECT_EQ(15, MathLimits<double>::kPrecisionDigits);
  EXPECT_EQ(38, MathLimits<float>::kMax10Exp);
  EXPECT_EQ(-37, MathLimits<float>::kMin10Exp);
  EXPECT_EQ(308, MathLimits<double>::kMax10Exp);
  EXPECT_EQ(-307, MathLimits<double>::kMin10Exp);
  // For floating types kMin is the most negative finite value, unlike std::numeric_limits::min();
  // the smallest positive normal value is kPosMin.
  EXPECT_EQ(-MathLimits<double>::kMax, MathLimits<double>::kMin);
  EXPECT_EQ(MathLimits<double>::kMin, MathLimits<double>::kNegMax);
  EXPECT_EQ(-MathLimits<float>::kPosMin, MathLimits<float>::kNegMin);
  EXPECT_EQ(1.1754943508222875e-38f, MathLimits<float>::kPosMin);
  EXPECT_TRUE(isinf(MathLimits<double>::kPosInf));
  // NaN compares unequal even to itself, so EXPECT_EQ could not test it.
  EXPECT_TRUE(isnan(MathLimits<float>::kNaN));
  EXPECT_FALSE(MathLimits<double>::kIsInteger);
  EXPECT_TRUE(MathLimits<double>::kIsSigned);
  // long double carries the double's values.
  EXPECT_EQ(static_cast<long double>(MathLimits<double>::kMax),
            MathLimits<long double>::kMax);
  EXPECT_EQ(static_cast<long double>(MathLimits<double>::kEpsilon),
            MathLimits<long double>::kEpsilon);
}

TEST(MathLimitsTest, IntegerTypes) {
  // The expected value is the largest power of ten the type can hold: 127 has room for 100 but not
  // for 1000.
  EXPECT_EQ(2, MathLimits<signed char>::kMax10Exp);
  EXPECT_EQ(4, MathLimits<short>::kMax10Exp);
  EXPECT_EQ(9, MathLimits<int>::kMax10Exp);
  EXPECT_EQ(18, MathLimits<long long>::kMax10Exp);
  EXPECT_EQ(2, MathLimits<unsigned char>::kMax10Exp);
  EXPECT_EQ(4, MathLimits<unsigned short>::kMax10Exp);
  EXPECT_EQ(9, MathLimits<unsigned int>::kMax10Exp);
  // One more than for the signed type, because 10^19 lies between the signed maximum of about
  // 9.2e18 and the unsigned one of about 1.8e19.
  EXPECT_EQ(19, MathLimits<unsigned long long>::kMax10Exp);
  EXPECT_EQ(-128, MathLimits<signed char>::kMin);
  EXPECT_EQ(-128, MathLimits<signed char>::kNegMax);
  // kNegMin is the negative value nearest zero, while kNegMax, checked just above, is the one
  // farthest from it.
  EXPECT_EQ(-1, MathLimits<int>::kNegMin);
  EXPECT_EQ(1, MathLimits<unsigned>::kPosMin);
  EXPECT_EQ(1, MathLimits<int>::kEpsilon);
  EXPECT_EQ(0, MathLimits<int>::kStdError);
  EXPECT_EQ(0, MathLimits<int>::kMin10Exp);
  EXPECT_TRUE(MathLimits<unsigned>::kIsInteger);
  EXPECT_FALSE(MathLimits<unsigned>::kIsSigned);
  EXPECT_TRUE(MathLimits<short>::kIsSigned);
}

TEST(MathUtilTest, QuadraticRoots) {
  struct Case {
    long double a, b, c;
    int count;
    long double r1, r2;
  } cases[] = {
      {1, -3, 2, 2, 2, 1},
      {1, 2, 1, 1, -1, -1},
      {1, 0, 1, 0, 0, 0},
      {2, 0, -8, 2, -2, 2},
      {0, 2, -4, 2, 2, INFINITY},  // degenerate: linear
      {0, 0, 0, 1, 0, 0},
      {0, 0, 5, 0, 0, 0},
  };
  // The roots are compared unsorted, so the table also fixes their order. For 2x^2 - 8, b = 0
  // takes the positive sign, q = -4, and -2 comes before 2.
  for (const Case& c : cases) {
    long double r1 = 0, r2 = 0;
    const int n = MathUtil::RealRootsForQuadratic(c.a, c.b, c.c, &r1, &r2);
    EXPECT_EQ(c.count, n) << c.a << " " << c.b << " " << c.c;
    // With no real roots the function leaves r1 and r2 alone, so there is nothing to compare.
    if (n > 0) {
      EXPECT_NEAR(static_cast<double>(c.r1), static_cast<double>(r1), 1e-12);
      // The difference of two infinities is NaN, so this root is tested by kind and not by
      // distance.
      if (isinf(c.r2)) {
        EXPECT_TRUE(isinf(r2));
      } else {
        EXPECT_NEAR(static_cast<double>(c.r2), static_cast<double>(r2), 1e-12);
      }
    }
  }
}

TEST(MathUtilTest, CubicRoots) {
  long double r[3];
  EXPECT_TRUE(MathUtil::RealRootsForCubic(-6, 11, -6, &r[0], &r[1], &r[2]));
  // The trigonometric branch delivers these roots as 1, 3, 2.
  std::sort(r, r + 3);
  EXPECT_NEAR(1.0, static_cast<double>(r[0]), 1e-9);
  EXPECT_NEAR(2.0, static_cast<double>(r[1]), 1e-9);
  EXPECT_NEAR(3.0, static_cast<double>(r[2]), 1e-9);
  // x^3 - 1: one real root.
  EXPECT_FALSE(MathUtil::RealRootsForCubic(0, 0, -1, &r[0], &r[1], &r[2]));
  // Only r[0] is checked: after a false result the other two slots still hold roots of the
  // previous cubic.
  EXPECT_NEAR(1.0, static_cast<double>(r[0]), 1e-12);
  // (x - 2)^3: R = 0 and Q = 0, a triple root.
  EXPECT_TRUE(MathUtil::RealRootsForCubic(-6, 12, -8, &r[0], &r[1], &r[2]));
  EXPECT_NEAR(2.0, static_cast<double>(r[0]), 1e-12);
  EXPECT_NEAR(2.0, static_cast<double>(r[2]), 1e-12);
  // R = 0 with Q < 0: one real root -a/3 and a complex pair, not three.
  struct Case {
    long double a, b, c;
    double root;
  } one_real[] = {
      {0, 1, 0, 0},     // x^3 + x
      {-3, 4, -2, 1},   // (x - 1)(x^2 - 2x + 2)
      {6, 13, 10, -2},  // (x + 2)(x^2 + 4x + 5)
  };
  for (const Case& c : one_real) {
    // The sentinel makes an unwritten r[0] fail. A leftover or zeroed slot could pass by chance,
    // as the root of x^3 + x is 0.
    r[0] = r[1] = r[2] = 99;
    EXPECT_FALSE(
        MathUtil::RealRootsForCubic(c.a, c.b, c.c, &r[0], &r[1], &r[2]))
        << c.a << " " << c.b << " " << c.c;
    EXPECT_NEAR(c.root, static_cast<double>(r[0]), 1e-12);
  }
}

TEST(MathUtilTest, QuarticRoots) {
  struct Case {
    long double a, b, c, d;
    std::vector<double> roots;  // sorted
  } cases[] = {
      {-10, 35, -50, 24, {1, 2, 3, 4}},
      {0, -5, 0, 4, {-2, -1, 1, 2}},
      {-2, -13, 14, 24, {-3, -1, 2, 4}},
      {0, 0, 0, -1, {-1, 1}},
      {0, 0, 0, 1, {}},
      // The depressed form has no constant term: y = 0 is a root too.
      {0, 0, -1, 0, {0, 1}},
      {0, -1, 0, 0, {-1, 0, 0, 1}},
      // y^3 + y has the one real root 0: x^4 + x^2 has 0 twice, no more.
      {0, 1, 0, 0, {0, 0}},
  };
  // For x^4 - 1, p = q = 0 and r = -1 give z = 0 and u = 1. The factor y^2 - 1 yields -1 and 1,
  // and y^2 + 1 yields nothing.
  for (const Case& c : cases) {
    // Four slots are enough: the function stores either 0 plus up to three cubic roots, or up to
    // two roots from each of two quadratics.
    long double roots[4];
    const int n = MathUtil::RealRootsForQuartic(c.a, c.b, c.c, c.d, roots);
    // This has to be an ASSERT, since a larger n would make the loop below index past the end of
    // c.roots.
    ASSERT_EQ(static_cast<int>(c.roots.size()), n)
        << c.a << " " << c.b << " " << c.c << " " << c.d;
    // Only the first n slots have been written, so only those are copied.
    std::vector<double> got(roots, roots + n);
    std::sort(got.begin(), got.end());
    for (int i = 0; i < n; ++i) EXPECT_NEAR(c.roots[i], got[i], 1e-6) << i;
  }
}

TEST(MathUtilTest, ExtendedGCD) {
  struct Case {
    unsigned a, b, g;
  } cases[] = {{240, 46, 2}, {46, 240, 2}, {17, 5, 1}, {0, 9, 9}, {9, 0, 9},
               {4000000000u, 3999999999u, 1}, {1u << 31, 1u << 20, 1u << 20}};
  for (const Case& c : cases) {
    int x = 0, y = 0;
    EXPECT_EQ(c.g, MathUtil::ExtendedGCD(c.a, c.b, &x, &y));
    // The products are formed in 64 bits. In unsigned arithmetic a negative coefficient would
    // wrap; for 4000000000 and 3999999999 the coefficients are 1 and -1.
    EXPECT_EQ(static_cast<int64_t>(c.g),
              static_cast<int64_t>(c.a) * x + static_cast<int64_t>(c.b) * y)
        << c.a << " " << c.b;
  }
  int x = 0, y = 0;
  MathUtil::ExtendedGCD(240, 46, &x, &y);
  // Coefficients are not unique: 14 and -73 also give 2. These checks pin the pair that the loop
  // produces, through the quotients 5, 4, 1, 1, 2.
  EXPECT_EQ(-9, x);
  EXPECT_EQ(47, y);
}

TEST(MathUtilTest, LogarithmicHelpers) {
  EXPECT_NEAR(log(10.0), MathUtil::LogCombinations(5, 2), 1e-12);
  // k = 3 exceeds 5 / 2 and is folded to 2, so this takes the same path as the line above.
  EXPECT_NEAR(log(10.0), MathUtil::LogCombinations(5, 3), 1e-12);
  // With k = 0 the summing loop never runs, so the result is exactly zero.
  EXPECT_EQ(0.0, MathUtil::LogCombinations(7, 0));
  // 40 choose 20 = 137846528820, through Stirling's form.
  EXPECT_NEAR(log(137846528820.0), MathUtil::LogCombinations(40, 20), 1e-6);
  // k = 20 is above the limit of 15, so the result must be the Stirling form itself and not the
  // sum of logarithms.
  EXPECT_EQ(MathUtil::Stirling(40) - 2 * MathUtil::Stirling(20),
            MathUtil::LogCombinations(40, 20));
  // lgamma(51) is ln(50!), the quantity that Stirling(50) approximates.
  EXPECT_NEAR(lgamma(51.0), MathUtil::Stirling(50), 1e-9);

  double error = 0;
  EXPECT_NEAR(1.0 + 0.5 + 1.0 / 3 + 0.25, MathUtil::Harmonic(4, &error), 1e-4);
  // At n = 4 the term is 1 / (256 * 4^4), a power of two, so it can be compared exactly.
  EXPECT_EQ(1 / (256.0 * 256), error);
  double h = 0;
  for (int i = 1; i <= 1000; ++i) h += 1.0 / i;
  EXPECT_NEAR(h, MathUtil::Harmonic(1000, &error), 1e-12);
}

TEST(MathUtilTest, FailedChecksAreLogged) {
  testing_support::LogCapture log;
  MathUtil::LogCombinations(3, 5);
  // The number in parentheses is the literal given to the check in mathutil.cc, not the check's
  // position in that file, so the two must be changed together.
  EXPECT_TRUE(log.Contains("./util/math/mathutil.cc(269)] Check failed: n >= k (3 vs. 5)"))
      << log.AllText();
  // n >= k holds here, as 0 >= -1, but the other two checks fail. Both messages appear because the
  // first failure does not end the call.
  MathUtil::LogCombinations(0, -1);
  EXPECT_TRUE(log.Contains("mathutil.cc(270)] Check failed: n > 0 (0 vs. 0)"));
  EXPECT_TRUE(log.Contains("mathutil.cc(271)] Check failed: k >= 0 (-1 vs. 0)"));
  double error;
  MathUtil::Harmonic(0, &error);
  EXPECT_TRUE(log.Contains("mathutil.cc(240)] Check failed: n > 0 (0 vs. 0)"));
}

TEST(MathUtilTest, ShardsToRead) {
  std::vector<bool> to_write = {false, true, false, false};
  // The size is an input, the number of read shards. The initial true values show that old
  // contents are overwritten.
  std::vector<bool> to_read(6, true);
  MathUtil::ShardsToRead(to_write, &to_read);
  EXPECT_EQ((std::vector<bool>{false, true, false, true, false, true}), to_read);

  // Coprime counts: every read shard may hold the data.
  to_read.assign(3, false);
  // gcd(3, 4) = 1 puts all the read shards in one residue class.
  MathUtil::ShardsToRead({true, false, false, false}, &to_read);
  EXPECT_EQ((std::vector<bool>{true, true, true}), to_read);

  // No write shards: nothing to read.
  to_read.assign(4, true);
  MathUtil::ShardsToRead({}, &to_read);
  EXPECT_EQ((std::vector<bool>(4, false)), to_read);

  testing_support::LogCapture log;
  to_read.clear();
  // The failed check does not stop the call: g becomes 1, and the result keeps its size of zero.
  MathUtil::ShardsToRead({true}, &to_read);
  EXPECT_TRUE(to_read.empty());
  EXPECT_TRUE(log.Contains("mathutil.cc(215)] Check failed: N > 0 || M == 0. "
                           ": have shards to write but not to read"))
      << log.AllText();
}

TEST(FastMathTest, TablesAreFilledAtLoad) {
  // The tables are read with no setup call before them, so they must already be filled when the
  // test starts.
  EXPECT_EQ(0.0f, FastMathInstance.log_table[0]);
  EXPECT_NEAR(log2(1.5), FastMathInstance.log_table[64], 1e-7);
  // The fraction is scaled by 2^23 and truncated by the cast, so integer entries can be compared
  // exactly.
  EXPECT_EQ(static_cast<int32_t>((pow(2.0, 0.5) - 1) * 8388608), FastMathInstance.exp_table[64]);
  EXPECT_EQ(1.0f, FastMathInstance.pow_table[0]);
  EXPECT_NEAR(pow(2.0, 255 / 32768.0), FastMathInstance.pow_table[255], 1e-7);
  EXPECT_EQ(0.0, FastMathDInstance.L[0]);
  EXPECT_EQ(1.0, FastMathDInstance.P[0]);
  EXPECT_EQ(static_cast<int32_t>((pow(2.0, 1 / 128.0) - 1) * 1048576), FastMathDInstance.E[1]);
  // The value is itself only about 2.5e-12, so a usual tolerance such as 1e-12 would accept large
  // relative errors.
  EXPECT_NEAR(2.5284947421414435e-12, FastMathDInstance.C, 1e-27);
}

TEST(FastMathTest, Log2) {
  EXPECT_EQ(0.0, FastMathDInstance.VeryFastLog2(1.0));
  EXPECT_EQ(3.0, FastMathDInstance.VeryFastLog2(8.0));
  EXPECT_EQ(-2.0, FastMathDInstance.VeryFastLog2(0.25));
  EXPECT_EQ(10.0, FastMathDInstance.FastLog2(1024.0));
  // Multiplying by 1.37 spaces about 110 samples evenly on a logarithmic scale and varies their
  // position between powers of two.
  for (double x = 1e-6; x < 1e9; x *= 1.37) {
    EXPECT_NEAR(log2(x), FastMathDInstance.FastLog2(x), 2e-5) << x;
    // The bound is just above log2(1 + 1/128), about 0.0112, and 600 times wider than the one for
    // FastLog2.
    EXPECT_NEAR(log2(x), FastMathDInstance.VeryFastLog2(x), 0.012) << x;
  }
}

TEST(FastMathTest, Exp2) {
  EXPECT_EQ(1.0, FastMathDInstance.VeryFastExp2(0.0));
  EXPECT_EQ(8.0, FastMathDInstance.VeryFastExp2(3.0));
  EXPECT_EQ(0.25, FastMathDInstance.VeryFastExp2(-2.0));
  // EXPECT_DOUBLE_EQ allows a few units in the last place, whereas VeryFastExp2 above must hit
  // these powers exactly.
  EXPECT_DOUBLE_EQ(1.0, FastMathDInstance.FastExp2(0.0));
  EXPECT_DOUBLE_EQ(1024.0, FastMathDInstance.FastExp2(10.0));
  for (double x = -300; x < 300; x += 0.7131) {
    const double e = exp2(x);
    // 1 + r C stands for 2^(fraction below 1/128): about 4e-6 at worst.
    EXPECT_NEAR(1.0, FastMathDInstance.FastExp2(x) / e, 5e-6) << x;
    // The ratio is tested because results run from 2^-300 to about 2^300, where no single absolute
    // tolerance would fit. The bound is just above 2^(1/128) - 1, about 0.0054.
    EXPECT_NEAR(1.0, FastMathDInstance.VeryFastExp2(x) / e, 0.006) << x;
  }
}

}  // namespace
