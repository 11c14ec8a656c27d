// LangAlphabet: the model of one script's alphabet, loaded from one
// `Alphabet` message (alphabet.proto) that fills a mapped region.
//
// It knows which strings are characters of the script and of what class,
// their English spellings and static mappings, vowels and their dependent
// vowel signs, labelled characters (such as "VOWEL_SUPPRESSOR"), the word
// validators and the canonicalisation and normalisation rewrite chains.
// A "character" is whatever string the file gives, usually one code point;
// every query compares strings byte for byte and costs one hash look-up.
//
// Loaded once, then only read: a loaded alphabet may be shared by threads
// that only query it.

#ifndef I18N_INPUT_ENGINE_T13N_INTERNAL_MODELS_LANG_ALPHABET_H_
#define I18N_INPUT_ENGINE_T13N_INTERNAL_MODELS_LANG_ALPHABET_H_

#include <set>
#include <string>
#include <vector>

#include "i18n/input/engine/t13n/internal/models/canonicalizer.h"
#include "i18n/input/engine/t13n/internal/models/language_alphabet_interface.h"
#include "i18n/input/engine/t13n/proto/alphabet.pb.h"
#include "util/hash/hash_containers.h"
#include "util/nvx/pointer_vector.h"

namespace re2 {
class RE2;
}  // namespace re2

namespace i18n_input {
namespace engine {

class MMap;

namespace t13n {

// The label of the character that suppresses a consonant's inherent vowel
// (Get(kVowelSuppressorLabel) gives it, or "" when the alphabet has none).
extern const char kVowelSuppressorLabel[];

// Character (or multi-character segment) -> its English spellings.
typedef __gnu_cxx::hash_map<std::string, std::vector<std::string> >
    StaticMappingsTable;

// Adds the static-mapping text `text` of `ch`: the comma list before a colon
// goes to `first`, the one after it (if there is a colon) to `second`, each
// only if `ch` has no entry there yet. A text with two or more colons adds
// nothing and returns false.
bool AddStaticMapping(const std::string& ch, const std::string& text,
                      StaticMappingsTable* first, StaticMappingsTable* second);

// Appends the non-empty comma-separated pieces of `list` to `out`, then
// strips leading and trailing whitespace from every element of `out`.
void TokenizeStaticMappings(const std::string& list,
                            std::vector<std::string>* out);

class LangAlphabet : public LanguageAlphabetInterface {
 public:
  // A word validator: a valid word gives `match_result` when matched against
  // `pattern` (as a whole with `full_match`, anywhere in it otherwise).
  struct Validator {
    // Compiles `pattern` with RE2's default options; a pattern that does not
    // compile matches nothing.
    Validator(const std::string& pattern, bool full_match, bool match_result);
    ~Validator();
    Validator(const Validator&) = delete;
    Validator& operator=(const Validator&) = delete;

    re2::RE2* regex;  // owned; compiled from pattern
    std::string pattern;
    bool full_match;
    bool match_result;
  };

  typedef __gnu_cxx::hash_map<std::string, Character_CharacterClass>
      CharacterClassMap;
  typedef __gnu_cxx::hash_map<std::string, std::set<std::string> >
      StringSetMap;
  typedef __gnu_cxx::hash_map<std::string, std::string> StringMap;
  typedef __gnu_cxx::hash_set<std::string> StringSet;

  LangAlphabet();
  ~LangAlphabet() override;
  LangAlphabet(const LangAlphabet&) = delete;
  LangAlphabet& operator=(const LangAlphabet&) = delete;

  // Loads the alphabet from the whole region of `mmap`. Takes ownership of a
  // non-null `mmap` whatever the result (it lives until Reset() or the
  // destructor; the tables hold copies, never pointers into it). A null
  // mapping returns false and changes nothing. Returns false when the region
  // is not one complete Alphabet message, its contents are inconsistent, or
  // the group names in its validators would lengthen them by more than
  // 4 MiB in all; the object is then partly filled and should be discarded.
  bool LoadFromMMap(const MMap* mmap);
  // Reset(), then builds every table from `alphabet`.
  bool LoadFromAlphabet(const Alphabet& alphabet);
  // Empties everything and deletes the owned mapping.
  void Reset();

