// MathLimits<T>: the numeric limits of the arithmetic types as named
// constants (kMax, kMin, kPosMin, kEpsilon, kStdError, ...).
//
// Floating types: kPosMin is the smallest positive normal value, kStdError
// 32 * kEpsilon; long double has the double's values. Integer types: kPosMin
// and kEpsilon are 1, kStdError 0, kMax10Exp the number of decimal digits of
// kMax minus one. All values are compile-time constants, so they are valid
// during static initialisation too.

#ifndef UTIL_MATH_MATHLIMITS_H_
#define UTIL_MATH_MATHLIMITS_H_

#include <limits>

template <typename T>
struct MathLimits;

namespace mathlimits_internal {

template <typename T>
struct IntegerLimits {
  typedef T Type;
  static constexpr bool kIsSigned = std::numeric_limits<T>::is_signed;
  static constexpr bool kIsInteger = true;
  static constexpr T kMax = std::numeric_limits<T>::max();
  static constexpr T kMin = std::numeric_limits<T>::min();
  static constexpr T kPosMax = kMax;
  static constexpr T kPosMin = 1;
  static constexpr T kEpsilon = 1;
  static constexpr T kStdError = 0;
  static constexpr int kMax10Exp = std::numeric_limits<T>::digits10;
  static constexpr int kMin10Exp = 0;
};

template <typename T>
struct SignedIntegerLimits : IntegerLimits<T> {
  static constexpr T kNegMax = std::numeric_limits<T>::min();
  static constexpr T kNegMin = -1;
};

// T is the type; F the floating type whose values it has.
template <typename T, typename F>
struct FloatLimits {
  typedef T Type;
  static constexpr bool kIsSigned = true;
  static constexpr bool kIsInteger = false;
  static constexpr T kMax = std::numeric_limits<F>::max();
  static constexpr T kPosMax = kMax;
  static constexpr T kPosMin = std::numeric_limits<F>::min();
  static constexpr T kMin = -kMax;
  static constexpr T kNegMax = -kMax;
  static constexpr T kNegMin = -kPosMin;
  static constexpr T kEpsilon = std::numeric_limits<F>::epsilon();
  static constexpr T kStdError = 32 * kEpsilon;
  static constexpr int kPrecisionDigits = std::numeric_limits<F>::digits10;
  static constexpr int kMax10Exp = std::numeric_limits<F>::max_exponent10;
  static constexpr int kMin10Exp = std::numeric_limits<F>::min_exponent10;
  static constexpr T kPosInf = std::numeric_limits<F>::infinity();
  static constexpr T kNegInf = -std::numeric_limits<F>::infinity();
  static constexpr T kNaN = std::numeric_limits<F>::quiet_NaN();
};

}  // namespace mathlimits_internal

template <> struct MathLimits<signed char> : mathlimits_internal::SignedIntegerLimits<signed char> {};
template <> struct MathLimits<short> : mathlimits_internal::SignedIntegerLimits<short> {};
template <> struct MathLimits<int> : mathlimits_internal::SignedIntegerLimits<int> {};
template <> struct MathLimits<long> : mathlimits_internal::SignedIntegerLimits<long> {};
template <> struct MathLimits<long long> : mathlimits_internal::SignedIntegerLimits<long long> {};
template <> struct MathLimits<unsigned char> : mathlimits_internal::IntegerLimits<unsigned char> {};
template <> struct MathLimits<unsigned short> : mathlimits_internal::IntegerLimits<unsigned short> {};
template <> struct MathLimits<unsigned int> : mathlimits_internal::IntegerLimits<unsigned int> {};
template <> struct MathLimits<unsigned long> : mathlimits_internal::IntegerLimits<unsigned long> {};
template <> struct MathLimits<unsigned long long> : mathlimits_internal::IntegerLimits<unsigned long long> {};
template <> struct MathLimits<float> : mathlimits_internal::FloatLimits<float, float> {};
template <> struct MathLimits<double> : mathlimits_internal::FloatLimits<double, double> {};
template <> struct MathLimits<long double> : mathlimits_internal::FloatLimits<long double, double> {};

#endif  // UTIL_MATH_MATHLIMITS_H_
