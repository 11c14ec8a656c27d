// The model loading shared by the decoder creators.

#include "i18n/input/engine/t13n/internal/decoder/decoder_creator.h"

#include <set>
#include <string>
#include <vector>

#include "i18n/input/engine/stubs/norvex3/base/logging.h"
#include "i18n/input/engine/t13n/internal/models/data_manager.h"
#include "strings/join.h"

namespace i18n_input {
namespace engine {
namespace t13n {

namespace {

// Where the line about missing required models says it comes from.
const char kDecoderCreatorFile[] =
    "./i18n/input/engine/t13n/internal/decoder/decoder_creator";
// The tests look for this number and the path above, written as "decoder_creator(59)", in the
// logged line. Being a constant, it does not follow the code when lines move; change it only
// together with the prefix in the tests.
const int kMissingModelsLine = 59;

}  // namespace

DecoderCreatorBase::DecoderCreatorBase(DataManager* data_manager)
    : data_manager_(data_manager) {}

DecoderCreatorBase::~DecoderCreatorBase() {}

bool DecoderCreatorBase::LoadModels(const std::string& name,
                                    const ModelIdAndTag* table,
                                    unsigned count,
                                    std::set<std::string>* failed_optional) {
  // Emptied before anything can fail, so a false return leaves the caller an empty set and no
  // names from an earlier call.
  if (failed_optional != nullptr) failed_optional->clear();
  std::set<std::string> required;
  std::set<std::string> optional;
  // Sets drop repeated rows of the same kind, but a model id listed both as required and as
  // optional lands in both and is requested twice.
  for (unsigned i = 0; i < count; ++i) {
    (table[i].required ? required : optional).insert(table[i].model_id);
  }

  std::set<std::string> failed;
  data_manager_->LoadSelectedModelForDecoder(name, required, &failed);
  if (!failed.empty()) {
    // The set iterates in ascending byte order.
    logging::LogMessage(kDecoderCreatorFile, kMissingModelsLine,
                        logging::ERROR)
            .stream()
        << "Some required models can not be loaded for " << name << " : "
        << strings::Join(failed, ", ");
    return false;
  }
  // The check above proved that failed is empty here, so afterwards it holds optional names only.
  data_manager_->LoadSelectedModelForDecoder(name, optional, &failed);
  if (failed_optional != nullptr) failed_optional->swap(failed);
  return true;
}

void DecoderCreatorBase::GetModelIdListFromModelIdAndTags(
    const ModelIdAndTag* table, unsigned count,
    std::vector<std::string>* model_ids) {
  model_ids->clear();
  model_ids->reserve(count);
  // Unlike the sets in LoadModels, the list keeps table order and repeated ids.
  for (unsigned i = 0; i < count; ++i) {
    model_ids->push_back(table[i].model_id);
  }
}

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
