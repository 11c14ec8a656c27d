// The lazy splitter: cuts a text into pieces at the places a delimiter finds,
// optionally drops the pieces a filter rejects, and converts into a
// container.
//
//   std::vector<std::string> v =
//       strings::Split("a,b,,c", strings::delimiter::Literal(","));
//   // v is "a", "b", "", "c"
//   std::set<std::string> s = strings::Split(
//       text, strings::delimiter::AnyOf(",;"), strings::SkipEmpty());
//
// Constructing a splitter finds the first piece; each advance of an iterator
// finds the next. Pieces are StringPiece views: into the caller's bytes, which
// must outlive the splitter and every view taken from it, or, when the text
// was a temporary std::string, into the splitter's own copy of it, which
// lives as long as the splitter (copies and moves of the splitter rebuild
// their views over their own copy).
//
// Delimiters: Literal (a byte string), AnyOf (any one byte of a set),
// FixedLength (pieces of a fixed number of bytes), and LimitImpl (a delimiter
// used at most a given number of times, made by Limit). An empty Literal or
// AnyOf cuts a non-empty text into one-byte pieces. Filters: NoFilter keeps
// every piece (the default), SkipEmpty drops the empty ones.
//
// With NoFilter a delimiter at the very end yields a last, empty piece, two
// adjacent delimiters an empty piece between them, and an empty but non-null
// text one empty piece; a null text yields no piece.
//
// A splitter and its iterators are not thread-safe; distinct splitters are
// independent.

#ifndef STRINGS_SPLIT_H_
#define STRINGS_SPLIT_H_

#include <stddef.h>
#include <stdint.h>

#include <iterator>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "strings/string_piece.h"
#include "util/hash/hash_containers.h"

namespace strings {

// ---------------------------------------------------------------------------
// Delimiters. Find(text, pos) returns a view that marks the next delimiter at
// or after pos within text: its start is where the current piece ends and its
// length is how many bytes the delimiter takes. When there is no further
// delimiter the result is an empty view at the end of the text. pos never
// exceeds text's length. Reset() returns a delimiter to the state it was made
// in.

namespace delimiter {

// A byte string; a null pointer gives the empty string.
class Literal {
 public:
  explicit Literal(StringPiece sp);
  StringPiece Find(StringPiece text, uint32_t pos) const;
  void Reset() {}

 private:
  std::string delimiter_;
};

// Any one byte of a set of bytes; a null pointer gives the empty set.
class AnyOf {
 public:
  explicit AnyOf(StringPiece sp);
  StringPiece Find(StringPiece text, uint32_t pos) const;
  void Reset() {}

 private:
  std::string delimiters_;
};

// Pieces of length bytes each; the last piece holds the rest (a rest of
// exactly length bytes is the last piece). A length of 0 or less fails the
// check "length > 0" and finds no delimiter at all: the whole text is then one
// piece.
class FixedLength {
 public:
  explicit FixedLength(int length);
  StringPiece Find(StringPiece text, uint32_t pos) const;
  void Reset() {}

 private:
  int32_t length_;
};

// The wrapped delimiter, used at most limit times; after that the rest of the
// text is one piece. A limit of 0 gives the whole text as one piece, a limit
// of n at most n + 1 pieces, a negative limit no limit at all.
template <typename Delimiter>
class LimitImpl {
 public:
  LimitImpl(Delimiter delimiter, int32_t limit)
      : delimiter_(delimiter), limit_(limit), count_(0) {}

  StringPiece Find(StringPiece text, uint32_t pos) {
    if (count_ == limit_) return StringPiece(text.data() + text.size(), 0);
    // count_ never passes a non-negative limit_, so it cannot overflow.
    if (count_ < limit_) ++count_;
    return delimiter_.Find(text, pos);
  }

  void Reset() {
    delimiter_.Reset();
    count_ = 0;
  }

