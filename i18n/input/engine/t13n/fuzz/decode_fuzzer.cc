// libFuzzer target over decoding: the input is one decode request that
// goes to a decoder built once by the decoder factory over the test models.
// Input layout:
//   byte 0: the decoder: 0 Hindi, 1 Malayalam test models, 2 Russian
//           (statistical decoders); 3 Hindi, 4 Malayalam (completion)
//   byte 1: the accuracy (mod 3)
//   byte 2: switches: bit 0 custom tokens, bit 1 user dictionary,
//           bit 2 user cache
//   then segments, each: a flag byte (bit 0: context), N, C, and the text
//   as typed up to a line feed (or the end).
// N and C bytes up to 250 are taken as they are; 251 to 255 stand for -1,
// INT_MIN, INT_MAX, 1000 and 100000, the values a Java int may hold.
// Each non-context segment must get one list, in segment order, holding
// candidates of the known types and, from the statistical decoders, no
// more than N of them.

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "i18n/input/engine/t13n/internal/decoder/decode_request.h"
#include "i18n/input/engine/t13n/internal/decoder/decode_response.h"
#include "i18n/input/engine/t13n/internal/decoder/decoder_factory.h"
#include "i18n/input/engine/t13n/internal/decoder/decoder_interface.h"
#include "i18n/input/engine/t13n/internal/decoder/decoder_options.h"
#include "i18n/input/engine/t13n/internal/storage/custom_token_dictionary_interface.h"
#include "i18n/input/engine/t13n/internal/models/data_manager.h"
#include "i18n/input/engine/t13n/internal/models/model_names.h"
#include "i18n/input/engine/t13n/internal/models/user_dictionary_interface.h"

namespace {

namespace t13n = i18n_input::engine::t13n;
using t13n::DataManager;
using t13n::DecodeRequest;
using t13n::DecodeResponse;
using t13n::DecoderFactory;
using t13n::DecoderInterface;
using t13n::DecoderOptions;

const std::string kModels = NORVEX_FUZZ_MODELS_DIR;

struct Language {
  const char* key;
  // (model name, file in the model directory)
  std::vector<std::pair<const char*, const char*>> models;
};

// A scratch directory for the user files the registry creates.
std::string& ScratchDir() {
  static std::string dir;
  return dir;
}

void RemoveScratch() {
  const std::string dir = ScratchDir();
  if (dir.empty()) return;
  for (const char* name : {"/hi.user", "/hi.tokens", "/ml.user", "/ml.tokens",
                           "/ru.user", "/ru.tokens"}) {
    unlink((dir + name).c_str());
  }
  rmdir(dir.c_str());
}

class Decoders {
 public:
  Decoders() {
    const char* tmp = getenv("TMPDIR");
    std::string templ = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") +
                        "/norvex_decode_fuzzer.XXXXXX";
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data()) == nullptr) __builtin_trap();
    ScratchDir() = buf.data();
    atexit(RemoveScratch);

