// UnicodeText: owned or aliased UTF-8 bytes, kept interchange-valid by the
// checked operations, iterated by code point.

#include "util/utf8/internal/unicode_text.h"

#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <limits>
#include <new>

#include "base/string_printf.h"
#include "i18n/input/engine/stubs/norvex3/base/logging.h"
#include "strings/utf8_codec.h"
#include "util/utf8/internal/unilib.h"

namespace {

// The source file named by this unit's log lines.
const char kLogFile[] = "./util/utf8/internal/unicodetext.cc";

// The mask keeps the top two bits, so 0x80 to 0xBF match; ASCII bytes and lead bytes such as 0xC3
// (top bits 11) do not.
inline bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Whether p lies within the n bytes at base (compared as addresses, so that
// unrelated pointers may be tested).
inline bool PointsInto(const char* p, const char* base, int n) {
  // A null base or an empty buffer contains no address, so a store without bytes never counts as
  // the source.
  if (base == nullptr || n <= 0) return false;
  const uintptr_t q = reinterpret_cast<uintptr_t>(p);
  const uintptr_t b = reinterpret_cast<uintptr_t>(base);
  // The order test comes first because the unsigned difference would wrap for q below b. The
  // address one past the end, where q - b equals n, counts as outside.
  return q >= b && q - b < static_cast<uintptr_t>(n);
}

// Code points in [p, end): the bytes that are not continuation bytes.
int CountCodepoints(const char* p, const char* end) {
  int n = 0;
  // The bool adds 0 or 1: the bytes 61 C3 A9 give 1 + 1 + 0 = 2. With p and end both null, as for
  // an empty text, the loop does not run and the count is 0.
  for (; p < end; ++p) n += !IsContinuationByte(*p);
  return n;
}

// A failed iterator-range check: one FATAL line, as the condition form with
// the trailing reason.
void LogIncompatibleIterators(int line) {
  logging::LogMessage(kLogFile, line, logging::FATAL).stream()
      << "Check failed: first <= last. "
      << " Incompatible iterators";
}

// A failed pointer comparison in the comparison form. The values are shown
// as addresses: the bytes they point to are not NUL-terminated.
void LogPointerCheck(int line, const char* names, const char* v1,
                     const char* v2) {
  // The string is allocated by the call and released below, after the message temporary that uses
  // it is gone.
  std::string* text = logging::MakeCheckOpString<const void*, const void*>(
      v1, v2, names);
  { logging::LogMessage(kLogFile, line, logging::CheckOpString(text)); }
  delete text;
}

}  // namespace

// ---------------------------------------------------------------------------
// UnicodeText::Repr

void UnicodeText::Repr::reserve(int n) {
  // An alias never takes this exit, however large it is, because callers write to data_ after
  // reserve.
  if (owned_ && capacity_ >= n) return;
  // The sum is formed in 64 bits since capacity_ * 3 can exceed an int. From capacity 20, a
  // request for 21 bytes gives max(21, 20 * 3 / 2 + 20) = 50, which leaves room for later appends.
  int64_t new_capacity =
      std::max<int64_t>(n, static_cast<int64_t>(capacity_) * 3 / 2 + 20);
  // capacity_ is an int. The clamp cannot fall below the request, because n is an int too.
  if (new_capacity > std::numeric_limits<int>::max()) {
    new_capacity = std::numeric_limits<int>::max();
  }
  // Allocation comes before any member changes, so a throwing new leaves the store as it was.
  char* buffer = new char[new_capacity];
  if (data_ != nullptr && size_ > 0) memcpy(buffer, data_, size_);
  // Only an owned buffer is freed; aliased bytes belong to someone else and stay untouched.
  if (owned_) delete[] data_;
  data_ = buffer;
  capacity_ = static_cast<int>(new_capacity);
  owned_ = true;
}

void UnicodeText::Repr::resize(int n) {
  // Zero or a negative size also gives up the buffer, so the capacity falls to 0 and does not stay
  // available for reuse.
  if (n <= 0) {
    clear();
    return;
  }
  if (!owned_ || capacity_ < n) reserve(n);
  // Growing from 6 to 8 clears bytes 6 and 7, which reserve leaves uninitialized. Shrinking skips
  // this and keeps the capacity.
  if (n > size_) memset(data_ + size_, 0, n - size_);
  size_ = n;
  owned_ = true;
}

void UnicodeText::Repr::clear() {
  if (owned_) delete[] data_;
  data_ = nullptr;
  size_ = 0;
  capacity_ = 0;
  // Null data, zero capacity and owned_ set form the empty state: delete[] on null does nothing,
  // and the next reserve of a positive size allocates.
  owned_ = true;
}

void UnicodeText::Repr::Copy(const char* data, int len) {
  if (data == nullptr || len <= 0) {
    clear();
    return;
  }
  // The test spans the capacity and not just the size, because the spare bytes belong to the same
  // allocation.
  if (owned_ && PointsInto(data, data_, capacity_)) {
    // The source is part of the own buffer, which must not be freed: move
    // the bytes to its front.
    len = std::min<int64_t>(len, data_ + capacity_ - data);
    // Source and destination may overlap, as when 20 bytes at offset 5 move to offset 0, so memcpy
    // would not do.
    memmove(data_, data, len);
    size_ = len;
    return;
  }
  size_ = 0;  // the old bytes need not be carried over
  // An alias gets a fresh buffer here and its old bytes are not freed, so data may point into the
  // bytes that were aliased.
  if (!owned_ || capacity_ < len) reserve(len);
  memcpy(data_, data, len);
  size_ = len;
}

void UnicodeText::Repr::TakeOwnershipOf(char* buffer, int size, int capacity) {
  // Without this exit the buffer would be freed and then kept as data_. The passed size and
  // capacity are ignored in this case.
  if (buffer == data_) return;
  if (owned_) delete[] data_;
  if (buffer == nullptr) size = capacity = 0;
  size = std::max(size, 0);
  data_ = buffer;
  size_ = size;
  // This keeps size_ <= capacity_ even for a capacity given too small: size 5 with capacity 0 is
  // stored as 5.
  capacity_ = std::max(capacity, size);
  owned_ = true;
}

void UnicodeText::Repr::PointTo(const char* data, int size) {
  if (data == nullptr) size = 0;
  size = std::max(size, 0);
  if (owned_ && PointsInto(data, data_, capacity_)) {
    // Aliasing bytes of the own buffer would free them: keep them owned.
    size = std::min<int64_t>(size, data_ + capacity_ - data);
    // Asking for 6 bytes at offset 3 moves them to offset 0 and leaves the store owned with its
    // capacity unchanged, so pointers into the old positions now see other bytes.
    memmove(data_, data, size);
    size_ = size;
    return;
  }
  if (owned_) delete[] data_;
  // The const is dropped only to fit the shared field. Repr's own operations write through data_
  // only when it is owned, calling reserve first for an alias.
  data_ = const_cast<char*>(data);
  size_ = size;
  capacity_ = size;
  owned_ = false;
}

void UnicodeText::Repr::append(const char* bytes, int len) {
  if (bytes == nullptr || len <= 0) return;
  // A source inside the buffer is addressed by offset: reserve may move it.
  const bool inside = PointsInto(bytes, data_, capacity_);
  int64_t offset = 0;
  if (inside) {
    offset = bytes - data_;
    // The source is cut at size_, since bytes beyond it are not text. With size 30 and offset 25,
    // a length of 10 becomes 5; a start in the spare capacity gives 0 and appends nothing.
    len = std::min<int64_t>(len, std::max<int64_t>(size_ - offset, 0));
    if (len == 0) return;
  }
  const int64_t new_size = static_cast<int64_t>(size_) + len;
  // The limit is tested on the 64-bit sum before anything changes, so a failed append leaves the
  // text intact.
  if (new_size > std::numeric_limits<int>::max()) throw std::bad_alloc();
  // This also turns an alias into an owned copy, so appending never writes into the aliased bytes.
  reserve(static_cast<int>(new_size));
  // After reserve the old pointer may be dead, so an inner source is found again by its offset. It
  // ends at or before size_, where the destination starts, so the two ranges do not overlap.
  memcpy(data_ + size_, inside ? data_ + offset : bytes, len);
  size_ = static_cast<int>(new_size);
}

std::string UnicodeText::Repr::DebugString() const {
  return StringPrintf("{Repr %p data=%p size=%d capacity=%d %s}",
                      static_cast<const void*>(this),
                      static_cast<const void*>(data_), size_, capacity_,
                      owned_ ? "Owned" : "Alias");
}

// ---------------------------------------------------------------------------
// UnicodeText::const_iterator

int UnicodeText::const_iterator::operator*() const {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(it_);
  // Reading through unsigned char keeps bytes from 0x80 up positive, which the range tests below
  // need. The lead byte alone selects the length, so the text must be valid and the iterator must
  // stand before end().
  const int b0 = p[0];
  if (b0 < 0x80) return b0;
  // C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
  if (b0 < 0xE0) return ((b0 & 0x1F) << 6) | (p[1] & 0x3F);
  if (b0 < 0xF0) {
    // E0 A4 95 gives 0 | (0x24 << 6) | 0x15 = 0x915.
    return ((b0 & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
  }
  // F0 9F 98 80 gives 0 | (0x1F << 12) | (0x18 << 6) | 0 = 0x1F600.
  return ((b0 & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) |
         (p[3] & 0x3F);
}

UnicodeText::const_iterator& UnicodeText::const_iterator::operator++() {
  // The iterator must stand on a lead byte before end(), because the byte is read to find the
  // step. The cast keeps the table index from going negative.
  it_ += kUTF8CharLength[static_cast<unsigned char>(*it_)];
  return *this;
}

UnicodeText::const_iterator UnicodeText::const_iterator::operator++(int) {
  const_iterator old = *this;
  ++*this;
  return old;
}

UnicodeText::const_iterator& UnicodeText::const_iterator::operator--() {
  // The first step is unconditional, so end() is a valid start. There is no lower bound: calling
  // this at begin() would read before the buffer.
  do {
    --it_;
  } while (IsContinuationByte(*it_));
  return *this;
}

UnicodeText::const_iterator UnicodeText::const_iterator::operator--(int) {
  const_iterator old = *this;
  --*this;
  return old;
}

int UnicodeText::const_iterator::get_utf8(char* buf) const {
  const int len = kUTF8CharLength[static_cast<unsigned char>(*it_)];
  // No terminating NUL is written; the caller must use the returned length.
  memcpy(buf, it_, len);
  return len;
}

std::string UnicodeText::const_iterator::DebugString() const {
  return StringPrintf("{iter %p}", static_cast<const void*>(it_));
}

// ---------------------------------------------------------------------------
// UnicodeText

UnicodeText::UnicodeText(const UnicodeText& src) {
  repr_.Copy(src.repr_.data_, src.repr_.size_);
}

UnicodeText::UnicodeText(const const_iterator& first,
                         const const_iterator& last) {
  if (!(first <= last)) {
    LogIncompatibleIterators(193);
    // If logging the FATAL line returns, the text stays as constructed, empty and owned.
    return;
  }
  repr_.Copy(first.it_, static_cast<int>(last.it_ - first.it_));
}

UnicodeText& UnicodeText::operator=(const UnicodeText& src) {
  return Copy(src);
}

UnicodeText& UnicodeText::Copy(const UnicodeText& src) {
  // Without the guard, an alias copied onto itself would become an owned copy.
  if (this != &src) repr_.Copy(src.repr_.data_, src.repr_.size_);
  return *this;
}

UnicodeText& UnicodeText::PointTo(const UnicodeText& src) {
  // The guard covers only the same object. A src that aliases this text's own buffer passes it and
  // is handled in Repr::PointTo.
  if (this != &src) repr_.PointTo(src.repr_.data_, src.repr_.size_);
  return *this;
}

UnicodeText& UnicodeText::PointTo(const const_iterator& first,
                                  const const_iterator& last) {
  if (!(first <= last)) {
    LogIncompatibleIterators(279);
    return *this;
  }
  repr_.PointTo(first.it_, static_cast<int>(last.it_ - first.it_));
  return *this;
}

UnicodeText& UnicodeText::append(const UnicodeText& u) {
  // u may be this same text: pointer and size are read before the buffer moves, and Repr::append
  // works out the offset.
  repr_.append(u.repr_.data_, u.repr_.size_);
  return *this;
}

UnicodeText& UnicodeText::append(const const_iterator& first,
                                 const const_iterator& last) {
  if (!(first <= last)) {
    LogIncompatibleIterators(293);
    return *this;
  }
  repr_.append(first.it_, static_cast<int>(last.it_ - first.it_));
  return *this;
}

void UnicodeText::RepairIfInvalid(int log_line) {
  // Valid text costs one scan and is not written. Past this point repr_ must be writable, so
  // callers copy or adopt the bytes first.
  if (UniLib::IsInterchangeValid(repr_.data_, repr_.size_)) return;
  logging::LogMessage(kLogFile, log_line, logging::WARNING).stream()
      << "UTF-8 buffer is not interchange-valid.";
  // Each rejected character and each undecodable byte becomes one space; the
  // output never runs ahead of the input, so the repair works in place.
  char* const data = repr_.data_;
  const int n = repr_.size_;
  int in = 0;
  int out = 0;
  while (in < n) {
    int span = UniLib::SpanInterchangeValid(data + in, n - in);
    // The clamp holds the span within 0 and the bytes left, so the indices stay in range whatever
    // the call returns.
    span = std::min(std::max(span, 0), n - in);
    // The ranges can overlap once a longer character has shrunk to one space. For 61 EF BF BE 62,
    // the final byte moves from index 4 to index 2 and the size becomes 3.
    if (out != in) memmove(data + out, data + in, span);
    in += span;
    out += span;
    if (in >= n) break;
    int rune;
    int consumed;
    // Only the decoded length matters here; the span has already ended, so the character is
    // rejected whatever rune holds. At least one byte is consumed, which keeps the loop moving and
    // out at or behind in.
    const bool genuine = isvalidcharntorune(data + in, n - in, &rune, &consumed);
    in += (genuine && consumed > 0) ? consumed : 1;
    data[out++] = ' ';
  }
  repr_.size_ = out;
}

UnicodeText& UnicodeText::CopyUTF8(const char* utf8_buffer, int byte_length) {
  repr_.Copy(utf8_buffer, byte_length);
  RepairIfInvalid(221);
  return *this;
}

UnicodeText& UnicodeText::TakeOwnershipOfUTF8(char* utf8_buffer,
                                              int byte_length,
                                              int byte_capacity) {
  repr_.TakeOwnershipOf(utf8_buffer, byte_length, byte_capacity);
  RepairIfInvalid(240);
  return *this;
}

UnicodeText& UnicodeText::PointToUTF8(const char* utf8_buffer,
                                      int byte_length) {
  if (utf8_buffer == nullptr) byte_length = 0;
  byte_length = std::max(byte_length, 0);
  // The bytes are judged before the store changes, because an alias must not be repaired in place.
  if (UniLib::IsInterchangeValid(utf8_buffer, byte_length)) {
    repr_.PointTo(utf8_buffer, byte_length);
  } else {
    // Copy first: the caller's bytes are never changed.
    repr_.Copy(utf8_buffer, byte_length);
    RepairIfInvalid(259);
  }
  return *this;
}

UnicodeText& UnicodeText::UnsafeCopyUTF8(const char* utf8_buffer,
                                         int byte_length) {
  repr_.Copy(utf8_buffer, byte_length);
  return *this;
}

UnicodeText& UnicodeText::UnsafeTakeOwnershipOfUTF8(char* utf8_buffer,
                                                    int byte_length,
                                                    int byte_capacity) {
  repr_.TakeOwnershipOf(utf8_buffer, byte_length, byte_capacity);
  return *this;
}

UnicodeText& UnicodeText::UnsafePointToUTF8(const char* utf8_buffer,
                                            int byte_length) {
  repr_.PointTo(utf8_buffer, byte_length);
  return *this;
}

UnicodeText& UnicodeText::UnsafeAppendUTF8(const char* utf8_buffer,
                                           int byte_length) {
  repr_.append(utf8_buffer, byte_length);
  return *this;
}

void UnicodeText::push_back(int c) {
  // Surrogates 0xD800 to 0xDFFF, negative values and values above 0x10FFFF are no scalar values
  // and have no valid UTF-8 form.
  const bool scalar = (c >= 0 && c < 0xD800) || (c >= 0xE000 && c <= 0x10FFFF);
  if (scalar && UniLib::IsInterchangeValid(c)) {
    char buf[UTFmax];
    const int len = runetochar(buf, &c);
    repr_.append(buf, len);
    return;
  }
  // 0xFFFF is a scalar value but a noncharacter and takes this branch; 0xD800 takes the other. The
  // unsigned cast in both prints -1 as ffffffff.
  if (scalar) {
    logging::LogMessage(kLogFile, 356, logging::WARNING).stream()
        << "Unicode value 0x" << std::hex << static_cast<uint32_t>(c)
        << " is not valid for interchange";
  } else {
    logging::LogMessage(kLogFile, 361, logging::WARNING).stream()
        << "Illegal Unicode value: 0x" << std::hex << static_cast<uint32_t>(c);
  }
  // The substitute keeps the count in step: each call adds exactly one code point.
  repr_.append(" ", 1);
}

int UnicodeText::size() const {
  // The count walks all the bytes on each call, so its cost grows with the length of the text.
  return CountCodepoints(repr_.data_, repr_.data_ + repr_.size_);
}

bool UnicodeText::HasReplacementChar() const {
  if (repr_.size_ < 3) return false;
  // EF is a lead byte, so in valid text a match cannot begin in the middle of another character.
  return memmem(repr_.data_, repr_.size_, "\xEF\xBF\xBD", 3) != nullptr;
}

std::string UnicodeText::UTF8Substring(const const_iterator& first,
                                       const const_iterator& last) {
  if (!(first <= last)) {
    LogIncompatibleIterators(199);
    return std::string();
  }
  // Equal iterators, two null ones included, return before a string is built from the pointer.
  if (first.it_ == last.it_) return std::string();
  return std::string(first.it_, last.it_ - first.it_);
}

UnicodeText::const_iterator UnicodeText::find(const UnicodeText& look,
                                              const_iterator start_pos) const {
  const char* start = utf8_data();
  const char* end = start + utf8_length();
  bool inside = true;
  if (!(start_pos.utf8_data() >= start)) {
    LogPointerCheck(307, "start_pos.utf8_data() >= utf8_data()",
                    start_pos.utf8_data(), start);
    inside = false;
  }
  if (!(start_pos.utf8_data() <= end)) {
    LogPointerCheck(308,
                    "start_pos.utf8_data() <= utf8_data() + utf8_length()",
                    start_pos.utf8_data(), end);
    inside = false;
  }
  // The FATAL lines may return to this point, so a bad position must still stop the search.
  if (!inside) return this->end();
  return UnsafeFind(look, start_pos);
}

UnicodeText::const_iterator UnicodeText::find(const UnicodeText& look) const {
  return UnsafeFind(look, begin());
}

UnicodeText::const_iterator UnicodeText::UnsafeFind(
    const UnicodeText& look, const_iterator start_pos) const {
  const char* end = utf8_data() + utf8_length();
  const int needle_len = look.utf8_length();
  // An empty needle matches at once, at start_pos itself.
  if (needle_len == 0) return start_pos;
  if (end - start_pos.utf8_data() < needle_len) return this->end();
  // A byte search is enough: a valid needle starts with a lead byte, so a match in valid text lies
  // on a character boundary.
  const void* found = memmem(start_pos.utf8_data(), end - start_pos.utf8_data(),
                             look.utf8_data(), needle_len);
  if (found == nullptr) return this->end();
  return const_iterator(static_cast<const char*>(found));
}

UnicodeText::const_iterator UnicodeText::MakeIterator(const char* p) const {
  const char* start = utf8_data();
  const char* end = start + utf8_length();
  // After the log line a null p still goes through the tests below; for a text with bytes it lies
  // under start and yields end().
  if (p == nullptr) {
    logging::LogMessage(kLogFile, 465, logging::FATAL).stream()
        << "Check failed: p != NULL. ";
  }
  bool inside = true;
  if (!(p >= start)) {
    logging::LogMessage(kLogFile, 469, logging::FATAL).stream()
        << "Check failed: p >= start. ";
    inside = false;
  }
  if (!(p <= end)) {
    logging::LogMessage(kLogFile, 470, logging::FATAL).stream()
        << "Check failed: p <= end. ";
    inside = false;
  }
  if (!inside) return this->end();
  // p == end is tested first because the byte at end must not be read. A position inside a
  // character is logged, yet the iterator is still returned at p.
  if (!(p == end || !IsContinuationByte(*p))) {
    logging::LogMessage(kLogFile, 471, logging::FATAL).stream()
        << "Check failed: p == end || !UniLib::IsTrailByte(*p). ";
  }
  return const_iterator(p);
}

std::string UnicodeText::DebugString() const {
  return StringPrintf("{UnicodeText %p chars=%d repr=%s}",
                      static_cast<const void*>(this), size(),
                      repr_.DebugString().c_str());
}

bool operator==(const UnicodeText& a, const UnicodeText& b) {
  if (a.utf8_length() != b.utf8_length()) return false;
  // Two empty texts are equal whatever their pointers, and memcmp is not given null data.
  if (a.utf8_length() == 0) return true;
  return memcmp(a.utf8_data(), b.utf8_data(), a.utf8_length()) == 0;
}

int distance(const UnicodeText::const_iterator& first,
             const UnicodeText::const_iterator& last) {
  // Characters are counted from the bytes between the positions, so both iterators must belong to
  // the same text.
  if (first <= last) return CountCodepoints(first.utf8_data(), last.utf8_data());
  return -CountCodepoints(last.utf8_data(), first.utf8_data());
}

std::string CodepointString(const UnicodeText& t) {
  std::string s;
  for (UnicodeText::const_iterator it = t.begin(); it != t.end(); ++it) {
    StringAppendF(&s, "%X ", *it);
  }
  return s;
}
