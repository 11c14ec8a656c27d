// The UTF-8 state-machine engine.
//
// Validity tests, case mappings and character properties of the Unicode text
// library are generated table-driven state machines over UTF-8 bytes. This
// header declares the descriptor of such a machine and the engine that runs
// it: a scanner (how far is a byte string accepted), a replacer (copy a byte
// string while rewriting the characters the machine marks), the case-mapping
// entry points with their ASCII fast path, structural validation and
// coercion, and the property look-up of one character.
//
// The engine keeps no state between calls, takes no lock and never
// allocates (except UTF8ToLowerShort, which grows its std::string), so every
// function may be called from any thread. Text is a pointer and a byte
// length; nothing needs to be NUL-terminated unless a function says so.
//
// Machine layout, for whoever generates tables for this engine:
// - A state is a row of entries. The next-state number n found in an entry
//   means the row at state_table + state_start + (n << entry_shift), so state
//   numbers are in units of 2^entry_shift entries and the start state is 0.
//   Rows are indexed by the whole byte value.
// - With entry_shift 8 every row has 256 entries. With entry_shift 6 the rows
//   of the start block are full 256-entry rows, and other rows are only
//   consulted at continuation bytes 0x80..0xBF (the engine treats any other
//   byte met outside the start block as kExitIllegalStructure without reading
//   the table), so unit u outside the start block owns the 64 entries at
//   (u << 6) + 0x80 .. + 0xBF.
// - start_block_size bytes from state_start form the start block: a position
//   whose state row begins inside it is a character boundary.
// - One-byte entries 0..238 are next states and 240..255 exit codes (below).
//   Two-byte entries (UTF8StateMachineObj_2) below 0x8000 are next states;
//   0x8000 + (code - 240) is exit code `code`.
// - "Row k" of an exit met at byte c in row T is the entry T[c + k * 2^shift]
//   (the rows of the states that follow). For kExitReplaceEntry,
//   kExitReplaceEntry16 and kExitReplaceSoundMark met in a start-block row of
//   a 6-bit machine, rows are 256 entries apart; kExitReplaceDistant always
//   reads T[c + 256]. In two-byte machines a row byte is the low 8 bits of
//   its entry.
// - Every entry the engine may read must lie inside the table: the rows of
//   reachable states, the rows of rewrite exits, the remap entries named by
//   them (and the entry after one with the alternate flag), and the
//   replacement bytes (plus the state byte after them when the resume flag
//   is set).
// - Property machines (UTF8HasGenericProperty and friends) are walked one
//   character at a time: the entries before the character's last byte are
//   next states, the entry at its last byte is the property value. A value
//   for a member must be nonzero and below 240 (below 0x8000 for two-byte
//   machines): a walk that meets an exit entry, at any byte, answers 0.

#ifndef UTIL_UTF8_INTERNAL_UTF8_STATE_TABLE_H_
#define UTIL_UTF8_INTERNAL_UTF8_STATE_TABLE_H_

#include <stdint.h>

#include <string>

#include "strings/string_piece.h"

class OffsetMap;

// Exit codes: the results of the scanners and replacers, and the table
// entries 240..255 of one-byte machines.
enum UTF8ExitCode {
  kExitOutputFull = 239,        // the output cannot take the rest (engine only)
  kExitIllegalStructure = 240,  // malformed or truncated UTF-8
  kExitDone = 241,              // all input accepted
  kExitReject = 242,            // a well-formed character the machine rejects
  kExitReplaceLast1 = 243,      // last output byte := row 1
  kExitReplaceLast2 = 244,      // last two output bytes := rows 2, 1
  kExitReplaceLast3 = 245,      // last three output bytes := rows 3, 2, 1
  kExitShrink2To1 = 246,        // last two output bytes := row 1
  kExitShrink3To1 = 247,        // last three output bytes := row 1
  kExitShrink3To2 = 248,        // last three output bytes := rows 2, 1
  kExitReplaceEntry = 249,      // through remap entry number row 1
  kExitReplaceEntry16 = 250,    // through remap entry number row 2 * 256 + row 1
  kExitReplaceDistant = 251,    // last output byte := T[c + 256]
  kExitReplaceSoundMark = 252,  // as 249, then merge a halfwidth sound mark
  kExitDoAgain = 253,           // stop so that the caller resumes here
  kExitRejectAlternate = 254,   // alternate reject
  kExitNone = 255,
};

