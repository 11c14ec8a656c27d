// Tests of the UTF-8 code-point codec.
//
// The classes and case mappings are compared over every code point with
// UnicodeData.txt itself, read here by a reader of its own (not the
// generator of the tables).

#include "strings/utf8_codec.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "testing/text_bytes.h"

namespace {

// One past 0x10FFFF, the largest code point. It sizes the per-code-point vectors below and bounds
// the loops that index them, so an index in those loops stays below it.
const int kCodeSpace = 0x110000;

using testing_support::Bytes;


// Reference decoder: a sequence is a character exactly when it is the
// canonical encoding of the value its bits spell.
void RefDecode(const unsigned char* s, int* rune, int* length) {
  // The bytes are taken as unsigned, so c is 0 to 255 and the comparisons with 0x80 and above
  // work. The two outputs set next are the answer for a bad character, which lets every later
  // return mean "bad, one byte".
  const int c = s[0];
  *rune = 0xFFFD;
  *length = 1;
  if (c < 0x80) {
    *rune = c;
    return;
  }
  int n;
  int value;
  // The lead bytes 0xC0 and 0xC1 can only start overlong forms but are let through here, because
  // the re-encoding check at the end rejects them.
  if (c >= 0xC0 && c <= 0xDF) {
    n = 2;
    value = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    // The low four bits of the lead start the value and each continuation byte adds six. For E2 82
    // AC the value goes from 2 to 0x82, then to 0x20AC.
    value = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF7) {
    n = 4;
    value = c & 0x07;
  } else {
    return;
  }
  for (int i = 1; i < n; ++i) {
    // Stopping at the first byte that does not continue also stops at a NUL, since 0x00 is not a
    // continuation byte, so nothing behind a terminator is read.
    if ((s[i] & 0xC0) != 0x80) return;
    value = (value << 6) | (s[i] & 0x3F);
  }
  // Comparing with the canonical encoding catches every overlong form without a table of minimum
  // values. C0 80 spells 0, whose encoding is one byte, so the two-byte sequence differs and stays
  // bad.
  if (testing_support::EncodeUtf8(value) != std::string(reinterpret_cast<const char*>(s), n)) {
    return;
  }
  *rune = value;
  *length = n;
}

// The bytes charntorune must have before it can decide: the lead byte's
// class length (2 for 0x80-0xDF, 3 for 0xE0-0xEF, 4 above), or fewer when a
// byte that is not a continuation byte comes first.
int BytesNeeded(const unsigned char* s) {
  const int c = s[0];
  if (c < 0x80) return 1;
  // A stray continuation byte falls in the class of length 2: charntorune is expected to ask for a
  // second byte before it calls 0x80 bad. For the same reason 0xF8 to 0xFF need up to four bytes
  // although they can never be valid.
  const int class_length = c <= 0xDF ? 2 : c <= 0xEF ? 3 : 4;
  for (int i = 1; i < class_length; ++i) {
    // The byte that breaks the sequence counts as needed, since it has to be seen to decide. E2 41
    // gives 2: with one byte the answer is still open, with two it is a bad character.
    if ((s[i] & 0xC0) != 0x80) return i + 1;
  }
  return class_length;
}

// ---------------------------------------------------------------------------
// Decoding and encoding.

TEST(Utf8CodecTest, DecodeCases) {
  struct Case {
    std::string bytes;
    int rune;
    int length;
  } cases[] = {
      {Bytes({0x41}), 0x41, 1},
      {Bytes({0xC3, 0xA9}), 0xE9, 2},
      {Bytes({0xE2, 0x82, 0xAC}), 0x20AC, 3},
      {Bytes({0xF0, 0x9F, 0x98, 0x80}), 0x1F600, 4},
      {Bytes({0xC0, 0x80}), 0xFFFD, 1},              // overlong
      {Bytes({0xE0, 0x80, 0x80}), 0xFFFD, 1},        // overlong
      {Bytes({0xF0, 0x80, 0x80, 0x80}), 0xFFFD, 1},  // overlong
      {Bytes({0xED, 0xA0, 0x80}), 0xD800, 3},        // surrogate accepted
      {Bytes({0xF4, 0x90, 0x80, 0x80}), 0x110000, 4},
      {Bytes({0xF7, 0xBF, 0xBF, 0xBF}), 0x1FFFFF, 4},
      {Bytes({0xF8, 0x88, 0x80, 0x80}), 0xFFFD, 1},
      {Bytes({0xFF}), 0xFFFD, 1},
      {Bytes({0x80}), 0xFFFD, 1},
      {Bytes({0xC3, 0x41}), 0xFFFD, 1},
      {Bytes({0xE2, 0x82, 0x41}), 0xFFFD, 1},
      {Bytes({0xEF, 0xBF, 0xBD}), 0xFFFD, 3},
  };
  for (const Case& c : cases) {
    // The start value of -1 is one no decoder returns, so a call that leaves rune unwritten fails
    // the comparison.
    int rune = -1;
    EXPECT_EQ(c.length, chartorune(&rune, c.bytes.c_str())) << c.rune;
    EXPECT_EQ(c.rune, rune);
    // With the NUL in the length: a bad sequence is found at the NUL.
    rune = -1;
    // The NUL has to be inside the length for the bad cases. FF alone with length 1 would give 0,
    // as more bytes might follow; with the NUL as second byte the answer is a bad character of
    // length 1.
    EXPECT_EQ(c.length, charntorune(&rune, c.bytes.c_str(),
                                    static_cast<int>(c.bytes.size()) + 1))
        << c.rune;
    EXPECT_EQ(c.rune, rune);
  }
}

TEST(Utf8CodecTest, CharntoruneLengthRunsOut) {
  struct Case {
    std::string bytes;
    int length;
    int result;
    int rune;
  } cases[] = {
      {Bytes({0xE2, 0x82}), 2, 0, 0xFFFD},
      {Bytes({0xE2, 0x41}), 2, 1, 0xFFFD},  // the bad byte comes first
      {Bytes({0xE2}), 1, 0, 0xFFFD},
      {Bytes({0x80}), 1, 0, 0xFFFD},
      {Bytes({0x41}), 0, 0, 0xFFFD},
      {Bytes({0x41}), -5, 0, 0xFFFD},
      {Bytes({0xF0, 0x9F, 0x98}), 3, 0, 0xFFFD},
      {Bytes({0xF8, 0x88, 0x80}), 3, 0, 0xFFFD},
  };
  for (const Case& c : cases) {
    // The heap block has exactly the bytes of the case and no NUL, so a memory checker can report
    // a read past them. The cases with length 0 and -5 must return before reading anything.
    std::unique_ptr<char[]> exact(new char[c.bytes.size()]);
    memcpy(exact.get(), c.bytes.data(), c.bytes.size());
    int rune = -1;
    EXPECT_EQ(c.result, charntorune(&rune, exact.get(), c.length));
    EXPECT_EQ(c.rune, rune);
  }
}

// Every value up to 0x1FFFFF decodes from its canonical encoding, and every
// value of the code space survives runetochar and back.
TEST(Utf8CodecTest, RoundTripEveryValue) {
  // 0x1FFFFF is the most that four bytes can spell: 3 bits from the lead and 18 from the
  // continuation bytes. Surrogates are in the range too and must round-trip like other values.
  for (int r = 0; r <= 0x1FFFFF; ++r) {
    const std::string bytes = testing_support::EncodeUtf8(r);
    const int n = static_cast<int>(bytes.size());
    int rune = -1;
    ASSERT_EQ(n, chartorune(&rune, bytes.c_str())) << r;
    ASSERT_EQ(r, rune);
    ASSERT_EQ(n, charntorune(&rune, bytes.data(), n)) << r;
    ASSERT_EQ(r, rune);
    // Every proper prefix must be reported as incomplete by both functions, so a caller can wait
    // for more input instead of taking a cut character for a bad one.
    for (int k = 1; k < n; ++k) {
      ASSERT_EQ(0, charntorune(&rune, bytes.data(), k)) << r;
      ASSERT_FALSE(fullrune(bytes.data(), k)) << r;
    }
    ASSERT_TRUE(fullrune(bytes.data(), n)) << r;
    // Above the code space runetochar writes U+FFFD, so the value would not come back; only
    // decoding is checked there.
    if (r < kCodeSpace) {
      // UTFmax bytes are enough because runetochar writes no NUL. The string below must therefore
      // be built with the length n.
      char out[UTFmax];
      ASSERT_EQ(n, runetochar(out, &r)) << r;
      ASSERT_EQ(bytes, std::string(out, n));
      ASSERT_EQ(n, runelen(r));
    }
  }
}

// Every lead and second byte, with a choice of third and fourth bytes,
// against the reference decoder; charntorune with every length.
TEST(Utf8CodecTest, ArbitraryBytesAgainstReference) {
  // Values on both sides of the continuation range 0x80 to 0xBF and inside it, which keeps the run
  // to 65536 * 7 * 4 = 1835008 inputs instead of all four-byte combinations.
  const int thirds[] = {0x00, 0x41, 0x80, 0x9F, 0xA0, 0xBF, 0xC0};
  const int fourths[] = {0x00, 0x80, 0xBF, 0xC0};
  for (int b0 = 0; b0 < 256; ++b0) {
    for (int b1 = 0; b1 < 256; ++b1) {
      for (int b2 : thirds) {
        for (int b3 : fourths) {
          // The fifth byte is a terminator, so that a full four-byte character is still followed
          // by a NUL as chartorune requires of its strings.
          const unsigned char s[5] = {
              static_cast<unsigned char>(b0), static_cast<unsigned char>(b1),
              static_cast<unsigned char>(b2), static_cast<unsigned char>(b3),
              0};
          const char* str = reinterpret_cast<const char*>(s);
          int expected_rune;
          int expected_length;
          RefDecode(s, &expected_rune, &expected_length);
          if (b0 == 0) expected_length = 1;
          int rune;
          const int length = chartorune(&rune, str);
          ASSERT_EQ(expected_length, length) << b0 << " " << b1 << " " << b2;
          ASSERT_EQ(expected_rune, rune) << b0 << " " << b1 << " " << b2;
          // For E2 82 41 needed is 3: lengths 1 and 2 must give 0, while 3 and 4 must give the
          // same bad character of length 1 that chartorune reports.
          const int needed = BytesNeeded(s);
          for (int n = 1; n <= 4; ++n) {
            const int result = charntorune(&rune, str, n);
            if (n < needed) {
              ASSERT_EQ(0, result) << b0 << " " << b1 << " n " << n;
              ASSERT_EQ(0xFFFD, rune);
            } else {
              ASSERT_EQ(expected_length, result) << b0 << " " << b1 << " n " << n;
              ASSERT_EQ(expected_rune, rune);
            }
          }
        }
      }
    }
  }
}

// False covers two different situations, told apart by consumed: 0 means the bytes ran out before
// a decision, 1 means a bad byte to step over. FF alone gives 0, FF 41 gives 1. A genuine U+FFFD
// is true with 3.
TEST(Utf8CodecTest, IsValidCharntorune) {
  struct Case {
    std::string bytes;
    bool valid;
    int consumed;
  } cases[] = {
      {Bytes({0xEF, 0xBF, 0xBD}), true, 3},
      {Bytes({0xFF}), false, 0},
      {Bytes({0xFF, 0x41}), false, 1},
      {Bytes({0x61}), true, 1},
      {Bytes({0xE2, 0x82, 0xAC}), true, 3},
      {Bytes({0xC0, 0x80}), false, 1},
      {Bytes({0xE2, 0x82}), false, 0},
  };
  for (const Case& c : cases) {
    int rune;
    int consumed = -1;
    EXPECT_EQ(c.valid, isvalidcharntorune(c.bytes.data(),
                                          static_cast<int>(c.bytes.size()),
                                          &rune, &consumed));
    EXPECT_EQ(c.consumed, consumed);
  }
}

// Replacement applies to negative values as well as to those above Runemax, but not to surrogates,
// which are written as three bytes. runelen must agree with the bytes written, so it is 3 for -1
// and for 0x110000.
TEST(Utf8CodecTest, RunetocharReplacesOutOfRange) {
  struct Case {
    int rune;
    std::string bytes;
  } cases[] = {
      {0x110000, Bytes({0xEF, 0xBF, 0xBD})},
      {-1, Bytes({0xEF, 0xBF, 0xBD})},
      {std::numeric_limits<int>::min(), Bytes({0xEF, 0xBF, 0xBD})},
      {std::numeric_limits<int>::max(), Bytes({0xEF, 0xBF, 0xBD})},
      {0xD800, Bytes({0xED, 0xA0, 0x80})},
      {0x10FFFF, Bytes({0xF4, 0x8F, 0xBF, 0xBF})},
      {0, Bytes({0x00})},
  };
  for (const Case& c : cases) {
    char out[UTFmax];
    const int n = runetochar(out, &c.rune);
    EXPECT_EQ(c.bytes, std::string(out, n)) << c.rune;
    EXPECT_EQ(n, runelen(c.rune));
  }
}

TEST(Utf8CodecTest, Runenlen) {
  // 0x110000 counts 4 and -1 counts 1 here, while runelen gives 3 for both. A buffer sized with
  // runenlen is thus only sure to fit runetochar's output if the values are in the code space.
  const int runes[] = {0x41, 0x7FF, 0x110000, -1, 0x800, 0x10000};
  EXPECT_EQ(1 + 2 + 4 + 1 + 3 + 4, runenlen(runes, 6));
  EXPECT_EQ(0, runenlen(runes, 0));
}

// Full means that there are enough bytes to decide, not that they are valid: C3 00 is full with
// two bytes because the second one settles that the first is bad. A count of 0 or less is never
// full.
TEST(Utf8CodecTest, Fullrune) {
  struct Case {
    std::string bytes;
    int n;
    bool full;
  } cases[] = {
      {"a", 0, false},          {"a", 1, true},
      {Bytes({0xC3}), 1, false}, {Bytes({0xC3, 0}), 2, true},
      {Bytes({0x80, 0}), 2, true}, {Bytes({0xE2, 0x82}), 2, false},
      {Bytes({0xE2, 0x82, 0}), 3, true}, {Bytes({0xF0, 0x9F, 0x98}), 3, false},
      {Bytes({0xF8, 0, 0, 0}), 4, true}, {"a", -1, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.full, fullrune(c.bytes.data(), c.n)) << c.n;
  }
}

TEST(Utf8CodecTest, LengthTable) {
  for (int b = 0; b < 256; ++b) {
    // Continuation bytes have length 1 here, unlike in BytesNeeded: the table tells how far to
    // step, and a step over a stray byte must not skip the character after it.
    const int expected = b < 0xC0 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    EXPECT_EQ(expected, kUTF8CharLength[b]) << b;
  }
  EXPECT_EQ(1, kUTF8CharLength[0x80]);
  EXPECT_EQ(4, kUTF8CharLength[0xFF]);
}

// ---------------------------------------------------------------------------
// NUL-terminated strings.

TEST(Utf8StringTest, Utflen) {
  // The C3 is cut off by the terminating NUL and counts as one bad character, so the NUL is still
  // found and the count is 2.
  EXPECT_EQ(2, utflen("\x61\xC3"));
  EXPECT_EQ(0, utflen(""));
  EXPECT_EQ(6, utflen("h\xC3\xA9llo\xE2\x82\xAC"));
  EXPECT_EQ(2, utflen("\x80\x80"));
  EXPECT_EQ(1, utflen("\xF0\x9F\x98\x80"));
}

TEST(Utf8StringTest, Utfnlen) {
  // The euro sign needs three bytes, so with two of them the character at the end is incomplete
  // and is not counted at all, not even as a bad one.
  EXPECT_EQ(0, utfnlen("\xE2\x82\xAC", 2));
  EXPECT_EQ(1, utfnlen("\xE2\x82\xAC", 3));
  EXPECT_EQ(2, utfnlen("abc", 2));
  EXPECT_EQ(2, utfnlen("ab\0cd", 5));
  EXPECT_EQ(0, utfnlen("abc", 0));
  EXPECT_EQ(0, utfnlen("abc", -1));
  // The literal is split because a hexadecimal escape takes in every hex digit that follows;
  // unsplit, the b would become part of the escape. The stray 0x80 counts here because the b after
  // it lies within the limit.
  EXPECT_EQ(3, utfnlen("a\x80" "b", 3));
  EXPECT_EQ(1, utfnlen("a\x80", 2));  // a lone byte at the end is incomplete

  // Bytes without a NUL, in buffers of exactly n bytes: no read past them.
  uint32_t seed = 7;
  for (int round = 0; round < 20000; ++round) {
    seed = seed * 1103515245u + 12345u;
    const int n = 1 + static_cast<int>((seed >> 16) % 8);
    std::unique_ptr<char[]> buf(new char[n]);
    for (int i = 0; i < n; ++i) {
      seed = seed * 1103515245u + 12345u;
      // Three of the four choices are lead or continuation bytes, so many buffers end in the
      // middle of a character. None is a NUL, so only n can stop the count.
      const int choice = (seed >> 16) % 4;
      buf[i] = static_cast<char>(choice == 0 ? 'a' : choice == 1 ? 0xE2
                                 : choice == 2 ? 0x82 : 0xF0);
    }
    const int count = utfnlen(buf.get(), n);
    // Each counted character takes at least one byte, which gives this loose bound. The stricter
    // check is the buffer size itself, when the test runs under a memory checker.
    EXPECT_LE(count, n);
  }
}

TEST(Utf8StringTest, UtfruneAndUtfrrune) {
  // The offsets are a at 0, the euro sign at 1 and 5, b at 4 and the NUL at 8. Results are byte
  // positions of the lead byte, not character counts.
  const char s[] = "a\xE2\x82\xAC" "b\xE2\x82\xAC";
  EXPECT_EQ(s + 1, utfrune(s, 0x20AC));
  EXPECT_EQ(s + 5, utfrrune(s, 0x20AC));
  EXPECT_EQ(s + 4, utfrune(s, 'b'));
  EXPECT_EQ(s + 4, utfrrune(s, 'b'));
  EXPECT_EQ(s + 8, utfrune(s, 0));
  EXPECT_EQ(s + 8, utfrrune(s, 0));
  EXPECT_EQ(nullptr, utfrune(s, 0xE9));
  EXPECT_EQ(nullptr, utfrrune(s, 'z'));
  // Each bad byte decodes to U+FFFD, so a search for that value finds stray bytes as well as a
  // real U+FFFD.
  const char bad[] = "a\x80" "b\xFF";
  EXPECT_EQ(bad + 1, utfrune(bad, 0xFFFD));
  EXPECT_EQ(bad + 3, utfrrune(bad, 0xFFFD));
  // No character is negative: not even a byte 0xFF matches -1.
  EXPECT_EQ(nullptr, utfrune(bad, -1));
  EXPECT_EQ(nullptr, utfrrune(bad, -1));
}

TEST(Utf8StringTest, Utfutf) {
  const char s[] = "a\xE2\x82\xAC" "b\xE2\x82\xAC" "c";
  // The euro sign at 1 matches the start of the pattern but is followed by b. The search has to go
  // on after that partial match to reach 5.
  EXPECT_EQ(s + 5, utfutf(s, "\xE2\x82\xAC" "c"));
  EXPECT_EQ(s + 1, utfutf(s, "\xE2\x82\xAC"));
  EXPECT_EQ(s + 4, utfutf(s, "b"));
  EXPECT_EQ(s, utfutf(s, ""));
  EXPECT_EQ(nullptr, utfutf(s, "\xE2\x82\xAC" "x"));
  EXPECT_EQ(nullptr, utfutf("", "\xE2\x82\xAC"));

  // A bad byte of s1 matches the U+FFFD that starts s2. s1 is a heap copy of
  // exactly its bytes and NUL, so the sanitizer build faults on a read past it.
  struct Case {
    std::string s1;
    std::string s2;
    int position;  // -1: not found
  } cases[] = {
      // Former fault: the step after a mismatch was the 3 bytes of s2's
      // EF BF BD from a 1-byte bad character, over s1's NUL.
      {"a\x80", "\xEF\xBF\xBD" "x", -1},
      {"a\x80" "b", "\xEF\xBF\xBD" "x", -1},
      {"\x80" "bc\xEF\xBF\xBD" "x", "\xEF\xBF\xBD" "x", 3},
      // s2 starting with a bad byte steps one byte and so finds it inside a
      // genuine U+FFFD.
      {"\xEF\xBF\xBD", "\xBF\xBD", 1},
      {"a\x80", "\x80", 1},
  };
  for (const Case& c : cases) {
    std::unique_ptr<char[]> s1(new char[c.s1.size() + 1]);
    // The extra byte copies the NUL, which is the only thing that ends the search in s1.
    memcpy(s1.get(), c.s1.c_str(), c.s1.size() + 1);
    const char* found = utfutf(s1.get(), c.s2.c_str());
    EXPECT_EQ(c.position < 0 ? nullptr : s1.get() + c.position, found)
        << c.s1 << " / " << c.s2;
  }
}

TEST(Utf8StringTest, Utfecpy) {
  char buf[16];
  memset(buf, 'x', sizeof(buf));
  EXPECT_EQ(buf + 3, utfecpy(buf, buf + 5, "abcdefg"));
  EXPECT_STREQ("abc", buf);

  EXPECT_EQ(buf + 3, utfecpy(buf, buf + 10, "abc"));
  EXPECT_STREQ("abc", buf);
  EXPECT_EQ(buf + 3, utfecpy(buf, buf + 4, "abc"));  // exactly fits
  EXPECT_STREQ("abc", buf);

  // The cut never splits a character.
  EXPECT_EQ(buf + 1, utfecpy(buf, buf + 4, "a\xE2\x82\xAC" "b"));
  EXPECT_STREQ("a", buf);

  // The marker shows that an empty range, and one whose end lies before its start, leaves the
  // buffer untouched. With room for one byte, as further down, only the NUL is written.
  buf[0] = 'x';
  EXPECT_EQ(buf, utfecpy(buf, buf, "abc"));
  EXPECT_EQ('x', buf[0]);
  EXPECT_EQ(buf + 1, utfecpy(buf + 1, buf, "abc"));
  EXPECT_EQ(buf, utfecpy(buf, buf + 1, "abc"));
  EXPECT_EQ('\0', buf[0]);
}

// ---------------------------------------------------------------------------
// Arrays of code points.

TEST(RuneStringTest, Functions) {
  // The elements are whole code points, so the positions checked below count characters: the euro
  // sign is at 1 and 4 and the terminator at 5.
  const int hello[] = {'h', 0x20AC, 'l', 'l', 0x20AC, 0};
  EXPECT_EQ(5, runestrlen(hello));
  EXPECT_EQ(hello + 1, runestrchr(hello, 0x20AC));
  EXPECT_EQ(hello + 4, runestrrchr(hello, 0x20AC));
  EXPECT_EQ(hello + 5, runestrchr(hello, 0));
  EXPECT_EQ(hello + 5, runestrrchr(hello, 0));
  EXPECT_EQ(nullptr, runestrchr(hello, 'z'));
  EXPECT_EQ(nullptr, runestrrchr(hello, 'z'));

  int buf[16];
  EXPECT_EQ(buf, runestrcpy(buf, hello));
  EXPECT_EQ(0, runestrcmp(buf, hello));
  const int tail[] = {'!', '?', 0};
  EXPECT_EQ(buf, runestrcat(buf, tail));
  EXPECT_EQ(7, runestrlen(buf));
  EXPECT_EQ('?', buf[6]);
  runestrcpy(buf, hello);
  // The limit counts elements of the appended part only and the 0 comes on top, so the destination
  // needs room for its old length plus n plus 1.
  EXPECT_EQ(buf, runestrncat(buf, tail, 1));
  EXPECT_EQ(6, runestrlen(buf));
  EXPECT_EQ('!', buf[5]);

  const int a[] = {1, 2, 3, 0};
  const int b[] = {1, 2, 4, 0};
  const int neg[] = {1, -2, 0};
  EXPECT_EQ(-1, runestrcmp(a, b));
  EXPECT_EQ(1, runestrcmp(b, a));
  EXPECT_EQ(1, runestrcmp(a, neg));  // signed comparison
  const int ab[] = {1, 2, 0};
  // The shorter array compares as less because its terminating 0 meets the 3 of the longer one.
  EXPECT_EQ(1, runestrcmp(a, ab));
  EXPECT_EQ(-1, runestrcmp(ab, a));
  EXPECT_EQ(0, runestrncmp(a, b, 2));
  EXPECT_EQ(-1, runestrncmp(a, b, 3));
  EXPECT_EQ(0, runestrncmp(a, b, 0));
  EXPECT_EQ(0, runestrncmp(a, b, -1));
  // The limit is far beyond the four elements, so the comparison has to end at the common 0 and
  // not read on.
  EXPECT_EQ(0, runestrncmp(a, a, 100));

  int pad[6] = {9, 9, 9, 9, 9, 9};
  EXPECT_EQ(pad, runestrncpy(pad, ab, 5));
  // With n = 5 the two elements are followed by three zeros, and the 9 in the sixth place shows
  // that nothing is written beyond n.
  const int padded[] = {1, 2, 0, 0, 0, 9};
  EXPECT_EQ(0, memcmp(padded, pad, sizeof(pad)));
  int cut[4] = {9, 9, 9, 9};
  runestrncpy(cut, a, 2);
  EXPECT_EQ(1, cut[0]);
  EXPECT_EQ(2, cut[1]);
  EXPECT_EQ(9, cut[2]);  // no terminator

  int e[4];
  // The return value differs in meaning between the two outcomes. When the source fits it points
  // behind the 0, here e + 3; when it is cut, as in the next call, it points at the 0 itself, e +
  // 2.
  EXPECT_EQ(e + 3, runestrecpy(e, e + 4, ab));
  EXPECT_EQ(0, runestrcmp(e, ab));
  EXPECT_EQ(e + 2, runestrecpy(e, e + 3, a));
  EXPECT_EQ(1, e[0]);
  EXPECT_EQ(2, e[1]);
  EXPECT_EQ(0, e[2]);
  EXPECT_EQ(e, runestrecpy(e, e, a));

  int* dup = runestrdup(hello);
  ASSERT_NE(nullptr, dup);
  EXPECT_EQ(0, runestrcmp(dup, hello));
  free(dup);

  const int needle[] = {'l', 0x20AC, 0};
  const int empty[] = {0};
  const int missing[] = {'l', 'l', 'l', 0};
  // The l at 2 is followed by another l, so the match starts at 3, which requires trying again
  // from the very next element.
  EXPECT_EQ(hello + 3, runestrstr(hello, needle));
  EXPECT_EQ(hello, runestrstr(hello, empty));
  EXPECT_EQ(nullptr, runestrstr(hello, missing));
  EXPECT_EQ(nullptr, runestrstr(empty, needle));
}

// ---------------------------------------------------------------------------
// Classes and case mappings against UnicodeData.txt.

struct UnicodeChar {
  std::string category;  // empty when unassigned
  int upper = -1;        // -1 when the field is empty
  int lower = -1;
  int title = -1;
};

std::string UnicodeDataPath() {
  const char* root = getenv("NORVEX_SOURCE_DIR");
  // Without the environment variable the path is relative to the working directory, so the tests
  // must then be started from a directory directly below the source root.
  return std::string(root != nullptr ? root : "..") +
         "/data/ucd-6.1/UnicodeData.txt";
}

// Reads every line (15 fields) and expands the <..., First>/<..., Last>
// ranges.
bool ReadUnicodeData(std::vector<UnicodeChar>* chars) {
  std::ifstream in(UnicodeDataPath());
  if (!in) return false;
  // Code points that no row mentions keep the empty category and the -1 mappings, so the tests
  // expect them to be in no class and to map to themselves.
  chars->assign(kCodeSpace, UnicodeChar());
  std::string line;
  // Holds the code of an open First row; -1 means that no range is open.
  int range_first = -1;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    std::vector<std::string> fields;
    std::stringstream ss(line);
    std::string field;
    while (std::getline(ss, field, ';')) fields.push_back(field);
    // getline yields no field after a final separator, so a row with an empty last field, the
    // titlecase mapping, would come out with 14. Adding the empty string restores the 15 that the
    // next check demands.
    if (line.back() == ';') fields.push_back("");
    if (fields.size() != 15) return false;
    const int code = static_cast<int>(strtol(fields[0].c_str(), nullptr, 16));
    if (code < 0 || code >= kCodeSpace) return false;
    UnicodeChar c;
    c.category = fields[2];
    // Empty becomes -1 rather than 0, because 0 is itself a code point.
    auto mapping = [](const std::string& f) {
      return f.empty() ? -1 : static_cast<int>(strtol(f.c_str(), nullptr, 16));
    };
    c.upper = mapping(fields[12]);
    c.lower = mapping(fields[13]);
    c.title = mapping(fields[14]);
    const std::string& name = fields[1];
    // The First row only supplies the start of the range. The Last row then stores its own fields
    // for every code point from there to its own code, inclusive.
    if (name.find(", First>") != std::string::npos) {
      range_first = code;
      continue;
    }
    int first = code;
    if (name.find(", Last>") != std::string::npos) {
      if (range_first < 0) return false;
      first = range_first;
      range_first = -1;
    }
    // For an ordinary row first equals code and the loop stores one entry.
    for (int cp = first; cp <= code; ++cp) (*chars)[cp] = c;
  }
  return true;
}

