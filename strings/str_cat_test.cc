// Tests of StrCat and StrAppend.

#include "strings/str_cat.h"

#include <stdint.h>

#include <limits>
#include <string>
#include <type_traits>

#include "gtest/gtest.h"

namespace {

// A char would print as a number; it is refused at compile time.
static_assert(!std::is_constructible<AlphaNum, char>::value,
              "AlphaNum must not take a char");
// For a number piece_data_ points at the object's own digits_, so a memberwise copy would go on
// viewing the first object's buffer after that object is gone.
static_assert(!std::is_copy_constructible<AlphaNum>::value,
              "AlphaNum must not be copied (it may point into itself)");

TEST(StrCatTest, TextAndNumbers) {
  EXPECT_EQ("n=-42", StrCat("n=", -42));
  const std::string s = "str";
  const char* c_str = "cstr";
  const char bytes[] = "viewed-not-this";
  // No NUL follows "viewed" in the array, so only the length of 6 ends this piece.
  EXPECT_EQ("strcstrviewed", StrCat(s, c_str, StringPiece(bytes, 6)));
  // A null C string adds nothing. The cast gives the argument the type of the C string
  // constructor.
  EXPECT_EQ("ab", StrCat("a", static_cast<const char*>(nullptr), "b"));
  // The length comes from the standard string, so the embedded NUL is kept and the result has four
  // bytes.
  EXPECT_EQ(std::string("a\0b", 3) + "c", StrCat(std::string("a\0b", 3), "c"));
  EXPECT_EQ("", StrCat("", ""));
  EXPECT_EQ("1.5 0.1 0.33333333333333331",
            StrCat(1.5f, " ", 0.1, " ", 1.0 / 3));
  // A bool is promoted to int, so it prints as 1 or 0.
  EXPECT_EQ("10", StrCat(true, false));
}

// Every integer width keeps its whole value.
TEST(StrCatTest, EveryIntegerWidth) {
  // The 8-bit types are promoted to int as well, so they print as numbers and do not run into the
  // deleted char constructor.
  EXPECT_EQ("-128,255", StrCat(std::numeric_limits<int8_t>::min(), ",",
                               std::numeric_limits<uint8_t>::max()));
  EXPECT_EQ("-32768,65535", StrCat(std::numeric_limits<int16_t>::min(), ",",
                                   std::numeric_limits<uint16_t>::max()));
  EXPECT_EQ("-2147483648,4294967295",
            StrCat(std::numeric_limits<int32_t>::min(), ",",
                   std::numeric_limits<uint32_t>::max()));
  EXPECT_EQ("-9223372036854775808,18446744073709551615",
            StrCat(std::numeric_limits<int64_t>::min(), ",",
                   std::numeric_limits<uint64_t>::max()));
  // The expected text takes long to be 64 bits wide.
  EXPECT_EQ("-9223372036854775808,18446744073709551615",
            StrCat(std::numeric_limits<long>::min(), ",",
                   std::numeric_limits<unsigned long>::max()));
  EXPECT_EQ("-9223372036854775808,18446744073709551615",
            StrCat(std::numeric_limits<long long>::min(), ",",
                   std::numeric_limits<unsigned long long>::max()));
  // This is 2^32, the first value that 32 bits cannot hold; narrowed to 32 bits it would print as
  // 0.
  EXPECT_EQ("4294967296", StrCat(size_t{4294967296u}, ""));
}

// Up to eight arguments use the fixed overloads, nine or more the template that calls
// StrCatNineOrMore. The distinct digits show a lost or misplaced piece.
TEST(StrCatTest, EveryArgumentCount) {
  EXPECT_EQ("12", StrCat(1, 2));
  EXPECT_EQ("123", StrCat(1, 2, 3));
  EXPECT_EQ("1234", StrCat(1, 2, 3, 4));
  EXPECT_EQ("12345", StrCat(1, 2, 3, 4, 5));
  EXPECT_EQ("123456", StrCat(1, 2, 3, 4, 5, 6));
  EXPECT_EQ("1234567", StrCat(1, 2, 3, 4, 5, 6, 7));
  EXPECT_EQ("12345678", StrCat(1, 2, 3, 4, 5, 6, 7, 8));
  EXPECT_EQ("123456789", StrCat(1, 2, 3, 4, 5, 6, 7, 8, 9));
  EXPECT_EQ("123456789abc-1213",
            StrCat(1, 2, 3, 4, 5, 6, 7, 8, 9, "abc", -12, std::string("13")));
  // Ten empty pieces make a total of 0, the case in which StrCatNineOrMore copies with a null
  // output pointer.
  EXPECT_EQ("", StrCat("", "", "", "", "", "", "", "", "", ""));
}

TEST(StrCatTest, NineOrMoreDirectly) {
  const AlphaNum a("x");
  const AlphaNum b(42);
  // The same object may be listed twice, as pieces are only read. The closing null is given by
  // hand here; the StrCat template adds it by itself.
  EXPECT_EQ("x42x", strings::internal::StrCatNineOrMore(
                        &a, &b, &a, static_cast<const AlphaNum*>(nullptr)));
}

TEST(StrAppendTest, EveryArgumentCount) {
  std::string s = "x";
  StrAppend(&s, "a");
  EXPECT_EQ("xa", s);
  StrAppend(&s, "b", 1);
  EXPECT_EQ("xab1", s);
  StrAppend(&s, "c", 2, "d");
  EXPECT_EQ("xab1c2d", s);
  s = "x";
  StrAppend(&s, "p", "q", 3, "r");
  EXPECT_EQ("xpq3r", s);
  s = "x";
  // Five arguments leave the last four at their empty default, while the nine in the next call
  // fill each position.
  StrAppend(&s, 1, 2, 3, 4, 5);
  EXPECT_EQ("x12345", s);
  StrAppend(&s, 6, 7, 8, 9, 10, 11, 12, 13, 14);
  EXPECT_EQ("x1234567891011121314", s);
  // With a total of 0 the string is left as it was.
  StrAppend(&s, "", "", "", "", "");
  EXPECT_EQ("x1234567891011121314", s);
  EXPECT_EQ(0, gEmptyAlphaNum.size());
}

// A piece that views the destination is read before the destination grows.
TEST(StrAppendTest, PieceViewingDestination) {
  std::string s(100, 'a');
  s += "bc";
  // A real copy is needed, since s itself is changed by the call below.
  const std::string original = s;
  // The string is 100 + 2 = 102 bytes long and all three pieces view it, "bc" from offset 100. The
  // result has 102 + 102 + 2 + 102 = 308 bytes, so the buffer may well move while it grows.
  StrAppend(&s, s, StringPiece(s.data() + 100, 2), s);
  EXPECT_EQ(original + original + "bc" + original, s);
}

}  // namespace
