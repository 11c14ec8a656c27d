// Tests of UnicodeText: storage, repair of invalid text, iteration, search
// and the checks of iterator arguments.

#include "util/utf8/internal/unicode_text.h"

#include <string.h>

#include <random>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "strings/utf8_codec.h"
#include "testing/log_capture.h"

namespace {

using testing_support::LogCapture;

// The prefix of a log line of this unit at a severity and line, up to the
// text.
std::string Where(const char* severity, int line) {
  // The line is the number passed to the log call, not a position in the source. Where("WARNING",
  // 221) gives ":WARNING:./util/utf8/internal/unicodetext.cc(221)] ".
  return std::string(":") + severity +
         ":./util/utf8/internal/unicodetext.cc(" + std::to_string(line) + ")] ";
}

std::string Text(const UnicodeText& t) {
  // An empty text may have null data, which must not reach the std::string constructor.
  return std::string(t.utf8_data() == nullptr ? "" : t.utf8_data(),
                     t.utf8_length());
}

UnicodeText FromUTF8(const std::string& s) {
  UnicodeText t;
  // The bytes are copied, so s may be a temporary; invalid input would be repaired and logged
  // here.
  t.CopyUTF8(s.data(), static_cast<int>(s.size()));
  return t;
}

// The repair, written the slow obvious way: decode each character; keep the
// ones valid for interchange, write one space for a rejected character and
// one per undecodable byte.
bool ValidForInterchange(int c) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
  // Below 0x20 only tab, newline, form feed and carriage return pass; negative values end here as
  // false too.
  if (c < 0x20) return c == '\t' || c == '\n' || c == '\f' || c == '\r';
  if (c >= 0x7F && c <= 0x9F) return false;
  if (c >= 0xFDD0 && c <= 0xFDEF) return false;
  // The last two code points of each plane are noncharacters. The mask drops the plane and the
  // lowest bit, so 0xFFFE, 0x1FFFF and 0x10FFFF all give 0xFFFE.
  return (c & 0xFFFE) != 0xFFFE;
}

std::string ReferenceRepair(const std::string& s) {
  std::string out;
  size_t i = 0;
  while (i < s.size()) {
    int rune;
    int n;
    // The decoder is the one the repair uses, but validity comes from the function above and the
    // output goes to a separate string, so the span search and the in-place moves are checked
    // independently.
    const bool genuine = isvalidcharntorune(s.data() + i,
                                            static_cast<int>(s.size() - i),
                                            &rune, &n);
    if (genuine && n > 0 && ValidForInterchange(rune)) {
      out.append(s, i, n);
      i += n;
    } else {
      out.push_back(' ');
      // A decoded but rejected character is skipped whole, an undecodable byte alone. E2 82 41
      // therefore gives two spaces and then A, while EF BF BE gives one space.
      i += (genuine && n > 0) ? n : 1;
    }
  }
  return out;
}

// ---------------------------------------------------------------------------
// Repair of invalid text.

