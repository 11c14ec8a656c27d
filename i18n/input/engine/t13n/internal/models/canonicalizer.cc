// The rewrite chains of an alphabet: C-unescaped RE2 patterns applied in
// order with global replace.

#include "i18n/input/engine/t13n/internal/models/canonicalizer.h"

#include <string>

#include "re2/re2.h"
#include "strings/escaping.h"

namespace i18n_input {
namespace engine {
namespace t13n {

Canonicalizer::Pattern::Pattern(const std::string& source,
                                const std::string& replacement)
    : regex(new re2::RE2(source)), source(source), replacement(replacement) {}

Canonicalizer::Pattern::~Pattern() { delete regex; }

Canonicalizer::Canonicalizer() {}

Canonicalizer::~Canonicalizer() {}

void Canonicalizer::AddPattern(const std::string& source,
                               const std::string& replacement,
                               bool overwrite) {
  const std::string unescaped_source = strings::UnescapeCEscapeString(source);
  const std::string unescaped_replacement =
      strings::UnescapeCEscapeString(replacement);
  const auto found = by_source_.find(unescaped_source);
  if (found != by_source_.end()) {
    if (overwrite) found->second->replacement = unescaped_replacement;
    return;
  }
  Pattern* pattern = new Pattern(unescaped_source, unescaped_replacement);
  patterns_.push_back(pattern);
  by_source_[pattern->source] = pattern;
}

void Canonicalizer::RemovePattern(const std::string& source) {
  const auto found = by_source_.find(strings::UnescapeCEscapeString(source));
  if (found == by_source_.end()) return;
  const Pattern* pattern = found->second;
  by_source_.erase(found);
  for (auto it = patterns_.begin(); it != patterns_.end(); ++it) {
    if (it->get() == pattern) {
      patterns_.erase(it);
      return;
    }
  }
}

void Canonicalizer::Clear() {
  by_source_.clear();
  patterns_.clear();
}

void Canonicalizer::Canonicalize(const std::string& text,
                                 std::string* out) const {
  *out = text;
  for (const Pattern* pattern : patterns_) {
    // After an empty match right at the end of the previous replacement,
    // RE2 steps over one whole UTF-8 character (one byte where the text
    // does not decode), so a replacement never lands inside a character.
    re2::RE2::GlobalReplace(out, *pattern->regex, pattern->replacement);
  }
}

std::string Canonicalizer::Canonicalize(const std::string& text) const {
  std::string out;
  Canonicalize(text, &out);
  return out;
}

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
