// Tests of the Unicode property classes and UnicodeProps.

#include "util/utf8/internal/unicode_props.h"

#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "gtest/gtest.h"
#include "strings/utf8_codec.h"
#include "testing/guarded_pages.h"
#include "util/utf8/internal/unicode_text.h"

namespace {

// Both ends are inclusive, so a lone code point is written twice, as {0x20, 0x20}.
typedef std::vector<std::pair<int, int>> Ranges;

// Builds the string from the byte count runetochar returns, not from a terminator, so U+0000
// becomes a one-byte string rather than an empty one. Callers that need a terminated form take
// c_str() of the result.
std::string Encode(int c) {
  char buf[UTFmax];
  return std::string(buf, runetochar(buf, &c));
}

// Rejects the surrogates 0xD800 to 0xDFFF and values above 0x10FFFF. A negative value would pass
// the first comparison, so callers must start from 0 or above, as the loops below do.
bool IsScalar(int c) { return c < 0xD800 || (c >= 0xE000 && c <= 0x10FFFF); }

#if defined(__SANITIZE_ADDRESS__)
const int kStep = 7;  // every 7th code point under the sanitizer
#else
const int kStep = 1;
#endif

// One property: its functions and the sets it must hold.
struct PropertyCase {
  // Printed in failure messages to tell which property disagreed.
  const char* name;
  bool (*is)(int);
  bool (*is_utf8)(const char*);
  // The function of this name is overloaded for std::string too; the pointer type of this field is
  // what selects the pointer-and-length form when the table takes its address.
  int (*span)(const char*, int);
  int (*span_not)(const char*, int);  // null when there is none
  // The shared singleton, reached through the base class so that the virtual forms are tested next
  // to the static ones. The case doesn't own it.
  const UnicodeProperty* object;
  // The complete set: a probed code point outside these ranges is expected to lack the property.
  Ranges members;
};

// Builds the table by value on each call, which also creates the singletons it points to. Each
// entry must supply a span_not, because the test that walks this table calls it without a null
// check.
std::vector<PropertyCase> ListedProperties() {
  // The lists depend on each other. CJKLetter is exactly the union of ChineseLetter,
  // JapaneseLetter and KoreanLetter: 0x3005 to 0x3007, for instance, joins Chinese 0x3005 and
  // 0x3007 with Japanese 0x3005 to 0x3006. HorizWhitespace lies within Whitespace, which adds 0x0A
  // to 0x0D, 0x85 and 0x2028 to 0x2029. A change to one list usually has to be carried over to the
  // other.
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
    // One flag per code point, indexed directly; 0x110000 is one past the highest code point,
    // 0x10FFFF.
    std::vector<bool> member(0x110000);
    std::vector<int> probes;
    // Surrogates get in here too and are dropped by IsScalar when the probes are run.
    for (int c = 0; c < 0x10000; c += kStep) probes.push_back(c);
    // 61 shares no factor with 64, so the samples run through all 64 values of the last UTF-8 byte
    // instead of repeating a few.
    for (int c = 0x10000; c <= 0x10FFFF; c += 61) probes.push_back(c);
    for (const auto& r : p.members) {
      for (int c = r.first; c <= r.second; ++c) member[c] = true;
      // Both sides of each edge are probed because a stride can step over them. For {0xAC00,
      // 0xD7A3} these are 0xABFF, 0xAC00, 0xD7A3 and 0xD7A4. What is expected of a neighbour is
      // read from member after all ranges are marked, so one that belongs to another range is
      // still judged correctly.
      for (int c : {r.first - 1, r.first, r.second, r.second + 1}) {
        probes.push_back(c);
      }
    }
    // Counted per property: after five failures the remaining probes are skipped, and the next
    // property starts again from zero.
    int failures = 0;
    for (int c : probes) {
      if (!IsScalar(c) || failures >= 5) continue;
      const bool expected = member[c];
      char bytes[UTFmax + 1];
      const int len = runetochar(bytes, &c);
      // The UTF-8 test and the object's HoldsFor take no length, so they need a byte after the
      // character that can't continue it. The buffer is one longer than UTFmax for this.
      bytes[len] = '\0';
      // With a single character in the buffer a span is all or nothing, and the two spans are
      // complements. U+3000 takes three bytes, so for Whitespace the span must be 3 and the
      // span-not 0.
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

// Hand-picked rows that need no data files. They pin down the less obvious answers: '5', '_' and
// '+' count as letters while '&' does not, yet its fullwidth form U+FF06 does. U+01C5 is title
// case and therefore neither upper nor lower.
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
  // The literal is split before c because c is a hex digit and would otherwise be absorbed into
  // the \xA9 escape. The string has four characters in five bytes, since omega takes two.
  const std::string mixed = "AB\xCE\xA9" "c";  // A, B, capital omega, c
  // A, B and omega give 1 + 1 + 2 bytes; the lower-case c ends the run.
  EXPECT_EQ(4, UnicodeProps::SpanUTF8Upper(mixed.data(), 5));
  EXPECT_EQ(4, UnicodeProps::SpanUTF8Upper(mixed));
  // The run must begin at the first character, and A is not lower case, so the later c doesn't
  // count.
  EXPECT_EQ(0, UnicodeProps::SpanUTF8Lower(mixed));
  EXPECT_EQ(5, UnicodeProps::SpanUTF8Letter(mixed));
  EXPECT_EQ(0, UnicodeProps::SpanUTF8NotLetter(mixed.data(), 5));
  // Two ampersands and the space are not letters; x ends the run at 3.
  EXPECT_EQ(3, UnicodeProps::SpanUTF8NotLetter("&& x", 4));
  // The properties without a span-not machine decode character by character.
  EXPECT_EQ(2, UnicodeProps::Upper()->SpanNot("ab\xCE\xA9", 4));
  // The a is passed over and U+01C5, encoded as C7 85, stops the run after one byte.
  EXPECT_EQ(1, UnicodeProps::Title()->SpanNot("a\xC7\x85", 3));
  EXPECT_EQ(0, UnicodeProps::Lower()->SpanNot("ab", 2));
  EXPECT_EQ(0, UnicodeProps::SpanUTF8Title("A", 1));
}

// ---------------------------------------------------------------------------
// The category and script properties against the Unicode 6.1 data files,
// read here rather than through the table generator.

std::string DataFile(const char* name) {
  // Without the environment variable the path is relative, so the data files are found only when
  // the test runs three levels below the source root.
  const char* root = getenv("NORVEX_SOURCE_DIR");
  return std::string(root != nullptr ? root : "../../..") + "/data/ucd-6.1/" +
         name;
}

// Splits at semicolons and trims blanks around each field: "0041..005A ; Latin" gives "0041..005A"
// and "Latin". An empty field between two semicolons is kept as "", so later fields keep their
// index, while an empty line yields no fields at all.
std::vector<std::string> SplitFields(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, ';')) {
    const size_t b = field.find_first_not_of(" \t");
    // A carriage return is trimmed at the end as well, so a file with CRLF line ends gives the
    // same last field.
    const size_t e = field.find_last_not_of(" \t\r");
    fields.push_back(b == std::string::npos ? "" : field.substr(b, e - b + 1));
  }
  return fields;
}

