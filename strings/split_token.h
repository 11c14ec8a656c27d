// Taking one token or one number at a time off a moving cursor into a
// NUL-terminated C string, parsing a from-to range of integers, and reading
// runs of whitespace-separated decimal numbers.
//
// A cursor is a `const char**`: *source points into a NUL-terminated string,
// and a null *source means the string is exhausted. Integer results have the
// widths of a 32-bit build: `int` and `unsigned int` saturate at the limits
// of 32 bits, as the C library's long converters do there.

#ifndef STRINGS_SPLIT_TOKEN_H_
#define STRINGS_SPLIT_TOKEN_H_

#include <string>
#include <vector>

// With a null *source, the empty string. Otherwise the bytes of *source
// before its first byte that occurs in delim, moving *source past that byte;
// when no byte occurs in delim, the rest of the string, setting *source to
// null. A null delim is the empty set.
std::string SplitOneStringToken(const char** source, const char* delim);

// The number tokens. Each returns false for a null *source; otherwise it
// converts a number at *source and stores it in *value, then:
// - false when nothing was converted (*value holds the converter's result);
// - true with *source = null when the number ends the string;
// - true with *source moved past the delimiter when a byte of delim follows;
// - false with *source unchanged when any other byte follows.
// The stored number is not rolled back on failure.
//
// Base 0: a 0x prefix reads hexadecimal, a leading 0 octal, else decimal.
bool SplitOneIntToken(const char** source, const char* delim, int* value);
bool SplitOneInt32Token(const char** source, const char* delim, int* value);
bool SplitOneUint32Token(const char** source, const char* delim,
                         unsigned int* value);
bool SplitOneInt64Token(const char** source, const char* delim,
                        long long* value);
bool SplitOneUint64Token(const char** source, const char* delim,
                         unsigned long long* value);
// Base 10.
bool SplitOneDecimalIntToken(const char** source, const char* delim,
                             int* value);
bool SplitOneDecimalInt32Token(const char** source, const char* delim,
                               int* value);
bool SplitOneDecimalUint32Token(const char** source, const char* delim,
                                unsigned int* value);
bool SplitOneDecimalInt64Token(const char** source, const char* delim,
                               long long* value);
bool SplitOneDecimalUint64Token(const char** source, const char* delim,
                                unsigned long long* value);
// Base 16 (an optional 0x prefix).
bool SplitOneHexUint32Token(const char** source, const char* delim,
                            unsigned int* value);
bool SplitOneHexUint64Token(const char** source, const char* delim,
                            unsigned long long* value);
// strtod; the float form narrows the double (out of range gives infinity).
bool SplitOneDoubleToken(const char** source, const char* delim,
                         double* value);
bool SplitOneFloatToken(const char** source, const char* delim, float* value);

// Parses a range "from-to" of decimal numbers in which either side may be
// missing ("3-7", "3-", "-7", "5"); a number ends at a NUL or an ASCII
// whitespace byte. Sets only the sides that the text gives and returns true;
// a null or empty text, or a lone hyphen, sets nothing and returns true. In
// "-7" the hyphen is the range mark, so to becomes 7. Returns false, changing
// nothing, for malformed text ("3x", "3-7x").
bool SplitRange(const char* rangestr, int* from, int* to);

// Appends the decimal numbers at the start of next while each is followed by
// whitespace, stopping where no number can be read. Returns the position
// after the last number appended, or next when none was.
const char* SplitLeadingDec32Values(const char* next, std::vector<int>* result);
const char* SplitLeadingDec64Values(const char* next,
                                    std::vector<long long>* result);

#endif  // STRINGS_SPLIT_TOKEN_H_
