// Varint: the out-of-line encoders and parsers.

#include "strings/varint.h"

namespace {

// Plain char may be signed, and then a byte such as 0x80 would compare as negative and never reach
// 128. The tests of the top bit in this file rely on this cast.
inline unsigned char Byte(const char* p) {
  return static_cast<unsigned char>(*p);
}

// Walks back from end over one varint of at most max_bytes bytes; reads
// nothing before start. See Varint::Skip32BackwardSlow.
inline const char* SkipBackward(const char* end, const char* start,
                                int max_bytes) {
  if (end <= start) return nullptr;
  const char* p = end - 1;
  if (Byte(p) >= 128) return nullptr;  // cannot be the last byte
  // p > start is tested before p[-1] is read, so the walk may stop at start even inside a longer
  // varint.
  while (p > start && Byte(p - 1) >= 128) {
    --p;
    // Checked after each step, which also bounds the walk. With max_bytes 5 and 80 80 80 80 80 01,
    // p reaches end - 6 and 6 > 5 gives null.
    if (end - p > max_bytes) return nullptr;
  }
  return p;
}

}  // namespace

// Each entry is the bit count divided by seven, rounded up, except that zero bits still take one
// byte.
const uint8_t Varint::length32_bytes_required[33] = {
    1, 1, 1, 1, 1, 1, 1, 1,  // 0..7 bits
    2, 2, 2, 2, 2, 2, 2,     // 8..14
    3, 3, 3, 3, 3, 3, 3,     // 15..21
    4, 4, 4, 4, 4, 4, 4,     // 22..28
    5, 5, 5, 5,              // 29..32
};

// The in-class initializers only declare these; a use that binds a reference to one needs the
// definition here.
const int Varint::kMax32;
const int Varint::kMax64;
const int Varint::kSlopBytes;

int Varint::Length32NonInline(uint32_t v) { return Length32(v); }

int Varint::Length64(uint64_t v) {
  int bytes = 1;
  while (v >= 128) {
    v >>= 7;
    ++bytes;
  }
  return bytes;
}

char* Varint::Encode32(char* buffer, uint32_t v) {
  unsigned char* p = reinterpret_cast<unsigned char*>(buffer);
  // The cast keeps the low eight bits, with bit 7 forced on. For 300 (0x12C) this writes 0xAC,
  // then v is 2 and ends the loop as 0x02.
  while (v >= 128) {
    *p++ = static_cast<unsigned char>(v | 0x80);
    v >>= 7;
  }
  *p++ = static_cast<unsigned char>(v);
  return reinterpret_cast<char*>(p);
}

char* Varint::Encode64(char* buffer, uint64_t v) {
  // Smaller values fit in four bytes. Past this test at least five are needed, so the first four
  // can be written as continued without checks.
  if (v < (uint64_t{1} << 28)) {
    return Encode32(buffer, static_cast<uint32_t>(v));
  }
  unsigned char* p = reinterpret_cast<unsigned char*>(buffer);
  // Bits 0..27 in four bytes, all continued.
  p[0] = static_cast<unsigned char>(v | 0x80);
  p[1] = static_cast<unsigned char>((v >> 7) | 0x80);
  p[2] = static_cast<unsigned char>((v >> 14) | 0x80);
  p[3] = static_cast<unsigned char>((v >> 21) | 0x80);
  // Bits 28..34, continued only when bits remain above them.
  const uint64_t rest = v >> 35;
  // The mask keeps bit 35 of v out of the continuation bit, which must depend on rest alone.
  p[4] = static_cast<unsigned char>(((v >> 28) & 0x7F) | (rest != 0 ? 0x80 : 0));
  if (rest == 0) return reinterpret_cast<char*>(p + 5);
  // rest has at most 29 bits, so the cast loses nothing and Encode32 adds at most five bytes, ten
  // in total.
  return Encode32(reinterpret_cast<char*>(p + 5), static_cast<uint32_t>(rest));
}

void Varint::Append32Slow(std::string* s, uint32_t v) {
  char buffer[kMax32];
  const char* end = Encode32(buffer, v);
  s->append(buffer, end - buffer);
}

void Varint::Append64Slow(std::string* s, uint64_t v) {
  char buffer[kMax64];
  const char* end = Encode64(buffer, v);
  s->append(buffer, end - buffer);
}

void Varint::EncodeTwo32Values(std::string* s, uint32_t a, uint32_t b) {
  uint64_t v = 0;
  // At most eight rounds, so shift stays at or below 56. With a = 0x12 and b = 0x34 the rounds
  // give 0x42 and 0x31, making v 0x3142.
  for (int shift = 0; a != 0 || b != 0; shift += 8) {
    // Widened before the shift, because shifting a 32-bit value by 32 or more is undefined.
    v |= static_cast<uint64_t>(((b & 0xF) << 4) | (a & 0xF)) << shift;
    a >>= 4;
    b >>= 4;
  }
  if (v < 128 && s->size() < s->capacity()) {
    s->push_back(static_cast<char>(v));
  } else {
    Append64Slow(s, v);
  }
}