// The data file is read once for the suite and shared by the tests through chars_, which they only
// read. A failed load leaves chars_ null, and that is how SetUp learns of it.
class UnicodeTablesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    chars_ = new std::vector<UnicodeChar>();
    if (!ReadUnicodeData(chars_)) {
      delete chars_;
      chars_ = nullptr;
    }
  }
  static void TearDownTestSuite() {
    delete chars_;
    chars_ = nullptr;
  }
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so the bodies can dereference
    // chars_ without a check of their own.
    ASSERT_NE(nullptr, chars_) << "cannot read " << UnicodeDataPath();
  }

  static std::vector<UnicodeChar>* chars_;
};

std::vector<UnicodeChar>* UnicodeTablesTest::chars_ = nullptr;

TEST_F(UnicodeTablesTest, ClassesOfEveryCodePoint) {
  const std::vector<UnicodeChar>& chars = *chars_;
  // Class membership depends on the mappings of other code points, so all rows are scanned for
  // their targets before any code point is judged; a target may come before or after its source.
  std::vector<bool> upper_target(kCodeSpace), lower_target(kCodeSpace),
      title_target(kCodeSpace);
  for (const UnicodeChar& c : chars) {
    if (c.upper >= 0) upper_target[c.upper] = true;
    if (c.lower >= 0) lower_target[c.lower] = true;
    if (c.title >= 0) title_target[c.title] = true;
  }
  int failures = 0;
  // The loop ends after 20 mismatches, so a wrong table does not print a message for most of the
  // code space.
  for (int cp = 0; cp < kCodeSpace && failures < 20; ++cp) {
    const std::string& gc = chars[cp].category;
    const bool alpha = gc == "Lu" || gc == "Ll" || gc == "Lt" || gc == "Lm" ||
                       gc == "Lo";
    const bool digit = gc == "Nd";
    // A code point can be upper without being a letter: U+2160, a Roman numeral of category Nl, is
    // the uppercase of U+2170, so isupperrune gives 1 and isalpharune 0.
    const bool upper = gc == "Lu" || upper_target[cp];
    const bool lower = gc == "Ll" || lower_target[cp];
    // The category Lt plays no part here. Plain A is the titlecase mapping of a, so it counts as
    // title.
    const bool title = title_target[cp];
    if (isalpharune(cp) != alpha || isdigitrune(cp) != digit ||
        isupperrune(cp) != upper || islowerrune(cp) != lower ||
        istitlerune(cp) != title) {
      ++failures;
      ADD_FAILURE() << std::hex << "U+" << cp << " " << gc << ": alpha "
                    << isalpharune(cp) << " digit " << isdigitrune(cp)
                    << " upper " << isupperrune(cp) << " lower "
                    << islowerrune(cp) << " title " << istitlerune(cp);
    }
  }
}

