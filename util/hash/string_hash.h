// The string hash of every hash map and hash set keyed by a string.
//
// Hash32StringWithSeed with the seed kStringHashSeed (314159265) hashes the
// keys of the hash containers, so together with the containers' bucket rule
// it fixes their iteration order (see util/hash/hash_containers.h). Both the
// hash and its multipliers are therefore frozen: changing either changes the
// order of candidates that tie in score.
//
// Also here: the 64-bit hash of the same construction and the 64-bit
// fingerprint built on it, and the __gnu_cxx::hash functors over std::string
// and StringPiece.

#ifndef UTIL_HASH_STRING_HASH_H_
#define UTIL_HASH_STRING_HASH_H_

#include <stddef.h>
#include <stdint.h>

#include <string>

// The pre-standard containers' hash template; this header adds the string
// specialisations to it. (It is the one part of the pre-standard container
// headers that does not warn about deprecation.)
#include <backward/hash_fun.h>

#include "strings/string_piece.h"

// The seed of the hash containers' string functor.
const uint32_t kStringHashSeed = 314159265;

// The 32-bit hash of len bytes (taken as unsigned values). An empty input
// returns the seed.
uint32_t Hash32StringWithSeedReferenceImplementation(const char* s,
                                                     uint32_t len,
                                                     uint32_t seed);

// The same value as the reference implementation, computed 32 bytes a step
// where it can.
uint32_t Hash32StringWithSeed(const char* s, uint32_t len, uint32_t seed);

// The 64-bit hash of len bytes, consumed as little-endian 32-bit groups.
uint64_t Hash64StringWithSeed(const char* s, uint32_t len, uint64_t seed);

// Hash64StringWithSeed(s, len, 42).
uint64_t FingerprintReferenceImplementation(const char* s, uint32_t len);

// The value the hash containers use for a key of n bytes at d: the 32-bit
// hash with kStringHashSeed, where 0xFFFFFFFF becomes 0xFFFFFFFE.
inline uint32_t HashStringForContainer(const char* d, size_t n) {
  const uint32_t h =
      Hash32StringWithSeed(d, static_cast<uint32_t>(n), kStringHashSeed);
  return h == 0xFFFFFFFFu ? 0xFFFFFFFEu : h;
}

namespace __gnu_cxx {

template <>
struct hash<std::string> {
  size_t operator()(const std::string& s) const {
    return HashStringForContainer(s.data(), s.size());
  }
};

template <>
struct hash<StringPiece> {
  size_t operator()(StringPiece s) const {
    return HashStringForContainer(s.data(), static_cast<size_t>(s.size()));
  }
};

}  // namespace __gnu_cxx

#endif  // UTIL_HASH_STRING_HASH_H_