TEST(UnicodeTextTest, CheckedFormsRepairInvalidText) {
  struct Case {
    std::string in;
    std::string out;
    // The expected code point count. The repaired texts here are plain ASCII, so it equals the
    // byte count. Some input literals are split before a letter because a hex escape would
    // otherwise absorb it as another digit.
    int chars;
  } cases[] = {
      {"a\x07" "b", "a b", 3},
      {"a\xFF\xFE" "b", "a  b", 4},
      {"a\xEF\xBF\xBE" "b", "a b", 3},          // U+FFFE
      {"a\xED\xA0\x80" "b", "a b", 3},          // a surrogate value
      {"ab\xE2\x82", "ab  ", 4},                // truncated at the end
      {"\xC0\x80", "  ", 2},                    // overlong NUL
      {std::string("x\0y", 3), "x y", 3},
      {"\xC2\x85", " ", 1},                     // U+0085, a C1 control
      {"\xEF\xB7\x90", " ", 1},                 // U+FDD0
      {"\xF4\x8F\xBF\xBF", " ", 1},             // U+10FFFF
      {"\xE2\x82" "A", "  A", 3},
  };
  for (const Case& c : cases) {
    // Form 0 copies, form 1 adopts a buffer and form 2 points to the caller's bytes; all three
    // must repair alike.
    for (int form = 0; form < 3; ++form) {
      LogCapture log;
      UnicodeText t;
      // Each checked form passes its own number to the repair, so the log line shows which one
      // ran.
      const int line = form == 0 ? 221 : form == 1 ? 240 : 259;
      if (form == 0) {
        t.CopyUTF8(c.in.data(), static_cast<int>(c.in.size()));
      } else if (form == 1) {
        // The buffer passes to t, which frees it, so the test must not. Its five spare bytes make
        // the capacity differ from the size.
        char* buffer = new char[c.in.size() + 5];
        memcpy(buffer, c.in.data(), c.in.size());
        t.TakeOwnershipOfUTF8(buffer, static_cast<int>(c.in.size()),
                              static_cast<int>(c.in.size()) + 5);
      } else {
        // A separate copy lets a write to the caller's bytes show up as a difference from c.in.
        const std::string source = c.in;
        t.PointToUTF8(source.data(), static_cast<int>(source.size()));
        EXPECT_EQ(c.in, source) << "the caller's bytes changed";
        // Invalid text cannot stay an alias, because the repair has to write.
        EXPECT_NE(std::string::npos, t.DebugString().find("Owned"));
      }
      EXPECT_EQ(c.out, Text(t)) << "form " << form << " of " << c.in;
      EXPECT_EQ(c.chars, t.size()) << c.in;
      // One call logs once, however many characters it replaces: the case with FF FE yields two
      // spaces but a single entry.
      ASSERT_EQ(1u, log.entries().size()) << log.AllText();
      EXPECT_TRUE(log.Contains(Where("WARNING", line) +
                               "UTF-8 buffer is not interchange-valid.\r\n"))
          << log.AllText();
    }
  }
}

TEST(UnicodeTextTest, ValidTextIsKeptWithoutLog) {
  // U+FFFD is in the list because it is valid for interchange: the repair neither removes nor
  // inserts it.
  const std::string words[] = {"", "hello", "\t\n\f\r",
                               "\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8",
                               "\xF0\x9F\x98\x80", "\xEF\xBF\xBD"};
  for (const std::string& w : words) {
    LogCapture log;
    UnicodeText copied = FromUTF8(w);
    UnicodeText aliased;
    aliased.PointToUTF8(w.data(), static_cast<int>(w.size()));
    EXPECT_EQ(w, Text(copied));
    EXPECT_EQ(w, Text(aliased));
    // The pointer and the alias state are checked only where there are bytes to alias.
    if (!w.empty()) {
      EXPECT_EQ(w.data(), aliased.utf8_data()) << "valid text is aliased";
      EXPECT_NE(std::string::npos, aliased.DebugString().find("Alias"));
    }
    EXPECT_TRUE(log.entries().empty()) << log.AllText();
  }
}

// Random byte strings made of UTF-8 fragments, against the reference repair.
TEST(UnicodeTextTest, RepairMatchesReference) {
  // Many fragments sit on either side of a limit: U+D7FF and a surrogate, U+FDCF and U+FDD0,
  // U+10FFFD and the encoding of 0x110000. Joined pieces also form new sequences, as when E0 80 is
  // followed by 80.
  const std::vector<std::string> pieces = {
      "a", " ", "\t", "\x01", "\x7F", "\xC2\x80", "\xC2\xA0", "\xC3\xA9",
      "\xDF\xBF", "\xE0\xA4\x95", "\xED\x9F\xBF", "\xED\xA0\x80",
      "\xEE\x80\x80", "\xEF\xB7\x8F", "\xEF\xB7\x90", "\xEF\xBF\xBE",
      "\xEF\xBF\xBD", "\xF0\x90\x80\x80", "\xF4\x8F\xBF\xBD", "\xF4\x90\x80\x80",
      "\xF0\x9F\xBF\xBE", "\x80", "\xBF", "\xC0", "\xC1\xBF", "\xE0\x80",
      "\xF5", "\xF8\x88\x80\x80\x80", "\xFF", std::string("\0", 1)};
#if defined(__SANITIZE_ADDRESS__)
  // Builds with AddressSanitizer run much slower, so they do a tenth of the rounds.
  const int kRounds = 2000;
#else
  const int kRounds = 20000;
#endif
  // The fixed seed produces the same strings on each run, so a failure can be repeated.
  std::mt19937 rng(20240611);
  int failures = 0;
  // The loop gives up after ten failures so that one broken rule does not flood the output.
  for (int round = 0; round < kRounds && failures < 10; ++round) {
    std::string s;
    // Zero to seven pieces are joined; zero tests the empty string.
    const int n = rng() % 8;
    for (int i = 0; i < n; ++i) s += pieces[rng() % pieces.size()];
    UnicodeText t;
    {
      // The capture is confined to this block, so it ends before a failure is reported.
      LogCapture quiet;
      t.CopyUTF8(s.data(), static_cast<int>(s.size()));
    }
    const std::string expected = ReferenceRepair(s);
    if (Text(t) != expected) {
      ++failures;
      // PrintToString escapes the raw bytes, which may not be printable.
      ADD_FAILURE() << "repair of " << testing::PrintToString(s) << " gave "
                    << testing::PrintToString(Text(t)) << ", expected "
                    << testing::PrintToString(expected);
    }
  }
}

