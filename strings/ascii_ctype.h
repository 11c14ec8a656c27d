// The 256-entry ASCII case and class tables shared by the base library.
//
// Indexed by the byte as an unsigned value. Bytes 0x80 and above are never
// letters, digits or white space and map to themselves.

#ifndef STRINGS_ASCII_CTYPE_H_
#define STRINGS_ASCII_CTYPE_H_

#include <stdint.h>

// 'A'..'Z' to 'a'..'z'; every other byte to itself.
extern const char kAsciiToLower[256];
// 'a'..'z' to 'A'..'Z'; every other byte to itself.
extern const char kAsciiToUpper[256];

// Class bits of kAsciiPropertyBits.
enum AsciiPropertyBit : uint8_t {
  kAsciiAlpha = 0x01,   // A-Z a-z
  kAsciiAlnum = 0x04,   // letter or digit
  kAsciiSpace = 0x08,   // TAB LF VT FF CR SP
  kAsciiPunct = 0x10,   // printable, not alphanumeric, not space
  kAsciiBlank = 0x20,   // TAB SP
  kAsciiCntrl = 0x40,   // 0x00-0x1F, 0x7F
  kAsciiXDigit = 0x80,  // 0-9 A-F a-f
};
extern const uint8_t kAsciiPropertyBits[256];

inline bool ascii_isalpha(unsigned char c) { return kAsciiPropertyBits[c] & kAsciiAlpha; }
inline bool ascii_isdigit(unsigned char c) { return c >= '0' && c <= '9'; }
inline bool ascii_isalnum(unsigned char c) { return kAsciiPropertyBits[c] & kAsciiAlnum; }
inline bool ascii_isspace(unsigned char c) { return kAsciiPropertyBits[c] & kAsciiSpace; }
inline bool ascii_ispunct(unsigned char c) { return kAsciiPropertyBits[c] & kAsciiPunct; }
inline bool ascii_isblank(unsigned char c) { return kAsciiPropertyBits[c] & kAsciiBlank; }
inline bool ascii_iscntrl(unsigned char c) { return kAsciiPropertyBits[c] & kAsciiCntrl; }
inline bool ascii_isxdigit(unsigned char c) { return kAsciiPropertyBits[c] & kAsciiXDigit; }
inline bool ascii_isupper(unsigned char c) { return c >= 'A' && c <= 'Z'; }
inline bool ascii_islower(unsigned char c) { return c >= 'a' && c <= 'z'; }
inline bool ascii_isprint(unsigned char c) { return c >= 32 && c < 127; }
inline char ascii_tolower(unsigned char c) { return kAsciiToLower[c]; }
inline char ascii_toupper(unsigned char c) { return kAsciiToUpper[c]; }

#endif  // STRINGS_ASCII_CTYPE_H_
