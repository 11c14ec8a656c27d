// Tests of strings::CharSet.

#include "strings/charset.h"

#include <string>

#include "gtest/gtest.h"

namespace {

TEST(CharSetTest, MembershipAcrossWordBoundaries) {
  // The lowest and highest byte of each 64-bit word. The length is explicit because the first byte
  // is a NUL.
  const std::string members("\x00\x3F\x40\x7F\x80\xBF\xC0\xFF", 8);
  const strings::CharSet set{StringPiece(members)};
  for (int c = 0; c < 256; ++c) {
    const bool expected = members.find(static_cast<char>(c)) != std::string::npos;
    EXPECT_EQ(expected, set.Test(static_cast<char>(c))) << c;
  }
}

TEST(CharSetTest, ConstructorsAndChanges) {
  strings::CharSet empty;
  EXPECT_TRUE(empty.IsEmpty());
  const strings::CharSet from_null(static_cast<const char*>(nullptr));
  EXPECT_TRUE(from_null.IsEmpty());

  // A C string stops at its NUL; a view keeps it.
  const char text[] = "ab\0c";
  const strings::CharSet c_string(text);
  EXPECT_TRUE(c_string.Test('a'));
  EXPECT_FALSE(c_string.Test('\0'));
  EXPECT_FALSE(c_string.Test('c'));
  // Four bytes take in the inner NUL and the c, but not the literal's own terminator.
  const strings::CharSet view{StringPiece(text, 4)};
  EXPECT_TRUE(view.Test('\0'));
  EXPECT_TRUE(view.Test('c'));

  strings::CharSet set("x");
  // Negative where char is signed; it must still land in the last bit of the last word.
  set.Add('\xFF');
  EXPECT_TRUE(set.Test('\xFF'));
  set.Remove('x');
  EXPECT_FALSE(set.Test('x'));
  set.Remove('\xFF');
  // The two removed bytes lived in different words, and IsEmpty looks at all four.
  EXPECT_TRUE(set.IsEmpty());
}

}  // namespace
