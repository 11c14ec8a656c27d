// The load of each model kind through the registry, as CreateDecoder asks
// for it: a new DataManager, one enrolment, the model's getter (mapping and
// load). The registry's teardown is not timed. Over the Hindi sample models
// of the build (<build>/data/hi), the benchmark's 50,000-word dictionary,
// the models' phonetic test mappings (no phonetic mappings ship), and for the
// user dictionary and the custom tokens, files the registry creates empty in
// a scratch folder on the first load and maps from then on.
// The counter file_bytes is the size of the model file.

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>

#include "benchmark/benchmark.h"
#include "i18n/input/engine/t13n/internal/models/data_manager.h"
#include "i18n/input/engine/t13n/internal/models/model_names.h"

namespace {

using i18n_input::engine::t13n::DataManager;

const char kLanguage[] = "hi-t-m0-ime";

std::string Environment(const char* name) {
  const char* value = getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

std::string SampleModel(const std::string& file) {
  return Environment("NORVEX_BINARY_DIR") + "/data/hi/" + file;
}

// A scratch folder for the files the registry creates, made on first use
// and removed with what it holds when the program ends.
class ScratchFolder {
 public:
  ScratchFolder() {
    const std::string tmp = Environment("TMPDIR");
    std::string pattern = (tmp.empty() ? std::string("/tmp") : tmp) +
                          "/norvex_model_load_benchmark.XXXXXX";
    if (mkdtemp(&pattern[0]) != nullptr) dir_ = pattern;
  }
  ~ScratchFolder() {
    if (dir_.empty()) return;
    for (const char* file : kFiles) unlink((dir_ + "/" + file).c_str());
    rmdir(dir_.c_str());
  }
  std::string Path(const char* file) const { return dir_ + "/" + file; }

  static const char* const kFiles[2];

 private:
  std::string dir_;
};

const char* const ScratchFolder::kFiles[2] = {"user_dictionary.bin",
                                              "custom_tokens.bin"};

std::string ScratchFile(const char* file) {
  static ScratchFolder folder;
  return folder.Path(file);
}

double FileSize(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? static_cast<double>(st.st_size) : 0.0;
}

// Times enrolment plus `get` (true when the model loaded) over `location`.
void RunLoad(benchmark::State& state, const char* model_name,
             const std::string& location,
             const std::function<bool(DataManager*)>& get) {
  for (auto _ : state) {
    std::unique_ptr<DataManager> data(new DataManager);
    data->EnrollData(kLanguage, model_name, location);
    const bool loaded = get(data.get());
    state.PauseTiming();
    data.reset();
    state.ResumeTiming();
    if (!loaded) {
      state.SkipWithError(("the model does not load: " + location).c_str());
      break;
    }
  }
  state.counters["file_bytes"] = FileSize(location);
}

void BM_LoadSourceAlphabet(benchmark::State& state) {
  RunLoad(state, i18n_input::engine::t13n::kSourceAlphabetModel,
          SampleModel("source_alphabet.bin"), [](DataManager* d) {
            return d->GetSourceLangAlphabet(kLanguage) != nullptr;
          });
}
BENCHMARK(BM_LoadSourceAlphabet)->Unit(benchmark::kMicrosecond);

void BM_LoadTargetAlphabet(benchmark::State& state) {
  RunLoad(state, i18n_input::engine::t13n::kTargetAlphabetModel,
          SampleModel("target_alphabet.bin"), [](DataManager* d) {
            return d->GetTargetLangAlphabet(kLanguage) != nullptr;
          });
}
BENCHMARK(BM_LoadTargetAlphabet)->Unit(benchmark::kMicrosecond);

void BM_LoadSegmentMappings(benchmark::State& state) {
  RunLoad(state, i18n_input::engine::t13n::kSegmentMappingsModel,
          SampleModel("segment_mappings.bin"), [](DataManager* d) {
            return d->GetSegmentMappingsReader(kLanguage) != nullptr;
          });
}
BENCHMARK(BM_LoadSegmentMappings)->Unit(benchmark::kMicrosecond);

void BM_LoadSoundexer(benchmark::State& state) {
  RunLoad(state, i18n_input::engine::t13n::kSoundexerModel,
          SampleModel("soundexer.bin"), [](DataManager* d) {
            return d->GetSoundexer(kLanguage) != nullptr;
          });
}
BENCHMARK(BM_LoadSoundexer)->Unit(benchmark::kMicrosecond);

void BM_LoadLookupDictionary(benchmark::State& state) {
  RunLoad(state, i18n_input::engine::t13n::kLookupDictionary,
          SampleModel("lookup_dictionary.bin"), [](DataManager* d) {
            return d->GetLookupDictionary(kLanguage) != nullptr;
          });
}
BENCHMARK(BM_LoadLookupDictionary)->Unit(benchmark::kMicrosecond);

void BM_LoadPhoneticMappings(benchmark::State& state) {
  RunLoad(state, i18n_input::engine::t13n::kPhoneticMappings,
          Environment("NORVEX_BINARY_DIR") +
              "/i18n/input/engine/t13n/internal/models/testdata/"
              "phonetic_mappings.bin",
          [](DataManager* d) {
            return d->GetPhoneticMappings(kLanguage) != nullptr;
          });
}
BENCHMARK(BM_LoadPhoneticMappings)->Unit(benchmark::kMicrosecond);

// Argument: the dictionary's words (0: the whole sample dictionary).
void BM_LoadWordDictionary(benchmark::State& state) {
  const int words = static_cast<int>(state.range(0));
  const std::string location =
      words == 0 ? SampleModel("word_dictionary.bin")
                 : SampleModel("bench/word_dictionary_" +
                               std::to_string(words) + ".bin");
  RunLoad(state, i18n_input::engine::t13n::kWordDictionary, location,
          [](DataManager* d) {
            return d->GetWordDictionaryReader(kLanguage) != nullptr;
          });
}
BENCHMARK(BM_LoadWordDictionary)->Arg(50000)->Arg(0)
    ->Unit(benchmark::kMicrosecond);

void BM_LoadUserDictionary(benchmark::State& state) {
  RunLoad(state, i18n_input::engine::t13n::kUserDictionary,
          ScratchFile(ScratchFolder::kFiles[0]), [](DataManager* d) {
            return d->GetUserDictionary(kLanguage) != nullptr;
          });
}
BENCHMARK(BM_LoadUserDictionary)->Unit(benchmark::kMicrosecond);

void BM_LoadCustomTokenDictionary(benchmark::State& state) {
  RunLoad(state, i18n_input::engine::t13n::kCustomTokenDictionary,
          ScratchFile(ScratchFolder::kFiles[1]), [](DataManager* d) {
            return d->GetCustomTokenDictionary(kLanguage) != nullptr;
          });
}
BENCHMARK(BM_LoadCustomTokenDictionary)->Unit(benchmark::kMicrosecond);

}  // namespace
