// StaticTransliterator: the rule-based transliterator of a language without
// phonetic mappings. It turns typed Latin text into target characters by
// longest match over the English spellings of the target alphabet's static
// mappings (when the walk stops at a spelling prefix that spells nothing,
// it falls back to the longest spelling on its path and goes on after it),
// joins them by the script's rules (vowel signs after consonants, the vowel
// suppressor between consonants) and keeps the result only when the
// alphabet accepts the word. Spellings are matched case-sensitively; a byte
// that starts no spelling is read as its ASCII lower case before it is
// skipped. Texts made of digits and hyphens are transliterated digit by
// digit and marked as forced.
//
// It also offers the reverse direction (target text back to English
// spellings), which the decoders do not use.

#ifndef I18N_INPUT_ENGINE_T13N_INTERNAL_DECODER_STATIC_TRANSLITERATOR_H_
#define I18N_INPUT_ENGINE_T13N_INTERNAL_DECODER_STATIC_TRANSLITERATOR_H_

#include <string>
#include <vector>

#include "util/hash/hash_containers.h"

namespace i18n_input {
namespace engine {
namespace t13n {

class LangAlphabet;

// Whether the spelling `english` selects a vowel's full form even after a
// consonant: at least two bytes, the first "a", and the rest in capitals or
// in mixed case ("aA", "aiI"; not "aa", "aIi", "Aa").
bool DoesEnglishSegmentForceVowel(const std::string& english);

// Built once in the constructor and only read afterwards: an object may be
// shared by threads when its alphabet may.
class StaticTransliterator {
 public:
  // One node of the spelling trie: the character (or segment) that the
  // spelling ending here produces, empty when none, and the children by
  // the next byte of the spelling.
  struct Node {
    // Few bytes follow any spelling prefix: the child maps start small
    // instead of with the hashed map's default bucket count.
    Node() : children(kInitialChildBuckets) {}
    static const int kInitialChildBuckets = 5;

    std::string output;
    __gnu_cxx::hash_map<char, int> children;  // byte -> index in nodes_
  };

  // Builds the spelling trie and the digit table from the static mappings
  // of `alphabet`, which is borrowed and must outlive the transliterator.
  explicit StaticTransliterator(const LangAlphabet& alphabet);
  ~StaticTransliterator();
  StaticTransliterator(const StaticTransliterator&) = delete;
  StaticTransliterator& operator=(const StaticTransliterator&) = delete;

  // Transliterates `input`. `output` is emptied first and stays empty when
  // there is no result (nothing matched, or the alphabet rejects the word);
  // `forced` is true only for a number (digits and hyphens).
  void Transliterate(const std::string& input, std::string* output,
                     bool* forced) const;

  // Digit by digit: each of "0".."9" becomes the alphabet's digit (nothing
  // when it has none), "-" stays. Any other byte empties `output`.
  void TransliterateNumber(const std::string& input,
                           std::string* output) const;

  // Reverse direction, unused by the decoders: the English spelling of the
  // target `word`, character by character (special segments first).
  void ReverseTransliterate(const std::string& word,
                            std::string* english) const;
  // The spelling of `current` after `previous` (empty at the start).
  void GetCurrentEnglishSegment(const std::string& previous,
                                const std::string& current,
                                std::string* english) const;
  // The first spelling of `character`, or empty.
  void GetEnglishMapping(const std::string& character,
                         std::string* english) const;
  // The first spelling s of `vowel` with DoesEnglishSegmentForceVowel(s)
  // equal to `force`, or empty.
  void GetEnglishMappingForVowel(const std::string& vowel, bool force,
                                 std::string* english) const;
  // The spellings of `character` for the reverse direction, else its
  // static mappings, else null. Points into the alphabet.
  const std::vector<std::string>* GetStaticMappingForReverse(
      const std::string& character) const;

  // The trie and the digit table, for tests.
  const std::vector<Node>& nodes_for_testing() const { return nodes_; }
  const std::vector<std::string>& digits_for_testing() const {
    return digits_;
  }

 private:
  // Adds the spelling `english` of `target`; the first spelling added for
  // a trie node keeps it. An empty spelling is ignored.
  void AddStaticMapping(const std::string& target, const std::string& english);

  // The segment that the spelling `english`, ending at `node`, contributes
  // after `previous`; `position` is 0 before anything was emitted, 1 after,
  // 2 for the final call. Returns false when it contributes nothing.
  // `emitted` is the character emitted (the new previous).
  bool GetCurrentSegment(const std::string& previous,
                         const std::string& english, const Node& node,
                         int position, std::string* segment,
                         std::string* emitted) const;

  const LangAlphabet& alphabet_;  // borrowed
  std::vector<Node> nodes_;       // nodes_[0] is the root; never empty
  std::vector<std::string> digits_;  // ten entries; empty: no digit
  std::string vowel_suppressor_;  // the "VOWEL_SUPPRESSOR" character or ""
};

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input

#endif  // I18N_INPUT_ENGINE_T13N_INTERNAL_DECODER_STATIC_TRANSLITERATOR_H_
