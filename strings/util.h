// String utilities for searching, insertion, tokens, copies, line input, a
// fixed-format date and the ordering of byte-ordered keys.
//
// Everything works on bytes and knows only ASCII (the classes and case tables
// of strings/ascii_ctype.h); a byte of 0x80 or above is never a letter, digit
// or white space. Searches return pointers into the searched text, or null
// when nothing is found. Every function accepts null where a pointer is
// passed and answers it as documented (usually with null or "nothing
// happens"); none reads beyond a NUL terminator or a stated byte count.
//
// Check failures are logged at FATAL and do not stop the process.

#ifndef STRINGS_UTIL_H_
#define STRINGS_UTIL_H_

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <time.h>

#include <string>
#include <vector>

#include "strings/string_piece.h"

// ---------------------------------------------------------------------------
// Searching.

// The first occurrence of find that lies wholly within the first n bytes of
// s and crosses no NUL of s. An empty find yields s; a null s or find yields
// null.
const char* strnstr(const char* s, const char* find, size_t n);

// strstr ignoring ASCII case. An empty find yields s; null inputs yield null.
const char* gstrcasestr(const char* s, const char* find);

// gstrcasestr within the first n bytes of s (and before its NUL).
const char* gstrncasestr(const char* s, const char* find, size_t n);
char* gstrncasestr(char* s, const char* find, size_t n);

// Within the first n bytes of s, the first place where prefix, then the byte
// separator, then suffix stand in a row; prefix and suffix compare ignoring
// ASCII case and may each be null or empty. Returns the start of prefix.
// Null when the lengths of prefix and suffix together reach n, or when s is
// null.
const char* gstrncasestr_split(const char* s, const char* prefix,
                               char separator, const char* suffix, size_t n);

// Case-insensitive search that skips every non-alphanumeric byte of both
// texts. Returns the alphanumeric byte of s at which the match begins; a find
// without alphanumerics yields s. Null inputs yield null.
const char* strcasestr_alnum(const char* s, const char* find);

// The first occurrence of find as a whole field of s: starting at the
// beginning of s or right after delim, and followed by delim or the end. An
// empty find yields s; null inputs yield null.
const char* strstr_delimited(const char* s, const char* find, char delim);

// The n-th occurrence of c in s, counting from 1 (c may be the NUL, whose
// only occurrence is the terminator). s itself when n <= 0; null for a null s
// or when there are fewer than n occurrences.
const char* strchrnth(const char* s, const char& c, int n);

// The n-th occurrence of c when n > 0 and there is one, else the last
// occurrence of c (as strrchr). Null for a null s.
const char* AdjustedLastPos(const char* s, char c, int n);

// The position of the n-th occurrence of c counted from the start (FindNth)
// or from the end (ReverseFindNth). StringPiece::npos (as -1) when n <= 0 or
// there are fewer than n occurrences.
int32_t FindNth(StringPiece s, char c, int n);
int32_t ReverseFindNth(StringPiece s, char c, int n);

namespace strings {
// A view over the first line end of s: LF (1 byte), CR LF (2 bytes) or a
// lone CR (1 byte). An empty view at the end of s when there is none.
StringPiece FindEol(StringPiece s);
}  // namespace strings

// The number of occurrences of substring in text, overlapping ones counted.
// An empty substring fails the check "substring.length() > 0" once and
// returns 0.
int CountSubstring(StringPiece text, StringPiece substring);

// True when none of the len bytes at s has its high bit set. True when len is
// 0 or less, or s is null.
bool IsAscii(const char* s, int len);

// ---------------------------------------------------------------------------
// Inserting and appending.

// Inserts sep after every interval bytes, never at the very end: with
// count = (length - 1) / interval, the result is count chunks of interval
// bytes each followed by sep, then the rest. Nothing happens when interval
// <= 0, s or sep is null or empty, or count is 0.
void UniformInsertString(std::string* s, int interval, const char* sep);

// Inserts sep before each position listed in indices (positions in the
// original string; ascending, at most the length). Nothing happens for an
// empty list or an empty or null sep. A position beyond the length is taken
// as the length, one below its predecessor as its predecessor.
void InsertString(std::string* s, const std::vector<unsigned>& indices,
                  const char* sep);

// Appends the len bytes at data to s. Nothing happens when len <= 0.
void FastStringAppend(std::string* s, const char* data, int len);

// ---------------------------------------------------------------------------
// Tokens, copies, input and output.

// strsep: returns *sp and cuts the token there: writes a NUL over the first
// byte of *sp that occurs in delims and points *sp after it, or sets *sp to
// null when the token runs to the end of the string. Null when sp or *sp is
// null. A null delims is the empty set.
char* gstrsep(char** sp, const char* delims);

// When s begins with an ASCII letter or '_', the pointer after the longest
// run of letters, digits and '_' at its start; else (or for a null s) null.
const char* AdvanceIdentifier(const char* s);
// True when s is one whole identifier (AdvanceIdentifier reaches the NUL).
bool IsIdentifier(const char* s);

// A new[]-allocated array of n + 1 bytes holding up to n bytes of s (as
// strncpy, so NUL-padded) and a NUL at position n. The caller owns it and
// frees it with delete[]. Null for a null s or a negative n.
char* strndup_with_new(const char* s, int n);
// strndup_with_new over the whole of s.
char* strdup_with_new(const char* s);

// vsnprintf into buf of size bytes. Returns the length written, or 0 when the
// output was cut or an error occurred.
int SafeSnprintf(char* buf, size_t size, const char* fmt, ...)
    __attribute__((format(printf, 3, 4)));

// Clears line, then appends the bytes read from f up to delim (which is not
// stored). True when delim was read; false at the end of the file or on a
// read error, line keeping what was read.
bool GetlineFromStdioFile(FILE* f, std::string* line, char delim);

// The size FastTimeToBuffer needs.
const int kFastTimeToBufferSize = 30;

// Writes t as "Sun, 06 Nov 1994 08:49:37 GMT" (UTC, 29 characters and a NUL)
// into buf and returns buf; a t of 0 means the current time. When the time
// cannot be broken down or its year exceeds 9999 (or lies before year 0),
// writes "Invalid:" followed by t in decimal. buf holds at least
// kFastTimeToBufferSize bytes.
char* FastTimeToBuffer(time_t t, char* buf);

// ---------------------------------------------------------------------------
// Ordering of byte-ordered keys (bytes compare unsigned).

// The smallest string greater than every string that starts with prefix:
// trailing 0xFF bytes are dropped and the last remaining byte is incremented.
// The empty string (no upper bound) when nothing remains.
std::string PrefixSuccessor(StringPiece prefix);

// The smallest string greater than s: s followed by one NUL byte.
std::string ImmediateSuccessor(StringPiece s);

// Sets *sep to a short string with start <= sep < limit when start < limit:
// at the first position i at which start and limit differ (within the
// shorter length), when that byte of start is not 0xFF and not start's last
// byte, the first i bytes of start and that byte incremented, kept when it
// compares below limit; in every other case start itself.
void FindShortestSeparator(StringPiece start, StringPiece limit,
                           std::string* sep);

#endif  // STRINGS_UTIL_H_
