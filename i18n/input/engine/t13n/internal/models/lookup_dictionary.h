// LookupDictionary: a fixed table of whole-word transliterations, read from
// one `T13NRuleSetProto` (ruleset.proto) that fills a mapped region. Each
// rule adds one (target, weight) pair under its source; the registry builds
// one dictionary for the lookup model and another for the loan words.
//
// Sources are compared byte for byte: no case folding or normalisation.
//
// Loaded once, then only read: a loaded dictionary may be shared by threads
// that only query it.

#ifndef I18N_INPUT_ENGINE_T13N_INTERNAL_MODELS_LOOKUP_DICTIONARY_H_
#define I18N_INPUT_ENGINE_T13N_INTERNAL_MODELS_LOOKUP_DICTIONARY_H_

#include <string>
#include <utility>
#include <vector>

#include "util/hash/hash_containers.h"

namespace i18n_input {
namespace engine {

class MMap;

namespace t13n {

class T13NRuleSetProto;

class LookupDictionary {
 public:
  // One target word with its weight (0 for a rule without weight).
  typedef std::pair<std::string, float> Lookup;
  // The targets of one source, in file order, duplicates included.
  typedef std::vector<Lookup> Lookups;

  // An empty table with no mapping.
  LookupDictionary();
  // Deletes the mapping.
  ~LookupDictionary();
  LookupDictionary(const LookupDictionary&) = delete;
  LookupDictionary& operator=(const LookupDictionary&) = delete;

  // The targets of `source`, or null when no rule has that source (never an
  // empty vector). The pointer stays valid until the next Reset or load.
  const Lookups* GetLookups(const std::string& source) const;

  // Empties the table and deletes the mapping.
  void Reset();

  // Empties the table, takes ownership of `mmap` whatever the result (a
  // mapping held before is deleted) and reads the whole region as one
  // T13NRuleSetProto. Returns false for a null mapping or a region that does
  // not parse; the table is then empty.
  bool LoadFromMMap(const MMap* mmap);

  // Reset, then appends every rule of `proto`.
  void LoadFromRuleSetProto(const T13NRuleSetProto& proto);

  // Appends every rule of `proto`, in order, to what the table holds.
  void InternalLoadFromRuleSetProto(const T13NRuleSetProto& proto);

 private:
  typedef __gnu_cxx::hash_map<std::string, Lookups> Table;

  Table table_;
  const MMap* mmap_;  // owned; null when none
};

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input

#endif  // I18N_INPUT_ENGINE_T13N_INTERNAL_MODELS_LOOKUP_DICTIONARY_H_
