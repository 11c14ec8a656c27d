// Metric and binary prefixes: formatting, parsing and ordering.

#include "strings/si_prefix.h"

#include <stdlib.h>
#include <string.h>

#include <cmath>

#include "base/string_printf.h"

namespace strings {
namespace si_prefix {

namespace {

// Prefix letters from exponent -8 to 8; the u and the blank stand for the
// micro sign and for no prefix.
const char kPrefixLetters[] = "yzafpnum kMGTPEZY";
// UTF-8 for U+00B5, two bytes long, so code that steps over a prefix can't assume one byte.
const char kMicroSign[] = "\xC2\xB5";
// These bounds must match kPrefixLetters, which is indexed by exponent - kMinExponent: exponent 3
// gives index 11, the G.
const int kMinExponent = -8;
const int kMaxExponent = 8;

// base^n by repeated squaring.
double UnsignedPower(double base, unsigned int n) {
  double result = 1.0;
  while (n != 0) {
    if (n & 1u) result *= base;
    base *= base;
    n >>= 1;
  }
  return result;
}

// base^e; a negative e raises 1 / base to its magnitude.
double Power(double base, int e) {
  if (e >= 0) return UnsignedPower(base, static_cast<unsigned int>(e));
  // Negating after the conversion to unsigned is defined even for the lowest int. Inverting the
  // base first lets tiny powers shrink gradually, where 1 / base^n would already be 0 once base^n
  // overflowed.
  return UnsignedPower(1.0 / base, 0u - static_cast<unsigned int>(e));
}

}  // namespace

// Picks the exponent e for which |value| / base^e is at least about floor, then prints that
// quotient. With base 1000 and precision 2, 1500 gives "1.50" and 1 for floor 1, but "1500.00" and
// 0 for floor 10.
void ToExponentAndMantissa(double value, double floor, int precision,
                           double base, std::string* mantissa, int* exponent) {
  // Zero has no logarithm, and infinities and NaN have no usable one.
  if (value == 0 || !std::isfinite(value)) {
    *exponent = 0;
    *mantissa = StringPrintf("%.*f", precision, value);
    return;
  }
  double log_base;
  if (base == 1000) {
    log_base = 9.965784284662087;
  } else if (base == 1024) {
    log_base = 10;
  } else {
    log_base = std::log(base) / std::log(2.0);
  }
  // Lifts values a hair below a step over it. At precision 2 and floor 1, 999.9999 becomes about
  // 1000.0009 and prints as "1.00" with exponent 1 instead of "1000.00".
  const double guard =
      1 + std::pow(10.0, -(static_cast<double>(precision) + 4));
  const double a = std::fabs(value) * guard;
  const double x = std::log(a / floor) / std::log(2.0) / log_base;
  // A floor or base that gives no usable exponent (non-positive, not a
  // number, or one that makes the exponent unrepresentable) gives the plain
  // value; the bound keeps 10e and 3e below the int range.
  if (!(std::fabs(x) < 1e8)) {
    *exponent = 0;
    *mantissa = StringPrintf("%.*f", precision, value);
    return;
  }
  // The cast truncates toward zero, so negative x needs one step down: 0.125 gives x of about
  // -0.3, then e = -1 and a mantissa of 125. The guard keeps 0.001 just above -1, so it lands on
  // -1 and not -2.
  int e = static_cast<int>(x);
  if (x < 0) --e;
  // base^e under- or overflows for the extreme exponents (1000^-108 is 0,
  // 1000^-107 a denormal with few digits): divide in two steps then, each
  // by a power well inside the range.
  const double power = Power(base, e);
  double m;
  if (std::isnormal(power)) {
    m = std::fabs(value) / power;
  } else {
    // The halves add up to e even when it is odd: -107 splits into -53 and -54.
    const int half = e / 2;
    m = std::fabs(value) / Power(base, half) / Power(base, e - half);
  }
  const char* sign = value < 0 ? "-" : "";
  if (e >= kMinExponent && e <= kMaxExponent) {
    *exponent = e;
    *mantissa = StringPrintf("%s%.*f", sign, precision, m);
    return;
  }
  *exponent = 0;
  // No prefix exists for this e, so the scale goes into the text and *exponent stays 0, which
  // makes ExponentToPrefix add nothing. At precision 2 and floor 1, 2^100 becomes "1.00*2^100",
  // and 1e30 in base 1000 becomes "1.00e+30".
  if (base == 1024) {
    *mantissa = StringPrintf("%.*f*2^%d", precision, std::ldexp(value, -10 * e),
                             10 * e);
  } else {
    *mantissa = StringPrintf("%s%.*fe%+d", sign, precision, m, 3 * e);
  }
}

std::string ExponentToPrefix(int exponent, bool iec) {
  // Returning here also keeps a lone "i" from being added when iec is set, and keeps the table
  // index in range.
  if (exponent == 0 || exponent < kMinExponent || exponent > kMaxExponent) {
    return std::string();
  }
  std::string prefix;
  if (exponent == -2) {
    prefix = kMicroSign;
  } else if (iec && exponent == 1) {
    prefix = "K";
  } else {
    prefix.assign(1, kPrefixLetters[exponent - kMinExponent]);
  }
  if (iec) prefix.push_back('i');
  return prefix;
}

namespace {

std::string ToStringFullySpecified(double value, double floor, int precision,
                                   double base, bool iec) {
  std::string mantissa;
  int exponent = 0;
  ToExponentAndMantissa(value, floor, precision, base, &mantissa, &exponent);
  return mantissa + ExponentToPrefix(exponent, iec);
}

}  // namespace

std::string ToDecimalStringFullySpecified(double value, double floor,
                                          int precision) {
  return ToStringFullySpecified(value, floor, precision, 1000, false);
}

// Scales by 1024 but writes plain letters: 1536 at floor 1 and precision 1 gives "1.5k", where the
// IEC form gives "1.5Ki".
std::string ToBinaryStringFullySpecified(double value, double floor,
                                         int precision) {
  return ToStringFullySpecified(value, floor, precision, 1024, false);
}

std::string ToIECBinaryStringFullySpecified(double value, double floor,
                                            int precision) {
  return ToStringFullySpecified(value, floor, precision, 1024, true);
}

double ExponentToMultiplier(int exponent, bool binary) {
  return Power(binary ? 1024.0 : 1000.0, exponent);
}

// Looks only at the leading character and ignores what follows. On false *exponent is untouched,
// and Parse relies on that to keep its 0. Case matters except for k: m is -1 while M is 2.
bool PrefixToExponent(const char* text, int* exponent) {
  if (text == nullptr) return false;
  const unsigned char c0 = static_cast<unsigned char>(text[0]);
  // Accepts both the micro sign and the Greek letter mu. The second byte is read only after a
  // nonzero first one, so the read stays within the terminated string.
  if ((c0 == 0xC2 && static_cast<unsigned char>(text[1]) == 0xB5) ||
      (c0 == 0xCE && static_cast<unsigned char>(text[1]) == 0xBC)) {
    *exponent = -2;
    return true;
  }
  int e;
  switch (c0) {
    case 'y': e = -8; break;
    case 'z': e = -7; break;
    case 'a': e = -6; break;
    case 'f': e = -5; break;
    case 'p': e = -4; break;
    case 'n': e = -3; break;
    case 'u': e = -2; break;
    case 'm': e = -1; break;
    case 'k': case 'K': e = 1; break;
    case 'M': e = 2; break;
    case 'G': e = 3; break;
    case 'T': e = 4; break;
    case 'P': e = 5; break;
    case 'E': e = 6; break;
    case 'Z': e = 7; break;
    case 'Y': e = 8; break;
    default: return false;
  }
  *exponent = e;
  return true;
}

// Splits text into number, prefix and optional "i": "1.5Ki" gives 1.5, 1 and true. The "i" counts
// only after a prefix, so "5i" ends at the i. All outputs but a null end are set on every path, so
// callers may pass uninitialized variables.
void Parse(const char* text, double* value, int* exponent, bool* binary,
           const char** end) {
  *exponent = 0;
  *binary = false;
  if (text == nullptr) {
    *value = 0;
    if (end != nullptr) *end = text;
    return;
  }
  char* number_end = nullptr;
  *value = strtod(text, &number_end);
  const char* p = number_end;
  if (*p != '\0' && PrefixToExponent(p, exponent)) {
    const unsigned char c = static_cast<unsigned char>(*p);
    p += (c == 0xC2 || c == 0xCE) ? 2 : 1;
    if (*p == 'i') {
      *binary = true;
      ++p;
    }
  }
  if (end != nullptr) *end = p;
}

double ParseDecimalDouble(const char* text, const char** end) {
  double value;
  int exponent;
  bool binary;
  Parse(text, &value, &exponent, &binary, end);
  // The "i" is not part of a decimal prefix, so it is handed back: "5Ki" yields 5000 with *end at
  // the "i".
  if (binary && end != nullptr) --*end;
  return value * ExponentToMultiplier(exponent, false);
}

double ParseBinaryDouble(const char* text, const char** end) {
  double value;
  int exponent;
  bool binary;
  Parse(text, &value, &exponent, &binary, end);
  // The binary flag is ignored, so "5k" and "5Ki" both give 5120.
  return value * ExponentToMultiplier(exponent, true);
}

double ParseDouble(const char* text, const char** end) {
  double value;
  int exponent;
  bool binary;
  Parse(text, &value, &exponent, &binary, end);
  // Here the "i" decides: "5k" is 5000 and "5Ki" is 5120.
  return value * ExponentToMultiplier(exponent, binary);
}

bool LessThan(const std::string& a, const std::string& b) {
  const double va = ParseDouble(a.c_str(), nullptr);
  const double vb = ParseDouble(b.c_str(), nullptr);
  // Equal values are ordered by the text right after the number, prefix included, which is why
  // strtod runs again. "1000" sorts before "1k", as an empty rest precedes "k".
  if (va == vb) {
    char* rest_a = nullptr;
    char* rest_b = nullptr;
    strtod(a.c_str(), &rest_a);
    strtod(b.c_str(), &rest_b);
    return strcmp(rest_a, rest_b) < 0;
  }
  return va < vb;
}

}  // namespace si_prefix
}  // namespace strings
