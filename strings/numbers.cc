// Conversions between numbers and text.

#include "strings/numbers.h"

#include <ctype.h>
#include <errno.h>
#include <float.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <limits>

#include "base/string_printf.h"
#include "i18n/input/engine/stubs/norvex3/base/logging.h"
#include "strings/ascii_ctype.h"

namespace {

// The source file that the checks and log lines of this file report.
const char kNumbersFile[] = "./strings/numbers.cc";
// The checks and log statements report these numbers beside kNumbersFile in place of their real
// position, so the logged text stays the same when code in this file moves.
const int kSafeStrtobCheckLine = 838;
const int kAtoiKmgtLogLine = 875;
const int kBase36BufSizeCheckLine = 778;
const int kBase36BufferCheckLine = 779;
const int kFastHexCheckLine = 910;
const int kFloatBufferCheckLine = 1362;
const int kFloatSnprintfLogLine = 1379;
const int kDoubleBufferCheckLine = 1387;
const int kDoubleSnprintfLogLine = 1399;

// A failed condition logs "Check failed: <condition>. " at FATAL from the
// given line of this file.
#define NUMBERS_CHECK(condition, line)                                  \
  (condition) ? (void)0                                                 \
              : ::logging::LogMessageVoidify() &                        \
                    ::logging::LogMessage(kNumbersFile, line,           \
                                          ::logging::FATAL)             \
                            .stream()                                   \
                        << "Check failed: " #condition ". "

// A failed comparison logs "Check failed: v1 op v2 (x vs. y)" at FATAL from
// the given line of this file.
#define NUMBERS_CHECK_OP(name, op, val1, val2, line)                    \
  for (::logging::CheckOpGuard _check_guard(                            \
           ::logging::Check##name##Impl((val1), (val2),                 \
                                        #val1 " " #op " " #val2));      \
       _check_guard.pending(); _check_guard.done())                     \
  ::logging::LogMessage(kNumbersFile, line, _check_guard.result()).stream()

const char kHexDigits[] = "0123456789abcdef";
// Indexed by number % 36 in u64tostr_base36, so exactly 36 characters are needed, in order of
// value.
const char kBase36Digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";

// Digit values by unsigned byte: '0'-'9' 0-9, 'A'-'Z' and 'a'-'z' 10-35,
// every other byte 36 (no digit in any base).
struct DigitValues {
  uint8_t v[256];
  constexpr DigitValues() : v() {
    // Filling with 36 first makes the single test digit >= base reject every non-digit, since no
    // accepted base exceeds 36.
    for (int i = 0; i < 256; ++i) v[i] = 36;
    for (int i = '0'; i <= '9'; ++i) v[i] = static_cast<uint8_t>(i - '0');
    for (int i = 'A'; i <= 'Z'; ++i) v[i] = static_cast<uint8_t>(i - 'A' + 10);
    for (int i = 'a'; i <= 'z'; ++i) v[i] = static_cast<uint8_t>(i - 'a' + 10);
  }
};
constexpr DigitValues kDigitValues;

// The cast matters: where char is signed, bytes from 0x80 up would otherwise give a negative
// index.
inline int DigitValue(char c) {
  return kDigitValues.v[static_cast<unsigned char>(c)];
}

// ---------------------------------------------------------------------------
// Strict parsing.

// Trims white space, takes the sign and the prefix that the base allows, and
// leaves in [*start, *end) the digits to parse. False when the text is
// empty, nothing follows a sign or a 0x prefix, or the base is invalid.
bool ParseSignAndBase(StringPiece text, int base_in, const char** start_out,
                      const char** end_out, int* base_out, bool* negative) {
  const char* start = text.data();
  const char* end = start + text.size();
  while (start < end && ascii_isspace(*start)) ++start;
  while (start < end && ascii_isspace(end[-1])) --end;
  // Also covers text that held only white space.
  if (start >= end) return false;

  *negative = (*start == '-');
  // White space is trimmed only before the sign, so "- 5" gets through here and later fails at the
  // space, which is no digit.
  if (*negative || *start == '+') {
    ++start;
    if (start >= end) return false;
  }

  // Looked for after the sign, so "-0x1F" is accepted as -31.
  const bool hex_prefix =
      end - start >= 2 && start[0] == '0' && (start[1] == 'x' || start[1] == 'X');
  int base = base_in;
  // Base 0 picks the base from the text: "0x1F" gives base 16 and digits "1F", "017" gives base 8
  // and digits "17", which is 15, and "17" stays decimal.
  if (base == 0) {
    if (hex_prefix) {
      base = 16;
      start += 2;
      if (start >= end) return false;
    } else if (*start == '0') {
      base = 8;
      ++start;  // a lone 0 leaves nothing to parse and yields 0
    } else {
      base = 10;
    }
  } else if (base == 16) {
    // With base 16 the prefix is optional, so "1F" and "0x1F" parse alike.
    if (hex_prefix) {
      start += 2;
      if (start >= end) return false;
    }
  } else if (base < 2 || base > 36) {
    return false;
  }
  *start_out = start;
  *end_out = end;
  *base_out = base;
  return true;
}

// Accumulates upwards; on failure *value is the value before a bad digit or
// the maximum on overflow.
template <typename T>
bool ParsePositive(const char* p, const char* end, int base, T* value) {
  // Both overflow tests run before the step they guard, so result never wraps. For int32_t in base
  // 10 the first limit is 214748364.
  const T vmax = std::numeric_limits<T>::max();
  const T tbase = static_cast<T>(base);
  const T vmax_over_base = vmax / tbase;
  T result = 0;
  for (; p < end; ++p) {
    const int digit = DigitValue(*p);
    if (digit >= base) {
      *value = result;
      return false;
    }
    if (result > vmax_over_base) {
      *value = vmax;
      return false;
    }
    result *= tbase;
    // "2147483648" passes the first test, and 214748364 * 10 = 2147483640 still fits; with digit 8
    // the limit is 2147483639, so it fails here and leaves 2147483647. With a final 7 the limit is
    // 2147483640 and the text is accepted.
    if (result > vmax - static_cast<T>(digit)) {
      *value = vmax;
      return false;
    }
    result += static_cast<T>(digit);
  }
  *value = result;
  return true;
}

// Accumulates downwards, so the minimum is reached without overflow; on
// failure *value is the (negative) value before a bad digit or the minimum.
template <typename T>
bool ParseNegative(const char* p, const char* end, int base, T* value) {
  const T vmin = std::numeric_limits<T>::min();
  const T tbase = static_cast<T>(base);
  // Division truncates toward zero, so vmin_over_base * base >= vmin.
  const T vmin_over_base = vmin / tbase;
  T result = 0;
  for (; p < end; ++p) {
    const int digit = DigitValue(*p);
    if (digit >= base) {
      *value = result;
      return false;
    }
    if (result < vmin_over_base) {
      *value = vmin;
      return false;
    }
    result *= tbase;
    // For "-2147483648" result is -2147483640 here and the limit is the minimum plus 8, also
    // -2147483640, so the digit is taken and the minimum is reached exactly. A final 9 moves the
    // limit to -2147483639 and fails.
    if (result < vmin + static_cast<T>(digit)) {
      *value = vmin;
      return false;
    }
    result -= static_cast<T>(digit);
  }
  *value = result;
  return true;
}

// Stores 0 first, so a text rejected for its sign, prefix or base leaves 0. Later failures leave
// what the accumulating function stored: "12x" gives false with 12, and overflow gives false with
// the nearest limit.
template <typename T>
bool SafeSignedParse(StringPiece text, T* value, int base) {
  *value = 0;
  const char* start;
  const char* end;
  bool negative;
  // base is both the by-value input and the output, so after this call it holds the base found in
  // the text, never 0. start and end are set only on success, hence the early return.
  if (!ParseSignAndBase(text, base, &start, &end, &base, &negative)) {
    return false;
  }
  return negative ? ParseNegative(start, end, base, value)
                  : ParsePositive(start, end, base, value);
}

template <typename T>
bool SafeUnsignedParse(StringPiece text, T* value, int base) {
  *value = 0;
  const char* start;
  const char* end;
  bool negative;
  if (!ParseSignAndBase(text, base, &start, &end, &base, &negative)) {
    return false;
  }
  // Any minus sign is refused, even in "-0", and *value keeps the 0 stored above.
  if (negative) return false;
  return ParsePositive(start, end, base, value);
}

// Folds only text, so lower_word must already be lower case. The caller has matched the size
// beforehand, because text need not end in a NUL.
inline bool EqualsIgnoringCase(const char* text, const char* lower_word,
                               int length) {
  for (int i = 0; i < length; ++i) {
    if (ascii_tolower(static_cast<unsigned char>(text[i])) != lower_word[i]) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool safe_strto32_base(StringPiece text, int32_t* value, int base) {
  return SafeSignedParse(text, value, base);
}

bool safe_strto64_base(StringPiece text, int64_t* value, int base) {
  return SafeSignedParse(text, value, base);
}

bool safe_strtou32_base(StringPiece text, uint32_t* value, int base) {
  return SafeUnsignedParse(text, value, base);
}

bool safe_strtou64_base(StringPiece text, uint64_t* value, int base) {
  return SafeUnsignedParse(text, value, base);
}

// Parses with a 32-bit range whatever the width of size_t, so "4294967296" gives false with
// 4294967295. v32 is set on every path, because SafeUnsignedParse stores 0 before it looks at the
// text.
bool safe_strtosize_t_base(StringPiece text, size_t* value, int base) {
  uint32_t v32;
  const bool ok = SafeUnsignedParse(text, &v32, base);
  *value = v32;
  return ok;
}

// ---------------------------------------------------------------------------
// Adapters.

int32_t strto32_adapter(const char* nptr, char** endptr, int base) {
  // errno has to be 0 before the call to tell a fresh ERANGE from an old one. The caller's value
  // comes back on success, as the C functions leave errno alone then.
  const int saved_errno = errno;
  errno = 0;
  // long long is 64 bits everywhere; the 32-bit range is applied here.
  const long long result = strtoll(nptr, endptr, base);
  // Joins two cases: a text beyond 64 bits, where strtoll itself reports ERANGE, and one that fits
  // 64 bits but not 32, such as "3000000000". Either way the sign of result selects the limit.
  if (errno == ERANGE || result > std::numeric_limits<int32_t>::max() ||
      result < std::numeric_limits<int32_t>::min()) {
    errno = ERANGE;
    return result < 0 ? std::numeric_limits<int32_t>::min()
                      : std::numeric_limits<int32_t>::max();
  }
  // Only an untouched errno is put back; another error set by strtoll stays visible.
  if (errno == 0) errno = saved_errno;
  return static_cast<int32_t>(result);
}

uint32_t strtou32_adapter(const char* nptr, char** endptr, int base) {
  const int saved_errno = errno;
  errno = 0;
  // strtoul negates the magnitude of a negative number in its own width, so
  // the 32-bit result needs the magnitude: find the sign as strtoul does.
  const char* p = nptr;
  while (isspace(static_cast<unsigned char>(*p))) ++p;
  const bool negative = (*p == '-');
  const unsigned long long result = strtoull(nptr, endptr, base);
  if (errno == ERANGE) return std::numeric_limits<uint32_t>::max();
  // For "-1" strtoull returns 2^64 - 1, and subtracting that from 0 gives back the magnitude 1.
  // The range test needs this value, as the raw result of every small negative number would look
  // too large.
  const unsigned long long magnitude = negative ? 0 - result : result;
  if (magnitude > std::numeric_limits<uint32_t>::max()) {
    errno = ERANGE;
    return std::numeric_limits<uint32_t>::max();
  }
  if (errno == 0) errno = saved_errno;
  const uint32_t m32 = static_cast<uint32_t>(magnitude);
  // Negates again in 32 bits, so "-1" becomes 4294967295, as strtoul would give with a 32-bit
  // long.
  return negative ? 0u - m32 : m32;
}

// ---------------------------------------------------------------------------
// Floating point and truth values.

bool safe_strtod(const char* str, double* value) {
  if (str == nullptr) {
    *value = 0;
    return false;
  }
  char* endptr;
  *value = strtod(str, &endptr);
  // Nothing converted: an empty text or white space only.
  if (endptr == str) return false;
  while (ascii_isspace(static_cast<unsigned char>(*endptr))) ++endptr;
  // Only white space may follow the number. On "1.5x" the result is false, but *value already
  // holds 1.5. errno is not consulted, so a text out of range, such as "1e999", returns true with
  // infinity.
  return *endptr == '\0';
}

// Parses as double and then narrows. d is set on every path of safe_strtod, so it can be copied
// even when ok is false.
bool safe_strtof(const char* str, float* value) {
  double d;
  const bool ok = safe_strtod(str, &d);
  *value = static_cast<float>(d);
  return ok;
}

bool safe_strtof(const std::string& str, float* value) {
  return safe_strtof(str.c_str(), value);
}

bool safe_strtod(const std::string& str, double* value) {
  return safe_strtod(str.c_str(), value);
}

// Accepts t, y, 1, yes and true, or f, n, 0, no and false, in either case and as the whole text:
// no white space is trimmed. *value is written only when the result is true.
bool safe_strtob(StringPiece str, bool* value) {
  NUMBERS_CHECK(value != NULL, kSafeStrtobCheckLine)
      << "NULL output boolean given.";
  // Reached with a null value if logging the failed check returns; it keeps the assignments below
  // from writing through null.
  if (value == nullptr) return false;
  const char* s = str.data();
  // Choosing by size first means that s is never read for an empty text and that each comparison
  // stays inside it.
  switch (str.size()) {
    case 1: {
      const char c = ascii_tolower(static_cast<unsigned char>(s[0]));
      if (c == 't' || c == 'y' || c == '1') {
        *value = true;
        return true;
      }
      if (c == 'f' || c == 'n' || c == '0') {
        *value = false;
        return true;
      }
      return false;
    }
    case 2:
      if (EqualsIgnoringCase(s, "no", 2)) {
        *value = false;
        return true;
      }
      return false;
    case 3:
      if (EqualsIgnoringCase(s, "yes", 3)) {
        *value = true;
        return true;
      }
      return false;
    case 4:
      if (EqualsIgnoringCase(s, "true", 4)) {
        *value = true;
        return true;
      }
      return false;
    case 5:
      if (EqualsIgnoringCase(s, "false", 5)) {
        *value = false;
        return true;
      }
      return false;
    default:
      return false;
  }
}

// ---------------------------------------------------------------------------
// Leading values.

int32_t ParseLeadingInt32Value(const char* str, int32_t deflt) {
  // Base 0 lets the prefix choose, so "0x1F" gives 31 and "017" gives 15. Text after the number is
  // ignored, and a number out of range gives the nearest int32_t limit, not deflt; deflt means
  // that nothing was converted.
  if (str == nullptr) return deflt;
  char* end;
  const int32_t value = strto32_adapter(str, &end, 0);
  return end == str ? deflt : value;
}

uint32_t ParseLeadingUInt32Value(const char* str, uint32_t deflt) {
  if (str == nullptr) return deflt;
  char* end;
  // A minus sign is accepted here, unlike in safe_strtou32_base: "-1" gives 4294967295.
  const uint32_t value = strtou32_adapter(str, &end, 0);
  return end == str ? deflt : value;
}

// Fixed to base 10, so leading zeros carry no meaning: "017" is 17 here and 15 in
// ParseLeadingInt32Value.
int32_t ParseLeadingDec32Value(const char* str, int32_t deflt) {
  if (str == nullptr) return deflt;
  char* end;
  const int32_t value = strto32_adapter(str, &end, 10);
  return end == str ? deflt : value;
}

uint32_t ParseLeadingUDec32Value(const char* str, uint32_t deflt) {
  if (str == nullptr) return deflt;
  char* end;
  const uint32_t value = strtou32_adapter(str, &end, 10);
  return end == str ? deflt : value;
}

int64_t ParseLeadingInt64Value(const char* str, int64_t deflt) {
  if (str == nullptr) return deflt;
  char* end;
  // No adapter is needed at 64 bits: strtoll already stops at the int64_t limits. Unlike the
  // adapters, this changes errno for the caller when the number is out of range.
  const int64_t value = strtoll(str, &end, 0);
  return end == str ? deflt : value;
}

uint64_t ParseLeadingUInt64Value(const char* str, uint64_t deflt) {
  if (str == nullptr) return deflt;
  char* end;
  const uint64_t value = strtoull(str, &end, 0);
  return end == str ? deflt : value;
}

// In base 16 strtoull takes an optional 0x, so "ff" and "0xff" both give 255.
uint64_t ParseLeadingHex64Value(const char* str, uint64_t deflt) {
  if (str == nullptr) return deflt;
  char* end;
  const uint64_t value = strtoull(str, &end, 16);
  return end == str ? deflt : value;
}

int64_t ParseLeadingDec64Value(const char* str, int64_t deflt) {
  if (str == nullptr) return deflt;
  char* end;
  const int64_t value = strtoll(str, &end, 10);
  return end == str ? deflt : value;
}

uint64_t ParseLeadingUDec64Value(const char* str, uint64_t deflt) {
  if (str == nullptr) return deflt;
  char* end;
  const uint64_t value = strtoull(str, &end, 10);
  return end == str ? deflt : value;
}

double ParseLeadingDoubleValue(const char* str, double deflt) {
  if (str == nullptr) return deflt;
  char* end;
  // Cleared so that the test below sees only strtod's own error; the caller's earlier errno is not
  // restored. Unlike the integer versions, a number out of range yields deflt.
  errno = 0;
  const double value = strtod(str, &end);
  if (errno != 0 || end == str) return deflt;
  return value;
}

// Reads only the first run of letters and digits, so "yes, please" is true while "yesterday" gives
// deflt. A lone t or f also gives deflt, although safe_strtob accepts both.
bool ParseLeadingBoolValue(const char* str, bool deflt) {
  if (str == nullptr) return deflt;
  while (ascii_isspace(static_cast<unsigned char>(*str))) ++str;
  // The run is looked at up to its sixth byte: longer runs are no word.
  const int kMaxLength = 5;
  char word[kMaxLength];
  int length = 0;
  while (ascii_isalnum(static_cast<unsigned char>(str[length]))) {
    // Tested before the write, so word never receives more than five characters; "falsey" stops
    // here at its sixth.
    if (length == kMaxLength) return deflt;
    word[length] = ascii_tolower(static_cast<unsigned char>(str[length]));
    ++length;
  }
  // word has no terminating NUL, so each comparison uses exactly the length found.
  switch (length) {
    case 1:
      if (word[0] == '0' || word[0] == 'n') return false;
      if (word[0] == '1' || word[0] == 'y') return true;
      return deflt;
    case 2:
      return memcmp(word, "no", 2) == 0 ? false : deflt;
    case 3:
      return memcmp(word, "yes", 3) == 0 ? true : deflt;
    case 4:
      return memcmp(word, "true", 4) == 0 ? true : deflt;
    case 5:
      return memcmp(word, "false", 5) == 0 ? false : deflt;
    default:
      return deflt;
  }
}

// ---------------------------------------------------------------------------
// Others.

bool HexStringToUint128(StringPiece text, uint128* value) {
  *value = uint128(0, 0);
  if (text.empty() || text.size() > 32) return false;
  // The parser used below would also accept signs and surrounding white space, so every character
  // is checked first. That is also why its results can be ignored: at most 16 hex digits always
  // fit in 64 bits.
  for (int32_t i = 0; i < text.size(); ++i) {
    if (!ascii_isxdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  // The low half takes the last 16 digits and the high half what comes before them: 20 digits
  // split into 4 and 16.
  const int32_t low_length = text.size() < 16 ? text.size() : 16;
  const int32_t high_length = text.size() - low_length;
  uint64_t high = 0;
  uint64_t low = 0;
  if (high_length > 0) {
    safe_strtou64_base(StringPiece(text.data(), high_length), &high, 16);
  }
  safe_strtou64_base(StringPiece(text.data() + high_length, low_length), &low,
                     16);
  *value = uint128(high, low);
  return true;
}

// "007" becomes "7", while "0" and "-007" stay as they are, because only zeros at the very front
// count.
void ConsumeStrayLeadingZeroes(std::string* str) {
  const std::string::size_type size = str->size();
  if (size < 2 || (*str)[0] != '0') return;
  std::string::size_type first_nonzero = str->find_first_not_of('0');
  // The text is all zeros, so the last one is kept: "000" becomes "0".
  if (first_nonzero == std::string::npos) first_nonzero = size - 1;
  str->erase(0, first_nonzero);
}

// Reads a decimal number and one optional suffix in either case: "2k" gives 2 << 10 = 2048. Only
// the first character after the number is looked at, so "2KB" gives the same.
uint64_t atoi_kmgt(const char* s) {
  if (s == nullptr) return 0;
  char* endptr;
  const uint64_t n = strtoull(s, &endptr, 10);
  if (*endptr == '\0') return n;
  const char c = ascii_toupper(static_cast<unsigned char>(*endptr));
  switch (c) {
    case 'K':
      return n << 10;
    case 'M':
      return n << 20;
    case 'G':
      return n << 30;
    case 'T':
      return n << 40;
    default:
      // Logged at FATAL; the number without a multiplier is returned if logging comes back.
      logging::LogMessage(kNumbersFile, kAtoiKmgtLogLine, logging::FATAL)
              .stream()
          << "Invalid mnemonic: `" << c << "';"
          << " should be one of `K', `M', `G', and `T'.";
      return n;
  }
}

// Compares like strcmp, but where both texts have a digit it compares whole digit runs as numbers,
// so "a9" sorts before "a10". Lengths are explicit and no NUL is needed. The runs are never
// converted, so their length cannot overflow anything.
int AutoDigitStrCmp(const char* a, int alen, const char* b, int blen,
                    bool strict) {
  int aindex = 0;
  int bindex = 0;
  while (aindex < alen && bindex < blen) {
    const unsigned char ac = static_cast<unsigned char>(a[aindex]);
    const unsigned char bc = static_cast<unsigned char>(b[bindex]);
    if (ascii_isdigit(ac) && ascii_isdigit(bc)) {
      // Leading zeros do not change the value, so they are skipped and only counted for the strict
      // tie-break.
      int azeros = 0;
      while (aindex < alen && a[aindex] == '0') {
        ++aindex;
        ++azeros;
      }
      int bzeros = 0;
      while (bindex < blen && b[bindex] == '0') {
        ++bindex;
        ++bzeros;
      }
      int aend = aindex;
      while (aend < alen && ascii_isdigit(static_cast<unsigned char>(a[aend]))) {
        ++aend;
      }
      int bend = bindex;
      while (bend < blen && ascii_isdigit(static_cast<unsigned char>(b[bend]))) {
        ++bend;
      }
      // Without leading zeros the run with more digits is the larger number; only runs of equal
      // length need the digit-by-digit loop below.
      if (aend - aindex < bend - bindex) return -1;
      if (aend - aindex > bend - bindex) return 1;
      for (; aindex < aend; ++aindex, ++bindex) {
        if (a[aindex] != b[bindex]) return a[aindex] < b[bindex] ? -1 : 1;
      }
      // Equal numbers with different zero counts are decided here, before any later text is seen,
      // and the one with more zeros comes first: "a01" sorts before "a1". Without strict the
      // comparison simply moves on.
      if (strict && azeros != bzeros) return azeros > bzeros ? -1 : 1;
      continue;
    }
    if (ac != bc) return ac < bc ? -1 : 1;
    ++aindex;
    ++bindex;
  }
  // One text ran out with everything equal so far, so the one with something left is the greater.
  if (aindex < alen) return 1;
  if (bindex < blen) return -1;
  return 0;
}

bool AutoDigitLessThan(const char* a, int alen, const char* b, int blen) {
  // With strict off "a01" and "a1" are equivalent: neither is less than the other.
  return AutoDigitStrCmp(a, alen, b, blen, false) < 0;
}

bool StrictAutoDigitLessThan(const char* a, int alen, const char* b,
                             int blen) {
  return AutoDigitStrCmp(a, alen, b, blen, true) < 0;
}

// A len of 0 gives true. A NUL-terminated text shorter than len fails at its NUL, so nothing
// behind it is read.
bool HexDigitsPrefix(const char* buf, int len) {
  for (int i = 0; i < len; ++i) {
    if (!ascii_isxdigit(static_cast<unsigned char>(buf[i]))) return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Integers into buffers.

const char two_ASCII_digits[100][2] = {
    {'0', '0'}, {'0', '1'}, {'0', '2'}, {'0', '3'}, {'0', '4'}, {'0', '5'},
    {'0', '6'}, {'0', '7'}, {'0', '8'}, {'0', '9'}, {'1', '0'}, {'1', '1'},
    {'1', '2'}, {'1', '3'}, {'1', '4'}, {'1', '5'}, {'1', '6'}, {'1', '7'},
    {'1', '8'}, {'1', '9'}, {'2', '0'}, {'2', '1'}, {'2', '2'}, {'2', '3'},
    {'2', '4'}, {'2', '5'}, {'2', '6'}, {'2', '7'}, {'2', '8'}, {'2', '9'},
    {'3', '0'}, {'3', '1'}, {'3', '2'}, {'3', '3'}, {'3', '4'}, {'3', '5'},
    {'3', '6'}, {'3', '7'}, {'3', '8'}, {'3', '9'}, {'4', '0'}, {'4', '1'},
    {'4', '2'}, {'4', '3'}, {'4', '4'}, {'4', '5'}, {'4', '6'}, {'4', '7'},
    {'4', '8'}, {'4', '9'}, {'5', '0'}, {'5', '1'}, {'5', '2'}, {'5', '3'},
    {'5', '4'}, {'5', '5'}, {'5', '6'}, {'5', '7'}, {'5', '8'}, {'5', '9'},
    {'6', '0'}, {'6', '1'}, {'6', '2'}, {'6', '3'}, {'6', '4'}, {'6', '5'},
    {'6', '6'}, {'6', '7'}, {'6', '8'}, {'6', '9'}, {'7', '0'}, {'7', '1'},
    {'7', '2'}, {'7', '3'}, {'7', '4'}, {'7', '5'}, {'7', '6'}, {'7', '7'},
    {'7', '8'}, {'7', '9'}, {'8', '0'}, {'8', '1'}, {'8', '2'}, {'8', '3'},
    {'8', '4'}, {'8', '5'}, {'8', '6'}, {'8', '7'}, {'8', '8'}, {'8', '9'},
    {'9', '0'}, {'9', '1'}, {'9', '2'}, {'9', '3'}, {'9', '4'}, {'9', '5'},
    {'9', '6'}, {'9', '7'}, {'9', '8'}, {'9', '9'},
};

namespace {

// pair must be below 100. Writes no NUL and returns the next free position, so that calls can be
// chained.
inline char* PutTwoDigits(uint32_t pair, char* buffer) {
  buffer[0] = two_ASCII_digits[pair][0];
  buffer[1] = two_ASCII_digits[pair][1];
  return buffer + 2;
}

// Exactly 9 digits, leading zeros included; value < 10^9.
char* PutNineDigits(uint32_t value, char* buffer) {
  *buffer++ = static_cast<char>('0' + value / 100000000);
  // Each step removes the digits already written, so the next quotient stays below 100. 1234567 is
  // written as 0, 01, 23, 45, 67, giving "001234567".
  value %= 100000000;
  buffer = PutTwoDigits(value / 1000000, buffer);
  value %= 1000000;
  buffer = PutTwoDigits(value / 10000, buffer);
  value %= 10000;
  buffer = PutTwoDigits(value / 100, buffer);
  return PutTwoDigits(value % 100, buffer);
}

}  // namespace

// Returns the position of the terminating NUL, not the start, so a caller can append there. The
// longest result has 10 digits, so the buffer needs 11 bytes.
char* FastUInt32ToBufferLeft(uint32_t u, char* buffer) {
  // Powers of 100: the digit pairs of u from the least significant.
  static const uint32_t kPow100[] = {1, 100, 10000, 1000000, 100000000};
  // Finds the largest power not above u: 12345 stops at group 2, which is 10000. Zero stops at
  // group 0 and is written as one digit.
  int group = 4;
  while (group > 0 && u < kPow100[group]) --group;
  // The leading group has no leading zero: one digit alone when below 10.
  // (For u >= 10^9 it is u / 10^8, from 10 to 42.)
  const uint32_t leading = u / kPow100[group];
  if (leading < 10) {
    *buffer++ = static_cast<char>('0' + leading);
  } else {
    buffer = PutTwoDigits(leading, buffer);
  }
  u -= leading * kPow100[group];
  // Later pairs keep their leading zero. For 12345 the leading 1 leaves 2345, which gives 23 and
  // then 45.
  while (group > 0) {
    --group;
    const uint32_t pair = u / kPow100[group];
    buffer = PutTwoDigits(pair, buffer);
    u -= pair * kPow100[group];
  }
  *buffer = '\0';
  return buffer;
}

char* FastInt32ToBufferLeft(int32_t i, char* buffer) {
  uint32_t u = static_cast<uint32_t>(i);
  if (i < 0) {
    *buffer++ = '-';
    u = 0u - u;  // the magnitude, exact for the most negative value too
  }
  return FastUInt32ToBufferLeft(u, buffer);
}

// Splits off the last nine digits until the rest fits 32 bits. 18446744073709551615 becomes 18,
// 446744073 and 709551615, so the recursion goes at most two levels deep.
char* FastUInt64ToBufferLeft(uint64_t u64, char* buffer) {
  if (u64 <= std::numeric_limits<uint32_t>::max()) {
    return FastUInt32ToBufferLeft(static_cast<uint32_t>(u64), buffer);
  }
  const uint64_t top = u64 / 1000000000;
  buffer = FastUInt64ToBufferLeft(top, buffer);
  // Overwrites the NUL that the inner call wrote. The remainder needs its leading zeros:
  // 5000000007 is 5 followed by "000000007".
  buffer = PutNineDigits(static_cast<uint32_t>(u64 - top * 1000000000), buffer);
  *buffer = '\0';
  return buffer;
}

char* FastInt64ToBufferLeft(int64_t i, char* buffer) {
  uint64_t u = static_cast<uint64_t>(i);
  if (i < 0) {
    *buffer++ = '-';
    // Negating as unsigned is exact for the minimum too, where negating i itself would overflow.
    u = 0 - u;
  }
  return FastUInt64ToBufferLeft(u, buffer);
}

// num_byte counts hex digits, and the buffer needs one byte more for the NUL. Filling from the
// right pads with zeros: 0x1AB in 4 digits is "01ab". Returns the start of the text, unlike the
// functions ending in BufferLeft.
char* InternalFastHexToBuffer(uint64_t value, char* buffer, int num_byte) {
  buffer[num_byte] = '\0';
  for (int i = num_byte - 1; i >= 0; --i) {
    buffer[i] = kHexDigits[value & 0xF];
    value >>= 4;
  }
  return buffer;
}

char* FastHex64ToBuffer(uint64_t i, char* buffer) {
  return InternalFastHexToBuffer(i, buffer, 16);
}

char* FastHex32ToBuffer(uint32_t i, char* buffer) {
  return InternalFastHexToBuffer(i, buffer, 8);
}

char* FastHexToBuffer(int i, char* buffer) {
  NUMBERS_CHECK_OP(_GE, >=, i, 0, kFastHexCheckLine)
      << "FastHexToBuffer() wants non-negative integers, not " << i;
  // Digits are built backwards from a fixed end, so the buffer needs 22 bytes and the returned
  // pointer usually lies inside it: 255 puts "ff" at offsets 19 and 20 and returns buffer + 19.
  // Callers must use the result, not buffer.
  char* p = buffer + 21;
  *p-- = '\0';
  // A negative value writes its low digit once and stops (i stays negative).
  do {
    *p-- = kHexDigits[i & 15];
    i >>= 4;
  } while (i > 0);
  return p + 1;
}

size_t u64tostr_base36(uint64_t number, size_t buf_size, char* buffer) {
  NUMBERS_CHECK_OP(_GT, >, buf_size, 0, kBase36BufSizeCheckLine);
  NUMBERS_CHECK(buffer, kBase36BufferCheckLine);
  // Repeats both conditions for the case that logging a failed check returns.
  if (buf_size == 0 || buffer == nullptr) return 0;

  // The number of digits is not known in advance, so they are built against the end of the buffer
  // and moved to the front afterwards. 1295 is 35 * 36 + 35, giving "zz" and length 2.
  char* const end = buffer + buf_size - 1;
  *end = '\0';
  char* p = end;
  do {
    // Returning 0 marks failure without ambiguity, since even the number 0 writes one digit. The
    // front of the buffer then holds no usable text.
    if (p == buffer) return 0;  // more digits than buf_size - 1
    *--p = kBase36Digits[number % 36];
    number /= 36;
  } while (number > 0);
  const size_t length = static_cast<size_t>(end - p);
  // The two ranges can overlap, which rules out memcpy; the extra byte carries the NUL along.
  memmove(buffer, p, length + 1);
  return length;
}

// ---------------------------------------------------------------------------
// Floating point into buffers.

char* DoubleToBuffer(double value, char* buffer) {
  snprintf(buffer, kFastToBufferSize, "%.*g", DBL_DIG, value);
  // 15 digits give the short form of values such as 0.1, but not every double reads back from
  // them, while 17 digits always suffice. NaN never equals itself, so it is formatted twice with
  // the same text. The buffer must hold kFastToBufferSize bytes.
  if (strtod(buffer, nullptr) != value) {
    snprintf(buffer, kFastToBufferSize, "%.*g", DBL_DIG + 2, value);
  }
  return buffer;
}

char* FloatToBuffer(float value, char* buffer) {
  // 9 significant digits read back every float; 6 and 8 are tried first
  // because they are shorter for most values.
  static const int kPrecisions[] = {FLT_DIG, FLT_DIG + 2};
  for (int precision : kPrecisions) {
    snprintf(buffer, kFastToBufferSize, "%.*g", precision,
             static_cast<double>(value));
    float parsed;
    // 16777216 shows the need for the steps: six digits give "1.67772e+07", which reads back as
    // 16777200, while eight digits give it exactly.
    if (safe_strtof(buffer, &parsed) && parsed == value) return buffer;
  }
  snprintf(buffer, kFastToBufferSize, "%.*g", FLT_DIG + 3,
           static_cast<double>(value));
  return buffer;
}

namespace {

// Writes "snprintf failed: value: <bytes> last rc: <rc>" at ERROR and puts
// "nan" (as much of it as fits) into the buffer.
void ReportSnprintfFailure(const void* value, size_t value_size, int line,
                           int rc, char* buffer, size_t buffer_length) {
  // value_size must not exceed the size of a double. The bytes are logged in memory order, so the
  // same value reads differently on machines of another byte order.
  unsigned char bytes[sizeof(double)];
  memcpy(bytes, value, value_size);
  logging::LogMessage message(kNumbersFile, line, logging::ERROR);
  message.stream() << "snprintf failed: value: ";
  for (size_t i = 0; i < value_size; ++i) {
    if (i > 0) message.stream() << ' ';
    message.stream() << "0x" << kHexDigits[bytes[i] >> 4]
                     << kHexDigits[bytes[i] & 0xF];
  }
  message.stream() << " last rc: " << rc;
  // With a length of zero there is no room even for the NUL, so the buffer is left alone.
  if (buffer_length > 0) {
    snprintf(buffer, buffer_length, "%s", "nan");
  }
}

// Formats with each precision in turn, keeping the first text that reads
// back as value (narrowed to float when as_float); the last precision's text
// stays whether or not it reads back. A text that does not fit the buffer
// counts as a failed snprintf. False when the last snprintf failed; *rc is its
// result.
bool FormatShortest(double value, bool as_float, const int* precisions,
                    int count, char* buffer, size_t buffer_length, int* rc) {
  bool formatted = false;
  for (int i = 0; i < count; ++i) {
    *rc = snprintf(buffer, buffer_length, "%.*g", precisions[i], value);
    // snprintf returns the length it wanted to write, without the NUL, so a result equal to
    // buffer_length already means that the text was cut.
    formatted = *rc >= 0 && static_cast<size_t>(*rc) < buffer_length;
    if (!formatted) continue;
    const double parsed = strtod(buffer, nullptr);
    // Without narrowing, a float would rarely match: 0.1f widened is about 0.10000000149, not the
    // double read from "0.1", yet both narrow to the same float.
    const bool same = as_float ? static_cast<float>(parsed) ==
                                     static_cast<float>(value)
                               : parsed == value;
    if (same) return true;
  }
  return formatted;
}

}  // namespace

namespace strings {
namespace internal {

char* DoubleToCharBuffer(double value, char* buffer, size_t buffer_length) {
  // The check only logs here; the real buffer_length is still passed on, so a smaller buffer is
  // not overrun if logging returns.
  NUMBERS_CHECK_OP(_GE, >=, buffer_length, kFastToBufferSize,
                   kDoubleBufferCheckLine);
  static const int kPrecisions[] = {15, 17};
  int rc = -1;
  if (!FormatShortest(value, false, kPrecisions, 2, buffer, buffer_length,
                      &rc)) {
    ReportSnprintfFailure(&value, sizeof(value), kDoubleSnprintfLogLine, rc,
                          buffer, buffer_length);
  }
  return buffer;
}

char* FloatToCharBuffer(float value, char* buffer, size_t buffer_length) {
  NUMBERS_CHECK_OP(_GE, >=, buffer_length, kFastToBufferSize,
                   kFloatBufferCheckLine);
  static const int kPrecisions[] = {6, 8, 9};
  int rc = -1;
  if (!FormatShortest(static_cast<double>(value), true, kPrecisions, 3, buffer,
                      buffer_length, &rc)) {
    // The float itself is passed, not the widened double, so the log shows its four bytes.
    ReportSnprintfFailure(&value, sizeof(value), kFloatSnprintfLogLine, rc,
                          buffer, buffer_length);
  }
  return buffer;
}

}  // namespace internal
}  // namespace strings

// ---------------------------------------------------------------------------
// Into strings.

std::string SimpleDtoa(double value) {
  char buffer[kFastToBufferSize];
  // The conversion to std::string copies the text before the local buffer goes away.
  return DoubleToBuffer(value, buffer);
}

std::string SimpleFtoa(float value) {
  char buffer[kFastToBufferSize];
  return FloatToBuffer(value, buffer);
}

// Both words are read back by safe_strtob and ParseLeadingBoolValue.
std::string SimpleBtoa(bool value) { return value ? "true" : "false"; }

std::string ItoaKMGT(int64_t i) {
  const char* sign = "";
  if (i < 0) {
    sign = "-";
    // The minimum has no positive counterpart, so it is moved by one before the negation. The
    // change vanishes in the shift by 40: the result is "-8388607T".
    if (i == std::numeric_limits<int64_t>::min()) ++i;
    i = -i;
  }
  const char* suffix = "";
  int64_t value = i;
  // A unit is used only from two of it upwards, and the rest is cut off: 1536 stays "1536", 2048
  // gives "2K" and 3000 gives "2K" as well.
  if ((i >> 40) > 1) {
    value = i >> 40;
    suffix = "T";
  } else if ((i >> 30) > 1) {
    value = i >> 30;
    suffix = "G";
  } else if ((i >> 20) > 1) {
    value = i >> 20;
    suffix = "M";
  } else if ((i >> 10) > 1) {
    value = i >> 10;
    suffix = "K";
  }
  return StringPrintf("%s%lld%s", sign, static_cast<long long>(value), suffix);
}

std::string FpToString(uint64_t fp) {
  // Padding with zeros keeps the width at 16 digits, so the texts sort in the same order as the
  // values.
  return StringPrintf("%016llx", static_cast<unsigned long long>(fp));
}

std::string Uint128ToHexString(uint128 v) {
  // The high half comes first and both halves are padded, giving 32 digits that HexStringToUint128
  // splits at the same place.
  return StringPrintf("%016llx%016llx",
                      static_cast<unsigned long long>(Uint128High64(v)),
                      static_cast<unsigned long long>(Uint128Low64(v)));
}
