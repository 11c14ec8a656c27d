// CRC: table-driven cyclic redundancy checks over GF(2) of any degree from 8
// to 128, with reflected bit order.
//
// A CRC value is 128 bits held as two 64-bit halves (lo, hi); members of
// degree up to 64 use lo only. A polynomial of degree d is given reflected:
// the coefficient of x^i is bit d-1-i and the x^d term is implicit.
//
// CRC::Default(64, 0) is the checksum stamped on every stored table of the
// storage library; its definition is part of those file formats and must
// never change (polynomial and initial value 0xab0547580daac74e, no final
// XOR; "abc" gives 0xfb954136021648ab).
//
//   const CRC* crc = CRC::Default(64, 0);
//   uint64_t lo, hi;
//   crc->Empty(&lo, &hi);
//   crc->Extend(&lo, &hi, header, header_size);
//   crc->Extend(&lo, &hi, body, body_size);   // same as one call over both
//
// Every instance is immutable once made, so one instance may be shared by
// any number of threads. Instances from Default and Standard are cached for
// the life of the process (never delete them); the cache may be used from
// static initialisers and destructors of other files.

#ifndef UTIL_HASH_CRC_H_
#define UTIL_HASH_CRC_H_

#include <stdint.h>

class CRC {
 public:
  // The standard polynomials of CRC::Standard. Each name gives the degree
  // and the polynomial in its usual (not reflected) form.
  enum CRCName {
    CRC8_07 = 0,                  // ATM header error control, SMBus
    CRC8_8D = 1,                  // 8 bits, polynomial 0x8D
    CRC8_31 = 2,                  // Dallas/Maxim 1-Wire
    CRC8_D5 = 3,                  // DVB-S2
    CRC8_1D = 4,                  // SAE J1850
    CRC10_233 = 5,                // ATM
    CRC11_385 = 6,                // FlexRay
    CRC12_80F = 7,                // telecom systems
    CRC15_4599 = 8,               // CAN
    CRC16_1021 = 9,               // CCITT, X.25
    CRC16_3D65 = 10,              // DNP
    CRC16_8005 = 11,              // IBM, ANSI
    CRC24_864CFB = 12,            // OpenPGP
    CRC30_2030B9C7 = 13,          // CDMA
    CRC32_04C11DB7 = 14,          // IEEE 802.3, zlib
    CRC32_1EDC6F41 = 15,          // Castagnoli (iSCSI)
    CRC32_741B8CD7 = 16,          // Koopman
    CRC64_1B = 17,                // ISO 3309
    CRC64_42F0E1EBA9EA3693 = 18,  // ECMA-182
  };

  virtual ~CRC();
  CRC(const CRC&) = delete;
  CRC& operator=(const CRC&) = delete;

  // The CRC of no bytes: the polynomial itself.
  virtual void Empty(uint64_t* lo, uint64_t* hi) const = 0;

  // Advances *lo, *hi over length bytes (nothing for length <= 0). Several
  // calls in a row give the value of one call over the concatenation.
  // Members of degree up to 64 leave *hi untouched.
  virtual void Extend(uint64_t* lo, uint64_t* hi, const void* bytes,
                      int64_t length) const = 0;

  // The same as Extend over length zero bytes, in time logarithmic in length.
  virtual void ExtendByZeroes(uint64_t* lo, uint64_t* hi,
                              int64_t length) const = 0;

  // A bijection of the values of degree bits, and its inverse.
  virtual void Scramble(uint64_t* lo, uint64_t* hi) const = 0;
  virtual void Unscramble(uint64_t* lo, uint64_t* hi) const = 0;

  // Moves the CRC of a window of roll_length bytes on by one byte: out_byte
  // leaves the window, in_byte enters it. The window's CRC starts from
  // Empty, as with Extend.
  virtual void Roll(uint64_t* lo, uint64_t* hi, uint8_t out_byte,
                    uint8_t in_byte) const = 0;

  // The cached instance with the default polynomial of degree (8 to 128).
  // The same (degree, roll_length) always gives the same instance; the
  // cache owns it. A degree outside 8..128 logs a failed check and gives
  // null.
  static CRC* Default(int degree, unsigned roll_length);

  // The cached instance of a standard polynomial; the cache owns it. An
  // unknown name logs a failed check and gives null.
  static CRC* Standard(CRCName name, unsigned roll_length);

  // A new instance outside the cache; the caller owns it. A degree outside
  // 8..128 logs a failed check and gives null.
  static CRC* New(uint64_t lo, uint64_t hi, int degree, unsigned roll_length);

 protected:
  CRC() {}
};

#endif  // UTIL_HASH_CRC_H_
