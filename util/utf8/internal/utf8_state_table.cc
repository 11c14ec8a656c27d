// The UTF-8 state-machine engine: scanner, replacer, ASCII fast path,
// structural helpers and property walks over generated machines. The entry
// points bound to particular generated machines live in
// utf8_state_table_wrappers.cc, so that this file links without the tables.

#include "util/utf8/internal/utf8_state_table.h"

#include <string.h>

#include <algorithm>

#include "i18n/input/engine/stubs/norvex3/base/logging.h"
#include "strings/utf8_codec.h"
#include "util/utf8/internal/offset_map.h"

namespace {

// The one log line of the engine.
const char kEngineSourceFile[] = "./util/utf8/internal/utf8statetable.cc";
const int kDoAgainCheckLine = 1098;

inline bool IsTrailByte(uint8_t c) { return (c & 0xC0) == 0x80; }

// memcpy lets p sit at any alignment, but the caller must have four readable bytes there. The
// tests made on the word use the same mask in each byte, so byte order does not affect them.
inline uint32_t Load32(const uint8_t* p) {
  uint32_t w;
  memcpy(&w, p, sizeof(w));
  return w;
}

inline const uint8_t* Bytes(const char* p) {
  return reinterpret_cast<const uint8_t*>(p);
}

// A negative length counts as empty, so the pointer ranges built from it cannot run backwards.
inline int ClampedLength(const StringPiece& s) {
  return s.length() > 0 ? s.length() : 0;
}

// Entry kinds of the two machine flavours.
struct OneByteEntries {
  typedef uint8_t Entry;
  typedef UTF8StateMachineObj Machine;
  static const uint32_t kIllegal = kExitIllegalStructure;
  // Entries below the exit range are state numbers, to be shifted into a row offset; entries from
  // kExitIllegalStructure upwards are exit codes. Both kinds share one table, so this test must
  // come before an entry is used as a state.
  static bool IsExit(uint32_t e) { return e >= kExitIllegalStructure; }
  static int Code(uint32_t e) { return static_cast<int>(e); }
};

struct TwoByteEntries {
  typedef uint16_t Entry;
  typedef UTF8StateMachineObj_2 Machine;
  static const uint32_t kIllegal = kUTF8TwoByteExitBase;
  static bool IsExit(uint32_t e) { return e >= kUTF8TwoByteExitBase; }
  static int Code(uint32_t e) {
    // Moves 16-bit exit entries down onto the one-byte codes so that ReplaceCore can use one
    // switch for both widths: kUTF8TwoByteExitBase + 2 becomes kExitIllegalStructure + 2. Values
    // that would land above kExitNone are reported as illegal structure.
    const uint32_t code = e - kUTF8TwoByteExitBase + kExitIllegalStructure;
    return code <= kExitNone ? static_cast<int>(code) : kExitIllegalStructure;
  }
};

// A machine the engine can run at all: a table and a known row size.
template <typename M>
inline bool UsableMachine(const M* st) {
  // The shift check matters because callers pick the 64-entry or the 256-entry loop from
  // entry_shift alone.
  return st != nullptr && st->state_table != nullptr &&
         (st->entry_shift == 8 || st->entry_shift == 6);
}

// ---------------------------------------------------------------------------
// Scanning.

// The 8-byte skip of a scan standing in its start state: passes blocks that
// the mask test or the fast-skip flags show to hold no byte that would take
// the machine out of its start state, stopping at the first 4-byte half that
// holds a flagged byte.
inline const uint8_t* SkipFast(const UTF8StateMachineObj* st,
                               const uint8_t* src, const uint8_t* limit) {
  const uint8_t* flags = st->fast_skip_table;
  // A machine without skip flags gets no skipping at all, not even through the mask test.
  if (flags == nullptr) return src;
  const uint32_t add = st->ascii_add_mask;
  const uint32_t sub = st->ascii_sub_mask;
  while (limit - src >= 8) {
    const uint32_t w0 = Load32(src);
    const uint32_t w1 = Load32(src + 4);
    // The masks test eight bytes at once through bit 7 of each byte. A failed test does not reject
    // the block: the flags below then decide byte by byte, so a mask that is too strict costs
    // time, not correctness.
    if ((((w0 + add) | (w0 - sub) | (w1 - sub) | (w1 + add)) & 0x80808080u) ==
        0) {
      src += 8;
      continue;
    }
    if ((flags[src[0]] | flags[src[1]] | flags[src[2]] | flags[src[3]]) != 0) {
      break;
    }
    if ((flags[src[4]] | flags[src[5]] | flags[src[6]] | flags[src[7]]) != 0) {
      // The first half was clear, so it is passed over and the table loop starts at the half that
      // holds the flagged byte.
      src += 4;
      break;
    }
    src += 8;
  }
  return src;
}

// Steps back from src to the lead byte of the character before it, never
// below begin.
inline const uint8_t* BackToLead(const uint8_t* src, const uint8_t* begin) {
  // Moves at least one byte when src is above begin, so src may point just past a partial
  // character. With E3 81 at begin and src at begin + 2, it passes 81, stops on E3 and returns
  // begin. A run of nothing but trail bytes ends at begin.
  while (src > begin) {
    --src;
    if (!IsTrailByte(*src)) break;
  }
  return src;
}

// kRows64: entry_shift 6, rows outside the start block hold only
// continuation bytes; otherwise entry_shift 8.
template <bool kRows64>
int ScanLoop(const UTF8StateMachineObj* st, const uint8_t* const begin,
             const uint8_t* const limit, int* bytes_consumed) {
  const uint8_t* const tbl0 = st->state_table + st->state_start;
  // Rows from here on belong to states inside a character. Comparing tbl with this pointer is how
  // the loop knows whether it stands between characters, so no separate flag is kept.
  const uint8_t* const start_end = tbl0 + st->start_block_size;
  const int shift = kRows64 ? 6 : 8;  // the machine's entry_shift
  const uint8_t* src = begin;
  const uint8_t* restart = begin;
  for (;;) {
    // Skipping is valid just in the start state, which holds here because each round of the outer
    // loop begins with tbl at tbl0.
    src = SkipFast(st, src, limit);
    const uint8_t* tbl = tbl0;
    int e = kExitDone;
    while (src < limit) {
      const uint8_t c = *src;
      // A 64-entry row covers the trail bytes 0x80..0xBF and nothing else. Any other byte would
      // index into the row of a different state, so it has to be caught before the lookup.
      if (kRows64 && tbl >= start_end && !IsTrailByte(c)) {
        e = kExitIllegalStructure;
        break;
      }
      e = tbl[c];
      // The break leaves src on the exiting byte and tbl on the state before it; the code after
      // the loop needs both to work out how much to report as consumed.
      if (e >= kExitIllegalStructure) break;
      ++src;
      // State numbers count rows from tbl0, not from the current row. With shift 6, state 5 starts
      // at entry 320, and trail byte 0x81 then reads entry 320 + 129 = 449.
      tbl = tbl0 + (static_cast<uint32_t>(e) << shift);
    }
    const bool mid_char = tbl >= start_end;
    if (src >= limit) {
      // Input that ends between characters is complete. If it ends inside one, the count goes back
      // to that character's lead byte and the result is illegal structure, so a caller feeding
      // text in chunks can present the partial character again.
      if (!mid_char) {
        *bytes_consumed = static_cast<int>(limit - begin);
        return kExitDone;
      }
      *bytes_consumed = static_cast<int>(BackToLead(src, begin) - begin);
      return kExitIllegalStructure;
    }
    // The exit came part way through a character, so the whole character is given back and the
    // reported length ends on a character boundary.
    if (mid_char) src = BackToLead(src, begin);
    // A do-again exit restarts from the start state, which also makes SkipFast usable again. It
    // must have advanced since the last restart; otherwise the code goes back to the caller
    // instead of looping for ever at one position.
    if (e == kExitDoAgain && src > restart) {
      restart = src;
      continue;
    }
    *bytes_consumed = static_cast<int>(src - begin);
    return e;
  }
}

// ---------------------------------------------------------------------------
// Replacing.

// One pass of the replacer; T gives the entry width, kRows64 as for ScanLoop.
template <typename T, bool kRows64>
int ReplaceCore(const typename T::Machine* st, const StringPiece& istr,
                StringPiece& ostr, bool is_plain_text, int* bytes_consumed,
                int* bytes_filled, int* chars_changed, OffsetMap* offsetmap) {
  typedef typename T::Entry Entry;
  const uint8_t* const src_begin = Bytes(istr.data());
  const uint8_t* const src_limit = src_begin + ClampedLength(istr);
  uint8_t* const dst_begin =
      reinterpret_cast<uint8_t*>(const_cast<char*>(ostr.data()));
  // Callers must ensure that the output is at least as long as the input. ReplaceOnePass checks
  // this on entry, and the copy below relies on it without a test of its own.
  uint8_t* const dst_limit = dst_begin + ClampedLength(ostr);

  const int shift = kRows64 ? 6 : 8;  // the machine's entry_shift
  // Replacement data lies in the same column as the byte just read, one or more rows further on,
  // so row is the distance between a table entry and its replacement bytes.
  const uint32_t row = 1u << shift;
  const Entry* const tbl0 = st->state_table + st->state_start;
  const Entry* const start_end = tbl0 + st->start_block_size;
  const Entry* tbl = tbl0;

  const uint8_t* src = src_begin;
  uint8_t* dst = dst_begin;
  const uint8_t* copystart = src_begin;  // input not yet recorded in offsetmap
  int changed = 0;
  int e = kExitDone;
  bool exited = false;

  while (src < src_limit) {
    const uint8_t c = *src;
    uint32_t entry;
    if (kRows64 && tbl >= start_end && !IsTrailByte(c)) {
      entry = T::kIllegal;
    } else {
      entry = tbl[c];
    }
    // The output room is never smaller than the input left, so this byte
    // always fits.
    *dst++ = c;
    // The byte is copied before its entry is acted on, so the replacement cases below patch bytes
    // already written, at negative offsets from dst.
    ++src;
    if (!T::IsExit(entry)) {
      tbl = tbl0 + (entry << shift);
      continue;
    }
    e = T::Code(entry);
    // Counts the output including the byte just copied. The cases that reach back two or more
    // bytes compare against it so that they do not write before dst_begin.
    const int out_len = static_cast<int>(dst - dst_begin);
    switch (e) {
      case kExitReplaceLast1:
        // A replacement of equal length leaves offsets unchanged, so offsetmap is not told; these
        // bytes stay part of the pending run that starts at copystart.
        dst[-1] = static_cast<uint8_t>(tbl[c + row]);
        break;
      case kExitReplaceLast2:
        if (out_len < 2) goto stop_illegal;
        // The rows hold the replacement back to front: the nearest row gives the last byte, and
        // each row further on gives the byte before it.
        dst[-2] = static_cast<uint8_t>(tbl[c + 2 * row]);
        dst[-1] = static_cast<uint8_t>(tbl[c + row]);
        break;
      case kExitReplaceLast3:
        if (out_len < 3) goto stop_illegal;
        dst[-3] = static_cast<uint8_t>(tbl[c + 3 * row]);
        dst[-2] = static_cast<uint8_t>(tbl[c + 2 * row]);
        dst[-1] = static_cast<uint8_t>(tbl[c + row]);
        break;
      case kExitShrink2To1:
        if (out_len < 2) goto stop_illegal;
        dst[-2] = static_cast<uint8_t>(tbl[c + row]);
        dst -= 1;
        if (offsetmap != nullptr) {
          // The surviving output byte counts as copied and the lost one as deleted. If copystart
          // is at 10 and a two-byte character ends at 14, this records Copy(3) and Delete(1): four
          // bytes in, three out.
          offsetmap->Copy(static_cast<int>(src - copystart) - 1);
          offsetmap->Delete(1);
          copystart = src;
        }
        break;
      case kExitShrink3To1:
        if (out_len < 3) goto stop_illegal;
        dst[-3] = static_cast<uint8_t>(tbl[c + row]);
        dst -= 2;
        if (offsetmap != nullptr) {
          offsetmap->Copy(static_cast<int>(src - copystart) - 2);
          offsetmap->Delete(2);
          copystart = src;
        }
        break;
      case kExitShrink3To2:
        if (out_len < 3) goto stop_illegal;
        dst[-3] = static_cast<uint8_t>(tbl[c + 2 * row]);
        dst[-2] = static_cast<uint8_t>(tbl[c + row]);
        dst -= 1;
        if (offsetmap != nullptr) {
          offsetmap->Copy(static_cast<int>(src - copystart) - 1);
          offsetmap->Delete(1);
          copystart = src;
        }
        break;
      case kExitReplaceDistant:
        // The distance here is 256 entries whatever the row size, unlike the cases above that step
        // by row.
        dst[-1] = static_cast<uint8_t>(tbl[c + 256]);
        break;
      case kExitReplaceEntry:
      case kExitReplaceEntry16:
      case kExitReplaceSoundMark: {
        if (st->remap_entries == nullptr || st->remap_bytes == nullptr) {
          goto stop_illegal;
        }
        // Rows in the start block are 256 entries wide even in a machine with 64-entry rows
        // elsewhere, so the distance to the index byte depends on the state the byte was read in.
        const uint32_t rdist = (tbl < start_end) ? 256 : row;
        uint32_t index = static_cast<uint8_t>(tbl[c + rdist]);
        if (e == kExitReplaceEntry16) {
          // The second row supplies the high byte of the index, for remap tables beyond 256
          // entries: low byte 0x34 and high byte 0x12 select entry 0x1234.
          index |= static_cast<uint32_t>(static_cast<uint8_t>(tbl[c + 2 * rdist]))
                   << 8;
        }
        const UTF8ReplaceEntry* re = st->remap_entries + index;
        // The low seven bits hold the count, at most 127; the top bit is a separate flag, read
        // into resume below.
        const int del = re->delete_count & 0x7F;
        int add = re->add_count & 0x7F;
        uint32_t offset = re->bytes_offset;
        // With the top bit of add_count set, the next entry holds an alternative replacement for
        // text that is not plain. Just its length and offset are taken; the delete count and the
        // resume flag still come from the first entry.
        if ((re->add_count & 0x80) != 0 && !is_plain_text) {
          add = re[1].add_count & 0x7F;
          offset = re[1].bytes_offset;
        }
        const bool resume = (re->delete_count & 0x80) != 0;
        if (del > out_len) goto stop_illegal;
        uint32_t resume_state = 0;
        if (resume) {
          // The state to resume in is stored in the byte right after the replacement bytes, so an
          // entry with the resume flag occupies add + 1 bytes of remap_bytes.
          resume_state = st->remap_bytes[offset + add];
          if (T::IsExit(resume_state)) goto stop_illegal;
        }
        // Room after the rewrite must still cover the input left.
        if ((dst_limit - dst) + del - add < src_limit - src) {
          e = kExitOutputFull;
          goto stop;
        }
        dst -= del;
        memcpy(dst, st->remap_bytes + offset, add);
        dst += add;
        if (offsetmap != nullptr) {
          // Growth is recorded as the whole run copied plus an insertion: del 2 and add 3 give
          // Insert(1). Otherwise the surviving bytes are copied and the difference is deleted,
          // which is Delete(0) when the lengths match.
          if (add > del) {
            offsetmap->Copy(static_cast<int>(src - copystart));
            offsetmap->Insert(add - del);
          } else {
            offsetmap->Copy(static_cast<int>(src - copystart) - (del - add));
            offsetmap->Delete(del - add);
          }
          copystart = src;
        }
        ++changed;
        // Resuming goes straight to the named state instead of the start state, so the following
        // bytes are matched in the context of this replacement. It also bypasses the sound mark
        // merge below.
        if (resume) {
          tbl = tbl0 + (resume_state << shift);
          continue;
        }
        // The mark is the three bytes EF BE 9E or EF BE 9F. It is merged just when all three are
        // in this input; a mark cut off by the end of the input is left for normal processing.
        if (e == kExitReplaceSoundMark && src_limit - src >= 3 &&
            src[0] == 0xEF && src[1] == 0xBE &&
            (src[2] == 0x9F || src[2] == 0x9E) && dst > dst_begin) {
          // Merge a halfwidth semi-voiced (9F) or voiced (9E) sound mark into
          // the fullwidth character just written.
          const uint8_t last = src[-1];
          bool merged = false;
          if (src[2] == 0x9F) {
            // The test is on the last input byte, while the change is made to the output.
            // Halfwidth ha, EF BE 8A, written as E3 83 8F, becomes pa, E3 83 91. Other characters
            // followed by 9F are left unmerged.
            if (last >= 0x8A && last <= 0x8E) {
              dst[-1] += 2;
              merged = true;
            }
          } else if (last == 0xB3 || last == 0x80) {
            // Adding 1 does not work for these two. Ta is E3 82 BF and da is E3 83 80, so the
            // middle byte changes too; u, E3 82 A6, becomes vu, E3 83 B4, which is not its
            // neighbour.
            if (dst - dst_begin >= 2) {
              dst[-2] = 0x83;
              dst[-1] = (last == 0xB3) ? 0xB4 : 0x80;
              merged = true;
            }
          } else {
            // For the remaining characters the voiced form directly follows the plain one: ka, E3
            // 82 AB, becomes ga, E3 82 AC.
            dst[-1] += 1;
            merged = true;
          }
          if (merged) {
            // The mark has no output of its own, so its three bytes are recorded as deleted. The
            // character and its mark count as one change, since changed was already raised above.
            if (offsetmap != nullptr) {
              offsetmap->Copy(static_cast<int>(src - copystart));
              offsetmap->Delete(3);
            }
            src += 3;
            copystart = src;
          }
        }
        tbl = tbl0;
        continue;
      }
      default:
        // The remaining exit codes are passed to the caller unchanged, with the exiting byte given
        // back.
        goto stop;
    }
    // Codes 243..248 and 251.
    ++changed;
    // A replacement completes a character, so the next byte is read in the start state.
    tbl = tbl0;
    continue;

  stop_illegal:
    e = kExitIllegalStructure;
  stop:
    // Give back the exiting byte, and the partial character before it.
    exited = true;
    --src;
    --dst;
    // Both pointers step back by one byte at a time until src reaches a byte that is not a trail
    // byte, or either one reaches its buffer's start. The counts then exclude the unfinished
    // character.
    if (tbl >= start_end) {
      while (src > src_begin && dst > dst_begin) {
        --src;
        --dst;
        if (!IsTrailByte(*src)) break;
      }
    }
    break;
  }

  // The input ran out without an exit. In the start state, which includes empty input, the pass is
  // done; inside a character, the partial character is given back and reported as illegal
  // structure.
  if (!exited) {
    if (tbl < start_end) {
      e = kExitDone;
    } else {
      e = kExitIllegalStructure;
      while (src > src_begin && dst > dst_begin) {
        --src;
        --dst;
        if (!IsTrailByte(*src)) break;
      }
    }
  }

  // Records the final run. It has to come after the steps back above, so that bytes given back are
  // not counted as copied.
  if (offsetmap != nullptr) offsetmap->Copy(static_cast<int>(src - copystart));
  *bytes_consumed = static_cast<int>(src - src_begin);
  *bytes_filled = static_cast<int>(dst - dst_begin);
  *chars_changed = changed;
  // A do-again with nothing consumed would make a repeating caller run for ever on the same input,
  // so it is logged as fatal here.
  if (e == kExitDoAgain && *bytes_consumed == 0) {
    logging::LogMessage(kEngineSourceFile, kDoAgainCheckLine, logging::FATAL)
            .stream()
        << "Check failed: (e != kExitDoAgain) || (*bytes_consumed > 0). "
        << "Internal error: GenericReplace source pointer did not advance.";
  }
  return e;
}

// Makes a single pass and hands kExitDoAgain back to the caller. The counts are zeroed first, so
// the early returns report no progress.
template <typename T>
int ReplaceOnePass(const typename T::Machine* st, const StringPiece& src,
                   StringPiece& dst, bool is_plain_text, int* bytes_consumed,
                   int* bytes_filled, int* chars_changed,
                   OffsetMap* offsetmap) {
  *bytes_consumed = 0;
  *bytes_filled = 0;
  *chars_changed = 0;
  // Establishes the rule ReplaceCore depends on: room for at least as many bytes as the input
  // holds. Shorter output is refused even if the replacements would have shrunk the text enough to
  // fit.
  if (ClampedLength(src) > ClampedLength(dst)) {
    if (offsetmap != nullptr) offsetmap->Copy(0);
    return kExitOutputFull;
  }
  if (!UsableMachine(st)) return kExitIllegalStructure;
  if (st->entry_shift == 6) {
    return ReplaceCore<T, true>(st, src, dst, is_plain_text, bytes_consumed,
                                bytes_filled, chars_changed, offsetmap);
  }
  return ReplaceCore<T, false>(st, src, dst, is_plain_text, bytes_consumed,
                               bytes_filled, chars_changed, offsetmap);
}

// Repeats ReplaceOnePass on the remaining input and output while it returns kExitDoAgain, adding
// up the counts. The passes share one offsetmap, so their edits follow on from each other as one
// record.
template <typename T>
int ReplaceLoop(const typename T::Machine* st, const StringPiece& src,
                StringPiece& dst, bool is_plain_text, int* bytes_consumed,
                int* bytes_filled, int* chars_changed, OffsetMap* offsetmap) {
  StringPiece in(src.data(), ClampedLength(src));
  StringPiece out(dst.data(), ClampedLength(dst));
  int total_consumed = 0;
  int total_filled = 0;
  int total_changed = 0;
  int e;
  for (;;) {
    int consumed, filled, changed;
    e = ReplaceOnePass<T>(st, in, out, is_plain_text, &consumed, &filled,
                          &changed, offsetmap);
    in.remove_prefix(consumed);
    out.remove_prefix(filled);
    total_consumed += consumed;
    total_filled += filled;
    total_changed += changed;
    if (e != kExitDoAgain || consumed == 0) break;
  }
  *bytes_consumed = total_consumed;
  *bytes_filled = total_filled;
  *chars_changed = total_changed;
  return e;
}

// ---------------------------------------------------------------------------
// Property walks.

// Length of the character at lead byte c for the property walks.
inline int WalkLength(uint8_t c) {
  if (c < 0x80) return 1;
  if (c >= 0xC0 && c < 0xE0) return 2;
  if (c >= 0xE0 && c < 0xF0) return 3;
  // Stray trail bytes and 0xF8 upwards also land here, although they begin no four-byte character;
  // CountedProperty advances by one byte for them.
  return 4;
}

// Walks the len bytes at s; the value of the entry at the last byte, or 0 at
// the first exit entry or misplaced byte.
template <typename T, bool kBig>
uint32_t Walk(const typename T::Machine* st, const uint8_t* s, int len) {
  typedef typename T::Entry Entry;
  const Entry* const tbl0 = st->state_table + st->state_start;
  const int shift = st->entry_shift;
  uint32_t e = tbl0[s[0]];
  if (T::IsExit(e)) return 0;
  if (len == 1) return e;
  // In the big layout the lead entry of a three- or four-byte character counts blocks of 16 rows.
  // With shift 6, entry 2 means offset 2048 instead of 128, so small entries reach a larger table.
  // The later steps use the plain shift.
  const Entry* tbl = tbl0 + (e << ((kBig && len >= 3) ? shift + 4 : shift));
  for (int i = 1;; ++i) {
    const uint8_t c = s[i];
    // This check precedes the lookup and also bounds the read: in a NUL-terminated string a
    // character cut short meets the NUL, which is not a trail byte, and the walk stops there.
    if (!IsTrailByte(c)) return 0;
    e = tbl[c];
    if (T::IsExit(e)) return 0;
    if (i == len - 1) return e;
    tbl = tbl0 + (e << shift);
  }
}

template <typename T, bool kBig>
bool HasProperty(const typename T::Machine& st, const char* s) {
  // No length is passed, so s must have at least one readable byte; Walk reads further bytes one
  // at a time and stops at the first that is not a trail byte.
  if (!UsableMachine(&st) || s == nullptr) return false;
  const uint8_t* p = Bytes(s);
  return Walk<T, kBig>(&st, p, WalkLength(p[0])) != 0;
}

template <typename T, bool kBig>
int CountedProperty(const typename T::Machine* st, const unsigned char** src,
                    int* srclen) {
  // With nothing left the pointer does not move and the result is 0, the same as for a character
  // without the property, so callers have to test srclen to end a loop.
  if (*srclen <= 0) return 0;
  const uint8_t* s = *src;
  const uint8_t lead = s[0];
  const int len = WalkLength(lead);
  // A character cut off by the end of the buffer has no value; one byte is passed over so that the
  // caller still advances.
  if (len > *srclen) {
    *src += 1;
    *srclen -= 1;
    return 0;
  }
  // An unusable machine yields 0 but does not stop the advance below, so a loop over the text
  // still ends.
  const uint32_t value = UsableMachine(st) ? Walk<T, kBig>(st, s, len) : 0;
  const int take = (lead >= 0xC0 && lead <= 0xF7) ? len : 1;
  *src += take;
  *srclen -= take;
  return static_cast<int>(value);
}

// Latin-1 text bytes: TAB, LF, CR, 0x20..0x7E, 0xA0..0xFF.
struct Latin1Table {
  uint8_t valid[256];
  Latin1Table() {
    for (int c = 0; c < 256; ++c) {
      valid[c] = (c == 0x09 || c == 0x0A || c == 0x0D ||
                  (c >= 0x20 && c <= 0x7E) || c >= 0xA0)
                     ? 1
                     : 0;
    }
  }
};

}  // namespace

