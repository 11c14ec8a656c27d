// The interface through which the engine asks whether a string is a
// character of a script's alphabet.

#ifndef I18N_INPUT_ENGINE_T13N_INTERNAL_MODELS_LANGUAGE_ALPHABET_INTERFACE_H_
#define I18N_INPUT_ENGINE_T13N_INTERNAL_MODELS_LANGUAGE_ALPHABET_INTERFACE_H_

#include <string>

namespace i18n_input {
namespace engine {
namespace t13n {

class LanguageAlphabetInterface {
 public:
  virtual ~LanguageAlphabetInterface() {}
  // Whether `ch` (compared byte for byte) is a character of the alphabet.
  virtual bool IsValidChar(const std::string& ch) const = 0;
};

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input

#endif  // I18N_INPUT_ENGINE_T13N_INTERNAL_MODELS_LANGUAGE_ALPHABET_INTERFACE_H_
