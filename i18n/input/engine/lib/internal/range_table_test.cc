// Tests of the range table: the slot encoding, allocation, growth and
// shrinking of ranges against a reference model, and loads of damaged
// sections placed right before an inaccessible page.

#include "i18n/input/engine/lib/internal/range_table.h"

#include <stdint.h>
#include <string.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "i18n/input/engine/lib/internal/memory_chunk.h"
#include "i18n/input/engine/lib/internal/section_format.h"
#include "testing/guarded_mmap.h"
#include "testing/resign.h"
#include "testing/string_persister.h"
#include "testing/text_bytes.h"

namespace i18n_input {
namespace engine {
namespace {

using testing_support::GuardedMMap;
using testing_support::ResignRangeTableSection;
using testing_support::StringPersister;
using testing_support::HexBytes;
using Range = RangeTable::Range;

std::string Serialize(const RangeTable& table) {
  StringPersister persister;
  EXPECT_TRUE(table.Persist(&persister));
  return persister.bytes;
}

uint32_t SlotAt(const RangeTable& table, uint32_t index) {
  return LoadLittleEndian32(table.GetConstElements() + 4 * index);
}

std::vector<int> Values(const RangeTable& table, const Range& range) {
  std::vector<int> values;
  table.GetValuesInRange(range, &values);
  return values;
}

TEST(RangeTableTest, FreshTableSerialisesAsSentinelOnly) {
  RangeTable table;
  ASSERT_TRUE(table.Initialize());
  const std::string image = Serialize(table);
  ASSERT_EQ(32u, image.size());
  EXPECT_EQ(std::string("P-TABLE\0", 8), image.substr(0, 8));
  EXPECT_EQ("00 00 00 00 02 00 00 00 02 00 00 00 00 00 00 00",
            HexBytes(image.substr(16)));
  EXPECT_EQ(32u, table.GetSerializedSizeInBytes());
  EXPECT_TRUE(table.IsValid());

  RangeTable loaded;
  EXPECT_EQ(32u, loaded.Load(MemoryChunk(new GuardedMMap(image))));
  EXPECT_TRUE(loaded.IsValid());
  EXPECT_EQ(table.GetChecksum(), loaded.GetChecksum());
}

TEST(RangeTableTest, FirstInsertGrowsToFourSlots) {
  RangeTable table;
  ASSERT_TRUE(table.Initialize());
  Range r = {-1, -1};
  ASSERT_TRUE(table.Insert(7, &r));
  EXPECT_EQ(2, r.start);
  EXPECT_EQ(1, r.length);
  int capacity = 0, used = 0;
  table.GetMemoryConsumption(&capacity, &used);
  EXPECT_EQ(24, capacity);
  EXPECT_EQ(16, used);
  EXPECT_EQ(0x80000007u, SlotAt(table, 2));
  EXPECT_EQ(14u, SlotAt(table, 0));
  EXPECT_EQ(3u, SlotAt(table, 1));
  EXPECT_EQ(1u, SlotAt(table, 3));
  EXPECT_TRUE(table.IsValid());
  EXPECT_EQ(7, table.GetValue(2));
  EXPECT_EQ(-1, table.GetValue(0));
  EXPECT_EQ(-1, table.GetValue(1));
  EXPECT_EQ(-1, table.GetValue(3));  // free
  EXPECT_EQ(-1, table.GetValue(4));  // N
  EXPECT_FALSE(table.SetValue(1, 3));
  EXPECT_FALSE(table.SetValue(4, 3));
  EXPECT_TRUE(table.IsFree(3));
  EXPECT_FALSE(table.IsFree(4));
  EXPECT_EQ(2, table.NextValuePosition(0));
  EXPECT_EQ(-1, table.NextValuePosition(2));
  int value = 0;
  EXPECT_TRUE(table.GetElementAt(2, &value));
  EXPECT_EQ(7, value);
  EXPECT_FALSE(table.GetElementAt(3, &value));
  EXPECT_TRUE(table.CheckFreeRange(Range{3, 1}));
  EXPECT_FALSE(table.CheckFreeRange(Range{2, 1}));
}

TEST(RangeTableTest, FreeMergesBothNeighbours) {
  RangeTable table;
  ASSERT_TRUE(table.Initialize());
  Range a, b, c, d;
  ASSERT_TRUE(table.AllocateRange(3, &a));
  ASSERT_TRUE(table.AllocateRange(3, &b));
  ASSERT_TRUE(table.AllocateRange(3, &c));
  ASSERT_TRUE(table.AllocateRange(3, &d));
  ASSERT_TRUE(table.Remove(a));
  ASSERT_TRUE(table.Remove(c));
  ASSERT_TRUE(table.IsValid());
  Range middle = b;
  ASSERT_TRUE(table.Free(&middle));
  EXPECT_EQ(a.start, middle.start);
  EXPECT_EQ(9, middle.length);
  EXPECT_TRUE(table.IsValid());
  EXPECT_TRUE(table.CheckFreeRange(middle));
  std::vector<Range> runs;
  table.GetFreeRanges(&runs);
  ASSERT_GE(runs.size(), 2u);
  EXPECT_EQ(0, runs[0].start);
  EXPECT_EQ(a.start, runs[1].start);
  EXPECT_EQ(9, runs[1].length);
  // Freeing twice is refused.
  Range again = b;
  EXPECT_FALSE(table.Free(&again));
}

TEST(RangeTableTest, GrowingKeepsOrMovesTheStart) {
  RangeTable table;
  ASSERT_TRUE(table.Initialize());
  Range r;
  ASSERT_TRUE(table.Insert(1, &r));  // {2,1}, free slot 3 after it
  ASSERT_TRUE(table.Insert(2, 1, &r));
  EXPECT_EQ(2, r.start);
  EXPECT_EQ(std::vector<int>({1, 2}), Values(table, r));

  // A free run before the range: growing moves the start left.
  Range first, second;
  ASSERT_TRUE(table.AllocateRange(2, &first));
  ASSERT_TRUE(table.Insert(9, &second));
  ASSERT_TRUE(table.Remove(first));
  ASSERT_TRUE(table.Insert(8, 0, &second));
  EXPECT_EQ(first.start, second.start);
  EXPECT_EQ(std::vector<int>({8, 9}), Values(table, second));
  EXPECT_TRUE(table.IsValid());
}

// A range at the end of the table that cannot grow in place grows by the
// allocation rule: the freed range joins the new slots, so the capacity is
// only enlarged when the slots beyond the count do not fit.
TEST(RangeTableTest, GrowingAtTheEndKeepsTheCapacityRule) {
  RangeTable table;
  ASSERT_TRUE(table.Initialize());
  Range r;
  ASSERT_TRUE(table.Insert(7, &r));     // N 4, capacity 6 slots
  ASSERT_TRUE(table.Insert(8, 1, &r));  // in place over free slot 3
  int capacity = 0;
  int used = 0;
  table.GetMemoryConsumption(&capacity, &used);
  EXPECT_EQ(24, capacity);
  EXPECT_EQ(16, used);
  // No free neighbour: freed, the range is the last run, and two new slots
  // (within the capacity) make room for three values.
  ASSERT_TRUE(table.Insert(9, 2, &r));
  EXPECT_EQ(2, r.start);
  EXPECT_EQ(3, r.length);
  EXPECT_EQ(std::vector<int>({7, 8, 9}), Values(table, r));
  table.GetMemoryConsumption(&capacity, &used);
  EXPECT_EQ(24, capacity);
  EXPECT_EQ(24, used);
  EXPECT_EQ(32u, table.GetMemoryConsumptionInBytes());
  EXPECT_TRUE(table.IsValid());
  // Slot 5 is left over as a free run of one; a fourth value takes it.
  ASSERT_TRUE(table.Insert(10, 3, &r));
  EXPECT_EQ(2, r.start);
  table.GetMemoryConsumption(&capacity, &used);
  EXPECT_EQ(24, capacity);
  EXPECT_EQ(24, used);
  // Now the table is full: N 6 + 5 - 0 > 6, so it grows to
  // max(6 + 15, 7) = 21, made even.
  ASSERT_TRUE(table.Insert(11, 4, &r));
  EXPECT_EQ(std::vector<int>({7, 8, 9, 10, 11}), Values(table, r));
  table.GetMemoryConsumption(&capacity, &used);
  EXPECT_EQ(22 * 4, capacity);
  EXPECT_TRUE(table.IsValid());
}

TEST(RangeTableTest, RemoveShrinksAndFrees) {
  RangeTable table;
  ASSERT_TRUE(table.Initialize());
  Range r;
  ASSERT_TRUE(table.Insert(5, &r));
  Range one = r;
  ASSERT_TRUE(table.Remove(0u, &one));
  EXPECT_EQ(0, one.length);
  EXPECT_TRUE(table.IsFree(2));
  EXPECT_TRUE(table.IsValid());

  ASSERT_TRUE(table.Insert(1, &r));
  ASSERT_TRUE(table.Insert(2, 1, &r));
  ASSERT_TRUE(table.Insert(3, 2, &r));
  ASSERT_TRUE(table.Remove(1u, &r));
  EXPECT_EQ(std::vector<int>({1, 3}), Values(table, r));
  EXPECT_FALSE(table.Remove(2u, &r));
  EXPECT_TRUE(table.IsValid());
}

class LessThan : public RangeTable::RangeTableComparator {
 public:
  bool Compare(int a, int b) override { return a < b; }
};

TEST(RangeTableTest, SortRangeKeepsSlotsUsed) {
  RangeTable table;
  ASSERT_TRUE(table.Initialize());
  Range r;
  ASSERT_TRUE(table.Insert(5, &r));
  ASSERT_TRUE(table.Insert(3, 1, &r));
  ASSERT_TRUE(table.Insert(9, 2, &r));
  LessThan less;
  ASSERT_TRUE(table.SortRange(r, &less));
  EXPECT_EQ(std::vector<int>({3, 5, 9}), Values(table, r));
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(table.IsFree(r.start + i));
  EXPECT_FALSE(table.SortRange(r, nullptr));
  EXPECT_FALSE(table.SortRange(Range{0, 2}, &less));
}

TEST(RangeTableTest, BadArgumentsAreRefused) {
  RangeTable table;
  Range r = {2, 1};
  EXPECT_FALSE(table.Insert(1, &r));  // not initialised
  EXPECT_FALSE(table.AllocateRange(1, &r));
  EXPECT_FALSE(table.IsValid());
  EXPECT_EQ(0u, table.GetChecksum());
  ASSERT_TRUE(table.Initialize());
  EXPECT_FALSE(table.AllocateRange(0, &r));
  Range bad[] = {{-1, 1}, {2, 0}, {2, 5}, {1, 1}, {0, 2}};
  for (Range b : bad) {
    EXPECT_FALSE(table.Insert(1, 0, &b)) << b.start << "," << b.length;
    EXPECT_FALSE(table.Remove(0u, &b)) << b.start << "," << b.length;
    EXPECT_FALSE(table.Free(&b)) << b.start << "," << b.length;
  }
  ASSERT_TRUE(table.Insert(4, &r));
  Range copy = r;
  EXPECT_FALSE(table.Insert(1, 2, &copy));
  EXPECT_FALSE(table.Insert(1, -1, &copy));
  EXPECT_TRUE(table.IsValid());
}

// Random allocation, growth, shrinking and freeing against a model of the
// ranges' values; the list is checked after every step and the table is
// reloaded from its image at the end.
TEST(RangeTableTest, RandomOperationsMatchModel) {
  std::mt19937 rng(1234);
#if defined(__SANITIZE_ADDRESS__)
  const int kSteps = 1500;
#else
  const int kSteps = 6000;
#endif
  RangeTable table;
  ASSERT_TRUE(table.Initialize());
  std::map<int, std::pair<Range, std::vector<int>>> model;
  int next_id = 0;
  for (int step = 0; step < kSteps; ++step) {
    const int op = static_cast<int>(rng() % 10);
    if (model.empty() || op < 2) {
      Range r = {0, 0};
      const int value = static_cast<int>(rng() & 0x7FFFFFFF);
      // Where an insert lands is known before it is made.
      const int64_t start = table.StartAfterInsert(r);
      ASSERT_TRUE(table.Insert(value, &r));
      ASSERT_EQ(start, r.start) << "step " << step;
      model[next_id++] = {r, {value}};
    } else {
      auto it = model.begin();
      std::advance(it, rng() % model.size());
      Range& r = it->second.first;
      std::vector<int>& values = it->second.second;
      if (op < 7) {
        const int position = static_cast<int>(rng() % (values.size() + 1));
        const int value = static_cast<int>(rng() % 1000);
        const int64_t start = table.StartAfterInsert(r);
        ASSERT_TRUE(table.Insert(value, position, &r));
        ASSERT_EQ(start, r.start) << "step " << step;
        values.insert(values.begin() + position, value);
      } else if (op < 9) {
        const unsigned position = rng() % values.size();
        ASSERT_TRUE(table.Remove(position, &r));
        values.erase(values.begin() + position);
        if (values.empty()) {
          EXPECT_EQ(0, r.length);
          model.erase(it);
        }
      } else {
        ASSERT_TRUE(table.Remove(r));
        model.erase(it);
      }
    }
    ASSERT_TRUE(table.IsValid()) << "step " << step;
    if (step % 50 == 0) {
      for (const auto& entry : model) {
        ASSERT_EQ(entry.second.second, Values(table, entry.second.first));
      }
    }
  }
  for (const auto& entry : model) {
    ASSERT_EQ(entry.second.second, Values(table, entry.second.first));
  }
  MemoryChunk image;
  const uint32_t size = table.Write(&image);
  ASSERT_EQ(table.GetSerializedSizeInBytes(), size);
  RangeTable loaded;
  ASSERT_EQ(size, loaded.Load(image));
  ASSERT_TRUE(loaded.IsValid());
  for (const auto& entry : model) {
    ASSERT_EQ(entry.second.second, Values(loaded, entry.second.first));
  }
}

// Damaged images: the load fails and leaves the old table in place, or (with
// the checksum re-signed) loads and is then found invalid; no read strays
// past the image.
TEST(RangeTableTest, DamagedImagesFailCleanly) {
  RangeTable good;
  ASSERT_TRUE(good.Initialize());
  Range r;
  ASSERT_TRUE(good.AllocateRange(3, &r));
  ASSERT_TRUE(good.Insert(5, &r));
  Range a;
  ASSERT_TRUE(good.AllocateRange(4, &a));
  ASSERT_TRUE(good.Remove(a));
  const std::string image = Serialize(good);

  for (size_t cut = 0; cut < image.size(); ++cut) {
    RangeTable table;
    ASSERT_TRUE(table.Initialize());
    EXPECT_EQ(0u, table.Load(MemoryChunk(
                      new GuardedMMap(image.substr(0, cut)))))
        << cut;
    EXPECT_EQ(32u, Serialize(table).size());
  }
  for (size_t offset = 0; offset < image.size(); ++offset) {
    for (int bit = 0; bit < 8; ++bit) {
      std::string damaged = image;
      damaged[offset] ^= static_cast<char>(1 << bit);
      RangeTable table;
      ASSERT_TRUE(table.Initialize());
      EXPECT_EQ(0u, table.Load(MemoryChunk(new GuardedMMap(damaged))))
          << offset;
      EXPECT_TRUE(table.IsValid());
      if (offset < 16) continue;
      ResignRangeTableSection(&damaged);
      RangeTable resigned;
      const uint32_t loaded =
          resigned.Load(MemoryChunk(new GuardedMMap(damaged)));
      if (loaded == 0) continue;
      // Whatever was loaded, every operation stays inside the slots.
      resigned.IsValid();
      std::vector<Range> runs;
      resigned.GetFreeRanges(&runs);
      Range probe;
      resigned.AllocateRange(2, &probe);
      resigned.Insert(1, &probe);
      Range any = {2, 1};
      resigned.Insert(3, 0, &any);
      any = {2, 2};
      resigned.Remove(0u, &any);
      resigned.IsValid();
    }
  }
  // Slot counts outside 2 to 2^29 never load.
  for (uint32_t n : {0u, 1u, (1u << 29) + 2, 0x40000000u, 0xFFFFFFFFu}) {
    std::string bad = image;
    StoreLittleEndian32(&bad[20], n);
    ResignRangeTableSection(&bad);
    RangeTable table;
    EXPECT_EQ(0u, table.Load(MemoryChunk(new GuardedMMap(bad)))) << n;
  }
}

TEST(RangeTableTest, WritePathsAgree) {
  RangeTable table;
  ASSERT_TRUE(table.Initialize());
  Range r;
  ASSERT_TRUE(table.Insert(42, &r));
  const std::string image = Serialize(table);
  std::string buffer(image.size(), '\x55');
  EXPECT_EQ(image.size(), table.Write(&buffer[0]));
  EXPECT_EQ(image, buffer);
  MemoryChunk chunk;
  ASSERT_TRUE(chunk.Resize(3));
  memcpy(chunk.GetBasePointer(), "abc", 3);
  EXPECT_EQ(image.size(), table.Append(&chunk));
  EXPECT_EQ("abc" + image,
            std::string(chunk.GetConstBasePointer(), chunk.GetSize()));
  RangeTable empty;
  StringPersister persister;
  EXPECT_FALSE(empty.Persist(&persister));
  EXPECT_EQ(0u, empty.Write(&buffer[0]));
  EXPECT_EQ(0u, empty.Append(&chunk));

  // A loaded table copies its slots on the first change: the image stays.
  std::string copy = image;
  MemoryChunk source(new GuardedMMap(copy, MMapBase::kReadOnly));
  RangeTable loaded;
  ASSERT_EQ(image.size(), loaded.Load(source));
  ASSERT_TRUE(loaded.Insert(7, &r));
  EXPECT_EQ(image, std::string(source.GetConstBasePointer(), source.GetSize()));
  EXPECT_TRUE(loaded.IsValid());
}

}  // namespace
}  // namespace engine
}  // namespace i18n_input
