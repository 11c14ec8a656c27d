// UniLib's structural UTF-8 validity test over a Cord: the cord's fragments
// are read in order, never flattened, and a character cut by a fragment end
// is joined across the cut. It lives in its own unit, in the auxiliary
// library, because cords do.

#include <string.h>

#include <algorithm>

#include "i18n/input/engine/stubs/norvex3/base/logging.h"
#include "strings/cord.h"
#include "strings/string_piece.h"
#include "util/utf8/internal/unilib.h"

namespace {

const char kCordValidityFile[] = "./util/utf8/internal/cord_validity.cc";
const int kPendingCheckLine = 106;

// The longest UTF-8 character.
const int UTFmax = 4;

}  // namespace

bool UniLib::CordIsStructurallyValid(const Cord& cord) {
  // The bytes of a character cut by the end of the fragments read so far:
  // never more than UTFmax - 1 of them.
  char pending[UTFmax];
  int npending = 0;
  CordReader reader(cord);
  StringPiece fragment;
  while (reader.ReadFragment(&fragment)) {
    const char* p = fragment.data();
    int len = fragment.size();
    if (npending > 0) {
      NORVEX_CHECK_AT(kCordValidityFile, kPendingCheckLine, UTFmax > npending,
                      "UTFmax > last_fragment.size()");
      if (!(UTFmax > npending)) return false;
      const int take = std::min(UTFmax - npending, len);
      memcpy(pending + npending, p, take);
      const int joined = npending + take;
      const int span = UniLib::SpanStructurallyValid(pending, joined);
      if (span < npending || span == 0) {
        // Still no whole character: a fragment shorter than the rest of
        // the character keeps it pending for the next fragment.
        if (take == len && joined < UTFmax) {
          npending = joined;
          continue;
        }
        return false;
      }
      const int skip = span - npending;
      p += skip;
      len -= skip;
      npending = 0;
    }
    const int span = UniLib::SpanStructurallyValid(p, len);
    const int rest = len - span;
    if (rest >= UTFmax) return false;
    memcpy(pending, p + span, rest);
    npending = rest;
  }
  return npending == 0;
}
