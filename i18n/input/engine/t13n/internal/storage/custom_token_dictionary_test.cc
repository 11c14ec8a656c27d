// Tests of the custom-token dictionary: files made through the mapping
// factory, round trips, editing, persistence limits and damaged regions.

#include "i18n/input/engine/t13n/internal/storage/custom_token_dictionary.h"

#include <stdint.h>
#include <string.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "gtest/gtest.h"
#include "i18n/input/engine/lib/internal/mmap.h"
#include "i18n/input/engine/t13n/proto/ruleset.pb.h"
#include "testing/file_bytes.h"
#include "testing/guarded_mmap.h"
#include "testing/log_capture.h"

namespace i18n_input {
namespace engine {
namespace t13n {
namespace {

using testing_support::GuardedMMap;
using testing_support::ReadFileBytes;
using testing_support::ScratchDir;
using testing_support::LogCapture;

// std::pair compares the source first and the target second, and std::string compares bytes as
// unsigned values, so std::sort on a Pairs gives exactly the order the tests expect from the
// dictionary.
typedef std::pair<std::string, std::string> Pair;
typedef std::vector<Pair> Pairs;

constexpr unsigned kFileSize = 512000;
const char kWarning[] =
    "Cannot load custom tokens from file. Resetting the custom token list to "
    "empty.";
// This text is also the start of kWarning, so a search for it alone matches either message. Tests
// that must tell the two apart look at the severity or at what follows the text.
const char kError[] = "Cannot load custom tokens from file.";

// Builds the length prefix of a region, low byte first whatever the byte order of the host: 0x0102
// becomes the bytes 02 01 00 00.
std::string Le32(uint32_t n) {
  std::string s;
  for (int k = 0; k < 4; ++k) s.push_back(static_cast<char>(n >> (8 * k)));
  return s;
}

// Serializes the rules in the order given, so a caller that expects a written image has to pass
// them sorted. A weight of 0 leaves the field unset and adds no bytes, which is the form the
// dictionary writes back.
std::string RuleSetBytes(const Pairs& rules, float weight = 0) {
  T13NRuleSetProto set;
  for (const Pair& p : rules) {
    T13NRuleProto* r = set.add_rule();
    r->set_source(p.first);
    r->set_target(p.second);
    if (weight != 0) r->set_weight(weight);
  }
  return set.SerializeAsString();
}

// A message region of `size` bytes holding `body` behind its length.
std::string Region(const std::string& body, size_t size) {
  // The size has to be at least the body plus 4, because resize would otherwise cut the message
  // short. A 9-byte body in a 16-byte region gives 4 length bytes, the body and 3 zero bytes.
  std::string s = Le32(static_cast<uint32_t>(body.size())) + body;
  s.resize(size, '\0');
  return s;
}

// A region over bytes the test keeps, so that what the dictionary wrote can
// be read after the dictionary has deleted the region.
class BorrowedRegion : public MMapBase {
 public:
  // Keeps raw pointers into the string, which must therefore outlive the region and must not be
  // resized while it is mapped. The tests declare the string before the dictionary, so the
  // dictionary's destructor can still write into it.
  BorrowedRegion(std::string* bytes, AccessAttribute access) {
    base_ = &(*bytes)[0];
    size_ = static_cast<uint32_t>(bytes->size());
    access_ = access;
  }
};

class Collector : public Callback2<const std::string&, const std::string&> {
 public:
  // Traverse refuses callbacks that are not repeatable. This one stays with its creator, so it can
  // live on the stack and be read after the traversal.
  bool IsRepeatable() const override { return true; }
  void Run(const std::string& source, const std::string& target) override {
    seen.emplace_back(source, target);
  }
  Pairs seen;
};

// A count of ~0u asks for everything up to the end. The result of Traverse is ignored because
// false is also the normal answer when no entry is left over.
Pairs All(const CustomTokenDictionary& dict) {
  Collector c;
  dict.Traverse(0, ~0u, &c);
  return c.seen;
}

std::vector<std::string> GetTargets(const CustomTokenDictionary& dict,
                                    const std::string& source) {
  std::vector<std::string> out;
  dict.Get(source, &out);
  return out;
}

// The explicit size keeps the zero bytes, on which the comparisons with whole region images
// depend.
std::string Contents(const MMap& m) {
  return std::string(m.GetBasePointer(), m.GetSize());
}

// Maps `path` as the registry maps the custom-token file.
MMap* MapCustomTokenFile(const std::string& path, FileMMapFactory::Status* st,
                         MMap::AccessAttribute access = MMap::kReadWrite) {
  return FileMMapFactory::Create(path, access, true, kFileSize, st);
}

// ---------------------------------------------------------------------------
// Files through the factory.

TEST(CustomTokenDictionaryFileTest, MissingFileIsCreatedAsEmptyDictionary) {
  ScratchDir dir;
  ASSERT_FALSE(dir.path().empty());
  const std::string path = dir.File("custom_tokens");
  // Starts from a value none of the tests expect, so that a later kCreated or kOpened must have
  // come from the factory.
  FileMMapFactory::Status status = FileMMapFactory::kUnknownStatus;
  {
    CustomTokenDictionary dict;
    // The dictionary takes over the mapping here and deletes it, which is why the tests keep no
    // owner of their own.
    ASSERT_TRUE(dict.LoadFromMMap(MapCustomTokenFile(path, &status)));
    EXPECT_EQ(FileMMapFactory::kCreated, status);
    EXPECT_EQ(0, dict.NumItems());
    EXPECT_TRUE(GetTargets(dict, "a").empty());
    EXPECT_TRUE(GetTargets(dict, "").empty());
    EXPECT_TRUE(All(dict).empty());
    EXPECT_TRUE(dict.Persist());  // unchanged: nothing to write
  }
  struct stat st;
  // The file is examined after the inner scope has ended, when the dictionary and its mapping are
  // gone.
  ASSERT_EQ(0, stat(path.c_str(), &st));
  // The process mask can only be read by setting it, so it is set to 0 and put back at once.
  const mode_t mask = umask(0);
  umask(mask);
  // The mask can take bits away from the 0600 the factory asks for: a mask of 022 leaves 0600,
  // while 0277 leaves 0400.
  EXPECT_EQ(0600u & ~mask, st.st_mode & 0777u);
  EXPECT_EQ(static_cast<off_t>(kFileSize), st.st_size);
  // All zero bytes form a valid image: the length is 0, and an empty message is an empty rule set.
  // That is why the new file loads without a failure.
  EXPECT_EQ(std::string(kFileSize, '\0'), ReadFileBytes(path));
}

TEST(CustomTokenDictionaryFileTest, ChangesReachTheFileAndLoadAgain) {
  ScratchDir dir;
  ASSERT_FALSE(dir.path().empty());
  const std::string path = dir.File("custom_tokens");
  // The pairs are out of order on purpose and cover a source with two targets, empty strings, a
  // byte that is not valid UTF-8 and embedded zero bytes. The last pair needs explicit lengths
  // because construction from a plain literal stops at the first zero byte.
  const Pairs inserted = {
      {"namaste", "\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D"},
      {"a", "z"},
      {"a", "x"},
      {"", ""},
      {"ab", "\xFF"},
      {std::string("n\0ul", 4), std::string("t\0", 2)},
  };
  FileMMapFactory::Status status = FileMMapFactory::kUnknownStatus;
  {
    CustomTokenDictionary dict;
    ASSERT_TRUE(dict.LoadFromMMap(MapCustomTokenFile(path, &status)));
    for (const Pair& p : inserted) EXPECT_TRUE(dict.Insert(p.first, p.second));
  }  // the destructor writes the entries back
  Pairs sorted = inserted;
  std::sort(sorted.begin(), sorted.end());
  // Comparing the whole file checks the length, the sorted message and the zero tail at once.
  EXPECT_EQ(Region(RuleSetBytes(sorted), kFileSize), ReadFileBytes(path));

  for (MMap::AccessAttribute access :
       {MMap::kReadWrite, MMap::kReadOnly, MMap::kPrivateReadWrite}) {
    CustomTokenDictionary dict;
    ASSERT_TRUE(dict.LoadFromMMap(MapCustomTokenFile(path, &status, access)));
    EXPECT_EQ(FileMMapFactory::kOpened, status);
    // These dictionaries are not changed, so destroying one writes nothing and each access mode
    // finds the same file.
    EXPECT_EQ(sorted, All(dict));
    EXPECT_EQ(std::vector<std::string>({"x", "z"}), GetTargets(dict, "a"));
  }

  // A removal, persisted explicitly, shrinks the message; the file keeps
  // its size and the tail is zero again.
  {
    CustomTokenDictionary dict;
    ASSERT_TRUE(dict.LoadFromMMap(MapCustomTokenFile(path, &status)));
    EXPECT_TRUE(dict.Remove("namaste", inserted[0].second));
    EXPECT_TRUE(dict.Persist());
    sorted.erase(std::find(sorted.begin(), sorted.end(), inserted[0]));
    EXPECT_EQ(Region(RuleSetBytes(sorted), kFileSize), ReadFileBytes(path));
  }
  // The modified flag stays set after Persist, so the destructor has written once more by now. The
  // second write must give the same bytes as the first.
  EXPECT_EQ(Region(RuleSetBytes(sorted), kFileSize), ReadFileBytes(path));
}

TEST(CustomTokenDictionaryFileTest, PrivateMappingNeverReachesTheFile) {
  ScratchDir dir;
  ASSERT_FALSE(dir.path().empty());
  const std::string path = dir.File("custom_tokens");
  FileMMapFactory::Status status = FileMMapFactory::kUnknownStatus;
  {
    CustomTokenDictionary dict;
    // A private mapping is writable, so the insert and Persist both succeed, but the changes stay
    // in this process's copy of the pages. The file keeps the zeros it was created with.
    ASSERT_TRUE(dict.LoadFromMMap(
        MapCustomTokenFile(path, &status, MMap::kPrivateReadWrite)));
    EXPECT_EQ(FileMMapFactory::kCreated, status);
    EXPECT_TRUE(dict.Insert("a", "b"));
    EXPECT_TRUE(dict.Persist());
    EXPECT_EQ(1, dict.NumItems());
  }
  EXPECT_EQ(std::string(kFileSize, '\0'), ReadFileBytes(path));
}

// ---------------------------------------------------------------------------
// Loading and reading.

TEST(CustomTokenDictionaryTest, LoadSortsStablyAndKeepsDuplicates) {
  // The rules are stored unsorted, with one pair twice and with weights, none of which may make
  // the load fail. The order is made while loading, not demanded of the file.
  const std::string body = RuleSetBytes(
      {{"b", "y"}, {"a", "z"}, {"a", "x"}, {"\xC3\xA9", "e"}, {"ab", "w"},
       {"a", "x"}},
      2.5f);
  GuardedMMap* region = new GuardedMMap(Region(body, 256));
  CustomTokenDictionary dict;
  ASSERT_TRUE(dict.LoadFromMMap(region));
  // Byte-wise order: "a" < "ab" < "b" < "\xC3\xA9" (bytes are unsigned).
  EXPECT_EQ(Pairs({{"a", "x"},
                   {"a", "x"},
                   {"a", "z"},
                   {"ab", "w"},
                   {"b", "y"},
                   {"\xC3\xA9", "e"}}),
            All(dict));
  // Both copies of the pair "a", "x" count. Loading keeps duplicates, although Insert would refuse
  // to make one.
  EXPECT_EQ(6, dict.NumItems());
  EXPECT_EQ(std::vector<std::string>({"x", "x", "z"}), GetTargets(dict, "a"));
  EXPECT_EQ(std::vector<std::string>({"e"}), GetTargets(dict, "\xC3\xA9"));
}

TEST(CustomTokenDictionaryTest, GetMatchesWholeSourcesAndClearsOutput) {
  GuardedMMap* region =
      new GuardedMMap(Region(RuleSetBytes({{"ab", "1"}, {"abc", "2"},
                                           {"b", "3"}}), 128));
  CustomTokenDictionary dict;
  ASSERT_TRUE(dict.LoadFromMMap(region));
  struct Case {
    const char* source;
    std::vector<std::string> want;
  } cases[] = {
      {"a", {}},       // a prefix of stored sources
      {"ab", {"1"}},   // not its extension "abc"
      {"abc", {"2"}},
      {"abcd", {}},
      {"b", {"3"}},
      {"", {}},
      {"c", {}},       // past the last entry
  };
  for (const Case& c : cases) {
    // The output starts with old values, so a source without a match must also empty it and not
    // merely add nothing.
    std::vector<std::string> out = {"stale", "values"};
    dict.Get(c.source, &out);
    EXPECT_EQ(c.want, out) << "source " << c.source;
  }
}

// Traverse returns true when entries remain behind the visited range. With three entries, start 1
// and count 1 visit entry 1 and leave entry 2, giving true, while start 2 and count 5 reach the
// end and give false. In the last case start + count wraps round to 0 in unsigned arithmetic, yet
// everything from entry 1 on must be visited.
TEST(CustomTokenDictionaryTest, Traverse) {
  GuardedMMap* region = new GuardedMMap(
      Region(RuleSetBytes({{"a", "x"}, {"a", "z"}, {"b", "y"}}), 128));
  CustomTokenDictionary dict;
  ASSERT_TRUE(dict.LoadFromMMap(region));
  struct Case {
    unsigned start, count;
    bool want_result;
    Pairs want_seen;
  } cases[] = {
      {0, 3, false, {{"a", "x"}, {"a", "z"}, {"b", "y"}}},
      {0, 2, true, {{"a", "x"}, {"a", "z"}}},
      {1, 1, true, {{"a", "z"}}},
      {2, 5, false, {{"b", "y"}}},
      {2, 0, true, {}},      // a valid start with nothing to visit
      {3, 1, false, {}},     // start at the end
      {~0u, ~0u, false, {}},
      {1, ~0u, false, {{"a", "z"}, {"b", "y"}}},
  };
  for (const Case& c : cases) {
    Collector collector;
    EXPECT_EQ(c.want_result, dict.Traverse(c.start, c.count, &collector))
        << c.start << "," << c.count;
    EXPECT_EQ(c.want_seen, collector.seen) << c.start << "," << c.count;
  }
  CustomTokenDictionary empty;
  Collector collector;
  // In an empty dictionary start 0 is already the end, so the result is false even for a count of
  // 0.
  EXPECT_FALSE(empty.Traverse(0, 0, &collector));
  EXPECT_TRUE(collector.seen.empty());
}

// A one-shot callback, as NewCallback makes them: it deletes itself when run.
class OneShot : public Callback2<const std::string&, const std::string&> {
 public:
  // IsRepeatable is not overridden here, so the base class's answer is what makes Traverse refuse
  // the object.
  explicit OneShot(int* runs) : runs_(runs) {}
  void Run(const std::string&, const std::string&) override {
    ++*runs_;
    delete this;
  }

