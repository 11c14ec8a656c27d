// Tests of the numeric range reader.

#include "strings/double_range.h"

#include <string.h>

#include <limits>
#include <string>

#include "gtest/gtest.h"
#include "testing/guarded_pages.h"

namespace {

// The range reader is run over tables of texts, one table for each group of options, and its
// bounds and end offset are compared with expected values. RunCases does this work for most tables
// and reads each accepted text twice, once up to its NUL and once by explicit length. The bounds
// start at a recognisable value, so a bound left alone can be told from one set to infinity. Tests
// that need the currency flag, null text, odd lengths or text next to a guard page call the reader
// directly.
const double kInf = std::numeric_limits<double>::infinity();
const double kUnset = 12345;  // the caller's values before the call

// The base that most tests start from and then change by one or two fields: a dash separates, a
// comma or the end of the text ends the range, and everything else keeps its default.
DoubleRangeOptions DashOptions() {
  DoubleRangeOptions opts;
  opts.separators = "-";
  opts.terminators = ",";
  opts.end_of_text_ok = true;
  return opts;
}

// For a text that must be refused only ok counts; the zeros in the other fields are fillers that
// are not compared.
struct Case {
  const char* text;
  bool ok;
  double from;
  double to;
  int end;  // offset of *end when ok
};

// All cases share opts. Each runs in NUL-terminated form first, and the second run must then agree
// with the first, not just with the table.
void RunCases(const DoubleRangeOptions& opts, const Case* cases, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const Case& c = cases[i];
    // With keep_unbounded_defaults set, a missing bound must come back as 12345; without it the
    // reader overwrites both with infinities before it parses.
    double from = kUnset, to = kUnset;
    const char* end = nullptr;
    const bool ok = ParseDoubleRange(c.text, -1, &end, &from, &to, nullptr,
                                     opts);
    EXPECT_EQ(c.ok, ok) << c.text;
    // A refused text may have had its bounds written already, so nothing more is compared after a
    // failure.
    if (!c.ok || !ok) continue;
    EXPECT_EQ(c.from, from) << c.text;
    EXPECT_EQ(c.to, to) << c.text;
    EXPECT_EQ(c.end, end - c.text) << c.text;
    // The same with an explicit length over a copy that is not
    // NUL-terminated.
    testing_support::GuardedPages pages;
    const size_t len = strlen(c.text);
    // The string is built without its NUL, so the reader has to stop by the length alone.
    const char* copy = pages.EndingAtGuard(std::string(c.text, len));
    double from2 = kUnset, to2 = kUnset;
    const char* end2 = nullptr;
    EXPECT_TRUE(ParseDoubleRange(copy, static_cast<int>(len), &end2, &from2,
                                 &to2, nullptr, opts))
        << c.text;
    EXPECT_EQ(from, from2) << c.text;
    EXPECT_EQ(to, to2) << c.text;
    EXPECT_EQ(c.end, end2 - copy) << c.text;
  }
}

TEST(ParseDoubleRangeTest, DashSeparator) {
  // A leading dash is first taken as a separator and corrected later. "-4" has no second
  // separator, so 4 becomes the upper bound; in "-4-2" a separator follows, so the first number is
  // negated to -4 and 2 is the upper bound. In "-1.5--0.5" the second dash separates and the third
  // is the sign.
  const Case kCases[] = {
      {"10-20", true, 10, 20, 5},
      {"10-", true, 10, kInf, 3},
      {"5", true, 5, kInf, 1},
      {"-4", true, -kInf, 4, 2},
      {"-4-2", true, -4, 2, 4},
      {"10-20,rest", true, 10, 20, 5},
      {"10-20x", false, 0, 0, 0},
      {"1.5-2.5", true, 1.5, 2.5, 7},
      {"-1.5--0.5", true, -1.5, -0.5, 9},
      {"", true, -kInf, kInf, 0},
      {"-", true, -kInf, kInf, 1},
      {"-,", true, -kInf, kInf, 1},
      {"x", false, 0, 0, 0},
      {"1e3-2e3", true, 1000, 2000, 7},
  };
  RunCases(DashOptions(), kCases, sizeof(kCases) / sizeof(kCases[0]));
}

TEST(ParseDoubleRangeTest, KeepsTheCallersDefaults) {
  DoubleRangeOptions opts = DashOptions();
  opts.keep_unbounded_defaults = true;
  const Case kCases[] = {
      {"10-20", true, 10, 20, 5},
      {"10-", true, 10, kUnset, 3},
      {"5", true, 5, kUnset, 1},
      {"-4", true, kUnset, 4, 2},
      {"-4-2", true, -4, 2, 4},
  };
  RunCases(opts, kCases, sizeof(kCases) / sizeof(kCases[0]));
}

