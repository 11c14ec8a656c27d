// Escaping and encoding of bytes: C escapes (strict and lenient unescaping),
// backslash escaping of chosen bytes, quoted-printable and Q-encoding
// decoding, hexadecimal and binary digit strings, Base64 (standard and
// web-safe), Base32 (standard and hex alphabets), file-name escaping, shell
// quoting, CSV quoting and line-ending cleanup.
//
// All functions are stateless and may be called from any thread; the only
// global data are read-only tables. Problems of the lenient unescaping are
// logged at ERROR from "./strings/escaping.cc".
//
//   strings::CEscape("a\tb\x01")      // "a\\tb\\001"
//   strings::CHexEscape("\x01" "1")   // "\\x01\\x31"
//   strings::UnescapeCEscapeString("a\\u00e9")  // "a\xc3\xa9"

#ifndef STRINGS_ESCAPING_H_
#define STRINGS_ESCAPING_H_

#include <string>
#include <vector>

#include "strings/charset.h"
#include "strings/string_piece.h"

namespace strings {

// ---------------------------------------------------------------------------
// C escaping. LF, CR, TAB, '"', '\'' and '\\' become \n, \r, \t, \", \' and
// \\; other printable bytes (0x20-0x7E) are kept; every other byte becomes
// an octal escape (\ooo) or, in the hexadecimal forms, \xhh with lower-case
// digits. A hexadecimal form also escapes a hexadecimal digit that directly
// follows a \x escape, so that it cannot be read as part of it. The Utf8Safe
// forms keep bytes >= 0x80 unchanged.
std::string CEscape(StringPiece src);
std::string CHexEscape(StringPiece src);
std::string Utf8SafeCEscape(StringPiece src);
std::string Utf8SafeCHexEscape(StringPiece src);

// ---------------------------------------------------------------------------
// Strict C unescaping: \n \r \t \a \b \f \v \\ \' \" \?, octal \ooo (1 to 3
// digits), \x followed by hexadecimal digits, \u with exactly 4 and \U with
// exactly 8 hexadecimal digits (written as UTF-8). A value above 0xFF (or
// above 0x10FFFF for \U), an unknown escape or a backslash at the end fails:
// the result is false and *error (when error is not null) says why.

// Writes to dest, which must hold source.size() bytes; dest may be
// source.data() itself. *dest_len is set on success only.
bool CUnescape(StringPiece source, char* dest, int* dest_len,
               std::string* error);
// Replaces *dest on success.
bool CUnescape(StringPiece source, std::string* dest, std::string* error);

// As CUnescape, but an escape of value 0 (octal, hexadecimal, \u or \U) is
// copied as written, so the result holds no NUL byte.
bool CUnescapeForNullTerminatedString(StringPiece source, char* dest,
                                      int* dest_len, std::string* error);
bool CUnescapeForNullTerminatedString(StringPiece source, std::string* dest,
                                      std::string* error);

// The string form behind both: *dest is sized to source.size() first and cut
// to the result after a success.
bool CUnescapeInternal(StringPiece source, bool leave_nulls_escaped,
                       std::string* dest, std::string* error);

// ---------------------------------------------------------------------------
// Lenient C unescaping: the escapes of CUnescape, over a NUL-terminated
// source. Each problem is logged at ERROR and the work goes on: an unknown
// escape is dropped, a value above 0xFF keeps its low 8 bits, a short \u or
// \U keeps the digits read, a \U value that would pass 0x10FFFF stops before
// that digit, and a backslash at the end ends the output. When errors is not
// null, each logged message is also appended to it.

// dest must hold strlen(source) + 1 bytes and may be source itself. Writes a
// terminating NUL and returns the number of bytes before it.
int UnescapeCEscapeSequences(const char* source, char* dest);
int UnescapeCEscapeSequences(const char* source, char* dest,
                             std::vector<std::string>* errors);

// The same over src up to its first NUL byte; replaces *dest and returns its
// length. dest must not be null (a null dest logs a failed check and gives
// 0).
int UnescapeCEscapeString(const std::string& src, std::string* dest);
int UnescapeCEscapeString(const std::string& src, std::string* dest,
                          std::vector<std::string>* errors);
std::string UnescapeCEscapeString(const std::string& src);

// ---------------------------------------------------------------------------
// Backslash escaping of a chosen set of bytes.

// Appends src to *dest with a backslash before every byte in to_escape.
void BackslashEscape(StringPiece src, const CharSet& to_escape,
                     std::string* dest);
// Appends src to *dest with the backslash removed before bytes in
// to_unescape; a backslash before any other byte is kept with that byte, and
// a backslash at the end is kept.
void BackslashUnescape(StringPiece src, const CharSet& to_unescape,
                       std::string* dest);
// The position of the first byte of to_find that is not escaped by a
// backslash, or -1 (the bits of StringPiece::npos). A backslash always
// escapes the byte after it, so runs of backslashes pair up; when the
// backslash is itself in to_find, only a lone backslash at the end (which
// escapes nothing) is found.
int BackslashUnescapedFind(StringPiece src, const CharSet& to_find);

// ---------------------------------------------------------------------------
// Other decoders and quoting.

// Decodes quoted-printable text: reads slen bytes of src (stopping early at a
// NUL or when dest is full) and returns the bytes written to dest. "=" and
// two hexadecimal digits give that byte; "=" before LF or CR LF (a soft line
// break) is dropped with them; any other "=" is dropped alone.
int QuotedPrintableUnescape(const char* src, int slen, char* dest, int szdest);
// The same, also turning '_' into a space (the Q-encoding of headers).
int QEncodingUnescape(const char* src, int slen, char* dest, int szdest);

// Copies the NUL-terminated src to dest doubling every '"', with a
// terminating NUL. Returns the length written (without the NUL), or -1 when
// dest_len bytes cannot hold it and its NUL.
int EscapeStrForCSV(const char* src, char* dest, int dest_len);

// The bytes that need no quoting in a shell word: letters, digits and
// "-_.=/:,@".
extern const char kDontNeedShellEscapeChars[];

// src as one shell word: "''" when empty, unchanged when it has only
// kDontNeedShellEscapeChars, in single quotes when it has no single quote,
// else in double quotes with a backslash before '"', '$', '\\' and '`'.
std::string ShellEscape(StringPiece src);

// CR LF and a lone CR become LF; with auto_end_last_line, a non-empty text
// that does not end in LF gets one. The second form replaces *dst (src may
// be *dst).
void CleanStringLineEndings(std::string* str, bool auto_end_last_line);
void CleanStringLineEndings(const std::string& src, std::string* dst,
                            bool auto_end_last_line);

// Appends src to *dst with letters, digits, '-', '_' and '.' kept, '/' as
// '~' and every other byte as '%' and two lower-case hexadecimal digits.
void EscapeFileName(StringPiece src, std::string* dst);
// Appends the reverse to *dst: '~' becomes '/', '%' followed by at least two
// bytes is decoded from them (as a2b_hex), everything else is copied.
void UnescapeFileName(StringPiece src, std::string* dst);

// ---------------------------------------------------------------------------
// Hexadecimal and binary digits.

// Two lower-case hexadecimal digits per byte: writes 2 * num chars to `to`
// (no NUL), or returns them; the string* form replaces *to.
void b2a_hex(const unsigned char* from, char* to, int num);
std::string b2a_hex(const char* from, int num);
std::string b2a_hex(StringPiece b);
void b2a_hex(const unsigned char* from, std::string* to, int num);

// num bytes from 2 * num hexadecimal digits, the first digit the high
// nibble. Bytes that are not hexadecimal digits count as 0. The string*
// form replaces *to; the last form decodes size() / 2 bytes.
void a2b_hex(const char* from, unsigned char* to, int num);
void a2b_hex(const char* from, char* to, int num);
void a2b_hex(const char* from, std::string* to, int num);
std::string a2b_hex(const std::string& a);

// Replaces *out with the first min(size, max_bytes) bytes as lower-case
// hexadecimal pairs. max_bytes must not be negative (a failed check).
void ByteStringToAscii(const std::string& bytes, int max_bytes,
                       std::string* out);
// Clears *bytes and decodes hexadecimal pairs (either case) into it. False
// for an odd length (nothing decoded) or a non-digit (the pairs before it
// stay decoded).
bool ByteStringFromAscii(const std::string& hex, std::string* bytes);

// Eight '0'/'1' characters per byte, the most significant bit first when
// byte_order_msb, else the least significant first.
std::string b2a_bin(const std::string& bytes, bool byte_order_msb);
// The reverse: each group of eight characters (the last may be shorter; a
// NUL ends a group) gives one byte, any character but '0' setting its bit.
// The result has (size + 7) / 8 bytes.
std::string a2b_bin(const std::string& bits, bool byte_order_msb);

// ---------------------------------------------------------------------------
// Base64, standard ("+/") and web-safe ("-_") alphabets.

// The encoded length of input_len bytes; the one-argument form pads. Gives
// -1 when input_len is negative or the result does not fit an int.
int CalculateBase64EscapedLen(int input_len, bool do_padding);
int CalculateBase64EscapedLen(int input_len);

// Encode slen bytes into dest (no NUL written). Return the bytes written, or
// 0 when dest (szdest bytes) is too small.
int Base64Escape(const unsigned char* src, int slen, char* dest, int szdest);
int WebSafeBase64Escape(const unsigned char* src, int slen, char* dest,
                        int szdest, bool do_padding);

// Replace *dest with the encoding.
void Base64Escape(const unsigned char* src, int slen, std::string* dest,
                  bool do_padding);
void WebSafeBase64Escape(const unsigned char* src, int slen, std::string* dest,
                         bool do_padding);
void Base64Escape(const std::string& src, std::string* dest);         // padded
void WebSafeBase64Escape(const std::string& src, std::string* dest);  // not
void WebSafeBase64EscapeWithPadding(const std::string& src, std::string* dest);

// Decode slen bytes of src, padded or not; ASCII white space between digits
// is skipped. After the first '=' only '=' and white space may follow, and
// the padding must complete the last group of four. Return the bytes written
// to dest, or -1 for bad input or when dest (szdest bytes) is too small.
int Base64Unescape(const char* src, int slen, char* dest, int szdest);
int WebSafeBase64Unescape(const char* src, int slen, char* dest, int szdest);
// Replace *dest with the decoding; on failure *dest is cleared and the
// result is false.
bool Base64Unescape(const char* src, int slen, std::string* dest);
bool WebSafeBase64Unescape(const char* src, int slen, std::string* dest);

// ---------------------------------------------------------------------------
// Base32: "A-Z2-7" (RFC 4648) and the hex alphabet "0-9A-V", padded with '='
// to groups of eight digits.

// The encoded length of input_len bytes, a multiple of 8 (0xFFFFFFF8 when it
// would not fit 32 bits).
unsigned CalculateBase32EscapedLen(unsigned input_len);

// Encode slen bytes into dest (no NUL written). Return the bytes written: 0
// for empty input, and 0 when dest (szdest bytes) is too small.
int Base32Escape(const unsigned char* src, unsigned slen, char* dest,
                 unsigned szdest);
int Base32HexEscape(const unsigned char* src, unsigned slen, char* dest,
                    unsigned szdest);
// Replace *dest with the encoding; false (and *dest cleared) when the input
// is too long to encode.
bool Base32Escape(const std::string& src, std::string* dest);
bool Base32HexEscape(const std::string& src, std::string* dest);

// Decodes the first alphabet, either case, in groups of eight digits (a
// short last group counts as filled with '='). The first '=' of a group must
// stand at position 0, 2, 4, 5 or 7 (or be absent) and only '=' may follow it
// in the group; any other position, a digit after it, or a byte outside the
// alphabet and '=', fails. Returns the bytes written to dest, or -1 for bad
// input or when dest (szdest bytes) is too small.
int Base32Unescape(const char* src, int slen, char* dest, int szdest);
// Replaces *dest with the decoding; on failure *dest is cleared and the
// result is false.
bool Base32Unescape(const char* src, int slen, std::string* dest);

// Five bytes to eight digits of the first alphabet, or of `alphabet` (32
// characters).
void FiveBytesToEightBase32Digits(const unsigned char* in_bytes, char* out);
void GeneralFiveBytesToEightBase32Digits(const unsigned char* in_bytes,
                                         char* out, const char* alphabet);
// Eight digits of the first alphabet (upper case) to five bytes. Callers
// pass valid digits; any other byte counts as the digit value 3.
void EightBase32DigitsToFiveBytes(const char* in, unsigned char* bytes_out);
// Eight digits of the first alphabet to ten lower-case hexadecimal digits,
// and ten hexadecimal digits (either case) to eight digits.
void EightBase32DigitsToTenHexDigits(const char* in, char* out);
void TenHexDigitsToEightBase32Digits(const char* in, char* out);
// Whether c is '2'-'7', 'A'-'Z' or '='.
bool ValidBase32Byte(char c);

}  // namespace strings

#endif  // STRINGS_ESCAPING_H_
