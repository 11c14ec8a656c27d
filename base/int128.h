// uint128: an unsigned 128-bit integer built from two 64-bit halves.
//
// A plain value type (copy it freely) that needs no compiler 128-bit type.
// All arithmetic wraps modulo 2^128, like the built-in unsigned types.
// Everything except division, remainder and printing is inline here. Like
// any plain value, it may be read from several threads at once.
//
//   uint128 x(1, 5);                // 2^64 + 5: (high half, low half)
//   uint128 q = x / uint128(1, 0);  // 1
//   std::cout << x;                 // "1::5"

#ifndef BASE_INT128_H_
#define BASE_INT128_H_

#include <stdint.h>

#include <iosfwd>

class uint128 {
 public:
  uint128() : lo_(0), hi_(0) {}
  // The value top * 2^64 + bottom.
  uint128(uint64_t top, uint64_t bottom) : lo_(bottom), hi_(top) {}
  // Integers widen as the built-in conversions to an unsigned type do: a
  // negative value becomes 2^128 plus that value.
  uint128(int bottom)  // NOLINT: implicit by design
      : lo_(static_cast<uint64_t>(static_cast<int64_t>(bottom))),
        hi_(bottom < 0 ? ~uint64_t{0} : 0) {}
  uint128(uint32_t bottom) : lo_(bottom), hi_(0) {}  // NOLINT
  uint128(long bottom)  // NOLINT
      : lo_(static_cast<uint64_t>(static_cast<int64_t>(bottom))),
        hi_(bottom < 0 ? ~uint64_t{0} : 0) {}
  uint128(unsigned long bottom) : lo_(bottom), hi_(0) {}  // NOLINT
  uint128(long long bottom)  // NOLINT
      : lo_(static_cast<uint64_t>(static_cast<int64_t>(bottom))),
        hi_(bottom < 0 ? ~uint64_t{0} : 0) {}
  uint128(unsigned long long bottom) : lo_(bottom), hi_(0) {}  // NOLINT

  // Arithmetic, wrapping modulo 2^128.
  uint128& operator+=(const uint128& b) {
    const uint64_t lo = lo_ + b.lo_;
    hi_ += b.hi_ + (lo < lo_ ? 1 : 0);
    lo_ = lo;
    return *this;
  }
  uint128& operator-=(const uint128& b) {
    const uint64_t lo = lo_ - b.lo_;
    hi_ -= b.hi_ + (lo_ < b.lo_ ? 1 : 0);
    lo_ = lo;
    return *this;
  }
  uint128& operator*=(const uint128& b);
  // Division and remainder by zero log one FATAL line and leave quotient 0
  // and remainder equal to the dividend (so x == x / 0 * 0 + x % 0 holds).
  uint128& operator/=(const uint128& b);
  uint128& operator%=(const uint128& b);

  uint128 operator++(int) {
    const uint128 old = *this;
    *this += 1;
    return old;
  }
  uint128 operator--(int) {
    const uint128 old = *this;
    *this -= 1;
    return old;
  }
  uint128& operator++() { return *this += 1; }
  uint128& operator--() { return *this -= 1; }

  // Bitwise.
  uint128& operator|=(const uint128& b) {
    hi_ |= b.hi_;
    lo_ |= b.lo_;
    return *this;
  }
  uint128& operator&=(const uint128& b) {
    hi_ &= b.hi_;
    lo_ &= b.lo_;
    return *this;
  }
  uint128& operator^=(const uint128& b) {
    hi_ ^= b.hi_;
    lo_ ^= b.lo_;
    return *this;
  }
  // Shifts carry bits between the halves. An amount of 128 or more, or a
  // negative one, shifts every bit out and leaves 0.
  uint128& operator<<=(int amount);
  uint128& operator>>=(int amount);

  friend uint64_t Uint128Low64(const uint128& v);
  friend uint64_t Uint128High64(const uint128& v);

  // Quotient and remainder of dividend / divisor by shift and subtract, the
  // work of operator/= and operator%=. A zero divisor logs at FATAL and gives
  // quotient 0, remainder dividend.
  static void DivModImpl(uint128 dividend, uint128 divisor, uint128* quotient,
                         uint128* remainder);

 private:
  uint64_t lo_;
  uint64_t hi_;
};

