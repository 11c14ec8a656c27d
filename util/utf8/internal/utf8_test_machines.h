// Test support for the UTF-8 state-machine engine: small hand-made machines
// that exercise every exit code, and a buffer that ends at an unmapped page.
// Used by the engine's tests and its fuzz target; not part of the library.
//
// The machines (built on first use, never freed, not thread-safe to build):
// - ScanMachine(false): structural validity (well-formed UTF-8; 240 at
//   malformed bytes, 242 at surrogates), 8-bit rows, fast skip of ASCII.
// - ScanMachine(true): as above, and 242 at C0 controls other than TAB, LF,
//   FF, CR, at DEL, at U+0080..U+009F and at U+FFFE/U+FFFF; the fourth
//   consecutive accepted ASCII byte exits with 253; four start-block states.
// - LowerLikeMachine(shift): a replace machine of 6- or 8-bit rows: A-Z to
//   a-z through 251, runs of other ASCII counted through three further
//   start-block states (253 at the fourth), and in continuation rows
//   U+00C0..U+00DE (not U+00D7) +0x20 (243), U+0100 to U+0101 (243), U+0130
//   to "i" (246), U+023A to U+2C65 (249), U+023E to U+2C66 (250, remap entry
//   300), U+0410..U+041F +0x20 (243), U+0420..U+042F to U+0440..U+044F (244),
//   U+10A0..U+10BF to U+2D00..U+2D1F (245), U+2126 to U+03C9 (248), U+212A to
//   "k" (247), U+FF06 to "&" in plain text and "&amp;" otherwise (alternate
//   entry), U+FF11 to "1" resuming in the first ASCII-run state (resume
//   flag), halfwidth katakana U+FF71, U+FF73, U+FF76, U+FF80, U+FF8A and the
//   marks U+FF9E, U+FF9F to fullwidth (249; 252 with the sound-mark merge for
//   U+FF73, U+FF76, U+FF80, U+FF8A), 254 at U+FFFE, 255 at U+FFFF, 242 at
//   surrogates, 240 at malformed bytes.
// - StartBlockExitMachine(shift): exits in start-block rows: A-Z 251, '~' to
//   U+223C (249), '`' to U+02BB (250, entry 300), '|' to U+30A6 (252), DEL
//   242, '^' 254, '#' 255, '!' 253, '$' 240; other ASCII stays; C2..DF take
//   one continuation byte; every other byte 240.
// - HasMachine(big): a property machine with 8-bit rows and values 'x' 5,
//   U+0391..U+03A9 (not U+03A2) 1, U+0410..U+042F 2, U+2126 3, U+1D6A8 4,
//   other well-formed characters 0, surrogates 242, malformed 240. big: the
//   3- and 4-byte lead bytes lead to states in units of 16 rows.
// - ScriptLikeMachine(): a property machine with 16-bit entries and 6-bit
//   rows, state numbers above 255: letters A-Z a-z 1, U+0300..U+036F 40,
//   U+0370..U+03FF 2, U+0900..U+097F 9, U+3040..U+309F 32, U+30A0..U+30BF 33,
//   U+10330..U+1034A 38, other well-formed characters 0, surrogates exit 242,
//   malformed bytes exit 240.
// - TwoByteUpperMachine(): a replace machine with 16-bit entries and 8-bit
//   rows: a-z to A-Z (251), U+00E0..U+00FE (not U+00F7) -0x20 (243, in a state
//   numbered above 255), U+017F to "S" (249); no validation beyond lead and
//   continuation bytes.

#ifndef UTIL_UTF8_INTERNAL_UTF8_TEST_MACHINES_H_
#define UTIL_UTF8_INTERNAL_UTF8_TEST_MACHINES_H_

#include <stddef.h>

#include <string>

#include "util/utf8/internal/utf8_state_table.h"

namespace utf8_testing {

const UTF8StateMachineObj* ScanMachine(bool interchange);
const UTF8StateMachineObj* LowerLikeMachine(int shift);
const UTF8StateMachineObj* StartBlockExitMachine(int shift);
const UTF8StateMachineObj* HasMachine(bool big);
const UTF8StateMachineObj_2* ScriptLikeMachine();
const UTF8StateMachineObj_2* TwoByteUpperMachine();

}  // namespace utf8_testing

#endif  // UTIL_UTF8_INTERNAL_UTF8_TEST_MACHINES_H_
