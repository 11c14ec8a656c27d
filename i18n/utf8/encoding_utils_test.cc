// Tests of EncodingUtils and FixUnicodeValue.

#include "i18n/utf8/encoding_utils.h"

#include <limits.h>
#include <string.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "testing/guarded_pages.h"
#include "strings/utf8_codec.h"
#include "testing/log_capture.h"

namespace {

using testing_support::LogCapture;

// Builds the part of a log line that follows the time: Where("FATAL", 45) gives
// ":FATAL:./i18n/utf8/encodingutils.cc(45)] ". The tests match this text exactly, so the path and
// the line numbers passed in are part of what they expect of the log.
std::string Where(const char* severity, int line) {
  return std::string(":") + severity + ":./i18n/utf8/encodingutils.cc(" +
         std::to_string(line) + ")] ";
}

// Quotes the text and escapes unprintable bytes, so that a failing case made of malformed UTF-8
// can still be read in the test output.
std::string Show(const std::string& s) { return testing::PrintToString(s); }

// The call fills buf before the string constructor copies from it, since arguments are evaluated
// first. The explicit length matters for code point 0, which must give one NUL byte and not an
// empty string.
std::string Encode(int c) {
  char buf[UTFmax];
  return std::string(buf, EncodingUtils::EncodeAsUTF8Char(c, buf));
}

// ---------------------------------------------------------------------------
// Length and stepping.

// The NUL-terminated count, the slow obvious way: one step of at most the
// table length, stopping at a NUL.
int ReferenceStrLen(const char* s) {
  int n = 0;
  while (*s != '\0') {
    const int len = kUTF8CharLength[static_cast<unsigned char>(*s)];
    // Walks byte by byte instead of adding len, so a lead byte that promises more than is left
    // stops at the NUL. For "a\xE2" the second round moves one byte, counts it, and the outer loop
    // then ends with n = 2.
    int i = 0;
    while (i < len && s[i] != '\0') ++i;
    s += i;
    ++n;
  }
  return n;
}

// Runs the NUL-terminated form first on hand-picked texts, then on random ones against
// ReferenceStrLen. The guard page makes an overrun visible: a read past the NUL faults, where in
// ordinary memory it could pass unnoticed.
TEST(EncodingUtilsTest, UTF8StrLenOfNulTerminatedText) {
  struct Case {
    std::string text;  // placed right before an unmapped page, NUL included
    int chars;
  } cases[] = {
      {"abc", 3},
      {"a\xE2", 2},  // a truncated last character counts and ends the count
      {"\xE0\xA4\xA8\xE0\xA4\xAE", 2},
      {"", 0},
      {"\xF0\x9F\x98\x80x", 2},
      {"\x80\x80", 2},
      {"\xE2\x41\x42", 1},  // steps without validation
      {"\xC3", 1},
      {"\xF0\x9F", 1},
      {"\xFF\xFF\xFF\xFF\xFF", 2},
  };
  testing_support::GuardedPages buffer;
  for (const Case& c : cases) {
    // c.text does not count a terminator in its size, so one is appended here; it becomes the last
    // readable byte before the guard.
    const char* s = buffer.EndingAtGuard(c.text + std::string(1, '\0'));
    EXPECT_EQ(c.chars, EncodingUtils::UTF8StrLen(s)) << Show(c.text);
  }
  // Against the reference over random bytes (no NUL inside).
  std::mt19937 rng(7);
  // The generator has a fixed seed, so each run tries the same strings and a failure can be
  // repeated.
  for (int round = 0; round < 2000; ++round) {
    std::string s;
    const int n = rng() % 12;
    for (int i = 0; i < n; ++i) {
      const int pick = rng() % 4;
      // About one byte in four is 'a' and the rest lie in 0x80-0xFF. None is 0, so c_str() ends
      // where the string does, and the many lead bytes often promise more than the 0 to 11 bytes
      // can hold.
      s.push_back(static_cast<char>(pick == 0 ? 'a' : 0x80 + rng() % 0x80));
    }
    EXPECT_EQ(ReferenceStrLen(s.c_str()), EncodingUtils::UTF8StrLen(s.c_str()))
        << Show(s);
  }
}

// Holds the two forms side by side because they differ on the same text. The counted form decodes
// and stops at the first failure, while the string form only adds table lengths. Two 3-byte
// characters with len 5 give counted 1, as the second has 2 of its 3 bytes, and stepped 2, as that
// form sees the whole string.
TEST(EncodingUtilsTest, UTF8StrLenCountedAndString) {
  struct Case {
    std::string text;
    int len;
    int counted;   // UTF8StrLen(text, len)
    int stepped;   // UTF8StrLen(std::string(text))
  } cases[] = {
      {"a\xFF" "b", 3, 1, 2},  // the step at FF runs past the end
      {"abc", 2, 2, 3},
      {std::string("a\0b", 3), 3, 1, 3},
      {"a\xE2\x82", 3, 1, 2},
      {"\xEF\xBF\xBD", 3, 1, 1},
      {"\xE0\xA4\xA8\xE0\xA4\xAE", 6, 2, 2},
      {"\xE0\xA4\xA8\xE0\xA4\xAE", 5, 1, 2},
      {"abc", -1, 0, 3},
      {"\xED\xA0\x80", 3, 1, 1},  // charntorune decodes surrogates
      {"ab\xF0", 3, 2, 3},  // the last step would end 3 bytes past the end
      {"", 0, 0, 0},
  };
  testing_support::GuardedPages buffer;
  for (const Case& c : cases) {
    // No NUL is appended this time: the byte after the text is unreadable, so len alone must keep
    // the counted form in bounds.
    const char* s = buffer.EndingAtGuard(c.text);
    EXPECT_EQ(c.counted, EncodingUtils::UTF8StrLen(s, c.len)) << Show(c.text);
    EXPECT_EQ(c.stepped, EncodingUtils::UTF8StrLen(c.text)) << Show(c.text);
  }
}

TEST(EncodingUtilsTest, Stepping) {
  // The literal is split because "\xA9b" would be read as one longer hex escape. Offsets: 'a' at
  // 0, the two-byte character at 1-2, 'b' at 3 and the NUL at 4, where the request for nine steps
  // must stop.
  const char* s = "a\xC3\xA9" "b";
  EXPECT_EQ(s + 1, EncodingUtils::AdvanceOneUTF8Character(s));
  EXPECT_EQ(s + 3, EncodingUtils::AdvanceOneUTF8Character(s + 1));
  EXPECT_EQ(s + 3, EncodingUtils::AdvanceUTF8Characters(s, 2));
  EXPECT_EQ(s, EncodingUtils::AdvanceUTF8Characters(s, 0));
  EXPECT_EQ(s, EncodingUtils::AdvanceUTF8Characters(s, -3));
  EXPECT_EQ(s + 4, EncodingUtils::AdvanceUTF8Characters(s, 9));

  testing_support::GuardedPages buffer;
  // The explicit size keeps the NUL in the string. The table length of E2 is 3, so an unchecked
  // step from cut + 1 would land beyond the guard; the walk has to end on the NUL at cut + 2.
  const char* cut = buffer.EndingAtGuard(std::string("a\xE2\0", 3));
  EXPECT_EQ(cut + 2, EncodingUtils::AdvanceUTF8Characters(cut, 5));

  // t + 4 is one past the last byte. Backing up skips the continuation bytes 95 and A4 and stops
  // on the lead byte E0 at t + 1.
  const char* t = "a\xE0\xA4\x95";
  EXPECT_EQ(t + 1, EncodingUtils::BackUpOneUTF8Character(t, t + 4));
  EXPECT_EQ(t, EncodingUtils::BackUpOneUTF8Character(t, t + 1));
  EXPECT_EQ(t, EncodingUtils::BackUpOneUTF8Character(t, t));
  // With nothing but continuation bytes, no lead byte ends the backward scan, so begin is the only
  // thing that stops it.
  const char* stray = "\x80\x80";
  EXPECT_EQ(stray, EncodingUtils::BackUpOneUTF8Character(stray, stray + 2));
}

TEST(EncodingUtilsTest, Truncation) {
  struct Case {
    std::string text;
    bool truncated;
    int trunc_len;
  } cases[] = {
      {"ab\xE2\x82", true, 2}, {"ab\xE2\x82\xAC", false, 0}, {"", false, 0},
      {"abc", false, 0},       {"\xF0\x9F\x98", true, 3},     {"a\xC3", true, 1},
  };
  for (const Case& c : cases) {
    // Starts at -1 so that the rows expecting 0 also prove that the function writes the length
    // when nothing is cut off.
    int trunc_len = -1;
    EXPECT_EQ(c.truncated,
              EncodingUtils::IsTruncatedUTF8(c.text.data(),
                                             c.text.data() + c.text.size(),
                                             &trunc_len))
        << Show(c.text);
    EXPECT_EQ(c.trunc_len, trunc_len) << Show(c.text);
  }

  // False means that nothing was erased, which includes a text of exactly n characters. "abc" with
  // n = 3 puts the position on the end, not before it, and the empty string with n = 0 does the
  // same. Two 3-byte characters with n = 1 are cut at byte 3.
  struct TruncateCase {
    std::string in;
    int n;
    bool result;
    std::string out;
  } truncates[] = {
      {"a\xC3\xA9" "bc", 2, true, "a\xC3\xA9"},
      {"abc", 3, false, "abc"},
      {"abc", 5, false, "abc"},
      {"abc", 0, true, ""},
      {"", 0, false, ""},
      {"\xE0\xA4\xA8\xE0\xA4\xAE", 2, false, "\xE0\xA4\xA8\xE0\xA4\xAE"},
      {"\xE0\xA4\xA8\xE0\xA4\xAE", 1, true, "\xE0\xA4\xA8"},
  };
  for (const TruncateCase& c : truncates) {
    std::string s = c.in;
    EXPECT_EQ(c.result, EncodingUtils::TruncateUTF8String(&s, c.n))
        << Show(c.in) << " " << c.n;
    EXPECT_EQ(c.out, s) << Show(c.in) << " " << c.n;
  }
}

TEST(EncodingUtilsTest, ClipUTF8String) {
  // The dots take 3 bytes, so the text gets max_len - 3. For 13 that is 10: "hello worl" ends
  // inside a word and falls back to "hello", giving 8 bytes. "helloworldfoo12" has no boundary to
  // fall back to and keeps all 10. In the row with eight 'a's, the next character would end at
  // byte 11, so only 8 bytes stay.
  struct Case {
    std::string in;
    int max_len;
    std::string out;
    int result;
  } cases[] = {
      {"hello world foo", 13, "hello...", 8},
      {"hello world foo", 15, "hello world foo", 15},
      {"hello world foo", 40, "hello world foo", 15},
      {"hello world foo", 3, "", 0},
      {"helloworldfoo12", 13, "helloworld...", 13},
      {"hello", 4, "h...", 4},
      {" hello", 5, "", 0},  // a white-space start leaves nothing
      // A character that would reach past the room stops the walk.
      {"aaaaaaaa\xE0\xA4\x95\xE0\xA4\x95", 13, "aaaaaaaa...", 11},
      // Invalid bytes are made '?' first.
      {"ab\xFF" "cdefghijklmno", 13, "ab?cdefghi...", 13},
      // U+3000 is white space.
      {"abc\xE3\x80\x80" "defghijk", 12, "abc...", 6},
  };
  for (const Case& c : cases) {
    // The char* form edits in place, so it gets a writable copy with its own terminator. Reading
    // the result back up to the first NUL also checks that a new terminator was written.
    std::vector<char> buf(c.in.begin(), c.in.end());
    buf.push_back('\0');
    EXPECT_EQ(c.result, EncodingUtils::ClipUTF8String(buf.data(), c.max_len))
        << Show(c.in) << " " << c.max_len;
    EXPECT_EQ(c.out, std::string(buf.data())) << Show(c.in) << " " << c.max_len;
    // The string form starts from a fresh copy and must agree with the char* form. Comparing whole
    // strings also checks the resize, since leftover bytes after the dots would make them differ.
    std::string s = c.in;
    EXPECT_EQ(c.result, EncodingUtils::ClipUTF8String(&s, c.max_len));
    EXPECT_EQ(c.out, s) << Show(c.in) << " " << c.max_len;
  }
  // max_len <= 0 leaves the text alone and returns 0.
  char text[] = "hello world";
  EXPECT_EQ(0, EncodingUtils::ClipUTF8String(text, 0));
  EXPECT_STREQ("hello world", text);
  EXPECT_EQ(0, EncodingUtils::ClipUTF8String(text, -5));
  EXPECT_STREQ("hello world", text);
}

// ---------------------------------------------------------------------------
// One character.

TEST(EncodingUtilsTest, DecodeOneCharacter) {
  // An invalid start still reports length 1 so that a caller can move on, and only empty input
  // reports 0. EF BF BD is a real U+FFFD and valid, unlike the same value produced by a decoding
  // error. C0 80 is an overlong form of U+0000 and is refused.
  struct Case {
    std::string text;
    bool valid;
    int len;
    int code_point;
  } cases[] = {
      {"a", true, 1, 'a'},
      {"\xC3\xA9z", true, 2, 0xE9},
      {"\xEF\xBF\xBD", true, 3, 0xFFFD},
      {"\xF0\x9F\x98\x80", true, 4, 0x1F600},
      {"\xFF", false, 1, 0},
      {"\xE2\x82", false, 1, 0},
      {"\xC0\x80", false, 1, 0},
      {"", false, 0, 0},
  };
  for (const Case& c : cases) {
    const char* b = c.text.data();
    const char* e = b + c.text.size();
    int len = -1;
    // The -1 shows that the 0 expected for invalid input is really stored by the call.
    int cp = -1;
    EXPECT_EQ(c.valid, EncodingUtils::IsBeginWithUTF8Char(b, e, &len)) << Show(c.text);
    EXPECT_EQ(c.len, len) << Show(c.text);
    EXPECT_EQ(c.valid, EncodingUtils::GetUnicodeForUTF8Char(b, e, &len, &cp));
    EXPECT_EQ(c.len, len) << Show(c.text);
    EXPECT_EQ(c.code_point, cp) << Show(c.text);
  }
  int cp;
  EXPECT_EQ(2, EncodingUtils::DecodeUTF8Char("\xC3\xA9", &cp));
  EXPECT_EQ(0xE9, cp);
  // A character cut off by len gives length 0 here, not the 1 of IsBeginWithUTF8Char, though the
  // code point is still set to U+FFFD. A loop that advances by this result alone would stand
  // still.
  EXPECT_EQ(0, EncodingUtils::DecodeUTF8Char("\xC3\xA9", 1, &cp));
  EXPECT_EQ(0xFFFD, cp);
  EXPECT_EQ(0x915, EncodingUtils::UnicodeFromUTF8Character("\xE0\xA4\x95"));

  unsigned short u = 0;
  EXPECT_EQ(3, EncodingUtils::UTF8CharToUCS2Char("\xE2\x82\xAC", 3, &u));
  EXPECT_EQ(0x20AC, u);
  // U+1F600 is valid but does not fit in 16 bits, so it gives the same 0 as malformed input; the
  // result does not tell the two apart.
  EXPECT_EQ(0, EncodingUtils::UTF8CharToUCS2Char("\xF0\x9F\x98\x80", 4, &u));
  EXPECT_EQ(0, EncodingUtils::UTF8CharToUCS2Char("\xFF", 1, &u));
  EXPECT_EQ(0, EncodingUtils::UTF8CharToUCS2Char("\xE2\x82\xAC", 2, &u));

  // C4 80 is U+0100, the first value past Latin-1. C2 80 and 01 decode well but are controls that
  // are not accepted, while form feed is. Text left over after the character fails as well,
  // because all len bytes must be used.
  struct Latin1Case {
    std::string text;
    bool ok;
    char out;
  } latin1[] = {
      {"\xC3\xA9", true, '\xE9'}, {"a", true, 'a'},        {"\x0C", true, '\x0C'},
      {"\xC2\x80", false, 0},     {"ab", false, 0},         {"\xC4\x80", false, 0},
      {"\x01", false, 0},         {"\xC3\xA9" "x", false, 0}, {"", false, 0},
  };
  for (const Latin1Case& c : latin1) {
    // The failing rows expect out to be 0 still, which checks that a refusal leaves it untouched.
    char out = 0;
    EXPECT_EQ(c.ok, EncodingUtils::UTF8ToLatin1(
                        c.text.data(), static_cast<int>(c.text.size()), &out))
        << Show(c.text);
    EXPECT_EQ(c.out, out) << Show(c.text);
  }
}

TEST(EncodingUtilsTest, EncodeOneCharacter) {
  // The rows take both ends of the surrogate range and the values just outside the code space.
  // 0x10FFFF is a noncharacter but still a scalar value, so it is encoded as it is, where
  // FixUnicodeValue would replace it.
  struct Case {
    int c;
    std::string bytes;
  } cases[] = {
      {'a', "a"},         {0xE9, "\xC3\xA9"},      {0xD800, "\xEF\xBF\xBD"},
      {0xDFFF, "\xEF\xBF\xBD"}, {-1, "\xEF\xBF\xBD"}, {0x110000, "\xEF\xBF\xBD"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"}, {0, std::string(1, '\0')},
  };
  for (const Case& c : cases) EXPECT_EQ(c.bytes, Encode(c.c)) << std::hex << c.c;

  char buf[4];
  EXPECT_EQ(2, EncodingUtils::Latin1CharToUTF8Char('\xE9', buf));
  EXPECT_EQ("\xC3\xA9", std::string(buf, 2));
  // The byte 0x85 is no valid Latin-1 character and becomes U+FFFD, whereas the UCS-2 unit 0x85
  // below maps to U+2026. The two converters must not be exchanged for each other.
  EXPECT_EQ(3, EncodingUtils::Latin1CharToUTF8Char('\x85', buf));
  EXPECT_EQ("\xEF\xBF\xBD", std::string(buf, 3));
  EXPECT_EQ(1, EncodingUtils::Latin1CharToUTF8Char('\x0C', buf));

  // The UCS-2 code units 0x80-0x9F go through Windows-1252 (as Python's
  // cp1252 codec decodes them; its undefined positions stay themselves).
  const int kCp1252[32] = {
      0x20AC, 0x81,   0x201A, 0x192,  0x201E, 0x2026, 0x2020, 0x2021,
      0x2C6,  0x2030, 0x160,  0x2039, 0x152,  0x8D,   0x17D,  0x8F,
      0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
      0x2DC,  0x2122, 0x161,  0x203A, 0x153,  0x9D,   0x17E,  0x178};
  // Tries all 65536 units; u is an int because a 16-bit counter would wrap and never reach the
  // limit. Surrogate units need no special case, since Encode turns the expected value into U+FFFD
  // too. ASSERT stops at the first mismatch instead of printing thousands.
  for (int u = 0; u < 0x10000; ++u) {
    const int expected = (u >= 0x80 && u <= 0x9F) ? kCp1252[u - 0x80] : u;
    const int n = EncodingUtils::UCS2CharToUTF8Char(static_cast<unsigned short>(u), buf);
    ASSERT_EQ(Encode(expected), std::string(buf, n)) << std::hex << u;
  }
  // The loop compares the encoder with itself through Encode, so this pins one three-byte result
  // to literal bytes.
  EXPECT_EQ("\xE2\x82\xAC", Encode(0x20AC));

  EXPECT_EQ("a\xC3\xA9\xEF\xBF\xBD", EncodingUtils::EncodeLatin1AsUTF8("a\xE9\x85", 3));
  EXPECT_EQ("", EncodingUtils::EncodeLatin1AsUTF8(nullptr, 3));
  const int cps[] = {'a', 0x915, 0xD800, 0x1F600};
  EXPECT_EQ("a\xE0\xA4\x95\xEF\xBF\xBD\xF0\x9F\x98\x80",
            EncodingUtils::EncodeAsUTF8(cps, 4));
}

TEST(EncodingUtilsTest, DecodeText) {
  // In "a\xE2\x82" the E2 fails for want of a third byte and advances by one, then 82 fails on its
  // own, so two U+FFFD come out. A real EF BF BD gives just one.
  struct Case {
    std::string text;
    std::vector<int> code_points;
  } cases[] = {
      {"a\xE2\x82", {'a', 0xFFFD, 0xFFFD}},
      {"\xEF\xBF\xBD", {0xFFFD}},
      {"\xC3\xA9z", {0xE9, 'z'}},
      {std::string("a\0b", 3), {'a', 0, 'b'}},
      {"\xFF\x80", {0xFFFD, 0xFFFD}},
      {"", {}},
  };
  for (const Case& c : cases) {
    // The 42 must be gone afterwards, which shows that old contents are cleared and not appended
    // to.
    std::vector<int> out = {42};
    EncodingUtils::DecodeUTF8(c.text.data(), static_cast<int>(c.text.size()), &out);
    EXPECT_EQ(c.code_points, out) << Show(c.text);
  }
  // The function returns a new vector even for null, so the pointer is held in a unique_ptr to be
  // freed.
  std::unique_ptr<std::vector<int>> none(EncodingUtils::UnicodeFromUTF8(nullptr));
  EXPECT_TRUE(none->empty());
  std::unique_ptr<std::vector<int>> some(EncodingUtils::UnicodeFromUTF8("a\xC3\xA9\xFF"));
  EXPECT_EQ((std::vector<int>{'a', 0xE9, 0xFFFD}), *some);
}

TEST(EncodingUtilsTest, FixUnicodeValue) {
  // Rows sit on both sides of each border, such as 0xFDCF and 0xFDD0. 0x81 has no Windows-1252
  // character and becomes a space here, while UCS2CharToUTF8Char keeps it as U+0081.
  struct Case {
    int in;
    int out;
  } cases[] = {
      {0x07, 0x20},       {0x00, 0x20},      {0x09, 0x09},       {0x0A, 0x0A},
      {0x0B, 0x20},       {0x0C, 0x0C},      {0x0D, 0x0D},       {0x1F, 0x20},
      {0x41, 0x41},       {0x7F, 0x20},      {0x80, 0x20AC},     {0x81, 0x20},
      {0x8D, 0x20},       {0x92, 0x2019},    {0x9F, 0x178},      {0xA0, 0xA0},
      {0xFF, 0xFF},       {0x100, 0x100},    {0xD7FF, 0xD7FF},   {0xD800, 0xFFFD},
      {0xDFFF, 0xFFFD},   {0xE000, 0xE000},  {0xFDCF, 0xFDCF},   {0xFDD0, 0xFFFD},
      {0xFDEF, 0xFFFD},   {0xFDF0, 0xFDF0},  {0xFFFE, 0xFFFD},   {0xFFFF, 0xFFFD},
      {0x1FFFE, 0xFFFD},  {0x10000, 0x10000}, {0x10FFFD, 0x10FFFD},
      {0x10FFFE, 0xFFFD}, {0x10FFFF, 0xFFFD},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.out, FixUnicodeValue(c.in)) << std::hex << c.in;
  }
}

// ---------------------------------------------------------------------------
// Classes of characters.

TEST(EncodingUtilsTest, PunctuationClasses) {
  // U+2019 is both a quote and an apostrophe, but the plain 0x27 is an apostrophe only, so it is
  // absent from this list.
  const std::vector<int> quotes = {0x22,   0x2BA,  0x30E,  0x2018, 0x2019,
                                   0x201A, 0x201B, 0x201C, 0x201D, 0x201E,
                                   0x201F, 0x2033, 0x2035, 0x275D, 0x275E,
                                   0x301D, 0x301E, 0x301F, 0xFF02};
  const std::vector<int> hyphens = {0x2D, 0x2010, 0x2011, 0x2012, 0x2013, 0x2014};
  // Scans the first two planes whole, so a code point wrongly accepted by a class fails just like
  // a missing one. A new member of a class has to be added to the lists here too.
  for (int c = 0; c < 0x20000; ++c) {
    const bool quote = std::find(quotes.begin(), quotes.end(), c) != quotes.end();
    const bool hyphen = std::find(hyphens.begin(), hyphens.end(), c) != hyphens.end();
    ASSERT_EQ(quote, EncodingUtils::IsQuote(c)) << std::hex << c;
    ASSERT_EQ(hyphen, EncodingUtils::IsHyphen(c)) << std::hex << c;
    ASSERT_EQ(c == 0xAD || c == 0x1806, EncodingUtils::IsSoftHyphen(c));
    ASSERT_EQ(c == 0x27 || c == 0x2019, EncodingUtils::IsApostrophe(c));
    ASSERT_EQ(c == 0x200C || c == 0x200D || c == 0xAD || c == 0x1806,
              EncodingUtils::IsIgnore(c));
    // Surrogates have no UTF-8 form: Encode would return the bytes of U+FFFD and the checks below
    // would test that character instead. Their integer forms have already been checked above.
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const std::string b = Encode(c);
    const int n = static_cast<int>(b.size());
    ASSERT_EQ(quote, EncodingUtils::IsUTF8Quote(b.data(), n)) << std::hex << c;
    ASSERT_EQ(hyphen, EncodingUtils::IsUTF8Hyphen(b.data(), n)) << std::hex << c;
    ASSERT_EQ(EncodingUtils::IsSoftHyphen(c), EncodingUtils::IsUTF8SoftHyphen(b.data(), n));
    ASSERT_EQ(EncodingUtils::IsApostrophe(c), EncodingUtils::IsUTF8Apostrophe(b.data(), n));
    ASSERT_EQ(EncodingUtils::IsIgnore(c), EncodingUtils::IsUTF8Ignore(b.data(), n));
  }
  // The byte forms must decode exactly the given length.
  EXPECT_TRUE(EncodingUtils::IsUTF8Quote("\xE2\x80\x9C", 3));
  EXPECT_FALSE(EncodingUtils::IsUTF8Quote("\xE2\x80\x9C", 2));
  EXPECT_FALSE(EncodingUtils::IsUTF8Quote("\"a", 2));
  EXPECT_FALSE(EncodingUtils::IsUTF8Hyphen("-", 0));
  // The third byte read here is the literal's own NUL. The soft hyphen decodes but takes 2 bytes,
  // not 3, so the exact-length rule rejects it.
  EXPECT_FALSE(EncodingUtils::IsUTF8SoftHyphen("\xC2\xAD", 3));
  EXPECT_FALSE(EncodingUtils::IsUTF8Apostrophe("''", 2));
  EXPECT_FALSE(EncodingUtils::IsUTF8Ignore("\xE2\x80\x8C", 2));
}

TEST(EncodingUtilsTest, WhitespaceAndScripts) {
  EXPECT_TRUE(EncodingUtils::IsUTF8Whitespace(" ", 1));
  EXPECT_TRUE(EncodingUtils::IsUTF8Whitespace("\t", 1));
  EXPECT_TRUE(EncodingUtils::IsUTF8Whitespace("\xE3\x80\x80", 3));
  EXPECT_FALSE(EncodingUtils::IsUTF8Whitespace("\xE3\x80\x80", 2));
  EXPECT_FALSE(EncodingUtils::IsUTF8Whitespace("  ", 2));
  EXPECT_FALSE(EncodingUtils::IsUTF8Whitespace("a", 1));
  EXPECT_FALSE(EncodingUtils::IsUTF8Whitespace("\xE1\xA0\x8E", 3));  // U+180E

  const std::string kanji = "\xE6\xBC\xA2";
  // The temporary string lives until the end of the full expression, so data() stays valid during
  // the call.
  EXPECT_TRUE(EncodingUtils::IsFirstLetterCJK((kanji + "a").data(), 4));
  EXPECT_FALSE(EncodingUtils::IsFirstLetterCJK(("a" + kanji).data(), 4));
  EXPECT_FALSE(EncodingUtils::IsFirstLetterCJK(kanji.data(), 2));
  EXPECT_TRUE(EncodingUtils::IsLastLetterCJK(("a" + kanji).data(), 4));
  EXPECT_FALSE(EncodingUtils::IsLastLetterCJK((kanji + "a").data(), 4));
  EXPECT_FALSE(EncodingUtils::IsLastLetterCJK("", 0));
  // These bytes encode the surrogate U+D800, which must not count as a letter.
  EXPECT_FALSE(EncodingUtils::IsFirstLetterCJK("\xED\xA0\x80", 3));

  EXPECT_TRUE(EncodingUtils::HasCJKChars(("ab" + kanji).data(), 5));
  EXPECT_FALSE(EncodingUtils::HasCJKChars("abc", 3));
  EXPECT_FALSE(EncodingUtils::HasCJKChars("", 0));
  EXPECT_TRUE(EncodingUtils::HasThaiChars("a\xE0\xB8\x81", 4));
  EXPECT_FALSE(EncodingUtils::HasThaiChars("abc", 3));
}

TEST(EncodingUtilsTest, ByteClasses) {
  for (int b = 0; b < 256; ++b) {
    // c stands alone with no NUL after it, so the function may look at this one byte only.
    const char c = static_cast<char>(b);
    const bool unsafe = (b >= 1 && b <= 8) || b == 0x0B || b == 0x0C ||
                        (b >= 0x0E && b <= 0x1F);
    EXPECT_EQ(unsafe, EncodingUtils::IsXMLUnsafe7BitASCIIChar(&c)) << b;
  }
  EXPECT_TRUE(EncodingUtils::IsASCII7BIT("", 0));
  EXPECT_TRUE(EncodingUtils::IsASCII7BIT("abc", 3));
  std::string longer(40, 'x');
  EXPECT_TRUE(EncodingUtils::IsASCII7BIT(longer.data(), 40));
  // Covers the first and last bytes and both sides of an 8-byte boundary, places where a scan that
  // takes several bytes at once could miss one.
  for (int at : {0, 7, 8, 17, 39}) {
    std::string s = longer;
    s[at] = '\x80';
    EXPECT_FALSE(EncodingUtils::IsASCII7BIT(s.data(), 40)) << at;
    EXPECT_TRUE(EncodingUtils::HasBothASCIIAndNonASCIIChars(s.data(), 40)) << at;
  }
  EXPECT_TRUE(EncodingUtils::HasBothASCIIAndNonASCIIChars("a\xC3\xA9", 3));
  EXPECT_FALSE(EncodingUtils::HasBothASCIIAndNonASCIIChars("abc", 3));
  EXPECT_FALSE(EncodingUtils::HasBothASCIIAndNonASCIIChars("\xC3\xA9", 2));
  EXPECT_FALSE(EncodingUtils::HasBothASCIIAndNonASCIIChars("", 0));

  EXPECT_TRUE(EncodingUtils::IsUTF8String("a\xC3\xA9", 3));
  EXPECT_FALSE(EncodingUtils::IsUTF8String("a\xC3", 2));
  // Structural validity is stricter than charntorune: the same surrogate bytes count as one
  // character in the counted UTF8StrLen test.
  EXPECT_FALSE(EncodingUtils::IsUTF8String("\xED\xA0\x80", 3));
}

// A failed check logs its FATAL line and the function still returns, so each block can test both
// the message and the fallback result. Each block has its own LogCapture, destroyed before the
// next one starts. The messages are matched down to the trailing space and "\r\n".
TEST(EncodingUtilsTest, CallerErrorsAreChecked) {
  {
    LogCapture log;
    EXPECT_TRUE(EncodingUtils::IsASCII7BIT("abc", -1));
    EXPECT_TRUE(log.Contains(Where("FATAL", 45) + "Check failed: text_len >= 0. \r\n"))
        << log.AllText();
  }
  {
    LogCapture log;
    EXPECT_TRUE(EncodingUtils::IsASCII7BIT(nullptr, 3));
    EXPECT_TRUE(log.Contains(Where("FATAL", 49) + "Check failed: text != NULL. \r\n"))
        << log.AllText();
  }
  {
    LogCapture log;
    EXPECT_FALSE(EncodingUtils::HasBothASCIIAndNonASCIIChars("a\xC3\xA9", -1));
    // This check compares two values and logs both, hence "(-1 vs. 0)"; the others log only the
    // condition.
    EXPECT_TRUE(log.Contains(Where("FATAL", 65) +
                             "Check failed: len >= 0 (-1 vs. 0)\r\n"))
        << log.AllText();
  }
  {
    LogCapture log;
    EXPECT_FALSE(EncodingUtils::HasBothASCIIAndNonASCIIChars(nullptr, 2));
    EXPECT_TRUE(log.Contains(Where("FATAL", 68) + "Check failed: text != NULL. \r\n"))
        << log.AllText();
  }
}

// ---------------------------------------------------------------------------
// Repair and conversion.

TEST(EncodingUtilsTest, CleanupAndHtmlEntities) {
  const char* valid = "a\xC3\xA9";
  // EXPECT_EQ on char pointers compares addresses, so this proves that valid text comes back
  // uncopied. The caller must compare the pointers before freeing, because only a different one
  // came from new[].
  EXPECT_EQ(valid, EncodingUtils::CleanupUTF8Chars(valid, 3));
  const char* bad = "a\xFF\xE2\x82";
  const char* fixed = EncodingUtils::CleanupUTF8Chars(bad, 4);
  // Must be an ASSERT: if the input came back, the delete[] below would be applied to a string
  // literal.
  ASSERT_NE(bad, fixed);
  // The buffer holds exactly len bytes and no terminator, so the length is given. The cut-off E2
  // 82 yields a '?' for each byte, three in all with FF.
  EXPECT_EQ("a???", std::string(fixed, 4));
  delete[] fixed;

  // The numbers are decimal code points: 0xE9 is 233 and 0x1F600 is 128512. Markup characters are
  // ASCII and pass through unescaped, so the output is not escaped HTML.
  struct Case {
    std::string in;
    std::string out;
  } cases[] = {
      {"a\xC3\xA9", "a&#233;"},
      {"a\xFF" "b", "a b"},
      {"\xF0\x9F\x98\x80", "&#128512;"},
      {"<&>", "<&>"},
      {"", ""},
  };
  for (const Case& c : cases) {
    std::string out = "old";
    LogCapture quiet;
    EncodingUtils::ConvertToHtmlEntityDetectCopyASCII(
        c.in.data(), static_cast<int>(c.in.size()), &out);
    EXPECT_EQ(c.out, out) << Show(c.in);
  }
}

// Former faults.

// A malformed byte or a truncated character is no CJK or Thai letter.
TEST(EncodingUtilsTest, MalformedBytesHaveNoScriptLetters) {
  EXPECT_FALSE(EncodingUtils::HasCJKChars("\xFF", 1));
  // E6 BC are the first two bytes of a CJK letter; a lead byte from the right range is not enough
  // without the complete character.
  EXPECT_FALSE(EncodingUtils::HasCJKChars("ab\xE6\xBC", 4));
  // The scan has to go on past a bad byte and still find the letter behind it.
  EXPECT_TRUE(EncodingUtils::HasCJKChars("\xFF\xE6\xBC\xA2", 4));
  EXPECT_FALSE(EncodingUtils::HasThaiChars("abc\xE0\xB8", 5));
  EXPECT_FALSE(EncodingUtils::HasThaiChars("\x80", 1));
  EXPECT_TRUE(EncodingUtils::HasThaiChars("\x80\xE0\xB8\x81", 4));
}

// Values outside 0-0x10FFFF give U+FFFD before any table look-up.
TEST(EncodingUtilsTest, FixUnicodeValueOutsideTheCodeSpace) {
  // Small negative values would index in front of a table, 0x110000 is the first value past the
  // code space, and INT_MIN and INT_MAX are the extremes of the parameter type.
  for (int c : {-1, -128, -255, INT_MIN, 0x110000, INT_MAX}) {
    EXPECT_EQ(0xFFFD, FixUnicodeValue(c)) << c;
  }
}

}  // namespace
