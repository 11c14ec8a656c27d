// Varint: base-128 little-endian variable-length unsigned integers.
//
// Each byte carries seven value bits, least significant group first; the top
// bit of a byte is set when another byte follows. A 32-bit value takes 1 to
// kMax32 bytes, a 64-bit value 1 to kMax64 bytes.
//
// Writers need room for the longest encoding at the buffer they are given.
// The unbounded readers (Parse32, Parse64 and their fallbacks) read until the
// encoding ends or its longest form is reached: use them only where a whole
// varint, or at least kMax32 / kMax64 bytes, is known to be present. The
// WithLimit readers never read at or past their limit and the backward ones
// never read before their start; use those on untrusted bytes.
//
// All functions are static and hold no state; they may be called from any
// thread.

#ifndef STRINGS_VARINT_H_
#define STRINGS_VARINT_H_

#include <stdint.h>

#include <string>

class Varint {
 public:
  static const int kMax32 = 5;
  static const int kMax64 = 10;
  // Readers never look past the bytes of the encoding (or their limit).
  static const int kSlopBytes = 0;

  // Bytes needed by a 32-bit value, indexed by its number of significant
  // bits (0..32).
  static const uint8_t length32_bytes_required[33];

  // Number of bytes the encoding of v takes.
  static int Length32(uint32_t v);
  static int Length32NonInline(uint32_t v);
  static int Length64(uint64_t v);

  // Write the encoding of v at buffer and return the position after it.
  static char* Encode32(char* buffer, uint32_t v);
  static char* Encode64(char* buffer, uint64_t v);

  // Append the encoding of v to *s.
  static void Append32(std::string* s, uint32_t v);
  static void Append32Slow(std::string* s, uint32_t v);
  static void Append64(std::string* s, uint64_t v);
  static void Append64Slow(std::string* s, uint64_t v);

  // Appends a and b interleaved nibble by nibble (byte k of the 64-bit value
  // is nibble k of b times 16 plus nibble k of a) as one varint.
  static void EncodeTwo32Values(std::string* s, uint32_t a, uint32_t b);

  // Parse the varint at p into *v and return the position after it, or null
  // for an over-long encoding (a fifth byte, for 32 bits, or a tenth byte,
  // for 64 bits, with its top bit set); *v is written only on success. Bits
  // beyond the value's width in the last byte are dropped. The Fallback
  // forms are the slow paths for a first byte with its top bit set.
  static const char* Parse32(const char* p, uint32_t* v);
  static const char* Parse32Fallback(const char* p, uint32_t* v);
  static const char* Parse64(const char* p, uint64_t* v);
  static const char* Parse64Fallback(const char* p, uint64_t* v);

  // As Parse32 / Parse64, but never reads at or beyond limit: null also when
  // p is at (or past) limit or the encoding does not end before limit.
  static const char* Parse32WithLimit(const char* p, const char* limit,
                                      uint32_t* v);
  static const char* Parse64WithLimit(const char* p, const char* limit,
                                      uint64_t* v);

  // The first byte of the varint that ends just before end, reading nothing
  // before start; null when end is not after start, when the byte before end
  // cannot end a varint (its top bit is set) or when the varint would be
  // longer than kMax32 (kMax64) bytes.
  static const char* Skip32Backward(const char* end, const char* start);
  static const char* Skip32BackwardSlow(const char* end, const char* start);
  static const char* Skip64Backward(const char* end, const char* start);
  static const char* Skip64BackwardSlow(const char* end, const char* start);

  // Skip back as above, then parse that varint into *v; return its first
  // byte, or null (with *v unwritten).
  static const char* Parse32Backward(const char* end, const char* start,
                                     uint32_t* v);
  static const char* Parse32BackwardSlow(const char* end, const char* start,
                                         uint32_t* v);
  static const char* Parse64Backward(const char* end, const char* start,
                                     uint64_t* v);
  static const char* Parse64BackwardSlow(const char* end, const char* start,
                                         uint64_t* v);

  // Reads what EncodeTwo32Values wrote; returns the position after it, or
  // null. Sets *a and *b to 0 before parsing, so both are 0 on failure.
  static const char* DecodeTwo32Values(const char* p, uint32_t* a,
                                       uint32_t* b);
  static const char* DecodeTwo32ValuesSlow(const char* p, uint32_t* a,
                                           uint32_t* b);
};

// ---------------------------------------------------------------------------
// Inline fast paths.

inline int Varint::Length32(uint32_t v) {
  const int bits = v == 0 ? 0 : 32 - __builtin_clz(v);
  return length32_bytes_required[bits];
}

inline void Varint::Append32(std::string* s, uint32_t v) {
  if (v < 128 && s->size() < s->capacity()) {
    s->push_back(static_cast<char>(v));
  } else {
    Append32Slow(s, v);
  }
}

inline void Varint::Append64(std::string* s, uint64_t v) {
  if (v < 128 && s->size() < s->capacity()) {
    s->push_back(static_cast<char>(v));
  } else {
    Append64Slow(s, v);
  }
}

inline const char* Varint::Parse32(const char* p, uint32_t* v) {
  const unsigned char byte = static_cast<unsigned char>(*p);
  if (byte < 128) {
    *v = byte;
    return p + 1;
  }
  return Parse32Fallback(p, v);
}

inline const char* Varint::Parse64(const char* p, uint64_t* v) {
  const unsigned char byte = static_cast<unsigned char>(*p);
  if (byte < 128) {
    *v = byte;
    return p + 1;
  }
  return Parse64Fallback(p, v);
}

// A one-byte varint: the byte before end ends it and nothing before that
// byte continues into it.
inline const char* Varint::Skip32Backward(const char* end,
                                          const char* start) {
  if (end > start && static_cast<unsigned char>(end[-1]) < 128 &&
      (end - 1 == start || static_cast<unsigned char>(end[-2]) < 128)) {
    return end - 1;
  }
  return Skip32BackwardSlow(end, start);
}

inline const char* Varint::Skip64Backward(const char* end,
                                          const char* start) {
  if (end > start && static_cast<unsigned char>(end[-1]) < 128 &&
      (end - 1 == start || static_cast<unsigned char>(end[-2]) < 128)) {
    return end - 1;
  }
  return Skip64BackwardSlow(end, start);
}

inline const char* Varint::Parse32Backward(const char* end, const char* start,
                                           uint32_t* v) {
  if (end > start && static_cast<unsigned char>(end[-1]) < 128 &&
      (end - 1 == start || static_cast<unsigned char>(end[-2]) < 128)) {
    *v = static_cast<unsigned char>(end[-1]);
    return end - 1;
  }
  return Parse32BackwardSlow(end, start, v);
}

inline const char* Varint::Parse64Backward(const char* end, const char* start,
                                           uint64_t* v) {
  if (end > start && static_cast<unsigned char>(end[-1]) < 128 &&
      (end - 1 == start || static_cast<unsigned char>(end[-2]) < 128)) {
    *v = static_cast<unsigned char>(end[-1]);
    return end - 1;
  }
  return Parse64BackwardSlow(end, start, v);
}

inline const char* Varint::DecodeTwo32Values(const char* p, uint32_t* a,
                                             uint32_t* b) {
  const unsigned char byte = static_cast<unsigned char>(*p);
  if (byte < 128) {
    *a = byte & 0xF;
    *b = byte >> 4;
    return p + 1;
  }
  return DecodeTwo32ValuesSlow(p, a, b);
}

#endif  // STRINGS_VARINT_H_
