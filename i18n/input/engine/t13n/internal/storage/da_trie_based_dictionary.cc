// DATrieBasedDictionary: phrase table + range table + double-array trie,
// stored as a "DICTION" image; its look-ups and iterators.

#include "i18n/input/engine/t13n/internal/storage/da_trie_based_dictionary.h"

#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "i18n/input/engine/lib/internal/memory_chunk.h"
#include "i18n/input/engine/lib/internal/phrase_table.h"
#include "i18n/input/engine/lib/internal/range_table.h"
#include "i18n/input/engine/lib/internal/section_format.h"
#include "i18n/input/engine/lib/internal/storage_persister.h"
#include "i18n/input/engine/stubs/norvex3/base/logging.h"
#include "i18n/input/engine/t13n/internal/storage/da_trie.h"

namespace i18n_input {
namespace engine {
namespace t13n {

namespace {

// The image prefix; part of a stored file format.
inline constexpr char kDictionaryMagic[kSectionMagicSize] = "DICTION";
// The header is eight bytes of magic and then the 64-bit checksum, so the phrase table image
// starts at byte 16. Load and Append rely on that offset, and Persist writes the same sixteen
// bytes in two steps.
constexpr uint32_t kImageHeaderSize = 16;
// The longest payload the phrase table takes in an add (a record may hold up
// to 16,383 bytes, but an add keeps the record below 16,384 bytes).
constexpr unsigned kMaxAddablePayload = 16378;

// A parsed payload; the pointers point into the phrase table.
struct Payload {
  // Key and value lie back to back behind the 8-byte header with no terminator between or after
  // them, so each pointer is meaningful only together with its length.
  const unsigned char* key;
  unsigned key_length;
  const unsigned char* value;
  unsigned value_length;
  int score;
};

// Header layout: the key length in byte 1, the value length in bytes 2-3 and the signed score in
// bytes 4-7, both little-endian. Key "ab" with value "xyz" and score 5 gives lengths 2 and 3 and
// takes 8 + 2 + 3 = 13 bytes. Byte 0 is not read here.
bool ParsePayload(const signed char* data, unsigned size, Payload* out) {
  if (data == nullptr || size < 8) return false;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(data);
  out->key_length = p[1];
  out->value_length = LoadLittleEndian16(p + 2);
  out->score = static_cast<int32_t>(LoadLittleEndian32(p + 4));
  // The sum is taken in 64 bits so that it cannot wrap. A size larger than the sum is accepted,
  // and the extra bytes are ignored; Compact leaves them behind when it copies the entry.
  if (static_cast<uint64_t>(8) + out->key_length + out->value_length > size) {
    return false;
  }
  out->key = p + 8;
  out->value = p + 8 + out->key_length;
  return true;
}

// Byte-wise, a string before its extensions.
int CompareBytes(const unsigned char* a, unsigned a_length,
                 const unsigned char* b, unsigned b_length) {
  // memcmp compares bytes as unsigned, so a byte of 0x80 or more sorts after ASCII whatever the
  // signedness of char. Only the common prefix is compared; the length then decides, which puts
  // "ab" before "abc".
  const int c = memcmp(a, b, std::min(a_length, b_length));
  if (c != 0) return c < 0 ? -1 : 1;
  if (a_length != b_length) return a_length < b_length ? -1 : 1;
  return 0;
}

// Writes the layout that ParsePayload reads. The key length goes into one byte and the value
// length into 16 bits, with no check here, so the lengths must have passed IsValidPhrase first, as
// they have in Add.
std::string BuildPayload(const std::string& key, const std::string& value,
                         int score) {
  std::string payload(8, '\0');
  payload[1] = static_cast<char>(key.size());
  StoreLittleEndian16(&payload[2], static_cast<uint16_t>(value.size()));
  StoreLittleEndian32(&payload[4], static_cast<uint32_t>(score));
  payload += key;
  payload += value;
  return payload;
}

// A start of 2^19 or more sets the sign bit: pack in unsigned arithmetic.
int PackRange(const RangeTable::Range& range) {
  // The start takes the upper 20 bits and the length the lower 12. Start 5 with length 3 packs to
  // 5 * 4096 + 3 = 20483. A length above 4095 would spill into the start, so callers must keep it
  // within kMaxEntriesPerKey.
  return static_cast<int>((static_cast<uint32_t>(range.start) << 12) |
                          static_cast<uint32_t>(range.length));
}

// The shift is done on the unsigned value, since a signed one could drag the sign bit along for
// starts of 2^19 or more. 20483 comes back as start 20483 >> 12 = 5 and length 20483 & 0xFFF = 3.
RangeTable::Range UnpackRange(int value) {
  return RangeTable::Range{static_cast<int>(static_cast<uint32_t>(value) >> 12),
                           value & 0xFFF};
}

// Orders the slots of a range by their phrases' payloads.
class DATrieDictRangeTableComparator
    : public RangeTable::RangeTableComparator {
 public:
  DATrieDictRangeTableComparator(
      const DATrieBasedDictionary* dictionary,
      DATrieBasedDictionary::PhraseComparison comparison)
      : dictionary_(dictionary), comparison_(comparison) {}
  // The arguments are phrase ids, the values kept in the range slots, not slot numbers. True means
  // that a belongs before b.
  bool Compare(int a, int b) override {
    return dictionary_->ComparePhrases(a, b, comparison_);
  }

 private:
  const DATrieBasedDictionary* dictionary_;
  DATrieBasedDictionary::PhraseComparison comparison_;
};

// All entries of one key at once.
class FullmatchIterator : public DATrieBasedDictionary::IteratorBase {
 public:
  using IteratorBase::IteratorBase;
  // The window already holds the whole result, so this iterator never fetches more. index_ runs
  // from -1, before the first entry, to window_.size(), past the last; both ends count as done,
  // and one step in the opposite direction leads back inside.
  bool Done() const override {
    return window_.empty() || index_ < 0 ||
           index_ >= static_cast<int>(window_.size());
  }
  void Next() override {
    if (index_ < static_cast<int>(window_.size())) ++index_;
  }
  void Prev() override {
    if (index_ >= 0) --index_;
  }
  // Unlike the base version this keeps the window: the inherited LookupNext and LookupPrev fetch
  // nothing, so a cleared window could not be filled again.
  bool MoveToFirstItem() override {
    index_ = 0;
    return !window_.empty();
  }
  bool MoveToLastItem() override {
    index_ = static_cast<int>(window_.size()) - 1;
    return !window_.empty();
  }
  // Tests the forward end only. At index_ -1 with a filled window Done() is true while this is
  // false, because Next() can still reach an entry.
  bool NextDone() const {
    return window_.empty() || index_ >= static_cast<int>(window_.size());
  }
};

// Walks the keys that match a pattern. The base class moves the cursor and the window; these two
// overrides supply the neighbouring entries, both in forward key order, through
// LookupWithPrevState.
class WildcardIterator : public DATrieBasedDictionary::IteratorBase {
 public:
  using IteratorBase::IteratorBase;
  void LookupNext(const std::string& query, int leaf, int position, int count,
                  std::vector<DATrieBasedDictionary::LookupResult>* out)
      override {
    dictionary_->LookupWithPrevState(query, leaf, position, count, false,
                                     out);
  }
  void LookupPrev(const std::string& query, int leaf, int position, int count,
                  std::vector<DATrieBasedDictionary::LookupResult>* out)
      override {
    dictionary_->LookupWithPrevState(query, leaf, position, count, true, out);
  }
};

// Same scheme as WildcardIterator, but for keys that start with the query. Each fetch is capped at
// one page, so MoveToFirstItem and MoveToLastItem load at most kPageSize entries here even though
// they ask for kWindowSize.
class PrefixIterator : public DATrieBasedDictionary::IteratorBase {
 public:
  using IteratorBase::IteratorBase;
  void LookupNext(const std::string& query, int leaf, int position, int count,
                  std::vector<DATrieBasedDictionary::LookupResult>* out)
      override {
    dictionary_->PrefixLookupWithPrevState(
        query, leaf, position,
        std::min(count, DATrieBasedDictionary::kPageSize), false, out);
  }
  void LookupPrev(const std::string& query, int leaf, int position, int count,
                  std::vector<DATrieBasedDictionary::LookupResult>* out)
      override {
    dictionary_->PrefixLookupWithPrevState(
        query, leaf, position,
        std::min(count, DATrieBasedDictionary::kPageSize), true, out);
  }
};

}  // namespace

// Namespace-scope definitions of the constants declared in the class. std::min takes its arguments
// by reference, as with kPageSize above, and before C++17 such a use needed a definition to link.
constexpr int DATrieBasedDictionary::kMaxKeyLength;
constexpr int DATrieBasedDictionary::kMaxValueLength;
constexpr int DATrieBasedDictionary::kPayloadHeaderSize;
constexpr int DATrieBasedDictionary::kMaxEntriesPerKey;
constexpr int DATrieBasedDictionary::kMaxRangeStart;
constexpr int DATrieBasedDictionary::kWindowSize;
constexpr int DATrieBasedDictionary::kPageSize;

// ---------------------------------------------------------------------------
// Iterators.

DATrieBasedDictionary::IteratorBase::IteratorBase(
    const std::string& query, const DATrieBasedDictionary* dictionary)
    : index_(0), query_(query), dictionary_(dictionary) {}

DATrieBasedDictionary::IteratorBase::~IteratorBase() {}

// An index outside the window gives an empty string, and GetScore gives 0, so the getters may be
// called on a finished iterator. A score of 0 is also a legal score; use Done() to tell the two
// apart.
std::string DATrieBasedDictionary::IteratorBase::GetValue() const {
  if (index_ < 0 || index_ >= static_cast<int>(window_.size())) return "";
  return window_[index_].value;
}

std::string DATrieBasedDictionary::IteratorBase::GetKey() const {
  if (index_ < 0 || index_ >= static_cast<int>(window_.size())) return "";
  return window_[index_].key;
}

int DATrieBasedDictionary::IteratorBase::GetScore() const {
  if (index_ < 0 || index_ >= static_cast<int>(window_.size())) return 0;
  return window_[index_].score;
}

bool DATrieBasedDictionary::IteratorBase::Done() const {
  return window_.empty() || index_ < 0 ||
         index_ >= static_cast<int>(window_.size());
}

// Steps inside the window while it can and fetches a page only at the window's end. A cursor at -1
// counts as done, so here Next() does not bring it back; MoveToFirstItem does.
void DATrieBasedDictionary::IteratorBase::Next() {
  if (Done()) return;
  if (index_ + 1 < static_cast<int>(window_.size())) {
    ++index_;
    return;
  }
  const LookupResult& last = window_.back();
  std::vector<LookupResult> more;
  // Resumes just behind the last entry held. When that was the last entry of its key, position + 1
  // equals the range length, and the fetch finds nothing left there and goes on to the next key.
  LookupNext(query_, last.leaf, last.position + 1, kPageSize, &more);
  if (more.empty()) {
    // Parks the cursor one past the last entry while the window stays, so a following Prev()
    // returns to that last entry without a fetch.
    index_ = static_cast<int>(window_.size());
    return;
  }
  window_.insert(window_.end(), more.begin(), more.end());
  if (window_.size() > static_cast<size_t>(kWindowSize)) {
    // Trims the front, the side away from the direction of travel, and moves the cursor by the
    // same amount. With a full window of W entries and 3 new ones, index_ goes from W - 1 to W -
    // 4, and the increment below then puts it on W - 3, the first new entry.
    const int drop = static_cast<int>(window_.size()) - kWindowSize;
    window_.erase(window_.begin(), window_.begin() + drop);
    index_ -= drop;
  }
  ++index_;
}

// Mirror of Next(). From the past-the-end position it simply steps back to the last entry; once
// before the first entry, it stays there.
void DATrieBasedDictionary::IteratorBase::Prev() {
  if (window_.empty() || index_ < 0) return;
  if (index_ > 0) {
    --index_;
    return;
  }
  const LookupResult& first = window_.front();
  std::vector<LookupResult> more;
  // For an entry at position 0 this passes -1, which makes the backward fetch skip that key and
  // continue with the last entry of the key before it.
  LookupPrev(query_, first.leaf, first.position - 1, kPageSize, &more);
  if (more.empty()) {
    index_ = -1;
    return;
  }
  // The new entries go in front in forward order, so the old first entry moves from index 0 to
  // index more.size(), and the decrement at the end lands on its direct predecessor. Surplus
  // entries are cut from the back, away from the cursor.
  index_ += static_cast<int>(more.size());
  window_.insert(window_.begin(), more.begin(), more.end());
  if (window_.size() > static_cast<size_t>(kWindowSize)) {
    window_.resize(kWindowSize);
  }
  --index_;
}

// Leaf 0 asks the fetch to start afresh at the first matching key instead of resuming. The window
// is reloaded because its front may have been trimmed during the walk.
bool DATrieBasedDictionary::IteratorBase::MoveToFirstItem() {
  window_.clear();
  index_ = 0;
  LookupNext(query_, 0, 0, kWindowSize, &window_);
  return !window_.empty();
}

bool DATrieBasedDictionary::IteratorBase::MoveToLastItem() {
  window_.clear();
  // Leaf 0 in the backward direction starts at the last entry of the last matching key. The
  // entries arrive in forward order, so the cursor belongs on the final one; an empty result
  // leaves it at -1.
  LookupPrev(query_, 0, 0, kWindowSize, &window_);
  index_ = static_cast<int>(window_.size()) - 1;
  return !window_.empty();
}

// By default there is nothing to fetch: a plain IteratorBase ends at the edges of its window,
// which is how Lookup returns an empty result.
void DATrieBasedDictionary::IteratorBase::LookupNext(
    const std::string&, int, int, int, std::vector<LookupResult>*) {}

void DATrieBasedDictionary::IteratorBase::LookupPrev(
    const std::string&, int, int, int, std::vector<LookupResult>*) {}

// ---------------------------------------------------------------------------
// Construction.

DATrieBasedDictionary::DATrieBasedDictionary()
    : phrases_(new PhraseTable), ranges_(new RangeTable), trie_(new DATrie) {}

DATrieBasedDictionary::~DATrieBasedDictionary() {}

// Prepares the three sections for a new, empty dictionary. The chain stops at the first failure,
// so after a false result some sections may be initialized and others not; the factory then
// discards the whole object.
bool DATrieBasedDictionary::Initialize(const std::string& valid_chars,
                                       char wildcard) {
  return trie_->Initialize(valid_chars, wildcard) && ranges_->Initialize() &&
         phrases_->Initialize();
}

DATrieBasedDictionary* DictionaryFactory::CreateDATrieBasedDictionary(
    const std::string& valid_chars, char wildcard) {
  // The unique_ptr deletes the object when Initialize fails and the caller gets nullptr; on
  // success, ownership passes to the caller.
  std::unique_ptr<DATrieBasedDictionary> dictionary(new DATrieBasedDictionary);
  if (!dictionary->Initialize(valid_chars, wildcard)) return nullptr;
  return dictionary.release();
}

// Returns a dictionary on which Initialize has not been called. Load can fill it, since it
// replaces all three sections with newly built ones. The caller owns the result.
DATrieBasedDictionary* DictionaryFactory::CreateDATrieBasedDictionary() {
  return new DATrieBasedDictionary;
}

// ---------------------------------------------------------------------------
// Payload order.

int DATrieBasedDictionary::ComparePhraseEntries(const signed char* a,
                                                unsigned a_size,
                                                const signed char* b,
                                                unsigned b_size) {
  // Entries sort by key, then by falling score, then by value. Under one key, score 9 with value
  // "z" comes before score 5 with value "a", and two entries of score 5 come in the byte order of
  // their values.
  Payload pa, pb;
  const bool ok_a = ParsePayload(a, a_size, &pa);
  const bool ok_b = ParsePayload(b, b_size, &pb);
  // Unreadable payloads sort last, so the order stays a strict weak one.
  if (!ok_a || !ok_b) return ok_a == ok_b ? 0 : (ok_a ? -1 : 1);
  const int key = CompareBytes(pa.key, pa.key_length, pb.key, pb.key_length);
  if (key != 0) return key;
  if (pa.score != pb.score) return pa.score > pb.score ? -1 : 1;
  return CompareBytes(pa.value, pa.value_length, pb.value, pb.value_length);
}

bool DATrieBasedDictionary::PhraseEntryLess(const signed char* a,
                                            unsigned a_size,
                                            const signed char* b,
                                            unsigned b_size) {
  return ComparePhraseEntries(a, a_size, b, b_size) < 0;
}

bool DATrieBasedDictionary::ComparePhrases(int a, int b,
                                           PhraseComparison comparison) const {
  // A null comparison, a negative id or a phrase that cannot be fetched gives false, which a sort
  // reads as "a does not go before b".
  if (comparison == nullptr || a < 0 || b < 0) return false;
  const signed char* pa = nullptr;
  const signed char* pb = nullptr;
  unsigned sa = 0, sb = 0;
  if (phrases_->GetPhrase(static_cast<unsigned>(a), &pa, &sa) < 0 ||
      phrases_->GetPhrase(static_cast<unsigned>(b), &pb, &sb) < 0) {
    return false;
  }
  return comparison(pa, sa, pb, sb) < 0;
}

// ---------------------------------------------------------------------------
// Entries.

bool DATrieBasedDictionary::IsValidPhrase(const std::string& key,
                                          const std::string& value) const {
  // Beyond the separate limits, header, key and value together must fit one phrase record. The
  // trie check comes last and decides whether the key's bytes are allowed.
  if (key.empty() || key.size() > static_cast<size_t>(kMaxKeyLength) ||
      value.empty() || value.size() > static_cast<size_t>(kMaxValueLength) ||
      key.size() + value.size() + kPayloadHeaderSize >
          PhraseTable::kMaxPhraseLength) {
    return false;
  }
  return trie_->IsValidKey(key);
}

bool DATrieBasedDictionary::GetKeyRange(const std::string& key,
                                        RangeTable::Range* range) const {
  // The trie stores one int for each key, the packed place of its entries in the range table. On
  // failure *range is left as it was, so callers must not read it then.
  int value = 0;
  if (key.empty() || !trie_->GetValue(key, &value)) return false;
  *range = UnpackRange(value);
  return true;
}

// Goes from slot to phrase id to payload bytes. The outputs are cleared first, so a failed call
// leaves null and 0 behind, and either output may be null when the caller does not need it.
bool DATrieBasedDictionary::GetPhraseByRangeTablePosition(
    int slot, const signed char** payload, unsigned* size) const {
  if (payload != nullptr) *payload = nullptr;
  if (size != nullptr) *size = 0;
  if (slot < 0) return false;
  const int id = ranges_->GetValue(static_cast<unsigned>(slot));
  if (id < 0) return false;
  const signed char* data = nullptr;
  unsigned length = 0;
  if (phrases_->GetPhrase(static_cast<unsigned>(id), &data, &length) < 0) {
    return false;
  }
  if (payload != nullptr) *payload = data;
  if (size != nullptr) *size = length;
  return true;
}

bool DATrieBasedDictionary::FindPhraseByKeyValueOnRange(
    const RangeTable::Range& range, const std::string& key,
    const std::string& value, int* position, int* phrase_id) const {
  // The search is linear because a range is ordered by score before value, so the value alone
  // gives no point to bisect on. The position returned counts from the start of the range, not
  // from slot 0. An entry that cannot be read ends the search as not found.
  for (int i = 0; i < range.length; ++i) {
    const int id = ranges_->GetValue(static_cast<unsigned>(range.start + i));
    const signed char* data = nullptr;
    unsigned size = 0;
    Payload payload;
    if (id < 0 ||
        phrases_->GetPhrase(static_cast<unsigned>(id), &data, &size) < 0 ||
        !ParsePayload(data, size, &payload)) {
      return false;
    }
    if (payload.key_length == key.size() &&
        payload.value_length == value.size() &&
        memcmp(payload.key, key.data(), key.size()) == 0 &&
        memcmp(payload.value, value.data(), value.size()) == 0) {
      if (position != nullptr) *position = i;
      if (phrase_id != nullptr) *phrase_id = id;
      return true;
    }
  }
  return false;
}

// Changes a score in place: the field has a fixed width, so the record keeps its size and its id.
// The re-sort only reorders ids inside the range, whose start and length stay the same, so the
// key's trie value needs no change.
bool DATrieBasedDictionary::UpdateAt(const RangeTable::Range& range,
                                     int phrase_id, int score) {
  signed char* data = nullptr;
  unsigned size = 0;
  if (phrase_id < 0 ||
      !phrases_->GetMutablePhrase(static_cast<unsigned>(phrase_id), &data,
                                  &size) ||
      size < static_cast<unsigned>(kPayloadHeaderSize)) {
    return false;
  }
  // The range is made writable before the score changes: a score changed
  // without the re-sort would break the entry order.
  if (!ranges_->MakeWritable()) return false;
  StoreLittleEndian32(data + 4, static_cast<uint32_t>(score));
  DATrieDictRangeTableComparator comparator(this, &ComparePhraseEntries);
  return ranges_->SortRange(range, &comparator);
}

bool DATrieBasedDictionary::Add(const std::string& key,
                                const std::string& value) {
  return Add(key, value, 0);
}

bool DATrieBasedDictionary::Add(const std::string& key,
                                const std::string& value, int score) {
  // Rejecting bad lengths and bytes here is what lets BuildPayload and the trie insertion below
  // work without checks of their own.
  if (!IsValidPhrase(key, value)) return false;
  RangeTable::Range range = {0, 0};
  const bool exists = GetKeyRange(key, &range);
  int phrase_id = -1;
  if (exists &&
      FindPhraseByKeyValueOnRange(range, key, value, nullptr, &phrase_id)) {
    // A key and value pair is stored once: adding it again only sets the new score, even when the
    // range is already full.
    return UpdateAt(range, phrase_id, score);
  }
  // The trie value holds 12 bits of length and a start below 2^20: refuse
  // an add that would leave either, that is one that makes a key's 4,096th
  // entry or places its range at slot 2^20 or beyond.
  if (!exists) range = RangeTable::Range{0, 0};
  if (range.length >= kMaxEntriesPerKey) return false;
  // Growing a range may move it to other slots, so the limit is tested against the place it would
  // have after the insertion, before anything is changed.
  const int64_t start = ranges_->StartAfterInsert(range);
  if (start < 0 || start >= kMaxRangeStart) return false;
  // The insertion position: after every entry that does not sort after the
  // new one.
  const std::string payload = BuildPayload(key, value, score);
  const signed char* new_payload =
      reinterpret_cast<const signed char*>(payload.data());
  int position = 0;
  if (exists) {
    int low = 0;
    int high = range.length;
    // Finds the first entry that sorts after the new one. With scores 9, 5, 5 and a new score 7,
    // slot 1 holds 5, so high becomes 1; slot 0 holds 9, so low becomes 1, and the new entry goes
    // to position 1.
    while (low < high) {
      const int middle = low + (high - low) / 2;
      const signed char* data = nullptr;
      unsigned size = 0;
      if (!GetPhraseByRangeTablePosition(range.start + middle, &data,
                                         &size)) {
        return false;
      }
      if (ComparePhraseEntries(new_payload, payload.size(), data, size) < 0) {
        high = middle;
      } else {
        low = middle + 1;
      }
    }
    position = low;
  }
  // Every section the add changes is made writable before any of them
  // changes, so no copy can fail half-way. What can still fail is growth:
  // each step then leaves its own section as it was, and the steps before
  // it are taken back.
  if (!phrases_->MakeWritable() || !ranges_->MakeWritable() ||
      !trie_->MakeWritable()) {
    return false;
  }
  // Taken before the phrase is added, so that RollBackTo can drop exactly that phrase when a later
  // step fails.
  const PhraseTable::TableHeader saved = phrases_->GetTableHeader();
  int id = -1;
  if (!phrases_->AddPhrase(payload.data(), payload.size(), &id)) return false;
  // Both forms write the resulting start and length back into range. The trie value set next must
  // be packed from this updated range, because the old start may no longer hold.
  const bool inserted = exists ? ranges_->Insert(id, position, &range)
                               : ranges_->Insert(id, &range);
  if (!inserted) {
    phrases_->RollBackTo(saved);
    return false;
  }
  // An existing key's value changes in place (no growth, so no failure); a
  // new key may need the trie to grow.
  if (!trie_->AddKeyValue(key, PackRange(range))) {
    // Only a new key gets its range removed again; that frees the single slot just taken. The
    // range goes before the phrase, so no slot is left pointing at a phrase that was rolled back.
    if (!exists) ranges_->Remove(range);
    phrases_->RollBackTo(saved);
    return false;
  }
  return true;
}

// Unlike Add, this never creates an entry: an unknown key or an unknown value under a known key
// gives false.
bool DATrieBasedDictionary::Update(const std::string& key,
                                   const std::string& value, int score) {
  RangeTable::Range range;
  int phrase_id = -1;
  if (!GetKeyRange(key, &range) ||
      !FindPhraseByKeyValueOnRange(range, key, value, nullptr, &phrase_id)) {
    return false;
  }
  return UpdateAt(range, phrase_id, score);
}

// Drops the key with all its entries. Only the range slots and the trie key go; the phrase records
// stay in the phrase table until Compact builds a new one without them.
bool DATrieBasedDictionary::Remove(const std::string& key) {
  RangeTable::Range range;
  if (!trie_->IsValidKey(key) || !GetKeyRange(key, &range)) return false;
  // Both sections are made writable before either changes. The range is
  // freed first: that step checks the range, and removing a stored key
  // from a writable trie cannot fail.
  if (!ranges_->MakeWritable() || !trie_->MakeWritable()) return false;
  if (!ranges_->Remove(range)) return false;
  return trie_->RemoveKey(key);
}

bool DATrieBasedDictionary::Remove(const std::string& key,
                                   const std::string& value) {
  RangeTable::Range range;
  int position = -1;
  if (!trie_->IsValidKey(key) || !GetKeyRange(key, &range) ||
      !FindPhraseByKeyValueOnRange(range, key, value, &position, nullptr)) {
    return false;
  }
  // Both sections are made writable before either changes; a stored key's
  // value then changes, or the key goes, without fail.
  if (!ranges_->MakeWritable() || !trie_->MakeWritable()) return false;
  if (!ranges_->Remove(static_cast<unsigned>(position), &range)) return false;
  // A key must not outlive its last entry, since Validate wants exactly one non-empty group of
  // slots for each leaf. Otherwise the shortened range is stored again: if the start stays 5 and
  // the length falls from 3 to 2, the value goes from 20483 to 20482.
  if (range.length == 0) return trie_->RemoveKey(key);
  return trie_->AddKeyValue(key, PackRange(range));
}

// Counts the records in the phrase table, not the entries reachable by key, so entries taken out
// with Remove still count until the next Compact.
int DATrieBasedDictionary::GetCount() const {
  return static_cast<int>(phrases_->GetNumberOfPhrases());
}

bool DATrieBasedDictionary::PrintDebugStringByKey(
    const std::string& key) const {
  std::vector<LookupResult> entries;
  return LookupFast(key, &entries);
}

// ---------------------------------------------------------------------------
// Look-ups.

bool DATrieBasedDictionary::ReadEntry(int slot, LookupResult* result) const {
  const signed char* data = nullptr;
  unsigned size = 0;
  Payload payload;
  if (!GetPhraseByRangeTablePosition(slot, &data, &size) ||
      !ParsePayload(data, size, &payload)) {
    return false;
  }
  result->key.assign(reinterpret_cast<const char*>(payload.key),
                     payload.key_length);
  result->value.assign(reinterpret_cast<const char*>(payload.value),
                       payload.value_length);
  result->score = payload.score;
  return true;
}

bool DATrieBasedDictionary::LookupFast(const std::string& key,
                                       std::vector<LookupResult>* out) const {
  if (out == nullptr) return false;
  out->clear();
  RangeTable::Range range;
  if (!GetKeyRange(key, &range)) return false;
  for (int i = 0; i < range.length; ++i) {
    LookupResult result;
    // This look-up does not walk the leaves, so there is no leaf to resume from.
    // FetchWithPrevState returns nothing for a negative leaf, so such a result cannot be used to
    // continue a walk.
    result.leaf = -1;
    result.position = i;
    // Comparing the key guards against a trie value that points at another key's slots. Entries
    // read before the failure remain in the output.
    if (!ReadEntry(range.start + i, &result) || result.key != key) {
      return false;
    }
    out->push_back(std::move(result));
  }
  return true;
}

// Gathers up to count entries across neighbouring keys. Leaf 0 starts at the first or last match;
// a positive leaf resumes there, with position as the first entry to take. The output is in
// forward order in both directions. Going backward with count 4 over keys A (3 entries) and B (2)
// collects B1, B0, A2, A1 and returns A1, A2, B0, B1.
void DATrieBasedDictionary::FetchWithPrevState(
    bool prefix, const std::string& query, int leaf, int position, int count,
    bool backward, std::vector<LookupResult>* out) const {
  out->clear();
  if (count <= 0) return;
  int value = 0;
  if (leaf == 0) {
    if (prefix) {
      leaf = backward ? trie_->PrefixFindLastValue(query, &value)
                      : trie_->PrefixFindFirstValue(query, &value);
    } else {
      leaf = backward ? trie_->FindLastValue(query, &value)
                      : trie_->FindFirstValue(query, &value);
    }
    if (leaf <= 0) return;
    // The low 12 bits of the value are the number of entries, so this is the key's last position,
    // where a backward walk begins.
    position = backward ? (value & 0xFFF) - 1 : 0;
  } else if (leaf < 0 || !trie_->GetValueFromLeaf(leaf, &value)) {
    return;
  }
  // Each step moves strictly on in key order to another leaf, so no walk
  // takes more steps than the trie has cells; the bound costs nothing to
  // take and keeps a damaged trie from looping.
  int64_t keys_left = static_cast<int64_t>(trie_->GetNumberOfCells()) + 1;
  while (keys_left-- > 0) {
    const RangeTable::Range range = UnpackRange(value);
    if (!backward) {
      // A position at or past the range length makes this loop do nothing, and the walk moves on
      // to the next key. The Next() of the iterators depends on this when it resumes after a key's
      // last entry.
      for (int p = std::max(position, 0);
           p < range.length && static_cast<int>(out->size()) < count; ++p) {
        LookupResult result;
        result.leaf = leaf;
        result.position = p;
        if (!ReadEntry(range.start + p, &result)) return;
        out->push_back(std::move(result));
      }
    } else {
      // Clamped to the last entry, so a position beyond the range still reads valid slots; -1
      // skips this key altogether.
      for (int p = std::min(position, range.length - 1);
           p >= 0 && static_cast<int>(out->size()) < count; --p) {
        LookupResult result;
        result.leaf = leaf;
        result.position = p;
        if (!ReadEntry(range.start + p, &result)) {
          // Entries were collected last to first, so even an early end has to turn them round to
          // keep the promised forward order.
          std::reverse(out->begin(), out->end());
          return;
        }
        out->push_back(std::move(result));
      }
    }
    if (static_cast<int>(out->size()) >= count) break;
    int next_value = 0;
    int next_leaf;
    if (prefix) {
      next_leaf = backward ? trie_->PrefixFindPrevValue(query, leaf, &next_value)
                           : trie_->PrefixFindNextValue(query, leaf, &next_value);
    } else {
      next_leaf = backward ? trie_->FindPrevValue(query, leaf, &next_value)
                           : trie_->FindNextValue(query, leaf, &next_value);
    }
    if (next_leaf <= 0) break;
    leaf = next_leaf;
    value = next_value;
    position = backward ? (value & 0xFFF) - 1 : 0;
  }
  if (backward) std::reverse(out->begin(), out->end());
}

void DATrieBasedDictionary::LookupWithPrevState(
    const std::string& pattern, int leaf, int position, int count,
    bool backward, std::vector<LookupResult>* out) const {
  if (out == nullptr) return;
  FetchWithPrevState(false, pattern, leaf, position, count, backward, out);
}

void DATrieBasedDictionary::PrefixLookupWithPrevState(
    const std::string& prefix, int leaf, int position, int count,
    bool backward, std::vector<LookupResult>* out) const {
  if (out == nullptr) return;
  FetchWithPrevState(true, prefix, leaf, position, count, backward, out);
}

// Returns a new iterator in every case, never null, and the caller owns it. An invalid query, an
// empty query for anything but a prefix look-up, and a prefix query with a wildcard yield an
// iterator with no entries. In the other cases the window is filled here, so the iterator already
// stands on its first result.
DictionaryInterface::Iterator* DATrieBasedDictionary::Lookup(
    const std::string& query, LookupType type) {
  const bool valid = trie_->IsValidQuery(query);
  const bool has_wildcard =
      valid && !trie_->IsValidKey(query);  // a byte that is the wildcard
  if (!valid || (query.empty() && type != kPrefixLookup)) {
    return new IteratorBase(query, this);
  }
  if (type == kFullMatchLookup && !has_wildcard) {
    FullmatchIterator* iterator = new FullmatchIterator(query, this);
    LookupFast(query, iterator->mutable_window());
    return iterator;
  }
  if (type == kFullMatchLookup) {
    WildcardIterator* iterator = new WildcardIterator(query, this);
    LookupWithPrevState(query, 0, 0, kWindowSize, false,
                        iterator->mutable_window());
    return iterator;
  }
  if (type == kPrefixLookup && !has_wildcard) {
    PrefixIterator* iterator = new PrefixIterator(query, this);
    PrefixLookupWithPrevState(query, 0, 0, kWindowSize, false,
                              iterator->mutable_window());
    return iterator;
  }
  return new IteratorBase(query, this);
}

// ---------------------------------------------------------------------------
// Consistency, compaction, images.

bool DATrieBasedDictionary::Validate(const PhraseTable& phrases,
                                     const RangeTable& ranges,
                                     const DATrie& trie) {
  if (!phrases.IsValid() || !ranges.IsValid() || !trie.IsValid()) {
    return false;
  }
  // An empty phrase table is valid only with no keys and no used range
  // slot: a key whose entries cannot be read could never be compacted, so
  // the dictionary could never be written again.
  if (phrases.GetNumberOfPhrases() == 0) {
    // With no phrases there is nothing to group, so only emptiness is checked: no leaves in the
    // trie and no used slot in the range table.
    return trie.GetNumberOfLeaves() == 0 && ranges.NextValuePosition(1) < 0;
  }
  // Consecutive slots with the same key form a group, and the trie must map that key to exactly
  // that group. If slots 4, 5 and 6 hold "ab", "ab" and "b", the groups are (4, 2) and (6, 1), and
  // the trie must give 16386 for "ab" and 24577 for "b".
  std::set<std::string> seen;
  int groups = 0;
  std::string group_key;
  int group_start = -1;
  int group_length = 0;
  // Closes the current group: its key must map to exactly its range.
  auto close_group = [&]() -> bool {
    if (group_start < 0) return true;
    ++groups;
    // A key seen before means that its entries lie in two separate runs, which one packed range
    // cannot describe.
    if (!seen.insert(group_key).second) return false;
    int value = 0;
    // The limits are tested before packing, because a length or start that is too large would
    // overlap or lose bits and could match a wrong value.
    if (group_length > kMaxEntriesPerKey || group_start >= kMaxRangeStart ||
        !trie.GetValue(group_key, &value)) {
      return false;
    }
    return value == PackRange(RangeTable::Range{group_start, group_length});
  };
  for (int slot = ranges.NextValuePosition(1); slot >= 0;
       slot = ranges.NextValuePosition(static_cast<unsigned>(slot))) {
    int id = -1;
    if (!ranges.GetElementAt(slot, &id)) {
      LOG(ERROR) << "Get element from ranges at " << slot << " failed.";
      return false;
    }
    const signed char* data = nullptr;
    unsigned size = 0;
    Payload payload;
    if (phrases.GetPhrase(static_cast<unsigned>(id), &data, &size) < 0 ||
        !ParsePayload(data, size, &payload)) {
      LOG(ERROR) << "Get phrases at " << id << " failed.";
      return false;
    }
    // Compaction copies every entry with an add: one it could not copy
    // would keep the dictionary from ever being written again. An entry
    // holds a value of at least one byte.
    if (kPayloadHeaderSize + payload.key_length + payload.value_length >
            kMaxAddablePayload ||
        payload.value_length == 0) {
      return false;
    }
    const std::string key(reinterpret_cast<const char*>(payload.key),
                          payload.key_length);
    // The same key after a gap in the slots does not extend the group. It closes the group and
    // opens a second one, which close_group then refuses as a repeated key.
    if (group_start >= 0 && key == group_key &&
        slot == group_start + group_length) {
      ++group_length;
      continue;
    }
    if (!close_group()) return false;
    group_key = key;
    group_start = slot;
    group_length = 1;
  }
  // The loop closes a group only when the next one begins, so the last group is still open here.
  if (!close_group()) return false;
  // Each group has a distinct key that was found in the trie, so equal counts mean that no leaf is
  // left without entries.
  if (groups != trie.GetNumberOfLeaves()) return false;
  return phrases.GetPhrase(0, nullptr, nullptr) >= 0;
}

bool DATrieBasedDictionary::Validate() const {
  return Validate(*phrases_, *ranges_, *trie_);
}

// Folds the three section checksums into one, in the order phrases, ranges, trie and as
// little-endian bytes. The order and the byte form are part of the stored format: Load recomputes
// this value and compares it with the header.
uint64_t DATrieBasedDictionary::GetChecksum(const PhraseTable& phrases,
                                            const RangeTable& ranges,
                                            const DATrie& trie) {
  unsigned char sums[24];
  StoreLittleEndian64(sums, phrases.GetChecksum());
  StoreLittleEndian64(sums + 8, ranges.GetChecksum());
  StoreLittleEndian64(sums + 16, trie.GetChecksum());
  return SectionChecksum(sums, sizeof(sums), nullptr, 0);
}

// Copies the entries still reachable by key into new phrase and range tables, in key order, which
// leaves removed records behind. Phrase ids and slot numbers change, so none obtained earlier may
// be used afterwards. On failure the old tables stay in place.
bool DATrieBasedDictionary::Compact() {
  std::unique_ptr<PhraseTable> phrases(new PhraseTable);
  std::unique_ptr<RangeTable> ranges(new RangeTable);
  if (!phrases->Initialize() || !ranges->Initialize()) return false;
  // (key, old value, new value) of every key, in byte order.
  struct KeyValues {
    std::string key;
    int old_value;
    int new_value;
  };
  std::vector<KeyValues> keys;
  int value = 0;
  // The empty prefix matches each key, so this walk covers the whole trie.
  int leaf = trie_->PrefixFindFirstValue("", &value);
  int64_t keys_left = static_cast<int64_t>(trie_->GetNumberOfLeaves()) + 1;
  while (leaf > 0 && keys_left-- > 0) {
    const RangeTable::Range old_range = UnpackRange(value);
    RangeTable::Range range = {0, 0};
    std::string key;
    for (int p = 0; p < old_range.length; ++p) {
      const signed char* data = nullptr;
      unsigned size = 0;
      Payload payload;
      if (!GetPhraseByRangeTablePosition(old_range.start + p, &data, &size) ||
          !ParsePayload(data, size, &payload)) {
        return false;
      }
      int id = -1;
      // Copies exactly the bytes that the header accounts for, not the full record size.
      if (!phrases->AddPhrase(data, 8 + payload.key_length +
                                        payload.value_length,
                              &id)) {
        return false;
      }
      // The first entry opens a new range and the rest are appended at its end, which keeps the
      // old order without a sort. The range is packed only after the loop, when its start and
      // length are final.
      const bool ok = p == 0 ? ranges->Insert(id, &range)
                             : ranges->Insert(id, range.length, &range);
      if (!ok) return false;
      if (p == 0) {
        key.assign(reinterpret_cast<const char*>(payload.key),
                   payload.key_length);
      }
    }
    if (old_range.length > 0) {
      keys.push_back(KeyValues{key, value, PackRange(range)});
    }
    leaf = trie_->PrefixFindNextValue("", leaf, &value);
  }
  // A leaf still waiting after one more step than there are leaves means that the walk did not end
  // as it should. Nothing has been changed up to this point.
  if (leaf > 0) return false;
  // The trie keeps its shape; only the values change. They are set in
  // place and put back when the result does not validate.
  size_t changed = 0;
  bool ok = true;
  for (; changed < keys.size(); ++changed) {
    if (!trie_->AddKeyValue(keys[changed].key, keys[changed].new_value)) {
      ok = false;
      break;
    }
  }
  if (ok) ok = Validate(*phrases, *ranges, *trie_);
  if (!ok) {
    // Exactly the first `changed` keys carry new values; the one that failed was not counted. The
    // old values match the old tables, which are still in use.
    for (size_t i = 0; i < changed; ++i) {
      trie_->AddKeyValue(keys[i].key, keys[i].old_value);
    }
    return false;
  }
  phrases_ = std::move(phrases);
  ranges_ = std::move(ranges);
  return true;
}

// Reads the header and then the three sections, each starting where the one before it ended.
// Returns the number of bytes used, so further data may follow the image, or 0 on failure. The
// sections are built in locals and moved in at the very end, so a failed load leaves the current
// content alone.
uint32_t DATrieBasedDictionary::Load(const MemoryChunk& chunk) {
  const char* data = chunk.GetConstBasePointer();
  const uint32_t size = chunk.GetSize();
  if (data == nullptr || size < kImageHeaderSize ||
      memcmp(data, kDictionaryMagic, kSectionMagicSize) != 0) {
    return 0;
  }
  std::unique_ptr<PhraseTable> phrases(new PhraseTable);
  std::unique_ptr<RangeTable> ranges(new RangeTable);
  std::unique_ptr<DATrie> trie(new DATrie);
  uint32_t offset = kImageHeaderSize;
  const uint32_t p = phrases->Load(chunk.GetSubChunk(offset, size - offset));
  if (p == 0) return 0;
  offset += p;  // each load stays inside its view: no wrap
  if (offset >= size) return 0;
  const uint32_t r = ranges->Load(chunk.GetSubChunk(offset, size - offset));
  if (r == 0) return 0;
  offset += r;
  if (offset >= size) return 0;
  const uint32_t t = trie->Load(chunk.GetSubChunk(offset, size - offset));
  if (t == 0) return 0;
  offset += t;
  if (GetChecksum(*phrases, *ranges, *trie) !=
      LoadLittleEndian64(data + kSectionChecksumOffset)) {
    return 0;
  }
  // The checksum covers the sections' own sums but not how they refer to each other; Validate
  // checks that slots, phrases and trie values agree before they go into use.
  if (!Validate(*phrases, *ranges, *trie)) return 0;
  phrases_ = std::move(phrases);
  ranges_ = std::move(ranges);
  trie_ = std::move(trie);
  return offset;
}

// The size of the sections as they stand now. Append compacts first, so it may write fewer bytes.
// The sum is formed in 64 bits, and a total that does not fit 32 bits is reported as 0.
uint32_t DATrieBasedDictionary::GetSerializeSizeInBytes() const {
  const uint64_t total = static_cast<uint64_t>(kImageHeaderSize) +
                         phrases_->GetSerializeSizeInBytes() +
                         ranges_->GetSerializedSizeInBytes() +
                         trie_->GetSerializeSizeInBytes();
  return total > UINT32_MAX ? 0 : static_cast<uint32_t>(total);
}

uint32_t DATrieBasedDictionary::GetMemoryConsumptionInBytes() const {
  const uint64_t total = static_cast<uint64_t>(
                             phrases_->GetMemoryConsumptionInBytes()) +
                         ranges_->GetMemoryConsumptionInBytes() +
                         trie_->GetMemoryConsumptionInBytes();
  // An oversized total is held at the maximum here rather than turned into 0, since 0 would read
  // as no memory in use.
  return total > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(total);
}

// Writes the sections as they are, without compaction, so the dictionary stays unchanged. The
// order of magic, checksum, phrases, ranges and trie must match Load. The chain stops at the first
// failure, and what was appended before that remains with the persister.
bool DATrieBasedDictionary::Persist(
    StoragePersisterInterface* persister) const {
  if (persister == nullptr) return false;
  char checksum[8];
  StoreLittleEndian64(checksum, GetChecksum(*phrases_, *ranges_, *trie_));
  return persister->Append(kDictionaryMagic, kSectionMagicSize) &&
         persister->Append(checksum, sizeof(checksum)) &&
         phrases_->Persist(persister) && ranges_->Persist(persister) &&
         trie_->Persist(persister);
}

// Compacts this dictionary, then adds its image behind the chunk's present content. Returns the
// image size, or 0 on failure, after which the chunk is cut back to its old size. The compaction
// stays in effect even when the writing fails.
uint32_t DATrieBasedDictionary::Append(MemoryChunk* chunk) {
  if (chunk == nullptr || !Compact()) return 0;
  const uint32_t old_size = chunk->GetSize();
  // Tested before the addition, which would otherwise wrap: an old size of UINT32_MAX - 15 plus 16
  // gives 0.
  if (old_size > UINT32_MAX - kImageHeaderSize ||
      !chunk->Resize(old_size + kImageHeaderSize)) {
    return 0;
  }
  char* out = chunk->GetBasePointer();
  if (out == nullptr) {
    chunk->Resize(old_size);
    return 0;
  }
  memcpy(out + old_size, kDictionaryMagic, kSectionMagicSize);
  // The header is completed before the sections are appended, because growing the chunk may move
  // its memory, and `out` must not be used after that.
  StoreLittleEndian64(out + old_size + kSectionChecksumOffset,
                      GetChecksum(*phrases_, *ranges_, *trie_));
  const uint32_t p = phrases_->Append(chunk);
  // A zero from one section skips those after it and ends up in t, so the single test below covers
  // all three.
  const uint32_t r = p == 0 ? 0 : ranges_->Append(chunk);
  const uint32_t t = r == 0 ? 0 : trie_->Append(chunk);
  if (t == 0) {
    chunk->Resize(old_size);
    return 0;
  }
  return kImageHeaderSize + p + r + t;
}

uint32_t DATrieBasedDictionary::Write(MemoryChunk* chunk) {
  if (chunk == nullptr) return 0;
  // The image is built in a separate chunk that replaces the caller's only on success, so a failed
  // write leaves the caller's content as it was.
  MemoryChunk fresh;
  const uint32_t written = Append(&fresh);
  if (written != 0) *chunk = fresh;
  return written;
}

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
