// Replacing substrings of byte strings.
//
// Matches are found left to right, each search starting right after the
// previous match, so matches never overlap: replacing "aa" in "aaa" touches
// only the first two bytes.

#ifndef STRINGS_REPLACE_H_
#define STRINGS_REPLACE_H_

#include <string>

#include "strings/string_piece.h"

// Appends to *res (which is not cleared) s with oldsub replaced by newsub:
// every match when replace_all, else only the first. An empty oldsub
// appends s unchanged. The pieces may view *res itself.
void StringReplace(StringPiece s, StringPiece oldsub, StringPiece newsub,
                   bool replace_all, std::string* res);

// The same into a new string.
std::string StringReplace(StringPiece s, StringPiece oldsub,
                          StringPiece newsub, bool replace_all);

// Replaces every occurrence of substring in *s by replacement and returns
// their number. An empty *s or an empty substring returns 0 and leaves *s
// alone; a null s fails a check and returns 0. The pieces may view *s.
int GlobalReplaceSubstring(StringPiece substring, StringPiece replacement,
                           std::string* s);

#endif  // STRINGS_REPLACE_H_