    const Language kLanguages[] = {
        {"hi",
         {{t13n::kSourceAlphabetModel, "hi_alphabet.bin"},
          {t13n::kTargetAlphabetModel, "hi_alphabet.bin"},
          {t13n::kSegmentMappingsModel, "segment_mappings.bin"},
          {t13n::kSoundexerModel, "soundex.bin"},
          {t13n::kWordDictionary, "hi_words.dict"},
          {t13n::kLookupDictionary, "lookup_dictionary.bin"},
          {t13n::kPhoneticMappings, "phonetic_mappings.bin"}}},
        {"ml",
         {{t13n::kSourceAlphabetModel, "ml_latin_alphabet.bin"},
          {t13n::kTargetAlphabetModel, "ml_target_alphabet.bin"},
          {t13n::kSegmentMappingsModel, "ml_segment_mappings.bin"},
          {t13n::kSoundexerModel, "ml_soundex.bin"},
          {t13n::kWordDictionary, "ml_words.dict"}}},
        {"ru",
         {{t13n::kSourceAlphabetModel, "en_alphabet.bin"},
          {t13n::kTargetAlphabetModel, "ru_alphabet.bin"},
          {t13n::kSegmentMappingsModel, "ru_segment_mappings.bin"},
          {t13n::kLookupDictionary, "lookup.bin"},
          {t13n::kLoanWordsDictionary, "loan_words.bin"}}},
    };
    DataManager* registry = factory_.GetDataManager();
    for (const Language& language : kLanguages) {
      for (const auto& model : language.models) {
        if (!registry->EnrollData(language.key, model.first,
                                  kModels + "/" + model.second)) {
          __builtin_trap();
        }
      }
      const std::string key = language.key;
      registry->EnrollData(key, t13n::kUserDictionary,
                           ScratchDir() + "/" + key + ".user");
      registry->EnrollData(key, t13n::kCustomTokenDictionary,
                           ScratchDir() + "/" + key + ".tokens");
      FillUserFiles(registry, key);
    }
    DecoderOptions statistical;
    statistical.decoding_method = t13n::kDecodingMethodStatisticalMachineLearning;
    DecoderOptions completion;
    completion.decoding_method = t13n::kDecodingMethodCompletion;
    decoders_[0].reset(factory_.CreateDecoder("hi", statistical));
    decoders_[1].reset(factory_.CreateDecoder("ml", statistical));
    decoders_[2].reset(factory_.CreateDecoder("ru", statistical));
    decoders_[3].reset(factory_.CreateDecoder("hi", completion));
    decoders_[4].reset(factory_.CreateDecoder("ml", completion));
    for (const auto& decoder : decoders_) {
      if (decoder == nullptr) __builtin_trap();
    }
  }

  const DecoderInterface* Get(int kind) const { return decoders_[kind].get(); }

 private:
  // A few user-dictionary entries and custom tokens, so that their
  // candidates and completions are made too.
  static void FillUserFiles(DataManager* registry, const std::string& key) {
    const char* const kPairs[][2] = {
        {"ka", "\xE0\xA4\x95"},
        {"kam", "\xE0\xA4\x95\xE0\xA4\xAE"},
        {"kamal", "\xE0\xA4\x95\xE0\xA4\xAE\xE0\xA4\xB2"},
        {"privet", "\xD0\xBF\xD1\x80\xD0\xB8"},
    };
    t13n::UserDictionaryInterface* user = registry->GetUserDictionary(key);
    t13n::CustomTokenDictionaryInterface* tokens =
        registry->GetCustomTokenDictionary(key);
    for (const auto& pair : kPairs) {
      if (user != nullptr) user->Insert(pair[0], pair[1], 3);
      if (tokens != nullptr) tokens->Insert(pair[0], pair[1]);
    }
  }

  DecoderFactory factory_;
  std::unique_ptr<DecoderInterface> decoders_[5];
};

int Count(unsigned char b) {
  switch (b) {
    case 251: return -1;
    case 252: return INT_MIN;
    case 253: return INT_MAX;
    case 254: return 1000;
    case 255: return 100000;
    default: return b;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3 || size > 2048) return 0;
  static Decoders* decoders = new Decoders;
  const int kind = data[0] % 5;

  DecodeRequest request;
  request.requested_accuracy = data[1] % 3;
  request.suggest_custom_token_candidates = (data[2] & 1) != 0;
  request.enable_user_dictionary = (data[2] & 2) != 0;
  request.enable_user_cache = (data[2] & 4) != 0;
  size_t at = 3;
  while (at + 3 <= size && request.source_segments.size() < 16) {
    DecodeRequest::SourceSegment segment;
    segment.is_context = (data[at] & 1) != 0;
    segment.num_suggestions = Count(data[at + 1]);
    segment.num_completions = Count(data[at + 2]);
    at += 3;
    const size_t start = at;
    while (at < size && data[at] != '\n') ++at;
    segment.current_text.assign(reinterpret_cast<const char*>(data) + start,
                                at - start);
    if (at < size) ++at;
    request.source_segments.push_back(segment);
  }

  DecodeResponse response;
  decoders->Get(kind)->Decode(request, &response);

  size_t list = 0;
  for (size_t i = 0; i < request.source_segments.size(); ++i) {
    const DecodeRequest::SourceSegment& segment = request.source_segments[i];
    if (segment.is_context) continue;
    if (list >= response.candidate_lists.size()) __builtin_trap();
    const DecodeResponse::CandidateList& candidates =
        response.candidate_lists[list++];
    if (candidates.segment_index != static_cast<int>(i)) __builtin_trap();
    if (kind < 3 && segment.num_suggestions >= 0 &&
        candidates.candidates.size() >
            static_cast<size_t>(segment.num_suggestions)) {
      __builtin_trap();
    }
    for (const DecodeResponse::Candidate& c : candidates.candidates) {
      if (c.type < t13n::kCandidateNormal ||
          c.type > t13n::kCandidateUserDictionaryCompletion) {
        __builtin_trap();
      }
    }
  }
  if (list != response.candidate_lists.size()) __builtin_trap();
  return 0;
}
