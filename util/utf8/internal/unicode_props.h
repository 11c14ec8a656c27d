// Per-character Unicode properties.
//
// A property object answers whether a character has the property and how
// long the leading run of characters with (Span) or without (SpanNot) it
// is. UTF8StateTableProperty runs generated state machines; its twelve leaf
// classes each exist once, as lazily created singletons that are never
// destroyed. EnumeratedUnicodeProperty holds a caller's list of code points.
// UnicodeProps is the static front: white-space, CJK, Japanese, Chinese,
// Korean, Thai, letter and case tests, the white-space-look span, the
// phrase-delimiter test and script numbers.
//
// The sets are those of Unicode 6.1, except the hand lists of white space,
// horizontal white space and the white-space look.
//
// Singletons are created under once-initialisation and read-only afterwards,
// so every function here may be called from any thread.
// EnumeratedUnicodeProperty objects are immutable after construction.

#ifndef UTIL_UTF8_INTERNAL_UNICODE_PROPS_H_
#define UTIL_UTF8_INTERNAL_UNICODE_PROPS_H_

#include <set>
#include <string>

#include "base/once.h"
#include "util/utf8/internal/unicode_text.h"

struct UTF8StateMachineObj;

// A property of code points. The UTF-8 forms read one character at s: its
// bytes must be whole or end in a byte that cannot continue it (a NUL).
// Span and SpanNot return byte counts; the iterator forms return an iterator
// at the end of the run, never past last.
class UnicodeProperty {
 public:
  UnicodeProperty() {}
  virtual ~UnicodeProperty() {}
  UnicodeProperty(const UnicodeProperty&) = delete;
  UnicodeProperty& operator=(const UnicodeProperty&) = delete;

  virtual bool HoldsFor(int c) const = 0;
  // Decodes one character with chartorune and asks HoldsFor(int).
  virtual bool HoldsFor(const char* s) const;
  virtual bool HoldsFor(const UnicodeText::const_iterator& it) const;

  // Bytes of the leading run of len bytes whose characters have the
  // property. An incomplete character at the end ends the run.
  virtual int Span(const char* s, int len) const;
  virtual int Span(const std::string& s) const;
  virtual UnicodeText::const_iterator Span(UnicodeText::const_iterator first,
                                           UnicodeText::const_iterator last) const;
  // The same for characters without the property.
  virtual int SpanNot(const char* s, int len) const;
  virtual int SpanNot(const std::string& s) const;
  virtual UnicodeText::const_iterator SpanNot(
      UnicodeText::const_iterator first, UnicodeText::const_iterator last) const;

 protected:
  // An iterator at p, for the iterator forms.
  static UnicodeText::const_iterator IteratorAt(const char* p) {
    return UnicodeText::const_iterator(p);
  }

 private:
  // The decoding loop of Span (holds = true) and SpanNot (holds = false).
  int DecodingSpan(const char* s, int len, bool holds) const;
};

// The property of a fixed set of code points.
class EnumeratedUnicodeProperty : public UnicodeProperty {
 public:
  // Copies the n code points.
  EnumeratedUnicodeProperty(const int* code_points, int n);
  ~EnumeratedUnicodeProperty() override {}

  using UnicodeProperty::HoldsFor;
  bool HoldsFor(int c) const override;

 private:
  const std::set<int> code_points_;
};

// A property given by three generated machines: has_machine answers for one
// character, span_machine accepts members, span_not_machine (may be null, in
// which case SpanNot decodes character by character) accepts non-members.
// The machines are static data and must outlive the object.
class UTF8StateTableProperty : public UnicodeProperty {
 public:
  UTF8StateTableProperty(const UTF8StateMachineObj* has_machine,
                         const UTF8StateMachineObj* span_machine,
                         const UTF8StateMachineObj* span_not_machine)
      : has_machine_(has_machine),
        span_machine_(span_machine),
        span_not_machine_(span_not_machine) {}

  bool HoldsFor(int c) const override;
  bool HoldsFor(const char* s) const override;
  bool HoldsFor(const UnicodeText::const_iterator& it) const override;

  using UnicodeProperty::Span;
  using UnicodeProperty::SpanNot;
  int Span(const char* s, int len) const override;
  UnicodeText::const_iterator Span(UnicodeText::const_iterator first,
                                   UnicodeText::const_iterator last) const override;
  int SpanNot(const char* s, int len) const override;
  UnicodeText::const_iterator SpanNot(
      UnicodeText::const_iterator first,
      UnicodeText::const_iterator last) const override;

  const UTF8StateMachineObj* has_machine() const { return has_machine_; }

 private:
  const UTF8StateMachineObj* const has_machine_;
  const UTF8StateMachineObj* const span_machine_;
  const UTF8StateMachineObj* const span_not_machine_;
};

// The twelve machine-backed properties; each constructor binds its machines.
#define NORVEX_DECLARE_STATE_TABLE_PROPERTY(Name) \
  class Name : public UTF8StateTableProperty {    \
   public:                                        \
    Name();                                       \
  };