TEST(ParseDoubleRangeTest, PointSeparator) {
  DoubleRangeOptions opts;
  opts.separators = ".";
  opts.end_of_text_ok = true;
  // In "5..7" strtod reads "5." and the point is given back, so that two points are there to
  // separate. "5...7" has one more, which is skipped as well, and the end offset is 5. In "5." the
  // point is given back and then skipped, as no separator follows.
  const Case kCases[] = {
      {"5..7", true, 5, 7, 4},
      {"5...7", true, 5, 7, 5},
      {"5.5", true, 5.5, kInf, 3},
      {"5.", true, 5, kInf, 2},
      {"5.5..7.5", true, 5.5, 7.5, 8},
      {"..7", true, -kInf, 7, 3},
      {"5.x", false, 0, 0, 0},
  };
  RunCases(opts, kCases, sizeof(kCases) / sizeof(kCases[0]));
}

TEST(ParseDoubleRangeTest, Comparators) {
  DoubleRangeOptions opts = DashOptions();
  opts.comparators_allowed = true;
  // The '=' is consumed but changes nothing in the bounds, so ">=3" and ">3" both start at 3.
  // "<8x" reads its number and fails only at the x, which is no terminator.
  const Case kCases[] = {
      {">=3", true, 3, kInf, 3},
      {">3,", true, 3, kInf, 2},
      {"<8", true, -kInf, 8, 2},
      {"<=-8", true, -kInf, -8, 4},
      {"<x", false, 0, 0, 0},
      {"<8x", false, 0, 0, 0},
      {"<", false, 0, 0, 0},
  };
  RunCases(opts, kCases, sizeof(kCases) / sizeof(kCases[0]));

  // A comparator writes one bound; with the defaults kept, the other one must still be the
  // caller's 2.
  opts.keep_unbounded_defaults = true;
  double from = 1, to = 2;
  const char* end = nullptr;
  EXPECT_TRUE(ParseDoubleRange(">=3", -1, &end, &from, &to, nullptr, opts));
  EXPECT_EQ(3, from);
  EXPECT_EQ(2, to);
  // Without the switch a comparator is no number.
  EXPECT_FALSE(ParseDoubleRange(">=3", -1, &end, &from, &to, nullptr,
                                DashOptions()));
}

TEST(ParseDoubleRangeTest, Currency) {
  DoubleRangeOptions opts = DashOptions();
  opts.currency_allowed = true;
  struct CurrencyCase {
    const char* text;
    bool ok;
    double from;
    double to;
    bool currency;
    int end;
  };
  // In "-$15" the dash is followed by '$' and not by a number, so it is a plain separator with no
  // first bound, and the '$' then marks the upper bound. In "$-5" the dash comes after the '$' and
  // is a sign.
  const CurrencyCase kCases[] = {
      {"$12-$15", true, 12, 15, true, 7},
      {"$12-15", true, 12, 15, true, 6},
      {"12-15", true, 12, 15, false, 5},
      {"12-$15", false, 0, 0, false, 0},  // '$' only after a '$' or alone
      {"-$15", true, -kInf, 15, true, 4},
      {"$-5", true, -5, kInf, true, 3},
      {"$12-$", false, 0, 0, false, 0},  // the lone $ is given back
      {"$x", false, 0, 0, false, 0},
  };
  for (const CurrencyCase& c : kCases) {
    double from = kUnset, to = kUnset;
    // Starts as the opposite of the expected value, so the case passes only if the reader writes
    // the flag in both directions.
    bool currency = !c.currency;
    const char* end = nullptr;
    EXPECT_EQ(c.ok,
              ParseDoubleRange(c.text, -1, &end, &from, &to, &currency, opts))
        << c.text;
    if (!c.ok) continue;
    EXPECT_EQ(c.from, from) << c.text;
    EXPECT_EQ(c.to, to) << c.text;
    EXPECT_EQ(c.currency, currency) << c.text;
    EXPECT_EQ(c.end, end - c.text) << c.text;
  }
  // is_currency may be null.
  double from, to;
  const char* end;
  EXPECT_TRUE(ParseDoubleRange("$1-2", -1, &end, &from, &to, nullptr, opts));
  // A '$' after a comparator is reported too.
  opts.comparators_allowed = true;
  bool currency = false;
  EXPECT_TRUE(ParseDoubleRange("<=$5", -1, &end, &from, &to, &currency, opts));
  EXPECT_EQ(5, to);
  EXPECT_TRUE(currency);
}

