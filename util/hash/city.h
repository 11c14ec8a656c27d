// CityHash: fast non-cryptographic hashes of byte strings with 64-bit and
// 128-bit results, for fingerprints and hash tables.
//
// The results are fixed bit for bit: values may be stored and compared
// across runs and machines. Byte order of the input words is little-endian.
// Pure functions; safe to call from any thread.
//
//   uint64_t h = util_hash::CityHash64(s.data(), s.size());
//   uint128 f = util_hash::CityHash128(s.data(), s.size());

#ifndef UTIL_HASH_CITY_H_
#define UTIL_HASH_CITY_H_

#include <stddef.h>
#include <stdint.h>

#include "base/int128.h"

namespace util_hash {

// The 64-bit hash of the len bytes at s (s may be null when len is 0).
uint64_t CityHash64(const char* s, size_t len);

// CityHash64 mixed with two seeds.
uint64_t CityHash64WithSeeds(const char* s, size_t len, uint64_t seed0,
                             uint64_t seed1);

// CityHash64 mixed with one seed.
uint64_t CityHash64WithSeed(const char* s, size_t len, uint64_t seed);

// The 128-bit hash of the len bytes at s.
uint128 CityHash128(const char* s, size_t len);

// The 128-bit hash of the len bytes at s, started from seed.
uint128 CityHash128WithSeed(const char* s, size_t len, uint128 seed);

}  // namespace util_hash

#endif  // UTIL_HASH_CITY_H_
