/*
 * Derives the case mappings and class bits of all 256 byte values from range rules at compile time
 * and exports them as three arrays. MakeTables fills one struct, kTables keeps it, and the macros
 * list its elements one by one, because an array cannot be initialised from another array.
 */
#include "strings/ascii_ctype.h"

namespace {

// Builds the tables at compile time from the class rules.
struct AsciiTables {
  char to_lower[256];
  char to_upper[256];
  uint8_t bits[256];
};

constexpr AsciiTables MakeTables() {
  AsciiTables t{};
  for (int c = 0; c < 256; ++c) {
    const bool upper = c >= 'A' && c <= 'Z';
    const bool lower = c >= 'a' && c <= 'z';
    const bool digit = c >= '0' && c <= '9';
    const bool alpha = upper || lower;
    const bool space = (c >= 0x09 && c <= 0x0D) || c == ' ';
    const bool punct = c >= '!' && c <= '~' && !alpha && !digit;
    const bool blank = c == '\t' || c == ' ';
    const bool cntrl = c < 0x20 || c == 0x7F;
    const bool xdigit =
        digit || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    // Upper and lower case lie 32 apart in ASCII: 'A' (65) becomes 'a' (97). Bytes that are not
    // letters keep their value.
    t.to_lower[c] = static_cast<char>(upper ? c + 32 : c);
    t.to_upper[c] = static_cast<char>(lower ? c - 32 : c);
    // The classes overlap, so the bits are combined: 'A' gets 0x01 | 0x04 | 0x80 = 0x85, and TAB
    // gets 0x08 | 0x20 | 0x40 = 0x68.
    t.bits[c] = static_cast<uint8_t>(
        (alpha ? kAsciiAlpha : 0) | (alpha || digit ? kAsciiAlnum : 0) |
        (space ? kAsciiSpace : 0) | (punct ? kAsciiPunct : 0) |
        (blank ? kAsciiBlank : 0) | (cntrl ? kAsciiCntrl : 0) |
        (xdigit ? kAsciiXDigit : 0));
  }
  return t;
}

constexpr AsciiTables kTables = MakeTables();


}  // namespace

// The exported arrays are filled from kTables by constant initialisation, so
// they are ready before any static initialiser runs.
#define NORVEX_ROW(tab, i)                                                  \
  kTables.tab[i + 0], kTables.tab[i + 1], kTables.tab[i + 2],               \
      kTables.tab[i + 3], kTables.tab[i + 4], kTables.tab[i + 5],           \
      kTables.tab[i + 6], kTables.tab[i + 7], kTables.tab[i + 8],           \
      kTables.tab[i + 9], kTables.tab[i + 10], kTables.tab[i + 11],         \
      kTables.tab[i + 12], kTables.tab[i + 13], kTables.tab[i + 14],        \
      kTables.tab[i + 15]
// Sixteen rows of sixteen cover indexes 0 to 255; a row left out would silently leave zeros at the
// end.
#define NORVEX_TABLE(tab)                                                   \
  {NORVEX_ROW(tab, 0),   NORVEX_ROW(tab, 16),  NORVEX_ROW(tab, 32),         \
   NORVEX_ROW(tab, 48),  NORVEX_ROW(tab, 64),  NORVEX_ROW(tab, 80),         \
   NORVEX_ROW(tab, 96),  NORVEX_ROW(tab, 112), NORVEX_ROW(tab, 128),        \
   NORVEX_ROW(tab, 144), NORVEX_ROW(tab, 160), NORVEX_ROW(tab, 176),        \
   NORVEX_ROW(tab, 192), NORVEX_ROW(tab, 208), NORVEX_ROW(tab, 224),        \
   NORVEX_ROW(tab, 240)}

extern const char kAsciiToLower[256] = NORVEX_TABLE(to_lower);
extern const char kAsciiToUpper[256] = NORVEX_TABLE(to_upper);
extern const uint8_t kAsciiPropertyBits[256] = NORVEX_TABLE(bits);

#undef NORVEX_TABLE
#undef NORVEX_ROW