 private:
  Delimiter delimiter_;
  int32_t limit_;
  int32_t count_;  // uses so far; 0 when made
};

// A LimitImpl over delimiter with limit.
template <typename Delimiter>
inline LimitImpl<Delimiter> Limit(Delimiter delimiter, int32_t limit) {
  return LimitImpl<Delimiter>(delimiter, limit);
}

}  // namespace delimiter

// ---------------------------------------------------------------------------
// Filters: called with each piece, true keeps it.

// Drops every empty piece.
struct SkipEmpty {
  bool operator()(StringPiece sp) const { return !sp.empty(); }
};

namespace internal {

// Keeps every piece.
struct NoFilter {
  bool operator()(StringPiece) const { return true; }
};

// ---------------------------------------------------------------------------
// The text argument of a splitter. Made from a view, a C string or a
// std::string that outlives it, it only views those bytes; made from a
// temporary std::string, it holds that string (in copy_) and a view of it.
// Copies and moves view their own copy of such a string.
class ConvertibleToStringPiece {
 public:
  ConvertibleToStringPiece(StringPiece s)  // NOLINT: implicit by design
      : value_(s) {}
  ConvertibleToStringPiece(const char* s)  // NOLINT: implicit by design
      : value_(s) {}
  ConvertibleToStringPiece(const std::string& s)  // NOLINT: implicit by design
      : value_(s) {}
  ConvertibleToStringPiece(std::string&& s)  // NOLINT: implicit by design
      : copy_(std::move(s)), value_(copy_), owns_copy_(true) {}

  ConvertibleToStringPiece(const ConvertibleToStringPiece& x)
      : copy_(x.copy_),
        value_(x.owns_copy_ ? StringPiece(copy_) : x.value_),
        owns_copy_(x.owns_copy_) {}
  ConvertibleToStringPiece(ConvertibleToStringPiece&& x)
      : copy_(std::move(x.copy_)),
        value_(x.owns_copy_ ? StringPiece(copy_) : x.value_),
        owns_copy_(x.owns_copy_) {
    x.Clear();
  }
  ConvertibleToStringPiece& operator=(const ConvertibleToStringPiece& x) {
    if (this != &x) {
      copy_ = x.copy_;
      owns_copy_ = x.owns_copy_;
      value_ = owns_copy_ ? StringPiece(copy_) : x.value_;
    }
    return *this;
  }
  ConvertibleToStringPiece& operator=(ConvertibleToStringPiece&& x) {
    if (this != &x) {
      copy_ = std::move(x.copy_);
      owns_copy_ = x.owns_copy_;
      value_ = owns_copy_ ? StringPiece(copy_) : x.value_;
      x.Clear();
    }
    return *this;
  }

  // Takes over from's own copy, leaving from with an empty copy and an empty
  // view; when from only views its bytes, views them too. A null from gives a
  // null text.
  static ConvertibleToStringPiece TakeOver(ConvertibleToStringPiece* from) {
    if (from == nullptr) return ConvertibleToStringPiece(StringPiece());
    ConvertibleToStringPiece result(std::move(*from));
    return result;
  }

  StringPiece value() const { return value_; }
  bool owns_copy() const { return owns_copy_; }

 private:
  void Clear() {
    copy_.clear();
    value_ = StringPiece();
    owns_copy_ = false;
  }

  std::string copy_;   // empty unless owns_copy_
  StringPiece value_;  // views copy_ when owns_copy_
  bool owns_copy_ = false;
};

// ---------------------------------------------------------------------------
// The iterator over the pieces of a text. Two iterators compare equal when
// both are at the end, or when neither is and both stand at the same piece
// of the same text; an iterator at the end never equals one that is not.
template <typename Delimiter, typename Filter>
class SplitIterator {
 public:
  typedef std::forward_iterator_tag iterator_category;
  typedef StringPiece value_type;
  typedef ptrdiff_t difference_type;
  typedef const StringPiece* pointer;
  typedef const StringPiece& reference;

  // The first acceptable piece of text.
  SplitIterator(StringPiece text, Delimiter delimiter, Filter filter)
      : text_(text),
        pos_(0),
        delimiter_(delimiter),
        filter_(filter),
        is_end_(false) {
    if (text_.data() == nullptr) {
      is_end_ = true;
      return;
    }
    FindNext();
    SkipRejected();
  }

  // The end iterator: a null text and an empty piece.
  SplitIterator(Delimiter delimiter, Filter filter)
      : pos_(0), delimiter_(delimiter), filter_(filter), is_end_(true) {}

  reference operator*() const { return curr_; }
  pointer operator->() const { return &curr_; }

  SplitIterator& operator++() {
    if (is_end_) return *this;
    if (AtTextEnd()) {
      is_end_ = true;
    } else {
      FindNext();
      SkipRejected();
    }
    return *this;
  }
  SplitIterator operator++(int) {
    SplitIterator previous(*this);
    ++*this;
    return previous;
  }

  bool operator==(const SplitIterator& other) const {
    if (is_end_ || other.is_end_) return is_end_ == other.is_end_;
    return text_.data() == other.text_.data() &&
           text_.size() == other.text_.size() && pos_ == other.pos_ &&
           curr_.data() == other.curr_.data() &&
           curr_.size() == other.curr_.size();
  }
  bool operator!=(const SplitIterator& other) const {
    return !(*this == other);
  }

