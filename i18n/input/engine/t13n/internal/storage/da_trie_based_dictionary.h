// DATrieBasedDictionary: the dictionary of DictionaryInterface over three
// checksummed sections: a phrase table holding one payload per entry, a
// range table holding each key's phrase identifiers in entry order, and a
// double-array trie mapping each key to (range start << 12) | range length.
// DictionaryFactory creates it.
//
// Phrase payload (little-endian): u8 0, u8 key length K (1 to 64), u16
// value length V (1 to 65,535), i32 score, K key bytes, V value bytes.
//
// Image ("DICTION"), all integers little-endian; a stored file format that
// must never change:
//   0   8  "DICTION" and NUL
//   8   8  CRC-64 (section_format.h) over the three section checksums
//   16  P  phrase-table section
//   ..  R  range-table section
//   ..  T  trie section
//
// Removing entries leaves their phrases in place ("orphans") until the next
// Compact(). Not thread-safe.

#ifndef I18N_INPUT_ENGINE_T13N_INTERNAL_STORAGE_DA_TRIE_BASED_DICTIONARY_H_
#define I18N_INPUT_ENGINE_T13N_INTERNAL_STORAGE_DA_TRIE_BASED_DICTIONARY_H_

#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

#include "i18n/input/engine/lib/internal/range_table.h"
#include "i18n/input/engine/t13n/internal/storage/dictionary_interface.h"

namespace i18n_input {
namespace engine {

class PhraseTable;

namespace t13n {

class DATrie;

class DATrieBasedDictionary : public DictionaryInterface {
 public:
  // Three-way order of two payloads: keys byte-wise (shorter first), then
  // descending score, then value bytes ascending (shorter first).
  typedef int (*PhraseComparison)(const signed char* a, unsigned a_size,
                                  const signed char* b, unsigned b_size);

  struct LookupResult {
    int leaf;      // the key's trie leaf; -1 for full-match results
    int position;  // the entry's index within the key's range
    std::string key;
    std::string value;
    int score;
  };

  // The paging iterator over look-up results; a window of at most 20.
  class IteratorBase : public DictionaryInterface::Iterator {
   public:
    IteratorBase(const std::string& query,
                 const DATrieBasedDictionary* dictionary);
    ~IteratorBase() override;
    std::string GetValue() const override;
    std::string GetKey() const override;
    int GetScore() const override;
    bool Done() const override;
    void Next() override;
    void Prev() override;
    bool MoveToFirstItem() override;
    bool MoveToLastItem() override;
    // Fetch `count` results after / before (leaf, position); adds nothing
    // here.
    virtual void LookupNext(const std::string& query, int leaf, int position,
                            int count, std::vector<LookupResult>* out);
    virtual void LookupPrev(const std::string& query, int leaf, int position,
                            int count, std::vector<LookupResult>* out);

    std::vector<LookupResult>* mutable_window() { return &window_; }

   protected:
    std::vector<LookupResult> window_;
    int index_;
    std::string query_;
    const DATrieBasedDictionary* dictionary_;  // borrowed
  };

  static constexpr int kMaxKeyLength = 64;
  static constexpr int kMaxValueLength = 65535;
  static constexpr int kPayloadHeaderSize = 8;
  static constexpr int kMaxEntriesPerKey = 4095;
  static constexpr int kMaxRangeStart = 1 << 20;
  static constexpr int kWindowSize = 20;
  static constexpr int kPageSize = 10;

  // Three empty sections: unusable until Initialize or Load succeeds.
  DATrieBasedDictionary();
  ~DATrieBasedDictionary() override;
  DATrieBasedDictionary(const DATrieBasedDictionary&) = delete;
  DATrieBasedDictionary& operator=(const DATrieBasedDictionary&) = delete;

  // Trie over `valid_chars` (less `wildcard` and NUL), then empty tables.
  bool Initialize(const std::string& valid_chars, char wildcard);

