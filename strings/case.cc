// ASCII capitalisation and case changes.

#include "strings/case.h"

#include "strings/ascii_ctype.h"
#include "strings/charset.h"

// The first two letters narrow the answer to one candidate class, and the loop then only looks for
// a letter that breaks it. "HeLLo" expects lower case after "He" and fails at the first L.
Capitalization GetCapitalization(const char* s) {
  if (s == nullptr) return kNoLetters;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(s);
  while (*p != 0 && !ascii_isalpha(*p)) ++p;
  if (*p == 0) return kNoLetters;
  const bool first_upper = ascii_isupper(*p);
  ++p;
  while (*p != 0 && !ascii_isalpha(*p)) ++p;
  if (*p == 0) return first_upper ? kAllUpper : kAllLower;
  // The second letter sets the case expected of every later letter.
  const bool rest_upper = ascii_isupper(*p);
  // Lower followed by upper, as in "hE", fits no uniform class, so the rest need not be read.
  if (!first_upper && rest_upper) return kMixedCase;
  for (++p; *p != 0; ++p) {
    if (ascii_isalpha(*p) && ascii_isupper(*p) != rest_upper) return kMixedCase;
  }
  if (rest_upper) return kAllUpper;
  return first_upper ? kFirstUpper : kAllLower;
}

int CaseCompare(StringPiece a, StringPiece b) {
  const int32_t common = a.size() < b.size() ? a.size() : b.size();
  for (int32_t i = 0; i < common; ++i) {
    // The table yields plain char, which may be signed. Casting back keeps 0xE9 at 233, so it
    // sorts after the ASCII letters.
    const int x = static_cast<unsigned char>(
        kAsciiToLower[static_cast<unsigned char>(a[i])]);
    const int y = static_cast<unsigned char>(
        kAsciiToLower[static_cast<unsigned char>(b[i])]);
    if (x != y) return x - y;
  }
  if (a.size() < b.size()) return -1;
  if (a.size() > b.size()) return 1;
  return 0;
}

namespace {

void MapInPlace(char* s, const char* table) {
  if (s == nullptr) return;
  for (; *s != 0; ++s) *s = table[static_cast<unsigned char>(*s)];
}

void MapInPlace(std::string* s, const char* table) {
  for (char& c : *s) c = table[static_cast<unsigned char>(c)];
}

void MapToBuf(const char* s, char* buf, int n, const char* table) {
  if (n <= 0) return;
  int i = 0;
  if (s != nullptr) {
    // Stopping at n - 1 keeps a place for the NUL: with n = 3, "ABCDE" gives two letters and the
    // NUL at index 2. A null s leaves i at 0 and yields an empty string.
    for (; i < n - 1 && s[i] != 0; ++i) {
      buf[i] = table[static_cast<unsigned char>(s[i])];
    }
  }
  buf[i] = 0;
}

}  // namespace

void LowerString(char* s) { MapInPlace(s, kAsciiToLower); }
void LowerString(std::string* s) { MapInPlace(s, kAsciiToLower); }
void UpperString(char* s) { MapInPlace(s, kAsciiToUpper); }
void UpperString(std::string* s) { MapInPlace(s, kAsciiToUpper); }

void LowerStringToBuf(const char* s, char* buf, int n) {
  MapToBuf(s, buf, n, kAsciiToLower);
}
void UpperStringToBuf(const char* s, char* buf, int n) {
  MapToBuf(s, buf, n, kAsciiToUpper);
}

void TitlecaseString(std::string* s, StringPiece delimiters) {
  const strings::CharSet delims(delimiters);
  bool after_delimiter = true;  // the first byte counts as following one
  for (char& c : *s) {
    // Tested before c is changed, since a delimiter may itself be a letter. With "a" as delimiter,
    // "aab" becomes "AAB" because the original bytes decide.
    const bool is_delimiter = delims.Test(c);
    if (after_delimiter) c = kAsciiToUpper[static_cast<unsigned char>(c)];
    after_delimiter = is_delimiter;
  }
}
