// DictionaryInterface: a changeable dictionary of entries (key, value,
// score), and the iterator through which its look-ups are read.
//
// A key is a short byte string over a fixed alphabet; a key has any number
// of entries with distinct values; each entry carries a signed 32-bit score.

#ifndef I18N_INPUT_ENGINE_T13N_INTERNAL_STORAGE_DICTIONARY_INTERFACE_H_
#define I18N_INPUT_ENGINE_T13N_INTERNAL_STORAGE_DICTIONARY_INTERFACE_H_

#include <stdint.h>

#include <string>

namespace i18n_input {
namespace engine {

class MemoryChunk;
class StoragePersisterInterface;

namespace t13n {

class DictionaryInterface {
 public:
  enum LookupType {
    // The exact key, or a wildcard pattern when the query holds the
    // wildcard byte.
    kFullMatchLookup = 0,
    // Every key that starts with the query.
    kPrefixLookup = 1,
  };

  // Results in key byte order, a key's entries in entry order (descending
  // score, then value bytes). The dictionary must outlive the iterator and
  // must not change while it is in use.
  class Iterator {
   public:
    virtual ~Iterator() {}
    // The current result's fields; "" and 0 when Done().
    virtual std::string GetValue() const = 0;
    virtual std::string GetKey() const = 0;
    virtual int GetScore() const = 0;
    virtual bool Done() const = 0;
    virtual void Next() = 0;
    virtual void Prev() = 0;
    // Position at the first / last result; false when there is none.
    virtual bool MoveToFirstItem() = 0;
    virtual bool MoveToLastItem() = 0;
  };

  virtual ~DictionaryInterface() {}

  // Loads an image; the bytes consumed, or 0 with the dictionary unchanged.
  virtual uint32_t Load(const MemoryChunk& chunk) = 0;
  // Writes the image into `chunk` / at its end; the byte count or 0.
  virtual uint32_t Write(MemoryChunk* chunk) = 0;
  virtual uint32_t Append(MemoryChunk* chunk) = 0;
  // Adds an entry (score 0 in the first form) or re-scores an existing one.
  virtual bool Add(const std::string& key, const std::string& value) = 0;
  virtual bool Add(const std::string& key, const std::string& value,
                   int score) = 0;
  virtual bool Update(const std::string& key, const std::string& value,
                      int score) = 0;
  virtual bool Remove(const std::string& key) = 0;
  virtual bool Remove(const std::string& key, const std::string& value) = 0;
  virtual uint32_t GetSerializeSizeInBytes() const = 0;
  virtual uint32_t GetMemoryConsumptionInBytes() const = 0;
  // A new iterator; the caller owns and deletes it.
  virtual Iterator* Lookup(const std::string& query, LookupType type) = 0;
  // Stored entries, including those removed since the last compaction.
  virtual int GetCount() const = 0;
  virtual bool Persist(StoragePersisterInterface* persister) const = 0;
};

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input

#endif  // I18N_INPUT_ENGINE_T13N_INTERNAL_STORAGE_DICTIONARY_INTERFACE_H_
