// UserDictionary: entry conversion, changes, the file's reading and writing.

#include "i18n/input/engine/t13n/internal/models/user_dictionary.h"

#include <stdint.h>
#include <time.h>

#include <memory>
#include <string>
#include <vector>

#include "i18n/input/engine/lib/internal/buffer_utils.h"
#include "i18n/input/engine/lib/internal/memory_chunk.h"
#include "i18n/input/engine/lib/internal/mmap.h"
#include "i18n/input/engine/lib/internal/section_format.h"
#include "i18n/input/engine/lib/internal/storage_persister.h"
#include "i18n/input/engine/t13n/internal/storage/da_trie_based_dictionary.h"

namespace i18n_input {
namespace engine {
namespace t13n {

namespace {

// Collects everything appended into one string, up to 4 GiB - 1 bytes.
class StringPersister : public StoragePersisterInterface {
 public:
  explicit StringPersister(std::string* out) : out_(out) {}
  bool Append(const void* data, unsigned length) override {
    if (length == 0) return true;
    // The total is capped so that it always fits in 32 bits, which is what lets Persist cast
    // file.size() to unsigned without loss. As the string grows only through this check, the
    // subtraction cannot go below zero.
    if (data == nullptr || length > UINT32_MAX - out_->size()) return false;
    out_->append(static_cast<const char*>(data), length);
    return true;
  }
  bool Flush() override { return true; }
  bool Close() override { return true; }