// strtol stops at the first character that is not a hex digit, so "0041..005A" yields 0x41. The
// script reader relies on this to take the low end of a range from the whole field.
int Hex(const std::string& s) {
  return static_cast<int>(strtol(s.c_str(), nullptr, 16));
}

// The general category of every code point ("Cn" when unlisted), with the
// First/Last ranges of UnicodeData.txt.
std::vector<std::string> GeneralCategories() {
  std::vector<std::string> category(0x110000, "Cn");
  std::ifstream in(DataFile("UnicodeData.txt"));
  // An ASSERT macro needs a function returning void, so a missing file is only recorded here and
  // every entry stays "Cn". The caller's own assertions then end the test.
  EXPECT_TRUE(in.good()) << DataFile("UnicodeData.txt");
  std::string line;
  int range_start = -1;
  while (std::getline(in, line)) {
    const std::vector<std::string> f = SplitFields(line);
    if (f.size() < 3) continue;
    const int c = Hex(f[0]);
    // A First line only records where the block starts; the Last line that follows fills it.
    // Without this pairing the code points between the two would stay "Cn".
    if (f[1].find(", First>") != std::string::npos) {
      range_start = c;
      continue;
    }
    // An ordinary line describes just c, so the loop below runs once. A Last line reaches back to
    // the recorded start.
    const int first = f[1].find(", Last>") != std::string::npos ? range_start : c;
    for (int x = first; x <= c; ++x) category[x] = f[2];
  }
  return category;
}

