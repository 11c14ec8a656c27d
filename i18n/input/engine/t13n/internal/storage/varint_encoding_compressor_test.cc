// Tests of the varint text compressor: table images, coding and decoding,
// and the batch build.

#include "i18n/input/engine/t13n/internal/storage/varint_encoding_compressor.h"

#include <stdint.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "testing/guarded_pages.h"
#include "testing/log_capture.h"
#include "testing/text_bytes.h"

namespace i18n_input {
namespace engine {
namespace t13n {
namespace {

using testing_support::Bytes;
using testing_support::EncodeUtf8;
using testing_support::HexBytes;

const unsigned char* U(const char* p) {
  return reinterpret_cast<const unsigned char*>(p);
}

// Passes the string's own size, so images containing zero bytes are loaded whole.
unsigned int LoadString(VarintEncodingCompressor* c, const std::string& s) {
  return c->Load(U(s.data()), static_cast<unsigned int>(s.size()));
}

TEST(VarintEncodingCompressorTest, EmptyTable) {
  VarintEncodingCompressor c;
  // The single byte is a count of 0, which is a complete table; the result of 1 tells it apart
  // from a failed load.
  EXPECT_EQ(1u, LoadString(&c, Bytes({0x00})));
  EXPECT_EQ(0, c.size());
  // Starts with old text to show that a failed call still clears the output.
  std::string out = "junk";
  EXPECT_FALSE(c.Compress("a", &out));
  EXPECT_EQ("", out);
  // A word without characters needs no codes, so it succeeds even with an empty table.
  EXPECT_TRUE(c.Compress("", &out));
  EXPECT_EQ("", out);
}

TEST(VarintEncodingCompressorTest, CodesAndDecodes) {
  VarintEncodingCompressor c;
  // Two entries, each a length of 1 followed by the character, so a gets code 0 and b gets code 1.
  const std::string table = Bytes({0x02, 0x01, 'a', 0x01, 'b'});
  ASSERT_EQ(5u, LoadString(&c, table));
  std::string code;
  ASSERT_TRUE(c.Compress("abba", &code));
  EXPECT_EQ("00 01 01 00", HexBytes(code));
  std::string word;
  ASSERT_TRUE(c.Decompress(code, &word));
  EXPECT_EQ("abba", word);
  std::string saved;
  c.Save(&saved);
  EXPECT_EQ(table, saved);
  // Partial output on failure.
  EXPECT_FALSE(c.Compress("abc", &code));
  EXPECT_EQ("00 01", HexBytes(code));
  // Here the output is empty although a has a code: the UTF-8 check covers the whole word before
  // anything is written, unlike the missing character above.
  EXPECT_FALSE(c.Compress("a\xFF", &code));
  EXPECT_EQ("", code);
}

TEST(VarintEncodingCompressorTest, TwoByteCodesAndMultiByteCharacters) {
  VarintEncodingCompressor c;
  // Character 0x0900 + i gets index i, so the tests below can choose a code by choosing a
  // character.
  for (int i = 0; i < 300; ++i) c.AddUTF8Char(EncodeUtf8(0x0900 + i));
  std::string code;
  ASSERT_TRUE(c.Compress(EncodeUtf8(0x0900 + 200), &code));
  // 200 is 72 + 128. The low seven bits, 0x48, are written with the continuation bit as C8, then
  // the remaining 1 as 01.
  EXPECT_EQ("C8 01", HexBytes(code));
  ASSERT_TRUE(c.Compress(EncodeUtf8(0x0900 + 127) + EncodeUtf8(0x0900 + 128),
                         &code));
  // Index 127 is the last that fits one byte, and 128 is the first that needs two.
  EXPECT_EQ("7F 80 01", HexBytes(code));
  std::string saved;
  c.Save(&saved);
  VarintEncodingCompressor loaded;
  testing_support::GuardedPages pages;
  const char* p = pages.EndingAtGuard(saved);
  ASSERT_EQ(saved.size(), loaded.Load(U(p), saved.size()));
  std::string word;
  ASSERT_TRUE(loaded.Decompress(code, &word));
  EXPECT_EQ(EncodeUtf8(0x0900 + 127) + EncodeUtf8(0x0900 + 128), word);
}

TEST(VarintEncodingCompressorTest, DecodeFailures) {
  VarintEncodingCompressor c;
  // Gives a to e the indices 0 to 4, so 5 is the first index that must be refused.
  for (char ch : std::string("abcde")) c.AddUTF8Char(std::string(1, ch));
  // The out column holds what was decoded before the failure. In the last row, 02 gives c, and the
  // five bytes after it form 2^32 - 1, a valid varint but far beyond the table.
  struct Case {
    std::string code;
    bool ok;
    std::string out;
  } cases[] = {
      {"", true, ""},
      {Bytes({0x80}), false, ""},
      {Bytes({0x05}), false, ""},
      {Bytes({0x00, 0x04}), true, "ae"},
      {Bytes({0x01, 0x85}), false, "b"},
      {Bytes({0x80, 0x00}), true, "a"},  // over-long but terminated: 0
      {Bytes({0x80, 0x80, 0x80, 0x80, 0x80, 0x00}), false, ""},
      {Bytes({0x02, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F}), false, "c"},
  };
  for (const Case& k : cases) {
    std::string out = "junk";
    EXPECT_EQ(k.ok, c.Decompress(k.code, &out)) << HexBytes(k.code);
    EXPECT_EQ(k.out, out) << HexBytes(k.code);
  }
}

TEST(VarintEncodingCompressorTest, RepeatedCharacterAndLongEntry) {
  VarintEncodingCompressor c;
  c.AddUTF8Char("x");
  // Adds a second entry for x at index 1, but its code stays that of index 0.
  c.AddUTF8Char("x");
  c.AddUTF8Char("xy");
  EXPECT_EQ(3, c.size());
  std::string code, word;
  ASSERT_TRUE(c.Compress("xx", &code));
  EXPECT_EQ("00 00", HexBytes(code));
  ASSERT_TRUE(c.Decompress(Bytes({0x01, 0x02}), &word));
  // Index 1 still decodes to x, and index 2 gives both letters of the long entry.
  EXPECT_EQ("xxy", word);
  // "xy" is two characters; the entry never matches.
  EXPECT_FALSE(c.Compress("xy", &code));
  // The x is coded first, and then y has no entry of its own.
  EXPECT_EQ("00", HexBytes(code));
  VarintEncodingCompressor only_pair;
  only_pair.AddUTF8Char("xy");
  // Without a separate x, the lookup already fails at the first character.
  EXPECT_FALSE(only_pair.Compress("xy", &code));
}

TEST(VarintEncodingCompressorTest, LoadFailures) {
  // The used column is the number of bytes the table occupies, with 0 meaning failure. The row
  // with trailing bytes uses 3 of its 4, and an empty entry still counts as a complete one.
  struct Case {
    const char* what;
    std::string bytes;
    unsigned int used;
  } cases[] = {
      {"nothing", "", 0},
      {"count runs past the end", Bytes({0x81}), 0},
      {"five-byte count with high bit", Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}), 0},
      {"entry length missing", Bytes({0x01}), 0},
      {"entry runs past the end", Bytes({0x01, 0x02, 'a'}), 0},
      {"entry length runs past the end", Bytes({0x01, 0x80}), 0},
      {"huge entry length", Bytes({0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 'a'}), 0},
      {"count larger than entries", Bytes({0x03, 0x01, 'a', 0x01, 'b'}), 0},
      {"trailing bytes are not the table's", Bytes({0x01, 0x01, 'a', 0x7F}), 3},
      {"empty entry", Bytes({0x01, 0x00}), 2},
      {"over-long zero count", Bytes({0x80, 0x00}), 2},
  };
  testing_support::GuardedPages pages;
  for (const Case& k : cases) {
    const char* p = pages.EndingAtGuard(k.bytes);
    VarintEncodingCompressor c;
    EXPECT_EQ(k.used, c.Load(U(p), k.bytes.size())) << k.what;
  }
}

TEST(VarintEncodingCompressorTest, LoadReplacesTable) {
  VarintEncodingCompressor c;
  c.AddUTF8Char("z");
  // The result is 3 bytes: the count, the length and the letter.
  ASSERT_EQ(3u, LoadString(&c, Bytes({0x01, 0x01, 'a'})));
  std::string code;
  // z was added before the load and must be gone after it.
  EXPECT_FALSE(c.Compress("z", &code));
  EXPECT_TRUE(c.Compress("a", &code));
}

TEST(VarintEncodingCompressorTest, CompressUpdateAddsCharacters) {
  VarintEncodingCompressor c;
  std::string code;
  // The literal is split because a hex escape takes in every hex digit that follows, and b is one.
  // The three bytes between the two letters are one character.
  ASSERT_TRUE(c.CompressUpdate("b\xE0\xA4\x95" "b", &code));
  EXPECT_EQ("00 01 00", HexBytes(code));
  EXPECT_EQ(2, c.size());
  std::string bad_code;
  // C0 80 is an overlong encoding and not valid UTF-8. The unchanged size shows that a refused
  // word leaves the table alone.
  EXPECT_FALSE(c.CompressUpdate("\xC0\x80", &bad_code));
  EXPECT_EQ(2, c.size());
  std::string word;
  ASSERT_TRUE(c.Decompress(code, &word));
  EXPECT_EQ("b\xE0\xA4\x95" "b", word);
}

TEST(VarintEncodingCompressorTest, BatchBuildOrdersByFrequency) {
  // Counts: a 4, b 2, c 2, d 1. Ties go to the greater character first.
  const std::vector<std::string> words = {"abca", "ab", "ca", "d", ""};
  // The old entry must disappear, since the result has exactly one code for each word.
  std::vector<std::string> codes = {"stale"};
  std::unique_ptr<VarintEncodingCompressor> c(
      VarintEncodingCompressor::CreateAndBatchCompress(words, &codes));
  ASSERT_NE(nullptr, c);
  std::string table;
  c->Save(&table);
  EXPECT_EQ(Bytes({0x04, 0x01, 'a', 0x01, 'c', 0x01, 'b', 0x01, 'd'}), table);
  ASSERT_EQ(words.size(), codes.size());
  // With the order a, c, b, d the codes are 0, 1, 2 and 3, so abca becomes 0, 2, 1, 0.
  EXPECT_EQ("00 02 01 00", HexBytes(codes[0]));
  EXPECT_EQ("00 02", HexBytes(codes[1]));
  EXPECT_EQ("01 00", HexBytes(codes[2]));
  EXPECT_EQ("03", HexBytes(codes[3]));
  EXPECT_EQ("", codes[4]);
  for (size_t i = 0; i < words.size(); ++i) {
    std::string back;
    ASSERT_TRUE(c->Decompress(codes[i], &back));
    EXPECT_EQ(words[i], back);
  }
}

TEST(VarintEncodingCompressorTest, BatchBuildRefusesInvalidText) {
  testing_support::LogCapture log;
  std::vector<std::string> codes;
  // The first word is valid, so the refusal comes while counting the second.
  EXPECT_EQ(nullptr, VarintEncodingCompressor::CreateAndBatchCompress(
                         {"ok", "bad\xFF"}, &codes));
  EXPECT_TRUE(log.Contains("valid utf8 string to compress: bad\xFF"))
      << log.AllText();
  // The line names the file exactly so: no "./" before it, no ".cc".
  ASSERT_FALSE(log.entries().empty());
  // The colon before the name and the parenthesis after it rule out any extra prefix or suffix.
  EXPECT_NE(std::string::npos,
            log.entries()[0].text.find(
                ":i18n/input/engine/t13n/internal/storage/"
                "varint_encoding_compressor("))
      << log.AllText();
}

TEST(VarintEncodingCompressorTest, RoundTripManyCharacters) {
  // Words over 20000 code points: codes of one, two and three bytes.
  std::vector<std::string> words;
  // Each of these words ends in a, which makes it by far the most frequent character; any other
  // character occurs at most three times in total.
  for (int i = 0; i < 20000; i += 7) {
    words.push_back(EncodeUtf8(0x4E00 + i) + EncodeUtf8(0x4E00 + (i * 3) % 20000) +
                    "a");
  }
  // Adds each code point once on its own, so the table has 20001 entries. Indices from 16384 up
  // need three bytes.
  for (int i = 0; i < 20000; ++i) words.push_back(EncodeUtf8(0x4E00 + i));
  std::vector<std::string> codes;
  std::unique_ptr<VarintEncodingCompressor> c(
      VarintEncodingCompressor::CreateAndBatchCompress(words, &codes));
  ASSERT_NE(nullptr, c);
  std::string table;
  c->Save(&table);
  VarintEncodingCompressor loaded;
  ASSERT_EQ(table.size(), LoadString(&loaded, table));
  for (size_t i = 0; i < words.size(); ++i) {
    std::string code, back;
    ASSERT_TRUE(loaded.Compress(words[i], &code)) << i;
    // The loaded table keeps the order of the saved one, so coding again must give the same bytes
    // as the batch build.
    ASSERT_EQ(codes[i], code) << i;
    ASSERT_TRUE(loaded.Decompress(code, &back)) << i;
    ASSERT_EQ(words[i], back) << i;
  }
  std::string code;
  ASSERT_TRUE(loaded.Compress("a", &code));
  EXPECT_EQ("00", HexBytes(code));  // the most frequent character
}

TEST(VarintEncodingCompressorTest, DamagedTables) {
  VarintEncodingCompressor c;
  std::string code;
  // The word has nine distinct characters, two of them multi-byte, so the table image has entries
  // of different lengths.
  c.CompressUpdate("h\xC3\xA9llo w\xE0\xA4\x95rld", &code);
  std::string good;
  c.Save(&good);
  testing_support::GuardedPages pages;
  for (size_t n = 0; n < good.size(); ++n) {
    const char* p = pages.EndingAtGuard(good.substr(0, n));
    VarintEncodingCompressor t;
    // The count of nine is in the first byte, so any shorter image lacks at least part of an
    // entry.
    EXPECT_EQ(0u, t.Load(U(p), n)) << n;
  }
  for (size_t at = 0; at < good.size(); ++at) {
    for (int flip : {0x01, 0x80, 0xFF}) {
      std::string bad = good;
      bad[at] = static_cast<char>(bad[at] ^ flip);
      const char* p = pages.EndingAtGuard(bad);
      VarintEncodingCompressor t;
      const unsigned int used = t.Load(U(p), bad.size());
      // A damaged table can still load, for example when only a byte of a character changed, since
      // Load does not check the entries for UTF-8. Only the upper limit on the bytes used is
      // certain.
      EXPECT_LE(used, bad.size());
      std::string word;
      // Runs after failed loads too, when the table holds just the entries read so far; indices
      // beyond them must be refused and not looked up.
      t.Decompress(code, &word);
    }
  }
}

}  // namespace
}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