// Two-byte machines: an entry at or above this value is an exit code,
// kUTF8TwoByteExitBase + (code - kExitIllegalStructure).
const uint32_t kUTF8TwoByteExitBase = 0x8000;

// One replacement record, 4 bytes.
struct UTF8ReplaceEntry {
  // Bit 7: resume flag (the byte after the replacement text is the state to
  // continue in, instead of the start state). Bits 0-6: output bytes to drop.
  uint8_t delete_count;
  // Bit 7: alternate flag (unless the text is plain text, the next record's
  // add_count and bytes_offset are used). Bits 0-6: bytes to add.
  uint8_t add_count;
  // Offset of the added bytes in remap_bytes.
  uint16_t bytes_offset;
};
static_assert(sizeof(UTF8ReplaceEntry) == 4, "UTF8ReplaceEntry is 4 bytes");

// The read-only descriptor of one generated machine with one-byte entries.
// Offsets and sizes count table entries (bytes).
struct UTF8StateMachineObj {
  uint32_t state_start;       // offset of the start state in state_table
  uint32_t start_block_size;  // size of the start block, from state_start
  uint32_t table_size;        // entries in state_table
  int32_t max_expansion;      // most bytes one character grows by; informational
  int32_t entry_shift;        // 8 or 6
  int32_t bytes_per_entry;    // 1
  uint32_t ascii_sub_mask;    // fast-skip constants, four equal bytes each
  uint32_t ascii_add_mask;
  const uint8_t* state_table;
  const UTF8ReplaceEntry* remap_entries;  // null for machines that only accept
  const uint8_t* remap_bytes;             // null for machines that only accept
  // 256 flags, nonzero for a byte the 8-byte skip may not pass over; null for
  // machines that are never scanned (the property machines).
  const uint8_t* fast_skip_table;
};

// The same with two-byte entries; offsets and sizes count 16-bit entries.
struct UTF8StateMachineObj_2 {
  uint32_t state_start;
  uint32_t start_block_size;
  uint32_t table_size;
  int32_t max_expansion;
  int32_t entry_shift;
  int32_t bytes_per_entry;  // 2
  uint32_t ascii_sub_mask;
  uint32_t ascii_add_mask;
  const uint16_t* state_table;
  const UTF8ReplaceEntry* remap_entries;
  const uint8_t* remap_bytes;
  const uint8_t* fast_skip_table;
};

// ---------------------------------------------------------------------------
// Scanning.

// Runs st over str from its start state. Returns kExitDone with
// *bytes_consumed = str.length() when everything is accepted (also for an
// empty str); otherwise the exit code that stopped it (kExitIllegalStructure
// also for a character truncated by the end of str, kExitReject, ...) with
// *bytes_consumed at the start of the offending character. Exits with
// kExitDoAgain restart the machine there; a machine that would restart
// without advancing ends the scan with kExitDoAgain instead of looping.
int UTF8GenericScan(const UTF8StateMachineObj* st, const StringPiece& str,
                    int* bytes_consumed);

// As UTF8GenericScan, after skipping 8 bytes at a time while they are all
// ASCII. Only for machines that accept every ASCII byte from their start
// state and stay there (the structural-validity machine).
int UTF8GenericScanFastAscii(const UTF8StateMachineObj* st,
                             const StringPiece& str, int* bytes_consumed);

// Length of the structurally valid prefix of str. A negative len counts as 0.
int UTF8SpnStructurallyValid(const StringPiece& str);
int UTF8SpnStructurallyValidCharStar(const char* s, int len);

// Whether the whole of str is structurally valid UTF-8.
bool UTF8IsStructurallyValid(const StringPiece& str);

// If src is structurally valid, returns src.data() and writes nothing.
// Otherwise writes to dst (at least src.length() bytes; may be src.data()
// itself) a copy of src in which every byte at which no valid character can
// start is replace_char, and returns dst.
const char* UTF8CoerceToStructurallyValid(const StringPiece& src, char* dst,
                                          char replace_char);

