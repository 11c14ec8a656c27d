// The generated UTF-8 state machines of the Unicode text library.
//
// 49 read-only machine descriptors for the engine of
// util/utf8/internal/utf8_state_table.h, generated from the Unicode
// Character Database 6.1 (data/ucd-6.1/) by gen_utf8_tables.py, which writes
// utf8_tables_*.cc beside this header. Do not edit the generated files; run
// the generator instead (a test checks that they are up to date).
//
// Every machine accepts only well-formed UTF-8: bytes that begin or continue
// no character exit with kExitIllegalStructure (240) and surrogate code
// points with kExitReject (242), except the property "has" machines, whose
// final entry is 0 for them. The two validity machines have 256-entry rows
// (entry_shift 8); all others have full rows in their start block and
// 64-entry rows elsewhere (entry_shift 6), where the engine itself stops at
// a byte that cannot continue a character. The script-number machine has
// 16-bit entries.
//
// All of it is constant data and may be used from any thread.

#ifndef UTIL_UTF8_INTERNAL_UTF8_TABLES_H_
#define UTIL_UTF8_INTERNAL_UTF8_TABLES_H_

#include "util/utf8/internal/utf8_state_table.h"

// ---------------------------------------------------------------------------
// Validity (scan machines).

// Accepts well-formed UTF-8 (every scalar value, NUL included).
extern const UTF8StateMachineObj kStructurallyValidMachine;
// As above, and rejects (242) U+0000..U+0008, U+000B, U+000E..U+001F,
// U+007F..U+009F, U+FDD0..U+FDEF and U+nFFFE, U+nFFFF. The fourth
// consecutive accepted ASCII byte exits with kExitDoAgain (253), so that
// UTF8GenericScan returns to its 8-byte skip.
extern const UTF8StateMachineObj kInterchangeValidMachine;

// ---------------------------------------------------------------------------
// Case mapping (replace machines). In the lower-case and folding machines the
// fourth consecutive ASCII byte other than A-Z exits with kExitDoAgain, so
// that the engine's ASCII fast path takes over.

// Simple lower case (UnicodeData field 13).
extern const UTF8StateMachineObj kToLowerMachine;
// Simple upper case (field 12).
extern const UTF8StateMachineObj kToUpperMachine;
// Simple title case (field 14; an empty field means the upper-case mapping).
extern const UTF8StateMachineObj kToTitleMachine;
// Full case folding (CaseFolding.txt statuses C and F).
extern const UTF8StateMachineObj kToFoldedMachine;
// kToLowerMachine, and fullwidth digits and letters to ASCII 0-9, a-z.
extern const UTF8StateMachineObj kToLowerFullwidthMachine;
// kToLowerFullwidthMachine, and halfwidth katakana U+FF65..U+FF9F to
// fullwidth; a halfwidth letter that takes a sound mark (U, KA..TO, HA..HO)
// merges a following halfwidth voiced or semi-voiced mark (code 252). A mark
// that merges with nothing becomes U+309B or U+309C.
extern const UTF8StateMachineObj kToLowerKatakanaMachine;

// ---------------------------------------------------------------------------
// Fullwidth to halfwidth. Each scan machine rejects (242) exactly the
// characters its replace machine rewrites, so it finds the prefix that needs
// no change.

// U+3000 to space, U+FF01..U+FF5E to 0x21..0x7E, U+FF5F..U+FF60 to
// U+2985..U+2986, U+FFE0..U+FFE6 to U+00A2, U+00A3, U+00AC, U+00AF, U+00A6,
// U+00A5, U+20A9. Not plain text: U+FF02, U+FF06, U+FF07, U+FF1C, U+FF1E
// become "&quot;", "&amp;", "&apos;", "&lt;", "&gt;".
extern const UTF8StateMachineObj kFullwidthToHalfwidthScanMachine;
extern const UTF8StateMachineObj kFullwidthToHalfwidthMachine;
// U+FF10..U+FF19, U+FF21..U+FF3A, U+FF41..U+FF5A to 0-9, A-Z, a-z.
extern const UTF8StateMachineObj kFullwidthAlphanumToHalfwidthScanMachine;
extern const UTF8StateMachineObj kFullwidthAlphanumToHalfwidthMachine;
// Fullwidth katakana and the CJK marks U+3001, U+3002, U+300C..U+300F,
// U+3099..U+309C, U+30A1..U+30ED, U+30EF, U+30F2..U+30F4, U+30F7,
// U+30FA..U+30FC to halfwidth forms; a voiced or semi-voiced letter becomes
// the halfwidth letter and the halfwidth mark. The white corner brackets
// U+300E, U+300F become the halfwidth corner brackets U+FF62, U+FF63.
extern const UTF8StateMachineObj kFullwidthKatakanaToHalfwidthScanMachine;
extern const UTF8StateMachineObj kFullwidthKatakanaToHalfwidthMachine;

