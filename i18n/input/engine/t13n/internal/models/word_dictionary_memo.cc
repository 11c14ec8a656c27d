// WordDictionaryMemo: the per-thread scope and the records of walks.

#include "i18n/input/engine/t13n/internal/models/word_dictionary_memo.h"

namespace i18n_input {
namespace engine {
namespace t13n {

namespace {

// The innermost open scope's memo of this thread.
thread_local WordDictionaryMemo* current_memo = nullptr;

}  // namespace

// The header gives the values; these definitions give the constants storage, which before C++17
// they need once bound to a reference, as gtest comparisons do.
const size_t WordDictionaryMemo::kMaxRecordedKeys;

const size_t WordDictionaryMemo::ResultCache::kMaxEntries;
const size_t WordDictionaryMemo::ResultCache::kMinKeys;
const size_t WordDictionaryMemo::ResultCache::kMaxBest;

// A linear scan, bounded by kMaxEntries, that compares the integers before the string. The pointer
// returned holds only until the next AddMass or AddBest, which may reallocate entries_ or
// overwrite the entry.
const WordDictionaryMemo::ResultCache::Entry*
WordDictionaryMemo::ResultCache::Lookup(uint64_t load, const std::string& key,
                                        int n) const {
  for (const Entry& e : entries_) {
    if (e.load == load && e.n == n && e.key == key) return &e;
  }
  return nullptr;
}

// Once full, entries_ is a ring: the 65th answer overwrites entry 0 and moves oldest_ to 1, and
// after entry 63 it wraps to 0. A reused entry still holds its old answer, so callers must set
// every field.
WordDictionaryMemo::ResultCache::Entry* WordDictionaryMemo::ResultCache::Slot() {
  if (entries_.size() < kMaxEntries) {
    entries_.emplace_back();
    return &entries_.back();
  }
  Entry* e = &entries_[oldest_];
  oldest_ = (oldest_ + 1) % kMaxEntries;
  return e;
}

const int32_t* WordDictionaryMemo::ResultCache::FindMass(
    uint64_t load, const std::string& key) const {
  const Entry* e = Lookup(load, key, 0);
  return e == nullptr ? nullptr : &e->mass;
}

const WordDictionaryMemo::ResultCache::Best*
WordDictionaryMemo::ResultCache::FindBest(uint64_t load,
                                          const std::string& key,
                                          int n) const {
  // With n == 0 the lookup would match a mass and pass off its empty list as an answer.
  if (n <= 0) return nullptr;
  const Entry* e = Lookup(load, key, n);
  return e == nullptr ? nullptr : &e->best;
}

void WordDictionaryMemo::ResultCache::AddMass(uint64_t load,
                                              const std::string& key,
                                              int32_t mass) {
  Entry* e = Slot();
  e->load = load;
  e->key = key;
  e->n = 0;
  e->mass = mass;
  e->best.clear();
}

void WordDictionaryMemo::ResultCache::AddBest(uint64_t load,
                                              const std::string& key, int n,
                                              const Best& best) {
  if (n <= 0 || best.size() > kMaxBest) return;
  Entry* e = Slot();
  e->load = load;
  e->key = key;
  e->n = n;
  e->mass = 0;
  e->best = best;
}

WordDictionaryMemo::Scope::Scope() : Scope(nullptr) {}

WordDictionaryMemo::Scope::Scope(ResultCache* results)
    : previous_(current_memo) {
  current_memo = new WordDictionaryMemo;
  current_memo->results_ = results;
}

WordDictionaryMemo::Scope::~Scope() {
  // Deletes whatever memo is current, so scopes must close in reverse order of opening, on the
  // thread that opened them.
  delete current_memo;
  current_memo = previous_;
}

WordDictionaryMemo* WordDictionaryMemo::Current() { return current_memo; }

const WordDictionaryMemo::Walk* WordDictionaryMemo::Find(
    const void* dictionary, int limit, const std::string& key) const {
  const auto it = walks_.find(WalkId(dictionary, limit, key));
  return it == walks_.end() ? nullptr : it->second.get();
}

WordDictionaryMemo::Walk* WordDictionaryMemo::Add(const void* dictionary,
                                                  int limit,
                                                  const std::string& key) {
  size_t recorded = 0;
  // Summed afresh on each call because callers append keys through the pointer returned after Add.
  for (const auto& w : walks_) recorded += w.second->keys.size();
  // Tested before walks_[...] so that a refusal leaves no null entry for Find to dereference.
  if (recorded >= kMaxRecordedKeys) return nullptr;
  std::unique_ptr<Walk>& walk = walks_[WalkId(dictionary, limit, key)];
  walk.reset(new Walk);
  return walk.get();
}

const WordDictionaryMemo::Walk* WordDictionaryMemo::Enclosing(
    const void* dictionary, int limit, const std::string& key,
    size_t* begin, size_t* end) {
  // A negative limit cast to size_t below would be huge and make a cut-off walk look complete.
  if (limit <= 0) return nullptr;
  // For a key of 3 bytes this tries lengths 2, 1 and 0; an empty key tries none.
  for (size_t length = key.size(); length-- > 0;) {
    const auto it =
        walks_.find(WalkId(dictionary, limit, key.substr(0, length)));
    if (it == walks_.end()) continue;
    Walk* walk = it->second.get();
    if (!walk->completed ||
        walk->keys.size() >= static_cast<size_t>(limit)) {
      continue;  // it may have stopped before some keys
    }
    // Built once, so the record must gain no keys afterwards.
    if (walk->next_byte_ranges.empty()) {
      walk->next_byte_ranges.assign(256, std::make_pair(0u, 0u));
      for (size_t i = 0; i < walk->keys.size(); ++i) {
        const Walk::Key& k = walk->keys[i];
        if (k.length <= length) continue;
        std::pair<uint32_t, uint32_t>& range = walk->next_byte_ranges[
            static_cast<unsigned char>(walk->bytes[k.offset + length])];
        // With prefix "a" and keys "a", "ab", "abc", "ad", byte 'b' gets [1, 3) and 'd' gets [3,
        // 4).
        if (range.first == range.second) range.first = static_cast<uint32_t>(i);
        range.second = static_cast<uint32_t>(i + 1);
      }
    }
    // Only one byte is matched, so callers must still compare the whole key. An empty range with a
    // non-null walk means no key begins with it.
    const std::pair<uint32_t, uint32_t>& range =
        walk->next_byte_ranges[static_cast<unsigned char>(key[length])];
    *begin = range.first;
    *end = range.second;
    return walk;
  }
  return nullptr;
}

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
