// OffsetMap: how a text A was transformed into a text A', as a compact list
// of copy, insert and delete runs, and the mapping of byte offsets between
// the two in either direction. The replacers record into one when given it;
// two maps can be composed.
//
// Stored form, one byte per item: the operator in the top 2 bits (MapOp) and
// a 6-bit length digit in the low bits. A length below 64 is one operator
// byte; a longer one is written in base 64, most significant digit first,
// as one PREFIX_OP byte per digit above the lowest (starting at the first
// nonzero digit), then the operator byte with the lowest digit.
//
// With the command-line flag --v above 2 the map traces its operations on
// standard error.
//
// Not thread-safe: even the mapping functions move the map's window.

#ifndef UTIL_UTF8_INTERNAL_OFFSET_MAP_H_
#define UTIL_UTF8_INTERNAL_OFFSET_MAP_H_

#include <stdint.h>
#include <stdio.h>

#include <string>

#include "strings/string_piece.h"

class OffsetMap {
 public:
  enum MapOp {
    PREFIX_OP = 0,  // a higher-order length digit
    COPY_OP = 1,
    INSERT_OP = 2,
    DELETE_OP = 3,
  };

  OffsetMap();

  // Forgets every operation; the pending operation becomes an empty copy.
  void Clear();

  // The next n bytes of A are copied to A' / n bytes are inserted into A' /
  // the next n bytes of A are dropped. n <= 0 records nothing; the same
  // operation as the pending one adds to it.
  void Copy(int n);
  void Insert(int n);
  void Delete(int n);

  // Writes the pending operation (when its length is not 0).
  void Flush();
  // Appends one byte: op in the top 2 bits, the low 6 bits of len.
  void Emit(MapOp op, int len);
  // Copy(1) then Flush(): a final one-byte copy, so that the end of A maps to
  // the end of A'.
  void FlushAll();
  // FlushAll() when a pending length is left or nothing has been recorded.
  void MaybeFlushAll();
  // MaybeFlushAll(), then puts the window before the first operation.
  void Reset();

  // The A' offset of an A offset, and the reverse. An offset inside a copied
  // run moves by the run's difference; one inside a deleted (inserted) run
  // maps to where the deletion (insertion) happened. An offset past the end
  // maps to the image of the last mapped offset (after FlushAll, the end of
  // the other text); a negative offset gives -1.
  int MapForward(int aoffset);
  int MapBack(int aprimeoffset);

  // MapForward / MapBack, then moved back to the start of a character of the
  // given text (the result side's UTF-8 text), stepping back over
  // continuation bytes; the result may reach 0.
  int MapForwardAligned(int aoffset, const StringPiece& aprime_text);
  int MapBackAligned(int aprimeoffset, const StringPiece& a_text);

  // Move the window to the next or previous operation. Past the last
  // operation MoveRight logs an error and leaves both high offsets -1;
  // before the first, MoveLeft logs an error and returns to the first.
  void MoveRight();
  void MoveLeft();

  // While src has operations left, move its window right and append the
  // operation to dst as long as it is an insertion (a deletion). False at the
  // first other operation, true when src is exhausted.
  static bool CopyInserts(OffsetMap* src, OffsetMap* dst);
  static bool CopyDeletes(OffsetMap* src, OffsetMap* dst);

  // h becomes the map of g (A to A') followed by f (A' to A''). g and f are
  // reset (their windows move); a mismatch of their A' lengths logs a FATAL
  // check line. h may be g or f.
  static void ComposeOffsetMap(OffsetMap* g, OffsetMap* f, OffsetMap* h);

  // "{Offsetmap: N bytes " then "%c%02d " per stored byte (letter of "&=+-"
  // and digit), then "}".
  std::string DebugString() const;
  // The "%c%02d " list and a newline, on standard error.
  void DumpString() const;
  // Flushes, then prints the map to "stdout", "stderr" or the file of that
  // name.
  void Printmap(const char* name);
  // The window and the operation list with a marker under the current
  // operation, on standard error.
  void DumpWindow() const;

 private:
  // The operator of the stored byte at index i.
  MapOp OpAt(int i) const {
    return static_cast<MapOp>(static_cast<uint8_t>(op_bytes_[i]) >> 6);
  }
  // The operator of the current operation (PREFIX_OP when there is none).
  MapOp CurrentOp() const {
    return next_op_index_ > 0 ? OpAt(next_op_index_ - 1) : PREFIX_OP;
  }
  int OpCount() const { return static_cast<int>(op_bytes_.size()); }
  // The window before the first operation.
  void ResetWindow();
  // True when the window is not one MoveRight/MoveLeft can step from (after
  // MoveRight past the end).
  bool WindowBroken() const;
  // MoveRight() when operations are left; false (and nothing logged) at the
  // end.
  bool StepRight();
  void WriteOps(FILE* out) const;

  std::string op_bytes_;     // the recorded operations
  MapOp pending_op_;         // the operation being accumulated
  uint32_t pending_length_;  // its length; 0 when nothing is pending

  // The mapping window: the current operation covers [lo, hi) in A and
  // [lo', hi') in A'; next_op_index_ is the index in op_bytes_ after it.
  int32_t next_op_index_;
  int32_t current_lo_aoffset_;
  int32_t current_hi_aoffset_;
  int32_t current_lo_aprimeoffset_;
  int32_t current_hi_aprimeoffset_;
  int32_t current_diff_;  // current_lo_aprimeoffset_ - current_lo_aoffset_
};

#endif  // UTIL_UTF8_INTERNAL_OFFSET_MAP_H_
