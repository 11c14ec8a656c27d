/*
 * Implements comparison, copying, slicing and search in both directions over borrowed bytes,
 * together with raw-range helpers. Substring search goes through memmatch, one-byte search through
 * memchr or a plain loop, and search for a set of two or more bytes builds a ByteSet on the stack
 * and probes it once per byte visited. Positions arrive unsigned with npos as the largest value,
 * so the methods that take one bound it against the length before reading. An empty view may hold
 * a null pointer, which is why the view's methods handle zero lengths ahead of their memcmp and
 * memcpy calls.
 */
#include "strings/string_piece.h"

#include <stdlib.h>

#include <algorithm>
#include <ostream>

#include "i18n/input/engine/stubs/norvex3/base/logging.h"

namespace {

typedef StringPiece::size_type size_type;

// Flags the bytes of a set of two or more bytes.
struct ByteSet {
  explicit ByteSet(StringPiece s) {
    memset(member, 0, sizeof(member));
    for (int32_t i = 0; i < s.size(); ++i) {
      // The cast keeps the index in 0..255; where char is signed, a byte such as 0xE9 would
      // otherwise index below the array.
      member[static_cast<unsigned char>(s[i])] = true;
    }
  }
  bool contains(char c) const { return member[static_cast<unsigned char>(c)]; }
  bool member[256];
};

// min(pos, length - 1) for a non-empty view.
inline size_type LastStart(int32_t length, size_type pos) {
  // The length must be at least 1: for 0 the cast would turn -1 into 0xFFFFFFFF and pos would come
  // back unbounded. For length 3, npos gives 2 and a pos of 1 stays 1.
  return std::min(pos, static_cast<size_type>(length - 1));
}

}  // namespace

StringPiece::StringPiece(StringPiece x, int32_t pos) : StringPiece(x) {
  remove_prefix(pos);
}

StringPiece::StringPiece(StringPiece x, int32_t pos, int32_t len)
    : StringPiece(x) {
  remove_prefix(pos);
  // By now length_ is what remains after pos, so "hello" with pos 2 and len 10 gives min(10, 3) =
  // 3. The outer max turns a negative len into 0.
  length_ = std::max(0, std::min(len, length_));
}

bool StringPiece::Consume(StringPiece prefix) {
  if (!starts_with(prefix)) return false;
  remove_prefix(prefix.length_);
  return true;
}

bool StringPiece::ConsumeFromEnd(StringPiece suffix) {
  if (!ends_with(suffix)) return false;
  remove_suffix(suffix.length_);
  return true;
}

int StringPiece::compare(StringPiece x) const {
  const int32_t common = std::min(length_, x.length_);
  // With nothing in common memcmp is skipped, since either pointer may be null; the lengths below
  // then decide.
  const int r = common == 0 ? 0 : memcmp(ptr_, x.ptr_, common);
  if (r != 0) return r;
  if (length_ < x.length_) return -1;
  if (length_ > x.length_) return 1;
  return 0;
}

void StringPiece::CopyToString(std::string* target) const {
  if (length_ == 0) {
    target->clear();
  } else {
    target->assign(ptr_, length_);
  }
}

void StringPiece::AppendToString(std::string* target) const {
  if (length_ != 0) target->append(ptr_, length_);
}

size_type StringPiece::copy(char* buf, size_type n, size_type pos) const {
  // Tested before the subtraction, which is unsigned and would wrap to a huge count for a pos
  // beyond the length.
  if (pos > static_cast<size_type>(length_)) return 0;
  size_type ret = std::min(static_cast<size_type>(length_) - pos, n);
  if (ret != 0) memcpy(buf, ptr_ + pos, ret);
  return ret;
}

bool StringPiece::contains(StringPiece s) const { return find(s, 0) != -1; }

int32_t StringPiece::find(StringPiece s, size_type pos) const {
  // A null view cannot go through memmatch: an empty needle returns the haystack pointer, here
  // null, and that would read as "not found" instead of 0.
  if (length_ <= 0) return (pos == 0 && s.length_ == 0) ? 0 : -1;
  // A pos equal to the length passes, because an empty s still matches there: "abc" gives 3 at pos
  // 3 and -1 at pos 4.
  if (pos > static_cast<size_type>(length_)) return -1;
  const char* result =
      memmatch(ptr_ + pos, length_ - pos, s.ptr_, s.length_);
  return result == nullptr ? -1 : static_cast<int32_t>(result - ptr_);
}

