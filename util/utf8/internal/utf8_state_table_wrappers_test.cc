// Tests of the engine's entry points bound to the generated machines:
// structural validity and coercion, and the case-mapping replacers.

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "util/utf8/internal/utf8_state_table.h"

namespace {

// Runs the bound entry points on short byte strings whose results can be worked out by hand. The
// helpers allocate an output buffer larger than the result, call one routine and hand back the
// filled part as a string. LowerCore calls the core replacer, which shows where a single pass
// stops, while Lower calls the public entry point, which carries on over ASCII runs. The last two
// tests are about output that is longer than its input.
StringPiece SP(const std::string& s) {
  return StringPiece(s.data(), static_cast<int32_t>(s.size()));
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(StructuralValidityTest, Cases) {
  struct {
    std::string in;
    // Bytes before the first malformed or cut character. In the long case 17 letters, a 4-byte
    // character and "xyz" make 24, and \xFF stops the scan.
    int span;
  } const cases[] = {
      {"", 0},
      {"\xE2\x82", 0},
      {"ab\xE2\x82", 2},
      {"\xC0\x80", 0},
      {"\xED\xA0\x80", 0},
      {std::string("a\0b", 3), 3},
      {"abcdefghijklmnopq\xF0\x9F\x98\x80xyz\xFF", 24},
      {"\xF4\x8F\xBF\xBF\xF4\x90\x80\x80", 4},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.span, UTF8SpnStructurallyValid(SP(c.in)));
    EXPECT_EQ(c.span, UTF8SpnStructurallyValidCharStar(
                          c.in.data(), static_cast<int>(c.in.size())));
    // Valid means that the span reaches the end: "ab\xE2\x82" has a span of 2 out of 4 bytes and
    // so is not valid.
    EXPECT_EQ(c.span == static_cast<int>(c.in.size()),
              UTF8IsStructurallyValid(SP(c.in)));
  }
  EXPECT_EQ(0, UTF8SpnStructurallyValidCharStar("abc", -1));
}

TEST(StructuralValidityTest, Coerce) {
  const std::string bad = "\xE2\x82\x41";
  char dst[3];
  // Each bad byte gets its own replacement character, so the length stays 3 and the buffer can be
  // as small as the input.
  EXPECT_EQ(dst, UTF8CoerceToStructurallyValid(SP(bad), dst, '?'));
  EXPECT_EQ("??A", std::string(dst, 3));
  const std::string good = "\xC3\xA9t\xC3\xA9";
  // Valid text comes back as the source pointer itself; dst has 3 bytes and could not hold these
  // 5.
  EXPECT_EQ(good.data(), UTF8CoerceToStructurallyValid(SP(good), dst, '?'));
}

struct Pass {
  int code, consumed, filled, changed;
  std::string out;
};

Pass LowerCore(const std::string& in) {
  // Lower case can be longer than its source, so there are three bytes for each input byte, and
  // the 8 keeps the buffer non-empty for empty input.
  std::vector<char> buf(in.size() * 3 + 8);
  StringPiece dst(buf.data(), static_cast<int32_t>(buf.size()));
  Pass p;
  p.code = UTF8GenericReplaceCore(&kToLowerMachine, SP(in), dst, false,
                                  &p.consumed, &p.filled, &p.changed, nullptr);
  p.out.assign(buf.data(), p.filled);
  return p;
}

TEST(CaseReplaceTest, OnePassOfTheLowerCaseMachine) {
  Pass p = LowerCore("ABCDEF");
  EXPECT_EQ(kExitDone, p.code);
  EXPECT_EQ(6, p.changed);
  EXPECT_EQ("abcdef", p.out);
  p = LowerCore("abcdef");
  // The fourth lower-case letter in a row ends the pass before it is consumed, which leaves 3.
  EXPECT_EQ(kExitDoAgain, p.code);
  EXPECT_EQ(3, p.consumed);
  p = LowerCore("\xC3\x89" "ABCde");
  EXPECT_EQ(kExitDone, p.code);
  // The 2-byte letter and five ASCII bytes make 7. Only two lower-case letters follow the
  // capitals, too few to end the pass.
  EXPECT_EQ(7, p.consumed);
  EXPECT_EQ(4, p.changed);
  p = LowerCore("\xC3\x89" "ABCdefg");
  EXPECT_EQ(kExitDoAgain, p.code);
  // Here 2 + 3 + 3 bytes are consumed, and "g", the fourth lower-case letter in a row, ends the
  // pass.
  EXPECT_EQ(8, p.consumed);
}

std::string Lower(const std::string& in, bool no_tweak, bool katakana,
                  int* code = nullptr) {
  std::vector<char> buf(in.size() * 3 + 8);
  StringPiece dst(buf.data(), static_cast<int32_t>(buf.size()));
  int consumed, filled, changed;
  const int e = UTF8ToLowerReplace(SP(in), dst, &consumed, &filled, &changed,
                                   no_tweak, katakana);
  if (code != nullptr) *code = e;
  return std::string(buf.data(), filled);
}

TEST(CaseReplaceTest, EntryPoints) {
  EXPECT_EQ("\xC3\xA0" "b", Lower("\xC3\x80" "B", true, false));
  EXPECT_EQ("i", Lower("\xC4\xB0", true, false));
  EXPECT_EQ("\xCF\x83", Lower("\xCE\xA3", true, false));
  EXPECT_EQ("hello world, " + Repeat("abc", 10),
            Lower("HELLO World, " + Repeat("AbC", 10), true, false));
  // Fullwidth letters only with the tweak; katakana only when asked.
  EXPECT_EQ("\xEF\xBD\x81", Lower("\xEF\xBC\xA1", true, false));
  EXPECT_EQ("a", Lower("\xEF\xBC\xA1", false, false));
  const std::string pa = "\xEF\xBE\x8A\xEF\xBE\x9F";
  EXPECT_EQ(pa, Lower(pa, false, false));
  EXPECT_EQ("\xE3\x83\x91", Lower(pa, false, true));
  EXPECT_EQ("\xE3\x83\xB4", Lower("\xEF\xBD\xB3\xEF\xBE\x9E", false, true));

  std::vector<char> buf(16);
  StringPiece dst(buf.data(), 16);
  int consumed, filled, changed;
  EXPECT_EQ(kExitDone, UTF8ToUpperReplace("\xE1\xBE\x80\xC3\x9F", dst,
                                          &consumed, &filled, &changed));
  EXPECT_EQ("\xE1\xBE\x88\xC3\x9F", std::string(buf.data(), filled));
  // The title machine maps each letter by itself and knows no word boundaries, so the second
  // letter becomes a capital as well.
  EXPECT_EQ(kExitDone, UTF8ToTitleReplace("\xC7\x85" "a", dst, &consumed,
                                          &filled, &changed));
  EXPECT_EQ("\xC7\x85" "A", std::string(buf.data(), filled));
  EXPECT_EQ(kExitDone, UTF8ToFoldedReplace("\xC3\x9F" "X", dst, &consumed,
                                           &filled, &changed));
  EXPECT_EQ("ssx", std::string(buf.data(), filled));
}

TEST(CaseReplaceTest, OutputFullGivesTheCharacterBack) {
  // U+023A grows from 2 to 3 bytes.
  const std::string two = "\xC8\xBA\xC8\xBA";
  std::vector<char> buf(5);
  StringPiece dst(buf.data(), 5);
  int consumed, filled, changed;
  EXPECT_EQ(kExitOutputFull, UTF8ToLowerReplace(SP(two), dst, &consumed,
                                                &filled, &changed, true, false));
  // The first letter fills 3 of the 5 bytes and the second needs 3 more, so consumed stays at the
  // start of the second, where a caller can resume.
  EXPECT_EQ(2, consumed);
  EXPECT_EQ("\xE2\xB1\xA5", std::string(buf.data(), filled));
}

// Former fault: the output was cut when the lower case needed more room
// than the input.
TEST(CaseReplaceTest, LowerShortGrows) {
  const std::string in = Repeat("\xC8\xBA", 40) + "ABC\xEF\xBC\xA1\xEF\xBE\x8A";
  std::string out;
  // The count is of changed characters: 40 + 3 + 1 + 1. The text grows from 89 to 127 bytes.
  EXPECT_EQ(45, UTF8ToLowerShort(in.data(), static_cast<int>(in.size()), &out));
  EXPECT_EQ(Repeat("\xE2\xB1\xA5", 40) + "abca\xE3\x83\x8F", out);
}

}  // namespace