 private:
  // The counter belongs to the test, because the object may already have deleted itself when the
  // count is read.
  int* const runs_;
};

// Traverse runs its callback for every entry, so a callback that would be
// gone after the first is refused before anything runs.
TEST(CustomTokenDictionaryTest, TraverseRefusesOneShotCallbacks) {
  CustomTokenDictionary dict;
  ASSERT_TRUE(dict.LoadFromMMap(new GuardedMMap(
      Region(RuleSetBytes({{"a", "x"}, {"a", "z"}, {"b", "y"}}), 128))));
  // Ranges of one entry and of none are included: the refusal depends on the kind of callback and
  // not on how often it would run.
  const struct {
    unsigned start, count;
  } cases[] = {{0, 3}, {0, 1}, {2, 1}, {1, 0}};
  for (const auto& c : cases) {
    int runs = 0;
    OneShot* once = new OneShot(&runs);
    EXPECT_FALSE(dict.Traverse(c.start, c.count, once))
        << c.start << "," << c.count;
    EXPECT_EQ(0, runs) << c.start << "," << c.count;
    // A callback that did run has deleted itself, and a second delete would free it twice.
    if (runs == 0) delete once;  // refused: still the caller's
  }
}

// ---------------------------------------------------------------------------
// Editing and the modified flag.

// Whether a Persist of `dict` writes: the high byte of the region's length
// is scribbled on first (a write rewrites the length), and put back when
// nothing was written.
bool PersistWrites(CustomTokenDictionary* dict, MMap* region) {
  // The length is stored low byte first, so byte 3 is its high byte. It is 0 for any message below
  // 16 MB, so a write is sure to replace the '#'.
  char* high = region->GetBasePointer() + 3;
  const char old = *high;
  *high = '#';
  // Persist must report success in both cases: having nothing to write is not a failure.
  EXPECT_TRUE(dict->Persist());
  const bool wrote = *high != '#';
  // Without this the damaged length would stay in the region and upset later comparisons of its
  // contents.
  if (!wrote) *high = old;
  return wrote;
}

TEST(CustomTokenDictionaryTest, InsertKeepsOrderAndRefusesExistingPairs) {
  GuardedMMap* region = new GuardedMMap(
      Region(RuleSetBytes({{"a", "x"}, {"a", "z"}, {"b", "y"}}), 256),
      MMap::kReadWrite);
  CustomTokenDictionary dict;
  ASSERT_TRUE(dict.LoadFromMMap(region));
  EXPECT_FALSE(dict.Insert("a", "x"));
  EXPECT_FALSE(PersistWrites(&dict, region));  // the flag stayed clear
  EXPECT_FALSE(dict.Remove("a", "y"));
  EXPECT_FALSE(dict.Remove("c", "x"));
  EXPECT_FALSE(dict.Remove("", ""));
  EXPECT_FALSE(PersistWrites(&dict, region));

  // The new entries land in the middle, behind a longer run of the same source, at the very front
  // and at the very end, so each kind of position in the sorted list is tried.
  EXPECT_TRUE(dict.Insert("a", "y"));
  EXPECT_TRUE(dict.Insert("a", "zz"));
  EXPECT_TRUE(dict.Insert("aa", ""));
  EXPECT_TRUE(dict.Insert("", "first"));
  EXPECT_TRUE(dict.Insert("c", "last"));
  EXPECT_FALSE(dict.Insert("a", "y"));
  const Pairs want = {{"", "first"}, {"a", "x"}, {"a", "y"},  {"a", "z"},
                      {"a", "zz"},   {"aa", ""}, {"b", "y"},  {"c", "last"}};
  EXPECT_EQ(want, All(dict));
  EXPECT_EQ(std::vector<std::string>({"x", "y", "z", "zz"}),
            GetTargets(dict, "a"));
  EXPECT_TRUE(PersistWrites(&dict, region));
  // The raw pointer can be read here only because the dictionary is still alive and holds the
  // region.
  EXPECT_EQ(Region(RuleSetBytes(want), 256), Contents(*region));
  // The flag stays set after a write: every Persist writes again.
  EXPECT_TRUE(PersistWrites(&dict, region));

  EXPECT_TRUE(dict.Remove("a", "y"));
  EXPECT_FALSE(dict.Remove("a", "y"));
  EXPECT_EQ(7, dict.NumItems());
}

TEST(CustomTokenDictionaryTest, RemoveTakesOneCopyOfADuplicate) {
  // Insert refuses a pair that is present, so a duplicate can only come from a loaded image.
  std::string bytes = Region(RuleSetBytes({{"a", "x"}, {"a", "x"}}), 64);
  CustomTokenDictionary dict;
  ASSERT_TRUE(dict.LoadFromMMap(new BorrowedRegion(&bytes, MMap::kReadWrite)));
  EXPECT_FALSE(dict.Insert("a", "x"));
  EXPECT_TRUE(dict.Remove("a", "x"));
  EXPECT_EQ(Pairs({{"a", "x"}}), All(dict));
  // Reset writes the changed list back before it drops the region. The borrowed string then shows
  // the image with one copy left.
  dict.Reset();
  EXPECT_EQ(Region(RuleSetBytes({{"a", "x"}}), 64), bytes);
}

TEST(CustomTokenDictionaryTest, ClearSetsTheFlagEvenWhenEmpty) {
  // An unparsable writable region loads empty and stays as it is until a
  // change is written; a Clear of the empty list is such a change.
  std::string bytes(64, '\xEE');
  CustomTokenDictionary dict;
  // The first four bytes read as the length 0xEEEEEEEE, far more than the 60 bytes that follow, so
  // the load falls back to an empty list.
  ASSERT_TRUE(dict.LoadFromMMap(new BorrowedRegion(&bytes, MMap::kReadWrite)));
  EXPECT_TRUE(dict.Persist());
  EXPECT_EQ(std::string(64, '\xEE'), bytes);
  dict.Clear();
  EXPECT_TRUE(dict.Persist());
  // An empty rule set serializes to no bytes at all, so the written image is a length of 0 and a
  // zero tail.
  EXPECT_EQ(std::string(64, '\0'), bytes);
}

TEST(CustomTokenDictionaryTest, ReadOnlyDictionaryRefusesEdits) {
  const std::string image =
      Region(RuleSetBytes({{"a", "x"}, {"b", "y"}}), 128);
  GuardedMMap* region = new GuardedMMap(image, MMap::kReadOnly);
  CustomTokenDictionary dict;
  ASSERT_TRUE(dict.LoadFromMMap(region));
  LogCapture log;
  EXPECT_FALSE(dict.Insert("c", "z"));
  EXPECT_FALSE(dict.Remove("a", "x"));
  // Clear returns nothing, so its refusal shows only in the entries that are still listed below.
  dict.Clear();
  EXPECT_FALSE(dict.Persist());
  // The inner write is called directly as well, to show that it refuses a read-only region by
  // itself and does not rely on Persist.
  EXPECT_FALSE(dict.InternalPersist());
  EXPECT_EQ(Pairs({{"a", "x"}, {"b", "y"}}), All(dict));
  EXPECT_EQ(std::vector<std::string>({"x"}), GetTargets(dict, "a"));
  EXPECT_EQ(image, Contents(*region));
  EXPECT_TRUE(log.entries().empty()) << log.AllText();
}

TEST(CustomTokenDictionaryTest, WithoutAMappingNothingIsEditable) {
  CustomTokenDictionary dict;
  EXPECT_FALSE(dict.Insert("a", "x"));
  EXPECT_FALSE(dict.Remove("a", "x"));
  dict.Clear();
  EXPECT_FALSE(dict.Persist());
  EXPECT_EQ(0, dict.NumItems());
  EXPECT_FALSE(dict.LoadFromMMap(nullptr));
  // The second Reset finds nothing left to release and must be harmless.
  dict.Reset();
  dict.Reset();
}

TEST(CustomTokenDictionaryTest, ResetAndReloadWriteBackFirst) {
  // Both strings are declared before the dictionary, so they are still alive when its destructor
  // releases the region it holds.
  std::string first(64, '\0');
  std::string second = Region(RuleSetBytes({{"s", "t"}}), 64);
  CustomTokenDictionary dict;
  ASSERT_TRUE(dict.LoadFromMMap(new BorrowedRegion(&first, MMap::kReadWrite)));
  EXPECT_TRUE(dict.Insert("a", "x"));
  // Loading another region writes back and drops the first.
  ASSERT_TRUE(
      dict.LoadFromMMap(new BorrowedRegion(&second, MMap::kReadWrite)));
  EXPECT_EQ(Region(RuleSetBytes({{"a", "x"}}), 64), first);
  EXPECT_EQ(Pairs({{"s", "t"}}), All(dict));
  // An unchanged dictionary writes nothing on Reset.
  second[63] = '#';
  dict.Reset();
  // The byte lies in the zero tail, which any write would have cleared, so its survival shows that
  // nothing was written.
  EXPECT_EQ('#', second[63]);
  EXPECT_EQ(0, dict.NumItems());
  EXPECT_FALSE(dict.Insert("b", "y"));  // the mapping is gone
}

TEST(CustomTokenDictionaryTest, ReloadingTheHeldRegionKeepsItAlive) {
  std::string bytes(64, '\0');
  // The same pointer is passed to LoadFromMMap twice. Dropping the old region without comparing
  // the pointers would delete the one about to be read.
  MMap* region = new BorrowedRegion(&bytes, MMap::kReadWrite);
  CustomTokenDictionary dict;
  ASSERT_TRUE(dict.LoadFromMMap(region));
  EXPECT_TRUE(dict.Insert("a", "x"));
  ASSERT_TRUE(dict.LoadFromMMap(region));  // written back, then read again
  EXPECT_EQ(Pairs({{"a", "x"}}), All(dict));
  // An accepted insert shows that the dictionary still holds a writable region after the reload.
  EXPECT_TRUE(dict.Insert("b", "y"));
}

TEST(CustomTokenDictionaryTest, DictionaryThatNoLongerFitsIsNotWritten) {
  // Each rule below takes 9 bytes: 2 for its tag and length, 3 for the one-letter source and 4 for
  // the target "tt". Four rules and the length prefix make 4 * 9 + 4 = 40, which just fits, and
  // the fifth needs 49.
  constexpr size_t kSize = 40;
  GuardedMMap* region =
      new GuardedMMap(std::string(kSize, '\0'), MMap::kReadWrite);
  CustomTokenDictionary dict;
  ASSERT_TRUE(dict.LoadFromMMap(region));
  Pairs added;
  std::string last_good = Contents(*region);
  // Inserting the letters in ascending order keeps `added` sorted, so it can be compared with the
  // dictionary and serialized as it stands.
  for (char c = 'a'; c <= 'z'; ++c) {
    const Pair p(std::string(1, c), "tt");
    ASSERT_TRUE(dict.Insert(p.first, p.second));
    added.push_back(p);
    const std::string body = RuleSetBytes(added);
    if (body.size() + 4 <= kSize) {
      ASSERT_TRUE(dict.Persist()) << added.size();
      // Updated only after a successful write, so it holds the image that each later failed write
      // has to leave untouched.
      last_good = Region(body, kSize);
      EXPECT_EQ(last_good, Contents(*region));
    } else {
      EXPECT_FALSE(dict.Persist()) << added.size();
      EXPECT_EQ(last_good, Contents(*region));
      EXPECT_EQ(added, All(dict));  // the list is kept
    }
  }
  EXPECT_GT(added.size() * 8, kSize);  // the loop did reach the limit
  // The destructor's write-back fails the same way, inside the region.
}

TEST(CustomTokenDictionaryTest, WriteBackDropsWeightsAndUnknownFields) {
  T13NRuleSetProto set;
  T13NRuleProto* rule = set.add_rule();
  rule->set_source("b");
  rule->set_target("y");
  rule->set_weight(0.75f);
  std::string body = set.SerializeAsString();
  body += "\x78\x05";        // field 15, varint 5: unknown to the rule set
  // The literal is split after \x01 because the letter a is a hexadecimal digit and would
  // otherwise become part of the escape. The 08 counts the eight bytes of the rule that follow it.
  body += "\x0A\x08\x0A\x01" "a\x12\x01x\x20\x01";  // a rule with field 4
  std::string bytes = Region(body, 96);
  CustomTokenDictionary dict;
  ASSERT_TRUE(dict.LoadFromMMap(new BorrowedRegion(&bytes, MMap::kReadWrite)));
  EXPECT_EQ(Pairs({{"a", "x"}, {"b", "y"}}), All(dict));
  // An edit is needed before Persist: without one the modified flag is clear and the weights and
  // unknown fields would stay in the region.
  EXPECT_TRUE(dict.Insert("c", "z"));
  EXPECT_TRUE(dict.Persist());
  EXPECT_EQ(Region(RuleSetBytes({{"a", "x"}, {"b", "y"}, {"c", "z"}}), 96),
            bytes);
}

// ---------------------------------------------------------------------------
// Damaged regions.

TEST(CustomTokenDictionaryTest, UnparsableRegionByAccess) {
  const std::string garbage = "\x05\x00\x00\x00garbage-bytes-\xFF\xFF";
  {
    LogCapture log;
    GuardedMMap* region = new GuardedMMap(garbage, MMap::kReadWrite);
    CustomTokenDictionary dict;
    EXPECT_TRUE(dict.LoadFromMMap(region));
    EXPECT_EQ(0, dict.NumItems());
    // A writable region falls back to an empty list with one warning, whereas the read-only case
    // below fails with one error.
    ASSERT_EQ(1u, log.entries().size()) << log.AllText();
    EXPECT_TRUE(log.Contains(std::string(":WARNING:") +
                             "./i18n/input/engine/t13n/internal/storage/"
                             "custom_token_dictionary.cc("))
        << log.AllText();
    EXPECT_TRUE(log.Contains(kWarning)) << log.AllText();
    EXPECT_EQ(garbage, Contents(*region));  // left as it is
  }
  {
    LogCapture log;
    CustomTokenDictionary dict;
    EXPECT_FALSE(dict.LoadFromMMap(new GuardedMMap(garbage, MMap::kReadOnly)));
    EXPECT_EQ(0, dict.NumItems());
    ASSERT_EQ(1u, log.entries().size()) << log.AllText();
    EXPECT_TRUE(log.Contains(std::string(":ERROR:") +
                             "./i18n/input/engine/t13n/internal/storage/"
                             "custom_token_dictionary.cc("))
        << log.AllText();
    // The line end right after the sentence sets this message apart from the warning, which goes
    // on with more text.
    EXPECT_TRUE(log.Contains(std::string(kError) + "\r\n")) << log.AllText();
  }
  for (MMap::AccessAttribute access : {MMap::kReadOnly, MMap::kReadWrite}) {
    LogCapture log;
    CustomTokenDictionary dict;
    // A region of no bytes fails in both modes without any log entry, unlike a region whose
    // content cannot be parsed.
    EXPECT_FALSE(dict.LoadFromMMap(new GuardedMMap("", access)));
    EXPECT_TRUE(log.entries().empty()) << log.AllText();
  }
}

TEST(CustomTokenDictionaryTest, MalformedRegionsFailReadOnly) {
  const std::string body = RuleSetBytes({{"ka", "x"}, {"kha", "y"}});
  const uint32_t n = static_cast<uint32_t>(body.size());
  // The lengths near 2^32 catch a bounds check done in 32 bits: 0xFFFFFFFC + 4 wraps to 0 and
  // would seem to fit. A length of n - 1 cuts the last rule short, and n + 1 with a zero byte
  // added puts a tag of 0 into the message, which protobuf rejects.
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"one byte", std::string(1, '\0')},
      {"three bytes", std::string(3, '\0')},
      {"length past the end", Le32(n + 1) + body},
      {"length 2^32-1", Le32(0xFFFFFFFFu) + body},
      {"length 2^32-4", Le32(0xFFFFFFFCu) + body},
      {"truncated message", Le32(n - 1) + body},
      {"zero byte inside the length", Le32(n + 1) + body + std::string(1, 0)},
      {"rule without target", Region("\x0A\x03\x0A\x01" "a", 16)},
      {"rule without source", Region("\x0A\x03\x12\x01" "a", 16)},
      {"stray end-group", Region("\x0C", 8)},
      {"truncated varint", Region("\x0A\xFF", 8)},
  };
  for (const Case& c : cases) {
    LogCapture log;
    CustomTokenDictionary dict;
    EXPECT_FALSE(dict.LoadFromMMap(new GuardedMMap(c.bytes))) << c.what;
    EXPECT_EQ(0, dict.NumItems()) << c.what;
    EXPECT_TRUE(log.Contains(kError)) << c.what;
  }
  // The same bytes mapped writable load as an empty, usable dictionary.
  for (const Case& c : cases) {
    CustomTokenDictionary dict;
    GuardedMMap* region = new GuardedMMap(c.bytes, MMap::kReadWrite);
    EXPECT_TRUE(dict.LoadFromMMap(region)) << c.what;
    EXPECT_EQ(0, dict.NumItems()) << c.what;
    EXPECT_TRUE(dict.Insert("k", "v")) << c.what;
    // Regions under 4 bytes cannot hold even the length.
    EXPECT_EQ(c.bytes.size() >= 4 + RuleSetBytes({{"k", "v"}}).size(),
              dict.Persist())
        << c.what;
  }
}

// Every truncation of the length and every single-byte change of a good
// region: read-only loads either fail or give a sorted list, and never read
// outside the region.
TEST(CustomTokenDictionaryTest, DamagedRegionsLoadCleanly) {
  const std::string good = Region(
      RuleSetBytes({{"ka", "\xE0\xA4\x95"}, {"a", "b"}, {"kha", "q"}}, 1.5f),
      48);
  LogCapture quiet;
  for (size_t at = 0; at < good.size(); ++at) {
    // 0x0A and 0x12 are tags that occur in the rules, 0x7F is the largest one-byte varint, and
    // 0x80 and 0xFF have the continuation bit set, so tags, lengths and text are all disturbed in
    // different ways.
    for (int value : {0x00, 0x01, 0x0A, 0x12, 0x7F, 0x80, 0xFF}) {
      std::string bytes = good;
      bytes[at] = static_cast<char>(value);
      for (MMap::AccessAttribute access :
           {MMap::kReadOnly, MMap::kReadWrite}) {
        CustomTokenDictionary dict;
        GuardedMMap* region = new GuardedMMap(bytes, access);
        const bool loaded = dict.LoadFromMMap(region);
        // A writable region must load whatever the damage, if need be as an empty list. A
        // read-only one may fail, and is then checked as an empty dictionary.
        if (access == MMap::kReadWrite) {
          EXPECT_TRUE(loaded);
        }
        const Pairs all = All(dict);
        EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
        EXPECT_EQ(static_cast<int>(all.size()), dict.NumItems());
        // Each listed source must also be found by Get, including sources whose bytes the damage
        // has changed.
        for (const Pair& p : all) {
          EXPECT_FALSE(GetTargets(dict, p.first).empty());
        }
        // The order of the conditions matters: the region pointer is read below only after a
        // successful load, when the dictionary still holds it.
        if (loaded && access == MMap::kReadWrite && dict.Insert("z", "z")) {
          // A write either fits or leaves the region as it was.
          const std::string before = Contents(*region);
          if (!dict.Persist()) {
            EXPECT_EQ(before, Contents(*region));
          }
        }
      }
    }
  }
  // The last size is the whole region, which holds three rules, so 3 is the upper bound for every
  // prefix.
  for (size_t size = 0; size <= good.size(); ++size) {
    CustomTokenDictionary dict;
    dict.LoadFromMMap(new GuardedMMap(good.substr(0, size)));
    EXPECT_LE(dict.NumItems(), 3);
  }
}

}  // namespace
}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
