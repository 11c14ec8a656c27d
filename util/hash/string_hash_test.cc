// Tests of the string hash, the fingerprint and the hash containers' rules.

#include "util/hash/string_hash.h"

#include <stdint.h>

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "util/hash/hash_containers.h"

namespace {

// A slow transcription of the 32-bit construction: one byte pair at a time
// with explicit modular indices.
uint32_t SlowHash32(const std::string& s, uint32_t seed) {
  static const uint32_t kP[16] = {65537, 65539, 65543, 65551, 65557, 65563,
                                  65579, 65581, 65587, 65599, 65609, 65617,
                                  65629, 65633, 65647, 65651};
  uint32_t h = seed;
  size_t step = 0;
  for (size_t i = 0; i < s.size(); i += 2, ++step) {
    uint32_t w = static_cast<unsigned char>(s[i]);
    if (i + 1 < s.size()) w += 256u * static_cast<unsigned char>(s[i + 1]);
    h = (h * kP[step % 16]) ^ (w * kP[(step + 8) % 16]);
  }
  return h;
}

TEST(StringHashTest, KnownValues) {
  struct Case {
    std::string bytes;
    uint32_t hash;
  };
  const Case kCases[] = {
      {"", 0x12B9B0A1u},  // the seed itself
      {"abc", 0x0D1F658Bu},
      {"hello", 0xD74908BEu},
      {"\xFF\x80", 0x4242026Cu},  // bytes count as unsigned
      {std::string("d\x9d\xe8\xf8", 4), 0xFFFFFFFFu},
      {"6mda\xa5\x9f", 0xFFFFFFFEu},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(c.hash, Hash32StringWithSeed(c.bytes.data(),
                                           static_cast<uint32_t>(c.bytes.size()),
                                           kStringHashSeed))
        << "bytes of length " << c.bytes.size();
    EXPECT_EQ(c.hash, Hash32StringWithSeedReferenceImplementation(
                          c.bytes.data(), static_cast<uint32_t>(c.bytes.size()),
                          314159265u));
  }
  EXPECT_EQ(314159265u, kStringHashSeed);
  EXPECT_EQ(7u, Hash32StringWithSeed(nullptr, 0, 7));
}

TEST(StringHashTest, MatchesSlowTranscriptionForEveryLengthAndByte) {
  // Lengths past 32 wrap the multiplier indices; every byte value appears at
  // both positions of a pair.
  std::string s;
  for (int i = 0; i < 300; ++i) s.push_back(static_cast<char>((i * 131) & 0xFF));
  for (size_t len = 0; len <= s.size(); ++len) {
    const std::string prefix = s.substr(0, len);
    for (uint32_t seed : {0u, 1u, kStringHashSeed, 0xFFFFFFFFu}) {
      ASSERT_EQ(SlowHash32(prefix, seed),
                Hash32StringWithSeed(prefix.data(),
                                     static_cast<uint32_t>(len), seed))
          << "len " << len << " seed " << seed;
    }
  }
}

TEST(StringHashTest, SameAsTheReferenceOnRandomBytes) {
  // Random texts of every length up to 100 bytes, each from every start
  // offset of a buffer up to 7 (block boundaries fall anywhere).
  uint32_t state = 12345;
  auto next_byte = [&state]() {
    state = state * 1664525u + 1013904223u;
    return static_cast<char>(state >> 24);
  };
  std::string buffer;
  for (int i = 0; i < 108; ++i) buffer.push_back(next_byte());
  for (int round = 0; round < 20; ++round) {
    for (char& c : buffer) c = next_byte();
    const uint32_t seed = state;
    for (uint32_t offset = 0; offset < 8; ++offset) {
      for (uint32_t len = 0; len <= 100; ++len) {
        const char* p = buffer.data() + offset;
        ASSERT_EQ(Hash32StringWithSeedReferenceImplementation(p, len, seed),
                  Hash32StringWithSeed(p, len, seed))
            << "round " << round << " offset " << offset << " len " << len;
      }
    }
  }
}

TEST(StringHashTest, ReadsOnlyTheGivenBytes) {
  // An odd-length key at the very end of a heap block: the sanitizer build
  // faults on any read past it (also past a whole 32-byte block).
  for (uint32_t len = 0; len < 70; ++len) {
    std::vector<char> bytes(len, 'x');
    const char* p = len == 0 ? nullptr : bytes.data();
    Hash32StringWithSeed(p, len, 1);
    Hash64StringWithSeed(p, len, 1);
  }
}

TEST(StringHashTest, Hash64AndFingerprint) {
  struct Case {
    std::string bytes;
    uint64_t seed;
    uint64_t hash;
  };
  const Case kCases[] = {
      {"", 42, 42},
      {"a", 42, 0x4B00004E5FULL},
      {"abc", 42, 0x63624B4E083C5FULL},  // a partial group is zero-extended
      {"abcd", 42, 0x64636285D2083C5FULL},
      {"hello", 42, 0xF6EFD18FE3943EF1ULL},
      {"\xFF\xFE\xFD\xFC\xFB", 42, 0xEBF330A1F105A7BEULL},
      {"hello", 314159265, 0x72EE9058D0C1C47CULL},
  };
  for (const Case& c : kCases) {
    const uint32_t len = static_cast<uint32_t>(c.bytes.size());
    EXPECT_EQ(c.hash, Hash64StringWithSeed(c.bytes.data(), len, c.seed))
        << c.bytes;
    if (c.seed == 42) {
      EXPECT_EQ(c.hash, FingerprintReferenceImplementation(c.bytes.data(), len));
    }
  }
  // 768 bytes: the multiplier indices wrap many times.
  std::string all;
  for (int r = 0; r < 3; ++r) {
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  }
  EXPECT_EQ(0x477B694C14A3E7EAULL,
            FingerprintReferenceImplementation(all.data(), 768));
  EXPECT_EQ(0x50EC0561u, Hash32StringWithSeed(all.data(), 768, kStringHashSeed));
}

TEST(StringHashFunctorTest, RemapsAllOnesAndAgreesAcrossKeyTypes) {
  const std::string all_ones("d\x9d\xe8\xf8", 4);
  const std::string all_ones_but_one("6mda\xa5\x9f");
  __gnu_cxx::hash<std::string> string_hash;
  __gnu_cxx::hash<StringPiece> piece_hash;
  EXPECT_EQ(0xFFFFFFFEu, string_hash(all_ones));
  EXPECT_EQ(0xFFFFFFFEu, string_hash(all_ones_but_one));
  EXPECT_EQ(0xFFFFFFFEu, piece_hash(StringPiece(all_ones)));
  EXPECT_EQ(0x0D1F658Bu, string_hash("abc"));
  EXPECT_EQ(0x0D1F658Bu, piece_hash("abc"));
  // An embedded NUL is an ordinary byte.
  const std::string with_nul("a\0b", 3);
  EXPECT_EQ(Hash32StringWithSeed(with_nul.data(), 3, kStringHashSeed),
            string_hash(with_nul));
}

TEST(HashContainersTest, AllOnesKeySharesTheBucketOfAllOnesButOne) {
  __gnu_cxx::hash_set<std::string> set;
  set.insert(std::string("d\x9d\xe8\xf8", 4));
  set.insert("6mda\xa5\x9f");
  ASSERT_EQ(193u, set.bucket_count());
  EXPECT_EQ(2u, set.elems_in_bucket(0xFFFFFFFEu % 193));
}

TEST(HashContainersTest, BucketRule) {
  __gnu_cxx::hash_map<std::string, int> map;
  EXPECT_EQ(193u, map.bucket_count());
  for (int i = 0; i < 193; ++i) map[std::to_string(i)] = i;
  EXPECT_EQ(193u, map.bucket_count());
  map["193"] = 193;  // the 194th element
  EXPECT_EQ(389u, map.bucket_count());

  // Explicit requests take the smallest listed prime not below them.
  EXPECT_EQ(193u, (__gnu_cxx::hash_set<std::string>(100).bucket_count()));
  EXPECT_EQ(5u, (__gnu_cxx::hash_set<std::string>(1).bucket_count()));
  EXPECT_EQ(53u, (__gnu_cxx::hash_set<std::string>(6).bucket_count()));
}

TEST(HashContainersTest, IterationFollowsBucketsThenChainHeads) {
  // Collect keys that share one bucket of a 193-bucket set, and keys that
  // fall into distinct buckets.
  __gnu_cxx::hash<std::string> h;
  std::vector<std::string> same_bucket;
  const size_t target = h("k0") % 193;
  for (int i = 0; same_bucket.size() < 3; ++i) {
    const std::string k = "k" + std::to_string(i);
    if (h(k) % 193 == target) same_bucket.push_back(k);
  }
  __gnu_cxx::hash_set<std::string> set;
  for (const std::string& k : same_bucket) set.insert(k);
  // The newest element stands at the head of the chain.
  std::vector<std::string> order(set.begin(), set.end());
  EXPECT_EQ((std::vector<std::string>{same_bucket[2], same_bucket[1],
                                      same_bucket[0]}),
            order);

  // Across buckets the order is by bucket index, whatever the insertion order.
  __gnu_cxx::hash_set<std::string> spread;
  const std::vector<std::string> keys = {"zeta", "alpha", "mid", "b", "hello"};
  for (const std::string& k : keys) spread.insert(k);
  size_t last_bucket = 0;
  for (const std::string& k : spread) {
    EXPECT_LE(last_bucket, h(k) % 193) << k;
    last_bucket = h(k) % 193;
  }
}

TEST(HashContainersTest, KeysCompareByteWise) {
  __gnu_cxx::hash_map<std::string, int> map;
  map[std::string("a\0b", 3)] = 1;
  map[std::string("a\0c", 3)] = 2;
  map["a"] = 3;
  EXPECT_EQ(3u, map.size());
  EXPECT_EQ(1, map[std::string("a\0b", 3)]);
  __gnu_cxx::hash_set<StringPiece> pieces;
  pieces.insert(StringPiece("xy"));
  EXPECT_EQ(1u, pieces.count(StringPiece(std::string("xy"))));
}

}  // namespace
