// The delimiters of the lazy splitter.

#include "strings/split.h"

#include "i18n/input/engine/stubs/norvex3/base/logging.h"

namespace strings {
namespace delimiter {

namespace {

// The source file and line under which the splitter's checks are logged.
const char kSplitSourceFile[] = "./strings/split.cc";
const int kFixedLengthCheckLine = 105;

// The "no further delimiter" answer: an empty view at the end of text.
inline StringPiece EndOf(StringPiece text) {
  return StringPiece(text.data() + text.size(), 0);
}

// The answer of an empty delimiter on a non-empty text: an empty view right
// after the byte at pos, so that every piece is one byte.
inline StringPiece AfterOneByte(StringPiece text, uint32_t pos) {
  if (pos >= static_cast<uint32_t>(text.size())) return EndOf(text);
  return StringPiece(text.data() + pos + 1, 0);
}

}  // namespace

Literal::Literal(StringPiece sp) : delimiter_(sp.ToString()) {}

StringPiece Literal::Find(StringPiece text, uint32_t pos) const {
  if (delimiter_.empty() && !text.empty()) return AfterOneByte(text, pos);
  const int32_t found = text.find(StringPiece(delimiter_), pos);
  if (found == -1) return EndOf(text);
  return StringPiece(text.data() + found,
                     static_cast<int32_t>(delimiter_.size()));
}

AnyOf::AnyOf(StringPiece sp) : delimiters_(sp.ToString()) {}

StringPiece AnyOf::Find(StringPiece text, uint32_t pos) const {
  if (delimiters_.empty() && !text.empty()) return AfterOneByte(text, pos);
  const int32_t found = text.find_first_of(StringPiece(delimiters_), pos);
  if (found == -1) return EndOf(text);
  return StringPiece(text.data() + found, 1);
}

FixedLength::FixedLength(int length) : length_(length) {
  logging::CheckOpGuard guard(logging::Check_GTImpl(length, 0, "length > 0"));
  if (guard.pending()) {
    logging::LogMessage(kSplitSourceFile, kFixedLengthCheckLine,
                        guard.result());
  }
}

StringPiece FixedLength::Find(StringPiece text, uint32_t pos) const {
  // A non-positive length finds nothing, so the iteration always advances.
  const uint32_t remaining = static_cast<uint32_t>(text.size()) - pos;
  if (length_ > 0 && static_cast<uint32_t>(length_) < remaining) {
    return StringPiece(text.data() + pos + length_, 0);
  }
  return EndOf(text);
}

}  // namespace delimiter
}  // namespace strings
