// DataManagerInterface: what the JNI enrolment natives and the decoders see
// of the model registry: enrolment of model locations per language and
// model name, and the look-up of the models the decoders reach through the
// interface. The concrete registry is DataManager (data_manager.h).

#ifndef I18N_INPUT_ENGINE_T13N_INTERNAL_MODELS_DATA_MANAGER_INTERFACE_H_
#define I18N_INPUT_ENGINE_T13N_INTERNAL_MODELS_DATA_MANAGER_INTERFACE_H_

#include <string>

namespace i18n_input {
namespace engine {
namespace t13n {

class CustomTokenDictionaryInterface;
class LanguageAlphabetInterface;
class UserDictionaryInterface;

// Named by the interface only; nothing implements or fills them.
class UserCacheInterface;
class CanonicalSchemeLoadResult;

class DataManagerInterface {
 public:
  virtual ~DataManagerInterface() {}

  // Records the file path `location` for (language, model_name). False for
  // an empty location, a name that is not one of the model names
  // (model_names.h), or a pair enrolled before (the first location stays).
  // A path that reads like a descriptor location ("[FD]fd.offset.length")
  // is still a path: only EnrollDataByFileDescriptor hands over descriptors.
  virtual bool EnrollData(const std::string& language,
                          const std::string& model_name,
                          const std::string& location) = 0;
  // Enrols the range [offset, offset + length) of `fd` as the location
  // "[FD]fd.offset.length". On true the registry owns `fd` and closes it
  // when it is destroyed; on false (fd < 0, or EnrollData's reasons) the
  // caller keeps it.
  virtual bool EnrollDataByFileDescriptor(const std::string& language,
                                          const std::string& model_name,
                                          int fd, int offset, int length) = 0;

  // The models of `language` that the decoders reach through the
  // interface, loaded on first request; null when none is enrolled or it
  // does not load. Owned by the registry. A missing custom-token or
  // user-dictionary file is created (zero-filled) on first request.
  virtual CustomTokenDictionaryInterface* GetCustomTokenDictionary(
      const std::string& language) = 0;
  // Always null.
  virtual UserCacheInterface* GetUserCache(const std::string& language) = 0;
  virtual UserDictionaryInterface* GetUserDictionary(
      const std::string& language) = 0;
  // The target alphabet of `language`.
  virtual LanguageAlphabetInterface* GetLanguageAlphabetForTargetLanguage(
      const std::string& language) = 0;
  // Always false; touches nothing.
  virtual bool LoadCanonicalScheme(const std::string& language,
                                   const std::string& scheme_id,
                                   CanonicalSchemeLoadResult* result) = 0;
};

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input

#endif  // I18N_INPUT_ENGINE_T13N_INTERNAL_MODELS_DATA_MANAGER_INTERFACE_H_
