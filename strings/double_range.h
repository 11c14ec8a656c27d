// Reading a numeric range such as 10-20, 5..7, >=3, $12-$15 or -4 from a
// text, under options that say which separators, terminators and forms are
// allowed. A bound the text leaves out stays unbounded.

#ifndef STRINGS_DOUBLE_RANGE_H_
#define STRINGS_DOUBLE_RANGE_H_

#include <stdint.h>

struct DoubleRangeOptions {
  // The bytes that may separate the two bounds (NUL-terminated). With '.'
  // among them, ".." separates, and a '.' ending the first number belongs
  // to the separator.
  const char* separators = "";
  // Rejects a text with one number and no separator.
  bool separator_required = false;
  // The bytes that may follow the range (NUL-terminated).
  const char* terminators = "";
  // The range may also end at the end of the text or at a NUL.
  bool end_of_text_ok = false;
  // A '?' in place of a bound leaves it unbounded but counts as present.
  bool question_mark_unbounded = false;
  // How many bounds must be present: 0, 1 or 2.
  uint32_t required_bounds = 0;
  // The caller's *from and *to are the defaults of missing bounds; otherwise
  // from starts at minus infinity and to at plus infinity.
  bool keep_unbounded_defaults = false;
  // A '$' may stand before a bound.
  bool currency_allowed = false;
  // Accepts <x, <=x, >x and >=x.
  bool comparators_allowed = false;
};

// Reads a range from the len bytes of text (len -1: up to its NUL) and
// stores its bounds in *from and *to. Returns true when a range was read,
// with *end after it; false for text that is no range under opts (the
// bounds may have been written). Numbers are read with strtod and start
// with one of "-+.0123456789". A leading '-' may be the separator before a
// lone upper bound ("-4" is to 4). *is_currency, when is_currency is
// non-null and currency_allowed, tells whether a '$' was read.
bool ParseDoubleRange(const char* text, int len, const char** end,
                      double* from, double* to, bool* is_currency,
                      const DoubleRangeOptions& opts);

#endif  // STRINGS_DOUBLE_RANGE_H_