// Writes the high half as an unsigned 64-bit number, "::", then the low
// half, both in the stream's current format: 5 prints as "0::5".
std::ostream& operator<<(std::ostream& os, const uint128& v);

inline uint64_t Uint128Low64(const uint128& v) { return v.lo_; }
inline uint64_t Uint128High64(const uint128& v) { return v.hi_; }

// The index (0..127) of the highest set bit of v; 0 for 0.
int Uint128HighestSetBit(const uint128& v);

// Comparison: high halves first, then low halves.
inline bool operator==(const uint128& a, const uint128& b) {
  return Uint128Low64(a) == Uint128Low64(b) &&
         Uint128High64(a) == Uint128High64(b);
}
inline bool operator!=(const uint128& a, const uint128& b) { return !(a == b); }
inline bool operator<(const uint128& a, const uint128& b) {
  return Uint128High64(a) != Uint128High64(b)
             ? Uint128High64(a) < Uint128High64(b)
             : Uint128Low64(a) < Uint128Low64(b);
}
inline bool operator>(const uint128& a, const uint128& b) { return b < a; }
inline bool operator<=(const uint128& a, const uint128& b) { return !(b < a); }
inline bool operator>=(const uint128& a, const uint128& b) { return !(a < b); }

// Unary operators.
inline uint128 operator-(const uint128& v) {
  uint128 r = 0;
  r -= v;
  return r;
}
inline bool operator!(const uint128& v) {
  return Uint128Low64(v) == 0 && Uint128High64(v) == 0;
}
inline uint128 operator~(const uint128& v) {
  return uint128(~Uint128High64(v), ~Uint128Low64(v));
}

// Binary operators, built on the compound assignments.
#define NORVEX_UINT128_BINARY_OP(op)                                 \
  inline uint128 operator op(const uint128& a, const uint128& b) {  \
    uint128 r = a;                                                   \
    r op## = b;                                                      \
    return r;                                                        \
  }
NORVEX_UINT128_BINARY_OP(+)
NORVEX_UINT128_BINARY_OP(-)
NORVEX_UINT128_BINARY_OP(*)
NORVEX_UINT128_BINARY_OP(/)
NORVEX_UINT128_BINARY_OP(%)
NORVEX_UINT128_BINARY_OP(|)
NORVEX_UINT128_BINARY_OP(&)
NORVEX_UINT128_BINARY_OP(^)
#undef NORVEX_UINT128_BINARY_OP

inline uint128 operator<<(const uint128& v, int amount) {
  uint128 r = v;
  r <<= amount;
  return r;
}
inline uint128 operator>>(const uint128& v, int amount) {
  uint128 r = v;
  r >>= amount;
  return r;
}

inline uint128& uint128::operator<<=(int amount) {
  if (amount <= 0 || amount >= 128) {
    if (amount != 0) {
      hi_ = 0;
      lo_ = 0;
    }
  } else if (amount < 64) {
    hi_ = (hi_ << amount) | (lo_ >> (64 - amount));
    lo_ <<= amount;
  } else {
    hi_ = lo_ << (amount - 64);
    lo_ = 0;
  }
  return *this;
}

inline uint128& uint128::operator>>=(int amount) {
  if (amount <= 0 || amount >= 128) {
    if (amount != 0) {
      hi_ = 0;
      lo_ = 0;
    }
  } else if (amount < 64) {
    lo_ = (lo_ >> amount) | (hi_ << (64 - amount));
    hi_ >>= amount;
  } else {
    lo_ = hi_ >> (amount - 64);
    hi_ = 0;
  }
  return *this;
}

inline uint128& uint128::operator*=(const uint128& b) {
  // The low 128 bits of the product: the full 64x64 product of the low
  // halves (from 32-bit pieces), plus the cross terms into the high half.
  const uint64_t a0 = lo_ & 0xFFFFFFFFu, a1 = lo_ >> 32;
  const uint64_t b0 = b.lo_ & 0xFFFFFFFFu, b1 = b.lo_ >> 32;
  const uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  const uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
  const uint64_t lo = (middle << 32) | (p00 & 0xFFFFFFFFu);
  const uint64_t hi = p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32) +
                      lo_ * b.hi_ + hi_ * b.lo_;
  lo_ = lo;
  hi_ = hi;
  return *this;
}

#endif  // BASE_INT128_H_
