// OffsetMap: recording copy/insert/delete runs, mapping offsets through them,
// composition and the debug printing.

#include "util/utf8/internal/offset_map.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>

#include "base/string_printf.h"
#include "i18n/input/engine/stubs/norvex3/base/command_line_flags.h"
#include "i18n/input/engine/stubs/norvex3/base/logging.h"

// Records an edit of text A into text A' as runs and maps byte offsets either way through them.
// Copy, Insert and Delete grow a pending run, which Flush encodes into op_bytes_ when the
// operation changes. MapForward and MapBack first close the recording through MaybeFlushAll, then
// slide a window of offsets over the stored runs. That window stays where the last lookup left it,
// so a nearby lookup takes few steps, but a lookup changes the object. ComposeOffsetMap walks the
// windows of two maps in step over their common middle text and records the result into a third.
DECLARE_int32(v);

namespace {

// Log lines of this file carry its own source name and line numbers.
const char kOffsetMapSourceFile[] = "./util/utf8/internal/offsetmap.cc";
// Fixed values, so the logged line numbers stay the same when code here moves.
const int kMoveRightAboveMaxLine = 290;
const int kMoveRightUnknownOpLine = 323;
const int kMoveLeftBelowZeroLine = 347;
const int kMoveLeftUnknownOpLine = 393;
const int kComposeFLongerLine = 440;
const int kComposeGLongerLine = 457;

// Indexed by MapOp, so the order must follow the enum. A copy of 100 bytes prints as "&01 =36 ".
const char kOpLetters[] = "&=+-";

inline bool Tracing() { return FLAGS_v > 2; }

// a + n, held within int32 (windows of a map longer than 2^31 bytes clamp).
inline int32_t AddClamped(int32_t a, int64_t n) {
  // The sum is taken in 64 bits because the int32 addition itself could overflow before the range
  // tests.
  const int64_t sum = static_cast<int64_t>(a) + n;
  if (sum > INT32_MAX) return INT32_MAX;
  if (sum < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(sum);
}

}  // namespace

// The scalar members have no initializers; Clear() gives them their first values.
OffsetMap::OffsetMap() {
  Clear();
  if (Tracing()) fprintf(stderr, "New ");
}

void OffsetMap::Clear() {
  op_bytes_.clear();
  pending_op_ = COPY_OP;
  pending_length_ = 0;
  ResetWindow();
}

// With lo and hi both 0 the window holds no offset, so a lookup starts by stepping right onto the
// first run.
void OffsetMap::ResetWindow() {
  next_op_index_ = 0;
  current_lo_aoffset_ = 0;
  current_hi_aoffset_ = 0;
  current_lo_aprimeoffset_ = 0;
  current_hi_aprimeoffset_ = 0;
  current_diff_ = 0;
}

// MoveRight past the end sets both high offsets to -1, below the low ones; a second such call
// carries -1 into the low ones too. Both forms are caught here.
bool OffsetMap::WindowBroken() const {
  return current_lo_aoffset_ < 0 || current_lo_aprimeoffset_ < 0 ||
         current_hi_aoffset_ < current_lo_aoffset_ ||
         current_hi_aprimeoffset_ < current_lo_aprimeoffset_;
}

void OffsetMap::Copy(int n) {
  if (Tracing()) fprintf(stderr, "Copy(%u) ", static_cast<unsigned>(n));
  if (n <= 0) return;
  // The second test keeps the 32-bit length from wrapping. A run that would overflow is stored as
  // two runs of the same operation, which map the same way.
  if (pending_op_ == COPY_OP &&
      pending_length_ <= UINT32_MAX - static_cast<uint32_t>(n)) {
    pending_length_ += n;
    return;
  }
  // The old run must be written before the pending fields are overwritten, or it would be lost.
  Flush();
  pending_op_ = COPY_OP;
  pending_length_ = n;
}

void OffsetMap::Insert(int n) {
  if (Tracing()) fprintf(stderr, "Insert(%u) ", static_cast<unsigned>(n));
  if (n <= 0) return;
  if (pending_op_ == INSERT_OP &&
      pending_length_ <= UINT32_MAX - static_cast<uint32_t>(n)) {
    pending_length_ += n;
    return;
  }
  // Runs keep the order of the calls: Delete(2) then Insert(3) is stored as "-02 +03", not merged
  // into a replacement.
  Flush();
  pending_op_ = INSERT_OP;
  pending_length_ = n;
}

void OffsetMap::Delete(int n) {
  if (Tracing()) fprintf(stderr, "Delete(%u) ", static_cast<unsigned>(n));
  if (n <= 0) return;
  if (pending_op_ == DELETE_OP &&
      pending_length_ <= UINT32_MAX - static_cast<uint32_t>(n)) {
    pending_length_ += n;
    return;
  }
  Flush();
  pending_op_ = DELETE_OP;
  pending_length_ = n;
}

void OffsetMap::Flush() {
  if (pending_length_ == 0) return;
  const uint32_t len = pending_length_;
  // Digits above the lowest, from the first nonzero one (bits 30..6).
  bool started = false;
  // Once a nonzero digit has been written, zero digits after it must be written too, as they hold
  // a place. Length 4096 gives prefix digits 1 and 0, then the operator byte with 0.
  for (int shift = 30; shift > 0; shift -= 6) {
    const int digit = static_cast<int>((len >> shift) & 0x3F);
    if (digit != 0 || started) {
      Emit(PREFIX_OP, digit);
      started = true;
    }
  }
  Emit(pending_op_, static_cast<int>(len & 0x3F));
  pending_length_ = 0;
}

void OffsetMap::Emit(MapOp op, int len) {
  op_bytes_.push_back(static_cast<char>(((op & 3) << 6) | (len & 0x3F)));
}

// The extra byte joins a pending copy, so Copy(5) is stored as "=06"; after an insertion or
// deletion it becomes a run of its own. Each call adds another byte, which is why the mapping
// functions go through MaybeFlushAll.
void OffsetMap::FlushAll() {
  Copy(1);
  Flush();
  if (Tracing()) {
    fprintf(stderr, "FlushAll: ");
    DumpString();
  }
}

void OffsetMap::MaybeFlushAll() {
  // Runs recorded after a lookup leave a pending length again, so the next lookup adds a second
  // closing byte behind them. Record the whole edit before the first lookup to keep the offsets
  // exact.
  if (pending_length_ > 0 || op_bytes_.empty()) FlushAll();
}

void OffsetMap::Reset() {
  MaybeFlushAll();
  ResetWindow();
}

void OffsetMap::MoveRight() {
  if (Tracing()) fprintf(stderr, "MoveRight\n");
  // The next run begins where the current one ends, on both sides. This comes before the end test,
  // so past the end the low offsets hold the old high ones.
  current_lo_aoffset_ = current_hi_aoffset_;
  current_lo_aprimeoffset_ = current_hi_aprimeoffset_;
  current_diff_ = AddClamped(current_lo_aprimeoffset_,
                             -static_cast<int64_t>(current_lo_aoffset_));
  if (next_op_index_ >= OpCount()) {
    logging::LogMessage(kOffsetMapSourceFile, kMoveRightAboveMaxLine,
                        logging::ERROR)
            .stream()
        << "OffsetMap::MoveRight() above offset max";
    // next_op_index_ stays at the end, and the -1 values tell MoveLeft and WindowBroken that the
    // window lies beyond the last run.
    current_hi_aoffset_ = -1;
    current_hi_aprimeoffset_ = -1;
    return;
  }
  int64_t len = 0;
  MapOp op = PREFIX_OP;
  while (next_op_index_ < OpCount()) {
    const uint8_t b = static_cast<uint8_t>(op_bytes_[next_op_index_++]);
    op = static_cast<MapOp>(b >> 6);
    // Each digit shifts the earlier ones up by 6 bits: "&01 =36" gives 1, then 1 * 64 + 36 = 100.
    // Clamping at every step keeps a long row of prefix digits from overflowing.
    len = std::min<int64_t>((len << 6) | (b & 0x3F), INT32_MAX);
    if (op != PREFIX_OP) break;
  }
  switch (op) {
    case COPY_OP:
      current_hi_aoffset_ = AddClamped(current_lo_aoffset_, len);
      current_hi_aprimeoffset_ = AddClamped(current_lo_aprimeoffset_, len);
      break;
    case INSERT_OP:
      // The A side is empty, so MapForward cannot stop on an insertion and goes on to the run
      // behind it.
      current_hi_aoffset_ = current_lo_aoffset_;
      current_hi_aprimeoffset_ = AddClamped(current_lo_aprimeoffset_, len);
      break;
    case DELETE_OP:
      current_hi_aoffset_ = AddClamped(current_lo_aoffset_, len);
      // The A' side is empty, so MapBack passes over deletions in the same way.
      current_hi_aprimeoffset_ = current_lo_aprimeoffset_;
      break;
    default:
      // Prefix digits that run into the end: an empty window.
      logging::LogMessage(kOffsetMapSourceFile, kMoveRightUnknownOpLine,
                          logging::ERROR)
              .stream()
          << "OffsetMap::MoveRight() unknown operator " << static_cast<int>(op);
      current_hi_aoffset_ = current_lo_aoffset_;
      current_hi_aprimeoffset_ = current_lo_aprimeoffset_;
      break;
  }
  if (Tracing()) DumpWindow();
}

void OffsetMap::MoveLeft() {
  if (Tracing()) fprintf(stderr, "MoveLeft\n");
  if (current_hi_aoffset_ < 0 || current_hi_aprimeoffset_ < 0) {
    // Past the end (MoveRight beyond the last operation): the previous
    // operation is the last one.
    if (OpCount() > 0) {
      // The high offsets were overwritten with -1, so there is nothing to subtract from; replaying
      // from the start rebuilds them.
      ResetWindow();
      while (next_op_index_ < OpCount()) StepRight();
      return;
    }
  }
  // A window that reaches 2^31 - 1 may have been clamped there, and stepping
  // back from it by subtraction would shift every window before it.
  const bool clamped = current_hi_aoffset_ == INT32_MAX ||
                       current_hi_aprimeoffset_ == INT32_MAX;
  // The previous run ends where the current one starts. Its length is decoded below and subtracted
  // to find its low offsets.
  current_hi_aoffset_ = current_lo_aoffset_;
  current_hi_aprimeoffset_ = current_lo_aprimeoffset_;
  // The first byte of the current operation.
  int start = next_op_index_ - 1;
  while (start > 0 && OpAt(start - 1) == PREFIX_OP) --start;
  // start is the boundary between two runs, so the replay stops exactly on the previous run.
  if (clamped && start > 0) {
    // Walk from the first operation to the one that ends at start instead.
    ResetWindow();
    while (next_op_index_ < start) StepRight();
    return;
  }
  // The current run is the first, or the window is still before it. Stepping right from a reset
  // window lands on the first run; on a map without runs, MoveRight logs its own error as well.
  if (start <= 0) {
    logging::LogMessage(kOffsetMapSourceFile, kMoveLeftBelowZeroLine,
                        logging::ERROR)
            .stream()
        << "OffsetMap::MoveLeft() below offset 0";
    ResetWindow();
    MoveRight();
    return;
  }
  // The previous operation ends at start: its operator byte, and the prefix
  // digits before it.
  next_op_index_ = start;
  // The operator byte ends a run, so going left it is met first and its prefix digits are searched
  // for backwards. The digits are then read left to right, as MoveRight does.
  const int op_index = start - 1;
  const MapOp op = OpAt(op_index);
  int first = op_index;
  while (first > 0 && OpAt(first - 1) == PREFIX_OP) --first;
  int64_t len = 0;
  for (int i = first; i <= op_index; ++i) {
    len = std::min<int64_t>(
        (len << 6) | (static_cast<uint8_t>(op_bytes_[i]) & 0x3F), INT32_MAX);
  }
  switch (op) {
    case COPY_OP:
      current_lo_aoffset_ = AddClamped(current_hi_aoffset_, -len);
      current_lo_aprimeoffset_ = AddClamped(current_hi_aprimeoffset_, -len);
      break;
    case INSERT_OP:
      current_lo_aoffset_ = current_hi_aoffset_;
      current_lo_aprimeoffset_ = AddClamped(current_hi_aprimeoffset_, -len);
      break;
    case DELETE_OP:
      current_lo_aoffset_ = AddClamped(current_hi_aoffset_, -len);
      current_lo_aprimeoffset_ = current_hi_aprimeoffset_;
      break;
    default:
      logging::LogMessage(kOffsetMapSourceFile, kMoveLeftUnknownOpLine,
                          logging::ERROR)
              .stream()
          << "OffsetMap::MoveLeft() unknown operator " << static_cast<int>(op);
      current_lo_aoffset_ = current_hi_aoffset_;
      current_lo_aprimeoffset_ = current_hi_aprimeoffset_;
      break;
  }
  current_diff_ = AddClamped(current_lo_aprimeoffset_,
                             -static_cast<int64_t>(current_lo_aoffset_));
  if (Tracing()) DumpWindow();
}

// Lets loops run to the end without MoveRight's error and without breaking the window.
bool OffsetMap::StepRight() {
  if (next_op_index_ >= OpCount()) return false;
  MoveRight();
  return true;
}

// Example: Copy(3), Insert(2), Copy(4) with the closing byte gives A windows [0,3), [3,3), [3,8)
// and A' windows [0,3), [3,5), [5,10). Offset 3 skips the empty insertion window and lands in the
// last run, whose difference is 2, giving 5.
int OffsetMap::MapForward(int aoffset) {
  MaybeFlushAll();
  if (Tracing()) fprintf(stderr, "MapForward(%d) ", aoffset);
  int result;
  if (aoffset < 0) {
    result = -1;
  } else {
    // A window left past the end has high offsets of -1, which would pass for the end of the text
    // in the loop below.
    if (WindowBroken()) ResetWindow();
    int a = aoffset;
    bool past_end_of_nothing = false;
    for (;;) {
      while (a < current_lo_aoffset_) MoveLeft();
      if (a < current_hi_aoffset_) break;
      if (next_op_index_ >= OpCount()) {
        // Past the end of A: map the last offset the map covers.
        if (current_hi_aoffset_ <= 0) {
          past_end_of_nothing = true;
          break;
        }
        // The loop must go round again because the last window may be an insertion, which covers
        // no byte of A; MoveLeft then finds the run that holds this offset. In the example above,
        // offset 20 becomes 7 and maps to 9, the end of A'.
        a = current_hi_aoffset_ - 1;
        continue;
      }
      MoveRight();
    }
    // The minimum matters for deletions: after Copy(2), Delete(3), offset 4 has difference 0 but
    // is held at 2, where the deletion happened.
    result = past_end_of_nothing
                 ? current_hi_aprimeoffset_
                 : std::min(current_hi_aprimeoffset_,
                            AddClamped(a, current_diff_));
  }
  if (Tracing()) fprintf(stderr, "= %d\n", result);
  return result;
}

int OffsetMap::MapBack(int aprimeoffset) {
  MaybeFlushAll();
  if (Tracing()) fprintf(stderr, "MapBack(%d) ", aprimeoffset);
  int result;
  if (aprimeoffset < 0) {
    result = -1;
  } else {
    if (WindowBroken()) ResetWindow();
    int b = aprimeoffset;
    bool past_end_of_nothing = false;
    for (;;) {
      while (b < current_lo_aprimeoffset_) MoveLeft();
      if (b < current_hi_aprimeoffset_) break;
      if (next_op_index_ >= OpCount()) {
        if (current_hi_aprimeoffset_ <= 0) {
          past_end_of_nothing = true;
          break;
        }
        b = current_hi_aprimeoffset_ - 1;
        continue;
      }
      MoveRight();
    }
    // The mirror of MapForward: the difference is subtracted, and the minimum holds an offset
    // inside inserted bytes at the point of insertion. With Copy(3), Insert(2), offset 4 gives 3.
    result = past_end_of_nothing
                 ? current_hi_aoffset_
                 : std::min(current_hi_aoffset_,
                            AddClamped(b, -int64_t{current_diff_}));
  }
  if (Tracing()) fprintf(stderr, "= %d\n", result);
  return result;
}

namespace {

int AlignBack(int pos, const StringPiece& text) {
  // A position at or past the end of the text, or a negative one, is returned unchanged. In
  // "a\xE2\x82\xAC", position 3 steps back to 1.
  while (pos > 0 && pos < text.length() &&
         (static_cast<uint8_t>(text[pos]) & 0xC0) == 0x80) {
    --pos;
  }
  return pos;
}

}  // namespace

int OffsetMap::MapForwardAligned(int aoffset, const StringPiece& aprime_text) {
  return AlignBack(MapForward(aoffset), aprime_text);
}

int OffsetMap::MapBackAligned(int aprimeoffset, const StringPiece& a_text) {
  return AlignBack(MapBack(aprimeoffset), a_text);
}

bool OffsetMap::CopyInserts(OffsetMap* src, OffsetMap* dst) {
  // Steps before it looks, so the caller must have handled src's current run itself. Runs appended
  // before a false return stay in dst.
  while (src->StepRight()) {
    if (src->CurrentOp() != INSERT_OP) return false;
    dst->Insert(src->current_hi_aprimeoffset_ - src->current_lo_aprimeoffset_);
  }
  return true;
}

bool OffsetMap::CopyDeletes(OffsetMap* src, OffsetMap* dst) {
  while (src->StepRight()) {
    if (src->CurrentOp() != DELETE_OP) return false;
    dst->Delete(src->current_hi_aoffset_ - src->current_lo_aoffset_);
  }
  return true;
}

void OffsetMap::ComposeOffsetMap(OffsetMap* g, OffsetMap* f, OffsetMap* h) {
  // h is cleared before g and f are read, so a result that shares an input is built in a temporary
  // first.
  if (h == g || h == f) {
    OffsetMap result;
    ComposeOffsetMap(g, f, &result);
    *h = result;
    return;
  }
  // The two roles need separate windows, so one map cannot serve as both.
  if (g == f) {
    OffsetMap second(*f);
    ComposeOffsetMap(g, &second, h);
    return;
  }
  h->Clear();
  // Reset adds the closing byte to a map with a pending length or with no runs, but not to one
  // already flushed. Both maps must reach the same A' length after this, or the walk ends in a
  // FATAL line.
  g->Reset();
  f->Reset();
  // g's window runs over A' on its "aprime" side, f's on its "a" side.
  bool g_left = g->StepRight();
  bool f_left = f->StepRight();
  int lo = 0;  // position in A' up to which h is written
  while (g_left && f_left) {
    const int g_a = g->current_hi_aoffset_ - g->current_lo_aoffset_;
    const int g_aprime = g->current_hi_aprimeoffset_ - g->current_lo_aprimeoffset_;
    const int f_a = f->current_hi_aoffset_ - f->current_lo_aoffset_;
    const int f_aprime = f->current_hi_aprimeoffset_ - f->current_lo_aprimeoffset_;
    // Tested before f's insertions, so where both fall on the same spot the deletion comes first
    // in h. Neither case uses up A', so lo stays put.
    if (g_aprime == 0) {  // g deletes bytes of A: they never reach A''
      h->Delete(g_a);
      g_left = g->StepRight();
      continue;
    }
    if (f_a == 0) {  // f inserts bytes into A''
      h->Insert(f_aprime);
      f_left = f->StepRight();
      continue;
    }
    // Both windows cover A' from lo on.
    const int hi = std::min(g->current_hi_aprimeoffset_, f->current_hi_aoffset_);
    // Measured from lo, not from the window's start, since part of a window may have been used in
    // an earlier round. With g = Copy(3), Insert(2), Copy(1) and f = Copy(4), Delete(1), Copy(1),
    // the pieces are 3, 1, 1 and 1 bytes, and h becomes Copy(3), Insert(1), Copy(1).
    const int n = hi - lo;
    const bool g_copies = g_a > 0;        // else g inserted these A' bytes
    const bool f_copies = f_aprime > 0;   // else f deletes them
    if (f_copies) {
      if (g_copies) {
        h->Copy(n);
      } else {
        h->Insert(n);
      }
    } else if (g_copies) {
      // Bytes that g inserted and f deletes were in neither A nor A'', so they leave no trace in
      // h.
      h->Delete(n);
    }
    lo = hi;
    // A window that reaches beyond hi stays for the next piece; when both end at hi, both move.
    if (g->current_hi_aprimeoffset_ <= hi) g_left = g->StepRight();
    if (f->current_hi_aoffset_ <= hi) f_left = f->StepRight();
  }
  if (f_left) {
    // A' is exhausted in g: only insertions of f may remain.
    bool ok = f->current_hi_aoffset_ == f->current_lo_aoffset_;
    if (ok) {
      // The current window was already stepped onto, so it is recorded here before CopyInserts
      // moves on.
      h->Insert(f->current_hi_aprimeoffset_ - f->current_lo_aprimeoffset_);
      ok = CopyInserts(f, h);
    }
    if (!ok) {
      logging::LogMessage(kOffsetMapSourceFile, kComposeFLongerLine,
                          logging::FATAL)
              .stream()
          << "Check failed: lo >= f->current_hi_aprimeoffset_ && "
             "CopyDeletes(f, h). "
          << "f is longer than g. f->current_hi_aprimeoffset_ ="
          << f->current_hi_aprimeoffset_ << ", g->current_hi_aoffset_ = "
          << g->current_hi_aoffset_;
    }
  } else if (g_left) {
    // A' is exhausted in f: only deletions of g may remain.
    bool ok = g->current_hi_aprimeoffset_ == g->current_lo_aprimeoffset_;
    if (ok) {
      h->Delete(g->current_hi_aoffset_ - g->current_lo_aoffset_);
      ok = CopyDeletes(g, h);
    }
    if (!ok) {
      logging::LogMessage(kOffsetMapSourceFile, kComposeGLongerLine,
                          logging::FATAL)
              .stream()
          << "Check failed: !CopyDeletes(f, h). "
          << "g is longer than f. f->current_hi_aprimeoffset_ = "
          << f->current_hi_aprimeoffset_ << ", g->current_hi_aoffset_ = "
          << g->current_hi_aoffset_;
    }
  }
  // Plain Flush, because the closing bytes of g and f have already composed into h; FlushAll would
  // add one too many.
  h->Flush();
}

// ---------------------------------------------------------------------------
// Diagnostics.

std::string OffsetMap::DebugString() const {
  // Being const, this cannot flush, so a pending run is missing from the text.
  std::string s = StringPrintf("{Offsetmap: %u bytes ",
                               static_cast<unsigned>(op_bytes_.size()));
  for (int i = 0; i < OpCount(); ++i) {
    const uint8_t b = static_cast<uint8_t>(op_bytes_[i]);
    StringAppendF(&s, "%c%02d ", kOpLetters[b >> 6], b & 0x3F);
  }
  s += "}";
  return s;
}

void OffsetMap::WriteOps(FILE* out) const {
  for (int i = 0; i < OpCount(); ++i) {
    const uint8_t b = static_cast<uint8_t>(op_bytes_[i]);
    fprintf(out, "%c%02d ", kOpLetters[b >> 6], b & 0x3F);
  }
}

void OffsetMap::DumpString() const {
  WriteOps(stderr);
  fprintf(stderr, "\n");
}

void OffsetMap::Printmap(const char* name) {
  // Stores the pending run without a closing byte. A later lookup then adds none either, unless
  // more is recorded or the map has no runs.
  Flush();
  FILE* out;
  bool opened = false;
  if (strcmp(name, "stdout") == 0) {
    out = stdout;
  } else if (strcmp(name, "stderr") == 0) {
    out = stderr;
  } else {
    out = fopen(name, "w");
    if (out == nullptr) {
      fprintf(stderr, "%s did not open\n", name);
      return;
    }
    opened = true;
  }
  fprintf(out, "Offsetmap: %u bytes\n", static_cast<unsigned>(op_bytes_.size()));
  for (int i = 0; i < OpCount(); ++i) {
    const uint8_t b = static_cast<uint8_t>(op_bytes_[i]);
    fprintf(out, "%c%02d ", kOpLetters[b >> 6], b & 0x3F);
    if ((i + 1) % 20 == 0) fprintf(out, "\n");
  }
  fprintf(out, "\n");
  // The standard streams belong to the process and must stay open.
  if (opened) fclose(out);
}

void OffsetMap::DumpWindow() const {
  // The casts show the -1 of a window past the end as 4294967295.
  fprintf(stderr, "A  [%u..%u)\n", static_cast<unsigned>(current_lo_aoffset_),
          static_cast<unsigned>(current_hi_aoffset_));
  fprintf(stderr, "A' [%u..%u)\n",
          static_cast<unsigned>(current_lo_aprimeoffset_),
          static_cast<unsigned>(current_hi_aprimeoffset_));
  fprintf(stderr, "  diff = %d\n", current_diff_);
  WriteOps(stderr);
  fprintf(stderr, "\n");
  for (int i = 0; i < OpCount(); ++i) {
    // Each marker is as wide as one printed item, so it lines up under the operator byte of the
    // current run, not under its prefix digits. Before the first run no item is marked.
    fprintf(stderr, "%s", i == next_op_index_ - 1 ? "^^^ " : "    ");
  }
  fprintf(stderr, "\n");
}
