// Per-character Unicode properties over the generated property machines.

#include "util/utf8/internal/unicode_props.h"

#include <algorithm>
#include <limits>

#include "strings/string_piece.h"
#include "strings/utf8_codec.h"
#include "util/utf8/internal/utf8_state_table.h"
#include "util/utf8/internal/utf8_tables.h"

namespace {

// Accepts 0 to 0x10FFFF except the surrogates: 0xD7FF and 0xE000 pass, 0xD800, 0xDFFF, 0x110000
// and negative values fail. HasCodePoint and GetScriptNum check this before they encode, so only
// values that have a UTF-8 form reach runetochar.
inline bool IsScalarValue(int c) {
  return (c >= 0 && c < 0xD800) || (c >= 0xE000 && c <= 0x10FFFF);
}

// The scans count in int. A plain cast of a size above 2^31 - 1 could turn negative and read as
// empty text; clamped, such a string is scanned over its first 2^31 - 1 bytes only.
inline int ClampedLength(const std::string& s) {
  return static_cast<int>(
      std::min<size_t>(s.size(), std::numeric_limits<int>::max()));
}

// Whether the scalar value c has the property of has_machine; values that
// are no scalar values have none.
inline bool HasCodePoint(const UTF8StateMachineObj& has_machine, int c) {
  if (!IsScalarValue(c)) return false;
  // The machines run on UTF-8 bytes, so the value is encoded first: U+00E9 becomes C3 A9. buf gets
  // no terminating NUL and the test takes no length, so the end of the character has to follow
  // from the bytes themselves.
  char buf[UTFmax];
  runetochar(buf, &c);
  return UTF8HasGenericProperty(has_machine, buf);
}

// Bytes of the prefix of [s, s + len) that machine accepts.
inline int ScanLength(const UTF8StateMachineObj* machine, const char* s,
                      int len) {
  // Empty input never reaches the machine, and a negative len counts as empty.
  if (s == nullptr || len <= 0) return 0;
  int consumed = 0;
  UTF8GenericScan(machine, StringPiece(s, len), &consumed);
  // Holds the result within [0, len], since callers add it to a pointer into the text.
  return std::min(std::max(consumed, 0), len);
}

}  // namespace

// ---------------------------------------------------------------------------
// UnicodeProperty

bool UnicodeProperty::HoldsFor(const char* s) const {
  // Decodes one character and leaves the decision to the code point overload. No length is passed,
  // so s must point to a complete character or to NUL-terminated text.
  int rune;
  chartorune(&rune, s);
  return HoldsFor(rune);
}

bool UnicodeProperty::HoldsFor(const UnicodeText::const_iterator& it) const {
  return HoldsFor(*it);
}

// Common loop of Span and SpanNot: counts the bytes of the leading characters for which
// HoldsFor(rune) equals holds. For a property that holds for U+00E9 only, the five bytes C3 A9 C3
// A9 61 give 4 with holds true and 0 with holds false. The count ends on a character boundary; a
// null s or a len of 0 or less gives 0.
int UnicodeProperty::DecodingSpan(const char* s, int len, bool holds) const {
  if (s == nullptr) return 0;
  const char* p = s;
  int left = len;
  while (left > 0) {
    int rune;
    const int n = charntorune(&rune, p, left);
    // Without this exit p and left would stay as they are and the loop would not end. The cut-off
    // bytes count in neither kind of span.
    if (n <= 0) break;  // an incomplete character at the end
    if (HoldsFor(rune) != holds) break;
    p += n;
    left -= n;
  }
  return static_cast<int>(p - s);
}

int UnicodeProperty::Span(const char* s, int len) const {
  return DecodingSpan(s, len, true);
}

int UnicodeProperty::Span(const std::string& s) const {
  return Span(s.data(), ClampedLength(s));
}

UnicodeText::const_iterator UnicodeProperty::Span(
    UnicodeText::const_iterator first, UnicodeText::const_iterator last) const {
  // An empty or reversed range gives back first, and the subtraction below only sees a last that
  // lies after p.
  if (!(first < last)) return first;
  const char* p = first.utf8_data();
  // The pointer difference may be wider than int. A range over 2^31 - 1 bytes is cut there, so the
  // iterator returned can lie before last even if the property holds all the way.
  const ptrdiff_t len =
      std::min<ptrdiff_t>(last.utf8_data() - p, std::numeric_limits<int>::max());
  // The span is a byte count, so it is added to the byte pointer and the sum turned back into an
  // iterator. This relies on Span stopping on a character boundary.
  return IteratorAt(p + Span(p, static_cast<int>(len)));
}

