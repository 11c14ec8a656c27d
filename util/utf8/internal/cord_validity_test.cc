// Tests of the structural UTF-8 validity test over cords.


#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "strings/cord.h"
#include "testing/log_capture.h"
#include "util/utf8/internal/unilib.h"

namespace {

void NoRelease(StringPiece, void*) {}

// A cord whose fragments are exactly the given pieces (each its own leaf).
// The pieces must outlive the cord.
Cord FromPieces(const std::vector<std::string>& pieces) {
  Cord c;
  for (const std::string& p : pieces) {
    c.AppendExternalMemory(StringPiece(p), nullptr, &NoRelease);
  }
  return c;
}

TEST(CordValidityTest, Fragments) {
  const struct {
    std::vector<std::string> pieces;
    bool valid;
  } kCases[] = {
      {{}, true},
      {{"plain ascii"}, true},
      {{"ab\xE2", "\x82\xAC" "cd"}, true},        // cut after the first byte
      {{"ab\xE2\x82", "\xAC"}, true},             // cut after the second
      {{"\xF0\x9F", "\x98\x80", "x"}, true},      // four bytes, cut in half
      {{"ab", "\xE2\x82"}, false},                // ends inside a character
      {{"ab\xE2\x82"}, false},
      {{"ab\xE2", "\x41"}, false},                // cut character not completed
      {{"ab\xE2\x82", "\x41\x82"}, false},
      {{"\xFF\xFF\xFF\xFF", "a"}, false},         // four unaccepted bytes
      {{"ok\xC0\x80\x80\x80"}, false},
      {{"\xED\xA0", "\x80"}, false},              // surrogate across the cut
      {{"\xC3", "\xA9\xC3", "\xA9"}, true},
      // A character cut into three or four fragments.
      {{"\xF0", "\x9F", "\x98\x80"}, true},
      {{"\xF0", "\x9F", "\x98", "\x80"}, true},
      {{"a\xE2", "\x82", "\xAC", "b"}, true},
      {{"\xF0", "\x9F", "\x98", "a"}, false},
      {{"\xF0", "\x9F", "\x98"}, false},
  };
  for (const auto& c : kCases) {
    std::string whole;
    for (const auto& p : c.pieces) whole += p;
    SCOPED_TRACE(whole);
    ASSERT_EQ(c.valid, UniLib::IsStructurallyValid(StringPiece(whole)));
    EXPECT_EQ(c.valid, UniLib::CordIsStructurallyValid(FromPieces(c.pieces)));
  }
}

// Every split into two and three fragments agrees with the flat test.
TEST(CordValidityTest, EverySplitAgreesWithTheFlatTest) {
  const std::string kTexts[] = {
      "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z",
      "\xF4\x8F\xBF\xBF\xEF\xBF\xBD\x7F\xC2\x80",
      "x\xE2\x82\xF0\x9F\x98\x80",           // a character cut short inside
      "\xF0\x9F\x98\x80\xF4\x90\x80\x80",    // above U+10FFFF at the end
      "\xC0\xAF\xE0\x80\xAF",                // over-long forms
      "abc\x80",
  };
  testing_support::LogCapture capture;
  for (const std::string& text : kTexts) {
    const bool want = UniLib::IsStructurallyValid(StringPiece(text));
    const size_t n = text.size();
    for (size_t i = 1; i < n; ++i) {
      for (size_t j = i; j < n; ++j) {
        std::vector<std::string> pieces = {text.substr(0, i)};
        if (j > i) pieces.push_back(text.substr(i, j - i));
        pieces.push_back(text.substr(j));
        EXPECT_EQ(want, UniLib::CordIsStructurallyValid(FromPieces(pieces)))
            << text.size() << " split at " << i << ", " << j;
      }
    }
    EXPECT_EQ(want, UniLib::CordIsStructurallyValid(Cord(text)));
  }
  EXPECT_TRUE(capture.entries().empty()) << capture.AllText();
}

TEST(CordValidityTest, LargeCords) {
  std::string text;
  for (int i = 0; i < 3000; ++i) text += "\xE0\xA4\x95\xE0\xA5\x8D";  // 6 bytes
  Cord c(text);  // 4083-byte flats cut the characters
  EXPECT_TRUE(UniLib::CordIsStructurallyValid(c));
  c.RemovePrefix(1);
  EXPECT_FALSE(UniLib::CordIsStructurallyValid(c));
  Cord d(text);
  d.RemoveSuffix(1);
  EXPECT_FALSE(UniLib::CordIsStructurallyValid(d));
}

// A huge cord shared into a few nodes (300 copies of a 4 GiB tree) is read
// from its first byte: bytes that are all 0xFF are invalid.
TEST(CordValidityTest, DeepSharedCordIsRead) {
  testing_support::LogCapture capture;
  Cord doubled(std::string(4096, '\xFF'));
  for (int i = 0; i < 20; ++i) doubled.Append(doubled);
  Cord deep;
  for (int i = 0; i < 300; ++i) deep.Append(doubled);
  ASSERT_EQ(uint64_t{300} << 32, deep.size());
  EXPECT_FALSE(UniLib::CordIsStructurallyValid(deep));
  EXPECT_FALSE(capture.Contains("Unexpected node type")) << capture.AllText();
}

}  // namespace
