// Tests of the UTF-8 state-machine engine over the hand-made machines of
// utf8_test_machines.h, against small reference implementations.

#include "util/utf8/internal/utf8_state_table.h"

#include <stdint.h>
#include <string.h>

#include <random>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "strings/string_piece.h"
#include "testing/guarded_pages.h"
#include "testing/log_capture.h"
#include "testing/text_bytes.h"
#include "util/utf8/internal/offset_map.h"
#include "util/utf8/internal/utf8_test_machines.h"

namespace {

using testing_support::EncodeUtf8;
using testing_support::HexBytes;
using utf8_testing::HasMachine;
using utf8_testing::LowerLikeMachine;
using utf8_testing::ScanMachine;
using utf8_testing::ScriptLikeMachine;
using utf8_testing::StartBlockExitMachine;
using utf8_testing::TwoByteUpperMachine;

#if defined(__SANITIZE_ADDRESS__)
const int kSlowFactor = 2;  // exhaustive loops take every other case
#else
const int kSlowFactor = 1;
#endif

StringPiece SP(const std::string& s) {
  return StringPiece(s.data(), static_cast<int32_t>(s.size()));
}

// ---------------------------------------------------------------------------
// Reference validation and decoding.

bool IsInterchangeControl(int c) {
  return (c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0C && c != 0x0D) ||
         c == 0x7F;
}

// Checks the character at s[i]: 0 and its length and code point when it is
// well-formed (and, for interchange, allowed), else the exit code.
int RefChar(const std::string& s, size_t i, bool interchange, int* len,
            int* cp) {
  const unsigned char c = s[i];
  if (c < 0x80) {
    *len = 1;
    *cp = c;
    return interchange && IsInterchangeControl(c) ? kExitReject : 0;
  }
  int need;
  if (c >= 0xC2 && c <= 0xDF) {
    need = 1;
  } else if (c >= 0xE0 && c <= 0xEF) {
    need = 2;
  } else if (c >= 0xF0 && c <= 0xF4) {
    need = 3;
  } else {
    return kExitIllegalStructure;
  }
  int value = c & (0x3F >> need);
  for (int k = 1; k <= need; ++k) {
    if (i + k >= s.size()) return kExitIllegalStructure;
    const unsigned char b = s[i + k];
    if ((b & 0xC0) != 0x80) return kExitIllegalStructure;
    if (k == 1) {
      if (c == 0xE0 && b < 0xA0) return kExitIllegalStructure;
      if (c == 0xF0 && b < 0x90) return kExitIllegalStructure;
      if (c == 0xF4 && b > 0x8F) return kExitIllegalStructure;
      if (c == 0xED && b >= 0xA0) return kExitReject;
      if (interchange && c == 0xC2 && b < 0xA0) return kExitReject;
    }
    if (interchange && c == 0xEF && k == 2 &&
        static_cast<unsigned char>(s[i + 1]) == 0xBF && b >= 0xBE) {
      return kExitReject;
    }
    value = (value << 6) | (b & 0x3F);
  }
  *len = need + 1;
  *cp = value;
  return 0;
}

int RefScan(const std::string& s, bool interchange, int* consumed) {
  size_t i = 0;
  while (i < s.size()) {
    int len, cp;
    const int code = RefChar(s, i, interchange, &len, &cp);
    if (code != 0) {
      *consumed = static_cast<int>(i);
      return code;
    }
    i += len;
  }
  *consumed = static_cast<int>(s.size());
  return kExitDone;
}

// The mapping of LowerLikeMachine; empty when the character is unchanged.
std::string RefLowerMap(int cp, bool plain) {
  if (cp >= 'A' && cp <= 'Z') return EncodeUtf8(cp + 0x20);
  if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) return EncodeUtf8(cp + 0x20);
  if (cp == 0x100) return EncodeUtf8(0x101);
  if (cp == 0x130) return "i";
  if (cp == 0x23A) return EncodeUtf8(0x2C65);
  if (cp == 0x23E) return EncodeUtf8(0x2C66);
  if (cp >= 0x410 && cp <= 0x42F) {
    return EncodeUtf8(cp + 0x20 + (cp >= 0x420 ? 0 : 0));
  }
  if (cp >= 0x10A0 && cp <= 0x10BF) return EncodeUtf8(0x2D00 + (cp - 0x10A0));
  if (cp == 0x2126) return EncodeUtf8(0x3C9);
  if (cp == 0x212A) return "k";
  if (cp == 0xFF06) return plain ? "&" : "&amp;";
  if (cp == 0xFF11) return "1";
  switch (cp) {
    case 0xFF71: return EncodeUtf8(0x30A2);
    case 0xFF73: return EncodeUtf8(0x30A6);
    case 0xFF76: return EncodeUtf8(0x30AB);
    case 0xFF80: return EncodeUtf8(0x30BF);
    case 0xFF8A: return EncodeUtf8(0x30CF);
    case 0xFF9E: return EncodeUtf8(0x309B);
    case 0xFF9F: return EncodeUtf8(0x309C);
  }
  return "";
}

// A halfwidth letter followed by a sound mark (0xFF9E voiced, 0xFF9F
// semi-voiced) that merges into one fullwidth letter; 0 when it does not.
int RefMerge(int cp, int mark) {
  if (mark == 0xFF9E) {
    switch (cp) {
      case 0xFF73: return 0x30F4;
      case 0xFF76: return 0x30AC;
      case 0xFF80: return 0x30C0;
      case 0xFF8A: return 0x30D0;
    }
  } else if (mark == 0xFF9F && cp == 0xFF8A) {
    return 0x30D1;
  }
  return 0;
}

struct ReplaceResult {
  int code;
  int consumed;
  int filled;
  int changed;
  std::string out;
};

bool operator==(const ReplaceResult& a, const ReplaceResult& b) {
  return a.code == b.code && a.consumed == b.consumed && a.filled == b.filled &&
         a.changed == b.changed && a.out == b.out;
}

std::ostream& operator<<(std::ostream& os, const ReplaceResult& r) {
  return os << "{code " << r.code << ", consumed " << r.consumed
            << ", filled " << r.filled << ", changed " << r.changed << ", out "
            << HexBytes(r.out) << "}";
}

// What LowerLikeMachine makes of s with unlimited room.
ReplaceResult RefLower(const std::string& s, bool plain) {
  ReplaceResult r{kExitDone, 0, 0, 0, ""};
  size_t i = 0;
  while (i < s.size()) {
    int len, cp;
    int code = RefChar(s, i, false, &len, &cp);
    if (code == 0 && cp == 0xFFFE) code = kExitRejectAlternate;
    if (code == 0 && cp == 0xFFFF) code = kExitNone;
    if (code != 0) {
      r.code = code;
      break;
    }
    std::string mapped = RefLowerMap(cp, plain);
    if (!mapped.empty()) ++r.changed;
    if (mapped.empty()) mapped = s.substr(i, len);
    i += len;
    if (i + 3 <= s.size() && s.compare(i, 2, "\xEF\xBE") == 0) {
      const int mark = (static_cast<unsigned char>(s[i + 2]) == 0x9E)   ? 0xFF9E
                       : (static_cast<unsigned char>(s[i + 2]) == 0x9F) ? 0xFF9F
                                                                         : 0;
      const int merged = mark != 0 ? RefMerge(cp, mark) : 0;
      if (merged != 0) {
        mapped = EncodeUtf8(merged);
        i += 3;
      }
    }
    r.out += mapped;
  }
  r.consumed = static_cast<int>(i);
  r.filled = static_cast<int>(r.out.size());
  return r;
}

