// The creator of statistical decoders.

#include "i18n/input/engine/t13n/internal/decoder/statistical_ml_decoder_creator.h"

#include <set>
#include <string>
#include <vector>

#include "i18n/input/engine/t13n/internal/decoder/ml_decoder.h"
#include "i18n/input/engine/t13n/internal/models/data_manager.h"
#include "i18n/input/engine/t13n/internal/models/data_manager_interface.h"
#include "i18n/input/engine/t13n/internal/models/model_names.h"

namespace i18n_input {
namespace engine {
namespace t13n {

// Turns a model name into a statistical decoder by loading one fixed table of models and passing
// the results to a new MLDecoder. The table drives both the load in CreateDecoder and the list
// from GetModelIdList; true in a row marks a model the decoder can't do without. CreateDecoder
// loads first and then asks the registry for each model, using the set of failed ids to decide
// which optional ones to pass as null. A new row needs the count 10 raised here, in the header and
// in both calls that pass it, or those calls leave the row out.
const DecoderCreatorBase::ModelIdAndTag
    StatisticalMLDecoderCreator::kModelIdTags[10] = {
        {kSegmentMappingsModel, true},   {kSourceAlphabetModel, true},
        {kTargetAlphabetModel, true},    {kCustomTokenDictionary, false},
        {kLookupDictionary, false},      {kLoanWordsDictionary, false},
        {kSoundexerModel, false},        {kUserDictionary, false},
        {kWordDictionary, false},        {kPhoneticMappings, false},
};

StatisticalMLDecoderCreator::StatisticalMLDecoderCreator(
    DataManager* data_manager)
    : MLRBDecoderCreatorBase(data_manager) {}

StatisticalMLDecoderCreator::~StatisticalMLDecoderCreator() {}

// Looks at the decoding method alone, so true does not promise that CreateDecoder will succeed for
// a given name.
bool StatisticalMLDecoderCreator::IsSupported(
    const DecoderOptions& options) const {
  return options.decoding_method == kDecodingMethodStatisticalMachineLearning;
}

DecoderInterface* StatisticalMLDecoderCreator::CreateDecoder(
    const std::string& name) {
  std::set<std::string> failed;
  // Must run before any getter below, as it fills `failed`. Nothing has been allocated yet, so the
  // early return has nothing to free.
  if (!LoadModels(name, kModelIdTags, 10, &failed)) return nullptr;

  // After the load the getters hand out the cached models. An optional
  // model that failed to load stays absent for this decoder: asking for it
  // again would map and parse it a second time.
  DataManager* const registry = data_manager();
  DataManagerInterface* const models = registry;
  // Compares ids as strings. If only kSoundexerModel failed, the soundexer below is null and the
  // other optional models are still fetched.
  const auto loaded = [&failed](const char* model_id) {
    return failed.count(model_id) == 0;
  };
  // The alphabets and segment mappings need no loaded() test: a failure of one of them has already
  // ended the call.
  const LangAlphabet* const source_alphabet =
      registry->GetSourceLangAlphabet(name);
  const LangAlphabet* const target_alphabet =
      registry->GetTargetLangAlphabet(name);
  const SegmentMappingsReader* const segment_mappings =
      registry->GetSegmentMappingsReader(name);
  const Soundexer* const soundexer =
      loaded(kSoundexerModel) ? registry->GetSoundexer(name) : nullptr;
  const LookupDictionary* const lookup_dictionary =
      loaded(kLookupDictionary) ? registry->GetLookupDictionary(name)
                                : nullptr;
  const LookupDictionary* const loan_words_dictionary =
      loaded(kLoanWordsDictionary) ? registry->GetLoanWordsDictionary(name)
                                   : nullptr;
  const WordDictionaryReader* const word_dictionary =
      loaded(kWordDictionary) ? registry->GetWordDictionaryReader(name)
                              : nullptr;
  const CustomTokenDictionaryInterface* const custom_token_dictionary =
      loaded(kCustomTokenDictionary) ? models->GetCustomTokenDictionary(name)
                                     : nullptr;
  const PhoneticMappings* const phonetic_mappings =
      loaded(kPhoneticMappings) ? registry->GetPhoneticMappings(name)
                                : nullptr;
  // The user cache has no row in the table, so `failed` can't tell anything about it and it is
  // asked for unconditionally.
  UserCacheInterface* const user_cache = models->GetUserCache(name);
  UserDictionaryInterface* const user_dictionary =
      loaded(kUserDictionary) ? models->GetUserDictionary(name) : nullptr;

  // Argument order matters: the two alphabets share a type, as do the lookup and loan words
  // dictionaries, so a swap would still compile.
  return new MLDecoder(name, source_alphabet, target_alphabet,
                       segment_mappings, soundexer, lookup_dictionary,
                       loan_words_dictionary, word_dictionary,
                       custom_token_dictionary, phonetic_mappings, user_cache,
                       user_dictionary);
}

void StatisticalMLDecoderCreator::GetModelIdList(
    std::vector<std::string>* model_ids) {
  GetModelIdListFromModelIdAndTags(kModelIdTags, 10, model_ids);
}

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
