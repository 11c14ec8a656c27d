// Tests of UniLib: validity, coercion, case mapping with buffer growth, the
// fullwidth conversions, escaping and the log lines of bad input.

#include "util/utf8/internal/unilib.h"

#include <stdlib.h>

#include <algorithm>
#include <functional>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "strings/escaping.h"
#include "strings/utf8_codec.h"
#include "testing/log_capture.h"
#include "util/utf8/internal/offset_map.h"
#include "util/utf8/internal/utf8_state_table.h"
#include "util/utf8/internal/utf8_tables.h"

// Counts heap allocations, so that a test can show a call makes none.
namespace {
// Checks UniLib mostly through tables of inputs and expected results, run through the string and
// buffer forms alike. Random text is compared with a reference that maps one character at a time
// through the same state machines. Tests of bad input capture the log and match both the message
// and the source line it came from. The counter here is shared by the whole binary: the replaced
// allocation operators raise it, and a test takes differences between two readings, so its
// absolute value means nothing.
int g_allocations = 0;
}  // namespace

// Asks malloc for at least 1 byte because malloc(0) may return null, which would be taken for
// exhaustion. Failure must throw, since callers of this form do not test for null.
void* operator new(size_t n) {
  ++g_allocations;
  void* p = malloc(n == 0 ? 1 : n);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}
void* operator new[](size_t n) {
  ++g_allocations;
  void* p = malloc(n == 0 ? 1 : n);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}
// Memory from the operators above comes from malloc, so each form of delete has to end in free.
// The sized forms ignore the size, and free accepts null.
void operator delete(void* p) noexcept { free(p); }
void operator delete[](void* p) noexcept { free(p); }
void operator delete(void* p, size_t) noexcept { free(p); }
void operator delete[](void* p, size_t) noexcept { free(p); }

