// EncodingUtils: counting, stepping, single-character coding, character
// classes, clipping and repair of UTF-8 text handled as plain bytes.

#include "i18n/utf8/encoding_utils.h"

#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <iterator>
#include <limits>

#include "base/string_printf.h"
#include "i18n/input/engine/stubs/norvex3/base/logging.h"
#include "strings/ascii_ctype.h"
#include "strings/utf8_codec.h"
#include "util/utf8/internal/unicode_props.h"
#include "util/utf8/internal/unilib.h"

namespace {

// The source file named by this unit's log lines.
const char kLogFile[] = "./i18n/utf8/encodingutils.cc";

inline uint8_t Byte(const char* p) { return static_cast<uint8_t>(*p); }

inline bool IsContinuationByte(char c) { return (Byte(&c) & 0xC0) == 0x80; }

inline bool IsScalarValue(int c) {
  return (c >= 0 && c < 0xD800) || (c >= 0xE000 && c <= 0x10FFFF);
}

// Decodes the character at s within len bytes; true when it is valid (a
// U+FFFD only when written as EF BF BD). *n is charntorune's length.
inline bool DecodeValid(const char* s, int len, int* rune, int* n) {
  *n = charntorune(rune, s, len);
  return *rune != Runeerror || *n == 3;
}

// Whether the len bytes at s are exactly one valid character; its code
// point in *rune.
inline bool DecodeExactlyOne(const char* s, int len, int* rune) {
  if (s == nullptr || len <= 0) return false;
  int n;
  return DecodeValid(s, len, rune, &n) && n == len;
}

// One step by the lead-byte table over a NUL-terminated string, never past
// the NUL: at most the character's length, stopping at a NUL byte.
inline const char* StepBeforeNul(const char* p) {
  const int len = kUTF8CharLength[Byte(p)];
  ++p;
  for (int i = 1; i < len && *p != '\0'; ++i) ++p;
  return p;
}

// Windows-1252 for the code units 0x80-0x9F; its five undefined positions
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to themselves.
constexpr uint16_t kWindows1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98
};

// The quote characters, sorted for binary search.
const int kQuotes[] = {
    0x0022, 0x02BA, 0x030E, 0x2018, 0x2019, 0x201A, 0x201B, 0x201C, 0x201D,
    0x201E, 0x201F, 0x2033, 0x2035, 0x275D, 0x275E, 0x301D, 0x301E, 0x301F,
    0xFF02,
};
static_assert(sizeof(kQuotes) / sizeof(kQuotes[0]) == 19, "19 quotes");

const int kHyphens[] = {0x002D, 0x2010, 0x2011, 0x2012, 0x2013, 0x2014};

// FixUnicodeValue for 0-255.
struct FixTable {
  uint16_t value[256];
  constexpr FixTable() : value() {
    for (int c = 0; c < 256; ++c) {
      if (c == 0x09 || c == 0x0A || c == 0x0C || c == 0x0D ||
          (c >= 0x20 && c <= 0x7E) || c >= 0xA0) {
        value[c] = static_cast<uint16_t>(c);
      } else if (c >= 0x80 && c <= 0x9F) {
        const int w = kWindows1252[c - 0x80];
        value[c] = static_cast<uint16_t>(w == c ? 0x20 : w);
      } else {
        value[c] = 0x20;  // C0 controls and DEL
      }
    }
  }
};
constexpr FixTable kFixTable;

