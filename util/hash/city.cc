// CityHash64 and CityHash128.

#include "util/hash/city.h"

#include <utility>

#include "util/hash/general_hash_internal.h"

namespace util_hash {
namespace {

using internal::Fetch32;
using internal::Fetch64;
using internal::Hash128to64;
using internal::k0;
using internal::k1;
using internal::k2;
using internal::k3;
using internal::Rotate;
using internal::ShiftMix;

// Hashes byte strings by picking a routine by length, so that short inputs need no loop. Inputs
// whose length is no multiple of the read size are covered by reads aligned to the end that
// overlap earlier ones, not by padding. CityHash64 has one path each for up to 16, 32 and 64
// bytes, and above that a loop over 64-byte blocks. The 128-bit functions turn input bytes or
// constants into a seed, then run CityMurmur below 128 bytes and a 128-byte loop otherwise. All
// arithmetic wraps modulo 2^64, and changing any constant, offset or statement order changes the
// results.
typedef std::pair<uint64_t, uint64_t> Pair;

// The weak mix of the 32 bytes at p into (a, b).
Pair WeakHashLen32WithSeeds(const char* p, uint64_t a, uint64_t b) {
  const uint64_t w = Fetch64(p);
  const uint64_t x = Fetch64(p + 8);
  const uint64_t y = Fetch64(p + 16);
  const uint64_t z = Fetch64(p + 24);
  a += w;
  b = Rotate(b + a + z, 51);
  // Keeps a + w before x and y are added; the second result needs this partial sum, the first the
  // sum of a and all four words.
  const uint64_t c = a;
  a += x;
  a += y;
  b += Rotate(a, 23);
  return Pair(a + z, b + c);
}

uint64_t HashLen0to16(const char* s, size_t len) {
  if (len > 8) {
    // For 9 to 16 bytes the two loads overlap unless len is 16; at 9 they share bytes 1 to 7. The
    // rotation count is len itself, so it stays within 9 to 16.
    const uint64_t a = Fetch64(s);
    const uint64_t b = Fetch64(s + len - 8);
    return Hash128to64(a, Rotate(b + len, static_cast<int>(len))) ^ b;
  }
  if (len >= 4) {
    // Held in 64 bits so that the shift by 3 keeps the top bits of the 32-bit load.
    const uint64_t a = Fetch32(s);
    return Hash128to64(len + (a << 3), Fetch32(s + len - 4));
  }
  if (len > 0) {
    // One to three bytes: with len 1 all three picks are s[0], with len 2 b and c are both s[1].
    const uint8_t a = static_cast<uint8_t>(s[0]);
    const uint8_t b = static_cast<uint8_t>(s[len >> 1]);
    const uint8_t c = static_cast<uint8_t>(s[len - 1]);
    const uint64_t y = static_cast<uint64_t>(a) + (static_cast<uint64_t>(b) << 8);
    // c << 2 leaves two bits free, just enough for a len of 1 to 3. For "abc", y is 97 + 98 * 256
    // = 25185 and z is 3 + 99 * 4 = 399.
    const uint64_t z = len + (static_cast<uint64_t>(c) << 2);
    return ShiftMix(y * k2 ^ z * k3) * k2;
  }
  // Empty input returns here without reading s, which may be null.
  return k2;
}

uint64_t HashLen17to32(const char* s, size_t len) {
  // The first 16 and last 16 bytes cover all of a 17 to 32 byte input.
  const uint64_t a = Fetch64(s) * k1;
  const uint64_t b = Fetch64(s + 8);
  const uint64_t c = Fetch64(s + len - 8) * k2;
  const uint64_t d = Fetch64(s + len - 16) * k0;
  return Hash128to64(Rotate(a - b, 43) + Rotate(c, 30) + d,
                     a + Rotate(b ^ k3, 20) - c + len);
}

uint64_t HashLen33to64(const char* s, size_t len) {
  uint64_t z = Fetch64(s + 24);
  uint64_t a = Fetch64(s) + (len + Fetch64(s + len - 16)) * k0;
  uint64_t b = Rotate(a + z, 52);
  uint64_t c = Rotate(a, 37);
  a += Fetch64(s + 8);
  c += Rotate(a, 7);
  a += Fetch64(s + 16);
  // vf and vs digest the first 32 bytes, wf and ws below the last 32; for lengths under 64 the two
  // ranges overlap.
  const uint64_t vf = a + z;
  const uint64_t vs = b + Rotate(a, 31) + c;
  a = Fetch64(s + 16) + Fetch64(s + len - 32);
  z += Fetch64(s + len - 8);
  b = Rotate(a + z, 52);
  c = Rotate(a, 37);
  a += Fetch64(s + len - 24);
  c += Rotate(a, 7);
  a += Fetch64(s + len - 16);
  const uint64_t wf = a + z;
  const uint64_t ws = b + Rotate(a, 31) + c;
  const uint64_t r = ShiftMix((vf + ws) * k2 + (wf + vs) * k0);
  return ShiftMix(r * k0 + vs) * k2;
}

// The 128-bit hash of fewer than 128 bytes.
uint128 CityMurmur(const char* s, size_t len, uint128 seed) {
  uint64_t a = Uint128Low64(seed);
  uint64_t b = Uint128High64(seed);
  uint64_t c = 0;
  uint64_t d = 0;
  if (len <= 16) {
    c = b * k1 + HashLen0to16(s, len);
    // The length test keeps inputs under 8 bytes, including a null s with len 0, from an 8-byte
    // load.
    d = Rotate(a + (len >= 8 ? Fetch64(s) : c), 32);
  } else {
    // The last 16 bytes are mixed in first, while s + len still marks the end; the loop moves s.
    // With len 127 it takes 7 blocks, 112 bytes, and these loads cover the other 15.
    c = Hash128to64(Fetch64(s + len - 8) + k1, a);
    d = Hash128to64(b + len, c + Fetch64(s + len - 16));
    a += d;
    // ceil((len - 16) / 16) blocks of 16 bytes; the last ends before s + len.
    for (size_t blocks = (len - 16 + 15) / 16; blocks > 0; --blocks) {
      a ^= ShiftMix(Fetch64(s) * k1) * k1;
      a *= k1;
      b ^= a;
      c ^= ShiftMix(Fetch64(s + 8) * k1) * k1;
      c *= k1;
      d ^= c;
      s += 16;
    }
  }
  a = Hash128to64(a, c);
  b = Hash128to64(d, b);
  return uint128(a ^ b, Hash128to64(b, a));
}

}  // namespace

uint64_t CityHash64(const char* s, size_t len) {
  if (len <= 32) {
    if (len <= 16) return HashLen0to16(s, len);
    return HashLen17to32(s, len);
  }
  if (len <= 64) return HashLen33to64(s, len);

  // The state starts from the last 64 bytes, so the loop needs no tail handling.
  uint64_t x = Fetch64(s + len - 40);
  uint64_t y = Fetch64(s + len - 16) + Fetch64(s + len - 56);
  uint64_t z = Hash128to64(Fetch64(s + len - 48) + len, Fetch64(s + len - 24));
  Pair v = WeakHashLen32WithSeeds(s + len - 64, len, z);
  Pair w = WeakHashLen32WithSeeds(s + len - 32, y + k1, x);
  x = x * k1 + Fetch64(s);

  // Rounds down from len - 1, so an exact multiple leaves its last block to the loads above: 128
  // gives 1 block, 129 gives 2. For 300, 4 blocks cover 256 bytes and the last 44 are already
  // mixed in.
  for (size_t blocks = (len - 1) / 64; blocks > 0; --blocks) {
    x = Rotate(x + y + v.first + Fetch64(s + 8), 37) * k1;
    y = Rotate(y + v.second + Fetch64(s + 48), 42) * k1;
    x ^= w.second;
    y += v.first + Fetch64(s + 40);
    z = Rotate(z + w.first, 33) * k1;
    // v must be replaced before w, since it takes the old w.first.
    v = WeakHashLen32WithSeeds(s, v.second * k1, x + w.first);
    w = WeakHashLen32WithSeeds(s + 32, z + w.second, y + Fetch64(s + 16));
    std::swap(z, x);
    s += 64;
  }
  return Hash128to64(Hash128to64(v.first, w.first) + ShiftMix(y) * k1 + z,
                     Hash128to64(v.second, w.second) + x);
}

uint64_t CityHash64WithSeeds(const char* s, size_t len, uint64_t seed0,
                             uint64_t seed1) {
  // The subtraction may wrap. With seed0 equal to k2, as CityHash64WithSeed passes, empty input
  // gives k2 - k2 = 0 as the first word.
  return Hash128to64(CityHash64(s, len) - seed0, seed1);
}

uint64_t CityHash64WithSeed(const char* s, size_t len, uint64_t seed) {
  return CityHash64WithSeeds(s, len, k2, seed);
}

uint128 CityHash128WithSeed(const char* s, size_t len, uint128 seed) {
  if (len < 128) return CityMurmur(s, len, seed);

  uint64_t x = Uint128Low64(seed);
  uint64_t y = Uint128High64(seed);
  // The length enters the state only here; later len just counts bytes and places the tail.
  uint64_t z = len * k1;
  Pair v;
  v.first = Rotate(y ^ k1, 49) * k1 + Fetch64(s);
  v.second = Rotate(v.first, 42) * k1 + Fetch64(s + 8);
  Pair w;
  w.first = Rotate(y + z, 35) * k1 + x;
  w.second = Rotate(x + Fetch64(s + 88), 53) * k1;

  do {
    for (int round = 0; round < 2; ++round) {
      x = Rotate(x + y + v.first + Fetch64(s + 16), 37) * k1;
      y = Rotate(y + v.second + Fetch64(s + 48), 42) * k1;
      x ^= w.second;
      y ^= v.first;
      z = Rotate(z ^ w.first, 33);
      v = WeakHashLen32WithSeeds(s, v.second * k1, x + w.first);
      w = WeakHashLen32WithSeeds(s + 32, z + w.second, y);
      std::swap(z, x);
      s += 64;
    }
    // Two 64-byte rounds were consumed, so the loop leaves len between 0 and 127 and s at the
    // tail.
    len -= 128;
  } while (len >= 128);

  y += Rotate(w.first, 37) * k0 + z;
  x += Rotate(v.first + z, 49) * k0;
  // The tail in 32-byte steps from its end; a step may reach back into bytes
  // already hashed, never before the input's start (at least 128 precede).
  for (size_t done = 0; done < len;) {
    // With 40 bytes left, the steps start at s + 8 and then s - 24; with none left, the loop is
    // skipped.
    done += 32;
    const char* p = s + len - done;  // len - done may be negative
    y = Rotate(y - x, 42) * k0 + v.second;
    w.first += Fetch64(p + 16);
    x = Rotate(x, 49) * k0 + w.first;
    w.first += v.first;
    v = WeakHashLen32WithSeeds(p, v.first, v.second);
  }
  x = Hash128to64(x, v.first);
  y = Hash128to64(y, w.first);
  return uint128(Hash128to64(x + v.second, w.second) + y,
                 Hash128to64(x + w.second, y + v.second));
}

uint128 CityHash128(const char* s, size_t len) {
  if (len >= 16) {
    // The first 16 bytes become the seed and only the rest is hashed, so the 128-byte loop starts
    // at a total length of 144.
    return CityHash128WithSeed(
        s + 16, len - 16, uint128(Fetch64(s) ^ k3, Fetch64(s + 8)));
  }
  if (len >= 8) {
    // Both loads together cover 8 to 15 bytes, so nothing remains to hash; len goes into the seed
    // because the call passes 0.
    return CityHash128WithSeed(
        nullptr, 0,
        uint128(Fetch64(s) ^ (len * k0), Fetch64(s + len - 8) ^ k1));
  }
  return CityHash128WithSeed(s, len, uint128(k0, k1));
}

}  // namespace util_hash
