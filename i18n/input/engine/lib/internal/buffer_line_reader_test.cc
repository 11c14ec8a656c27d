// Tests of the text line readers and the UTF-8 normaliser.

#include "i18n/input/engine/lib/internal/buffer_line_reader.h"

#include <stdio.h>

#include <memory>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "testing/guarded_pages.h"
#include "testing/text_bytes.h"

namespace i18n_input {
namespace engine {
namespace {

using testing_support::Bytes;
using testing_support::EncodeUtf8;
using testing_support::HexBytes;

// The pointer stays valid only as long as the string behind `s`, so a temporary may be passed only
// to a call that finishes with the bytes in the same full expression.
const unsigned char* U(const std::string& s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

// Every line of `text`, read from a copy that ends right before a guard page.
std::vector<std::string> Lines(const std::string& text) {
  // Created on the first call, shared by later ones and never deleted.
  static testing_support::GuardedPages* pages =
      new testing_support::GuardedPages;
  const char* p = pages->EndingAtGuard(text);
  BufferLineReader reader(p, static_cast<unsigned>(text.size()));
  std::vector<std::string> lines;
  // The starting value must not survive: even for text without lines, where the first ReadLine
  // already returns false, the line has to be emptied.
  std::string line = "junk";
  while (reader.ReadLine(&line)) lines.push_back(line);
  // The call that ended the loop has to clear its output too, instead of leaving the last line in
  // it.
  EXPECT_EQ("", line);
  // The end is a lasting state: asking again must not restart the text or give an extra line.
  EXPECT_FALSE(reader.ReadLine(&line));
  return lines;
}

// The brackets keep empty lines visible: no lines give "", one empty line gives "[]", and "a", "",
// "b" give "[a][][b]".
std::string Join(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += "[" + l + "]";
  return s;
}

// FF FE begins both little-endian marks, so FF FE 00 00 must be tested as UTF-32 before UTF-16.
// With only three bytes, FF FE 00, the longer mark cannot match and the answer is UTF16LE. Marks
// cut short, such as EF BB, count as no mark.
TEST(BufferLineReaderTest, GetEncoding) {
  struct Case {
    std::string bytes;
    Encoding want;
  } cases[] = {
      {Bytes({0xFF, 0xFE, 0x00, 0x00}), UTF32LE},
      {Bytes({0x00, 0x00, 0xFE, 0xFF}), UTF32BE},
      {Bytes({0xFF, 0xFE, 0x41, 0x00}), UTF16LE},
      {Bytes({0xFF, 0xFE}), UTF16LE},
      {Bytes({0xFF, 0xFE, 0x00}), UTF16LE},
      {Bytes({0xFE, 0xFF, 0x00, 0x41}), UTF16BE},
      {Bytes({0xEF, 0xBB, 0xBF}), UTF8},
      {Bytes({0xEF, 0xBB}), UNKNOWN_ENCODING},
      {Bytes({0xFF}), UNKNOWN_ENCODING},
      {"", UNKNOWN_ENCODING},
      {"abcd", UNKNOWN_ENCODING},
  };
  testing_support::GuardedPages pages;
  for (const Case& c : cases) {
    // With the guard page right after the last byte, comparing four bytes of a shorter input would
    // fault instead of passing unnoticed.
    const char* p = pages.EndingAtGuard(c.bytes);
    EXPECT_EQ(c.want, GetEncoding(reinterpret_cast<const unsigned char*>(p),
                                  static_cast<int>(c.bytes.size())))
        << HexBytes(c.bytes);
  }
  EXPECT_EQ(3, GetBomLength(UTF8));
  EXPECT_EQ(0, GetBomLength(UNKNOWN_ENCODING));
  EXPECT_EQ(2, GetBomLength(UTF16BE));
  EXPECT_EQ(2, GetBomLength(UTF16LE));
  EXPECT_EQ(4, GetBomLength(UTF32BE));
  EXPECT_EQ(4, GetBomLength(UTF32LE));
  // 1 is no named encoding, but it lies within the range the enumeration can hold, so the cast is
  // well defined and reaches the fallback result of 0.
  EXPECT_EQ(0, GetBomLength(static_cast<Encoding>(1)));
}

TEST(BufferLineReaderTest, GetEncodingFromFile) {
  EXPECT_EQ(UNKNOWN_ENCODING, GetEncodingFromFile(nullptr));
  FILE* f = tmpfile();
  ASSERT_NE(nullptr, f);
  // The write leaves the file position at 6, so the mark is found only if the function itself
  // seeks to the start.
  fwrite("\xEF\xBB\xBFxyz", 1, 6, f);
  EXPECT_EQ(UTF8, GetEncodingFromFile(f));
  // The position must be 0 and not 3: the mark is looked at, not consumed.
  EXPECT_EQ(0, ftell(f));
  fclose(f);
  f = tmpfile();
  ASSERT_NE(nullptr, f);
  // A file shorter than any mark: the short read must be judged by the bytes it really gave.
  fwrite("\xFE", 1, 1, f);
  EXPECT_EQ(UNKNOWN_ENCODING, GetEncodingFromFile(f));
  fclose(f);
}

// In "a\n\rb" the line feed and the carriage return are two line ends, hence the empty line
// between them, whereas "\r\n" is one. A mark alone gives no line, but a mark and a line feed give
// one empty line. Literals such as "ab\xFF" "c" are split because the hex escape would otherwise
// take in the following c.
TEST(BufferLineReaderTest, Utf8Lines) {
  struct Case {
    std::string text;
    std::string lines;
  } cases[] = {
      {"", ""},
      {"a", "[a]"},
      {"a\n", "[a]"},
      {"a\rb", "[a][b]"},
      {"a\r\n\r\nb", "[a][][b]"},
      {"a\n\rb", "[a][][b]"},
      {"\n", "[]"},
      {"\n\n", "[][]"},
      {"\r", "[]"},
      {"a\r", "[a]"},
      {"\xEF\xBB\xBFx\ny", "[x][y]"},
      {"\xEF\xBB\xBF", ""},
      {"\xEF\xBB\xBF\n", "[]"},
      {"ab\xFF" "c\nd", "[ab\xEF\xBF\xBD" "c][d]"},
      {"\xE0\xA4\x95\xE0\xA4", "[\xE0\xA4\x95\xEF\xBF\xBD\xEF\xBF\xBD]"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.lines, Join(Lines(c.text))) << HexBytes(c.text);
  }
}

// Both texts hold an "a" after the mark, so the missing lines come from the encoding and not from
// an empty text.
TEST(BufferLineReaderTest, Utf32GivesNoLines) {
  EXPECT_TRUE(Lines(Bytes({0x00, 0x00, 0xFE, 0xFF, 0, 0, 0, 'a'})).empty());
  EXPECT_TRUE(Lines(Bytes({0xFF, 0xFE, 0x00, 0x00, 'a', 0, 0, 0})).empty());
}

TEST(BufferLineReaderTest, Utf16Lines) {
  struct Case {
    std::string text;
    std::string lines;
  } cases[] = {
      // Little-endian "a" CR LF U+0915 LF "b".
      {Bytes({0xFF, 0xFE, 'a', 0, 0x0D, 0, 0x0A, 0, 0x15, 0x09, 0x0A, 0,
              'b', 0}),
       "[a][\xE0\xA4\x95][b]"},
      // Big-endian, with a surrogate pair for U+1F600 and a lone CR.
      {Bytes({0xFE, 0xFF, 0, 'x', 0xD8, 0x3D, 0xDE, 0x00, 0, 0x0D, 0, 'y'}),
       "[x" + EncodeUtf8(0x1F600) + "][y]"},
      // A byte 0x0D inside a unit is no line end.
      {Bytes({0xFF, 0xFE, 0x0D, 0x09, 0x0A, 0x00}), "[\xE0\xA4\x8D]"},
      {Bytes({0xFE, 0xFF, 0x09, 0x0D, 0x00, 0x0A}), "[\xE0\xA4\x8D]"},
      // An odd last byte belongs to no unit.
      {Bytes({0xFF, 0xFE, 'a', 0, 0x0A}), "[a]"},
      {Bytes({0xFF, 0xFE, 0x0A}), ""},
      // An unpaired surrogate becomes U+FFFD.
      {Bytes({0xFF, 0xFE, 0x00, 0xD8, 'a', 0}), "[\xEF\xBF\xBD" "a]"},
      {Bytes({0xFF, 0xFE}), ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.lines, Join(Lines(c.text))) << HexBytes(c.text);
  }
}

TEST(BufferLineReaderTest, CreateWithEncoding) {
  // Declared before the reader, which keeps pointing into it and is therefore destroyed first.
  const std::string text = "p\nq";
  // Create functions hand ownership to the caller, so the smart pointer deletes the reader at the
  // end of the test.
  std::unique_ptr<BufferLineReader::Impl> impl(
      BufferLineReader::Impl::CreateWithEncoding(UTF8, U(text), 3));
  ASSERT_NE(nullptr, impl);
  std::string line;
  EXPECT_TRUE(impl->ReadLine(&line));
  EXPECT_EQ("p", line);
  EXPECT_EQ(nullptr,
            BufferLineReader::Impl::CreateWithEncoding(UTF32LE, U(text), 3));
  // Here an unknown encoding is refused, unlike text without a mark given to the detecting
  // constructor, which is read as UTF-8.
  EXPECT_EQ(nullptr, BufferLineReader::Impl::CreateWithEncoding(
                         UNKNOWN_ENCODING, U(text), 3));
  // A null buffer of length 0 is valid input and is at its end from the start.
  BufferLineReader empty(nullptr, 0);
  EXPECT_FALSE(empty.ReadLine(&line));
}

TEST(NormalizeUTF8Test, Cases) {
  struct Case {
    std::string in;
    std::string out;
  } cases[] = {
      {"", ""},
      {"plain \xE0\xA4\x95 text\t\r\n", "plain \xE0\xA4\x95 text\t\r\n"},
      {"ab\xFF" "c", "ab\xEF\xBF\xBD" "c"},
      {"\x80", "\xEF\xBF\xBD"},
      {"\xC0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD"},     // over-long form
      // A surrogate and a value above U+10FFFF decode as one character each.
      {"\xED\xA0\x80", "\xEF\xBF\xBD"},
      {std::string("a\0b", 3), "a b"},             // C0 control
      {"\x7F", " "},
      {"\xC2\x85", "\xE2\x80\xA6"},                // C1 control: Windows-1252
      {"\xEF\xB7\x90", "\xEF\xBF\xBD"},            // U+FDD0
      {"\xF4\x90\x80\x80", "\xEF\xBF\xBD"},
      {"\xE0\xA4", "\xEF\xBF\xBD\xEF\xBF\xBD"},    // cut at the end
      {"\xEF\xBF\xBD", "\xEF\xBF\xBD"},
  };
  testing_support::GuardedPages pages;
  for (const Case& c : cases) {
    const char* p = pages.EndingAtGuard(c.in);
    // Comparing hex dumps makes a failure readable even when the bytes are control characters or
    // malformed UTF-8.
    EXPECT_EQ(HexBytes(c.out),
              HexBytes(NormalizeUTF8(reinterpret_cast<const unsigned char*>(p),
                                     static_cast<unsigned>(c.in.size()))))
        << HexBytes(c.in);
  }
  std::string out = "junk";
  // The temporary string lives until the call returns, which is long enough because the result is
  // written to `out`. The old "junk" must be replaced, not appended to.
  ConvertToUTF8(U(std::string("x\xFF")), 2, UTF8, &out);
  EXPECT_EQ("x\xEF\xBF\xBD", out);
}

// Runs all 65,536 pairs, including lead bytes whose sequence is cut off by the guard page. The
// fatal assertions stop at the first bad pair instead of reporting thousands.
TEST(NormalizeUTF8Test, EveryBytePairIsCleanAndBounded) {
  testing_support::GuardedPages pages;
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) {
      const std::string in = Bytes({a, b});
      const char* p = pages.EndingAtGuard(in);
      const std::string out =
          NormalizeUTF8(reinterpret_cast<const unsigned char*>(p), 2);
      // Bytes are replaced, never dropped, so two bytes of input cannot give an empty result.
      ASSERT_FALSE(out.empty());
      // The result holds nothing the normaliser would change again.
      ASSERT_EQ(out, NormalizeUTF8(U(out), static_cast<unsigned>(out.size())))
          << HexBytes(in);
    }
  }
}

}  // namespace
}  // namespace engine
}  // namespace i18n_input
