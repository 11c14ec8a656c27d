// Tests of the CRC family: the check values of the stored-table CRC, the word
// path against the byte-at-a-time path, reference values computed by an
// independent bitwise implementation (cross-checked with python3-crcmod
// where it supports the width), zero extension, rolling, scrambling and the
// instance cache.

#include "util/hash/crc.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "gtest/gtest.h"
#include "testing/log_capture.h"
#include "util/hash/crc_impl.h"

namespace {

using testing_support::LogCapture;

// Used by a static initialiser and a static destructor of this file, which
// may run before and after those of the CRC unit.
uint64_t ChecksumOfAbc() {
  uint64_t lo = 0, hi = 0;
  // During static initialisation this can be the first request in the process, so the cache has to
  // work before the CRC unit's own static initialisers have run.
  const CRC* crc = CRC::Default(64, 0);
  crc->Empty(&lo, &hi);
  crc->Extend(&lo, &hi, "abc", 3);
  return lo;
}

// The constructor records the checksum at load and the destructor computes it again at exit. By
// then main has returned and a gtest expectation could no longer fail the run, hence the abort.
struct UsesCrcAcrossStaticLifetime {
  UsesCrcAcrossStaticLifetime() : at_load(ChecksumOfAbc()) {}
  ~UsesCrcAcrossStaticLifetime() {
    // The cache and its mutex outlive every static destructor.
    if (ChecksumOfAbc() != at_load) abort();
  }
  uint64_t at_load;
} g_uses_crc;

// The byte-at-a-time path of an instance, whatever its class.
void ByteByByte(const CRC* crc, int degree, uint64_t* lo, uint64_t* hi,
                const void* bytes, int64_t n) {
  // The limits are those of NewInternal: degree 32 is a CRC32, 33 a CRC64, 65 a CRC128. They must
  // stay in step, since a cast to the wrong class gives null. The casts are needed because
  // ExtendByteByByte is not part of the CRC interface.
  if (degree <= 32) {
    dynamic_cast<const CRC32*>(crc)->ExtendByteByByte(lo, hi, bytes, n);
  } else if (degree <= 64) {
    dynamic_cast<const CRC64*>(crc)->ExtendByteByByte(lo, hi, bytes, n);
  } else {
    dynamic_cast<const CRC128*>(crc)->ExtendByteByByte(lo, hi, bytes, n);
  }
}

// Takes the low half first but prints the high half first, so the text reads as one 128-bit
// number. The result is 16 + 1 + 16 = 33 characters, well inside the buffer.
std::string Hex(uint64_t lo, uint64_t hi) {
  char buf[64];
  snprintf(buf, sizeof(buf), "%016llx:%016llx",
           static_cast<unsigned long long>(hi),
           static_cast<unsigned long long>(lo));
  return buf;
}

// 300 bytes (i * 131 + 7) mod 256, the second reference message.
std::string Pattern300() {
  std::string s(300, '\0');
  // Gives 7, 138, 13 and so on (2 * 131 + 7 = 269, less 256). As 131 is odd, the first 256 bytes
  // take each byte value once before the sequence repeats.
  for (int i = 0; i < 300; ++i) s[i] = static_cast<char>((i * 131 + 7) & 0xFF);
  return s;
}

TEST(CrcTest, StoredTableChecksumValues) {
  const CRC* crc = CRC::Default(64, 0);
  ASSERT_NE(nullptr, crc);
  struct Case {
    const char* text;
    uint64_t expected;
  } cases[] = {
      {"", 0xab0547580daac74eULL},
      {"abc", 0xfb954136021648abULL},
      {"123456789", 0x5a5471e180e83b7fULL},
  };
  for (const Case& c : cases) {
    uint64_t lo, hi;
    crc->Empty(&lo, &hi);
    // Empty yields the polynomial, which is why the row for the empty string expects the same
    // number.
    EXPECT_EQ(0xab0547580daac74eULL, lo);
    EXPECT_EQ(0u, hi);
    hi = 0x1234;  // a 64-bit member writes lo only
    crc->Extend(&lo, &hi, c.text, strlen(c.text));
    EXPECT_EQ(c.expected, lo) << '"' << c.text << '"';
    EXPECT_EQ(0x1234u, hi);
  }
}

TEST(CrcTest, EmptyExtendAndSplitsLeaveTheValue) {
  const CRC* crc = CRC::Default(64, 0);
  const std::string text = Pattern300();
  uint64_t whole_lo, whole_hi;
  crc->Empty(&whole_lo, &whole_hi);
  crc->Extend(&whole_lo, &whole_hi, text.data(), text.size());

  // Arbitrary start values show that a length of zero or less returns both halves as they were.
  // The null pointer is allowed because no byte is read.
  uint64_t lo = 5, hi = 7;
  crc->Extend(&lo, &hi, text.data(), 0);
  crc->Extend(&lo, &hi, nullptr, 0);
  crc->Extend(&lo, &hi, text.data(), -3);
  EXPECT_EQ(5u, lo);
  EXPECT_EQ(7u, hi);

  // Includes both ends, so that one of the two calls is empty at split 0 and at split 300. The
  // state passed between the calls must be all that the second one needs.
  for (size_t split = 0; split <= text.size(); ++split) {
    crc->Empty(&lo, &hi);
    crc->Extend(&lo, &hi, text.data(), split);
    crc->Extend(&lo, &hi, text.data() + split, text.size() - split);
    EXPECT_EQ(whole_lo, lo) << "split at " << split;
  }
}

// Reference values, from a bitwise reflected CRC in Python (initial value
// the polynomial, no final XOR), checked against crcmod for degrees 8, 16,
// 24, 32 and 64.
struct ReferenceCase {
  int key;                          // degree for Default, row for Standard
  uint64_t digits_lo, digits_hi;    // "123456789"
  uint64_t pattern_lo, pattern_hi;  // Pattern300()
};

void CheckReference(const CRC* crc, const ReferenceCase& c) {
  // Built on the first call and shared by both reference tests.
  static const std::string kPattern = Pattern300();
  uint64_t lo, hi;
  crc->Empty(&lo, &hi);
  crc->Extend(&lo, &hi, "123456789", 9);
  // Comparing the text form shows both halves in hexadecimal on failure. For degrees up to 64 the
  // high half is expected to be the zero that Empty stored, since Extend does not touch it.
  EXPECT_EQ(Hex(c.digits_lo, c.digits_hi), Hex(lo, hi)) << "key " << c.key;
  crc->Empty(&lo, &hi);
  crc->Extend(&lo, &hi, kPattern.data(), kPattern.size());
  EXPECT_EQ(Hex(c.pattern_lo, c.pattern_hi), Hex(lo, hi)) << "key " << c.key;
}

TEST(CrcTest, DefaultPolynomialsMatchReference) {
  // The degrees lie on both sides of the class limits (32 and 33, 64 and 65) and include some that
  // are not whole bytes, such as 9, 31, 57 and 127.
  const ReferenceCase cases[] = {
      {8, 0x46ULL, 0x0ULL, 0x8eULL, 0x0ULL},
      {9, 0x13ULL, 0x0ULL, 0x27ULL, 0x0ULL},
      {10, 0x186ULL, 0x0ULL, 0x18fULL, 0x0ULL},
      {16, 0x2252ULL, 0x0ULL, 0xb18ULL, 0x0ULL},
      {24, 0xc95cd7ULL, 0x0ULL, 0x7b618ULL, 0x0ULL},
      {31, 0x60e0cbc1ULL, 0x0ULL, 0x2be8f9b4ULL, 0x0ULL},
      {32, 0x2f9d3c4ULL, 0x0ULL, 0xd071bb79ULL, 0x0ULL},
      {33, 0x1620c7ee5ULL, 0x0ULL, 0x33b71e3fULL, 0x0ULL},
      {40, 0x66ec30cddbULL, 0x0ULL, 0x835e656cabULL, 0x0ULL},
      {57, 0x164954acd3969b2ULL, 0x0ULL, 0xdd7f8ccd4bcbacULL, 0x0ULL},
      {63, 0x2b02a033698effd8ULL, 0x0ULL, 0x6c270099aef9eecfULL, 0x0ULL},
      {64, 0x5a5471e180e83b7fULL, 0x0ULL, 0x87bb3bfec8d21b65ULL, 0x0ULL},
      {65, 0xc298552b94266a35ULL, 0x1ULL, 0xa6c2be2e2bd71ba2ULL, 0x0ULL},
      {80, 0xaebd9286280fb9fcULL, 0xdeffULL, 0x20678ca8d1052921ULL, 0x8345ULL},
      {96, 0x41d7018597abdb01ULL, 0xf72e5836ULL, 0xe4be2b996b79a22ULL,
       0x82d2b864ULL},
      {100, 0xaba3ac39b053e435ULL, 0x2694b7b2dULL, 0x44db83a0f1ec316eULL,
       0x26f9562c3ULL},
      {127, 0xef76595fb22ea09cULL, 0x4577719d0c42f3c3ULL, 0x578f3053d697d198ULL,
       0x7901ce3a12104721ULL},
      {128, 0x40cd13c8a7139182ULL, 0x6141930ae6a3b86eULL, 0x81ccc8c7734bd1b1ULL,
       0x8ac13d18e38aefefULL},
  };
  for (const ReferenceCase& c : cases) {
    const CRC* crc = CRC::Default(c.key, 0);
    ASSERT_NE(nullptr, crc) << c.key;
    CheckReference(crc, c);
  }
  // The polynomial of degree 128 as fixed by the table.
  uint64_t lo, hi;
  // Reading the polynomial through Empty checks the constants on their own, so a changed constant
  // can be told from a fault in Extend.
  CRC::Default(128, 0)->Empty(&lo, &hi);
  EXPECT_EQ(Hex(0x21fe865c87bc0e61ULL, 0xeca61dca77452c88ULL), Hex(lo, hi));
  // In reflected form bit 7 is the coefficient of x^0. 0xaf has bits 7, 5, 3, 2, 1 and 0 set, so
  // it stands for x^8 + x^7 + x^6 + x^5 + x^4 + x^2 + 1, with x^8 implicit.
  CRC::Default(8, 0)->Empty(&lo, &hi);
  EXPECT_EQ(0xafu, lo);
  CRC::Default(16, 0)->Empty(&lo, &hi);
  EXPECT_EQ(0x9f18u, lo);
  CRC::Default(32, 0)->Empty(&lo, &hi);
  EXPECT_EQ(0xb9e50c1du, lo);
}

TEST(CrcTest, StandardPolynomialsMatchReference) {
  // The key is the numeric value of the CRCName, 0 to 18. The results differ from commonly
  // published check values because the start value is the polynomial and there is no final XOR:
  // row 14 gives 0xcbf82489, where zlib's crc32 of the same digits is 0xcbf43926.
  const ReferenceCase cases[] = {
      {0, 0x36ULL, 0x0ULL, 0xa8ULL, 0x0ULL},
      {1, 0x28ULL, 0x0ULL, 0xf1ULL, 0x0ULL},
      {2, 0xf3ULL, 0x0ULL, 0x92ULL, 0x0ULL},
      {3, 0x39ULL, 0x0ULL, 0x29ULL, 0x0ULL},
      {4, 0xe9ULL, 0x0ULL, 0x48ULL, 0x0ULL},
      {5, 0xccULL, 0x0ULL, 0x23aULL, 0x0ULL},
      {6, 0x17aULL, 0x0ULL, 0x507ULL, 0x0ULL},
      {7, 0x175ULL, 0x0ULL, 0x7aaULL, 0x0ULL},
      {8, 0x71ULL, 0x0ULL, 0x6d3ULL, 0x0ULL},
      {9, 0x837fULL, 0x0ULL, 0x292bULL, 0x0ULL},
      {10, 0xdca1ULL, 0x0ULL, 0x53b3ULL, 0x0ULL},
      {11, 0x533aULL, 0x0ULL, 0x81d6ULL, 0x0ULL},
      {12, 0x3696c0ULL, 0x0ULL, 0xc6267bULL, 0x0ULL},
      {13, 0x22724499ULL, 0x0ULL, 0x2381aaffULL, 0x0ULL},
      {14, 0xcbf82489ULL, 0x0ULL, 0x89e7f8ccULL, 0x0ULL},
      {15, 0x22fc9104ULL, 0x0ULL, 0xa73973c8ULL, 0x0ULL},
      {16, 0xe347726bULL, 0x0ULL, 0x30d7f51cULL, 0x0ULL},
      {17, 0x460729388a5beffeULL, 0x0ULL, 0x63b36323942175a0ULL, 0x0ULL},
      {18, 0x19aa344b407a0cf5ULL, 0x0ULL, 0xcd72ea2fee3da4fULL, 0x0ULL},
  };
  for (const ReferenceCase& c : cases) {
    const CRC* crc = CRC::Standard(static_cast<CRC::CRCName>(c.key), 0);
    ASSERT_NE(nullptr, crc) << c.key;
    CheckReference(crc, c);
  }
}

// The word path must equal the byte path for every length 0 to 300 at every
// start alignment, for members of every class and of degrees that are not a
// multiple of eight.
TEST(CrcTest, WordPathEqualsBytePath) {
  const int degrees[] = {8, 12, 31, 32, 33, 57, 64, 65, 100, 128};
  // The furthest read ends at 15 + 300 = 315, within the 316 bytes.
  std::vector<unsigned char> buffer(300 + 16);
  for (size_t i = 0; i < buffer.size(); ++i) {
    // Without the XOR the bytes would repeat every 256; i >> 3 grows by 32 over that distance, so
    // bytes 256 apart differ.
    buffer[i] = static_cast<unsigned char>((i * 197 + 91) ^ (i >> 3));
  }
  for (int degree : degrees) {
    const CRC* crc = CRC::Default(degree, 0);
    ASSERT_NE(nullptr, crc);
    int failures = 0;
    // Sixteen neighbouring starts cover every remainder for the 4-byte and 8-byte words that
    // Extend loads. Lengths up to 300 cover several rounds of four lanes (16 or 32 bytes) with
    // every possible tail.
    for (int align = 0; align < 16; ++align) {
      for (int n = 0; n <= 300; ++n) {
        uint64_t lo, hi, want_lo, want_hi;
        crc->Empty(&lo, &hi);
        // A start value with every bit in use, not only the polynomial.
        crc->Extend(&lo, &hi, "\xff\x01\x80", 3);
        want_lo = lo;
        want_hi = hi;
        crc->Extend(&lo, &hi, buffer.data() + align, n);
        ByteByByte(crc, degree, &want_lo, &want_hi, buffer.data() + align, n);
        if (lo != want_lo || hi != want_hi) {
          // Each degree makes 16 * 301 = 4816 comparisons, so only the first five mismatches are
          // printed. The count still includes them all for the check after the loops.
          if (++failures <= 5) {
            ADD_FAILURE() << "degree " << degree << " align " << align
                          << " length " << n << ": " << Hex(lo, hi)
                          << " != " << Hex(want_lo, want_hi);
          }
        }
      }
    }
    EXPECT_EQ(0, failures) << "degree " << degree;
  }
}

TEST(CrcTest, ExtendByZeroesEqualsExtendOverZeroBytes) {
  const int degrees[] = {8, 10, 32, 40, 64, 100, 128};
  // The zeroes table starts at a factor of x^2048, which is 256 zero bytes, so 255, 256 and 257
  // straddle its first use. 4096 is 16 * 256 and needs the second hexadecimal digit; 70000 is
  // 0x111 * 256 + 112, which mixes three digits with a remainder.
  const int64_t lengths[] = {0, 1, 255, 256, 257, 4096, 4097, 70000, 1 << 20};
  const std::vector<char> zeros(1 << 20, '\0');
  for (int degree : degrees) {
    const CRC* crc = CRC::Default(degree, 0);
    for (int64_t n : lengths) {
      uint64_t lo, hi, want_lo, want_hi;
      crc->Empty(&lo, &hi);
      crc->Extend(&lo, &hi, "x", 1);
      want_lo = lo;
      want_hi = hi;
      crc->ExtendByZeroes(&lo, &hi, n);
      crc->Extend(&want_lo, &want_hi, zeros.data(), n);
      EXPECT_EQ(Hex(want_lo, want_hi), Hex(lo, hi))
          << "degree " << degree << " n " << n;
    }
  }
  // Lengths whose hexadecimal digits use the upper entries of the table,
  // against repeated extension by a smaller count.
  const CRC* crc = CRC::Default(64, 0);
  uint64_t lo, hi, want_lo, want_hi;
  crc->Empty(&lo, &hi);
  crc->Empty(&want_lo, &want_hi);
  // 2^40 bytes are 16^8 units of 256, and sixteen times that is 16^9 units. One step with the
  // higher digit must therefore equal sixteen steps with the lower one. Extending over real zero
  // bytes would be far too long here.
  const int64_t big = int64_t{1} << 40;
  crc->ExtendByZeroes(&lo, &hi, big * 16 + 3);
  for (int i = 0; i < 16; ++i) crc->ExtendByZeroes(&want_lo, &want_hi, big);
  crc->ExtendByZeroes(&want_lo, &want_hi, 3);
  EXPECT_EQ(want_lo, lo);
}

TEST(CrcTest, RollGivesTheCrcOfTheWindow) {
  const std::string text = Pattern300() + "the quick brown fox";
  struct Case {
    int degree;
    unsigned window;
  } cases[] = {{8, 1},  {16, 4},  {32, 7},  {64, 16},
               {64, 1}, {100, 9}, {128, 32}};
  for (const Case& c : cases) {
    const CRC* crc = CRC::Default(c.degree, c.window);
    ASSERT_NE(nullptr, crc);
    // The roll length is part of the cache key because the roll table is built for one window
    // length; an instance made for another length cannot roll this window.
    EXPECT_NE(CRC::Default(c.degree, 0), crc);
    uint64_t lo, hi;
    crc->Empty(&lo, &hi);
    // Roll needs the CRC of a full window to start from, so the first one is computed with Extend.
    crc->Extend(&lo, &hi, text.data(), c.window);
    for (size_t end = c.window; end < text.size(); ++end) {
      // With window 4 and end 4, text[0] leaves and text[4] enters, which gives the CRC of text[1]
      // to text[4]. A negative char converts to uint8_t modulo 256 and so keeps its byte value.
      crc->Roll(&lo, &hi, text[end - c.window], text[end]);
      uint64_t want_lo, want_hi;
      crc->Empty(&want_lo, &want_hi);
      crc->Extend(&want_lo, &want_hi, text.data() + end + 1 - c.window,
                  c.window);
      // Each step builds on the last, so one wrong value would spoil those after it; the assertion
      // stops at the first.
      ASSERT_EQ(Hex(want_lo, want_hi), Hex(lo, hi))
          << "degree " << c.degree << " window " << c.window << " end " << end;
    }
  }
}

TEST(CrcTest, ScrambleIsABijectionUndoneByUnscramble) {
  // Every value of 8 and 16 bits.
  for (int degree : {8, 16}) {
    const CRC* crc = CRC::Default(degree, 0);
    // If all 2^degree inputs give images below 2^degree and the set ends up with 2^degree members,
    // no two inputs share an image and none is left out.
    std::set<uint64_t> images;
    for (uint64_t v = 0; v < (uint64_t{1} << degree); ++v) {
      uint64_t lo = v, hi = 0;
      crc->Scramble(&lo, &hi);
      EXPECT_LT(lo, uint64_t{1} << degree);
      images.insert(lo);
      crc->Unscramble(&lo, &hi);
      ASSERT_EQ(v, lo) << "degree " << degree;
    }
    EXPECT_EQ(size_t{1} << degree, images.size());
  }
  // Spread values for the wider members, including every bit set.
  for (int degree : {32, 33, 64, 65, 100, 128}) {
    const CRC* crc = CRC::Default(degree, 0);
    // For degree 100 this is 64 set bits in the low half and 36 in the high half. Inputs must be
    // cut to the degree, as Scramble is a bijection only on values of that many bits.
    const uint128 mask = Uint128LowBitsMask(degree);
    uint64_t x = 0x0123456789abcdefULL;
    for (int i = 0; i < 2000; ++i) {
      // A linear congruential step from a fixed seed, so each run tests the same values.
      x = x * 6364136223846793005ULL + 1442695040888963407ULL;
      const uint128 v = i == 0 ? mask : uint128(x ^ (x << 17), x * 31) & mask;
      uint64_t lo = Uint128Low64(v), hi = Uint128High64(v);
      if (degree <= 64) hi = 0;
      crc->Scramble(&lo, &hi);
      // No bit may appear at or above the degree: for degree 33, a set bit 33 of lo would fail.
      // For degrees up to 64 the high half is left out of the check.
      EXPECT_TRUE((uint128(degree <= 64 ? 0 : hi, lo) & ~mask) == 0);
      crc->Unscramble(&lo, &hi);
      ASSERT_EQ(Uint128Low64(v), lo) << "degree " << degree;
      if (degree > 64) {
        ASSERT_EQ(Uint128High64(v), hi) << "degree " << degree;
      }
    }
  }
}

TEST(CrcTest, InstanceCache) {
  CRC* a = CRC::Default(64, 0);
  EXPECT_EQ(a, CRC::Default(64, 0));
  CRC* b = CRC::Default(64, 16);
  EXPECT_NE(a, b);
  EXPECT_EQ(b, CRC::Default(64, 16));
  EXPECT_EQ(a, CRC::Default(64, 0));  // the chain keeps both
  EXPECT_TRUE(dynamic_cast<CRCImpl*>(a)->is_default());

  CRC* s = CRC::Standard(CRC::CRC64_42F0E1EBA9EA3693, 0);
  EXPECT_EQ(s, CRC::Standard(CRC::CRC64_42F0E1EBA9EA3693, 0));
  EXPECT_NE(s, a);
  // Equal degree and roll length are not enough to share an instance; the standard and default
  // polynomials of degree 32 have separate ones.
  EXPECT_NE(CRC::Standard(CRC::CRC32_04C11DB7, 0), CRC::Default(32, 0));

  // CRC::New makes an instance outside the cache every time.
  CRC* n1 = CRC::New(0xab0547580daac74eULL, 0, 64, 0);
  CRC* n2 = CRC::New(0xab0547580daac74eULL, 0, 64, 0);
  ASSERT_NE(nullptr, n1);
  EXPECT_NE(n1, n2);
  EXPECT_NE(a, n1);
  EXPECT_FALSE(dynamic_cast<CRCImpl*>(n1)->is_default());
  uint64_t lo, hi;
  n1->Empty(&lo, &hi);
  n1->Extend(&lo, &hi, "abc", 3);
  EXPECT_EQ(0xfb954136021648abULL, lo);
  // Capturing starts just before the deletes, because the destructor logs a failed check for an
  // instance marked as cached. The instances from New belong to this test and must go quietly.
  LogCapture capture;
  delete n1;
  delete n2;
  EXPECT_TRUE(capture.entries().empty()) << capture.AllText();
}

TEST(CrcTest, ThreadsRacingForANewInstanceGetTheSameOne) {
  // Roll lengths that no other test asks for, so the instance is new.
  for (unsigned roll : {1001u, 1002u, 1003u}) {
    // Sized before any thread starts, so the vector never reallocates and each thread writes only
    // its own element. The results are read after every join.
    std::vector<CRC*> got(8, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < got.size(); ++i) {
      threads.emplace_back(
          [&got, i, roll] { got[i] = CRC::Default(40, roll); });
    }
    for (std::thread& t : threads) t.join();
    for (CRC* p : got) EXPECT_EQ(got[0], p);
    EXPECT_EQ(got[0], CRC::Default(40, roll));
  }
}

TEST(CrcTest, BadArgumentsLogTheirChecks) {
  LogCapture capture;
  EXPECT_EQ(nullptr, CRC::Default(7, 0));
  EXPECT_TRUE(capture.Contains("Check failed: 8 <= degree && degree <= 128. "))
      << capture.AllText();
  capture.Clear();
  EXPECT_EQ(nullptr, CRC::Default(129, 0));
  // A single entry shows that the bad degree is rejected once, with no further check failing on
  // the way out.
  EXPECT_EQ(1u, capture.entries().size());
  EXPECT_TRUE(capture.Contains(":FATAL:./util/hash/crc.cc("));

  capture.Clear();
  // 19 is one past the last enumerator, CRC64_42F0E1EBA9EA3693 = 18.
  EXPECT_EQ(nullptr, CRC::Standard(static_cast<CRC::CRCName>(19), 0));
  EXPECT_TRUE(capture.Contains(
      "Check failed: i != ARRAYSIZE(standard_poly_list). CRC implementation "
      "doesn't know CRC called 19"))
      << capture.AllText();

  capture.Clear();
  EXPECT_EQ(nullptr, CRC::New(1, 0, 200, 0));
  EXPECT_TRUE(capture.Contains("Check failed: 8 <= degree && degree <= 128. "));

  // A zero polynomial is reported and built all the same.
  capture.Clear();
  CRC* zero = CRC::New(0, 0, 32, 0);
  EXPECT_TRUE(capture.Contains("Check failed: lo != 0 || hi != 0. "))
      << capture.AllText();
  ASSERT_NE(nullptr, zero);
  uint64_t lo = 1, hi = 0;
  // Only completion matters here: the tables come from a zero polynomial and the resulting value
  // is not compared.
  zero->Extend(&lo, &hi, "abc", 3);
  delete zero;
}

// An instance marked as cached, without touching the real cache.
class MarkedCrc64 : public CRC64 {
 public:
  // InitTables is not called, so the tables hold no usable values; such an object is fit only for
  // being deleted.
  MarkedCrc64() { is_default_ = true; }
};

TEST(CrcTest, DeletingACachedInstanceLogsItsCheck) {
  LogCapture capture;
  delete new MarkedCrc64;
  ASSERT_EQ(1u, capture.entries().size()) << capture.AllText();
  EXPECT_TRUE(capture.Contains(":FATAL:./util/hash/crc.cc("));
  EXPECT_TRUE(capture.Contains(")] Check failed: !this->is_default_. \r\n"))
      << capture.AllText();
}

TEST(CrcTest, AcceleratedCrc32IsNotAvailable) {
  LogCapture capture;
  CRC32Accelerated accelerated;
  accelerated.InitTables();
  uint64_t lo = 3, hi = 4;
  accelerated.Extend(&lo, &hi, "abc", 3);
  EXPECT_EQ(3u, lo);
  EXPECT_EQ(4u, hi);
  // One entry comes from InitTables and one from Extend, so constructing the object logs nothing.
  ASSERT_EQ(2u, capture.entries().size());
  EXPECT_TRUE(capture.Contains(":FATAL:./util/hash/crc.cc("));
  EXPECT_TRUE(capture.Contains(")] CRC32 acceleration not available\r\n"));
}

TEST(CrcTest, Uint128Helpers) {
  // Degrees 0, 64 and 128 are the edges of the two halves, where a careless shift by the full 64
  // bits would be undefined in C++; 1 and 65 lie just past an edge.
  EXPECT_TRUE(Uint128LowBitsMask(0) == 0);
  EXPECT_TRUE(Uint128LowBitsMask(1) == 1);
  EXPECT_TRUE(Uint128LowBitsMask(64) == uint128(0, ~uint64_t{0}));
  EXPECT_TRUE(Uint128LowBitsMask(65) == uint128(1, ~uint64_t{0}));
  EXPECT_TRUE(Uint128LowBitsMask(128) == ~uint128(0));
  EXPECT_TRUE(RotateRight(uint128(0, 1), 1, 8) == 0x80);
  // Bit 8 lies outside the width and is dropped first; the remaining eight ones look the same
  // after any rotation.
  EXPECT_TRUE(RotateRight(uint128(0, 0x1ff), 4, 8) == 0xff);
  // At full width bit 0 wraps round to bit 127, which is bit 63 of the high half, the first
  // constructor argument.
  EXPECT_TRUE(RotateRight(uint128(0, 1), 1, 128) == uint128(1ULL << 63, 0));
  EXPECT_EQ(7u, CrcUint128High64(uint128(7, 9)));
  uint128 copy;
  CrcUint128ToUint128(uint128(7, 9), &copy);
  EXPECT_TRUE(copy == uint128(7, 9));
}

}  // namespace