namespace {

using testing_support::LogCapture;

// Stops at the first NUL; text with a NUL inside needs the overload that takes a length.
std::string S(const char* s) { return std::string(s); }
// Keeps embedded NULs: S("a\0b", 3) has 3 bytes, where the form above would give 1.
std::string S(const char* s, size_t n) { return std::string(s, n); }

// A log line of UniLib at the given severity and line.
std::string Where(const char* severity, int line) {
  return std::string(":") + severity + ":./util/utf8/internal/unilib.cc(" +
         std::to_string(line) + ")] ";
}

// The mapping of one character at a time through machine st with ample room.
std::string MapEachCharacter(const UTF8StateMachineObj* st, const std::string& s) {
  // Serves as the reference for whole-string mapping: feeding the machine one character per call
  // leaves no neighbouring text that could influence the result. It expects valid input.
  std::string out;
  size_t pos = 0;
  while (pos < s.size()) {
    // Starts at 1 so that pos advances even when the byte at pos is itself a trail byte; the loop
    // then takes in the rest of the character.
    size_t len = 1;
    while (pos + len < s.size() && UniLib::IsTrailByte(s[pos + len])) ++len;
    char buf[64];
    StringPiece src(s.data() + pos, static_cast<int>(len));
    StringPiece dst(buf, sizeof(buf));
    int consumed, filled, changed;
    // The exit code is not examined: a valid character has at most 4 bytes, and 64 bytes of output
    // leave ample room for its mapping.
    UTF8GenericReplace(st, src, dst, &consumed, &filled, &changed);
    out.append(buf, filled);
    pos += len;
  }
  return out;
}

// Random valid text: ASCII runs, letters with case mappings that grow and
// shrink, fullwidth and katakana forms, and arbitrary scalar values.
std::string RandomText(std::mt19937* rng, int parts) {
  // Among these, U+023A grows from 2 to 3 bytes in lower case, U+0130 shrinks from 2 bytes to 1,
  // and U+00DF folds to two letters.
  static const int kSamples[] = {0xC0,   0xDF,   0x130,  0x23A,  0x23E,  0x250,  0x3A3,
                                 0x390,  0x1E9E, 0x2126, 0x212A, 0xFB03, 0x1F80, 0x10400,
                                 0xFF21, 0xFF41, 0xFF10, 0xFF02, 0xFF06, 0x3000, 0xFFE6,
                                 0x30AC, 0x30D1, 0x3001, 0xFF76, 0xFF9E, 0x4E00, 0x1F600};
  std::string s;
  for (int i = 0; i < parts; ++i) {
    // Values 2 and 3 both reach the default branch, so about half the parts are arbitrary scalar
    // values and a quarter each are ASCII runs and samples.
    switch ((*rng)() % 4) {
      case 0:
        // One character repeated 1 to 9 times; 0x20 plus 0..94 covers 0x20..0x7E.
        s += std::string(1 + (*rng)() % 9, static_cast<char>(0x20 + (*rng)() % 95));
        break;
      case 1: {
        int c = kSamples[(*rng)() % (sizeof(kSamples) / sizeof(kSamples[0]))];
        char buf[4];
        // runetochar writes no terminator and returns the number of bytes, at most 4, so the
        // append needs that length.
        s.append(buf, runetochar(buf, &c));
        break;
      }
      default: {
        int c = (*rng)() % 0x110000;
        // Surrogates have no valid UTF-8 form. Replacing them keeps the text structurally valid,
        // as the comparison with the per-character reference requires. NUL and noncharacters may
        // still occur.
        if (c >= 0xD800 && c < 0xE000) c = 'x';
        char buf[4];
        s.append(buf, runetochar(buf, &c));
        break;
      }
    }
  }
  return s;
}

// ---------------------------------------------------------------------------
// Validity.

TEST(UniLibTest, Validity) {
  // Where a text is valid its span equals its size; otherwise the span is the offset of the first
  // bad character. "ab" followed by two bytes of a three-byte character gives 2, not 4. Literals
  // are split before a letter such as 'b' because a hex escape would otherwise absorb it as
  // another digit.
  const struct {
    std::string s;
    bool structural;
    int structural_span;
    bool interchange;
    int interchange_span;
  } kCases[] = {
      {"", true, 0, true, 0},
      {"abc", true, 3, true, 3},
      {S("a\0b", 3), true, 3, false, 1},
      {"\xC3\xA9t\xC3\xA9", true, 5, true, 5},
      {"ab\xE2\x82", false, 2, false, 2},
      {"ab\xED\xA0\x80", false, 2, false, 2},  // surrogate
      {"a\xEF\xBF\xBE" "b", true, 5, false, 1},  // U+FFFE
      {"\t\n\x0C\r x", true, 6, true, 6},
      {"x\x0B", true, 2, false, 1},
      {"\xC2\x85", true, 2, false, 0},  // U+0085
      {"abcdefghijklmnopqrst\x7F", true, 21, false, 20},
      {"\xF4\x8F\xBF\xBD", true, 4, true, 4},  // U+10FFFD
      {"\xF4\x8F\xBF\xBF", true, 4, false, 0},  // U+10FFFF
      {"\xF4\x90\x80\x80", false, 0, false, 0},
  };
  for (const auto& t : kCases) {
    const int n = static_cast<int>(t.s.size());
    EXPECT_EQ(t.structural, UniLib::IsStructurallyValid(t.s.data(), n)) << t.s;
    EXPECT_EQ(t.structural, UniLib::IsStructurallyValid(StringPiece(t.s))) << t.s;
    EXPECT_EQ(t.structural_span, UniLib::SpanStructurallyValid(t.s)) << t.s;
    EXPECT_EQ(t.interchange, UniLib::IsInterchangeValid(t.s.data(), n)) << t.s;
    EXPECT_EQ(t.interchange, UniLib::IsInterchangeValid(StringPiece(t.s))) << t.s;
    EXPECT_EQ(t.interchange_span, UniLib::SpanInterchangeValid(t.s)) << t.s;
  }
  // A negative length reads as empty text, which is valid and has span 0 whatever the pointer
  // refers to.
  EXPECT_TRUE(UniLib::IsStructurallyValid("abc", -1));
  EXPECT_EQ(0, UniLib::SpanInterchangeValid("abc", -5));
}

TEST(UniLibTest, InterchangeValidCodePoint) {
  // Values sit on both sides of the limits: 0xD7FF and 0xD800, 0xDFFF and 0xE000, 0xFDCF and
  // 0xFDD0, 0x10FFFF and 0x110000. The last row is the smallest int, written as a subtraction
  // because its magnitude does not fit in an int.
  const struct {
    int c;
    bool valid;
  } kCases[] = {
      {'a', true},     {0, false},        {0x09, true},      {0x7F, false},
      {0xA0, true},    {0xD7FF, true},    {0xD800, false},   {0xDFFF, false},
      {0xE000, true},  {0xFDCF, true},    {0xFDD0, false},   {0xFFFD, true},
      {0xFFFE, false}, {0x1FFFE, false},  {0x10FFFD, true},  {0x10FFFF, false},
      {0x110000, false}, {-1, false},     {-0x7FFFFFFF - 1, false},
  };
  for (const auto& t : kCases) {
    EXPECT_EQ(t.valid, UniLib::IsInterchangeValid(t.c)) << std::hex << t.c;
  }
}

TEST(UniLibTest, SevenBitAsciiMatchesByteByByte) {
  // Every byte at every offset of a run long enough for the 8-byte skip.
  for (int b = 0; b < 256; ++b) {
    const bool valid = b == 0x09 || b == 0x0A || b == 0x0C || b == 0x0D ||
                       (b >= 0x20 && b <= 0x7E);
    for (int at = 0; at < 20; ++at) {
      // The filler '~' is 0x7E, the highest byte that passes, so a span shorter than 24 can only
      // be due to the byte placed at this offset.
      std::string s(24, '~');
      s[at] = static_cast<char>(b);
      // A rejected byte must end the span exactly where it stands, even in the middle of an 8-byte
      // group: 0x7F at offset 9 gives 9, not 8.
      EXPECT_EQ(valid ? 24 : at, UniLib::SpanInterchangeValid7BitAscii(s)) << b << " " << at;
      EXPECT_EQ(valid, UniLib::IsInterchangeValid7BitAscii(s));
    }
  }
  EXPECT_TRUE(UniLib::IsInterchangeValid7BitAscii(""));
  // The space would pass if read; the length 0 alone makes the span 0.
  EXPECT_EQ(0, UniLib::SpanInterchangeValid7BitAscii(" ", 0));
}

// Calls made while this binary's globals are initialized, in whatever order
// relative to the library's own globals: the byte tables behind them must be
// ready before any code runs.
const bool kLatin1DuringStaticInit = UniLib::IsValidLatin1("a\tb\xE9", 4);
// The byte 0x01 at offset 3 is rejected, so the expected span is 3.
const int kSevenBitSpanDuringStaticInit =
    UniLib::SpanInterchangeValid7BitAscii("abc\x01", 4);

TEST(UniLibTest, ByteTablesWorkDuringStaticInitialization) {
  // Compares results stored before main began. Calling the functions here instead would show only
  // that the tables are ready by the time tests run.
  EXPECT_TRUE(kLatin1DuringStaticInit);
  EXPECT_EQ(3, kSevenBitSpanDuringStaticInit);
}

TEST(UniLibTest, Latin1) {
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    const bool valid = b == 0x09 || b == 0x0A || b == 0x0C || b == 0x0D ||
                       (b >= 0x20 && b <= 0x7E) || b >= 0xA0;
    // A lone byte is passed with length 1 and no terminator, so the function must keep to the
    // length. The rejected range 0x80..0x9F lies between the two accepted blocks.
    EXPECT_EQ(valid, UniLib::IsValidLatin1(&c, 1)) << b;
  }
  EXPECT_TRUE(UniLib::IsValidLatin1(""));
  EXPECT_FALSE(UniLib::IsValidLatin1(S("ab\x85")));
}