 private:
  std::string* out_;  // borrowed
};

// Unpacks a stored score into the count and the flag. A score of 5 gives count 5, not modified;
// 0x80000005 gives count 5, modified; -1 gives count 2147483647, modified.
void ToEntry(const std::string& source, const std::string& target, int score,
             UserDictionaryEntryProto* entry) {
  entry->set_source(source);
  entry->set_target(target);
  // The mask clears bit 31, so the count fits a signed 32-bit field and is never negative.
  entry->set_count(static_cast<int32_t>(
      UserDictionary::CountOfScore(static_cast<int32_t>(score))));
  entry->set_is_modified(score < 0);
}

}  // namespace

// The doubled backslash is a single byte. The wildcard '*' is deliberately kept apart from these
// bytes and passed to the factory as its own argument.
const char UserDictionary::kSourceAlphabet[] =
    "abcdefghijklmnopqrstuvwxyz0123456789[]'\\`.,;/|-=";

UserDictionary::UserDictionary() : dictionary_(nullptr), timestamp_(0) {}

UserDictionary::~UserDictionary() { delete dictionary_; }

// Count 3 becomes 0x80000003. The parameter is 64 bits wide so that a sum past 32 bits is still
// recognised as too large. The cap loses nothing at the edge: 0x7fffffff with bit 31 set is also
// -1, so the largest count and everything above it share one score. Every score made here is
// negative and therefore reads back as modified.
int32_t UserDictionary::ScoreOfCount(uint64_t count) {
  if (count > kWordCountMask) return -1;
  return static_cast<int32_t>(static_cast<uint32_t>(count) | 0x80000000u);
}

uint32_t UserDictionary::CountOfScore(int32_t score) {
  return static_cast<uint32_t>(score) & kWordCountMask;
}

void UserDictionary::UpdateTimestamp() {
  timestamp_ = static_cast<unsigned long long>(time(nullptr));  // NOLINT
}

DictionaryInterface* UserDictionary::CreateEmptyDictionary() {
  return DictionaryFactory::CreateDATrieBasedDictionary(kSourceAlphabet,
                                                        kWildcard);
}

// The argument must not be the dictionary already held, since that one is deleted here.
void UserDictionary::ResetDictionary(DictionaryInterface* dictionary) {
  DictionaryInterface* old = dictionary_;
  dictionary_ = dictionary;
  delete old;
}

bool UserDictionary::Initialize() {
  // The new dictionary is made before the old one is dropped, so a failure leaves the current
  // entries and timestamp as they were.
  DictionaryInterface* dictionary = CreateEmptyDictionary();
  if (dictionary == nullptr) return false;
  ResetDictionary(dictionary);
  UpdateTimestamp();
  return true;
}

// Swaps in a fresh dictionary instead of removing entries one by one, so it also works before the
// first Initialize and keeps the old entries if the swap fails.
bool UserDictionary::Clear() { return Initialize(); }

int UserDictionary::NumEntries() const {
  return dictionary_ == nullptr ? 0 : dictionary_->GetCount();
}

// Results are appended to whatever the vector already holds, and the return value tells whether
// the vector ends up non-empty. A caller asking about this look-up alone must pass an empty
// vector.
bool UserDictionary::LookupDictionaryByKey(
    const std::string& source, DictionaryInterface::LookupType type,
    std::vector<UserDictionaryEntryProto>* entries) const {
  if (dictionary_ == nullptr || entries == nullptr) return false;
  std::unique_ptr<DictionaryInterface::Iterator> it(
      dictionary_->Lookup(source, type));
  // A null iterator counts as no results, not as an error.
  if (it != nullptr) {
    for (; !it->Done(); it->Next()) {
      UserDictionaryEntryProto entry;
      ToEntry(it->GetKey(), it->GetValue(), it->GetScore(), &entry);
      entries->push_back(entry);
    }
  }
  return !entries->empty();
}

bool UserDictionary::LookupDictionaryByKeyValue(
    const std::string& source, const std::string& target,
    UserDictionaryEntryProto* entry) const {
  if (dictionary_ == nullptr) return false;
  std::unique_ptr<DictionaryInterface::Iterator> it(
      dictionary_->Lookup(source, DictionaryInterface::kFullMatchLookup));
  if (it == nullptr) return false;
  for (; !it->Done(); it->Next()) {
    // The first entry with this target wins. When the source holds a wildcard, the entry reports
    // the key that was found, not the pattern.
    if (it->GetValue() != target) continue;
    if (entry != nullptr) {
      ToEntry(it->GetKey(), it->GetValue(), it->GetScore(), entry);
    }
    return true;
  }
  return false;
}

bool UserDictionary::FindStoredPair(const std::string& source,
                                    const std::string& target,
                                    UserDictionaryEntryProto* entry) const {
  if (dictionary_ == nullptr) return false;
  std::unique_ptr<DictionaryInterface::Iterator> it(
      dictionary_->Lookup(source, DictionaryInterface::kFullMatchLookup));
  if (it == nullptr) return false;
  for (; !it->Done(); it->Next()) {
    // Comparing the key as well is what rules out wildcard hits: if a look-up of "a*" yields the
    // key "ab", that entry is passed over.
    if (it->GetValue() != target || it->GetKey() != source) continue;
    if (entry != nullptr) {
      ToEntry(it->GetKey(), it->GetValue(), it->GetScore(), entry);
    }
    return true;
  }
  return false;
}

bool UserDictionary::Search(
    const std::string& source,
    std::vector<UserDictionaryEntryProto>* entries) const {
  return LookupDictionaryByKey(source, DictionaryInterface::kFullMatchLookup,
                               entries);
}

bool UserDictionary::Search(const std::string& source,
                            const std::string& target,
                            UserDictionaryEntryProto* entry) const {
  return LookupDictionaryByKeyValue(source, target, entry);
}

bool UserDictionary::PrefixSearch(
    const std::string& prefix,
    std::vector<UserDictionaryEntryProto>* entries) const {
  if (dictionary_ == nullptr || entries == nullptr) return false;
  // Adds nothing, but answers by the same rule as LookupDictionaryByKey: true if the vector
  // already held entries.
  if (prefix.find(kWildcard) != std::string::npos) return !entries->empty();
  return LookupDictionaryByKey(prefix, DictionaryInterface::kPrefixLookup,
                               entries);
}

bool UserDictionary::Dump(
    std::vector<UserDictionaryEntryProto>* entries) const {
  // The empty prefix matches every key.
  return LookupDictionaryByKey("", DictionaryInterface::kPrefixLookup,
                               entries);
}

bool UserDictionary::Traverse(
    Callback1<const UserDictionaryEntryProto&>* callback) const {
  if (dictionary_ == nullptr || callback == nullptr) return false;
  // A one-shot callback deletes itself on its first run: running it again
  // would touch freed memory.
  if (!callback->IsRepeatable()) return false;
  std::unique_ptr<DictionaryInterface::Iterator> it(
      dictionary_->Lookup("", DictionaryInterface::kPrefixLookup));
  if (it == nullptr) return false;
  for (; !it->Done(); it->Next()) {
    // The entry lives for one round only, so the callback must copy whatever it wants to keep.
    UserDictionaryEntryProto entry;
    ToEntry(it->GetKey(), it->GetValue(), it->GetScore(), &entry);
    callback->Run(entry);
  }
  return true;
}

bool UserDictionary::Insert(const std::string& source,
                            const std::string& target, unsigned count) {
  // Zero means removal in Update, so it is refused here; none of the changing methods stores a
  // zero count.
  if (dictionary_ == nullptr || count == 0) return false;
  // The test is on the whole pair, so a source already present with another target does not block
  // the insert.
  if (FindStoredPair(source, target, nullptr)) return false;
  const bool added = dictionary_->Add(source, target, ScoreOfCount(count));
  if (added) UpdateTimestamp();
  return added;
}

bool UserDictionary::Update(const std::string& source,
                            const std::string& target, unsigned count) {
  if (dictionary_ == nullptr) return false;
  if (count == 0) return Remove(source, target);
  UserDictionaryEntryProto entry;
  if (!FindStoredPair(source, target, &entry)) return false;
  // An equal count returns before any write, so the timestamp stays and an entry whose bit 31 is
  // clear is not turned into a modified one. A count of 2^31 or more never equals the capped
  // stored value, so it is written again each time.
  if (static_cast<uint32_t>(entry.count()) == count) return true;
  if (!dictionary_->Update(source, target, ScoreOfCount(count))) return false;
  UpdateTimestamp();
  return true;
}

bool UserDictionary::Increase(const std::string& source,
                              const std::string& target, unsigned delta) {
  if (dictionary_ == nullptr) return false;
  // Succeeds without looking for the pair, so true here does not prove that the pair exists.
  if (delta == 0) return true;
  UserDictionaryEntryProto entry;
  if (!FindStoredPair(source, target, &entry)) return false;
  // The sum is taken in 64 bits: a count never wraps round to a small one.
  const uint64_t sum = uint64_t{static_cast<uint32_t>(entry.count())} + delta;
  // With 2147483647 stored and a delta of 1, the sum 2147483648 exceeds the mask, is stored as -1
  // and reads back as 2147483647.
  if (!dictionary_->Update(source, target, ScoreOfCount(sum))) return false;
  UpdateTimestamp();
  return true;
}

bool UserDictionary::Increment(const std::string& source,
                               const std::string& target, unsigned delta) {
  if (dictionary_ == nullptr) return false;
  if (delta == 0) return true;
  UserDictionaryEntryProto entry;
  bool done;
  if (FindStoredPair(source, target, &entry)) {
    const uint64_t sum =
        uint64_t{static_cast<uint32_t>(entry.count())} + delta;
    done = dictionary_->Update(source, target, ScoreOfCount(sum));
  } else {
    // A delta of 2^31 or more is capped by ScoreOfCount just as a sum is.
    done = dictionary_->Add(source, target, ScoreOfCount(delta));
  }
  if (done) UpdateTimestamp();
  return done;
}

bool UserDictionary::Remove(const std::string& source) {
  if (dictionary_ == nullptr) return false;
  if (!dictionary_->Remove(source)) return false;
  UpdateTimestamp();
  return true;
}

bool UserDictionary::Remove(const std::string& source,
                            const std::string& target) {
  if (dictionary_ == nullptr) return false;
  if (!dictionary_->Remove(source, target)) return false;
  UpdateTimestamp();
  return true;
}

unsigned long long UserDictionary::GetTimestamp() const {  // NOLINT
  return timestamp_;
}

void UserDictionary::SetTimestamp(unsigned long long timestamp) {  // NOLINT
  // The value holds until the next successful change overwrites it with the current time. A 0 that
  // is persisted comes back from LoadFromMMap as the time of loading.
  timestamp_ = timestamp;
}

bool UserDictionary::Persist(StoragePersisterInterface* persister) const {
  if (dictionary_ == nullptr || persister == nullptr) return false;
  std::string file;
  file.reserve(kHeaderSize + dictionary_->GetSerializeSizeInBytes());
  StringPersister buffer(&file);
  unsigned char header[kHeaderSize];
  StoreLittleEndian32(header, kVersion);
  StoreLittleEndian64(header + kTimestampOffset, timestamp_);
  StoreLittleEndian32(header + kTypeOffset, kTypeDictionary);
  // The three fields add up to 4 + 8 + 4 = 16 bytes, which is kHeaderSize, so the image begins
  // exactly where the loader looks for it. Their order must follow the offsets.
  if (!buffer.Append(header, 4) ||
      !buffer.Append(header + kTimestampOffset, 8) ||
      !buffer.Append(header + kTypeOffset, 4) ||
      !dictionary_->Persist(&buffer)) {
    return false;
  }
  // Neither Flush nor Close is called on the sink; finishing it is left to the caller.
  return persister->Append(file.data(), static_cast<unsigned>(file.size()));
}

bool UserDictionary::InternalLoadFromMMap(
    MMap* mmap, unsigned long long* timestamp,  // NOLINT
    DictionaryInterface** dictionary) {
  // Built before the argument checks so that the mapping is taken over on the early returns too.
  const MemoryChunk chunk(mmap);
  if (timestamp != nullptr) *timestamp = 0;
  if (timestamp == nullptr || dictionary == nullptr) return false;
  const char* base = chunk.GetConstBasePointer();
  const uint32_t size = chunk.GetSize();
  unsigned char stamp[8];
  unsigned char type_bytes[4];
  uint32_t offset = kTimestampOffset;
  if (!buffer_utils::ReadFromPtr(base, size, 8, &offset, stamp)) return false;
  // The offset is set explicitly for each field. A region of 15 bytes passes the timestamp read,
  // which ends at 12, but fails this one, which needs 16.
  offset = kTypeOffset;
  if (!buffer_utils::ReadFromPtr(base, size, 4, &offset, type_bytes)) {
    return false;
  }
  const uint32_t type = LoadLittleEndian32(type_bytes);
  // Bytes after the header are not looked at for this type.
  if (type == kTypeEmpty) {
    DictionaryInterface* made = CreateEmptyDictionary();
    if (made == nullptr) return false;
    *timestamp = LoadLittleEndian64(stamp);
    *dictionary = made;
    return true;
  }
  if (type != kTypeDictionary) return false;
  // Cannot wrap: the type read above succeeded, so the region has at least 16 bytes.
  const uint32_t image_size = size - kHeaderSize;
  const MemoryChunk image = chunk.GetSubChunk(kHeaderSize, image_size);
  // A bare 16-byte header of type 1 stops here, as an empty dictionary needs either type 0 or a
  // real image.
  if (image.GetSize() != image_size || image_size == 0) return false;
  std::unique_ptr<DictionaryInterface> loaded(
      DictionaryFactory::CreateDATrieBasedDictionary());
  // Load's result is compared with the full image size, so trailing bytes are refused: in a region
  // of 1016 bytes it must return 1000. On failure the unique_ptr frees the half-loaded dictionary
  // and the outputs stay untouched.
  if (loaded == nullptr || loaded->Load(image) != image_size) return false;
  *timestamp = LoadLittleEndian64(stamp);
  *dictionary = loaded.release();
  return true;
}

bool UserDictionary::LoadFromMMap(MMap* mmap) {
  unsigned long long timestamp = 0;  // NOLINT
  DictionaryInterface* loaded = nullptr;
  // The read goes into locals, so a failed one cannot disturb the dictionary or timestamp in use.
  if (InternalLoadFromMMap(mmap, &timestamp, &loaded)) {
    ResetDictionary(loaded);
    timestamp_ = timestamp;
    // Covers a zero-filled file, which reads as an empty dictionary with timestamp 0.
    if (timestamp_ == 0) UpdateTimestamp();
  } else if (dictionary_ == nullptr) {
    Initialize();
  }
  return true;
}

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
