// The decoder factory, its registry and creators, and the language keys.

#include "i18n/input/engine/t13n/internal/decoder/decoder_factory.h"

#include <string>
#include <vector>

#include "i18n/input/engine/t13n/internal/decoder/completion_decoder_creator.h"
#include "i18n/input/engine/t13n/internal/decoder/decoder_creator.h"
#include "i18n/input/engine/t13n/internal/decoder/statistical_ml_decoder_creator.h"
#include "i18n/input/engine/t13n/internal/models/data_manager.h"
#include "util/nvx/pointer_vector.h"

namespace i18n_input {
namespace engine {
namespace t13n {

// Holds the language keys and routes requests for decoders. DecoderFactory forwards its calls to
// Impl, which owns one model registry and the creators that load from it. A request goes to the
// first creator that supports the options, and that creator builds the decoder from models in the
// shared registry. Callers reach the same registry through GetDataManager, so models have to be
// enrolled there before the decoder that needs them is created.
const char kAmharicDecoder[] = "am-t-m0-ime";
// A const array at namespace scope has internal linkage by default; the extern declarations in
// decoder_factory.h make the keys visible to other files, so that include must stay.
const char kArabicDecoder[] = "ar-t-m0-ime";
const char kBengaliDecoder[] = "bn-t-m0-ime";
const char kGreekDecoder[] = "el-t-m0-ime";
const char kGujaratiDecoder[] = "gu-t-m0-ime";
const char kHebrewDecoder[] = "he-t-m0-ime";
const char kHindiDecoder[] = "hi-t-m0-ime";
const char kKannadaDecoder[] = "kn-t-m0-ime";
const char kMalayalamDecoder[] = "ml-t-m0-ime";
const char kMarathiDecoder[] = "mr-t-m0-ime";
const char kNepaliDecoder[] = "ne-t-m0-ime";
const char kOriyaDecoder[] = "or-t-m0-ime";
const char kPersianDecoder[] = "fa-t-m0-ime";
const char kPunjabiDecoder[] = "pa-t-m0-ime";
const char kRussianDecoder[] = "ru-t-m0-ime";
const char kSanskritDecoder[] = "sa-t-m0-ime";
const char kSerbianDecoder[] = "sr-t-m0-ime";
const char kSinhaleseDecoder[] = "si-t-m0-ime";
const char kTamilDecoder[] = "ta-t-m0-ime";
const char kTeluguDecoder[] = "te-t-m0-ime";
const char kTigrinyaDecoder[] = "ti-t-m0-ime";
const char kUrduDecoder[] = "ur-t-m0-ime";

// The registry comes first so that it is built before the creators that
// point to it and destroyed after them.
class DecoderFactory::Impl {
 public:
  // The push order is the search order of FindCreator: if two creators supported the same method,
  // the one added first would serve it.
  Impl() {
    creators_.push_back(new StatisticalMLDecoderCreator(&data_manager_));
    creators_.push_back(new CompletionDecoderCreator(&data_manager_));
  }
  // The creators hold the address of this object's registry, so a copy could not simply share or
  // duplicate them.
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  DecoderInterface* CreateDecoder(const std::string& name,
                                  const DecoderOptions& options) {
    DecoderCreatorBase* const creator = FindCreator(options);
    // Null has two causes here, no creator for the method or a creator that failed. The caller
    // cannot tell them apart from the result, but GetModelIdList returns false only for the first.
    return creator == nullptr ? nullptr : creator->CreateDecoder(name);
  }

  bool GetModelIdList(const std::string& /*name*/,
                      const DecoderOptions& options,
                      std::vector<std::string>* model_ids) {
    DecoderCreatorBase* const creator = FindCreator(options);
    // Returning before the creator is called is what leaves *model_ids untouched.
    if (creator == nullptr) return false;
    creator->GetModelIdList(model_ids);
    return true;
  }

  DataManager* data_manager() { return &data_manager_; }

 private:
  // The first creator that supports `options`, or null.
  DecoderCreatorBase* FindCreator(const DecoderOptions& options) const {
    // The search looks at the options only, not at whether models are present, so a chosen creator
    // that then fails is not followed by a try with the next one.
    for (DecoderCreatorBase* creator : creators_) {
      if (creator->IsSupported(options)) return creator;
    }
    return nullptr;
  }

  // Its address is handed out in the constructor and by data_manager(), so it must remain a direct
  // member that is never replaced.
  DataManager data_manager_;
  // Each points to data_manager_; deleted in vector order.
  util::nvx::PointerVector<DecoderCreatorBase> creators_;
};

DecoderFactory::DecoderFactory() : impl_(new Impl) {}

// Deleting Impl destroys its members in reverse order, the creators first and then the registry
// they point to.
DecoderFactory::~DecoderFactory() { delete impl_; }

DecoderInterface* DecoderFactory::CreateDecoder(const std::string& name,
                                                const DecoderOptions& options) {
  return impl_->CreateDecoder(name, options);
}

bool DecoderFactory::GetModelIdList(const std::string& name,
                                    const DecoderOptions& options,
                                    std::vector<std::string>* model_ids) {
  return impl_->GetModelIdList(name, options, model_ids);
}

DataManager* DecoderFactory::GetDataManager() {
  return impl_->data_manager();
}

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
