// The creator of completion decoders.

#include "i18n/input/engine/t13n/internal/decoder/completion_decoder_creator.h"

#include <set>
#include <string>
#include <vector>

#include "i18n/input/engine/t13n/internal/decoder/completion_decoder.h"
#include "i18n/input/engine/t13n/internal/models/data_manager.h"
#include "i18n/input/engine/t13n/internal/models/model_names.h"

namespace i18n_input {
namespace engine {
namespace t13n {

const DecoderCreatorBase::ModelIdAndTag
    CompletionDecoderCreator::kModelIdTags[2] = {
        {kTargetAlphabetModel, false},
        {kWordDictionary, false},
};

CompletionDecoderCreator::CompletionDecoderCreator(DataManager* data_manager)
    : DecoderCreatorBase(data_manager) {}

CompletionDecoderCreator::~CompletionDecoderCreator() {}

bool CompletionDecoderCreator::IsSupported(
    const DecoderOptions& options) const {
  return options.decoding_method == kDecodingMethodCompletion;
}

DecoderInterface* CompletionDecoderCreator::CreateDecoder(
    const std::string& name) {
  // Nothing is required, so this cannot fail. A model that failed to load
  // stays absent: asking for it again would map and parse it once more.
  std::set<std::string> failed;
  if (!LoadModels(name, kModelIdTags, 2, &failed)) return nullptr;
  DataManager* const registry = data_manager();
  const LangAlphabet* const target_alphabet =
      failed.count(kTargetAlphabetModel) == 0
          ? registry->GetTargetLangAlphabet(name)
          : nullptr;
  const WordDictionaryReader* const word_dictionary =
      failed.count(kWordDictionary) == 0
          ? registry->GetWordDictionaryReader(name)
          : nullptr;
  return new CompletionDecoder(name, target_alphabet, word_dictionary);
}

void CompletionDecoderCreator::GetModelIdList(
    std::vector<std::string>* model_ids) {
  GetModelIdListFromModelIdAndTags(kModelIdTags, 2, model_ids);
}

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
