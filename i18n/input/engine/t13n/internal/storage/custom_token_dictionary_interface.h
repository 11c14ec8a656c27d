// CustomTokenDictionaryInterface: the user's own (source, target) pairs, as
// the decoders read them and as the editing operations change them.
//
// Typing a source offers each of its targets as a custom-token candidate.
// The decoders call only Get; the editing operations and Persist keep the
// stored format (see custom_token_dictionary.h).

#ifndef I18N_INPUT_ENGINE_T13N_INTERNAL_STORAGE_CUSTOM_TOKEN_DICTIONARY_INTERFACE_H_
#define I18N_INPUT_ENGINE_T13N_INTERNAL_STORAGE_CUSTOM_TOKEN_DICTIONARY_INTERFACE_H_

#include <string>
#include <vector>

#include "base/callback.h"

namespace i18n_input {
namespace engine {
namespace t13n {

class CustomTokenDictionaryInterface {
 public:
  CustomTokenDictionaryInterface() {}
  virtual ~CustomTokenDictionaryInterface() {}
  CustomTokenDictionaryInterface(const CustomTokenDictionaryInterface&) =
      delete;
  CustomTokenDictionaryInterface& operator=(
      const CustomTokenDictionaryInterface&) = delete;

  // The number of (source, target) entries.
  virtual int NumItems() const = 0;

  // Replaces the contents of `targets` with the targets of `source`, in
  // ascending byte order; leaves it empty when `source` has no entry.
  virtual void Get(const std::string& source,
                   std::vector<std::string>* targets) const = 0;

  // Runs `callback` with (source, target) for up to `count` entries in
  // order, starting at entry `start`. The callback must be repeatable; it
  // stays owned by the caller. False without running anything when `start`
  // is not below NumItems(); otherwise true exactly when entries remain
  // after the last one visited.
  virtual bool Traverse(
      unsigned start, unsigned count,
      Callback2<const std::string&, const std::string&>* callback) const = 0;

  // The editing operations change a writable dictionary only; on a
  // read-only one they do nothing and return false.
  // Removes every entry.
  virtual void Clear() = 0;
  // Adds the pair; false when it is already there.
  virtual bool Insert(const std::string& source,
                      const std::string& target) = 0;
  // Removes one copy of the pair; false when it is not there.
  virtual bool Remove(const std::string& source,
                      const std::string& target) = 0;

  // Writes the entries back to the dictionary's storage when they were
  // changed. False when there is nothing writable to write to or the
  // entries do not fit.
  virtual bool Persist() = 0;
};

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input

#endif  // I18N_INPUT_ENGINE_T13N_INTERNAL_STORAGE_CUSTOM_TOKEN_DICTIONARY_INTERFACE_H_
