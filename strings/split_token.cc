// Cursor tokens, integer ranges and runs of leading decimal numbers.

#include "strings/split_token.h"

#include <errno.h>
#include <float.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <cmath>

#include "strings/ascii_ctype.h"

namespace {

// strtol as it behaves where long has 32 bits: results beyond the 32-bit
// range saturate at its limits (with ERANGE).
long StrToLong32(const char* s, char** end, int base) {
  // Parsing in 64 bits first lets the 32-bit limits be tested afterwards. For "2147483648", v is
  // one above INT32_MAX, so the result is 2147483647. Text too long even for 64 bits comes back
  // from strtoll at its own limit and is clamped here too.
  const long long v = strtoll(s, end, base);
  if (v > INT32_MAX) {
    errno = ERANGE;
    return INT32_MAX;
  }
  if (v < INT32_MIN) {
    errno = ERANGE;
    return INT32_MIN;
  }
  return static_cast<long>(v);
}

// strtoul as it behaves where unsigned long has 32 bits: a magnitude beyond
// 32 bits gives the maximum (with ERANGE); a negative number wraps modulo
// 2^32.
unsigned long StrToULong32(const char* s, char** end, int base) {
  // strtoull reports overflow through errno, which may still hold ERANGE from an earlier call.
  // Zeroing it first makes the test below speak for this call alone, and the saved value goes back
  // when the conversion sets no error.
  const int saved_errno = errno;
  errno = 0;
  const unsigned long long v = strtoull(s, end, base);
  const bool out_of_range = errno == ERANGE;
  if (errno == 0) errno = saved_errno;
  if (*end == s) return 0;
  // The sign has to be found in the text again, since strtoull returns a negative number already
  // wrapped modulo 2^64. The whitespace skipped here is what strtoull skipped before the sign.
  const char* p = s;
  while (ascii_isspace(static_cast<unsigned char>(*p))) ++p;
  const bool negative = *p == '-';
  // This undoes the 64-bit wrap: for "-1", v is 2^64 - 1 and the magnitude is 1. Comparing v
  // itself would saturate small negative numbers.
  const unsigned long long magnitude = negative ? 0ULL - v : v;
  if (out_of_range || magnitude > UINT32_MAX) {
    errno = ERANGE;
    return UINT32_MAX;
  }
  const uint32_t m32 = static_cast<uint32_t>(magnitude);
  // Negation is repeated in 32 bits, so "-4294967295" gives 1 and "-1" gives 4294967295.
  return negative ? static_cast<uint32_t>(0u - m32) : m32;
}

bool IsDelimiter(const char* delim, char c) {
  // strchr also finds the terminating NUL of delim, so a NUL byte must be ruled out first.
  return c != '\0' && delim != nullptr && strchr(delim, c) != nullptr;
}

// The shared shape of the number tokens; convert(text, &end) is the
// converter with its base.
template <typename T, typename Convert>
bool SplitOneNumberToken(const char** source, const char* delim, T* value,
                         Convert convert) {
  // A null cursor is how an earlier call marks the end, so a caller can loop until false. *value
  // is not written in this case.
  if (source == nullptr || *source == nullptr) return false;
  char* end = nullptr;
  *value = convert(*source, &end);
  if (end == *source) return false;
  // The end of the string is told apart from a delimiter at the end. After "12" the cursor is
  // null; after "12," it points to an empty string, and the next call fails because nothing
  // converts.
  if (*end == '\0') {
    *source = nullptr;
    return true;
  }
  // Just one delimiter byte is stepped over, so with "1,,2" the second call meets a comma and
  // fails.
  if (IsDelimiter(delim, *end)) {
    *source = end + 1;
    return true;
  }
  return false;
}

// The whole number token, for one integer type, converter and base.
#define DEFINE_INT_TOKEN(name, type, converter, base)                      \
  bool name(const char** source, const char* delim, type* value) {         \
    return SplitOneNumberToken(source, delim, value,                       \
                               [](const char* s, char** end) {             \
                                 return static_cast<type>(                 \
                                     converter(s, end, base));             \
                               });                                         \
  }

// A number ends at a NUL or an ASCII whitespace byte.
bool IsRangeEnd(char c) {
  return c == '\0' || ascii_isspace(static_cast<unsigned char>(c));
}

}  // namespace

std::string SplitOneStringToken(const char** source, const char* delim) {
  if (source == nullptr || *source == nullptr) return std::string();
  const char* start = *source;
  const char* found = nullptr;
  if (delim != nullptr && delim[0] != '\0') {
    // Both searches stop at the first matching byte and give null when there is none; strchr
    // merely serves the one-byte set.
    found = delim[1] == '\0' ? strchr(start, delim[0]) : strpbrk(start, delim);
  }
  if (found == nullptr) {
    *source = nullptr;
    return std::string(start);
  }
  *source = found + 1;
  // When the delimiter is the first byte the length is 0, so adjacent delimiters give empty
  // tokens.
  return std::string(start, found - start);
}