// ---------------------------------------------------------------------------
// Running the engine.

ReplaceResult RunCore(const UTF8StateMachineObj* st, const std::string& in,
                      int room, bool plain = false,
                      OffsetMap* map = nullptr) {
  std::vector<char> buf(room > 0 ? room : 1);
  StringPiece dst(buf.data(), room);
  ReplaceResult r;
  r.code = UTF8GenericReplaceCore(st, SP(in), dst, plain, &r.consumed,
                                  &r.filled, &r.changed, map);
  r.out.assign(buf.data(), r.filled);
  return r;
}

ReplaceResult RunLoop(const UTF8StateMachineObj* st, const std::string& in,
                      int room, bool plain = false, OffsetMap* map = nullptr) {
  std::vector<char> buf(room > 0 ? room : 1);
  StringPiece dst(buf.data(), room);
  ReplaceResult r;
  r.code = UTF8GenericReplace(st, SP(in), dst, plain, &r.consumed, &r.filled,
                              &r.changed, map);
  r.out.assign(buf.data(), r.filled);
  return r;
}

ReplaceResult RunPrefixLoop(const UTF8StateMachineObj* st,
                            const std::string& in, int room,
                            OffsetMap* map = nullptr) {
  std::vector<char> buf(room > 0 ? room : 1);
  StringPiece dst(buf.data(), room);
  ReplaceResult r;
  r.code = UTF8ReplaceWithASCIIPrefix(st, SP(in), dst, &r.consumed,
                                      &r.filled, &r.changed, map);
  r.out.assign(buf.data(), r.filled);
  return r;
}

int Room(const std::string& in) { return static_cast<int>(in.size()) * 3 + 8; }

// Random text built from pieces that reach every path of the machines.
std::string RandomText(std::mt19937* rng, int max_pieces) {
  static const char* const kPieces[] = {
      "a", "b", "z", "A", "M", "Z", "0", " ", ".", "\t", "\x01", "\x7F",
      "\xC3\x89", "\xC3\xA9", "\xC3\x97", "\xC4\x80", "\xC4\xB0", "\xC8\xBA",
      "\xC8\xBE", "\xD0\x91", "\xD0\xA5", "\xCE\x91", "\xCE\xA2", "\xE1\x82\xA5",
      "\xE2\x84\xA6", "\xE2\x84\xAA", "\xE2\x82\xAC", "\xEF\xBC\x86",
      "\xEF\xBC\x91", "\xEF\xBD\xB1", "\xEF\xBD\xB3", "\xEF\xBD\xB6",
      "\xEF\xBE\x80", "\xEF\xBE\x8A", "\xEF\xBE\x9E", "\xEF\xBE\x9F",
      "\xEF\xBF\xBE", "\xEF\xBF\xBF", "\xED\xA0\x80", "\xED\x9F\xBF",
      "\xF0\x9F\x98\x80", "\xF4\x8F\xBF\xBF", "\xF0\x9D\x9A\xA8", "\xC2\x85",
      "\xC2\xA0", "\x80", "\xBF", "\xC0", "\xC1", "\xF5", "\xFF", "\xE2\x82",
      "\xF0\x9F", "\xE0\x80", "\xC3", "abcdefgh", "ABCDEFGH", "\0",
  };
  const int n = std::uniform_int_distribution<int>(0, max_pieces)(*rng);
  std::string s;
  for (int i = 0; i < n; ++i) {
    const int k = std::uniform_int_distribution<int>(
        0, sizeof(kPieces) / sizeof(kPieces[0]) - 1)(*rng);
    if (kPieces[k][0] == '\0') {
      s.push_back('\0');
    } else {
      s += kPieces[k];
    }
  }
  return s;
}

// ---------------------------------------------------------------------------
// Scanning.

struct ScanCase {
  bool interchange;
  std::string in;
  int code;
  int consumed;
};

TEST(UTF8GenericScanTest, Cases) {
  const ScanCase cases[] = {
      {false, "", kExitDone, 0},
      {false, "\xE2\x82", kExitIllegalStructure, 0},
      {false, "ab\xE2\x82", kExitIllegalStructure, 2},
      {false, "\xC0\x80", kExitIllegalStructure, 0},
      {false, "\xE0\x80\x80", kExitIllegalStructure, 0},
      {false, "\xF4\x90\x80\x80", kExitIllegalStructure, 0},
      {false, "\xF5\x80\x80\x80", kExitIllegalStructure, 0},
      {false, "\x80", kExitIllegalStructure, 0},
      {false, "\xED\xA0\x80", kExitReject, 0},
      {false, "a\xED\xA0", kExitReject, 1},
      {false, std::string("\0", 1), kExitDone, 1},
      {false, "\xE2\x82\xAC\xF0\x9F\x98\x80", kExitDone, 7},
      {false, "\xE2\x41", kExitIllegalStructure, 0},
      // Past the 8-byte skip.
      {false, "abcdefghijklmnop\xFF", kExitIllegalStructure, 16},
      {false, "abcdefg\xC3\xA9hijklmnopqrstuvw\xE2\x82", kExitIllegalStructure,
       25},
      {true, std::string("\0", 1), kExitReject, 0},
      {true, "a\xEF\xBF\xBE", kExitReject, 1},
      {true, "\t\n\f\r", kExitDone, 4},
      {true, "\x0B", kExitReject, 0},
      {true, "\xC2\x85", kExitReject, 0},
      {true, "\xC2\xA0", kExitDone, 2},
      // ASCII runs restart the machine (253) every fourth byte.
      {true, "abcdefghij", kExitDone, 10},
      {true, "abcdefghij\x01", kExitReject, 10},
      {true, "abc\xC3\xA9" "defgh\x7F", kExitReject, 10},
      {true, "\t\t\t\t\t\t\t\t\t\tx", kExitDone, 11},
  };
  for (const ScanCase& c : cases) {
    int consumed = -1;
    const int code = UTF8GenericScan(ScanMachine(c.interchange), SP(c.in),
                                     &consumed);
    EXPECT_EQ(c.code, code)
        << HexBytes(c.in) << " interchange " << c.interchange;
    EXPECT_EQ(c.consumed, consumed) << HexBytes(c.in);
  }
}

