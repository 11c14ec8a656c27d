// The engine's entry points bound to particular generated machines:
// structural validity, coercion and the case-mapping replacers. Kept apart
// from the engine so that programs which run only their own machines do not
// pull in the generated tables.

#include "util/utf8/internal/utf8_state_table.h"

// Binds the generic scan, coercion and replace routines to fixed generated machines, so that a
// caller passes text and buffers but no table. The two other validity checks rest on the span
// found here: a string is valid when that span covers all of it. Lower case and folding go through
// the replacer with an ASCII prefix, while upper and title case make one call of the core
// replacer. No state is kept between calls, and result codes and counts come back as the engine
// gives them.
int UTF8SpnStructurallyValid(const StringPiece& str) {
  int consumed;
  UTF8GenericScanFastAscii(&kStructurallyValidMachine, str, &consumed);
  return consumed;
}

int UTF8SpnStructurallyValidCharStar(const char* s, int len) {
  // A negative length is taken as empty text, so -1 gives a span of 0.
  return UTF8SpnStructurallyValid(StringPiece(s, len > 0 ? len : 0));
}

bool UTF8IsStructurallyValid(const StringPiece& str) {
  // A negative length is compared as 0, since a span cannot be below 0.
  const int len = str.length() > 0 ? str.length() : 0;
  return UTF8SpnStructurallyValid(str) == len;
}

const char* UTF8CoerceToStructurallyValid(const StringPiece& src, char* dst,
                                          char replace_char) {
  return UTF8CoerceToValidWithMachine(&kStructurallyValidMachine, src, dst,
                                      replace_char);
}

int UTF8ToLowerReplace(const StringPiece& src, StringPiece& dst,
                       int* bytes_consumed, int* bytes_filled,
                       int* chars_changed, bool no_tweak, bool katakana,
                       OffsetMap* offsetmap) {
  // no_tweak wins over katakana: with both set the plain table is used. With both false, fullwidth
  // letters and digits still become ASCII.
  const UTF8StateMachineObj* st =
      no_tweak ? &kToLowerMachine
               : (katakana ? &kToLowerKatakanaMachine : &kToLowerFullwidthMachine);
  return UTF8ReplaceWithASCIIPrefix(st, src, dst, bytes_consumed, bytes_filled,
                                    chars_changed, offsetmap);
}

int UTF8ToLowerReplace(const StringPiece& src, StringPiece& dst,
                       int* bytes_consumed, int* bytes_filled,
                       int* chars_changed, bool no_tweak, bool katakana) {
  return UTF8ToLowerReplace(src, dst, bytes_consumed, bytes_filled,
                            chars_changed, no_tweak, katakana, nullptr);
}

int UTF8ToFoldedReplace(const StringPiece& src, StringPiece& dst,
                        int* bytes_consumed, int* bytes_filled,
                        int* chars_changed) {
  return UTF8ReplaceWithASCIIPrefix(&kToFoldedMachine, src, dst,
                                    bytes_consumed, bytes_filled,
                                    chars_changed, nullptr);
}

int UTF8ToUpperReplace(const StringPiece& src, StringPiece& dst,
                       int* bytes_consumed, int* bytes_filled,
                       int* chars_changed) {
  // This table has no exit for ASCII runs, so one core pass goes through the text without a caller
  // that resumes it.
  return UTF8GenericReplaceCore(&kToUpperMachine, src, dst, false,
                                bytes_consumed, bytes_filled, chars_changed,
                                nullptr);
}

int UTF8ToTitleReplace(const StringPiece& src, StringPiece& dst,
                       int* bytes_consumed, int* bytes_filled,
                       int* chars_changed) {
  return UTF8GenericReplaceCore(&kToTitleMachine, src, dst, false,
                                bytes_consumed, bytes_filled, chars_changed,
                                nullptr);
}

int UTF8ToLowerShort(const char* src, int len, std::string* dst) {
  // The table is fixed to the katakana one, so fullwidth letters and halfwidth katakana change
  // here too.
  return UTF8ReplaceShortWithMachine(&kToLowerKatakanaMachine, src, len, dst);
}
