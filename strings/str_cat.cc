// StrCat and StrAppend.

#include "strings/str_cat.h"

#include <stdarg.h>
#include <string.h>

// The extern declaration in the header gives this const object external linkage. Without it the
// name would be local to this file, and callers relying on StrAppend's default arguments would not
// link.
const AlphaNum gEmptyAlphaNum;

namespace {

// The total size of the pieces; size_t, so it cannot wrap for any number of
// pieces of at most 2^31 - 1 bytes each.
size_t TotalSize(const AlphaNum* const* pieces, int count) {
  size_t total = 0;
  for (int i = 0; i < count; ++i) total += static_cast<size_t>(pieces[i]->size());
  return total;
}

// Copies the pieces to out, which has room for all of them; returns the end.
char* CopyPieces(const AlphaNum* const* pieces, int count, char* out) {
  for (int i = 0; i < count; ++i) {
    const size_t n = static_cast<size_t>(pieces[i]->size());
    // The test for zero also covers a null out, which StrCatNineOrMore passes when the total is 0;
    // memcpy must not be given a null pointer even for no bytes.
    if (n != 0) memcpy(out, pieces[i]->data(), n);
    out += n;
  }
  return out;
}

// Sizes the string once, then fills it. Both steps walk the same pieces, so the copy ends exactly
// at the end of the string: "n=" and -42 give 2 + 3 = 5 bytes.
std::string CatPieces(const AlphaNum* const* pieces, int count) {
  std::string result;
  result.resize(TotalSize(pieces, count));
  if (!result.empty()) CopyPieces(pieces, count, &result[0]);
  return result;
}

// True when a piece views bytes of *dest (they would move on resize).
bool ViewsInto(const std::string& dest, const AlphaNum* const* pieces,
               int count) {
  if (dest.empty()) return false;
  const char* begin = dest.data();
  const char* end = begin + dest.size();
  for (int i = 0; i < count; ++i) {
    const char* p = pieces[i]->data();
    // Testing the first byte against the half-open range finds a piece taken from dest. An empty
    // piece is ignored because nothing is read through its pointer.
    if (pieces[i]->size() > 0 && p >= begin && p < end) return true;
  }
  return false;
}

// Appends in place with one resize, unless a piece views *dest; then the pieces are first joined
// into a separate string.
void AppendPieces(std::string* dest, const AlphaNum* const* pieces,
                  int count) {
  if (ViewsInto(*dest, pieces, count)) {
    // The temporary is complete before append touches *dest, so a reallocation cannot pull the
    // bytes away from under a piece.
    dest->append(CatPieces(pieces, count));
    return;
  }
  const size_t old_size = dest->size();
  const size_t total = TotalSize(pieces, count);
  if (total == 0) return;
  dest->resize(old_size + total);
  // The address is taken after the resize, which may move the buffer. Appending "b" and 1 to "xa"
  // resizes from 2 to 4 bytes and copies from index 2.
  CopyPieces(pieces, count, &(*dest)[old_size]);
}

}  // namespace

// The overloads pass pointers because an AlphaNum cannot be copied. Temporaries made for the
// arguments live until the caller's full expression ends, so the pointers stay valid throughout.
// The count must match the array.
std::string StrCat(const AlphaNum& a, const AlphaNum& b) {
  const AlphaNum* pieces[] = {&a, &b};
  return CatPieces(pieces, 2);
}

std::string StrCat(const AlphaNum& a, const AlphaNum& b, const AlphaNum& c) {
  const AlphaNum* pieces[] = {&a, &b, &c};
  return CatPieces(pieces, 3);
}

std::string StrCat(const AlphaNum& a, const AlphaNum& b, const AlphaNum& c,
                   const AlphaNum& d) {
  const AlphaNum* pieces[] = {&a, &b, &c, &d};
  return CatPieces(pieces, 4);
}