NORVEX_DECLARE_STATE_TABLE_PROPERTY(HorizWhitespaceProperty)
NORVEX_DECLARE_STATE_TABLE_PROPERTY(CJKLetterProperty)
NORVEX_DECLARE_STATE_TABLE_PROPERTY(ChineseLetterProperty)
NORVEX_DECLARE_STATE_TABLE_PROPERTY(JapaneseLetterProperty)
NORVEX_DECLARE_STATE_TABLE_PROPERTY(ThaiLetterProperty)
NORVEX_DECLARE_STATE_TABLE_PROPERTY(KoreanLetterProperty)
NORVEX_DECLARE_STATE_TABLE_PROPERTY(KoreanSyllableProperty)
NORVEX_DECLARE_STATE_TABLE_PROPERTY(LetterProperty)
NORVEX_DECLARE_STATE_TABLE_PROPERTY(UpperProperty)
NORVEX_DECLARE_STATE_TABLE_PROPERTY(TitleProperty)
NORVEX_DECLARE_STATE_TABLE_PROPERTY(LowerProperty)
NORVEX_DECLARE_STATE_TABLE_PROPERTY(WhitespaceProperty)
#undef NORVEX_DECLARE_STATE_TABLE_PROPERTY

// One instance of T, created by Init on first use under once-initialisation
// and never destroyed.
template <typename T>
class Singleton {
 public:
  static const T* get() {
    NorvexOnceInit(&once_, &Init);
    return instance_;
  }
  static void Init() { instance_ = new T; }

 private:
  static NorvexOnceType once_;
  static T* instance_;  // set once by Init, then read-only
};

template <typename T>
NorvexOnceType Singleton<T>::once_ = NORVEX_ONCE_INIT;
template <typename T>
T* Singleton<T>::instance_ = nullptr;

class UnicodeProps {
 public:
  UnicodeProps() = delete;

  // For each property P: P() is the singleton, IsP(c) and IsUTF8P(s) test
  // one character, SpanUTF8P the bytes of the leading run with it and
  // SpanUTF8NotP (where it exists) without it. A value that is no scalar
  // value has no property.
#define NORVEX_PROPERTY_ACCESSORS(P)                         \
  static const P##Property* P();               \
  static bool Is##P(int c);                                 \
  static bool IsUTF8##P(const char* s);                     \
  static int SpanUTF8##P(const char* s, int len);           \
  static int SpanUTF8##P(const std::string& s);
#define NORVEX_PROPERTY_SPAN_NOT(P) \
  static int SpanUTF8Not##P(const char* s, int len);

  NORVEX_PROPERTY_ACCESSORS(HorizWhitespace)
  NORVEX_PROPERTY_SPAN_NOT(HorizWhitespace)
  NORVEX_PROPERTY_ACCESSORS(Whitespace)
  NORVEX_PROPERTY_SPAN_NOT(Whitespace)
  NORVEX_PROPERTY_ACCESSORS(CJKLetter)
  NORVEX_PROPERTY_SPAN_NOT(CJKLetter)
  NORVEX_PROPERTY_ACCESSORS(ChineseLetter)
  NORVEX_PROPERTY_SPAN_NOT(ChineseLetter)
  NORVEX_PROPERTY_ACCESSORS(JapaneseLetter)
  NORVEX_PROPERTY_SPAN_NOT(JapaneseLetter)
  NORVEX_PROPERTY_ACCESSORS(KoreanLetter)
  NORVEX_PROPERTY_SPAN_NOT(KoreanLetter)
  NORVEX_PROPERTY_ACCESSORS(KoreanSyllable)
  NORVEX_PROPERTY_SPAN_NOT(KoreanSyllable)
  NORVEX_PROPERTY_ACCESSORS(Letter)
  NORVEX_PROPERTY_SPAN_NOT(Letter)
  NORVEX_PROPERTY_ACCESSORS(Upper)
  NORVEX_PROPERTY_ACCESSORS(Title)
  NORVEX_PROPERTY_ACCESSORS(Lower)
#undef NORVEX_PROPERTY_ACCESSORS
#undef NORVEX_PROPERTY_SPAN_NOT

  static const ThaiLetterProperty* ThaiLetter();

  // Bytes of the leading run of characters that look like white space
  // (controls, spaces, format characters, private use, noncharacters).
  static int SpanUTF8WhitespaceLook(const char* s, int len);
  static int SpanUTF8WhitespaceLook(const std::string& s);

  // Whether the character at s is a phrase delimiter (a double quote mark).
  static bool IsUTF8PhraseDelimiter(const char* s);

  // The script number of a code point (0 for Common, unassigned and non-
  // scalar values; 40 for Inherited), and of the character at s.
  static int GetScriptNum(int c);
  static int GetUTF8ScriptNum(const char* s);
};

#endif  // UTIL_UTF8_INTERNAL_UNICODE_PROPS_H_
