// PhoneticMappings: the ordered regular-expression rewrite rules of a
// language's phonetic transliteration, read from one `T13NRuleSetProto`
// (ruleset.proto) that fills a mapped region. Rule i gives `patterns()[i]`,
// its source compiled as RE2 with leftmost-longest matching, and
// `targets()[i]`, its target as an RE2 rewrite string; weights are ignored.
//
// A source that is not a valid expression stays in the list as a pattern
// whose ok() is false: RE2 logs the error when compiling it and it never
// matches, so the rules after it still apply.
//
// Loaded once, then only read: loaded mappings may be shared by threads that
// only query them (compiled RE2 objects are safe to match concurrently).

#ifndef I18N_INPUT_ENGINE_T13N_INTERNAL_MODELS_PHONETIC_MAPPINGS_H_
#define I18N_INPUT_ENGINE_T13N_INTERNAL_MODELS_PHONETIC_MAPPINGS_H_

#include <stdint.h>

#include <string>
#include <vector>

#include "util/nvx/pointer_vector.h"

namespace re2 {
class RE2;
}  // namespace re2

namespace i18n_input {
namespace engine {

class MMap;

namespace t13n {

class T13NRuleSetProto;

class PhoneticMappings {
 public:
  // Memory budget of each compiled pattern, in bytes.
  static constexpr int64_t kPatternMaxMem = 8 << 20;

  // No rules and no mapping.
  PhoneticMappings();
  // Deletes the mapping, the target strings and every compiled pattern.
  ~PhoneticMappings();
  PhoneticMappings(const PhoneticMappings&) = delete;
  PhoneticMappings& operator=(const PhoneticMappings&) = delete;

  // Takes ownership of `mmap` whatever the result (a mapping held before is
  // deleted), reads the whole region as one T13NRuleSetProto and replaces
  // the rules with its rules. Returns false for a null mapping (then nothing
  // changes) or a region that does not parse (then the rules are unchanged).
  bool LoadFromMMap(const MMap* mmap);

  // Replaces the rules with those of `proto`, in order. Always true: a
  // source that does not compile still gives its (never matching) rule.
  bool LoadFromProto(const T13NRuleSetProto& proto);

  // The compiled sources, one per rule, in file order; never null.
  const util::nvx::PointerVector<re2::RE2>& patterns() const {
    return patterns_;
  }
  // The rewrite strings, one per rule; as long as patterns().
  const std::vector<std::string>& targets() const { return targets_; }

 private:
  util::nvx::PointerVector<re2::RE2> patterns_;  // owned
  std::vector<std::string> targets_;             // targets_[i] goes with patterns_[i]
  const MMap* mmap_;                             // owned; null when none
};

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input

#endif  // I18N_INPUT_ENGINE_T13N_INTERNAL_MODELS_PHONETIC_MAPPINGS_H_
