// Tests of UserDictionary: real files through the mapping factory, changes
// and searches, persistence across reloads, and loads of damaged files.

#include "i18n/input/engine/t13n/internal/models/user_dictionary.h"

#include <stdint.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "gtest/gtest.h"
#include "i18n/input/engine/lib/internal/mmap.h"
#include "i18n/input/engine/lib/internal/section_format.h"
#include "i18n/input/engine/lib/internal/storage_persister.h"
#include "testing/child_process.h"
#include "testing/file_bytes.h"
#include "testing/guarded_mmap.h"
#include "testing/string_persister.h"

namespace i18n_input {
namespace engine {
namespace t13n {
namespace {

using testing_support::GuardedMMap;
using testing_support::ReadFileBytes;
using testing_support::ScratchDir;
using testing_support::StringPersister;
using testing_support::WriteFileBytes;

const char kNamaste[] =
    "\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5"
    "\x87";  // नमस्ते
const uint32_t kFileSize = 1048576;

// (source, target, count, is_modified) of each entry, in result order.
typedef std::tuple<std::string, std::string, int, bool> Row;

std::vector<Row> Rows(const std::vector<UserDictionaryEntryProto>& entries) {
  std::vector<Row> rows;
  for (const UserDictionaryEntryProto& e : entries) {
    EXPECT_TRUE(e.has_source() && e.has_target() && e.has_count() &&
                e.has_is_modified());
    rows.emplace_back(e.source(), e.target(), e.count(), e.is_modified());
  }
  return rows;
}

std::vector<Row> SearchRows(const UserDictionary& d, const std::string& s) {
  std::vector<UserDictionaryEntryProto> entries;
  d.Search(s, &entries);
  return Rows(entries);
}

std::vector<Row> PrefixRows(const UserDictionary& d, const std::string& s) {
  std::vector<UserDictionaryEntryProto> entries;
  d.PrefixSearch(s, &entries);
  return Rows(entries);
}

std::vector<Row> DumpRows(const UserDictionary& d) {
  std::vector<UserDictionaryEntryProto> entries;
  d.Dump(&entries);
  return Rows(entries);
}

// Writes into a fixed-size region from its start; an Append that does not
// fit takes nothing.
class RegionPersister : public StoragePersisterInterface {
 public:
  RegionPersister(char* base, uint32_t size) : base_(base), size_(size) {}
  bool Append(const void* data, unsigned length) override {
    if (length > size_ - used_) return false;
    if (length > 0) memcpy(base_ + used_, data, length);
    used_ += length;
    return true;
  }
  bool Flush() override { return true; }
  bool Close() override { return true; }
  uint32_t used() const { return used_; }

 private:
  char* base_;
  uint32_t size_;
  uint32_t used_ = 0;
};

// A repeatable callback that records the entries it is run with.
class Collector : public Callback1<const UserDictionaryEntryProto&> {
 public:
  explicit Collector(bool repeatable) : repeatable_(repeatable) {}
  bool IsRepeatable() const override { return repeatable_; }
  void Run(const UserDictionaryEntryProto& entry) override {
    entries.push_back(entry);
  }
  std::vector<UserDictionaryEntryProto> entries;

 private:
  bool repeatable_;
};

class UserDictionaryFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    path_ = dir_.File("user_dictionary");
  }

  // Maps the path as the model registry does.
  MMap* MapAsRegistry(FileMMapFactory::Status* status) {
    return FileMMapFactory::Create(path_, MMap::kReadWrite, true, kFileSize,
                                   status);
  }

  bool PersistToPath(const UserDictionary& d) {
    FileStoragePersister persister;
    if (!persister.Initialize(path_)) return false;
    const bool ok = d.Persist(&persister);
    return persister.Close() && ok;
  }

