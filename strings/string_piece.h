// StringPiece: a non-owning view of a run of bytes (pointer and length).
//
// The view never allocates and never owns; the viewed bytes must outlive it.
// Positions and lengths are 32-bit: lengths are signed and never negative in a
// valid view, positions are passed as unsigned values, and the searches
// return a signed position in which -1 (the bits of npos) means "not found".
// Bytes compare as unsigned values 0..255 everywhere.
//
// The byte-range functions below search memory that need not be
// NUL-terminated.

#ifndef STRINGS_STRING_PIECE_H_
#define STRINGS_STRING_PIECE_H_

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <iosfwd>
#include <string>

#include "strings/ascii_ctype.h"

namespace strings {
// True when the n bytes at a and b are equal.
bool memeq(const char* a, const char* b, size_t n);
}  // namespace strings

class StringPiece {
 public:
  typedef uint32_t size_type;
  typedef const char* const_iterator;
  static constexpr size_type npos = 0xFFFFFFFFu;

  StringPiece() : ptr_(nullptr), length_(0) {}
  StringPiece(const char* str)  // NOLINT: implicit by design
      : ptr_(str), length_(str == nullptr ? 0 : ClampLength(strlen(str))) {}
  StringPiece(const std::string& str)  // NOLINT: implicit by design
      : ptr_(str.data()), length_(ClampLength(str.size())) {}
  // A negative len gives an empty view.
  StringPiece(const char* offset, int32_t len)
      : ptr_(offset), length_(len < 0 ? 0 : len) {}
  // The view from pos to the end; the caller keeps 0 <= pos <= length. A pos
  // outside that range is taken as the nearest end, so the view never reaches
  // outside x.
  StringPiece(StringPiece x, int32_t pos);
  // From pos, at most len bytes (none for a negative len); pos as above.
  StringPiece(StringPiece x, int32_t pos, int32_t len);

  const char* data() const { return ptr_; }
  int32_t size() const { return length_; }
  int32_t length() const { return length_; }
  bool empty() const { return length_ == 0; }

  void clear() {
    ptr_ = nullptr;
    length_ = 0;
  }
  void set(const char* data, int32_t len) {
    ptr_ = data;
    length_ = len < 0 ? 0 : len;
  }
  void set(const char* str) {
    ptr_ = str;
    length_ = str == nullptr ? 0 : ClampLength(strlen(str));
  }

  char operator[](int32_t i) const { return ptr_[i]; }
  const_iterator begin() const { return ptr_; }
  const_iterator end() const { return ptr_ + length_; }

  // n must lie in 0..length; outside it is taken as the nearest end.
  void remove_prefix(int32_t n) {
    n = ClampCount(n);
    ptr_ += n;
    length_ -= n;
  }
  void remove_suffix(int32_t n) { length_ -= ClampCount(n); }

  // Drops prefix from the front and returns true when the view starts with it.
  bool Consume(StringPiece prefix);
  // Drops suffix from the end and returns true when the view ends with it.
  bool ConsumeFromEnd(StringPiece suffix);

  bool starts_with(StringPiece x) const {
    return length_ >= x.length_ && strings::memeq(ptr_, x.ptr_, x.length_);
  }
  bool ends_with(StringPiece x) const {
    return length_ >= x.length_ &&
           strings::memeq(ptr_ + (length_ - x.length_), x.ptr_, x.length_);
  }

  // Byte-wise three-way comparison, as memcmp then length.
  int compare(StringPiece x) const;

  std::string as_string() const { return ToString(); }
  std::string ToString() const {
    return length_ == 0 ? std::string() : std::string(ptr_, length_);
  }
  explicit operator std::string() const { return ToString(); }

  // Replaces target's contents with the view's bytes.
  void CopyToString(std::string* target) const;
  // Appends the view's bytes to target.
  void AppendToString(std::string* target) const;

  // Copies min(n, length - pos) bytes from pos into buf and returns that
  // count; pos <= length (a pos beyond the length copies nothing).
  size_type copy(char* buf, size_type n, size_type pos = 0) const;

  bool contains(StringPiece s) const;

  int32_t find(StringPiece s, size_type pos = 0) const;
  int32_t find(char c, size_type pos = 0) const;
  int32_t rfind(StringPiece s, size_type pos = npos) const;
  int32_t rfind(char c, size_type pos = npos) const;