// ---------------------------------------------------------------------------

int UTF8GenericScan(const UTF8StateMachineObj* st, const StringPiece& str,
                    int* bytes_consumed) {
  *bytes_consumed = 0;
  const int len = ClampedLength(str);
  // Tested before the machine, so empty input is done even when st is null or unusable.
  if (len == 0) return kExitDone;
  if (!UsableMachine(st)) return kExitIllegalStructure;
  const uint8_t* begin = Bytes(str.data());
  if (st->entry_shift == 6) {
    return ScanLoop<true>(st, begin, begin + len, bytes_consumed);
  }
  return ScanLoop<false>(st, begin, begin + len, bytes_consumed);
}

// Passes over blocks of eight ASCII bytes without consulting the table, so it fits machines that
// accept every ASCII byte. The rest goes to UTF8GenericScan, and a do-again exit that made
// progress returns to the quick loop.
int UTF8GenericScanFastAscii(const UTF8StateMachineObj* st,
                             const StringPiece& str, int* bytes_consumed) {
  const uint8_t* const begin = Bytes(str.data());
  const uint8_t* const limit = begin + ClampedLength(str);
  const uint8_t* src = begin;
  int e;
  for (;;) {
    while (limit - src >= 8 &&
           ((Load32(src) | Load32(src + 4)) & 0x80808080u) == 0) {
      src += 8;
    }
    int n;
    e = UTF8GenericScan(st, StringPiece(reinterpret_cast<const char*>(src),
                                        static_cast<int32_t>(limit - src)),
                        &n);
    src += n;
    // The test for n == 0 ends the loop when the scan asks for another round without having moved.
    if (e != kExitDoAgain || n == 0) break;
  }
  *bytes_consumed = static_cast<int>(src - begin);
  return e;
}

