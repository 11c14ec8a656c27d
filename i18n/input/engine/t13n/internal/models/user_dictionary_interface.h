// UserDictionaryInterface: what the user has taught the engine, pairs
// (source, target) with a use count, as the decoders and the model registry
// see it. Entries travel as UserDictionaryEntryProto messages.

#ifndef I18N_INPUT_ENGINE_T13N_INTERNAL_MODELS_USER_DICTIONARY_INTERFACE_H_
#define I18N_INPUT_ENGINE_T13N_INTERNAL_MODELS_USER_DICTIONARY_INTERFACE_H_

#include <string>
#include <vector>

#include "base/callback.h"
#include "i18n/input/engine/t13n/proto/user_dictionary_entry.pb.h"

namespace i18n_input {
namespace engine {

class StoragePersisterInterface;

namespace t13n {

// Abstract; not thread-safe (the caller serialises all calls).
class UserDictionaryInterface {
 public:
  UserDictionaryInterface() {}
  virtual ~UserDictionaryInterface() {}
  UserDictionaryInterface(const UserDictionaryInterface&) = delete;
  UserDictionaryInterface& operator=(const UserDictionaryInterface&) = delete;

  // Replaces the dictionary with a new empty one; false, nothing changed,
  // when it cannot be made.
  virtual bool Initialize() = 0;
  // Stored entries, removed ones included until the next compaction.
  virtual int NumEntries() const = 0;
  // Appends the entries of `source` (a '*' stands for any one byte of the
  // source alphabet), by descending count; true when `entries` is non-empty
  // afterwards.
  virtual bool Search(const std::string& source,
                      std::vector<UserDictionaryEntryProto>* entries)
      const = 0;
  // The entry (source, target) into `*entry` (when not null); false when
  // absent.
  virtual bool Search(const std::string& source, const std::string& target,
                      UserDictionaryEntryProto* entry) const = 0;
  // Appends the entries of every source starting with `prefix`, sources in
  // byte order; true when `entries` is non-empty afterwards.
  virtual bool PrefixSearch(const std::string& prefix,
                            std::vector<UserDictionaryEntryProto>* entries)
      const = 0;
  virtual bool Insert(const std::string& source, const std::string& target,
                      unsigned count) = 0;
  virtual bool Update(const std::string& source, const std::string& target,
                      unsigned count) = 0;
  virtual bool Increase(const std::string& source, const std::string& target,
                        unsigned delta) = 0;
  virtual bool Increment(const std::string& source, const std::string& target,
                         unsigned delta) = 0;
  virtual bool Remove(const std::string& source) = 0;
  virtual bool Remove(const std::string& source,
                      const std::string& target) = 0;
  // Appends every entry; true when `entries` is non-empty afterwards.
  virtual bool Dump(std::vector<UserDictionaryEntryProto>* entries) const = 0;
  // Runs `callback` (borrowed; must be repeatable) once per entry, in the
  // order of Dump.
  virtual bool Traverse(
      Callback1<const UserDictionaryEntryProto&>* callback) const = 0;
  // Seconds since 1970 of the last change.
  virtual unsigned long long GetTimestamp() const = 0;  // NOLINT
  virtual void SetTimestamp(unsigned long long timestamp) = 0;  // NOLINT
  // As Initialize.
  virtual bool Clear() = 0;
  // Writes the user-dictionary file through `persister`.
  virtual bool Persist(StoragePersisterInterface* persister) const = 0;
};

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input

#endif  // I18N_INPUT_ENGINE_T13N_INTERNAL_MODELS_USER_DICTIONARY_INTERFACE_H_
