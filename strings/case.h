// ASCII capitalisation and case changes of byte strings.
//
// Only the ASCII letters A-Z and a-z have a case; every other byte, 0x80 and
// above included, is left alone and never counts as a letter.

#ifndef STRINGS_CASE_H_
#define STRINGS_CASE_H_

#include <string>

#include "strings/string_piece.h"

// The capitalisation class of a text.
enum Capitalization {
  kAllLower = 0,    // every letter lower case
  kAllUpper = 1,    // every letter upper case (also a single upper letter)
  kFirstUpper = 2,  // first letter upper case, all others lower case
  kMixedCase = 3,   // anything else
  kNoLetters = 4,   // no ASCII letter at all (also the empty text)
};

// The class of a NUL-terminated string; a null s is kNoLetters. Non-letters
// are skipped wherever they stand: "Hello" is kFirstUpper, "H" and "A."
// kAllUpper, "h1" kAllLower, "hEllo" and "-a-B" kMixedCase.
Capitalization GetCapitalization(const char* s);

// Case-insensitive three-way compare: the difference of the first pair of
// differing lower-cased bytes (as unsigned values) within the common length;
// when the common part is equal, -1, 0 or 1 as a is shorter, as long or
// longer than b.
int CaseCompare(StringPiece a, StringPiece b);

// In place through kAsciiToLower / kAsciiToUpper. A null pointer is ignored.
void LowerString(char* s);
void LowerString(std::string* s);
void UpperString(char* s);
void UpperString(std::string* s);

// Copies the NUL-terminated s, case-mapped, into buf: at most n - 1 bytes,
// always followed by a NUL when n > 0. n of 1 writes only the NUL; n of 0 or
// less writes nothing.
void LowerStringToBuf(const char* s, char* buf, int n);
void UpperStringToBuf(const char* s, char* buf, int n);

// Upper-cases the first byte and every byte that directly follows (in the
// text as given) a byte contained in delimiters; other bytes stay.
void TitlecaseString(std::string* s, StringPiece delimiters);

#endif  // STRINGS_CASE_H_
