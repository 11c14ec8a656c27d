// String utilities for searching, insertion, tokens, copies, line input, a
// fixed-format date and the ordering of byte-ordered keys.

#include "strings/util.h"

#include <stdarg.h>
#include <string.h>

#include <algorithm>

#include "i18n/input/engine/stubs/norvex3/base/logging.h"
#include "strings/ascii_ctype.h"
#include "strings/numbers.h"

namespace {

// A plain char may be signed, so 0xFF could read as -1. Going through unsigned char gives 0..255,
// which the table index, the 0xFF tests and the increments below need.
inline unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

inline bool IsAlnum(char c) { return ascii_isalnum(Byte(c)); }

inline char Lower(char c) { return kAsciiToLower[Byte(c)]; }

inline bool IsIdentifierStart(char c) {
  return ascii_isalpha(Byte(c)) || c == '_';
}

inline bool IsIdentifierByte(char c) { return IsAlnum(c) || c == '_'; }

}  // namespace

// ---------------------------------------------------------------------------
// Searching.

const char* strnstr(const char* s, const char* find, size_t n) {
  if (s == nullptr || find == nullptr) return nullptr;
  // The text ends at its NUL or after n bytes, whichever comes first, so no
  // match crosses a NUL and nothing beyond the terminator is read.
  return memmatch(s, strnlen(s, n), find, strlen(find));
}

const char* gstrcasestr(const char* s, const char* find) {
  if (s == nullptr || find == nullptr) return nullptr;
  return int_memmatch<false>(s, strlen(s), find, strlen(find));
}

const char* gstrncasestr(const char* s, const char* find, size_t n) {
  if (s == nullptr || find == nullptr) return nullptr;
  return int_memmatch<false>(s, strnlen(s, n), find, strlen(find));
}

char* gstrncasestr(char* s, const char* find, size_t n) {
  // The cast on s picks the const overload; without it this function would call itself. Dropping
  // const from the result is possible because s came in writable.
  return const_cast<char*>(gstrncasestr(static_cast<const char*>(s), find, n));
}

const char* gstrncasestr_split(const char* s, const char* prefix,
                               char separator, const char* suffix, size_t n) {
  if (s == nullptr) return nullptr;
  const size_t prefix_len = prefix == nullptr ? 0 : strlen(prefix);
  const size_t suffix_len = suffix == nullptr ? 0 : strlen(suffix);
  // The subtraction runs only once prefix_len is known to be below n, so it cannot wrap. For a=b
  // with n = 2 and one byte on either side, 1 >= 2 - 1 holds and the answer is null.
  if (prefix_len >= n || suffix_len >= n - prefix_len) return nullptr;
  // prefix_len + 1 + suffix_len <= n without wrapping.
  const size_t pattern_len = prefix_len + 1 + suffix_len;
  const size_t text_len = strnlen(s, n);
  if (text_len < pattern_len) return nullptr;
  // Each i leaves room for the whole pattern, so the reads below stay inside the text. In xx a=b,
  // the parts A, = and B take 3 bytes and match at i = 3.
  for (size_t i = 0; i + pattern_len <= text_len; ++i) {
    if (s[i + prefix_len] == separator &&
        memcasecmp(s + i, prefix, prefix_len) == 0 &&
        memcasecmp(s + i + prefix_len + 1, suffix, suffix_len) == 0) {
      return s + i;
    }
  }
  return nullptr;
}

const char* strcasestr_alnum(const char* s, const char* find) {
  if (s == nullptr || find == nullptr) return nullptr;
  const char* f = find;
  while (*f != '\0' && !IsAlnum(*f)) ++f;
  if (*f == '\0') return s;
  for (const char* start = s; *start != '\0'; ++start) {
    // Without this, a start on a separator would be carried on to the next alphanumeric, and the
    // separator's address would be returned.
    if (!IsAlnum(*start)) continue;
    const char* p = start;
    const char* q = f;
    while (true) {
      while (*q != '\0' && !IsAlnum(*q)) ++q;
      if (*q == '\0') return start;  // every alphanumeric of find matched
      while (*p != '\0' && !IsAlnum(*p)) ++p;
      // s ran out: no later start has more alphanumerics left to match.
      if (*p == '\0') return nullptr;
      if (Lower(*p) != Lower(*q)) break;
      ++p;
      ++q;
    }
  }
  return nullptr;
}

