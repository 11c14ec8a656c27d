// Loading an alphabet into its character tables, and the queries over them.

#include "i18n/input/engine/t13n/internal/models/lang_alphabet.h"

#include <stdint.h>

#include <set>
#include <string>
#include <vector>

#include "i18n/input/engine/lib/internal/mmap.h"
#include "i18n/input/engine/lib/internal/proto_parse.h"
#include "i18n/utf8/encoding_utils.h"
#include "re2/re2.h"
#include "strings/replace.h"
#include "strings/split_util.h"
#include "strings/strip.h"
#include "strings/utf8_codec.h"

namespace i18n_input {
namespace engine {
namespace t13n {

const char kVowelSuppressorLabel[] = "VOWEL_SUPPRESSOR";

namespace {

// Every table starts with a request of this many buckets.
const size_t kInitialBuckets = 100;

// Group expansion may lengthen the validators' patterns by at most this many
// bytes in all. One %NAME% can stand for a long group, and a group's
// characters may themselves hold %NAME% texts that later groups expand, so
// without a bound a small file could ask for patterns of any size; real
// alphabets stay far below it.
const size_t kMaxPatternGrowth = 4 << 20;

// The class names in enum order; the last entry names the enum's size
// value, which a file may carry like any other class.
const char* const kCharacterClassNames[] = {
    "UNDEFINED",      "CONSONANT",    "VOWEL",       "VOWEL_SIGN",
    "NON_VOWEL_SIGN", "SPECIAL_SIGN", "DIGIT",       "PUNCTUATION",
    "SEMI_VOWEL",     "JOINER",       "CHARACTER_CLASS_NUMBER",
};
static_assert(sizeof(kCharacterClassNames) / sizeof(kCharacterClassNames[0]) ==
                  static_cast<size_t>(Character::CharacterClass_ARRAYSIZE),
              "one name per class value");

// Byte position of character `n` of `s` (0 for n <= 0), stepping by the
// lead-byte lengths and never past the end; s.size() when `s` has at most n
// characters.
size_t CharacterStart(const std::string& s, int n) {
  size_t pos = 0;
  for (int i = 0; i < n && pos < s.size(); ++i) {
    pos += kUTF8CharLength[static_cast<uint8_t>(s[pos])];
  }
  return pos < s.size() ? pos : s.size();
}

// A group as validator patterns name it: "%NAME%" and its characters.
struct GroupText {
  std::string name;
  const std::string* characters;
};

// The groups of `groups` in its iteration order, the order of expansion.
std::vector<GroupText> GroupTexts(const LangAlphabet::StringMap& groups) {
  std::vector<GroupText> texts;
  texts.reserve(groups.size());
  for (const auto& group : groups) {
    texts.push_back(GroupText{"%" + group.first + "%", &group.second});
  }
  return texts;
}

// For each group in order, replaces every "%NAME%" of *pattern (left to
// right, non-overlapping) by "[" + its characters + "]". Returns false,
// leaving *pattern partly expanded, when that would add more than *budget
// bytes; otherwise takes what it added from *budget.
bool ExpandGroups(const std::vector<GroupText>& groups, size_t* budget,
                  std::string* pattern) {
  for (const GroupText& group : groups) {
    // Every name starts with '%': a pattern without one is done.
    if (pattern->find('%') == std::string::npos) return true;
    size_t count = 0;
    for (size_t pos = pattern->find(group.name); pos != std::string::npos;
         pos = pattern->find(group.name, pos + group.name.size())) {
      ++count;
    }
    if (count == 0) continue;
    const std::string chars = "[" + *group.characters + "]";
    if (chars.size() > group.name.size()) {
      const size_t growth = chars.size() - group.name.size();
      if (count > *budget / growth) return false;
      *budget -= count * growth;
    }
    *pattern = StringReplace(*pattern, group.name, chars, true);
  }
  return true;
}

// Replaces `table` by a fresh empty one (so a reloaded object's bucket
// counts, and with them its iteration orders, are those of a new one).
template <typename Table>
void ResetTable(Table* table) {
  Table fresh(kInitialBuckets);
  table->swap(fresh);
}

}  // namespace

// ---------------------------------------------------------------------------
// Static mappings

bool AddStaticMapping(const std::string& ch, const std::string& text,
                      StaticMappingsTable* first,
                      StaticMappingsTable* second) {
  std::vector<std::string> parts;
  SplitStringAllowEmpty(text, ":", &parts);
  if (parts.size() > 2) return false;
  StaticMappingsTable* tables[2] = {first, second};
  for (size_t i = 0; i < parts.size(); ++i) {
    if (tables[i]->find(ch) != tables[i]->end()) continue;
    std::vector<std::string> spellings;
    TokenizeStaticMappings(parts[i], &spellings);
    (*tables[i])[ch].swap(spellings);
  }
  return true;
}

void TokenizeStaticMappings(const std::string& list,
                            std::vector<std::string>* out) {
  SplitStringUsing(list, ",", out);
  for (std::string& element : *out) StripWhitespace(&element);
}

// ---------------------------------------------------------------------------
// Validators

LangAlphabet::Validator::Validator(const std::string& pattern,
                                   bool full_match, bool match_result)
    : regex(new re2::RE2(pattern)),
      pattern(pattern),
      full_match(full_match),
      match_result(match_result) {}

LangAlphabet::Validator::~Validator() { delete regex; }

// ---------------------------------------------------------------------------
// Construction and loading

LangAlphabet::LangAlphabet()
    : character_classes_(kInitialBuckets),
      special_segments_(kInitialBuckets),
      char_to_english_(kInitialBuckets),
      english_to_chars_(kInitialBuckets),
      static_mappings_(kInitialBuckets),
      static_mappings_for_reverse_(kInitialBuckets),
      vowel_to_sign_(kInitialBuckets),
      sign_to_vowel_(kInitialBuckets),
      label_to_char_(kInitialBuckets),
      char_groups_(kInitialBuckets),
      case_sensitive_(false),
      mmap_(nullptr) {}

LangAlphabet::~LangAlphabet() { delete mmap_; }

void LangAlphabet::Reset() {
  delete mmap_;
  mmap_ = nullptr;
  language_code_.clear();
  ResetTable(&character_classes_);
  ResetTable(&special_segments_);
  ResetTable(&char_to_english_);
  ResetTable(&english_to_chars_);
  ResetTable(&static_mappings_);
  ResetTable(&static_mappings_for_reverse_);
  ResetTable(&vowel_to_sign_);
  ResetTable(&sign_to_vowel_);
  ResetTable(&label_to_char_);
  ResetTable(&char_groups_);
  validators_.clear();
  canonicalizer_.Clear();
  normalizer_.Clear();
  case_sensitive_ = false;
  extra_punctuations_.clear();
}

bool LangAlphabet::LoadFromMMap(const MMap* mmap) {
  if (mmap == nullptr) return false;
  Reset();
  mmap_ = mmap;
  Alphabet alphabet;
  if (!ParseMessageFromRegion(mmap->GetBasePointer(), mmap->GetSize(),
                              &alphabet)) {
    return false;
  }
  return InternalLoadFromAlphabet(alphabet);
}

bool LangAlphabet::LoadFromAlphabet(const Alphabet& alphabet) {
  Reset();
  return InternalLoadFromAlphabet(alphabet);
}

bool LangAlphabet::InternalLoadFromAlphabet(const Alphabet& alphabet) {
  language_code_ = alphabet.language_code();

  for (const Character& character : alphabet.character()) {
    const std::string& ch = character.ch();
    const Character_CharacterClass c = character.character_class();
    character_classes_[ch] = c;

    std::vector<std::string> spellings;
    SplitStringUsing(character.english_char_mappings(), ",", &spellings);
    for (const std::string& spelling : spellings) {
      english_to_chars_[spelling].insert(ch);
    }
    if (char_to_english_.find(ch) == char_to_english_.end()) {
      char_to_english_[ch].insert(spellings.begin(), spellings.end());
    }

    if (character.has_static_mappings() &&
        !AddStaticMapping(ch, character.static_mappings(), &static_mappings_,
                          &static_mappings_for_reverse_)) {
      return false;
    }

    if (c == Character::VOWEL && character.has_vowel_sign()) {
      const std::string& sign = character.vowel_sign();
      if (vowel_to_sign_.find(ch) == vowel_to_sign_.end()) {
        vowel_to_sign_[ch] = sign;
      }
      if (sign_to_vowel_.find(sign) == sign_to_vowel_.end()) {
        sign_to_vowel_[sign] = ch;
      }
    }

    if (character.has_label()) {
      const std::string& label = character.label();
      if (label_to_char_.find(label) == label_to_char_.end()) {
        label_to_char_[label] = ch;
      }
      if (char_groups_.find(label) == char_groups_.end()) {
        char_groups_[label] = ch;
      }
    }

    char_groups_[GetCharacterClassName(c)].append(ch);
  }

  for (const Alphabet_SpecialStaticMappings& special :
       alphabet.special_static_mappings()) {
    const std::string& segment = special.segment();
    if (!AddStaticMapping(segment, special.english_mappings(),
                          &static_mappings_, &static_mappings_for_reverse_)) {
      return false;
    }
    character_classes_[segment] = Character::CONSONANT;
    special_segments_.insert(segment);
  }

  const std::vector<GroupText> groups = GroupTexts(char_groups_);
  size_t growth_budget = kMaxPatternGrowth;
  for (const Alphabet_Validator& validator : alphabet.validators()) {
    std::string pattern = validator.regex();
    if (!ExpandGroups(groups, &growth_budget, &pattern)) return false;
    validators_.push_back(new Validator(pattern, validator.full_match(),
                                        validator.match_result()));
  }

  for (const Alphabet_CanonicalPattern& rule : alphabet.canonical_patterns()) {
    canonicalizer_.AddPattern(rule.source_pattern(), rule.target_pattern(),
                              true);
  }
  for (const Alphabet_NormalizationRule& rule :
       alphabet.normalization_rules()) {
    normalizer_.AddPattern(rule.source_pattern(), rule.target_pattern(), true);
  }

  case_sensitive_ = alphabet.case_sensitive();
  extra_punctuations_ = alphabet.extra_punctuations();

  for (const auto& vowel_and_sign : vowel_to_sign_) {
    const std::string& sign = vowel_and_sign.second;
    if (!sign.empty() && GetCharacterClass(sign) != Character::VOWEL_SIGN) {
      return false;
    }
  }
  return true;
}

// ---------------------------------------------------------------------------
// Queries

Character_CharacterClass LangAlphabet::GetCharacterClass(
    const std::string& ch) const {
  CharacterClassMap::const_iterator it = character_classes_.find(ch);
  return it == character_classes_.end() ? Character::UNDEFINED : it->second;
}

bool LangAlphabet::IsValidChar(const std::string& ch) const {
  return GetCharacterClass(ch) != Character::UNDEFINED;
}

bool LangAlphabet::IsConsonant(const std::string& ch) const {
  const Character_CharacterClass c = GetCharacterClass(ch);
  return c == Character::CONSONANT || c == Character::SEMI_VOWEL;
}

bool LangAlphabet::IsVowel(const std::string& ch) const {
  const Character_CharacterClass c = GetCharacterClass(ch);
  return c == Character::VOWEL || c == Character::SEMI_VOWEL;
}

bool LangAlphabet::IsSemiVowel(const std::string& ch) const {
  return GetCharacterClass(ch) == Character::SEMI_VOWEL;
}

bool LangAlphabet::IsVowelSign(const std::string& ch) const {
  return GetCharacterClass(ch) == Character::VOWEL_SIGN;
}

bool LangAlphabet::IsNonVowelSign(const std::string& ch) const {
  return GetCharacterClass(ch) == Character::NON_VOWEL_SIGN;
}

bool LangAlphabet::IsSpecialSign(const std::string& ch) const {
  return GetCharacterClass(ch) == Character::SPECIAL_SIGN;
}

bool LangAlphabet::IsJoiner(const std::string& ch) const {
  return GetCharacterClass(ch) == Character::JOINER;
}

bool LangAlphabet::IsDigit(const std::string& ch) const {
  return GetCharacterClass(ch) == Character::DIGIT;
}

bool LangAlphabet::IsPunctuation(const std::string& ch) const {
  return GetCharacterClass(ch) == Character::PUNCTUATION;
}

bool LangAlphabet::IsExtraPunctuation(const std::string& ch) const {
  return !ch.empty() && extra_punctuations_.find(ch) != std::string::npos;
}

const std::string& LangAlphabet::GetVowelSign(const std::string& vowel) const {
  StringMap::const_iterator it = vowel_to_sign_.find(vowel);
  return it == vowel_to_sign_.end() ? vowel : it->second;
}

const std::string& LangAlphabet::GetVowelFromSign(
    const std::string& sign) const {
  StringMap::const_iterator it = sign_to_vowel_.find(sign);
  return it == sign_to_vowel_.end() ? sign : it->second;
}

std::string LangAlphabet::Get(const std::string& label) const {
  StringMap::const_iterator it = label_to_char_.find(label);
  return it == label_to_char_.end() ? std::string() : it->second;
}

bool LangAlphabet::HasLabel(const std::string& ch,
                            const std::string& label) const {
  StringMap::const_iterator it = label_to_char_.find(label);
  return it != label_to_char_.end() && it->second == ch;
}

bool LangAlphabet::IsVowelSuppressor(const std::string& ch) const {
  return HasLabel(ch, kVowelSuppressorLabel);
}

double LangAlphabet::CharMatchScore(const std::string& ch,
                                    const std::string& english) const {
  StringSetMap::const_iterator it = char_to_english_.find(ch);
  if (it != char_to_english_.end() && it->second.count(english) > 0) {
    return 0.9;
  }
  return 0.1;
}

bool LangAlphabet::IsValidWord(const std::string& word) const {
  for (const Validator* validator : validators_) {
    const bool matched =
        validator->full_match ? re2::RE2::FullMatch(word, *validator->regex)
                              : re2::RE2::PartialMatch(word, *validator->regex);
    if (matched != validator->match_result) return false;
  }
  return true;
}

std::string LangAlphabet::Canonicalize(const std::string& text) const {
  return canonicalizer_.Canonicalize(text);
}

std::string LangAlphabet::Normalize(const std::string& text) const {
  return normalizer_.Canonicalize(text);
}

// ---------------------------------------------------------------------------
// Static helpers

const char* LangAlphabet::GetCharacterClassName(Character_CharacterClass c) {
  const int value = static_cast<int>(c);
  if (value < 0 || value >= Character::CharacterClass_ARRAYSIZE) {
    return kCharacterClassNames[Character::UNDEFINED];
  }
  return kCharacterClassNames[value];
}

std::string LangAlphabet::GetUTF8Char(const std::string& s, int n) {
  const size_t start = CharacterStart(s, n);
  if (start >= s.size()) return std::string();
  return s.substr(start, kUTF8CharLength[static_cast<uint8_t>(s[start])]);
}

std::string LangAlphabet::UTF8SubString(const std::string& s, int n) {
  return s.substr(CharacterStart(s, n));
}

std::string LangAlphabet::UTF8SubString(const std::string& s, int start,
                                        int count) {
  if (start < 0 || count < 0) return std::string();
  const int64_t end = static_cast<int64_t>(start) + count;
  if (EncodingUtils::UTF8StrLen(s.c_str()) < end) return std::string();
  const size_t from = CharacterStart(s, start);
  const size_t to = CharacterStart(s, static_cast<int>(end));
  return s.substr(from, to - from);
}

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