std::string StrCat(const AlphaNum& a, const AlphaNum& b, const AlphaNum& c,
                   const AlphaNum& d, const AlphaNum& e) {
  const AlphaNum* pieces[] = {&a, &b, &c, &d, &e};
  return CatPieces(pieces, 5);
}

std::string StrCat(const AlphaNum& a, const AlphaNum& b, const AlphaNum& c,
                   const AlphaNum& d, const AlphaNum& e, const AlphaNum& f) {
  const AlphaNum* pieces[] = {&a, &b, &c, &d, &e, &f};
  return CatPieces(pieces, 6);
}

std::string StrCat(const AlphaNum& a, const AlphaNum& b, const AlphaNum& c,
                   const AlphaNum& d, const AlphaNum& e, const AlphaNum& f,
                   const AlphaNum& g) {
  const AlphaNum* pieces[] = {&a, &b, &c, &d, &e, &f, &g};
  return CatPieces(pieces, 7);
}

std::string StrCat(const AlphaNum& a, const AlphaNum& b, const AlphaNum& c,
                   const AlphaNum& d, const AlphaNum& e, const AlphaNum& f,
                   const AlphaNum& g, const AlphaNum& h) {
  const AlphaNum* pieces[] = {&a, &b, &c, &d, &e, &f, &g, &h};
  return CatPieces(pieces, 8);
}

namespace strings {
namespace internal {

// The list must end with a null of type const AlphaNum*, since va_arg reads each argument as that
// type and only the null stops the loops. A null first gives an empty string.
std::string StrCatNineOrMore(const AlphaNum* first, ...) {
  // Two passes over the argument list: the size, then the copy.
  size_t total = 0;
  va_list ap;
  va_start(ap, first);
  for (const AlphaNum* piece = first; piece != nullptr;
       piece = va_arg(ap, const AlphaNum*)) {
    total += static_cast<size_t>(piece->size());
  }
  va_end(ap);

  std::string result;
  result.resize(total);
  // out is null only when the pieces are all empty, and then CopyPieces neither writes through it
  // nor moves it.
  char* out = total == 0 ? nullptr : &result[0];
  // A va_list that has been read cannot be rewound, so the second pass starts it again after
  // va_end.
  va_start(ap, first);
  for (const AlphaNum* piece = first; piece != nullptr;
       piece = va_arg(ap, const AlphaNum*)) {
    // Each call copies a single piece and returns its end, which is where the next piece begins.
    out = CopyPieces(&piece, 1, out);
  }
  va_end(ap);
  return result;
}

}  // namespace internal
}  // namespace strings

void StrAppend(std::string* dest, const AlphaNum& a) {
  const AlphaNum* pieces[] = {&a};
  AppendPieces(dest, pieces, 1);
}

void StrAppend(std::string* dest, const AlphaNum& a, const AlphaNum& b) {
  const AlphaNum* pieces[] = {&a, &b};
  AppendPieces(dest, pieces, 2);
}

void StrAppend(std::string* dest, const AlphaNum& a, const AlphaNum& b,
               const AlphaNum& c) {
  const AlphaNum* pieces[] = {&a, &b, &c};
  AppendPieces(dest, pieces, 3);
}

void StrAppend(std::string* dest, const AlphaNum& a, const AlphaNum& b,
               const AlphaNum& c, const AlphaNum& d) {
  const AlphaNum* pieces[] = {&a, &b, &c, &d};
  AppendPieces(dest, pieces, 4);
}

// Serves five to nine pieces: arguments left out arrive as gEmptyAlphaNum, which has size 0 and so
// adds nothing to the total or the copy.
void StrAppend(std::string* dest, const AlphaNum& a, const AlphaNum& b,
               const AlphaNum& c, const AlphaNum& d, const AlphaNum& e,
               const AlphaNum& f, const AlphaNum& g, const AlphaNum& h,
               const AlphaNum& i) {
  const AlphaNum* pieces[] = {&a, &b, &c, &d, &e, &f, &g, &h, &i};
  AppendPieces(dest, pieces, 9);
}
