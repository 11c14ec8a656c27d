// Building blocks shared by the general-purpose hashes (city.cc, murmur.cc):
// the constants and the little-endian word reads.
// The constants are part of the hash values and must never change.

#ifndef UTIL_HASH_GENERAL_HASH_INTERNAL_H_
#define UTIL_HASH_GENERAL_HASH_INTERNAL_H_

#include <stdint.h>
#include <string.h>

namespace util_hash {
namespace internal {

const uint64_t k0 = 0xa5b85c5e198ed849ULL;
const uint64_t k1 = 0x8d58ac26afe12e47ULL;
const uint64_t k2 = 0xc47b6e9e3a970ed3ULL;
const uint64_t k3 = 0xc70f6907e782aa0bULL;
// The 128-to-64 mix multiplier, also the Murmur multiplier.
const uint64_t kMul = 0xc6a4a7935bd1e995ULL;

// 8 and 4 bytes at p as little-endian unsigned integers.
inline uint64_t Fetch64(const char* p) {
  unsigned char b[8];
  memcpy(b, p, 8);
  return static_cast<uint64_t>(b[0]) | static_cast<uint64_t>(b[1]) << 8 |
         static_cast<uint64_t>(b[2]) << 16 | static_cast<uint64_t>(b[3]) << 24 |
         static_cast<uint64_t>(b[4]) << 32 | static_cast<uint64_t>(b[5]) << 40 |
         static_cast<uint64_t>(b[6]) << 48 | static_cast<uint64_t>(b[7]) << 56;
}
inline uint32_t Fetch32(const char* p) {
  unsigned char b[4];
  memcpy(b, p, 4);
  return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
         static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
}

// The 1 to 7 bytes at p as a little-endian number.
inline uint64_t FetchTail(const char* p, size_t n) {
  uint64_t t = 0;
  for (size_t i = 0; i < n; ++i) {
    t |= static_cast<uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
  }
  return t;
}

// v rotated right by n bits, 0 <= n < 64.
inline uint64_t Rotate(uint64_t v, int n) {
  return n == 0 ? v : (v >> n) | (v << (64 - n));
}

inline uint64_t ShiftMix(uint64_t v) { return v ^ (v >> 47); }

// The 128-to-64 mix.
inline uint64_t Hash128to64(uint64_t u, uint64_t v) {
  uint64_t x = (v ^ u) * kMul;
  x = ShiftMix(x);
  uint64_t y = (u ^ x) * kMul;
  y = ShiftMix(y);
  return y * kMul;
}

}  // namespace internal
}  // namespace util_hash

#endif  // UTIL_HASH_GENERAL_HASH_INTERNAL_H_