// An incomplete character at the end is left out here too: for "ab" followed by a lone C3, with a
// property that holds for neither letter, the result is 2, not 3.
int UnicodeProperty::SpanNot(const char* s, int len) const {
  return DecodingSpan(s, len, false);
}

int UnicodeProperty::SpanNot(const std::string& s) const {
  return SpanNot(s.data(), ClampedLength(s));
}

UnicodeText::const_iterator UnicodeProperty::SpanNot(
    UnicodeText::const_iterator first, UnicodeText::const_iterator last) const {
  if (!(first < last)) return first;
  const char* p = first.utf8_data();
  const ptrdiff_t len =
      std::min<ptrdiff_t>(last.utf8_data() - p, std::numeric_limits<int>::max());
  return IteratorAt(p + SpanNot(p, static_cast<int>(len)));
}

// ---------------------------------------------------------------------------
// EnumeratedUnicodeProperty

namespace {
// Copies the values, so the set does not depend on the caller's array afterwards. Duplicates
// collapse, and a null array or an n of 0 or less gives an empty set, a property that holds for
// nothing.
std::set<int> MakeSet(const int* code_points, int n) {
  if (code_points == nullptr || n <= 0) return std::set<int>();
  return std::set<int>(code_points, code_points + n);
}
}  // namespace

EnumeratedUnicodeProperty::EnumeratedUnicodeProperty(const int* code_points,
                                                     int n)
    : code_points_(MakeSet(code_points, n)) {}

// Plain membership with no scalar value check: a listed 0xD800 holds here, whereas HasCodePoint
// rejects it for the table properties.
bool EnumeratedUnicodeProperty::HoldsFor(int c) const {
  return code_points_.count(c) != 0;
}

// ---------------------------------------------------------------------------
// UTF8StateTableProperty

bool UTF8StateTableProperty::HoldsFor(int c) const {
  return HasCodePoint(*has_machine_, c);
}

bool UTF8StateTableProperty::HoldsFor(const char* s) const {
  // The text is UTF-8 already, so the machine reads it in place, without the decoding of the base
  // class or the encoding of the code point form. s must point to a complete character.
  return UTF8HasGenericProperty(*has_machine_, s);
}

bool UTF8StateTableProperty::HoldsFor(
    const UnicodeText::const_iterator& it) const {
  // Reads the bytes under the iterator, which therefore must stand on a character and not at the
  // end of its text.
  return UTF8HasGenericProperty(*has_machine_, it.utf8_data());
}

int UTF8StateTableProperty::Span(const char* s, int len) const {
  // One machine run over the bytes replaces the loop that decodes and tests each character. Unlike
  // span_not_machine_, span_machine_ has no fallback, so each property must supply it.
  return ScanLength(span_machine_, s, len);
}

UnicodeText::const_iterator UTF8StateTableProperty::Span(
    UnicodeText::const_iterator first, UnicodeText::const_iterator last) const {
  return UnicodeProperty::Span(first, last);
}

int UTF8StateTableProperty::SpanNot(const char* s, int len) const {
  // A property without this machine takes the decoding loop, which asks HoldsFor(rune) for each
  // character and so encodes it again for the has-machine: more work per character, but no extra
  // table.
  if (span_not_machine_ == nullptr) return UnicodeProperty::SpanNot(s, len);
  return ScanLength(span_not_machine_, s, len);
}

UnicodeText::const_iterator UTF8StateTableProperty::SpanNot(
    UnicodeText::const_iterator first, UnicodeText::const_iterator last) const {
  return UnicodeProperty::SpanNot(first, last);
}

// ---------------------------------------------------------------------------
// The leaf classes.

#define NORVEX_DEFINE_STATE_TABLE_PROPERTY(Name, Has, Span, SpanNot) \
  Name::Name() : UTF8StateTableProperty(Has, Span, SpanNot) {}

// The machines are given in the order has, span, span-not. Only the last may be nullptr, as for
// the Thai, upper, title and lower properties, because SpanNot is the only method that tests for
// it.
NORVEX_DEFINE_STATE_TABLE_PROPERTY(HorizWhitespaceProperty,
                                   &kHorizWhitespaceHasMachine,
                                   &kHorizWhitespaceSpanMachine,
                                   &kHorizWhitespaceSpanNotMachine)
NORVEX_DEFINE_STATE_TABLE_PROPERTY(CJKLetterProperty, &kCJKLetterHasMachine,
                                   &kCJKLetterSpanMachine,
                                   &kCJKLetterSpanNotMachine)
NORVEX_DEFINE_STATE_TABLE_PROPERTY(ChineseLetterProperty,
                                   &kChineseLetterHasMachine,
                                   &kChineseLetterSpanMachine,
                                   &kChineseLetterSpanNotMachine)