// Returns the source pointer itself when the whole text is accepted and leaves dst unwritten, so
// callers must use the result, not dst. Otherwise dst needs room for the full source length; no
// terminating NUL is added.
const char* UTF8CoerceToValidWithMachine(const UTF8StateMachineObj* st,
                                         const StringPiece& src, char* dst,
                                         char replace_char) {
  const int len = ClampedLength(src);
  const char* const s = src.data();
  int n;
  UTF8GenericScanFastAscii(st, src, &n);
  if (n >= len) return s;
  // Copy each valid run and replace the byte it stops at; dst may be s.
  int pos = 0;
  for (;;) {
    if (dst != s && n > 0) memmove(dst + pos, s + pos, n);
    pos += n;
    if (pos >= len) break;
    // One byte is replaced for each stop and the scan restarts right after it, which keeps the
    // length unchanged. If the machine rejects stray trail bytes, a cut-off E3 81 therefore turns
    // into two replacement characters.
    dst[pos++] = replace_char;
    UTF8GenericScanFastAscii(st, StringPiece(s + pos, len - pos), &n);
  }
  return dst;
}

// Runs one pass and returns kExitDoAgain to the caller, unlike UTF8GenericReplace, which loops on
// it.
int UTF8GenericReplaceCore(const UTF8StateMachineObj* st,
                           const StringPiece& src, StringPiece& dst,
                           bool is_plain_text, int* bytes_consumed,
                           int* bytes_filled, int* chars_changed,
                           OffsetMap* offsetmap) {
  return ReplaceOnePass<OneByteEntries>(st, src, dst, is_plain_text,
                                        bytes_consumed, bytes_filled,
                                        chars_changed, offsetmap);
}

