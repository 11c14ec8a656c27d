// Tests of CheckMarisaTrieImage: every image the trie library builds passes;
// framing damage fails; and over every single-bit damage of a small image,
// each damaged image the check lets through maps and answers every search
// without faulting (the image ends right before an inaccessible page),
// looping or yielding keys longer than the image.

#include "i18n/input/engine/t13n/internal/models/marisa_trie_check.h"

#include <stdint.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <marisa/agent.h>
#include <marisa/exception.h>
#include <marisa/iostream.h>
#include <marisa/keyset.h>
#include <marisa/trie.h>

#include "gtest/gtest.h"
#include "i18n/input/engine/lib/internal/mmap.h"
#include "testing/guarded_mmap.h"

namespace i18n_input {
namespace engine {
namespace t13n {
namespace {

using testing_support::GuardedMMap;

std::string BuildTrieImage(const std::vector<std::string>& keys, int flags) {
  marisa::Keyset keyset;
  for (const std::string& key : keys) keyset.push_back(key.data(), key.size());
  marisa::Trie trie;
  trie.build(keyset, flags);
  std::ostringstream out;
  marisa::write(out, trie);
  return out.str();
}

// `count` distinct-ish keys of 1..max_length bytes over `alphabet`.
std::vector<std::string> RandomKeys(size_t count, size_t max_length,
                                    const std::string& alphabet,
                                    unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<std::string> keys;
  for (size_t i = 0; i < count; ++i) {
    std::string key(1 + rng() % max_length, ' ');
    for (char& c : key) c = alphabet[rng() % alphabet.size()];
    keys.push_back(key);
  }
  return keys;
}

TEST(MarisaTrieCheckTest, AcceptsImagesTheLibraryBuilds) {
  const std::string letters = "abcdefgh";
  const std::string with_nul("ab\0c", 4);
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    int flags;
  } cases[] = {
      {"no keys", {}, 0},
      {"empty key only", {""}, 0},
      {"one key", {"a"}, 0},
      {"one long key", {std::string(5000, 'x')}, 0},
      {"shared prefixes", {"a", "ab", "abc", "abd", "b", "bcd"}, 0},
      {"many keys", RandomKeys(4000, 12, letters, 1), 0},
      {"many keys, one level", RandomKeys(4000, 12, letters, 2),
       MARISA_MIN_NUM_TRIES},
      {"many keys, many levels", RandomKeys(4000, 30, letters, 3),
       MARISA_MAX_NUM_TRIES},
      {"keys with NUL bytes", RandomKeys(2000, 10, with_nul, 4), 0},
      {"binary tail", RandomKeys(2000, 10, letters, 5), MARISA_BINARY_TAIL},
      {"label order, huge cache", RandomKeys(2000, 10, letters, 6),
       MARISA_LABEL_ORDER | MARISA_HUGE_CACHE},
      {"tiny cache", RandomKeys(2000, 10, letters, 7), MARISA_TINY_CACHE},
      {"every byte", RandomKeys(3000, 6, std::string(
                                             "\x00\x01\x7f\x80\xfe\xff", 6),
                                8), 0},
  };
  for (const Case& c : cases) {
    const std::string image = BuildTrieImage(c.keys, c.flags);
    EXPECT_TRUE(CheckMarisaTrieImage(image.data(), image.size())) << c.name;
  }
}

TEST(MarisaTrieCheckTest, RejectsBrokenFraming) {
  const std::string image =
      BuildTrieImage({"apple", "apply", "banana", "band"}, 0);
  ASSERT_TRUE(CheckMarisaTrieImage(image.data(), image.size()));
  std::string other_magic = image;
  other_magic[3] ^= 1;
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"header only", image.substr(0, 16)},
      {"last byte missing", image.substr(0, image.size() - 1)},
      {"last 8 bytes missing", image.substr(0, image.size() - 8)},
      {"a byte after the image", image + '\0'},
      {"another magic", other_magic},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(CheckMarisaTrieImage(c.bytes.data(), c.bytes.size()))
        << c.name;
  }
  EXPECT_FALSE(CheckMarisaTrieImage(nullptr, 0));
}

// A binary tail's end flags are read bit by bit only after their units are
// known to cover them: an image whose end-flag units were cut out is refused
// without reading past it (the image ends at a guard page, and the last
// flag of a 100,000-byte tail would lie 12.5 KB beyond the cut units).
TEST(MarisaTrieCheckTest, EndFlagsWithoutUnitsAreRefusedInBounds) {
  const std::string key = std::string(100000, 'x') + "y";
  const std::string image =
      BuildTrieImage({key}, MARISA_BINARY_TAIL | MARISA_MIN_NUM_TRIES);
  ASSERT_TRUE(CheckMarisaTrieImage(image.data(), image.size()));
  // The tail: its byte count, then the bytes padded to 8; then the end
  // flags' unit vector: its byte count and its units.
  std::string tail_count(8, '\0');
  for (int i = 0; i < 8; ++i) tail_count[i] = static_cast<char>(key.size() >> (8 * i));
  const size_t tail = image.find(tail_count + key);
  ASSERT_NE(std::string::npos, tail);
  const size_t units = tail + 8 + (key.size() + 7) / 8 * 8;
  const uint64_t unit_bytes = (key.size() + 63) / 64 * 8;
  ASSERT_EQ(static_cast<char>(unit_bytes & 0xFF), image[units]);
  std::string cut = image.substr(0, units) + std::string(8, '\0') +
                    image.substr(units + 8 + unit_bytes);
  GuardedMMap region(cut);
  EXPECT_FALSE(CheckMarisaTrieImage(region.GetBasePointer(), region.GetSize()));
}

// Runs every search a word dictionary makes over the trie mapped at the
// start of `region` (8-byte aligned, ending at a guard page). A fault ends
// the test; a search that yields more keys than the trie holds, or a key
// longer than the image, fails it.
void SearchEverything(const MMap& region, const std::vector<std::string>& keys,
                      const std::string& what) {
  marisa::Trie trie;
  try {
    trie.map(region.GetBasePointer(), region.GetSize());
  } catch (const marisa::Exception&) {
    return;  // the library's own framing check
  }
  const size_t most = trie.num_keys();
  std::vector<std::string> queries = {""};
  for (const std::string& key : keys) {
    queries.push_back(key);
    queries.push_back(key.substr(0, 1));
    queries.push_back(key.substr(0, key.size() / 2));
  }
  for (const std::string& query : queries) {
    marisa::Agent agent;
    agent.set_query(query.data(), query.size());
    try {
      trie.lookup(agent);
      agent.set_query(query.data(), query.size());
      size_t found = 0;
      while (trie.predictive_search(agent)) {
        ASSERT_LE(agent.key().length(), region.GetSize()) << what;
        ASSERT_LE(++found, most) << what << " query " << query;
      }
    } catch (const marisa::Exception&) {
      // a library error is answered as a miss by its callers
    }
  }
}

TEST(MarisaTrieCheckTest, EveryAcceptedSingleBitDamageSearchesSafely) {
  // Words with shared prefixes and suffixes, so that the image has links
  // into a next level and a tail, and a cache with used entries.
  std::vector<std::string> keys =
      RandomKeys(120, 9, "abcdefghijklmnop", 11);
  for (const char* k : {"transliterate", "transliteration", "translate",
                        "nation", "station", "ration"}) {
    keys.push_back(k);
  }
  const std::string image = BuildTrieImage(keys, 0);
  ASSERT_EQ(0u, image.size() % 8);  // so the guarded copy starts aligned
  ASSERT_TRUE(CheckMarisaTrieImage(image.data(), image.size()));
  size_t accepted = 0;
  for (size_t bit = 0; bit < 8 * image.size(); ++bit) {
    std::string damaged = image;
    damaged[bit / 8] = static_cast<char>(damaged[bit / 8] ^ (1 << (bit % 8)));
    if (!CheckMarisaTrieImage(damaged.data(), damaged.size())) continue;
    ++accepted;
    GuardedMMap region(damaged);
    SearchEverything(region, keys, "bit " + std::to_string(bit));
    if (::testing::Test::HasFatalFailure()) return;
  }
  // Labels, tail bytes, cache weights and padding may change freely; the
  // structure may not.
  EXPECT_GT(accepted, 0u);
  EXPECT_LT(accepted, 8 * image.size() / 2);
}

}  // namespace
}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
