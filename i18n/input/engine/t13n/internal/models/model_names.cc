// The texts of the model names.

#include "i18n/input/engine/t13n/internal/models/model_names.h"

namespace i18n_input {
namespace engine {
namespace t13n {

// Defines the storage and text of the model name constants. The header's extern declarations must
// be seen first: a const array at namespace scope otherwise has internal linkage, and other source
// files would fail to link. These are plain arrays set up at compile time, so static initializers
// elsewhere can read them; compare them by content, not address.
const char kBlockRuleSetModel[] = "t13n.model.block_rules";
const char kCustomTokenDictionary[] = "t13n.model.custom_token_dictionary";
const char kLettergramModel[] = "t13n.model.lettergrams";
const char kLoanWordsDictionary[] = "t13n.model.loan_words_dictionary";
const char kLookupDictionary[] = "t13n.model.lookup_dictionary";
const char kPairMatcherModel[] = "t13n.model.pair_matcher";
const char kPhoneticMappings[] = "t13n.model.phonetic_mappings";
const char kRuleSetModel[] = "t13n.model.ruleset";
const char kSegmentMappingsModel[] = "t13n.model.segment_mappings";
const char kSoundexerModel[] = "t13n.model.soundexer";
const char kSourceAlphabetModel[] = "t13n.model.source_alphabet";
const char kTargetAlphabetModel[] = "t13n.model.target_alphabet";
const char kUserCache[] = "t13n.model.user_cache";
const char kUserDictionary[] = "t13n.model.user_dictionary";
const char kWordDictionary[] = "t13n.model.word_dictionary";

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
