// C escaping and unescaping, backslash escaping, quoted-printable decoding,
// hexadecimal and binary digits, Base64, Base32, file-name and shell
// escaping, CSV quoting and line-ending cleanup.

#include "strings/escaping.h"

#include <limits.h>
#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "i18n/input/engine/stubs/norvex3/base/logging.h"
#include "strings/ascii_ctype.h"
#include "strings/charset.h"
#include "strings/string_piece.h"
#include "strings/utf8_codec.h"

namespace strings {

namespace {

// The byte that the one-letter escape of c stands for: n r t a b f v give
// their control characters; a backslash, quotes and ? stand for themselves.
char SimpleEscapeValue(char c) {
  // The default branch returns any other byte unchanged, so it doesn't detect unknown escapes.
  // Callers reach this function only from case labels that list the valid letters, which leaves
  // the backslash, the quotes and the question mark to the default.
  switch (c) {
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case 'a': return '\a';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'v': return '\v';
    default: return c;
  }
}

// The source file named by the log lines of this unit.
const char kEscapingFile[] = "./strings/escaping.cc";

// Lines of the log messages of the lenient unescaping and of the checks.
const int kLineEndsWithBackslash = 100;
const int kLineOctalTooBig = 123;
const int kLineHexNoDigit = 134;
const int kLineShortU4 = 157;
const int kLineU8OverUnicodeLimit = 176;
const int kLineShortU8 = 185;
const int kLineUnknownEscape = 195;
const int kLineCheckDest = 227;
const int kLineCheckBytesToRead = 1888;

// ---------------------------------------------------------------------------
// Read-only tables, all constant-initialised (usable from any static
// initialiser).

constexpr char kHexDigits[] = "0123456789abcdef";

// The digits of byte b stand at text[2 * b] and text[2 * b + 1]: 0xAB is 171, so its "ab" is at
// 342 and 343. No NUL separates or ends the pairs, so a reader must copy exactly two bytes and
// cannot use an entry as a C string.
struct HexPairs {
  char text[512];
};
constexpr HexPairs MakeHexPairs() {
  HexPairs t{};
  for (int i = 0; i < 256; ++i) {
    t.text[2 * i] = kHexDigits[i >> 4];
    t.text[2 * i + 1] = kHexDigits[i & 15];
  }
  return t;
}
// The two lower-case hexadecimal digits of every byte value: 00, 01, ... ff.
constexpr HexPairs kHexPairs = MakeHexPairs();

// The element type is explicitly signed so that -1 can mark a byte outside an alphabet even where
// plain char is unsigned. The index must come from an unsigned char, since a negative char would
// read before the array.
struct ByteTable {
  signed char value[256];
};
// Both letter cases give 10 to 15. As a non-digit gives the same 0 as the digit '0', code that
// must refuse bad digits has to ask IsHexDigit before it uses the value.
constexpr ByteTable MakeHexValues() {
  ByteTable t{};
  for (int c = 0; c < 256; ++c) {
    t.value[c] = c >= '0' && c <= '9'   ? static_cast<signed char>(c - '0')
                 : c >= 'a' && c <= 'f' ? static_cast<signed char>(c - 'a' + 10)
                 : c >= 'A' && c <= 'F' ? static_cast<signed char>(c - 'A' + 10)
                                        : 0;
  }
  return t;
}
// Hexadecimal digit values; every byte that is not a digit gives 0.
constexpr ByteTable kHexValue = MakeHexValues();

inline int HexValue(char c) {
  return kHexValue.value[static_cast<unsigned char>(c)];
}
inline bool IsHexDigit(char c) {
  return ascii_isxdigit(static_cast<unsigned char>(c));
}
inline bool IsOctalDigit(char c) { return c >= '0' && c <= '7'; }

const char kBase64Chars[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// The position of a character is its 6-bit value. Only 62 and 63 differ between the two alphabets,
// '-' and '_' here against '+' and '/', so each needs its own reverse table.
const char kWebSafeBase64Chars[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Inverts a 64-character alphabet. The table is first filled with -1 because 0 is a real digit
// value, that of 'A'. The strings passed in below repeat the encoding alphabets and must stay
// equal to them, or encoded text would no longer decode to its source.
constexpr ByteTable MakeBase64Reverse(const char* alphabet) {
  ByteTable t{};
  for (int c = 0; c < 256; ++c) t.value[c] = -1;
  for (int i = 0; i < 64; ++i) {
    t.value[static_cast<unsigned char>(alphabet[i])] =
        static_cast<signed char>(i);
  }
  return t;
}
// Digit values of the two Base64 alphabets, -1 outside the alphabet.
constexpr ByteTable kUnBase64 = MakeBase64Reverse(
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
constexpr ByteTable kUnWebSafeBase64 = MakeBase64Reverse(
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_");

const char kBase32Chars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
const char kBase32HexChars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUV";

// Only upper-case letters have values, so input must be folded to upper case before the lookup.
// The mark 99 lies above the largest digit value, 31.
constexpr ByteTable MakeBase32Reverse() {
  ByteTable t{};
  for (int c = 0; c < 256; ++c) {
    t.value[c] = c >= 'A' && c <= 'Z'   ? static_cast<signed char>(c - 'A')
                 : c >= '2' && c <= '7' ? static_cast<signed char>(c - '2' + 26)
                                        : 99;
  }
  return t;
}
// Digit values of the first Base32 alphabet, 99 outside it.
constexpr ByteTable kUnBase32 = MakeBase32Reverse();

// Output bytes of a Base32 group by the position of its first '=' (8: none).
// Positions 1, 3 and 6 cannot end a group: the decoder refuses them; their
// entry is the most a group can give, so that buffers sized by this table
// are large enough.
const int kBase32OutputLength[9] = {0, 5, 1, 5, 2, 3, 5, 4, 5};

// A set of byte values with one bit each: byte c is bit c & 31 of word c >> 5. For example 'A' is
// 65, hence bit 1 of word 2. Taking c as an unsigned char keeps the word index within 0 to 7.
struct ByteSet {
  uint32_t words[8];
};
// The string's NUL ends the scan, so the NUL byte itself can't be made a member this way.
constexpr ByteSet MakeByteSet(const char* chars) {
  ByteSet s{};
  for (const char* p = chars; *p != '\0'; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    s.words[c >> 5] |= uint32_t{1} << (c & 31);
  }
  return s;
}
// The bytes that EscapeFileName keeps.
constexpr ByteSet kFileNameSafeChars = MakeByteSet(
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_.");

inline bool InByteSet(const ByteSet& s, unsigned char c) {
  return (s.words[c >> 5] >> (c & 31)) & 1;
}

// ---------------------------------------------------------------------------
// C escaping.

std::string CEscapeInternal(StringPiece src, bool use_hex, bool utf8_safe) {
  std::string dest;
  // A lower bound that is enough when nothing needs escaping; an octal or hexadecimal escape grows
  // one byte to four.
  dest.reserve(src.size());
  // A C hexadecimal escape has no fixed length and takes in every hex digit after it. Byte 0x01
  // followed by the letter a must therefore not become \x01a; this flag makes the a an escape too,
  // giving \x01\x61.
  bool last_hex_escape = false;
  for (const char *p = src.data(), *end = p + src.size(); p != end; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    bool is_hex_escape = false;
    switch (c) {
      case '\n':
        dest.append("\\n");
        break;
      case '\r':
        dest.append("\\r");
        break;
      case '\t':
        dest.append("\\t");
        break;
      case '\"':
        dest.append("\\\"");
        break;
      case '\'':
        dest.append("\\\'");
        break;
      case '\\':
        dest.append("\\\\");
        break;
      default:
        // With utf8_safe, bytes from 0x80 up are copied as they are, so multi-byte characters stay
        // readable; 0x7F is still escaped. The hex-digit test matters only right after a hex
        // escape, as octal escapes never set the flag.
        if ((!utf8_safe || c < 0x80) &&
            (c < 0x20 || c > 0x7E || (last_hex_escape && IsHexDigit(c)))) {
          if (use_hex) {
            dest.append("\\x");
            dest.append(kHexPairs.text + 2 * c, 2);
            is_hex_escape = true;
          } else {
            // Always three octal digits, the most such an escape can take, so a digit that follows
            // in the text cannot be absorbed. 0xE9 is 233, which splits into 3, 5 and 1 and gives
            // \351.
            dest.push_back('\\');
            dest.push_back(static_cast<char>('0' + (c >> 6)));
            dest.push_back(static_cast<char>('0' + ((c >> 3) & 7)));
            dest.push_back(static_cast<char>('0' + (c & 7)));
          }
        } else {
          dest.push_back(static_cast<char>(c));
        }
    }
    last_hex_escape = is_hex_escape;
  }
  return dest;
}

// ---------------------------------------------------------------------------
// Strict unescaping into a buffer of at least source.size() bytes, which may
// be the source itself: the output never runs ahead of the input.

bool CUnescapeToBuffer(StringPiece source, bool leave_nulls_escaped, char* dest,
                       int* dest_len, std::string* error) {
  const char* p = source.data();
  const char* const end = p + source.size();
  // The result's length is handed over through dest_len alone: no NUL is written after it. On
  // failure dest_len is not set, but dest may already hold part of the output, which in the
  // in-place case means that the source has been changed.
  char* d = dest;
  if (p == dest) {
    // In place: the leading run without backslashes is already there.
    while (p < end && *p != '\\') {
      ++p;
      ++d;
    }
  }
  while (p < end) {
    if (*p != '\\') {
      *d++ = *p++;
      continue;
    }
    // Points at the backslash, so that an escape for a zero value can be copied back in its
    // original spelling and an error can quote it.
    const char* const escape_start = p;
    if (++p >= end) {
      if (error != nullptr) *error = "String cannot end with \\";
      return false;
    }
    switch (*p) {
      case 'n': case 'r': case 't': case 'a': case 'b': case 'f': case 'v':
      case '\\': case '\'': case '"': case '?':
        *d++ = SimpleEscapeValue(*p);
        ++p;
        break;
      case '0':
      case '1':
      case '2':
      case '3':
      case '4':
      case '5':
      case '6':
      case '7': {
        const char* const digits = p;
        unsigned value = 0;
        // At most three digits are taken, so \1234 is the byte \123 followed by the character 4.
        // Three digits can reach 511, hence the range test after the loop: \400 is 256 and is
        // refused.
        for (int i = 0; i < 3 && p < end && IsOctalDigit(*p); ++i, ++p) {
          value = value * 8 + (*p - '0');
        }
        if (value > 0xFF) {
          if (error != nullptr) {
            *error = "Value of \\" + std::string(digits, p - digits) +
                     " exceeds 0xff";
          }
          return false;
        }
        // Keeps a zero byte out of output that is going to be used as a NUL-terminated string. The
        // escape stays as text, spelled as in the source.
        if (leave_nulls_escaped && value == 0) {
          // When unescaping in place, d may lie only a few bytes before escape_start, so the two
          // ranges can overlap and memcpy would not do.
          memmove(d, escape_start, p - escape_start);
          d += p - escape_start;
        } else {
          *d++ = static_cast<char>(value);
        }
        break;
      }
      case 'x':
      case 'X': {
        const char letter = *p++;
        if (p >= end) {
          if (error != nullptr) {
            *error = std::string("String cannot end with \\") + letter;
          }
          return false;
        }
        if (!IsHexDigit(*p)) {
          if (error != nullptr)
            *error = "\\x cannot be followed by a non-hex digit";
          return false;
        }
        unsigned value = 0;
        // The run may have any length as long as its value fits a byte: \x0041 is 0x41, while
        // \x141 is refused as soon as its third digit makes the value exceed 0xFF.
        for (; p < end && IsHexDigit(*p); ++p) {
          value = value * 16 + HexValue(*p);
          if (value > 0xFF) {
            // Stop before the value can overflow; report the whole run.
            if (error != nullptr) {
              const char* run_end = p;
              while (run_end < end && IsHexDigit(*run_end)) ++run_end;
              *error =
                  "Value of \\" +
                  std::string(escape_start + 1, run_end - escape_start - 1) +
                  " exceeds 0xff";
            }
            return false;
          }
        }
        if (leave_nulls_escaped && value == 0) {
          memmove(d, escape_start, p - escape_start);
          d += p - escape_start;
        } else {
          *d++ = static_cast<char>(value);
        }
        break;
      }
      case 'u':
      case 'U': {
        const bool wide = *p == 'U';
        const int digits = wide ? 8 : 4;
        const char* const start = p++;
        uint32_t value = 0;
        // The digit count is exact, so a short run is an error and a digit after the fourth or
        // eighth is ordinary text. Eight digits just fill the 32-bit value, which is why the
        // Unicode limit can wait until after the loop.
        for (int i = 0; i < digits; ++i, ++p) {
          if (p >= end || !IsHexDigit(*p)) {
            if (error != nullptr) {
              *error = std::string(
                           wide ? "\\U must be followed by 8 hex digits: \\"
                                : "\\u must be followed by 4 hex digits: \\") +
                       std::string(start, p - start);
            }
            return false;
          }
          value = value * 16 + HexValue(*p);
        }
        if (value > 0x10FFFF) {
          if (error != nullptr) {
            *error = "Value of \\" + std::string(start, p - start) +
                     " exceeds Unicode limit (0x10FFFF)";
          }
          return false;
        }
        if (leave_nulls_escaped && value == 0) {
          memmove(d, escape_start, p - escape_start);
          d += p - escape_start;
        } else {
          const int rune = static_cast<int>(value);
          // The escape takes at least six source bytes and its UTF-8 form at most four, so writing
          // in place cannot overtake the reading position.
          d += runetochar(d, &rune);
        }
        break;
      }
      default:
        if (error != nullptr) {
          *error = std::string("Unknown escape sequence: \\") + *p;
        }
        return false;
    }
  }
  *dest_len = static_cast<int>(d - dest);
  return true;
}

// ---------------------------------------------------------------------------
// Lenient unescaping.

void ReportLenient(int line, const std::string& message,
                   std::vector<std::string>* errors) {
  // The log line is written whether or not the caller collects errors. Nothing here stops the
  // caller's loop: each report is followed by a repair chosen at the place that found the problem.
  logging::LogMessage(kEscapingFile, line, logging::ERROR).stream() << message;
  if (errors != nullptr) errors->push_back(message);
}

// ---------------------------------------------------------------------------
// Quoted-printable.

int QuotedPrintableUnescapeInternal(const char* src, int slen, char* dest,
                                    int szdest, bool q_encoding) {
  int si = 0;
  int di = 0;
  // Reading ends at slen, at a NUL byte or when dest is full, whichever comes first. A full dest
  // is not reported as an error: the result is simply cut, and the returned count equals szdest.
  // No NUL is appended.
  while (si < slen && src[si] != '\0' && di < szdest) {
    char c = src[si];
    if (c == '=') {
      // The tests for the following bytes compare against slen first, so an '=' near the end
      // cannot cause a read past the input.
      if (si + 1 < slen && src[si + 1] == '\n') {
        si += 2;  // soft line break
      } else if (slen - si > 2 && IsHexDigit(src[si + 1]) &&
                 IsHexDigit(src[si + 2])) {
        // A decoded byte is stored directly and skips the underscore rule below. In Q encoding
        // "=5F" therefore gives a real underscore, while a bare '_' gives a space.
        dest[di++] = static_cast<char>((HexValue(src[si + 1]) << 4) |
                                       HexValue(src[si + 2]));
        si += 3;
      } else if (slen - si > 2 && src[si + 1] == '\r' && src[si + 2] == '\n') {
        si += 3;  // soft line break
      } else {
        si += 1;  // a stray '=' is dropped
      }
      continue;
    }
    if (q_encoding && c == '_') c = ' ';
    dest[di++] = c;
    ++si;
  }
  return di;
}

// ---------------------------------------------------------------------------
// Base64.

inline bool IsBase64Space(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}

// The encoded length of len bytes, in 64 bits.
int64_t Base64Length(int64_t len, bool do_padding) {
  // Each full group of three bytes gives four digits. A rest of one or two bytes gives one digit
  // more than its bytes, or a full group with padding: 5 bytes take 8 characters padded and 7
  // unpadded.
  int64_t n = len / 3 * 4;
  const int64_t rest = len % 3;
  if (rest != 0) n += do_padding ? 4 : rest + 1;
  return n;
}

// Encodes into dest, which holds exactly Base64Length(slen, do_padding).
void Base64EncodeInto(const unsigned char* src, int64_t slen, char* dest,
                      const char* alphabet, bool do_padding) {
  const unsigned char* p = src;
  const unsigned char* const end = src + slen;
  char* d = dest;
  while (end - p >= 3) {
    // Three bytes are joined into 24 bits and cut into four 6-bit digits from the top. The first
    // shift needs no mask because v has no bits above 24. The bytes 4D 61 6E give the digits 19,
    // 22, 5 and 46, written TWFu in the standard alphabet.
    const uint32_t v = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    d[0] = alphabet[v >> 18];
    d[1] = alphabet[(v >> 12) & 63];
    d[2] = alphabet[(v >> 6) & 63];
    d[3] = alphabet[v & 63];
    p += 3;
    d += 4;
  }
  if (end - p == 1) {
    // One byte gives two digits, the second holding its low two bits followed by four zero bits:
    // 4D alone becomes TQ, or TQ== with padding.
    const uint32_t v = uint32_t{p[0]} << 16;
    *d++ = alphabet[v >> 18];
    *d++ = alphabet[(v >> 12) & 63];
    if (do_padding) {
      *d++ = '=';
      *d++ = '=';
    }
  } else if (end - p == 2) {
    const uint32_t v = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8);
    *d++ = alphabet[v >> 18];
    *d++ = alphabet[(v >> 12) & 63];
    *d++ = alphabet[(v >> 6) & 63];
    if (do_padding) *d++ = '=';
  }
}

int Base64EscapeInternal(const unsigned char* src, int slen, char* dest,
                         int szdest, const char* alphabet, bool do_padding) {
  // Returns 0 both for empty input and for a dest that is too small, so a caller who must tell
  // them apart has to check slen. The output is written whole or not at all, and without a NUL.
  if (slen <= 0) return 0;
  // The length is computed in 64 bits and compared before the cast, so a slen whose encoded length
  // passes INT_MAX is refused instead of wrapping.
  const int64_t needed = Base64Length(slen, do_padding);
  if (szdest < 0 || needed > szdest) return 0;
  Base64EncodeInto(src, slen, dest, alphabet, do_padding);
  return static_cast<int>(needed);
}

void Base64EscapeToString(const unsigned char* src, int64_t slen,
                          std::string* dest, const char* alphabet,
                          bool do_padding) {
  if (slen <= 0) {
    dest->clear();
    return;
  }
  // The resize comes before the first read of src, so src must not point into *dest: growing the
  // string may move or free its storage.
  dest->resize(static_cast<size_t>(Base64Length(slen, do_padding)));
  Base64EncodeInto(src, slen, &(*dest)[0], alphabet, do_padding);
}

int Base64UnescapeInternal(const char* src, int slen, char* dest, int szdest,
                           const ByteTable& reverse) {
  if (slen < 0) return -1;
  int di = 0;
  int state = 0;  // digits seen in the current group of four
  // Holds the bits not yet written out, besides the digit just added. After each byte the written
  // bits are masked off, leaving 4 bits, then 2, then none.
  uint32_t accum = 0;
  int i = 0;
  for (; i < slen; ++i) {
    const unsigned char c = static_cast<unsigned char>(src[i]);
    if (IsBase64Space(c)) continue;
    if (c == '=') break;
    const int v = reverse.value[c];
    // White space and '=' were dealt with above, so -1 here means a byte that is foreign to the
    // alphabet; the whole decode fails, though dest may already hold earlier bytes.
    if (v < 0) return -1;
    accum = (accum << 6) | static_cast<uint32_t>(v);
    switch (state) {
      case 0:
        state = 1;
        break;
      case 1:
        // The room is checked for each byte just before it is written, so white space and padding
        // in the input do not have to be covered by szdest.
        if (di >= szdest) return -1;
        // For TWFu, T and W give 19 * 64 + 22 = 1238; shifting by 4 gives 77, the byte 4D, and
        // leaves 6. With F that is 6 * 64 + 5 = 389, which gives 97 and leaves 1; with u it is 64
        // + 46 = 110, the last byte.
        dest[di++] = static_cast<char>(accum >> 4);
        accum &= 0xF;
        state = 2;
        break;
      case 2:
        if (di >= szdest) return -1;
        dest[di++] = static_cast<char>(accum >> 2);
        accum &= 0x3;
        state = 3;
        break;
      case 3:
        if (di >= szdest) return -1;
        dest[di++] = static_cast<char>(accum);
        accum = 0;
        state = 0;
        break;
      default:
        LOG(FATAL) << "This can't happen; base64 decoder state = " << state;
        return -1;
    }
  }
  // Reached only when an '=' stopped the loop. Input without padding passes with two or three
  // digits in its last group, so both "TQ" and "TQ==" decode to one byte.
  if (i < slen) {
    // Padding: only '=' and white space may follow, and the '=' must
    // complete the group.
    int pads = 0;
    for (; i < slen; ++i) {
      const unsigned char c = static_cast<unsigned char>(src[i]);
      if (c == '=') {
        ++pads;
      } else if (!IsBase64Space(c)) {
        return -1;
      }
    }
    // Padding needs two digits with two '=' or three digits with one. "TQ=" and a lone "=" are
    // refused, and so is padding after a complete group.
    if (!((state == 2 && pads == 2) || (state == 3 && pads == 1))) return -1;
  } else if (state == 1) {
    return -1;  // a lone digit holds no whole byte
  }
  return di;
}

bool Base64UnescapeToString(const char* src, int slen, std::string* dest,
                            const ByteTable& reverse) {
  if (slen < 0) {
    dest->clear();
    return false;
  }
  // An upper bound, cut to the real length afterwards. A rest of r digits is counted as r bytes
  // although it gives fewer: 7 characters reserve 6 bytes and decode to at most 5. Padding and
  // white space only lower the need.
  dest->resize(static_cast<size_t>(slen / 4) * 3 + slen % 4);
  const int len = Base64UnescapeInternal(
      src, slen, &(*dest)[0], static_cast<int>(dest->size()), reverse);
  if (len < 0) {
    // A failed decode leaves *dest empty, so bytes decoded before the bad character are not passed
    // on.
    dest->clear();
    return false;
  }
  dest->resize(len);
  return true;
}

// ---------------------------------------------------------------------------
// Base32.

// The encoded length of len bytes, in 64 bits.
uint64_t Base32Length(uint64_t len) { return (len + 4) / 5 * 8; }

// Encodes into dest, which holds exactly Base32Length(slen).
void Base32EncodeInto(const unsigned char* src, uint64_t slen, char* dest,
                      const char* alphabet) {
  const unsigned char* p = src;
  char* d = dest;
  uint64_t left = slen;
  while (left >= 5) {
    GeneralFiveBytesToEightBase32Digits(p, d, alphabet);
    p += 5;
    d += 8;
    left -= 5;
  }
  if (left > 0) {
    // The group encoder reads five bytes whatever the rest is, so a short rest is copied into a
    // zero-filled block instead of being read in place, past the end of src.
    unsigned char last[5] = {0, 0, 0, 0, 0};
    memcpy(last, p, left);
    GeneralFiveBytesToEightBase32Digits(last, d, alphabet);
    // A rest of 1, 2, 3 or 4 bytes needs 2, 4, 5 or 7 digits; the positions after them are
    // overwritten with '='. For two bytes, 16 / 5 + 1 = 4, so padding starts at position 4.
    for (uint64_t j = left * 8 / 5 + 1; j < 8; ++j) d[j] = '=';
  }
}

int Base32EscapeInternal(const unsigned char* src, unsigned slen, char* dest,
                         unsigned szdest, const char* alphabet) {
  // As with the Base64 buffers, 0 means either empty input or no room, and dest is then left
  // untouched. The second limit is there because the length is returned as an int.
  if (slen == 0) return 0;
  const uint64_t needed = Base32Length(slen);
  if (needed > szdest || needed > static_cast<uint64_t>(INT_MAX)) return 0;
  Base32EncodeInto(src, slen, dest, alphabet);
  return static_cast<int>(needed);
}

bool Base32EscapeToString(const std::string& src, std::string* dest,
                          const char* alphabet) {
  if (src.size() > UINT_MAX) {
    dest->clear();
    return false;
  }
  dest->resize(Base32Length(src.size()));
  // On empty input the resize has already made *dest empty, and that counts as success.
  if (!src.empty()) {
    Base32EncodeInto(reinterpret_cast<const unsigned char*>(src.data()),
                     src.size(), &(*dest)[0], alphabet);
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// C escaping

std::string CEscape(StringPiece src) {
  return CEscapeInternal(src, false, false);
}

std::string CHexEscape(StringPiece src) {
  return CEscapeInternal(src, true, false);
}

std::string Utf8SafeCEscape(StringPiece src) {
  return CEscapeInternal(src, false, true);
}

std::string Utf8SafeCHexEscape(StringPiece src) {
  return CEscapeInternal(src, true, true);
}

// ---------------------------------------------------------------------------
// Strict C unescaping

bool CUnescape(StringPiece source, char* dest, int* dest_len,
               std::string* error) {
  // dest must have room for source.size() bytes; an unescaped zero byte is stored as it is, so
  // only *dest_len tells where the result ends.
  return CUnescapeToBuffer(source, false, dest, dest_len, error);
}

bool CUnescape(StringPiece source, std::string* dest, std::string* error) {
  return CUnescapeInternal(source, false, dest, error);
}

bool CUnescapeForNullTerminatedString(StringPiece source, char* dest,
                                      int* dest_len, std::string* error) {
  // Since an escape for zero is kept as text, \0 comes out as two characters. A raw zero byte in
  // source isn't an escape and is still copied.
  return CUnescapeToBuffer(source, true, dest, dest_len, error);
}

bool CUnescapeForNullTerminatedString(StringPiece source, std::string* dest,
                                      std::string* error) {
  return CUnescapeInternal(source, true, dest, error);
}

bool CUnescapeInternal(StringPiece source, bool leave_nulls_escaped,
                       std::string* dest, std::string* error) {
  // A separate buffer, so that source may view *dest itself.
  std::string buffer(source.size(), '\0');
  int len = 0;
  if (!CUnescapeToBuffer(source, leave_nulls_escaped, &buffer[0], &len,
                         error)) {
    // The string in *dest is replaced only by the swap on success, so after a failure it keeps its
    // old contents.
    return false;
  }
  buffer.resize(len);
  dest->swap(buffer);
  return true;
}

// ---------------------------------------------------------------------------
// Lenient C unescaping

int UnescapeCEscapeSequences(const char* source, char* dest) {
  return UnescapeCEscapeSequences(source, dest, nullptr);
}

int UnescapeCEscapeSequences(const char* source, char* dest,
                             std::vector<std::string>* errors) {
  // The source must end in a NUL, which is the only bound on reading. Output is never longer than
  // input, so dest needs at most the source's length plus one byte for the final NUL. The returned
  // length matters because \0 in the source puts a zero byte inside the result.
  const char* p = source;
  char* d = dest;
  if (p == dest) {
    // In place: the leading run without backslashes is already there.
    while (*p != '\0' && *p != '\\') {
      ++p;
      ++d;
    }
  }
  while (*p != '\0') {
    if (*p != '\\') {
      *d++ = *p++;
      continue;
    }
    // May now stand on the terminating NUL, so the switch tests for that first; the other cases
    // can then count on p being inside the text and on p[1] being readable.
    ++p;  // at the byte after the backslash
    switch (*p) {
      case '\0':
        ReportLenient(kLineEndsWithBackslash,
                      std::string("String cannot end with \\: ") + source,
                      errors);
        *d = '\0';
        return static_cast<int>(d - dest);
      case 'n': case 'r': case 't': case 'a': case 'b': case 'f': case 'v':
      case '\\': case '\'': case '"': case '?':
        *d++ = SimpleEscapeValue(*p);
        ++p;
        break;
      case '0':
      case '1':
      case '2':
      case '3':
      case '4':
      case '5':
      case '6':
      case '7': {
        const char* const digits = p;
        unsigned value = 0;
        for (int i = 0; i < 3 && IsOctalDigit(*p); ++i, ++p) {
          value = value * 8 + (*p - '0');
        }
        // The value is reported but still used, cut to its low 8 bits: \401 is 257 and is stored
        // as the byte 1.
        if (value > 0xFF) {
          ReportLenient(kLineOctalTooBig,
                        "Value of \\" + std::string(digits, p - digits) +
                            " exceeds 8 bits",
                        errors);
        }
        *d++ = static_cast<char>(value & 0xFF);
        break;
      }
      case 'x':
      case 'X': {
        if (!IsHexDigit(p[1])) {
          // Drop the backslash and the x; the byte after them is read as
          // ordinary text.
          ReportLenient(kLineHexNoDigit,
                        "\\x cannot be followed by a non-hex digit: \\" +
                            std::string(p, p[1] == '\0' ? 1 : 2),
                        errors);
          ++p;
          break;
        }
        const char* const start = p++;
        unsigned value = 0;
        bool too_big = false;
        for (; IsHexDigit(*p); ++p) {
          value = value * 16 + HexValue(*p);
          if (value > 0xFF) {
            too_big = true;
            // Cutting at every step also keeps a run of any length from overflowing. \x1234 goes
            // through 0x12, 0x123 cut to 0x23, and 0x234 cut to 0x34, which is stored.
            value &= 0xFF;  // the low 8 bits do not depend on what was cut
          }
        }
        if (too_big) {
          ReportLenient(
              __LINE__,
              "Value of \\" + std::string(start, p - start) + " exceeds 8 bits",
              errors);
        }
        *d++ = static_cast<char>(value);
        break;
      }
      case 'u': {
        const char* const start = p++;
        int value = 0;
        int i = 0;
        for (; i < 4 && IsHexDigit(*p); ++i, ++p)
          value = value * 16 + HexValue(*p);
        if (i < 4) {
          ReportLenient(kLineShortU4,
                        "\\u must be followed by 4 hex digits: \\" +
                            std::string(start, p - start),
                        errors);
        }
        d += runetochar(d, &value);
        break;
      }
      case 'U': {
        const char* const start = p++;
        int value = 0;
        int i = 0;
        bool over_limit = false;
        for (; i < 8 && IsHexDigit(*p); ++i, ++p) {
          // As value is at most 0x10FFFF here, one more digit cannot overflow an int.
          const int next = value * 16 + HexValue(*p);
          if (next > 0x10FFFF) {
            // Keep the value before this digit and go on after it.
            ReportLenient(kLineU8OverUnicodeLimit,
                          "Value of \\" + std::string(start, p + 1 - start) +
                              " exceeds Unicode limit (0x10FFFF)",
                          errors);
            ++p;
            // Keeps the short-run report below from adding a second message for the same escape.
            // In \U11000000 the sixth digit passes the limit: 0x11000 is kept, that digit is
            // skipped, and the last two zeros are read as ordinary text.
            over_limit = true;
            break;
          }
          value = next;
        }
        if (!over_limit && i < 8) {
          ReportLenient(kLineShortU8,
                        "\\U must be followed by 8 hex digits: \\" +
                            std::string(start, p - start),
                        errors);
        }
        d += runetochar(d, &value);
        break;
      }
      default:
        ReportLenient(kLineUnknownEscape,
                      std::string("Unknown escape sequence: \\") + *p, errors);
        // Both the backslash and the unknown letter are dropped from the output, so a\qb becomes
        // ab.
        ++p;
        break;
    }
  }
  *d = '\0';
  return static_cast<int>(d - dest);
}

int UnescapeCEscapeString(const std::string& src, std::string* dest) {
  return UnescapeCEscapeString(src, dest, nullptr);
}

int UnescapeCEscapeString(const std::string& src, std::string* dest,
                          std::vector<std::string>* errors) {
  if (dest == nullptr) {
    logging::LogMessage(kEscapingFile, kLineCheckDest, logging::FATAL).stream()
        << "Check failed: dest. ";
    // Returned when execution goes on after the failed check, so that the null dest is not used
    // below.
    return 0;
  }
  // A separate buffer, so that src may be *dest itself.
  std::string buffer(src.size() + 1, '\0');
  // Reads through c_str(), so anything after an embedded NUL in src is ignored.
  const int len = UnescapeCEscapeSequences(src.c_str(), &buffer[0], errors);
  buffer.resize(len);
  dest->swap(buffer);
  return len;
}

std::string UnescapeCEscapeString(const std::string& src) {
  std::string dest;
  UnescapeCEscapeString(src, &dest, nullptr);
  return dest;
}

// ---------------------------------------------------------------------------
// Backslash escaping

void BackslashEscape(StringPiece src, const CharSet& to_escape,
                     std::string* dest) {
  // The result is appended to what *dest holds. src must not view *dest, since the reserve may
  // move its storage. To be undone by BackslashUnescape the set must contain the backslash as
  // well; without it a backslash in the text is copied bare and would then look like the start of
  // an escape.
  dest->reserve(dest->size() + src.size());
  for (const char *p = src.data(), *end = p + src.size(); p != end;) {
    // Copy the run that needs no escape in one piece.
    const char* run = p;
    while (p != end && !to_escape.Test(*p)) ++p;
    dest->append(run, p - run);
    if (p == end) break;
    dest->push_back('\\');
    dest->push_back(*p++);
  }
}

void BackslashUnescape(StringPiece src, const CharSet& to_unescape,
                       std::string* dest) {
  dest->reserve(dest->size() + src.size());
  for (const char *p = src.data(), *end = p + src.size(); p != end;) {
    // A backslash in the last position has nothing to escape and is copied as it is.
    if (*p != '\\' || p + 1 == end) {
      dest->push_back(*p++);
      continue;
    }
    // The pair is consumed as a whole whether or not its backslash is kept. With '|' alone in the
    // set, \| becomes |, while \n stays \n; after a double backslash the next byte is therefore
    // read as unescaped.
    if (!to_unescape.Test(p[1])) dest->push_back('\\');
    dest->push_back(p[1]);
    p += 2;
  }
}

int BackslashUnescapedFind(StringPiece src, const CharSet& to_find) {
  const char* const begin = src.data();
  for (const char *p = begin, *end = begin + src.size(); p != end; ++p) {
    // A backslash that ends the text escapes nothing and goes on to the test below, so it can be
    // found if the set contains it. Elsewhere a backslash is skipped together with the byte after
    // it.
    if (*p == '\\' && p + 1 != end) {
      ++p;  // the escaped byte is never found
      continue;
    }
    if (to_find.Test(*p)) return static_cast<int>(p - begin);
  }
  return static_cast<int>(StringPiece::npos);
}

// ---------------------------------------------------------------------------
// Other decoders and quoting

int QuotedPrintableUnescape(const char* src, int slen, char* dest, int szdest) {
  return QuotedPrintableUnescapeInternal(src, slen, dest, szdest, false);
}

int QEncodingUnescape(const char* src, int slen, char* dest, int szdest) {
  return QuotedPrintableUnescapeInternal(src, slen, dest, szdest, true);
}

int EscapeStrForCSV(const char* src, char* dest, int dest_len) {
  // Only doubles the quotes; the enclosing pair is left to the caller. With room for 4 bytes, a"b
  // fails: its 4 output bytes leave no place for the NUL. After a failure dest holds an
  // unterminated prefix.
  int di = 0;
  for (const char* p = src; *p != '\0'; ++p) {
    const int need = *p == '"' ? 2 : 1;
    if (need >= dest_len - di) return -1;  // no room for it and the NUL
    if (*p == '"') dest[di++] = '"';
    dest[di++] = *p;
  }
  // The loop keeps one byte free after each character, so this test can only fail for an empty src
  // with no room at all.
  if (di >= dest_len) return -1;
  dest[di] = '\0';
  return di;
}

const char kDontNeedShellEscapeChars[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_.=/:,@";

std::string ShellEscape(StringPiece src) {
  // Without quotes an empty argument would disappear from the command line.
  if (src.empty()) return "''";
  const CharSet plain(kDontNeedShellEscapeChars);
  bool all_plain = true;
  bool has_single_quote = false;
  for (char c : src) {
    if (!plain.Test(c)) all_plain = false;
    if (c == '\'') has_single_quote = true;
  }
  // Text made up of the listed characters has no special meaning to split or expand and is
  // returned without quotes.
  if (all_plain) return std::string(src.data(), src.size());
  std::string result;
  if (!has_single_quote) {
    result.reserve(src.size() + 2);
    // Between single quotes a POSIX shell takes every byte literally, so nothing has to be
    // escaped. A single quote can't be written there, not even with a backslash, which is why text
    // containing one takes the other path.
    result.push_back('\'');
    result.append(src.data(), src.size());
    result.push_back('\'');
    return result;
  }
  result.reserve(src.size() + 2);
  result.push_back('"');
  for (char c : src) {
    // These four keep a special meaning between double quotes. The text it's $5 becomes "it's
    // \$5", with its single quote unchanged.
    if (c == '"' || c == '$' || c == '\\' || c == '`') result.push_back('\\');
    result.push_back(c);
  }
  result.push_back('"');
  return result;
}

void CleanStringLineEndings(std::string* str, bool auto_end_last_line) {
  std::string& s = *str;
  const size_t n = s.size();
  size_t in = 0;
  // The text is rewritten in place: out never passes in, because each step writes no more bytes
  // than it reads. The gap grows by one with each CR LF pair.
  size_t out = 0;
  while (in < n) {
    if (n - in >= 8) {
      // Eight bytes at a time while none of them is below 0x0E (so none is
      // a CR or LF).
      bool plain = true;
      for (int i = 0; i < 8; ++i) {
        // The cast keeps bytes from 0x80 up on the fast path; as signed values they would be
        // negative and count as below 0x0E. A tab also fails this test and is merely copied by the
        // slower path, one byte at a time.
        if (static_cast<unsigned char>(s[in + i]) < 0x0E) {
          plain = false;
          break;
        }
      }
      if (plain) {
        // Until the first CR LF pair the bytes are already in place. After it the gap may be less
        // than eight, so the ranges can overlap and memmove is needed.
        if (out != in) memmove(&s[out], &s[in], 8);
        in += 8;
        out += 8;
        continue;
      }
    }
    const char c = s[in];
    if (c == '\r') {
      // A CR LF pair and a lone CR each become one LF, so CR CR LF gives two line ends.
      s[out++] = '\n';
      in += (in + 1 < n && s[in + 1] == '\n') ? 2 : 1;
    } else {
      s[out++] = c;
      ++in;
    }
  }
  s.resize(out);
  // An empty text stays empty and does not gain a line.
  if (auto_end_last_line && out > 0 && s[out - 1] != '\n') s.push_back('\n');
}

void CleanStringLineEndings(const std::string& src, std::string* dst,
                            bool auto_end_last_line) {
  // The work is done on a copy, so src is left as it was and dst may also point to src itself.
  std::string copy = src;
  CleanStringLineEndings(&copy, auto_end_last_line);
  dst->swap(copy);
}

void EscapeFileName(StringPiece src, std::string* dst) {
  dst->reserve(dst->size() + src.size());
  for (char ch : src) {
    const unsigned char c = static_cast<unsigned char>(ch);
    // The tilde and the percent sign are not in the kept set, so they come out as %7e and %25.
    // That leaves a bare '~' to mean only a slash, and makes the name reversible by
    // UnescapeFileName.
    if (InByteSet(kFileNameSafeChars, c)) {
      dst->push_back(ch);
    } else if (c == '/') {
      dst->push_back('~');
    } else {
      dst->push_back('%');
      dst->append(kHexPairs.text + 2 * c, 2);
    }
  }
}

void UnescapeFileName(StringPiece src, std::string* dst) {
  dst->reserve(dst->size() + src.size());
  for (const char *p = src.data(), *end = p + src.size(); p != end;) {
    if (*p == '~') {
      dst->push_back('/');
      // none
      ++p;
    } else if (*p == '%' && end - p >= 3) {
      // The two bytes are not checked: a non-digit counts as 0, so %g1 gives the byte 0x01. Fewer
      // than two bytes after the '%' make it ordinary text, copied by the last branch.
      dst->push_back(static_cast<char>((HexValue(p[1]) << 4) | HexValue(p[2])));
      p += 3;
    } else {
      dst->push_back(*p++);
    }
  }
}

// ---------------------------------------------------------------------------
// Hexadecimal and binary digits

void b2a_hex(const unsigned char* from, char* to, int num) {
  // size_t offsets: 2 * i would pass INT_MAX for num above 2^30.
  for (size_t i = 0; i < static_cast<size_t>(std::max(num, 0)); ++i) {
    // Writes exactly 2 * num characters with no NUL after them; a num of zero or less writes
    // nothing. The byte 0x4A becomes 4a.
    to[2 * i] = kHexPairs.text[2 * from[i]];
    to[2 * i + 1] = kHexPairs.text[2 * from[i] + 1];
  }
}

std::string b2a_hex(const char* from, int num) {
  std::string result;
  b2a_hex(reinterpret_cast<const unsigned char*>(from), &result, num);
  return result;
}

std::string b2a_hex(StringPiece b) { return b2a_hex(b.data(), b.size()); }

void b2a_hex(const unsigned char* from, std::string* to, int num) {
  if (num <= 0) {
    to->clear();
    return;
  }
  // Sized before from is read, so from must not point into *to.
  to->resize(static_cast<size_t>(num) * 2);
  b2a_hex(from, &(*to)[0], num);
}

void a2b_hex(const char* from, unsigned char* to, int num) {
  // size_t offsets: 2 * i would pass INT_MAX for num above 2^30.
  for (size_t i = 0; i < static_cast<size_t>(std::max(num, 0)); ++i) {
    // Reads 2 * num characters without looking for a NUL, so the caller vouches for the length.
    // Non-digits count as 0; ByteStringFromAscii is the variant that refuses them.
    to[i] = static_cast<unsigned char>((HexValue(from[2 * i]) << 4) |
                                       HexValue(from[2 * i + 1]));
  }
}

void a2b_hex(const char* from, char* to, int num) {
  a2b_hex(from, reinterpret_cast<unsigned char*>(to), num);
}

void a2b_hex(const char* from, std::string* to, int num) {
  if (num <= 0) {
    to->clear();
    return;
  }
  to->resize(num);
  a2b_hex(from, &(*to)[0], num);
}

std::string a2b_hex(const std::string& a) {
  std::string result;
  if (a.size() / 2 > static_cast<size_t>(INT_MAX)) return result;
  // The halving drops the last character of an odd-length text: 4a6 gives the single byte 0x4A.
  a2b_hex(a.data(), &result, static_cast<int>(a.size() / 2));
  return result;
}

void ByteStringToAscii(const std::string& bytes, int max_bytes,
                       std::string* out) {
  int64_t bytes_to_read =
      std::min<int64_t>(static_cast<int64_t>(bytes.size()), max_bytes);
  if (!(bytes_to_read >= 0)) {
    logging::LogMessage(kEscapingFile, kLineCheckBytesToRead, logging::FATAL)
            .stream()
        << "Check failed: bytes_to_read >= 0. ";
    // If execution goes on after the failed check, a negative max_bytes is treated as zero and
    // *out becomes empty.
    bytes_to_read = 0;
  }
  out->resize(static_cast<size_t>(bytes_to_read) * 2);
  for (int64_t i = 0; i < bytes_to_read; ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    (*out)[2 * i] = kHexPairs.text[2 * c];
    (*out)[2 * i + 1] = kHexPairs.text[2 * c + 1];
  }
}

bool ByteStringFromAscii(const std::string& hex, std::string* bytes) {
  bytes->clear();
  // An odd length is refused before anything is decoded. A bad digit found later also returns
  // false, but the bytes decoded before it stay in *bytes, so the result must be looked at before
  // the bytes are used.
  if (hex.size() % 2 != 0) return false;
  bytes->reserve(hex.size() / 2);
  for (size_t i = 0; i < hex.size(); i += 2) {
    if (!IsHexDigit(hex[i]) || !IsHexDigit(hex[i + 1])) return false;
    bytes->push_back(
        static_cast<char>((HexValue(hex[i]) << 4) | HexValue(hex[i + 1])));
  }
  return true;
}

std::string b2a_bin(const std::string& bytes, bool byte_order_msb) {
  std::string result;
  result.reserve(bytes.size() * 8);
  for (char ch : bytes) {
    const unsigned char c = static_cast<unsigned char>(ch);
    for (int j = 0; j < 8; ++j) {
      // Selects whether the highest or the lowest bit comes first: 0x05 is 00000101 with
      // byte_order_msb and 10100000 without.
      const int bit = byte_order_msb ? 7 - j : j;
      result.push_back(((c >> bit) & 1) ? '1' : '0');
    }
  }
  return result;
}

std::string a2b_bin(const std::string& bits, bool byte_order_msb) {
  // Rounds up, so a last group of fewer than eight characters still gives a byte, its missing bits
  // being 0. The text 101 gives 0xA0 with byte_order_msb and 0x05 without.
  std::string result((bits.size() + 7) / 8, '\0');
  for (size_t g = 0; g < result.size(); ++g) {
    unsigned value = 0;
    for (size_t j = 0; j < 8; ++j) {
      const size_t i = 8 * g + j;
      // A NUL ends only its own group of eight; the next group is still read from its fixed
      // offset.
      if (i >= bits.size() || bits[i] == '\0') break;
      // Any character other than '0' and NUL counts as a set bit.
      if (bits[i] != '0') value |= 1u << (byte_order_msb ? 7 - j : j);
    }
    result[g] = static_cast<char>(value);
  }
  return result;
}

// ---------------------------------------------------------------------------
// Base64

int CalculateBase64EscapedLen(int input_len, bool do_padding) {
  if (input_len < 0) return -1;
  const int64_t len = Base64Length(input_len, do_padding);
  // With padding the largest length that fits is 1610612733, which gives 2147483644; one byte more
  // would need 2147483648 and returns -1.
  return len > INT_MAX ? -1 : static_cast<int>(len);
}

int CalculateBase64EscapedLen(int input_len) {
  return CalculateBase64EscapedLen(input_len, true);
}

int Base64Escape(const unsigned char* src, int slen, char* dest, int szdest) {
  return Base64EscapeInternal(src, slen, dest, szdest, kBase64Chars, true);
}

int WebSafeBase64Escape(const unsigned char* src, int slen, char* dest,
                        int szdest, bool do_padding) {
  return Base64EscapeInternal(src, slen, dest, szdest, kWebSafeBase64Chars,
                              do_padding);
}

void Base64Escape(const unsigned char* src, int slen, std::string* dest,
                  bool do_padding) {
  Base64EscapeToString(src, slen, dest, kBase64Chars, do_padding);
}

void WebSafeBase64Escape(const unsigned char* src, int slen, std::string* dest,
                         bool do_padding) {
  Base64EscapeToString(src, slen, dest, kWebSafeBase64Chars, do_padding);
}

void Base64Escape(const std::string& src, std::string* dest) {
  Base64EscapeToString(reinterpret_cast<const unsigned char*>(src.data()),
                       static_cast<int64_t>(src.size()), dest, kBase64Chars,
                       true);
}

void WebSafeBase64Escape(const std::string& src, std::string* dest) {
  Base64EscapeToString(reinterpret_cast<const unsigned char*>(src.data()),
                       static_cast<int64_t>(src.size()), dest,
                       kWebSafeBase64Chars, false);
}

void WebSafeBase64EscapeWithPadding(const std::string& src, std::string* dest) {
  Base64EscapeToString(reinterpret_cast<const unsigned char*>(src.data()),
                       static_cast<int64_t>(src.size()), dest,
                       kWebSafeBase64Chars, true);
}

int Base64Unescape(const char* src, int slen, char* dest, int szdest) {
  return Base64UnescapeInternal(src, slen, dest, szdest, kUnBase64);
}

int WebSafeBase64Unescape(const char* src, int slen, char* dest, int szdest) {
  return Base64UnescapeInternal(src, slen, dest, szdest, kUnWebSafeBase64);
}

bool Base64Unescape(const char* src, int slen, std::string* dest) {
  return Base64UnescapeToString(src, slen, dest, kUnBase64);
}

bool WebSafeBase64Unescape(const char* src, int slen, std::string* dest) {
  return Base64UnescapeToString(src, slen, dest, kUnWebSafeBase64);
}

// ---------------------------------------------------------------------------
// Base32

unsigned CalculateBase32EscapedLen(unsigned input_len) {
  const uint64_t len = Base32Length(input_len);
  // Saturates at the largest multiple of 8 that a 32-bit unsigned can hold, so an oversized input
  // gives a huge length and not a small wrapped one.
  return len > UINT_MAX ? 0xFFFFFFF8u : static_cast<unsigned>(len);
}

int Base32Escape(const unsigned char* src, unsigned slen, char* dest,
                 unsigned szdest) {
  return Base32EscapeInternal(src, slen, dest, szdest, kBase32Chars);
}

int Base32HexEscape(const unsigned char* src, unsigned slen, char* dest,
                    unsigned szdest) {
  return Base32EscapeInternal(src, slen, dest, szdest, kBase32HexChars);
}

bool Base32Escape(const std::string& src, std::string* dest) {
  return Base32EscapeToString(src, dest, kBase32Chars);
}

bool Base32HexEscape(const std::string& src, std::string* dest) {
  return Base32EscapeToString(src, dest, kBase32HexChars);
}

int Base32Unescape(const char* src, int slen, char* dest, int szdest) {
  if (slen < 0) return -1;
  int di = 0;
  // 64-bit group offsets: g + 8 must not wrap for slen near INT_MAX.
  for (int64_t g = 0; g < slen; g += 8) {
    char digits[8];
    int first_pad = 8;
    for (int j = 0; j < 8; ++j) {
      // Positions past the end of the text count as '=', so unpadded input works: MY is read like
      // MY======. Here white space is refused, unlike in the Base64 decoder.
      char c = slen - g > j ? src[g + j] : '=';
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      if (!ValidBase32Byte(c)) return -1;
      // Remembers only the first '='; from then on the group may hold nothing but padding. Each
      // group is judged by itself, so a padded group may be followed by another one.
      if (c == '=' && first_pad == 8) first_pad = j;
      // A digit after the padding would be dropped unread.
      if (c != '=' && first_pad != 8) return -1;
      digits[j] = c;
    }
    // A group can end after 0, 2, 4, 5 or 7 digits (0, 1, 2, 3 or 4
    // bytes); other lengths hold a partial byte.
    if (first_pad == 1 || first_pad == 3 || first_pad == 6) return -1;
    // The group decoder needs eight real digits. Zero-valued ones fill the low bits, and the bytes
    // they would produce are beyond n and are not copied.
    for (int j = first_pad; j < 8; ++j) digits[j] = 'A';  // value 0
    const int n = kBase32OutputLength[first_pad];
    if (n > szdest - di) return -1;
    unsigned char bytes[5];
    EightBase32DigitsToFiveBytes(digits, bytes);
    // For MY the digits are 12 and 24, which give 12 * 8 + 24 / 4 = 102 as the first byte; n is 1,
    // so only that byte goes out.
    memcpy(dest + di, bytes, n);
    di += n;
  }
  return di;
}

bool Base32Unescape(const char* src, int slen, std::string* dest) {
  if (slen < 0) {
    dest->clear();
    return false;
  }
  // An upper bound: five bytes for each full group, plus the table's entry for the rest. Ten
  // characters give 5 + 1 = 6. Rests of 1, 3 and 6 reserve a full group, although the decoder then
  // refuses the text.
  dest->resize(static_cast<size_t>(slen / 8) * 5 +
               kBase32OutputLength[slen % 8]);
  const int len =
      Base32Unescape(src, slen, &(*dest)[0], static_cast<int>(dest->size()));
  if (len < 0) {
    dest->clear();
    return false;
  }
  dest->resize(len);
  return true;
}

void FiveBytesToEightBase32Digits(const unsigned char* in_bytes, char* out) {
  GeneralFiveBytesToEightBase32Digits(in_bytes, out, kBase32Chars);
}

void GeneralFiveBytesToEightBase32Digits(const unsigned char* in_bytes,
                                         char* out, const char* alphabet) {
  const uint64_t v = (uint64_t{in_bytes[0]} << 32) |
                     (uint64_t{in_bytes[1]} << 24) |
                     (uint64_t{in_bytes[2]} << 16) |
                     (uint64_t{in_bytes[3]} << 8) | uint64_t{in_bytes[4]};
  // The five bytes form 40 bits with the first byte on top, and the shift runs from 35 down to 0
  // in steps of 5. The alphabet must have 32 characters, and out gets eight with no NUL.
  for (int j = 0; j < 8; ++j) out[j] = alphabet[(v >> (35 - 5 * j)) & 31];
}

void EightBase32DigitsToFiveBytes(const char* in, unsigned char* bytes_out) {
  uint64_t v = 0;
  for (int j = 0; j < 8; ++j) {
    // The mask keeps a byte outside the alphabet from spilling into its neighbours' bits, but does
    // not report it: the mark 99 is reduced to 3. Callers that take foreign input have to check
    // and replace such bytes first, as Base32Unescape does.
    v = (v << 5) | (kUnBase32.value[static_cast<unsigned char>(in[j])] & 31);
  }
  for (int j = 0; j < 5; ++j) {
    // The cast keeps the low 8 bits of each shifted value, so no mask is needed.
    bytes_out[j] = static_cast<unsigned char>(v >> (32 - 8 * j));
  }
}

void EightBase32DigitsToTenHexDigits(const char* in, char* out) {
  unsigned char bytes[5];
  EightBase32DigitsToFiveBytes(in, bytes);
  // Ten hex digits and eight Base32 digits both hold 40 bits, so the five bytes between them lose
  // nothing. Exactly ten lower-case digits are written, without a NUL.
  b2a_hex(bytes, out, 5);
}

void TenHexDigitsToEightBase32Digits(const char* in, char* out) {
  unsigned char bytes[5];
  // Reads exactly ten characters; one that is not a hex digit counts as 0.
  a2b_hex(in, bytes, 5);
  FiveBytesToEightBase32Digits(bytes, out);
}

bool ValidBase32Byte(char c) {
  // Accepts '=' although it has no digit value, so a caller must still deal with padding itself.
  // Lower-case letters are refused here.
  return (c >= '2' && c <= '7') || (c >= 'A' && c <= 'Z') || c == '=';
}

}  // namespace strings