int32_t StringPiece::find(char c, size_type pos) const {
  if (length_ <= 0 || pos >= static_cast<size_type>(length_)) return -1;
  const void* result = memchr(ptr_ + pos, c, length_ - pos);
  return result == nullptr
             ? -1
             : static_cast<int32_t>(static_cast<const char*>(result) - ptr_);
}

int32_t StringPiece::rfind(StringPiece s, size_type pos) const {
  if (length_ < s.length_) return -1;
  if (s.length_ == 0) {
    return static_cast<int32_t>(std::min(static_cast<size_type>(length_), pos));
  }
  // The last start at which all of s still lies inside [ptr_, last).
  const size_type max_start = static_cast<size_type>(length_ - s.length_);
  // pos limits where a match may start, not where it ends. For "abcabc", "bc" and pos 3, max_start
  // is 4 and last is ptr_ + 5, so the match at 4 is cut off and 1 is found.
  const char* last = ptr_ + std::min(pos, max_start) + s.length_;
  const char* result = std::find_end(ptr_, last, s.ptr_, s.ptr_ + s.length_);
  // std::find_end returns last when there is no match; s is not empty here, so a real match can't
  // start at last.
  return result != last ? static_cast<int32_t>(result - ptr_) : -1;
}

int32_t StringPiece::rfind(char c, size_type pos) const {
  if (length_ <= 0) return -1;
  // The signed 64-bit index can hold any size_type value and still reach -1, which ends the loop
  // after byte 0 is tested.
  for (int64_t i = LastStart(length_, pos); i >= 0; --i) {
    if (ptr_[i] == c) return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t StringPiece::find_first_of(StringPiece s, size_type pos) const {
  if (length_ <= 0 || s.length_ <= 0) return -1;
  // One byte needs no table, so the 256 flags are neither cleared nor filled.
  if (s.length_ == 1) return find(s.ptr_[0], pos);
  ByteSet set(s);
  for (size_type i = pos; i < static_cast<size_type>(length_); ++i) {
    if (set.contains(ptr_[i])) return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t StringPiece::find_first_not_of(char c, size_type pos) const {
  if (length_ <= 0) return -1;
  for (size_type i = pos; i < static_cast<size_type>(length_); ++i) {
    if (ptr_[i] != c) return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t StringPiece::find_first_not_of(StringPiece s, size_type pos) const {
  if (length_ <= 0) return -1;
  if (s.length_ <= 0) {
    // An empty set excludes nothing, so the first candidate position is the answer if a byte
    // exists there.
    return pos < static_cast<size_type>(length_) ? static_cast<int32_t>(pos)
                                                 : -1;
  }
  if (s.length_ == 1) return find_first_not_of(s.ptr_[0], pos);
  ByteSet set(s);
  for (size_type i = pos; i < static_cast<size_type>(length_); ++i) {
    if (!set.contains(ptr_[i])) return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t StringPiece::find_last_of(StringPiece s, size_type pos) const {
  if (length_ <= 0 || s.length_ <= 0) return -1;
  if (s.length_ == 1) return rfind(s.ptr_[0], pos);
  ByteSet set(s);
  for (int64_t i = LastStart(length_, pos); i >= 0; --i) {
    if (set.contains(ptr_[i])) return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t StringPiece::find_last_not_of(char c, size_type pos) const {
  if (length_ <= 0) return -1;
  for (int64_t i = LastStart(length_, pos); i >= 0; --i) {
    if (ptr_[i] != c) return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t StringPiece::find_last_not_of(StringPiece s, size_type pos) const {
  if (length_ <= 0) return -1;
  const size_type start = LastStart(length_, pos);
  if (s.length_ <= 0) return static_cast<int32_t>(start);
  if (s.length_ == 1) return find_last_not_of(s.ptr_[0], pos);
  ByteSet set(s);
  for (int64_t i = start; i >= 0; --i) {
    if (!set.contains(ptr_[i])) return static_cast<int32_t>(i);
  }
  return -1;
}

StringPiece StringPiece::substr(size_type pos, size_type n) const {
  // Clamping first keeps the next subtraction from wrapping. On "hello", pos 7 becomes 5 and the
  // result is an empty view at the end of the text, not a null one.
  if (pos > static_cast<size_type>(length_)) pos = length_;
  const size_type remaining = static_cast<size_type>(length_) - pos;
  if (n > remaining) n = remaining;
  return StringPiece(ptr_ + pos, static_cast<int32_t>(n));
}

void StringPiece::LogFatalSizeTooBig(size_t size, const char* details) {
  logging::LogMessage("./strings/stringpiece.cc", 31, logging::FATAL).stream()
      << "size too big: " << size << " details: " << details;
}

std::ostream& operator<<(std::ostream& o, StringPiece piece) {
  if (piece.size() > 0) o.write(piece.data(), piece.size());
  return o;
}

// ---------------------------------------------------------------------------

const char* memmatch(const char* haystack, size_t haystack_len,
                     const char* needle, size_t needle_len) {
  if (needle_len == 0) return haystack;
  if (haystack_len < needle_len) return nullptr;
  const char* p = haystack;
  // Positions at which a whole needle still fits.
  size_t remaining = haystack_len - needle_len + 1;
  while (remaining > 0) {
    // Only start positions with room for the whole needle are scanned, so the memcmp below stays
    // inside the haystack. For "ab" in "aab" remaining is 2; the hit at 0 fails, remaining drops
    // to 1, and the hit at 1 matches.
    const char* hit = static_cast<const char*>(memchr(p, needle[0], remaining));
    if (hit == nullptr) return nullptr;
    if (memcmp(hit, needle, needle_len) == 0) return hit;
    remaining -= static_cast<size_t>(hit - p) + 1;
    p = hit + 1;
  }
  return nullptr;
}

const char* memrchr(const char* s, int c, size_t n) {
  const unsigned char target = static_cast<unsigned char>(c);
  // i is one more than the index tested, since an unsigned index could not drop below 0 to end the
  // loop.
  for (size_t i = n; i > 0; --i) {
    if (static_cast<unsigned char>(s[i - 1]) == target) return s + i - 1;
  }
  return nullptr;
}

size_t memspn(const char* s, size_t n, const char* accept) {
  size_t i = 0;
  while (i < n && s[i] != '\0' && strchr(accept, s[i]) != nullptr) ++i;
  return i;
}

size_t memcspn(const char* s, size_t n, const char* reject) {
  size_t i = 0;
  // A NUL byte of the range is never in the NUL-terminated set.
  while (i < n && (s[i] == '\0' || strchr(reject, s[i]) == nullptr)) ++i;
  return i;
}

const char* mempbrk(const char* s, size_t n, const char* accept) {
  for (size_t i = 0; i < n; ++i) {
    // strchr also finds the terminator of accept, so without the NUL test a zero byte would count
    // as a member.
    if (s[i] != '\0' && strchr(accept, s[i]) != nullptr) return s + i;
  }
  return nullptr;
}

int memcasecmp(const char* a, const char* b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const int ca = static_cast<unsigned char>(
        kAsciiToLower[static_cast<unsigned char>(a[i])]);
    const int cb = static_cast<unsigned char>(
        kAsciiToLower[static_cast<unsigned char>(b[i])]);
    // Both values were taken through unsigned char, so the sign of the result does not depend on
    // whether char is signed.
    if (ca != cb) return ca - cb;
  }
  return 0;
}

char* memdup(const char* s, size_t n) {
  // At least one byte is requested, because malloc(0) may return null and the caller would take
  // that for an exhausted heap.
  char* copy = static_cast<char*>(malloc(n == 0 ? 1 : n));
  if (copy == nullptr) return nullptr;
  if (n != 0) memcpy(copy, s, n);
  return copy;
}

namespace strings {

namespace {
inline uint32_t Word32(const char* p) {
  uint32_t w;
  // memcpy reads the word from any address, with no alignment demanded of the caller.
  memcpy(&w, p, sizeof(w));
  return w;
}
inline bool Equal8(const char* a, const char* b) {
  return Word32(a) == Word32(b) && Word32(a + 4) == Word32(b + 4);
}
}  // namespace

bool memeq(const char* a, const char* b, size_t n) {
  if (n < 8) return n == 0 || memcmp(a, b, n) == 0;
  // The second pair covers the last 8 bytes and may overlap the first; for n = 13 the two cover
  // 0..7 and 5..12, which is everything. Both need n >= 8.
  if (!Equal8(a, b) || !Equal8(a + n - 8, b + n - 8)) return false;
  const size_t m = n & ~static_cast<size_t>(7);
  if (m >= 80) return memcmp(a, b, m) == 0;
  // Bytes 0..7 are already compared, so when m is an odd multiple of 8 the loop starts at 8 and
  // runs in whole steps of 16. For n = 27, m is 24 and i = 8 covers 8..23; bytes 24..26 fell under
  // the tail check.
  const size_t skip = n & 8;
  for (size_t i = skip; i + 16 <= m; i += 16) {
    if (!Equal8(a + i, b + i) || !Equal8(a + i + 8, b + i + 8)) return false;
  }
  return true;
}

}  // namespace strings
