// Tests of DATrie: building, changing, ordered searches, the "DA-TRIE"
// section and its loader against damaged images.

#include "i18n/input/engine/t13n/internal/storage/da_trie.h"

#include <stdint.h>
#include <string.h>

#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "i18n/input/engine/lib/internal/memory_chunk.h"
#include "i18n/input/engine/lib/internal/section_format.h"
#include "testing/guarded_mmap.h"
#include "testing/log_capture.h"
#include "testing/resign.h"
#include "testing/string_persister.h"

namespace i18n_input {
namespace engine {
namespace t13n {
namespace {

using testing_support::GuardedMMap;
using testing_support::LogCapture;
using testing_support::ResignDATrieSection;
using testing_support::StringPersister;

// Checks the trie against independent models: a std::map for contents and order, and the written
// image, byte for byte, for the state of the cells. The helpers turn a trie into an image or a
// list of keys, and ExpectSameAs runs the look-ups and searches against the map. Damage is written
// straight into an image by offset and the checksum then renewed where the damage has to get past
// it. Cells start at byte 552 and take 8 bytes, the base word before the check word. Allocation
// failures are switched on only around the add under test.
constexpr uint32_t kCellsOffset = 552;

// Also checks that the size announced beforehand is the size written. The copy returned serves as
// a snapshot: two equal images mean equal cells, free list and header.
std::string Image(const DATrie& trie) {
  MemoryChunk out;
  const uint32_t size = trie.Write(&out);
  EXPECT_EQ(trie.GetSerializeSizeInBytes(), size);
  return std::string(out.GetConstBasePointer(), size);
}

MemoryChunk ChunkOf(const std::string& bytes) {
  MemoryChunk chunk;
  EXPECT_TRUE(chunk.Resize(static_cast<uint32_t>(bytes.size())));
  // An empty chunk may have no base pointer to copy to.
  if (!bytes.empty()) {
    memcpy(chunk.GetBasePointer(), bytes.data(), bytes.size());
  }
  return chunk;
}

// Word 0 is the base and word 1 the check. The check of cell 98 is at 552 + 8 x 98 + 4 = byte
// 1340. The cast brings back the sign, which tells free links from used cells.
int32_t CellWord(const std::string& image, int cell, int word) {
  return static_cast<int32_t>(
      LoadLittleEndian32(image.data() + kCellsOffset + 8 * cell + 4 * word));
}
void SetCellWord(std::string* image, int cell, int word, int32_t v) {
  StoreLittleEndian32(&(*image)[kCellsOffset + 8 * cell + 4 * word],
                      static_cast<uint32_t>(v));
}

// -12345 stands for a missing key, so a test must not store that value under a key it looks up
// here.
int Value(const DATrie& trie, const std::string& key) {
  int value = -12345;
  return trie.GetValue(key, &value) ? value : -12345;
}

// All keys in ascending order, through the forward prefix iteration.
std::vector<std::string> KeysForward(const DATrie& trie,
                                     const std::string& prefix) {
  std::vector<std::string> keys;
  int value = 0;
  int leaf = trie.PrefixFindFirstValue(prefix, &value);
  // The limit turns an iteration that never ends into a failed comparison instead of a hang.
  while (leaf != 0 && keys.size() < 100000) {
    std::string key;
    EXPECT_TRUE(trie.GetKeyFromLeaf(leaf, &key));
    // The value handed out by the iteration has to agree with a separate look-up of the key.
    EXPECT_EQ(Value(trie, key), value) << key;
    keys.push_back(key);
    leaf = trie.PrefixFindNextValue(prefix, leaf, &value);
  }
  return keys;
}

// Walks from the last key to the first and returns the list reversed, so that a caller compares
// both directions with the same ascending list.
std::vector<std::string> KeysBackward(const DATrie& trie,
                                      const std::string& prefix) {
  std::vector<std::string> keys;
  int value = 0;
  int leaf = trie.PrefixFindLastValue(prefix, &value);
  while (leaf != 0 && keys.size() < 100000) {
    std::string key;
    EXPECT_TRUE(trie.GetKeyFromLeaf(leaf, &key));
    EXPECT_EQ(Value(trie, key), value) << key;
    keys.push_back(key);
    leaf = trie.PrefixFindPrevValue(prefix, leaf, &value);
  }
  return std::vector<std::string>(keys.rbegin(), keys.rend());
}

// Starts and continues with the same pattern, as FindNextValue refuses a leaf whose key does not
// match it.
std::vector<std::string> PatternForward(const DATrie& trie,
                                        const std::string& pattern) {
  std::vector<std::string> keys;
  int value = 0;
  int leaf = trie.FindFirstValue(pattern, &value);
  while (leaf != 0 && keys.size() < 100000) {
    std::string key;
    EXPECT_TRUE(trie.GetKeyFromLeaf(leaf, &key));
    EXPECT_EQ(Value(trie, key), value) << key;
    keys.push_back(key);
    leaf = trie.FindNextValue(pattern, leaf, &value);
  }
  return keys;
}

std::vector<std::string> PatternBackward(const DATrie& trie,
                                         const std::string& pattern) {
  std::vector<std::string> keys;
  int value = 0;
  int leaf = trie.FindLastValue(pattern, &value);
  while (leaf != 0 && keys.size() < 100000) {
    std::string key;
    EXPECT_TRUE(trie.GetKeyFromLeaf(leaf, &key));
    keys.push_back(key);
    leaf = trie.FindPrevValue(pattern, leaf, &value);
  }
  // Collected in descending order, returned ascending.
  return std::vector<std::string>(keys.rbegin(), keys.rend());
}

// The model of a pattern match: equal lengths, and a wildcard for exactly one byte. "a?" matches
// "ab" but neither "a" nor "abc".
bool Matches(const std::string& key, const std::string& pattern, char wild) {
  if (key.size() != pattern.size()) return false;
  for (size_t i = 0; i < key.size(); ++i) {
    if (pattern[i] != wild && pattern[i] != key[i]) return false;
  }
  return true;
}

// Compares every look-up and ordered search of `trie` with `ref`.
void ExpectSameAs(const DATrie& trie, const std::map<std::string, int>& ref,
                  const std::string& alphabet, std::mt19937* rng) {
  // A failed ASSERT returns from this helper only; the calling test goes on.
  ASSERT_TRUE(trie.IsValid());
  EXPECT_EQ(static_cast<int>(ref.size()), trie.GetNumberOfKeys());
  EXPECT_EQ(static_cast<int>(ref.size()), trie.GetNumberOfLeaves());
  for (const auto& entry : ref) {
    EXPECT_EQ(entry.second, Value(trie, entry.first)) << entry.first;
  }
  std::vector<std::string> all;
  for (const auto& entry : ref) all.push_back(entry.first);
  // std::map orders std::string keys by unsigned bytes, which is the order the trie promises, also
  // for bytes from 0x80 up.
  EXPECT_EQ(all, KeysForward(trie, ""));
  EXPECT_EQ(all, KeysBackward(trie, ""));
  for (int round = 0; round < 20; ++round) {
    std::string prefix;
    // Lengths 0 to 2, so the empty prefix is drawn as well.
    const int length = static_cast<int>((*rng)() % 3);
    for (int i = 0; i < length; ++i) {
      prefix += alphabet[(*rng)() % alphabet.size()];
    }
    std::vector<std::string> expected;
    for (const auto& key : all) {
      // compare() cuts the range at the end of the key, so a key shorter than the prefix simply
      // differs.
      if (key.compare(0, prefix.size(), prefix) == 0) expected.push_back(key);
    }
    EXPECT_EQ(expected, KeysForward(trie, prefix)) << "prefix " << prefix;
    EXPECT_EQ(expected, KeysBackward(trie, prefix)) << "prefix " << prefix;

    std::string pattern;
    // At least one byte, because the trie refuses an empty pattern. The '?' below requires a trie
    // initialised with that wildcard.
    const int plength = 1 + static_cast<int>((*rng)() % 4);
    for (int i = 0; i < plength; ++i) {
      pattern += (*rng)() % 2 ? '?' : alphabet[(*rng)() % alphabet.size()];
    }
    expected.clear();
    for (const auto& key : all) {
      if (Matches(key, pattern, '?')) expected.push_back(key);
    }
    EXPECT_EQ(expected, PatternForward(trie, pattern)) << pattern;
    EXPECT_EQ(expected, PatternBackward(trie, pattern)) << pattern;
  }
}

// The characters are given out of order and include the wildcard; the trie must sort them, drop
// the wildcard and put the terminator at code 0.
TEST(DATrieTest, InitializeBuildsTheAlphabet) {
  DATrie trie;
  ASSERT_TRUE(trie.Initialize("cab*", '*'));
  EXPECT_FALSE(trie.IsValidCharacter('*'));
  EXPECT_FALSE(trie.IsValidCharacter(0));
  EXPECT_TRUE(trie.IsValidCharacter('a'));
  EXPECT_FALSE(trie.IsValidCharacter('d'));
  // Validity looks at the bytes alone: the empty key passes here, though AddKeyValue refuses it.
  EXPECT_TRUE(trie.IsValidKey(""));
  EXPECT_FALSE(trie.IsValidKey("ad"));
  EXPECT_TRUE(trie.IsValidQuery("a*c"));
  EXPECT_FALSE(trie.IsValidQuery("a?c"));
  const std::string image = Image(trie);
  ASSERT_EQ(2600u, image.size());  // 552 + 256 x 8
  // Eight bytes are compared, so the NUL after the seven letters is part of the magic.
  EXPECT_EQ(0, memcmp(image.data(), "DA-TRIE", 8));
  const char* header = image.data() + 16;
  EXPECT_EQ('*', LoadLittleEndian32(header + 4));
  EXPECT_EQ(0u, LoadLittleEndian32(header + 8));
  EXPECT_EQ(256u, LoadLittleEndian32(header + 12));
  EXPECT_EQ(4u, LoadLittleEndian32(header + 16));  // NUL, 'a', 'b', 'c'
  EXPECT_EQ(std::string("\0abc", 4), std::string(header + 20, 4));
  // Index 20 + 4 is the entry for code 4, the first beyond the alphabet of four codes, and must be
  // 0.
  EXPECT_EQ(0, header[24]);
  EXPECT_EQ(1, header[276 + 'a']);
  EXPECT_EQ(3, header[276 + 'c']);
  // A byte outside the alphabet maps to 0, the code of the terminator, so the code alone does not
  // tell whether a byte is valid.
  EXPECT_EQ(0, header[276 + '*']);
  // The root and the free list of a fresh array.
  EXPECT_EQ(1, CellWord(image, 1, 0));
  // The root is its own parent, which is how an upward walk knows where to stop.
  EXPECT_EQ(1, CellWord(image, 1, 1));
  // Free cells form a ring of negated links through cell 0, the base naming the previous cell and
  // the check the next. The head therefore holds -255 for the last free cell and -2 for the first,
  // and cell 255 closes the ring with a next link of 0.
  EXPECT_EQ(-255, CellWord(image, 0, 0));
  EXPECT_EQ(-2, CellWord(image, 0, 1));
  EXPECT_EQ(0, CellWord(image, 2, 0));  // cell 2 follows the head, cell 0
  EXPECT_EQ(-3, CellWord(image, 2, 1));
  EXPECT_EQ(-254, CellWord(image, 255, 0));
  EXPECT_EQ(0, CellWord(image, 255, 1));
  EXPECT_TRUE(trie.IsValid());
}

TEST(DATrieTest, FirstKeyGrowsTheArray) {
  DATrie trie;
  ASSERT_TRUE(trie.Initialize("abc", '*'));
  ASSERT_TRUE(trie.AddKeyValue("a", 5));
  // The root's base is 1 and 'a' is 97, so the node for 'a' is cell 98. Its own base is 2, which
  // puts the terminator, label 0, in cell 2.
  EXPECT_TRUE(trie.IsChild(1, 98));
  EXPECT_TRUE(trie.IsLeaf(2));
  int value = 0;
  EXPECT_TRUE(trie.GetValueFromLeaf(2, &value));
  EXPECT_EQ(5, value);
  EXPECT_EQ(5, Value(trie, "a"));
  EXPECT_EQ(1, trie.GetNumberOfKeys());
  // A base needs 256 cells from its position on: 2 + 256 = 258 exceeds the initial 256 cells, so
  // the array grows to 512. The image is then 512 x 8 + 552 = 4648 bytes.
  EXPECT_EQ(512u * 8 + 552, trie.GetSerializeSizeInBytes());
  // The figure for memory is larger than the image: 768 x 8 + 536 = 6680 bytes.
  EXPECT_EQ(768u * 8 + 536, trie.GetMemoryConsumptionInBytes());
  const std::string image = Image(trie);
  EXPECT_EQ(2, CellWord(image, 98, 0));
  EXPECT_EQ(1, CellWord(image, 98, 1));
  EXPECT_EQ(1, CellWord(image, 1, 0));  // the root is untouched
  EXPECT_EQ(1, CellWord(image, 1, 1));
  EXPECT_TRUE(trie.IsValid());
}

TEST(DATrieTest, AddReplaceRemove) {
  DATrie trie;
  ASSERT_TRUE(trie.Initialize("abc", '*'));
  // An empty key, a byte outside the alphabet and the wildcard are refused, and the count of 1
  // after the next adds shows that they left nothing behind.
  EXPECT_FALSE(trie.AddKeyValue("", 1));
  EXPECT_FALSE(trie.AddKeyValue("ad", 1));
  EXPECT_FALSE(trie.AddKeyValue("a*", 1));
  int value = 0;
  EXPECT_FALSE(trie.GetValue("", &value));
  ASSERT_TRUE(trie.AddKeyValue("a", 1));
  // Adding a key again replaces its value and does not count as a new key.
  ASSERT_TRUE(trie.AddKeyValue("a", 7));
  EXPECT_EQ(1, trie.GetNumberOfKeys());
  EXPECT_EQ(7, Value(trie, "a"));
  ASSERT_TRUE(trie.AddKeyValue("ab", -3));
  EXPECT_EQ(2, trie.GetNumberOfKeys());
  EXPECT_EQ(-3, Value(trie, "ab"));
  EXPECT_FALSE(trie.GetValue("b", &value));
  EXPECT_FALSE(trie.GetValue("abc", &value));

  const int leaves_before = trie.GetNumberOfLeaves();
  int labels[256];
  // The node after 'a' has the terminator and 'b'.
  int node_a = 0;
  for (int cell = 2; cell < 512; ++cell) {
    // The scan starts at 2 to pass over the free list's head and the root. "a" and "ab" share
    // their first byte, so the root has just one child and the search has one answer.
    if (trie.IsChild(1, cell) && !trie.IsLeaf(cell)) node_a = cell;
  }
  ASSERT_NE(0, node_a);
  // Labels come in ascending order, with the terminator first.
  ASSERT_EQ(2, trie.GetBranches(node_a, labels));
  EXPECT_EQ(0, labels[0]);
  EXPECT_EQ('b', labels[1]);
  ASSERT_TRUE(trie.RemoveKey("ab"));
  EXPECT_EQ(1, trie.GetNumberOfKeys());
  EXPECT_EQ(leaves_before - 1, trie.GetNumberOfLeaves());
  // A key already removed, the empty key and a key that was never added all report false.
  EXPECT_FALSE(trie.RemoveKey("ab"));
  EXPECT_FALSE(trie.RemoveKey(""));
  EXPECT_FALSE(trie.RemoveKey("abc"));
  EXPECT_TRUE(trie.IsChild(1, node_a));  // the node after 'a' stays
  ASSERT_EQ(1, trie.GetBranches(node_a, labels));
  EXPECT_EQ(0, labels[0]);
  EXPECT_EQ(7, Value(trie, "a"));
  EXPECT_TRUE(trie.IsValid());
  ASSERT_TRUE(trie.RemoveKey("a"));
  // With its last child gone the node is released too, and the root is left without branches.
  EXPECT_FALSE(trie.IsChild(1, node_a));
  EXPECT_EQ(0, trie.GetNumberOfKeys());
  EXPECT_EQ(0, trie.GetNumberOfBranches(1));
  EXPECT_TRUE(trie.IsValid());

  trie.Clear();
  // Clearing goes back to 256 cells, 552 + 256 x 8 bytes, but keeps the alphabet: "cab" can be
  // added without another Initialize.
  EXPECT_EQ(2600u, trie.GetSerializeSizeInBytes());
  EXPECT_TRUE(trie.IsValid());
  EXPECT_TRUE(trie.AddKeyValue("cab", 4));
  EXPECT_EQ(4, Value(trie, "cab"));
}

TEST(DATrieTest, UninitialisedTrieRefusesEverything) {
  DATrie trie;
  int value = 0;
  std::string key = "unchanged";
  EXPECT_FALSE(trie.AddKeyValue("a", 1));
  EXPECT_FALSE(trie.GetValue("a", &value));
  EXPECT_FALSE(trie.RemoveKey("a"));
  EXPECT_FALSE(trie.IsValid());
  EXPECT_EQ(0, trie.FindFirstValue("a", &value));
  EXPECT_EQ(0, trie.PrefixFindFirstValue("", &value));
  // On failure the output string must keep its contents, which the next check confirms.
  EXPECT_FALSE(trie.GetKeyFromLeaf(2, &key));
  EXPECT_EQ("unchanged", key);
  MemoryChunk out;
  EXPECT_EQ(0u, trie.Write(&out));
  EXPECT_EQ(0u, trie.GetSerializeSizeInBytes());
  // There is no result to check; the call just has to return on a trie that has no array.
  trie.Clear();
}

TEST(DATrieTest, PrintsLeavesAndPaths) {
  DATrie trie;
  ASSERT_TRUE(trie.Initialize("abc", '?'));
  ASSERT_TRUE(trie.AddKeyValue("a", 5));
  ASSERT_TRUE(trie.AddKeyValue("bc", -1));
  // Print writes to standard output, so the text is captured there.
  testing::internal::CaptureStdout();
  trie.Print();
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_NE(std::string::npos, printed.find("a: 5, ")) << printed;
  EXPECT_NE(std::string::npos, printed.find("bc: -1, ")) << printed;
  testing::internal::CaptureStdout();
  // The path runs upwards from the cell given and leaves out the root: 2, then 98.
  trie.PrintPath(2);    // the leaf of "a", under cell 98
  trie.PrintPath(300);  // a free cell
  EXPECT_EQ("Path: 2 98 \nPath is empty.\n",
            testing::internal::GetCapturedStdout());
}

// Key sets of the ordered-search examples.
TEST(DATrieTest, WildcardSearch) {
  DATrie trie;
  ASSERT_TRUE(trie.Initialize("abc", '?'));
  ASSERT_TRUE(trie.AddKeyValue("ab", 1));
  ASSERT_TRUE(trie.AddKeyValue("ac", 2));
  ASSERT_TRUE(trie.AddKeyValue("b", 3));
  std::string key;
  int value = -1;
  const int ab = trie.FindFirstValue("a?", &value);
  ASSERT_NE(0, ab);
  EXPECT_EQ(1, value);
  ASSERT_TRUE(trie.GetKeyFromLeaf(ab, &key));
  EXPECT_EQ("ab", key);
  const int ac = trie.FindNextValue("a?", ab, &value);
  ASSERT_NE(0, ac);
  EXPECT_EQ(2, value);
  // At the end of the matches the search returns 0 and also clears the value.
  EXPECT_EQ(0, trie.FindNextValue("a?", ac, &value));
  EXPECT_EQ(0, value);
  // Stepping back yields the very cell that the forward search gave for "ab", as the trie was not
  // changed in between.
  EXPECT_EQ(ab, trie.FindPrevValue("a?", ac, &value));
  EXPECT_EQ(ac, trie.FindLastValue("??", &value));
  // The child for 'a' exists but no key ends there, so the search has to go on to 'b'.
  const int b = trie.FindFirstValue("?", &value);
  ASSERT_TRUE(trie.GetKeyFromLeaf(b, &key));
  EXPECT_EQ("b", key);
  EXPECT_EQ(3, value);
  // A byte neither valid nor the wildcard; empty patterns; null outputs.
  value = 9;
  // The wildcard here is '?', which makes '*' an ordinary byte outside the alphabet. The value is
  // still cleared, unlike for the empty pattern below.
  EXPECT_EQ(0, trie.FindFirstValue("a*", &value));
  EXPECT_EQ(0, value);
  EXPECT_EQ(0, trie.FindLastValue("?*", &value));
  value = 9;
  EXPECT_EQ(0, trie.FindFirstValue("", &value));
  EXPECT_EQ(9, value);
  EXPECT_EQ(0, trie.FindFirstValue("a?", nullptr));
  // A leaf whose key does not match the pattern gives no neighbour.
  EXPECT_EQ(0, trie.FindNextValue("??", b, &value));
  // The key "ab" fails on the literal 'c', so its neighbours are not looked at.
  EXPECT_EQ(0, trie.FindNextValue("c?", ab, &value));
  EXPECT_EQ(0, trie.FindNextValue("a?", 98, &value));  // not a leaf
}

TEST(DATrieTest, PrefixSearch) {
  DATrie trie;
  ASSERT_TRUE(trie.Initialize("abc", '?'));
  ASSERT_TRUE(trie.AddKeyValue("a", 1));
  ASSERT_TRUE(trie.AddKeyValue("ab", 2));
  ASSERT_TRUE(trie.AddKeyValue("b", 3));
  std::string key;
  int value = 0;
  const int a = trie.PrefixFindFirstValue("a", &value);
  ASSERT_TRUE(trie.GetKeyFromLeaf(a, &key));
  EXPECT_EQ("a", key);
  EXPECT_EQ(1, value);
  const int ab = trie.PrefixFindNextValue("a", a, &value);
  ASSERT_TRUE(trie.GetKeyFromLeaf(ab, &key));
  EXPECT_EQ("ab", key);
  EXPECT_EQ(2, value);
  // "b" follows "ab" in the trie but lies outside the prefix.
  EXPECT_EQ(0, trie.PrefixFindNextValue("a", ab, &value));

  const int b = trie.PrefixFindLastValue("", &value);
  ASSERT_TRUE(trie.GetKeyFromLeaf(b, &key));
  EXPECT_EQ("b", key);
  // The step back leaves the subtree of 'b' and takes the last leaf in that of 'a', not the first.
  EXPECT_EQ(ab, trie.PrefixFindPrevValue("", b, &value));
  // Here the neighbour is the terminator of the node for 'a': a key comes just before its
  // extensions.
  EXPECT_EQ(a, trie.PrefixFindPrevValue("", ab, &value));
  // Going back from the first key reaches the root's code 0, where no key ends.
  EXPECT_EQ(0, trie.PrefixFindPrevValue("", a, &value));
  EXPECT_EQ(0, trie.PrefixFindFirstValue("c", &value));
  EXPECT_EQ(0, trie.PrefixFindFirstValue("abc", &value));
  // A leaf outside the prefix has no neighbour under it.
  EXPECT_EQ(0, trie.PrefixFindNextValue("a", b, &value));

  // The cells tried next are the root, the free list's head and one beyond the array; these and
  // the null output must leave the string as it is.
  key = "unchanged";
  EXPECT_FALSE(trie.GetKeyFromLeaf(1, &key));
  EXPECT_FALSE(trie.GetKeyFromLeaf(0, &key));
  EXPECT_FALSE(trie.GetKeyFromLeaf(1 << 20, &key));
  EXPECT_FALSE(trie.GetKeyFromLeaf(a, nullptr));
  EXPECT_EQ("unchanged", key);
}

// Random key sets over a small alphabet (many relocations) and a wide one,
// against a std::map, through adds, removals, a round trip through an image
// and changes made to the loaded trie.
TEST(DATrieTest, MatchesReferenceMap) {
  struct Case {
    const char* alphabet;
    int max_length;
    int operations;
  };
#if defined(__SANITIZE_ADDRESS__)
  // AddressSanitizer slows the code, so the test then runs a quarter of the operations, 300
  // instead of 1200 for the first alphabet.
  const int scale = 1;
#else
  const int scale = 4;
#endif
  // The last alphabet has bytes from 0x80 up, which are negative where char is signed: using one
  // as an index without a cast to unsigned char would go wrong here.
  const Case cases[] = {
      {"ab", 8, 300 * scale},
      {"abcd", 6, 600 * scale},
      {"abcdefghijklmnopqrstuvwxyz", 5, 1000 * scale},
      {"\x01\x7f\x80\xfe\xff", 4, 400 * scale},
  };
  // The fixed seed repeats the same keys on each run. Values are taken with % because the results
  // of the standard distributions differ between libraries.
  std::mt19937 rng(20240601);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alphabet);
    const std::string alphabet = c.alphabet;
    DATrie trie;
    ASSERT_TRUE(trie.Initialize(alphabet, '?'));
    std::map<std::string, int> ref;
    // Captures the generator by reference, so that successive calls go on in one sequence. Over
    // "ab" with lengths 1 to 8 there are just 510 keys, which makes replacements and removals of
    // stored keys frequent.
    auto random_key = [&]() {
      std::string key;
      const int length = 1 + static_cast<int>(rng() % c.max_length);
      for (int i = 0; i < length; ++i) key += alphabet[rng() % alphabet.size()];
      return key;
    };
    for (int op = 0; op < c.operations; ++op) {
      const std::string key = random_key();
      if (rng() % 4 == 0) {
        // erase() returns 1 if the key was there, and RemoveKey must say the same. Both changes
        // happen inside the check, so it keeps the map and the trie in step.
        EXPECT_EQ(ref.erase(key) == 1, trie.RemoveKey(key)) << key;
      } else {
        const int value = static_cast<int>(rng());
        ASSERT_TRUE(trie.AddKeyValue(key, value)) << key;
        ref[key] = value;
      }
      int value = 0;
      const std::string probe = random_key();
      EXPECT_EQ(ref.count(probe) == 1, trie.GetValue(probe, &value)) << probe;
      // The full comparison runs five times per case: with 300 operations, at 0, 60, 120, 180 and
      // 240.
      if (op % (c.operations / 5) == 0) {
        ExpectSameAs(trie, ref, alphabet, &rng);
      }
    }
    ExpectSameAs(trie, ref, alphabet, &rng);