  const Delimiter& delimiter() const { return delimiter_; }
  const Filter& filter() const { return filter_; }

 private:
  // Whether the current piece ends where the text ends.
  bool AtTextEnd() const {
    return curr_.data() + curr_.size() == text_.data() + text_.size();
  }

  // Makes the bytes from pos_ up to the next delimiter the current piece and
  // consumes them and the delimiter.
  void FindNext() {
    const StringPiece d = delimiter_.Find(text_, static_cast<uint32_t>(pos_));
    const char* start = text_.data() + pos_;
    curr_ = StringPiece(start, static_cast<int32_t>(d.data() - start));
    pos_ += curr_.size() + d.size();
  }

  // Moves on while the filter rejects the current piece.
  void SkipRejected() {
    while (!filter_(curr_)) {
      if (AtTextEnd()) {
        is_end_ = true;
        return;
      }
      FindNext();
    }
  }

  StringPiece text_;  // null in the end iterator
  int32_t pos_;       // first byte not yet consumed; 0 <= pos_ <= length
  Delimiter delimiter_;
  Filter filter_;
  bool is_end_;
  StringPiece curr_;  // the current piece, a view into text_
};

// The containers a splitter converts to.
template <typename Container>
struct IsSplitterContainer : std::false_type {};
template <>
struct IsSplitterContainer<std::vector<StringPiece> > : std::true_type {};
template <>
struct IsSplitterContainer<std::vector<std::string> > : std::true_type {};
template <>
struct IsSplitterContainer<__gnu_cxx::hash_map<std::string, std::string> >
    : std::true_type {};
template <>
struct IsSplitterContainer<__gnu_cxx::hash_set<std::string> > : std::true_type {
};
template <>
struct IsSplitterContainer<std::set<std::string> > : std::true_type {};

// ---------------------------------------------------------------------------
// The splitter: a text, its begin iterator (standing at the first piece) and
// the end iterator. Iterate with begin() and end(), or convert it to a
// std::vector of StringPiece or of std::string, a __gnu_cxx::hash_map from
// string to string, a __gnu_cxx::hash_set or a std::set of strings.
template <typename Delimiter, typename Filter = NoFilter>
class Splitter {
 public:
  typedef SplitIterator<Delimiter, Filter> Iterator;
  typedef Iterator const_iterator;
  typedef StringPiece value_type;

  // When *text holds its own copy, the splitter takes that copy over (text is
  // left empty) and splits it; otherwise it splits the viewed bytes, which
  // must outlive the splitter and every piece taken from it.
  Splitter(ConvertibleToStringPiece* text, Delimiter delimiter)
      : Splitter(text, delimiter, Filter()) {}
  Splitter(ConvertibleToStringPiece* text, Delimiter delimiter, Filter filter)
      : text_(ConvertibleToStringPiece::TakeOver(text)),
        begin_(text_.value(), delimiter, filter),
        end_(delimiter, filter) {}

  // A copy yields the same pieces as x, over its own copy of x's text when x
  // holds one.
  Splitter(const Splitter& x)
      : text_(x.text_),
        begin_(text_.value(), Restarted(x.begin_.delimiter()),
               x.begin_.filter()),
        end_(x.end_) {}
  // The same; the moved-from splitter is left with a null text and yields
  // nothing.
  Splitter(Splitter&& x)
      : text_(std::move(x.text_)),
        begin_(text_.value(), Restarted(x.begin_.delimiter()),
               x.begin_.filter()),
        end_(x.end_) {
    x.begin_ = x.end_;
  }
  Splitter& operator=(const Splitter& x) {
    if (this != &x) {
      text_ = x.text_;
      begin_ = Iterator(text_.value(), Restarted(x.begin_.delimiter()),
                        x.begin_.filter());
      end_ = x.end_;
    }
    return *this;
  }
  Splitter& operator=(Splitter&& x) {
    if (this != &x) {
      text_ = std::move(x.text_);
      begin_ = Iterator(text_.value(), Restarted(x.begin_.delimiter()),
                        x.begin_.filter());
      end_ = x.end_;
      x.begin_ = x.end_;
    }
    return *this;
  }

  Iterator begin() const { return begin_; }
  Iterator end() const { return end_; }

  // The container, built anew from begin to end.
  template <typename Container,
            typename = typename std::enable_if<
                IsSplitterContainer<Container>::value>::type>
  operator Container() const {  // NOLINT: implicit by design
    return ContainerConverter<Container>::Convert(*this);
  }

