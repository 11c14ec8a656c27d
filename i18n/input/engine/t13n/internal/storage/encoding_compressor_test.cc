// Tests of the one-byte code-point codec.

#include "i18n/input/engine/t13n/internal/storage/encoding_compressor.h"

#include <stdint.h>

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "testing/guarded_pages.h"
#include "testing/text_bytes.h"

namespace i18n_input {
namespace engine {
namespace t13n {
namespace {

using testing_support::EncodeUtf8;

// Runs the codec through its public calls: handing out codes, refusing new code points once 256
// are known, converting text both ways, saving and loading. Expected and damaged saved images are
// built by hand with PutI32, so the stored layout is checked byte by byte and not just against
// Save itself. U turns char buffers into the pointer type Load takes. Tests that load into a
// compressor already in use also show that Load resets it first.
typedef std::basic_string<unsigned char> Codes;

// Appends v lowest byte first, as the saved form has it: 0x915 becomes 15 09 00 00.
void PutI32(std::string* s, int32_t v) {
  for (int k = 0; k < 4; ++k) s->push_back(static_cast<char>(v >> (8 * k)));
}

const unsigned char* U(const char* p) {
  return reinterpret_cast<const unsigned char*>(p);
}

TEST(EncodingCompressorTest, CodesInOrderOfFirstAppearance) {
  EncodingCompressor c;
  unsigned char code = 9;
  ASSERT_TRUE(c.CompressCodePointUpdate(0x0915, &code));
  EXPECT_EQ(0, code);
  ASSERT_TRUE(c.CompressCodePointUpdate(0x0061, &code));
  EXPECT_EQ(1, code);
  ASSERT_TRUE(c.CompressCodePointUpdate(0x0915, &code));
  EXPECT_EQ(0, code);
  std::string saved = "old";
  ASSERT_TRUE(c.Save(&saved));
  std::string want;
  PutI32(&want, 2);
  PutI32(&want, 0x61);
  PutI32(&want, 0x915);
  // Codes follow the ascending code points: 0x61 has code 1 and 0x915 has code 0. They are added
  // as single chars because a "\x00" literal would append nothing.
  want += '\x01';
  want += '\x00';
  PutI32(&want, 0x915);
  PutI32(&want, 0x61);
  EXPECT_EQ(want, saved);
  EXPECT_TRUE(c.CompressCodePoint(0x61, &code));
  EXPECT_EQ(1, code);
  EXPECT_FALSE(c.CompressCodePoint(0x62, &code));
}

TEST(EncodingCompressorTest, RefusesThe257th) {
  EncodingCompressor c;
  unsigned char code;
  // Descending code points (1000 down to 745) make code order the reverse of the sorted order, so
  // a code mistaken for a sorted position shows up.
  for (int i = 0; i < 256; ++i) {
    ASSERT_TRUE(c.CompressCodePointUpdate(1000 - i, &code));
    ASSERT_EQ(i, code);
  }
  EXPECT_FALSE(c.CompressCodePointUpdate(5000, &code));
  // A full compressor still answers for known code points: 900 = 1000 - 100 was the one given code
  // 100.
  EXPECT_TRUE(c.CompressCodePointUpdate(900, &code));
  EXPECT_EQ(100, code);
  EXPECT_EQ(256, c.size());
}

TEST(EncodingCompressorTest, TextRoundTrip) {
  EncodingCompressor c;
  const std::string text = "n" + EncodeUtf8(0x0928) + EncodeUtf8(0x1F600) + "n";
  Codes codes;
  ASSERT_TRUE(c.CompressUpdate(text, &codes));
  EXPECT_EQ(Codes({0, 1, 2, 0}), codes);
  std::string back = "junk";
  ASSERT_TRUE(c.Decompress(codes, &back));
  EXPECT_EQ(text, back);
  EXPECT_TRUE(c.Decompress(Codes(), &back));
  EXPECT_EQ("", back);
  EXPECT_FALSE(c.Decompress(Codes({1, 3}), &back));  // 3 never handed out
  // 'n' has a code, yet nothing is written: invalid UTF-8 is refused before the first code goes
  // out. The unknown 'x' below instead stops the work midway and leaves the code of 'n'.
  EXPECT_FALSE(c.Compress("n\xFF", &codes));
  EXPECT_TRUE(codes.empty());
  EXPECT_FALSE(c.Compress("nxn", &codes));
  EXPECT_EQ(Codes({0}), codes);
  EXPECT_FALSE(c.CompressUpdate("\xC0\xAF", &codes));
}

TEST(EncodingCompressorTest, SaveLoadRoundTrip) {
  EncodingCompressor c;
  Codes codes;
  ASSERT_TRUE(c.CompressUpdate("hello, w\xC3\xB6rld", &codes));
  std::string saved;
  ASSERT_TRUE(c.Save(&saved));
  testing_support::GuardedPages pages;
  const char* p = pages.EndingAtGuard(saved);
  EncodingCompressor loaded;
  ASSERT_EQ(saved.size(), loaded.Load(U(p), saved.size()));
  std::string back;
  ASSERT_TRUE(loaded.Decompress(codes, &back));
  EXPECT_EQ("hello, w\xC3\xB6rld", back);
  Codes again;
  ASSERT_TRUE(loaded.Compress("hello, w\xC3\xB6rld", &again));
  EXPECT_EQ(codes, again);
  // Every shorter buffer fails and leaves an empty compressor.
  for (size_t n = 0; n < saved.size(); ++n) {
    // Ten distinct characters make 4 + 9 * 10 = 94 bytes, so each length from 0 to 93 must fail.
    p = pages.EndingAtGuard(saved.substr(0, n));
    EXPECT_EQ(0u, loaded.Load(U(p), n)) << n;
    EXPECT_EQ(0, loaded.size());
  }
}

TEST(EncodingCompressorTest, LoadSizes) {
  struct Case {
    const char* what;
    std::string bytes;
    unsigned used;
  } cases[] = {
      {"4 zero bytes", std::string(4, '\0'), 4},
      {"N = 2 in 20 bytes", std::string("\x02\0\0\0", 4) + std::string(16, 'x'), 0},
      {"N = 2 in 22 bytes", std::string("\x02\0\0\0", 4) + std::string(18, 'x'), 22},
      {"3 bytes", std::string(3, '\0'), 0},
      // 4 + 9N wraps 32 bits for N = 0x1C71C71D.
      {"N whose size wraps", std::string("\x1D\xC7\x71\x1C", 4) + std::string(5, 'x'), 0},
      {"N = 2^32 - 1", std::string("\xFF\xFF\xFF\xFF", 4) + std::string(5, 'x'), 0},
  };
  testing_support::GuardedPages pages;
  for (const Case& c : cases) {
    const char* p = pages.EndingAtGuard(c.bytes);
    EncodingCompressor e;
    unsigned char code;
    e.CompressCodePointUpdate('z', &code);
    EXPECT_EQ(c.used, e.Load(U(p), c.bytes.size())) << c.what;
    if (c.used == 0) {
      EXPECT_EQ(0, e.size()) << c.what;
    }
  }
}

TEST(EncodingCompressorTest, DamagedContentIsHarmless) {
  // Unchecked content: codes and code points out of range give wrong or
  // failed results, never reads outside the vectors.
  std::string image;
  PutI32(&image, 2);
  PutI32(&image, 0x7FFFFFFF);
  PutI32(&image, -5);
  image += '\xFF';
  image += '\x07';
  PutI32(&image, -1);
  PutI32(&image, 0x110000);
  EncodingCompressor c;
  ASSERT_EQ(image.size(), c.Load(U(image.data()), image.size()));
  std::string text;
  EXPECT_TRUE(c.Decompress(Codes({0, 1}), &text));
  EXPECT_EQ("\xEF\xBF\xBD\xEF\xBF\xBD", text);
  EXPECT_FALSE(c.Decompress(Codes({0xFF}), &text));
  Codes codes;
  // The result is ignored, since a search in this unsorted table has no defined answer; the call
  // only has to stay within the vectors.
  c.Compress("a", &codes);
  unsigned char code;
  EXPECT_TRUE(c.CompressCodePointUpdate('a', &code));
  // The new code is the number of known code points, 2, whatever the damaged codes 0xFF and 7 say.
  EXPECT_EQ(2, code);
}

}  // namespace
}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