// Every string of one and two bytes, and every three-byte string starting
// with a lead byte, against the reference.
TEST(UTF8GenericScanTest, ExhaustiveShortStrings) {
  for (int interchange = 0; interchange < 2; ++interchange) {
    const UTF8StateMachineObj* st = ScanMachine(interchange);
    std::string s;
    for (int a = 0; a < 256; ++a) {
      for (int len = 1; len <= 3; ++len) {
        const int bmax = len >= 2 ? 256 : 1;
        const int cmax = len >= 3 ? 256 : 1;
        if (len == 3 && a < 0xC0) continue;
        for (int b = 0; b < bmax; ++b) {
          for (int c = (a + b) % kSlowFactor; c < cmax; c += kSlowFactor) {
            s.clear();
            s.push_back(static_cast<char>(a));
            if (len >= 2) s.push_back(static_cast<char>(b));
            if (len >= 3) s.push_back(static_cast<char>(c));
            int want_consumed, consumed = -1;
            const int want = RefScan(s, interchange, &want_consumed);
            const int code = UTF8GenericScan(st, SP(s), &consumed);
            if (code != want || consumed != want_consumed) {
              ADD_FAILURE() << HexBytes(s) << " interchange " << interchange
                            << ": got " << code << "/" << consumed << " want "
                            << want << "/" << want_consumed;
              return;
            }
          }
        }
      }
    }
  }
}

// The 8-byte skip and the fast-ASCII variant give the byte-by-byte result.
TEST(UTF8GenericScanTest, SkipsAgreeWithByteByByteScan) {
  std::mt19937 rng(1234);
  for (int interchange = 0; interchange < 2; ++interchange) {
    const UTF8StateMachineObj* st = ScanMachine(interchange);
    UTF8StateMachineObj no_skip = *st;
    no_skip.fast_skip_table = nullptr;
    for (int iter = 0; iter < 20000 / kSlowFactor; ++iter) {
      const std::string s = RandomText(&rng, 24);
      int want_consumed, consumed, slow_consumed;
      const int want = RefScan(s, interchange, &want_consumed);
      const int code = UTF8GenericScan(st, SP(s), &consumed);
      const int slow = UTF8GenericScan(&no_skip, SP(s), &slow_consumed);
      ASSERT_EQ(want, code) << HexBytes(s);
      ASSERT_EQ(want_consumed, consumed) << HexBytes(s);
      ASSERT_EQ(want, slow) << HexBytes(s);
      ASSERT_EQ(want_consumed, slow_consumed) << HexBytes(s);
      if (!interchange) {
        const int fast = UTF8GenericScanFastAscii(st, SP(s), &consumed);
        ASSERT_EQ(want, fast) << HexBytes(s);
        ASSERT_EQ(want_consumed, consumed) << HexBytes(s);
      }
    }
  }
}

TEST(UTF8GenericScanTest, DoAgainThatCannotAdvanceEndsTheScan) {
  // '!' exits with 253 in the start state: restarting there would loop.
  for (int shift : {6, 8}) {
    const UTF8StateMachineObj* st = StartBlockExitMachine(shift);
    int consumed = -1;
    EXPECT_EQ(kExitDoAgain, UTF8GenericScan(st, "!abc", &consumed));
    EXPECT_EQ(0, consumed);
    EXPECT_EQ(kExitDoAgain, UTF8GenericScan(st, "ab!c", &consumed));
    EXPECT_EQ(2, consumed);
    EXPECT_EQ(kExitDoAgain, UTF8GenericScanFastAscii(st, "abcdefghij!", &consumed));
    EXPECT_EQ(10, consumed);
    EXPECT_EQ(kExitReject, UTF8GenericScan(st, "ab\x7F", &consumed));
    EXPECT_EQ(2, consumed);
  }
}

// Former fault: a byte other than a continuation byte in a 64-entry row used
// to index past the row (into other states' rows or beyond the table).
TEST(UTF8GenericScanTest, NonContinuationByteInShortRowIsIllegal) {
  const UTF8StateMachineObj* st = LowerLikeMachine(6);
  for (int b = 0; b < 256; ++b) {
    if (b >= 0x80 && b <= 0xBF) continue;
    for (const char* lead : {"\xC3", "\xE2", "\xE2\x84", "\xEF\xBD", "\xF0\x9F\x98"}) {
      std::string s = std::string("ab") + lead;
      s.push_back(static_cast<char>(b));
      int consumed = -1;
      EXPECT_EQ(kExitIllegalStructure, UTF8GenericScan(st, SP(s), &consumed))
          << HexBytes(s);
      EXPECT_EQ(2, consumed) << HexBytes(s);
      const ReplaceResult r = RunLoop(st, s, Room(s));
      EXPECT_EQ(kExitIllegalStructure, r.code) << HexBytes(s);
      EXPECT_EQ(2, r.consumed) << HexBytes(s);
    }
  }
}

TEST(UTF8GenericScanTest, UnusableMachineStopsAtOnce) {
  UTF8StateMachineObj bad = *ScanMachine(false);
  bad.entry_shift = 7;
  int consumed = -1;
  EXPECT_EQ(kExitIllegalStructure, UTF8GenericScan(&bad, "abc", &consumed));
  EXPECT_EQ(0, consumed);
  bad.entry_shift = 8;
  bad.state_table = nullptr;
  EXPECT_EQ(kExitIllegalStructure, UTF8GenericScan(&bad, "abc", &consumed));
}

// ---------------------------------------------------------------------------
// Coercion, trimming, Latin-1.

TEST(UTF8CoerceTest, ReplacesEachByteWhereNoCharacterStarts) {
  const UTF8StateMachineObj* st = ScanMachine(false);
  struct {
    std::string in, out;
  } const cases[] = {
      {"\xE2\x82\x41", "??A"},
      {"\xE2\x82", "??"},
      {"\xED\xA0\x80", "???"},
      {"a\xF0\x9F\x98", "a???"},
      {"\xC3\xA9\xFF\xC3\xA9", "\xC3\xA9?\xC3\xA9"},
      {"abcdefghij\x80klmnopqrstu", "abcdefghij?klmnopqrstu"},
  };
  for (const auto& c : cases) {
    std::vector<char> dst(c.in.size());
    const char* got = UTF8CoerceToValidWithMachine(st, SP(c.in), dst.data(), '?');
    EXPECT_EQ(dst.data(), got);
    EXPECT_EQ(c.out, std::string(got, c.in.size())) << HexBytes(c.in);
    // In place.
    std::string inplace = c.in;
    got = UTF8CoerceToValidWithMachine(st, SP(inplace), &inplace[0], '?');
    EXPECT_EQ(c.out, inplace) << HexBytes(c.in);
  }
  const std::string valid = "h\xC3\xA9llo \xF0\x9F\x98\x80";
  char unused[1];
  EXPECT_EQ(valid.data(), UTF8CoerceToValidWithMachine(st, SP(valid), unused, '?'));
}