const char* Varint::Parse32Fallback(const char* p, uint32_t* v) {
  uint32_t result = 0;
  for (int i = 0; i < kMax32 - 1; ++i) {
    const uint32_t byte = Byte(p + i);
    result |= (byte & 0x7F) << (7 * i);
    if (byte < 128) {
      *v = result;
      return p + i + 1;
    }
  }
  // The fifth byte: only its low four bits fit in 32 bits.
  const uint32_t byte = Byte(p + kMax32 - 1);
  // Shifting by 28 drops bits 4 to 6 of this byte: FF FF FF FF 7F reads as 0xFFFFFFFF.
  if (byte >= 128) return nullptr;
  *v = result | (byte << 28);
  return p + kMax32;
}

const char* Varint::Parse64Fallback(const char* p, uint64_t* v) {
  uint64_t result = 0;
  for (int i = 0; i < kMax64 - 1; ++i) {
    const uint64_t byte = Byte(p + i);
    result |= (byte & 0x7F) << (7 * i);
    if (byte < 128) {
      *v = result;
      return p + i + 1;
    }
  }
  // The tenth byte: only its lowest bit (bit 63) fits in 64 bits.
  const uint64_t byte = Byte(p + kMax64 - 1);
  if (byte >= 128) return nullptr;
  *v = result | (byte << 63);
  return p + kMax64;
}

const char* Varint::Parse32WithLimit(const char* p, const char* limit,
                                     uint32_t* v) {
  if (p >= limit) return nullptr;
  // Parse32 reads at most five bytes, so with that many available it needs no limit checks.
  if (limit - p >= kMax32) return Parse32(p, v);
  // Fewer than five bytes: no fifth byte to trim.
  uint32_t result = 0;
  for (int i = 0; p + i < limit; ++i) {
    const uint32_t byte = Byte(p + i);
    result |= (byte & 0x7F) << (7 * i);
    if (byte < 128) {
      *v = result;
      return p + i + 1;
    }
  }
  return nullptr;
}

const char* Varint::Parse64WithLimit(const char* p, const char* limit,
                                     uint64_t* v) {
  if (p >= limit) return nullptr;
  if (limit - p >= kMax64) return Parse64(p, v);
  // Fewer than ten bytes: no tenth byte to trim.
  uint64_t result = 0;
  for (int i = 0; p + i < limit; ++i) {
    const uint64_t byte = Byte(p + i);
    result |= (byte & 0x7F) << (7 * i);
    if (byte < 128) {
      *v = result;
      return p + i + 1;
    }
  }
  return nullptr;
}

const char* Varint::Skip32BackwardSlow(const char* end, const char* start) {
  return SkipBackward(end, start, kMax32);
}

const char* Varint::Skip64BackwardSlow(const char* end, const char* start) {
  return SkipBackward(end, start, kMax64);
}

const char* Varint::Parse32BackwardSlow(const char* end, const char* start,
                                        uint32_t* v) {
  const char* first = Skip32BackwardSlow(end, start);
  if (first == nullptr) return nullptr;
  // The bytes from first to end form one whole varint, so the forward parse
  // stops at end - 1.
  if (Byte(first) < 128) {
    *v = Byte(first);
  } else if (Parse32Fallback(first, v) == nullptr) {
    return nullptr;
  }
  return first;
}

const char* Varint::Parse64BackwardSlow(const char* end, const char* start,
                                        uint64_t* v) {
  const char* first = Skip64BackwardSlow(end, start);
  if (first == nullptr) return nullptr;
  // The backward walk only steps onto bytes with the top bit set, so a first byte below 128 is the
  // whole varint.
  if (Byte(first) < 128) {
    *v = Byte(first);
  } else if (Parse64Fallback(first, v) == nullptr) {
    return nullptr;
  }
  return first;
}

const char* Varint::DecodeTwo32ValuesSlow(const char* p, uint32_t* a,
                                          uint32_t* b) {
  // Must start at 0: a failed parse leaves v alone, the loop below is then skipped and both
  // outputs stay 0.
  uint64_t v = 0;
  const char* result = Parse64Fallback(p, &v);
  *a = 0;
  *b = 0;
  // Undoes the interleaving a byte at a time: 0x3142 gives a = 2, b = 4, then a = 0x12, b = 0x34.
  for (int shift = 0; v != 0; shift += 4) {
    *a |= static_cast<uint32_t>(v & 0xF) << shift;
    *b |= static_cast<uint32_t>((v >> 4) & 0xF) << shift;
    v >>= 8;
  }
  return result;
}
