// Tests of the split conveniences, the escaping splits, the key and value
// parsers, the in-place splits and joining.

#include "strings/split_util.h"

#include <string.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "gtest/gtest.h"
#include "strings/join.h"
#include "testing/log_capture.h"

namespace {

// An expected list is compared element by element, so each EXPECT_EQ on it checks the order and
// the number of pieces as well as their text.
typedef std::vector<std::string> Strings;
typedef __gnu_cxx::hash_map<std::string, std::string> Map;

// ---------------------------------------------------------------------------
// Splits at any byte of a set.

TEST(SplitUtilTest, SplitsIntoVectors) {
  // The kind picks which of three functions a row runs through. The pieces field is passed on for
  // kPieces only; the other rows hold 0 there, which merely shows up in a failure message.
  enum Kind { kUsing, kAllowEmpty, kPieces };
  struct Case {
    Kind kind;
    std::string full;
    const char* delim;
    int pieces;  // for kPieces
    Strings expected;
  };
  // With a limit of 2, "a,b,c" is cut at its first comma and the rest stays whole as "b,c"; by the
  // same rule ",," gives an empty piece and then ",". A limit of 1 or below 0 makes no cut, while
  // 0 cuts everywhere. The row with -0x7FFFFFFF - 1 is the smallest int, written as a subtraction
  // because its magnitude does not fit in an int. Text with an embedded NUL is built with an
  // explicit length, since a plain literal would end at the NUL.
  const Case kCases[] = {
      {kUsing, "a..b.", ".", 0, {"a", "b"}},
      {kUsing, "12.0.345", ".", 0, {"12", "0", "345"}},
      {kUsing, "3..0.10", ".", 0, {"3", "0", "10"}},
      {kUsing, "", ".", 0, {}},
      {kUsing, "...", ".", 0, {}},
      {kUsing, "abc", nullptr, 0, {"a", "b", "c"}},
      {kUsing, "abc", "", 0, {"a", "b", "c"}},
      {kUsing, "a, b;c", ",;", 0, {"a", " b", "c"}},
      {kUsing, std::string("a\0b", 3), ",", 0, {std::string("a\0b", 3)}},
      {kAllowEmpty, "a,,b", ",", 0, {"a", "", "b"}},
      {kAllowEmpty, "", ",", 0, {""}},
      {kAllowEmpty, ",", ",", 0, {"", ""}},
      {kAllowEmpty, "ab", nullptr, 0, {"a", "b"}},
      {kPieces, "a,b,c", ",", 2, {"a", "b,c"}},
      {kPieces, "a,b,c", ",", 1, {"a,b,c"}},
      {kPieces, "a,b,c", ",", -1, {"a,b,c"}},
      {kPieces, "a,b,c", ",", 0, {"a", "b", "c"}},
      {kPieces, "a,b,c", ",", 3, {"a", "b", "c"}},
      {kPieces, "a,b,c", ",", 0x7FFFFFFF, {"a", "b", "c"}},
      {kPieces, "a,b,c", ",", -0x7FFFFFFF - 1, {"a,b,c"}},
      {kPieces, ",,", ",", 2, {"", ","}},
      {kPieces, "", ",", 2, {""}},
  };
  for (const Case& c : kCases) {
    // Into an empty vector and after an element that must stay first.
    for (bool prefilled : {false, true}) {
      Strings result;
      if (prefilled) result.push_back("x");
      // The switch has no default, so a new Kind needs its own case here; without one nothing
      // would be split and the result would be compared as it started.
      switch (c.kind) {
        case kUsing:
          SplitStringUsing(c.full, c.delim, &result);
          break;
        case kAllowEmpty:
          SplitStringAllowEmpty(c.full, c.delim, &result);
          break;
        case kPieces:
          SplitStringIntoNPiecesAllowEmpty(c.full, c.delim, c.pieces, &result);
          break;
      }
      // The row is const and is used for both passes, so the leading "x" goes into a copy.
      Strings expected = c.expected;
      if (prefilled) expected.insert(expected.begin(), "x");
      EXPECT_EQ(expected, result)
          << c.kind << " '" << c.full << "' " << c.pieces << " " << prefilled;
    }
  }
}

TEST(SplitUtilTest, SplitStringPieceToVectorViewsTheText) {
  const char kText[] = "a,,b,";
  // "a,,b," has three commas and so four pieces: "a", an empty one, "b" and an empty one after the
  // last comma.
  std::vector<StringPiece> all;
  SplitStringPieceToVector(kText, ",", &all, false);
  ASSERT_EQ(4u, all.size());
  // Both sides are character pointers, so addresses are compared, not text. That is what shows the
  // pieces view kText instead of a copy: "a" starts at offset 0, the commas sit at 1 and 2, and
  // "b" starts at 3.
  EXPECT_EQ(kText, all[0].data());
  EXPECT_EQ(kText + 3, all[2].data());
  EXPECT_EQ("", all[3].ToString());

  std::vector<StringPiece> kept = {"x"};
  SplitStringPieceToVector(kText, ",", &kept, true);
  ASSERT_EQ(3u, kept.size());
  EXPECT_EQ("x", kept[0].ToString());
  EXPECT_EQ("a", kept[1].ToString());
  EXPECT_EQ("b", kept[2].ToString());

  // An empty view appends nothing even though empty pieces are asked for. SplitStringAllowEmpty
  // differs here: it gives one empty string for an empty text.
  std::vector<StringPiece> none;
  SplitStringPieceToVector(StringPiece(), ",", &none, false);
  EXPECT_TRUE(none.empty());
}

TEST(SplitUtilTest, SplitsIntoMapsAndSets) {
  Map map;
  // Both delimiters belong to one set, so the split does not tell "=" from ";". The pieces a, 1,
  // b, 2 become pairs by their position alone.
  SplitStringToHashmapUsing("a=1;b=2", "=;", &map);
  EXPECT_EQ(2u, map.size());
  EXPECT_EQ("1", map["a"]);
  EXPECT_EQ("2", map["b"]);

  Map existing;
  existing["a"] = "0";
  existing["z"] = "9";
  // The pieces are a, 1, b, 2 and c, since the empty one between the two semicolons is dropped.
  // The odd one out, c, becomes a key with an empty value.
  SplitStringToHashmapUsing("a=1;b=2;;c", "=;", &existing);
  // The size is checked before the lookups because operator[] inserts a missing key. Looking up
  // "c" first would create it with an empty value and hide its absence.
  EXPECT_EQ(4u, existing.size());
  EXPECT_EQ("1", existing["a"]);  // overwritten
  EXPECT_EQ("9", existing["z"]);
  EXPECT_EQ("", existing["c"]);

  __gnu_cxx::hash_set<std::string> hashed;
  SplitStringToHashsetUsing("b,a,,b", ",", &hashed);
  EXPECT_EQ(2u, hashed.size());
  // Only "c" is new to the set, so the size goes from 2 to 3.
  SplitStringToHashsetUsing("c,a", ",", &hashed);
  EXPECT_EQ(3u, hashed.size());
  EXPECT_EQ(1u, hashed.count("c"));

  std::set<std::string> ordered = {"z"};
  SplitStringToSetUsing("b,a,,b", ",", &ordered);
  EXPECT_EQ((std::set<std::string>{"a", "b", "z"}), ordered);
  SplitStringToSetUsing("", ",", &ordered);
  EXPECT_EQ(3u, ordered.size());
}

// ---------------------------------------------------------------------------
// Escaping splits.

TEST(SplitUtilTest, EscapingSplits) {
  // One row serves four functions: the two set variants drop empty pieces too, so they are checked
  // against the dropping list.
  struct Case {
    std::string full;
    const char* delimiters;
    Strings dropping;     // SplitStringWithEscaping
    Strings allow_empty;  // SplitStringWithEscapingAllowEmpty
  };
  // The literals are escaped once more for C++: the first text is the six characters a\,b,c, whose
  // first comma is kept as text and whose second one cuts. In the second row two backslashes
  // become one, so the comma after them still cuts. With no delimiters "abc" stays whole, whereas
  // SplitStringUsing cuts it into single bytes.
  const Case kCases[] = {
      {"a\\,b,c", ",", {"a,b", "c"}, {"a,b", "c"}},
      {"a\\\\,b", ",", {"a\\", "b"}, {"a\\", "b"}},
      {"a\\nb", ",", {"a\\nb"}, {"a\\nb"}},
      {"ab\\", ",", {"ab\\"}, {"ab\\"}},  // a trailing backslash stays
      {"\\", ",", {"\\"}, {"\\"}},
      {"a,,b,", ",", {"a", "b"}, {"a", "", "b", ""}},
      {"", ",", {}, {""}},
      {",", ",", {}, {"", ""}},
      {"\\,", ",", {","}, {","}},
      {"a;b,c\\;d", ",;", {"a", "b", "c;d"}, {"a", "b", "c;d"}},
      {"abc", "", {"abc"}, {"abc"}},
  };
  for (const Case& c : kCases) {
    const strings::CharSet delimiters(c.delimiters);
    Strings dropping = {"x"};
    SplitStringWithEscaping(c.full, delimiters, &dropping);
    Strings expected = c.dropping;
    expected.insert(expected.begin(), "x");
    EXPECT_EQ(expected, dropping) << c.full;

    Strings allow_empty;
    SplitStringWithEscapingAllowEmpty(c.full, delimiters, &allow_empty);
    EXPECT_EQ(c.allow_empty, allow_empty) << c.full;

    std::set<std::string> ordered;
    SplitStringWithEscapingToSet(c.full, delimiters, &ordered);
    EXPECT_EQ(std::set<std::string>(c.dropping.begin(), c.dropping.end()),
              ordered)
        << c.full;
    __gnu_cxx::hash_set<std::string> hashed;
    SplitStringWithEscapingToHashset(c.full, delimiters, &hashed);
    // Equal sizes together with each expected member being found mean equal contents, whatever
    // order the hash set keeps.
    EXPECT_EQ(ordered.size(), hashed.size()) << c.full;
    for (const std::string& s : ordered) EXPECT_EQ(1u, hashed.count(s));
  }
}

TEST(SplitUtilTest, EscapingSplitRejectsBackslashDelimiterOnceAndGoesOn) {
  // The capture has to exist before the split runs, or the message of the failed check would not
  // be in it.
  testing_support::LogCapture capture;
  Strings result;
  SplitStringWithEscaping("a\\b,c", strings::CharSet("\\,"), &result);
  // This is an ASSERT because the next check reads entries()[0], which needs at least one entry.
  ASSERT_EQ(1u, capture.entries().size()) << capture.AllText();
  // The message is searched for as a substring, so text in front of it does not matter. The
  // expected text includes the source position of the check in split.cc, so moving that check
  // means updating this string.
  EXPECT_NE(std::string::npos,
            capture.entries()[0].text.find(
                ":FATAL:./strings/split.cc(399)] Check failed: "
                "!delimiters.Test('\\\\'). \\ is not allowed as a delimiter."
                "\r\n"))
      << capture.entries()[0].text;
  // The set is used as it is: the backslash cuts like the comma.
  EXPECT_EQ((Strings{"a", "b", "c"}), result);
}

// ---------------------------------------------------------------------------
// Keys and values.

TEST(SplitUtilTest, SplitStringIntoKeyValues) {
  struct Case {
    std::string line;
    std::string key_delimiters;
    std::string value_delimiters;
    bool ok;
    std::string key;
    Strings values;
  };
  // A run of key delimiters counts as one separator, so "k==v, w" gives the value "v, w", but a
  // later delimiter belongs to the value, as in "k=v=w". An empty key is no failure: "=v" parses.
  // "k=,," does have text after the key, yet its pieces are all empty and dropped, so it fails
  // with key already set.
  const Case kCases[] = {
      {"key: alpha,beta", ": ", ",", true, "key", {"alpha", "beta"}},
      {"key:", ": ", ",", false, "key", {}},
      {"key: ", ": ", ",", false, "key", {}},
      {"novalue", ": ", ",", false, "", {}},
      {"k=v=w", "=", "", true, "k", {"v=w"}},
      {"k==v, w", "=", "", true, "k", {"v, w"}},
      {"k=,,", "=", ",", false, "k", {}},
      {"=v", "=", "", true, "", {"v"}},
      {"", "=", "", false, "", {}},
      {"k=v", "", "", false, "", {}},
  };
  for (const Case& c : kCases) {
    // Both outputs start with old content, so the failing rows also show that it is cleared.
    std::string key = "old";
    Strings values = {"old"};
    EXPECT_EQ(c.ok, SplitStringIntoKeyValues(c.line, c.key_delimiters,
                                             c.value_delimiters, &key, &values))
        << c.line;
    EXPECT_EQ(c.key, key) << c.line;
    EXPECT_EQ(c.values, values) << c.line;
  }
}

TEST(SplitUtilTest, SplitStringIntoKeyValuePairs) {
  typedef std::vector<std::pair<std::string, std::string> > Pairs;
  struct Case {
    std::string line;
    std::string key_delimiters;
    std::string pair_delimiters;
    bool ok;
    Pairs pairs;
  };
  // In "a=1,b,c=3" the text "b" has no key delimiter, so it adds a pair of empty strings and turns
  // the result false, while "c=3" is still parsed. An empty line with a pair delimiter holds no
  // pair text and succeeds with nothing; with an empty delimiter set the line itself is one pair
  // text, which fails to parse.
  const Case kCases[] = {
      {"a=1,b,c=3", "=", ",", false, {{"a", "1"}, {"", ""}, {"c", "3"}}},
      {"a=1,,b=2,", "=", ",", true, {{"a", "1"}, {"b", "2"}}},
      {"a=1,b=", "=", ",", false, {{"a", "1"}, {"b", ""}}},
      {"a=1,b=2", "=", "", true, {{"a", "1,b=2"}}},
      {"", "=", ",", true, {}},
      {"", "=", "", false, {{"", ""}}},
  };
  for (const Case& c : kCases) {
    Pairs pairs = {{"old", "old"}};
    EXPECT_EQ(c.ok, SplitStringIntoKeyValuePairs(c.line, c.key_delimiters,
                                                 c.pair_delimiters, &pairs))
        << c.line;
    EXPECT_EQ(c.pairs, pairs) << c.line;
  }
}

// ---------------------------------------------------------------------------
// In-place splits.

TEST(SplitUtilTest, SplitToVector) {
  struct Case {
    const char* full;
    const char* delim;
    bool omit_empty;
    Strings tokens;
  };
  // A null or empty delim leaves "a,b" whole here, unlike the splits into strings, which cut at
  // each byte.
  const Case kCases[] = {
      {"a,b,,c", ",", false, {"a", "b", "", "c"}},
      {"a,b,,c", ",", true, {"a", "b", "c"}},
      {"a;b,c", ",;", false, {"a", "b", "c"}},
      {"a,", ",", false, {"a", ""}},
      {",", ",", true, {}},
      {"", ",", false, {""}},
      {"", ",", true, {}},
      {"a,b", nullptr, false, {"a,b"}},
      {"a,b", "", false, {"a,b"}},
  };
  for (const Case& c : kCases) {
    // The extra byte is for the terminating NUL, which the in-place split needs to find the end.
    const size_t size = strlen(c.full) + 1;
    // The split writes NULs into its input, so it works on a heap copy; the row's literal must not
    // be written to.
    std::unique_ptr<char[]> buf(new char[size]);
    memcpy(buf.get(), c.full, size);
    std::vector<char*> tokens;
    SplitToVector(buf.get(), c.delim, &tokens, c.omit_empty);
    Strings got;
    for (char* t : tokens) {
      // The bound includes the terminating NUL, since an empty last token points at it: for "a,"
      // the size is 3 and the second token is at offset 2.
      EXPECT_TRUE(t >= buf.get() && t < buf.get() + size);
      got.push_back(t);
    }
    EXPECT_EQ(c.tokens, got) << c.full;

    // The first split has overwritten the delimiters, so the text is copied in afresh. The strings
    // in got are copies and do not change with it.
    memcpy(buf.get(), c.full, size);
    std::vector<const char*> const_tokens = {"x"};
    SplitToVector(buf.get(), c.delim, &const_tokens, c.omit_empty);
    ASSERT_EQ(c.tokens.size() + 1, const_tokens.size()) << c.full;
    for (size_t i = 0; i < c.tokens.size(); ++i) {
      EXPECT_EQ(c.tokens[i], const_tokens[i + 1]) << c.full;
    }
  }
  std::vector<char*> none;
  // A null text gives no token, while an empty text gives one empty token with the same flag.
  SplitToVector(nullptr, ",", &none, false);
  EXPECT_TRUE(none.empty());
}

// ---------------------------------------------------------------------------
// Joining.

TEST(JoinTest, JoinStrings) {
  struct Case {
    Strings components;
    std::string delim;
    std::string joined;
  };
  // Two empty components still have one delimiter between them. In the last row the NULs count as
  // ordinary bytes: two from the first component, one for the delimiter and one for "b" make four.
  const Case kCases[] = {
      {{"a", "b", "c"}, "--", "a--b--c"},
      {{"a"}, "--", "a"},
      {{}, "--", ""},
      {{"", ""}, ",", ","},
      {{"a", "b"}, "", "ab"},
      {{std::string("a\0", 2), "b"},
       std::string("\0", 1),
       std::string("a\0\0b", 4)},
  };
  for (const Case& c : kCases) {
    // Joining replaces what the output held, whereas the splits add to it.
    std::string result = "previous";
    JoinStrings(c.components, c.delim, &result);
    EXPECT_EQ(c.joined, result);
  }
  // The result may be one of the components.
  Strings parts = {"x", "y"};
  // "y" has to be read before the output is overwritten, or it would be missing from the result.
  JoinStrings(parts, "+", &parts[1]);
  EXPECT_EQ("x+y", parts[1]);
}

TEST(JoinTest, JoinSet) {
  // The set hands out its members in sorted order, so "a" comes first although "b" was listed
  // first.
  EXPECT_EQ("a,b", strings::Join(std::set<std::string>{"b", "a"}, ","));
  EXPECT_EQ("", strings::Join(std::set<std::string>(), ","));
  EXPECT_EQ("only", strings::Join(std::set<std::string>{"only"}, ", "));
  EXPECT_EQ("a, b, c",
            strings::Join(std::set<std::string>{"c", "a", "b"}, ", "));
}

}  // namespace