TEST(UTF8CoerceTest, ResultIsValidAndKeepsValidRuns) {
  const UTF8StateMachineObj* st = ScanMachine(false);
  std::mt19937 rng(99);
  for (int iter = 0; iter < 5000 / kSlowFactor; ++iter) {
    const std::string in = RandomText(&rng, 16);
    std::vector<char> dst(in.size() + 1);
    const char* got = UTF8CoerceToValidWithMachine(st, SP(in), dst.data(), ' ');
    const std::string out(got, in.size());
    int consumed;
    ASSERT_EQ(kExitDone, UTF8GenericScan(st, SP(out), &consumed))
        << HexBytes(in);
    // Bytes either kept or replaced, and every valid character kept.
    size_t i = 0;
    while (i < in.size()) {
      int len, cp;
      if (RefChar(in, i, false, &len, &cp) == 0) {
        ASSERT_EQ(in.substr(i, len), out.substr(i, len)) << HexBytes(in);
        i += len;
      } else {
        ASSERT_EQ(' ', out[i]) << HexBytes(in);
        ++i;
      }
    }
  }
}

TEST(UTF8TrimToCharsTest, Cases) {
  struct {
    std::string in;
    int start, len;
  } const cases[] = {
      {"", 0, 0},
      {"abc", 0, 3},
      {"\x80\x41\xE2\x82", 1, 1},
      {"\xE2\x82\xAC", 0, 3},
      {"\x80\x80", 2, 0},
      {"a\xC3", 0, 1},
      {"\xC3\xA9", 0, 2},
      {"\x80" "abc", 1, 3},
      {"ab\xF0\x9F\x98\x80", 0, 6},
      {"ab\xF0\x9F\x98", 0, 2},
      {"\xF0\x9F\x98", 0, 0},
      {"a\x80", 0, 2},  // a stray continuation byte at the end stays
  };
  for (const auto& c : cases) {
    StringPiece p = SP(c.in);
    EXPECT_EQ(&p, UTF8TrimToChars(&p));
    EXPECT_EQ(c.in.data() + c.start, p.data()) << HexBytes(c.in);
    EXPECT_EQ(c.len, p.length()) << HexBytes(c.in);
  }
}

TEST(IsValidLatin1Test, EveryByte) {
  EXPECT_TRUE(IsValidLatin1(""));
  EXPECT_TRUE(IsValidLatin1CharStar(nullptr, 0));
  for (int c = 0; c < 256; ++c) {
    const bool want = c == 0x09 || c == 0x0A || c == 0x0D ||
                      (c >= 0x20 && c <= 0x7E) || c >= 0xA0;
    const std::string s = std::string("ab") + static_cast<char>(c) + "cd";
    EXPECT_EQ(want, IsValidLatin1(SP(s))) << c;
  }
}

// ---------------------------------------------------------------------------
// Replacing, over the lower-like machine with 64- and 256-entry rows.

class LowerLikeTest : public ::testing::TestWithParam<int> {
 protected:
  const UTF8StateMachineObj* st() const { return LowerLikeMachine(GetParam()); }
};

INSTANTIATE_TEST_SUITE_P(Shifts, LowerLikeTest, ::testing::Values(6, 8));

