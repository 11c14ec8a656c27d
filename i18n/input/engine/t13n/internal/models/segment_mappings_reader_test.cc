// Tests of SegmentMappingsReader: loading a real file through the mapping
// factory, the table contents and the rules for repeated entries, ownership
// of the mapping, and loads of damaged regions.

#include "i18n/input/engine/t13n/internal/models/segment_mappings_reader.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "i18n/input/engine/lib/internal/mmap.h"
#include "i18n/input/engine/t13n/proto/segment_mappings.pb.h"
#include "testing/file_bytes.h"
#include "testing/guarded_mmap.h"
#include "testing/heap_mmap.h"
#include "testing/model_testdata.h"

namespace i18n_input {
namespace engine {
namespace t13n {
namespace {

using testing_support::GuardedMMap;
using testing_support::HeapMMap;
using testing_support::MapFileReadOnly;
using testing_support::ReadFileBytes;
using testing_support::TestDataPath;

// Exercises the loading of segment tables from a file, from in-memory regions and from messages
// built in place. Small helpers look up an entry, count entries over the tables and turn targets
// into comparable pairs, and one larger helper checks the full contents of the test data file.
// Ownership is observed through a counter that goes up when a mapping is deleted. The last group
// feeds damaged bytes to new readers and requires empty tables after a failed load.
const char kKa[] = "\xE0\xA4\x95";      // क
const char kKha[] = "\xE0\xA4\x96";     // ख
const char kGa[] = "\xE0\xA4\x97";      // ग
const char kSignAa[] = "\xE0\xA4\xBE";  // ा

const std::string& TableFileBytes() {
  static const std::string* bytes =
      new std::string(ReadFileBytes(TestDataPath("segment_mappings.bin")));
  return *bytes;
}

// Pairs already have operator==, which TargetMapping lacks, so whole lists can be compared and
// written as braces.
typedef std::vector<std::pair<std::string, float> > Targets;

Targets TargetsOf(const SegmentMappings& m) {
  Targets out;
  for (const TargetMapping& t : m.target_mappings) {
    out.push_back(std::make_pair(t.segment, t.probability));
  }
  return out;
}

// The entry of `source` in table `type`, or null.
const SegmentMappings* Find(const SegmentMappingsReader& reader, int type,
                            const std::string& source) {
  // The type is used as an index without a range check, so it must be SIMPLE, PREFIX or SUFFIX.
  const SegmentMappingsReader::SegmentMappingsTable& table =
      reader.mapping_tables()[type];
  const auto it = table.find(source);
  // The pointer leads into the reader's table and must not be used after the next load or Reset().
  return it == table.end() ? nullptr : &it->second;
}

size_t TotalEntries(const SegmentMappingsReader& reader) {
  size_t n = 0;
  // A segment present in two tables counts twice. The test data file gives 4 + 1 + 1 = 6.
  for (const auto& table : reader.mapping_tables()) n += table.size();
  return n;
}

void ExpectTestTable(const SegmentMappingsReader& reader) {
  ASSERT_EQ(reader.mapping_tables().size(), 3u);
  EXPECT_EQ(reader.mapping_tables()[SegmentMappingsProto::SIMPLE].size(), 4u);
  EXPECT_EQ(reader.mapping_tables()[SegmentMappingsProto::PREFIX].size(), 1u);
  EXPECT_EQ(reader.mapping_tables()[SegmentMappingsProto::SUFFIX].size(), 1u);

  const SegmentMappings* k = Find(reader, SegmentMappingsProto::SIMPLE, "k");
  ASSERT_NE(k, nullptr);
  // Exact float comparison works here because 0.75 and 0.25 have exact binary values; a
  // probability such as 0.1f compared with a double would not match.
  EXPECT_EQ(TargetsOf(*k), (Targets{{kKa, 0.75f}, {kKha, 0.25f}}));
  EXPECT_EQ(k->source_segment_prob, 0.5f);

  // The same source segment as a prefix is a separate entry.
  const SegmentMappings* kp = Find(reader, SegmentMappingsProto::PREFIX, "k");
  ASSERT_NE(kp, nullptr);
  EXPECT_EQ(TargetsOf(*kp), (Targets{{kKa, 1.0f}}));
  EXPECT_EQ(kp->source_segment_prob, 0.25f);

  const SegmentMappings* a = Find(reader, SegmentMappingsProto::SIMPLE, "a");
  ASSERT_NE(a, nullptr);
  // An empty target text is a real target with its own probability, unlike "q" below, which has no
  // targets at all.
  EXPECT_EQ(TargetsOf(*a), (Targets{{kSignAa, 0.5f}, {"", 0.5f}}));

  const SegmentMappings* aa = Find(reader, SegmentMappingsProto::SUFFIX, "aa");
  ASSERT_NE(aa, nullptr);
  EXPECT_EQ(aa->source_segment_prob, 0.75f);
  // Types do not fall back on one another: a segment filed as a suffix is not found among the
  // simple ones.
  EXPECT_EQ(Find(reader, SegmentMappingsProto::SIMPLE, "aa"), nullptr);

  // Known, but maps to nothing; the probability defaults to 0.
  const SegmentMappings* q = Find(reader, SegmentMappingsProto::SIMPLE, "q");
  ASSERT_NE(q, nullptr);
  EXPECT_TRUE(q->target_mappings.empty());
  EXPECT_EQ(q->source_segment_prob, 0.0f);

  // Keys are compared byte by byte, so "K" does not find "k".
  EXPECT_EQ(Find(reader, SegmentMappingsProto::SIMPLE, "K"), nullptr);
}

SegmentMappingsProto* AddEntry(SegmentMappingsTableProto* table,
                               const std::string& source,
                               SegmentMappingsProto_SegmentType type,
                               const Targets& targets) {
  SegmentMappingsProto* entry = table->add_segment_mappings();
  entry->set_source_segment(source);
  entry->set_segment_type(type);
  for (const auto& t : targets) {
    SegmentMappingsProto_TargetMapping* m = entry->add_target_mappings();
    m->set_segment(t.first);
    m->set_probability(t.second);
  }
  // The entry still belongs to the table. It is returned so that a caller can chain
  // set_source_segment_prob(); without that call the field stays unset and reads as 0.
  return entry;
}

TEST(SegmentMappingsReaderTest, StartsWithThreeEmptyTables) {
  SegmentMappingsReader reader;
  ASSERT_EQ(reader.mapping_tables().size(), 3u);
  EXPECT_EQ(TotalEntries(reader), 0u);
}

TEST(SegmentMappingsReaderTest, LoadsFileThroughTheFactory) {
  // Checked first because a missing file would otherwise look like an empty region, which loads
  // without error.
  ASSERT_FALSE(TableFileBytes().empty()) << "test data missing";
  MMap* mmap = MapFileReadOnly(TestDataPath("segment_mappings.bin"));
  ASSERT_NE(mmap, nullptr);
  SegmentMappingsReader reader;
  ASSERT_TRUE(reader.LoadFromMMap(mmap));
  ExpectTestTable(reader);
}

TEST(SegmentMappingsReaderTest, LoadsRegionEndingAtGuardPage) {
  SegmentMappingsReader reader;
  ASSERT_TRUE(reader.LoadFromMMap(new GuardedMMap(TableFileBytes())));
  ExpectTestTable(reader);
}

TEST(SegmentMappingsReaderTest, EmptyRegionLoadsAsEmptyTables) {
  SegmentMappingsReader reader;
  EXPECT_TRUE(reader.LoadFromMMap(new GuardedMMap("")));
  EXPECT_EQ(TotalEntries(reader), 0u);
  int deletions = 0;
  // The second load uses another kind of mapping for the same empty content, and replaces the one
  // held from the first.
  EXPECT_TRUE(reader.LoadFromMMap(new HeapMMap("", &deletions)));
  EXPECT_EQ(TotalEntries(reader), 0u);
}

TEST(SegmentMappingsReaderTest, RepeatedEntriesKeepFirstProbAndLastList) {
  SegmentMappingsTableProto table;
  // The three pairs below differ in segment and type, so each tests its own change of list length
  // without touching the others.
  AddEntry(&table, "k", SegmentMappingsProto::SIMPLE,
           {{kKa, 0.5f}, {kKha, 0.25f}})
      ->set_source_segment_prob(0.5f);
  // Shorter: the list shrinks; the first probability stays.
  AddEntry(&table, "k", SegmentMappingsProto::SIMPLE, {{kGa, 0.125f}})
      ->set_source_segment_prob(0.75f);
  AddEntry(&table, "a", SegmentMappingsProto::SUFFIX, {{kSignAa, 1.0f}})
      ->set_source_segment_prob(0.25f);
  // Longer: the list grows.
  AddEntry(&table, "a", SegmentMappingsProto::SUFFIX,
           {{kKa, 0.5f}, {kKha, 0.5f}, {kGa, 0.5f}});
  // Empty: the segment stays known with no targets.
  AddEntry(&table, "t", SegmentMappingsProto::PREFIX, {{kKa, 1.0f}});
  // No probability is set on the repeat, and the empty list must remove the earlier target while
  // the key remains.
  AddEntry(&table, "t", SegmentMappingsProto::PREFIX, {});

  SegmentMappingsReader reader;
  // Goes through serialized bytes rather than the message itself, so the parser's handling of
  // repeated entries is covered as well.
  ASSERT_TRUE(reader.LoadFromMMap(new GuardedMMap(table.SerializeAsString())));
  const SegmentMappings* k = Find(reader, SegmentMappingsProto::SIMPLE, "k");
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(TargetsOf(*k), (Targets{{kGa, 0.125f}}));
  EXPECT_EQ(k->source_segment_prob, 0.5f);
  const SegmentMappings* a = Find(reader, SegmentMappingsProto::SUFFIX, "a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(TargetsOf(*a), (Targets{{kKa, 0.5f}, {kKha, 0.5f}, {kGa, 0.5f}}));
  EXPECT_EQ(a->source_segment_prob, 0.25f);
  const SegmentMappings* t = Find(reader, SegmentMappingsProto::PREFIX, "t");
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->target_mappings.empty());
  // Six entries went in and three pairs of type and segment remain.
  EXPECT_EQ(TotalEntries(reader), 3u);
}

TEST(SegmentMappingsReaderTest, EntriesOfTheSizeTypeAreSkipped) {
  SegmentMappingsTableProto table;
  AddEntry(&table, "k", SegmentMappingsProto::SEGMENT_TYPE_SIZE,
           {{kKa, 1.0f}});
  AddEntry(&table, "g", SegmentMappingsProto::SIMPLE, {{kGa, 1.0f}});
  SegmentMappingsReader reader;
  // An entry of a type without a table does not fail the load; it is dropped and the next one is
  // still read.
  ASSERT_TRUE(reader.LoadFromMMap(new GuardedMMap(table.SerializeAsString())));
  EXPECT_EQ(TotalEntries(reader), 1u);
  EXPECT_NE(Find(reader, SegmentMappingsProto::SIMPLE, "g"), nullptr);
}

TEST(SegmentMappingsReaderTest, LoadFromProtoReplacesTables) {
  SegmentMappingsTableProto first;
  AddEntry(&first, "k", SegmentMappingsProto::SIMPLE, {{kKa, 1.0f}});
  SegmentMappingsTableProto second;
  AddEntry(&second, "g", SegmentMappingsProto::PREFIX, {{kGa, 1.0f}});
  SegmentMappingsReader reader;
  reader.LoadFromSegmentMappingsTableProto(first);
  // The second message fills a different table from the first, so a leftover "k" would show as a
  // total of 2.
  reader.LoadFromSegmentMappingsTableProto(second);
  EXPECT_EQ(TotalEntries(reader), 1u);
  EXPECT_NE(Find(reader, SegmentMappingsProto::PREFIX, "g"), nullptr);
  reader.Reset();
  EXPECT_EQ(TotalEntries(reader), 0u);
  // Reset() empties the tables but leaves the vector at its full size, so indexing by type still
  // works.
  ASSERT_EQ(reader.mapping_tables().size(), 3u);
}

TEST(SegmentMappingsReaderTest, OwnsTheMappingWhateverTheResult) {
  // Declared outside the inner block because the reader's destructor still writes to it when that
  // block ends.
  int deletions = 0;
  {
    SegmentMappingsReader reader;
    EXPECT_FALSE(reader.LoadFromMMap(nullptr));
    // The lone byte 0xFF is an unfinished varint, so parsing fails, yet the reader keeps the
    // mapping: the count stays 0 until the next load replaces it.
    EXPECT_FALSE(reader.LoadFromMMap(new HeapMMap("\xFF", &deletions)));
    EXPECT_EQ(deletions, 0);
    // A new load deletes the mapping held before; a failed load leaves the
    // tables empty even after a good one.
    ASSERT_TRUE(
        reader.LoadFromMMap(new HeapMMap(TableFileBytes(), &deletions)));
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(TotalEntries(reader), 6u);
    // A tag with no length after it. The count goes from 1 to 2 because the good mapping is
    // deleted before the bad one is parsed.
    EXPECT_FALSE(reader.LoadFromMMap(new HeapMMap("\x0A", &deletions)));
    EXPECT_EQ(deletions, 2);
    EXPECT_EQ(TotalEntries(reader), 0u);
    // Reset keeps the mapping.
    reader.Reset();
    EXPECT_EQ(deletions, 2);
  }
  // The third deletion is that of the failed "\x0A" mapping, made by the destructor.
  EXPECT_EQ(deletions, 3);
}

TEST(SegmentMappingsReaderTest, ReloadingTheHeldMappingKeepsIt) {
  int deletions = 0;
  SegmentMappingsReader reader;
  const MMap* mmap = new HeapMMap(TableFileBytes(), &deletions);
  ASSERT_TRUE(reader.LoadFromMMap(mmap));
  ASSERT_TRUE(reader.LoadFromMMap(mmap));
  // A delete on the second load would have raised the count to 1 and left the reader parsing freed
  // memory.
  EXPECT_EQ(deletions, 0);
  ExpectTestTable(reader);
}

// ---------------------------------------------------------------------------
// Damaged regions

TEST(SegmentMappingsReaderCorruptionTest, RejectsMalformedMessages) {
  // In these bytes 0x0A opens field 1 with a length and 0x18 opens field 3 as a varint. Each
  // string is given its length explicitly because some contain zero bytes, at which a plain
  // literal would be cut. In "missing probability" the outer length 0x0A is 10: 3 bytes of source,
  // 5 of target mapping and 2 of type.
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      // An entry without segment_type (field 3 is required).
      {"missing type", std::string("\x0A\x03\x0A\x01k", 5)},
      // An entry without source_segment.
      {"missing source", std::string("\x0A\x02\x18\x00", 4)},
      // A target mapping without probability.
      {"missing probability",
       std::string("\x0A\x0A\x0A\x01k\x12\x03\x0A\x01x\x18\x00", 12)},
      // A segment type outside the enum leaves the required field unset.
      {"type outside enum", std::string("\x0A\x05\x0A\x01k\x18\x07", 7)},
      {"length past end", std::string("\x0A\x7F\x0A\x01k", 5)},
      {"zero tag", std::string("\x00", 1)},
      {"truncated varint", std::string("\x0A\x80", 2)},
      {"stray end group", std::string("\x0C", 1)},
  };
  for (const Case& c : cases) {
    SegmentMappingsReader reader;
    EXPECT_FALSE(reader.LoadFromMMap(new GuardedMMap(c.bytes))) << c.name;
    EXPECT_EQ(TotalEntries(reader), 0u) << c.name;
  }
}

TEST(SegmentMappingsReaderCorruptionTest, EveryPrefixLoadsOrFailsCleanly) {
  const std::string& bytes = TableFileBytes();
  ASSERT_FALSE(bytes.empty());
  // Length 0 loads as empty tables, and a cut between two entries leaves a valid shorter message,
  // so success is allowed for the shorter prefixes.
  for (size_t n = 0; n < bytes.size(); ++n) {
    SegmentMappingsReader reader;
    const bool ok = reader.LoadFromMMap(new GuardedMMap(bytes.substr(0, n)));
    if (!ok) {
      EXPECT_EQ(TotalEntries(reader), 0u) << n;
    }
    // Cut inside the last entry: the whole table fails.
    if (n + 5 > bytes.size()) {
      // The condition holds for the four longest prefixes: with 100 bytes, for n from 96 to 99.
      EXPECT_FALSE(ok) << n;
    }
  }
}

TEST(SegmentMappingsReaderCorruptionTest, EveryByteValueAtEveryOffset) {
  const std::string& bytes = TableFileBytes();
  ASSERT_FALSE(bytes.empty());
#if defined(__SANITIZE_ADDRESS__)
  // Steps through 0, 7, 14 and so on up to 252, which is 37 values per offset instead of 256.
  const int kStep = 7;
#else
  const int kStep = 1;
#endif
  for (size_t offset = 0; offset < bytes.size(); ++offset) {
    for (int value = 0; value < 256; value += kStep) {
      std::string damaged = bytes;
      damaged[offset] = static_cast<char>(value);
      SegmentMappingsReader reader;
      // Many changed bytes still give a valid message, for instance another letter in a segment,
      // so a successful load is accepted without looking at its contents.
      if (!reader.LoadFromMMap(new GuardedMMap(damaged))) {
        // ASSERT ends the test at the first bad case; the offset and value name the byte to
        // reproduce it with.
        ASSERT_EQ(TotalEntries(reader), 0u) << offset << " " << value;
      }
    }
  }
}

}  // namespace
}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
