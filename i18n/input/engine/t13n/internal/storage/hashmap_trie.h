// HashmapTrie: a byte trie with a hashed child map per node and a string
// value per node (the empty string standing for no value).

#ifndef I18N_INPUT_ENGINE_T13N_INTERNAL_STORAGE_HASHMAP_TRIE_H_
#define I18N_INPUT_ENGINE_T13N_INTERNAL_STORAGE_HASHMAP_TRIE_H_

#include <string>

#include "util/hash/hash_containers.h"

namespace i18n_input {
namespace engine {
namespace t13n {

// A node owns its children. Not thread-safe to change; lookups may run on
// any thread.
class HashmapTrie {
 public:
  HashmapTrie() {}
  // Deletes all children; deep tries are freed without deep recursion.
  ~HashmapTrie();
  HashmapTrie(const HashmapTrie&) = delete;
  HashmapTrie& operator=(const HashmapTrie&) = delete;

  // Follows (creating missing nodes) one child per byte of the NUL-terminated
  // `key` and stores `value` at the node reached. False when that node
  // already has a non-empty value, or for a null key. An empty key stores
  // the value at this node.
  bool InternalAddKeyValue(const char* key, const std::string& value);

  // Follows children for the bytes of the NUL-terminated `text` as far as
  // they exist; returns the number of bytes followed and sets *value to the
  // value of the deepest node reached (empty when it has none). A null text
  // counts as empty.
  int InternalLookupPrefix(const char* text, std::string* value) const;

  // Deletes all children; this node's value stays.
  void Clear();

 private:
  __gnu_cxx::hash_map<char, HashmapTrie*> children_;  // owned
  std::string value_;  // empty for a node without a value
};

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input

#endif  // I18N_INPUT_ENGINE_T13N_INTERNAL_STORAGE_HASHMAP_TRIE_H_