  ScratchDir dir_;
  std::string path_;
};

// Three sources sharing a prefix, and one elsewhere.
void Fill(UserDictionary* d) {
  ASSERT_TRUE(d->Insert("namaste", "x", 3));
  ASSERT_TRUE(d->Insert("namaste", "y", 5));
  ASSERT_TRUE(d->Insert("nam", kNamaste, 1));
  ASSERT_TRUE(d->Insert("namaz", "z", 7));
  ASSERT_TRUE(d->Insert("ram", "r", 2));
}

TEST_F(UserDictionaryFileTest, MissingFileIsCreatedAndLoadsEmpty) {
  FileMMapFactory::Status status = FileMMapFactory::kUnknownStatus;
  MMap* mmap = MapAsRegistry(&status);
  ASSERT_NE(nullptr, mmap);
  EXPECT_EQ(FileMMapFactory::kCreated, status);
  struct stat st;
  ASSERT_EQ(0, stat(path_.c_str(), &st));
  EXPECT_EQ(0600u, st.st_mode & 0777);
  EXPECT_EQ(kFileSize, st.st_size);

  UserDictionary d;
  const unsigned long long before = time(nullptr);  // NOLINT
  EXPECT_TRUE(d.LoadFromMMap(mmap));
  EXPECT_GE(d.GetTimestamp(), before);
  EXPECT_LE(d.GetTimestamp(), static_cast<unsigned long long>(  // NOLINT
                                  time(nullptr)));
  EXPECT_EQ(0, d.NumEntries());
  std::vector<UserDictionaryEntryProto> entries;
  EXPECT_FALSE(d.Search("namaste", &entries));
  EXPECT_FALSE(d.Dump(&entries));

  // The dictionary is usable; its changes never reach the mapped file.
  Fill(&d);
  EXPECT_EQ(5, d.NumEntries());
  EXPECT_EQ(std::string(kFileSize, '\0'), ReadFileBytes(path_));
}

TEST_F(UserDictionaryFileTest, PersistAndReload) {
  UserDictionary d;
  ASSERT_TRUE(d.Initialize());
  Fill(&d);
  d.SetTimestamp(1234567890123ull);
  ASSERT_TRUE(PersistToPath(d));
  const std::string bytes = ReadFileBytes(path_);
  ASSERT_GT(bytes.size(), 16u);
  EXPECT_EQ(1u, LoadLittleEndian32(&bytes[0]));
  EXPECT_EQ(1234567890123ull, LoadLittleEndian64(&bytes[4]));
  EXPECT_EQ(1u, LoadLittleEndian32(&bytes[12]));
  EXPECT_EQ(0, memcmp(&bytes[16], "DICTION", 8));

  FileMMapFactory::Status status = FileMMapFactory::kUnknownStatus;
  UserDictionary reloaded;
  EXPECT_TRUE(reloaded.LoadFromMMap(MapAsRegistry(&status)));
  EXPECT_EQ(FileMMapFactory::kOpened, status);
  EXPECT_EQ(1234567890123ull, reloaded.GetTimestamp());
  EXPECT_EQ(DumpRows(d), DumpRows(reloaded));
  EXPECT_EQ(5, reloaded.NumEntries());

  // Changes after the reload stay in memory; the file keeps its bytes.
  EXPECT_TRUE(reloaded.Increment("namaste", "x", 10));
  EXPECT_TRUE(reloaded.Remove("ram"));
  EXPECT_TRUE(reloaded.Insert("new", "n", 1));
  EXPECT_EQ(bytes, ReadFileBytes(path_));
  EXPECT_EQ((std::vector<Row>{Row("namaste", "x", 13, true),
                              Row("namaste", "y", 5, true)}),
            SearchRows(reloaded, "namaste"));

  // A second round trip keeps the changed contents.
  ASSERT_TRUE(PersistToPath(reloaded));
  UserDictionary again;
  EXPECT_TRUE(again.LoadFromMMap(MapAsRegistry(&status)));
  EXPECT_EQ(DumpRows(reloaded), DumpRows(again));
  EXPECT_TRUE(SearchRows(again, "ram").empty());
  EXPECT_EQ(reloaded.GetTimestamp(), again.GetTimestamp());
}

TEST_F(UserDictionaryFileTest, EmptyDictionaryFileSize) {
  UserDictionary d;
  ASSERT_TRUE(d.Initialize());
  d.SetTimestamp(42);
  ASSERT_TRUE(PersistToPath(d));
  EXPECT_EQ(2704u, ReadFileBytes(path_).size());
  UserDictionary reloaded;
  EXPECT_TRUE(reloaded.LoadFromMMap(MapAsRegistry(nullptr)));
  EXPECT_EQ(42u, reloaded.GetTimestamp());
  EXPECT_EQ(0, reloaded.NumEntries());
  EXPECT_TRUE(reloaded.Insert("a", "b", 1));
}

TEST(UserDictionaryTest, SearchOrderAndEntryFields) {
  UserDictionary d;
  ASSERT_TRUE(d.Initialize());
  Fill(&d);
  EXPECT_EQ((std::vector<Row>{Row("namaste", "y", 5, true),
                              Row("namaste", "x", 3, true)}),
            SearchRows(d, "namaste"));
  EXPECT_EQ((std::vector<Row>{Row("nam", kNamaste, 1, true),
                              Row("namaste", "y", 5, true),
                              Row("namaste", "x", 3, true),
                              Row("namaz", "z", 7, true)}),
            PrefixRows(d, "nam"));
  EXPECT_EQ((std::vector<Row>{Row("namaste", "y", 5, true),
                              Row("namaste", "x", 3, true)}),
            SearchRows(d, "nam*ste"));
  EXPECT_EQ((std::vector<Row>{Row("nam", kNamaste, 1, true),
                              Row("ram", "r", 2, true)}),
            SearchRows(d, "*am"));
  EXPECT_EQ(5u, DumpRows(d).size());

  struct Case {
    const char* query;
    bool prefix;
  } const kFindNothing[] = {
      {"Namaste", false}, {"NAM", true},  {"nam*", true}, {"*", true},
      {"namast", false},  {"namastee", false}, {"x", true}, {"", false},
      {"nam\xE0", false}, {"n*m*z*", false},
  };
  for (const Case& c : kFindNothing) {
    std::vector<UserDictionaryEntryProto> entries;
    const bool found = c.prefix ? d.PrefixSearch(c.query, &entries)
                                : d.Search(c.query, &entries);
    EXPECT_FALSE(found) << c.query;
    EXPECT_TRUE(entries.empty()) << c.query;
  }

  // Appending into a non-empty vector reports true even without a match.
  std::vector<UserDictionaryEntryProto> entries(1);
  EXPECT_TRUE(d.Search("Namaste", &entries));
  EXPECT_TRUE(d.PrefixSearch("nam*", &entries));
  EXPECT_EQ(1u, entries.size());
  EXPECT_TRUE(d.Search("ram", &entries));
  EXPECT_EQ(2u, entries.size());

  UserDictionaryEntryProto entry;
  EXPECT_TRUE(d.Search("namaste", "x", &entry));
  EXPECT_EQ(3, entry.count());
  EXPECT_TRUE(d.Search("namaste", "y", nullptr));
  EXPECT_FALSE(d.Search("namaste", "z", &entry));
}

TEST(UserDictionaryTest, Changes) {
  UserDictionary d;
  ASSERT_TRUE(d.Initialize());
  EXPECT_TRUE(d.Insert("abc", "t", 4));
  EXPECT_FALSE(d.Insert("abc", "t", 9));  // exists
  EXPECT_FALSE(d.Insert("abd", "t", 0));  // count 0
  EXPECT_TRUE(d.Increment("abd", "t", 2));  // new pair
  EXPECT_TRUE(d.Increment("abd", "t", 0));
  EXPECT_TRUE(d.Increase("abd", "t", 3));
  EXPECT_FALSE(d.Increase("abe", "t", 3));  // absent
  EXPECT_TRUE(d.Increase("abe", "t", 0));
  EXPECT_EQ((std::vector<Row>{Row("abd", "t", 5, true)}),
            SearchRows(d, "abd"));

  EXPECT_TRUE(d.Update("abc", "t", 4));  // same count
  EXPECT_TRUE(d.Update("abc", "t", 8));
  EXPECT_FALSE(d.Update("abc", "u", 8));  // absent
  EXPECT_EQ((std::vector<Row>{Row("abc", "t", 8, true)}),
            SearchRows(d, "abc"));
  EXPECT_TRUE(d.Update("abc", "t", 0));  // removes
  EXPECT_TRUE(SearchRows(d, "abc").empty());
  EXPECT_FALSE(d.Update("abc", "t", 0));

  EXPECT_TRUE(d.Insert("abd", "u", 1));
  EXPECT_TRUE(d.Remove("abd", "u"));
  EXPECT_FALSE(d.Remove("abd", "u"));
  EXPECT_TRUE(d.Remove("abd"));
  EXPECT_FALSE(d.Remove("abd"));
  EXPECT_TRUE(DumpRows(d).empty());

  // Bit 31 of a count: stored as -1, read as the largest count.
  EXPECT_TRUE(d.Insert("big", "b", 0x80000001u));
  EXPECT_EQ((std::vector<Row>{Row("big", "b", 0x7fffffff, true)}),
            SearchRows(d, "big"));
  EXPECT_EQ(-1, UserDictionary::ScoreOfCount(0x80000000u));
  EXPECT_EQ(static_cast<int32_t>(0x80000003u),
            UserDictionary::ScoreOfCount(3));

  EXPECT_TRUE(d.Clear());
  EXPECT_EQ(0, d.NumEntries());
}

TEST(UserDictionaryTest, InvalidPairsChangeNothing) {
  UserDictionary d;
  ASSERT_TRUE(d.Initialize());
  ASSERT_TRUE(d.Insert("ok", "t", 1));
  d.SetTimestamp(7);
  const std::string long_source(65, 'a');
  const std::string long_target(16383, 'x');
  struct Case {
    std::string source;
    std::string target;
  } const kCases[] = {
      {"Upper", "t"},     {"", "t"},          {"ok", ""},
      {long_source, "t"}, {"a*b", "t"},       {"a b", "t"},
      {"ok", long_target}, {std::string("a\0b", 3), "t"},
  };
  for (const Case& c : kCases) {
    EXPECT_FALSE(d.Insert(c.source, c.target, 1)) << c.source;
    EXPECT_FALSE(d.Increment(c.source, c.target, 1)) << c.source;
    EXPECT_FALSE(d.Increase(c.source, c.target, 1)) << c.source;
    EXPECT_FALSE(d.Update(c.source, c.target, 1)) << c.source;
    EXPECT_FALSE(d.Remove(c.source, c.target)) << c.source;
  }
  EXPECT_EQ(7u, d.GetTimestamp());
  EXPECT_EQ((std::vector<Row>{Row("ok", "t", 1, true)}), DumpRows(d));
  // The longest pair the phrase table stores: a payload of 64 + 16,306 + 8
  // = 16,378 bytes.
  EXPECT_TRUE(d.Insert(std::string(64, 'a'), std::string(16306, 'x'), 1));
  EXPECT_FALSE(d.Insert(std::string(64, 'b'), std::string(16307, 'x'), 1));
}

// A source holding the wildcard is no stored source, even where it matches
// one as a search pattern: no change finds it, none reports success.
TEST(UserDictionaryTest, WildcardSourcesChangeNothing) {
  UserDictionary d;
  ASSERT_TRUE(d.Initialize());
  ASSERT_TRUE(d.Insert("ok", "t", 1));
  ASSERT_TRUE(d.Insert("ok", "u", 2));
  d.SetTimestamp(7);
  const std::vector<Row> before = DumpRows(d);
  ASSERT_EQ(2u, SearchRows(d, "o*").size());  // a pattern for searches
  for (const char* source : {"o*", "*k", "**"}) {
    EXPECT_FALSE(d.Update(source, "t", 1)) << source;  // the count it has
    EXPECT_FALSE(d.Update(source, "t", 5)) << source;
    EXPECT_FALSE(d.Update(source, "t", 0)) << source;
    EXPECT_FALSE(d.Increase(source, "t", 1)) << source;
    EXPECT_FALSE(d.Increment(source, "t", 1)) << source;
    EXPECT_FALSE(d.Insert(source, "t", 1)) << source;
    EXPECT_FALSE(d.Insert(source, "new", 1)) << source;
    EXPECT_FALSE(d.Remove(source, "t")) << source;
    EXPECT_FALSE(d.Remove(source)) << source;
  }
  EXPECT_EQ(7u, d.GetTimestamp());
  EXPECT_EQ(before, DumpRows(d));
}

TEST(UserDictionaryTest, WithoutDictionaryEverythingFails) {
  UserDictionary d;
  std::vector<UserDictionaryEntryProto> entries;
  Collector collector(true);
  StringPersister persister;
  EXPECT_EQ(0, d.NumEntries());
  EXPECT_FALSE(d.Search("a", &entries));
  EXPECT_FALSE(d.Search("a", "b", nullptr));
  EXPECT_FALSE(d.PrefixSearch("a", &entries));
  EXPECT_FALSE(d.Insert("a", "b", 1));
  EXPECT_FALSE(d.Update("a", "b", 1));
  EXPECT_FALSE(d.Increase("a", "b", 0));
  EXPECT_FALSE(d.Increment("a", "b", 0));
  EXPECT_FALSE(d.Remove("a"));
  EXPECT_FALSE(d.Remove("a", "b"));
  EXPECT_FALSE(d.Dump(&entries));
  EXPECT_FALSE(d.Traverse(&collector));
  EXPECT_FALSE(d.Persist(&persister));
  EXPECT_TRUE(persister.bytes.empty());
  EXPECT_EQ(0u, d.GetTimestamp());
}

TEST(UserDictionaryTest, TimestampFollowsChanges) {
  UserDictionary d;
  ASSERT_TRUE(d.Initialize());
  const unsigned long long now = time(nullptr);  // NOLINT
  EXPECT_GE(d.GetTimestamp(), now);
  d.SetTimestamp(5);
  EXPECT_FALSE(d.Insert("a", "b", 0));
  EXPECT_FALSE(d.Update("a", "b", 0));  // absent
  EXPECT_EQ(5u, d.GetTimestamp());
  EXPECT_TRUE(d.Insert("a", "b", 1));
  EXPECT_GE(d.GetTimestamp(), now);
  d.SetTimestamp(5);
  EXPECT_TRUE(d.Update("a", "b", 1));  // no change
  EXPECT_TRUE(d.Increment("a", "b", 0));
  EXPECT_EQ(5u, d.GetTimestamp());
  EXPECT_TRUE(d.Increase("a", "b", 1));
  EXPECT_GE(d.GetTimestamp(), now);
}

TEST(UserDictionaryTest, Traverse) {
  UserDictionary d;
  ASSERT_TRUE(d.Initialize());
  Collector empty(true);
  EXPECT_TRUE(d.Traverse(&empty));
  EXPECT_TRUE(empty.entries.empty());
  Fill(&d);
  Collector collector(true);
  EXPECT_TRUE(d.Traverse(&collector));
  EXPECT_EQ(DumpRows(d), Rows(collector.entries));
  EXPECT_EQ(5u, collector.entries.size());
  EXPECT_FALSE(d.Traverse(nullptr));
}

// Many sources: results beyond the look-up window of the dictionary.
TEST(UserDictionaryTest, ManyEntries) {
  UserDictionary d;
  ASSERT_TRUE(d.Initialize());
  std::vector<Row> expected;
  for (int i = 0; i < 300; ++i) {
    char source[8];
    snprintf(source, sizeof(source), "k%03d", i);
    ASSERT_TRUE(d.Insert(source, "v", 1 + i % 7));
    expected.emplace_back(source, "v", 1 + i % 7, true);
  }
  EXPECT_EQ(expected, DumpRows(d));
  EXPECT_EQ(100u, PrefixRows(d, "k1").size());
  // k?5? over k000 to k299.
  EXPECT_EQ(30u, SearchRows(d, "k*5*").size());
}

// ---- Former faults ----

// A count that would pass 2^32 - 1 does not wrap round to a small count.
TEST(UserDictionaryTest, CountSumDoesNotWrap) {
  UserDictionary d;
  ASSERT_TRUE(d.Initialize());
  ASSERT_TRUE(d.Insert("a", "b", 0x7ffffff0u));
  EXPECT_TRUE(d.Increase("a", "b", 0xfffffff0u));
  EXPECT_EQ((std::vector<Row>{Row("a", "b", 0x7fffffff, true)}),
            SearchRows(d, "a"));
  EXPECT_TRUE(d.Increment("a", "b", 0xffffffffu));
  EXPECT_EQ((std::vector<Row>{Row("a", "b", 0x7fffffff, true)}),
            SearchRows(d, "a"));
}

// A one-shot callback deletes itself when run: Traverse refuses it rather
// than run freed memory for the second entry.
TEST(UserDictionaryTest, TraverseRefusesOneShotCallback) {
  UserDictionary d;
  ASSERT_TRUE(d.Initialize());
  Fill(&d);
  Collector once(false);
  EXPECT_FALSE(d.Traverse(&once));
  EXPECT_TRUE(once.entries.empty());
}

// The file reaches the sink whole or not at all: a region too small for it
// keeps its bytes.
TEST_F(UserDictionaryFileTest, WriteIntoFixedRegion) {
  UserDictionary d;
  ASSERT_TRUE(d.Initialize());
  Fill(&d);
  StringPersister whole;
  ASSERT_TRUE(d.Persist(&whole));
  EXPECT_EQ(1, whole.appends);

  // A big dictionary does not fit in the registry's 1 MiB region.
  UserDictionary big;
  ASSERT_TRUE(big.Initialize());
  const std::string target(4000, 't');
  for (int i = 0; i < 300; ++i) {
    ASSERT_TRUE(big.Insert("s" + std::to_string(i), target, 1));
  }

  std::unique_ptr<MMap> mmap(MapAsRegistry(nullptr));
  ASSERT_NE(nullptr, mmap);
  memset(mmap->GetBasePointer(), 0x5A, mmap->GetSize());
  RegionPersister too_small(mmap->GetBasePointer(), mmap->GetSize());
  EXPECT_FALSE(big.Persist(&too_small));
  EXPECT_EQ(0u, too_small.used());
  mmap.reset();
  EXPECT_EQ(std::string(kFileSize, 0x5A), ReadFileBytes(path_));

  mmap.reset(MapAsRegistry(nullptr));
  RegionPersister fits(mmap->GetBasePointer(), mmap->GetSize());
  EXPECT_TRUE(d.Persist(&fits));
  EXPECT_EQ(whole.bytes.size(), fits.used());
  mmap.reset();
  EXPECT_EQ(whole.bytes, ReadFileBytes(path_).substr(0, whole.bytes.size()));
}

// ---- Saving over the file the dictionary was loaded from ----

// What the test makes of the dictionary between loading and saving.
struct Change {
  const char* what;
  std::function<bool(UserDictionary*)> apply;
};

const Change kChanges[] = {
    {"no change", [](UserDictionary*) { return true; }},
    {"Increment of a stored pair",
     [](UserDictionary* d) { return d->Increment("namaste", "x", 4); }},
    {"Increment of a new pair",
     [](UserDictionary* d) { return d->Increment("namaskar", "n", 2); }},
    {"Remove of a source",
     [](UserDictionary* d) { return d->Remove("namaste"); }},
    {"Remove of a pair",
     [](UserDictionary* d) { return d->Remove("namaz", "z"); }},
    {"Insert", [](UserDictionary* d) { return d->Insert("ram", "s", 9); }},
};

class UserDictionarySaveTest : public UserDictionaryFileTest {
 protected:
  // Writes the file of Fill's five entries, stamped 1000.
  void WriteOldFile() {
    UserDictionary d;
    ASSERT_TRUE(d.Initialize());
    Fill(&d);
    d.SetTimestamp(1000);
    ASSERT_TRUE(PersistToPath(d));
    old_bytes_ = ReadFileBytes(path_);
    old_rows_ = DumpRows(d);
  }