int UTF8GenericReplace(const UTF8StateMachineObj* st, const StringPiece& src,
                       StringPiece& dst, bool is_plain_text,
                       int* bytes_consumed, int* bytes_filled,
                       int* chars_changed, OffsetMap* offsetmap) {
  return ReplaceLoop<OneByteEntries>(st, src, dst, is_plain_text,
                                     bytes_consumed, bytes_filled,
                                     chars_changed, offsetmap);
}

int UTF8GenericReplace(const UTF8StateMachineObj* st, const StringPiece& src,
                       StringPiece& dst, bool is_plain_text,
                       int* bytes_consumed, int* bytes_filled,
                       int* chars_changed) {
  return ReplaceLoop<OneByteEntries>(st, src, dst, is_plain_text,
                                     bytes_consumed, bytes_filled,
                                     chars_changed, nullptr);
}

int UTF8GenericReplace(const UTF8StateMachineObj* st, const StringPiece& src,
                       StringPiece& dst, int* bytes_consumed,
                       int* bytes_filled, int* chars_changed) {
  // Passing false for is_plain_text selects the alternative replacement in entries that carry one.
  return ReplaceLoop<OneByteEntries>(st, src, dst, false, bytes_consumed,
                                     bytes_filled, chars_changed, nullptr);
}

