// Decode latency through the C++ API over the Hindi sample models of the
// build (<build>/data/hi), with word dictionaries of 1,000, 10,000 and 50,000
// words (the best-scored words of the sample list, <build>/data/hi/bench)
// and the whole sample dictionary:
//   BM_DecodeTyping/<words>      one decode per keystroke: every prefix of
//                                every typed word of data/hi/accuracy_words.tsv
//   BM_DecodeWholeWords/<words>  whole words of 1 to 20 letters (the typed
//                                words, and runs of them joined, up to ten of
//                                each length)
//   BM_DecodeNumbers/1000        the numbers 0 to 99: cheap decodes of one
//                                candidate each (the static reading), on
//                                which the JVM benchmark shows the cost of
//                                the bridge itself
// Each request asks for 5 suggestions, one of them a completion, as the
// command-line host does. One iteration decodes the whole workload once and
// times every decode alone; the counters p50_us and p99_us are the median
// and the 99th percentile of those times over all iterations, p50_cpu_us
// and p99_cpu_us the same of the thread's CPU time per decode (which leaves
// out the time the thread waited for a processor: on a loaded machine the
// wall-clock tail is mostly that wait; the CPU figures include the reads of
// both clocks, about a microsecond).
//   BM_EnrolAndCreateDecoder/<words>  a new factory, the enrolment of the
//                                sample models and CreateDecoder (the
//                                factory's teardown is not timed).
// The Java benchmark (android/javabench) decodes the same workloads through
// the JNI bridge.

#include <stddef.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "benchmark/benchmark.h"
#include "i18n/input/engine/t13n/internal/decoder/decode_request.h"
#include "i18n/input/engine/t13n/internal/decoder/decode_response.h"
#include "i18n/input/engine/t13n/internal/decoder/decoder_factory.h"
#include "i18n/input/engine/t13n/internal/decoder/decoder_interface.h"
#include "i18n/input/engine/t13n/internal/decoder/decoder_options.h"
#include "i18n/input/engine/t13n/internal/models/data_manager.h"
#include "i18n/input/engine/t13n/internal/models/model_names.h"

