// Stripping and trimming byte strings.

#include "strings/strip.h"

#include <string.h>

#include <algorithm>

#include "i18n/input/engine/stubs/norvex3/base/logging.h"
#include "strings/ascii_ctype.h"
#include "strings/charset.h"

namespace {

// The source file that the string utilities' check failures name.
const char kUtilFile[] = "./strings/util.cc";

// The cast maps bytes from 0x80 up to 128..255, so they are never passed on as negative values.
inline bool IsSpace(char c) { return ascii_isspace(static_cast<unsigned char>(c)); }

// Case-insensitive strncmp over ASCII: equal when the first m bytes agree
// ignoring case, or agree up to a NUL in both.
bool CaseEqualUpTo(const char* a, const char* b, size_t m) {
  for (size_t i = 0; i < m; ++i) {
    const char x = kAsciiToLower[static_cast<unsigned char>(a[i])];
    const char y = kAsciiToLower[static_cast<unsigned char>(b[i])];
    if (x != y) return false;
    // x equals y here, so both strings end at this point and the bytes after it are not read.
    if (x == 0) return true;
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Prefixes and suffixes.

std::string StripPrefixString(StringPiece s, StringPiece prefix) {
  // Without the prefix, s comes back whole. An empty prefix matches and removes nothing.
  if (s.starts_with(prefix)) s.remove_prefix(prefix.size());
  return s.ToString();
}

// *out is written on both outcomes: "foobar" with "foo" gives true and "bar", while "foobar" with
// "x" gives false and "foobar".
bool TryStripPrefixString(StringPiece s, StringPiece prefix, std::string* out) {
  const bool found = s.starts_with(prefix);
  if (found) s.remove_prefix(prefix.size());
  // assign copes with s viewing *out's own bytes.
  out->assign(s.data() == nullptr ? "" : s.data(), s.size());
  return found;
}

std::string StripSuffixString(StringPiece s, StringPiece suffix) {
  if (s.ends_with(suffix)) s.remove_suffix(suffix.size());
  return s.ToString();
}

bool TryStripSuffixString(StringPiece s, StringPiece suffix, std::string* out) {
  const bool found = s.ends_with(suffix);
  if (found) s.remove_suffix(suffix.size());
  // A null data pointer is replaced by "", as assign needs a real pointer even for a count of 0.
  // As above, s may view *out.
  out->assign(s.data() == nullptr ? "" : s.data(), s.size());
  return found;
}

const char* strnprefix(const char* s, int n, const char* prefix, int m) {
  // A negative m must be refused before the cast to size_t would make it huge, and n < m before
  // the comparison could read beyond s.
  if (s == nullptr || prefix == nullptr || m < 0 || n < m) return nullptr;
  // strncmp stops at a NUL shared by both sides, but the result is still s + m, not the place
  // where it stopped.
  return strncmp(s, prefix, static_cast<size_t>(m)) == 0 ? s + m : nullptr;
}

const char* strncaseprefix(const char* s, int n, const char* prefix, int m) {
  if (s == nullptr || prefix == nullptr || m < 0 || n < m) return nullptr;
  return CaseEqualUpTo(s, prefix, static_cast<size_t>(m)) ? s + m : nullptr;
}

const char* strnsuffix(const char* s, int n, const char* suffix, int m) {
  if (s == nullptr || suffix == nullptr || m < 0 || n < m) return nullptr;
  const char* tail = s + (n - m);
  // memcmp compares all m bytes, including any NUL, unlike the prefix test above. With m = 0 the
  // result is s + n.
  return memcmp(tail, suffix, static_cast<size_t>(m)) == 0 ? tail : nullptr;
}

const char* strncasesuffix(const char* s, int n, const char* suffix, int m) {
  if (s == nullptr || suffix == nullptr || m < 0 || n < m) return nullptr;
  const char* tail = s + (n - m);
  return memcasecmp(tail, suffix, static_cast<size_t>(m)) == 0 ? tail
                                                               : nullptr;
}

const char* strcasesuffix(const char* s, const char* suffix) {
  if (s == nullptr || suffix == nullptr) return nullptr;
  const size_t n = strlen(s);
  const size_t m = strlen(suffix);
  if (n < m) return nullptr;
  return memcasecmp(s + (n - m), suffix, m) == 0 ? s + (n - m) : nullptr;
}

char* strcasesuffix(char* s, const char* suffix) {
  // The cast to const char* selects the const overload; without it this function would call itself
  // forever.
  return const_cast<char*>(strcasesuffix(static_cast<const char*>(s), suffix));
}

// ---------------------------------------------------------------------------
// Removing and replacing bytes.

void StripString(char* s, StringPiece remove, char with) {
  if (s == nullptr) return;
  const strings::CharSet set(remove);
  for (; *s != 0; ++s) {
    // with may be 0: the loop has moved on to the next byte before it tests again, so the written
    // NUL does not end it early.
    if (set.Test(*s)) *s = with;
  }
}

void StripString(char* s, int len, StringPiece remove, char with) {
  if (s == nullptr) return;
  const strings::CharSet set(remove);
  // len alone sets the end, so NUL bytes are passed over like others, and a negative len changes
  // nothing.
  for (int i = 0; i < len; ++i) {
    if (set.Test(s[i])) s[i] = with;
  }
}

void StripString(std::string* s, StringPiece remove, char with) {
  const strings::CharSet set(remove);
  for (char& c : *s) {
    if (set.Test(c)) c = with;
  }
}

int strrm(char* s, char c) {
  if (s == nullptr) return 0;
  char* w = s;
  for (const char* r = s; *r != 0; ++r) {
    // w never gets ahead of r, so each write lands on a byte already read. The result of the
    // function is the new length.
    if (*r != c) *w++ = *r;
  }
  *w = 0;
  return static_cast<int>(w - s);
}

int memrm(char* s, int len, char c) {
  if (s == nullptr || len <= 0) return 0;
  int w = 0;
  for (int r = 0; r < len; ++r) {
    if (s[r] != c) s[w++] = s[r];
  }
  // This is the new length. No terminator is written, and the bytes from w up to len keep stale
  // values.
  return w;
}

int strrmm(char* s, const char* chars) {
  if (s == nullptr) return 0;
  const strings::CharSet set(chars);
  char* w = s;
  for (const char* r = s; *r != 0; ++r) {
    if (!set.Test(*r)) *w++ = *r;
  }
  *w = 0;
  return static_cast<int>(w - s);
}

int strrmm(std::string* s, const std::string& chars) {
  const strings::CharSet set{StringPiece(chars)};
  // remove_if moves the kept bytes forward in order and returns their new end; erase then cuts off
  // the leftovers.
  s->erase(std::remove_if(s->begin(), s->end(),
                          [&set](char c) { return set.Test(c); }),
           s->end());
  return static_cast<int>(s->size());
}

int StripDupCharacters(std::string* s, char c, int start) {
  // Bytes before start are neither changed nor looked at. For "aaaa", 'a' and start 2, the byte at
  // 2 is kept despite the 'a' before it, the one at 3 is dropped, and 1 is returned.
  const size_t from = start < 0 ? 0 : static_cast<size_t>(start);
  if (from >= s->size()) return 0;
  char* p = &(*s)[0];
  size_t w = from;
  for (size_t r = from; r < s->size(); ++r) {
    // Within the processed part, a c right after a kept c is dropped.
    if (p[r] == c && w > from && p[w - 1] == c) continue;
    p[w++] = p[r];
  }
  const size_t removed = s->size() - w;
  s->resize(w);
  return static_cast<int>(removed);
}

void RemoveNullsInString(std::string* s) {
  s->erase(std::remove(s->begin(), s->end(), '\0'), s->end());
}

void RemoveStrings(std::vector<std::string>* v, const std::vector<int>& indices) {
  // Indices are taken from the back, so the list should be ascending and free of duplicates: the
  // largest goes first, and filling its slot from the end cannot disturb a smaller index still
  // waiting.
  for (size_t k = indices.size(); k-- > 0;) {
    const int index = indices[k];
    if (index < 0 || static_cast<size_t>(index) >= v->size()) continue;
    (*v)[index].swap(v->back());
    // Swapping with the last element avoids shifting the rest but does not keep the order:
    // removing index 1 from a, b, c, d leaves a, d, c.
    v->pop_back();
  }
}

// ---------------------------------------------------------------------------
// Whitespace and trimming.

void StripWhitespace(std::string* s) {
  size_t end = s->size();
  while (end > 0 && IsSpace((*s)[end - 1])) --end;
  size_t begin = 0;
  while (begin < end && IsSpace((*s)[begin])) ++begin;
  // The tail goes first because end is an index into the unshortened string; erasing the front
  // earlier would shift it.
  s->erase(end);
  s->erase(0, begin);
}

void StripWhitespace(const char** s, int* len) {
  if (s == nullptr || len == nullptr || *s == nullptr) return;
  const char* p = *s;
  int n = *len;
  while (n > 0 && IsSpace(p[n - 1])) --n;
  // Only the caller's pointer and length change, not the text. For all-whitespace input the
  // trailing loop has already brought n to 0, so the pointer stays put.
  while (n > 0 && IsSpace(*p)) {
    ++p;
    --n;
  }
  *s = p;
  *len = n;
}

void StripLeadingWhitespace(std::string* s) {
  size_t begin = 0;
  while (begin < s->size() && IsSpace((*s)[begin])) ++begin;
  s->erase(0, begin);
}

void StripTrailingWhitespace(std::string* s) {
  size_t end = s->size();
  while (end > 0 && IsSpace((*s)[end - 1])) --end;
  s->erase(end);
}

bool StripTrailingNewline(std::string* s) {
  if (s->empty() || s->back() != '\n') return false;
  s->pop_back();
  // A '\r' goes only together with a '\n' after it: "a\r\n" becomes "a", while "a\r" was refused
  // above. One line end is removed per call.
  if (!s->empty() && s->back() == '\r') s->pop_back();
  return true;
}

void RemoveExtraWhitespace(std::string* s) {
  // This must come first, since the p[r + 1] read below depends on the text ending in a
  // non-whitespace byte.
  StripWhitespace(s);
  if (s->empty()) return;
  char* p = &(*s)[0];
  const size_t n = s->size();
  size_t w = 0;
  for (size_t r = 0; r < n; ++r) {
    // The text ends in a non-whitespace byte, so r + 1 < n for every
    // whitespace byte: a run keeps its last byte.
    if (IsSpace(p[r]) && IsSpace(p[r + 1])) continue;
    p[w++] = p[r];
  }
  s->resize(w);
}

int TrimStringLeft(std::string* s, StringPiece remove) {
  // The set is built before the erase, so remove may view *s itself.
  const strings::CharSet set(remove);
  size_t begin = 0;
  while (begin < s->size() && set.Test((*s)[begin])) ++begin;
  s->erase(0, begin);
  return static_cast<int>(begin);
}

int TrimStringRight(std::string* s, StringPiece remove) {
  const strings::CharSet set(remove);
  size_t end = s->size();
  while (end > 0 && set.Test((*s)[end - 1])) --end;
  const size_t removed = s->size() - end;
  s->erase(end);
  return static_cast<int>(removed);
}

void TrimRunsInString(std::string* s, StringPiece remove) {
  if (remove.empty()) return;
  // Both are taken before *s changes, so remove may view *s itself.
  const strings::CharSet set(remove);
  // This byte belongs to the set, and the loop relies on that: once it is written, the p[w - 1]
  // test recognises it and drops the rest of the run. With " ," as the set, " a, ,b " becomes "a
  // b".
  const char replacement = remove[0];
  size_t end = s->size();
  while (end > 0 && set.Test((*s)[end - 1])) --end;
  size_t begin = 0;
  while (begin < end && set.Test((*s)[begin])) ++begin;
  // Everything was in the set. Leaving here also guarantees that the loop below starts on a kept
  // byte.
  if (begin == end) {
    s->clear();
    return;
  }
  char* p = &(*s)[0];
  size_t w = 0;
  for (size_t r = begin; r < end; ++r) {
    if (!set.Test(p[r])) {
      p[w++] = p[r];
    } else if (!set.Test(p[w - 1])) {
      // The first byte of an inner run (w > 0: p[begin] lies outside the
      // set); the rest of the run is dropped.
      p[w++] = replacement;
    }
  }
  s->resize(w);
}

bool OnlyWhitespace(StringPiece s) {
  // An empty view has no byte to fail the test, so the answer for it is true.
  for (int32_t i = 0; i < s.size(); ++i) {
    if (!IsSpace(s[i])) return false;
  }
  return true;
}

const char* ScanForFirstWord(const char* s, const char** end) {
  if (end == nullptr) {
    logging::LogMessage(kUtilFile, __LINE__, logging::FATAL).stream()
        << "Check failed: end_ptr != NULL. " << ": precondition violated";
    return nullptr;
  }
  if (s == nullptr) return nullptr;
  while (IsSpace(*s)) ++s;
  // Text without a word gives null and leaves *end as it was, so callers should test the result
  // before using *end.
  if (*s == 0) return nullptr;
  const char* e = s;
  while (*e != 0 && !IsSpace(*e)) ++e;
  *end = e;
  return s;
}

// ---------------------------------------------------------------------------
// Brackets and markup.

void StripBrackets(char left, char right, std::string* s) {
  const size_t first = s->find(left);
  if (first == std::string::npos) return;
  std::string out(*s, 0, first);
  size_t pos = first;
  for (;;) {
    const size_t l = s->find(left, pos);
    if (l == std::string::npos) break;
    // The first right after this left closes it, with no nesting: "a{b{c}d}e" with braces becomes
    // "ad}e". Searching from l + 1 also lets left and right be the same character.
    const size_t r = s->find(right, l + 1);
    // An unclosed left is kept, along with all that follows it, by the append after the loop.
    if (r == std::string::npos) break;
    out.append(*s, pos, l - pos);
    pos = r + 1;
  }
  out.append(*s, pos, std::string::npos);
  s->swap(out);
}

void StripCurlyBraces(std::string* s) { StripBrackets('{', '}', s); }

void StripMarkupTags(std::string* s) {
  const size_t first = s->find('<');
  if (first == std::string::npos) return;
  std::string out(*s, 0, first);
  size_t pos = first;
  for (;;) {
    const size_t lt = s->find('<', pos);
    if (lt == std::string::npos) {
      out.append(*s, pos, std::string::npos);
      break;
    }
    // Text between tags is copied before the closing '>' is looked for, so an unclosed tag loses
    // only itself and what follows: "a<b>c<d" becomes "ac".
    out.append(*s, pos, lt - pos);
    const size_t gt = s->find('>', lt + 1);
    if (gt == std::string::npos) break;  // cut at the unclosed '<'
    pos = gt + 1;
  }
  s->swap(out);
}

std::string OutputWithMarkupTagsStripped(const std::string& s) {
  std::string copy(s);
  StripMarkupTags(&copy);
  return copy;
}