// The script number of every code point listed in Scripts.txt; -1 for the
// unlisted ones.
std::vector<int> ListedScriptNumbers() {
  // The position decides the number: entry i stands for script i + 1, so Latin is 1, Devanagari 9,
  // Inherited 40 and Takri 101. Reordering or inserting names would shift every number after that
  // point.
  static const char* const kNames[] = {
      "Latin", "Greek", "Cyrillic", "Armenian", "Hebrew", "Arabic", "Syriac",
      "Thaana", "Devanagari", "Bengali", "Gurmukhi", "Gujarati", "Oriya",
      "Tamil", "Telugu", "Kannada", "Malayalam", "Sinhala", "Thai", "Lao",
      "Tibetan", "Myanmar", "Georgian", "Hangul", "Ethiopic", "Cherokee",
      "Canadian_Aboriginal", "Ogham", "Runic", "Khmer", "Mongolian", "Hiragana",
      "Katakana", "Bopomofo", "Han", "Yi", "Old_Italic", "Gothic", "Deseret",
      "Inherited", "Tagalog", "Hanunoo", "Buhid", "Tagbanwa", "Limbu", "Tai_Le",
      "Linear_B", "Ugaritic", "Shavian", "Osmanya", "Cypriot", "Braille",
      "Buginese", "Coptic", "New_Tai_Lue", "Glagolitic", "Tifinagh",
      "Syloti_Nagri", "Old_Persian", "Kharoshthi", "Balinese", "Cuneiform",
      "Phoenician", "Phags_Pa", "Nko", "Sundanese", "Lepcha", "Ol_Chiki", "Vai",
      "Saurashtra", "Kayah_Li", "Rejang", "Lycian", "Carian", "Lydian", "Cham",
      "Tai_Tham", "Tai_Viet", "Avestan", "Egyptian_Hieroglyphs", "Samaritan",
      "Lisu", "Bamum", "Javanese", "Meetei_Mayek", "Imperial_Aramaic",
      "Old_South_Arabian", "Inscriptional_Parthian", "Inscriptional_Pahlavi",
      "Old_Turkic", "Kaithi", "Batak", "Brahmi", "Mandaic", "Chakma",
      "Meroitic_Cursive", "Meroitic_Hieroglyphs", "Miao", "Sharada",
      "Sora_Sompeng", "Takri"};
  // Ties the array to the literal 101 used as the loop bound below.
  static_assert(sizeof(kNames) / sizeof(kNames[0]) == 101, "101 scripts");
  std::map<std::string, int> number;
  for (int i = 0; i < 101; ++i) number[kNames[i]] = i + 1;
  // Common is kept out of the array because its number is 0, which no index there produces.
  number["Common"] = 0;
  // -1 keeps an unlisted code point apart from one listed as Common, which has 0.
  std::vector<int> script(0x110000, -1);
  std::ifstream in(DataFile("Scripts.txt"));
  EXPECT_TRUE(in.good()) << DataFile("Scripts.txt");
  std::string line;
  while (std::getline(in, line)) {
    // The comment is cut off before splitting so that its text can't be taken for a field. Without
    // a '#', find returns npos and substr keeps the whole line; a pure comment line ends up with
    // no second field and is skipped.
    const std::vector<std::string> f = SplitFields(line.substr(0, line.find('#')));
    if (f.size() < 2) continue;
    const auto it = number.find(f[1]);
    EXPECT_TRUE(it != number.end()) << f[1];
    // The expectation above does not stop the function, so the end iterator has to be skipped
    // before it is dereferenced.
    if (it == number.end()) continue;
    const size_t dots = f[0].find("..");
    const int lo = Hex(f[0]);
    // The + 2 steps over both dots to the high end; a line with a single code point uses lo for
    // both ends.
    const int hi = dots == std::string::npos ? lo : Hex(f[0].substr(dots + 2));
    for (int c = lo; c <= hi; ++c) script[c] = it->second;
  }
  return script;
}

