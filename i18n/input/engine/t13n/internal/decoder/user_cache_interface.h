// UserCacheInterface: the user's remembered choices, one target text per
// lower-cased typed text, as the statistical decoder reads them. The engine
// has no implementation; the model registry never yields one.

#ifndef I18N_INPUT_ENGINE_T13N_INTERNAL_DECODER_USER_CACHE_INTERFACE_H_
#define I18N_INPUT_ENGINE_T13N_INTERNAL_DECODER_USER_CACHE_INTERFACE_H_

#include <string>

namespace i18n_input {
namespace engine {
namespace t13n {

class UserCacheInterface {
 public:
  UserCacheInterface() {}
  virtual ~UserCacheInterface() {}
  UserCacheInterface(const UserCacheInterface&) = delete;
  UserCacheInterface& operator=(const UserCacheInterface&) = delete;

  // The remembered choice for the lower-cased typed `text`; empty when there
  // is none.
  virtual std::string GetCachedText(const std::string& text) const = 0;
};

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input

#endif  // I18N_INPUT_ENGINE_T13N_INTERNAL_DECODER_USER_CACHE_INTERFACE_H_