namespace {

using i18n_input::engine::t13n::DataManager;
using i18n_input::engine::t13n::DecodeRequest;
using i18n_input::engine::t13n::DecodeResponse;
using i18n_input::engine::t13n::DecoderFactory;
using i18n_input::engine::t13n::DecoderInterface;
using i18n_input::engine::t13n::DecoderOptions;

const int kSuggestions = 5;
const int kCompletions = 1;
const size_t kLongestWord = 20;
const size_t kWordsPerLength = 10;

std::string Environment(const char* name) {
  const char* value = getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

std::string ModelsDir() {
  return Environment("NORVEX_BINARY_DIR") + "/data/hi";
}

// The sample word dictionary for 0 words, else the benchmark's own.
std::string WordDictionaryPath(int words) {
  if (words == 0) return ModelsDir() + "/word_dictionary.bin";
  return ModelsDir() + "/bench/word_dictionary_" + std::to_string(words) +
         ".bin";
}

// The typed column of the accuracy list, in its order.
const std::vector<std::string>& TypedWords() {
  static const std::vector<std::string>* const words = [] {
    std::vector<std::string>* w = new std::vector<std::string>;
    std::ifstream in(Environment("NORVEX_SOURCE_DIR") +
                     "/data/hi/accuracy_words.tsv");
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      w->push_back(line.substr(0, line.find('\t')));
    }
    return w;
  }();
  return *words;
}

// Every prefix of every typed word, word by word.
std::vector<std::string> TypingWorkload() {
  std::vector<std::string> out;
  for (const std::string& word : TypedWords()) {
    for (size_t n = 1; n <= word.size(); ++n) out.push_back(word.substr(0, n));
  }
  return out;
}

// For each length from 1 to 20 letters, up to ten distinct texts of that
// length, taken in this order: the first letters of the typed words (length
// 1 only), the typed words, two neighbouring words joined, three joined.
std::vector<std::string> WholeWordWorkload() {
  const std::vector<std::string>& words = TypedWords();
  std::vector<std::string> pool;
  for (const std::string& w : words) pool.push_back(w.substr(0, 1));
  for (const std::string& w : words) pool.push_back(w);
  for (size_t i = 0; i + 1 < words.size(); ++i) {
    pool.push_back(words[i] + words[i + 1]);
  }
  for (size_t i = 0; i + 2 < words.size(); ++i) {
    pool.push_back(words[i] + words[i + 1] + words[i + 2]);
  }
  std::vector<std::string> out;
  for (size_t length = 1; length <= kLongestWord; ++length) {
    std::set<std::string> seen;
    for (const std::string& text : pool) {
      if (seen.size() == kWordsPerLength) break;
      if (text.size() == length && seen.insert(text).second) {
        out.push_back(text);
      }
    }
  }
  return out;
}

// The numbers 0 to 99 as typed.
std::vector<std::string> NumberWorkload() {
  std::vector<std::string> out;
  for (int i = 0; i < 100; ++i) out.push_back(std::to_string(i));
  return out;
}

void EnrolSampleModels(DataManager* data, int words) {
  using namespace i18n_input::engine::t13n;  // the model names
  const std::string dir = ModelsDir();
  data->EnrollData(kHindiDecoder, kSourceAlphabetModel,
                   dir + "/source_alphabet.bin");
  data->EnrollData(kHindiDecoder, kTargetAlphabetModel,
                   dir + "/target_alphabet.bin");
  data->EnrollData(kHindiDecoder, kSegmentMappingsModel,
                   dir + "/segment_mappings.bin");
  data->EnrollData(kHindiDecoder, kSoundexerModel, dir + "/soundexer.bin");
  data->EnrollData(kHindiDecoder, kLookupDictionary,
                   dir + "/lookup_dictionary.bin");
  data->EnrollData(kHindiDecoder, kWordDictionary, WordDictionaryPath(words));
}

DecoderOptions StatisticalOptions() {
  DecoderOptions options;
  options.decoding_method =
      i18n_input::engine::t13n::kDecodingMethodStatisticalMachineLearning;
  return options;
}

// A factory with the sample models enrolled and its statistical decoder.
struct Engine {
  std::unique_ptr<DecoderFactory> factory;
  std::unique_ptr<DecoderInterface> decoder;
  ~Engine() { decoder.reset(); }  // before the factory
};

// One engine per dictionary, kept for the whole run; null when the models
// do not load.
DecoderInterface* DecoderFor(int words) {
  static std::map<int, Engine>* const engines = new std::map<int, Engine>;
  Engine& engine = (*engines)[words];
  if (engine.factory == nullptr) {
    engine.factory.reset(new DecoderFactory);
    EnrolSampleModels(engine.factory->GetDataManager(), words);
    engine.decoder.reset(engine.factory->CreateDecoder(
        i18n_input::engine::t13n::kHindiDecoder, StatisticalOptions()));
  }
  return engine.decoder.get();
}

// The calling thread's CPU time in microseconds.
double ThreadCpuMicros() {
  struct timespec ts;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e6 +
         static_cast<double>(ts.tv_nsec) / 1e3;
}

// Nearest-rank percentile of sorted samples.
double Percentile(const std::vector<double>& sorted, double p) {
  if (sorted.empty()) return 0.0;
  size_t rank = static_cast<size_t>(p * static_cast<double>(sorted.size()));
  if (static_cast<double>(rank) < p * static_cast<double>(sorted.size())) {
    ++rank;
  }
  if (rank < 1) rank = 1;
  return sorted[rank - 1];
}

void RunDecodes(benchmark::State& state, int words,
                const std::vector<std::string>& workload) {
  DecoderInterface* decoder = DecoderFor(words);
  if (decoder == nullptr || workload.empty()) {
    state.SkipWithError("the sample models or the workload do not load");
    return;
  }
  DecodeRequest request;
  request.source_segments.resize(1);
  request.source_segments[0].num_suggestions = kSuggestions;
  request.source_segments[0].num_completions = kCompletions;
  DecodeResponse response;
  // A decode that answers nothing for a plain word means broken models.
  request.source_segments[0].current_text = "namaste";
  decoder->Decode(request, &response);
  if (response.candidate_lists.empty() ||
      response.candidate_lists[0].candidates.empty()) {
    state.SkipWithError("the sample models decode nothing");
    return;
  }

  std::vector<double> micros;
  std::vector<double> cpu_micros;
  size_t candidates = 0;
  for (auto _ : state) {
    for (const std::string& text : workload) {
      request.source_segments[0].current_text = text;
      const double cpu_start = ThreadCpuMicros();
      const auto start = std::chrono::steady_clock::now();
      decoder->Decode(request, &response);
      const auto end = std::chrono::steady_clock::now();
      cpu_micros.push_back(ThreadCpuMicros() - cpu_start);
      micros.push_back(
          std::chrono::duration<double, std::micro>(end - start).count());
      if (!response.candidate_lists.empty()) {
        candidates += response.candidate_lists[0].candidates.size();
      }
    }
  }
  std::sort(micros.begin(), micros.end());
  std::sort(cpu_micros.begin(), cpu_micros.end());
  state.counters["p50_us"] = Percentile(micros, 0.50);
  state.counters["p99_us"] = Percentile(micros, 0.99);
  state.counters["max_us"] = micros.back();
  state.counters["p50_cpu_us"] = Percentile(cpu_micros, 0.50);
  state.counters["p99_cpu_us"] = Percentile(cpu_micros, 0.99);
  state.counters["decodes"] = static_cast<double>(workload.size());
  state.counters["candidates"] =
      static_cast<double>(candidates) / static_cast<double>(micros.size());
  state.SetItemsProcessed(static_cast<int64_t>(micros.size()));
}

void BM_DecodeTyping(benchmark::State& state, int words) {
  static const std::vector<std::string>* const workload =
      new std::vector<std::string>(TypingWorkload());
  RunDecodes(state, words, *workload);
}
BENCHMARK_CAPTURE(BM_DecodeTyping, 1000, 1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeTyping, 10000, 10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeTyping, 50000, 50000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeTyping, sample, 0)->Unit(benchmark::kMillisecond);

void BM_DecodeWholeWords(benchmark::State& state, int words) {
  static const std::vector<std::string>* const workload =
      new std::vector<std::string>(WholeWordWorkload());
  RunDecodes(state, words, *workload);
}
BENCHMARK_CAPTURE(BM_DecodeWholeWords, 1000, 1000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeWholeWords, 10000, 10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeWholeWords, 50000, 50000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeWholeWords, sample, 0)
    ->Unit(benchmark::kMillisecond);

void BM_DecodeNumbers(benchmark::State& state, int words) {
  static const std::vector<std::string>* const workload =
      new std::vector<std::string>(NumberWorkload());
  RunDecodes(state, words, *workload);
}
BENCHMARK_CAPTURE(BM_DecodeNumbers, 1000, 1000)
    ->Unit(benchmark::kMillisecond);

void BM_EnrolAndCreateDecoder(benchmark::State& state, int words) {
  for (auto _ : state) {
    std::unique_ptr<DecoderFactory> factory(new DecoderFactory);
    EnrolSampleModels(factory->GetDataManager(), words);
    std::unique_ptr<DecoderInterface> decoder(factory->CreateDecoder(
        i18n_input::engine::t13n::kHindiDecoder, StatisticalOptions()));
    state.PauseTiming();
    if (decoder == nullptr) {
      state.SkipWithError("CreateDecoder failed over the sample models");
    }
    decoder.reset();
    factory.reset();
    state.ResumeTiming();
    if (state.error_occurred()) break;
  }
}
BENCHMARK_CAPTURE(BM_EnrolAndCreateDecoder, 50000, 50000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EnrolAndCreateDecoder, sample, 0)
    ->Unit(benchmark::kMillisecond);

}  // namespace
