// MurmurHash64A, its 128-bit variant and the piecewise MurmurCat.

#include "util/hash/murmur.h"

#include "util/hash/general_hash_internal.h"

namespace util_hash {
namespace {

using internal::Fetch64;
using internal::FetchTail;
using internal::kMul;
using internal::ShiftMix;

// The final multiplier of the 128-bit hash. Its low word is 0x7f4a7835, not
// the usual golden-ratio 0x7f4a7c15; the hash values depend on it.
const uint64_t kMul128 = 0x9e3779b97f4a7835ULL;

inline uint64_t MixWord(uint64_t h, uint64_t k) {
  k *= kMul;
  k ^= k >> 47;
  k *= kMul;
  h ^= k;
  return h * kMul;
}

inline uint64_t Finish(uint64_t h) {
  h ^= h >> 47;
  h *= kMul;
  h ^= h >> 47;
  return h;
}

// Only the low 32 bits of a length enter the hash.
inline uint64_t LengthTerm(size_t len) {
  return static_cast<uint64_t>(static_cast<uint32_t>(len)) * kMul;
}

}  // namespace

uint64_t MurmurHash64WithSeed(const char* s, size_t len, uint64_t seed) {
  uint64_t h = seed ^ LengthTerm(len);
  const char* end = s + (len & ~static_cast<size_t>(7));
  for (; s != end; s += 8) h = MixWord(h, Fetch64(s));
  const size_t rest = len & 7;
  if (rest != 0) {
    h ^= FetchTail(s, rest);
    h *= kMul;
  }
  return Finish(h);
}

uint128 MurmurHash128WithSeed(const char* s, size_t len, uint128 seed) {
  uint64_t h = Uint128High64(seed) ^ LengthTerm(len);
  uint64_t h2 = Uint128Low64(seed);
  const char* end = s + (len & ~static_cast<size_t>(7));
  for (; s != end; s += 8) {
    h = MixWord(h, Fetch64(s));
    h2 ^= h;
  }
  const size_t rest = len & 7;
  if (rest != 0) {
    h ^= FetchTail(s, rest);
    h *= kMul;
    h2 ^= h;
  }
  const uint64_t q = ShiftMix(h) * kMul;
  const uint64_t lo = ShiftMix(q);
  const uint64_t f = (q ^ h2) * kMul128;
  const uint64_t hi = ShiftMix(f) * kMul128;
  return uint128(hi, lo);
}

void MurmurCat::Init(uint64_t seed, uint32_t total_len) {
  h_ = seed ^ LengthTerm(total_len);
  pending_ = 0;
  num_pending_ = 0;
}

void MurmurCat::Append(const char* s, size_t len) {
  // Fill up a pending run first.
  while (num_pending_ != 0 && len > 0) {
    pending_ |= static_cast<uint64_t>(static_cast<unsigned char>(*s))
                << (8 * num_pending_);
    ++s;
    --len;
    if (++num_pending_ == 8) {
      h_ = MixWord(h_, pending_);
      pending_ = 0;
      num_pending_ = 0;
    }
  }
  for (; len >= 8; s += 8, len -= 8) h_ = MixWord(h_, Fetch64(s));
  if (len > 0) {
    pending_ = FetchTail(s, len);
    num_pending_ = static_cast<uint32_t>(len);
  }
}

uint64_t MurmurCat::GetHash() const {
  uint64_t h = h_;
  if (num_pending_ != 0) {
    h ^= pending_;
    h *= kMul;
  }
  return Finish(h);
}

}  // namespace util_hash
