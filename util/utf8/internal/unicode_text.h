// UnicodeText: a sequence of Unicode code points held as UTF-8 bytes.
//
// A UnicodeText either owns its buffer or aliases bytes owned by someone
// else. Text that enters through the checked operations (CopyUTF8,
// TakeOwnershipOfUTF8, PointToUTF8, push_back) is made interchange-valid:
// every offending character becomes one space and a WARNING is logged, so
// iteration never meets malformed bytes. The Unsafe* forms trust the caller.
//
//   UnicodeText text;
//   text.CopyUTF8(s.data(), s.size());
//   for (UnicodeText::const_iterator it = text.begin(); it != text.end(); ++it)
//     Use(*it);
//
// A UnicodeText is not thread-safe; distinct objects may be used from
// distinct threads. An aliased text must not outlive the bytes it aliases.

#ifndef UTIL_UTF8_INTERNAL_UNICODE_TEXT_H_
#define UTIL_UTF8_INTERNAL_UNICODE_TEXT_H_

#include <stddef.h>

#include <iterator>
#include <string>

class UnicodeProperty;

class UnicodeText {
 public:
  class const_iterator;

  // The byte store. Its operations are raw: they neither validate nor log.
  // A source range may lie inside the store's own buffer.
  class Repr {
   public:
    Repr() : data_(nullptr), size_(0), capacity_(0), owned_(true) {}
    ~Repr() { clear(); }
    Repr(const Repr&) = delete;
    Repr& operator=(const Repr&) = delete;

    // Ensures an owned buffer of at least n bytes. Nothing happens when the
    // buffer is owned and large enough; otherwise the new capacity is
    // max(n, capacity * 3 / 2 + 20) and the bytes in use are copied over (an
    // aliased buffer is always copied, even when it is large enough).
    void reserve(int n);
    // Sets the size to n bytes in an owned buffer, zero-filling new bytes;
    // n <= 0 is clear().
    void resize(int n);
    // Frees an owned buffer; empty and owned afterwards.
    void clear();
    // Replaces the contents with a copy of len bytes at data (owned).
    void Copy(const char* data, int len);
    // Adopts buffer, which must come from new[], as the owned store. No
    // effect when buffer is the current data.
    void TakeOwnershipOf(char* buffer, int size, int capacity);
    // Aliases size bytes at data (not owned). Bytes of the own owned buffer
    // are kept in it instead, since freeing it would free them.
    void PointTo(const char* data, int size);
    // Appends len bytes at bytes.
    void append(const char* bytes, int len);
    // "{Repr %p data=%p size=%d capacity=%d Owned|Alias}".
    std::string DebugString() const;

    char* data_;     // null when nothing is allocated or aliased
    int size_;       // bytes in use
    int capacity_;   // bytes available at data_
    bool owned_;     // data_ came from new[] here and is freed here
  };

  // Iterates code points; compares as positions in the bytes.
  class const_iterator {
   public:
    typedef std::bidirectional_iterator_tag iterator_category;
    typedef int value_type;
    typedef ptrdiff_t difference_type;
    typedef void pointer;
    typedef int reference;

    const_iterator() : it_(nullptr) {}

    // The code point at the iterator, decoded without validation.
    int operator*() const;
    // Steps over the character by the lead-byte length table.
    const_iterator& operator++();
    const_iterator operator++(int);
    // Steps back to the previous byte that is not a continuation byte.
    const_iterator& operator--();
    const_iterator operator--(int);

    // Copies the bytes of the character to buf (4 bytes suffice) and returns
    // their count.
    int get_utf8(char* buf) const;
    // The position of the iterator in the bytes.
    const char* utf8_data() const { return it_; }
    // "{iter %p}".
    std::string DebugString() const;

    friend bool operator==(const const_iterator& a, const const_iterator& b) {
      return a.it_ == b.it_;
    }
    friend bool operator!=(const const_iterator& a, const const_iterator& b) {
      return a.it_ != b.it_;
    }
    friend bool operator<(const const_iterator& a, const const_iterator& b) {
      return a.it_ < b.it_;
    }
    friend bool operator<=(const const_iterator& a, const const_iterator& b) {
      return a.it_ <= b.it_;
    }
    friend bool operator>(const const_iterator& a, const const_iterator& b) {
      return a.it_ > b.it_;
    }
    friend bool operator>=(const const_iterator& a, const const_iterator& b) {
      return a.it_ >= b.it_;
    }