const char* strstr_delimited(const char* s, const char* find, char delim) {
  if (s == nullptr || find == nullptr) return nullptr;
  const size_t find_len = strlen(find);
  // Otherwise an empty find would match only at an empty field, since field[0] would have to be
  // delim or the NUL.
  if (find_len == 0) return s;
  const char* field = s;
  while (true) {
    // strncmp stops at the first difference or NUL, so field[find_len] is
    // read only when find_len non-NUL bytes matched.
    if (strncmp(field, find, find_len) == 0 &&
        (field[find_len] == delim || field[find_len] == '\0')) {
      return field;
    }
    // For a NUL delim strchr would find the terminator, and next + 1 would lie beyond the text.
    if (delim == '\0') return nullptr;  // the text is one field
    const char* next = strchr(field, delim);
    if (next == nullptr) return nullptr;
    field = next + 1;
  }
}

const char* strchrnth(const char* s, const char& c, int n) {
  if (s == nullptr) return nullptr;
  if (n <= 0) return s;
  // strchr finds the terminator too, so looking for a second NUL in the loop would step past the
  // end.
  if (c == '\0') return n == 1 ? s + strlen(s) : nullptr;
  const char* p = s;
  for (int i = 0; i < n; ++i) {
    p = strchr(p, c);
    if (p == nullptr) return nullptr;
    if (i + 1 < n) ++p;
  }
  return p;
}

const char* AdjustedLastPos(const char* s, char c, int n) {
  if (s == nullptr) return nullptr;
  // For n <= 0 strchrnth answers s itself, which need not hold c, so it is asked only for a
  // positive n.
  const char* nth = n > 0 ? strchrnth(s, c, n) : nullptr;
  return nth != nullptr ? nth : strrchr(s, c);
}

int32_t FindNth(StringPiece s, char c, int n) {
  if (n <= 0) return -1;
  // Starting from -1 puts the first search at 0; each later one begins just after the previous
  // hit.
  int32_t pos = -1;
  for (int i = 0; i < n; ++i) {
    pos = s.find(c, static_cast<StringPiece::size_type>(pos + 1));
    if (pos == -1) return -1;
  }
  return pos;
}

int32_t ReverseFindNth(StringPiece s, char c, int n) {
  if (n <= 0) return -1;
  // One past the last byte, so the first rfind starts on the last one. In a.b.c.d (7 bytes) with n
  // = 2 it finds 5 from 6, then 3 from 4.
  int32_t pos = s.size();
  for (int i = 0; i < n; ++i) {
    // Nothing lies to the left of 0, and pos - 1 would be -1, the value that stands for npos and
    // not for a position.
    if (pos == 0) return -1;
    pos = s.rfind(c, static_cast<StringPiece::size_type>(pos - 1));
    if (pos == -1) return -1;
  }
  return pos;
}

namespace strings {

StringPiece FindEol(StringPiece s) {
  for (int32_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\n') return StringPiece(s.data() + i, 1);
    if (s[i] == '\r') {
      const bool crlf = i + 1 < s.size() && s[i + 1] == '\n';
      return StringPiece(s.data() + i, crlf ? 2 : 1);
    }
  }
  return StringPiece(s.data() + s.size(), 0);
}

}  // namespace strings

int CountSubstring(StringPiece text, StringPiece substring) {
  CHECK_GT(substring.length(), 0);
  // The failed check only logs, so this return is what keeps an empty substring out of the loop.
  if (substring.empty()) return 0;
  int count = 0;
  int32_t pos = text.find(substring, 0);
  while (pos != -1) {
    ++count;
    // Moving on by one byte, not by the length of substring, counts overlaps: aa in aaaa is found
    // at 0, 1 and 2.
    pos = text.find(substring, static_cast<StringPiece::size_type>(pos) + 1);
  }
  return count;
}

