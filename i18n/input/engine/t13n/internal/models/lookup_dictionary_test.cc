// Tests of LookupDictionary: loading a real file, the table it gives, loads
// from built messages, and loads of damaged regions.

#include "i18n/input/engine/t13n/internal/models/lookup_dictionary.h"

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "i18n/input/engine/lib/internal/mmap.h"
#include "i18n/input/engine/t13n/proto/ruleset.pb.h"
#include "testing/file_bytes.h"
#include "testing/guarded_mmap.h"
#include "testing/model_testdata.h"

namespace i18n_input {
namespace engine {
namespace t13n {
namespace {

using testing_support::GuardedMMap;
using testing_support::MapFileReadOnly;
using testing_support::ReadFileBytes;
using testing_support::TestDataPath;
typedef LookupDictionary::Lookup Lookup;
typedef LookupDictionary::Lookups Lookups;

const char kKamal[] = "\xE0\xA4\x95\xE0\xA4\xAE\xE0\xA4\xB2";  // कमल
const char kKamaal[] =
    "\xE0\xA4\x95\xE0\xA4\xAE\xE0\xA4\xBE\xE0\xA4\xB2";  // कमाल
const char kKamala[] =
    "\xE0\xA4\x95\xE0\xA4\xAE\xE0\xA4\xB2\xE0\xA4\xBE";  // कमला
const char kRam[] = "\xE0\xA4\xB0\xE0\xA4\xBE\xE0\xA4\xAE";  // राम
const char kNamaste[] =
    "\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5"
    "\x87";  // नमस्ते

const std::string& TestFileBytes() {
  static const std::string* bytes = new std::string(
      ReadFileBytes(TestDataPath("lookup_dictionary.bin")));
  return *bytes;
}

// A region whose accessors report given values, for a null base pointer.
class FakeRegion : public MMapBase {
 public:
  FakeRegion(char* base, uint32_t size) {
    base_ = base;
    size_ = size;
  }
};

// What every load of testdata/lookup_dictionary.textproto must give.
void ExpectTestDictionary(const LookupDictionary& d) {
  const Lookups* kamal = d.GetLookups("kamal");
  ASSERT_NE(kamal, nullptr);
  const Lookups want_kamal = {
      Lookup(kKamal, 250.0f), Lookup(kKamaal, 1.5f), Lookup(kKamal, 250.0f)};
  EXPECT_EQ(*kamal, want_kamal);

  const Lookups* upper = d.GetLookups("Kamal");
  ASSERT_NE(upper, nullptr);
  EXPECT_EQ(*upper, Lookups({Lookup(kKamala, 3.0f)}));

  const Lookups* ram = d.GetLookups("ram");
  ASSERT_NE(ram, nullptr);
  EXPECT_EQ(*ram, Lookups({Lookup(kRam, 0.0f)}));

  const Lookups* namaste = d.GetLookups(kNamaste);
  ASSERT_NE(namaste, nullptr);
  EXPECT_EQ(*namaste, Lookups({Lookup(kNamaste, -2.0f)}));
}

TEST(LookupDictionaryTest, LoadsFileThroughFactory) {
  MMap* mmap = MapFileReadOnly(TestDataPath("lookup_dictionary.bin"));
  ASSERT_NE(mmap, nullptr);
  LookupDictionary d;
  ASSERT_TRUE(d.LoadFromMMap(mmap));
  ExpectTestDictionary(d);
}

TEST(LookupDictionaryTest, LoadsFromGuardedRegion) {
  LookupDictionary d;
  ASSERT_TRUE(d.LoadFromMMap(new GuardedMMap(TestFileBytes())));
  ExpectTestDictionary(d);
}

TEST(LookupDictionaryTest, LooksUpSourcesByteForByte) {
  LookupDictionary d;
  ASSERT_TRUE(d.LoadFromMMap(new GuardedMMap(TestFileBytes())));
  // Nothing folds case, strips, normalises or matches prefixes.
  const char* const misses[] = {"", "KAMAL", "kamal ", " kamal", "kama",
                                "kamala", "Ram"};
  for (const char* miss : misses) {
    EXPECT_EQ(d.GetLookups(miss), nullptr) << "source \"" << miss << "\"";
  }
  EXPECT_EQ(d.GetLookups(std::string("kamal\0", 6)), nullptr);
  EXPECT_EQ(d.GetLookups(kKamal), nullptr);  // a target is not a source
}

TEST(LookupDictionaryTest, EmptyRegionGivesEmptyDictionary) {
  LookupDictionary guarded;
  EXPECT_TRUE(guarded.LoadFromMMap(new GuardedMMap("")));
  EXPECT_EQ(guarded.GetLookups(""), nullptr);
  EXPECT_EQ(guarded.GetLookups("kamal"), nullptr);

  LookupDictionary unmapped;
  EXPECT_TRUE(unmapped.LoadFromMMap(new FakeRegion(nullptr, 0)));
  EXPECT_EQ(unmapped.GetLookups("kamal"), nullptr);
}

TEST(LookupDictionaryTest, NullMappingFails) {
  LookupDictionary d;
  EXPECT_FALSE(d.LoadFromMMap(nullptr));
  EXPECT_EQ(d.GetLookups("kamal"), nullptr);
}

TEST(LookupDictionaryTest, RuleSetProtoLoadsReplaceAndAppend) {
  T13NRuleSetProto first;
  T13NRuleProto* rule = first.add_rule();
  rule->set_source("a");
  rule->set_target("x");
  rule->set_weight(1.0f);
  T13NRuleSetProto second;
  rule = second.add_rule();
  rule->set_source("a");
  rule->set_target("y");
  rule = second.add_rule();
  rule->set_source("b");
  rule->set_target("z");
  rule->set_weight(2.0f);

  LookupDictionary d;
  ASSERT_TRUE(d.LoadFromMMap(new GuardedMMap(TestFileBytes())));
  d.LoadFromRuleSetProto(first);  // replaces the file's rules
  EXPECT_EQ(d.GetLookups("kamal"), nullptr);
  ASSERT_NE(d.GetLookups("a"), nullptr);
  EXPECT_EQ(*d.GetLookups("a"), Lookups({Lookup("x", 1.0f)}));

  d.InternalLoadFromRuleSetProto(second);  // appends
  ASSERT_NE(d.GetLookups("a"), nullptr);
  EXPECT_EQ(*d.GetLookups("a"), Lookups({Lookup("x", 1.0f), Lookup("y", 0.0f)}));
  ASSERT_NE(d.GetLookups("b"), nullptr);
  EXPECT_EQ(*d.GetLookups("b"), Lookups({Lookup("z", 2.0f)}));

  d.Reset();
  EXPECT_EQ(d.GetLookups("a"), nullptr);
  EXPECT_EQ(d.GetLookups("b"), nullptr);
}

TEST(LookupDictionaryTest, ManySourcesStayReachable) {
  // Enough sources to make the table grow several times past its initial
  // bucket request; every source keeps its own targets.
  T13NRuleSetProto proto;
  for (int i = 0; i < 2000; ++i) {
    T13NRuleProto* rule = proto.add_rule();
    rule->set_source("w" + std::to_string(i));
    rule->set_target("t" + std::to_string(i));
    rule->set_weight(static_cast<float>(i));
  }
  LookupDictionary d;
  d.LoadFromRuleSetProto(proto);
  for (int i = 0; i < 2000; ++i) {
    const Lookups* got = d.GetLookups("w" + std::to_string(i));
    ASSERT_NE(got, nullptr) << i;
    ASSERT_EQ(*got, Lookups({Lookup("t" + std::to_string(i),
                                    static_cast<float>(i))}));
  }
}

// Damaged regions: each must fail cleanly, and a failed load leaves an empty
// table even when some rules were read before the damage.
TEST(LookupDictionaryTest, DamagedRegionsFail) {
  const std::string good = TestFileBytes();
  ASSERT_FALSE(good.empty());
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"zero tag", std::string("\0", 1)},
      {"zero tag after the rules", good + std::string("\0", 1)},
      {"stray byte after the rules", good + "\x0a"},
      {"rule length past the end", good + "\x0a\x7f"},
      {"rule without target", good + "\x0a\x03\x0a\x01" "a"},
      {"rule without source", "\x0a\x03\x12\x01" "a"},
      {"rule that is not a message", "\x0a\x01\xff"},
      {"end-group tag", "\x0c"},
      {"tag with wire type 7", "\x0f"},
      {"overlong varint length", "\x0a\xff\xff\xff\xff\xff\xff\xff\xff\xff\x01"},
      {"last byte cut", good.substr(0, good.size() - 1)},
  };
  for (const Case& c : cases) {
    LookupDictionary d;
    EXPECT_FALSE(d.LoadFromMMap(new GuardedMMap(c.bytes))) << c.name;
    EXPECT_EQ(d.GetLookups("kamal"), nullptr) << c.name;
    EXPECT_EQ(d.GetLookups("a"), nullptr) << c.name;
  }