TEST_F(UnicodeTablesTest, MappingsOfEveryCodePoint) {
  const std::vector<UnicodeChar>& chars = *chars_;
  int failures = 0;
  for (int cp = 0; cp < kCodeSpace && failures < 20; ++cp) {
    const UnicodeChar& c = chars[cp];
    const int upper = c.upper >= 0 ? c.upper : cp;
    const int lower = c.lower >= 0 ? c.lower : cp;
    // An empty title field falls back to the code point itself, not to its uppercase mapping.
    const int title = c.title >= 0 ? c.title : cp;
    if (toupperrune(cp) != upper || tolowerrune(cp) != lower ||
        totitlerune(cp) != title) {
      ++failures;
      ADD_FAILURE() << std::hex << "U+" << cp << ": upper " << toupperrune(cp)
                    << " lower " << tolowerrune(cp) << " title "
                    << totitlerune(cp);
    }
  }
}

TEST(UnicodeMappingTest, SimpleMappingsOnly) {
  EXPECT_EQ(0x0266, tolowerrune(0xA7AA));
  // U+03F3 has no uppercase mapping in the 6.1 data, so a table built from other data could change
  // this result.
  EXPECT_EQ(0x03F3, toupperrune(0x03F3));
  EXPECT_EQ(0x1F88, toupperrune(0x1F80));  // no special casing
  EXPECT_EQ(0x0069, tolowerrune(0x0130));  // no language rules
  // U+01C4, U+01C5 and U+01C6 are the upper, title and lower forms of one letter, a case where
  // titlecase and uppercase differ.
  EXPECT_EQ(0x01C5, totitlerune(0x01C4));
  EXPECT_EQ(0x01C4, toupperrune(0x01C5));
  EXPECT_EQ(0x01C6, tolowerrune(0x01C5));
  EXPECT_EQ(1, istitlerune(0x01C5));
  // The full uppercase of U+00DF is two letters, which a one-to-one mapping cannot return, so it
  // maps to itself.
  EXPECT_EQ(0x00DF, toupperrune(0x00DF));
}