TEST_P(LowerLikeTest, OnePassOfTheCore) {
  struct {
    std::string in;
    ReplaceResult want;
  } const cases[] = {
      {"ABCDEF", {kExitDone, 6, 6, 6, "abcdef"}},
      {"abcdef", {kExitDoAgain, 3, 3, 0, "abc"}},
      {"\xC3\x89" "ABCde", {kExitDone, 7, 7, 4, "\xC3\xA9" "abcde"}},
      {"\xC3\x89" "ABCdefg", {kExitDoAgain, 8, 8, 4, "\xC3\xA9" "abcdef"}},
      // A capital restarts the ASCII count.
      {"abcDefgHij", {kExitDone, 10, 10, 2, "abcdefghij"}},
      {"", {kExitDone, 0, 0, 0, ""}},
      // Resume flag: U+FF11 continues in the first ASCII-run state, so the
      // fourth ASCII byte is the third letter.
      {"\xEF\xBC\x91" "abc", {kExitDoAgain, 5, 3, 1, "1ab"}},
      {"1abc", {kExitDoAgain, 3, 3, 0, "1ab"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.want, RunCore(st(), c.in, Room(c.in))) << HexBytes(c.in);
  }
}

TEST_P(LowerLikeTest, EveryRewriteCode) {
  struct {
    std::string in;
    bool plain;
    std::string out;
    int changed;
  } const cases[] = {
      {"\xC3\x89", false, "\xC3\xA9", 1},                  // 243
      {"\xD0\xA0", false, "\xD1\x80", 1},                  // 244
      {"\xE1\x82\xA0", false, "\xE2\xB4\x80", 1},          // 245
      {"\xC4\xB0", false, "i", 1},                         // 246
      {"\xE2\x84\xAA", false, "k", 1},                     // 247
      {"\xE2\x84\xA6", false, "\xCF\x89", 1},              // 248
      {"\xC8\xBA", false, "\xE2\xB1\xA5", 1},              // 249
      {"\xC8\xBE", false, "\xE2\xB1\xA6", 1},              // 250, entry 300
      {"Q", false, "q", 1},                                // 251
      {"\xEF\xBC\x86", true, "&", 1},                      // alternate entry
      {"\xEF\xBC\x86", false, "&amp;", 1},
      {"\xEF\xBD\xB1", false, "\xE3\x82\xA2", 1},          // U+FF71
      // 252 with the sound-mark merge.
      {"\xEF\xBE\x8A\xEF\xBE\x9F", false, "\xE3\x83\x91", 1},  // HA + 9F: PA
      {"\xEF\xBD\xB3\xEF\xBE\x9E", false, "\xE3\x83\xB4", 1},  // U + 9E: VU
      {"\xEF\xBE\x80\xEF\xBE\x9E", false, "\xE3\x83\x80", 1},  // TA + 9E: DA
      {"\xEF\xBD\xB6\xEF\xBE\x9E", false, "\xE3\x82\xAC", 1},  // KA + 9E: GA
      {"\xEF\xBE\x8A\xEF\xBE\x9E", false, "\xE3\x83\x90", 1},  // HA + 9E: BA
      // No merge: KA with the semi-voiced mark, a mark alone, a cut mark.
      {"\xEF\xBD\xB6\xEF\xBE\x9F", false, "\xE3\x82\xAB\xE3\x82\x9C", 2},
      {"\xEF\xBE\x9E", false, "\xE3\x82\x9B", 1},
      {"\xEF\xBE\x8A" "a", false, "\xE3\x83\x8F" "a", 1},
  };
  for (const auto& c : cases) {
    const ReplaceResult r = RunLoop(st(), c.in, Room(c.in), c.plain);
    EXPECT_EQ(kExitDone, r.code) << HexBytes(c.in);
    EXPECT_EQ(static_cast<int>(c.in.size()), r.consumed) << HexBytes(c.in);
    EXPECT_EQ(c.out, r.out) << HexBytes(c.in) << " got " << HexBytes(r.out);
    EXPECT_EQ(c.changed, r.changed) << HexBytes(c.in);
  }
}

TEST_P(LowerLikeTest, StopsGiveBackTheCharacter) {
  struct {
    std::string in;
    int code;
    int consumed;
    std::string out;
  } const cases[] = {
      {"A\xEF\xBF\xBE", kExitRejectAlternate, 1, "a"},
      {"A\xEF\xBF\xBF" "B", kExitNone, 1, "a"},
      {"A\xED\xA0\x80", kExitReject, 1, "a"},
      {"A\xC3\x89\xE2\x82", kExitIllegalStructure, 3, "a\xC3\xA9"},
      {"A\xE2\x82" "B", kExitIllegalStructure, 1, "a"},
      {"A\xFF", kExitIllegalStructure, 1, "a"},
      {"A\xF0\x9F\x98", kExitIllegalStructure, 1, "a"},
  };
  for (const auto& c : cases) {
    const ReplaceResult r = RunLoop(st(), c.in, Room(c.in));
    EXPECT_EQ(c.code, r.code) << HexBytes(c.in);
    EXPECT_EQ(c.consumed, r.consumed) << HexBytes(c.in);
    EXPECT_EQ(c.out, r.out) << HexBytes(c.in);
  }
}

TEST_P(LowerLikeTest, OutputFull) {
  // src longer than dst: nothing is done.
  EXPECT_EQ((ReplaceResult{kExitOutputFull, 0, 0, 0, ""}),
            RunCore(st(), "abc", 2));
  // U+023A grows by one byte: with room 4 for 4 input bytes the first does
  // not fit; with room 5 the second does not.
  const std::string two = "\xC8\xBA\xC8\xBA";
  EXPECT_EQ((ReplaceResult{kExitOutputFull, 0, 0, 0, ""}), RunCore(st(), two, 4));
  EXPECT_EQ((ReplaceResult{kExitOutputFull, 2, 3, 1, "\xE2\xB1\xA5"}),
            RunCore(st(), two, 5));
  EXPECT_EQ((ReplaceResult{kExitDone, 4, 6, 2, "\xE2\xB1\xA5\xE2\xB1\xA5"}),
            RunCore(st(), two, 6));
  // The alternate text needs more room than the plain one.
  const std::string amp = "x\xEF\xBC\x86";
  EXPECT_EQ((ReplaceResult{kExitDone, 4, 2, 1, "x&"}),
            RunCore(st(), amp, 4, true));
  EXPECT_EQ((ReplaceResult{kExitOutputFull, 1, 1, 0, "x"}),
            RunCore(st(), amp, 5, false));
  EXPECT_EQ((ReplaceResult{kExitDone, 4, 6, 1, "x&amp;"}),
            RunCore(st(), amp, 6, false));
}

// The looping replacer against the reference, and both row sizes against
// each other, over random text.
TEST_P(LowerLikeTest, AgreesWithReference) {
  std::mt19937 rng(GetParam());
  for (int iter = 0; iter < 20000 / kSlowFactor; ++iter) {
    const std::string s = RandomText(&rng, 20);
    const bool plain = iter % 2 == 0;
    const ReplaceResult want = RefLower(s, plain);
    const ReplaceResult got = RunLoop(st(), s, Room(s), plain);
    ASSERT_EQ(want, got) << HexBytes(s) << " plain " << plain;
  }
}

// Every one- and two-byte string gives the same result with either row size.
TEST(LowerLikeRowsTest, ShortStringsAgreeAcrossRowSizes) {
  std::string s;
  for (int a = 0; a < 256; ++a) {
    for (int b = -1; b < 256; ++b) {
      s.assign(1, static_cast<char>(a));
      if (b >= 0) s.push_back(static_cast<char>(b));
      const ReplaceResult r6 = RunCore(LowerLikeMachine(6), s, Room(s));
      const ReplaceResult r8 = RunCore(LowerLikeMachine(8), s, Room(s));
      if (!(r6 == r8)) {
        ADD_FAILURE() << HexBytes(s) << ": " << r6 << " vs " << r8;
        return;
      }
    }
  }
}

TEST_P(LowerLikeTest, RecordsTheOffsetMap) {
  struct {
    std::string in;
    std::string map;  // DebugString of the recorded operations
    std::vector<int> forward;  // MapForward of offsets 0..in.size()
  } const cases[] = {
      // Shrink: the last byte of U+0130 is deleted.
      {"a\xC4\xB0" "b", "{Offsetmap: 3 bytes =02 -01 =02 }", {0, 1, 2, 2, 3}},
      // Growth: one byte inserted after U+023A.
      {"\xC8\xBA" "c", "{Offsetmap: 3 bytes =02 +01 =02 }", {0, 1, 3, 4}},
      // Sound mark merged: its three bytes are deleted.
      {"\xEF\xBD\xB3\xEF\xBE\x9E" "x",
       "{Offsetmap: 3 bytes =03 -03 =02 }",
       {0, 1, 2, 3, 3, 3, 3, 4}},
      // Three bytes to one.
      {"\xE2\x84\xAA", "{Offsetmap: 3 bytes =01 -02 =01 }", {0, 1, 1, 1}},
  };
  for (const auto& c : cases) {
    OffsetMap map;
    const ReplaceResult r = RunLoop(st(), c.in, Room(c.in), false, &map);
    ASSERT_EQ(kExitDone, r.code);
    map.FlushAll();
    EXPECT_EQ(c.map, map.DebugString()) << HexBytes(c.in);
    for (size_t i = 0; i < c.forward.size(); ++i) {
      EXPECT_EQ(c.forward[i], map.MapForward(static_cast<int>(i)))
          << HexBytes(c.in) << " offset " << i;
    }
  }
}

TEST(StartBlockExitsTest, EachExitOfAStartRow) {
  struct {
    std::string in;
    int code;
    int consumed;
    std::string out;
  } const cases[] = {
      {"a~b", kExitDone, 3, "a\xE2\x88\xBC" "b"},     // 249, rows 256 apart
      {"`Z", kExitDone, 2, "\xCA\xBB" "z"},            // 250, entry 300
      {"|\xC3\xA9", kExitDone, 3, "\xE3\x82\xA6\xC3\xA9"},  // 252, no mark
      {"x\x7Fy", kExitReject, 1, "x"},
      {"xy^", kExitRejectAlternate, 2, "xy"},
      {"#", kExitNone, 0, ""},
      {"ab$", kExitIllegalStructure, 2, "ab"},
      {"ab!", kExitDoAgain, 2, "ab"},
      {"\xC3\xA9!", kExitDoAgain, 2, "\xC3\xA9"},
  };
  testing_support::LogCapture log;  // the 253 cases log their FATAL line
  for (int shift : {6, 8}) {
    for (const auto& c : cases) {
      const ReplaceResult r = RunLoop(StartBlockExitMachine(shift), c.in,
                                      Room(c.in));
      EXPECT_EQ(c.code, r.code) << HexBytes(c.in) << " shift " << shift;
      EXPECT_EQ(c.consumed, r.consumed) << HexBytes(c.in);
      EXPECT_EQ(c.out, r.out) << HexBytes(c.in);
    }
  }
}

// Former fault: a pass that returns 253 without consuming anything made the
// looping callers spin for ever. It is logged and the loops end.
TEST(StartBlockExitsTest, DoAgainWithoutProgressIsLoggedAndEndsTheLoops) {
  const UTF8StateMachineObj* st = StartBlockExitMachine(6);
  testing_support::LogCapture log;
  const ReplaceResult core = RunCore(st, "!x", 8);
  EXPECT_EQ((ReplaceResult{kExitDoAgain, 0, 0, 0, ""}), core);
  ASSERT_EQ(1u, log.entries().size());
  EXPECT_EQ(6, log.entries()[0].priority);
  EXPECT_NE(std::string::npos,
            log.entries()[0].text.find(
                ":FATAL:./util/utf8/internal/utf8statetable.cc(1098)] "
                "Check failed: (e != kExitDoAgain) || (*bytes_consumed > 0). "
                "Internal error: GenericReplace source pointer did not advance."))
      << log.AllText();
  log.Clear();
  EXPECT_EQ((ReplaceResult{kExitDoAgain, 2, 2, 0, "ab"}), RunLoop(st, "ab!x", 8));
  EXPECT_EQ((ReplaceResult{kExitDoAgain, 4, 4, 0, "abcd"}),
            RunPrefixLoop(st, "abcd!x", 8));
  std::string out;
  EXPECT_EQ(0, UTF8ReplaceShortWithMachine(st, "ab!x", 4, &out));
  EXPECT_EQ("ab", out);
  // A pass that made progress before its 253 logs nothing.
  const size_t fatal_lines = log.entries().size();
  RunCore(LowerLikeMachine(6), "abcdef", 8);
  EXPECT_EQ(fatal_lines, log.entries().size());
}

// ---------------------------------------------------------------------------
// The ASCII fast path and the loop around it.

TEST(LowerASCIIPrefixTest, Cases) {
  alignas(8) char buf[64];
  struct {
    int misalign;
    std::string in;
    int code, consumed, changed;
  } const cases[] = {
      {0, "HELLO world, ABC", kExitDone, 16, 8},
      {0, "Hello World!x", kExitDone, 12, 2},  // 1 byte left for the core
      {0, "ABCD\xC3\x89" "FG", kExitDoAgain, 4, 4},
      {0, "AB\xC3\x89" "CDEFG", kExitDoAgain, 0, 0},
      {1, "ABC\xC3\x89" "xyzw", kExitDoAgain, 3, 3},  // single bytes to alignment
      {3, "A\xC3\x89" "xyzw", kExitDoAgain, 1, 1},
      {2, "Ab", kExitDone, 2, 1},
      {0, "abc", kExitDone, 0, 0},
      {0, "", kExitDone, 0, 0},
  };
  for (const auto& c : cases) {
    memset(buf, '#', sizeof(buf));
    StringPiece dst(buf + c.misalign, 40);
    int consumed, filled, changed;
    const int code =
        LowerASCIIPrefix(SP(c.in), dst, &consumed, &filled, &changed);
    EXPECT_EQ(c.code, code) << c.in;
    EXPECT_EQ(c.consumed, consumed) << c.in;
    EXPECT_EQ(c.consumed, filled) << c.in;
    EXPECT_EQ(c.changed, changed) << c.in;
    std::string want = c.in.substr(0, c.consumed);
    for (char& ch : want) {
      if (ch >= 'A' && ch <= 'Z') ch += 32;
    }
    EXPECT_EQ(want, std::string(buf + c.misalign, filled)) << c.in;
    EXPECT_EQ('#', buf[c.misalign + filled]) << c.in;
  }
  StringPiece small(buf, 2);
  int consumed, filled, changed;
  EXPECT_EQ(kExitOutputFull,
            LowerASCIIPrefix("abc", small, &consumed, &filled, &changed));
  EXPECT_EQ(0, consumed);
}

// Every ASCII byte in every position of a word, against the plain mapping.
TEST(LowerASCIIPrefixTest, EveryAsciiByteInEveryPosition) {
  alignas(4) char out[8];
  for (int c = 0; c < 128; ++c) {
    for (int pos = 0; pos < 4; ++pos) {
      char in[4] = {'q', 'R', '~', '@'};
      in[pos] = static_cast<char>(c);
      StringPiece dst(out, 8);
      int consumed, filled, changed;
      ASSERT_EQ(kExitDone, LowerASCIIPrefix(StringPiece(in, 4), dst, &consumed,
                                            &filled, &changed));
      ASSERT_EQ(4, consumed);
      int want_changed = 0;
      for (int i = 0; i < 4; ++i) {
        const bool capital = in[i] >= 'A' && in[i] <= 'Z';
        want_changed += capital;
        ASSERT_EQ(capital ? in[i] + 32 : in[i], out[i]) << c << " at " << pos;
      }
      ASSERT_EQ(want_changed, changed);
    }
  }
}

// The fast path changes nothing but speed: the loop with it gives what the
// machine alone gives, offset map included.
TEST_P(LowerLikeTest, FastPathLoopAgreesWithMachineAlone) {
  std::mt19937 rng(77 + GetParam());
  for (int iter = 0; iter < 10000 / kSlowFactor; ++iter) {
    const std::string s = RandomText(&rng, 20);
    OffsetMap map_fast, map_plain;
    const ReplaceResult fast = RunPrefixLoop(st(), s, Room(s), &map_fast);
    const ReplaceResult plain = RunLoop(st(), s, Room(s), false, &map_plain);
    ASSERT_EQ(plain, fast) << HexBytes(s);
    for (int i = 0; i <= static_cast<int>(s.size()) + 1; ++i) {
      ASSERT_EQ(map_plain.MapForward(i), map_fast.MapForward(i))
          << HexBytes(s) << " offset " << i;
    }
    for (int i = 0; i <= plain.filled + 1; ++i) {
      ASSERT_EQ(map_plain.MapBack(i), map_fast.MapBack(i))
          << HexBytes(s) << " offset " << i;
    }
  }
}

// Former fault: the short lower-casing cut its output when the text grew.
TEST_P(LowerLikeTest, ShortReplaceGrowsItsOutput) {
  std::string grow;
  for (int i = 0; i < 100; ++i) grow += "\xC8\xBA";
  std::string want;
  for (int i = 0; i < 100; ++i) want += "\xE2\xB1\xA5";
  struct {
    std::string in, out;
    int changed;
  } const cases[] = {
      {"\xC8\xBA\xC8\xBA\xC8\xBA", "\xE2\xB1\xA5\xE2\xB1\xA5\xE2\xB1\xA5", 3},
      {grow, want, 100},
      {"ABCDEFGH abcdefgh \xC3\x89\xEF\xBC\x86", "abcdefgh abcdefgh \xC3\xA9&amp;",
       10},
      {"", "", 0},
      {"ab\xFF" "cd", "ab", 0},  // malformed input ends the result
  };
  for (const auto& c : cases) {
    std::string out = "junk";
    EXPECT_EQ(c.changed, UTF8ReplaceShortWithMachine(
                             st(), c.in.data(), static_cast<int>(c.in.size()),
                             &out))
        << HexBytes(c.in);
    EXPECT_EQ(c.out, out) << HexBytes(c.in);
  }
  std::string out = "junk";
  EXPECT_EQ(0, UTF8ReplaceShortWithMachine(st(), "abc", -1, &out));
  EXPECT_EQ("", out);
}

// ---------------------------------------------------------------------------
// Two-byte entries.

TEST(UTF8GenericReplaceTwoByteTest, Cases) {
  const UTF8StateMachineObj_2* st = TwoByteUpperMachine();
  struct {
    std::string in;
    ReplaceResult want;
  } const cases[] = {
      {"abc", {kExitDone, 3, 3, 3, "ABC"}},
      {"\xC3\xA0\xC3\xA9x\xC3\xB7", {kExitDone, 7, 7, 3, "\xC3\x80\xC3\x89X\xC3\xB7"}},
      {"\xC5\xBF" "t", {kExitDone, 3, 2, 2, "ST"}},
      {"a\xC3", {kExitIllegalStructure, 1, 1, 1, "A"}},
      {"a\x80", {kExitIllegalStructure, 1, 1, 1, "A"}},
  };
  for (const auto& c : cases) {
    std::vector<char> buf(16);
    StringPiece dst(buf.data(), 16);
    ReplaceResult r;
    r.code = UTF8GenericReplaceTwoByte(st, SP(c.in), dst, &r.consumed,
                                       &r.filled, &r.changed);
    r.out.assign(buf.data(), r.filled);
    EXPECT_EQ(c.want, r) << HexBytes(c.in);
  }
  OffsetMap map;
  std::vector<char> buf(8);
  StringPiece dst(buf.data(), 8);
  int consumed, filled, changed;
  EXPECT_EQ(kExitDone, UTF8GenericReplaceTwoByte(st, "x\xC5\xBF", dst, true,
                                                 &consumed, &filled, &changed,
                                                 &map));
  map.FlushAll();
  EXPECT_EQ("{Offsetmap: 3 bytes =02 -01 =01 }", map.DebugString());
  StringPiece tiny(buf.data(), 1);
  EXPECT_EQ(kExitOutputFull,
            UTF8GenericReplaceTwoByte(st, "ab", tiny, &consumed, &filled, &changed));
}

// ---------------------------------------------------------------------------
// Property walks.

struct PropertyCase {
  std::string in;  // the character (may be followed by other bytes)
  int value;       // final entry
  int taken;       // bytes the counted form takes
};

// Former faults among these: a walk used an exit entry (242 at a surrogate,
// 240 at a stray or misplaced byte) as a state number and read far outside
// the table.
const PropertyCase kHasCases[] = {
    {"x", 5, 1},
    {"a", 0, 1},
    {"\xCE\x91", 1, 2},
    {"\xCE\xA2", 0, 2},
    {"\xCE\xA9", 1, 2},
    {"\xD0\xAF", 2, 2},
    {"\xE2\x84\xA6", 3, 3},
    {"\xE2\x82\xAC", 0, 3},
    {"\xF0\x9D\x9A\xA8", 4, 4},
    {"\xF0\x9D\x9A\xA9", 0, 4},
    {"\xF0\x9F\x98\x80", 0, 4},
    {"\xED\xA0\x80", 0, 3},        // surrogate: 242 before the last byte
    {"\xED\x9F\xBF", 0, 3},
    {"\x80\x80\x80\x80", 0, 1},    // stray continuation byte, walked as four
    {"\xBF" "xyz", 0, 1},
    {"\xF5\x80\x80\x80", 0, 4},
    {"\xF8\x88\x80\x80", 0, 1},
    {"\xFF\xFF\xFF\xFF", 0, 1},
    {"\xC0\x80", 0, 2},
    {"\xCE" "A", 0, 2},            // not a continuation byte
    {"\xE2\x84" "x", 0, 3},
    {"\xE2\xC3\xA9", 0, 3},
    {std::string("\xF0\x9D\x9A\0", 4), 0, 4},
};

TEST(UTF8PropertyTest, OneByteMachines) {
  for (bool big : {false, true}) {
    const UTF8StateMachineObj* st = HasMachine(big);
    for (const PropertyCase& c : kHasCases) {
      const std::string nul_terminated = c.in + std::string(1, '\0');
      const bool has = big ? UTF8HasGenericPropertyBigOneByte(*st, nul_terminated.c_str())
                           : UTF8HasGenericProperty(*st, nul_terminated.c_str());
      EXPECT_EQ(c.value != 0, has) << HexBytes(c.in) << " big " << big;
      const unsigned char* p = reinterpret_cast<const unsigned char*>(c.in.data());
      int len = static_cast<int>(c.in.size());
      const int value = big ? UTF8GenericPropertyBigOneByte(st, &p, &len)
                            : UTF8GenericProperty(st, &p, &len);
      EXPECT_EQ(c.value, value) << HexBytes(c.in) << " big " << big;
      EXPECT_EQ(c.taken, static_cast<int>(c.in.size()) - len) << HexBytes(c.in);
      EXPECT_EQ(reinterpret_cast<const unsigned char*>(c.in.data()) + c.taken, p);
    }
  }
}

TEST(UTF8PropertyTest, CountedFormStopsAtTheEnd) {
  const UTF8StateMachineObj* st = HasMachine(false);
  const std::string s = "\xE2\x84\xA6";
  for (int n = 1; n < 3; ++n) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(s.data());
    int len = n;
    EXPECT_EQ(0, UTF8GenericProperty(st, &p, &len));
    EXPECT_EQ(n - 1, len);  // one byte taken
  }
  const unsigned char* p = reinterpret_cast<const unsigned char*>(s.data());
  int len = 0;
  EXPECT_EQ(0, UTF8GenericProperty(st, &p, &len));
  EXPECT_EQ(0, len);
  EXPECT_EQ(reinterpret_cast<const unsigned char*>(s.data()), p);
}

