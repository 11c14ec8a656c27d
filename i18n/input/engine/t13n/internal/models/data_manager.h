// DataManager: the model registry, the engine's only source of model
// objects.
//
// The host enrols, per language key and model name, where a model's data
// lies: a file path, or "[FD]fd.offset.length" for a byte range of a
// descriptor it has opened. A getter maps the enrolled location on first
// request, builds the model through its loader, caches the object under the
// location (one cache per model kind) and hands out a borrowed pointer, so
// all languages that enrol one location share one object. A location that
// fails to map or load caches nothing and is mapped again on the next
// request.
//
// The registry owns every model object it builds and every descriptor named
// by an enrolled location; its destructor deletes the models, then closes
// each distinct descriptor once. Decoders that borrow models must go first.
//
// Not thread-safe: creation and caching take no lock, so the caller
// serialises every call into one registry and into the models it handed out.

#ifndef I18N_INPUT_ENGINE_T13N_INTERNAL_MODELS_DATA_MANAGER_H_
#define I18N_INPUT_ENGINE_T13N_INTERNAL_MODELS_DATA_MANAGER_H_

#include <set>
#include <string>

#include "base/callback.h"
#include "i18n/input/engine/lib/internal/mmap.h"
#include "i18n/input/engine/t13n/internal/models/data_manager_interface.h"
#include "i18n/input/engine/t13n/internal/models/model_names.h"
#include "util/hash/hash_containers.h"

namespace i18n_input {
namespace engine {
namespace t13n {

class CustomTokenDictionary;
class LangAlphabet;
class LookupDictionary;
class PhoneticMappings;
class SegmentMappingsReader;
class Soundexer;
class UserDictionary;
class WordDictionaryReader;

// Parses a descriptor location: "[FD]" followed by three decimal numbers
// separated by points, into (fd, offset, length). Empty pieces between the
// points are skipped ("[FD]3..0.10" is (3, 0, 10)). Each number is an
// optional "-" and at least one digit that fits in 32 bits; anything else
// (another sign, white space, a missing or fourth number, a byte that is not
// a digit) makes the location not a descriptor location: false. The outputs
// are written only on success.
bool ParseFileDescriptorLocation(const std::string& location, int* fd,
                                 int* offset, int* length);

class DataManager : public DataManagerInterface {
 public:
  // Nothing enrolled, nothing cached.
  DataManager();
  // Deletes every model it built, then closes once each descriptor handed
  // over through EnrollDataByFileDescriptor.
  ~DataManager() override;
  DataManager(const DataManager&) = delete;
  DataManager& operator=(const DataManager&) = delete;

  // DataManagerInterface.
  bool EnrollData(const std::string& language, const std::string& model_name,
                  const std::string& location) override;
  bool EnrollDataByFileDescriptor(const std::string& language,
                                  const std::string& model_name, int fd,
                                  int offset, int length) override;
  // A missing file is created with 512,000 zero bytes.
  CustomTokenDictionaryInterface* GetCustomTokenDictionary(
      const std::string& language) override;
  UserCacheInterface* GetUserCache(const std::string& language) override;
  // A missing file is created with 1,048,576 zero bytes.
  UserDictionaryInterface* GetUserDictionary(
      const std::string& language) override;
  LanguageAlphabetInterface* GetLanguageAlphabetForTargetLanguage(
      const std::string& language) override;
  bool LoadCanonicalScheme(const std::string& language,
                           const std::string& scheme_id,
                           CanonicalSchemeLoadResult* result) override;

  // The models of `language`, loaded on first request from read-only
  // mappings. Null when nothing is enrolled under the model's name, the
  // location does not map or the data does not load. The registry owns the
  // result; it stays valid until the registry is destroyed. The lookup and
  // loan-words dictionaries are cached apart, as are the source and target
  // alphabets, so one location enrolled as both gives two objects.
  LangAlphabet* GetSourceLangAlphabet(const std::string& language);
  LangAlphabet* GetTargetLangAlphabet(const std::string& language);
  SegmentMappingsReader* GetSegmentMappingsReader(const std::string& language);
  Soundexer* GetSoundexer(const std::string& language);
  WordDictionaryReader* GetWordDictionaryReader(const std::string& language);
  LookupDictionary* GetLookupDictionary(const std::string& language);
  LookupDictionary* GetLoanWordsDictionary(const std::string& language);
  PhoneticMappings* GetPhoneticMappings(const std::string& language);

