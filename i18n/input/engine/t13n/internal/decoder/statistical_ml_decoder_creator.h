// StatisticalMLDecoderCreator: builds the statistical decoder (MLDecoder) of
// the method "DM_STATISTICAL_MACHINE_LEARNING". The segment mappings and the
// source and target alphabets are required; the dictionaries, the soundexer
// and the phonetic mappings are used when they load.

#ifndef I18N_INPUT_ENGINE_T13N_INTERNAL_DECODER_STATISTICAL_ML_DECODER_CREATOR_H_
#define I18N_INPUT_ENGINE_T13N_INTERNAL_DECODER_STATISTICAL_ML_DECODER_CREATOR_H_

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
class StatisticalMLDecoderCreator : public MLRBDecoderCreatorBase {
 public:
  // The models it loads, the three required ones first.
  static const ModelIdAndTag kModelIdTags[10];

  // `data_manager` is borrowed and must outlive the creator.
  explicit StatisticalMLDecoderCreator(DataManager* data_manager);
  ~StatisticalMLDecoderCreator() override;

  // True for "DM_STATISTICAL_MACHINE_LEARNING" (1).
  bool IsSupported(const DecoderOptions& options) const override;
  // A new MLDecoder for `name` over the registry's models, or null (after
  // one ERROR line) when a required model does not load.
  DecoderInterface* CreateDecoder(const std::string& name) override;
  void GetModelIdList(std::vector<std::string>* model_ids) override;
};

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input

#endif  // I18N_INPUT_ENGINE_T13N_INTERNAL_DECODER_STATISTICAL_ML_DECODER_CREATOR_H_