// Every character of one to three bytes, and the four-byte ones of the
// planes the machine knows, against the member list.
TEST(UTF8PropertyTest, EveryCharacterAgainstReference) {
  auto ref_value = [](int cp) {
    if (cp == 'x') return 5;
    if (cp >= 0x391 && cp <= 0x3A9 && cp != 0x3A2) return 1;
    if (cp >= 0x410 && cp <= 0x42F) return 2;
    if (cp == 0x2126) return 3;
    if (cp == 0x1D6A8) return 4;
    return 0;
  };
  for (bool big : {false, true}) {
    const UTF8StateMachineObj* st = HasMachine(big);
    for (int cp = 0; cp < 0x20000; cp += (cp < 0x10000 ? 1 : 7)) {
      if (cp >= 0xD800 && cp < 0xE000) continue;
      const std::string s = EncodeUtf8(cp);
      const unsigned char* p = reinterpret_cast<const unsigned char*>(s.data());
      int len = static_cast<int>(s.size());
      const int value = big ? UTF8GenericPropertyBigOneByte(st, &p, &len)
                            : UTF8GenericProperty(st, &p, &len);
      if (value != ref_value(cp)) {
        ADD_FAILURE() << std::hex << cp << " big " << big << ": " << value;
        return;
      }
      ASSERT_EQ(0, len);
    }
  }
}