bool IsAscii(const char* s, int len) {
  if (s == nullptr) return true;
  for (int i = 0; i < len; ++i) {
    if ((Byte(s[i]) & 0x80) != 0) return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Inserting and appending.

void UniformInsertString(std::string* s, int interval, const char* sep) {
  if (s == nullptr || sep == nullptr || interval <= 0 || s->empty()) return;
  const size_t sep_len = strlen(sep);
  if (sep_len == 0) return;
  const size_t step = static_cast<size_t>(interval);
  // The - 1 keeps sep off the very end: 6 bytes at step 2 give 5 / 2 = 2 separators, where 6 / 2
  // would give 3. It cannot wrap, as an empty s has already returned.
  const size_t count = (s->size() - 1) / step;
  if (count == 0) return;
  std::string result;
  result.reserve(s->size() + count * sep_len);
  size_t pos = 0;
  for (size_t i = 0; i < count; ++i, pos += step) {
    result.append(*s, pos, step);
    result.append(sep, sep_len);
  }
  result.append(*s, pos, std::string::npos);
  s->swap(result);
}

void InsertString(std::string* s, const std::vector<unsigned>& indices,
                  const char* sep) {
  if (s == nullptr || sep == nullptr || indices.empty()) return;
  const size_t sep_len = strlen(sep);
  if (sep_len == 0) return;
  std::string result;
  result.reserve(s->size() + indices.size() * sep_len);
  size_t prev = 0;
  for (unsigned index : indices) {
    // Keeps positions inside the string and in order, whatever the caller
    // passed.
    const size_t at = std::max(prev, std::min<size_t>(index, s->size()));
    // at is never below prev, so the length cannot wrap. Indices {3, 1} on abcd both give 3, and
    // the result is abc--d.
    result.append(*s, prev, at - prev);
    result.append(sep, sep_len);
    prev = at;
  }
  result.append(*s, prev, std::string::npos);
  s->swap(result);
}

void FastStringAppend(std::string* s, const char* data, int len) {
  if (s == nullptr || data == nullptr || len <= 0) return;
  const size_t old_size = s->size();
  s->resize(old_size + static_cast<size_t>(len));
  memcpy(&(*s)[old_size], data, static_cast<size_t>(len));
}

// ---------------------------------------------------------------------------
// Tokens, copies, input and output.

char* gstrsep(char** sp, const char* delims) {
  if (sp == nullptr || *sp == nullptr) return nullptr;
  char* token = *sp;
  char* end =
      token + (delims == nullptr ? strlen(token) : strcspn(token, delims));
  // Null in *sp means used up, an empty rest does not: after x, the next call still returns an
  // empty token.
  if (*end == '\0') {
    *sp = nullptr;
  } else {
    *end = '\0';
    *sp = end + 1;
  }
  return token;
}

const char* AdvanceIdentifier(const char* s) {
  if (s == nullptr || !IsIdentifierStart(*s)) return nullptr;
  ++s;
  while (IsIdentifierByte(*s)) ++s;
  return s;
}

bool IsIdentifier(const char* s) {
  const char* end = AdvanceIdentifier(s);
  return end != nullptr && *end == '\0';
}

namespace {

char* DupWithNew(const char* s, size_t n) {
  // Copies up to the first NUL within n bytes and zero-fills the rest.
  char* result = new char[n + 1];
  const size_t len = strnlen(s, n);
  memcpy(result, s, len);
  // len is at most n, so at least one byte is cleared and the array ends in a NUL. For hi with n =
  // 5, 2 bytes are copied and 4 cleared.
  memset(result + len, 0, n + 1 - len);
  return result;
}

}  // namespace

char* strndup_with_new(const char* s, int n) {
  if (s == nullptr || n < 0) return nullptr;
  return DupWithNew(s, static_cast<size_t>(n));
}

char* strdup_with_new(const char* s) {
  if (s == nullptr) return nullptr;
  return DupWithNew(s, strlen(s));
}

int SafeSnprintf(char* buf, size_t size, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  const int n = vsnprintf(buf, size, fmt, ap);
  va_end(ap);
  // vsnprintf returns the length the full text needs without its NUL, so n == size is already cut.
  // An empty output also gives 0.
  if (n < 0 || static_cast<size_t>(n) >= size) return 0;
  return n;
}

bool GetlineFromStdioFile(FILE* f, std::string* line, char delim) {
  line->clear();
  if (f == nullptr) return false;
  while (true) {
    // Kept as an int, so that EOF stays distinct from the byte 0xFF.
    const int c = getc(f);
    // A last line without delim arrives together with false, so a reading loop has to look at line
    // once more afterwards.
    if (c == EOF) return false;
    if (static_cast<char>(c) == delim) return true;
    line->push_back(static_cast<char>(c));
  }
}

namespace {

const char kWeekdayNames[7][4] = {"Sun", "Mon", "Tue", "Wed",
                                  "Thu", "Fri", "Sat"};
const char kMonthNames[12][4] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The three-letter name of index, or "Xxx" outside [0, count).
const char* NameOf(const char (*names)[4], int count, int index) {
  return index >= 0 && index < count ? names[index] : "Xxx";
}

// Writes the last digits of value (0 <= value) as width decimal digits.
char* PutDigits(char* p, unsigned value, int width) {
  // Filling from the right gives leading zeros: 7 at width 2 becomes 07.
  for (int i = width - 1; i >= 0; --i) {
    p[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  return p + width;
}

// Two digits of a field that gmtime_r keeps within 0..99.
inline unsigned TwoDigitField(int v) {
  return v < 0 ? 0u : static_cast<unsigned>(v) % 100u;
}

}  // namespace

char* FastTimeToBuffer(time_t t, char* buf) {
  if (t == 0) t = time(nullptr);
  struct tm tm;
  // gmtime_r fails when the year does not fit tm_year; the fields of tm are then not read.
  const bool ok = gmtime_r(&t, &tm) != nullptr;
  // Taken unsigned, a year before 0 is beyond 9999 too.
  const unsigned year = ok ? static_cast<unsigned>(tm.tm_year) + 1900u : 0u;
  if (!ok || year > 9999) {
    // 8 bytes, up to 20 characters for the lowest 64-bit value and a NUL make 29, within
    // kFastTimeToBufferSize.
    memcpy(buf, "Invalid:", 8);
    FastInt64ToBufferLeft(static_cast<int64_t>(t), buf + 8);
    return buf;
  }
  char* p = buf;
  // From here the fields take 25 bytes; the zone suffix with its NUL brings the total to exactly
  // 30. Copying 3 bytes leaves the NUL of the name behind.
  memcpy(p, NameOf(kWeekdayNames, 7, tm.tm_wday), 3);
  p += 3;
  *p++ = ',';
  *p++ = ' ';
  p = PutDigits(p, TwoDigitField(tm.tm_mday), 2);
  *p++ = ' ';
  memcpy(p, NameOf(kMonthNames, 12, tm.tm_mon), 3);
  p += 3;
  *p++ = ' ';
  p = PutDigits(p, year, 4);
  *p++ = ' ';
  p = PutDigits(p, TwoDigitField(tm.tm_hour), 2);
  *p++ = ':';
  p = PutDigits(p, TwoDigitField(tm.tm_min), 2);
  *p++ = ':';
  p = PutDigits(p, TwoDigitField(tm.tm_sec), 2);
  memcpy(p, " GMT", 5);  // with the NUL
  return buf;
}

// ---------------------------------------------------------------------------
// Ordering.

std::string PrefixSuccessor(StringPiece prefix) {
  std::string limit = prefix.ToString();
  // ab\xFF loses its last byte and becomes ac; \xFF\xFF loses both bytes and ends the loop empty.
  while (!limit.empty()) {
    const size_t last = limit.size() - 1;
    if (Byte(limit[last]) == 0xFF) {
      limit.resize(last);
    } else {
      limit[last] = static_cast<char>(Byte(limit[last]) + 1);
      break;
    }
  }
  return limit;
}

std::string ImmediateSuccessor(StringPiece s) {
  std::string result;
  result.reserve(static_cast<size_t>(s.size()) + 1);
  s.AppendToString(&result);
  // A string above s either extends s or is greater at an earlier byte, and no extension sorts
  // below the one by a single NUL.
  result.push_back('\0');
  return result;
}

void FindShortestSeparator(StringPiece start, StringPiece limit,
                           std::string* sep) {
  const int32_t common = std::min(start.size(), limit.size());
  int32_t i = 0;
  while (i < common && start[i] == limit[i]) ++i;
  // 0xFF has no higher byte to move to. When the differing byte is start's last, the candidate
  // would be as long as start and save nothing. abcd and abzz differ at i = 2, giving abd.
  if (i < common && Byte(start[i]) != 0xFF && i + 1 < start.size()) {
    std::string candidate(start.data(), static_cast<size_t>(i));
    candidate.push_back(static_cast<char>(Byte(start[i]) + 1));
    // The raised byte may reach limit's own: for start ab\xFFx and limit ac the candidate is ac,
    // which is not below limit. This also refuses candidates when start sorts above limit.
    if (StringPiece(candidate) < limit) {
      sep->swap(candidate);
      return;
    }
  }
  start.CopyToString(sep);
}
