// Tests of the rewrite chains: adding and removing patterns, unescaping, and
// the results of global replacement.

#include "i18n/input/engine/t13n/internal/models/canonicalizer.h"

#include <string>

#include "gtest/gtest.h"

namespace i18n_input {
namespace engine {
namespace t13n {
namespace {

TEST(CanonicalizerTest, AddPatternKeepsOnePatternPerSource) {
  Canonicalizer c;
  c.AddPattern("a", "b", true);
  c.AddPattern("z", "y", true);
  c.AddPattern("a", "c", true);
  ASSERT_EQ(c.patterns().size(), 2u);
  EXPECT_EQ(c.patterns()[0]->source, "a");
  EXPECT_EQ(c.patterns()[0]->replacement, "c");
  EXPECT_EQ(c.patterns()[1]->source, "z");

  Canonicalizer keep;
  keep.AddPattern("a", "b", false);
  keep.AddPattern("a", "c", false);
  ASSERT_EQ(keep.patterns().size(), 1u);
  EXPECT_EQ(keep.patterns()[0]->replacement, "b");
  EXPECT_EQ(keep.Canonicalize("aa"), "bb");

  // Sources are compared after unescaping.
  Canonicalizer escaped;
  escaped.AddPattern("\\x61", "1", true);
  escaped.AddPattern("a", "2", true);
  ASSERT_EQ(escaped.patterns().size(), 1u);
  EXPECT_EQ(escaped.patterns()[0]->replacement, "2");
}

TEST(CanonicalizerTest, PatternsAreCUnescaped) {
  Canonicalizer c;
  // Backslash, backslash, d is the RE2 class \d; backslash, backslash, 1
  // the group reference \1.
  c.AddPattern("(\\\\d)x", "<\\\\1>", true);
  ASSERT_EQ(c.patterns().size(), 1u);
  EXPECT_EQ(c.patterns()[0]->source, "(\\d)x");
  EXPECT_EQ(c.patterns()[0]->replacement, "<\\1>");
  EXPECT_EQ(c.Canonicalize("a1x2xx"), "a<1><2>x");

  // An escape that gives a character directly.
  Canonicalizer u;
  u.AddPattern("\\u0915", "k", true);
  EXPECT_EQ(u.Canonicalize("\xE0\xA4\x95\xE0\xA4\x96"), "k\xE0\xA4\x96");
}

TEST(CanonicalizerTest, GlobalReplaceResults) {
  struct Case {
    const char* rules[3][2];  // up to three (source, replacement) pairs
    std::string text;
    std::string expected;
  } cases[] = {
      {{{"ab", "x"}, {"x", "y"}}, "abab", "yy"},
      {{{"x", "y"}, {"ab", "x"}}, "abab", "xx"},
      // Each pattern sees only what the earlier ones wrote, and a pattern
      // the text matches only after a rewrite still applies.
      {{{"x", "y"}, {"ab", "x"}, {"q", "r"}}, "abab", "xx"},
      {{{"a", "b"}, {"q", "r"}, {"b", "c"}}, "a", "c"},
      {{{"b", "c"}, {"a", "b"}, {"c", "d"}}, "ab", "bd"},
      {{{nullptr, nullptr}, {nullptr, nullptr}}, "abc", "abc"},
      {{{"a", "b"}, {nullptr, nullptr}}, "", ""},
      {{{"x*", "-"}, {nullptr, nullptr}}, "abc", "-a-b-c-"},
      {{{"a*", "-"}, {nullptr, nullptr}}, "baac", "-b-c-"},
      {{{"x*", "-"}, {nullptr, nullptr}}, "", "-"},
      {{{"(a)(b)", "\\\\2\\\\1"}, {nullptr, nullptr}}, "abab", "baba"},
      {{{"a", "\\\\\\\\"}, {nullptr, nullptr}}, "xa", "x\\"},
      // Leftmost-first alternation.
      {{{"a|ab", "X"}, {nullptr, nullptr}}, "ab", "Xb"},
      // A pattern that does not compile changes nothing.
      {{{"(a", "X"}, {"b", "Y"}}, "ab", "aY"},
      // A rewrite naming a group the pattern lacks changes nothing.
      {{{"a", "\\\\1"}, {nullptr, nullptr}}, "ab", "ab"},
      // After an empty match RE2 steps over a whole UTF-8 character, so the
      // replacement never lands between the bytes of one.
      {{{"x*", "-"}, {nullptr, nullptr}},
       "\xE0\xA4\x95\xE0\xA4\x96",
       "-\xE0\xA4\x95-\xE0\xA4\x96-"},
      // Where the text does not decode, it steps one byte.
      {{{"x*", "-"}, {nullptr, nullptr}}, "\xFF\xFE", "-\xFF-\xFE-"},
  };
  // The stored patterns are C-escaped: a backslash of RE2's rewrite syntax
  // is written twice, and twice again in a C++ literal.
  for (const Case& c : cases) {
    Canonicalizer canonicalizer;
    for (const auto& rule : c.rules) {
      if (rule[0] != nullptr) canonicalizer.AddPattern(rule[0], rule[1], true);
    }
    std::string out = "stale";
    canonicalizer.Canonicalize(c.text, &out);
    EXPECT_EQ(out, c.expected) << testing::PrintToString(c.text);
    EXPECT_EQ(canonicalizer.Canonicalize(c.text), c.expected);
  }
}

TEST(CanonicalizerTest, RemovePattern) {
  Canonicalizer c;
  c.AddPattern("a", "1", true);
  c.AddPattern("b", "2", true);
  c.AddPattern("c", "3", true);
  c.RemovePattern("\\x62");  // b, escaped
  ASSERT_EQ(c.patterns().size(), 2u);
  EXPECT_EQ(c.patterns()[0]->source, "a");
  EXPECT_EQ(c.patterns()[1]->source, "c");
  c.RemovePattern("zzz");
  EXPECT_EQ(c.patterns().size(), 2u);
  EXPECT_EQ(c.Canonicalize("abc"), "1b3");
  c.Clear();
  EXPECT_EQ(c.Canonicalize("abc"), "abc");
}

TEST(CanonicalizerTest, ChangesAfterUseAreSeen) {
  // A text that no pattern matches is returned without running the chain;
  // that check must follow every change of the chain, also after a use.
  Canonicalizer c;
  c.AddPattern("a", "b", true);
  EXPECT_EQ(c.Canonicalize("xyz"), "xyz");
  EXPECT_EQ(c.Canonicalize("xaz"), "xbz");
  c.AddPattern("y", "Y", true);
  EXPECT_EQ(c.Canonicalize("xyz"), "xYz");
  // A later pattern that matches only what an earlier one wrote.
  c.AddPattern("b", "c", true);
  EXPECT_EQ(c.Canonicalize("a"), "c");
  c.RemovePattern("a");
  EXPECT_EQ(c.Canonicalize("a"), "a");
  EXPECT_EQ(c.Canonicalize("ab"), "ac");
  c.Clear();
  EXPECT_EQ(c.Canonicalize("ab"), "ab");
  c.AddPattern("z", "Z", true);
  EXPECT_EQ(c.Canonicalize("xyz"), "xyZ");

  // Patterns that do not compile are left out of the check; the others
  // still apply, and an empty match still rewrites.
  Canonicalizer broken;
  broken.AddPattern("(a", "X", true);
  EXPECT_EQ(broken.Canonicalize("ab"), "ab");
  broken.AddPattern("q*", "-", true);
  EXPECT_EQ(broken.Canonicalize("ab"), "-a-b-");
}

TEST(CanonicalizerTest, LongChainsFindTheirSourcesByLookUp) {
  // Former fault: each AddPattern compared its source with every pattern of
  // the chain, so the 40,000 rules of a 300 KiB alphabet file took over a
  // minute to load. A look-up by source replaces the scan; the chain must
  // behave as before.
  const int kCount = 20000;
  Canonicalizer c;
  for (int i = 0; i < kCount; ++i) {
    c.AddPattern("s" + std::to_string(i), std::to_string(i), true);
  }
  for (int i = 0; i < kCount; i += 7) {
    c.AddPattern("s" + std::to_string(i), "new", i % 2 == 0);
  }
  ASSERT_EQ(c.patterns().size(), static_cast<size_t>(kCount));
  for (int i = 0; i < kCount; ++i) {
    const Canonicalizer::Pattern& p = *c.patterns()[i];
    ASSERT_EQ(p.source, "s" + std::to_string(i));
    ASSERT_EQ(p.replacement,
              i % 7 == 0 && i % 2 == 0 ? "new" : std::to_string(i));
  }

  // Removing a source lets it be added again, at the end of the chain; the
  // escaped and unescaped forms are one source.
  c.RemovePattern("\\1635");  // "s5", its s written in octal
  ASSERT_EQ(c.patterns().size(), static_cast<size_t>(kCount - 1));
  EXPECT_EQ(c.patterns()[5]->source, "s6");
  c.RemovePattern("s5");
  EXPECT_EQ(c.patterns().size(), static_cast<size_t>(kCount - 1));
  c.AddPattern("s5", "again", false);
  ASSERT_EQ(c.patterns().size(), static_cast<size_t>(kCount));
  EXPECT_EQ(c.patterns().back()->source, "s5");
  EXPECT_EQ(c.patterns().back()->replacement, "again");
  c.AddPattern("s5", "not kept", false);
  EXPECT_EQ(c.patterns().back()->replacement, "again");

  // After Clear every source is new again.
  c.Clear();
  EXPECT_TRUE(c.patterns().empty());
  c.AddPattern("s1", "x", false);
  ASSERT_EQ(c.patterns().size(), 1u);
  EXPECT_EQ(c.Canonicalize("s1s2"), "xs2");
}

}  // namespace
}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
