// The rewrite chains of an alphabet: C-unescaped RE2 patterns applied in
// order with global replace.

#include "i18n/input/engine/t13n/internal/models/canonicalizer.h"

#include <string>

#include "re2/re2.h"
#include "re2/set.h"
#include "strings/escaping.h"

namespace i18n_input {
namespace engine {
namespace t13n {

Canonicalizer::Pattern::Pattern(const std::string& source,
                                const std::string& replacement)
    : regex(new re2::RE2(source)), source(source), replacement(replacement) {}

Canonicalizer::Pattern::~Pattern() { delete regex; }

// A text that no pattern of the chain matches comes out of every global
// replace unchanged, so the chain leaves it as it is. The set uses the
// patterns' own options; a pattern that does not compile matches nothing and
// is left out.
struct Canonicalizer::AnyMatch {
  AnyMatch() : set(re2::RE2::DefaultOptions, re2::RE2::UNANCHORED) {}
  re2::RE2::Set set;
};

Canonicalizer::Canonicalizer()
    : any_match_(nullptr), any_match_failed_(false) {}

Canonicalizer::~Canonicalizer() { ResetAnyMatch(); }

const Canonicalizer::AnyMatch* Canonicalizer::GetAnyMatch() const {
  AnyMatch* built = any_match_.load(std::memory_order_acquire);
  if (built != nullptr) return built;
  if (any_match_failed_.load(std::memory_order_relaxed)) return nullptr;
  AnyMatch* any = new AnyMatch;
  bool ok = true;
  for (const Pattern* pattern : patterns_) {
    if (!pattern->regex->ok()) continue;
    if (any->set.Add(pattern->source, nullptr) < 0) {
      ok = false;
      break;
    }
  }
  if (!ok || !any->set.Compile()) {
    delete any;
    any_match_failed_.store(true, std::memory_order_relaxed);
    return nullptr;
  }
  AnyMatch* expected = nullptr;
  if (!any_match_.compare_exchange_strong(expected, any,
                                          std::memory_order_acq_rel)) {
    delete any;
    return expected;
  }
  return any;
}

void Canonicalizer::ResetAnyMatch() {
  delete any_match_.exchange(nullptr);
  any_match_failed_.store(false);
}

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
  ResetAnyMatch();
  Pattern* pattern = new Pattern(unescaped_source, unescaped_replacement);
  patterns_.push_back(pattern);
  by_source_[pattern->source] = pattern;
}

void Canonicalizer::RemovePattern(const std::string& source) {
  const auto found = by_source_.find(strings::UnescapeCEscapeString(source));
  if (found == by_source_.end()) return;
  const Pattern* pattern = found->second;
  by_source_.erase(found);
  ResetAnyMatch();
  for (auto it = patterns_.begin(); it != patterns_.end(); ++it) {
    if (it->get() == pattern) {
      patterns_.erase(it);
      return;
    }
  }
}

void Canonicalizer::Clear() {
  ResetAnyMatch();
  by_source_.clear();
  patterns_.clear();
}

void Canonicalizer::Canonicalize(const std::string& text,
                                 std::string* out) const {
  *out = text;
  if (patterns_.empty()) return;
  if (const AnyMatch* any = GetAnyMatch()) {
    // The set reports an error (a DFA out of memory) only along with "no
    // match"; the chain then runs in full.
    re2::RE2::Set::ErrorInfo error;
    error.kind = re2::RE2::Set::kNoError;
    if (!any->set.Match(*out, nullptr, &error) &&
        error.kind == re2::RE2::Set::kNoError) {
      return;
    }
  }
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