TEST(UniLibTest, CodepointsAndCharacterLengths) {
  EXPECT_TRUE(UniLib::IsUTF8ValidCodepoint("a"));
  EXPECT_TRUE(UniLib::IsUTF8ValidCodepoint(""));  // NUL is U+0000
  EXPECT_TRUE(UniLib::IsUTF8ValidCodepoint("\xEF\xBF\xBD"));   // genuine U+FFFD
  // chartorune reports a malformed byte as U+FFFD too, so the decoded value alone cannot separate
  // this case from the genuine one above.
  EXPECT_FALSE(UniLib::IsUTF8ValidCodepoint("\xFF"));
  // An overlong two-byte form of NUL: the value would be acceptable, but the encoding is not the
  // shortest.
  EXPECT_FALSE(UniLib::IsUTF8ValidCodepoint("\xC0\x80"));
  EXPECT_FALSE(UniLib::IsUTF8ValidCodepoint("\xED\xA0\x80"));  // surrogate
  EXPECT_TRUE(UniLib::IsUTF8ValidCodepoint("\xF4\x8F\xBF\xBF"));
  EXPECT_FALSE(UniLib::IsUTF8ValidCodepoint("\xE2\x82"));      // cut by the NUL

  // The length is cut back only when the last character is incomplete. In the first row the lead
  // byte at offset 2 announces 3 bytes and 2 are present, so the answer is 2. Two trail bytes with
  // no lead byte give 0.
  const struct {
    const char* s;
    int len;
    int want;
  } kLengths[] = {
      {"ab\xE2\x82", 4, 2},     {"ab\xE2\x82\xAC", 5, 5}, {"abc", 3, 3},
      {"abc", 0, 0},            {"abc", -1, 0},           {"\x80\x80", 2, 0},
      {"\xC3\xA9", 1, 0},       {"\xC3\xA9", 2, 2},       {"a\xF0\x9F\x98", 4, 1},
  };
  for (const auto& t : kLengths) {
    EXPECT_EQ(t.want, UniLib::CompleteCharLength(t.s, t.len)) << t.s << " " << t.len;
  }

  EXPECT_TRUE(UniLib::UTF8CharEqual("\xC3\xA9x", "\xC3\xA9y"));
  EXPECT_FALSE(UniLib::UTF8CharEqual("\xC3\xA9", "\xC3\xA8"));
  EXPECT_TRUE(UniLib::UTF8CharEqual("", ""));
  // A NUL ends the comparison: the byte after it is never read.
  const char a[] = {'\xE2', '\0', 'x'};
  // The lead byte 0xE2 announces three bytes, but the shared NUL at offset 1 ends the comparison
  // before 'x' and 'y' can differ.
  const char b[] = {'\xE2', '\0', 'y'};
  EXPECT_TRUE(UniLib::UTF8CharEqual(a, b));
  // The third byte of the first string meets the terminator of the second, which counts as a
  // difference.
  EXPECT_FALSE(UniLib::UTF8CharEqual("\xE2\x82\xAC", "\xE2\x82"));
}

