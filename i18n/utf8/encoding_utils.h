// EncodingUtils: helpers for UTF-8 text handled as plain bytes.
//
// Counting and stepping over characters, decoding and encoding single
// characters, a few classes of punctuation, conversions from Latin-1 and
// UCS-2 (Windows-1252 for the code units 0x80-0x9F), clipping and truncating
// at character boundaries, and the repair helpers. All functions are static,
// keep no state and may be called from any thread.
//
// Stepping "by the length table" uses kUTF8CharLength (strings/utf8_codec.h)
// and validates nothing; the NUL-terminated forms never step past the NUL.

#ifndef I18N_UTF8_ENCODING_UTILS_H_
#define I18N_UTF8_ENCODING_UTILS_H_

#include <string>
#include <vector>

class EncodingUtils {
 public:
  EncodingUtils() = delete;

  // -------------------------------------------------------------------------
  // Length and stepping.

  // Characters before the terminating NUL. A character cut short by the NUL
  // counts as one and ends the count.
  static int UTF8StrLen(const char* s);
  // Characters within len bytes, stopping at a NUL, at the end, or before
  // the first sequence that does not decode.
  static int UTF8StrLen(const char* s, int len);
  // Steps over the whole string (NUL bytes count as characters).
  static int UTF8StrLen(const std::string& s);

  // p plus the length-table entry of *p.
  static const char* AdvanceOneUTF8Character(const char* p);
  // Up to n steps over the NUL-terminated s, never past its NUL; n <= 0
  // returns s.
  static const char* AdvanceUTF8Characters(const char* s, int n);
  // The nearest position before p, not before begin, whose byte is not a
  // continuation byte (p itself when p <= begin).
  static const char* BackUpOneUTF8Character(const char* begin, const char* p);

  // *trunc_len = bytes after the last complete character of [begin, end);
  // true when that is more than 0.
  static bool IsTruncatedUTF8(const char* begin, const char* end,
                              int* trunc_len);
  // When *s has at least n bytes and the position n characters in lies
  // before its end, erases from there and returns true; otherwise false and
  // *s is unchanged.
  static bool TruncateUTF8String(std::string* s, int n);

  // Shortens the NUL-terminated s to at most max_len bytes ending in "..."
  // at a word boundary; returns the new length (the old one when it already
  // fits). The text is first made interchange-valid with '?'.
  static int ClipUTF8String(char* s, int max_len);
  // The same on the string's bytes (up to its first NUL), resized to the
  // result.
  static int ClipUTF8String(std::string* s, int max_len);

  // -------------------------------------------------------------------------
  // One character.

  // Whether [begin, end) starts with a valid character (a decoded U+FFFD
  // counts only as EF BF BD). *len is its length, 1 when invalid, 0 when
  // begin >= end.
  static bool IsBeginWithUTF8Char(const char* begin, const char* end,
                                  int* len);
  // As IsBeginWithUTF8Char, also giving the code point (0 when invalid).
  static bool GetUnicodeForUTF8Char(const char* begin, const char* end,
                                    int* len, int* code_point);
  // chartorune and charntorune: the length, the code point in *code_point.
  static int DecodeUTF8Char(const char* s, int* code_point);
  static int DecodeUTF8Char(const char* s, int len, int* code_point);
  // The code point of the character at s (chartorune).
  static int UnicodeFromUTF8Character(const char* s);
  // The length of the character in the len bytes at s, or 0 when it is
  // invalid or above U+FFFF; *out gets its code point.
  static int UTF8CharToUCS2Char(const char* s, int len, unsigned short* out);
  // True when the len bytes are exactly one valid Latin-1 character below
  // U+0100; *out gets it (and is untouched otherwise).
  static bool UTF8ToLatin1(const char* s, int len, char* out);

  // Encoders into out (4 bytes suffice), returning the bytes written.
  // A value that is no scalar value writes U+FFFD.
  static int EncodeAsUTF8Char(int c, char* out);
  // A valid Latin-1 byte as its code point, any other byte as U+FFFD.
  static int Latin1CharToUTF8Char(char c, char* out);
  // 0x80-0x9F through Windows-1252, then EncodeAsUTF8Char.
  static int UCS2CharToUTF8Char(unsigned short c, char* out);
  static std::string EncodeLatin1AsUTF8(const char* s, int len);
  static std::string EncodeAsUTF8(const int* code_points, int n);

  // Clears *out, then one code point per character; each undecodable byte
  // gives U+FFFD and advances one byte.
  static void DecodeUTF8(const char* s, int len, std::vector<int>* out);
  // The code points of the NUL-terminated s in a new vector (the caller owns
  // it); a null s gives an empty vector.
  static std::vector<int>* UnicodeFromUTF8(const char* s);

  // -------------------------------------------------------------------------
  // Classes of characters. Each UTF-8 form tests one character that must
  // take exactly len bytes.

  static bool IsQuote(int c);
  static bool IsUTF8Quote(const char* s, int len);
  static bool IsHyphen(int c);
  static bool IsUTF8Hyphen(const char* s, int len);
  static bool IsSoftHyphen(int c);
  static bool IsUTF8SoftHyphen(const char* s, int len);
  static bool IsApostrophe(int c);
  static bool IsUTF8Apostrophe(const char* s, int len);
  // U+200C, U+200D or a soft hyphen.
  static bool IsIgnore(int c);
  static bool IsUTF8Ignore(const char* s, int len);
  // A single space, or one white-space character (UnicodeProps).
  static bool IsUTF8Whitespace(const char* s, int len);
  // The first (last) character of the len bytes is a CJK letter.
  static bool IsFirstLetterCJK(const char* s, int len);
  static bool IsLastLetterCJK(const char* s, int len);
  // Some character is a CJK (Thai) letter.
  static bool HasCJKChars(const char* s, int len);
  static bool HasThaiChars(const char* s, int len);
  // The byte is 0x01-0x08, 0x0B, 0x0C or 0x0E-0x1F.
  static bool IsXMLUnsafe7BitASCIIChar(const char* s);
  // No byte >= 0x80 (true for empty text). A negative len or null text
  // logs a FATAL check line and counts as empty.
  static bool IsASCII7BIT(const char* text, int text_len);
  // Bytes below and at or above 0x80 both occur. A negative len or null
  // text logs a FATAL check line and gives false.
  static bool HasBothASCIIAndNonASCIIChars(const char* text, int len);
  // Structurally valid UTF-8.
  static bool IsUTF8String(const char* s, int len);

  // -------------------------------------------------------------------------
  // Repair and conversion.

  // s itself when structurally valid; otherwise a new[] buffer of len bytes
  // (the caller owns it) holding s with '?' for each bad byte.
  static const char* CleanupUTF8Chars(const char* s, int len);
  // Clears *out, then copies ASCII bytes and writes each other character as
  // "&#<decimal>;"; invalid bytes are first replaced by spaces.
  static void ConvertToHtmlEntityDetectCopyASCII(const char* s, int len,
                                                 std::string* out);
};

// Makes any code point displayable: controls other than TAB, LF, FF and CR
// become U+0020, 0x80-0x9F map as Windows-1252, and noncharacters,
// surrogates and values outside 0-0x10FFFF become U+FFFD.
int FixUnicodeValue(int c);

#endif  // I18N_UTF8_ENCODING_UTILS_H_