NORVEX_DEFINE_STATE_TABLE_PROPERTY(JapaneseLetterProperty,
                                   &kJapaneseLetterHasMachine,
                                   &kJapaneseLetterSpanMachine,
                                   &kJapaneseLetterSpanNotMachine)
NORVEX_DEFINE_STATE_TABLE_PROPERTY(ThaiLetterProperty, &kThaiLetterHasMachine,
                                   &kThaiLetterSpanMachine, nullptr)
NORVEX_DEFINE_STATE_TABLE_PROPERTY(KoreanLetterProperty,
                                   &kKoreanLetterHasMachine,
                                   &kKoreanLetterSpanMachine,
                                   &kKoreanLetterSpanNotMachine)
NORVEX_DEFINE_STATE_TABLE_PROPERTY(KoreanSyllableProperty,
                                   &kKoreanSyllableHasMachine,
                                   &kKoreanSyllableSpanMachine,
                                   &kKoreanSyllableSpanNotMachine)
NORVEX_DEFINE_STATE_TABLE_PROPERTY(LetterProperty, &kLetterHasMachine,
                                   &kLetterSpanMachine, &kLetterSpanNotMachine)
NORVEX_DEFINE_STATE_TABLE_PROPERTY(UpperProperty, &kUpperHasMachine,
                                   &kUpperSpanMachine, nullptr)
NORVEX_DEFINE_STATE_TABLE_PROPERTY(TitleProperty, &kTitleHasMachine,
                                   &kTitleSpanMachine, nullptr)
NORVEX_DEFINE_STATE_TABLE_PROPERTY(LowerProperty, &kLowerHasMachine,
                                   &kLowerSpanMachine, nullptr)
NORVEX_DEFINE_STATE_TABLE_PROPERTY(WhitespaceProperty, &kWhitespaceHasMachine,
                                   &kWhitespaceSpanMachine,
                                   &kWhitespaceSpanNotMachine)
#undef NORVEX_DEFINE_STATE_TABLE_PROPERTY

// ---------------------------------------------------------------------------
// UnicodeProps

// The accessor, the span forms and, unless a shortcut replaces them below,
// the tests of property P.
#define NORVEX_DEFINE_PROPERTY_ACCESSORS(P)                         \
  const P##Property* UnicodeProps::P() {                            \
    return Singleton<P##Property>::get();                           \
  }                                                                 \
  int UnicodeProps::SpanUTF8##P(const char* s, int len) {           \
    return P()->Span(s, len);                                       \
  }                                                                 \
  int UnicodeProps::SpanUTF8##P(const std::string& s) {             \
    return P()->Span(s);                                            \
  }
#define NORVEX_DEFINE_PROPERTY_TESTS(P)                            \
  bool UnicodeProps::Is##P(int c) { return P()->HoldsFor(c); }    \
  bool UnicodeProps::IsUTF8##P(const char* s) {                    \
    return P()->HoldsFor(s);                                       \
  }
#define NORVEX_DEFINE_PROPERTY_SPAN_NOT(P)                  \
  int UnicodeProps::SpanUTF8Not##P(const char* s, int len) { \
    return P()->SpanNot(s, len);                            \
  }

NORVEX_DEFINE_PROPERTY_ACCESSORS(HorizWhitespace)
NORVEX_DEFINE_PROPERTY_TESTS(HorizWhitespace)
NORVEX_DEFINE_PROPERTY_SPAN_NOT(HorizWhitespace)
NORVEX_DEFINE_PROPERTY_ACCESSORS(Whitespace)
NORVEX_DEFINE_PROPERTY_SPAN_NOT(Whitespace)
NORVEX_DEFINE_PROPERTY_ACCESSORS(CJKLetter)
NORVEX_DEFINE_PROPERTY_SPAN_NOT(CJKLetter)
NORVEX_DEFINE_PROPERTY_ACCESSORS(ChineseLetter)
NORVEX_DEFINE_PROPERTY_TESTS(ChineseLetter)
NORVEX_DEFINE_PROPERTY_SPAN_NOT(ChineseLetter)
NORVEX_DEFINE_PROPERTY_ACCESSORS(JapaneseLetter)
NORVEX_DEFINE_PROPERTY_TESTS(JapaneseLetter)
NORVEX_DEFINE_PROPERTY_SPAN_NOT(JapaneseLetter)
NORVEX_DEFINE_PROPERTY_ACCESSORS(KoreanLetter)
NORVEX_DEFINE_PROPERTY_TESTS(KoreanLetter)
NORVEX_DEFINE_PROPERTY_SPAN_NOT(KoreanLetter)
NORVEX_DEFINE_PROPERTY_ACCESSORS(KoreanSyllable)
NORVEX_DEFINE_PROPERTY_TESTS(KoreanSyllable)
NORVEX_DEFINE_PROPERTY_SPAN_NOT(KoreanSyllable)
NORVEX_DEFINE_PROPERTY_ACCESSORS(Letter)
NORVEX_DEFINE_PROPERTY_SPAN_NOT(Letter)
NORVEX_DEFINE_PROPERTY_ACCESSORS(Upper)
NORVEX_DEFINE_PROPERTY_TESTS(Upper)
NORVEX_DEFINE_PROPERTY_ACCESSORS(Title)
NORVEX_DEFINE_PROPERTY_TESTS(Title)
NORVEX_DEFINE_PROPERTY_ACCESSORS(Lower)
NORVEX_DEFINE_PROPERTY_TESTS(Lower)
#undef NORVEX_DEFINE_PROPERTY_ACCESSORS
#undef NORVEX_DEFINE_PROPERTY_TESTS
#undef NORVEX_DEFINE_PROPERTY_SPAN_NOT

