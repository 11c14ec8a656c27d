// The creator of completion decoders.

#include "i18n/input/engine/t13n/internal/decoder/completion_decoder_creator.h"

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
  // Nothing is required, so this cannot fail.
  if (!LoadModels(name, kModelIdTags, 2)) return nullptr;
  DataManager* const registry = data_manager();
  return new CompletionDecoder(name, registry->GetTargetLangAlphabet(name),
                               registry->GetWordDictionaryReader(name));
}

void CompletionDecoderCreator::GetModelIdList(
    std::vector<std::string>* model_ids) {
  GetModelIdListFromModelIdAndTags(kModelIdTags, 2, model_ids);
}

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