// ---------------------------------------------------------------------------
// Coercion.

TEST(UniLibTest, Coercion) {
  const struct {
    std::string in;
    std::string structural;
    std::string interchange;
  } kCases[] = {
      {"abc", "abc", "abc"},
      {"\xE2\x82", "??", "??"},
      {"\xE2\x82" "A", "??A", "??A"},
      {"a\xEF\xBF\xBE" "b", "a\xEF\xBF\xBE" "b", "a???b"},
      {S("\x01\xC2\x85x", 4), S("\x01\xC2\x85x", 4), "???x"},
      {"\xC0\x80\xFF", "???", "???"},
      {"\xF0\x9F\x98\x80\xED\xA0\x80", "\xF0\x9F\x98\x80???", "\xF0\x9F\x98\x80???"},
  };
  for (const auto& t : kCases) {
    const int n = static_cast<int>(t.in.size());
    EXPECT_EQ(t.structural, UniLib::CoerceToStructurallyValid(t.in.data(), n, '?'));
    EXPECT_EQ(t.interchange, UniLib::CoerceToInterchangeValid(StringPiece(t.in), '?'));
    EXPECT_EQ(t.interchange, UniLib::CoerceToInterchangeValid(t.in.data(), n, '?'));
    // The '#' filler would show up in the comparison if a byte were left unwritten. The
    // destination has exactly the source's size, the smallest the precondition allows.
    std::string buf(n, '#');
    EXPECT_EQ(n, UniLib::CoerceToStructurallyValid(t.in.data(), n, '?', &buf[0], n));
    EXPECT_EQ(t.structural, buf);
    EXPECT_EQ(n, UniLib::CoerceToInterchangeValid(t.in.data(), n, '?', &buf[0], n));
    EXPECT_EQ(t.interchange, buf);
    // Repeats the coercion with source and destination in the same string, which must give the
    // same text as the copying forms.
    std::string in_place = t.in;
    UniLib::CoerceToStructurallyValid(&in_place, '?');
    EXPECT_EQ(t.structural, in_place);
    in_place = t.in;
    UniLib::CoerceToInterchangeValid(&in_place, '?');
    EXPECT_EQ(t.interchange, in_place);
  }
  // The calls have no result to check: the test passes if a null string is left alone without
  // being dereferenced.
  UniLib::CoerceToStructurallyValid(static_cast<std::string*>(nullptr), '?');
  UniLib::CoerceToInterchangeValid(static_cast<std::string*>(nullptr), '?');
}

TEST(UniLibTest, CoercionPreconditionsAreLogged) {
  LogCapture log;
  std::string dst = "##";
  // Too small a destination: logged, nothing written.
  EXPECT_EQ(0, UniLib::CoerceToStructurallyValid("abc", 3, '?', &dst[0], 2));
  // The filler is intact, so the refusal came before any byte was copied, not after a partial
  // write.
  EXPECT_EQ("##", dst);
  EXPECT_TRUE(log.Contains(Where("FATAL", 150) +
                           "Check failed: dst_bytes >= src_bytes (2 vs. 3)"))
      << log.AllText();
  EXPECT_EQ(0, UniLib::CoerceToInterchangeValid("abc", 3, '?', &dst[0], 2));
  EXPECT_TRUE(log.Contains(Where("FATAL", 231) +
                           "Check failed: dst_bytes >= src_bytes (2 vs. 3)"));
  EXPECT_EQ("##", dst);
  // A replacement character outside 0x20..0x7E is logged and used.
  log.Clear();
  // Coercion continues after the failed check, so the unusual character really lands in the
  // result.
  EXPECT_EQ("a\x01", UniLib::CoerceToStructurallyValid("a\xFF", 2, '\x01'));
  EXPECT_TRUE(log.Contains(Where("FATAL", 151) +
                           "Check failed: replace_char >= 0x20 && replace_char <= 0x7E. "));
  // Only the character check may have been logged; the string form supplies a destination large
  // enough for the size check.
  EXPECT_EQ(1u, log.entries().size());
  std::string buf(2, '\0');
  UniLib::CoerceToInterchangeValid("a\x01", 2, '\x7F', &buf[0], 2);
  EXPECT_EQ("a\x7F", buf);
  EXPECT_TRUE(log.Contains(Where("FATAL", 232) + "Check failed: replace_char"));
  log.Clear();
  // The string form reports from its own line, 260, rather than the buffer form's 232, and the
  // single entry shows that the same character is not reported twice.
  EXPECT_EQ("\x7F" "b", UniLib::CoerceToInterchangeValid(StringPiece("\x01" "b"), '\x7F'));
  EXPECT_TRUE(log.Contains(Where("FATAL", 260) + "Check failed: replace_char"));
  EXPECT_EQ(1u, log.entries().size());
}

