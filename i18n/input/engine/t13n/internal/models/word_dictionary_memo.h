// WordDictionaryMemo: the completion walks of word dictionaries, remembered
// for the length of one decode.
//
// Within one decode the same prefix is often walked twice: the dictionary
// boost sums the score mass of the words a candidate begins (GetScore on a
// miss), and the completion step then asks for the best words that begin
// with the same candidate (GetWordsScores), each walk visiting up to 20,000
// keys of the trie. While a Scope is open on a thread, the walks a
// WordDictionaryReader makes there for prefix masses (GetScore) are
// recorded: the keys in the trie's order, with their scores. A later walk
// of the same prefix in the same dictionary replays the record instead of
// searching the trie again. A walk for completions (GetWordsScores) may
// also be taken from the record of a shorter prefix whose walk saw every
// key that begins with it (it stopped short of its bound): the keys of the
// record that begin with the longer prefix, in the record's order, which is
// the trie's order for the longer prefix too (a depth-first order: the keys
// of a subtree come in the same order whether the search starts above it or
// at it). Either way the keys visited and their order are those of the walk
// it stands for, so every answer (a mass, a list of completions and its
// order) is the one the trie walk gives.
//
//   {
//     WordDictionaryMemo::Scope memo;  // for the rest of this decode
//     ... GetScore / GetWordsScores / PrefixSearch ...
//   }  // the records go
//
// Records are told apart by the dictionary's address, so a dictionary must
// stay loaded, unchanged, while a scope that walked it is open (as the
// models do for the length of a decode). Scopes nest: an inner scope hides
// the outer one until it closes. A memo belongs to the thread that opened
// its scope and is never shared. Once its records hold kMaxRecordedKeys
// keys it records no more walks (they are then made as without a memo), so
// it never holds more than that plus one walk's keys (at most 20,000, some
// 20 bytes each with their bytes).
//
// A scope may also be given a ResultCache, which outlives it: what the
// large walks (over more than ResultCache::kMinKeys keys) answered, a prefix
// mass (GetScore on a miss) or a list of best completions (GetWordsScores),
// kept from one decode to the next by their owner (a decoder; the caller
// serialises its decodes). A later question of the same kind about the same
// prefix (and count) in the same load of the same dictionary gets the answer
// the walk gave, without walking.

#ifndef I18N_INPUT_ENGINE_T13N_INTERNAL_MODELS_WORD_DICTIONARY_MEMO_H_
#define I18N_INPUT_ENGINE_T13N_INTERNAL_MODELS_WORD_DICTIONARY_MEMO_H_

#include <stddef.h>
#include <stdint.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace i18n_input {
namespace engine {
namespace t13n {

class WordDictionaryMemo {
 public:
  // One recorded walk: the keys visited, in order, and whether the walk
  // ended without an error of the trie library.
  struct Walk {
    struct Key {
      size_t offset;    // into bytes
      uint32_t length;  // marisa keys are shorter than 2^32 bytes
      int32_t score;
    };
    std::string bytes;  // the keys' bytes, one after the other
    std::vector<Key> keys;
    bool completed = false;
    // Made on first use by Enclosing: for each byte value b, the first and
    // one past the last position in keys of a key whose byte after the
    // recorded prefix is b (empty when none is).
    std::vector<std::pair<uint32_t, uint32_t> > next_byte_ranges;
  };

  // The answers of the large walks of word dictionaries, at most
  // kMaxEntries of them; once full, each new one replaces the oldest. A
  // dictionary load is told apart by WordDictionaryReader's load id, which
  // no other load of any reader shares, so answers about a dictionary
  // reloaded or deleted since are never found again. Not for concurrent
  // use.
  class ResultCache {
   public:
    typedef std::vector<std::pair<int, std::string> > Best;

    static const size_t kMaxEntries = 64;
    // Walks of at most this many keys are cheap enough to make again.
    static const size_t kMinKeys = 1000;
    // Longer lists of completions are not kept, so that the cache stays
    // small.
    static const size_t kMaxBest = 32;

    ResultCache() = default;
    ResultCache(const ResultCache&) = delete;
    ResultCache& operator=(const ResultCache&) = delete;

    // The mass kept for the coded `key` in dictionary load `load`, or null.
    const int32_t* FindMass(uint64_t load, const std::string& key) const;
    // The best `n` completions kept for it, or null.
    const Best* FindBest(uint64_t load, const std::string& key, int n) const;
    // Keep an answer (the caller has found none kept); a list only for
    // n > 0 and of at most kMaxBest pairs.
    void AddMass(uint64_t load, const std::string& key, int32_t mass);
    void AddBest(uint64_t load, const std::string& key, int n,
                 const Best& best);

   private:
    struct Entry {
      uint64_t load;
      std::string key;
      int n;  // 0 for a mass
      int32_t mass;
      Best best;
    };
    const Entry* Lookup(uint64_t load, const std::string& key, int n) const;
    Entry* Slot();

    std::vector<Entry> entries_;
    size_t oldest_ = 0;  // the entry replaced next once full
  };

  // Opens a fresh memo for the calling thread until destroyed; with
  // `results` (borrowed, may be null) the answers of large walks are also
  // looked up in and added to that cache.
  class Scope {
   public:
    Scope();
    explicit Scope(ResultCache* results);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    WordDictionaryMemo* const previous_;
  };

  // Records hold at most this many keys before the last walk recorded.
  static const size_t kMaxRecordedKeys = 40000;

  WordDictionaryMemo() = default;
  WordDictionaryMemo(const WordDictionaryMemo&) = delete;
  WordDictionaryMemo& operator=(const WordDictionaryMemo&) = delete;

  // The memo of the innermost open scope of the calling thread, or null.
  static WordDictionaryMemo* Current();

  // The result cache given to this memo's scope, or null.
  ResultCache* results() const { return results_; }

  // The walk of `dictionary` over the keys that begin with the coded `key`,
  // at most `limit` of them, when one was recorded; otherwise null.
  const Walk* Find(const void* dictionary, int limit,
                   const std::string& key) const;
  // A new, empty record for that walk, replacing any earlier one; valid
  // while the scope is open. Null, and nothing replaced, once the records
  // hold kMaxRecordedKeys keys.
  Walk* Add(const void* dictionary, int limit, const std::string& key);

  // For a walk of `dictionary` over the keys that begin with the coded
  // `key`, at most `limit` of them: the record of the longest proper prefix
  // of `key` whose walk completed with fewer than `limit` keys (so saw every
  // key that begins with it), and in *begin, *end the positions of its keys
  // between which every key beginning with `key` lies; null when no such
  // walk was recorded. The keys in that range that begin with `key`, in
  // order, are the walk's keys.
  const Walk* Enclosing(const void* dictionary, int limit,
                        const std::string& key, size_t* begin, size_t* end);

 private:
  typedef std::tuple<const void*, int, std::string> WalkId;
  std::map<WalkId, std::unique_ptr<Walk> > walks_;
  ResultCache* results_ = nullptr;  // borrowed; may be null
};

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input

#endif  // I18N_INPUT_ENGINE_T13N_INTERNAL_MODELS_WORD_DICTIONARY_MEMO_H_