  // The entries of a fresh load of the file on disk.
  std::vector<Row> RowsOnDisk() {
    UserDictionary d;
    EXPECT_TRUE(d.LoadFromMMap(MapAsRegistry(nullptr)));
    return DumpRows(d);
  }

  std::string old_bytes_;
  std::vector<Row> old_rows_;
};

// The file stays mapped while it is replaced: every section the change did
// not copy is still read from the mapping of the old file.
TEST_F(UserDictionarySaveTest, SaveOverTheLoadedFile) {
  for (MMap::AccessAttribute access : {MMap::kReadOnly, MMap::kReadWrite}) {
    for (const Change& change : kChanges) {
      SCOPED_TRACE(testing::Message() << change.what << ", access " << access);
      WriteOldFile();
      UserDictionary d;
      ASSERT_TRUE(d.LoadFromMMap(
          FileMMapFactory::Create(path_, access, false, 0, nullptr)));
      ASSERT_EQ(old_rows_, DumpRows(d));
      ASSERT_TRUE(change.apply(&d));
      const std::vector<Row> expected = DumpRows(d);
      ASSERT_TRUE(PersistToPath(d));
      EXPECT_EQ(expected, RowsOnDisk());
      EXPECT_EQ(expected, DumpRows(d));  // the live model reads on
      // A second save of the same model, and a change after it.
      ASSERT_TRUE(PersistToPath(d));
      EXPECT_EQ(expected, RowsOnDisk());
      ASSERT_TRUE(d.Insert("later", "l", 1));
      ASSERT_TRUE(PersistToPath(d));
      EXPECT_EQ(DumpRows(d), RowsOnDisk());
    }
  }
}

// A save that fails or dies at any step leaves on disk either every old
// entry or every new one.
TEST_F(UserDictionarySaveTest, ASaveStoppedAnywhereKeepsOldOrNew) {
  static int calls;
  static int stop_at;
  static bool die;
  FileStoragePersister::SetStepHookForTesting([](const char*) {
    if (calls++ != stop_at) return true;
    if (die) _exit(42);
    return false;
  });
  for (const bool dying : {false, true}) {
    // Six steps (create, write, flush, sync, close, rename); at 6 none
    // stops and the save completes.
    for (int at = 0; at <= 6; ++at) {
      SCOPED_TRACE(testing::Message() << (dying ? "dies" : "fails")
                                      << " at step " << at);
      stop_at = -1;
      WriteOldFile();
      UserDictionary d;
      ASSERT_TRUE(d.LoadFromMMap(MapAsRegistry(nullptr)));
      ASSERT_TRUE(d.Increment("namaste", "x", 1));
      ASSERT_TRUE(d.Insert("shanti", "s", 2));
      const std::vector<Row> new_rows = DumpRows(d);
      calls = 0;
      stop_at = at;
      die = dying;
      bool saved = false;
      if (dying) {
        saved = testing_support::RunInChild([&]() {
                  return PersistToPath(d) ? 0 : 1;
                }) == 0;
      } else {
        saved = PersistToPath(d);
      }
      EXPECT_EQ(at == 6, saved);
      EXPECT_EQ(at == 6 ? new_rows : old_rows_, RowsOnDisk());
      if (!saved) {
        EXPECT_TRUE(old_bytes_ == ReadFileBytes(path_));
      }
    }
  }
  FileStoragePersister::SetStepHookForTesting(nullptr);
}

// The system refuses the write part-way (a file-size limit, as a full disk
// would): the old file survives whole.
TEST_F(UserDictionarySaveTest, AFileSizeLimitKeepsTheOldFile) {
  WriteOldFile();
  UserDictionary d;
  ASSERT_TRUE(d.LoadFromMMap(MapAsRegistry(nullptr)));
  ASSERT_TRUE(d.Insert("shanti", "s", 2));
  StringPersister image;
  ASSERT_TRUE(d.Persist(&image));
  const rlim_t size = image.bytes.size();
  for (rlim_t limit : {rlim_t{0}, rlim_t{16}, rlim_t{1024}, size - 1, size}) {
    SCOPED_TRACE(limit);
    ASSERT_TRUE(WriteFileBytes(path_, old_bytes_));
    const int status = testing_support::RunInChild([&]() {
      if (!testing_support::LimitFileSizeInChild(limit)) return 2;
      return PersistToPath(d) ? 0 : 1;
    });
    EXPECT_EQ(limit < size ? 1 : 0, status);
    EXPECT_TRUE((limit < size ? old_bytes_ : image.bytes) ==
                ReadFileBytes(path_));
  }
}

// ---- Loads of foreign and damaged files ----

std::string GoodFile() {
  UserDictionary d;
  EXPECT_TRUE(d.Initialize());
  Fill(&d);
  d.SetTimestamp(99);
  StringPersister persister;
  EXPECT_TRUE(d.Persist(&persister));
  return persister.bytes;
}

// Loads `bytes` into a fresh model placed right before an unmapped page;
// true when it holds the good file's entries.
bool LoadsGood(const std::string& bytes, UserDictionary* d) {
  EXPECT_TRUE(d->LoadFromMMap(new GuardedMMap(bytes, MMap::kReadWrite)));
  return d->NumEntries() == 5;
}

// A failed load leaves an empty dictionary stamped with the load time.
void ExpectEmptyNow(const UserDictionary& d, unsigned long long before,  // NOLINT
                    const std::string& what) {
  EXPECT_EQ(0, d.NumEntries()) << what;
  EXPECT_GE(d.GetTimestamp(), before) << what;
  std::vector<UserDictionaryEntryProto> entries;
  EXPECT_FALSE(d.Dump(&entries)) << what;
}

TEST(UserDictionaryLoadTest, GoodFileAndHeaderFields) {
  const std::string good = GoodFile();
  UserDictionary d;
  EXPECT_TRUE(LoadsGood(good, &d));
  EXPECT_EQ(99u, d.GetTimestamp());
  EXPECT_EQ(5u, DumpRows(d).size());

  std::string any_version = good;
  StoreLittleEndian32(&any_version[0], 0xdeadbeef);
  UserDictionary v;
  EXPECT_TRUE(LoadsGood(any_version, &v));

  // Type 0 ignores what follows the header; its timestamp is kept.
  std::string type0 = good;
  StoreLittleEndian32(&type0[12], 0);
  UserDictionary t;
  EXPECT_TRUE(t.LoadFromMMap(new GuardedMMap(type0)));
  EXPECT_EQ(0, t.NumEntries());
  EXPECT_EQ(99u, t.GetTimestamp());
  UserDictionary header_only;
  EXPECT_TRUE(header_only.LoadFromMMap(new GuardedMMap(type0.substr(0, 16))));
  EXPECT_EQ(99u, header_only.GetTimestamp());
}

TEST(UserDictionaryLoadTest, DamagedFilesLoadEmpty) {
  const std::string good = GoodFile();
  const unsigned long long before = time(nullptr);  // NOLINT
  const int n = static_cast<int>(good.size());
  struct Change {
    const char* what;
    int offset;  // negative: from the end
    unsigned char xor_mask;
  } const kChanges[] = {
      {"type 2", 12, 3},         {"type high byte", 15, 0x80},
      {"image magic", 16, 1},    {"image checksum", 24, 0x10},
      {"phrase section", 40, 1}, {"phrase section late", 80, 0x40},
      {"middle", n / 2, 0xff},   {"last byte", -1, 1},
      {"trie cells", -9, 0x20},
  };
  for (const Change& c : kChanges) {
    std::string bytes = good;
    bytes[c.offset >= 0 ? c.offset : n + c.offset] ^= c.xor_mask;
    UserDictionary d;
    EXPECT_FALSE(LoadsGood(bytes, &d)) << c.what;
    ExpectEmptyNow(d, before, c.what);
  }

  struct Resize {
    const char* what;
    std::string bytes;
  } const kSizes[] = {
      {"empty", ""},
      {"15 bytes", good.substr(0, 15)},
      {"header only", good.substr(0, 16)},
      {"truncated image", good.substr(0, n - 1)},
      {"half image", good.substr(0, n / 2)},
      {"spare byte", good + std::string(1, '\0')},
      {"padded to 1 MiB", good + std::string(kFileSize - n, '\0')},
  };
  for (const Resize& r : kSizes) {
    UserDictionary d;
    EXPECT_FALSE(LoadsGood(r.bytes, &d)) << r.what;
    ExpectEmptyNow(d, before, r.what);
  }

  // Every single byte of the image flipped in turn (or a sample of them in
  // the sanitizer build): never a crash, and a load is all or nothing.
#if defined(__SANITIZE_ADDRESS__)
  const int step = 37;
#else
  const int step = 3;
#endif
  for (int i = 16; i < n; i += step) {
    std::string bytes = good;
    bytes[i] ^= 0x01;
    UserDictionary d;
    const bool loaded = LoadsGood(bytes, &d);
    if (!loaded) ExpectEmptyNow(d, before, std::to_string(i));
  }
}

// A damaged file on disk, mapped as the registry maps it.
TEST_F(UserDictionaryFileTest, DamagedFileOnDisk) {
  std::string bytes = GoodFile();
  bytes[bytes.size() / 3] ^= 0x04;
  ASSERT_TRUE(WriteFileBytes(path_, bytes));
  const unsigned long long before = time(nullptr);  // NOLINT
  UserDictionary d;
  EXPECT_TRUE(d.LoadFromMMap(MapAsRegistry(nullptr)));
  ExpectEmptyNow(d, before, "flipped byte");
  EXPECT_EQ(bytes, ReadFileBytes(path_));
}

TEST(UserDictionaryLoadTest, FailedLoadKeepsDictionaryThere) {
  UserDictionary d;
  ASSERT_TRUE(d.Initialize());
  ASSERT_TRUE(d.Insert("keep", "k", 1));
  d.SetTimestamp(11);
  std::string bad = GoodFile();
  bad[12] = 9;
  EXPECT_TRUE(d.LoadFromMMap(new GuardedMMap(bad)));
  EXPECT_TRUE(d.LoadFromMMap(nullptr));
  EXPECT_EQ((std::vector<Row>{Row("keep", "k", 1, true)}), DumpRows(d));
  EXPECT_EQ(11u, d.GetTimestamp());

  // A good load replaces it.
  EXPECT_TRUE(d.LoadFromMMap(new GuardedMMap(GoodFile())));
  EXPECT_EQ(5, d.NumEntries());
  EXPECT_TRUE(SearchRows(d, "keep").empty());
}

TEST(UserDictionaryLoadTest, InternalLoad) {
  UserDictionary d;
  unsigned long long timestamp = 5;  // NOLINT
  DictionaryInterface* dictionary = nullptr;
  EXPECT_FALSE(d.InternalLoadFromMMap(nullptr, &timestamp, &dictionary));
  EXPECT_EQ(0u, timestamp);
  EXPECT_EQ(nullptr, dictionary);
  // Null out-parameters: the mapping is still taken over (the sanitizer
  // build reports a leak otherwise).
  EXPECT_FALSE(d.InternalLoadFromMMap(new GuardedMMap(GoodFile()), nullptr,
                                      &dictionary));
  EXPECT_FALSE(d.InternalLoadFromMMap(new GuardedMMap(GoodFile()),
                                      &timestamp, nullptr));
  EXPECT_TRUE(d.InternalLoadFromMMap(new GuardedMMap(GoodFile()), &timestamp,
                                     &dictionary));
  ASSERT_NE(nullptr, dictionary);
  EXPECT_EQ(99u, timestamp);
  EXPECT_EQ(5, dictionary->GetCount());
  delete dictionary;
  // The model itself is untouched.
  EXPECT_EQ(0, d.NumEntries());
  EXPECT_EQ(0u, d.GetTimestamp());
}

}  // namespace
}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