int UTF8GenericReplaceTwoByte(const UTF8StateMachineObj_2* st,
                              const StringPiece& src, StringPiece& dst,
                              bool is_plain_text, int* bytes_consumed,
                              int* bytes_filled, int* chars_changed,
                              OffsetMap* offsetmap) {
  return ReplaceLoop<TwoByteEntries>(st, src, dst, is_plain_text,
                                     bytes_consumed, bytes_filled,
                                     chars_changed, offsetmap);
}

int UTF8GenericReplaceTwoByte(const UTF8StateMachineObj_2* st,
                              const StringPiece& src, StringPiece& dst,
                              bool is_plain_text, int* bytes_consumed,
                              int* bytes_filled, int* chars_changed) {
  return ReplaceLoop<TwoByteEntries>(st, src, dst, is_plain_text,
                                     bytes_consumed, bytes_filled,
                                     chars_changed, nullptr);
}

int UTF8GenericReplaceTwoByte(const UTF8StateMachineObj_2* st,
                              const StringPiece& src, StringPiece& dst,
                              int* bytes_consumed, int* bytes_filled,
                              int* chars_changed) {
  return ReplaceLoop<TwoByteEntries>(st, src, dst, false, bytes_consumed,
                                     bytes_filled, chars_changed, nullptr);
}