  LookupDictionary unmapped;
  EXPECT_FALSE(unmapped.LoadFromMMap(new FakeRegion(nullptr, 16)));
}

// Every prefix of the file: a prefix that ends at a rule boundary is a whole
// rule set of the rules before it; every other prefix fails.
TEST(LookupDictionaryTest, EveryPrefixLoadsOrFailsCleanly) {
  const std::string good = TestFileBytes();
  T13NRuleSetProto full;
  ASSERT_TRUE(full.ParseFromString(good));
  std::vector<size_t> boundaries = {0};
  std::vector<std::string> sources;
  T13NRuleSetProto prefix;
  for (const T13NRuleProto& rule : full.rule()) {
    *prefix.add_rule() = rule;
    boundaries.push_back(prefix.ByteSizeLong());
  }
  ASSERT_EQ(boundaries.back(), good.size());
  size_t rules_before = 0;
  for (size_t len = 0; len < good.size(); ++len) {
    while (rules_before + 1 < boundaries.size() &&
           boundaries[rules_before + 1] <= len) {
      ++rules_before;
    }
    const bool whole = boundaries[rules_before] == len;
    LookupDictionary d;
    EXPECT_EQ(d.LoadFromMMap(new GuardedMMap(good.substr(0, len))), whole)
        << "length " << len;
    const Lookups* kamal = d.GetLookups("kamal");
    if (whole && rules_before > 0) {
      EXPECT_NE(kamal, nullptr) << "length " << len;
    } else {
      EXPECT_EQ(kamal, nullptr) << "length " << len;
    }
  }
}

// Every byte replaced by a few values: the load may succeed or fail, but it
// never reads out of the region, and a success gives every parsed source.
TEST(LookupDictionaryTest, CorruptedBytesNeverReadOutOfBounds) {
  const std::string good = TestFileBytes();
  const unsigned char values[] = {0x00, 0x01, 0x7f, 0x80, 0xff};
  for (size_t at = 0; at < good.size(); ++at) {
    for (unsigned char v : values) {
      std::string bytes = good;
      bytes[at] = static_cast<char>(v);
      T13NRuleSetProto reference;
      const bool parses =
          reference.ParsePartialFromString(bytes) && reference.IsInitialized();
      LookupDictionary d;
      const bool loaded = d.LoadFromMMap(new GuardedMMap(bytes));
      if (!loaded) continue;
      // The load is at least as strict as the runtime's own parse.
      EXPECT_TRUE(parses) << "byte " << at << " = " << int{v};
      for (const T13NRuleProto& rule : reference.rule()) {
        EXPECT_NE(d.GetLookups(rule.source()), nullptr);
      }
    }
  }
}

// Former faults.

// Handing the dictionary the mapping it already owns must neither free it
// (the old order, empty the table and delete the held mapping, then take
// the given one, left a freed mapping owned) nor leak it.
TEST(LookupDictionaryTest, ReloadingTheHeldMappingKeepsIt) {
  MMap* mmap = new GuardedMMap(TestFileBytes());
  LookupDictionary d;
  ASSERT_TRUE(d.LoadFromMMap(mmap));
  ASSERT_TRUE(d.LoadFromMMap(mmap));
  ExpectTestDictionary(d);
  EXPECT_EQ(mmap->GetSize(), TestFileBytes().size());
}

}  // namespace
}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