// Shortcuts straight to the has-machines.

bool UnicodeProps::IsWhitespace(int c) {
  // A space is answered without encoding or a table lookup; other values, negative ones included,
  // go through the scalar value check.
  return c == ' ' || HasCodePoint(kWhitespaceHasMachine, c);
}

bool UnicodeProps::IsUTF8Whitespace(const char* s) {
  return *s == ' ' || UTF8HasGenericProperty(kWhitespaceHasMachine, s);
}

bool UnicodeProps::IsCJKLetter(int c) {
  // Values below 0x80 are answered without the machine, as ASCII has no CJK letters; this also
  // turns negative values away.
  return c >= 0x80 && HasCodePoint(kCJKLetterHasMachine, c);
}

bool UnicodeProps::IsUTF8CJKLetter(const char* s) {
  // Where char is signed, the byte E4 would compare as negative and each CJK letter would fail the
  // test; the cast prevents that.
  return static_cast<unsigned char>(*s) >= 0x80 &&
         UTF8HasGenericProperty(kCJKLetterHasMachine, s);
}

bool UnicodeProps::IsLetter(int c) {
  return HasCodePoint(kLetterHasMachine, c);
}

bool UnicodeProps::IsUTF8Letter(const char* s) {
  return UTF8HasGenericProperty(kLetterHasMachine, s);
}

// Thai has only this accessor, with no Is or Span shortcuts; tests and spans go through the object
// returned.
const ThaiLetterProperty* UnicodeProps::ThaiLetter() {
  return Singleton<ThaiLetterProperty>::get();
}

int UnicodeProps::SpanUTF8WhitespaceLook(const char* s, int len) {
  // Uses a machine of its own, not the one behind SpanUTF8Whitespace, so the two spans need not
  // agree on the same text.
  return ScanLength(&kWhitespaceLookSpanMachine, s, len);
}

int UnicodeProps::SpanUTF8WhitespaceLook(const std::string& s) {
  return SpanUTF8WhitespaceLook(s.data(), ClampedLength(s));
}

bool UnicodeProps::IsUTF8PhraseDelimiter(const char* s) {
  // Unsigned, so that bytes from 0x80 up get past the ASCII test below. The double quote is the
  // one ASCII delimiter; a comma, an apostrophe or the NUL of an empty string gives false without
  // a lookup.
  const unsigned char c = static_cast<unsigned char>(*s);
  if (c == '"') return true;
  if (c < 0x80) return false;
  return UTF8HasGenericProperty(kPhraseDelimiterHasMachine, s);
}

int UnicodeProps::GetScriptNum(int c) {
  // 0 is the answer for surrogates and values out of range, which have no encoding to look up.
  if (!IsScalarValue(c)) return 0;
  char buf[UTFmax];
  // runetochar returns the bytes written, which is the length the lookup needs: U+20AC gives E2 82
  // AC and 3.
  int len = runetochar(buf, &c);
  const unsigned char* p = reinterpret_cast<const unsigned char*>(buf);
  return UTF8GenericPropertyTwoByte(&kScriptNumberMachine, &p, &len);
}

int UnicodeProps::GetUTF8ScriptNum(const char* s) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(s);
  // The length comes from the lead byte alone, 3 for E2, so that many bytes must be readable at s.
  // Indexing through the unsigned pointer matters: as a signed char, E2 would give a negative
  // index.
  int len = kUTF8CharLength[p[0]];
  return UTF8GenericPropertyTwoByte(&kScriptNumberMachine, &p, &len);
}