   private:
    friend class UnicodeText;
    friend class UnicodeProperty;
    explicit const_iterator(const char* it) : it_(it) {}

    const char* it_;
  };

  // Empty and owned.
  UnicodeText() {}
  // Deep copy (owned).
  UnicodeText(const UnicodeText& src);
  // An owned copy of the bytes between two iterators.
  UnicodeText(const const_iterator& first, const const_iterator& last);
  ~UnicodeText() {}

  // Deep copies (owned); self-assignment does nothing.
  UnicodeText& operator=(const UnicodeText& src);
  UnicodeText& Copy(const UnicodeText& src);
  // Aliases the bytes of src (or of [first, last)); src must outlive this.
  UnicodeText& PointTo(const UnicodeText& src);
  UnicodeText& PointTo(const const_iterator& first, const const_iterator& last);
  // Appends bytes without a check (they come from valid text).
  UnicodeText& append(const UnicodeText& u);
  UnicodeText& append(const const_iterator& first, const const_iterator& last);

  // Checked forms: the text is repaired into interchange-valid text (each
  // rejected character and each undecodable byte becomes one space) and one
  // WARNING is logged when it was not valid.
  // Copies the bytes.
  UnicodeText& CopyUTF8(const char* utf8_buffer, int byte_length);
  // Adopts buffer (from new[]; owned by this object whatever the result) and
  // repairs it in place.
  UnicodeText& TakeOwnershipOfUTF8(char* utf8_buffer, int byte_length,
                                   int byte_capacity);
  // Aliases valid bytes; invalid ones are copied and repaired in an owned
  // buffer, leaving the caller's bytes unchanged.
  UnicodeText& PointToUTF8(const char* utf8_buffer, int byte_length);

  // Unchecked forms: the caller promises interchange-valid UTF-8.
  UnicodeText& UnsafeCopyUTF8(const char* utf8_buffer, int byte_length);
  UnicodeText& UnsafeTakeOwnershipOfUTF8(char* utf8_buffer, int byte_length,
                                         int byte_capacity);
  UnicodeText& UnsafePointToUTF8(const char* utf8_buffer, int byte_length);
  UnicodeText& UnsafeAppendUTF8(const char* utf8_buffer, int byte_length);

  // Appends c, or one space (logging a WARNING) when c is no scalar value
  // or is not valid for interchange.
  void push_back(int c);

  // Empty and owned.
  void clear() { repr_.clear(); }

  // Number of code points: the bytes that are not continuation bytes.
  int size() const;
  const char* utf8_data() const { return repr_.data_; }
  int utf8_length() const { return repr_.size_; }
  // Whether the bytes hold U+FFFD (EF BF BD).
  bool HasReplacementChar() const;

  const_iterator begin() const { return const_iterator(repr_.data_); }
  const_iterator end() const {
    return const_iterator(repr_.data_ + repr_.size_);
  }

  // The bytes between two iterators.
  static std::string UTF8Substring(const const_iterator& first,
                                   const const_iterator& last);

  // The first occurrence of look's bytes at or after start_pos, or end().
  // start_pos must lie within the text (else a FATAL line and end()).
  const_iterator find(const UnicodeText& look, const_iterator start_pos) const;
  const_iterator find(const UnicodeText& look) const;
  // find without the position checks.
  const_iterator UnsafeFind(const UnicodeText& look,
                            const_iterator start_pos) const;

  // An iterator at p, which must lie within the bytes at a character
  // boundary; a position outside logs a FATAL line and gives end().
  const_iterator MakeIterator(const char* p) const;

  // "{UnicodeText %p chars=%d repr=%s}".
  std::string DebugString() const;

  friend bool operator==(const UnicodeText& a, const UnicodeText& b);
  friend bool operator!=(const UnicodeText& a, const UnicodeText& b) {
    return !(a == b);
  }

 private:
  // Repairs repr_ in place into interchange-valid text; logs a WARNING with
  // the given line when it was not valid.
  void RepairIfInvalid(int log_line);

  Repr repr_;
};

// Code points between two iterators (negative when last is before first).
int distance(const UnicodeText::const_iterator& first,
             const UnicodeText::const_iterator& last);

// Each code point in upper-case hexadecimal followed by one space.
std::string CodepointString(const UnicodeText& t);

#endif  // UTIL_UTF8_INTERNAL_UNICODE_TEXT_H_
