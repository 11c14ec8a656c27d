// Clipping and wrapping text at ASCII whitespace near a length limit.
//
// The cut for a limit max_len falls on the last whitespace byte at or before
// position max_len (max_len - 3 when room is kept for "..."), searching no
// further back than 12 bytes below max_len; without such whitespace the cut
// is at that position itself. A whitespace byte at the cut begins what
// follows it.

#ifndef STRINGS_CLIP_STRING_H_
#define STRINGS_CLIP_STRING_H_

#include <string>
#include <vector>

// When *full_str is longer than max_len, cuts it with room for an ellipsis
// and, when max_len > 3, appends "...". A negative max_len counts as 0.
void ClipString(std::string* full_str, int max_len);

// Appends to result the NUL-terminated full wrapped into lines of at most
// max_len bytes: at most num_lines lines when num_lines > 0 (the last one cut
// with room for "..." and, when max_len > 3, ending with it when text is
// left over), unlimited otherwise. Nothing for max_len <= 0 or a null full.
void SplitStringToLines(const char* full, int max_len, int num_lines,
                        std::vector<std::string>* result);

#endif  // STRINGS_CLIP_STRING_H_
