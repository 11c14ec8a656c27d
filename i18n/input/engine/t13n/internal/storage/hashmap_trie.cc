// The hashed-child byte trie.

#include "i18n/input/engine/t13n/internal/storage/hashmap_trie.h"

#include <string>
#include <vector>

namespace i18n_input {
namespace engine {
namespace t13n {

HashmapTrie::~HashmapTrie() { Clear(); }

void HashmapTrie::Clear() {
  // Detach every descendant before deleting it, so each destructor finds no
  // children and the depth of the trie never becomes the depth of the stack.
  std::vector<HashmapTrie*> pending;
  for (auto& child : children_) pending.push_back(child.second);
  children_.clear();
  while (!pending.empty()) {
    HashmapTrie* node = pending.back();
    pending.pop_back();
    for (auto& child : node->children_) pending.push_back(child.second);
    node->children_.clear();
    delete node;
  }
}

bool HashmapTrie::InternalAddKeyValue(const char* key,
                                      const std::string& value) {
  if (key == nullptr) return false;
  HashmapTrie* node = this;
  for (const char* p = key; *p != '\0'; ++p) {
    HashmapTrie*& child = node->children_[*p];
    if (child == nullptr) child = new HashmapTrie;
    node = child;
  }
  if (!node->value_.empty()) return false;
  node->value_ = value;
  return true;
}

int HashmapTrie::InternalLookupPrefix(const char* text,
                                      std::string* value) const {
  const HashmapTrie* node = this;
  int followed = 0;
  if (text != nullptr) {
    for (const char* p = text; *p != '\0'; ++p) {
      auto it = node->children_.find(*p);
      if (it == node->children_.end()) break;
      node = it->second;
      ++followed;
    }
  }
  *value = node->value_;
  return followed;
}

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
