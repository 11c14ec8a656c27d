// uint128: division, remainder, printing and the highest set bit.

#include "base/int128.h"

#include <ostream>

#include "i18n/input/engine/stubs/norvex3/base/logging.h"

namespace {

// The source file and line of the division-by-zero log line.
const char kDivisionLogFile[] = "./base/int128.cc";
const int kDivisionLogLine = 57;

// Index of the highest set bit of a 64-bit value; 0 for 0.
inline int HighestSetBit64(uint64_t n) {
  int pos = 0;
  uint32_t word = static_cast<uint32_t>(n);
  // Each test asks whether the upper part of what is left is nonzero; if so, its offset goes into
  // pos and only that part is kept, so word ends below 16. For n = 0x500 the 8-bit step leaves
  // word 5 and pos 8, the table gives 2, and the result is 10.
  if ((n >> 32) != 0) {
    pos += 32;
    word = static_cast<uint32_t>(n >> 32);
  }
  if (word > 0xFFFFu) {
    pos += 16;
    word >>= 16;
  }
  if (word > 0xFFu) {
    pos += 8;
    word >>= 8;
  }
  if (word > 0xFu) {
    pos += 4;
    word >>= 4;
  }
  // Highest-bit index of n = 0..15, as 4-bit entries: 0,0,1,1,2,2,2,2,3...
  const uint64_t kTable = (uint64_t{0x33333333u} << 32) | 0x22221100u;
  // With word at most 15 the table shift is at most 60, and no entry exceeds 3, so two mask bits
  // suffice.
  return pos + static_cast<int>((kTable >> (word * 4)) & 3);
}

}  // namespace

int Uint128HighestSetBit(const uint128& v) {
  const uint64_t hi = Uint128High64(v);
  if (hi != 0) return 64 + HighestSetBit64(hi);
  return HighestSetBit64(Uint128Low64(v));
}

void uint128::DivModImpl(uint128 dividend, uint128 divisor, uint128* quotient,
                         uint128* remainder) {
  if (!divisor) {
    logging::LogMessage(kDivisionLogFile, kDivisionLogLine, logging::FATAL)
            .stream()
        << "Division or mod by zero: dividend.hi=" << dividend.hi_
        << ", lo=" << dividend.lo_;
    *quotient = 0;
    *remainder = dividend;
    return;
  }
  if (dividend < divisor) {
    *quotient = 0;
    *remainder = dividend;
    return;
  }
  if (dividend == divisor) {
    *quotient = 1;
    *remainder = 0;
    return;
  }
  // dividend > divisor > 0, so the shift lies in 0..127.
  const int shift =
      Uint128HighestSetBit(dividend) - Uint128HighestSetBit(divisor);
  // Lines up the top bits without losing any. For 100 / 7 they are bits 6 and 2, so shift is 4,
  // denominator 112 and position 16.
  uint128 denominator = divisor << shift;
  uint128 position = uint128(1) << shift;
  uint128 q = 0;
  // While position is nonzero, denominator equals divisor * position. For 100 / 7, 112 does not
  // fit, then 56, 28 and 14 are subtracted, giving quotient 8 + 4 + 2 = 14 and remainder 2.
  while (!!position) {
    if (dividend >= denominator) {
      dividend -= denominator;
      q |= position;
    }
    position >>= 1;
    denominator >>= 1;
  }
  *quotient = q;
  *remainder = dividend;
}

uint128& uint128::operator/=(const uint128& divisor) {
  uint128 quotient, remainder;
  // Both operands are passed by value, so x /= x works although divisor refers to *this.
  DivModImpl(*this, divisor, &quotient, &remainder);
  *this = quotient;
  return *this;
}

uint128& uint128::operator%=(const uint128& divisor) {
  uint128 quotient, remainder;
  DivModImpl(*this, divisor, &quotient, &remainder);
  *this = remainder;
  return *this;
}

std::ostream& operator<<(std::ostream& os, const uint128& v) {
  return os << Uint128High64(v) << "::" << Uint128Low64(v);
}