TEST(UnicodeTextTest, PushBack) {
  struct Case {
    int c;
    std::string bytes;
    // The expected text ends before the line break, which is added at the check. The hexadecimal
    // digits are lower case without padding, as in 0x7.
    std::string log;  // empty: nothing is logged
  } cases[] = {
      {'a', "a", ""},
      {0xE9, "\xC3\xA9", ""},
      {0x10FFFD, "\xF4\x8F\xBF\xBD", ""},
      {0xD800, " ", Where("WARNING", 361) + "Illegal Unicode value: 0xd800"},
      {0x110000, " ", Where("WARNING", 361) + "Illegal Unicode value: 0x110000"},
      {-1, " ", Where("WARNING", 361) + "Illegal Unicode value: 0xffffffff"},
      {0xFFFF, " ",
       Where("WARNING", 356) +
           "Unicode value 0xffff is not valid for interchange"},
      {0x07, " ",
       Where("WARNING", 356) + "Unicode value 0x7 is not valid for interchange"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    UnicodeText t;
    // A character already in place shows that the new bytes, or the space, go after existing text
    // and do not replace it.
    t.push_back('x');
    t.push_back(c.c);
    EXPECT_EQ("x" + c.bytes, Text(t)) << std::hex << c.c;
    if (c.log.empty()) {
      EXPECT_TRUE(log.entries().empty()) << log.AllText();
    } else {
      // A rejected value logs exactly one line; which message appears depends on whether it is a
      // scalar value.
      ASSERT_EQ(1u, log.entries().size()) << log.AllText();
      EXPECT_TRUE(log.Contains(c.log + "\r\n")) << log.AllText();
    }
  }
}

// ---------------------------------------------------------------------------
// Storage.

TEST(UnicodeTextTest, ReprGrowth) {
  UnicodeText::Repr r;
  r.reserve(10);
  // From capacity 0 the growth rule gives max(10, 0 * 3 / 2 + 20) = 20.
  EXPECT_EQ(20, r.capacity_);
  EXPECT_TRUE(r.owned_);

  UnicodeText::Repr big;
  big.reserve(100);
  // Here the request wins: max(100, 20) = 100.
  EXPECT_EQ(100, big.capacity_);
  big.reserve(50);  // large enough: nothing happens
  EXPECT_EQ(100, big.capacity_);
  big.reserve(120);
  // The growth term wins this time: max(120, 100 * 3 / 2 + 20) = 170.
  EXPECT_EQ(170, big.capacity_);

  // An alias is copied into an owned buffer even when it is large enough.
  const char kBytes[] = "abcdef";
  UnicodeText::Repr alias;
  alias.PointTo(kBytes, 6);
  EXPECT_FALSE(alias.owned_);
  EXPECT_EQ(6, alias.capacity_);
  // Three bytes would fit in the alias of six, yet the call must still make an owned copy.
  alias.reserve(3);
  EXPECT_TRUE(alias.owned_);
  EXPECT_NE(kBytes, alias.data_);
  EXPECT_EQ(29, alias.capacity_);  // 6 * 3 / 2 + 20
  EXPECT_EQ("abcdef", std::string(alias.data_, alias.size_));

  // resize zero-fills new bytes; resize(0) is clear().
  alias.resize(8);
  // The length is given explicitly because the string would otherwise stop at the first NUL.
  EXPECT_EQ(std::string("abcdef\0\0", 8), std::string(alias.data_, alias.size_));
  alias.resize(0);
  // The store is back in the state of a new one: no data, no capacity, owned.
  EXPECT_EQ(nullptr, alias.data_);
  EXPECT_EQ(0, alias.capacity_);
  EXPECT_TRUE(alias.owned_);
}

TEST(UnicodeTextTest, CopyPointToAndAppend) {
  UnicodeText a = FromUTF8("ab\xC3\xA9");
  UnicodeText b(a);
  // Different addresses with equal contents show a deep copy.
  EXPECT_NE(a.utf8_data(), b.utf8_data());
  EXPECT_TRUE(a == b);

  UnicodeText alias;
  alias.PointTo(a);
  EXPECT_EQ(a.utf8_data(), alias.utf8_data());
  UnicodeText assigned;
  // The source is itself an alias, but assignment copies its bytes, so the result does not depend
  // on a.
  assigned = alias;  // deep copy, always owned
  EXPECT_NE(a.utf8_data(), assigned.utf8_data());
  EXPECT_NE(std::string::npos, assigned.DebugString().find("Owned"));

  b.append(a);
  EXPECT_EQ("ab\xC3\xA9" "ab\xC3\xA9", Text(b));
  EXPECT_FALSE(a == b);
  UnicodeText::const_iterator second = a.begin();
  // One step over the single-byte a puts the iterator at byte 1, on b.
  ++second;
  b.append(second, a.end());
  EXPECT_EQ("ab\xC3\xA9" "ab\xC3\xA9" "b\xC3\xA9", Text(b));
  // The three parts hold 3 + 3 + 2 = 8 code points in 4 + 4 + 3 = 11 bytes.
  EXPECT_EQ(8, b.size());

  UnicodeText range(second, a.end());
  EXPECT_EQ("b\xC3\xA9", Text(range));
  UnicodeText view;
  view.PointTo(second, a.end());
  // The view starts inside a's buffer, which shows that no bytes were copied; a must stay
  // unchanged while it is used.
  EXPECT_EQ(a.utf8_data() + 1, view.utf8_data());
  EXPECT_EQ(2, view.size());

  b.clear();
  EXPECT_EQ(0, b.utf8_length());
  // A cleared text equals a new one because equality compares only length and bytes.
  EXPECT_TRUE(b == UnicodeText());
}

TEST(UnicodeTextTest, SizeAndReplacementChar) {
  EXPECT_EQ(41, FromUTF8(std::string(41, 'q')).size());
  // Six code points in 18 bytes.
  const std::string word =
      "\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5\x87";
  // Each of the six characters has one lead byte and two continuation bytes, so 12 of the 18 bytes
  // are not counted.
  EXPECT_EQ(6, FromUTF8(word).size());
  EXPECT_EQ(0, UnicodeText().size());
  EXPECT_FALSE(FromUTF8(word).HasReplacementChar());
  EXPECT_TRUE(FromUTF8("a\xEF\xBF\xBD" "b").HasReplacementChar());
  EXPECT_FALSE(UnicodeText().HasReplacementChar());
}

// ---------------------------------------------------------------------------
// Iteration.

TEST(UnicodeTextTest, IteratesCodePoints) {
  // The text holds characters of one, two, three and four bytes, so each branch of the decoder and
  // each step length is used.
  const UnicodeText t = FromUTF8("a\xC3\xA9\xE0\xA4\x95\xF0\x9F\x98\x80z");
  const std::vector<int> expected = {'a', 0xE9, 0x915, 0x1F600, 'z'};
  std::vector<int> forward;
  std::vector<int> lengths;
  for (UnicodeText::const_iterator it = t.begin(); it != t.end(); ++it) {
    forward.push_back(*it);
    char buf[4];
    lengths.push_back(it.get_utf8(buf));
    int rune;
    // Decoding the copied bytes with the library checks get_utf8 and operator* against each other.
    // The rest of buf stays unset, since only the character's own bytes are written.
    chartorune(&rune, buf);
    EXPECT_EQ(*it, rune);
  }
  EXPECT_EQ(expected, forward);
  EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 1}), lengths);

  std::vector<int> backward;
  // Walking back starts at end(), which has no character to read, so the loop decrements before it
  // dereferences.
  UnicodeText::const_iterator it = t.end();
  while (it != t.begin()) backward.push_back(*--it);
  EXPECT_EQ(std::vector<int>(expected.rbegin(), expected.rend()), backward);

  EXPECT_EQ(5, distance(t.begin(), t.end()));
  // Swapped arguments give the negated count of characters, not of bytes: -5 for a text of 11
  // bytes.
  EXPECT_EQ(-5, distance(t.end(), t.begin()));
  EXPECT_EQ("61 E9 915 1F600 7A ", CodepointString(t));
  EXPECT_TRUE(t.begin() < t.end());
  // The backward loop has left the iterator at begin(), so a real address is printed.
  EXPECT_EQ(0u, it.DebugString().find("{iter 0x"));
}