// ---------------------------------------------------------------------------
// Case mapping.

TEST(UniLibTest, CaseMappingStrings) {
  LogCapture log;
  EXPECT_EQ("\xC3\xA0" "b", UniLib::ToLower(S("\xC3\x80" "B")));
  // U+00DF has no simple one-to-one upper case, so it stays as it is; the full folding below
  // expands it.
  EXPECT_EQ("\xC3\x9F", UniLib::ToUpper(S("\xC3\x9F")));
  EXPECT_EQ("ss", UniLib::ToFolded(S("\xC3\x9F")));
  // The result is shorter than the input, 2 bytes to 1, so the output length cannot be taken from
  // the input's.
  EXPECT_EQ("i", UniLib::ToLower(S("\xC4\xB0")));
  EXPECT_EQ("HELLO, W\xC3\x96RLD", UniLib::ToUpper(S("hello, w\xC3\xB6rld")));
  EXPECT_EQ("", UniLib::ToLower(""));
  EXPECT_EQ("", UniLib::ToUpper("x", -3));
  // Four characters of 3 bytes each. The halfwidth katakana stays because the flag is false.
  EXPECT_EQ("ab1\xEF\xBD\xB6", UniLib::ToLowerHack("\xEF\xBC\xA1\xEF\xBD\x82\xEF\xBC\x91"
                                                   "\xEF\xBD\xB6", 12, false));
  // With the flag set, the halfwidth letter and the voiced mark after it combine into one
  // fullwidth character, so 6 bytes of input become 3.
  EXPECT_EQ("ab1\xE3\x82\xAC", UniLib::ToLowerHack("\xEF\xBC\xA1\xEF\xBD\x82\xEF\xBC\x91"
                                                   "\xEF\xBD\xB6\xEF\xBE\x9E", 15, true));
  EXPECT_TRUE(log.entries().empty()) << log.AllText();

  // 300 bytes: one round in a heap buffer.
  EXPECT_EQ(std::string(300, 'A'), UniLib::ToUpper(std::string(300, 'a')));
  // 40 times U+023A (2 bytes) lower-cases to 40 times U+2C65 (3 bytes): more
  // than the first buffer of 80 + 32 bytes.
  std::string s, want;
  // Gives 80 bytes of input and 120 of output. The first buffer of 112 cannot hold that, so the
  // mapping has to continue in a larger one without losing or repeating a character.
  for (int i = 0; i < 40; ++i) {
    s += "\xC8\xBA";
    want += "\xE2\xB1\xA5";
  }
  EXPECT_EQ(want, UniLib::ToLower(s));
  // Folding grows as well: 64 times U+00DF to 128 bytes "ss".
  std::string sharp_s;
  for (int i = 0; i < 64; ++i) sharp_s += "\xC3\x9F";
  EXPECT_EQ(std::string(128, 's'), UniLib::ToFolded(sharp_s));
}

TEST(UniLibTest, CaseMappingOfRandomTextMatchesEachCharacter) {
  // The fixed seed makes the generator yield the same number sequence on each run, which helps to
  // repeat a failure.
  std::mt19937 rng(7);
  for (int i = 0; i < 300; ++i) {
    // The first 250 texts have 1 to 20 parts, the last 50 up to 200, so both short and long inputs
    // are covered.
    const std::string s = RandomText(&rng, 1 + rng() % (i < 250 ? 20 : 200));
    EXPECT_EQ(MapEachCharacter(&kToLowerMachine, s), UniLib::ToLower(s));
    EXPECT_EQ(MapEachCharacter(&kToUpperMachine, s), UniLib::ToUpper(s));
    EXPECT_EQ(MapEachCharacter(&kToFoldedMachine, s), UniLib::ToFolded(s));
    // Buffer forms, resumed from bytes_consumed in a small buffer.
    std::string out;
    size_t pos = 0;
    int rounds = 0;
    // The cap on rounds stops the loop if a call reports no progress; the comparison after the
    // loop then fails instead of the test hanging.
    while (pos < s.size() && rounds++ < 1000) {
      char buf[40];
      const int left = static_cast<int>(s.size() - pos);
      // Room for the input and a little growth, so that every round advances.
      const int room = left + 4 + static_cast<int>(rng() % 24);
      std::string big;
      char* dst = buf;
      // Room is 4 to 27 bytes more than the remaining input. Up to 40 bytes the stack buffer
      // serves; beyond that a string supplies the space.
      if (room > static_cast<int>(sizeof(buf))) {
        big.resize(room);
        dst = &big[0];
      }
      int consumed = -1, filled = -1;
      const int code = UniLib::ToLower(s.data() + pos, left, dst, room, &consumed, &filled);
      out.append(dst, filled);
      // The next call starts at the first byte not yet converted. This works only if a stop falls
      // between characters and both counts describe the same point.
      pos += consumed;
      if (code != kExitOutputFull) break;
    }
    EXPECT_EQ(UniLib::ToLower(s), out);
  }
}

