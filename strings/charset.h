// strings::CharSet: a set of bytes, for fast membership tests.

#ifndef STRINGS_CHARSET_H_
#define STRINGS_CHARSET_H_

#include <stdint.h>

#include "strings/string_piece.h"

namespace strings {

// Byte c (taken unsigned) is bit c % 64 of word c / 64. A plain value; copy
// it freely.
class CharSet {
 public:
  CharSet() : bits_{0, 0, 0, 0} {}
  // The bytes of a NUL-terminated string, up to its NUL; null gives the
  // empty set.
  explicit CharSet(const char* characters);
  // Every byte of the view, NUL included.
  explicit CharSet(StringPiece characters);

  void Add(char c) { bits_[Word(c)] |= Bit(c); }
  void Remove(char c) { bits_[Word(c)] &= ~Bit(c); }
  bool Test(char c) const { return (bits_[Word(c)] & Bit(c)) != 0; }
  bool IsEmpty() const {
    return (bits_[0] | bits_[1] | bits_[2] | bits_[3]) == 0;
  }

 private:
  static unsigned Word(char c) { return static_cast<unsigned char>(c) >> 6; }
  static uint64_t Bit(char c) {
    return uint64_t{1} << (static_cast<unsigned char>(c) & 63);
  }

  uint64_t bits_[4];
};

}  // namespace strings

#endif  // STRINGS_CHARSET_H_