  // Queries. A string that is not in the tables is UNDEFINED and has no
  // sign, label or spellings.
  Character_CharacterClass GetCharacterClass(const std::string& ch) const;
  bool IsValidChar(const std::string& ch) const override;
  bool IsConsonant(const std::string& ch) const;  // CONSONANT or SEMI_VOWEL
  bool IsVowel(const std::string& ch) const;      // VOWEL or SEMI_VOWEL
  bool IsSemiVowel(const std::string& ch) const;
  bool IsVowelSign(const std::string& ch) const;
  bool IsNonVowelSign(const std::string& ch) const;
  bool IsSpecialSign(const std::string& ch) const;
  bool IsJoiner(const std::string& ch) const;
  bool IsDigit(const std::string& ch) const;
  bool IsPunctuation(const std::string& ch) const;
  // `ch` is not empty and occurs in the alphabet's extra punctuations.
  bool IsExtraPunctuation(const std::string& ch) const;
  bool IsCaseSensitive() const { return case_sensitive_; }
  // The vowel's sign, or `vowel` itself when it has none. The reference is
  // to the table or to the argument.
  const std::string& GetVowelSign(const std::string& vowel) const;
  // The sign's vowel, or `sign` itself when it has none.
  const std::string& GetVowelFromSign(const std::string& sign) const;
  // The first character labelled `label`, or the empty string.
  std::string Get(const std::string& label) const;
  bool HasLabel(const std::string& ch, const std::string& label) const;
  bool IsVowelSuppressor(const std::string& ch) const;
  // 0.9 when `english` is one of the spellings of `ch`, 0.1 otherwise.
  double CharMatchScore(const std::string& ch,
                        const std::string& english) const;
  // Whether every validator, in file order, gives its match result.
  bool IsValidWord(const std::string& word) const;
  // The canonicalisation chain applied to `text`.
  std::string Canonicalize(const std::string& text) const;
  // The normalisation chain applied to `text`.
  std::string Normalize(const std::string& text) const;

  const std::string& language_code() const { return language_code_; }
  const StaticMappingsTable& static_mappings() const {
    return static_mappings_;
  }
  const StaticMappingsTable& static_mappings_for_reverse() const {
    return static_mappings_for_reverse_;
  }

  // The name of a class: "UNDEFINED" ... "JOINER", and
  // "CHARACTER_CLASS_NUMBER" for that value (the group a character of that
  // class joins). A value outside the enum gives "UNDEFINED".
  static const char* GetCharacterClassName(Character_CharacterClass c);
  // The n-th character (from 0; the first for n <= 0) of `s`, character
  // lengths taken from the lead byte and cut at the end of `s`; empty when
  // `s` has no n-th character.
  static std::string GetUTF8Char(const std::string& s, int n);
  // `s` without its first n characters (all of `s` for n <= 0).
  static std::string UTF8SubString(const std::string& s, int n);
  // `count` characters of `s` from character `start`; empty when `s` has
  // fewer than start + count characters (or either is negative).
  static std::string UTF8SubString(const std::string& s, int start, int count);

  // The special segments of the alphabet file; the static transliterator's
  // reverse direction matches them.
  const StringSet& special_segments() const { return special_segments_; }

  // Tables that no query reads, for tests.
  const StringSetMap& char_to_english_for_testing() const {
    return char_to_english_;
  }
  const StringSetMap& english_to_chars_for_testing() const {
    return english_to_chars_;
  }
  const StringMap& char_groups_for_testing() const { return char_groups_; }
  const util::nvx::PointerVector<Validator>& validators_for_testing() const {
    return validators_;
  }
  const Canonicalizer& canonicalizer_for_testing() const {
    return canonicalizer_;
  }
  const Canonicalizer& normalizer_for_testing() const { return normalizer_; }

 protected:
  // Builds every table from `alphabet`, in file order, into the current
  // tables; stops at the first inconsistency and returns false.
  bool InternalLoadFromAlphabet(const Alphabet& alphabet);

 private:
  std::string language_code_;
  CharacterClassMap character_classes_;
  StringSet special_segments_;
  StringSetMap char_to_english_;
  StringSetMap english_to_chars_;    // filled at load, read by no query
  StaticMappingsTable static_mappings_;
  StaticMappingsTable static_mappings_for_reverse_;
  StringMap vowel_to_sign_;
  StringMap sign_to_vowel_;
  StringMap label_to_char_;
  // Group name (a class name or a label) -> its characters, concatenated;
  // the source of %NAME% in validator patterns.
  StringMap char_groups_;
  util::nvx::PointerVector<Validator> validators_;  // in file order
  Canonicalizer canonicalizer_;
  Canonicalizer normalizer_;
  bool case_sensitive_;
  std::string extra_punctuations_;
  const MMap* mmap_;  // owned; null before the first load
};

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input

#endif  // I18N_INPUT_ENGINE_T13N_INTERNAL_MODELS_LANG_ALPHABET_H_
