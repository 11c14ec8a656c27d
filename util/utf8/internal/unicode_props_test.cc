// Tests of the Unicode property classes and UnicodeProps.

#include "util/utf8/internal/unicode_props.h"

#include <string.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "gtest/gtest.h"
#include "strings/utf8_codec.h"
#include "util/utf8/internal/unicode_text.h"
#include "util/utf8/internal/utf8_test_machines.h"

namespace {

typedef std::vector<std::pair<int, int>> Ranges;

std::string Encode(int c) {
  char buf[UTFmax];
  return std::string(buf, runetochar(buf, &c));
}

bool IsScalar(int c) { return c < 0xD800 || (c >= 0xE000 && c <= 0x10FFFF); }

#if defined(__SANITIZE_ADDRESS__)
const int kStep = 7;  // every 7th code point under the sanitizer
#else
const int kStep = 1;
#endif

// One property: its functions and the sets it must hold.
struct PropertyCase {
  const char* name;
  bool (*is)(int);
  bool (*is_utf8)(const char*);
  int (*span)(const char*, int);
  int (*span_not)(const char*, int);  // null when there is none
  const UnicodeProperty* object;
  Ranges members;
};

std::vector<PropertyCase> ListedProperties() {
  return {
      {"HorizWhitespace", &UnicodeProps::IsHorizWhitespace,
       &UnicodeProps::IsUTF8HorizWhitespace, &UnicodeProps::SpanUTF8HorizWhitespace,
       &UnicodeProps::SpanUTF8NotHorizWhitespace, UnicodeProps::HorizWhitespace(),
       {{0x09, 0x09}, {0x20, 0x20}, {0xA0, 0xA0}, {0x1680, 0x1680},
        {0x2000, 0x200A}, {0x202F, 0x202F}, {0x205F, 0x205F}, {0x3000, 0x3000}}},
      {"Whitespace", &UnicodeProps::IsWhitespace, &UnicodeProps::IsUTF8Whitespace,
       &UnicodeProps::SpanUTF8Whitespace, &UnicodeProps::SpanUTF8NotWhitespace,
       UnicodeProps::Whitespace(),
       {{0x09, 0x0D}, {0x20, 0x20}, {0x85, 0x85}, {0xA0, 0xA0}, {0x1680, 0x1680},
        {0x2000, 0x200A}, {0x2028, 0x2029}, {0x202F, 0x202F}, {0x205F, 0x205F},
        {0x3000, 0x3000}}},
      {"CJKLetter", &UnicodeProps::IsCJKLetter, &UnicodeProps::IsUTF8CJKLetter,
       &UnicodeProps::SpanUTF8CJKLetter, &UnicodeProps::SpanUTF8NotCJKLetter,
       UnicodeProps::CJKLetter(),
       {{0x1100, 0x11FF},   {0x3005, 0x3007},   {0x3021, 0x302F},
        {0x3031, 0x3035},   {0x3038, 0x303C},   {0x3041, 0x3096},
        {0x3099, 0x30FA},   {0x30FC, 0x30FF},   {0x3105, 0x312D},
        {0x3131, 0x318E},   {0x31A0, 0x31BA},   {0x31F0, 0x31FF},
        {0x3400, 0x4DB5},   {0x4E00, 0x9FCC},   {0xA960, 0xA97C},
        {0xAC00, 0xD7A3},   {0xD7B0, 0xD7C6},   {0xD7CB, 0xD7FB},
        {0xF900, 0xFA6D},   {0xFA70, 0xFAD9},   {0xFF66, 0xFFBE},
        {0xFFC2, 0xFFC7},   {0xFFCA, 0xFFCF},   {0xFFD2, 0xFFD7},
        {0xFFDA, 0xFFDC},   {0x1B000, 0x1B001}, {0x20000, 0x2A6D6},
        {0x2A700, 0x2B734}, {0x2B740, 0x2B81D}, {0x2F800, 0x2FA1D}}},
      {"ChineseLetter", &UnicodeProps::IsChineseLetter,
       &UnicodeProps::IsUTF8ChineseLetter, &UnicodeProps::SpanUTF8ChineseLetter,
       &UnicodeProps::SpanUTF8NotChineseLetter, UnicodeProps::ChineseLetter(),
       {{0x3005, 0x3005},   {0x3007, 0x3007},   {0x3021, 0x302D},
        {0x3038, 0x303B},   {0x3105, 0x312D},   {0x31A0, 0x31BA},
        {0x3400, 0x4DB5},   {0x4E00, 0x9FCC},   {0xF900, 0xFA6D},
        {0xFA70, 0xFAD9},   {0x20000, 0x2A6D6}, {0x2A700, 0x2B734},
        {0x2B740, 0x2B81D}, {0x2F800, 0x2FA1D}}},
      {"JapaneseLetter", &UnicodeProps::IsJapaneseLetter,
       &UnicodeProps::IsUTF8JapaneseLetter, &UnicodeProps::SpanUTF8JapaneseLetter,
       &UnicodeProps::SpanUTF8NotJapaneseLetter, UnicodeProps::JapaneseLetter(),
       {{0x3005, 0x3006}, {0x3031, 0x3035}, {0x303C, 0x303C}, {0x3041, 0x3096},
        {0x3099, 0x30FA}, {0x30FC, 0x30FF}, {0x31F0, 0x31FF}, {0xFF66, 0xFF9F},
        {0x1B000, 0x1B001}}},
      {"KoreanLetter", &UnicodeProps::IsKoreanLetter,
       &UnicodeProps::IsUTF8KoreanLetter, &UnicodeProps::SpanUTF8KoreanLetter,
       &UnicodeProps::SpanUTF8NotKoreanLetter, UnicodeProps::KoreanLetter(),
       {{0x1100, 0x11FF}, {0x302E, 0x302F}, {0x3131, 0x318E}, {0xA960, 0xA97C},
        {0xAC00, 0xD7A3}, {0xD7B0, 0xD7C6}, {0xD7CB, 0xD7FB}, {0xFFA0, 0xFFBE},
        {0xFFC2, 0xFFC7}, {0xFFCA, 0xFFCF}, {0xFFD2, 0xFFD7}, {0xFFDA, 0xFFDC}}},
      {"KoreanSyllable", &UnicodeProps::IsKoreanSyllable,
       &UnicodeProps::IsUTF8KoreanSyllable, &UnicodeProps::SpanUTF8KoreanSyllable,
       &UnicodeProps::SpanUTF8NotKoreanSyllable, UnicodeProps::KoreanSyllable(),
       {{0xAC00, 0xD7A3}}},
  };
}

// Every form of each listed property agrees with its list: the test, the
// UTF-8 test, the object, the span and the span-not. Every code point of the
// BMP, every range boundary and a sample of the other planes.
TEST(UnicodePropsTest, ListedPropertiesAgreeWithTheirLists) {
  for (const PropertyCase& p : ListedProperties()) {
    std::vector<bool> member(0x110000);
    std::vector<int> probes;
    for (int c = 0; c < 0x10000; c += kStep) probes.push_back(c);
    for (int c = 0x10000; c <= 0x10FFFF; c += 61) probes.push_back(c);
    for (const auto& r : p.members) {
      for (int c = r.first; c <= r.second; ++c) member[c] = true;
      for (int c : {r.first - 1, r.first, r.second, r.second + 1}) {
        probes.push_back(c);
      }
    }
    int failures = 0;
    for (int c : probes) {
      if (!IsScalar(c) || failures >= 5) continue;
      const bool expected = member[c];
      char bytes[UTFmax + 1];
      const int len = runetochar(bytes, &c);
      bytes[len] = '\0';
      const bool ok = p.is(c) == expected && p.is_utf8(bytes) == expected &&
                      p.object->HoldsFor(c) == expected &&
                      p.object->HoldsFor(bytes) == expected &&
                      p.span(bytes, len) == (expected ? len : 0) &&
                      p.span_not(bytes, len) == (expected ? 0 : len);
      if (!ok) {
        ++failures;
        ADD_FAILURE() << p.name << " of U+" << std::hex << c << ": expected "
                      << expected;
      }
    }
  }
}

TEST(UnicodePropsTest, CategoryProperties) {
  struct Case {
    int c;
    bool letter, upper, title, lower;
  } cases[] = {
      {'A', true, true, false, false},     {'z', true, false, false, true},
      {'5', true, false, false, false},    {'_', true, false, false, false},
      {'+', true, false, false, false},    {'&', false, false, false, false},
      {' ', false, false, false, false},   {0x01C5, true, false, true, false},
      {0x0915, true, false, false, false}, {0x093F, true, false, false, false},
      {0x0301, true, false, false, false}, {0x200C, true, false, false, false},
      {0xFF06, true, false, false, false}, {0x0391, true, true, false, false},
      {0x03C9, true, false, false, true},  {0x2126, true, true, false, false},
      {0x00DF, true, false, false, true},  {0x0660, true, false, false, false},
      {0x2019, false, false, false, false}, {0x1D400, true, true, false, false},
  };
  for (const Case& c : cases) {
    const std::string b = Encode(c.c);
    EXPECT_EQ(c.letter, UnicodeProps::IsLetter(c.c)) << std::hex << c.c;
    EXPECT_EQ(c.letter, UnicodeProps::IsUTF8Letter(b.c_str())) << std::hex << c.c;
    EXPECT_EQ(c.letter, UnicodeProps::Letter()->HoldsFor(c.c)) << std::hex << c.c;
    EXPECT_EQ(c.upper, UnicodeProps::IsUpper(c.c)) << std::hex << c.c;
    EXPECT_EQ(c.upper, UnicodeProps::IsUTF8Upper(b.c_str())) << std::hex << c.c;
    EXPECT_EQ(c.title, UnicodeProps::IsTitle(c.c)) << std::hex << c.c;
    EXPECT_EQ(c.title, UnicodeProps::IsUTF8Title(b.c_str())) << std::hex << c.c;
    EXPECT_EQ(c.lower, UnicodeProps::IsLower(c.c)) << std::hex << c.c;
    EXPECT_EQ(c.lower, UnicodeProps::IsUTF8Lower(b.c_str())) << std::hex << c.c;
  }
  const std::string mixed = "AB\xCE\xA9" "c";  // A, B, capital omega, c
  EXPECT_EQ(4, UnicodeProps::SpanUTF8Upper(mixed.data(), 5));
  EXPECT_EQ(4, UnicodeProps::SpanUTF8Upper(mixed));
  EXPECT_EQ(0, UnicodeProps::SpanUTF8Lower(mixed));
  EXPECT_EQ(5, UnicodeProps::SpanUTF8Letter(mixed));
  EXPECT_EQ(0, UnicodeProps::SpanUTF8NotLetter(mixed.data(), 5));
  EXPECT_EQ(3, UnicodeProps::SpanUTF8NotLetter("&& x", 4));
  // The properties without a span-not machine decode character by character.
  EXPECT_EQ(2, UnicodeProps::Upper()->SpanNot("ab\xCE\xA9", 4));
  EXPECT_EQ(1, UnicodeProps::Title()->SpanNot("a\xC7\x85", 3));
  EXPECT_EQ(0, UnicodeProps::Lower()->SpanNot("ab", 2));
  EXPECT_EQ(0, UnicodeProps::SpanUTF8Title("A", 1));
}

TEST(UnicodePropsTest, EdgeCases) {
  EXPECT_TRUE(UnicodeProps::IsWhitespace(0x0B));
  EXPECT_FALSE(UnicodeProps::IsHorizWhitespace(0x0B));
  EXPECT_FALSE(UnicodeProps::IsHorizWhitespace(0x180E));
  EXPECT_FALSE(UnicodeProps::IsWhitespace(0x180E));
  EXPECT_TRUE(UnicodeProps::IsCJKLetter(0x3042));
  EXPECT_TRUE(UnicodeProps::IsJapaneseLetter(0x3042));
  EXPECT_FALSE(UnicodeProps::IsChineseLetter(0x3042));
  EXPECT_FALSE(UnicodeProps::IsKoreanSyllable(0xD7A4));
  // Two kanji, then a.
  EXPECT_EQ(6, UnicodeProps::SpanUTF8CJKLetter("\xE6\xBC\xA2\xE5\xAD\x97" "a", 7));
  EXPECT_EQ(6, UnicodeProps::SpanUTF8CJKLetter(std::string("\xE6\xBC\xA2\xE5\xAD\x97" "a")));
  EXPECT_EQ(1, UnicodeProps::SpanUTF8NotCJKLetter("a\xE6\xBC\xA2", 4));
}

TEST(UnicodePropsTest, ThaiLetter) {
  const ThaiLetterProperty* thai = UnicodeProps::ThaiLetter();
  EXPECT_TRUE(thai->HoldsFor(0x0E01));
  EXPECT_TRUE(thai->HoldsFor(0x0E4E));
  EXPECT_FALSE(thai->HoldsFor(0x0E3B));
  EXPECT_FALSE(thai->HoldsFor('a'));
  const std::string s = "\xE0\xB8\x81\xE0\xB8\x82" "ab";
  EXPECT_EQ(6, thai->Span(s));
  EXPECT_EQ(0, thai->SpanNot(s));
  EXPECT_EQ(2, thai->SpanNot("ab\xE0\xB8\x81", 5));
  // An incomplete character at the end ends the run.
  EXPECT_EQ(2, thai->SpanNot("ab\xE0\xB8", 4));
}

TEST(UnicodePropsTest, WhitespaceLookAndPhraseDelimiter) {
  struct Case {
    std::string text;
    int span;
  } cases[] = {
      {" \t\n", 3},
      {"\xC2\xA0\xC2\xAD" "a", 4},            // U+00A0, U+00AD
      {"\xE1\xA0\x8E" "a", 3},                // U+180E looks like white space
      {"\xE2\x80\x8B\xE2\x80\xAF\xE3\x80\x80" "a", 9},
      {"\xEE\x80\x80\xEF\xBB\xBF" "b", 6},    // private use, BOM
      {"\xF4\x8F\xBF\xBF", 4},                // U+10FFFF
      {"\xF3\xA0\x80\x81" "x", 4},            // U+E0001
      {"a ", 0},
      {"\xE2\x81\xA5", 0},                    // U+2065 is not in the set
      {" \xFF ", 1},                          // malformed bytes end the span
      {"", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.span, UnicodeProps::SpanUTF8WhitespaceLook(c.text))
        << testing::PrintToString(c.text);
    EXPECT_EQ(c.span, UnicodeProps::SpanUTF8WhitespaceLook(
                          c.text.data(), static_cast<int>(c.text.size())));
  }

  const int delimiters[] = {0x22,   0x2BA,  0x30E,  0x201C, 0x201D, 0x201E,
                            0x201F, 0x2033, 0x275D, 0x275E, 0x301D, 0x301E,
                            0x301F, 0xFF02};
  int count = 0;
  for (int c = 0; c <= 0x10FFFF; c += (c < 0x10000 ? 1 : 61)) {
    if (!IsScalar(c)) continue;
    const bool expected = std::find(std::begin(delimiters), std::end(delimiters),
                                    c) != std::end(delimiters);
    count += expected;
    EXPECT_EQ(expected, UnicodeProps::IsUTF8PhraseDelimiter(Encode(c).c_str()))
        << std::hex << c;
  }
  EXPECT_EQ(14, count);
}

TEST(UnicodePropsTest, ScriptNumbers) {
  struct Case {
    int c;
    int script;
  } cases[] = {
      {0x0915, 9},   {0x0300, 40},  {0x30FC, 0},   {'A', 1},      {'1', 0},
      {0x0391, 2},   {0x0410, 3},   {0x05D0, 5},   {0x0627, 6},   {0x0985, 10},
      {0x0A05, 11},  {0x0A85, 12},  {0x0B05, 13},  {0x0B85, 14},  {0x0C05, 15},
      {0x0C85, 16},  {0x0D05, 17},  {0x0D85, 18},  {0x0E01, 19},  {0x1200, 25},
      {0xAC00, 24},  {0x3042, 32},  {0x30A2, 33},  {0x4E00, 35},  {0x11680, 101},
      {0x10330, 38}, {0x10FFFD, 0}, {0xE000, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.script, UnicodeProps::GetScriptNum(c.c)) << std::hex << c.c;
    EXPECT_EQ(c.script, UnicodeProps::GetUTF8ScriptNum(Encode(c.c).c_str()))
        << std::hex << c.c;
  }
  int failures = 0;
  for (int c = 0; c <= 0x10FFFF && failures < 5;
       c += (c < 0x30000 ? kStep : 61)) {
    if (!IsScalar(c)) continue;
    const int n = UnicodeProps::GetScriptNum(c);
    if (n != UnicodeProps::GetUTF8ScriptNum(Encode(c).c_str()) || n < 0 ||
        n > 101) {
      ++failures;
      ADD_FAILURE() << "script of U+" << std::hex << c << " is " << std::dec << n;
    }
  }
}

TEST(UnicodePropsTest, EnumeratedProperty) {
  const int kAB[] = {0x61, 0x62};
  EnumeratedUnicodeProperty ab(kAB, 2);
  EXPECT_TRUE(ab.HoldsFor('a'));
  EXPECT_FALSE(ab.HoldsFor('c'));
  EXPECT_TRUE(ab.HoldsFor("b"));
  EXPECT_EQ(2, ab.Span("abc", 3));
  EXPECT_EQ(2, ab.Span(std::string("abc")));
  EXPECT_EQ(1, ab.SpanNot("cab", 3));
  EXPECT_EQ(2, ab.SpanNot(std::string("\xC3\xA9" "a")));
  EXPECT_EQ(0, ab.Span("a", 0));
  EnumeratedUnicodeProperty none(nullptr, 0);
  EXPECT_FALSE(none.HoldsFor(0));

  // Iterator forms stop at the end of the run, never past last.
  UnicodeText t;
  t.CopyUTF8("ab\xC3\xA9" "a", 5);
  UnicodeText::const_iterator second = t.begin();
  ++second;
  EXPECT_EQ(t.utf8_data() + 2, ab.Span(t.begin(), t.end()).utf8_data());
  EXPECT_EQ(second, ab.Span(t.begin(), second));
  EXPECT_TRUE(ab.HoldsFor(t.begin()));
  UnicodeText::const_iterator third = second;
  ++third;
  EXPECT_EQ(t.utf8_data() + 4, ab.SpanNot(third, t.end()).utf8_data());
  EXPECT_EQ(t.end(), UnicodeProps::Letter()->Span(t.begin(), t.end()));
  EXPECT_EQ(third, UnicodeProps::Letter()->Span(t.begin(), third));
  EXPECT_EQ(t.begin(), UnicodeProps::Letter()->SpanNot(t.begin(), t.end()));
  EXPECT_TRUE(UnicodeProps::Letter()->HoldsFor(third));
}

TEST(UnicodePropsTest, SingletonsAreSharedAcrossThreads) {
  std::vector<const void*> seen(8);
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back([&seen, i] { seen[i] = UnicodeProps::KoreanLetter(); });
  }
  for (std::thread& t : threads) t.join();
  for (const void* p : seen) EXPECT_EQ(UnicodeProps::KoreanLetter(), p);
  EXPECT_EQ(Singleton<KoreanLetterProperty>::get(), UnicodeProps::KoreanLetter());
}

