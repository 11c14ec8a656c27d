// PhoneticTransliterator: transliterates a typed word by rewriting it, step
// by step, with the ordered regular-expression rules of a language's
// phonetic mappings, then scores the result by the word dictionary. A
// result may be marked as forced, for the decoder to put it before its
// statistical candidates.
//
// At each step the rules see one text: the output produced so far, the
// separator kPhoneticRuleSeparator, then the input not yet consumed. Rules
// may anchor at the separator and may reach back into output already
// produced (a match that starts inside the output rewrites it from there).

#ifndef I18N_INPUT_ENGINE_T13N_INTERNAL_DECODER_PHONETIC_TRANSLITERATOR_H_
#define I18N_INPUT_ENGINE_T13N_INTERNAL_DECODER_PHONETIC_TRANSLITERATOR_H_

#include <string>

namespace i18n_input {
namespace engine {
namespace t13n {

class PhoneticMappings;
class WordDictionaryReader;

// The one-byte string (the byte 0x1D) between the output produced so far
// and the remaining input in the text the rules are matched against.
extern const char kPhoneticRuleSeparator[];

// Holds borrowed models only and keeps every call's state locally: the
// object may be shared by threads when the models may.
class PhoneticTransliterator {
 public:
  // Both models are borrowed and must outlive the transliterator. The word
  // dictionary may be null (a language without one): every successful
  // result then scores 1.0 before the forcing step.
  PhoneticTransliterator(const PhoneticMappings& mappings,
                         const WordDictionaryReader* dictionary);
  // The same with a word dictionary present.
  PhoneticTransliterator(const PhoneticMappings& mappings,
                         const WordDictionaryReader& dictionary);
  PhoneticTransliterator(const PhoneticTransliterator&) = delete;
  PhoneticTransliterator& operator=(const PhoneticTransliterator&) = delete;

  // Rewrites `input` with the rules into *output (replaced). True when every
  // step found a rule; otherwise false, and *output still holds the text: a
  // step without a rule copies one UTF-8 character unchanged, and input left
  // when the steps (at most one per input byte) run out is appended as is.
  // An empty input gives an empty output and true. Rules whose pattern did
  // not compile never match; nothing is logged. A rewrite that would make
  // the output longer than 64 bytes per input byte plus 4096 ends the
  // rewriting: the remaining input is appended as is and the result is
  // false.
  bool Transform(const std::string& input, std::string* output) const;

  // *score = the word dictionary's score of `word` when it is a dictionary
  // word; 1.0 when it is not or when there is no word dictionary.
  void DictionaryBoost(const std::string& word, float* score) const;

  // Transforms `input` into *output (cleared first) and scores it by
  // DictionaryBoost. False when Transform is: *output holds the partial
  // text, *score is 0 and *forced false. On success the score is doubled
  // when the input holds an ASCII punctuation character, or an upper-case
  // ASCII letter after its first byte together with a lower-case one; such
  // a result is also forced when its score before doubling is at least
  // 100. None of the pointers may be null.
  bool Transliterate(const std::string& input, std::string* output,
                     float* score, bool* forced) const;

 private:
  const PhoneticMappings& mappings_;         // borrowed
  const WordDictionaryReader* dictionary_;   // borrowed; null when absent
};

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input

#endif  // I18N_INPUT_ENGINE_T13N_INTERNAL_DECODER_PHONETIC_TRANSLITERATOR_H_
