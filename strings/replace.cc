// Replacing substrings.

#include "strings/replace.h"

#include <stddef.h>
#include <stdint.h>

#include "i18n/input/engine/stubs/norvex3/base/logging.h"

namespace {

// The source file that the string utilities' check failures name.
const char kUtilFile[] = "./strings/util.cc";

// Appends the size bytes at data to *out with matches of oldsub replaced (at
// most one unless replace_all); returns the number of replacements. oldsub
// is not empty, and no piece views *out.
size_t AppendReplaced(const char* data, size_t size, StringPiece oldsub,
                      StringPiece newsub, bool replace_all, std::string* out) {
  const char* p = data;
  const char* const end = data + size;
  const size_t old_len = static_cast<size_t>(oldsub.size());
  size_t count = 0;
  while (static_cast<size_t>(end - p) >= old_len) {
    const char* match = memmatch(p, static_cast<size_t>(end - p), oldsub.data(),
                                 old_len);
    if (match == nullptr) break;
    out->append(p, static_cast<size_t>(match - p));
    out->append(newsub.data(), static_cast<size_t>(newsub.size()));
    p = match + old_len;
    ++count;
    if (!replace_all) break;
  }
  out->append(p, static_cast<size_t>(end - p));
  return count;
}

// Whether the bytes of piece lie in the storage of *s.
bool Views(StringPiece piece, const std::string& s) {
  if (piece.empty()) return false;
  const uintptr_t begin = reinterpret_cast<uintptr_t>(s.data());
  const uintptr_t end = begin + s.capacity();
  const uintptr_t p = reinterpret_cast<uintptr_t>(piece.data());
  return p < end && p + static_cast<uintptr_t>(piece.size()) > begin;
}

}  // namespace

void StringReplace(StringPiece s, StringPiece oldsub, StringPiece newsub,
                   bool replace_all, std::string* res) {
  if (res == nullptr) return;
  if (oldsub.empty()) {
    if (Views(s, *res)) {
      const std::string copy = s.ToString();
      res->append(copy);
    } else {
      res->append(s.data(), static_cast<size_t>(s.size()));
    }
    return;
  }
  if (Views(s, *res) || Views(oldsub, *res) || Views(newsub, *res)) {
    // Appending could move the viewed bytes: build aside, then append.
    std::string built;
    AppendReplaced(s.data(), static_cast<size_t>(s.size()), oldsub, newsub,
                   replace_all, &built);
    res->append(built);
    return;
  }
  AppendReplaced(s.data(), static_cast<size_t>(s.size()), oldsub, newsub,
                 replace_all, res);
}

std::string StringReplace(StringPiece s, StringPiece oldsub,
                          StringPiece newsub, bool replace_all) {
  std::string result;
  StringReplace(s, oldsub, newsub, replace_all, &result);
  return result;
}

int GlobalReplaceSubstring(StringPiece substring, StringPiece replacement,
                           std::string* s) {
  if (s == nullptr) {
    logging::LogMessage(kUtilFile, __LINE__, logging::FATAL).stream()
        << "Check failed: s != NULL. ";
    return 0;
  }
  if (s->empty() || substring.empty()) return 0;
  // The result is built aside and swapped in, so the pieces may view *s.
  std::string built;
  const size_t count = AppendReplaced(s->data(), s->size(), substring,
                                      replacement, true, &built);
  if (count == 0) return 0;
  s->swap(built);
  return static_cast<int>(count);
}