// Letter (categories L, M, N and ten listed characters), Upper (Lu), Title
// (Lt), Lower (Ll) and the script numbers through every form, for every
// scalar value (a stride of them under the sanitizer). A code point missing
// from Scripts.txt may have any script number, the same in both forms.
TEST(UnicodePropsTest, CategoryAndScriptPropertiesAgreeWithUnicodeData) {
  const std::vector<std::string> category = GeneralCategories();
  const std::vector<int> script = ListedScriptNumbers();
  // These three stop the test if a data file was missing or misread, before thousands of
  // comparisons fail. U+9FCC is the end of a First/Last block, so it also shows that such ranges
  // are filled.
  ASSERT_EQ("Lu", category['A']);
  ASSERT_EQ("Lo", category[0x9FCC]);
  ASSERT_EQ(9, script[0x0915]);
  const int kOtherLetters[] = {0x2B,   0x5F,   0x200C, 0x200D, 0x309B,
                               0x309C, 0x30A0, 0xFF06, 0xFF0B, 0xFF3F};
  int failures = 0;
  // Below 0x800, where encodings take one or two bytes, each code point is visited whatever kStep
  // is; the stride applies only from there on.
  for (int c = 0; c <= 0x10FFFF && failures < 10;
       c += (c < 0x800 ? 1 : kStep)) {
    if (!IsScalar(c)) continue;
    const std::string& cat = category[c];
    // The first letter of the category is its major class, so "Lu", "Mn" and "Nd" all count as
    // letters here.
    const bool letter =
        cat[0] == 'L' || cat[0] == 'M' || cat[0] == 'N' ||
        std::find(std::begin(kOtherLetters), std::end(kOtherLetters), c) !=
            std::end(kOtherLetters);
    const bool upper = cat == "Lu";
    const bool title = cat == "Lt";
    const bool lower = cat == "Ll";
    char bytes[UTFmax + 1];
    const int len = runetochar(bytes, &c);
    bytes[len] = '\0';
    // Upper, Title and Lower have no static span-not function, so their SpanNot is called on the
    // singleton. As the buffer holds one character, each span is either len or 0.
    bool ok =
        UnicodeProps::IsLetter(c) == letter &&
        UnicodeProps::IsUTF8Letter(bytes) == letter &&
        UnicodeProps::Letter()->HoldsFor(c) == letter &&
        UnicodeProps::Letter()->HoldsFor(bytes) == letter &&
        UnicodeProps::SpanUTF8Letter(bytes, len) == (letter ? len : 0) &&
        UnicodeProps::SpanUTF8NotLetter(bytes, len) == (letter ? 0 : len) &&
        UnicodeProps::IsUpper(c) == upper &&
        UnicodeProps::IsUTF8Upper(bytes) == upper &&
        UnicodeProps::SpanUTF8Upper(bytes, len) == (upper ? len : 0) &&
        UnicodeProps::Upper()->SpanNot(bytes, len) == (upper ? 0 : len) &&
        UnicodeProps::IsTitle(c) == title &&
        UnicodeProps::IsUTF8Title(bytes) == title &&
        UnicodeProps::SpanUTF8Title(bytes, len) == (title ? len : 0) &&
        UnicodeProps::Title()->SpanNot(bytes, len) == (title ? 0 : len) &&
        UnicodeProps::IsLower(c) == lower &&
        UnicodeProps::IsUTF8Lower(bytes) == lower &&
        UnicodeProps::SpanUTF8Lower(bytes, len) == (lower ? len : 0) &&
        UnicodeProps::Lower()->SpanNot(bytes, len) == (lower ? 0 : len);
    const int n = UnicodeProps::GetScriptNum(c);
    const int n_utf8 = UnicodeProps::GetUTF8ScriptNum(bytes);
    // A listed code point must give its exact number, as U+0915 gives 9. For an unlisted one only
    // agreement and the range 0 to 101 can be checked.
    ok = ok && n == n_utf8 && (script[c] >= 0 ? n == script[c] : n >= 0 && n <= 101);
    if (!ok) {
      ++failures;
      ADD_FAILURE() << "U+" << std::hex << c << " (" << cat << ", script "
                    << std::dec << script[c] << "): script number " << n << "/"
                    << n_utf8 << ", letter " << UnicodeProps::IsLetter(c)
                    << ", upper " << UnicodeProps::IsUpper(c) << ", title "
                    << UnicodeProps::IsTitle(c) << ", lower "
                    << UnicodeProps::IsLower(c);
    }
  }
}