// The same over machine st, which must accept every ASCII byte from its start
// state (as UTF8GenericScanFastAscii requires).
const char* UTF8CoerceToValidWithMachine(const UTF8StateMachineObj* st,
                                         const StringPiece& src, char* dst,
                                         char replace_char);

// Whether every byte is 0x09, 0x0A, 0x0D, 0x20..0x7E or 0xA0..0xFF (an empty
// or negative-length string is valid).
bool IsValidLatin1CharStar(const char* s, int len);
bool IsValidLatin1(const StringPiece& str);

// Trims *str in place to whole characters: a last character whose lead byte
// says it runs past the end is dropped, then leading continuation bytes.
// Returns str.
StringPiece* UTF8TrimToChars(StringPiece* str);

// ---------------------------------------------------------------------------
// Replacing. dst is the caller's output buffer (the engine writes through
// dst.data()); src and dst must not overlap. bytes_consumed and bytes_filled
// are how much of src was read and of dst written, chars_changed how many
// characters were rewritten. kExitOutputFull means dst is too small: the
// caller grows it and resumes at src + *bytes_consumed. offsetmap, when not
// null, records how src maps to dst.

// One pass of the replacer: stops at any exit other than a rewrite, giving
// back a partial character whole. Returns kExitOutputFull at once when src is
// longer than dst, and whenever a rewrite would leave less output room than
// input. A pass that returns kExitDoAgain without consuming anything logs a
// FATAL check line (an internal error of the machine).
int UTF8GenericReplaceCore(const UTF8StateMachineObj* st,
                           const StringPiece& src, StringPiece& dst,
                           bool is_plain_text, int* bytes_consumed,
                           int* bytes_filled, int* chars_changed,
                           OffsetMap* offsetmap);

// Runs the core until it returns something other than kExitDoAgain (or makes
// no progress), summing the counts. Returns the last code.
int UTF8GenericReplace(const UTF8StateMachineObj* st, const StringPiece& src,
                       StringPiece& dst, bool is_plain_text,
                       int* bytes_consumed, int* bytes_filled,
                       int* chars_changed, OffsetMap* offsetmap);
int UTF8GenericReplace(const UTF8StateMachineObj* st, const StringPiece& src,
                       StringPiece& dst, bool is_plain_text,
                       int* bytes_consumed, int* bytes_filled,
                       int* chars_changed);
int UTF8GenericReplace(const UTF8StateMachineObj* st, const StringPiece& src,
                       StringPiece& dst, int* bytes_consumed,
                       int* bytes_filled, int* chars_changed);

// The same over machines with two-byte entries.
int UTF8GenericReplaceTwoByte(const UTF8StateMachineObj_2* st,
                              const StringPiece& src, StringPiece& dst,
                              bool is_plain_text, int* bytes_consumed,
                              int* bytes_filled, int* chars_changed,
                              OffsetMap* offsetmap);
int UTF8GenericReplaceTwoByte(const UTF8StateMachineObj_2* st,
                              const StringPiece& src, StringPiece& dst,
                              bool is_plain_text, int* bytes_consumed,
                              int* bytes_filled, int* chars_changed);
int UTF8GenericReplaceTwoByte(const UTF8StateMachineObj_2* st,
                              const StringPiece& src, StringPiece& dst,
                              int* bytes_consumed, int* bytes_filled,
                              int* chars_changed);

// The ASCII fast path of the lower-case and folding entry points: lower-cases
// A-Z while the input is ASCII, 4 bytes at a time once the output is
// 4-byte aligned. Returns kExitOutputFull at once when src is longer than
// dst; kExitDoAgain at a 4-byte word holding a byte >= 0x80 (the counts stop
// before that word); kExitDone when fewer than 4 bytes are left, which it
// leaves for the caller.
int LowerASCIIPrefix(const StringPiece& src, StringPiece& dst,
                     int* bytes_consumed, int* bytes_filled,
                     int* chars_changed);

// The loop of UTF8ToLowerReplace and UTF8ToFoldedReplace over machine st:
// LowerASCIIPrefix, then one pass of the core, repeated while the result is
// kExitDoAgain and input is consumed. Returns the last code.
int UTF8ReplaceWithASCIIPrefix(const UTF8StateMachineObj* st,
                               const StringPiece& src, StringPiece& dst,
                               int* bytes_consumed, int* bytes_filled,
                               int* chars_changed, OffsetMap* offsetmap);