TEST(UTF8PropertyTest, TwoByteMachine) {
  const UTF8StateMachineObj_2* st = ScriptLikeMachine();
  const PropertyCase cases[] = {
      {"A", 1, 1},
      {"5", 0, 1},
      {"\xCC\x81", 40, 2},
      {"\xCE\xB1", 2, 2},
      {"\xE0\xA4\x95", 9, 3},
      {"\xE0\xA6\x95", 0, 3},
      {"\xE3\x81\x82", 32, 3},
      {"\xE3\x82\xA2", 33, 3},
      {"\xE3\x83\xBC", 0, 3},
      {"\xF0\x90\x8C\xB0", 38, 4},
      {"\xF0\x90\x8D\x8A", 38, 4},
      {"\xF0\x90\x8D\x8B", 0, 4},
      {"\xED\xA0\x80", 0, 3},        // 0x8002 before the last byte
      {"\xE0\x80\x80", 0, 3},        // 0x8000 before the last byte
      {"\x80\x80\x80\x80", 0, 1},
      {"\xE0\xA4" "A", 0, 3},
      {"\xF4\x90\x80\x80", 0, 4},
  };
  for (const PropertyCase& c : cases) {
    const std::string nul_terminated = c.in + std::string(1, '\0');
    EXPECT_EQ(c.value != 0, UTF8HasGenericPropertyTwoByte(*st, nul_terminated.c_str()))
        << HexBytes(c.in);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(c.in.data());
    int len = static_cast<int>(c.in.size());
    EXPECT_EQ(c.value, UTF8GenericPropertyTwoByte(st, &p, &len))
        << HexBytes(c.in);
    EXPECT_EQ(c.taken, static_cast<int>(c.in.size()) - len) << HexBytes(c.in);
  }
}

