// Canonicalizer: an ordered chain of regular-expression rewrites that brings
// a text into a standard form. An alphabet holds two, one for
// canonicalisation and one for normalisation; their rules come from the
// alphabet file, C-escaped.
//
// Patterns are RE2 expressions compiled once, with RE2's default options
// (UTF-8, leftmost-first, case-sensitive). A pattern that does not compile
// is kept and matches nothing (RE2 logs the error). Built once, then only
// read: a built chain may be shared by threads that only read it.

#ifndef I18N_INPUT_ENGINE_T13N_INTERNAL_MODELS_CANONICALIZER_H_
#define I18N_INPUT_ENGINE_T13N_INTERNAL_MODELS_CANONICALIZER_H_

#include <atomic>
#include <string>

#include "util/hash/hash_containers.h"
#include "util/nvx/pointer_vector.h"

namespace re2 {
class RE2;
}  // namespace re2

namespace i18n_input {
namespace engine {
namespace t13n {

class Canonicalizer {
 public:
  // One rewrite: every match of `source` is replaced by `replacement`.
  struct Pattern {
    // Compiles `source`; both strings are taken as they are (already
    // unescaped). `replacement` is in RE2's rewrite syntax: \0 to \9 name
    // groups, \\ is a backslash.
    Pattern(const std::string& source, const std::string& replacement);
    ~Pattern();
    Pattern(const Pattern&) = delete;
    Pattern& operator=(const Pattern&) = delete;

    re2::RE2* regex;  // owned; compiled from source
    std::string source;
    std::string replacement;
  };

  Canonicalizer();
  ~Canonicalizer();
  Canonicalizer(const Canonicalizer&) = delete;
  Canonicalizer& operator=(const Canonicalizer&) = delete;

  // C-unescapes both strings. If a pattern with the same unescaped source is
  // already in the chain, its replacement becomes the new one when
  // `overwrite` is set and the chain keeps its order; otherwise appends a
  // new pattern.
  void AddPattern(const std::string& source, const std::string& replacement,
                  bool overwrite);
  // Removes the first pattern whose source equals the C-unescaped `source`;
  // nothing when there is none.
  void RemovePattern(const std::string& source);

  // Applies every pattern in chain order to `text` (each a global replace
  // over the output of the previous one) and stores the result in *out.
  void Canonicalize(const std::string& text, std::string* out) const;
  std::string Canonicalize(const std::string& text) const;

  const util::nvx::PointerVector<Pattern>& patterns() const {
    return patterns_;
  }
  // Deletes every pattern.
  void Clear();

 private:
  // All patterns of the chain searched at once, so that only the patterns
  // that match the text at their turn make a pass over it.
  struct AnyMatch;

  // The chain's AnyMatch, built on first use; null when it cannot be built
  // (the chain is then always run pattern by pattern).
  const AnyMatch* GetAnyMatch() const;
  // Drops the AnyMatch after the chain changed.
  void ResetAnyMatch();

  util::nvx::PointerVector<Pattern> patterns_;  // in insertion order
  // Each pattern of patterns_ under its source (sources are unique), so that
  // adding a pattern costs one look-up however long the chain is.
  __gnu_cxx::hash_map<std::string, Pattern*> by_source_;
  // Built by the first Canonicalize after a change; readers that race to
  // build it keep the first one stored.
  mutable std::atomic<AnyMatch*> any_match_;
  // Set when AnyMatch could not be built for the current chain.
  mutable std::atomic<bool> any_match_failed_;
};

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input

#endif  // I18N_INPUT_ENGINE_T13N_INTERNAL_MODELS_CANONICALIZER_H_
