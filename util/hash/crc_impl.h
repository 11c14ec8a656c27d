// The classes behind CRC: the common base CRCImpl and the table-driven
// members of widths 32, 64 and 128 bits, with the helpers they share.
//
// Callers use CRC (util/hash/crc.h); this header is for the CRC unit itself
// and its tests.

#ifndef UTIL_HASH_CRC_IMPL_H_
#define UTIL_HASH_CRC_IMPL_H_

#include <stdint.h>

#include "base/int128.h"
#include "util/hash/crc.h"

// The parts every member shares. Immutable after InitTables, so an instance
// may be shared between threads.
class CRCImpl : public CRC {
 public:
  // Logs a failed check when the instance belongs to the cache (cached
  // instances are never to be deleted).
  ~CRCImpl() override;

  void Empty(uint64_t* lo, uint64_t* hi) const override;

  // Builds every table from the fields; called once by NewInternal.
  virtual void InitTables() = 0;

  // A new instance of the class chosen by degree (CRC32 up to 32, CRC64 up
  // to 64, CRC128 above), outside the cache; the caller owns it. A degree
  // outside 8..128 logs a failed check and gives null; a zero polynomial
  // logs a failed check and is built all the same.
  static CRCImpl* NewInternal(uint64_t lo, uint64_t hi, int degree,
                              unsigned roll_length);

  // The instance of cache slot `slot` with polynomial (lo, hi) of degree
  // and roll_length, made on first request. Takes the cache mutex.
  static CRCImpl* GetCachedInstance(int slot, uint64_t lo, uint64_t hi,
                                    int degree, unsigned roll_length);

  int degree() const { return degree_; }
  unsigned roll_length() const { return roll_length_; }
  bool is_default() const { return is_default_; }

 protected:
  CRCImpl();

  // Set once by NewInternal and GetCachedInstance, then read only.
  bool is_default_;  // the instance belongs to the cache
  CRCImpl* next_;    // next cached instance of the same cache slot
  uint32_t roll_length_;
  int32_t degree_;
  int32_t rotate_;  // scramble rotation: degree / 2 + 1
  uint64_t poly_lo_;
  uint64_t poly_hi_;
};

// A member whose values fit Word (uint32_t, uint64_t or uint128). The fast
// path of Extend reads words of kWordBytes bytes in four interleaved lanes;
// the word tables give the effect of a word followed by the other three
// lanes' words.
template <typename Word, int kWordBytes>
class CRCWithWord : public CRCImpl {
 public:
  void Extend(uint64_t* lo, uint64_t* hi, const void* bytes,
              int64_t length) const override;
  void ExtendByZeroes(uint64_t* lo, uint64_t* hi,
                      int64_t length) const override;
  void Scramble(uint64_t* lo, uint64_t* hi) const override;
  void Unscramble(uint64_t* lo, uint64_t* hi) const override;
  void Roll(uint64_t* lo, uint64_t* hi, uint8_t out_byte,
            uint8_t in_byte) const override;
  void InitTables() override;

  // The byte-at-a-time definition of Extend, kept as the reference for the
  // word path.
  void ExtendByteByByte(uint64_t* lo, uint64_t* hi, const void* bytes,
                        int64_t length) const;

  // Zero bytes behind a word in the word tables: the other three lanes.
  static const int kZeroBytes = 3 * kWordBytes;
  // Entries of zeroes_ in use: 15 factors for each of 14 hexadecimal digits.
  static const int kZeroesUsed = 210;

 protected:
  CRCWithWord() {}

 private:
  Word Load(uint64_t lo, uint64_t hi) const;
  void Store(const Word& crc, uint64_t* lo, uint64_t* hi) const;
  // crc advanced over n bytes at p, one byte at a time.
  Word ByteSteps(Word crc, const uint8_t* p, int64_t n) const;
  // crc advanced over n zero bytes, one byte at a time.
  Word ZeroSteps(Word crc, int n) const;
  // The word v (its low kWordBytes bytes) followed by kZeroBytes zero bytes.
  Word WordStep(uint64_t v) const;
  // v times x, and a times b, modulo the polynomial.
  Word TimesX(const Word& v) const;
  Word MultiplySlow(const Word& a, Word b) const;     // bit by bit
  Word Multiply(const Word& a, const Word& b) const;  // uses table_
  void FillWordTable(const Word& last, int word_count, Word (*tables)[256]);
  int FillZeroesTable();
  void FillRollTable();

  Word poly_;
  Word table_[256];   // T: one byte followed by nothing
  Word roll_[256];    // the byte leaving a window of roll_length_
  Word zeroes_[256];  // x^(2048 * 16^k * m); kZeroesUsed in use
  // word_[i]: a byte followed by i more bytes and kZeroBytes zero bytes.
  Word word_[kWordBytes][256];
};

class CRC32 : public CRCWithWord<uint32_t, 4> {};
class CRC64 : public CRCWithWord<uint64_t, 8> {};
class CRC128 : public CRCWithWord<uint128, 4> {};

// Hardware acceleration is not available on this platform: both functions
// log "CRC32 acceleration not available" at FATAL and do nothing else.
// Nothing creates one.
class CRC32Accelerated : public CRC32 {
 public:
  void InitTables() override;
  void Extend(uint64_t* lo, uint64_t* hi, const void* bytes,
              int64_t length) const override;
};

// Helpers on 128-bit values.
uint64_t CrcUint128High64(const uint128& v);
void CrcUint128ToUint128(const uint128& from, uint128* to);
// v rotated right by rotation within its low width bits (0 < rotation <
// width <= 128); bits above width are dropped.
uint128 RotateRight(const uint128& v, int rotation, int width);
// The value with the low degree bits set (degree 0..128).
uint128 Uint128LowBitsMask(int degree);

#endif  // UTIL_HASH_CRC_IMPL_H_
