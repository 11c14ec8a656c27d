// Clipping and line wrapping at whitespace.

#include "strings/clip_string.h"

#include <string.h>

#include "strings/ascii_ctype.h"

namespace {

// The cut position in the len bytes of text for max_len (>= 0), keeping
// room for "..." when use_ellipsis; -1 when text fits whole.
int ClipPosition(const char* text, size_t len, int max_len,
                 bool use_ellipsis) {
  if (len <= static_cast<size_t>(max_len)) return -1;
  int m = max_len;
  if (use_ellipsis && max_len > 3) m -= 3;
  const int lower = m < 12 ? 0 : max_len - 12;
  // len > max_len >= m, so text[m] is a byte of the text.
  for (int i = m; i > lower; --i) {
    if (ascii_isspace(static_cast<unsigned char>(text[i]))) return i;
  }
  return m;
}

}  // namespace

void ClipString(std::string* full_str, int max_len) {
  if (full_str == nullptr) return;
  if (max_len < 0) max_len = 0;
  const int cut =
      ClipPosition(full_str->data(), full_str->size(), max_len, true);
  if (cut < 0) return;
  full_str->resize(cut);
  if (max_len > 3) full_str->append("...");
}

void SplitStringToLines(const char* full, int max_len, int num_lines,
                        std::vector<std::string>* result) {
  if (full == nullptr || result == nullptr || max_len <= 0) return;
  const char* rest = full;
  size_t rest_len = strlen(full);
  for (int line = 1; num_lines <= 0 || line <= num_lines; ++line) {
    const bool last = line == num_lines;
    const int cut = ClipPosition(rest, rest_len, max_len, last);
    if (cut < 0) {
      result->push_back(std::string(rest, rest_len));
      return;
    }
    // cut >= 1 (a whitespace cut lies above position 0, and max_len >= 1),
    // so every line takes at least one byte.
    std::string piece(rest, cut);
    if (last && max_len > 3) piece.append("...");
    result->push_back(piece);
    rest += cut;
    rest_len -= cut;
  }
}
