// Conversions between numbers and text.
//
// Parsing: the strict parsers (safe_strto32_base and its siblings) accept a
// whole text or nothing and report overflow; the lenient ParseLeading*
// functions take the leading number of a C string and fall back to a default;
// adapters over strtol/strtoul give the 32-bit results of a 32-bit C library;
// a boolean parser, a 128-bit hexadecimal parser, a size parser with K, M, G
// and T suffixes and a comparison that orders embedded numbers by value.
//
// Formatting: decimal and hexadecimal integers written into caller buffers,
// floats and doubles in the shortest of a few precisions that reads back
// exactly, booleans, human-readable sizes, base-36 and fixed-width hex.
//
// Widths are fixed: the 32-bit functions clamp to the 32-bit range whatever
// the width of long on the machine.

#ifndef STRINGS_NUMBERS_H_
#define STRINGS_NUMBERS_H_

#include <stddef.h>
#include <stdint.h>

#include <string>

#include "base/int128.h"
#include "strings/string_piece.h"

// ---------------------------------------------------------------------------
// Strict parsers.
//
// Each trims ASCII white space from both ends, takes an optional sign and, in
// base 0 or 16, an optional 0x/0X prefix (base 0 without it: a leading 0
// means octal, else decimal). base must be 0 or 2..36. The result is true only
// when every remaining byte is a digit of the base and the value fits. On
// failure *value is 0, the value of the digits before a bad byte, or the
// bound that was exceeded (the minimum for negative numbers). The unsigned
// parsers fail with 0 on a minus sign. Nothing outside the view is read.

bool safe_strto32_base(StringPiece text, int32_t* value, int base);
bool safe_strto64_base(StringPiece text, int64_t* value, int base);
bool safe_strtou32_base(StringPiece text, uint32_t* value, int base);
bool safe_strtou64_base(StringPiece text, uint64_t* value, int base);
// The range is that of a 32-bit size_t: 0 to 2^32 - 1.
bool safe_strtosize_t_base(StringPiece text, size_t* value, int base);

// ---------------------------------------------------------------------------
// Adapters over the C library, with the arguments of strtol. The result is
// that of a C library whose long is 32 bits: out of range values give the
// 32-bit bound with errno = ERANGE. Otherwise errno is as it was before the
// call (the converter's own errors excepted).

int32_t strto32_adapter(const char* nptr, char** endptr, int base);
uint32_t strtou32_adapter(const char* nptr, char** endptr, int base);

// ---------------------------------------------------------------------------
// Floating point and truth values.

// *value = the strtod result (narrowed for float) in every case. True when
// the converter consumed at least one byte and nothing but ASCII white space
// follows; an empty text or one of white space only fails.
bool safe_strtof(const char* str, float* value);
bool safe_strtod(const char* str, double* value);
bool safe_strtof(const std::string& str, float* value);
bool safe_strtod(const std::string& str, double* value);

// By the text's exact length, ignoring case: "t", "y", "1", "yes" and "true"
// give true; "f", "n", "0", "no" and "false" give false. Any other text returns
// false and leaves *value untouched. No white space is trimmed. A null value
// fails a check (one FATAL line) and returns false.
bool safe_strtob(StringPiece str, bool* value);

// ---------------------------------------------------------------------------
// Leading values of a C string: the C library converter from the start of
// str (white space and sign are the converter's business; values out of
// range saturate, at the 32-bit bounds for the 32-bit forms); deflt when it
// consumes nothing. A null str gives deflt.

int32_t ParseLeadingInt32Value(const char* str, int32_t deflt);     // base 0
uint32_t ParseLeadingUInt32Value(const char* str, uint32_t deflt);  // base 0
int32_t ParseLeadingDec32Value(const char* str, int32_t deflt);     // base 10
uint32_t ParseLeadingUDec32Value(const char* str, uint32_t deflt);  // base 10
int64_t ParseLeadingInt64Value(const char* str, int64_t deflt);     // base 0
uint64_t ParseLeadingUInt64Value(const char* str, uint64_t deflt);  // base 0
uint64_t ParseLeadingHex64Value(const char* str, uint64_t deflt);   // base 16
int64_t ParseLeadingDec64Value(const char* str, int64_t deflt);     // base 10
uint64_t ParseLeadingUDec64Value(const char* str, uint64_t deflt);  // base 10
// deflt also when strtod sets errno.
double ParseLeadingDoubleValue(const char* str, double deflt);

// Skips leading white space and takes the following run of ASCII letters and
// digits: 0, n, no and false give false; 1, y, yes and true give true (any
// case); anything else, an empty run or a run of six or more gives deflt.
bool ParseLeadingBoolValue(const char* str, bool deflt);

// ---------------------------------------------------------------------------
// Others.