// ---------------------------------------------------------------------------
// Bad bytes next to an inaccessible page: nothing reads or writes outside
// its buffers, past their end or before their start.

// Runs every scanner, replacer, helper and property walk over the len bytes
// at in, with output buffers of exactly len bytes at out (in_nul: the same
// bytes and a NUL, for the uncounted walks).
void RunEverythingOn(const char* in, int len, char* out, const char* in_nul) {
  const UTF8StateMachineObj* scanners[] = {
      ScanMachine(false), ScanMachine(true), LowerLikeMachine(6),
      LowerLikeMachine(8), StartBlockExitMachine(6)};
  const UTF8StateMachineObj* replacers[] = {
      LowerLikeMachine(6), LowerLikeMachine(8), StartBlockExitMachine(6),
      StartBlockExitMachine(8)};
  const StringPiece src(in, len);
  int consumed, filled, changed;
  for (const UTF8StateMachineObj* st : scanners) {
    UTF8GenericScan(st, src, &consumed);
    ASSERT_LE(consumed, len);
  }
  UTF8GenericScanFastAscii(ScanMachine(false), src, &consumed);
  for (const UTF8StateMachineObj* st : replacers) {
    StringPiece dst(out, len);
    UTF8GenericReplace(st, src, dst, &consumed, &filled, &changed);
    ASSERT_LE(filled, len);
    UTF8ReplaceWithASCIIPrefix(st, src, dst, &consumed, &filled, &changed,
                               nullptr);
    ASSERT_LE(filled, len);
  }
  StringPiece dst(out, len);
  UTF8GenericReplaceTwoByte(TwoByteUpperMachine(), src, dst, &consumed,
                            &filled, &changed);
  LowerASCIIPrefix(src, dst, &consumed, &filled, &changed);
  UTF8CoerceToValidWithMachine(ScanMachine(false), src, out, '?');
  StringPiece trimmed = src;
  UTF8TrimToChars(&trimmed);
  IsValidLatin1(src);
  for (int kind = 0; kind < 3; ++kind) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(in);
    int left = len;
    while (left > 0) {
      if (kind == 0) {
        UTF8GenericProperty(HasMachine(false), &p, &left);
      } else if (kind == 1) {
        UTF8GenericPropertyBigOneByte(HasMachine(true), &p, &left);
      } else {
        UTF8GenericPropertyTwoByte(ScriptLikeMachine(), &p, &left);
      }
    }
  }
  UTF8HasGenericProperty(*HasMachine(false), in_nul);
  UTF8HasGenericPropertyBigOneByte(*HasMachine(true), in_nul);
  UTF8HasGenericPropertyTwoByte(*ScriptLikeMachine(), in_nul);
}

TEST(GuardedInputTest, NoFunctionReadsOrWritesOutsideItsBuffers) {
  static const unsigned char kBytes[] = {
      0x00, 0x41, 0x61, 0x7F, 0x80, 0x84, 0x9E, 0x9F, 0xA0, 0xBE, 0xBF, 0xC0,
      0xC3, 0xC8, 0xCE, 0xDF, 0xE0, 0xE2, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF};
  const int n = sizeof(kBytes);
  testing_support::GuardedPages in_pages, nul_pages, out_pages;
  testing_support::LogCapture quiet;  // the 253 machine logs
  std::string s;
  for (int len = 0; len <= 4; ++len) {
    int total = 1;
    for (int i = 0; i < len; ++i) total *= n;
    const std::string room(len, '#');
    for (int k = 0; k < total; k += (len == 4 ? 7 * kSlowFactor : 1)) {
      s.clear();
      for (int i = 0, v = k; i < len; ++i, v /= n) {
        s.push_back(static_cast<char>(kBytes[v % n]));
      }
      const std::string with_nul = s + std::string(1, '\0');
      // Input and output ending at an inaccessible page, then starting right
      // after one.
      RunEverythingOn(in_pages.EndingAtGuard(s), len,
                      out_pages.EndingAtGuard(room),
                      nul_pages.EndingAtGuard(with_nul));
      RunEverythingOn(in_pages.StartingAtGuard(s), len,
                      out_pages.StartingAtGuard(room),
                      nul_pages.StartingAtGuard(with_nul));
      if (HasFatalFailure()) return;
    }
  }
}

}  // namespace