TEST(UniLibTest, CaseMappingBuffers) {
  char buf[8];
  int consumed, filled;
  EXPECT_EQ(kExitDone, UniLib::ToUpper("abc", 3, buf, 8, &consumed, &filled));
  EXPECT_EQ("ABC", std::string(buf, filled));
  EXPECT_EQ(kExitDone, UniLib::ToFolded("\xC3\x9F", 2, buf, 8, &consumed, &filled));
  EXPECT_EQ("ss", std::string(buf, filled));
  EXPECT_EQ(kExitDone, UniLib::ToLowerHack("\xEF\xBC\xA1", 3, false, buf, 8, &consumed,
                                           &filled));
  EXPECT_EQ("a", std::string(buf, filled));
  // A destination smaller than the growth: stops with the character whole.
  EXPECT_EQ(kExitOutputFull,
            UniLib::ToLower("\xC8\xBA\xC8\xBA\xC8\xBA", 6, buf, 7, &consumed, &filled));
  // One character is converted, 2 bytes in and 3 out, although 7 bytes could hold two results.
  // Callers must continue from the reported counts, not from their own estimate of what fits.
  EXPECT_EQ(2, consumed);
  EXPECT_EQ(3, filled);

  OffsetMap map;
  EXPECT_EQ(kExitDone,
            UniLib::ToLower("A\xC8\xBA" "B", 4, buf, 8, &consumed, &filled, &map));
  // 4 bytes become 5 because the middle character grows. Only the text is compared here; the
  // contents of the map are not.
  EXPECT_EQ("a\xE2\xB1\xA5" "b", std::string(buf, filled));
}

TEST(UniLibTest, InvalidInputIsLoggedOnceAndMappedAsSpaces) {
  LogCapture log;
  EXPECT_EQ(" ", UniLib::ToLower(S("\xFF")));
  ASSERT_EQ(1u, log.entries().size());
  EXPECT_TRUE(log.Contains(Where("ERROR", 524) + "Invalid UTF-8: \\xff")) << log.AllText();

  const struct {
    std::function<std::string()> call;
    std::string want;
    int line;
  } kStrings[] = {
      {[] { return UniLib::ToUpper(S("a\xC3")); }, "A ", 637},
      {[] { return UniLib::ToFolded(S("\xC3\x9F\x80")); }, "ss ", 451},
      {[] { return UniLib::ToLowerHack("\xE2\x82" "A", 3, true); }, "  a", 583},
      {[] { return UniLib::FullwidthToHalfwidth("\xEF\xBC\xA1\xFF", 4, true); }, "A ", 706},
      {[] { return UniLib::FullwidthAlphanumToHalfwidth("\xFF", 1); }, " ", 706},
      {[] { return UniLib::FullwidthKatakanaToHalfwidth("\xE3\x82\xAC\xC0", 4); },
       "\xEF\xBD\xB6\xEF\xBE\x9E ", 706},
      {[] { return UniLib::UTF8EscapeString(StringPiece("\xC3\xA9\xE9")); }, "\\u00E9 ", 972},
  };
  for (const auto& t : kStrings) {
    // Clearing first makes the entry count below belong to this call alone.
    log.Clear();
    EXPECT_EQ(t.want, t.call());
    // One entry per call, not per bad byte: the truncated two-byte sequence before 'A' yields two
    // spaces but a single line.
    EXPECT_EQ(1u, log.entries().size()) << log.AllText();
    EXPECT_TRUE(log.Contains(Where("ERROR", t.line) + "Invalid UTF-8: ")) << log.AllText();
  }

  char buf[16];
  int consumed, filled;
  const struct {
    // The lambdas capture buf, consumed and filled by reference, so the loop below reads what the
    // latest call wrote.
    std::function<int()> call;
    std::string want;
    int line;
  } kBuffers[] = {
      {[&] { return UniLib::ToLower("A\xFF", 2, buf, 16, &consumed, &filled); }, "a ", 489},
      {[&] { return UniLib::ToUpper("a\xFF", 2, buf, 16, &consumed, &filled); }, "A ", 619},
      {[&] { return UniLib::ToFolded("A\xFF", 2, buf, 16, &consumed, &filled); }, "a ", 432},
      {[&] { return UniLib::ToLowerHack("A\xFF", 2, true, buf, 16, &consumed, &filled); },
       "a ", 562},
      {[&] {
         return UniLib::FullwidthToHalfwidth("\xFF\xEF\xBC\x82", 4, buf, 16, false, &consumed,
                                             &filled);
       },
       " &quot;", 706},
      {[&] { return UniLib::UTF8EscapeString("\xFF\t", 2, buf, 16, &consumed, &filled); },
       " \\t", 925},
  };
  for (const auto& t : kBuffers) {
    log.Clear();
    // Bad input does not change the exit code; a caller learns of it only from the log.
    EXPECT_EQ(kExitDone, t.call());
    EXPECT_EQ(t.want, std::string(buf, filled));
    EXPECT_EQ(1u, log.entries().size()) << log.AllText();
    EXPECT_TRUE(log.Contains(Where("ERROR", t.line) + "Invalid UTF-8: ")) << log.AllText();
  }
  // Relies on the last row of kBuffers being the escape of "\xFF\t", whose entry is still in the
  // log; a row added after it would break this check. 15 is the length of "Invalid UTF-8: ".
  EXPECT_EQ("Invalid UTF-8: " + strings::CHexEscape("\xFF\t"),
            log.entries().back().text.substr(log.entries().back().text.find("Invalid"),
                                             15 + strings::CHexEscape("\xFF\t").size()));
}

