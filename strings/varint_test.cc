/*
 * Checks the varint encoders, length functions and readers against fixed byte strings and against
 * a simple encoder kept here. Boundary values and seeded random values feed the round trips, so
 * both the inline paths and the slow paths are run. Where reading too far is the concern, the
 * bytes are placed against a guard page, so that a stray read faults instead of passing unnoticed.
 * Failure cases preload the outputs with a marker value to show whether a failed parse wrote to
 * them.
 */
#include "strings/varint.h"

#include <stdint.h>
#include <string.h>

#include <random>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "testing/guarded_pages.h"
#include "testing/text_bytes.h"

namespace {

const uint64_t kMax64Value = ~uint64_t{0};

using testing_support::Bytes;
using testing_support::HexBytes;


// The obvious encoder, as a reference.
std::string Reference(uint64_t v) {
  std::string s;
  // A do-while, so that 0 still yields one byte.
  do {
    unsigned char byte = v & 0x7F;
    v >>= 7;
    // Decided after the shift, when v holds just the bits still to be written. For 300 the first
    // byte is 0x2C with v = 2 left, giving 0xAC, and the second is 0x02.
    if (v != 0) byte |= 0x80;
    s.push_back(static_cast<char>(byte));
  } while (v != 0);
  return s;
}

using testing_support::GuardedPages;

// Values at every boundary of the byte counts, and around them.
std::vector<uint64_t> BoundaryValues() {
  std::vector<uint64_t> values = {0, 1, kMax64Value, kMax64Value - 1};
  // Each edge is the first value that needs one more byte: 127 takes one and 128 takes two. The
  // last edge, bit 63, is where the tenth byte begins.
  for (int bits = 7; bits < 64; bits += 7) {
    const uint64_t edge = uint64_t{1} << bits;
    values.push_back(edge - 1);
    values.push_back(edge);
    values.push_back(edge + 1);
  }
  // The largest value the 32-bit functions can take and the first one the tests must keep from
  // them.
  values.push_back(0xFFFFFFFFu);
  values.push_back(uint64_t{0xFFFFFFFFu} + 1);
  return values;
}

// The expected bytes are written out by hand, so this test does not depend on Reference being
// right.
TEST(VarintTest, KnownEncodings) {
  struct Case {
    uint64_t value;
    std::string bytes;
  } cases[] = {
      {0, Bytes({0x00})},
      {127, Bytes({0x7F})},
      {128, Bytes({0x80, 0x01})},
      {300, Bytes({0xAC, 0x02})},
      {(1u << 28) - 1, Bytes({0xFF, 0xFF, 0xFF, 0x7F})},
      {1u << 28, Bytes({0x80, 0x80, 0x80, 0x80, 0x01})},
      {0xFFFFFFFFu, Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x0F})},
      {(uint64_t{1} << 35) - 1, Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x7F})},
      {uint64_t{1} << 35, Bytes({0x80, 0x80, 0x80, 0x80, 0x80, 0x01})},
      {kMax64Value, Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                           0xFF, 0x01})},
  };
  for (const Case& c : cases) {
    char buffer[Varint::kMax64];
    char* end = Varint::Encode64(buffer, c.value);
    EXPECT_EQ(HexBytes(c.bytes), HexBytes(std::string(buffer, end))) << c.value;
    EXPECT_EQ(static_cast<int>(c.bytes.size()), Varint::Length64(c.value));
    // The existing character shows that appending keeps what the string already holds.
    std::string appended = "x";
    Varint::Append64(&appended, c.value);
    EXPECT_EQ(HexBytes("x" + c.bytes), HexBytes(appended)) << c.value;
    // A value has the same encoding at either width, so the 32-bit functions are held to the same
    // bytes.
    if (c.value <= 0xFFFFFFFFu) {
      const uint32_t v32 = static_cast<uint32_t>(c.value);
      end = Varint::Encode32(buffer, v32);
      EXPECT_EQ(HexBytes(c.bytes), HexBytes(std::string(buffer, end))) << c.value;
      EXPECT_EQ(static_cast<int>(c.bytes.size()), Varint::Length32(v32));
      EXPECT_EQ(static_cast<int>(c.bytes.size()),
                Varint::Length32NonInline(v32));
      appended = "x";
      Varint::Append32(&appended, v32);
      EXPECT_EQ(HexBytes("x" + c.bytes), HexBytes(appended)) << c.value;
    }
  }
}

