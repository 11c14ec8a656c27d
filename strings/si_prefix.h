// Numbers written as a mantissa with a metric prefix (1.5k, 20µ, 3.00Mi) and
// read back, and an ordering of such texts by the numbers they denote.
//
// Exponents run from -8 to 8; exponent e stands for base^e, with base 1000
// (decimal) or 1024 (binary). The prefixes from -8 to 8 are y z a f p n µ m
// (none) k M G T P E Z Y; the micro sign is written as the UTF-8 bytes C2 B5.
// An IEC binary prefix is the letter followed by "i", with a capital K for
// exponent 1 (Ki, Mi, Gi...).

#ifndef STRINGS_SI_PREFIX_H_
#define STRINGS_SI_PREFIX_H_

#include <string>

namespace strings {
namespace si_prefix {

// Splits value into *exponent and a *mantissa text with precision digits
// after the point, so that mantissa × base^exponent is value and the
// mantissa is at least floor (1 gives mantissas from 1 up to base). 0, NaN
// and infinities give exponent 0 and the plain value; so does a floor or a
// base that yields no finite exponent. Beyond the prefixes, exponent 0 and a
// mantissa with a power: "<m>*2^<10e>" for base 1024, else "<m>e<+3e>".
void ToExponentAndMantissa(double value, double floor, int precision,
                           double base, std::string* mantissa, int* exponent);

// The prefix of exponent: empty for 0 and for exponents outside -8 to 8, the
// micro sign for -2; with iec, "K" for 1 and an "i" after any prefix.
std::string ExponentToPrefix(int exponent, bool iec);

// The mantissa text followed by the prefix, base 1000.
std::string ToDecimalStringFullySpecified(double value, double floor,
                                          int precision);
// The same with base 1024 and plain prefixes.
std::string ToBinaryStringFullySpecified(double value, double floor,
                                         int precision);
// Base 1024 and IEC prefixes.
std::string ToIECBinaryStringFullySpecified(double value, double floor,
                                            int precision);

// base^exponent, base 1024 when binary, else 1000; a negative exponent
// raises 1 / base to its magnitude.
double ExponentToMultiplier(int exponent, bool binary);

// The exponent of the prefix at the start of text: the micro sign (C2 B5)
// or Greek mu (CE BC) -2; y z a f p n u m -8 to -1; k or K 1; M G T P E Z Y
// 2 to 8. Any other start returns false and leaves *exponent.
bool PrefixToExponent(const char* text, int* exponent);

// Reads a number with strtod and an optional prefix after it, then an
// optional "i" after the prefix (*binary = true). *exponent is 0 without a
// prefix. *end, when end is non-null, receives the position after what was
// read.
void Parse(const char* text, double* value, int* exponent, bool* binary,
           const char** end);

// The number Parse reads, times 1000^exponent; an "i" that was read is not
// counted in *end.
double ParseDecimalDouble(const char* text, const char** end);
// Times 1024^exponent, whether or not an "i" was read.
double ParseBinaryDouble(const char* text, const char** end);
// Times 1024^exponent when an "i" was read, else 1000^exponent.
double ParseDouble(const char* text, const char** end);

// Whether a denotes a smaller number than b (by ParseDouble); when both
// denote the same number, whether the text of a after its number compares
// below that of b (strcmp).
bool LessThan(const std::string& a, const std::string& b);

}  // namespace si_prefix
}  // namespace strings

#endif  // STRINGS_SI_PREFIX_H_