// The white-space-look span holds for exactly its hand-made list.
TEST(UnicodePropsTest, WhitespaceLookHoldsForItsList) {
  Ranges look = {{0x0000, 0x0020}, {0x007F, 0x00A0}, {0x00AD, 0x00AD},
                 {0x0600, 0x0604}, {0x061C, 0x061C}, {0x06DD, 0x06DD},
                 {0x070F, 0x070F}, {0x1680, 0x1680}, {0x180E, 0x180E},
                 {0x2000, 0x200F}, {0x2028, 0x202F}, {0x205F, 0x2064},
                 {0x2066, 0x206F}, {0x3000, 0x3000}, {0xE000, 0xF8FF},
                 {0xFDD0, 0xFDEF}, {0xFEFF, 0xFEFF}, {0xFFF9, 0xFFFB},
                 {0xFFFE, 0xFFFF}, {0x110BD, 0x110BD}, {0x1D173, 0x1D17A},
                 {0xE0001, 0xE0001}, {0xE0020, 0xE007F}, {0xEFFFE, 0x10FFFF}};
  // Adds the last two code points of planes 1 to 14, for example 0x1FFFE and 0x1FFFF for n = 1.
  // Plane 0 has them in the list, and planes 15 and 16 lie inside its final range. The overlap at
  // plane 14 does no harm, as flags are merely set twice.
  for (int n = 1; n <= 0xE; ++n) {
    look.push_back({n * 0x10000 + 0xFFFE, n * 0x10000 + 0xFFFF});
  }
  std::vector<bool> member(0x110000);
  for (const auto& r : look) {
    for (int c = r.first; c <= r.second; ++c) member[c] = true;
  }
  int failures = 0;
  for (int c = 0; c <= 0x10FFFF && failures < 10;
       c += (c < 0x800 ? 1 : kStep)) {
    if (!IsScalar(c)) continue;
    // Passing a std::string carries the length along, so U+0000 is tested as a real one-byte
    // character instead of an empty input.
    const std::string b = Encode(c);
    const int len = static_cast<int>(b.size());
    if (UnicodeProps::SpanUTF8WhitespaceLook(b) != (member[c] ? len : 0) ||
        UnicodeProps::SpanUTF8WhitespaceLook(b + "a") != (member[c] ? len : 0)) {
      ++failures;
      ADD_FAILURE() << "U+" << std::hex << c << " expected " << member[c];
    }
  }
}

