// Stripping and trimming byte strings: prefixes and suffixes, removal and
// replacement of single bytes, whitespace, brackets and markup tags.
//
// Whitespace means the ASCII class of kAsciiPropertyBits: TAB, LF, VT, FF, CR
// and SP. Bytes of 0x80 and above are never whitespace. Functions that
// change a text in place and return a length return the new length.

#ifndef STRINGS_STRIP_H_
#define STRINGS_STRIP_H_

#include <string>
#include <vector>

#include "strings/string_piece.h"

// ---------------------------------------------------------------------------
// Prefixes and suffixes.

// s without prefix when s starts with it (byte compare), else s whole.
std::string StripPrefixString(StringPiece s, StringPiece prefix);
// Sets *out as StripPrefixString does; returns whether the prefix was there.
// s may view *out itself.
bool TryStripPrefixString(StringPiece s, StringPiece prefix, std::string* out);
// The same at the end.
std::string StripSuffixString(StringPiece s, StringPiece suffix);
bool TryStripSuffixString(StringPiece s, StringPiece suffix, std::string* out);

// s + m when n >= m and the first m bytes of s equal prefix (as strncmp
// compares them), else null. A negative m or null text gives null.
const char* strnprefix(const char* s, int n, const char* prefix, int m);
// The same ignoring ASCII case.
const char* strncaseprefix(const char* s, int n, const char* prefix, int m);
// The last m bytes of the n bytes at s when they equal suffix, else null.
const char* strnsuffix(const char* s, int n, const char* suffix, int m);
const char* strncasesuffix(const char* s, int n, const char* suffix, int m);
// The same for NUL-terminated strings, ignoring ASCII case.
char* strcasesuffix(char* s, const char* suffix);
const char* strcasesuffix(const char* s, const char* suffix);

// ---------------------------------------------------------------------------
// Removing and replacing bytes, in place.

// Replaces every byte that occurs in remove by with: in the NUL-terminated s,
// in the len bytes at s, or in *s.
void StripString(char* s, StringPiece remove, char with);
void StripString(char* s, int len, StringPiece remove, char with);
void StripString(std::string* s, StringPiece remove, char with);

// Removes every c from the NUL-terminated s and re-terminates it.
int strrm(char* s, char c);
// Removes every c from the len bytes at s (no terminator is written).
int memrm(char* s, int len, char c);
// Removes every byte that occurs in chars.
int strrmm(char* s, const char* chars);
int strrmm(std::string* s, const std::string& chars);

// From position start on (a negative start counts as 0), collapses every run
// of c into one c; returns the number of bytes removed. A start at or beyond
// the end changes nothing.
int StripDupCharacters(std::string* s, char c, int start);

// Removes every NUL byte.
void RemoveNullsInString(std::string* s);

// Removes the elements at the given ascending indices, from the last index to
// the first: each is swapped with the vector's last element, which is then
// dropped, so the order of the remaining elements is not kept. Indices
// outside the vector are skipped.
void RemoveStrings(std::vector<std::string>* v, const std::vector<int>& indices);

// ---------------------------------------------------------------------------
// Whitespace and trimming.

// Removes leading and trailing whitespace.
void StripWhitespace(std::string* s);
// Narrows the view (*s, *len) in place: drops trailing, then leading
// whitespace (advancing *s).
void StripWhitespace(const char** s, int* len);
// Removes the leading whitespace; every byte after it is kept, NUL bytes
// included.
void StripLeadingWhitespace(std::string* s);
// Cuts s after its last non-whitespace byte.
void StripTrailingWhitespace(std::string* s);
// When s ends with LF, removes it and a CR right before it; returns whether
// anything was removed.
bool StripTrailingNewline(std::string* s);
// Removes leading and trailing whitespace and shortens every inner run of
// whitespace to its last byte.
void RemoveExtraWhitespace(std::string* s);
// Remove the leading (trailing) bytes that occur in remove; return how many
// were removed.
int TrimStringLeft(std::string* s, StringPiece remove);
int TrimStringRight(std::string* s, StringPiece remove);
// Removes runs of bytes from remove at the start and the end, and replaces
// every inner run by one copy of remove's first byte.
void TrimRunsInString(std::string* s, StringPiece remove);
// True when every byte is whitespace (also for an empty s).
bool OnlyWhitespace(StringPiece s);
// The first non-whitespace byte of the NUL-terminated s, with *end set to
// the first whitespace or NUL after it; null (and *end untouched) for a null,
// empty or all-whitespace s. A null end fails a check and gives null.
const char* ScanForFirstWord(const char* s, const char** end);

// ---------------------------------------------------------------------------
// Brackets and markup, in place.

// Repeatedly finds the next left and, after it, the next right, and erases
// both with everything between; stops when either is missing (an unclosed
// left stays).
void StripBrackets(char left, char right, std::string* s);
// StripBrackets('{', '}', s).
void StripCurlyBraces(std::string* s);
// Removes every span from '<' to the next '>' inclusive; a '<' without a
// later '>' cuts s at that '<'.
void StripMarkupTags(std::string* s);
// A copy of s with StripMarkupTags applied.
std::string OutputWithMarkupTagsStripped(const std::string& s);

#endif  // STRINGS_STRIP_H_