TEST(UnicodeTextTest, DecrementFromEndLandsOnLeadByte) {
  const UnicodeText t = FromUTF8("ab\xE0\xA4\x95");
  UnicodeText::const_iterator it = t.end();
  --it;
  // The step passes the continuation bytes 95 and A4 and stops at E0, at offset 2.
  EXPECT_EQ(t.utf8_data() + 2, it.utf8_data());
  EXPECT_EQ(0x915, *it);
  // The postfix form returns the position before the step, while it moves on to b.
  UnicodeText::const_iterator old = it--;
  EXPECT_EQ(t.utf8_data() + 2, old.utf8_data());
  EXPECT_EQ('b', *it);
}

TEST(UnicodeTextTest, Find) {
  const UnicodeText t = FromUTF8("ab\xC3\xA9" "ab\xC3\xA9");
  const UnicodeText needle = FromUTF8("b\xC3\xA9");
  UnicodeText::const_iterator first = t.find(needle);
  // The needle's three bytes occur at offsets 1 and 5 of the eight.
  EXPECT_EQ(t.utf8_data() + 1, first.utf8_data());
  // Moving one character on excludes the first match, as a search from the same position would
  // find it again.
  ++first;
  EXPECT_EQ(t.utf8_data() + 5, t.find(needle, first).utf8_data());
  EXPECT_EQ(t.end(), t.find(FromUTF8("x")));
  // Only seven bytes remain after offset 1, fewer than the needle's eight, so the length test
  // answers without a search.
  EXPECT_EQ(t.end(), t.find(t, t.MakeIterator(t.utf8_data() + 1)));
  EXPECT_EQ(t.begin(), t.find(UnicodeText()));
  const UnicodeText empty;
  // A text without a buffer is searched from a null position and must give its own end().
  EXPECT_EQ(empty.end(), empty.find(needle));
  // The half-open range covers bytes 1 to 4, which are b, the two bytes of U+00E9 and a.
  EXPECT_EQ("b\xC3\xA9" "a", UnicodeText::UTF8Substring(
                                 t.MakeIterator(t.utf8_data() + 1),
                                 t.MakeIterator(t.utf8_data() + 5)));
}