// *value = 0 first. Parses 1 to 32 hexadecimal digits (no prefix, no sign,
// no white space); false on any other text.
bool HexStringToUint128(StringPiece text, uint128* value);

// Removes the leading zeros of a string of two or more bytes that starts with
// '0', keeping one '0' when the string is all zeros.
void ConsumeStrayLeadingZeroes(std::string* str);

// strtoull(s, base 10) times the suffix right after the number: K 2^10,
// M 2^20, G 2^30, T 2^40 (either case; modulo 2^64). Any other byte after the
// number logs one FATAL line and the plain number is returned. A null s
// gives 0.
uint64_t atoi_kmgt(const char* s);

// Compares a[0, alen) and b[0, blen) byte by byte, except that runs of
// decimal digits compare by numeric value. -1, 0 or 1. With strict, equal
// numbers with more leading zeros are smaller.
int AutoDigitStrCmp(const char* a, int alen, const char* b, int blen,
                    bool strict);
bool AutoDigitLessThan(const char* a, int alen, const char* b, int blen);
bool StrictAutoDigitLessThan(const char* a, int alen, const char* b, int blen);

// True when len <= 0 or each of the first len bytes is a hexadecimal digit.
bool HexDigitsPrefix(const char* buf, int len);

// ---------------------------------------------------------------------------
// Formatting into caller buffers.

// The buffer size that the float and double writers require.
const int kFastToBufferSize = 32;

// "00", "01", ..., "99" without separators (200 bytes).
extern const char two_ASCII_digits[100][2];

// Decimal digits from buffer[0] and a NUL; returns the position of the NUL.
// Needs 11 bytes (32-bit) or 21 bytes (64-bit); the signed forms one more.
char* FastUInt32ToBufferLeft(uint32_t i, char* buffer);
char* FastInt32ToBufferLeft(int32_t i, char* buffer);
char* FastUInt64ToBufferLeft(uint64_t i, char* buffer);
char* FastInt64ToBufferLeft(int64_t i, char* buffer);

// Exactly 16 (8) lowercase hexadecimal digits, zero-padded, then a NUL;
// returns buffer.
char* FastHex64ToBuffer(uint64_t i, char* buffer);
char* FastHex32ToBuffer(uint32_t i, char* buffer);
// The low num_byte hexadecimal digits of value at buffer[0, num_byte) and a
// NUL at buffer[num_byte]; returns buffer.
char* InternalFastHexToBuffer(uint64_t value, char* buffer, int num_byte);
// Hexadecimal digits without leading zeros, the last at buffer[20] and the
// NUL at buffer[21] (buffer holds at least 22 bytes); returns the first digit.
// A negative i fails a check (one FATAL line).
char* FastHexToBuffer(int i, char* buffer);

// Base-36 digits and a NUL from buffer[0]; returns the number of digits, or 0
// when they do not fit in buf_size - 1 bytes (the buffer then holds partial
// digits). buf_size must be positive and buffer non-null (checked).
size_t u64tostr_base36(uint64_t number, size_t buf_size, char* buffer);

// The shortest of "%.15g" and "%.17g" that reads back as value, into a
// buffer of kFastToBufferSize bytes; returns buffer.
char* DoubleToBuffer(double value, char* buffer);
// The shortest of "%.6g", "%.8g" and "%.9g" that reads back as value, into a
// buffer of kFastToBufferSize bytes; returns buffer.
char* FloatToBuffer(float value, char* buffer);

namespace strings {
namespace internal {
// As DoubleToBuffer and FloatToBuffer for a buffer of buffer_length bytes,
// which must be at least kFastToBufferSize (checked). When formatting fails
// an ERROR line is logged and the buffer receives "nan".
char* DoubleToCharBuffer(double value, char* buffer, size_t buffer_length);
char* FloatToCharBuffer(float value, char* buffer, size_t buffer_length);
}  // namespace internal
}  // namespace strings

// ---------------------------------------------------------------------------
// Formatting into strings.

std::string SimpleDtoa(double value);  // the text of DoubleToBuffer
std::string SimpleFtoa(float value);   // the text of FloatToBuffer
std::string SimpleBtoa(bool value);    // "true" or "false"

// A size in units of powers of 1024: the value divided by the largest of
// 2^40 (T), 2^30 (G), 2^20 (M), 2^10 (K) whose truncated quotient exceeds 1,
// with a "-" for negative values ("2047", "2K", "-4K").
std::string ItoaKMGT(int64_t i);

// The 16 lowercase hexadecimal digits of fp.
std::string FpToString(uint64_t fp);

// 32 lowercase hexadecimal digits: the high 64 bits, then the low 64 bits.
std::string Uint128ToHexString(uint128 v);

#endif  // STRINGS_NUMBERS_H_