  int32_t find_first_of(StringPiece s, size_type pos = 0) const;
  int32_t find_first_of(char c, size_type pos = 0) const { return find(c, pos); }
  int32_t find_first_not_of(StringPiece s, size_type pos = 0) const;
  int32_t find_first_not_of(char c, size_type pos = 0) const;
  int32_t find_last_of(StringPiece s, size_type pos = npos) const;
  int32_t find_last_of(char c, size_type pos = npos) const {
    return rfind(c, pos);
  }
  int32_t find_last_not_of(StringPiece s, size_type pos = npos) const;
  int32_t find_last_not_of(char c, size_type pos = npos) const;

  // pos is clamped to the length; the result has min(n, remaining) bytes.
  StringPiece substr(size_type pos, size_type n = npos) const;

  // Logs "size too big: <size> details: <details>" at FATAL. Offered for
  // constructors that meet a size beyond the signed 32-bit range.
  static void LogFatalSizeTooBig(size_t size, const char* details);

 private:
  // Lengths beyond the signed 32-bit range are cut to its maximum.
  static int32_t ClampLength(size_t n) {
    return n > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int32_t>(n);
  }
  // n cut to 0..length_.
  int32_t ClampCount(int32_t n) const {
    return n < 0 ? 0 : (n > length_ ? length_ : n);
  }

  const char* ptr_;  // may be null when length_ is 0
  int32_t length_;   // never negative in a valid view
};

inline bool operator==(StringPiece x, StringPiece y) {
  return x.size() == y.size() && strings::memeq(x.data(), y.data(), x.size());
}
inline bool operator!=(StringPiece x, StringPiece y) { return !(x == y); }
inline bool operator<(StringPiece x, StringPiece y) { return x.compare(y) < 0; }
inline bool operator>(StringPiece x, StringPiece y) { return y < x; }
inline bool operator<=(StringPiece x, StringPiece y) { return !(y < x); }
inline bool operator>=(StringPiece x, StringPiece y) { return !(x < y); }

// Writes the view's bytes as they are.
std::ostream& operator<<(std::ostream& o, StringPiece piece);

// ---------------------------------------------------------------------------
// Byte-range functions.

// First occurrence of needle in haystack, or null. An empty needle matches at
// the haystack's start.
const char* memmatch(const char* haystack, size_t haystack_len,
                     const char* needle, size_t needle_len);

// The same by a byte-by-byte scan; case_sensitive=false maps both sides
// through kAsciiToLower.
template <bool case_sensitive>
const char* int_memmatch(const char* haystack, size_t haystack_len,
                         const char* needle, size_t needle_len) {
  if (needle_len == 0) return haystack;
  if (haystack_len < needle_len) return nullptr;
  const unsigned char* h = reinterpret_cast<const unsigned char*>(haystack);
  const unsigned char* n = reinterpret_cast<const unsigned char*>(needle);
  const size_t last_start = haystack_len - needle_len;
  for (size_t start = 0; start <= last_start; ++start) {
    size_t i = 0;
    while (i < needle_len &&
           (case_sensitive ? h[start + i] == n[i]
                           : kAsciiToLower[h[start + i]] == kAsciiToLower[n[i]])) {
      ++i;
    }
    if (i == needle_len) return haystack + start;
  }
  return nullptr;
}

// Last of the n bytes equal to c, or null. (Takes char pointers, so it does
// not collide with the C library's void-pointer overloads.)
const char* memrchr(const char* s, int c, size_t n);
// Length of the longest prefix of the n bytes made of bytes of accept.
size_t memspn(const char* s, size_t n, const char* accept);
// Length of the longest prefix made of bytes not in reject.
size_t memcspn(const char* s, size_t n, const char* reject);
// First byte that occurs in accept, or null.
const char* mempbrk(const char* s, size_t n, const char* accept);
// Compares n bytes ignoring ASCII case; the difference of the first differing
// pair of lowered bytes, or 0.
int memcasecmp(const char* a, const char* b, size_t n);
// A malloc'ed copy of the n bytes, or null when the heap is exhausted. The
// caller frees it.
char* memdup(const char* s, size_t n);

#endif  // STRINGS_STRING_PIECE_H_
