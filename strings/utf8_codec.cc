// The UTF-8 codec of single code points.

#include "strings/utf8_codec.h"

#include <stdlib.h>
#include <string.h>

#include "strings/utf8_codec_tables.h"

namespace {

// Continuation bytes are 10xxxxxx: after XOR 0x80 their top two bits are 0.
inline bool IsContinuationXor(int cx) { return (cx & 0xC0) == 0; }

}  // namespace

// Constant-initialised, so it is ready before any static initialiser runs.
const uint8_t kUTF8CharLength[256] = {
#define NORVEX_L16(n) n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n
    NORVEX_L16(1), NORVEX_L16(1), NORVEX_L16(1), NORVEX_L16(1),  // 0x00-0x3F
    NORVEX_L16(1), NORVEX_L16(1), NORVEX_L16(1), NORVEX_L16(1),  // 0x40-0x7F
    NORVEX_L16(1), NORVEX_L16(1), NORVEX_L16(1), NORVEX_L16(1),  // 0x80-0xBF
    NORVEX_L16(2), NORVEX_L16(2),                                // 0xC0-0xDF
    NORVEX_L16(3),                                               // 0xE0-0xEF
    NORVEX_L16(4),                                               // 0xF0-0xFF
#undef NORVEX_L16
};

extern "C" {

// ---------------------------------------------------------------------------
// One character.

int chartorune(int* rune, const char* str) {
  // Unsigned bytes keep values of 0x80 and above positive for the range tests and shifts below.
  const unsigned char* s = reinterpret_cast<const unsigned char*>(str);
  const int c = s[0];
  if (c < Runeself) {
    *rune = c;
    return 1;
  }
  // Each following byte is read only after the one before it proved to be a
  // continuation byte, so a NUL stops the reading.
  const int c1 = s[1] ^ 0x80;
  if (IsContinuationXor(c1)) {
    if (c <= 0xDF) {
      if (c >= 0xC0) {
        // The XOR has cleared the marker of c1, so its 6 payload bits can be ORed in directly; the
        // mask drops the marker of the lead. C3 A9 gives 0x30E9, masked to 0xE9.
        const int value = ((c << 6) | c1) & 0x7FF;
        // Refuses a value that would fit in one byte: C1 BF yields 0x7F and is treated as bad.
        if (value > 0x7F) {
          *rune = value;
          return 2;
        }
      }
    } else {
      const int c2 = s[2] ^ 0x80;
      if (IsContinuationXor(c2)) {
        if (c <= 0xEF) {
          // E2 82 AC gives 0xE20AC, masked to 0x20AC. Values up to 0x7FF belong to the shorter
          // form and are refused.
          const int value = ((((c << 6) | c1) << 6) | c2) & 0xFFFF;
          if (value > 0x7FF) {
            *rune = value;
            return 3;
          }
        } else {
          const int c3 = s[3] ^ 0x80;
          // A lead above 0xF7 would begin a longer form than the four bytes handled here.
          if (IsContinuationXor(c3) && c <= 0xF7) {
            const int value =
                ((((((c << 6) | c1) << 6) | c2) << 6) | c3) & 0x1FFFFF;
            if (value > 0xFFFF) {
              *rune = value;
              return 4;
            }
          }
        }
      }
    }
  }
  *rune = Runeerror;
  // A bad sequence uses up one byte, so decoding resumes at the next: E2 82 41 gives Runeerror
  // twice and then 'A'. A genuine U+FFFD returns 3, which tells it apart from an error.
  return 1;
}

// chartorune with a bound: each byte is read only after length has been shown to cover it. A
// result of 0 means the bytes ran out before the character was settled, 1 with Runeerror means a
// bad byte. So E2 82 gives 0 at length 2, while E2 41 gives 1.
int charntorune(int* rune, const char* str, int length) {
  if (length <= 0) {
    *rune = Runeerror;
    return 0;
  }
  const unsigned char* s = reinterpret_cast<const unsigned char*>(str);
  const int c = s[0];
  if (c < Runeself) {
    *rune = c;
    return 1;
  }
  if (length == 1) {
    *rune = Runeerror;
    return 0;
  }
  const int c1 = s[1] ^ 0x80;
  if (!IsContinuationXor(c1)) goto bad;
  if (c <= 0xDF) {
    if (c < 0xC0) goto bad;
    const int value = ((c << 6) | c1) & 0x7FF;
    if (value <= 0x7F) goto bad;
    *rune = value;
    return 2;
  }
  if (length == 2) {
    *rune = Runeerror;
    return 0;
  }
  {
    // c2 and c3 live in a block of their own because C++ does not let a goto jump past an
    // initialised variable into its scope, and the label bad lies after them.
    const int c2 = s[2] ^ 0x80;
    if (!IsContinuationXor(c2)) goto bad;
    if (c <= 0xEF) {
      const int value = ((((c << 6) | c1) << 6) | c2) & 0xFFFF;
      if (value <= 0x7FF) goto bad;
      *rune = value;
      return 3;
    }
    if (length == 3) {
      *rune = Runeerror;
      return 0;
    }
    const int c3 = s[3] ^ 0x80;
    if (!IsContinuationXor(c3)) goto bad;
    if (c > 0xF7) goto bad;
    const int value = ((((((c << 6) | c1) << 6) | c2) << 6) | c3) & 0x1FFFFF;
    if (value <= 0xFFFF) goto bad;
    *rune = value;
    return 4;
  }
bad:
  *rune = Runeerror;
  return 1;
}

bool isvalidcharntorune(const char* str, int length, int* rune,
                        int* consumed) {
  *consumed = charntorune(rune, str, length);
  // Runeerror with 3 bytes consumed is a genuine U+FFFD and counts as valid; with 0 or 1 it marks
  // a cut or bad sequence.
  return *rune != Runeerror || *consumed == 3;
}

int runetochar(char* str, const int* rune) {
  // As unsigned, a negative value becomes huge and falls through to the Runemax test.
  uint32_t c = static_cast<uint32_t>(*rune);
  if (c <= 0x7F) {
    str[0] = static_cast<char>(c);
    return 1;
  }
  if (c <= 0x7FF) {
    str[0] = static_cast<char>(0xC0 | (c >> 6));
    str[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  // Must come before the three-byte test, since the replacement is itself written in three bytes.
  // For U+20AC that branch writes E2 82 AC.
  if (c > Runemax) c = Runeerror;  // includes every negative value
  if (c <= 0xFFFF) {
    str[0] = static_cast<char>(0xE0 | (c >> 12));
    str[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    str[2] = static_cast<char>(0x80 | (c & 0x3F));
    return 3;
  }
  str[0] = static_cast<char>(0xF0 | (c >> 18));
  str[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
  str[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  str[3] = static_cast<char>(0x80 | (c & 0x3F));
  return 4;
}

int runelen(int rune) {
  // Encodes into a scratch buffer, so the length agrees with runetochar even for replaced values:
  // a negative rune gives 3.
  char buf[UTFmax];
  return runetochar(buf, &rune);
}

// Adds up lengths by range without encoding. Exactly count elements are read, and a 0 among them
// counts as one byte and not as an end. {0x41, 0xE9, 0x20AC} gives 1 + 2 + 3 = 6.
int runenlen(const int* runes, int count) {
  int total = 0;
  for (int i = 0; i < count; ++i) {
    const int c = runes[i];
    if (c <= 0x7F) {
      total += 1;
    } else if (c <= 0x7FF) {
      total += 2;
    } else if (c <= 0xFFFF) {
      total += 3;
    } else {
      total += 4;
    }
  }
  return total;
}

// Judges by the lead byte and n alone: true means that chartorune can decide within n bytes, not
// that the character is valid. E2 needs n = 3; a stray continuation byte needs 2, because
// chartorune looks at the byte after it.
bool fullrune(const char* str, int n) {
  if (n <= 0) return false;
  const int c = static_cast<unsigned char>(str[0]);
  if (c < Runeself) return true;
  if (n == 1) return false;
  if (c <= 0xDF) return true;
  if (n == 2) return false;
  if (n == 3) return c <= 0xEF;
  return true;
}

// ---------------------------------------------------------------------------
// NUL-terminated UTF-8 strings.

int utflen(const char* s) {
  int n = 0;
  for (;;) {
    const int c = static_cast<unsigned char>(*s);
    if (c < Runeself) {
      if (c == 0) return n;
      ++s;
    } else {
      int rune;
      // Moves at least one byte and cannot step over the NUL, since a NUL is no continuation byte.
      // Each bad byte counts as one character.
      s += chartorune(&rune, s);
    }
    ++n;
  }
}

int utfnlen(const char* s, long n) {
  int count = 0;
  long left = n;  // bytes left; no pointer is formed past them
  while (left > 0) {
    const int c = static_cast<unsigned char>(*s);
    if (c < Runeself) {
      if (c == 0) break;
      ++s;
      --left;
    } else {
      // fullrune guarantees that chartorune reads within the bytes left.
      if (!fullrune(s, left > 4 ? 4 : static_cast<int>(left))) break;
      int rune;
      const int k = chartorune(&rune, s);
      s += k;
      left -= k;
    }
    ++count;
  }
  return count;
}

const char* utfrune(const char* s, int c) {
  if (c < 0) return nullptr;  // no character decodes to a negative value
  // Bytes below 0x80 do not occur inside multi-byte characters, so a byte search is enough. For c
  // = 0 strchr returns the terminator.
  if (c < Runeself) return strchr(s, c);
  for (;;) {
    const int c1 = static_cast<unsigned char>(*s);
    if (c1 < Runeself) {
      if (c1 == 0) return nullptr;
      ++s;
      continue;
    }
    int rune;
    const int n = chartorune(&rune, s);
    // Compared before s moves on, so the result is the start of the character. Searching for
    // Runeerror also finds bad bytes.
    if (rune == c) return s;
    s += n;
  }
}

const char* utfrrune(const char* s, int c) {
  if (c < 0) return nullptr;
  if (c < Runeself) return strrchr(s, c);
  // Remembers the latest match while the scan runs on to the NUL, because characters are decoded
  // forwards; it stays null without a match.
  const char* last = nullptr;
  for (;;) {
    const int c1 = static_cast<unsigned char>(*s);
    if (c1 < Runeself) {
      if (c1 == 0) return last;
      ++s;
      continue;
    }
    int rune;
    const int n = chartorune(&rune, s);
    if (rune == c) last = s;
    s += n;
  }
}

const char* utfutf(const char* s1, const char* s2) {
  int first;
  const int first_length = chartorune(&first, s2);
  // An empty s2 decodes to 0 and takes this way too; strstr then returns s1.
  if (first <= Runeself) return strstr(s1, s2);
  const size_t n2 = strlen(s2);
  for (const char* p = s1; (p = utfrune(p, first)) != nullptr;) {
    // utfrune offers places where the first character decodes alike; comparing the bytes confirms
    // the whole of s2. strncmp stops at the NUL of s1, so a short tail is not overrun.
    if (strncmp(p, s2, n2) == 0) return p;
    // Move on by the length of s2's first character. A bad byte of s1 also
    // matches U+FFFD and is shorter than a genuine EF BF BD, so the step must
    // stop at s1's NUL; no match can start within the bytes before it.
    for (int i = 0; i < first_length; ++i) {
      if (*p++ == '\0') return nullptr;
    }
  }
  return nullptr;
}

char* utfecpy(char* to, char* end, const char* from) {
  // With no room not even a terminator is written.
  if (to >= end) return to;
  const size_t room = static_cast<size_t>(end - to);
  for (size_t i = 0; i < room; ++i) {
    to[i] = from[i];
    if (from[i] == '\0') return to + i;
  }
  // The text was cut: end the copy before the character that holds the byte
  // two before end.
  char* p = end - 1;
  // Steps back over continuation bytes to the start of their character, so no partial one is left.
  // With room 4, 61 E2 82 AC is cut to "a". With room 1 the loop is skipped and the copy is empty.
  while (p > to && (*--p & 0xC0) == 0x80) {
  }
  *p = '\0';
  return p;
}

// ---------------------------------------------------------------------------
// Arrays of code points.

int* runestrcat(int* s1, const int* s2) {
  // s1 needs room for both texts and one terminator. The two must not be the same array: the copy
  // overwrites the 0 it would have to stop at.
  int* end = s1;
  while (*end != 0) ++end;
  runestrcpy(end, s2);
  return s1;
}

const int* runestrchr(const int* s, int c) {
  if (c == 0) {
    while (*s != 0) ++s;
    return s;
  }
  for (; *s != 0; ++s) {
    if (*s == c) return s;
  }
  return nullptr;
}

const int* runestrrchr(const int* s, int c) {
  // Zero needs its own way out: the loop below would match the terminator and then step past it.
  if (c == 0) return runestrchr(s, 0);
  const int* last = nullptr;
  while ((s = runestrchr(s, c)) != nullptr) last = s++;
  return last;
}

int runestrcmp(const int* s1, const int* s2) {
  for (;;) {
    const int c1 = *s1++;
    const int c2 = *s2++;
    // Orders by code point value. When one text is the start of the other, the 0 that ends it is
    // compared with a code point, so the shorter sorts first if that is positive.
    if (c1 != c2) return c1 > c2 ? 1 : -1;
    if (c1 == 0) return 0;
  }
}

int* runestrcpy(int* s1, const int* s2) {
  int* d = s1;
  while ((*d++ = *s2++) != 0) {
  }
  return s1;
}

int* runestrdup(const int* s) {
  // The extra element is the terminator, which memcpy copies along. The caller frees the result.
  const size_t n = static_cast<size_t>(runestrlen(s)) + 1;
  int* copy = static_cast<int*>(malloc(n * sizeof(int)));
  if (copy == nullptr) return nullptr;
  memcpy(copy, s, n * sizeof(int));
  return copy;
}

// es1 is one past the end of the room. A text that fits returns the position after its terminator;
// a cut one returns the terminator itself. With room 3, {a, b, c, 0} becomes {a, b, 0}.
int* runestrecpy(int* s1, int* es1, const int* s2) {
  if (s1 >= es1) return s1;
  while ((*s1++ = *s2++) != 0) {
    if (s1 == es1) {
      *--s1 = 0;
      break;
    }
  }
  return s1;
}

long runestrlen(const int* s) {
  const int* p = s;
  while (*p != 0) ++p;
  return static_cast<long>(p - s);
}

// Appends at most n code points and then a terminator, so s1 may need room for n + 1 elements from
// its old end.
int* runestrncat(int* s1, const int* s2, long n) {
  int* d = s1;
  while (*d != 0) ++d;
  for (long i = 0; i < n && *s2 != 0; ++i) *d++ = *s2++;
  *d = 0;
  return s1;
}

int runestrncmp(const int* s1, const int* s2, long n) {
  for (long i = 0; i < n; ++i) {
    const int c1 = s1[i];
    const int c2 = s2[i];
    if (c1 != c2) return c1 > c2 ? 1 : -1;
    if (c1 == 0) return 0;
  }
  return 0;
}

int* runestrncpy(int* s1, const int* s2, long n) {
  long i = 0;
  for (; i < n && s2[i] != 0; ++i) s1[i] = s2[i];
  // Fills the rest with zeros. If s2 has n or more code points, no terminator is written.
  for (; i < n; ++i) s1[i] = 0;
  return s1;
}

const int* runestrstr(const int* s1, const int* s2) {
  if (*s2 == 0) return s1;
  for (; *s1 != 0; ++s1) {
    if (*s1 != *s2) continue;
    // Element 0 has matched already. The end of s1 also ends the inner loop, as its 0 differs from
    // the nonzero s2[i], so nothing past it is read.
    long i = 1;
    while (s2[i] != 0 && s1[i] == s2[i]) ++i;
    if (s2[i] == 0) return s1;
  }
  return nullptr;
}

}  // extern "C"

// ---------------------------------------------------------------------------
// Classes and case mappings.

namespace {

using utf8_codec_internal::kDeltaBias;
using utf8_codec_internal::RuneClassTable;
using utf8_codec_internal::RuneMapRange;
using utf8_codec_internal::RuneMapSingle;
using utf8_codec_internal::RuneMapTable;
using utf8_codec_internal::RuneRange;

// The row with the greatest first <= c, or null.
template <typename Row>
const Row* FindRow(const Row* rows, int count, int c) {
  // Needs rows ascending by first. Each hit moves lo up, so a later hit has a greater first and
  // replaces the earlier. For 0x2005 in kSpaceRanges the row {0x2000, 0x200A} remains. The caller
  // still has to test last.
  const Row* found = nullptr;
  int lo = 0;
  int hi = count;
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (rows[mid].first <= c) {
      found = &rows[mid];
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return found;
}

// Tries ranges, then alternating rows, which hold every second code from first on (a row from
// 0x100 holds 0x102 but not 0x101), then the ascending singles. Rows of one list must not overlap,
// since FindRow offers just one candidate.
bool InClass(const RuneClassTable& table, int c) {
  const RuneRange* r = FindRow(table.ranges, table.num_ranges, c);
  if (r != nullptr && c <= r->last) return true;
  r = FindRow(table.alternating, table.num_alternating, c);
  if (r != nullptr && c <= r->last && ((c - r->first) & 1) == 0) return true;
  int lo = 0;
  int hi = table.num_singles;
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (table.singles[mid] == c) return true;
    if (table.singles[mid] < c) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return false;
}

// Searches in the order of InClass, but each row carries a shift. It is stored with kDeltaBias
// added, so a stored value below the bias moves c down. A code without a row maps to itself.
int MapRune(const RuneMapTable& table, int c) {
  const RuneMapRange* r = FindRow(table.ranges, table.num_ranges, c);
  if (r != nullptr && c <= r->last) return c + r->biased_delta - kDeltaBias;
  r = FindRow(table.alternating, table.num_alternating, c);
  if (r != nullptr && c <= r->last && ((c - r->first) & 1) == 0) {
    return c + r->biased_delta - kDeltaBias;
  }
  int lo = 0;
  int hi = table.num_singles;
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    const RuneMapSingle& s = table.singles[mid];
    if (s.code == c) return c + s.biased_delta - kDeltaBias;
    if (s.code < c) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return c;
}

// The hand-made lists.
const RuneRange kSpaceRanges[] = {
    {0x0009, 0x000D}, {0x0020, 0x0020}, {0x0085, 0x0085}, {0x00A0, 0x00A0},
    {0x1680, 0x1680}, {0x2000, 0x200A}, {0x2028, 0x2029}, {0x202F, 0x202F},
    {0x205F, 0x205F}, {0x3000, 0x3000}, {0xFEFF, 0xFEFF},
};
// Null lists are fine with a count of 0, as the searches then touch no element.
const RuneClassTable kSpaceTable = {
    kSpaceRanges, sizeof(kSpaceRanges) / sizeof(kSpaceRanges[0]),
    nullptr, 0, nullptr, 0};

// Both ends are inclusive, and the rows must stay ascending for FindRow.
const RuneRange kIdeographicRanges[] = {
    {0x3006, 0x3007},   {0x3021, 0x3029},   {0x3038, 0x303A},
    {0x3400, 0x4DB5},   {0x4E00, 0x9FBB},   {0xF900, 0xFA2D},
    {0x20000, 0x2A6D6}, {0x2F800, 0x2FA1D},
};
const RuneClassTable kIdeographicTable = {
    kIdeographicRanges,
    sizeof(kIdeographicRanges) / sizeof(kIdeographicRanges[0]),
    nullptr, 0, nullptr, 0};

}  // namespace

extern "C" {

int isalpharune(int c) { return InClass(utf8_codec_internal::kAlphaTable, c); }
int isdigitrune(int c) { return InClass(utf8_codec_internal::kDigitTable, c); }
// Wider than the ASCII whitespace of strings/strip.h: U+00A0, for one, is a space here.
int isspacerune(int c) { return InClass(kSpaceTable, c); }
int isideographicrune(int c) { return InClass(kIdeographicTable, c); }
int isupperrune(int c) { return InClass(utf8_codec_internal::kUpperTable, c); }
int islowerrune(int c) { return InClass(utf8_codec_internal::kLowerTable, c); }
int istitlerune(int c) { return InClass(utf8_codec_internal::kTitleTable, c); }

int toupperrune(int c) { return MapRune(utf8_codec_internal::kToUpperTable, c); }
int tolowerrune(int c) { return MapRune(utf8_codec_internal::kToLowerTable, c); }
int totitlerune(int c) { return MapRune(utf8_codec_internal::kToTitleTable, c); }

}  // extern "C"