  uint32_t Load(const MemoryChunk& chunk) override;
  // Compact(), then the image; 0 for a null chunk or on failure.
  uint32_t Write(MemoryChunk* chunk) override;
  uint32_t Append(MemoryChunk* chunk) override;
  bool Add(const std::string& key, const std::string& value) override;
  bool Add(const std::string& key, const std::string& value,
           int score) override;
  bool Update(const std::string& key, const std::string& value,
              int score) override;
  bool Remove(const std::string& key) override;
  bool Remove(const std::string& key, const std::string& value) override;
  uint32_t GetSerializeSizeInBytes() const override;
  uint32_t GetMemoryConsumptionInBytes() const override;
  Iterator* Lookup(const std::string& query, LookupType type) override;
  int GetCount() const override;
  // The image as it is (no compaction).
  bool Persist(StoragePersisterInterface* persister) const override;

  // 1 <= K <= 64, 1 <= V <= 65,535, K + V + 8 <= 16,383, every key byte a
  // valid character.
  bool IsValidPhrase(const std::string& key, const std::string& value) const;
  // Rebuilds the phrase and range tables without orphans and free runs;
  // false, nothing changed, on failure.
  bool Compact();
  // Sections valid and consistent with one another; logs the unreadable
  // slot or phrase at ERROR.
  static bool Validate(const PhraseTable& phrases, const RangeTable& ranges,
                       const DATrie& trie);
  bool Validate() const;
  // The image checksum over the three section checksums.
  static uint64_t GetChecksum(const PhraseTable& phrases,
                              const RangeTable& ranges, const DATrie& trie);
  // Three-way payload order and its less-than form.
  static int ComparePhraseEntries(const signed char* a, unsigned a_size,
                                  const signed char* b, unsigned b_size);
  static bool PhraseEntryLess(const signed char* a, unsigned a_size,
                              const signed char* b, unsigned b_size);
  // True when the payload of phrase a sorts before that of b by
  // `comparison`; false when either cannot be read.
  bool ComparePhrases(int a, int b, PhraseComparison comparison) const;
  bool UpdateAt(const RangeTable::Range& range, int phrase_id, int score);
  bool FindPhraseByKeyValueOnRange(const RangeTable::Range& range,
                                   const std::string& key,
                                   const std::string& value, int* position,
                                   int* phrase_id) const;
  bool GetPhraseByRangeTablePosition(int slot, const signed char** payload,
                                     unsigned* size) const;
  bool PrintDebugStringByKey(const std::string& key) const;

  // Fetches for the iterators (see IteratorBase); `out` is emptied first
  // and always ends in ascending order.
  void LookupWithPrevState(const std::string& pattern, int leaf, int position,
                           int count, bool backward,
                           std::vector<LookupResult>* out) const;
  void PrefixLookupWithPrevState(const std::string& prefix, int leaf,
                                 int position, int count, bool backward,
                                 std::vector<LookupResult>* out) const;
  // All entries of `key` in range order; false when absent or unreadable.
  bool LookupFast(const std::string& key,
                  std::vector<LookupResult>* out) const;

 private:
  bool GetKeyRange(const std::string& key, RangeTable::Range* range) const;
  bool ReadEntry(int slot, LookupResult* result) const;
  void FetchWithPrevState(bool prefix, const std::string& query, int leaf,
                          int position, int count, bool backward,
                          std::vector<LookupResult>* out) const;

  std::unique_ptr<PhraseTable> phrases_;
  std::unique_ptr<RangeTable> ranges_;
  std::unique_ptr<DATrie> trie_;
};

class DictionaryFactory {
 public:
  // An initialised dictionary, or null when initialisation fails. The
  // caller owns the result.
  static DATrieBasedDictionary* CreateDATrieBasedDictionary(
      const std::string& valid_chars, char wildcard);
  // An uninitialised dictionary, to be loaded. The caller owns the result.
  static DATrieBasedDictionary* CreateDATrieBasedDictionary();
};

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input

#endif  // I18N_INPUT_ENGINE_T13N_INTERNAL_STORAGE_DA_TRIE_BASED_DICTIONARY_H_