// Calls the Slow forms directly, so that one-byte values go through them too instead of the inline
// push_back.
TEST(VarintTest, EncodersMatchReference) {
  std::vector<uint64_t> values = BoundaryValues();
  // A fixed seed repeats the same values on each run.
  std::mt19937_64 rng(7);
  // The random shift of 0 to 63 spreads the values over all lengths; unshifted 64-bit numbers
  // would nearly all take nine or ten bytes.
  for (int i = 0; i < 2000; ++i) values.push_back(rng() >> (rng() % 64));
  for (uint64_t v : values) {
    const std::string expected = Reference(v);
    std::string s;
    Varint::Append64Slow(&s, v);
    ASSERT_EQ(HexBytes(expected), HexBytes(s)) << v;
    ASSERT_EQ(static_cast<int>(expected.size()), Varint::Length64(v)) << v;
    if (v <= 0xFFFFFFFFu) {
      s.clear();
      Varint::Append32Slow(&s, static_cast<uint32_t>(v));
      ASSERT_EQ(HexBytes(expected), HexBytes(s)) << v;
    }
  }
}

TEST(VarintTest, LengthTable) {
  for (int bits = 0; bits <= 32; ++bits) {
    // Adding 6 makes the division round up: 7 bits give 13 / 7 = 1, 8 bits give 14 / 7 = 2 and 32
    // bits give 38 / 7 = 5. Zero bits would give 0, hence the separate case.
    const int expected = bits == 0 ? 1 : (bits + 6) / 7;
    EXPECT_EQ(expected, Varint::length32_bytes_required[bits]) << bits;
  }
  // EXPECT_EQ takes its arguments by reference, so these lines also need the constants'
  // definitions in varint.cc to link.
  EXPECT_EQ(5, Varint::kMax32);
  EXPECT_EQ(10, Varint::kMax64);
  EXPECT_EQ(0, Varint::kSlopBytes);
}

TEST(VarintTest, AppendSmallValueInPlace) {
  std::string s;
  // Spare capacity lets the values 5 and 0x7F take the inline push_back branch. 128 fails the v <
  // 128 test and goes to Append32Slow, which adds 80 01.
  s.reserve(16);
  s = "ab";
  Varint::Append32(&s, 5);
  Varint::Append64(&s, 0x7F);
  Varint::Append32(&s, 128);
  EXPECT_EQ(HexBytes(Bytes({'a', 'b', 0x05, 0x7F, 0x80, 0x01})), HexBytes(s));
}

// Every way of reading a value back gives the value and the right end.
TEST(VarintTest, RoundTripAllReaders) {
  GuardedPages pages;
  for (uint64_t v : BoundaryValues()) {
    const std::string enc = Reference(v);
    // The encoding ends right at the guard page, so a reader that looks even one byte past it
    // faults.
    const char* p = pages.EndingAtGuard(enc);
    const char* end = p + enc.size();
    uint64_t v64 = 0;
    EXPECT_EQ(end, Varint::Parse64(p, &v64)) << v;
    EXPECT_EQ(v, v64);
    // Cleared before each reader, so that a result left by the previous one cannot stand in for
    // its own.
    v64 = 0;
    EXPECT_EQ(end, Varint::Parse64WithLimit(p, end, &v64)) << v;
    EXPECT_EQ(v, v64);
    v64 = 0;
    // The backward readers return the first byte of the varint, so the expected position is p and
    // not end.
    EXPECT_EQ(p, Varint::Parse64Backward(end, p, &v64)) << v;
    EXPECT_EQ(v, v64);
    EXPECT_EQ(p, Varint::Skip64Backward(end, p)) << v;
    if (v <= 0xFFFFFFFFu) {
      uint32_t v32 = 0;
      EXPECT_EQ(end, Varint::Parse32(p, &v32)) << v;
      EXPECT_EQ(v, v32);
      v32 = 0;
      EXPECT_EQ(end, Varint::Parse32WithLimit(p, end, &v32)) << v;
      EXPECT_EQ(v, v32);
      v32 = 0;
      EXPECT_EQ(p, Varint::Parse32Backward(end, p, &v32)) << v;
      EXPECT_EQ(v, v32);
      EXPECT_EQ(p, Varint::Skip32Backward(end, p)) << v;
    }
  }
}

