// Joining strings with a separator.

#ifndef STRINGS_JOIN_H_
#define STRINGS_JOIN_H_

#include <set>
#include <string>
#include <vector>

#include "strings/string_piece.h"

// Replaces *result with the components separated by delim; no components
// give the empty string. result may be one of the components.
void JoinStrings(const std::vector<std::string>& components, StringPiece delim,
                 std::string* result);

namespace strings {

// The set's elements in their order, separated by separator; an empty set
// gives the empty string.
std::string Join(const std::set<std::string>& components,
                 StringPiece separator);

}  // namespace strings

#endif  // STRINGS_JOIN_H_