 private:
  static Delimiter Restarted(Delimiter d) {
    d.Reset();
    return d;
  }

  template <typename Container, typename Unused = void>
  struct ContainerConverter;

  template <typename Unused>
  struct ContainerConverter<std::vector<StringPiece>, Unused> {
    static std::vector<StringPiece> Convert(const Splitter& splitter) {
      std::vector<StringPiece> result;
      for (Iterator it = splitter.begin(); it != splitter.end(); ++it) {
        result.push_back(*it);
      }
      return result;
    }
  };

  // Sized exactly once: the pieces are gathered as views first.
  template <typename Unused>
  struct ContainerConverter<std::vector<std::string>, Unused> {
    static std::vector<std::string> Convert(const Splitter& splitter) {
      const std::vector<StringPiece> pieces =
          ContainerConverter<std::vector<StringPiece> >::Convert(splitter);
      std::vector<std::string> result(pieces.size());
      for (size_t i = 0; i < pieces.size(); ++i) {
        pieces[i].CopyToString(&result[i]);
      }
      return result;
    }
  };

  // Pieces alternate between key and value, starting with a key. A key
  // already present keeps its entry, whose value the next piece replaces; a
  // last key without a value piece keeps an empty (or its earlier) value.
  template <typename Unused>
  struct ContainerConverter<__gnu_cxx::hash_map<std::string, std::string>,
                            Unused> {
    static __gnu_cxx::hash_map<std::string, std::string> Convert(
        const Splitter& splitter) {
      __gnu_cxx::hash_map<std::string, std::string> result;
      std::string* value = nullptr;  // the entry awaiting its value
      for (Iterator it = splitter.begin(); it != splitter.end(); ++it) {
        if (value == nullptr) {
          value = &result.insert(std::make_pair(it->ToString(), std::string()))
                       .first->second;
        } else {
          it->CopyToString(value);
          value = nullptr;
        }
      }
      return result;
    }
  };

  template <typename Unused>
  struct ContainerConverter<__gnu_cxx::hash_set<std::string>, Unused> {
    static __gnu_cxx::hash_set<std::string> Convert(const Splitter& splitter) {
      __gnu_cxx::hash_set<std::string> result;
      for (Iterator it = splitter.begin(); it != splitter.end(); ++it) {
        result.insert(it->ToString());
      }
      return result;
    }
  };

  template <typename Unused>
  struct ContainerConverter<std::set<std::string>, Unused> {
    static std::set<std::string> Convert(const Splitter& splitter) {
      std::set<std::string> result;
      for (Iterator it = splitter.begin(); it != splitter.end(); ++it) {
        result.insert(it->ToString());
      }
      return result;
    }
  };

  ConvertibleToStringPiece text_;  // before begin_, which views it
  Iterator begin_;                 // stands at the first piece; never moves
  Iterator end_;
};

// A text given where a delimiter is expected means a Literal.
template <typename Delimiter>
struct SelectDelimiter {
  typedef Delimiter type;
};
template <>
struct SelectDelimiter<const char*> {
  typedef delimiter::Literal type;
};
template <>
struct SelectDelimiter<char*> {
  typedef delimiter::Literal type;
};
template <>
struct SelectDelimiter<std::string> {
  typedef delimiter::Literal type;
};
template <>
struct SelectDelimiter<StringPiece> {
  typedef delimiter::Literal type;
};

}  // namespace internal

// ---------------------------------------------------------------------------
// Making splitters. text may be a StringPiece, a C string or a std::string;
// a temporary std::string is taken over by the splitter. delimiter is a
// delimiter object, or a text meaning delimiter::Literal of it.

template <typename Delimiter>
inline internal::Splitter<typename internal::SelectDelimiter<Delimiter>::type>
Split(internal::ConvertibleToStringPiece text, Delimiter delimiter) {
  typedef typename internal::SelectDelimiter<Delimiter>::type D;
  return internal::Splitter<D>(&text, D(delimiter));
}

template <typename Delimiter, typename Filter>
inline internal::Splitter<typename internal::SelectDelimiter<Delimiter>::type,
                          Filter>
Split(internal::ConvertibleToStringPiece text, Delimiter delimiter,
      Filter filter) {
  typedef typename internal::SelectDelimiter<Delimiter>::type D;
  return internal::Splitter<D, Filter>(&text, D(delimiter), filter);
}

}  // namespace strings

#endif  // STRINGS_SPLIT_H_