// ---------------------------------------------------------------------------
// Character properties. For each property: a "has" machine, whose final
// entry (UTF8HasGenericProperty) is 1 for members and 0 otherwise; a span
// machine, which accepts members and rejects (242) the first non-member; and
// a span-not machine, the reverse (not for Thai, upper, title and lower).

// U+0009, U+0020, U+00A0, U+1680, U+2000..U+200A, U+202F, U+205F, U+3000.
extern const UTF8StateMachineObj kHorizWhitespaceHasMachine;
extern const UTF8StateMachineObj kHorizWhitespaceSpanMachine;
extern const UTF8StateMachineObj kHorizWhitespaceSpanNotMachine;
// Han, kana, bopomofo, hangul and their marks.
extern const UTF8StateMachineObj kCJKLetterHasMachine;
extern const UTF8StateMachineObj kCJKLetterSpanMachine;
extern const UTF8StateMachineObj kCJKLetterSpanNotMachine;
extern const UTF8StateMachineObj kChineseLetterHasMachine;
extern const UTF8StateMachineObj kChineseLetterSpanMachine;
extern const UTF8StateMachineObj kChineseLetterSpanNotMachine;
extern const UTF8StateMachineObj kJapaneseLetterHasMachine;
extern const UTF8StateMachineObj kJapaneseLetterSpanMachine;
extern const UTF8StateMachineObj kJapaneseLetterSpanNotMachine;
// U+0E01..U+0E3A, U+0E40..U+0E4E.
extern const UTF8StateMachineObj kThaiLetterHasMachine;
extern const UTF8StateMachineObj kThaiLetterSpanMachine;
extern const UTF8StateMachineObj kKoreanLetterHasMachine;
extern const UTF8StateMachineObj kKoreanLetterSpanMachine;
extern const UTF8StateMachineObj kKoreanLetterSpanNotMachine;
// U+AC00..U+D7A3.
extern const UTF8StateMachineObj kKoreanSyllableHasMachine;
extern const UTF8StateMachineObj kKoreanSyllableSpanMachine;
extern const UTF8StateMachineObj kKoreanSyllableSpanNotMachine;
// General categories L, M and N, and U+002B, U+005F, U+200C, U+200D,
// U+309B, U+309C, U+30A0, U+FF06, U+FF0B, U+FF3F.
extern const UTF8StateMachineObj kLetterHasMachine;
extern const UTF8StateMachineObj kLetterSpanMachine;
extern const UTF8StateMachineObj kLetterSpanNotMachine;
// General category Lu.
extern const UTF8StateMachineObj kUpperHasMachine;
extern const UTF8StateMachineObj kUpperSpanMachine;
// General category Lt.
extern const UTF8StateMachineObj kTitleHasMachine;
extern const UTF8StateMachineObj kTitleSpanMachine;
// General category Ll.
extern const UTF8StateMachineObj kLowerHasMachine;
extern const UTF8StateMachineObj kLowerSpanMachine;
// U+0009..U+000D, U+0020, U+0085, U+00A0, U+1680, U+2000..U+200A, U+2028,
// U+2029, U+202F, U+205F, U+3000.
extern const UTF8StateMachineObj kWhitespaceHasMachine;
extern const UTF8StateMachineObj kWhitespaceSpanMachine;
extern const UTF8StateMachineObj kWhitespaceSpanNotMachine;

// Accepts the characters that look like white space or show nothing
// (controls, format characters, private use, noncharacters, ...).
extern const UTF8StateMachineObj kWhitespaceLookSpanMachine;

// Final entry 1 for U+0022, U+02BA, U+030E, U+201C..U+201F, U+2033,
// U+275D, U+275E, U+301D..U+301F, U+FF02.
extern const UTF8StateMachineObj kPhraseDelimiterHasMachine;

// Final entry (UTF8GenericPropertyTwoByte) = the script number of the
// character: 0 for Common and unassigned code points, 40 for Inherited, and
// 1 Latin .. 101 Takri for the others.
extern const UTF8StateMachineObj_2 kScriptNumberMachine;

#endif  // UTIL_UTF8_INTERNAL_UTF8_TABLES_H_
