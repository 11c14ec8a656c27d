// DecoderFactory: the engine's root object. It owns the model registry and
// one decoder creator per supported decoding method, and hands a request for
// a decoder of a language and method to the first creator that serves the
// method. Also exports the keys of the languages the engine is built for.

#ifndef I18N_INPUT_ENGINE_T13N_INTERNAL_DECODER_DECODER_FACTORY_H_
#define I18N_INPUT_ENGINE_T13N_INTERNAL_DECODER_DECODER_FACTORY_H_

#include <string>
#include <vector>

#include "i18n/input/engine/t13n/internal/decoder/decoder_interface.h"
#include "i18n/input/engine/t13n/internal/decoder/decoder_options.h"

namespace i18n_input {
namespace engine {
namespace t13n {

class DataManager;

// Language keys ("hi-t-m0-ime", ...). Nothing in the engine reads them: a
// language is whatever key the caller enrols models under.
extern const char kAmharicDecoder[];    // "am-t-m0-ime"
extern const char kArabicDecoder[];     // "ar-t-m0-ime"
extern const char kBengaliDecoder[];    // "bn-t-m0-ime"
extern const char kGreekDecoder[];      // "el-t-m0-ime"
extern const char kGujaratiDecoder[];   // "gu-t-m0-ime"
extern const char kHebrewDecoder[];     // "he-t-m0-ime"
extern const char kHindiDecoder[];      // "hi-t-m0-ime"
extern const char kKannadaDecoder[];    // "kn-t-m0-ime"
extern const char kMalayalamDecoder[];  // "ml-t-m0-ime"
extern const char kMarathiDecoder[];    // "mr-t-m0-ime"
extern const char kNepaliDecoder[];     // "ne-t-m0-ime"
extern const char kOriyaDecoder[];      // "or-t-m0-ime"
extern const char kPersianDecoder[];    // "fa-t-m0-ime"
extern const char kPunjabiDecoder[];    // "pa-t-m0-ime"
extern const char kRussianDecoder[];    // "ru-t-m0-ime"
extern const char kSanskritDecoder[];   // "sa-t-m0-ime"
extern const char kSerbianDecoder[];    // "sr-t-m0-ime"
extern const char kSinhaleseDecoder[];  // "si-t-m0-ime"
extern const char kTamilDecoder[];      // "ta-t-m0-ime"
extern const char kTeluguDecoder[];     // "te-t-m0-ime"
extern const char kTigrinyaDecoder[];   // "ti-t-m0-ime"
extern const char kUrduDecoder[];       // "ur-t-m0-ime"

// Not thread-safe: the caller serialises every call into a factory, its
// registry and the decoders it made.
class DecoderFactory {
 public:
  // An empty registry, then the statistical creator, then the completion
  // creator.
  DecoderFactory();
  // Deletes the creators in registration order, then the registry with its
  // models and enrolled descriptors. Every decoder made by the factory must
  // have been deleted before.
  virtual ~DecoderFactory();
  DecoderFactory(const DecoderFactory&) = delete;
  DecoderFactory& operator=(const DecoderFactory&) = delete;

  // A new decoder for the language key `name` made by the first creator
  // that supports `options`, owned by the caller; null when that creator
  // fails (a required model is missing) or no creator supports the method.
  // The decoder borrows models of the registry and must be deleted before
  // the factory.
  virtual DecoderInterface* CreateDecoder(const std::string& name,
                                          const DecoderOptions& options);
  // The model names that the first creator supporting `options` uses, into
  // *model_ids (replaced), and true; false, *model_ids untouched, when no
  // creator supports it. `name` is not used.
  virtual bool GetModelIdList(const std::string& name,
                              const DecoderOptions& options,
                              std::vector<std::string>* model_ids);
  // The registry inside the factory; valid while the factory lives.
  virtual DataManager* GetDataManager();

 private:
  class Impl;

  Impl* const impl_;  // owned, never null
};

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input

#endif  // I18N_INPUT_ENGINE_T13N_INTERNAL_DECODER_DECODER_FACTORY_H_
