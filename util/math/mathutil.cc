// MathUtil: polynomial roots, extended gcd, Stirling, harmonic numbers,
// binomial logarithms and shard matching.

#include "util/math/mathutil.h"

#include <math.h>

#include <algorithm>
#include <limits>

#include "i18n/input/engine/stubs/norvex3/base/logging.h"

namespace {

// Log lines of this file name it so, whatever the build's path.
const char kMathUtilFile[] = "./util/math/mathutil.cc";

// Relative bound under which RealRootsForQuadratic takes a discriminant for rounding noise.
const double kEpsilon = 2.220446049250313e-16;  // 2^-52
const double kTwoPiOverThree = 2.0943951023931953;

}  // namespace

int MathUtil::DegenerateQuadraticRoots(long double b, long double c,
                                       long double* r1, long double* r2) {
  if (b == 0) {
    if (c != 0) return 0;
    *r1 = *r2 = 0;
    return 1;
  }
  *r1 = -c / b;
  *r2 = std::numeric_limits<long double>::infinity();
  return 2;
}

int MathUtil::RealRootsForQuadratic(long double a, long double b,
                                    long double c, long double* r1,
                                    long double* r2) {
  if (a == 0) return DegenerateQuadraticRoots(b, c, r1, r2);
  const double da = static_cast<double>(a);
  const double db = static_cast<double>(b);
  const double dc = static_cast<double>(c);
  const double discriminant = db * db - 4 * da * dc;
  // The tolerance scales with the subtracted terms, so it suits large and small coefficients
  // alike. The >= also catches b = c = 0, which would make the divisor q below zero.
  if (kEpsilon * std::max(2 * db * db, fabs(4 * da * dc)) >=
      fabs(discriminant)) {
    *r1 = *r2 = -db / (2 * da);
    return 1;
  }
  if (discriminant < 0) return 0;
  // Giving the square root the sign of b avoids cancellation; the other root follows from r1 * r2
  // = c / a. For x^2 - 3x + 2, q = 2 and the roots are 2 and 2 / 2 = 1.
  const double sign = db >= 0 ? 1.0 : -1.0;
  const double q = -0.5 * (db + sign * sqrt(discriminant));
  *r1 = q / da;
  *r2 = dc / q;
  return 2;
}

bool MathUtil::RealRootsForCubic(long double la, long double lb,
                                 long double lc, long double* r1,
                                 long double* r2, long double* r3) {
  const double a = static_cast<double>(la);
  const double b = static_cast<double>(lb);
  const double c = static_cast<double>(lc);
  const double q = (a * a - 3 * b) / 9;
  const double r = (2 * a * a * a - 9 * a * b + 27 * c) / 54;
  const double q3 = q * q * q;
  // This can hold only when q > 0, so the roots and the division below are defined. For -6, 11,
  // -6: q = 1/3, r = 0, and the roots come out unsorted as 1, 3, 2.
  if (r * r < q3) {
    // Rounding may put the quotient a hair outside [-1, 1].
    const double ratio = std::min(1.0, std::max(-1.0, r / sqrt(q3)));
    const double theta = acos(ratio);
    const double m = -2 * sqrt(q);
    *r1 = m * cos(theta / 3) - a / 3;
    *r2 = m * cos(theta / 3 + kTwoPiOverThree) - a / 3;
    *r3 = m * cos(theta / 3 - kTwoPiOverThree) - a / 3;
    return true;
  }
  double big_a = 0;
  if (r != 0) {
    const double s = r > 0 ? 1.0 : -1.0;
    // Here r * r >= q3, so the square root is real. For x^3 - 1, q = 0 and r = -0.5 give big_a = 1
    // and the root 1.
    big_a = -s * pow(fabs(r) + sqrt(r * r - q3), 1.0 / 3.0);
  }
  if (big_a != 0) {
    *r1 = big_a + q / big_a - a / 3;
    return false;
  }
  // R = 0 with R^2 >= Q^3: a triple root only when Q = 0 too; Q < 0 leaves
  // one real root and a complex pair.
  *r1 = -a / 3;
  if (q < 0) return false;
  *r2 = *r3 = *r1;
  return true;
}

