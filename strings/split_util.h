// Ready-made splits for the common cases: a text cut at any byte of a set
// into a vector, hash map, hash set or ordered set of strings, with or
// without empty pieces, optionally limited to a number of pieces; splits that
// honour backslash escapes; key and value parsing; and the in-place splitting
// of writable C strings.
//
// A delimiter set is a NUL-terminated C string of single bytes; a null
// pointer is the empty set, and the empty set cuts the text into one-byte
// pieces. Every function adds to what its output container already holds;
// only the two key and value parsers clear their outputs first.

#ifndef STRINGS_SPLIT_UTIL_H_
#define STRINGS_SPLIT_UTIL_H_

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "strings/charset.h"
#include "strings/string_piece.h"
#include "util/hash/hash_containers.h"

// ---------------------------------------------------------------------------
// Splits at any byte of delim.

// Appends the non-empty pieces of full in order.
void SplitStringUsing(const std::string& full, const char* delim,
                      std::vector<std::string>* result);

// Appends every piece, empty ones included (an empty full gives one empty
// string).
void SplitStringAllowEmpty(const std::string& full, const char* delim,
                           std::vector<std::string>* result);

// Appends at most pieces pieces, empty ones included, the last holding the
// rest of the text with its delimiters. pieces 0 places no limit; a negative
// pieces gives the whole text as one piece.
void SplitStringIntoNPiecesAllowEmpty(const std::string& full,
                                      const char* delim, int pieces,
                                      std::vector<std::string>* result);

// Appends views into full's bytes, which must outlive them; empty ones are
// left out when omit_empty_strings is set.
void SplitStringPieceToVector(StringPiece full, const char* delim,
                              std::vector<StringPiece>* vec,
                              bool omit_empty_strings);

// The non-empty pieces pair up as key, value, key, value...: a repeated key
// ends with the value after its last occurrence, a last key without a value
// gets an empty one (or keeps its earlier value). A key already in *result
// gets the new value.
void SplitStringToHashmapUsing(
    const std::string& full, const char* delim,
    __gnu_cxx::hash_map<std::string, std::string>* result);

// Inserts every non-empty piece; repeats collapse.
void SplitStringToHashsetUsing(const std::string& full, const char* delim,
                               __gnu_cxx::hash_set<std::string>* result);
void SplitStringToSetUsing(const std::string& full, const char* delim,
                           std::set<std::string>* result);

// ---------------------------------------------------------------------------
// Splits that honour backslash escapes. A byte of delimiters ends a piece;
// a backslash before a delimiter byte or before another backslash stands for
// that byte as text; a backslash before any other byte, or at the very end,
// stays as it is. delimiters must not hold the backslash: when it does, the
// check "!delimiters.Test('\\')" fails and the split goes on with the set as
// it is.

// Appends the non-empty pieces in order.
void SplitStringWithEscaping(StringPiece full,
                             const strings::CharSet& delimiters,
                             std::vector<std::string>* result);
// Appends every piece, the last one too (an empty full gives one empty
// string).
void SplitStringWithEscapingAllowEmpty(StringPiece full,
                                       const strings::CharSet& delimiters,
                                       std::vector<std::string>* result);
// Inserts the non-empty pieces.
void SplitStringWithEscapingToHashset(StringPiece full,
                                      const strings::CharSet& delimiters,
                                      __gnu_cxx::hash_set<std::string>* result);
void SplitStringWithEscapingToSet(StringPiece full,
                                  const strings::CharSet& delimiters,
                                  std::set<std::string>* result);

// ---------------------------------------------------------------------------
// Keys and values.

// Parses line as a key, a run of bytes of key_value_delimiters, and a value
// text that is cut at any byte of value_value_delimiters with empty pieces
// dropped (kept whole when value_value_delimiters is empty). Clears key and
// values first. False when line has no key delimiter (key stays empty) or
// nothing follows the delimiters (key is set), or when no value results.
bool SplitStringIntoKeyValues(const std::string& line,
                              const std::string& key_value_delimiters,
                              const std::string& value_value_delimiters,
                              std::string* key,
                              std::vector<std::string>* values);

// Cuts line at any byte of key_value_pair_delimiters (empty texts dropped;
// the whole line is one pair text when that set is empty) and parses each
// pair text as a key and one value with SplitStringIntoKeyValues. Clears
// kv_pairs first, then appends (key, value) for every pair text, an empty
// value when there is none, whether or not it parsed. True when every pair
// text parsed.
bool SplitStringIntoKeyValuePairs(
    const std::string& line, const std::string& key_value_delimiters,
    const std::string& key_value_pair_delimiters,
    std::vector<std::pair<std::string, std::string> >* kv_pairs);

// ---------------------------------------------------------------------------
// In-place splitting of a writable C string.

// Cuts full with gstrsep, writing a NUL over every delimiter byte, and
// appends a pointer to each token (empty ones left out when
// omit_empty_strings is set). The pointers point into full and stay valid as
// long as it does. A null full appends nothing; a null or empty delim leaves
// full whole as one token.
void SplitToVector(char* full, const char* delim, std::vector<char*>* vec,
                   bool omit_empty_strings);
void SplitToVector(char* full, const char* delim, std::vector<const char*>* vec,
                   bool omit_empty_strings);

#endif  // STRINGS_SPLIT_UTIL_H_