// Whether some character of [s, s + len) has the property: skips runs of
// non-members, and at each stop tests the character there, stepping over a
// byte that is no member (a malformed byte stops a span too).
bool HasCharsWithProperty(const UnicodeProperty* property, const char* s,
                          int len) {
  while (len > 0) {
    const int span = std::min(std::max(property->SpanNot(s, len), 0), len);
    s += span;
    len -= span;
    if (len == 0) return false;
    int rune;
    int n;
    if (DecodeValid(s, len, &rune, &n) && n > 0 && property->HoldsFor(rune)) {
      return true;
    }
    ++s;
    --len;
  }
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------
// Length and stepping.

int EncodingUtils::UTF8StrLen(const char* s) {
  int count = 0;
  const char* p = s;
  for (;;) {
    // ASCII runs byte by byte: the common case of the transliterators.
    while (Byte(p) - 1u < 0x7Fu) {
      ++p;
      ++count;
    }
    if (*p == '\0') return count;
    p = StepBeforeNul(p);
    ++count;
  }
}

int EncodingUtils::UTF8StrLen(const char* s, int len) {
  int count = 0;
  const char* p = s;
  const char* const end = s + std::max(len, 0);
  while (p < end && *p != '\0') {
    if (Byte(p) < 0x80) {
      ++p;
      ++count;
      continue;
    }
    int rune;
    int n;
    if (!DecodeValid(p, static_cast<int>(end - p), &rune, &n) || n == 0) break;
    p += n;
    ++count;
  }
  return count;
}

int EncodingUtils::UTF8StrLen(const std::string& s) {
  // Steps by index: the last step may land up to 3 bytes past the end,
  // where no pointer may be formed.
  int count = 0;
  const size_t n = s.size();
  for (size_t i = 0; i < n; i += kUTF8CharLength[Byte(&s[i])]) ++count;
  return count;
}

const char* EncodingUtils::AdvanceOneUTF8Character(const char* p) {
  return p + kUTF8CharLength[Byte(p)];
}

const char* EncodingUtils::AdvanceUTF8Characters(const char* s, int n) {
  const char* p = s;
  for (int i = 0; i < n && *p != '\0'; ++i) p = StepBeforeNul(p);
  return p;
}

const char* EncodingUtils::BackUpOneUTF8Character(const char* begin,
                                                  const char* p) {
  if (p <= begin) return p;
  --p;
  while (p > begin && IsContinuationByte(*p)) --p;
  return p;
}

bool EncodingUtils::IsTruncatedUTF8(const char* begin, const char* end,
                                    int* trunc_len) {
  *trunc_len = 0;
  if (begin == nullptr || end <= begin) return false;
  // Only the tail decides; keep the length within int.
  const ptrdiff_t max_len = std::numeric_limits<int>::max();
  if (end - begin > max_len) begin = end - max_len;
  const int len = static_cast<int>(end - begin);
  *trunc_len = len - UniLib::CompleteCharLength(begin, len);
  return *trunc_len > 0;
}

bool EncodingUtils::TruncateUTF8String(std::string* s, int n) {
  if (s->size() < static_cast<size_t>(std::max(n, 0))) return false;
  const char* start = s->c_str();
  const size_t pos = AdvanceUTF8Characters(start, n) - start;
  if (pos >= s->size()) return false;
  s->erase(pos);
  return true;
}

int EncodingUtils::ClipUTF8String(char* s, int max_len) {
  const size_t full_len = strlen(s);
  if (max_len < 0 || static_cast<size_t>(max_len) >= full_len) {
    return max_len < 0 ? 0 : static_cast<int>(full_len);
  }
  if (max_len == 0) return 0;
  if (max_len <= 3) {
    s[0] = '\0';
    return 0;
  }
  // max_len < full_len, so the work stays within the first max_len bytes.
  const int len = full_len > static_cast<size_t>(std::numeric_limits<int>::max())
                      ? std::numeric_limits<int>::max()
                      : static_cast<int>(full_len);
  UniLib::CoerceToInterchangeValid(s, len, '?', s, len);

  const char* const limit = s + max_len - 3;
  char* p = s;
  if (max_len > 11) {
    p = s + max_len - 12;
    while (p > s && IsContinuationByte(*p)) --p;
  }
  while (p < limit) {
    if (ascii_isspace(Byte(p))) break;
    const int char_len = kUTF8CharLength[Byte(p)];
    if (p + char_len > limit) break;
    if (UnicodeProps::IsUTF8Whitespace(p)) break;
    p += char_len;
  }
  if (p == s) {
    s[0] = '\0';
    return 0;
  }
  memcpy(p, "...", 4);
  return static_cast<int>(p + 3 - s);
}

int EncodingUtils::ClipUTF8String(std::string* s, int max_len) {
  if (s->empty()) return 0;
  const int result = ClipUTF8String(&(*s)[0], max_len);
  s->resize(result);
  return result;
}

// ---------------------------------------------------------------------------
// One character.

bool EncodingUtils::IsBeginWithUTF8Char(const char* begin, const char* end,
                                        int* len) {
  int code_point;
  return GetUnicodeForUTF8Char(begin, end, len, &code_point);
}

bool EncodingUtils::GetUnicodeForUTF8Char(const char* begin, const char* end,
                                          int* len, int* code_point) {
  *code_point = 0;
  if (begin == nullptr || begin >= end) {
    *len = 0;
    return false;
  }
  const ptrdiff_t avail = std::min<ptrdiff_t>(end - begin, UTFmax);
  int rune;
  int n;
  if (!DecodeValid(begin, static_cast<int>(avail), &rune, &n) || n == 0) {
    *len = 1;
    return false;
  }
  *len = n;
  *code_point = rune;
  return true;
}

int EncodingUtils::DecodeUTF8Char(const char* s, int* code_point) {
  return chartorune(code_point, s);
}

int EncodingUtils::DecodeUTF8Char(const char* s, int len, int* code_point) {
  return charntorune(code_point, s, len);
}

int EncodingUtils::UnicodeFromUTF8Character(const char* s) {
  int rune;
  chartorune(&rune, s);
  return rune;
}

int EncodingUtils::UTF8CharToUCS2Char(const char* s, int len,
                                      unsigned short* out) {
  int rune;
  int n;
  if (s == nullptr || len <= 0) return 0;
  if (!DecodeValid(s, len, &rune, &n) || n == 0 || rune > 0xFFFF) return 0;
  *out = static_cast<unsigned short>(rune);
  return n;
}

bool EncodingUtils::UTF8ToLatin1(const char* s, int len, char* out) {
  int rune;
  if (!DecodeExactlyOne(s, len, &rune) || rune >= 0x100) return false;
  const char byte = static_cast<char>(rune);
  if (!UniLib::IsValidLatin1(&byte, 1)) return false;
  *out = byte;
  return true;
}

int EncodingUtils::EncodeAsUTF8Char(int c, char* out) {
  if (!IsScalarValue(c)) {
    memcpy(out, "\xEF\xBF\xBD", 3);
    return 3;
  }
  return runetochar(out, &c);
}

int EncodingUtils::Latin1CharToUTF8Char(char c, char* out) {
  if (!UniLib::IsValidLatin1(&c, 1)) {
    memcpy(out, "\xEF\xBF\xBD", 3);
    return 3;
  }
  return EncodeAsUTF8Char(Byte(&c), out);
}

int EncodingUtils::UCS2CharToUTF8Char(unsigned short c, char* out) {
  int value = c;
  if (value >= 0x80 && value <= 0x9F) value = kWindows1252[value - 0x80];
  return EncodeAsUTF8Char(value, out);
}

std::string EncodingUtils::EncodeLatin1AsUTF8(const char* s, int len) {
  std::string out;
  if (s == nullptr || len <= 0) return out;
  out.reserve(len);
  char buf[UTFmax];
  for (int i = 0; i < len; ++i) {
    out.append(buf, Latin1CharToUTF8Char(s[i], buf));
  }
  return out;
}

std::string EncodingUtils::EncodeAsUTF8(const int* code_points, int n) {
  std::string out;
  if (code_points == nullptr || n <= 0) return out;
  char buf[UTFmax];
  for (int i = 0; i < n; ++i) {
    out.append(buf, EncodeAsUTF8Char(code_points[i], buf));
  }
  return out;
}

void EncodingUtils::DecodeUTF8(const char* s, int len, std::vector<int>* out) {
  out->clear();
  if (s == nullptr) return;
  const char* p = s;
  const char* const end = s + std::max(len, 0);
  while (p < end) {
    int rune;
    int n;
    if (DecodeValid(p, static_cast<int>(end - p), &rune, &n) && n > 0) {
      out->push_back(rune);
      p += n;
    } else {
      out->push_back(Runeerror);
      ++p;
    }
  }
}

std::vector<int>* EncodingUtils::UnicodeFromUTF8(const char* s) {
  std::vector<int>* out = new std::vector<int>;
  if (s == nullptr) return out;
  while (*s != '\0') {
    int rune;
    s += chartorune(&rune, s);
    out->push_back(rune);
  }
  return out;
}

int FixUnicodeValue(int c) {
  if (c < 0 || c > 0x10FFFF) return Runeerror;
  if (c < 256) return kFixTable.value[c];
  if (c < 0xD800) return c;
  if (c <= 0xDFFF) return Runeerror;
  if (c >= 0xFDD0 && c <= 0xFDEF) return Runeerror;
  if ((c & 0xFFFE) == 0xFFFE) return Runeerror;
  return c;
}

// ---------------------------------------------------------------------------
// Classes of characters.

bool EncodingUtils::IsQuote(int c) {
  return std::binary_search(std::begin(kQuotes), std::end(kQuotes), c);
}

bool EncodingUtils::IsUTF8Quote(const char* s, int len) {
  int rune;
  return DecodeExactlyOne(s, len, &rune) && IsQuote(rune);
}

bool EncodingUtils::IsHyphen(int c) {
  return std::binary_search(std::begin(kHyphens), std::end(kHyphens), c);
}

bool EncodingUtils::IsUTF8Hyphen(const char* s, int len) {
  int rune;
  return DecodeExactlyOne(s, len, &rune) && IsHyphen(rune);
}

bool EncodingUtils::IsSoftHyphen(int c) { return c == 0x00AD || c == 0x1806; }

bool EncodingUtils::IsUTF8SoftHyphen(const char* s, int len) {
  return (len == 2 && memcmp(s, "\xC2\xAD", 2) == 0) ||
         (len == 3 && memcmp(s, "\xE1\xA0\x86", 3) == 0);
}

bool EncodingUtils::IsApostrophe(int c) { return c == 0x0027 || c == 0x2019; }

bool EncodingUtils::IsUTF8Apostrophe(const char* s, int len) {
  return (len == 1 && s[0] == '\'') ||
         (len == 3 && memcmp(s, "\xE2\x80\x99", 3) == 0);
}

bool EncodingUtils::IsIgnore(int c) {
  return c == 0x200C || c == 0x200D || IsSoftHyphen(c);
}

bool EncodingUtils::IsUTF8Ignore(const char* s, int len) {
  return (len == 3 && (memcmp(s, "\xE2\x80\x8C", 3) == 0 ||
                       memcmp(s, "\xE2\x80\x8D", 3) == 0)) ||
         IsUTF8SoftHyphen(s, len);
}

bool EncodingUtils::IsUTF8Whitespace(const char* s, int len) {
  if (len == 1 && s[0] == ' ') return true;
  int rune;
  return DecodeExactlyOne(s, len, &rune) && UnicodeProps::IsUTF8Whitespace(s);
}

bool EncodingUtils::IsFirstLetterCJK(const char* s, int len) {
  if (s == nullptr || len <= 0 || Byte(s) < 0x80) return false;
  int rune;
  int n;
  return DecodeValid(s, len, &rune, &n) && n > 0 &&
         UnicodeProps::IsUTF8CJKLetter(s);
}

bool EncodingUtils::IsLastLetterCJK(const char* s, int len) {
  if (s == nullptr || len <= 0) return false;
  const char* last = BackUpOneUTF8Character(s, s + len);
  return IsFirstLetterCJK(last, static_cast<int>(s + len - last));
}

bool EncodingUtils::HasCJKChars(const char* s, int len) {
  if (s == nullptr) return false;
  return HasCharsWithProperty(UnicodeProps::CJKLetter(), s, len);
}

bool EncodingUtils::HasThaiChars(const char* s, int len) {
  if (s == nullptr) return false;
  return HasCharsWithProperty(UnicodeProps::ThaiLetter(), s, len);
}

bool EncodingUtils::IsXMLUnsafe7BitASCIIChar(const char* s) {
  const uint8_t b = Byte(s);
  return (b >= 0x01 && b <= 0x08) || b == 0x0B || b == 0x0C ||
         (b >= 0x0E && b <= 0x1F);
}

bool EncodingUtils::IsASCII7BIT(const char* text, int text_len) {
  if (!(text_len >= 0)) {
    logging::LogMessage(kLogFile, 45, logging::FATAL).stream()
        << "Check failed: text_len >= 0. ";
  }
  if (!(text != NULL)) {
    logging::LogMessage(kLogFile, 49, logging::FATAL).stream()
        << "Check failed: text != NULL. ";
  }
  if (text == nullptr || text_len <= 0) return true;
  const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
  const uint8_t* const end = p + text_len;
  // Eight bytes at a time; memcpy keeps the loads unaligned-safe.
  for (; end - p >= 8; p += 8) {
    uint64_t w;
    memcpy(&w, p, 8);
    if (w & 0x8080808080808080ull) return false;
  }
  for (; p < end; ++p) {
    if (*p >= 0x80) return false;
  }
  return true;
}

bool EncodingUtils::HasBothASCIIAndNonASCIIChars(const char* text, int len) {
  bool usable = true;
  {
    std::string* check = logging::Check_GEImpl(len, 0, "len >= 0");
    if (check != nullptr) {
      { logging::LogMessage(kLogFile, 65, logging::CheckOpString(check)); }
      delete check;
      usable = false;
    }
  }
  if (!(text != NULL)) {
    logging::LogMessage(kLogFile, 68, logging::FATAL).stream()
        << "Check failed: text != NULL. ";
    usable = false;
  }
  if (!usable) return false;
  bool has_ascii = false;
  bool has_non_ascii = false;
  for (int i = 0; i < len; ++i) {
    if (Byte(text + i) < 0x80) {
      has_ascii = true;
    } else {
      has_non_ascii = true;
    }
    if (has_ascii && has_non_ascii) return true;
  }
  return false;
}

bool EncodingUtils::IsUTF8String(const char* s, int len) {
  return UniLib::IsStructurallyValid(s, len);
}

// ---------------------------------------------------------------------------
// Repair and conversion.

const char* EncodingUtils::CleanupUTF8Chars(const char* s, int len) {
  if (s == nullptr || len <= 0 || UniLib::IsStructurallyValid(s, len)) {
    return s;
  }
  char* copy = new char[len];
  UniLib::CoerceToStructurallyValid(s, len, '?', copy, len);
  return copy;
}

void EncodingUtils::ConvertToHtmlEntityDetectCopyASCII(const char* s, int len,
                                                       std::string* out) {
  out->clear();
  if (s == nullptr || len <= 0) return;
  std::string coerced;
  if (!UniLib::IsStructurallyValid(s, len)) {
    coerced = UniLib::CoerceToStructurallyValid(s, len, ' ');
    s = coerced.data();
    len = static_cast<int>(coerced.size());
  }
  const char* p = s;
  const char* const end = s + len;
  while (p < end) {
    if (Byte(p) < 0x80) {
      out->push_back(*p++);
      continue;
    }
    int rune;
    int n = charntorune(&rune, p, static_cast<int>(end - p));
    if (n <= 0) n = 1;  // cannot happen in valid text; never stall
    StringAppendF(out, "&#%d;", rune);
    p += n;
  }
}