// Spells out the differences between neighbouring sets. U+000B is white space but not horizontal,
// U+180E is neither, although the white-space look accepts it, and U+3042 is Japanese and CJK but
// not Chinese.
TEST(UnicodePropsTest, EdgeCases) {
  EXPECT_TRUE(UnicodeProps::IsWhitespace(0x0B));
  EXPECT_FALSE(UnicodeProps::IsHorizWhitespace(0x0B));
  EXPECT_FALSE(UnicodeProps::IsHorizWhitespace(0x180E));
  EXPECT_FALSE(UnicodeProps::IsWhitespace(0x180E));
  EXPECT_TRUE(UnicodeProps::IsCJKLetter(0x3042));
  EXPECT_TRUE(UnicodeProps::IsJapaneseLetter(0x3042));
  EXPECT_FALSE(UnicodeProps::IsChineseLetter(0x3042));
  // One past the end of the syllable range, 0xAC00 to 0xD7A3.
  EXPECT_FALSE(UnicodeProps::IsKoreanSyllable(0xD7A4));
  // Two kanji, then a.
  EXPECT_EQ(6, UnicodeProps::SpanUTF8CJKLetter("\xE6\xBC\xA2\xE5\xAD\x97" "a", 7));
  EXPECT_EQ(6, UnicodeProps::SpanUTF8CJKLetter(std::string("\xE6\xBC\xA2\xE5\xAD\x97" "a")));
  // The run without the property covers the one-byte a and stops where the kanji begins.
  EXPECT_EQ(1, UnicodeProps::SpanUTF8NotCJKLetter("a\xE6\xBC\xA2", 4));
}

// Goes through the object throughout, because UnicodeProps offers nothing but the singleton for
// this property; that is also why it has no entry in the table of listed properties.
TEST(UnicodePropsTest, ThaiLetter) {
  const ThaiLetterProperty* thai = UnicodeProps::ThaiLetter();
  EXPECT_TRUE(thai->HoldsFor(0x0E01));
  EXPECT_TRUE(thai->HoldsFor(0x0E4E));
  // Lies between the two accepted code points above, so the set is not one unbroken range.
  EXPECT_FALSE(thai->HoldsFor(0x0E3B));
  EXPECT_FALSE(thai->HoldsFor('a'));
  const std::string s = "\xE0\xB8\x81\xE0\xB8\x82" "ab";
  // Two Thai letters of three bytes each; the Latin a ends the run.
  EXPECT_EQ(6, thai->Span(s));
  EXPECT_EQ(0, thai->SpanNot(s));
  EXPECT_EQ(2, thai->SpanNot("ab\xE0\xB8\x81", 5));
  // An incomplete character at the end ends the run.
  EXPECT_EQ(2, thai->SpanNot("ab\xE0\xB8", 4));
}

