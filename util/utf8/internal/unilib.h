// UniLib: UTF-8 validity, coercion of bad input and Unicode 6.1 case mapping.
//
// A class of static functions over the UTF-8 state-machine engine
// (util/utf8/internal/utf8_state_table.h) and its generated machines
// (util/utf8/internal/utf8_tables.h). It validates, sizes and grows output
// buffers, and logs bad input.
//
// Structurally valid text is well-formed UTF-8: shortest forms, scalar values
// up to U+10FFFF, no surrogates (NUL included). Interchange-valid text is
// structurally valid text without the C0 controls other than TAB, LF, FF and
// CR, without DEL and the C1 controls (U+007F..U+009F), and without the
// noncharacters U+FDD0..U+FDEF and U+nFFFE, U+nFFFF.
//
// Case mappings are Unicode 6.1's simple one-to-one mappings (ToLower,
// ToUpper); ToFolded is full case folding. No special casing, context or
// language rules.
//
// Invalid UTF-8 is never an error to the caller of a mapping: it is logged
// once per call at ERROR ("Invalid UTF-8: " and the C-hex-escaped input) and
// mapped as if each bad byte were a space.
//
// Every function may be called from any thread.

#ifndef UTIL_UTF8_INTERNAL_UNILIB_H_
#define UTIL_UTF8_INTERNAL_UNILIB_H_

#include <string>

#include "strings/string_piece.h"

class Cord;
class OffsetMap;

class UniLib {
 public:
  UniLib() = delete;

  // Whether byte x is a UTF-8 continuation byte (0x80..0xBF).
  static bool IsTrailByte(char x) {
    return (static_cast<unsigned char>(x) & 0xC0) == 0x80;
  }

  // -------------------------------------------------------------------------
  // Validity. A negative length counts as 0.

  // Whether the whole text is structurally valid UTF-8.
  static bool IsStructurallyValid(const char* s, int len);
  static bool IsStructurallyValid(const StringPiece& s);
  // The same over the cord's bytes taken as one text, read fragment by
  // fragment without flattening. Defined with the cord in the auxiliary
  // library (cord_validity.cc): callers link norvex_aux.
  static bool CordIsStructurallyValid(const Cord& cord);

  // Length in bytes of the structurally valid prefix.
  static int SpanStructurallyValid(const char* s, int len);
  static int SpanStructurallyValid(const std::string& s);

  // Whether the whole text is interchange-valid.
  static bool IsInterchangeValid(const char* s, int len);
  static bool IsInterchangeValid(const StringPiece& s);
  // Whether c is a scalar value (below 0xD800, or 0xE000..0x10FFFF) whose
  // UTF-8 encoding is interchange-valid. False for negative c.
  static bool IsInterchangeValid(int c);

  // Length of the interchange-valid prefix: it stops at the first rejected or
  // malformed character.
  static int SpanInterchangeValid(const char* s, int len);
  static int SpanInterchangeValid(const std::string& s);

  // The same for text that must be 7-bit: only TAB, LF, FF, CR and
  // 0x20..0x7E pass.
  static bool IsInterchangeValid7BitAscii(const char* s, int len);
  static bool IsInterchangeValid7BitAscii(const std::string& s);
  static int SpanInterchangeValid7BitAscii(const char* s, int len);
  static int SpanInterchangeValid7BitAscii(const std::string& s);

  // Whether every byte is 0x09, 0x0A, 0x0C, 0x0D, 0x20..0x7E or 0xA0..0xFF.
  // Empty text is valid.
  static bool IsValidLatin1(const char* s, int len);
  static bool IsValidLatin1(const std::string& s);

  // Whether the character at s (decoded with chartorune, so it reads at most
  // 4 bytes and stops at a NUL) is a well-formed scalar value. A U+FFFD
  // counts only when written as EF BF BD.
  static bool IsUTF8ValidCodepoint(const char* s);

  // The longest prefix of the first len bytes of s that ends at a character
  // boundary (0 when len < 1). Only the bytes from the last lead byte on are
  // read.
  static int CompleteCharLength(const char* s, int len);

  // Whether the first characters of a and b are equal: compares as many bytes
  // as the lead-byte length table gives for a's first byte, stopping at a
  // NUL, so neither string is read past its terminator.
  static bool UTF8CharEqual(const char* a, const char* b);

  // -------------------------------------------------------------------------
  // Coercion. Preconditions: dst_bytes >= src_bytes and replace_char in
  // 0x20..0x7E (each logged as a failed check when broken; the character is
  // used all the same). dst may be src.

  // Writes src to dst with every byte at which no valid character can start
  // replaced by replace_char. Returns src_bytes. With dst_bytes < src_bytes
  // nothing is written and 0 is returned.
  static int CoerceToStructurallyValid(const char* src, int src_bytes,
                                       char replace_char, char* dst,
                                       int dst_bytes);
  static std::string CoerceToStructurallyValid(const char* src, int src_bytes,
                                               char replace_char);
  // In place; an empty or null string is left alone.
  static void CoerceToStructurallyValid(std::string* s, char replace_char);

