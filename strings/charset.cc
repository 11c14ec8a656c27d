// strings::CharSet constructors.

#include "strings/charset.h"

namespace strings {

// The words are zeroed before the null test, so null leaves a valid empty set. Repeated characters
// change nothing.
CharSet::CharSet(const char* characters) : bits_{0, 0, 0, 0} {
  if (characters == nullptr) return;
  for (; *characters != 0; ++characters) Add(*characters);
}

CharSet::CharSet(StringPiece characters) : bits_{0, 0, 0, 0} {
  for (int32_t i = 0; i < characters.size(); ++i) Add(characters[i]);
}

}  // namespace strings
