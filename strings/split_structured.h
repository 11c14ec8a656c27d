// Splitting lines that contain bracketed sub-expressions: a delimiter inside
// a bracket pair does not split, and the brackets must nest properly.
//
// symbol_pairs is a NUL-terminated string read two bytes at a time, opening
// then closing symbol, e.g. "()[]{}"; a lone last byte is its own closing
// symbol; null is no pairs. The first column is the whole line, cut short
// at each split delimiter in turn.

#ifndef STRINGS_SPLIT_STRUCTURED_H_
#define STRINGS_SPLIT_STRUCTURED_H_

#include <vector>

#include "strings/string_piece.h"

// Splits the writable NUL-terminated line in place at every delimiter that
// lies outside all pairs (the delimiter becomes NUL) and appends the columns,
// pointers into line, to cols. Returns null on success; otherwise the
// offending byte: a closing symbol that closes nothing open, or the line's
// NUL when a pair is left open. The columns appended so far stay in cols. A
// null cols logs the failed check "cols" and returns line; a null line
// appends nothing and returns null.
char* SplitStructuredLine(char* line, char delimiter, const char* symbol_pairs,
                          std::vector<char*>* cols);

// The same, except that a backslash makes the next byte plain (both bytes
// stay in the column); a backslash at the very end escapes nothing.
char* SplitStructuredLineWithEscapes(char* line, char delimiter,
                                     const char* symbol_pairs,
                                     std::vector<char*>* cols);

// The same rules over all bytes of line, producing views into line's bytes
// (which must outlive them). Returns true on success. A null cols logs an
// empty FATAL line and returns false.
bool SplitStructuredLine(StringPiece line, char delimiter,
                         const char* symbol_pairs,
                         std::vector<StringPiece>* cols);
bool SplitStructuredLineWithEscapes(StringPiece line, char delimiter,
                                    const char* symbol_pairs,
                                    std::vector<StringPiece>* cols);

#endif  // STRINGS_SPLIT_STRUCTURED_H_