TEST(UniLibTest, ShortCaseMappingsDoNotAllocate) {
  const std::string lower = "hello w\xC3\xB6rld";  // fits the short-string buffer
  const std::string upper = "HELLO W\xC3\x96RLD";
  std::string out;
  // Read after the strings above are built, so their allocations do not count. The comparisons
  // between here and the second reading do, and so must not allocate either.
  const int before = g_allocations;
  out = UniLib::ToUpper(lower);
  EXPECT_EQ(upper, out);
  out = UniLib::ToLower(upper);
  EXPECT_EQ(lower, out);
  EXPECT_EQ(before, g_allocations);
  // A longer result needs only the result's own buffer.
  const std::string long_upper(200, 'A');
  const int before_long = g_allocations;
  out = UniLib::ToLower(long_upper);
  // The single allocation is the 200-byte result, which the assignment takes over by moving; a
  // temporary heap buffer or a copy would raise the count.
  EXPECT_EQ(1, g_allocations - before_long);
}

// ---------------------------------------------------------------------------
// Fullwidth conversions.

TEST(UniLibTest, FullwidthConversions) {
  // Mixes the kinds of character that the three conversions treat differently, so each result
  // below also shows what that conversion must leave untouched.
  const std::string fullwidth =
      "\xEF\xBC\xA1\xEF\xBD\x82\xEF\xBC\x91 \xE3\x80\x80\xEF\xBC\x82\xEF\xBC\x86"
      "\xEF\xBF\xA0\xE3\x82\xAC";  // Ａｂ１ space, ideographic space, ＂＆￠ガ
  const int n = static_cast<int>(fullwidth.size());
  // The ideographic space becomes a second plain space and the cent sign shrinks to U+00A2, while
  // the katakana stays fullwidth.
  EXPECT_EQ("Ab1  \"&\xC2\xA2\xE3\x82\xAC", UniLib::FullwidthToHalfwidth(fullwidth.data(), n, true));
  EXPECT_EQ("Ab1  &quot;&amp;\xC2\xA2\xE3\x82\xAC",
            UniLib::FullwidthToHalfwidth(fullwidth.data(), n, false));
  EXPECT_EQ("Ab1 \xE3\x80\x80\xEF\xBC\x82\xEF\xBC\x86\xEF\xBF\xA0\xE3\x82\xAC",
            UniLib::FullwidthAlphanumToHalfwidth(fullwidth.data(), n));
  EXPECT_EQ("\xEF\xBC\xA1\xEF\xBD\x82\xEF\xBC\x91 \xE3\x80\x80\xEF\xBC\x82\xEF\xBC\x86"
            "\xEF\xBF\xA0\xEF\xBD\xB6\xEF\xBE\x9E",
            UniLib::FullwidthKatakanaToHalfwidth(fullwidth.data(), n));
  EXPECT_EQ("\xEF\xBD\xA4\xEF\xBD\xA1\xEF\xBD\xA2\xEF\xBD\xA3",  // the corner brackets
            UniLib::FullwidthKatakanaToHalfwidth("\xE3\x80\x81\xE3\x80\x82\xE3\x80\x8E"
                                                 "\xE3\x80\x8F", 12));

  // Growth beyond the input's length: markup (3 to 6 bytes) and voiced
  // katakana (3 to 6 bytes) need further rounds.
  std::string quotes, katakana, want_quotes, want_katakana;
  // Both inputs are 150 bytes and both results 300, twice the source, so a buffer sized from the
  // input alone is not enough.
  for (int i = 0; i < 50; ++i) {
    quotes += "\xEF\xBC\x82";
    want_quotes += "&quot;";
    katakana += "\xE3\x83\x91";  // PA
    want_katakana += "\xEF\xBE\x8A\xEF\xBE\x9F";
  }
  EXPECT_EQ(want_quotes, UniLib::FullwidthToHalfwidth(quotes.data(),
                                                      static_cast<int>(quotes.size()), false));
  EXPECT_EQ(want_katakana, UniLib::FullwidthKatakanaToHalfwidth(
                               katakana.data(), static_cast<int>(katakana.size())));
}

