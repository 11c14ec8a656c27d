// The fast log2/exp2 tables and lookups.

#include "util/math/fastmath.h"

#include <math.h>
#include <string.h>

namespace {

const double kLn2 = 0.6931471805599453;

// Also called with i = 128, where it yields log2(2) = 1 and closes the last interval.
double Log2Of1Plus(int i) { return log(1.0 + i / 128.0) / kLn2; }

uint32_t HighWord(double x) {
  uint64_t bits;
  memcpy(&bits, &x, sizeof(bits));
  return static_cast<uint32_t>(bits >> 32);
}
uint32_t LowWord(double x) {
  uint64_t bits;
  memcpy(&bits, &x, sizeof(bits));
  return static_cast<uint32_t>(bits);
}
double FromWords(uint32_t high, uint32_t low) {
  const uint64_t bits = static_cast<uint64_t>(high) << 32 | low;
  double x;
  memcpy(&x, &bits, sizeof(x));
  return x;
}

}  // namespace

FastMathClass FastMathInstance;
FastMathDClass FastMathDInstance;

void FastMathClass::FillCache() {
  for (int i = 0; i < 128; ++i) {
    const double l = Log2Of1Plus(i);
    log_table[i] = static_cast<float>(l);
    // Subtracting the rounded float entry, not l, makes the segment end at the next point despite
    // that rounding.
    slope_table[i] =
        static_cast<float>((Log2Of1Plus(i + 1) - log_table[i]) * pow(2.0, -16));
    exp_table[i] =
        static_cast<int32_t>((pow(2.0, i / 128.0) - 1.0) * pow(2.0, 23));
  }
  for (int j = 0; j < 256; ++j) {
    pow_table[j] = static_cast<float>(pow(2.0, j * pow(2.0, -15)));
  }
}

void FastMathDClass::FillCache() {
  for (int i = 0; i < 128; ++i) {
    L[i] = Log2Of1Plus(i);
    const double step = Log2Of1Plus(i + 1) - L[i];
    // Below the 7 index bits lie 13 bits in the high word, then 31 in the shifted low word: hence
    // 2^-13 and 2^-44.
    S1[i] = step * pow(2.0, -13);
    S2[i] = step * pow(2.0, -44);
    E[i] = static_cast<int32_t>((pow(2.0, i / 128.0) - 1.0) * pow(2.0, 20));
    P[i] = pow(2.0, i / 128.0);
  }
  C = FromWords(0x3d863da9u, 0xfb333500u);
}

double FastMathDClass::VeryFastLog2(const double& x) const {
  const uint32_t h = HighWord(x);
  // The left shift drops the sign bit. For x = 10 the field is 1026, giving 3, and the index is
  // 32: 3 + log2(1.25).
  const int exponent = static_cast<int>((h << 1) >> 21) - 1023;
  return exponent + L[(h >> 13) & 127];
}

double FastMathDClass::FastLog2(const double& x) const {
  const uint32_t h = HighWord(x);
  const uint32_t l = LowWord(x);
  const uint32_t i = (h >> 13) & 127;
  const int exponent = static_cast<int>((h << 1) >> 21) - 1023;
  return exponent + L[i] + (h & 0x1FFF) * S1[i] + (l >> 1) * S2[i];
}

// The exponent field of the result comes from the integer part of the
// shifted argument, which therefore carries the exponent bias 1023: 65536
// puts the integer part of a float at bit 7, 2048 that of a double at bit 9.
double FastMathDClass::VeryFastExp2(const double& x) const {
  // Floats in this range are 1/128 apart, so the cast does the rounding. x = 3.5 gives 66562.5:
  // index 64, exponent field 1026.
  const float shifted = static_cast<float>(x + (65536.0 + 1023.0));
  uint32_t b;
  memcpy(&b, &shifted, sizeof(b));
  const uint32_t high =
      static_cast<uint32_t>(E[b & 127]) | ((b & 0x3FF80u) << 13);
  return FromWords(high, 0);
}

double FastMathDClass::FastExp2(const double& x) const {
  const double a = x + (2048.0 + 1023.0);
  const uint32_t h = HighWord(a);
  const uint32_t l = LowWord(a);
  // The mask drops the 2048, leaving floor(x) + 1023 as exponent field, so d is 2^floor(x); x =
  // 3.5 gives 8.
  const double d = FromWords((h & 0xFFE00u) << 11, 0);
  // r counts the fraction below 1/128 in units of 2^-38. It stays under 2^31, so it fits the
  // signed type; C is scaled to this unit.
  const int32_t r = static_cast<int32_t>(((h & 3u) << 29) | (l >> 3));
  return P[(h >> 2) & 127] * d * (1.0 + r * C);
}

namespace {
// Fills both instances' tables at load.
struct InitFastMathCaches {
  // Static initialisers in other source files may run earlier and would then read zeroed tables.
  InitFastMathCaches() {
    FastMathInstance.FillCache();
    FastMathDInstance.FillCache();
  }
} init_fast_math_caches;
}  // namespace
