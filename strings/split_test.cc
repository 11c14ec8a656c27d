// Tests of the lazy splitter: every delimiter kind with and without the
// skip-empty filter, the text argument's ownership through copies and moves,
// the conversions, and a comparison against a plain reference splitter.

#include "strings/split.h"

#include <stdint.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "gtest/gtest.h"
#include "testing/log_capture.h"

namespace {

using strings::SkipEmpty;
using strings::delimiter::AnyOf;
using strings::delimiter::FixedLength;
using strings::delimiter::Limit;
using strings::delimiter::LimitImpl;
using strings::delimiter::Literal;
using strings::internal::ConvertibleToStringPiece;
using strings::internal::NoFilter;
using strings::internal::Splitter;

// Checks splitters against hand-written piece lists and then against an independent eager
// implementation. The delimiter tables go through ExpectSplits, which builds one splitter per
// filter and drains it through Collect, where each piece is also checked to lie inside the given
// text. The ownership tests instead compare addresses and contents after the source splitter was
// copied, moved or destroyed. The last test generates short texts from three letters and compares
// Split with ReferenceSplit, so the rules for limits, empty pieces and empty delimiters must hold
// in combination too.
typedef std::vector<std::string> Pieces;

// A text for a table row; null means a null view.
struct Text {
  const char* data;
  int32_t size;
  StringPiece view() const { return StringPiece(data, size); }
};
Text T(const char* s) { return Text{s, static_cast<int32_t>(strlen(s))}; }
Text TB(const char* s, int32_t n) { return Text{s, n}; }  // with NUL bytes
// A null view and an empty one differ: null yields no pieces at all, while T("") yields one empty
// piece unless empties are skipped.
const Text kNull = {nullptr, 0};

std::string Show(const Text& t) {
  return t.data == nullptr ? "(null)" : "'" + std::string(t.data, t.size) + "'";
}

// Walks a splitter with its iterators and checks that every piece is a view
// into text.
template <typename D, typename F>
Pieces Collect(const Splitter<D, F>& splitter, StringPiece text) {
  Pieces pieces;
  for (StringPiece piece : splitter) {
    // The upper bound is inclusive because an empty piece after a trailing delimiter starts at the
    // end of the text.
    EXPECT_TRUE(piece.data() >= text.data() &&
                piece.data() + piece.size() <= text.data() + text.size())
        << "piece outside the text";
    pieces.push_back(piece.ToString());
  }
  return pieces;
}

// Both filters over one delimiter.
template <typename D>
void ExpectSplits(const Text& text, const D& delimiter, const Pieces& all,
                  const Pieces& non_empty, const std::string& label) {
  // Each splitter gets a fresh argument, because building a splitter can empty the argument it is
  // given.
  ConvertibleToStringPiece arg1(text.view());
  EXPECT_EQ(all, Collect(Splitter<D>(&arg1, delimiter), text.view()))
      << label << " " << Show(text) << " NoFilter";
  ConvertibleToStringPiece arg2(text.view());
  EXPECT_EQ(non_empty,
            Collect(Splitter<D, SkipEmpty>(&arg2, delimiter, SkipEmpty()),
                    text.view()))
      << label << " " << Show(text) << " SkipEmpty";
}

struct StringDelimiterCase {
  Text text;
  const char* delimiter;  // may be null
  Pieces all;             // NoFilter
  Pieces non_empty;       // SkipEmpty
};

TEST(SplitTest, Literal) {
  // Matches are taken left to right without overlap: "aaa" cut by "aa" matches at 0, leaving an
  // empty piece and "a". An empty or null literal cuts after each byte but the last, so "abc"
  // gives three pieces and no trailing empty one.
  const StringDelimiterCase kCases[] = {
      {T("a,b,,c"), ",", {"a", "b", "", "c"}, {"a", "b", "c"}},
      {T("a,"), ",", {"a", ""}, {"a"}},
      {T(","), ",", {"", ""}, {}},
      {T(",,,"), ",", {"", "", "", ""}, {}},
      {T(""), ",", {""}, {}},
      {kNull, ",", {}, {}},
      {T("abc"), ",", {"abc"}, {"abc"}},
      {T("a::b::c"), "::", {"a", "b", "c"}, {"a", "b", "c"}},
      {T("a:::b"), "::", {"a", ":b"}, {"a", ":b"}},
      {T("aaa"), "aa", {"", "a"}, {"a"}},
      {T("abc"), "abc", {"", ""}, {}},
      {T("ab"), "abc", {"ab"}, {"ab"}},
      {T("abc"), "", {"a", "b", "c"}, {"a", "b", "c"}},
      {T("abc"), nullptr, {"a", "b", "c"}, {"a", "b", "c"}},
      {T(""), "", {""}, {}},
      {kNull, "", {}, {}},
      {TB("a\0b", 3),
       "b",
       {std::string("a\0", 2), ""},
       {std::string("a\0", 2)}},
      {T("x\xFF\xFEy"), "\xFF\xFE", {"x", "y"}, {"x", "y"}},
  };
  for (const StringDelimiterCase& c : kCases) {
    ExpectSplits(
        c.text, Literal(c.delimiter), c.all, c.non_empty,
        std::string("Literal ") + (c.delimiter ? c.delimiter : "(null)"));
  }
  // A NUL byte inside the literal is part of it.
  ExpectSplits(TB("a\0\0b\0c", 6), Literal(StringPiece("\0\0", 2)),
               {"a", std::string("b\0c", 3)}, {"a", std::string("b\0c", 3)},
               "Literal NUL NUL");
}

TEST(SplitTest, AnyOf) {
  // Each byte of the set is a delimiter on its own, so ",;," has three of them and four empty
  // pieces. The text with \xFF is written in parts because the b and c after the escapes are hex
  // digits and would join them.
  const StringDelimiterCase kCases[] = {
      {T("a,b;c"), ",;", {"a", "b", "c"}, {"a", "b", "c"}},
      {T("a,;b"), ",;", {"a", "", "b"}, {"a", "b"}},
      {T(",;,"), ",;", {"", "", "", ""}, {}},
      {T("a,b,,c"), ",", {"a", "b", "", "c"}, {"a", "b", "c"}},
      {T("12.0.345"), ".", {"12", "0", "345"}, {"12", "0", "345"}},
      {T("a."), ".", {"a", ""}, {"a"}},
      {T(""), ",;", {""}, {}},
      {kNull, ",;", {}, {}},
      {T("abc"), "", {"a", "b", "c"}, {"a", "b", "c"}},
      {T("abc"), nullptr, {"a", "b", "c"}, {"a", "b", "c"}},
      {T(""), "", {""}, {}},
      {T("a\xFF"
         "b\x80"
         "c"),
       "\x80\xFF",
       {"a", "b", "c"},
       {"a", "b", "c"}},
      {T("abc"), "xyz", {"abc"}, {"abc"}},
  };
  for (const StringDelimiterCase& c : kCases) {
    ExpectSplits(
        c.text, AnyOf(c.delimiter), c.all, c.non_empty,
        std::string("AnyOf ") + (c.delimiter ? c.delimiter : "(null)"));
  }
  // The length of 1 makes NUL a member of the set; an empty set would cut this text into three
  // single bytes.
  ExpectSplits(TB("a\0b", 3), AnyOf(StringPiece("\0", 1)), {"a", "b"},
               {"a", "b"}, "AnyOf NUL");
}

TEST(SplitTest, FixedLength) {
  struct Case {
    Text text;
    int length;
    Pieces all;
    Pieces non_empty;
  };
  // Cuts have no width, and none is made at the very end: "abcd" by 2 gives two pieces with no
  // empty one after them. A length beyond the text leaves it whole.
  const Case kCases[] = {
      {T("abcde"), 2, {"ab", "cd", "e"}, {"ab", "cd", "e"}},
      {T("abcd"), 2, {"ab", "cd"}, {"ab", "cd"}},
      {T("abc"), 1, {"a", "b", "c"}, {"a", "b", "c"}},
      {T("abc"), 3, {"abc"}, {"abc"}},
      {T("abc"), 7, {"abc"}, {"abc"}},
      {T("abc"), 0x7FFFFFFF, {"abc"}, {"abc"}},
      {T(""), 2, {""}, {}},
      {kNull, 2, {}, {}},
  };
  for (const Case& c : kCases) {
    ExpectSplits(c.text, FixedLength(c.length), c.all, c.non_empty,
                 "FixedLength " + std::to_string(c.length));
  }
}

TEST(SplitTest, FixedLengthOfZeroOrLessChecksAndYieldsTheWholeText) {
  struct Case {
    int length;
    const char* logged;
  };
  const Case kCases[] = {
      {0,
       ":FATAL:./strings/split.cc(105)] Check failed: length > 0 (0 vs. "
       "0)\r\n"},
      {-3,
       ":FATAL:./strings/split.cc(105)] Check failed: length > 0 (-3 vs. "
       "0)\r\n"},
      {INT32_MIN,
       ":FATAL:./strings/split.cc(105)] Check failed: length > 0 "
       "(-2147483648 vs. 0)\r\n"},
  };
  for (const Case& c : kCases) {
    testing_support::LogCapture capture;
    FixedLength delimiter(c.length);
    // The failed check is logged by the constructor, and execution goes on here with a usable
    // delimiter, which the splits below rely on. ASSERT guards the index into entries.
    ASSERT_EQ(1u, capture.entries().size()) << capture.AllText();
    EXPECT_NE(std::string::npos, capture.entries()[0].text.find(c.logged))
        << capture.entries()[0].text;
    ExpectSplits(T("abcde"), delimiter, {"abcde"}, {"abcde"}, "FixedLength<=0");
    ExpectSplits(T(""), delimiter, {""}, {}, "FixedLength<=0");
    ExpectSplits(kNull, delimiter, {}, {}, "FixedLength<=0");
    // The three calls above build six splitters from this delimiter, and none may log again.
    EXPECT_EQ(1u, capture.entries().size()) << "logged only when made";
  }
}

TEST(SplitTest, Limit) {
  struct Case {
    Text text;
    const char* delimiter;
    int32_t limit;
    Pieces all;
    Pieces non_empty;
  };
  // The limit counts delimiters used, so a limit of n gives at most n + 1 pieces and the last
  // holds the rest uncut: "a,b,c" with 1 gives "a" and "b,c".
  const Case kCases[] = {
      {T("a,b,c"), ",", 1, {"a", "b,c"}, {"a", "b,c"}},
      {T("a,b,c"), ",", 0, {"a,b,c"}, {"a,b,c"}},
      {T("a,b,c"), ",", 2, {"a", "b", "c"}, {"a", "b", "c"}},
      {T("a,b,c"), ",", 5, {"a", "b", "c"}, {"a", "b", "c"}},
      {T("a,b,c"), ",", -1, {"a", "b", "c"}, {"a", "b", "c"}},  // no limit
      {T("a,b,c"), ",", INT32_MAX, {"a", "b", "c"}, {"a", "b", "c"}},
      // The skipped empty piece used the delimiter up.
      {T(",,a"), ",", 1, {"", ",a"}, {",a"}},
      {T("a,"), ",", 1, {"a", ""}, {"a"}},
      {T(""), ",", 1, {""}, {}},
      {kNull, ",", 1, {}, {}},
      {T("abc"), "", 1, {"a", "bc"}, {"a", "bc"}},
  };
  for (const Case& c : kCases) {
    const std::string label = "Limit " + std::to_string(c.limit);
    // For a one-byte or empty delimiter AnyOf and Literal must agree, so one row serves both.
    ExpectSplits(c.text, Limit(AnyOf(c.delimiter), c.limit), c.all, c.non_empty,
                 label + " AnyOf");
    ExpectSplits(c.text, Limit(Literal(c.delimiter), c.limit), c.all,
                 c.non_empty, label + " Literal");
  }
  ExpectSplits(T("a::b::c"), Limit(Literal("::"), 1), {"a", "b::c"},
               {"a", "b::c"}, "Limit Literal ::");
  ExpectSplits(T("abcdefg"), Limit(FixedLength(2), 2), {"ab", "cd", "efg"},
               {"ab", "cd", "efg"}, "Limit FixedLength");
}

TEST(SplitTest, SplitShorthandPicksLiteralForTexts) {
  // The empty piece proves that "::" is taken as a whole: as a set of bytes it would cut at each
  // of the six colons and give seven pieces.
  const Pieces expected = {"a", "b", "", "c"};
  EXPECT_EQ(expected, Pieces(strings::Split("a::b::::c", "::")));
  EXPECT_EQ(expected, Pieces(strings::Split("a::b::::c", std::string("::"))));
  EXPECT_EQ(expected, Pieces(strings::Split("a::b::::c", StringPiece("::"))));
  EXPECT_EQ((Pieces{"a", "b", "c"}),
            Pieces(strings::Split("a::b::::c", "::", SkipEmpty())));
  EXPECT_EQ((Pieces{"a", "b::::c"}),
            Pieces(strings::Split("a::b::::c", Limit(Literal("::"), 1))));
}

// Long texts made only of delimiters: every splitter ends after one piece per
// delimiter, or none with SkipEmpty, in one linear pass.
TEST(SplitTest, LongDelimiterOnlyTexts) {
  const size_t kSize = 1 << 18;
  const std::string commas(kSize, ',');
  const std::string as(kSize, 'a');
  const std::vector<StringPiece> all = strings::Split(commas, AnyOf(",;"));
  // A text of n delimiters has an empty piece before each and one after the last, here 262145.
  EXPECT_EQ(kSize + 1, all.size());
  // All 262145 pieces are empty, so looking for the first kept piece means skipping through the
  // entire text in one step.
  const std::vector<StringPiece> none =
      strings::Split(commas, AnyOf(",;"), SkipEmpty());
  EXPECT_TRUE(none.empty());
  const std::vector<StringPiece> pairs = strings::Split(as, Literal("aa"));
  EXPECT_EQ(kSize / 2 + 1, pairs.size());
  const std::vector<StringPiece> bytes = strings::Split(as, Literal(""));
  EXPECT_EQ(kSize, bytes.size());
  const std::vector<StringPiece> limited =
      strings::Split(commas, Limit(Literal(","), INT32_MAX), SkipEmpty());
  EXPECT_TRUE(limited.empty());
}

// ---------------------------------------------------------------------------
// The text argument and the splitter's own copy.

TEST(SplitOwnershipTest, TakesOverATemporaryString) {
  ConvertibleToStringPiece arg(std::string("a,b"));
  EXPECT_TRUE(arg.owns_copy());
  // Building the splitter moves the owned string out of the argument, so the argument is left
  // empty and the pieces view the splitter's bytes.
  Splitter<Literal> splitter(&arg, Literal(","));
  EXPECT_FALSE(arg.owns_copy());
  EXPECT_TRUE(arg.value().empty());
  EXPECT_EQ((Pieces{"a", "b"}), Pieces(splitter));

  // A string that outlives the splitter is only viewed.
  const std::string kept = "x,y";
  ConvertibleToStringPiece view_arg(kept);
  EXPECT_FALSE(view_arg.owns_copy());
  Splitter<Literal> viewing(&view_arg, Literal(","));
  EXPECT_EQ(kept.data(), viewing.begin()->data());
}

// A splitter over a temporary must not depend on the temporary, and a copy
// or a move must view its own bytes: both short strings (kept inside the
// string object) and long ones (on the heap) are tried, so that a view left
// pointing at the source is caught by the sanitizer or by the pointer checks.
TEST(SplitOwnershipTest, CopiesAndMovesViewTheirOwnCopy) {
  const std::string kTexts[] = {"a,b,,c", std::string(100, 'x') + ",tail,"};
  for (const std::string& text : kTexts) {
    Pieces expected;
    for (StringPiece p : strings::Split(StringPiece(text), ",")) {
      expected.push_back(p.ToString());
    }

    typedef Splitter<Literal, NoFilter> S;
    // Held by pointer so that the source can be destroyed below while its copies live on.
    std::unique_ptr<S> source(new S(strings::Split(std::string(text), ",")));
    const char* source_first = source->begin()->data();
    EXPECT_EQ(expected, Pieces(*source));

    S copy(*source);
    EXPECT_NE(source_first, copy.begin()->data());
    S moved(std::move(*source));
    // Not even the single empty piece of an empty text comes out: a moved-from splitter behaves as
    // over a null view.
    EXPECT_EQ(Pieces(), Pieces(*source)) << "moved-from yields nothing";
    // Starts with another text, so the assignment must replace both the owned bytes and the view
    // of them.
    S assigned = strings::Split(std::string("q"), ",");
    assigned = copy;
    S move_assigned = strings::Split(std::string("r"), ",");
    move_assigned = std::move(assigned);
    source.reset();  // the splitter the others came from is gone

    for (const S* s : {&copy, &moved, &move_assigned}) {
      EXPECT_EQ(expected, Pieces(*s));
      EXPECT_EQ(expected, Pieces(*s)) << "converting twice";
    }
    std::vector<S> grown;
    // No space is reserved, so growth relocates earlier elements; a view into a short string's old
    // inline bytes would dangle.
    for (int i = 0; i < 20; ++i) grown.push_back(copy);  // reallocations move
    for (const S& s : grown) EXPECT_EQ(expected, Pieces(s));
  }
}

TEST(SplitOwnershipTest, CopyOfALimitedSplitterRestartsItsCount) {
  for (int32_t limit : {0, 1, 2}) {
    Splitter<LimitImpl<AnyOf> > source =
        strings::Split(std::string("a,b,c"), Limit(AnyOf(","), limit));
    // Iterates the source before it is copied, so a used-delimiter count kept in the splitter
    // itself would show up in the copies.
    const Pieces expected = source;
    Splitter<LimitImpl<AnyOf> > copy(source);
    Splitter<LimitImpl<AnyOf> > moved(std::move(copy));
    EXPECT_EQ(expected, Pieces(moved)) << limit;
    EXPECT_EQ(expected, Pieces(source)) << limit;
  }
  Splitter<LimitImpl<AnyOf> > one =
      strings::Split("a,b,c", Limit(AnyOf(","), 1));
  Splitter<LimitImpl<AnyOf> > copy(one);
  // A copy that inherited a spent count would give "a,b,c" as one piece.
  EXPECT_EQ((Pieces{"a", "b,c"}), Pieces(copy));
}

// ---------------------------------------------------------------------------
// Iterators and conversions.

TEST(SplitIteratorTest, EqualityAndAdvance) {
  Splitter<AnyOf> none = strings::Split(StringPiece(), AnyOf(","));
  EXPECT_TRUE(none.begin() == none.end());

  Splitter<AnyOf> s = strings::Split("a,b", AnyOf(","));
  Splitter<AnyOf>::Iterator it = s.begin();
  EXPECT_TRUE(it != s.end());
  EXPECT_TRUE(it == s.begin());
  // Postfix increment returns the iterator's earlier position, so this reads "a" while it moves on
  // to "b".
  EXPECT_EQ("a", (it++)->ToString());
  EXPECT_FALSE(it == s.begin());
  EXPECT_EQ("b", it->ToString());
  ++it;
  EXPECT_TRUE(it == s.end());
  EXPECT_TRUE(s.end() == it);
  ++it;  // advancing past the end stays there
  EXPECT_TRUE(it == s.end());
  EXPECT_EQ("a", s.begin()->ToString()) << "begin() never moves";
}

TEST(SplitConversionTest, Containers) {
  const char kText[] = "b,a,,b,c";
  const std::vector<StringPiece> views =
      strings::Split(kText, AnyOf(","), SkipEmpty());
  ASSERT_EQ(4u, views.size());
  EXPECT_EQ(kText, views[0].data());
  EXPECT_EQ(kText + 2, views[1].data());

  const std::vector<std::string> strings_kept =
      strings::Split(kText, AnyOf(","));
  EXPECT_EQ((Pieces{"b", "a", "", "b", "c"}), strings_kept);

  const std::set<std::string> ordered =
      strings::Split(kText, AnyOf(","), SkipEmpty());
  EXPECT_EQ((std::set<std::string>{"a", "b", "c"}), ordered);

  const __gnu_cxx::hash_set<std::string> hashed =
      strings::Split(kText, AnyOf(","));
  EXPECT_EQ(4u, hashed.size());
  EXPECT_EQ(1u, hashed.count(""));
  EXPECT_EQ(193u, hashed.bucket_count());
}

TEST(SplitConversionTest, HashMapPairsPieces) {
  typedef __gnu_cxx::hash_map<std::string, std::string> Map;
  struct Case {
    const char* text;
    std::vector<std::pair<std::string, std::string> > entries;
  };
  // Pieces are taken in twos as key and value, and a later pair overwrites an earlier one, so x
  // ends as 3. An unpaired last key gets an empty value only when it is new.
  const Case kCases[] = {
      {"x,1,y,2,x,3", {{"x", "3"}, {"y", "2"}}},
      {"x,1,y", {{"x", "1"}, {"y", ""}}},
      {"x,1,x", {{"x", "1"}}},  // a last key keeps its earlier value
      {"x", {{"x", ""}}},
      {"", {}},
      {",,,", {}},
  };
  for (const Case& c : kCases) {
    const Map map = strings::Split(c.text, AnyOf(","), SkipEmpty());
    // The loop below checks expected entries only, so the size is what catches extra ones.
    EXPECT_EQ(c.entries.size(), map.size()) << c.text;
    for (const auto& entry : c.entries) {
      Map::const_iterator it = map.find(entry.first);
      ASSERT_TRUE(it != map.end()) << c.text << " " << entry.first;
      EXPECT_EQ(entry.second, it->second) << c.text << " " << entry.first;
    }
    EXPECT_EQ(193u, map.bucket_count());
  }
  // With empty pieces kept, an empty piece is a key or a value like any other.
  const Map with_empty = strings::Split("a,,,b", AnyOf(","));
  EXPECT_EQ(2u, with_empty.size());
  EXPECT_EQ("", with_empty.find("a")->second);
  EXPECT_EQ("b", with_empty.find("")->second);
}

// ---------------------------------------------------------------------------
// Comparison with a plain reference splitter over every text of up to seven
// bytes (six in the sanitizer build) from a small alphabet.

#if defined(__SANITIZE_ADDRESS__)
const size_t kMaxReferenceTextLength = 6;
#else
// Three letters give 3280 texts of length 0 to 7, against 1093 up to 6. Each runs with five
// delimiters, four limits and both filters, so one more byte of length roughly triples the work.
const size_t kMaxReferenceTextLength = 7;
#endif

// Cuts text at non-overlapping occurrences of a non-empty literal, left to
// right, using at most limit of them (a negative limit means all); an empty
// literal cuts a non-empty text into bytes.
Pieces ReferenceSplit(const std::string& text, const std::string& literal,
                      bool any_of, int limit, bool skip_empty) {
  Pieces pieces;
  size_t start = 0;
  int used = 0;
  while (limit < 0 || used < limit) {
    size_t at;
    size_t len;
    if (literal.empty()) {
      // Stops with one byte left, which becomes the last piece; an empty text stops at once and
      // gives one empty piece. Adding to start avoids the wraparound that size() - 1 would have on
      // an empty text.
      if (start + 1 >= text.size()) break;
      at = start + 1;
      len = 0;
    } else {
      at = any_of ? text.find_first_of(literal, start)
                  : text.find(literal, start);
      if (at == std::string::npos) break;
      len = any_of ? 1 : literal.size();
    }
    pieces.push_back(text.substr(start, at - start));
    start = at + len;
    ++used;
  }
  // After a trailing delimiter start equals the text's size, for which substr returns an empty
  // string instead of throwing.
  pieces.push_back(text.substr(start));
  // Filtering comes after cutting, so dropped pieces have already counted against the limit: ",,a"
  // cut by "," with limit 1 gives "" and ",a", and keeps ",a".
  if (skip_empty) {
    Pieces kept;
    for (const std::string& p : pieces) {
      if (!p.empty()) kept.push_back(p);
    }
    return kept;
  }
  return pieces;
}

TEST(SplitReferenceTest, EveryShortText) {
  const char kAlphabet[] = {'a', ',', ';'};
  // Each delimiter serves both as a literal and as a set: ",," as a set equals ",", while as a
  // literal it needs two commas in a row.
  const char* const kDelimiters[] = {",", ",,", "a,", ",;", ""};
  const int kLimits[] = {-1, 0, 1, 2};
  std::vector<std::string> texts = {""};
  for (size_t begin = 0, len = 0; len < kMaxReferenceTextLength; ++len) {
    // The range from begin to end holds the texts of length len; end is fixed before appending so
    // that the new, longer ones wait for the next round.
    const size_t end = texts.size();
    for (size_t i = begin; i < end; ++i) {
      for (char c : kAlphabet) texts.push_back(texts[i] + c);
    }
    begin = end;
  }
  for (const std::string& text : texts) {
    for (const char* d : kDelimiters) {
      for (int limit : kLimits) {
        for (bool skip : {false, true}) {
          const Pieces literal = ReferenceSplit(text, d, false, limit, skip);
          const Pieces any_of = ReferenceSplit(text, d, true, limit, skip);
          // Split returns a different type for each delimiter and filter, so each branch converts
          // its result into these common containers on assignment.
          Pieces got_literal, got_any_of;
          // A negative limit goes through the bare delimiter here, so Limit is compared for 0, 1
          // and 2 only.
          if (limit < 0 && skip) {
            got_literal = strings::Split(text, Literal(d), SkipEmpty());
            got_any_of = strings::Split(text, AnyOf(d), SkipEmpty());
          } else if (limit < 0) {
            got_literal = strings::Split(text, Literal(d));
            got_any_of = strings::Split(text, AnyOf(d));
          } else if (skip) {
            got_literal =
                strings::Split(text, Limit(Literal(d), limit), SkipEmpty());
            got_any_of =
                strings::Split(text, Limit(AnyOf(d), limit), SkipEmpty());
          } else {
            got_literal = strings::Split(text, Limit(Literal(d), limit));
            got_any_of = strings::Split(text, Limit(AnyOf(d), limit));
          }
          ASSERT_EQ(literal, got_literal) << "'" << text << "' Literal '" << d
                                          << "' " << limit << " " << skip;
          ASSERT_EQ(any_of, got_any_of) << "'" << text << "' AnyOf '" << d
                                        << "' " << limit << " " << skip;
        }
      }
    }
  }
}

}  // namespace