    // Round trip; the loaded trie is a view and changes copy it.
    const std::string image = Image(trie);
    MemoryChunk chunk = ChunkOf(image);
    DATrie loaded;
    // Load returns the number of bytes it used, here the whole image.
    ASSERT_EQ(image.size(), loaded.Load(chunk));
    EXPECT_TRUE(loaded.Equals(trie));
    EXPECT_EQ(trie.GetChecksum(), loaded.GetChecksum());
    ExpectSameAs(loaded, ref, alphabet, &rng);
    for (int op = 0; op < c.operations / 4; ++op) {
      const std::string key = random_key();
      if (rng() % 3 == 0) {
        EXPECT_EQ(ref.erase(key) == 1, loaded.RemoveKey(key));
      } else {
        ASSERT_TRUE(loaded.AddKeyValue(key, op));
        ref[key] = op;
      }
    }
    ExpectSameAs(loaded, ref, alphabet, &rng);
    // The chunk still holds the original bytes after the changes, so none of them went through the
    // view.
    EXPECT_EQ(0, memcmp(chunk.GetConstBasePointer(), image.data(),
                        image.size()));
  }
}

TEST(DATrieTest, WritePaths) {
  DATrie trie;
  ASSERT_TRUE(trie.Initialize("abc", '?'));
  ASSERT_TRUE(trie.AddKeyValue("abc", 1));
  ASSERT_TRUE(trie.AddKeyValue("cab", 2));
  const std::string image = Image(trie);

  StringPersister persister;
  // The persister must receive the same bytes that Write puts into a chunk.
  ASSERT_TRUE(trie.Persist(&persister));
  EXPECT_EQ(image, persister.bytes);
  StringPersister failing(2);
  EXPECT_FALSE(trie.Persist(&failing));
  EXPECT_FALSE(trie.Persist(nullptr));

  std::string buffer(image.size(), 'x');
  {
    LogCapture log;
    // This overload has no size to check against, so the buffer must have room for the whole
    // section beforehand.
    ASSERT_EQ(image.size(), trie.Write(&buffer[0]));
    EXPECT_TRUE(log.Contains("DATrie is serialized successful."))
        << log.AllText();
  }
  EXPECT_EQ(image, buffer);
  // The cast selects the raw buffer overload; a bare nullptr would fit the chunk overload as well.
  EXPECT_EQ(0u, trie.Write(static_cast<void*>(nullptr)));

  MemoryChunk out = ChunkOf("prefix");
  // Append returns the size of its own section only, without the six bytes already in the chunk.
  ASSERT_EQ(image.size(), trie.Append(&out));
  EXPECT_EQ("prefix" + image,
            std::string(out.GetConstBasePointer(), out.GetSize()));
  // Sections follow each other: the loader consumes exactly its own.
  DATrie loaded;
  MemoryChunk tail = out.GetSubChunk(6, out.GetSize() - 6);
  {
    LogCapture log;
    ASSERT_EQ(image.size(), loaded.Load(tail));
    EXPECT_TRUE(log.Contains("Load DATrie from file successful."));
  }
  EXPECT_EQ(2, Value(loaded, "cab"));
}

// Damaged images: the load fails and leaves the previous contents.
TEST(DATrieTest, CorruptImagesFailToLoad) {
  DATrie source;
  ASSERT_TRUE(source.Initialize("abc", '?'));
  ASSERT_TRUE(source.AddKeyValue("ab", 1));
  ASSERT_TRUE(source.AddKeyValue("b", 2));
  ASSERT_TRUE(source.AddKeyValue("cab", 3));
  const std::string good = Image(source);
  // What follows the first 552 bytes is cells of 8 bytes, which gives the cell count without
  // reading the header.
  const int n = static_cast<int>((good.size() - kCellsOffset) / 8);

  // Cells of the good image, to aim the damage at.
  int leaf = 0;
  int node = 0;
  int free_cell = 0;
  for (int cell = 2; cell < n; ++cell) {
    if (source.IsLeaf(cell) && leaf == 0) leaf = cell;
    // A check above 1 names a parent other than the root, so this is an inner node at least two
    // levels down.
    if (!source.IsLeaf(cell) && CellWord(good, cell, 1) > 1 && node == 0) {
      node = cell;
    }
    // A check of 0 or less marks a free cell, as it is a negated link.
    if (CellWord(good, cell, 1) <= 0 && free_cell == 0) free_cell = cell;
  }
  ASSERT_NE(0, leaf);
  ASSERT_NE(0, node);

  // resign tells whether the checksum is renewed after the damage. It is false where the size or
  // the checksum itself has to reject the image, and true where a later check must do so.
  struct Damage {
    const char* name;
    std::function<void(std::string*)> apply;
    bool resign;
  };
  const std::vector<Damage> damages = {
      {"empty", [](std::string* s) { s->clear(); }, false},
      {"short of the header", [](std::string* s) { s->resize(551); }, false},
      {"short of a cell", [](std::string* s) { s->resize(s->size() - 1); },
       false},
      {"magic", [](std::string* s) { (*s)[0] = 'd'; }, true},
      {"magic's NUL", [](std::string* s) { (*s)[7] = ' '; }, true},
      {"checksum", [](std::string* s) { (*s)[8] ^= 1; }, false},
      {"last cell byte, not re-signed",
       [](std::string* s) { (*s)[s->size() - 1] ^= 1; }, false},
      {"cell count 255",
       [](std::string* s) { StoreLittleEndian32(&(*s)[28], 255); }, true},
      {"cell count beyond the chunk",
       [](std::string* s) { StoreLittleEndian32(&(*s)[28], 0x1FFFFFFF); },
       true},
      {"cell count negative",
       [](std::string* s) { StoreLittleEndian32(&(*s)[28], 0x80000000u); },
       true},
      {"alphabet size 0",
       [](std::string* s) { StoreLittleEndian32(&(*s)[32], 0); }, true},
      {"alphabet size 257",
       [](std::string* s) { StoreLittleEndian32(&(*s)[32], 257); }, true},
      {"alphabet size beyond its codes",
       [](std::string* s) { StoreLittleEndian32(&(*s)[32], 9); }, true},
      {"byte to code out of the alphabet",
       [](std::string* s) { (*s)[16 + 276 + 'z'] = 7; }, true},
      {"code to byte not ascending",
       [](std::string* s) { std::swap((*s)[16 + 21], (*s)[16 + 22]); }, true},
      {"wildcard in the alphabet",
       [](std::string* s) { StoreLittleEndian32(&(*s)[20], 'a'); }, true},
      {"wildcard beyond a byte",
       [](std::string* s) { StoreLittleEndian32(&(*s)[20], 300); }, true},
      {"root base", [](std::string* s) { SetCellWord(s, 1, 0, 2); }, true},
      {"root check", [](std::string* s) { SetCellWord(s, 1, 1, 3); }, true},
      {"head base positive",
       [](std::string* s) { SetCellWord(s, 0, 0, 5); }, true},
      {"head names a used cell",
       [=](std::string* s) { SetCellWord(s, 0, 1, -leaf); }, true},
      {"check beyond the array",
       [=](std::string* s) { SetCellWord(s, leaf, 1, n + 5); }, true},
      {"check cycle",
       [=](std::string* s) { SetCellWord(s, node, 1, node); }, true},
      {"leaf under a leaf",
       [=](std::string* s) {
         // Re-parent a node to the leaf: a leaf cannot have children.
         SetCellWord(s, node, 1, leaf);
       },
       true},
      {"node base far beyond its children",
       [=](std::string* s) {
         // The children stay where they were, so they no longer sit at the new base plus their
         // label.
         SetCellWord(s, node, 0, CellWord(*s, node, 0) + 1000);
       },
       true},
      {"node base negative",
       [=](std::string* s) { SetCellWord(s, node, 0, -4); }, true},
      {"free cell off the list",
       [=](std::string* s) {
         // Unlink the first free cell but leave it looking free.
         const int next = -CellWord(*s, free_cell, 1);
         // The head now skips the first free cell, and the cell after it names the head, 0, as its
         // predecessor. No link leads to the skipped cell any more.
         SetCellWord(s, 0, 1, -next);
         SetCellWord(s, next, 0, 0);
       },
       true},
      {"free list descending",
       [=](std::string* s) { SetCellWord(s, free_cell, 1, -(free_cell - 1)); },
       true},
      {"free link INT32_MIN",
       [=](std::string* s) { SetCellWord(s, free_cell, 1, INT32_MIN); }, true},
      {"free cell base positive, check 0",
       [=](std::string* s) {
         // A free cell's base is a negated link and so never above 0; a check of 0 alone does not
         // make the cell a good one.
         SetCellWord(s, free_cell, 0, 7);
         SetCellWord(s, free_cell, 1, 0);
       },
       true},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    std::string image = good;
    d.apply(&image);
    if (d.resign && image.size() >= kCellsOffset) ResignDATrieSection(&image);
    DATrie trie;
    ASSERT_TRUE(trie.Initialize("xyz", '?'));
    // A different alphabet and key in the target make any part taken over from a rejected image
    // visible in the comparison below.
    ASSERT_TRUE(trie.AddKeyValue("xy", 42));
    const std::string before = Image(trie);
    LogCapture log;
    EXPECT_EQ(0u, trie.Load(ChunkOf(image)));
    // The success message may not appear for a load that returned 0.
    EXPECT_FALSE(log.Contains("successful")) << log.AllText();
    EXPECT_EQ(before, Image(trie));
    EXPECT_EQ(42, Value(trie, "xy"));
  }
}

TEST(DATrieTest, ConsistencyCheckLimitsKeyDepth) {
  for (int length : {64, 65}) {
    SCOPED_TRACE(length);
    DATrie trie;
    ASSERT_TRUE(trie.Initialize("a", '?'));
    // Adding sets no limit on the depth; IsValid and Load do. 64 bytes pass and 65 fail.
    ASSERT_TRUE(trie.AddKeyValue(std::string(length, 'a'), 9));
    ASSERT_TRUE(trie.AddKeyValue("a", 1));
    EXPECT_EQ(length == 64, trie.IsValid());
    const std::string image = Image(trie);
    DATrie loaded;
    LogCapture log;
    if (length == 64) {
      EXPECT_EQ(image.size(), loaded.Load(ChunkOf(image)));
      EXPECT_EQ(9, Value(loaded, std::string(64, 'a')));
    } else {
      EXPECT_EQ(0u, loaded.Load(ChunkOf(image)));
      EXPECT_TRUE(log.Contains(" loop back failed.")) << log.AllText();
      // A trie changed past the checked depth still searches soundly.
      std::string key;
      int value = 0;
      // "a" precedes its extension, so the last key is the long one, and finding it takes the
      // descent past the checked depth.
      const int leaf = trie.PrefixFindLastValue("", &value);
      ASSERT_TRUE(trie.GetKeyFromLeaf(leaf, &key));
      EXPECT_EQ(std::string(65, 'a'), key);
      EXPECT_EQ(9, value);
    }
  }
  DATrie trie;
  ASSERT_TRUE(trie.Initialize("ab", '?'));
  ASSERT_TRUE(trie.AddKeyValue("ab", 1));
  std::string image = Image(trie);
  std::string cross = image;
  for (int cell = 2; cell < 512; ++cell) {
    // The first cell whose parent is not the root gets a parent beyond the array, whose number the
    // log must then name.
    if (CellWord(cross, cell, 1) > 1) {
      SetCellWord(&cross, cell, 1, 100000);
      break;
    }
  }
  ResignDATrieSection(&cross);
  LogCapture log;
  EXPECT_EQ(0u, trie.Load(ChunkOf(cross)));
  EXPECT_TRUE(log.Contains("cur 100000 cross boundary.")) << log.AllText();
  // Removes the message of the load before, since the next check wants an empty log.
  log.Clear();
  std::string small = image;
  // Byte 28 holds the cell count. 255 is one below the least size, and this refusal writes no
  // message.
  StoreLittleEndian32(&small[28], 255);
  ResignDATrieSection(&small);
  EXPECT_EQ(0u, trie.Load(ChunkOf(small)));
  EXPECT_TRUE(log.entries().empty()) << log.AllText();
}

// The loaded bytes end right before an inaccessible page: every look-up and
// search stays inside them.
TEST(DATrieTest, LoadedImageAtGuardPage) {
  DATrie source;
  ASSERT_TRUE(source.Initialize("abcdefgh", '?'));
  std::map<std::string, int> ref;
  std::mt19937 rng(7);
  for (int i = 0; i < 300; ++i) {
    std::string key;
    // The length is drawn once, in the initialiser, and not again at each test of the condition.
    for (int j = 0, l = 1 + static_cast<int>(rng() % 5); j < l; ++j) {
      key += static_cast<char>('a' + rng() % 8);
    }
    ASSERT_TRUE(source.AddKeyValue(key, i));
    ref[key] = i;
  }
  const std::string image = Image(source);
  for (const int offset : {0, 3}) {
    // An odd offset leaves the cells unaligned.
    const std::string bytes = std::string(offset, 'p') + image;
    MemoryChunk mapped(new GuardedMMap(bytes));
    DATrie trie;
    ASSERT_EQ(image.size(),
              trie.Load(mapped.GetSubChunk(offset, mapped.GetSize() - offset)));
    ExpectSameAs(trie, ref, "abcdefgh", &rng);
    int value = 0;
    // Ten bytes are longer than any stored key, which has at most five, so the look-up has to
    // leave the trie on the way.
    EXPECT_FALSE(trie.GetValue("hhhhhhhhhh", &value));
    // Changing the loaded trie copies it out of the read-only mapping.
    ASSERT_TRUE(trie.AddKeyValue("hhhhhhhhhh", 5));
    EXPECT_EQ(5, Value(trie, "hhhhhhhhhh"));
    // Truncated by one byte against the guard: fails without reading past.
    MemoryChunk cut(new GuardedMMap(image.substr(0, image.size() - 1)));
    EXPECT_EQ(0u, trie.Load(cut));
  }
}

// A node without children in a loaded image must keep its base inside the
// array (base + 256 <= n, as every base the trie makes does): a base far
// beyond it would make the next add through the node grow the array to
// that base.
TEST(DATrieTest, ChildlessNodeBaseIsBoundedAtLoad) {
  DATrie source;
  ASSERT_TRUE(source.Initialize("xyz", '?'));
  ASSERT_TRUE(source.AddKeyValue("xy", 42));
  const std::string image = Image(source);
  const int32_t n = static_cast<int32_t>(LoadLittleEndian32(&image[28]));
  // The root's child for 'z' becomes a used node without children: its
  // cell leaves the free list and names the root.
  const int cell = 1 + 'z';
  ASSERT_LE(CellWord(image, cell, 1), 0);
  std::string childless = image;
  const int prev = -CellWord(image, cell, 0);
  const int next = -CellWord(image, cell, 1);
  // Joins the two list neighbours and names the root as parent, which takes the cell off the free
  // list without leaving a gap in it.
  SetCellWord(&childless, prev, 1, -next);
  SetCellWord(&childless, next, 0, -prev);
  SetCellWord(&childless, cell, 1, 1);
  struct Case {
    int32_t base;
    bool loads;
  };
  // n - 256 is the greatest base that fits. For n = 512 the base 256 ends at 512 and loads, while
  // 257 ends at 513 and fails.
  for (const Case& c : {Case{20000000, false}, Case{n - 255, false},
                        Case{n - 256, true}, Case{2, true}}) {
    SCOPED_TRACE(c.base);
    std::string bytes = childless;
    SetCellWord(&bytes, cell, 0, c.base);
    ResignDATrieSection(&bytes);
    DATrie trie;
    if (!c.loads) {
      EXPECT_EQ(0u, trie.Load(ChunkOf(bytes)));
      continue;
    }
    ASSERT_EQ(bytes.size(), trie.Load(ChunkOf(bytes)));
    // A key through the node needs no growth.
    ASSERT_TRUE(trie.AddKeyValue("zx", 7));
    EXPECT_EQ(7, Value(trie, "zx"));
    EXPECT_EQ(42, Value(trie, "xy"));
    EXPECT_TRUE(trie.IsValid());
    // The same size as the loaded image shows that the add did not grow the array.
    EXPECT_EQ(bytes.size(), trie.GetSerializeSizeInBytes());
  }
}

// An add that cannot grow the array (the allocation fails at each point in
// turn) leaves the trie exactly as it was: cells, free list and cell count,
// also when earlier steps of the same add had grown it or moved nodes.
TEST(DATrieTest, AddThatCannotGrowLeavesTheTrieAsItWas) {
  DATrie trie;
  ASSERT_TRUE(trie.Initialize("abcdefgh", '?'));
  std::map<std::string, int> ref;
  std::mt19937 rng(11);
  int failures = 0;
  for (int i = 0; i < 1500; ++i) {
    std::string key;
    for (int j = 0, l = 1 + static_cast<int>(rng() % 8); j < l; ++j) {
      key += static_cast<char>('a' + rng() % 8);
    }
    const std::string before = Image(trie);
    bool added = false;
    // Lets one allocation more succeed on each try until the add goes through, so the failure
    // moves through the allocations one by one. An add that needs no memory succeeds at once.
    for (int allowed = 0; !added && allowed < 8; ++allowed) {
      MemoryChunk::FailAllocationsAfterForTesting(allowed);
      added = trie.AddKeyValue(key, i);
      // Switched off before the image is taken, because writing it allocates as well.
      MemoryChunk::FailAllocationsAfterForTesting(-1);
      if (!added) {
        ++failures;
        ASSERT_EQ(before, Image(trie)) << key << " " << allowed;
      }
    }
    ASSERT_TRUE(added) << key;
    // The map learns the key only after the add has succeeded; the failed tries must have no
    // effect on either side.
    ref[key] = i;
  }
  // Without a single failure the comparison above would never have run and the test would prove
  // nothing.
  EXPECT_GT(failures, 0);
  EXPECT_TRUE(trie.IsValid());
  ExpectSameAs(trie, ref, "abcdefgh", &rng);
}

// A growth that takes two passes of the array's expansion, the second of
// which cannot allocate, keeps nothing of the first. The image: an alphabet
// of the bytes 1 to 254, 256 cells, the root's children for the bytes 1 to
// 253 used as nodes without children (cells 2 to 254) and only the last
// cell free. The terminator of the key "\x01" then needs a base at the last
// cell, which takes two expansions of 256 cells.
TEST(DATrieTest, GrowthFailingOnItsSecondPassKeepsNoBlock) {
  std::string alphabet;
  for (int b = 1; b <= 254; ++b) alphabet += static_cast<char>(b);
  DATrie fresh;
  // The byte 255 is the wildcard, the only nonzero byte that the alphabet leaves over.
  ASSERT_TRUE(fresh.Initialize(alphabet, static_cast<char>(255)));
  std::string image = Image(fresh);
  ASSERT_EQ(256u, LoadLittleEndian32(&image[28]));
  for (int cell = 2; cell <= 254; ++cell) {
    // Cell 2 is the root's child for byte 1 and cell 254 that for byte 253. The check of 1 names
    // the root, and the base of 0 leaves the node without children.
    SetCellWord(&image, cell, 0, 0);
    SetCellWord(&image, cell, 1, 1);
  }
  // The only free cell has the head on both sides, and the head names it both as last and as
  // first.
  SetCellWord(&image, 255, 0, 0);
  SetCellWord(&image, 255, 1, 0);
  SetCellWord(&image, 0, 0, -255);
  SetCellWord(&image, 0, 1, -255);
  ResignDATrieSection(&image);

  bool added = false;
  int failures = 0;
  for (int allowed = 0; !added && allowed < 16; ++allowed) {
    SCOPED_TRACE(allowed);
    // Loaded afresh on each try, so that the copy out of the loaded bytes is among the allocations
    // that can fail.
    DATrie trie;
    ASSERT_EQ(image.size(), trie.Load(ChunkOf(image)));
    MemoryChunk::FailAllocationsAfterForTesting(allowed);
    added = trie.AddKeyValue("\x01", 5);
    MemoryChunk::FailAllocationsAfterForTesting(-1);
    if (added) {
      EXPECT_EQ(5, Value(trie, "\x01"));
      // 768 cells are the original 256 and two blocks of 256.
      EXPECT_EQ(768 * 8 + 552u, trie.GetSerializeSizeInBytes());
    } else {
      ++failures;
      // Equal images show that not even the first block, already added when the second failed, is
      // left behind.
      EXPECT_EQ(image, Image(trie));
      EXPECT_EQ(-12345, Value(trie, "\x01"));
    }
    EXPECT_TRUE(trie.IsValid());
  }
  EXPECT_TRUE(added);
  // The copies out of the loaded bytes and two expansions could each fail.
  EXPECT_GE(failures, 4);
}

}  // namespace
}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
