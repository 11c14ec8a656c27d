// The Murmur hashes: MurmurHash64A with a 64-bit seed, a 128-bit variant,
// and MurmurCat, which computes MurmurHash64A over bytes that arrive in
// pieces when their total length is known in advance.
//
// Results are fixed bit for bit. Only the low 32 bits of a length enter the
// hash. The functions are pure; a MurmurCat must not be used from two
// threads at once.
//
//   uint64_t h = util_hash::MurmurHash64WithSeed(s, n, seed);
//   util_hash::MurmurCat cat;
//   cat.Init(seed, n);
//   cat.Append(s, 3);
//   cat.Append(s + 3, n - 3);
//   cat.GetHash() == h;

#ifndef UTIL_HASH_MURMUR_H_
#define UTIL_HASH_MURMUR_H_

#include <stddef.h>
#include <stdint.h>

#include "base/int128.h"

namespace util_hash {

// MurmurHash64A of the len bytes at s.
uint64_t MurmurHash64WithSeed(const char* s, size_t len, uint64_t seed);

// The 128-bit Murmur variant of the len bytes at s.
uint128 MurmurHash128WithSeed(const char* s, size_t len, uint128 seed);

class MurmurCat {
 public:
  MurmurCat() { Init(0, 0); }
  // Starts a hash of total_len bytes.
  void Init(uint64_t seed, uint32_t total_len);
  // Adds the next len bytes.
  void Append(const char* s, size_t len);
  // The hash so far; equals MurmurHash64WithSeed of all the appended bytes
  // when total_len was their number. Does not change the state.
  uint64_t GetHash() const;

 private:
  uint64_t h_;
  uint64_t pending_;      // byte j of the pending run at bits 8j..8j+7
  uint32_t num_pending_;  // 0 to 7
};

}  // namespace util_hash

#endif  // UTIL_HASH_MURMUR_H_
