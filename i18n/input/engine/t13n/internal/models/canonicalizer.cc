// The rewrite chains of an alphabet: C-unescaped RE2 patterns applied in
// order with global replace.

#include "i18n/input/engine/t13n/internal/models/canonicalizer.h"

#include <string>
#include <vector>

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

// The patterns of the chain in one set, which tells in one search which of
// them match a text. The set uses the patterns' own options; a pattern that
// does not compile matches nothing and is left out.
struct Canonicalizer::AnyMatch {
  AnyMatch() : set(re2::RE2::DefaultOptions, re2::RE2::UNANCHORED) {}
  re2::RE2::Set set;
  std::vector<size_t> pattern_of;  // the chain index of each set entry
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
  for (size_t i = 0; i < patterns_.size(); ++i) {
    const Pattern* pattern = patterns_[i].get();
    if (!pattern->regex->ok()) continue;
    if (any->set.Add(pattern->source, nullptr) !=
        static_cast<int>(any->pattern_of.size())) {
      ok = false;
      break;
    }
    any->pattern_of.push_back(i);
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
  const size_t count = patterns_.size();
  const AnyMatch* any = count == 0 ? nullptr : GetAnyMatch();
  size_t next = 0;
  if (any != nullptr) {
    // A pattern that matches nothing in the current text leaves it as it
    // is, so the chain moves on to the first later pattern that matches, and
    // asks again after each rewrite. The set reports an error (a DFA out of
    // memory) only along with "no match"; the rest of the chain then runs
    // pattern by pattern.
    std::vector<int> matched;
    while (next < count) {
      matched.clear();
      re2::RE2::Set::ErrorInfo error;
      error.kind = re2::RE2::Set::kNoError;
      if (!any->set.Match(*out, &matched, &error)) {
        if (error.kind == re2::RE2::Set::kNoError) return;
        break;
      }
      size_t first = count;
      for (const int m : matched) {
        if (m < 0 || static_cast<size_t>(m) >= any->pattern_of.size()) {
          first = next;  // cannot happen; run the next pattern to be safe
          break;
        }
        const size_t p = any->pattern_of[static_cast<size_t>(m)];
        if (p >= next && p < first) first = p;
      }
      if (first == count) return;
      const Pattern* pattern = patterns_[first].get();
      re2::RE2::GlobalReplace(out, *pattern->regex, pattern->replacement);
      next = first + 1;
    }
  }
  for (; next < count; ++next) {
    const Pattern* pattern = patterns_[next].get();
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
