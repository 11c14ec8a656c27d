// The names under which model files are enrolled with the registry and
// requested from it: "t13n.model." followed by the model's name. These texts
// cross the JNI from the input method and must never change.
//
// Ten of them name models the registry loads; block_rules, lettergrams,
// pair_matcher, ruleset and user_cache are accepted at enrolment and never
// loaded.

#ifndef I18N_INPUT_ENGINE_T13N_INTERNAL_MODELS_MODEL_NAMES_H_
#define I18N_INPUT_ENGINE_T13N_INTERNAL_MODELS_MODEL_NAMES_H_

namespace i18n_input {
namespace engine {
namespace t13n {

extern const char kBlockRuleSetModel[];      // "t13n.model.block_rules"
extern const char kCustomTokenDictionary[];  // "t13n.model.custom_token_dictionary"
extern const char kLettergramModel[];        // "t13n.model.lettergrams"
extern const char kLoanWordsDictionary[];    // "t13n.model.loan_words_dictionary"
extern const char kLookupDictionary[];       // "t13n.model.lookup_dictionary"
extern const char kPairMatcherModel[];       // "t13n.model.pair_matcher"
extern const char kPhoneticMappings[];       // "t13n.model.phonetic_mappings"
extern const char kRuleSetModel[];           // "t13n.model.ruleset"
extern const char kSegmentMappingsModel[];   // "t13n.model.segment_mappings"
extern const char kSoundexerModel[];         // "t13n.model.soundexer"
extern const char kSourceAlphabetModel[];    // "t13n.model.source_alphabet"
extern const char kTargetAlphabetModel[];    // "t13n.model.target_alphabet"
extern const char kUserCache[];              // "t13n.model.user_cache"
extern const char kUserDictionary[];         // "t13n.model.user_dictionary"
extern const char kWordDictionary[];         // "t13n.model.word_dictionary"

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input

#endif  // I18N_INPUT_ENGINE_T13N_INTERNAL_MODELS_MODEL_NAMES_H_
