// UserDictionary: the user dictionary model ("t13n.model.user_dictionary"),
// held in a trie-based dictionary whose key is the source, whose value is
// the target and whose score encodes the use count.
//
// The user-dictionary file (the whole mapped region; little-endian). This is
// a stored file format and must never change:
//   0   4  version (kVersion when written; not checked when read)
//   4   8  timestamp: unsigned seconds since 1970 of the last change
//   12  4  type: 0 = empty dictionary, 1 = a dictionary image follows
//   16  .. type 1: the "DICTION" image (da_trie_based_dictionary.h), ending
//          exactly at the end of the region
// A zero-filled file therefore reads as a valid empty dictionary.
//
// Score of an entry: a count c is stored as c | 0x80000000, or as -1 when c
// has bit 31 set; the count reads back as score & kWordCountMask and
// `is_modified` as bit 31. Not thread-safe.

#ifndef I18N_INPUT_ENGINE_T13N_INTERNAL_MODELS_USER_DICTIONARY_H_
#define I18N_INPUT_ENGINE_T13N_INTERNAL_MODELS_USER_DICTIONARY_H_

#include <stdint.h>

#include <string>
#include <vector>

#include "i18n/input/engine/t13n/internal/models/user_dictionary_interface.h"
#include "i18n/input/engine/t13n/internal/storage/dictionary_interface.h"

namespace i18n_input {
namespace engine {

class MMap;

namespace t13n {

class UserDictionary : public UserDictionaryInterface {
 public:
  static constexpr uint32_t kVersion = 1;
  static constexpr int kWordCountBits = 31;
  static constexpr uint32_t kWordCountMask = 0x7fffffff;
  // The file header's fields and size.
  static constexpr uint32_t kTimestampOffset = 4;
  static constexpr uint32_t kTypeOffset = 12;
  static constexpr uint32_t kHeaderSize = 16;
  static constexpr uint32_t kTypeEmpty = 0;
  static constexpr uint32_t kTypeDictionary = 1;
  // The source alphabet: 26 lowercase letters, 10 digits, 12 punctuation
  // bytes; '*' is the wildcard of searches.
  static const char kSourceAlphabet[];
  static constexpr char kWildcard = '*';

  // Empty: no dictionary, timestamp 0. Every operation but the loaders,
  // Initialize and Clear fails until one of them has succeeded.
  UserDictionary();
  ~UserDictionary() override;

  bool Initialize() override;
  // The dictionary's GetCount(); 0 without a dictionary.
  int NumEntries() const override;
  bool Search(const std::string& source,
              std::vector<UserDictionaryEntryProto>* entries) const override;
  bool Search(const std::string& source, const std::string& target,
              UserDictionaryEntryProto* entry) const override;
  // A prefix holding '*' finds nothing.
  bool PrefixSearch(
      const std::string& prefix,
      std::vector<UserDictionaryEntryProto>* entries) const override;
  // False for count 0 or an existing pair.
  bool Insert(const std::string& source, const std::string& target,
              unsigned count) override;
  // Count 0 removes the pair; false when the pair does not exist.
  bool Update(const std::string& source, const std::string& target,
              unsigned count) override;
  // Adds `delta` to an existing pair's count (a sum of 2^31 or more is
  // stored as the largest count); false when the pair does not exist.
  bool Increase(const std::string& source, const std::string& target,
                unsigned delta) override;
  // As Increase, but a missing pair is added with count `delta`.
  bool Increment(const std::string& source, const std::string& target,
                 unsigned delta) override;
  bool Remove(const std::string& source) override;
  bool Remove(const std::string& source, const std::string& target) override;
  bool Dump(std::vector<UserDictionaryEntryProto>* entries) const override;
  // False, `callback` not run, when it is null or not repeatable.
  bool Traverse(
      Callback1<const UserDictionaryEntryProto&>* callback) const override;
  unsigned long long GetTimestamp() const override;  // NOLINT
  void SetTimestamp(unsigned long long timestamp) override;  // NOLINT
  bool Clear() override;
  // Writes kVersion, the timestamp, type 1 and the dictionary image. The
  // whole file is built in memory first and handed to `persister` in one
  // Append, so a failure (or a sink that refuses it) writes nothing. The
  // sections no change has copied are read from the loaded file's mapping:
  // to save over that file, use a sink that leaves it in place until the
  // new file is complete (FileStoragePersister renames on Close).
  bool Persist(StoragePersisterInterface* persister) const override;

  // Takes ownership of `mmap` whatever the result. On a successful read the
  // file's dictionary replaces the current one and its timestamp is taken
  // over (0 becomes the current time); otherwise a dictionary already here
  // is kept, and without one Initialize() runs. Always true.
  virtual bool LoadFromMMap(MMap* mmap);
  // Reads the file in `mmap` (owned whatever the result). `*timestamp` is
  // set to 0 first, then to the file's; `*dictionary` receives a new
  // dictionary the caller owns, which reads its sections in place from the
  // mapping and keeps it alive. False, nothing made, for a region too short
  // for the header, an unknown type, or a type-1 image that does not load
  // or does not end exactly at the end of the region.
  virtual bool InternalLoadFromMMap(MMap* mmap,
                                    unsigned long long* timestamp,  // NOLINT
                                    DictionaryInterface** dictionary);

  // The stored score of a count, and back.
  static int32_t ScoreOfCount(uint64_t count);
  static uint32_t CountOfScore(int32_t score);

 private:
  // timestamp_ = the current calendar time in seconds.
  void UpdateTimestamp();
  bool LookupDictionaryByKey(
      const std::string& source, DictionaryInterface::LookupType type,
      std::vector<UserDictionaryEntryProto>* entries) const;
  bool LookupDictionaryByKeyValue(const std::string& source,
                                  const std::string& target,
                                  UserDictionaryEntryProto* entry) const;
  // The stored pair (source, target) itself into `*entry` (when not null).
  // Unlike the look-up above, a '*' in `source` matches only a stored '*',
  // so a search pattern never stands for the pair a change is meant for.
  bool FindStoredPair(const std::string& source, const std::string& target,
                      UserDictionaryEntryProto* entry) const;
  // A new, empty dictionary over the source alphabet; null on failure.
  static DictionaryInterface* CreateEmptyDictionary();
  // Replaces the dictionary with `dictionary` (owned), deleting the old one.
  void ResetDictionary(DictionaryInterface* dictionary);

  DictionaryInterface* dictionary_;  // owned; null until initialised/loaded
  unsigned long long timestamp_;     // NOLINT
};

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input

#endif  // I18N_INPUT_ENGINE_T13N_INTERNAL_MODELS_USER_DICTIONARY_H_