TEST(ParseDoubleRangeTest, QuestionMarkAndRequiredBounds) {
  DoubleRangeOptions opts = DashOptions();
  opts.question_mark_unbounded = true;
  opts.keep_unbounded_defaults = true;
  // A '?' counts as a bound that was read but stores nothing, so the caller's value stays in its
  // place.
  const Case kQuestion[] = {
      {"?-7", true, kUnset, 7, 3},
      {"3-?", true, 3, kUnset, 3},
      {"?", true, kUnset, kUnset, 1},
  };
  RunCases(opts, kQuestion, sizeof(kQuestion) / sizeof(kQuestion[0]));

  opts = DashOptions();
  // With two bounds required, a leading dash is no longer tried as a separator, so "-4" is one
  // signed number and falls short.
  opts.required_bounds = 2;
  const Case kTwo[] = {
      {"10-20", true, 10, 20, 5},
      {"-4-2", true, -4, 2, 4},  // no dash form: -4 is a signed number
      {"10-", false, 0, 0, 0},
      {"-4", false, 0, 0, 0},
      {"5", false, 0, 0, 0},
  };
  RunCases(opts, kTwo, sizeof(kTwo) / sizeof(kTwo[0]));

  opts = DashOptions();
  opts.required_bounds = 1;
  const Case kOne[] = {
      {"5", true, 5, kInf, 1},
      {"-4", true, -kInf, 4, 2},
      {"10-", true, 10, kInf, 3},
      {"", false, 0, 0, 0},
      {"-", false, 0, 0, 0},
  };
  RunCases(opts, kOne, sizeof(kOne) / sizeof(kOne[0]));

  opts = DashOptions();
  opts.separator_required = true;
  // In "-4" the leading dash serves as the required separator, while "5" has none.
  const Case kSep[] = {
      {"5", false, 0, 0, 0},
      {"5-", true, 5, kInf, 2},
      {"-4", true, -kInf, 4, 2},
  };
  RunCases(opts, kSep, sizeof(kSep) / sizeof(kSep[0]));
}

TEST(ParseDoubleRangeTest, EndsAndLengths) {
  DoubleRangeOptions opts = DashOptions();
  // Now only the comma can end a range, so "1-2" is refused at its NUL.
  opts.end_of_text_ok = false;
  double from, to;
  const char* end = nullptr;
  EXPECT_FALSE(ParseDoubleRange("1-2", -1, &end, &from, &to, nullptr, opts));
  EXPECT_TRUE(ParseDoubleRange("1-2,", -1, &end, &from, &to, nullptr, opts));

  // A length cuts the text: "1-23" read as "1-2".
  const char* text = "1-23";
  EXPECT_TRUE(ParseDoubleRange(text, 3, &end, &from, &to, nullptr,
                               DashOptions()));
  EXPECT_EQ(2, to);
  EXPECT_EQ(text + 3, end);
  // A NUL inside the length ends the range too.
  EXPECT_TRUE(ParseDoubleRange("1-2\0x", 5, &end, &from, &to, nullptr,
                               DashOptions()));
  EXPECT_EQ(2, to);
  // Nothing to read.
  EXPECT_TRUE(ParseDoubleRange(nullptr, -1, &end, &from, &to, nullptr,
                               DashOptions()));
  EXPECT_EQ(-kInf, from);
  EXPECT_EQ(kInf, to);
  EXPECT_TRUE(ParseDoubleRange("123", 0, &end, &from, &to, nullptr,
                               DashOptions()));
  EXPECT_EQ(-kInf, from);
  EXPECT_FALSE(ParseDoubleRange("123", -2, &end, &from, &to, nullptr,
                                DashOptions()));

  // A '.' terminator: *end steps back by one byte, never before the text.
  opts = DashOptions();
  opts.terminators = ".";
  text = "1-2.";
  // strtod takes the point: the range ends at the end of the text.
  EXPECT_TRUE(ParseDoubleRange(text, -1, &end, &from, &to, nullptr, opts));
  EXPECT_EQ(text + 4, end);
  text = "1-x.";
  EXPECT_FALSE(ParseDoubleRange(text, -1, &end, &from, &to, nullptr, opts));
  text = ".";
  // Cleared so that the comparison below can hold only if this call stored the end. The point
  // stands at the first byte, where stepping back would leave the text.
  end = nullptr;
  EXPECT_TRUE(ParseDoubleRange(text, -1, &end, &from, &to, nullptr, opts));
  EXPECT_EQ(text, end);
}

TEST(ParseDoubleRangeTest, NumbersStopAtTheLength) {
  // A number running into the guard page must be cut at the length.
  testing_support::GuardedPages pages;
  // Five bytes with no NUL after them; strtod run directly on this text would have nothing to stop
  // it.
  const char* text = pages.EndingAtGuard("1-2e5");
  double from, to;
  const char* end = nullptr;
  EXPECT_TRUE(ParseDoubleRange(text, 5, &end, &from, &to, nullptr,
                               DashOptions()));
  EXPECT_EQ(1, from);
  EXPECT_EQ(2e5, to);
  EXPECT_EQ(text + 5, end);
  // One byte long: the look at the byte after the dash must be guarded by the limit. The same
  // holds for the '=' looked for after the '>' below.
  text = pages.EndingAtGuard("-");
  EXPECT_TRUE(ParseDoubleRange(text, 1, &end, &from, &to, nullptr,
                               DashOptions()));
  text = pages.EndingAtGuard(">");
  DoubleRangeOptions opts = DashOptions();
  opts.comparators_allowed = true;
  EXPECT_FALSE(ParseDoubleRange(text, 1, &end, &from, &to, nullptr, opts));
}

}  // namespace