// Lower case. no_tweak true: simple lower case (kToLowerMachine); otherwise
// also fullwidth ASCII letters and digits to ASCII, and with katakana true
// halfwidth katakana to fullwidth.
int UTF8ToLowerReplace(const StringPiece& src, StringPiece& dst,
                       int* bytes_consumed, int* bytes_filled,
                       int* chars_changed, bool no_tweak, bool katakana,
                       OffsetMap* offsetmap);
int UTF8ToLowerReplace(const StringPiece& src, StringPiece& dst,
                       int* bytes_consumed, int* bytes_filled,
                       int* chars_changed, bool no_tweak, bool katakana);

// Full case folding, with the same ASCII fast path.
int UTF8ToFoldedReplace(const StringPiece& src, StringPiece& dst,
                        int* bytes_consumed, int* bytes_filled,
                        int* chars_changed);

// One pass of the core with the upper-case or title-case machine.
int UTF8ToUpperReplace(const StringPiece& src, StringPiece& dst,
                       int* bytes_consumed, int* bytes_filled,
                       int* chars_changed);
int UTF8ToTitleReplace(const StringPiece& src, StringPiece& dst,
                       int* bytes_consumed, int* bytes_filled,
                       int* chars_changed);

// Replaces the len bytes at src into *dst with machine st, growing *dst
// whenever the output needs more room than it has, until the input is
// consumed or the machine stops (malformed input ends the result there).
// Returns the number of characters changed.
int UTF8ReplaceShortWithMachine(const UTF8StateMachineObj* st, const char* src,
                                int len, std::string* dst);

// UTF8ReplaceShortWithMachine with the lower-case machine that also converts
// fullwidth ASCII and halfwidth katakana.
int UTF8ToLowerShort(const char* src, int len, std::string* dst);

// ---------------------------------------------------------------------------
// Property look-up of one character.
//
// The character's length is taken from its first byte: below 0x80 one byte,
// 0xC0..0xDF two, 0xE0..0xEF three, any other byte four. The walk stops at
// the first byte that is not a continuation byte where one belongs and at
// the first exit entry, answering 0 ("not a member"), so it never reads past
// the first byte that cannot continue the character (a NUL terminator, for
// instance).

// Whether the character at s has the property (its final entry is nonzero).
// s must hold a whole character or end with a byte that cannot continue it.
bool UTF8HasGenericProperty(const UTF8StateMachineObj& st, const char* s);

// The final entry of the character at *src within *srclen bytes (0 when the
// character does not fit). Advances *src and decreases *srclen by the
// character's length, or by one byte when it does not fit or its first byte
// is not 0xC0..0xF7. Nothing is taken when *srclen <= 0.
int UTF8GenericProperty(const UTF8StateMachineObj* st,
                        const unsigned char** src, int* srclen);

// The same for machines whose 3- and 4-byte characters leave the lead byte
// for a state numbered in units of 16 rows (shift entry_shift + 4).
bool UTF8HasGenericPropertyBigOneByte(const UTF8StateMachineObj& st,
                                      const char* s);
int UTF8GenericPropertyBigOneByte(const UTF8StateMachineObj* st,
                                  const unsigned char** src, int* srclen);

// The same over machines with two-byte entries, returning 16-bit values.
bool UTF8HasGenericPropertyTwoByte(const UTF8StateMachineObj_2& st,
                                   const char* s);
int UTF8GenericPropertyTwoByte(const UTF8StateMachineObj_2* st,
                               const unsigned char** src, int* srclen);

// ---------------------------------------------------------------------------
// The generated machines the entry points above run (defined with the
// generated tables).

extern const UTF8StateMachineObj kStructurallyValidMachine;
extern const UTF8StateMachineObj kToLowerMachine;
extern const UTF8StateMachineObj kToLowerFullwidthMachine;
extern const UTF8StateMachineObj kToLowerKatakanaMachine;
extern const UTF8StateMachineObj kToUpperMachine;
extern const UTF8StateMachineObj kToTitleMachine;
extern const UTF8StateMachineObj kToFoldedMachine;

#endif  // UTIL_UTF8_INTERNAL_UTF8_STATE_TABLE_H_
