// The UTF-8 codec of single code points, with C linkage.
//
// Decoding one character from bytes (chartorune, charntorune), encoding one
// code point (runetochar), the test for a complete character (fullrune),
// counting and searching in NUL-terminated UTF-8 strings, string functions
// over NUL-terminated arrays of code points, and the Unicode 6.1 character
// classes and simple (one-to-one) case mappings of single code points.
//
// A code point is an int. Every decoder returns Runeerror (U+FFFD) for bad
// input: overlong forms, a stray continuation byte, a lead byte 0xF8-0xFF.
// Surrogate values and 4-byte values up to 0x1FFFFF are decoded as they are;
// the encoder writes U+FFFD for values above Runemax and for negative ones.
//
// kUTF8CharLength is the one lead-byte length rule of the whole system. It
// validates nothing: code that steps by it over text not known to be valid
// must bound every step by the end of the text.
//
// All functions are pure and may be called from any thread.

#ifndef STRINGS_UTF8_CODEC_H_
#define STRINGS_UTF8_CODEC_H_

#include <stdint.h>

enum {
  UTFmax = 4,          // the most bytes of one character
  Runeself = 0x80,     // the first value not represented by itself
  Runeerror = 0xFFFD,  // what the decoders return for bad input
  Runemax = 0x10FFFF,  // the largest value the encoder writes
};

// Bytes of the character that starts with a given byte: 0x00-0xBF 1,
// 0xC0-0xDF 2, 0xE0-0xEF 3, 0xF0-0xFF 4. Index by the unsigned byte.
extern const uint8_t kUTF8CharLength[256];

extern "C" {

// ---------------------------------------------------------------------------
// One character.

// Decodes the character at str into *rune and returns its length (1 to 4); a
// bad character is Runeerror of length 1. Reads at most 4 bytes, stopping at
// the first byte that does not fit (so never past a terminating NUL).
int chartorune(int* rune, const char* str);

// As chartorune, reading no byte at or beyond str + length. Returns 0 with
// *rune = Runeerror when the bytes available cannot hold the character
// (or length <= 0).
int charntorune(int* rune, const char* str, int length);

// charntorune into *rune and *consumed; true when *rune is not Runeerror or
// the bytes were a genuine U+FFFD (EF BF BD).
bool isvalidcharntorune(const char* str, int length, int* rune,
                        int* consumed);

// Writes the encoding of *rune (1 to 4 bytes, no NUL) and returns its length.
// Values above Runemax, negative ones included, are written as U+FFFD.
int runetochar(char* str, const int* rune);

// The length runetochar would write for rune.
int runelen(int rune);

// The encoded length of count code points by value (<= 0x7F 1, <= 0x7FF 2,
// <= 0xFFFF 3, else 4), without runetochar's replacement.
int runenlen(const int* runes, int count);

// Whether the first n bytes of str hold a complete character.
bool fullrune(const char* str, int n);

// ---------------------------------------------------------------------------
// NUL-terminated UTF-8 strings. A bad byte counts as one character.

// Characters before the NUL.
int utflen(const char* s);
// Characters within the first n bytes, stopping at a NUL or at an incomplete
// character at the end.
int utfnlen(const char* s, long n);
// The first (last) character whose decoded value is c, or null. c = 0 finds
// the terminating NUL; a negative c is never found.
const char* utfrune(const char* s, int c);
const char* utfrrune(const char* s, int c);
// The first occurrence of the string s2 in s1, or null.
const char* utfutf(const char* s1, const char* s2);
// Copies from into [to, end), cutting at a character boundary, always
// NUL-terminated when to < end; returns the position of the NUL (to itself
// when to >= end, writing nothing).
char* utfecpy(char* to, char* end, const char* from);

// ---------------------------------------------------------------------------
// NUL-terminated arrays of code points (a 0 element ends an array).
// Comparisons are of signed values.

int* runestrcat(int* s1, const int* s2);
// The first (last) element equal to c; c = 0 gives the terminator; null when
// there is none.
const int* runestrchr(const int* s, int c);
const int* runestrrchr(const int* s, int c);
// -1, 0 or 1 at the first differing element.
int runestrcmp(const int* s1, const int* s2);
int* runestrcpy(int* s1, const int* s2);
// A malloc'ed copy (the caller frees it), or null when the heap is exhausted.
int* runestrdup(const int* s);
// Copies s2 with its 0 into [s1, es1) and returns the position after the 0;
// when es1 is reached first, es1 - 1 becomes 0 and is returned. s1 >= es1
// returns s1.
int* runestrecpy(int* s1, int* es1, const int* s2);
long runestrlen(const int* s);
// Appends at most n elements of s2 to s1, then a 0.
int* runestrncat(int* s1, const int* s2, long n);
// As runestrcmp over at most n elements; n <= 0 gives 0.
int runestrncmp(const int* s1, const int* s2, long n);
// Copies at most n elements, padding with 0 when s2 is shorter; no terminator
// when s2 has n or more elements.
int* runestrncpy(int* s1, const int* s2, long n);
// The first occurrence of s2 in s1 (s1 itself for an empty s2), or null.
const int* runestrstr(const int* s1, const int* s2);

// ---------------------------------------------------------------------------
// Unicode 6.1 classes (1 or 0) and simple case mappings (the mapped code
// point, or c itself when it has none). Values outside the code space belong
// to no class and map to themselves.

int isalpharune(int c);   // general categories Lu, Ll, Lt, Lm, Lo
int isdigitrune(int c);   // general category Nd
int isspacerune(int c);   // a fixed list of white space
int isideographicrune(int c);  // a fixed list of ideograph blocks
int isupperrune(int c);   // Lu, or the uppercase mapping of some code point
int islowerrune(int c);   // Ll, or the lowercase mapping of some code point
int istitlerune(int c);   // the titlecase mapping of some code point
int toupperrune(int c);
int tolowerrune(int c);
int totitlerune(int c);

}  // extern "C"

#endif  // STRINGS_UTF8_CODEC_H_