TEST(VarintTest, OverlongAndTrimmedLastByte) {
  // Failing cases list this marker as their expected value, so one comparison checks both the
  // parsed result and that a failure leaves the output alone.
  const uint32_t kUnset32 = 0xDEADBEEF;
  const uint64_t kUnset64 = 0xDEADBEEFDEADBEEF;
  struct Case32 {
    std::string bytes;
    bool ok;
    uint32_t value;
  } cases32[] = {
      // Bits of the fifth byte above the low four are dropped.
      {Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x7F}), true, 0xFFFFFFFFu},
      {Bytes({0x80, 0x80, 0x80, 0x80, 0x10}), true, 0},
      {Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x80, 0x00}), false, kUnset32},
      {Bytes({0x80, 0x80, 0x80, 0x80, 0xFF, 0x01}), false, kUnset32},
  };
  // Each case has at least five bytes and a first byte with its top bit set, so Parse32WithLimit
  // goes through Parse32 to the same fallback, and the two calls must agree.
  for (const Case32& c : cases32) {
    uint32_t v = kUnset32;
    const char* r = Varint::Parse32Fallback(c.bytes.data(), &v);
    EXPECT_EQ(c.ok ? c.bytes.data() + 5 : nullptr, r) << HexBytes(c.bytes);
    EXPECT_EQ(c.value, v) << HexBytes(c.bytes);
    v = kUnset32;
    r = Varint::Parse32WithLimit(c.bytes.data(),
                                 c.bytes.data() + c.bytes.size(), &v);
    EXPECT_EQ(c.ok ? c.bytes.data() + 5 : nullptr, r) << HexBytes(c.bytes);
    EXPECT_EQ(c.value, v) << HexBytes(c.bytes);
  }

  // Nine FF bytes fill bits 0 to 62, leaving bit 63 to the tenth byte. 0x01 and 0x7F set it, while
  // 0x02 leaves it clear, which gives kMax64Value >> 1.
  const std::string nine_ff(9, '\xFF');
  struct Case64 {
    std::string bytes;
    bool ok;
    uint64_t value;
  } cases64[] = {
      {nine_ff + Bytes({0x7F}), true, kMax64Value},
      {nine_ff + Bytes({0x01}), true, kMax64Value},
      // Only the lowest bit of the tenth byte counts.
      {nine_ff + Bytes({0x02}), true, kMax64Value >> 1},
      {nine_ff + Bytes({0x80, 0x00}), false, kUnset64},
  };
  // With ten or more bytes in each case, the limit form again hands over to the unbounded parser.
  for (const Case64& c : cases64) {
    uint64_t v = kUnset64;
    const char* r = Varint::Parse64Fallback(c.bytes.data(), &v);
    EXPECT_EQ(c.ok ? c.bytes.data() + 10 : nullptr, r) << HexBytes(c.bytes);
    EXPECT_EQ(c.value, v) << HexBytes(c.bytes);
    v = kUnset64;
    r = Varint::Parse64WithLimit(c.bytes.data(),
                                 c.bytes.data() + c.bytes.size(), &v);
    EXPECT_EQ(c.ok ? c.bytes.data() + 10 : nullptr, r) << HexBytes(c.bytes);
    EXPECT_EQ(c.value, v) << HexBytes(c.bytes);
  }
}

TEST(VarintTest, LimitRightAfterTenBytes) {
  GuardedPages pages;
  const std::string max = std::string(9, '\xFF') + Bytes({0x7F});
  // Exactly ten bytes available: the fast path.
  const char* p = pages.EndingAtGuard(max);
  // limit - p is exactly kMax64 in the next call, the smallest distance that selects the unbounded
  // Parse64. The guard page after the tenth byte shows that it reads no further.
  uint64_t v = 0;
  EXPECT_EQ(p + 10, Varint::Parse64WithLimit(p, p + 10, &v));
  EXPECT_EQ(kMax64Value, v);
  // The same bytes with the limit after nine: not ended before the limit.
  p = pages.EndingAtGuard(max.substr(0, 9));
  v = 7;
  // Nine bytes select the checked loop, which runs out of input after gathering bits in its local
  // result; v must still be 7.
  EXPECT_EQ(nullptr, Varint::Parse64WithLimit(p, p + 9, &v));
  EXPECT_EQ(7u, v);
  // Nothing available.
  EXPECT_EQ(nullptr, Varint::Parse64WithLimit(p + 9, p + 9, &v));
  // p + 9 is where the guard page begins, so the p >= limit test has to return before anything is
  // read.
  uint32_t v32 = 7;
  EXPECT_EQ(nullptr, Varint::Parse32WithLimit(p + 9, p + 9, &v32));
  EXPECT_EQ(7u, v32);
}