// Former faults: values that are no scalar values and malformed bytes get
// no property, and nothing is read past a byte that cannot continue the
// character.
TEST(UnicodePropsTest, NonScalarValuesAndMalformedBytes) {
  for (int c : {0xD800, 0xDBFF, 0xDFFF, -1, 0x110000, 0x7FFFFFFF}) {
    EXPECT_FALSE(UnicodeProps::IsLetter(c)) << std::hex << c;
    EXPECT_FALSE(UnicodeProps::IsCJKLetter(c)) << std::hex << c;
    EXPECT_FALSE(UnicodeProps::IsWhitespace(c)) << std::hex << c;
    EXPECT_FALSE(UnicodeProps::IsUpper(c)) << std::hex << c;
    EXPECT_FALSE(UnicodeProps::ThaiLetter()->HoldsFor(c)) << std::hex << c;
    EXPECT_EQ(0, UnicodeProps::GetScriptNum(c)) << std::hex << c;
  }
  utf8_testing::GuardedBuffer buffer(16);
  const std::string malformed[] = {
      std::string("\xED\xA0\x80", 3), std::string("\xED\xBF\xBF", 3),
      std::string("\xE4\0", 2),       std::string("\xE4\xB8\0", 3),
      std::string("\xF0\x9F\0", 3),   std::string("\x80\0", 2),
      std::string("\xFF\0", 2),       std::string("\xC0\x80", 2),
      std::string("\xF4\x90\x80\x80", 4), std::string("\xF8\x88\x80\x80", 4),
      std::string("\xE0\x80\x80", 3)};
  for (const std::string& m : malformed) {
    const char* s = buffer.Place(m);
    const std::string shown = testing::PrintToString(m);
    EXPECT_FALSE(UnicodeProps::IsUTF8Letter(s)) << shown;
    EXPECT_FALSE(UnicodeProps::IsUTF8CJKLetter(s)) << shown;
    EXPECT_FALSE(UnicodeProps::IsUTF8ChineseLetter(s)) << shown;
    EXPECT_FALSE(UnicodeProps::IsUTF8Whitespace(s)) << shown;
    EXPECT_FALSE(UnicodeProps::IsUTF8HorizWhitespace(s)) << shown;
    EXPECT_FALSE(UnicodeProps::IsUTF8Lower(s)) << shown;
    EXPECT_FALSE(UnicodeProps::IsUTF8PhraseDelimiter(s)) << shown;
    EXPECT_EQ(0, UnicodeProps::GetUTF8ScriptNum(s)) << shown;
    const int len = static_cast<int>(m.size());
    EXPECT_EQ(0, UnicodeProps::SpanUTF8Letter(s, len)) << shown;
    EXPECT_EQ(0, UnicodeProps::SpanUTF8NotLetter(s, len)) << shown;
    EXPECT_EQ(0, UnicodeProps::SpanUTF8WhitespaceLook(s, len)) << shown;
    EXPECT_LE(UnicodeProps::ThaiLetter()->SpanNot(s, len), len) << shown;
  }
}

}  // namespace
