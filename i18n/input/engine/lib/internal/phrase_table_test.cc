// Tests of the section format helpers and the phrase table, including loads
// of damaged images placed right before an inaccessible page.

#include "i18n/input/engine/lib/internal/phrase_table.h"

#include <stdint.h>
#include <string.h>

#include <random>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "i18n/input/engine/lib/internal/memory_chunk.h"
#include "i18n/input/engine/lib/internal/mmap.h"
#include "i18n/input/engine/lib/internal/section_format.h"
#include "testing/guarded_mmap.h"
#include "testing/log_capture.h"
#include "testing/resign.h"
#include "testing/string_persister.h"
#include "testing/text_bytes.h"

namespace i18n_input {
namespace engine {
namespace {

using testing_support::Bytes;
using testing_support::GuardedMMap;
using testing_support::HexBytes;
using testing_support::LogCapture;
using testing_support::ResignPhraseTableSection;
using testing_support::StringPersister;

// Most checks here compare whole serialised images, so a byte that changes unexpectedly shows up
// even where no accessor would reveal it. A table is persisted into a string, the string is
// compared or damaged at fixed section offsets (checksum 8, used 20, data size 24, count 28, body
// 32), and it is loaded again through a GuardedMMap. An image edited after the checksum was
// computed has to be re-signed, or Load stops at the checksum and the check under test is never
// reached.
std::string Serialize(const PhraseTable& table) {
  StringPersister persister;
  EXPECT_TRUE(table.Persist(&persister));
  return persister.bytes;
}

std::string Le32(uint32_t v) {
  char b[4];
  StoreLittleEndian32(b, v);
  return std::string(b, 4);
}

std::string Phrase(const PhraseTable& table, unsigned id) {
  const signed char* data = nullptr;
  // Starts at a value other than 0, so the check below proves that GetPhrase itself stored the 0.
  unsigned length = 99;
  if (table.GetPhrase(id, &data, &length) < 0) {
    EXPECT_EQ(0u, length);
    return "<none>";
  }
  return std::string(reinterpret_cast<const char*>(data), length);
}

TEST(SectionFormatTest, ChecksumIsTheStoredTablesCrc) {
  // CRC::Default(64, 0) of "abc", whether split or not.
  EXPECT_EQ(0xfb954136021648abULL, SectionChecksum("a", 1, "bc", 2));
  EXPECT_EQ(0xfb954136021648abULL, SectionChecksum("abc", 3, nullptr, 0));
  // With length 0 a null pointer and an empty string must count as the same input, since a table
  // with D = 0 may pass a null body.
  EXPECT_EQ(SectionChecksum(nullptr, 0, nullptr, 0),
            SectionChecksum("", 0, "", 0));
  EXPECT_EQ(8u, sizeof(kPhraseTableMagic));
  EXPECT_EQ(std::string("P-TABLE\0", 8),
            std::string(kPhraseTableMagic, kSectionMagicSize));
  EXPECT_EQ(std::string("DA-TRIE\0", 8),
            std::string(kDoubleArrayTrieMagic, kSectionMagicSize));
}

TEST(SectionFormatTest, SizesNeverWrap) {
  // The fixed 16 bytes are the magic (8) and the checksum (8).
  EXPECT_EQ(16u + 8u + 24u, SectionSize(8, 24));
  EXPECT_EQ(0u, SectionSize(16, UINT32_MAX));
  // In plain 64-bit arithmetic 16 + 16 + UINT64_MAX would wrap to 31 and look like a small valid
  // section, so the limit has to be checked before the sum is trusted.
  EXPECT_EQ(0u, SectionSize(16, UINT64_MAX));
  // The largest size that still fits: 16 + 0 + (UINT32_MAX - 16) is exactly UINT32_MAX.
  EXPECT_EQ(UINT32_MAX, SectionSize(0, UINT32_MAX - 16));
}

TEST(SectionFormatTest, WritePathsAgree) {
  const std::string header = "HDR!";
  const std::string body = "the body";
  StringPersister persister;
  ASSERT_TRUE(PersistSection(&persister, kDoubleArrayTrieMagic, header.data(),
                             4, body.data(), 8));
  const std::string& image = persister.bytes;
  ASSERT_EQ(28u, image.size());
  EXPECT_EQ(std::string("DA-TRIE\0", 8), image.substr(0, 8));
  // The checksum covers header and body but not the magic, so damage to the magic has to be caught
  // by comparing it.
  EXPECT_EQ(SectionChecksum("HDR!", 4, "the body", 8),
            LoadLittleEndian64(image.data() + 8));
  EXPECT_EQ("HDR!the body", image.substr(16));

  char buffer[28];
  EXPECT_EQ(28u, WriteSection(buffer, kDoubleArrayTrieMagic, header.data(), 4,
                              body.data(), 8));
  EXPECT_EQ(image, std::string(buffer, 28));

  MemoryChunk out;
  // Three stale bytes in the chunk show that WriteSectionToChunk replaces the old contents, while
  // AppendSectionToChunk below keeps them.
  ASSERT_TRUE(out.Resize(3));
  EXPECT_EQ(28u, WriteSectionToChunk(&out, kDoubleArrayTrieMagic,
                                     header.data(), 4, body.data(), 8));
  EXPECT_EQ(image, std::string(out.GetConstBasePointer(), out.GetSize()));
  EXPECT_EQ(28u, AppendSectionToChunk(&out, kDoubleArrayTrieMagic,
                                      header.data(), 4, body.data(), 8));
  EXPECT_EQ(image + image,
            std::string(out.GetConstBasePointer(), out.GetSize()));

  const MemoryChunk loaded(new GuardedMMap(image));
  EXPECT_TRUE(CheckSectionHeader(loaded, kDoubleArrayTrieMagic, 4));
  EXPECT_FALSE(CheckSectionHeader(loaded, kPhraseTableMagic, 4));
  // A header of 13 bytes would need 16 + 13 = 29 bytes, one more than the image has.
  EXPECT_FALSE(CheckSectionHeader(loaded, kDoubleArrayTrieMagic, 13));
  EXPECT_EQ(28u, VerifySection(loaded, 4, 8));
  // A body of 9 bytes runs past the image. One of 7 would fit, but the checksum is then taken over
  // fewer bytes and differs. UINT64_MAX would wrap to a total of 19 if it were simply added.
  EXPECT_EQ(0u, VerifySection(loaded, 4, 9));
  EXPECT_EQ(0u, VerifySection(loaded, 4, 7));
  EXPECT_EQ(0u, VerifySection(loaded, 4, UINT64_MAX));
  EXPECT_FALSE(CheckSectionHeader(MemoryChunk(), kPhraseTableMagic, 0));

  for (int fail_at = 0; fail_at < 4; ++fail_at) {
    StringPersister failing(fail_at);
    EXPECT_FALSE(PersistSection(&failing, kDoubleArrayTrieMagic,
                                header.data(), 4, body.data(), 8));
  }
}

TEST(PhraseTableTest, FreshTableImage) {
  PhraseTable table;
  ASSERT_TRUE(table.Initialize());
  const std::string image = Serialize(table);
  const std::string header = Le32(0) + Le32(0) + Le32(8) + Le32(0);
  const std::string body(8, '\0');
  std::string expected = std::string("P-TABLE\0", 8) + std::string(8, '\0') +
                         header + body;
  // The checksum field was left as eight zero bytes above and is filled in last, because its value
  // depends on the header and the body.
  StoreLittleEndian64(&expected[8],
                      SectionChecksum(header.data(), 16, body.data(), 8));
  EXPECT_EQ(HexBytes(expected), HexBytes(image));
  // 16 + 16 + 8 bytes for the section, but 8 + 16 for memory, which leaves out the magic and the
  // checksum.
  EXPECT_EQ(40u, table.GetSerializeSizeInBytes());
  EXPECT_EQ(24u, table.GetMemoryConsumptionInBytes());
  EXPECT_EQ(LoadLittleEndian64(image.data() + 8), table.GetChecksum());
  EXPECT_TRUE(table.IsValid());

  PhraseTable loaded;
  EXPECT_EQ(40u, loaded.Load(MemoryChunk(new GuardedMMap(image))));
  EXPECT_EQ(image, Serialize(loaded));
}

TEST(PhraseTableTest, RecordLayout) {
  PhraseTable table;
  ASSERT_TRUE(table.Initialize());
  int id = -1;
  ASSERT_TRUE(table.AddPhrase("abc", 3, &id));
  EXPECT_EQ(0, id);
  std::string image = Serialize(table);
  EXPECT_EQ(Le32(0) + Le32(8) + Le32(8) + Le32(1), image.substr(16, 16));
  // The word is (3 << 2) | 1 = 13 = 0x0D, low byte first. Word and phrase take 5 bytes, and three
  // zero bytes pad the record to 8, which makes 8 the next identifier.
  EXPECT_EQ(HexBytes(Bytes({0x0D, 0x00, 0x61, 0x62, 0x63, 0, 0, 0})),
            HexBytes(image.substr(32)));
  ASSERT_TRUE(table.AddPhrase("defgh", 5, &id));
  EXPECT_EQ(8, id);
  image = Serialize(table);
  EXPECT_EQ(Le32(0) + Le32(16) + Le32(16) + Le32(2), image.substr(16, 16));
  EXPECT_EQ(2u, table.GetNumberOfPhrases());
  EXPECT_EQ("abc", Phrase(table, 0));
  EXPECT_EQ("defgh", Phrase(table, 8));
  EXPECT_TRUE(table.AddPhrase("i", 1, nullptr));
  EXPECT_EQ("i", Phrase(table, 16));
}

TEST(PhraseTableTest, PhraseLengthLimits) {
  // The record size, not the length that fits the word, sets the upper limit: 16378 + 2 = 16380
  // passes, while 16379 + 2 = 16381 rounds up to 16384 and is refused. UINT32_MAX + 2 would wrap
  // to 1 in 32 bits. The buffer holds only 16384 bytes, so such a length must be refused before
  // any byte is read.
  struct Case {
    unsigned length;
    bool ok;
    uint32_t bytes;  // the record's size when ok
  } cases[] = {
      {0, false, 0},         {1, true, 4},          {2, true, 4},
      {3, true, 8},          {16378, true, 16380},  {16379, false, 0},
      {16383, false, 0},     {16384, false, 0},     {UINT32_MAX, false, 0},
  };
  const std::string big(16384, 'p');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    PhraseTable table;
    ASSERT_TRUE(table.Initialize());
    const std::string before = Serialize(table);
    // A sentinel that no add produces, to show that a failed add leaves `*id` alone.
    int id = -7;
    EXPECT_EQ(c.ok, table.AddPhrase(big.data(), c.length, &id));
    if (c.ok) {
      EXPECT_EQ(0, id);
      EXPECT_EQ(static_cast<int>(c.bytes), table.NextPhrase(0));
      EXPECT_EQ(c.length, Phrase(table, 0).size());
    } else {
      EXPECT_EQ(-7, id);
      EXPECT_EQ(before, Serialize(table));
    }
  }
  EXPECT_EQ(16380u, PhraseTable::GetBytesNeededForPhrase(16378));
  EXPECT_EQ(4u, PhraseTable::GetBytesNeededForPhrase(2));
}

TEST(PhraseTableTest, IdentifiersAndWalking) {
  PhraseTable table;
  ASSERT_TRUE(table.Initialize());
  ASSERT_TRUE(table.AddPhrase("abcdef", 6, nullptr));  // id 0, 8 bytes
  ASSERT_TRUE(table.AddPhrase("xy", 2, nullptr));      // id 8, 4 bytes
  // Identifiers inside a record fail for different reasons. At 2 the bytes "ab" read as the word
  // 0x6261, whose tag bits are right but whose length of 6296 runs past used. At 4 "cd" gives
  // 0x6463 with tag bits 11, and at 10 "xy" gives 0x7978 with tag bits 00. 12 equals used, so no
  // record starts there.
  struct Case {
    int id;
    const char* phrase;  // "<none>" when invalid
    int next;
  } cases[] = {
      {0, "abcdef", 8},  {8, "xy", 12},      {12, "<none>", -1},
      {16, "<none>", -1}, {1, "<none>", -1}, {2, "<none>", -1},
      {4, "<none>", -1}, {-1, "<none>", -1}, {-4, "<none>", -1},
      {10, "<none>", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(c.next, table.NextPhrase(c.id));
    EXPECT_EQ(c.next >= 0, table.IsValidPhrase(c.id));
    if (c.id >= 0) {
      EXPECT_EQ(c.phrase, Phrase(table, c.id));
    }
  }
  EXPECT_EQ("<none>", Phrase(table, UINT32_MAX));

  // Bytes in the middle of a record that happen to form one.
  const std::string inner = std::string("\x05\x00", 2) + "A" + "\x01";
  // The outer record starts at 12 and its phrase at 14, where 05 00 reads as a word for length 1.
  // GetPhrase judges only the bytes it finds, so it accepts 14 although no add returned it;
  // callers must keep to identifiers from AddPhrase or a walk. IsValid() walks from 0 and never
  // lands there.
  ASSERT_TRUE(table.AddPhrase(inner.data(), 4, nullptr));  // id 12
  EXPECT_EQ("A", Phrase(table, 14));
  EXPECT_TRUE(table.IsValid());
}

TEST(PhraseTableTest, GrowthByAQuarter) {
  PhraseTable table;
  ASSERT_TRUE(table.Initialize());
  const std::string big(998, 'b');
  ASSERT_TRUE(table.AddPhrase(big.data(), 998, nullptr));  // needs 1000
  EXPECT_EQ(1000u + 16u, table.GetMemoryConsumptionInBytes());
  EXPECT_EQ(1000u + 32u, table.GetSerializeSizeInBytes());
  // The add needs only 1004 bytes, but the capacity grows by a quarter to 1250, rounded up to
  // 1256. The data size follows used instead, 1004 rounded up to 1008, so the spare capacity is
  // never written out.
  ASSERT_TRUE(table.AddPhrase("s", 1, nullptr));  // 1250 -> 1256
  EXPECT_EQ(1256u + 16u, table.GetMemoryConsumptionInBytes());
  EXPECT_EQ(1008u + 32u, table.GetSerializeSizeInBytes());
  const std::string image = Serialize(table);
  PhraseTable reloaded;
  ASSERT_EQ(1040u, reloaded.Load(MemoryChunk(new GuardedMMap(image))));
  // A loaded table is a view of exactly the stored data, so the spare capacity is gone.
  EXPECT_EQ(1008u + 16u, reloaded.GetMemoryConsumptionInBytes());
}

TEST(PhraseTableTest, ClearKeepsDataSize) {
  PhraseTable table;
  ASSERT_TRUE(table.Initialize());
  ASSERT_TRUE(table.AddPhrase("abcdefghij", 10, nullptr));
  table.Clear();
  const std::string image = Serialize(table);
  EXPECT_EQ(Le32(0) + Le32(0) + Le32(16) + Le32(0), image.substr(16, 16));
  // The old record took 12 of the 16 data bytes. They must be zero again, because the data size
  // stays and all 16 are still serialised.
  EXPECT_EQ(std::string(16, '\0'), image.substr(32));
  EXPECT_EQ(0u, table.GetNumberOfPhrases());
  EXPECT_EQ("<none>", Phrase(table, 0));
  int id = -1;
  ASSERT_TRUE(table.AddPhrase("z", 1, &id));
  EXPECT_EQ(0, id);
  // The add works out the data size afresh from used (4, rounded up to 8), so it can drop below
  // the 16 that Clear left.
  EXPECT_EQ(8u + 32u, table.GetSerializeSizeInBytes());
}

TEST(PhraseTableTest, IsValidChecksTheRecords) {
  PhraseTable table;
  ASSERT_TRUE(table.Initialize());
  ASSERT_TRUE(table.AddPhrase("abc", 3, nullptr));
  ASSERT_TRUE(table.AddPhrase("de", 2, nullptr));
  std::string image = Serialize(table);

  // Count above the records walked: the one logged error.
  StoreLittleEndian32(&image[28], 3);
  ResignPhraseTableSection(&image);
  PhraseTable counted;
  // Load accepts this image since it does not look at records; finding the mismatch is left to
  // IsValid().
  ASSERT_EQ(image.size(), counted.Load(MemoryChunk(new GuardedMMap(image))));
  {
    LogCapture log;
    EXPECT_FALSE(counted.IsValid());
    ASSERT_EQ(1u, log.entries().size());
    EXPECT_NE(std::string::npos,
              log.entries()[0].text.find(
                  "Phrases count different. dic_info: 3, get: 2"));
  }

  // A broken record: false without a log line.
  image = Serialize(table);
  image[32 + 8] = 0x0B;  // "de" record's tag bits 11
  ResignPhraseTableSection(&image);
  PhraseTable broken;
  ASSERT_EQ(image.size(), broken.Load(MemoryChunk(new GuardedMMap(image))));
  {
    LogCapture log;
    EXPECT_FALSE(broken.IsValid());
    EXPECT_TRUE(log.entries().empty());
  }
  // A record that runs past used.
  image = Serialize(table);
  // Length 7 needs round4(9) = 12 bytes, so a record at 8 would end at 20, past used (12) and even
  // past the data size (16).
  image[32 + 8] = static_cast<char>((7 << 2) | 1);
  ResignPhraseTableSection(&image);
  ASSERT_EQ(image.size(), broken.Load(MemoryChunk(new GuardedMMap(image))));
  EXPECT_FALSE(broken.IsValid());
  EXPECT_EQ(-1, broken.NextPhrase(8));

  // Used past the last record, inside the data size: the next add would
  // leave a gap (or an identifier that is not a multiple of 4) and the
  // table would fail its own check after it.
  for (uint32_t used : {16u, 14u}) {
    SCOPED_TRACE(used);
    image = Serialize(table);
    ASSERT_EQ(12u, LoadLittleEndian32(&image[20]));
    ASSERT_EQ(16u, LoadLittleEndian32(&image[24]));
    StoreLittleEndian32(&image[20], used);
    ResignPhraseTableSection(&image);
    // Both values stay within the data size of 16, so Load takes them. The walk covers the two
    // counted records and stops at 12, short of used, and this case is not logged.
    ASSERT_EQ(image.size(), broken.Load(MemoryChunk(new GuardedMMap(image))));
    LogCapture log;
    EXPECT_FALSE(broken.IsValid());
    EXPECT_TRUE(log.entries().empty());
  }

  PhraseTable uninitialised;
  EXPECT_FALSE(uninitialised.IsValid());
}

// Rolling back to a saved header takes back the phrases added since, bytes
// and all: the table serialises as it did before them.
TEST(PhraseTableTest, RollBackTakesBackLaterAdds) {
  PhraseTable table;
  ASSERT_TRUE(table.Initialize());
  ASSERT_TRUE(table.AddPhrase("abc", 3, nullptr));
  ASSERT_TRUE(table.AddPhrase("de", 2, nullptr));
  // used 12, data size 16: the next record begins inside the data written.
  const std::string before = Serialize(table);
  const PhraseTable::TableHeader saved = table.GetTableHeader();
  // "xy" goes to 12 to 16, bytes that the saved state also serialises. The rollback must therefore
  // zero them; restoring the header alone would leave them in the image.
  ASSERT_TRUE(table.AddPhrase("xy", 2, nullptr));
  // This record takes 44 bytes and moves used from 16 to 60, beyond the saved data size, so the
  // rollback also has to cope with data that has grown.
  ASSERT_TRUE(table.AddPhrase(std::string(40, 'f').data(), 40, nullptr));
  const PhraseTable::TableHeader later = table.GetTableHeader();
  ASSERT_TRUE(table.RollBackTo(saved));
  EXPECT_EQ(before, Serialize(table));
  EXPECT_TRUE(table.IsValid());
  // A header the table never had is refused.
  EXPECT_FALSE(table.RollBackTo(later));
  EXPECT_EQ(before, Serialize(table));
  // Identifier 12 was handed out to "xy" before the rollback and is now given again, so
  // identifiers obtained after the saved header must be dropped by whoever holds them.
  int id = -1;
  ASSERT_TRUE(table.AddPhrase("gh", 2, &id));
  EXPECT_EQ(12, id);
  EXPECT_EQ("gh", Phrase(table, 12));
}

// A table with a few phrases, and an unrelated one to load over.
class PhraseTableImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(source_.Initialize());
    // The records start at 0, 8, 12 and 28 and end at 32, so used and the data size are both 32
    // and the image is 64 bytes. Other tests rely on these offsets.
    for (const char* p : {"alpha", "be", "gamma delta", "e"}) {
      ASSERT_TRUE(source_.AddPhrase(p, static_cast<unsigned>(strlen(p)),
                                    nullptr));
    }
    good_ = Serialize(source_);
    ASSERT_TRUE(target_.Initialize());
    ASSERT_TRUE(target_.AddPhrase("keep me", 7, nullptr));
    target_image_ = Serialize(target_);
  }

