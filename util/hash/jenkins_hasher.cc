// Hasher32 (lookup2 mixing) and Hasher64 (lookup8 mixing).

#include "util/hash/jenkins_hasher.h"

#include <string.h>

namespace {

// Computes seeded hashes of input that arrives in pieces. Reset loads the state; AddString gathers
// bytes in pending_ and mixes each full group, 12 bytes in Hasher32 and 24 in Hasher64, into a_,
// b_ and c_. Result adds the total length and the leftover bytes, mixes once more and returns c_.
// It also sets finished_, after which AddString does nothing and Result repeats its value until
// the next Reset.
const uint32_t kGolden32 = 0x9e3779b9u;
const uint64_t kGolden64 = 0xe08c1d668b756f82ULL;

// Each statement reads values that earlier ones have just changed, so the order of the statements
// and the shift counts are part of the hash values.
inline void Mix32(uint32_t& a, uint32_t& b, uint32_t& c) {
  a -= b; a -= c; a ^= (c >> 13);
  b -= c; b -= a; b ^= (a << 8);
  c -= a; c -= b; c ^= (b >> 13);
  a -= b; a -= c; a ^= (c >> 12);
  b -= c; b -= a; b ^= (a << 16);
  c -= a; c -= b; c ^= (b >> 5);
  a -= b; a -= c; a ^= (c >> 3);
  b -= c; b -= a; b ^= (a << 10);
  c -= a; c -= b; c ^= (b >> 15);
}

inline void Mix64(uint64_t& a, uint64_t& b, uint64_t& c) {
  a -= b; a -= c; a ^= (c >> 43);
  b -= c; b -= a; b ^= (a << 9);
  c -= a; c -= b; c ^= (b >> 8);
  a -= b; a -= c; a ^= (c >> 38);
  b -= c; b -= a; b ^= (a << 23);
  c -= a; c -= b; c ^= (b >> 5);
  a -= b; a -= c; a ^= (c >> 35);
  b -= c; b -= a; b ^= (a << 49);
  c -= a; c -= b; c ^= (b >> 11);
  a -= b; a -= c; a ^= (c >> 12);
  b -= c; b -= a; b ^= (a << 18);
  c -= a; c -= b; c ^= (b >> 22);
}

// Four bytes as a word whose bytes are taken as SIGNED 8-bit values, each
// sign-extended before it is shifted into place; part of the hash values.
inline uint32_t SignedWord(const unsigned char* k) {
  uint32_t w = 0;
  for (int i = 0; i < 4; ++i) {
    // A byte of 0x80 becomes -128 and at shift 8 adds 0xFFFF8000, not 0x00008000. It reaches into
    // the higher bytes, so the parts must be added, not or-ed.
    const int32_t byte = static_cast<int8_t>(k[i]);
    w += static_cast<uint32_t>(byte) << (8 * i);
  }
  return w;
}

// Up to four bytes, unsigned, at shifts 0, 8, 16, ...
inline uint32_t UnsignedBytes(const unsigned char* k, int n, int first_shift) {
  uint32_t w = 0;
  for (int i = 0; i < n; ++i) {
    w += static_cast<uint32_t>(k[i]) << (first_shift + 8 * i);
  }
  return w;
}

inline uint64_t Word64(const unsigned char* k) {
  uint64_t w = 0;
  for (int i = 0; i < 8; ++i) w |= static_cast<uint64_t>(k[i]) << (8 * i);
  return w;
}

}  // namespace

// ---------------------------------------------------------------------------
// Hasher32

void Hasher32::Reset(uint32_t seed) {
  a_ = b_ = kGolden32;
  c_ = seed;
  num_pending_ = 0;
  total_ = 0;
  finished_ = false;
}

void Hasher32::AddString(const char* s, size_t len) {
  if (finished_) return;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(s);
  total_ += static_cast<uint32_t>(len);
  while (len > 0) {
    // A full group is mixed at once, so num_pending_ is at most 11 here and take is never 0. With
    // 10 pending and 5 arriving, 2 complete the group and 3 start the next.
    const size_t take = 12 - num_pending_ < len ? 12 - num_pending_ : len;
    memcpy(pending_ + num_pending_, p, take);
    num_pending_ += static_cast<uint32_t>(take);
    p += take;
    len -= take;
    if (num_pending_ == 12) {
      a_ += SignedWord(pending_);
      b_ += SignedWord(pending_ + 4);
      c_ += SignedWord(pending_ + 8);
      Mix32(a_, b_, c_);
      num_pending_ = 0;
    }
  }
}

uint32_t Hasher32::Result() {
  if (finished_) return c_;
  const int r = static_cast<int>(num_pending_);
  c_ += total_;
  // Complete four-byte groups are signed words; an incomplete group adds its
  // bytes unsigned. c's low byte is left to the length.
  if (r >= 4) {
    a_ += SignedWord(pending_);
  } else {
    a_ += UnsignedBytes(pending_, r, 0);
  }
  if (r >= 8) {
    b_ += SignedWord(pending_ + 4);
    c_ += UnsignedBytes(pending_ + 8, r - 8, 8);
  } else if (r > 4) {
    b_ += UnsignedBytes(pending_ + 4, r - 4, 0);
  }
  Mix32(a_, b_, c_);
  finished_ = true;
  return c_;
}

uint32_t Hasher32::ResultNonReserved() {
  const uint32_t h = Result();
  // Both 0xFFFFFFFF and 0xFFFFFFFE come back as 0xFFFFFFFE. c_ keeps the unmapped value, so a
  // later Result can still return 0xFFFFFFFF.
  return h == 0xFFFFFFFFu ? 0xFFFFFFFEu : h;
}

// ---------------------------------------------------------------------------
// Hasher64

void Hasher64::Reset(uint64_t seed) {
  a_ = b_ = kGolden64;
  c_ = seed;
  num_pending_ = 0;
  total_ = 0;
  finished_ = false;
}

void Hasher64::AddString(const char* s, size_t len) {
  if (finished_) return;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(s);
  total_ += len;
  while (len > 0) {
    const size_t take = 24 - num_pending_ < len ? 24 - num_pending_ : len;
    memcpy(pending_ + num_pending_, p, take);
    num_pending_ += static_cast<uint32_t>(take);
    p += take;
    len -= take;
    if (num_pending_ == 24) {
      a_ += Word64(pending_);
      b_ += Word64(pending_ + 8);
      c_ += Word64(pending_ + 16);
      Mix64(a_, b_, c_);
      num_pending_ = 0;
    }
  }
}

uint64_t Hasher64::Result() {
  if (finished_) return c_;
  c_ += total_;
  for (uint32_t j = 0; j < num_pending_; ++j) {
    const uint64_t byte = pending_[j];
    if (j < 8) {
      a_ += byte << (8 * j);
    } else if (j < 16) {
      b_ += byte << (8 * (j - 8));
    } else {
      // At most 23 bytes are pending, so j runs from 16 to 22 here and the shift from 8 to 56.
      c_ += byte << (8 * (j - 15));  // c's low byte is left to the length
    }
  }
  Mix64(a_, b_, c_);
  finished_ = true;
  return c_;
}