// Lowercases ASCII from the front and stops before the first word with a high bit. Up to three
// trailing bytes can stay unread with kExitDone, so callers must check bytes_consumed rather than
// the code.
int LowerASCIIPrefix(const StringPiece& src, StringPiece& dst,
                     int* bytes_consumed, int* bytes_filled,
                     int* chars_changed) {
  *bytes_consumed = 0;
  *bytes_filled = 0;
  *chars_changed = 0;
  const int len = ClampedLength(src);
  if (len > ClampedLength(dst)) return kExitOutputFull;
  const uint8_t* const begin = Bytes(src.data());
  const uint8_t* const limit = begin + len;
  uint8_t* const dbegin =
      reinterpret_cast<uint8_t*>(const_cast<char*>(dst.data()));
  const uint8_t* s = begin;
  uint8_t* d = dbegin;
  int changed = 0;
  int e = kExitDone;
  // Single bytes until the output is 4-byte aligned.
  while (s < limit && (reinterpret_cast<uintptr_t>(d) & 3) != 0 && *s < 0x80) {
    const uint8_t c = *s++;
    // The unsigned cast turns the range test into one comparison: 'Q' gives 16 and passes, '@'
    // wraps to 255 and fails. Shifted left by 5, the result is 0x20, the bit that separates the
    // cases.
    const int capital = static_cast<uint8_t>(c - 'A') < 26;
    *d++ = static_cast<uint8_t>(c | (capital << 5));
    changed += capital;
  }
  // Whole words: the capitals of an all-ASCII word are the bytes b with
  // b + 0x3F >= 0x80 (b >= 'A') and b + 0x25 < 0x80 (b <= 'Z'); no byte
  // carries into the next.
  while (limit - s >= 4) {
    uint32_t w = Load32(s);
    if ((w & 0x80808080u) != 0) {
      e = kExitDoAgain;
      break;
    }
    // At the edges, 'Z' + 0x25 is 0x7F and stays a capital, while '[' + 0x25 is 0x80 and is masked
    // out.
    const uint32_t capitals =
        (w + 0x3F3F3F3Fu) & ~(w + 0x25252525u) & 0x80808080u;
    if (capitals != 0) {
      // Each capital has left 0x80 in its byte; shifted right by two it is 0x20, the lower-case
      // bit. The population count below relies on there being one such bit per capital.
      w |= capitals >> 2;
      changed += __builtin_popcount(capitals);
    }
    memcpy(d, &w, sizeof(w));
    s += 4;
    d += 4;
  }
  *bytes_consumed = static_cast<int>(s - begin);
  *bytes_filled = static_cast<int>(d - dbegin);
  *chars_changed = changed;
  return e;
}

