// Fuzz target of the UTF-8 state-machine engine: every scanner, replacer,
// property walk and helper over the hand-made machines, with input and output
// buffers of exact size so that the sanitizers see any access past them.
// The first input byte chooses the output room and the options, the rest is
// the text. Invariants that fail abort.

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <memory>
#include <string>

#include "strings/string_piece.h"
#include "testing/log_capture.h"
#include "util/utf8/internal/offset_map.h"
#include "util/utf8/internal/utf8_state_table.h"
#include "util/utf8/internal/utf8_test_machines.h"

namespace {

// Works in every build, unlike assert, which NDEBUG removes. The do/while makes it a single
// statement, so it can follow an unbraced if.
#define FUZZ_CHECK(cond)  \
  do {                    \
    if (!(cond)) abort(); \
  } while (0)

// The result of one replacer run. bytes is a copy of the filled part of the output, so results can
// be compared after their buffers are gone.
struct Output {
  std::string bytes;
  int code, consumed, filled, changed;
};

enum Runner { kCore, kLoop, kPrefixLoop };

// Runs one replacer into a fresh buffer of the given room and checks what must hold for any
// machine and any input. plain reaches only kCore and kLoop; kPrefixLoop has no such parameter.
Output Replace(Runner runner, const UTF8StateMachineObj* st,
               const StringPiece& src, int room, bool plain, OffsetMap* map) {
  // With room 0 one byte is still allocated, but dst has length 0, so filled must come back as 0.
  std::unique_ptr<char[]> buf(new char[room > 0 ? room : 1]);
  StringPiece dst(buf.get(), room);
  Output o;
  switch (runner) {
    case kCore:
      o.code = UTF8GenericReplaceCore(st, src, dst, plain, &o.consumed,
                                      &o.filled, &o.changed, map);
      break;
    case kLoop:
      o.code = UTF8GenericReplace(st, src, dst, plain, &o.consumed, &o.filled,
                                  &o.changed, map);
      break;
    case kPrefixLoop:
      o.code = UTF8ReplaceWithASCIIPrefix(st, src, dst, &o.consumed,
                                          &o.filled, &o.changed, map);
      break;
  }
  FUZZ_CHECK(o.consumed >= 0 && o.consumed <= src.length());
  FUZZ_CHECK(o.filled >= 0 && o.filled <= room);
  // Reads as an implication: kExitDone is allowed only when all of src was consumed. Other codes
  // may stop anywhere.
  FUZZ_CHECK(o.code != kExitDone || o.consumed == src.length());
  o.bytes.assign(buf.get(), o.filled);
  return o;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One byte is needed for control. The upper bound keeps a run short and the room small: at most
  // 3 * 4095 + 8 = 12293 bytes.
  if (size == 0 || size > 4096) return 0;
  testing_support::LogCapture quiet;  // the 253 machine logs FATAL lines
  const uint8_t control = data[0];
  const int len = static_cast<int>(size - 1);
  // The text gets its own allocation, so that a read past its last byte leaves the heap block
  // instead of landing in data.
  std::unique_ptr<char[]> in(new char[len > 0 ? len : 1]);
  if (len > 0) memcpy(in.get(), data + 1, len);
  const StringPiece src(in.get(), len);

  int consumed, filled, changed;

  // Scanning.
  const UTF8StateMachineObj* scanners[] = {
      utf8_testing::ScanMachine(false), utf8_testing::ScanMachine(true),
      utf8_testing::LowerLikeMachine(6), utf8_testing::LowerLikeMachine(8),
      utf8_testing::StartBlockExitMachine(6)};
  for (const UTF8StateMachineObj* st : scanners) {
    const int code = UTF8GenericScan(st, src, &consumed);
    FUZZ_CHECK(consumed >= 0 && consumed <= len);
    FUZZ_CHECK(code != kExitDone || consumed == len);
  }
  int scan_consumed, fast_consumed;
  const int scan = UTF8GenericScan(utf8_testing::ScanMachine(false), src,
                                   &scan_consumed);
  const int fast = UTF8GenericScanFastAscii(utf8_testing::ScanMachine(false),
                                            src, &fast_consumed);
  // Skipping ASCII 8 bytes at a time must change neither the exit code nor the stopping position.
  FUZZ_CHECK(scan == fast && scan_consumed == fast_consumed);

  // Replacing, with the room the control byte chooses.
  int room;
  // For len 10 the rooms are 10, 17, 38 and 5. The last is smaller than any nonempty text, which
  // makes the core return kExitOutputFull at once.
  switch (control & 3) {
    case 0: room = len; break;
    case 1: room = len + 7; break;
    case 2: room = 3 * len + 8; break;
    default: room = len / 2; break;
  }
  const bool plain = (control & 4) != 0;
  const bool with_map = (control & 8) != 0;
  const UTF8StateMachineObj* replacers[] = {
      utf8_testing::LowerLikeMachine(6), utf8_testing::LowerLikeMachine(8),
      utf8_testing::StartBlockExitMachine(6),
      utf8_testing::StartBlockExitMachine(8)};
  for (const UTF8StateMachineObj* st : replacers) {
    OffsetMap map;
    Replace(kCore, st, src, room, plain, nullptr);
    // Plain text is off here because the prefix loop cannot be given it, and the two results are
    // compared below.
    const Output loop = Replace(kLoop, st, src, room, false, with_map ? &map : nullptr);
    OffsetMap prefix_map;
    const Output prefix = Replace(kPrefixLoop, st, src, room,
                                  false, with_map ? &prefix_map : nullptr);
    // Only the 3 * len + 8 room passes this test; in tighter rooms the runners may stop at
    // different places. The prefix loop lower-cases A-Z itself whatever st is, so agreement is
    // asked only of the lower-casing machine.
    if (room >= 3 * len + 8 && st == utf8_testing::LowerLikeMachine(6)) {
      // The ASCII fast path changes nothing but speed.
      FUZZ_CHECK(loop.code == prefix.code && loop.bytes == prefix.bytes &&
                 loop.consumed == prefix.consumed &&
                 loop.changed == prefix.changed);
      // The 8-bit layout of the same machine must produce the same code and bytes as the 6-bit
      // one.
      const Output other = Replace(kLoop, utf8_testing::LowerLikeMachine(8),
                                   src, room, false, nullptr);
      FUZZ_CHECK(other.code == loop.code && other.bytes == loop.bytes);
    }
    if (with_map) {
      // Probes from before the text to about its end in at most 18 steps. For len 40 the step is
      // 3: -1, 2, 5, ... 41. A negative offset must map to -1, and one past the end must still map
      // to something nonnegative.
      for (int i = -1; i <= len + 1; i += 1 + len / 16) {
        const int f = map.MapForward(i);
        FUZZ_CHECK(i < 0 ? f == -1 : f >= 0);
        map.MapBack(i);
        prefix_map.MapForwardAligned(i, src);
      }
    }
    std::string shortened;
    UTF8ReplaceShortWithMachine(st, in.get(), len, &shortened);
  }
  std::unique_ptr<char[]> two_out(new char[room > 0 ? room : 1]);
  StringPiece two_dst(two_out.get(), room);
  UTF8GenericReplaceTwoByte(utf8_testing::TwoByteUpperMachine(), src, two_dst,
                            plain, &consumed, &filled, &changed);
  FUZZ_CHECK(filled <= room && consumed <= len);

  {
    std::unique_ptr<char[]> buf(new char[room > 0 ? room : 1]);
    StringPiece dst(buf.get(), room);
    LowerASCIIPrefix(src, dst, &consumed, &filled, &changed);
    // Lower-casing ASCII never changes the length, so both counts must agree wherever the prefix
    // stops.
    FUZZ_CHECK(filled == consumed && consumed <= len);
  }

  // Helpers.
  std::unique_ptr<char[]> coerced(new char[len > 0 ? len : 1]);
  const char* c = UTF8CoerceToValidWithMachine(utf8_testing::ScanMachine(false),
                                               src, coerced.get(), '?');
  // c is either the source or the coerced buffer. Both hold len bytes, since '?' replaces one byte
  // with one byte, and the result must now scan to the end.
  FUZZ_CHECK(UTF8GenericScan(utf8_testing::ScanMachine(false),
                             StringPiece(c, len), &consumed) == kExitDone);
  StringPiece trimmed = src;
  UTF8TrimToChars(&trimmed);
  // Trimming may only narrow the view; it works on a copy, so src stays whole for the checks after
  // it.
  FUZZ_CHECK(trimmed.data() >= src.data() &&
             trimmed.data() + trimmed.length() <= src.data() + len);
  IsValidLatin1(src);

  // Property walks over the whole text, and the uncounted form on a
  // NUL-terminated copy.
  for (int kind = 0; kind < 3; ++kind) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(in.get());
    int left = len;
    while (left > 0) {
      const int before = left;
      if (kind == 0) {
        UTF8GenericProperty(utf8_testing::HasMachine(false), &p, &left);
      } else if (kind == 1) {
        UTF8GenericPropertyBigOneByte(utf8_testing::HasMachine(true), &p, &left);
      } else {
        UTF8GenericPropertyTwoByte(utf8_testing::ScriptLikeMachine(), &p, &left);
      }
      // Each call must take at least one byte, even from malformed text, or this loop would never
      // end.
      FUZZ_CHECK(left < before && left >= 0);
    }
  }
  std::unique_ptr<char[]> z(new char[len + 1]);
  if (len > 0) memcpy(z.get(), in.get(), len);
  z[len] = '\0';
  // Starts at every offset, including the middle of characters and the NUL itself. These calls get
  // no length: for a final 0xE2, which announces three bytes, the NUL is what stops the walk
  // inside the buffer.
  for (int i = 0; i <= len; ++i) {
    UTF8HasGenericProperty(*utf8_testing::HasMachine(false), z.get() + i);
    UTF8HasGenericPropertyBigOneByte(*utf8_testing::HasMachine(true), z.get() + i);
    UTF8HasGenericPropertyTwoByte(*utf8_testing::ScriptLikeMachine(), z.get() + i);
  }
  return 0;
}