  // The location enrolled for (language, model_name), or an empty string
  // that lives as long as the program.
  const std::string& GetModelLocation(const std::string& language,
                                      const std::string& model_name) const;

  // Maps `location`: a location enrolled through EnrollDataByFileDescriptor
  // through FileMMapFactory::CreateByFileDescriptor (never created or
  // resized), any other text as a path through FileMMapFactory::Create,
  // even when it reads like a descriptor location: a path enrolled through
  // EnrollData never names a descriptor. The caller owns the result; null
  // on failure. `status` as for the factory.
  MMap* CreateMMap(const std::string& location, MMap::AccessAttribute access,
                   bool create_if_missing, unsigned int size,
                   FileMMapFactory::Status* status);

  // Requests each loadable model named in `model_ids` for `language`;
  // `failed` is cleared and receives the names whose getter gave null.
  // Names of models that are never loaded are ignored.
  void LoadSelectedModelForDecoder(const std::string& language,
                                   const std::set<std::string>& model_ids,
                                   std::set<std::string>* failed);
  // Requests every loadable model enrolled for `language`; `loaded` is
  // cleared and receives the names that loaded. True when all of them did.
  bool LoadDataForDecoder(const std::string& language,
                          std::set<std::string>* loaded);

 private:
  template <class T>
  using ModelCache = __gnu_cxx::hash_map<std::string, T*>;
  template <class T>
  using Creator = ResultCallback1<T*, const std::string&>;

  // Maps `location` and loads a fresh T from it. Null when the mapping or
  // the load fails (the object is then deleted with its mapping). A region
  // the factory has just created for writing is zero-filled first.
  template <class T>
  T* CreateRegularModelAccessor(MMap::AccessAttribute access,
                                bool create_if_missing, unsigned int size,
                                const std::string& location);
  // The cached T of the location enrolled for (language, model_name), or the
  // one `creator` makes, cached only when not null. Always consumes
  // `creator`: runs it, or deletes it unrun.
  template <class T>
  T* GetOrCreateModelAccessor(const std::string& language,
                              const std::string& model_name,
                              ModelCache<T>* cache, Creator<T>* creator);
  // Closes once each distinct descriptor of descriptor_locations_ (never
  // one that a path merely names). Runs only from the destructor, so that
  // no descriptor is closed twice and no enrolled range names a closed
  // descriptor while models may load.
  void CloseAllFileDescriptor();

  // language -> model name -> location; a stored location is never empty.
  __gnu_cxx::hash_map<std::string,
                      __gnu_cxx::hash_map<std::string, std::string> >
      locations_;
  // The locations enrolled through EnrollDataByFileDescriptor: the only ones
  // mapped as descriptor ranges, and their descriptors the only ones the
  // registry owns and closes.
  std::set<std::string> descriptor_locations_;

  // location -> model, one cache per model kind; each object sits in exactly
  // one entry and is deleted by the destructor.
  ModelCache<CustomTokenDictionary> custom_token_dictionaries_;
  ModelCache<LookupDictionary> loan_words_dictionaries_;
  ModelCache<LookupDictionary> lookup_dictionaries_;
  ModelCache<PhoneticMappings> phonetic_mappings_;
  ModelCache<SegmentMappingsReader> segment_mappings_readers_;
  ModelCache<Soundexer> soundexers_;
  ModelCache<LangAlphabet> source_alphabets_;
  ModelCache<LangAlphabet> target_alphabets_;
  ModelCache<UserDictionary> user_dictionaries_;
  ModelCache<WordDictionaryReader> word_dictionary_readers_;
};

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input

#endif  // I18N_INPUT_ENGINE_T13N_INTERNAL_MODELS_DATA_MANAGER_H_