// Alternates between LowerASCIIPrefix and a single machine pass, so that ASCII after a non-ASCII
// stretch can return to the word loop when the machine exits with kExitDoAgain.
int UTF8ReplaceWithASCIIPrefix(const UTF8StateMachineObj* st,
                               const StringPiece& src, StringPiece& dst,
                               int* bytes_consumed, int* bytes_filled,
                               int* chars_changed, OffsetMap* offsetmap) {
  StringPiece in(src.data(), ClampedLength(src));
  StringPiece out(dst.data(), ClampedLength(dst));
  int total_consumed = 0;
  int total_filled = 0;
  int total_changed = 0;
  int e;
  for (;;) {
    int consumed, filled, changed;
    e = LowerASCIIPrefix(in, out, &consumed, &filled, &changed);
    in.remove_prefix(consumed);
    out.remove_prefix(filled);
    total_consumed += consumed;
    total_filled += filled;
    total_changed += changed;
    // Lowercasing keeps the length, so the prefix is recorded as a plain copy. This has to precede
    // the machine pass, which appends its own edits to the same map.
    if (offsetmap != nullptr) offsetmap->Copy(consumed);
    int progress = consumed;
    if (!in.empty()) {
      // The machine takes over whatever the prefix left, including a short ASCII tail, and its
      // exit code replaces the prefix's. If nothing is left, the prefix's code stands.
      e = UTF8GenericReplaceCore(st, in, out, false, &consumed, &filled,
                                 &changed, offsetmap);
      in.remove_prefix(consumed);
      out.remove_prefix(filled);
      total_consumed += consumed;
      total_filled += filled;
      total_changed += changed;
      progress += consumed;
    }
    if (e != kExitDoAgain || progress == 0) break;
  }
  *bytes_consumed = total_consumed;
  *bytes_filled = total_filled;
  *chars_changed = total_changed;
  return e;
}

