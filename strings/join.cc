// Joining strings with a separator.

#include "strings/join.h"

namespace {

// Joins [first, last) with separator into a string reserved once.
template <typename Iterator>
std::string JoinRange(Iterator first, Iterator last, size_t count,
                      StringPiece separator) {
  std::string result;
  if (first == last) return result;
  size_t total = static_cast<size_t>(separator.size()) * (count - 1);
  for (Iterator it = first; it != last; ++it) total += it->size();
  result.reserve(total);
  for (Iterator it = first; it != last; ++it) {
    if (it != first) separator.AppendToString(&result);
    result.append(*it);
  }
  return result;
}

}  // namespace

void JoinStrings(const std::vector<std::string>& components, StringPiece delim,
                 std::string* result) {
  // Built aside, so that result may be one of the components.
  std::string joined =
      JoinRange(components.begin(), components.end(), components.size(), delim);
  result->swap(joined);
}

namespace strings {

std::string Join(const std::set<std::string>& components,
                 StringPiece separator) {
  return JoinRange(components.begin(), components.end(), components.size(),
                   separator);
}

}  // namespace strings