int MathUtil::RealRootsForQuartic(long double la, long double lb,
                                  long double lc, long double ld,
                                  long double* roots) {
  const double a = static_cast<double>(la);
  const double b = static_cast<double>(lb);
  const double c = static_cast<double>(lc);
  const double d = static_cast<double>(ld);
  // Depressed form in y = x + a/4: y^4 + p y^2 + q y + r.
  const double a2 = a * a;
  const double p = b - 3 * a2 / 8;
  const double q = a2 * a / 8 - a * b / 2 + c;
  const double r = -3 * a2 * a2 / 256 + a2 * b / 16 - a * c / 4 + d;
  int count = 0;
  if (fabs(r) < 1e-9) {
    // y (y^3 + p y + q): y = 0 is a root besides the cubic's.
    long double y1 = 0, y2 = 0, y3 = 0;
    roots[count++] = 0;
    if (RealRootsForCubic(0, p, q, &y1, &y2, &y3)) {
      roots[count++] = y1;
      roots[count++] = y2;
      roots[count++] = y3;
    } else {
      roots[count++] = y1;
    }
  } else {
    long double z, z2, z3;
    // A root z gives (z^2 - r)(2z - p) = q^2 / 4, which splits the quartic into y^2 + vp y + (z -
    // u) and y^2 - vp y + (z + u). Only z is used, since z2 and z3 may stay unset.
    RealRootsForCubic(-p / 2, -r, r * p / 2 - q * q / 8, &z, &z2, &z3);
    const double zd = static_cast<double>(z);
    double u2 = zd * zd - r;
    double v2 = 2 * zd - p;
    // Rounding can push a true zero below zero, and the next test would then report no roots. For
    // -10, 35, -50, 24, p = -2.5 and z = -1.25 make v2 such a zero.
    if (fabs(u2) < 1e-9) u2 = 0;
    if (fabs(v2) < 1e-9) v2 = 0;
    if (u2 < 0 || v2 < 0) return 0;
    const double u = sqrt(u2);
    const double v = sqrt(v2);
    // Multiplying the two factors out gives q = 2 u vp, so vp must carry the sign of q.
    const double vp = q < 0 ? -v : v;
    long double s1, s2;
    int n = RealRootsForQuadratic(1, vp, zd - u, &s1, &s2);
    if (n >= 1) roots[count++] = s1;
    if (n >= 2) roots[count++] = s2;
    n = RealRootsForQuadratic(1, -vp, zd + u, &s1, &s2);
    if (n >= 1) roots[count++] = s1;
    if (n >= 2) roots[count++] = s2;
  }
  for (int i = 0; i < count; ++i) roots[i] -= a / 4;
  return count;
}

unsigned MathUtil::ExtendedGCD(unsigned a, unsigned b, int* x, int* y) {
  // Coefficients in 64 bits; they are stored wrapped to 32.
  int64_t x0 = 1, y0 = 0, x1 = 0, y1 = 1;
  // Each pass keeps a = a0 x0 + b0 y0 and b = a0 x1 + b0 y1, where a0 and b0 are the original
  // arguments. If b is 0 at the start, x = 1 and y = 0.
  while (b != 0) {
    const int64_t q = a / b;
    const unsigned rem = a % b;
    const int64_t nx = x0 - q * x1;
    x0 = x1;
    x1 = nx;
    const int64_t ny = y0 - q * y1;
    y0 = y1;
    y1 = ny;
    a = b;
    b = rem;
  }
  *x = static_cast<int>(static_cast<uint32_t>(x0));
  *y = static_cast<int>(static_cast<uint32_t>(y0));
  return a;
}

double MathUtil::Stirling(double x) {
  static const double kLog2Pi = 1.8378770664093453;
  return x * log(x) - x + 0.5 * (kLog2Pi + log(x)) + 1 / (12 * x) -
         1 / (360 * x * x * x);
}

double MathUtil::LogCombinations(int n, int k) {
  // A failed check is logged and execution goes on, so one call can report several. The number
  // passed is the one the log line prints.
  NORVEX_CHECK_OP_AT(kMathUtilFile, 269, _GE, "n >= k", n, k);
  NORVEX_CHECK_OP_AT(kMathUtilFile, 270, _GT, "n > 0", n, 0);
  NORVEX_CHECK_OP_AT(kMathUtilFile, 271, _GE, "k >= 0", k, 0);
  // Both choices give the same count, so the smaller is used: 5 over 3 becomes 5 over 2.
  // Afterwards n - k >= k, so Stirling below gets no argument under 16.
  if (k > n / 2) k = n - k;
  if (k > 15) return Stirling(n) - Stirling(k) - Stirling(n - k);
  double result = 0;
  for (int i = 1; i <= k; ++i) {
    result += log(static_cast<double>(n - k + i)) - log(static_cast<double>(i));
  }
  return result;
}

double MathUtil::Harmonic(int64_t n, double* error) {
  NORVEX_CHECK_OP_AT(kMathUtilFile, 240, _GT, "n > 0",
                     static_cast<long long>(n), 0);
  const double dn = static_cast<double>(n);
  // The powers are taken in double because n^4 would overflow int64_t from about n = 55000.
  const double n2 = dn * dn;
  const double n4 = n2 * n2;
  *error = 1 / (256 * n4);
  static const double kEulerGamma = 0.5772156649015329;
  return log(dn) + kEulerGamma + 1 / (2 * dn) - 1 / (12 * n2) +
         1 / (120 * n4) - *error;
}

void MathUtil::ShardsToRead(const std::vector<bool>& to_write,
                            std::vector<bool>* to_read) {
  const size_t m = to_write.size();
  const size_t n = to_read->size();
  NORVEX_CHECK_AT(kMathUtilFile, 215, n > 0 || m == 0, "N > 0 || M == 0")
      << ": have shards to write but not to read";
  // The loop ends with g = n when m = 0 and g = m when n = 0, so g is zero only when both are.
  size_t g = n;
  for (size_t other = m; other != 0;) {
    const size_t rem = g % other;
    g = other;
    other = rem;
  }
  to_read->assign(n, false);
  if (g == 0) return;  // no shards at all
  for (size_t i = 0; i < m; ++i) {
    if (!to_write[i]) continue;
    // A number can be i mod m and r mod n at once exactly when i and r agree modulo g. With m = 4,
    // n = 6 and write shard 1, g = 2 marks read shards 1, 3 and 5.
    for (size_t r = i % g; r < n; r += g) (*to_read)[r] = true;
  }
}