TEST(UnicodeTextTest, DebugStrings) {
  const UnicodeText t = FromUTF8("ab");
  const std::string s = t.DebugString();
  EXPECT_EQ(0u, s.find("{UnicodeText 0x")) << s;
  EXPECT_NE(std::string::npos, s.find(" chars=2 repr={Repr 0x")) << s;
  // Two bytes copied into an empty store get max(2, 20) = 20 bytes of capacity. The two braces
  // close the inner and the outer description.
  EXPECT_NE(std::string::npos, s.find(" size=2 capacity=20 Owned}}")) << s;
}

// ---------------------------------------------------------------------------
// Checks of iterator and position arguments.

TEST(UnicodeTextTest, IteratorRangeChecks) {
  const UnicodeText t = FromUTF8("abc");
  const UnicodeText::const_iterator first = t.begin();
  const UnicodeText::const_iterator last = t.end();
  // Two spaces follow the period because one streamed part ends with a space and the next begins
  // with one.
  const std::string kText = "Check failed: first <= last.  Incompatible iterators\r\n";
  {
    LogCapture log;
    UnicodeText u(last, first);
    // The capture lets execution continue past the FATAL line, so the state left behind can be
    // checked: here an empty text.
    EXPECT_EQ(0, u.utf8_length());
    EXPECT_TRUE(log.Contains(Where("FATAL", 193) + kText)) << log.AllText();
  }
  {
    LogCapture log;
    EXPECT_EQ("", UnicodeText::UTF8Substring(last, first));
    EXPECT_TRUE(log.Contains(Where("FATAL", 199) + kText)) << log.AllText();
  }
  {
    LogCapture log;
    UnicodeText u = FromUTF8("keep");
    u.PointTo(last, first);
    // A refused range must leave the earlier contents in place, not an empty text.
    EXPECT_EQ("keep", Text(u));
    EXPECT_TRUE(log.Contains(Where("FATAL", 279) + kText)) << log.AllText();
  }
  {
    LogCapture log;
    UnicodeText u = FromUTF8("keep");
    u.append(last, first);
    EXPECT_EQ("keep", Text(u));
    EXPECT_TRUE(log.Contains(Where("FATAL", 293) + kText)) << log.AllText();
  }
}