// Every proper prefix of an encoding, placed right before an unmapped page,
// fails without touching the page; so does every limit inside the encoding.
TEST(VarintTest, TruncatedBeforeLimitNeverReadsPast) {
  GuardedPages pages;
  std::vector<std::string> encodings;
  for (uint64_t v : BoundaryValues()) encodings.push_back(Reference(v));
  encodings.push_back(std::string(9, '\xFF') + Bytes({0x80}));  // over-long
  encodings.push_back(std::string(12, '\x80'));                   // never ends
  for (const std::string& enc : encodings) {
    // cut stays below the full size, so the bytes left are all continuation bytes. A cut of 0
    // makes p equal to limit. From five bytes on, the 32-bit reader leaves its checked loop and
    // fails on the fifth byte instead.
    for (size_t cut = 0; cut < enc.size(); ++cut) {
      const std::string prefix = enc.substr(0, cut);
      const char* p = pages.EndingAtGuard(prefix);
      const char* limit = p + cut;
      uint64_t v64 = 42;
      EXPECT_EQ(nullptr, Varint::Parse64WithLimit(p, limit, &v64))
          << HexBytes(prefix);
      EXPECT_EQ(42u, v64);
      uint32_t v32 = 42;
      EXPECT_EQ(nullptr, Varint::Parse32WithLimit(p, limit, &v32))
          << HexBytes(prefix);
      EXPECT_EQ(42u, v32);
    }
  }
}

TEST(VarintTest, SkipBackward) {
  // Too long for 32 bits when read from offset 0. From offset 1 only five bytes are visible and
  // the same end is accepted.
  const std::string six = Bytes({0x80, 0x80, 0x80, 0x80, 0x80, 0x01});
  const std::string three = Bytes({0x05, 0xAC, 0x02});
  // Ten continuation bytes and a last byte, one more than a 64-bit varint may have.
  const std::string eleven = std::string(10, '\x80') + Bytes({0x01});
  struct Case {
    // A pointer, so that start and end are offsets into one shared string and results can be
    // compared as addresses.
    const std::string* bytes;
    int start;  // offset of start in bytes
    int end;    // offset of end
    int want32;  // offset of the result, -1 for null
    int want64;
  } cases[] = {
      {&six, 0, 6, -1, 0},      // six bytes: too long for 32, fine for 64
      {&six, 1, 6, 1, 1},       // start inside: stops at start
      {&three, 0, 3, 1, 1},     // AC 02 after 05
      {&three, 0, 1, 0, 0},     // 05 alone
      {&three, 0, 2, -1, -1},   // AC cannot end a varint
      {&three, 2, 2, -1, -1},   // end == start
      {&three, 2, 1, -1, -1},   // end before start
      {&eleven, 0, 11, -1, -1},  // eleven bytes
      {&eleven, 1, 11, -1, 1},   // ten bytes
  };
  for (const Case& c : cases) {
    const char* base = c.bytes->data();
    const char* end = base + c.end;
    const char* start = base + c.start;
    const char* want32 = c.want32 < 0 ? nullptr : base + c.want32;
    const char* want64 = c.want64 < 0 ? nullptr : base + c.want64;
    const std::string label =
        HexBytes(*c.bytes) + " start " + std::to_string(c.start) + " end " +
        std::to_string(c.end);
    EXPECT_EQ(want32, Varint::Skip32BackwardSlow(end, start)) << label;
    // The inline form must agree with the Slow form in each case, whether it answers by itself or
    // passes the call on.
    EXPECT_EQ(want32, Varint::Skip32Backward(end, start)) << label;
    EXPECT_EQ(want64, Varint::Skip64BackwardSlow(end, start)) << label;
    EXPECT_EQ(want64, Varint::Skip64Backward(end, start)) << label;
    uint32_t v32 = 9;
    EXPECT_EQ(want32, Varint::Parse32BackwardSlow(end, start, &v32)) << label;
    // Only the failing cases check the output here; the value of a successful parse is checked
    // after the loop.
    if (want32 == nullptr) {
      EXPECT_EQ(9u, v32) << label;
    }
    uint64_t v64 = 9;
    EXPECT_EQ(want64, Varint::Parse64BackwardSlow(end, start, &v64)) << label;
    if (want64 == nullptr) {
      EXPECT_EQ(9u, v64) << label;
    }
  }
  uint32_t v = 0;
  // The 05 before AC 02 has its top bit clear, so the walk stops at offset 1. The value is 0x2C +
  // (2 << 7) = 44 + 256 = 300.
  EXPECT_EQ(three.data() + 1,
            Varint::Parse32Backward(three.data() + 3, three.data(), &v));
  EXPECT_EQ(300u, v);
}

