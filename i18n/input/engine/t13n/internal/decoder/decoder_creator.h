// DecoderCreatorBase: the base of the objects that build one kind of decoder
// for the decoder factory. A creator tells whether it serves a decoding
// method, lists the models its decoders use, has the model registry load
// them (logging the required ones that are missing) and builds the decoder
// from the loaded models. MLRBDecoderCreatorBase is the base of the
// statistical creators.

#ifndef I18N_INPUT_ENGINE_T13N_INTERNAL_DECODER_DECODER_CREATOR_H_
#define I18N_INPUT_ENGINE_T13N_INTERNAL_DECODER_DECODER_CREATOR_H_

#include <set>
#include <string>
#include <vector>

#include "i18n/input/engine/t13n/internal/decoder/decoder_interface.h"
#include "i18n/input/engine/t13n/internal/decoder/decoder_options.h"

namespace i18n_input {
namespace engine {
namespace t13n {

class DataManager;

// Holds only the borrowed registry pointer; the caller serialises calls into
// a creator and its registry.
class DecoderCreatorBase {
 public:
  // One row of a creator's model table.
  struct ModelIdAndTag {
    const char* model_id;  // one of the model-name constants (model_names.h)
    bool required;         // the decoder cannot be built without it
  };

  // `data_manager` is borrowed and must outlive the creator.
  explicit DecoderCreatorBase(DataManager* data_manager);
  virtual ~DecoderCreatorBase();
  DecoderCreatorBase(const DecoderCreatorBase&) = delete;
  DecoderCreatorBase& operator=(const DecoderCreatorBase&) = delete;

  // Whether this creator builds decoders for `options`' decoding method.
  virtual bool IsSupported(const DecoderOptions& options) const = 0;
  // A new decoder for the language key `name`, owned by the caller, or null
  // when a required model is missing. The decoder borrows the registry's
  // models: it must be deleted before the registry.
  virtual DecoderInterface* CreateDecoder(const std::string& name) = 0;
  // Replaces *model_ids with the names of every model in the creator's
  // table, in table order.
  virtual void GetModelIdList(std::vector<std::string>* model_ids) = 0;

  // Has the registry load the models of `table` (`count` rows) for `name`:
  // the required ones first. When any of them fails, logs one ERROR line
  // naming them and returns false without loading the optional ones;
  // otherwise loads the optional ones and returns true. An optional model
  // that fails is no reason to give up; its name goes to *failed_optional
  // (emptied first; may be null) so that the caller does not ask the
  // registry, which would map and parse it once more, for it again.
  bool LoadModels(const std::string& name, const ModelIdAndTag* table,
                  unsigned count,
                  std::set<std::string>* failed_optional = nullptr);

  // Replaces *model_ids with the model ids of the `count` rows of `table`,
  // in table order, required or not.
  static void GetModelIdListFromModelIdAndTags(
      const ModelIdAndTag* table, unsigned count,
      std::vector<std::string>* model_ids);

  DataManager* data_manager() const { return data_manager_; }

 private:
  DataManager* const data_manager_;  // borrowed, never null
};

// The base of the creators of statistical decoders.
class MLRBDecoderCreatorBase : public DecoderCreatorBase {
 public:
  explicit MLRBDecoderCreatorBase(DataManager* data_manager)
      : DecoderCreatorBase(data_manager) {}
  ~MLRBDecoderCreatorBase() override {}
};

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input

#endif  // I18N_INPUT_ENGINE_T13N_INTERNAL_DECODER_DECODER_CREATOR_H_
