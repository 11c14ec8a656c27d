// The range reader.

#include "strings/double_range.h"

#include <stdlib.h>
#include <string.h>

#include <limits>
#include <string>

#include "strings/ascii_ctype.h"

namespace {

bool InSet(const char* set, char c) {
  return c != '\0' && set != nullptr && strchr(set, c) != nullptr;
}

bool CanStartNumber(char c) { return InSet("-+.0123456789", c); }

// The bytes strtod may consume once a number has begun: digits, letters
// (exponents, hexadecimal, inf, nan), signs, the point and the characters
// of a nan payload.
bool MayBelongToNumber(char c) {
  return ascii_isalnum(static_cast<unsigned char>(c)) || c == '+' ||
         c == '-' || c == '.' || c == '(' || c == ')' || c == '_';
}

// The text being read: [pos, limit).
struct Cursor {
  const char* pos;
  const char* limit;
  bool remains() const { return pos != nullptr && pos < limit; }
  // Whether text remains and its next byte is c.
  bool next_is(char c) const { return remains() && *pos == c; }
};

// Reads one bound at cur. A '?' (when allowed) is a bound without a value;
// otherwise a number that starts with one of "-+.0123456789" and of which
// strtod reads at least one byte is stored in *value. Advances past what it
// read; on failure leaves cur. *number_text_end_dot tells whether a number
// read ended with '.'.
bool ReadBound(Cursor* cur, bool question_mark_unbounded, double* value,
               bool* number_text_end_dot) {
  *number_text_end_dot = false;
  if (!cur->remains()) return false;
  if (question_mark_unbounded && *cur->pos == '?') {
    ++cur->pos;
    return true;
  }
  if (!CanStartNumber(*cur->pos)) return false;
  // strtod reads a bounded copy, so it never looks past the limit.
  const char* p = cur->pos;
  while (p < cur->limit && MayBelongToNumber(*p)) ++p;
  const std::string number(cur->pos, p - cur->pos);
  char* number_end = nullptr;
  const double v = strtod(number.c_str(), &number_end);
  const size_t consumed = number_end - number.c_str();
  if (consumed == 0) return false;
  *value = v;
  *number_text_end_dot = number[consumed - 1] == '.';
  cur->pos += consumed;
  return true;
}

// The result when the range ends at cur: a following byte must be a
// terminator, and the end of the text (or a NUL) is acceptable when
// end_of_text_ok.
bool EndsWell(const Cursor& cur, const DoubleRangeOptions& opts) {
  if (cur.remains() && *cur.pos != '\0') return InSet(opts.terminators, *cur.pos);
  return opts.end_of_text_ok;
}

}  // namespace

bool ParseDoubleRange(const char* text, int len, const char** end,
                      double* from, double* to, bool* is_currency,
                      const DoubleRangeOptions& opts) {
  if (from == nullptr || to == nullptr) return false;
  if (len < -1) return false;
  if (!opts.keep_unbounded_defaults) {
    *from = -std::numeric_limits<double>::infinity();
    *to = std::numeric_limits<double>::infinity();
  }
  const double from_default = *from;
  if (opts.currency_allowed && is_currency != nullptr) *is_currency = false;

  Cursor cur;
  cur.pos = text;
  cur.limit = text == nullptr ? nullptr
                              : text + (len == -1 ? strlen(text)
                                                  : static_cast<size_t>(len));
  bool dot_given_back = false;
  bool currency = false;

  // Comparator forms: <x, <=x, >x, >=x.
  if (opts.comparators_allowed && (cur.next_is('<') || cur.next_is('>'))) {
    const char comparator = *cur.pos++;
    if (cur.next_is('=')) ++cur.pos;
    if (opts.currency_allowed && cur.next_is('$')) {
      ++cur.pos;
      currency = true;
    }
    double* bound = comparator == '>' ? from : to;
    if (!ReadBound(&cur, opts.question_mark_unbounded, bound,
                   &dot_given_back)) {
      return false;
    }
    if (currency && is_currency != nullptr) *is_currency = true;
    if (end != nullptr) *end = cur.pos;
    return EndsWell(cur, opts);
  }

  // A leading '$', or a leading '-' that may be the separator before a lone
  // upper bound.
  bool leading_dollar = false;
  bool dash = false;
  if (opts.currency_allowed && cur.next_is('$')) {
    ++cur.pos;
    currency = true;
    leading_dollar = true;
  } else if (InSet(opts.separators, '-') && opts.required_bounds <= 1 &&
             cur.next_is('-') && cur.pos + 1 < cur.limit &&
             CanStartNumber(cur.pos[1])) {
    ++cur.pos;
    dash = true;
  }

  // The first bound; with '.' as a separator, a '.' ending it is given back.
  const bool dot_separates = InSet(opts.separators, '.');
  bool ends_with_dot = false;
  const bool first_present =
      ReadBound(&cur, opts.question_mark_unbounded, from, &ends_with_dot);
  if (first_present) {
    if (dot_separates && ends_with_dot) {
      --cur.pos;
      dot_given_back = true;
    }
  } else {
    if (opts.required_bounds >= 2) return false;
    if (leading_dollar) {
      --cur.pos;
      currency = false;
    }
  }

  // The separator. A '.' counts only together with a second separator byte.
  bool separator = false;
  if (cur.remains() && InSet(opts.separators, *cur.pos)) {
    if (*cur.pos != '.') {
      ++cur.pos;
      separator = true;
    } else if (cur.pos + 1 < cur.limit && InSet(opts.separators, cur.pos[1])) {
      const bool double_dot = cur.pos[1] == '.';
      cur.pos += 2;
      if (double_dot && dot_given_back && cur.next_is('.')) ++cur.pos;
      separator = true;
    }
  }

  if (separator) {
    if (dash && first_present) *from = -*from;
    bool dollar_marked = false;  // currency marked by a '$' here
    bool second_dollar = false;
    if (cur.next_is('$') &&
        (currency || (opts.currency_allowed && !first_present))) {
      ++cur.pos;
      second_dollar = true;
      dollar_marked = !currency;
      currency = true;
    }
    bool unused_dot;
    const bool second_read =
        ReadBound(&cur, opts.question_mark_unbounded, to, &unused_dot);
    const uint32_t bounds = (first_present ? 1u : 0u) + (second_read ? 1u : 0u);
    if (bounds < opts.required_bounds) return false;
    if (!second_read && second_dollar) {
      --cur.pos;
      if (dollar_marked) currency = false;
    }
  } else {
    if (dot_given_back && cur.next_is('.')) ++cur.pos;
    if (dash && first_present) {
      // The text was -y: the dash was the separator.
      *to = *from;
      *from = from_default;
    } else if (opts.separator_required ||
               (opts.required_bounds > 0 &&
                (!first_present || opts.required_bounds > 1))) {
      return false;
    }
  }

  if (currency && is_currency != nullptr) *is_currency = true;
  if (end != nullptr) *end = cur.pos;
  if (cur.remains() && *cur.pos != '\0') {
    if (!InSet(opts.terminators, *cur.pos)) return false;
    // A '.' terminator is left to the text after the range; *end never
    // moves before the text's start.
    if (*cur.pos == '.' && end != nullptr && cur.pos > text) --*end;
    return true;
  }
  return opts.end_of_text_ok;
}