TEST(UnicodeTextTest, MakeIteratorChecks) {
  const UnicodeText t = FromUTF8("a\xC3\xA9");
  {
    LogCapture log;
    EXPECT_EQ(t.utf8_data() + 1, t.MakeIterator(t.utf8_data() + 1).utf8_data());
    // The position one past the last byte is allowed and is end(); the byte there is not examined.
    EXPECT_EQ(t.end(), t.MakeIterator(t.utf8_data() + 3));
    EXPECT_TRUE(log.entries().empty()) << log.AllText();
  }
  {
    LogCapture log;
    // Offset 2 is the continuation byte of U+00E9. Only the log line is checked, since the call
    // still returns an iterator there.
    t.MakeIterator(t.utf8_data() + 2);
    EXPECT_TRUE(log.Contains(
        Where("FATAL", 471) +
        "Check failed: p == end || !UniLib::IsTrailByte(*p). \r\n"))
        << log.AllText();
  }
  {
    LogCapture log;
    // Offset 4 lies beyond the three bytes of text but within the buffer's capacity of 20, so
    // forming the pointer is valid.
    EXPECT_EQ(t.end(), t.MakeIterator(t.utf8_data() + 4));
    EXPECT_TRUE(log.Contains(Where("FATAL", 470) + "Check failed: p <= end. "))
        << log.AllText();
  }
  {
    LogCapture log;
    // A null position fails two checks in turn, the null test and then the lower bound, and both
    // lines are expected below.
    EXPECT_EQ(t.end(), t.MakeIterator(nullptr));
    EXPECT_TRUE(log.Contains(Where("FATAL", 465) + "Check failed: p != NULL. "))
        << log.AllText();
    EXPECT_TRUE(log.Contains(Where("FATAL", 469) + "Check failed: p >= start. "))
        << log.AllText();
  }
}

TEST(UnicodeTextTest, FindPositionChecks) {
  const UnicodeText t = FromUTF8("abcabc");
  const UnicodeText other = FromUTF8("zzzzzz");
  const UnicodeText needle = FromUTF8("c");
  LogCapture log;
  // A position in another text: outside this one, so no search at all.
  const UnicodeText::const_iterator outside =
      t.utf8_data() < other.utf8_data() ? other.end() : other.begin();
  // The order of the two buffers in memory is not known, so the position was chosen from their
  // addresses to fail exactly one bound.
  EXPECT_EQ(t.end(), t.find(needle, outside));
  ASSERT_EQ(1u, log.entries().size()) << log.AllText();
  // With the other text at a higher address the upper bound fails and 308 is logged; otherwise the
  // lower bound fails and 307 is logged.
  const int line = t.utf8_data() < other.utf8_data() ? 308 : 307;
  const std::string names = line == 308
                                ? "start_pos.utf8_data() <= utf8_data() + utf8_length() (0x"
                                : "start_pos.utf8_data() >= utf8_data() (0x";
  // The operand values follow the expression as addresses, so the match stops at the 0x prefix.
  EXPECT_TRUE(log.Contains(Where("FATAL", line) + "Check failed: " + names))
      << log.AllText();
}

// ---------------------------------------------------------------------------
// Former faults: a source inside the object's own buffer.

