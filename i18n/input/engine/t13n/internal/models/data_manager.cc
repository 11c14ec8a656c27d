// The model registry: enrolment, location parsing, mapping, the per-kind
// caches and the clean-up of models and descriptors.

#include "i18n/input/engine/t13n/internal/models/data_manager.h"

#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "base/callback.h"
#include "i18n/input/engine/lib/internal/mmap.h"
#include "i18n/input/engine/t13n/internal/models/lang_alphabet.h"
#include "i18n/input/engine/t13n/internal/models/lookup_dictionary.h"
#include "i18n/input/engine/t13n/internal/models/model_names.h"
#include "i18n/input/engine/t13n/internal/models/phonetic_mappings.h"
#include "i18n/input/engine/t13n/internal/models/segment_mappings_reader.h"
#include "i18n/input/engine/t13n/internal/models/soundexer.h"
#include "i18n/input/engine/t13n/internal/models/user_dictionary.h"
#include "i18n/input/engine/t13n/internal/models/word_dictionary_reader.h"
#include "i18n/input/engine/t13n/internal/storage/custom_token_dictionary.h"
#include "strings/numbers.h"
#include "strings/split_util.h"
#include "strings/str_cat.h"
#include "strings/string_piece.h"

namespace i18n_input {
namespace engine {
namespace t13n {

namespace {

// Marks a location as a descriptor range. EnrollDataByFileDescriptor writes it and
// ParseFileDescriptorLocation expects it, so both follow a change made here.
const char kFileDescriptorPrefix[] = "[FD]";
// sizeof also counts the terminating NUL, so 5 - 1 gives the 4 characters that compare() and
// substr() skip.
const size_t kFileDescriptorPrefixLength = sizeof(kFileDescriptorPrefix) - 1;

// Every name EnrollData accepts, in this order.
const char* const kModelNames[] = {
    kBlockRuleSetModel,   kCustomTokenDictionary, kLettergramModel,
    kLoanWordsDictionary, kLookupDictionary,      kPairMatcherModel,
    kPhoneticMappings,    kRuleSetModel,          kSegmentMappingsModel,
    kSoundexerModel,      kSourceAlphabetModel,   kTargetAlphabetModel,
    kUserCache,           kUserDictionary,        kWordDictionary,
};

// Sizes of the writable model files created when their path is missing.
const unsigned int kCustomTokenDictionaryFileSize = 512000;
const unsigned int kUserDictionaryFileSize = 1048576;

// A model the registry loads: its name and a call of its getter that tells
// whether the model is there.
struct LoadableModel {
  // Doubles as the key looked up in locations_ and as the text put into the loaded and failed
  // sets. It must be the name the getter below it uses, or LoadDataForDecoder would check one
  // model and request another.
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture; everything they need
  // comes in as arguments.
  bool (*request)(DataManager* registry, const std::string& language);
};

// The loadable models in the order the decoder loads visit them.
const LoadableModel kLoadableModels[] = {
    {kSourceAlphabetModel,
     [](DataManager* registry, const std::string& language) {
       // The pointer itself can be dropped: the getter has already put the object into its cache,
       // where the next request finds it.
       return registry->GetSourceLangAlphabet(language) != nullptr;
     }},
    {kTargetAlphabetModel,
     [](DataManager* registry, const std::string& language) {
       return registry->GetTargetLangAlphabet(language) != nullptr;
     }},
    {kSegmentMappingsModel,
     [](DataManager* registry, const std::string& language) {
       return registry->GetSegmentMappingsReader(language) != nullptr;
     }},
    {kSoundexerModel,
     [](DataManager* registry, const std::string& language) {
       return registry->GetSoundexer(language) != nullptr;
     }},
    {kWordDictionary,
     [](DataManager* registry, const std::string& language) {
       return registry->GetWordDictionaryReader(language) != nullptr;
     }},
    {kLookupDictionary,
     [](DataManager* registry, const std::string& language) {
       return registry->GetLookupDictionary(language) != nullptr;
     }},
    {kLoanWordsDictionary,
     [](DataManager* registry, const std::string& language) {
       return registry->GetLoanWordsDictionary(language) != nullptr;
     }},
    {kCustomTokenDictionary,
     [](DataManager* registry, const std::string& language) {
       // This getter may write to the file system: a decoder load alone is enough to create a
       // missing custom-token file.
       DataManagerInterface* const base = registry;
       return base->GetCustomTokenDictionary(language) != nullptr;
     }},
    {kUserDictionary,
     [](DataManager* registry, const std::string& language) {
       // As above, the request may create the file, here with the user dictionary's larger size.
       DataManagerInterface* const base = registry;
       return base->GetUserDictionary(language) != nullptr;
     }},
    {kPhoneticMappings,
     [](DataManager* registry, const std::string& language) {
       return registry->GetPhoneticMappings(language) != nullptr;
     }},
};

// Compares whole strings, with the length std::string keeps, so a valid name followed by a NUL and
// more bytes does not match.
bool IsModelName(const std::string& model_name) {
  for (const char* name : kModelNames) {
    if (model_name == name) return true;
  }
  return false;
}

// A number of a descriptor location: an optional '-' and one or more ASCII
// digits that fit in 32 bits.
bool ParseLocationNumber(const std::string& piece, int* value) {
  // Steps over one leading '-' only; a second one reaches the digit check and fails there.
  size_t i = (!piece.empty() && piece[0] == '-') ? 1 : 0;
  // Catches the empty piece (0 == 0) and the lone "-" (1 == 1), which have no digit for the loop
  // to reject.
  if (i == piece.size()) return false;
  for (; i < piece.size(); ++i) {
    // Keeps '+', blanks, letters and NUL bytes away from the conversion, so what counts as a
    // number is decided here alone.
    if (piece[i] < '0' || piece[i] > '9') return false;
  }
  // Parsed into a local so that a failed conversion leaves *value as it was.
  int32_t parsed = 0;
  // Only the range is still open at this point: 2147483647 passes and 2147483648 fails. The
  // explicit base 10 reads "010" as ten.
  if (!safe_strto32_base(StringPiece(piece.data(), piece.size()), &parsed,
                         10)) {
    return false;
  }
  *value = parsed;
  return true;
}

// Deletes every model of `cache` and empties it.
template <class T>
void DeleteModels(__gnu_cxx::hash_map<std::string, T*>* cache) {
  // The visiting order of a hash map is unspecified, so no model may depend on another of its kind
  // being deleted before or after it.
  for (typename __gnu_cxx::hash_map<std::string, T*>::iterator it =
           cache->begin();
       it != cache->end(); ++it) {
    delete it->second;
  }
  // Until this line the entries hold dangling pointers; nothing may look into the cache while the
  // loop runs.
  cache->clear();
}

// Lets GetModelLocation return a reference even when it finds nothing. The string is made on the
// first call and never deleted, so the reference also holds while static objects are being
// destroyed.
const std::string& EmptyLocation() {
  static const std::string* const empty = new std::string();
  return *empty;
}

}  // namespace

// Works in three steps: check the prefix, split the rest at the points, convert the pieces. For
// "[FD]7.0.1000" the pieces are "7", "0" and "1000", giving fd 7, offset 0 and length 1000.
bool ParseFileDescriptorLocation(const std::string& location, int* fd,
                                 int* offset, int* length) {
  // compare() cuts its range to the string's length, so a location shorter than the prefix, even
  // an empty one, simply compares unequal.
  if (location.compare(0, kFileDescriptorPrefixLength, kFileDescriptorPrefix) !=
      0) {
    return false;
  }
  std::vector<std::string> pieces;
  // The splitter drops empty pieces, so "[FD]..." yields none at all and "[FD].3.0.10." still
  // yields three.
  SplitStringUsing(location.substr(kFileDescriptorPrefixLength), ".", &pieces);
  if (pieces.size() != 3) return false;
  // The numbers wait here until all three are converted; a bad third piece must not leave fd and
  // offset already overwritten.
  int values[3];
  for (int i = 0; i < 3; ++i) {
    if (!ParseLocationNumber(pieces[i], &values[i])) return false;
  }
  *fd = values[0];
  *offset = values[1];
  *length = values[2];
  return true;
}

DataManager::DataManager() {}

// Models go before descriptors, so that a model which writes its data back on deletion does so
// while its descriptor is open. The deletes need the complete model classes, which the header only
// forward-declares. A new cache needs its own line here, or its models leak.
DataManager::~DataManager() {
  DeleteModels(&custom_token_dictionaries_);
  DeleteModels(&loan_words_dictionaries_);
  DeleteModels(&lookup_dictionaries_);
  DeleteModels(&phonetic_mappings_);
  DeleteModels(&segment_mappings_readers_);
  DeleteModels(&soundexers_);
  DeleteModels(&source_alphabets_);
  DeleteModels(&target_alphabets_);
  DeleteModels(&user_dictionaries_);
  DeleteModels(&word_dictionary_readers_);
  CloseAllFileDescriptor();
}

// All argument checks come before locations_ is touched, so a refused name or an empty location
// leaves no entry behind.
bool DataManager::EnrollData(const std::string& language,
                             const std::string& model_name,
                             const std::string& location) {
  if (location.empty()) return false;
  if (!IsModelName(model_name)) return false;
  // operator[] makes an empty string for a new pair. Since empty locations were refused above, a
  // non-empty string can only mean an earlier enrolment.
  std::string& stored = locations_[language][model_name];
  if (!stored.empty()) return false;
  stored = location;
  return true;
}

// Builds the text form of the range and enrols it like any location; what sets it apart is its
// entry in descriptor_locations_.
bool DataManager::EnrollDataByFileDescriptor(const std::string& language,
                                             const std::string& model_name,
                                             int fd, int offset, int length) {
  // Only the descriptor is checked. Offset and length are recorded as given, and a bad range shows
  // up when it is mapped.
  if (fd < 0) return false;
  // For 7, 0 and 1000 the text is "[FD]7.0.1000". It is also the cache key, so two languages
  // enrolling the same range share one model.
  const std::string location =
      StrCat(kFileDescriptorPrefix, fd, ".", offset, ".", length);
  if (!EnrollData(language, model_name, location)) return false;
  // Must follow the successful enrolment: being in this set means being owned, and after a refusal
  // the destructor would otherwise close a descriptor the caller has kept.
  descriptor_locations_.insert(location);
  return true;
}

// NewCallback binds the access, the create flag and the size now and leaves the location open;
// GetOrCreateModelAccessor supplies it if the cache has no model yet.
CustomTokenDictionaryInterface* DataManager::GetCustomTokenDictionary(
    const std::string& language) {
  return GetOrCreateModelAccessor(
      language, kCustomTokenDictionary, &custom_token_dictionaries_,
      NewCallback(
          this,
          &DataManager::CreateRegularModelAccessor<CustomTokenDictionary>,
          MMap::kReadWrite, true, kCustomTokenDictionaryFileSize));
}

UserCacheInterface* DataManager::GetUserCache(const std::string&) {
  return nullptr;
}

UserDictionaryInterface* DataManager::GetUserDictionary(
    const std::string& language) {
  return GetOrCreateModelAccessor(
      language, kUserDictionary, &user_dictionaries_,
      NewCallback(this,
                  &DataManager::CreateRegularModelAccessor<UserDictionary>,
                  MMap::kReadWrite, true, kUserDictionaryFileSize));
}

// Goes through the same getter as the decoder loads, so both see one cached object.
LanguageAlphabetInterface* DataManager::GetLanguageAlphabetForTargetLanguage(
    const std::string& language) {
  return GetTargetLangAlphabet(language);
}

bool DataManager::LoadCanonicalScheme(const std::string&, const std::string&,
                                      CanonicalSchemeLoadResult*) {
  return false;
}

// The pattern of the read-only getters: create_if_missing is false, so there is no file to size
// and 0u is passed.
LangAlphabet* DataManager::GetSourceLangAlphabet(const std::string& language) {
  return GetOrCreateModelAccessor(
      language, kSourceAlphabetModel, &source_alphabets_,
      NewCallback(this, &DataManager::CreateRegularModelAccessor<LangAlphabet>,
                  MMap::kReadOnly, false, 0u));
}

// Differs from the source getter in the model name and the cache only. Handing over the other
// cache would merge the two kinds.
LangAlphabet* DataManager::GetTargetLangAlphabet(const std::string& language) {
  return GetOrCreateModelAccessor(
      language, kTargetAlphabetModel, &target_alphabets_,
      NewCallback(this, &DataManager::CreateRegularModelAccessor<LangAlphabet>,
                  MMap::kReadOnly, false, 0u));
}

SegmentMappingsReader* DataManager::GetSegmentMappingsReader(
    const std::string& language) {
  return GetOrCreateModelAccessor(
      language, kSegmentMappingsModel, &segment_mappings_readers_,
      NewCallback(
          this,
          &DataManager::CreateRegularModelAccessor<SegmentMappingsReader>,
          MMap::kReadOnly, false, 0u));
}

Soundexer* DataManager::GetSoundexer(const std::string& language) {
  return GetOrCreateModelAccessor(
      language, kSoundexerModel, &soundexers_,
      NewCallback(this, &DataManager::CreateRegularModelAccessor<Soundexer>,
                  MMap::kReadOnly, false, 0u));
}

WordDictionaryReader* DataManager::GetWordDictionaryReader(
    const std::string& language) {
  return GetOrCreateModelAccessor(
      language, kWordDictionary, &word_dictionary_readers_,
      NewCallback(
          this, &DataManager::CreateRegularModelAccessor<WordDictionaryReader>,
          MMap::kReadOnly, false, 0u));
}

LookupDictionary* DataManager::GetLookupDictionary(
    const std::string& language) {
  return GetOrCreateModelAccessor(
      language, kLookupDictionary, &lookup_dictionaries_,
      NewCallback(this,
                  &DataManager::CreateRegularModelAccessor<LookupDictionary>,
                  MMap::kReadOnly, false, 0u));
}

// Same class and loader as the lookup dictionary; the name and the cache tell them apart.
LookupDictionary* DataManager::GetLoanWordsDictionary(
    const std::string& language) {
  return GetOrCreateModelAccessor(
      language, kLoanWordsDictionary, &loan_words_dictionaries_,
      NewCallback(this,
                  &DataManager::CreateRegularModelAccessor<LookupDictionary>,
                  MMap::kReadOnly, false, 0u));
}

PhoneticMappings* DataManager::GetPhoneticMappings(
    const std::string& language) {
  return GetOrCreateModelAccessor(
      language, kPhoneticMappings, &phonetic_mappings_,
      NewCallback(this,
                  &DataManager::CreateRegularModelAccessor<PhoneticMappings>,
                  MMap::kReadOnly, false, 0u));
}

// Uses find() at both levels, as operator[] would add an entry for each unknown language or name
// that is asked about.
const std::string& DataManager::GetModelLocation(
    const std::string& language, const std::string& model_name) const {
  const auto by_language = locations_.find(language);
  if (by_language == locations_.end()) return EmptyLocation();
  const auto by_name = by_language->second.find(model_name);
  if (by_name == by_language->second.end()) return EmptyLocation();
  return by_name->second;
}

MMap* DataManager::CreateMMap(const std::string& location,
                              MMap::AccessAttribute access,
                              bool create_if_missing, unsigned int size,
                              FileMMapFactory::Status* status) {
  int fd = 0;
  int offset = 0;
  int length = 0;
  // Membership decides, and the parse only recovers the numbers. Testing the text alone would let
  // a path that looks like a range reach a descriptor the registry was never given.
  if (descriptor_locations_.count(location) != 0 &&
      ParseFileDescriptorLocation(location, &fd, &offset, &length)) {
    return FileMMapFactory::CreateByFileDescriptor(fd, offset, length, access,
                                                   status);
  }
  return FileMMapFactory::Create(location, access, create_if_missing, size,
                                 status);
}

void DataManager::LoadSelectedModelForDecoder(
    const std::string& language, const std::set<std::string>& model_ids,
    std::set<std::string>* failed) {
  // Walks the table and not `model_ids`, which fixes the load order and passes over names that
  // have no loader.
  failed->clear();
  for (const LoadableModel& model : kLoadableModels) {
    if (model_ids.count(model.name) == 0) continue;
    if (!model.request(this, language)) failed->insert(model.name);
  }
}

bool DataManager::LoadDataForDecoder(const std::string& language,
                                     std::set<std::string>* loaded) {
  loaded->clear();
  size_t enrolled = 0;
  for (const LoadableModel& model : kLoadableModels) {
    // A model that is not enrolled is no failure here, unlike in LoadSelectedModelForDecoder,
    // where its null getter puts it into `failed`.
    if (GetModelLocation(language, model.name).empty()) continue;
    ++enrolled;
    if (model.request(this, language)) loaded->insert(model.name);
  }
  // The table's names are distinct, so the set's size equals the number of successes: two enrolled
  // and one loaded is false, none enrolled is 0 == 0 and true.
  return loaded->size() == enrolled;
}

// Both failures come back as null, which GetOrCreateModelAccessor does not cache.
template <class T>
T* DataManager::CreateRegularModelAccessor(MMap::AccessAttribute access,
                                           bool create_if_missing,
                                           unsigned int size,
                                           const std::string& location) {
  FileMMapFactory::Status status = FileMMapFactory::kUnknownStatus;
  MMap* mmap = CreateMMap(location, access, create_if_missing, size, &status);
  if (mmap == nullptr) return nullptr;
  // All three conditions matter: zeroing a file that already existed would wipe saved data, and
  // writing through a read-only mapping or a null base would crash.
  if (status == FileMMapFactory::kCreated &&
      (access == MMap::kReadWrite || access == MMap::kPrivateReadWrite) &&
      mmap->GetBasePointer() != nullptr) {
    memset(mmap->GetBasePointer(), 0, mmap->GetSize());
  }
  T* model = new T();
  // The model takes over the mapping whether or not it loads, so neither path may delete `mmap`
  // here.
  if (model->LoadFromMMap(mmap)) return model;
  delete model;  // releases the mapping it took over
  return nullptr;
}

// Looks up the location, then the cache, and runs `creator` only when both leave the model unmade.
template <class T>
T* DataManager::GetOrCreateModelAccessor(const std::string& language,
                                         const std::string& model_name,
                                         ModelCache<T>* cache,
                                         Creator<T>* creator) {
  // Refers into locations_, so `creator` must not change the enrolments while it runs.
  const std::string& location = GetModelLocation(language, model_name);
  if (location.empty()) {
    delete creator;
    return nullptr;
  }
  // The key is the location, not the language, which is what makes languages share a model.
  const typename ModelCache<T>::const_iterator cached = cache->find(location);
  if (cached != cache->end()) {
    delete creator;
    return cached->second;
  }
  T* model = creator->Run(location);  // deletes the callback
  if (model != nullptr) (*cache)[location] = model;
  return model;
}

// Recovers the descriptors from the location texts. "[FD]7.0.10" and "[FD]7.10.20" are two entries
// but one descriptor, and closing 7 twice could hit a file that has since been given the same
// number.
void DataManager::CloseAllFileDescriptor() {
  std::vector<int> descriptors;
  for (const std::string& location : descriptor_locations_) {
    int fd = 0;
    int offset = 0;
    int length = 0;
    if (ParseFileDescriptorLocation(location, &fd, &offset, &length) &&
        fd >= 0) {
      descriptors.push_back(fd);
    }
  }
  // std::unique removes neighbours only, so the sort has to come first: {7, 5, 7} becomes {5, 7,
  // 7} and then {5, 7}.
  std::sort(descriptors.begin(), descriptors.end());
  descriptors.erase(std::unique(descriptors.begin(), descriptors.end()),
                    descriptors.end());
  for (int fd : descriptors) close(fd);
}

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
