// Incremental hashers after Bob Jenkins' lookup2 (Hasher32, 12-byte blocks)
// and lookup8 (Hasher64, 24-byte blocks) mixing.
//
// Input may be added in any number of pieces: the result depends only on the
// concatenated bytes and the seed. Results are fixed bit for bit. A hasher is
// a plain value; one object must not be used from two threads at once.
//
//   Hasher32 h;
//   h.Reset(0);
//   h.AddString("ab", 2);
//   h.AddString("c", 1);
//   uint32_t v = h.Result();  // the hash of "abc"

#ifndef UTIL_HASH_JENKINS_HASHER_H_
#define UTIL_HASH_JENKINS_HASHER_H_

#include <stddef.h>
#include <stdint.h>

class Hasher32 {
 public:
  Hasher32() { Reset(0); }
  // Starts a new hash.
  void Reset(uint32_t seed);
  // Adds len bytes. Bytes added after Result() do not change the result
  // until the next Reset.
  void AddString(const char* s, size_t len);
  // The hash of everything added since Reset; later calls return the same.
  uint32_t Result();
  // Result(), with 0xFFFFFFFF turned into 0xFFFFFFFE.
  uint32_t ResultNonReserved();

 private:
  uint32_t a_, b_, c_;
  unsigned char pending_[12];
  uint32_t num_pending_;  // 0 to 11
  uint32_t total_;        // bytes added, modulo 2^32
  bool finished_;
};

class Hasher64 {
 public:
  Hasher64() { Reset(0); }
  void Reset(uint64_t seed);
  // Adds len bytes; as for Hasher32, bytes added after Result() are ignored.
  void AddString(const char* s, size_t len);
  // The hash of everything added since Reset; later calls return the same.
  uint64_t Result();

 private:
  uint64_t a_, b_, c_;
  unsigned char pending_[24];
  uint32_t num_pending_;  // 0 to 23
  uint64_t total_;
  bool finished_;
};

#endif  // UTIL_HASH_JENKINS_HASHER_H_