// The int forms go through the 32-bit converters, whose results already fit, so the cast in the
// macro loses nothing. The 64-bit forms use the library functions directly.
DEFINE_INT_TOKEN(SplitOneIntToken, int, StrToLong32, 0)
DEFINE_INT_TOKEN(SplitOneInt32Token, int, StrToLong32, 0)
DEFINE_INT_TOKEN(SplitOneUint32Token, unsigned int, StrToULong32, 0)
DEFINE_INT_TOKEN(SplitOneInt64Token, long long, strtoll, 0)
DEFINE_INT_TOKEN(SplitOneUint64Token, unsigned long long, strtoull, 0)
DEFINE_INT_TOKEN(SplitOneDecimalIntToken, int, StrToLong32, 10)
DEFINE_INT_TOKEN(SplitOneDecimalInt32Token, int, StrToLong32, 10)
DEFINE_INT_TOKEN(SplitOneDecimalUint32Token, unsigned int, StrToULong32, 10)
DEFINE_INT_TOKEN(SplitOneDecimalInt64Token, long long, strtoll, 10)
DEFINE_INT_TOKEN(SplitOneDecimalUint64Token, unsigned long long, strtoull, 10)
DEFINE_INT_TOKEN(SplitOneHexUint32Token, unsigned int, StrToULong32, 16)
DEFINE_INT_TOKEN(SplitOneHexUint64Token, unsigned long long, strtoull, 16)

#undef DEFINE_INT_TOKEN

bool SplitOneDoubleToken(const char** source, const char* delim,
                         double* value) {
  return SplitOneNumberToken(source, delim, value, [](const char* s,
                                                      char** end) {
    return strtod(s, end);
  });
}

bool SplitOneFloatToken(const char** source, const char* delim, float* value) {
  return SplitOneNumberToken(source, delim, value, [](const char* s,
                                                      char** end) {
    const double d = strtod(s, end);
    // Narrow as IEEE rounding does; a finite double beyond float's range
    // becomes infinity rather than an undefined conversion.
    if (std::isfinite(d) && std::fabs(d) > FLT_MAX) {
      const float lim = static_cast<float>(FLT_MAX);
      // The added power of two is half the gap between FLT_MAX and the next step above it: 2^(128
      // - 24 - 1) = 2^103. From that midpoint on the result is infinity; below it, rounding goes
      // back to FLT_MAX.
      if (std::fabs(d) >= static_cast<double>(lim) +
                              std::ldexp(1.0, FLT_MAX_EXP - FLT_MANT_DIG - 1)) {
        return d < 0 ? -HUGE_VALF : HUGE_VALF;
      }
      return d < 0 ? -lim : lim;
    }
    // Values within float's range, infinities and NaN arrive here.
    return static_cast<float>(d);
  });
}

bool SplitRange(const char* rangestr, int* from, int* to) {
  // Whitespace counts as an end even in front, so " 5" is treated as empty text and sets nothing.
  if (rangestr == nullptr || IsRangeEnd(rangestr[0])) return true;
  char* end = nullptr;
  if (rangestr[0] == '-') {
    if (IsRangeEnd(rangestr[1])) return true;
    // Parsing starts after the range mark, so a second hyphen is a sign: "--5" sets to = -5. In
    // "-x" nothing converts, end stays on the x, and the next test fails.
    const long t = StrToLong32(rangestr + 1, &end, 10);
    if (!IsRangeEnd(*end)) return false;
    *to = static_cast<int>(t);
    return true;
  }
  const long f = StrToLong32(rangestr, &end, 10);
  if (IsRangeEnd(*end)) {
    *from = static_cast<int>(f);
    return true;
  }
  if (*end != '-') return false;
  if (IsRangeEnd(end[1])) {
    *from = static_cast<int>(f);
    return true;
  }
  const char* second = end + 1;
  // Both numbers are parsed before either output is written, so "3-7x" leaves from untouched as
  // well.
  const long t = StrToLong32(second, &end, 10);
  if (!IsRangeEnd(*end)) return false;
  *from = static_cast<int>(f);
  *to = static_cast<int>(t);
  return true;
}

namespace {

template <typename T, typename Convert>
const char* SplitLeadingValues(const char* next, std::vector<T>* result,
                               Convert convert) {
  if (next == nullptr) return nullptr;
  // This is kept apart from p so that trailing whitespace is not counted as consumed: for "7  "
  // the result points just after the 7.
  const char* after_last = next;
  const char* p = next;
  for (;;) {
    char* end = nullptr;
    const T v = convert(p, &end);
    if (end == p) break;
    result->push_back(v);
    after_last = end;
    // The number is appended before the byte after it is checked, so "3x" still yields 3 and the
    // result points to the x.
    if (!ascii_isspace(static_cast<unsigned char>(*end))) break;
    p = end;
  }
  return after_last;
}

}  // namespace

const char* SplitLeadingDec32Values(const char* next,
                                    std::vector<int>* result) {
  return SplitLeadingValues(next, result, [](const char* s, char** end) {
    return static_cast<int>(StrToLong32(s, end, 10));
  });
}

const char* SplitLeadingDec64Values(const char* next,
                                    std::vector<long long>* result) {
  return SplitLeadingValues(next, result, [](const char* s, char** end) {
    return strtoll(s, end, 10);
  });
}