TEST(UnicodePropsTest, WhitespaceLookAndPhraseDelimiter) {
  struct Case {
    std::string text;
    // Counted in bytes, not characters: U+00A0 and U+00AD are two characters but give 4.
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
  // All listed delimiters lie below 0x10000, where no code point is left out, so the coarser
  // stride above that can't miss one.
  for (int c = 0; c <= 0x10FFFF; c += (c < 0x10000 ? 1 : 61)) {
    if (!IsScalar(c)) continue;
    const bool expected = std::find(std::begin(delimiters), std::end(delimiters),
                                    c) != std::end(delimiters);
    // Adds 1 for each delimiter met. The final check for 14 proves that the loop really visited
    // the whole list, which the comparison alone would not show.
    count += expected;
    EXPECT_EQ(expected, UnicodeProps::IsUTF8PhraseDelimiter(Encode(c).c_str()))
        << std::hex << c;
  }
  EXPECT_EQ(14, count);
}

// Fixed samples that hold without the data files. U+30FC gives 0 although it is in the Japanese
// letter list, because its script is Common; the private-use code points U+E000 and U+10FFFD give
// 0 as well, and the combining mark U+0300 gives 40.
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
  // Without the data files there is no expected number here, so the sweep checks that both forms
  // agree and stay within 0 to 101. Below 0x30000 it uses kStep, and above that every 61st value.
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

// This class overrides just the code point test, so the UTF-8, span and iterator results here come
// from the decoding defaults of UnicodeProperty.
TEST(UnicodePropsTest, EnumeratedProperty) {
  const int kAB[] = {0x61, 0x62};
  EnumeratedUnicodeProperty ab(kAB, 2);
  EXPECT_TRUE(ab.HoldsFor('a'));
  EXPECT_FALSE(ab.HoldsFor('c'));
  EXPECT_TRUE(ab.HoldsFor("b"));
  EXPECT_EQ(2, ab.Span("abc", 3));
  EXPECT_EQ(2, ab.Span(std::string("abc")));
  EXPECT_EQ(1, ab.SpanNot("cab", 3));
  // The first character is U+00E9, two bytes and not in the set; the a after it ends the run at 2.
  EXPECT_EQ(2, ab.SpanNot(std::string("\xC3\xA9" "a")));
  // The length decides, not the contents: with 0 the member a is never counted.
  EXPECT_EQ(0, ab.Span("a", 0));
  // A null pointer is accepted together with a count of 0 and gives the empty set, which holds for
  // nothing, not even code point 0.
  EnumeratedUnicodeProperty none(nullptr, 0);
  EXPECT_FALSE(none.HoldsFor(0));

  // Iterator forms stop at the end of the run, never past last.
  UnicodeText t;
  // Four characters in five bytes: a at offset 0, b at 1, U+00E9 at 2 and 3, and a at 4. The
  // iterator checks below are stated in these offsets.
  t.CopyUTF8("ab\xC3\xA9" "a", 5);
  UnicodeText::const_iterator second = t.begin();
  ++second;
  EXPECT_EQ(t.utf8_data() + 2, ab.Span(t.begin(), t.end()).utf8_data());
  // The run of members would go on to offset 2, but last is at offset 1 and cuts it there.
  EXPECT_EQ(second, ab.Span(t.begin(), second));
  EXPECT_TRUE(ab.HoldsFor(t.begin()));
  UnicodeText::const_iterator third = second;
  ++third;
  // Starts at U+00E9, which is outside the set, and ends at the final a, offset 4.
  EXPECT_EQ(t.utf8_data() + 4, ab.SpanNot(third, t.end()).utf8_data());
  EXPECT_EQ(t.end(), UnicodeProps::Letter()->Span(t.begin(), t.end()));
  // The same bound for a machine-backed property: the next character is a letter too, so only last
  // ends the run.
  EXPECT_EQ(third, UnicodeProps::Letter()->Span(t.begin(), third));
  EXPECT_EQ(t.begin(), UnicodeProps::Letter()->SpanNot(t.begin(), t.end()));
  EXPECT_TRUE(UnicodeProps::Letter()->HoldsFor(third));
}

TEST(UnicodePropsTest, SingletonsAreSharedAcrossThreads) {
  std::vector<const void*> seen(8);
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) {
    // Each thread writes its own slot of a vector that is not resized meanwhile, so no lock is
    // needed. The index is captured by value because i changes while the threads run.
    threads.emplace_back([&seen, i] { seen[i] = UnicodeProps::KoreanLetter(); });
  }
  // The slots may be read only after the joins, which order the writes before the comparisons.
  for (std::thread& t : threads) t.join();
  for (const void* p : seen) EXPECT_EQ(UnicodeProps::KoreanLetter(), p);
  // The accessor has to hand out the template's own instance, not a second object of the same
  // class.
  EXPECT_EQ(Singleton<KoreanLetterProperty>::get(), UnicodeProps::KoreanLetter());
}