TEST(UnicodeClassTest, OutsideTheCodeSpace) {
  // 0x1FFFFF is the largest value the decoders return, so a decoded value can be passed on to
  // these functions without a range check. The limits of int cover lookups at the extremes.
  for (int c : {-1, 0x110000, 0x1FFFFF, std::numeric_limits<int>::min(),
                std::numeric_limits<int>::max()}) {
    EXPECT_EQ(0, isalpharune(c)) << c;
    EXPECT_EQ(0, isdigitrune(c)) << c;
    EXPECT_EQ(0, isspacerune(c)) << c;
    EXPECT_EQ(0, isideographicrune(c)) << c;
    EXPECT_EQ(0, isupperrune(c)) << c;
    EXPECT_EQ(0, islowerrune(c)) << c;
    EXPECT_EQ(0, istitlerune(c)) << c;
    EXPECT_EQ(c, toupperrune(c)) << c;
    EXPECT_EQ(c, tolowerrune(c)) << c;
    EXPECT_EQ(c, totitlerune(c)) << c;
  }
}

// The two hand-made lists, at the edges of every row.
TEST(UnicodeClassTest, HandMadeLists) {
  // The expected values are 0 and 1 rather than bool, so the comparison also holds the functions
  // to returning exactly 1.
  struct Case {
    int c;
    int space;
    int ideographic;
  } cases[] = {
      {0x08, 0, 0},    {0x09, 1, 0},     {0x0D, 1, 0},     {0x0E, 0, 0},
      {0x1F, 0, 0},    {0x20, 1, 0},     {0x21, 0, 0},     {0x85, 1, 0},
      {0xA0, 1, 0},    {0x1680, 1, 0},   {0x180E, 0, 0},   {0x1FFF, 0, 0},
      {0x2000, 1, 0},  {0x200A, 1, 0},   {0x200B, 0, 0},   {0x2028, 1, 0},
      {0x2029, 1, 0},  {0x202F, 1, 0},   {0x205F, 1, 0},   {0x3000, 1, 0},
      {0xFEFF, 1, 0},  {0x3005, 0, 0},   {0x3006, 0, 1},   {0x3007, 0, 1},
      {0x3008, 0, 0},  {0x3021, 0, 1},   {0x3029, 0, 1},   {0x302A, 0, 0},
      {0x3038, 0, 1},  {0x303A, 0, 1},   {0x3400, 0, 1},   {0x4DB5, 0, 1},
      {0x4DB6, 0, 0},  {0x4E00, 0, 1},   {0x9FBB, 0, 1},   {0x9FBC, 0, 0},
      {0xF900, 0, 1},  {0xFA2D, 0, 1},   {0xFA2E, 0, 0},   {0x20000, 0, 1},
      {0x2A6D6, 0, 1}, {0x2A6D7, 0, 0},  {0x2F800, 0, 1},  {0x2FA1D, 0, 1},
      {0x2FA1E, 0, 0},
  };
  // Most rows pair an edge with its neighbour outside, such as 0x9FBB in and 0x9FBC out. These
  // lists are not derived from UnicodeData.txt, so this test alone pins them, and a change to
  // either list needs a matching change here.
  for (const Case& c : cases) {
    EXPECT_EQ(c.space, isspacerune(c.c)) << std::hex << c.c;
    EXPECT_EQ(c.ideographic, isideographicrune(c.c)) << std::hex << c.c;
  }
}

}  // namespace
