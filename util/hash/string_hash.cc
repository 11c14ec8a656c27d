// The 32-bit and 64-bit string hashes and the fingerprint.

#include "util/hash/string_hash.h"

namespace {

// The sixteen smallest primes above 65536. Frozen: the hash containers'
// iteration order depends on them.
const uint32_t kPrimes32[16] = {
    65537, 65539, 65543, 65551, 65557, 65563, 65579, 65581,
    65587, 65599, 65609, 65617, 65629, 65633, 65647, 65651,
};

// The sixteen smallest primes above 2^32.
const uint64_t kPrimes64[16] = {
    0x10000000FULL, 0x10000003DULL, 0x10000004BULL, 0x100000051ULL,
    0x10000005BULL, 0x10000005DULL, 0x1000000A3ULL, 0x1000000B5ULL,
    0x1000000C9ULL, 0x1000000D9ULL, 0x1000000F3ULL, 0x1000000F7ULL,
    0x1000000FDULL, 0x100000109ULL, 0x10000010BULL, 0x100000111ULL,
};

}  // namespace

uint32_t Hash32StringWithSeedReferenceImplementation(const char* s,
                                                     uint32_t len,
                                                     uint32_t seed) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(s);
  uint32_t h = seed;
  unsigned a = 0;
  unsigned b = 8;
  uint32_t i = 0;
  // Two bytes per step while two remain (i never exceeds len, so len - i
  // does not wrap), then a last single byte.
  for (; len - i >= 2; i += 2) {
    const uint32_t w = static_cast<uint32_t>(p[i]) |
                       (static_cast<uint32_t>(p[i + 1]) << 8);
    h = (h * kPrimes32[a]) ^ (w * kPrimes32[b]);
    a = (a + 1) & 15;
    b = (b + 1) & 15;
  }
  if (i < len) {
    const uint32_t w = p[i];
    h = (h * kPrimes32[a]) ^ (w * kPrimes32[b]);
  }
  return h;
}

// One step of the 32-bit hash over the byte pair at p + 2 * j, with the
// multipliers of step j of a block of sixteen.
#define NORVEX_HASH32_STEP(j)                                           \
  h = (h * kPrimes32[(j)]) ^                                            \
      ((static_cast<uint32_t>(p[i + 2 * (j)]) |                         \
        (static_cast<uint32_t>(p[i + 2 * (j) + 1]) << 8)) *             \
       kPrimes32[((j) + 8) & 15])

uint32_t Hash32StringWithSeed(const char* s, uint32_t len, uint32_t seed) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(s);
  uint32_t h = seed;
  uint32_t i = 0;
  // Sixteen steps use each multiplier once and bring the indices back to
  // where they started: whole blocks of 32 bytes run with constant
  // multipliers (i never exceeds len, so len - i does not wrap).
  for (; len - i >= 32; i += 32) {
    NORVEX_HASH32_STEP(0);
    NORVEX_HASH32_STEP(1);
    NORVEX_HASH32_STEP(2);
    NORVEX_HASH32_STEP(3);
    NORVEX_HASH32_STEP(4);
    NORVEX_HASH32_STEP(5);
    NORVEX_HASH32_STEP(6);
    NORVEX_HASH32_STEP(7);
    NORVEX_HASH32_STEP(8);
    NORVEX_HASH32_STEP(9);
    NORVEX_HASH32_STEP(10);
    NORVEX_HASH32_STEP(11);
    NORVEX_HASH32_STEP(12);
    NORVEX_HASH32_STEP(13);
    NORVEX_HASH32_STEP(14);
    NORVEX_HASH32_STEP(15);
  }
  // Fewer than 32 bytes are left: their pairs from the first multipliers on,
  // then a last single byte.
  const uint32_t pairs = (len - i) / 2;
  do {
    if (pairs < 1) break;
    NORVEX_HASH32_STEP(0);
    if (pairs < 2) break;
    NORVEX_HASH32_STEP(1);
    if (pairs < 3) break;
    NORVEX_HASH32_STEP(2);
    if (pairs < 4) break;
    NORVEX_HASH32_STEP(3);
    if (pairs < 5) break;
    NORVEX_HASH32_STEP(4);
    if (pairs < 6) break;
    NORVEX_HASH32_STEP(5);
    if (pairs < 7) break;
    NORVEX_HASH32_STEP(6);
    if (pairs < 8) break;
    NORVEX_HASH32_STEP(7);
    if (pairs < 9) break;
    NORVEX_HASH32_STEP(8);
    if (pairs < 10) break;
    NORVEX_HASH32_STEP(9);
    if (pairs < 11) break;
    NORVEX_HASH32_STEP(10);
    if (pairs < 12) break;
    NORVEX_HASH32_STEP(11);
    if (pairs < 13) break;
    NORVEX_HASH32_STEP(12);
    if (pairs < 14) break;
    NORVEX_HASH32_STEP(13);
    if (pairs < 15) break;
    NORVEX_HASH32_STEP(14);
  } while (false);
  i += 2 * pairs;
  if (i < len) {
    const uint32_t w = p[i];
    h = (h * kPrimes32[pairs]) ^ (w * kPrimes32[(pairs + 8) & 15]);
  }
  return h;
}

#undef NORVEX_HASH32_STEP

uint64_t Hash64StringWithSeed(const char* s, uint32_t len, uint64_t seed) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(s);
  uint64_t h = seed;
  unsigned a = 0;
  unsigned b = 8;
  uint32_t i = 0;
  while (i < len) {
    // A little-endian group of up to four bytes, zero-extended.
    const uint32_t n = len - i < 4 ? len - i : 4;
    uint64_t w = 0;
    for (uint32_t k = 0; k < n; ++k) {
      w |= static_cast<uint64_t>(p[i + k]) << (8 * k);
    }
    h = (h * kPrimes64[a]) ^ (w * kPrimes64[b]);
    a = (a + 1) & 15;
    b = (b + 1) & 15;
    i += n;
  }
  return h;
}

uint64_t FingerprintReferenceImplementation(const char* s, uint32_t len) {
  return Hash64StringWithSeed(s, len, 42);
}