  PhraseTable source_;
  PhraseTable target_;
  std::string good_;
  std::string target_image_;
};

TEST_F(PhraseTableImageTest, LoadIsAViewAndChangesNeverReachTheMapping) {
  // The mapping is writable, so a change made in place by mistake would not fault; it is caught by
  // comparing the mapped bytes with good_ at the end.
  GuardedMMap* mmap = new GuardedMMap(good_, MMap::kPrivateReadWrite);
  const char* mapped = mmap->GetBasePointer();
  PhraseTable table;
  const MemoryChunk chunk(mmap);  // keeps the mapping for the last check
  ASSERT_EQ(good_.size(), table.Load(chunk));
  // The phrases are read in place.
  const signed char* data = nullptr;
  unsigned length = 0;
  ASSERT_EQ(8, table.GetPhrase(0, &data, &length));
  // 32 bytes of magic, checksum and header, then the two-byte record word, put the first phrase at
  // 34.
  EXPECT_EQ(reinterpret_cast<const signed char*>(mapped + 34), data);
  EXPECT_TRUE(table.IsValid());

  signed char* writable = nullptr;
  ASSERT_TRUE(table.GetMutablePhrase(0, &writable, &length));
  writable[0] = 'A';
  EXPECT_EQ("Alpha", Phrase(table, 0));
  // Re-add a phrase that lies in the table's own (now heap) data.
  ASSERT_GE(table.GetPhrase(12, &data, &length), 0);
  int id = -1;
  // The add needs 16 more bytes than the 32 in use, so the data has to grow while the source
  // pointer still points into it. The phrase must survive that move.
  ASSERT_TRUE(table.AddPhrase(data, length, &id));
  EXPECT_EQ("gamma delta", Phrase(table, id));
  EXPECT_EQ(good_, std::string(mapped, good_.size()));
  EXPECT_EQ(5u, table.GetNumberOfPhrases());
}

TEST_F(PhraseTableImageTest, AddingAPhraseFromTheMappedData) {
  // The mapping's only holder is the data view: the copy-on-write of the add
  // releases it, so the phrase must be copied first.
  PhraseTable table;
  ASSERT_EQ(good_.size(), table.Load(MemoryChunk(new GuardedMMap(good_))));
  const signed char* data = nullptr;
  unsigned length = 0;
  ASSERT_GE(table.GetPhrase(0, &data, &length), 0);
  ASSERT_TRUE(table.AddPhrase(data, length, nullptr));
  // The four loaded records end at 32, so the fifth gets that identifier.
  EXPECT_EQ("alpha", Phrase(table, 32));
}

TEST_F(PhraseTableImageTest, WritePathsAgree) {
  const uint32_t size = source_.GetSerializeSizeInBytes();
  ASSERT_EQ(good_.size(), size);
  std::vector<char> buffer(size);
  EXPECT_EQ(size, source_.Write(buffer.data()));
  EXPECT_EQ(good_, std::string(buffer.data(), size));

  MemoryChunk out;
  EXPECT_EQ(size, source_.Write(&out));
  EXPECT_EQ(good_, std::string(out.GetConstBasePointer(), out.GetSize()));
  EXPECT_EQ(target_image_.size(), target_.Append(&out));
  ASSERT_EQ(good_.size() + target_image_.size(), out.GetSize());

  // Sections follow one another: load both from the stream.
  PhraseTable first;
  PhraseTable second;
  // The returned size is what lets a caller step to the next section in a stream.
  const uint32_t used = first.Load(out);
  ASSERT_EQ(size, used);
  ASSERT_EQ(target_image_.size(),
            second.Load(out.GetSubChunk(used, out.GetSize() - used)));
  EXPECT_EQ(good_, Serialize(first));
  EXPECT_EQ(target_image_, Serialize(second));
  // Appending a table to the chunk it was loaded from.
  EXPECT_EQ(size, first.Append(&out));
  EXPECT_EQ(good_, std::string(out.GetConstBasePointer() + size +
                                   target_image_.size(),
                               size));
  EXPECT_EQ(good_, Serialize(first));

  for (int fail_at = 0; fail_at < 4; ++fail_at) {
    StringPersister failing(fail_at);
    EXPECT_FALSE(source_.Persist(&failing));
  }
  EXPECT_EQ(source_.GetChecksum(), LoadLittleEndian64(good_.data() + 8));
  PhraseTable::TableHeader header = {0, 0, 8, 0};
  const signed char zeros[8] = {0};
  PhraseTable fresh;
  ASSERT_TRUE(fresh.Initialize());
  EXPECT_EQ(fresh.GetChecksum(), PhraseTable::CalculateChecksum(&header, zeros));
  EXPECT_EQ(40u, PhraseTable::GetSerializeSizeInBytes(&header));
  // UINT32_MAX + 32 does not fit in 32 bits, and 0 reports that instead of a wrapped size of 31.
  header.data_size = UINT32_MAX;
  EXPECT_EQ(0u, PhraseTable::GetSerializeSizeInBytes(&header));
}

TEST_F(PhraseTableImageTest, UninitialisedTableRefusesEverything) {
  PhraseTable table;
  EXPECT_FALSE(table.AddPhrase("a", 1, nullptr));
  EXPECT_EQ("<none>", Phrase(table, 0));
  EXPECT_EQ(0u, table.GetNumberOfPhrases());
  StringPersister persister;
  EXPECT_FALSE(table.Persist(&persister));
  // Large enough for an empty table's 40 bytes, so the result of 0 comes from the missing
  // initialisation and not from lack of room.
  char buffer[64];
  EXPECT_EQ(0u, table.Write(buffer));
  MemoryChunk out;
  EXPECT_EQ(0u, table.Write(&out));
  EXPECT_EQ(0u, table.Append(&out));
  EXPECT_EQ(0u, out.GetSize());
  table.Clear();
  EXPECT_EQ(0u, table.GetChecksum());
}

TEST_F(PhraseTableImageTest, DamagedImagesFailCleanly) {
  // Rows that are not re-signed are refused by the checksum at the latest. The body's first byte
  // shows why it matters: 0x15 (length 5) becomes 0x11 (length 4), still a well-formed record of 8
  // bytes. Re-signed rows must fail on magic or sizes alone, for example used 0x48 = 72 against a
  // data size of 32. The value is stored as it is, so a new row needs one that differs from the
  // byte in good_.
  struct Case {
    const char* what;
    int offset;     // negative: from the end
    int value;      // byte stored there; -1: the image is cut at offset
    bool resign;    // re-sign the checksum so structural checks are reached
  } cases[] = {
      {"magic first byte", 0, 'p', false},
      {"magic nul", 7, 'X', true},
      {"checksum", 8, 0x5A, false},
      {"checksum last byte", 15, 0xFF, false},
      {"reserved word", 16, 1, false},
      {"used word", 20, 0x40, false},
      {"count word", 28, 9, false},
      {"body first byte", 32, 0x11, false},
      {"body last byte", -1, 0x22, false},
      {"cut before header", 31, -1, false},
      {"cut after magic", 8, -1, false},
      {"cut inside magic", 5, -1, false},
      {"cut to nothing", 0, -1, false},
      {"cut one body byte", -1, -1, true},
      {"data size beyond image", 24, 0x40, true},
      {"data size high byte", 27, 0x80, true},
      {"used beyond data size", 20, 0x48, true},
      {"used high byte", 23, 0xFF, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string image = good_;
    // A negative offset is converted to size_t and the sum wraps back into range: 64 + (-1) gives
    // 63.
    const size_t at = c.offset < 0 ? image.size() + c.offset : c.offset;
    if (c.value < 0) {
      image.resize(at);
    } else {
      image[at] = static_cast<char>(c.value);
    }
    if (c.resign) ResignPhraseTableSection(&image);
    PhraseTable table;
    ASSERT_TRUE(table.Initialize());
    ASSERT_TRUE(table.AddPhrase("keep me", 7, nullptr));
    EXPECT_EQ(0u, table.Load(MemoryChunk(new GuardedMMap(image))));
    // A refused Load must leave the earlier contents whole, header included, which the full image
    // shows and the phrase alone would not.
    EXPECT_EQ(target_image_, Serialize(table));
    EXPECT_EQ("keep me", Phrase(table, 0));
  }
  PhraseTable table;
  EXPECT_EQ(0u, table.Load(MemoryChunk()));
}

TEST_F(PhraseTableImageTest, StructurallyOddImagesThatLoad) {
  // A longer chunk than the section: only the section is consumed.
  PhraseTable table;
  EXPECT_EQ(good_.size(),
            table.Load(MemoryChunk(new GuardedMMap(good_ + "trailing"))));

  // An empty body (D = 0): loads, is not valid, and accepts adds.
  std::string empty = good_.substr(0, 32);
  StoreLittleEndian32(&empty[20], 0);
  StoreLittleEndian32(&empty[24], 0);
  StoreLittleEndian32(&empty[28], 0);
  ResignPhraseTableSection(&empty);
  ASSERT_EQ(32u, table.Load(MemoryChunk(new GuardedMMap(empty))));
  EXPECT_FALSE(table.IsValid());
  EXPECT_EQ(16u, table.GetMemoryConsumptionInBytes());
  int id = -1;
  ASSERT_TRUE(table.AddPhrase("abc", 3, &id));
  EXPECT_EQ(0, id);
  EXPECT_EQ(40u, table.GetSerializeSizeInBytes());
  EXPECT_TRUE(table.IsValid());

  // A data size that is not a multiple of 8: the next add's data size (16)
  // must still lie inside the data, or writing it out reads past the view.
  std::string odd = good_.substr(0, 32) + good_.substr(32, 8) +
                    std::string(4, '\0');
  // The add moves used from 8 to 12, which just fits the 12 bytes of the view, but the data size
  // becomes 16. Whether to grow must be decided by the rounded size, not by used.
  StoreLittleEndian32(&odd[20], 8);
  StoreLittleEndian32(&odd[24], 12);
  StoreLittleEndian32(&odd[28], 1);
  ResignPhraseTableSection(&odd);
  PhraseTable odd_table;
  ASSERT_EQ(44u, odd_table.Load(MemoryChunk(new GuardedMMap(odd))));
  ASSERT_TRUE(odd_table.AddPhrase("zz", 2, &id));
  EXPECT_EQ(8, id);
  const std::string written = Serialize(odd_table);
  EXPECT_EQ(48u, written.size());
  PhraseTable reloaded;
  ASSERT_EQ(48u, reloaded.Load(MemoryChunk(new GuardedMMap(written))));
  EXPECT_TRUE(reloaded.IsValid());
  EXPECT_EQ("alpha", Phrase(reloaded, 0));
  EXPECT_EQ("zz", Phrase(reloaded, 8));
}

TEST(PhraseTableTest, RandomPhrasesAgainstAReference) {
  // The fixed seed makes every run use the same phrases, so a failure can be repeated.
  std::mt19937 rng(17);
  PhraseTable table;
  ASSERT_TRUE(table.Initialize());
  std::vector<std::pair<int, std::string>> reference;
  for (int i = 0; i < 300; ++i) {
    // Adding 1 keeps empty phrases out, which AddPhrase refuses. Every fiftieth phrase may reach
    // 3000 bytes, the others at most 40, so small and large growth steps are mixed.
    const unsigned length = 1 + rng() % (i % 50 == 0 ? 3000 : 40);
    std::string phrase(length, '\0');
    // Arbitrary bytes, zeros included, so nothing may treat a phrase as a terminated string.
    for (char& ch : phrase) ch = static_cast<char>(rng());
    int id = -1;
    ASSERT_TRUE(table.AddPhrase(phrase.data(), length, &id));
    reference.emplace_back(id, phrase);
  }
  PhraseTable loaded;
  const std::string image = Serialize(table);
  ASSERT_EQ(image.size(), loaded.Load(MemoryChunk(new GuardedMMap(image))));
  ASSERT_TRUE(loaded.IsValid());
  ASSERT_EQ(reference.size(), loaded.GetNumberOfPhrases());
  int id = 0;
  for (const auto& entry : reference) {
    ASSERT_EQ(entry.first, id);
    EXPECT_EQ(entry.second, Phrase(loaded, id));
    id = loaded.NextPhrase(id);
  }
  // The word at 20 is used: the last record's next identifier must land exactly on it.
  EXPECT_EQ(static_cast<int>(LoadLittleEndian32(image.data() + 20)), id);
  // No record starts at used, and the failing call must cope with null output pointers.
  EXPECT_EQ(-1, loaded.GetPhrase(id, nullptr, nullptr));
}

}  // namespace
}  // namespace engine
}  // namespace i18n_input
