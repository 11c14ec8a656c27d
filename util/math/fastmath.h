// Table-driven approximations of log2 and exp2: FastMathClass (single
// precision tables) and FastMathDClass (double precision, with the lookup
// functions). The global instances FastMathInstance and FastMathDInstance
// fill their tables at load (through the C library's log and pow); the
// tables are read-only afterwards, so the instances may be shared between
// threads.
//
//   double l = FastMathDInstance.FastLog2(x);   // x > 0, finite
//   double e = FastMathDInstance.FastExp2(y);   // -1023 <= y < 1024

#ifndef UTIL_MATH_FASTMATH_H_
#define UTIL_MATH_FASTMATH_H_

#include <stdint.h>

class FastMathClass {
 public:
  // Fills the tables below.
  void FillCache();

  float log_table[128];    // log2(1 + i/128)
  float slope_table[128];  // (log2(1 + (i+1)/128) - log_table[i]) * 2^-16
  int32_t exp_table[128];  // (2^(i/128) - 1) * 2^23, truncated
  float pow_table[256];    // 2^(j * 2^-15)
};

class FastMathDClass {
 public:
  // Fills the tables below.
  void FillCache();

  // log2(x) from the exponent and the top 7 mantissa bits of x (positive,
  // finite, normal x).
  double VeryFastLog2(const double& x) const;
  // VeryFastLog2 with linear interpolation over the remaining mantissa bits.
  double FastLog2(const double& x) const;
  // 2^x with x rounded to a multiple of 1/128 (-1023 <= x < 1024).
  double VeryFastExp2(const double& x) const;
  // 2^x (-1023 <= x < 1024).
  double FastExp2(const double& x) const;

  double L[128];    // log2(1 + i/128)
  double S1[128];   // (log2(1 + (i+1)/128) - L[i]) * 2^-13
  double S2[128];   // (log2(1 + (i+1)/128) - L[i]) * 2^-44
  int32_t E[128];   // (2^(i/128) - 1) * 2^20, truncated
  double P[128];    // 2^(i/128)
  double C;         // high word 0x3d863da9, low word 0xfb333500
};

extern FastMathClass FastMathInstance;
extern FastMathDClass FastMathDInstance;

#endif  // UTIL_MATH_FASTMATH_H_