// A stream of varints read back to front, with its first byte right after an
// unmapped page: nothing before start is read.
TEST(VarintTest, BackwardWalkStopsAtStart) {
  GuardedPages pages;
  const std::vector<uint64_t> values = BoundaryValues();
  std::string stream;
  for (uint64_t v : values) Varint::Append64(&stream, v);
  // The stream begins with the value 0, a single byte at start. Reading it back must not look at
  // end[-2], which would lie in the guard page.
  const char* start = pages.StartingAtGuard(stream);
  const char* end = start + stream.size();
  // The decrement is inside the condition so that the unsigned index runs from size - 1 down to 0
  // without wrapping in the body.
  for (size_t i = values.size(); i-- > 0;) {
    uint64_t v = 0;
    const char* first = Varint::Parse64Backward(end, start, &v);
    ASSERT_NE(nullptr, first) << i;
    EXPECT_EQ(values[i], v) << i;
    // The first byte of one varint is the end position of the one before it.
    end = first;
  }
  // The walk has used up the whole stream, so end equals start and the next call must return null.
  EXPECT_EQ(start, end);
  uint64_t v = 0;
  EXPECT_EQ(nullptr, Varint::Parse64Backward(end, start, &v));

  // Continuation bytes reaching back to start: the walk stops there.
  const char* p = pages.StartingAtGuard(Bytes({0x80, 0x80, 0x05}));
  // The byte before the last has its top bit set, so the inline test fails and the Slow form walks
  // back two bytes to start.
  EXPECT_EQ(p, Varint::Skip32Backward(p + 3, p));
  uint32_t v32 = 0;
  EXPECT_EQ(p, Varint::Parse32Backward(p + 3, p, &v32));
  // The two 0x80 bytes each contribute seven zero bits, which places the 5 at bit 14.
  EXPECT_EQ(5u << 14, v32);
}

TEST(VarintTest, TwoValues) {
  struct Case {
    uint32_t a, b;
    std::string bytes;
  } cases[] = {
      {0, 0, Bytes({0x00})},
      {0x12, 0x34, Bytes({0xC2, 0x62})},  // interleaved 0x3142
      {0x5, 0x7, Bytes({0x75})},          // one byte below 128
      {0x0, 0x8, Bytes({0x80, 0x01})},    // one byte of 128
      {0xFFFFFFFFu, 0xFFFFFFFFu, Reference(kMax64Value)},
      {0xFFFFFFFFu, 0, Reference(0x0F0F0F0F0F0F0F0Full)},
  };
  // Encodings of one byte are decoded by the inline branch of DecodeTwo32Values, longer ones by
  // its Slow form. 0x75 is 117 and takes the first; 0x80 is 128 and takes the second.
  for (const Case& c : cases) {
    std::string s;
    Varint::EncodeTwo32Values(&s, c.a, c.b);
    EXPECT_EQ(HexBytes(c.bytes), HexBytes(s)) << c.a << " " << c.b;
    // Starting at 1 shows that the decoder overwrites both outputs, including where the expected
    // value is 0.
    uint32_t a = 1, b = 1;
    EXPECT_EQ(s.data() + s.size(), Varint::DecodeTwo32Values(s.data(), &a, &b));
    EXPECT_EQ(c.a, a);
    EXPECT_EQ(c.b, b);
  }
  std::mt19937 rng(3);
  for (int i = 0; i < 2000; ++i) {
    const uint32_t a = rng() >> (rng() % 32), b = rng() >> (rng() % 32);
    std::string s;
    Varint::EncodeTwo32Values(&s, a, b);
    uint32_t da = 0, db = 0;
    // The Slow form is called directly and so must handle one-byte encodings as well.
    ASSERT_EQ(s.data() + s.size(),
              Varint::DecodeTwo32ValuesSlow(s.data(), &da, &db));
    ASSERT_EQ(a, da);
    ASSERT_EQ(b, db);
  }
  // A failed parse leaves both outputs 0.
  const std::string bad = std::string(9, '\xFF') + Bytes({0x80});
  // Nonzero at first, so that the zeros expected below can only come from the decoder clearing
  // them.
  uint32_t a = 1, b = 1;
  // The tenth byte is 0x80; its top bit makes Parse64Fallback reject the encoding.
  EXPECT_EQ(nullptr, Varint::DecodeTwo32ValuesSlow(bad.data(), &a, &b));
  EXPECT_EQ(0u, a);
  EXPECT_EQ(0u, b);
}

}  // namespace
