// CompletionDecoderCreator: builds the completion decoder of the method
// "DM_COMPLETION" from the target alphabet and the word dictionary, neither
// of them required.

#ifndef I18N_INPUT_ENGINE_T13N_INTERNAL_DECODER_COMPLETION_DECODER_CREATOR_H_
#define I18N_INPUT_ENGINE_T13N_INTERNAL_DECODER_COMPLETION_DECODER_CREATOR_H_

#include <string>
#include <vector>

#include "i18n/input/engine/t13n/internal/decoder/decoder_creator.h"
#include "i18n/input/engine/t13n/internal/decoder/decoder_interface.h"
#include "i18n/input/engine/t13n/internal/decoder/decoder_options.h"

namespace i18n_input {
namespace engine {
namespace t13n {

class DataManager;

// Holds only the borrowed registry pointer; calls are serialised.
class CompletionDecoderCreator : public DecoderCreatorBase {
 public:
  // The models it loads: the target alphabet and the word dictionary, both
  // optional.
  static const ModelIdAndTag kModelIdTags[2];

  // `data_manager` is borrowed and must outlive the creator.
  explicit CompletionDecoderCreator(DataManager* data_manager);
  ~CompletionDecoderCreator() override;

  // True for "DM_COMPLETION" (3).
  bool IsSupported(const DecoderOptions& options) const override;
  // Never null: a new CompletionDecoder over whichever of the two models
  // `name` has.
  DecoderInterface* CreateDecoder(const std::string& name) override;
  void GetModelIdList(std::vector<std::string>* model_ids) override;
};

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input

#endif  // I18N_INPUT_ENGINE_T13N_INTERNAL_DECODER_COMPLETION_DECODER_CREATOR_H_
