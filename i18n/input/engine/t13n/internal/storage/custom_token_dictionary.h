// CustomTokenDictionary: the custom-token dictionary kept in a mapped file.
//
// File format (a user file; never change it): the whole region is one
// length-prefixed message region (proto_mmap_utils.h): a little-endian u32
// length N, N bytes of a serialised T13NRuleSetProto, zero bytes to the end
// of the region. Each rule is one entry (source, target); its weight is
// ignored when read and never written. N = 0 is the empty dictionary, so a
// zero-filled file is a valid one. The region keeps its size: a dictionary
// that no longer fits is not written.
//
// In memory the entries are a list sorted by (source, target), byte-wise; a
// file may hold duplicate pairs and loading keeps them, but Insert never
// adds a second copy. Not thread-safe: one thread at a time.

#ifndef I18N_INPUT_ENGINE_T13N_INTERNAL_STORAGE_CUSTOM_TOKEN_DICTIONARY_H_
#define I18N_INPUT_ENGINE_T13N_INTERNAL_STORAGE_CUSTOM_TOKEN_DICTIONARY_H_

#include <list>
#include <string>
#include <utility>
#include <vector>

#include "base/callback.h"
#include "i18n/input/engine/t13n/internal/storage/custom_token_dictionary_interface.h"

namespace i18n_input {
namespace engine {

class MMap;

namespace t13n {

class CustomTokenDictionary : public CustomTokenDictionaryInterface {
 public:
  // Empty, unmodified, without a mapping.
  CustomTokenDictionary();
  // Writes changed entries back (InternalPersist), then deletes the mapping.
  ~CustomTokenDictionary() override;

  // Resets the dictionary (writing back what was changed), takes ownership
  // of `mmap` whatever the result and loads its entries. False for a null
  // or empty region. A region that does not hold a valid rule set fails the
  // load when it is read-only ("ERROR" log line); when it is writable the
  // load succeeds with no entries ("WARNING" log line) and the region is
  // left as it is until a change is persisted.
  bool LoadFromMMap(MMap* mmap);

  // Writes back through Persist, then empties the entries, clears the
  // modified flag and deletes the mapping.
  void Reset();

  // Writes the entries into the region when they were changed since the
  // last Reset: true without writing when they were not; false without a
  // writable mapping, or when the rule set does not fit into the region
  // after its 4-byte length (the region and the entries stay as they were).
  bool InternalPersist();

  // CustomTokenDictionaryInterface. Get works on any mapping; the editing
  // operations require one that is not read-only. Traverse refuses a
  // callback that is not repeatable (false, nothing run).
  int NumItems() const override;
  void Get(const std::string& source,
           std::vector<std::string>* targets) const override;
  bool Traverse(unsigned start, unsigned count,
                Callback2<const std::string&, const std::string&>* callback)
      const override;
  void Clear() override;
  bool Insert(const std::string& source, const std::string& target) override;
  bool Remove(const std::string& source, const std::string& target) override;
  bool Persist() override;

 private:
  typedef std::pair<std::string, std::string> Entry;  // (source, target)
  typedef std::list<Entry> EntryList;

  // True when there is a mapping that may be changed.
  bool IsWritable() const;

  // Set by a successful Insert, Remove or Clear; cleared only by Reset.
  bool modified_;
  // Sorted ascending by source, then target (byte-wise).
  EntryList entries_;
  // Owned; null until a load and after Reset.
  MMap* mmap_;
};

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input

#endif  // I18N_INPUT_ENGINE_T13N_INTERNAL_STORAGE_CUSTOM_TOKEN_DICTIONARY_H_