// Returns the number of changes and leaves the output in dst, growing it as needed. src must not
// point into *dst, which is resized and overwritten while src is still being read.
int UTF8ReplaceShortWithMachine(const UTF8StateMachineObj* st, const char* src,
                                int len, std::string* dst) {
  if (len < 0) len = 0;
  dst->resize(len);
  StringPiece in(src, len);
  size_t filled_total = 0;
  int changed_total = 0;
  for (;;) {
    const size_t room = std::min<size_t>(dst->size() - filled_total, 0x7FFFFFFF);
    // The pointer is taken afresh in each round because a resize can move the string's buffer.
    StringPiece out(&(*dst)[0] + filled_total, static_cast<int32_t>(room));
    int consumed, filled, changed;
    const int e = UTF8GenericReplaceCore(st, in, out, false, &consumed, &filled,
                                         &changed, nullptr);
    in.remove_prefix(consumed);
    filled_total += filled;
    changed_total += changed;
    if (in.empty()) break;
    if (e == kExitDoAgain && consumed > 0) continue;
    // Any other exit ends the work: dst then holds the output up to that point and the rest of the
    // input is not copied.
    if (e != kExitOutputFull) break;
    // Room for the rest and for the largest growth of one character, so the
    // next pass always advances.
    const size_t left = in.size();
    // With 100 bytes left this gives 278 bytes of room. The extra 128 covers one replacement,
    // whose add count is at most 127.
    dst->resize(filled_total + left + left / 2 + 128);
  }
  dst->resize(filled_total);
  return changed_total;
}

bool UTF8HasGenericProperty(const UTF8StateMachineObj& st, const char* s) {
  return HasProperty<OneByteEntries, false>(st, s);
}

int UTF8GenericProperty(const UTF8StateMachineObj* st,
                        const unsigned char** src, int* srclen) {
  return CountedProperty<OneByteEntries, false>(st, src, srclen);
}

// The machine type is the same as for UTF8HasGenericProperty, so the compiler cannot tell the
// layouts apart; the caller must pass a table whose lead entries count blocks of 16 rows.
bool UTF8HasGenericPropertyBigOneByte(const UTF8StateMachineObj& st,
                                      const char* s) {
  return HasProperty<OneByteEntries, true>(st, s);
}

int UTF8GenericPropertyBigOneByte(const UTF8StateMachineObj* st,
                                  const unsigned char** src, int* srclen) {
  return CountedProperty<OneByteEntries, true>(st, src, srclen);
}

bool UTF8HasGenericPropertyTwoByte(const UTF8StateMachineObj_2& st,
                                   const char* s) {
  return HasProperty<TwoByteEntries, false>(st, s);
}

int UTF8GenericPropertyTwoByte(const UTF8StateMachineObj_2* st,
                               const unsigned char** src, int* srclen) {
  return CountedProperty<TwoByteEntries, false>(st, src, srclen);
}

bool IsValidLatin1CharStar(const char* s, int len) {
  // Built once, on the first call; the language makes that initialisation thread-safe.
  static const Latin1Table table;
  const uint8_t* p = Bytes(s);
  // A zero or negative length makes the loop body not run, so the result is true and s is not
  // read.
  for (int i = 0; i < len; ++i) {
    if (table.valid[p[i]] == 0) return false;
  }
  return true;
}

bool IsValidLatin1(const StringPiece& str) {
  return IsValidLatin1CharStar(str.data(), str.length());
}

// Narrows str in place to whole characters, dropping trail bytes at the front and a cut-off
// character at the end. It checks lengths, not whether the text between is valid.
StringPiece* UTF8TrimToChars(StringPiece* str) {
  const int len = ClampedLength(*str);
  if (len == 0) return str;
  const uint8_t* p = Bytes(str->data());
  // Quick way out: a first byte that is not a trail byte and a final ASCII byte leave nothing to
  // trim at either end.
  if (!IsTrailByte(p[0]) && p[len - 1] < 0x80) return str;
  // The last character's lead byte, and whether the character fits.
  int lead = len - 1;
  while (lead >= 0 && IsTrailByte(p[lead])) --lead;
  int end = len;
  // For 'a' E3 81, lead is 1; a length of 3 for E3 gives 4, more than the 3 bytes present, so end
  // drops to 1. If all bytes are trail bytes, lead is -1 and the loop below removes them all.
  if (lead >= 0 &&
      lead + static_cast<uint8_t>(kUTF8CharLength[p[lead]]) > len) {
    end = lead;
  }
  int start = 0;
  while (start < end && IsTrailByte(p[start])) ++start;
  // The piece still refers to the same memory, with no bytes copied, and it may now be empty.
  str->set(str->data() + start, end - start);
  return str;
}