// A type of its own, so that the first uses really race: its constructor is
// slow and counts its runs.
std::atomic<int> slow_constructions(0);
struct SlowToBuild {
  // The value is 0 until the sleep is over. A thread that was given the object before its
  // construction had finished would therefore see 0 instead of 42.
  SlowToBuild() : value(0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    value = 42;
    ++slow_constructions;
  }
  int value;
};

TEST(UnicodePropsTest, SingletonIsBuiltOnceUnderConcurrentFirstUse) {
  std::vector<const SlowToBuild*> seen(8);
  std::vector<int> values(8);
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back([&seen, &values, i] {
      seen[i] = Singleton<SlowToBuild>::get();
      // Read at once inside the thread. Reading after the joins would always find 42 and hide an
      // object handed out too early.
      values[i] = seen[i]->value;
    });
  }
  for (std::thread& t : threads) t.join();
  // The instance lives as long as the process, so the count stays 1 even if the test is repeated
  // in the same run.
  EXPECT_EQ(1, slow_constructions.load());
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(seen[0], seen[i]);
    EXPECT_EQ(42, values[i]);
  }
}

// Former faults: values that are no scalar values and malformed bytes get
// no property, and nothing is read past a byte that cannot continue the
// character.
TEST(UnicodePropsTest, NonScalarValuesAndMalformedBytes) {
  // The first and last surrogates and one between them, then a negative value, the first value
  // past 0x10FFFF and the largest int.
  for (int c : {0xD800, 0xDBFF, 0xDFFF, -1, 0x110000, 0x7FFFFFFF}) {
    EXPECT_FALSE(UnicodeProps::IsLetter(c)) << std::hex << c;
    EXPECT_FALSE(UnicodeProps::IsCJKLetter(c)) << std::hex << c;
    EXPECT_FALSE(UnicodeProps::IsWhitespace(c)) << std::hex << c;
    EXPECT_FALSE(UnicodeProps::IsUpper(c)) << std::hex << c;
    EXPECT_FALSE(UnicodeProps::ThaiLetter()->HoldsFor(c)) << std::hex << c;
    EXPECT_EQ(0, UnicodeProps::GetScriptNum(c)) << std::hex << c;
  }
  testing_support::GuardedPages buffer;
  // Explicit lengths keep the NUL bytes, at which the plain constructor would stop. The cases are
  // encoded surrogates, characters cut short by a NUL, a stray continuation byte, bytes that can't
  // start a character, overlong forms, and F4 90 80 80, which would decode to 0x110000.
  const std::string malformed[] = {
      std::string("\xED\xA0\x80", 3), std::string("\xED\xBF\xBF", 3),
      std::string("\xE4\0", 2),       std::string("\xE4\xB8\0", 3),
      std::string("\xF0\x9F\0", 3),   std::string("\x80\0", 2),
      std::string("\xFF\0", 2),       std::string("\xC0\x80", 2),
      std::string("\xF4\x90\x80\x80", 4), std::string("\xF8\x88\x80\x80", 4),
      std::string("\xE0\x80\x80", 3)};
  for (const std::string& m : malformed) {
    const char* s = buffer.EndingAtGuard(m);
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
    // Malformed bytes form no character, so they end a span-not as well as a span. Here the two
    // results are both 0 and do not add up to the length, unlike for well-formed input.
    EXPECT_EQ(0, UnicodeProps::SpanUTF8NotLetter(s, len)) << shown;
    EXPECT_EQ(0, UnicodeProps::SpanUTF8WhitespaceLook(s, len)) << shown;
    // Only the bound is fixed for this call: the result on malformed bytes may vary, but it must
    // not go beyond the length given.
    EXPECT_LE(UnicodeProps::ThaiLetter()->SpanNot(s, len), len) << shown;
  }
}

}  // namespace
