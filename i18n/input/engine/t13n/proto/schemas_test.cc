// Tests of the data-file schemas as the loaders see them: the generated
// classes, and regions parsed with the whole-region parse.

#include <stdint.h>

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "i18n/input/engine/lib/internal/proto_parse.h"
#include "i18n/input/engine/t13n/proto/alphabet.pb.h"
#include "i18n/input/engine/t13n/proto/ruleset.pb.h"
#include "i18n/input/engine/t13n/proto/segment_mappings.pb.h"
#include "i18n/input/engine/t13n/proto/soundex_rule.pb.h"
#include "i18n/input/engine/t13n/proto/unknown_fields.h"
#include "i18n/input/engine/t13n/proto/user_dictionary_entry.pb.h"

namespace i18n_input {
namespace engine {
namespace t13n {
namespace {

// Wire-format builders.
std::string Varint(uint64_t v) {
  // Emits seven bits per byte, lowest group first, with the high bit set while more bytes follow.
  // 300 becomes 0xAC 0x02: the low seven bits 0x2C gain the 0x80 flag, then 300 >> 7 leaves 2.
  // Zero skips the loop and still yields one byte.
  std::string out;
  while (v >= 0x80) {
    out.push_back(static_cast<char>((v & 0x7F) | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<char>(v));
  return out;
}
// A tag packs the field number above three bits of wire type, so field 1 with type 2 is the single
// byte 0x0A. Field numbers from 16 up need a two-byte tag, which matters where a test counts
// bytes.
std::string Tag(int field, int wire_type) {
  return Varint(static_cast<uint64_t>(field) << 3 | wire_type);
}
// Wire type 0 carries integers, bools and enums alike, so the same helper writes all three.
std::string VarintField(int field, uint64_t v) {
  return Tag(field, 0) + Varint(v);
}
// Strings and nested messages share wire type 2, so calls can be nested to build a message inside
// a message. Bytes(1, "hi") gives 0A 02 68 69.
std::string Bytes(int field, const std::string& bytes) {
  return Tag(field, 2) + Varint(bytes.size()) + bytes;
}
// A group of field `field` nested `depth` deep (depth 0 is nothing).
std::string NestedGroups(int field, int depth) {
  // The start tags come first and the end tags after them, so each group encloses the next. One
  // field number throughout lets each end tag match the innermost open group.
  std::string out;
  for (int i = 0; i < depth; ++i) out += Tag(field, 3);
  for (int i = 0; i < depth; ++i) out += Tag(field, 4);
  return out;
}

// The size comes from the string, so regions holding zero bytes reach the parser whole. The cast
// to 32 bits loses nothing here, as the longest region in these tests is 64 MiB plus one byte.
template <typename M>
bool Parse(const std::string& bytes, M* message) {
  return ParseMessageFromRegion(bytes.data(), static_cast<uint32_t>(bytes.size()),
                                message);
}

// The smallest region that parses as an Alphabet. Cases put it next to the bytes under test so
// that a failure cannot be blamed on a missing language code.
const std::string kCode = Bytes(Alphabet::kLanguageCodeFieldNumber, "hi");
std::string CharacterField(const std::string& character_bytes) {
  return Bytes(Alphabet::kCharacterFieldNumber, character_bytes);
}

TEST(SchemasTest, NamesNumbersAndEnums) {
  // Nested types carry an underscore in their C++ name but a dot in the schema name.
  EXPECT_EQ(Alphabet().GetTypeName(), "i18n_input.engine.t13n.Alphabet");
  EXPECT_EQ(Character().GetTypeName(), "i18n_input.engine.t13n.Character");
  EXPECT_EQ(Alphabet_Validator().GetTypeName(),
            "i18n_input.engine.t13n.Alphabet.Validator");
  EXPECT_EQ(Alphabet_SpecialStaticMappings().GetTypeName(),
            "i18n_input.engine.t13n.Alphabet.SpecialStaticMappings");
  EXPECT_EQ(SegmentMappingsProto_TargetMapping().GetTypeName(),
            "i18n_input.engine.t13n.SegmentMappingsProto.TargetMapping");
  EXPECT_EQ(SoundexRuleProto_RuleSet_Rule().GetTypeName(),
            "i18n_input.engine.t13n.SoundexRuleProto.RuleSet.Rule");
  EXPECT_EQ(UserDictionaryEntryProto().GetTypeName(),
            "i18n_input.engine.t13n.UserDictionaryEntryProto");

  // Stored data identifies a field by its number alone, so renumbering one would make existing
  // regions decode differently even though the code still compiles.
  EXPECT_EQ(Alphabet::kLanguageCodeFieldNumber, 1);
  EXPECT_EQ(Alphabet::kCaseSensitiveFieldNumber, 8);
  EXPECT_EQ(Character::kVowelSignFieldNumber, 7);
  EXPECT_EQ(Character::kLabelFieldNumber, 8);
  EXPECT_EQ(SegmentMappingsProto::kSourceSegmentCountFieldNumber, 5);
  EXPECT_EQ(T13NRuleProto::kWeightFieldNumber, 3);
  EXPECT_EQ(UserDictionaryEntryProto::kIsModifiedFieldNumber, 4);

  // ARRAYSIZE is MAX plus one. CHARACTER_CLASS_NUMBER looks like a count but is an ordinary
  // enumerator with value 10, so it is itself the maximum and the array size is 11.
  EXPECT_EQ(Character::CharacterClass_MIN, 0);
  EXPECT_EQ(Character::CharacterClass_MAX, 10);
  EXPECT_EQ(Character::CharacterClass_ARRAYSIZE, 11);
  EXPECT_EQ(Character::JOINER, 9);
  EXPECT_EQ(Character::CHARACTER_CLASS_NUMBER, 10);
  // The range runs past both ends of both enums, so negative values and the first value above each
  // maximum are covered.
  for (int v = -2; v <= 12; ++v) {
    EXPECT_EQ(Character_CharacterClass_IsValid(v), v >= 0 && v <= 10) << v;
    EXPECT_EQ(SegmentMappingsProto_SegmentType_IsValid(v), v >= 0 && v <= 3)
        << v;
  }
  EXPECT_EQ(SegmentMappingsProto::SegmentType_ARRAYSIZE, 4);
  EXPECT_EQ(SegmentMappingsProto::SEGMENT_TYPE_SIZE, 3);
}

TEST(SchemasTest, Defaults) {
  Alphabet_Validator validator;
  EXPECT_FALSE(validator.full_match());
  EXPECT_FALSE(validator.match_result());
  SegmentMappingsProto mapping;
  EXPECT_EQ(mapping.segment_type(), SegmentMappingsProto::SIMPLE);
  EXPECT_EQ(Character().character_class(), Character::UNDEFINED);

  UserDictionaryEntryProto entry;
  // An unset count reads as 1, not 0, so code that needs to know whether it was stored cannot rely
  // on the value.
  EXPECT_EQ(entry.count(), 1);
  EXPECT_FALSE(entry.is_modified());
  entry.set_count(7);
  entry.set_source("namaste");
  UserDictionaryEntryProto copy(entry);
  EXPECT_EQ(copy.count(), 7);
  EXPECT_EQ(copy.source(), "namaste");
  // Clear goes back to the schema default, so count returns from 7 to 1 rather than to zero.
  entry.Clear();
  EXPECT_EQ(entry.count(), 1);
  EXPECT_FALSE(entry.has_source());
}

TEST(SchemasTest, RequiredFields) {
  // A required field missing at any depth shown here fails the whole parse, not just the nested
  // message that lacks it. The inner Bytes and VarintField calls hold the nested message's own
  // fields.
  struct Case {
    const char* name;
    std::string bytes;
    bool ok;
  } cases[] = {
      {"empty", "", false},
      {"code only", kCode, true},
      {"no code", CharacterField(Bytes(1, "k")), false},
      {"character without ch", kCode + CharacterField(VarintField(3, 1)),
       false},
      {"character with ch", kCode + CharacterField(Bytes(1, "k")), true},
      {"validator without regex", kCode + Bytes(5, VarintField(2, 1)), false},
      {"special mapping without english_mappings",
       kCode + Bytes(4, Bytes(1, "ks")), false},
      {"canonical pattern with source only", kCode + Bytes(6, Bytes(1, "a")),
       true},
      {"normalization rule without source", kCode + Bytes(7, Bytes(2, "a")),
       false},
  };
  for (const Case& c : cases) {
    Alphabet alphabet;
    EXPECT_EQ(Parse(c.bytes, &alphabet), c.ok) << c.name;
  }

  // The type's default does not stand in for a missing required enum.
  const std::string mapping = Bytes(1, "ka");
  SegmentMappingsTableProto table;
  // The mapping has a source segment but no field 3. Adding field 3 with value 0, the same value
  // the accessor would report by default, is what makes the next parse succeed.
  EXPECT_FALSE(Parse(Bytes(1, mapping), &table));
  EXPECT_TRUE(Parse(Bytes(1, mapping + VarintField(3, 0)), &table));
  EXPECT_FALSE(
      Parse(Bytes(1, mapping + VarintField(3, 0) + Bytes(2, Bytes(1, "k"))),
            &table));  // a target mapping without probability

  T13NRuleSetProto rules;
  // The rule set itself has no required field, so an empty region is a valid set of no rules; the
  // requirements start inside each rule.
  EXPECT_TRUE(Parse("", &rules));
  EXPECT_EQ(rules.rule_size(), 0);
  EXPECT_FALSE(Parse(Bytes(1, Bytes(1, "a")), &rules));  // rule without target
  SoundexRuleProto soundex;
  EXPECT_TRUE(Parse(Bytes(1, Bytes(1, "x")), &soundex));
  EXPECT_FALSE(Parse(Bytes(2, Bytes(2, "")), &soundex));  // rule set, no language
}

TEST(SchemasTest, FieldValues) {
  // Enum values outside the enum are dropped; the field keeps its value.
  struct EnumCase {
    // Bytes appended to a character after its ch. The value -1 is widened to 64 bits and so takes
    // ten varint bytes. With 2 then 11 the class stays VOWEL, while 2 then 1 moves it to
    // CONSONANT.
    std::string classes;
    bool has;
    int expected;
  } enum_cases[] = {
      {VarintField(3, 11), false, Character::UNDEFINED},
      {VarintField(3, static_cast<uint64_t>(-1)), false, Character::UNDEFINED},
      {VarintField(3, 10), true, Character::CHARACTER_CLASS_NUMBER},
      {VarintField(3, 2) + VarintField(3, 11), true, Character::VOWEL},
      {VarintField(3, 2) + VarintField(3, 1), true, Character::CONSONANT},
  };
  for (const EnumCase& c : enum_cases) {
    Alphabet alphabet;
    ASSERT_TRUE(Parse(kCode + CharacterField(Bytes(1, "k") + c.classes),
                      &alphabet));
    ASSERT_EQ(alphabet.character_size(), 1);
    // A dropped value also leaves the presence bit unset, which tells it apart from a stored
    // UNDEFINED.
    EXPECT_EQ(alphabet.character(0).has_character_class(), c.has);
    EXPECT_EQ(alphabet.character(0).character_class(), c.expected);
  }

  SegmentMappingsTableProto table;
  ASSERT_TRUE(Parse(Bytes(1, Bytes(1, "ka") + VarintField(3, 3)), &table));
  EXPECT_EQ(table.segment_mappings(0).segment_type(),
            SegmentMappingsProto::SEGMENT_TYPE_SIZE);

  // The last of two singular values wins; any non-zero varint is true;
  // repeated fields keep file order; unknown numbers and foreign wire types
  // are skipped wherever they occur.
  Alphabet alphabet;
  // The varint under number 1 comes after "mr" yet does not replace it, because its wire type is
  // not that of a string. Tags 40 and 41 are followed by exactly four and eight bytes, the fixed
  // sizes of wire types 5 and 1, so the parser must skip the right amount to find the next field.
  ASSERT_TRUE(Parse(kCode + Bytes(1, "mr") + VarintField(8, 300) +
                        VarintField(99, 5) + Bytes(50, "junk") +
                        VarintField(1, 7) +  // language_code as a varint
                        CharacterField(Bytes(1, "a") + Tag(40, 5) + "abcd") +
                        CharacterField(Bytes(1, "b") + Tag(41, 1) + "12345678" +
                                       NestedGroups(42, 3)) +
                        Bytes(5, Bytes(1, "x")),
                    &alphabet));
  EXPECT_EQ(alphabet.language_code(), "mr");
  EXPECT_TRUE(alphabet.case_sensitive());
  ASSERT_EQ(alphabet.character_size(), 2);
  EXPECT_EQ(alphabet.character(0).ch(), "a");
  EXPECT_EQ(alphabet.character(1).ch(), "b");
  EXPECT_FALSE(alphabet.validators(0).full_match());
  EXPECT_FALSE(alphabet.validators(0).match_result());
}

TEST(SchemasTest, MalformedRegionsFail) {
  // Each region holds a complete language code, so only the damaged part can cause the failure. In
  // the enclosing-message case the character declares 4 bytes: a tag, a length and "kk". The inner
  // length of 5 then runs past that end. The zero tags are built with an explicit count because a
  // plain "\0" literal would give an empty string.
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"zero tag after the last field", kCode + std::string(1, '\0')},
      {"zero tag before a field", std::string(1, '\0') + kCode},
      {"end-group tag outside a group", kCode + Tag(9, 4)},
      {"end-group tag inside a character",
       kCode + CharacterField(Bytes(1, "k") + Tag(9, 4))},
      {"unterminated group", kCode + Tag(9, 3)},
      {"mismatched group end", kCode + Tag(9, 3) + Tag(10, 4)},
      {"truncated varint", kCode + Tag(8, 0) + "\x80"},
      {"truncated tag", kCode + "\x80"},
      {"length past the region", kCode + Tag(3, 2) + Varint(10) + "abc"},
      {"huge length", kCode + Tag(3, 2) + Varint(0xFFFFFFFFFull) + "abc"},
      {"length past the enclosing message",
       kCode + Tag(2, 2) + Varint(4) + Tag(1, 2) + Varint(5) + "kk"},
      {"wire type 6", kCode + Tag(9, 6)},
      {"wire type 7", kCode + Tag(9, 7)},
      {"truncated fixed32", kCode + Tag(9, 5) + "ab"},
      {"truncated fixed64", kCode + Tag(9, 1) + "abcdefg"},
  };
  for (const Case& c : cases) {
    Alphabet alphabet;
    EXPECT_FALSE(Parse(c.bytes, &alphabet)) << c.name;
  }
}

TEST(SchemasTest, NestingDeeperThan100Fails) {
  // The outermost message is depth 0; every message or group below it
  // counts one.
  struct Case {
    // A character uses up one level, so it has room for 99 groups where the top level has room for
    // 100.
    std::string bytes;
    bool ok;
  } cases[] = {
      {kCode + NestedGroups(20, 100), true},
      {kCode + NestedGroups(20, 101), false},
      {kCode + CharacterField(Bytes(1, "k") + NestedGroups(20, 99)), true},
      {kCode + CharacterField(Bytes(1, "k") + NestedGroups(20, 100)), false},
  };
  for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
    Alphabet alphabet;
    EXPECT_EQ(Parse(cases[i].bytes, &alphabet), cases[i].ok) << i;
  }
}

TEST(SchemasTest, RegionsLargerThan64MiBFail) {
  // One unknown length-delimited field filling the region exactly.
  const uint32_t kLimit = 64u << 20;
  for (uint32_t total : {kLimit, kLimit + 1}) {
    // The length must encode in exactly four bytes for the sum to hold. Both payloads, 67108859
    // and 67108860, lie between 2^21 and 2^28, so they do, and the header is 5 bytes.
    const uint32_t payload = total - 1 - 4;  // tag byte and 4-byte length
    std::string bytes = Tag(15, 2) + Varint(payload);
    ASSERT_EQ(bytes.size(), 5u);
    bytes.resize(total, 'x');
    // This type has no required fields, so the size alone decides the result.
    T13NRuleSetProto rules;
    EXPECT_EQ(Parse(bytes, &rules), total <= kLimit) << total;
  }
}

TEST(SchemasTest, ParseClearsTheMessageFirst) {
  T13NRuleSetProto rules;
  // If the parse merged instead of clearing, this rule would remain and the count below would be
  // 2.
  rules.add_rule()->set_source("old");
  ASSERT_TRUE(Parse(Bytes(1, Bytes(1, "a") + Bytes(2, "b")), &rules));
  ASSERT_EQ(rules.rule_size(), 1);
  EXPECT_EQ(rules.rule(0).source(), "a");
  // A null pointer is a valid empty region.
  EXPECT_TRUE(ParseMessageFromRegion(nullptr, 0, &rules));
  EXPECT_EQ(rules.rule_size(), 0);
}

TEST(SchemasTest, SerialisationOrderAndUnknownFieldsDropped) {
  // Fields out of order, an unknown field in the set and in a rule, and an
  // enum-free float weight.
  const std::string weight_bytes("\x00\x00\x80\x3f", 4);  // 1.0f
  const std::string rule = Tag(3, 5) + weight_bytes + Bytes(2, "b") +
                           Bytes(9, "unknown") + Bytes(1, "a");
  T13NRuleSetProto rules;
  ASSERT_TRUE(Parse(VarintField(7, 1) + Bytes(1, rule) +
                        Bytes(1, Bytes(1, "c") + Bytes(2, "d")),
                    &rules));
  ASSERT_EQ(rules.rule_size(), 2);
  EXPECT_FLOAT_EQ(rules.rule(0).weight(), 1.0f);
  DiscardUnknownFields(&rules);
  std::string out;
  ASSERT_TRUE(rules.SerializeToString(&out));
  // Known fields come out by ascending number whatever order they were read in, so the rule read
  // as 3, 2, 9, 1 is written as 1, 2, 3.
  EXPECT_EQ(out, Bytes(1, Bytes(1, "a") + Bytes(2, "b") + Tag(3, 5) +
                              weight_bytes) +
                     Bytes(1, Bytes(1, "c") + Bytes(2, "d")));

  // The other schemas' messages forget them too.
  Alphabet alphabet;
  ASSERT_TRUE(Parse(kCode + VarintField(30, 1) +
                        CharacterField(Bytes(1, "k") + VarintField(3, 42)),
                    &alphabet));
  // The class value 42 is outside the enum, so it sits among the character's unknown fields and
  // would be written back without this call.
  DiscardUnknownFields(&alphabet);
  ASSERT_TRUE(alphabet.SerializeToString(&out));
  EXPECT_EQ(out, kCode + CharacterField(Bytes(1, "k")));
  SegmentMappingsTableProto table;
  // The value 9 is unknown and 1 is kept. The extra field 8 lies two levels down, inside a target
  // mapping, so the discard has to descend through each mapping.
  ASSERT_TRUE(Parse(Bytes(1, Bytes(1, "ka") + VarintField(3, 9) +
                                 VarintField(3, 1) +
                                 Bytes(2, Bytes(1, "k") + Tag(2, 5) +
                                              weight_bytes + VarintField(8, 1))),
                    &table));
  DiscardUnknownFields(&table);
  ASSERT_TRUE(table.SerializeToString(&out));
  EXPECT_EQ(out, Bytes(1, Bytes(1, "ka") +
                              Bytes(2, Bytes(1, "k") + Tag(2, 5) + weight_bytes) +
                              VarintField(3, 1)));
  SoundexRuleProto soundex;
  // Field 5 is planted in a soundex class, in a rule set and in a rule, one for each nested level
  // the discard must visit.
  ASSERT_TRUE(Parse(Bytes(1, Bytes(1, "x") + VarintField(5, 1)) +
                        Bytes(2, Bytes(1, "hi") + VarintField(5, 1) +
                                     Bytes(2, Bytes(1, "t") + Bytes(2, "T") +
                                                  VarintField(5, 1))),
                    &soundex));
  DiscardUnknownFields(&soundex);
  ASSERT_TRUE(soundex.SerializeToString(&out));
  EXPECT_EQ(out, Bytes(1, Bytes(1, "x")) +
                     Bytes(2, Bytes(1, "hi") +
                                  Bytes(2, Bytes(1, "t") + Bytes(2, "T"))));
}

TEST(SchemasTest, MergeAndCopy) {
  T13NRuleSetProto a, b;
  a.add_rule()->set_source("1");
  b.add_rule()->set_source("2");
  // Merging appends to a repeated field, so b's rule becomes the second one; CopyFrom below
  // replaces the contents instead.
  a.MergeFrom(b);
  ASSERT_EQ(a.rule_size(), 2);
  EXPECT_EQ(a.rule(1).source(), "2");
  a.CopyFrom(b);
  ASSERT_EQ(a.rule_size(), 1);
  EXPECT_EQ(a.rule(0).source(), "2");
  EXPECT_FALSE(a.IsInitialized());  // the rule lacks its target
}

}  // namespace
}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
