// StrCat and StrAppend: concatenation of mixed text and number pieces.
//
//   std::string s = StrCat("n=", -42, ", x=", 1.5);   // "n=-42, x=1.5"
//   StrAppend(&s, "; ", some_string_piece);
//
// Each argument is an AlphaNum: text (a C string, a standard string or a
// StringPiece) is viewed where it is; a number is formatted into the
// AlphaNum's own buffer (integers in decimal, floats and doubles as
// FloatToBuffer and DoubleToBuffer write them). The result is sized once and
// each piece copied into it.

#ifndef STRINGS_STR_CAT_H_
#define STRINGS_STR_CAT_H_

#include <stdint.h>
#include <string.h>

#include <string>

#include "strings/numbers.h"
#include "strings/string_piece.h"

// One argument of StrCat and StrAppend. It must not outlive the text it was
// made from; it is meant to live only as a function argument. Every integer
// width has its own constructor, so no value is narrowed on its way in. A
// char is not taken (it would print as a number); pass a one-byte string.
class AlphaNum {
 public:
  AlphaNum(int i32)  // NOLINT: implicit by design
      : piece_data_(digits_),
        piece_size_(static_cast<int32_t>(
            FastInt32ToBufferLeft(static_cast<int32_t>(i32), digits_) -
            digits_)) {}
  AlphaNum(unsigned int u32)  // NOLINT
      : piece_data_(digits_),
        piece_size_(static_cast<int32_t>(
            FastUInt32ToBufferLeft(static_cast<uint32_t>(u32), digits_) -
            digits_)) {}
  AlphaNum(long i)  // NOLINT
      : piece_data_(digits_),
        piece_size_(static_cast<int32_t>(
            FastInt64ToBufferLeft(static_cast<int64_t>(i), digits_) -
            digits_)) {}
  AlphaNum(unsigned long u)  // NOLINT
      : piece_data_(digits_),
        piece_size_(static_cast<int32_t>(
            FastUInt64ToBufferLeft(static_cast<uint64_t>(u), digits_) -
            digits_)) {}
  AlphaNum(long long i64)  // NOLINT
      : piece_data_(digits_),
        piece_size_(static_cast<int32_t>(
            FastInt64ToBufferLeft(static_cast<int64_t>(i64), digits_) -
            digits_)) {}
  AlphaNum(unsigned long long u64)  // NOLINT
      : piece_data_(digits_),
        piece_size_(static_cast<int32_t>(
            FastUInt64ToBufferLeft(static_cast<uint64_t>(u64), digits_) -
            digits_)) {}
  AlphaNum(float f)  // NOLINT
      : piece_data_(digits_),
        piece_size_(static_cast<int32_t>(strlen(FloatToBuffer(f, digits_)))) {}
  AlphaNum(double f)  // NOLINT
      : piece_data_(digits_),
        piece_size_(static_cast<int32_t>(strlen(DoubleToBuffer(f, digits_)))) {}

  // A null C string is taken as empty.
  AlphaNum(const char* c_str)  // NOLINT
      : piece_data_(c_str == nullptr ? "" : c_str),
        piece_size_(StringPiece(c_str).size()) {}
  AlphaNum(StringPiece pc)  // NOLINT
      : piece_data_(pc.data() == nullptr ? "" : pc.data()),
        piece_size_(pc.size()) {}
  AlphaNum(const std::string& s)  // NOLINT
      : piece_data_(s.data()), piece_size_(StringPiece(s).size()) {}

  // The empty piece.
  constexpr AlphaNum() : piece_data_(""), piece_size_(0), digits_() {}

  AlphaNum(char c) = delete;
  AlphaNum(const AlphaNum&) = delete;
  AlphaNum& operator=(const AlphaNum&) = delete;

  const char* data() const { return piece_data_; }
  int32_t size() const { return piece_size_; }
  StringPiece Piece() const { return StringPiece(piece_data_, piece_size_); }

 private:
  const char* piece_data_;  // never null
  int32_t piece_size_;      // never negative
  char digits_[kFastToBufferSize];
};

// The empty argument, the default of trailing StrAppend arguments. It is
// constant-initialised, so it is ready before any static initialiser runs.
extern const AlphaNum gEmptyAlphaNum;

std::string StrCat(const AlphaNum& a, const AlphaNum& b);
std::string StrCat(const AlphaNum& a, const AlphaNum& b, const AlphaNum& c);
std::string StrCat(const AlphaNum& a, const AlphaNum& b, const AlphaNum& c,
                   const AlphaNum& d);
std::string StrCat(const AlphaNum& a, const AlphaNum& b, const AlphaNum& c,
                   const AlphaNum& d, const AlphaNum& e);
std::string StrCat(const AlphaNum& a, const AlphaNum& b, const AlphaNum& c,
                   const AlphaNum& d, const AlphaNum& e, const AlphaNum& f);
std::string StrCat(const AlphaNum& a, const AlphaNum& b, const AlphaNum& c,
                   const AlphaNum& d, const AlphaNum& e, const AlphaNum& f,
                   const AlphaNum& g);
std::string StrCat(const AlphaNum& a, const AlphaNum& b, const AlphaNum& c,
                   const AlphaNum& d, const AlphaNum& e, const AlphaNum& f,
                   const AlphaNum& g, const AlphaNum& h);

namespace strings {
namespace internal {
// The concatenation of *first and the AlphaNum pointers that follow it, up
// to a null pointer (which must be given).
std::string StrCatNineOrMore(const AlphaNum* first, ...);

inline const AlphaNum* AlphaNumPointer(const AlphaNum& a) { return &a; }
}  // namespace internal
}  // namespace strings

// Nine or more pieces.
template <typename... More>
std::string StrCat(const AlphaNum& a, const AlphaNum& b, const AlphaNum& c,
                   const AlphaNum& d, const AlphaNum& e, const AlphaNum& f,
                   const AlphaNum& g, const AlphaNum& h, const AlphaNum& i,
                   const More&... more) {
  return strings::internal::StrCatNineOrMore(
      &a, &b, &c, &d, &e, &f, &g, &h, &i,
      strings::internal::AlphaNumPointer(more)...,
      static_cast<const AlphaNum*>(nullptr));
}

// Appends the pieces to *dest in order. A piece may view *dest itself (it is
// then read before *dest changes).
void StrAppend(std::string* dest, const AlphaNum& a);
void StrAppend(std::string* dest, const AlphaNum& a, const AlphaNum& b);
void StrAppend(std::string* dest, const AlphaNum& a, const AlphaNum& b,
               const AlphaNum& c);
void StrAppend(std::string* dest, const AlphaNum& a, const AlphaNum& b,
               const AlphaNum& c, const AlphaNum& d);
void StrAppend(std::string* dest, const AlphaNum& a, const AlphaNum& b,
               const AlphaNum& c, const AlphaNum& d, const AlphaNum& e,
               const AlphaNum& f = gEmptyAlphaNum,
               const AlphaNum& g = gEmptyAlphaNum,
               const AlphaNum& h = gEmptyAlphaNum,
               const AlphaNum& i = gEmptyAlphaNum);

#endif  // STRINGS_STR_CAT_H_