TEST(UnicodeTextTest, SelfAppend) {
  // 30 bytes fill the owned buffer exactly, so the append must reallocate.
  const std::string s = "0123456789" "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                        "abcdefghij";
  UnicodeText t = FromUTF8(s);
  // The capacity is max(30, 20) = 30, and 60 bytes are needed, so the buffer grows to max(60, 65)
  // = 65 while its own bytes are the source.
  t.append(t);
  EXPECT_EQ(s + s, Text(t));
  // The second append needs 70 bytes and exceeds 65, so it reallocates again, this time with a
  // source that starts at offset 10.
  t.UnsafeAppendUTF8(t.utf8_data() + 10, 10);
  EXPECT_EQ(s + s + s.substr(10, 10), Text(t));
}

TEST(UnicodeTextTest, AppendOwnRange) {
  const std::string s = "abcdefghijklmnopqrstuvwxyz0123";  // 30 bytes
  UnicodeText t = FromUTF8(s);
  // Both iterators point into the buffer that the growth from 30 to 65 bytes replaces, so the
  // range must be found again by offset.
  t.append(t.MakeIterator(t.utf8_data() + 20), t.end());
  EXPECT_EQ(s + s.substr(20), Text(t));
}

TEST(UnicodeTextTest, CopyFromOwnBuffer) {
  const std::string s = "abcdefghijklmnopqrstuvwxyz0123";
  UnicodeText t = FromUTF8(s);
  // The 20 bytes at offset 5 overlap their destination at offset 0, which needs an overlapping
  // move within the kept buffer.
  t.CopyUTF8(t.utf8_data() + 5, 20);
  EXPECT_EQ(s.substr(5, 20), Text(t));
  t.UnsafeCopyUTF8(t.utf8_data() + 2, 3);
  // The text now starts at s[5], so offset 2 in it is s[7].
  EXPECT_EQ(s.substr(7, 3), Text(t));
  // Copy from a text that aliases this one's buffer.
  UnicodeText u = FromUTF8(s);
  UnicodeText alias;
  alias.PointTo(u);
  // The two objects differ, so the self-copy guard does not apply; the shared address has to be
  // recognized in the store.
  u.Copy(alias);
  EXPECT_EQ(s, Text(u));
  const UnicodeText& same = u;
  // The source is the same object, so this reaches the guard in Copy.
  u = same;
  EXPECT_EQ(s, Text(u));
}

TEST(UnicodeTextTest, PointToOwnOwnedBytes) {
  const std::string s = "abcdefghijklmnopqrstuvwxyz0123";
  UnicodeText t = FromUTF8(s);
  // Six bytes move to the front and stay owned; aliasing them would free the buffer they lie in.
  t.PointTo(t.MakeIterator(t.utf8_data() + 3), t.MakeIterator(t.utf8_data() + 9));
  EXPECT_EQ(s.substr(3, 6), Text(t));
  t.PointToUTF8(t.utf8_data() + 1, 2);
  // The text starts at s[3] after the first call, so offset 1 is s[4].
  EXPECT_EQ(s.substr(4, 2), Text(t));
  t.UnsafePointToUTF8(t.utf8_data(), 1);
  EXPECT_EQ(s.substr(4, 1), Text(t));
  // Pointing a text to itself must change nothing.
  t.PointTo(t);
  EXPECT_EQ(s.substr(4, 1), Text(t));

  // A text that aliases this one, pointed back to.
  UnicodeText u = FromUTF8(s);
  UnicodeText alias;
  alias.PointTo(u);
  // The source is another object holding this text's address. Freeing the old buffer before taking
  // that address would leave u on freed memory.
  u.PointTo(alias);
  EXPECT_EQ(s, Text(u));
}

TEST(UnicodeTextTest, TakeOwnershipOfCurrentBufferIsNoOp) {
  UnicodeText t = FromUTF8("abc");
  char* data = const_cast<char*>(t.utf8_data());
  // The buffer handed over is the one already held, so freeing the old store first would destroy
  // the bytes being adopted.
  t.UnsafeTakeOwnershipOfUTF8(data, 3, 20);
  EXPECT_EQ("abc", Text(t));
  EXPECT_EQ(data, t.utf8_data());
}

}  // namespace
