// WordDictionaryReader: the word-dictionary model, a read-only list of
// target-script words with int scores, read in place from a mapped file. It
// gives the score of a word (or the score mass of the words it begins) and
// the best completions of typed prefixes.
//
// Word-dictionary file (little-endian, no padding between the parts; a
// stored format that must never change):
//   character table   the varint character table of VarintEncodingCompressor
//                     (varint_encoding_compressor.h)
//   u32 T             byte length of the trie image
//   T bytes           a marisa-trie image (marisa::Trie::map format) whose keys
//                     are the words coded with the character table
//   score vector      the ScoreVector image (score_vector.h); the score of
//                     trie key id k is its entry k
// An empty file is a dictionary without words.
//
// The trie image is checked in full at load (marisa_trie_check.h), so a
// damaged image fails the load instead of misleading the searches. It is
// read in place when it starts on an 8-byte boundary, as the trie library's
// word loads need; otherwise it is copied once into an aligned buffer.
//
// Loaded once, then only read: a loaded reader may be queried from several
// threads at once. Under a WordDictionaryMemo scope with a result cache,
// GetScore and GetWordsScores may answer from that cache
// (word_dictionary_memo.h), which the scope's owner keeps to itself.

#ifndef I18N_INPUT_ENGINE_T13N_INTERNAL_MODELS_WORD_DICTIONARY_READER_H_
#define I18N_INPUT_ENGINE_T13N_INTERNAL_MODELS_WORD_DICTIONARY_READER_H_

#include <stdint.h>

#include <string>
#include <utility>
#include <vector>

#include "i18n/input/engine/t13n/internal/storage/score_vector.h"
#include "i18n/input/engine/t13n/internal/storage/varint_encoding_compressor.h"
#include "util/hash/hash_containers.h"

namespace marisa {
class Trie;
}  // namespace marisa

namespace i18n_input {
namespace engine {

class MMap;

namespace t13n {

class WordDictionaryReader {
 public:
  struct Options {
    Options() : length_penalty(true) {}
    // Divide the scores of completions much longer than the typed prefix.
    bool length_penalty;
  };

  struct PrefixSuggestionEntry {
    std::string prefix;  // the typed prefix that produced the entry
    std::string word;    // the completed word, UTF-8
    int score;
  };

  // Most keys a completion walk visits.
  static const int kMaxCompletionKeys = 20000;

  // Length penalty on.
  WordDictionaryReader();
  explicit WordDictionaryReader(const Options& options);
  // Deletes the trie, the tables and the mapping.
  ~WordDictionaryReader();
  WordDictionaryReader(const WordDictionaryReader&) = delete;
  WordDictionaryReader& operator=(const WordDictionaryReader&) = delete;

  // Resets, takes ownership of `mmap` whatever the result (it must not be
  // null) and reads the whole region. False for a bad character table, trie
  // image or score image; the reader then holds no words.
  bool LoadFromMMap(const MMap* mmap);
  // Reset, then InternalLoadFromArray. The bytes must outlive the reader.
  bool LoadFromArray(const unsigned char* data, unsigned int size);
  // Reads a word-dictionary image in place (the bytes must outlive the
  // reader). Size 0 gives an empty dictionary. False as for LoadFromMMap.
  bool InternalLoadFromArray(const unsigned char* data, unsigned int size);
  // Deletes the mapping and empties the trie and the score vector.
  void Reset();

  // The number of words in the trie.
  int num_entries() const;

  // Tells this load apart from every other load of any reader in the
  // process: every load that reads words takes a new id.
  uint64_t load_id() const { return load_id_; }

  // The stored score of `word` and true when it is a dictionary word.
  // Otherwise false, and *score is the sum, over at most kMaxCompletionKeys
  // words that begin with `word`, of their scores shifted right by the
  // number of coded bytes they add (saturated to the int range); 0 when
  // `word` cannot be coded.
  bool GetScore(const std::string& word, int* score) const;

  // Replaces *out with the best n (score, coded word) pairs among at most
  // kMaxCompletionKeys words that begin with `prefix` and are longer than it,
  // in no particular order. With the length penalty a completion d > 0 coded
  // bytes longer than the typed prefix's bytes plus 4 has its score divided
  // by d * d. Empty for an empty or uncodable prefix.
  void GetWordsScores(const std::string& prefix, int n,
                      std::vector<std::pair<int, std::string> >* out) const;

  // Adds to what *out holds the completions of every prefix, then keeps at
  // most n distinct words, best score first, none equal to a typed prefix.
  // A stored score of INT_MAX is reported as INT_MAX - 1.
  void PrefixSearch(const std::vector<std::string>& prefixes, int n,
                    std::vector<PrefixSuggestionEntry>* out) const;

  // Replaces *out with every word that decodes, with its score.
  void EnumerateWords(__gnu_cxx::hash_map<std::string, int>* out) const;

 private:
  // Visits the keys that begin with `key` in the trie's order, at most
  // `limit` of them and never more than the trie holds (no limit of its own
  // when negative), calling visit(ptr, length, score). False when the trie
  // library raised an error part way. Under an open WordDictionaryMemo scope
  // a bounded walk recorded before is replayed; otherwise, with
  // kMemoFromShorter, it is taken from the record of a shorter prefix that
  // saw all its keys, and a walk of the trie is recorded with kMemoRecord.
  enum MemoUse { kMemoReplay = 0, kMemoRecord = 1, kMemoFromShorter = 2 };
  template <typename Visitor>
  bool WalkCompletions(const std::string& key, int limit, int memo_use,
                       Visitor visit) const;

  const bool length_penalty_;
  uint64_t load_id_;          // see load_id()
  const MMap* mmap_;        // owned; null before loading
  marisa::Trie* trie_;      // owned, never null; mapped over the trie image
  bool trie_mapped_;        // false while trie_ maps nothing
  // The trie image, when it did not start on an 8-byte boundary; trie_ maps
  // it then. Empty otherwise.
  std::vector<uint64_t> trie_copy_;
  ScoreVector scores_;      // reads the score image in place
  VarintEncodingCompressor compressor_;
};

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input

#endif  // I18N_INPUT_ENGINE_T13N_INTERNAL_MODELS_WORD_DICTIONARY_READER_H_
