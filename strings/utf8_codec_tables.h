// Row types of the Unicode 6.1 class and case-mapping tables of the UTF-8
// codec, and the generated tables themselves (utf8_codec_tables.cc, written
// by tools/gen_utf8_codec_tables.py from data/ucd-6.1/UnicodeData.txt).
//
// Internal to the codec: callers use the functions of strings/utf8_codec.h.

#ifndef STRINGS_UTF8_CODEC_TABLES_H_
#define STRINGS_UTF8_CODEC_TABLES_H_

#include <stdint.h>

namespace utf8_codec_internal {

// Every code point from first to last.
struct RuneRange {
  int32_t first;
  int32_t last;
};

// The mapped value of a mapping row is code point + biased_delta - kDeltaBias.
const int32_t kDeltaBias = 0x100000;

// first, first + 2, ... up to last (alternating rows), or every code point
// from first to last (range rows), each mapped by the same delta.
struct RuneMapRange {
  int32_t first;
  int32_t last;
  int32_t biased_delta;
};

struct RuneMapSingle {
  int32_t code;
  int32_t biased_delta;
};

// A character class: rows sorted ascending by first, no two rows of one kind
// overlapping. Kinds without rows have a null pointer and a count of 0.
struct RuneClassTable {
  const RuneRange* ranges;
  int num_ranges;
  const RuneRange* alternating;
  int num_alternating;
  const int32_t* singles;
  int num_singles;
};

// A case mapping, laid out as RuneClassTable.
struct RuneMapTable {
  const RuneMapRange* ranges;
  int num_ranges;
  const RuneMapRange* alternating;
  int num_alternating;
  const RuneMapSingle* singles;
  int num_singles;
};

extern const RuneClassTable kDigitTable;
extern const RuneClassTable kAlphaTable;
extern const RuneClassTable kUpperTable;
extern const RuneClassTable kLowerTable;
extern const RuneClassTable kTitleTable;
extern const RuneMapTable kToUpperTable;
extern const RuneMapTable kToLowerTable;
extern const RuneMapTable kToTitleTable;

}  // namespace utf8_codec_internal

#endif  // STRINGS_UTF8_CODEC_TABLES_H_
