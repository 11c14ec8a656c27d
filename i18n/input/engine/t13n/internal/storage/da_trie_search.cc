// DATrie: ordered searches over the keys, in byte order (a key before its
// extensions): wildcard patterns and prefixes, forwards and backwards from a
// leaf. A depth-first walk of the children in code order (the terminator,
// code 0, first) visits the keys in ascending order.

#include <stdint.h>

#include <algorithm>
#include <string>

#include "i18n/input/engine/t13n/internal/storage/da_trie.h"

namespace i18n_input {
namespace engine {
namespace t13n {

namespace {
// Finds neighbouring keys without keeping an iterator: the leaf cell number a caller passes back
// is the whole position. A first or last search descends from the root. A next or previous search
// climbs from the leaf along the Check links, tries the siblings on the wanted side where the
// query lets the key vary, and descends again. The pattern searches fix the key length to that of
// the pattern, while the prefix searches take the subtree below one node. The result 0 means that
// nothing was found.
constexpr int32_t kRoot = 1;
}  // namespace

// Turns one pattern byte into an inclusive range of codes, so that the callers loop alike over a
// literal and a wildcard. The wildcard's range starts at 1 because code 0 ends a key: with the
// alphabet "abc" it is 1 to 3, and a wildcard stands for exactly one byte.
bool DATrie::PatternCodes(unsigned char byte, int* first, int* last) const {
  if (byte == Wildcard()) {
    *first = 1;
    *last = AlphabetSize() - 1;
    return *first <= *last;
  }
  // Tested after the wildcard, which is not a valid character itself. A byte outside the alphabet
  // has to stop here, since the byte to code table holds 0 for it, the terminator's code.
  if (!IsValidCharacter(byte)) return false;
  *first = *last = CharToCode(byte);
  return true;
}

// depth counts the pattern bytes already used and node is the cell they led to, so the recursion
// goes no deeper than the pattern is long. *value is written only with a leaf found, which leaves
// the caller's 0 in place otherwise.
int32_t DATrie::FindFirstValueRecursively(const std::string& pattern,
                                          int32_t node, size_t depth,
                                          int* value) const {
  if (depth == pattern.size()) {
    // With the pattern used up, a key ends here only if the terminator child exists: pattern "a"
    // finds nothing when "ab" alone is stored.
    const int32_t leaf = Child(node, 0);
    if (leaf == 0) return 0;
    *value = Base(leaf);
    return leaf;
  }
  int first;
  int last;
  if (!PatternCodes(static_cast<unsigned char>(pattern[depth]), &first,
                    &last)) {
    return 0;
  }
  for (int code = first; code <= last; ++code) {
    const int32_t child = Child(node, CodeToChar(code));
    if (child == 0) continue;
    const int32_t found =
        FindFirstValueRecursively(pattern, child, depth + 1, value);
    // A child may exist without a match below it, so a 0 moves on to the next code instead of
    // ending the search.
    if (found != 0) return found;
  }
  return 0;
}

int32_t DATrie::FindLastValueRecursively(const std::string& pattern,
                                         int32_t node, size_t depth,
                                         int* value) const {
  if (depth == pattern.size()) {
    const int32_t leaf = Child(node, 0);
    if (leaf == 0) return 0;
    *value = Base(leaf);
    return leaf;
  }
  int first;
  int last;
  if (!PatternCodes(static_cast<unsigned char>(pattern[depth]), &first,
                    &last)) {
    return 0;
  }
  // The mirror of the forward search: trying the highest code first makes the first leaf reached
  // the greatest matching key.
  for (int code = last; code >= first; --code) {
    const int32_t child = Child(node, CodeToChar(code));
    if (child == 0) continue;
    const int32_t found =
        FindLastValueRecursively(pattern, child, depth + 1, value);
    if (found != 0) return found;
  }
  return 0;
}

int DATrie::FindFirstValue(const std::string& pattern, int* value) const {
  // These refusals come before the output is cleared, so an empty pattern leaves *value as it was.
  if (hdr_ == nullptr || pattern.empty() || value == nullptr) return 0;
  *value = 0;
  return FindFirstValueRecursively(pattern, kRoot, 0, value);
}

int DATrie::FindLastValue(const std::string& pattern, int* value) const {
  if (hdr_ == nullptr || pattern.empty() || value == nullptr) return 0;
  *value = 0;
  return FindLastValueRecursively(pattern, kRoot, 0, value);
}

// Climbs from the leaf twice: once to check its key against the pattern, once to look for the
// neighbour. Here *value is cleared before the pattern and the leaf are checked, so it is 0 after
// a refusal too.
int32_t DATrie::FindValueWithDirection(FindDirection direction,
                                       const std::string& pattern, int leaf,
                                       int* value) const {
  if (value == nullptr) return 0;
  *value = 0;
  if (hdr_ == nullptr || pattern.empty() || !IsLeaf(leaf)) return 0;
  // The leaf's key must match the pattern: only then do the wildcard
  // positions alone tell its neighbours.
  const size_t m = pattern.size();
  const int wildcard = Wildcard();
  int32_t x = Check(leaf);
  for (size_t i = m; i >= 1; --i) {
    if (x == kRoot) return 0;  // the key is shorter than the pattern
    const int label = Label(x);
    if (label <= 0) return 0;
    const unsigned char p = static_cast<unsigned char>(pattern[i - 1]);
    if (p == wildcard ? !IsValidCharacter(label) : p != label) return 0;
    x = Check(x);
  }
  if (x != kRoot) return 0;  // the key is longer than the pattern

  const int32_t alphabet = AlphabetSize();
  x = Check(leaf);
  for (size_t i = m; i >= 1; --i) {
    const int32_t p = Check(x);
    if (static_cast<unsigned char>(pattern[i - 1]) == wildcard) {
      const int code = CharToCode(Label(x));
      if (direction == kForward) {
        for (int c = code + 1; c < alphabet; ++c) {
          const int32_t y = Child(p, CodeToChar(c));
          if (y == 0) continue;
          // y already stands for the pattern byte i - 1, so the descent goes on at depth i.
          const int32_t found = FindFirstValueRecursively(pattern, y, i, value);
          if (found != 0) return found;
        }
      } else {
        for (int c = code - 1; c >= 1; --c) {
          const int32_t y = Child(p, CodeToChar(c));
          if (y == 0) continue;
          const int32_t found = FindLastValueRecursively(pattern, y, i, value);
          if (found != 0) return found;
        }
      }
    }
    x = p;
  }
  return 0;
}

int DATrie::FindNextValue(const std::string& pattern, int leaf,
                          int* value) const {
  return FindValueWithDirection(kForward, pattern, leaf, value);
}

int DATrie::FindPrevValue(const std::string& pattern, int leaf,
                          int* value) const {
  return FindValueWithDirection(kBackward, pattern, leaf, value);
}

// Gives the smallest key at or below node. A used node may have no leaf below it; the 0 returned
// then lets the caller try the next sibling.
int32_t DATrie::FindFirstLeafRecursively(int32_t node) const {
  if (node <= 0 || !InRange(node) || IsLeaf(node) || Check(node) <= 0) {
    return 0;
  }
  const int32_t alphabet = AlphabetSize();
  for (int code = 0; code < alphabet; ++code) {
    const int32_t child = Child(node, CodeToChar(code));
    if (child == 0) continue;
    if (code == 0) return child;  // Child() never yields the root's own cell
    const int32_t found = FindFirstLeafRecursively(child);
    if (found != 0) return found;
  }
  return 0;
}

int32_t DATrie::FindLastLeafRecursively(int32_t node) const {
  if (node <= 0 || !InRange(node) || IsLeaf(node) || Check(node) <= 0) {
    return 0;
  }
  // Code 0 comes last here, because the key that ends at this node precedes its extensions.
  for (int code = AlphabetSize() - 1; code >= 0; --code) {
    const int32_t child = Child(node, CodeToChar(code));
    if (child == 0) continue;
    if (code == 0) return child;
    const int32_t found = FindLastLeafRecursively(child);
    if (found != 0) return found;
  }
  return 0;
}

// An empty prefix gives the root, and a prefix that leaves the trie gives 0.
int32_t DATrie::WalkPrefix(const std::string& prefix) const {
  int32_t node = kRoot;
  for (unsigned char c : prefix) {
    // A zero byte would step through the terminator into a leaf, whose Base is a value and not the
    // place of its children.
    if (c == 0 || Base(node) < 1) return 0;
    node = Child(node, c);
    if (node == 0) return 0;
  }
  return node;
}

int32_t DATrie::PrefixFindFirstValueWithDirection(FindDirection direction,
                                                  const std::string& prefix,
                                                  int* value) const {
  if (hdr_ == nullptr || value == nullptr) return 0;
  const int32_t node = WalkPrefix(prefix);
  if (node == 0) return 0;
  const int32_t leaf = direction == kForward ? FindFirstLeafRecursively(node)
                                             : FindLastLeafRecursively(node);
  // Also catches the 0 of a failed descent. *value then keeps its old contents, unlike in the
  // pattern searches.
  if (!IsLeaf(leaf)) return 0;
  *value = Base(leaf);
  return leaf;
}

int DATrie::PrefixFindFirstValue(const std::string& prefix,
                                 int* value) const {
  return PrefixFindFirstValueWithDirection(kForward, prefix, value);
}

int DATrie::PrefixFindLastValue(const std::string& prefix, int* value) const {
  return PrefixFindFirstValueWithDirection(kBackward, prefix, value);
}

// Looks for the neighbour in the siblings of the leaf, then in those of its parent, and so on up
// to the children of the prefix's node d. With "a" and "ab" stored and the prefix "a", the step
// after "a" goes from code 0 to the child for 'b'; the step after "ab" climbs to d, finds no later
// child and ends.
int32_t DATrie::PrefixFindValueWithDirection(FindDirection direction,
                                             const std::string& prefix,
                                             int leaf, int* value) const {
  if (hdr_ == nullptr || value == nullptr || !IsLeaf(leaf)) return 0;
  const int32_t d = WalkPrefix(prefix);
  if (d == 0) return 0;
  // The leaf must lie below d. Check chains reach the root, but a trie
  // changed after loading may be deeper than a load allows: bound the walk
  // by the cell count.
  const int32_t n = CellCount();
  bool below = false;
  int32_t cur = leaf;
  for (int32_t steps = 0; steps <= n && InRange(cur); ++steps) {
    cur = Check(cur);
    if (cur == d) {
      below = true;
      break;
    }
    if (cur == kRoot || cur <= 0) break;
  }
  if (!below) return 0;

  const int32_t alphabet = AlphabetSize();
  int32_t x = leaf;
  int32_t p = Check(leaf);
  for (int32_t steps = 0; steps <= n; ++steps) {
    const int label = Label(x);
    if (label < 0) return 0;
    const int code = CharToCode(label);
    if (direction == kForward) {
      for (int c = code + 1; c < alphabet; ++c) {
        const int32_t y = Child(p, CodeToChar(c));
        if (y == 0) continue;
        const int32_t found = FindFirstLeafRecursively(y);
        if (found != 0) {
          *value = Base(found);
          return found;
        }
      }
    } else {
      for (int c = code - 1; c >= 0; --c) {
        if (c == 0) {
          // The terminator of p: the key ending at p. The root's position
          // holds the root itself, no key; it ends the search.
          const int32_t y = Child(p, 0);
          if (y == 0) break;
          *value = Base(y);
          return y;
        }
        const int32_t y = Child(p, CodeToChar(c));
        if (y == 0) continue;
        const int32_t found = FindLastLeafRecursively(y);
        if (found != 0) {
          *value = Base(found);
          return found;
        }
      }
    }
    // The children of d have been tried at this point; climbing further would return keys outside
    // the prefix.
    if (p == d || x == kRoot || p == kRoot) return 0;
    x = p;
    p = Check(p);
  }
  return 0;
}

int DATrie::PrefixFindNextValue(const std::string& prefix, int leaf,
                                int* value) const {
  return PrefixFindValueWithDirection(kForward, prefix, leaf, value);
}

int DATrie::PrefixFindPrevValue(const std::string& prefix, int leaf,
                                int* value) const {
  return PrefixFindValueWithDirection(kBackward, prefix, leaf, value);
}

// Rebuilds the key from its end. For the leaf 2 under cell 98 the climb starts at 98, takes the
// label 98 - 1 = 97, 'a', and stops at the root. *key is assigned only on success.
bool DATrie::GetKeyFromLeaf(int leaf, std::string* key) const {
  if (key == nullptr || !IsLeaf(leaf)) return false;
  std::string reversed;
  int32_t x = Check(leaf);
  for (int32_t steps = 0; x != kRoot; ++steps) {
    const int label = Label(x);
    // The step limit ends the climb should the Check links form a loop.
    if (label <= 0 || steps > CellCount()) return false;
    reversed.push_back(static_cast<char>(label));
    x = Check(x);
  }
  key->assign(reversed.rbegin(), reversed.rend());
  return true;
}

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