  // Copies each interchange-valid span and writes replace_char in place of
  // the one byte at which a span stops, continuing after that byte: a
  // rejected character of k bytes becomes k replacement characters. Returns
  // src_bytes. With dst_bytes < src_bytes nothing is written and 0 is
  // returned.
  static int CoerceToInterchangeValid(const char* src, int src_bytes,
                                      char replace_char, char* dst,
                                      int dst_bytes);
  static std::string CoerceToInterchangeValid(const StringPiece& src,
                                              char replace_char);
  static std::string CoerceToInterchangeValid(const char* src, int src_bytes,
                                              char replace_char);
  // In place; an empty or null string is left alone.
  static void CoerceToInterchangeValid(std::string* s, char replace_char);

  // -------------------------------------------------------------------------
  // Case mapping and conversion, string results. Allocation-free apart from
  // the result itself for inputs of up to about 200 bytes.

  // Simple lower case.
  static std::string ToLower(const char* s, int len);
  static std::string ToLower(const std::string& s);
  // Simple upper case.
  static std::string ToUpper(const char* s, int len);
  static std::string ToUpper(const std::string& s);
  // Full case folding (U+00DF to "ss").
  static std::string ToFolded(const char* s, int len);
  static std::string ToFolded(const std::string& s);
  // Lower case that also turns fullwidth ASCII letters and digits into ASCII
  // and, when katakana is true, halfwidth katakana into fullwidth.
  static std::string ToLowerHack(const char* s, int len, bool katakana);

  // U+3000, U+FF01..U+FF60 and U+FFE0..U+FFE6 to their halfwidth forms. When
  // is_plain_text is false, fullwidth '"', '&', '\'', '<' and '>' become
  // "&quot;", "&amp;", "&apos;", "&lt;" and "&gt;".
  static std::string FullwidthToHalfwidth(const char* s, int len,
                                          bool is_plain_text);
  // Fullwidth digits and letters to ASCII (case kept).
  static std::string FullwidthAlphanumToHalfwidth(const char* s, int len);
  // Fullwidth katakana and CJK marks to halfwidth forms; a voiced or
  // semi-voiced katakana becomes the halfwidth letter and the halfwidth mark.
  static std::string FullwidthKatakanaToHalfwidth(const char* s, int len);

  // LF, CR, TAB, '"', '\'' and '\\' as \n, \r, \t, \", \', \\; 0x20..0x7E as
  // themselves; other code points as \uXXXX (up to U+FFFF) or \UXXXXXXXX.
  static std::string UTF8EscapeString(const StringPiece& s);
  static std::string UTF8EscapeString(const char* s, int len);

  // -------------------------------------------------------------------------
  // The same into caller buffers. Each converts as much as fits and returns
  // the engine's exit code: kExitDone (241) when all input was converted,
  // kExitOutputFull (239) when dst is too small (continue from
  // *bytes_consumed). Invalid input is logged and converted as if each bad
  // byte were a space. dst must not overlap src, except in the fullwidth
  // conversions, which may convert in place.

  static int ToLower(const char* src, int src_bytes, char* dst, int dst_bytes,
                     int* bytes_consumed, int* bytes_filled);
  // Also records into offsetmap (when not null) how src maps to dst.
  static int ToLower(const char* src, int src_bytes, char* dst, int dst_bytes,
                     int* bytes_consumed, int* bytes_filled,
                     OffsetMap* offsetmap);
  static int ToUpper(const char* src, int src_bytes, char* dst, int dst_bytes,
                     int* bytes_consumed, int* bytes_filled);
  static int ToFolded(const char* src, int src_bytes, char* dst,
                      int dst_bytes, int* bytes_consumed, int* bytes_filled);
  static int ToLowerHack(const char* src, int src_bytes, bool katakana,
                         char* dst, int dst_bytes, int* bytes_consumed,
                         int* bytes_filled);

  // With dst_bytes < src_bytes nothing is written, both counts are 0 and the
  // result is kExitOutputFull.
  static int FullwidthToHalfwidth(const char* src, int src_bytes, char* dst,
                                  int dst_bytes, bool is_plain_text,
                                  int* bytes_consumed, int* bytes_filled);
  static int FullwidthAlphanumToHalfwidth(const char* src, int src_bytes,
                                          char* dst, int dst_bytes,
                                          int* bytes_consumed,
                                          int* bytes_filled);
  static int FullwidthKatakanaToHalfwidth(const char* src, int src_bytes,
                                          char* dst, int dst_bytes,
                                          int* bytes_consumed,
                                          int* bytes_filled);

  // Stops before a character whose whole escape does not fit.
  static int UTF8EscapeString(const char* src, int src_bytes, char* dst,
                              int dst_bytes, int* bytes_consumed,
                              int* bytes_filled);
};

#endif  // UTIL_UTF8_INTERNAL_UNILIB_H_
