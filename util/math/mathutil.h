// MathUtil: static numeric helpers: real roots of polynomials up to degree
// four, the extended Euclidean algorithm, Stirling's and harmonic-number
// approximations, logarithms of binomial coefficients and shard matching.
// Pure functions; safe from any thread. Long double arguments and results
// have the double's precision.

#ifndef UTIL_MATH_MATHUTIL_H_
#define UTIL_MATH_MATHUTIL_H_

#include <stdint.h>

#include <vector>

class MathUtil {
 public:
  // Roots of b x + c = 0. b = 0: 0 when c != 0 (roots untouched); both
  // roots 0 and result 1 when c = 0. Otherwise *r1 = -c / b,
  // *r2 = +infinity, result 2.
  static int DegenerateQuadraticRoots(long double b, long double c,
                                      long double* r1, long double* r2);

  // Real roots of a x^2 + b x + c: 2 (distinct), 1 (a double root, in both
  // r1 and r2) or 0. a = 0 gives DegenerateQuadraticRoots(b, c).
  static int RealRootsForQuadratic(long double a, long double b,
                                   long double c, long double* r1,
                                   long double* r2);

  // Real roots of x^3 + a x^2 + b x + c. True when all three are real (all
  // three set); false when only *r1 is real (r2, r3 untouched).
  static bool RealRootsForCubic(long double a, long double b, long double c,
                                long double* r1, long double* r2,
                                long double* r3);

  // Real roots of x^4 + a x^3 + b x^2 + c x + d into roots[0..3]; returns
  // how many were found.
  static int RealRootsForQuartic(long double a, long double b, long double c,
                                 long double d, long double* roots);

  // gcd(a, b), with a * *x + b * *y = gcd. Coefficients beyond the int
  // range wrap.
  static unsigned ExtendedGCD(unsigned a, unsigned b, int* x, int* y);

  // Stirling's approximation of ln(x!) (ln Gamma(x + 1)), x > 0.
  static double Stirling(double x);

  // ln(n choose k); requires n >= k, n > 0, k >= 0 (checks; a failed one
  // gives an unspecified value).
  static double LogCombinations(int n, int k);

  // The n-th harmonic number, n > 0 (a check), by its asymptotic series;
  // *error receives the size of the last term.
  static double Harmonic(int64_t n, double* error);

  // Which of to_read->size() read shards hold data of the write shards set
  // in to_write, when writes go to shard w mod M and reads to r mod N: read
  // shard r is set when some set write shard i has r == i (mod gcd(N, M)).
  static void ShardsToRead(const std::vector<bool>& to_write,
                           std::vector<bool>* to_read);
};

#endif  // UTIL_MATH_MATHUTIL_H_