TEST(UniLibTest, FullwidthBuffers) {
  char buf[16];
  // Starting at -1 shows that the zeros checked below were stored by the call.
  int consumed = -1, filled = -1;
  // A destination smaller than the source: nothing is written.
  EXPECT_EQ(kExitOutputFull, UniLib::FullwidthAlphanumToHalfwidth("abc\xEF\xBC\xA1", 6, buf,
                                                                  5, &consumed, &filled));
  // The refusal depends on the source size, 6 against 5. The result "abcA" would have needed just
  // 4 bytes.
  EXPECT_EQ(0, consumed);
  EXPECT_EQ(0, filled);
  // Room for the source but not for the growth.
  EXPECT_EQ(kExitOutputFull, UniLib::FullwidthToHalfwidth("ab\xEF\xBC\x82\xEF\xBC\x82", 8,
                                                          buf, 12, false, &consumed, &filled));
  // "ab" and one quote use 5 bytes of input and 8 of output. The second quote needs 6 more and
  // only 4 are left, so it is not started.
  EXPECT_EQ(5, consumed);
  EXPECT_EQ("ab&quot;", std::string(buf, filled));
  // In place.
  std::string s = "x\xEF\xBC\xA1\xEF\xBD\x9A" "y";
  EXPECT_EQ(kExitDone, UniLib::FullwidthAlphanumToHalfwidth(&s[0], 8, &s[0], 8, &consumed,
                                                            &filled));
  // The string keeps its 8 bytes after the conversion; only the first filled bytes are the result.
  EXPECT_EQ("xAzy", s.substr(0, filled));
  std::string k = "\xE3\x82\xAC\xE3\x82\xAC";
  // Resizing comes before the pointers are taken, since it may move the storage. The conversion
  // grows 6 bytes to 12 in place: the first result covers bytes 0 to 5, where the second character
  // still lies, so unread input has to be preserved.
  k.resize(16);
  EXPECT_EQ(kExitDone, UniLib::FullwidthKatakanaToHalfwidth(&k[0], 6, &k[0], 16, &consumed,
                                                            &filled));
  EXPECT_EQ("\xEF\xBD\xB6\xEF\xBE\x9E\xEF\xBD\xB6\xEF\xBE\x9E", k.substr(0, filled));
}

// ---------------------------------------------------------------------------
// Escaping.

TEST(UniLibTest, EscapeString) {
  // Code points up to U+FFFF take four hex digits and larger ones eight. DEL and NUL lie outside
  // 0x20..0x7E and are written as hex. A genuine U+FFFD is escaped like other characters, not
  // turned into a space.
  const struct {
    std::string in;
    std::string out;
  } kCases[] = {
      {"\xC3\xA9", "\\u00E9"},
      {"\xF0\x9F\x98\x80", "\\U0001F600"},
      {"\t", "\\t"},
      {"a\"b'c\\d\n\r", "a\\\"b\\'c\\\\d\\n\\r"},
      {S("\0\x7F", 2), "\\u0000\\u007F"},
      {"\xEF\xBF\xBD", "\\uFFFD"},
      {"", ""},
  };
  for (const auto& t : kCases) {
    EXPECT_EQ(t.out, UniLib::UTF8EscapeString(StringPiece(t.in)));
    EXPECT_EQ(t.out, UniLib::UTF8EscapeString(t.in.data(), static_cast<int>(t.in.size())));
  }
  // The buffer form stops before an escape that does not fit.
  char buf[16];
  int consumed, filled;
  EXPECT_EQ(kExitOutputFull,
            UniLib::UTF8EscapeString("ab\xC3\xA9" "c", 5, buf, 7, &consumed, &filled));
  // The escape of U+00E9 takes 6 bytes, and 2 + 6 exceeds 7, so none of it is written and the
  // character stays unconsumed.
  EXPECT_EQ(2, consumed);
  EXPECT_EQ("ab", std::string(buf, filled));
  EXPECT_EQ(kExitDone, UniLib::UTF8EscapeString("ab\xC3\xA9" "c", 5, buf, 9, &consumed,
                                                &filled));
  // 9 bytes is an exact fit: 2 for "ab", 6 for the escape and 1 for "c". No spare byte is needed,
  // and no terminator is written.
  EXPECT_EQ(5, consumed);
  EXPECT_EQ("ab\\u00E9c", std::string(buf, filled));
}

}  // namespace
