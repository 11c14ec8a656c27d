// Tests of the hashed-child byte trie.

#include "i18n/input/engine/t13n/internal/storage/hashmap_trie.h"

#include <string>

#include "gtest/gtest.h"

namespace i18n_input {
namespace engine {
namespace t13n {
namespace {

TEST(HashmapTrieTest, LookupReturnsDeepestNode) {
  HashmapTrie trie;
  ASSERT_TRUE(trie.InternalAddKeyValue("ab", "x"));
  ASSERT_TRUE(trie.InternalAddKeyValue("\xE0\xA4\x95", "ka"));
  struct Case {
    const char* text;
    int followed;
    const char* value;
  } cases[] = {
      {"abc", 2, "x"},
      {"ab", 2, "x"},
      {"a", 1, ""},
      {"b", 0, ""},
      {"", 0, ""},
      {"\xE0\xA4\x95\xE0", 3, "ka"},
      {"\xE0\xA4", 2, ""},
  };
  for (const Case& c : cases) {
    std::string value = "junk";
    EXPECT_EQ(c.followed, trie.InternalLookupPrefix(c.text, &value)) << c.text;
    EXPECT_EQ(c.value, value) << c.text;
  }
  std::string value = "junk";
  EXPECT_EQ(0, trie.InternalLookupPrefix(nullptr, &value));
  EXPECT_EQ("", value);
}

TEST(HashmapTrieTest, AddRules) {
  HashmapTrie trie;
  EXPECT_TRUE(trie.InternalAddKeyValue("ab", "x"));
  EXPECT_FALSE(trie.InternalAddKeyValue("ab", "y"));
  // An empty value marks no value, so it can be replaced.
  EXPECT_TRUE(trie.InternalAddKeyValue("cd", ""));
  EXPECT_TRUE(trie.InternalAddKeyValue("cd", "z"));
  EXPECT_TRUE(trie.InternalAddKeyValue("", "root"));
  EXPECT_FALSE(trie.InternalAddKeyValue("", "again"));
  EXPECT_FALSE(trie.InternalAddKeyValue(nullptr, "v"));
  std::string value;
  EXPECT_EQ(0, trie.InternalLookupPrefix("q", &value));
  EXPECT_EQ("root", value);
  EXPECT_EQ(2, trie.InternalLookupPrefix("cd", &value));
  EXPECT_EQ("z", value);
  // High bytes are keys like any other.
  EXPECT_TRUE(trie.InternalAddKeyValue("\xFF\x80", "hi"));
  EXPECT_EQ(2, trie.InternalLookupPrefix("\xFF\x80\x01", &value));
  EXPECT_EQ("hi", value);
}

TEST(HashmapTrieTest, ClearKeepsOwnValue) {
  HashmapTrie trie;
  trie.InternalAddKeyValue("", "root");
  trie.InternalAddKeyValue("abc", "v");
  trie.Clear();
  std::string value;
  EXPECT_EQ(0, trie.InternalLookupPrefix("abc", &value));
  EXPECT_EQ("root", value);
  EXPECT_TRUE(trie.InternalAddKeyValue("abc", "w"));
}

TEST(HashmapTrieTest, DeepTrieIsFreedWithoutDeepRecursion) {
  // One node per byte of a long key; freeing must not need one stack frame
  // per node.
  const std::string key(200000, 'k');
  HashmapTrie* trie = new HashmapTrie;
  ASSERT_TRUE(trie->InternalAddKeyValue(key.c_str(), "end"));
  std::string value;
  EXPECT_EQ(200000, trie->InternalLookupPrefix((key + "x").c_str(), &value));
  EXPECT_EQ("end", value);
  delete trie;
}

}  // namespace
}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
