// A decode remembers its word-dictionary walks (word_dictionary_memo.h) and
// answers exactly as without them: over the Hindi sample models with the
// 50,000-word benchmark dictionary, every prefix of the typed sample words
// decoded through Decode (which opens the memo) gives the candidates, scores
// and types that DecodeOneSegment gives outside any memo, where every
// dictionary walk searches the trie; and the answers a decoder keeps across
// decodes leave every later decode as a fresh decoder's.

#include <stddef.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "i18n/input/engine/t13n/internal/decoder/decode_request.h"
#include "i18n/input/engine/t13n/internal/decoder/decode_response.h"
#include "i18n/input/engine/t13n/internal/decoder/decoder_base.h"
#include "i18n/input/engine/t13n/internal/decoder/decoder_factory.h"
#include "i18n/input/engine/t13n/internal/decoder/decoder_options.h"
#include "i18n/input/engine/t13n/internal/models/data_manager.h"
#include "i18n/input/engine/t13n/internal/models/model_names.h"
#include "i18n/input/engine/t13n/internal/models/word_dictionary_memo.h"

namespace i18n_input {
namespace engine {
namespace t13n {
namespace {

const std::string kModels = NORVEX_HI_MODELS_DIR;

void EnrolModels(DataManager* data) {
  data->EnrollData(kHindiDecoder, kSourceAlphabetModel,
                   kModels + "/source_alphabet.bin");
  data->EnrollData(kHindiDecoder, kTargetAlphabetModel,
                   kModels + "/target_alphabet.bin");
  data->EnrollData(kHindiDecoder, kSegmentMappingsModel,
                   kModels + "/segment_mappings.bin");
  data->EnrollData(kHindiDecoder, kSoundexerModel, kModels + "/soundexer.bin");
  data->EnrollData(kHindiDecoder, kWordDictionary,
                   kModels + "/bench/word_dictionary_50000.bin");
}

DecoderInterface* NewDecoder(DecoderFactory* factory) {
  DecoderOptions options;
  options.decoding_method = kDecodingMethodStatisticalMachineLearning;
  return factory->CreateDecoder(kHindiDecoder, options);
}

// Every prefix of every typed sample word, in order.
std::vector<std::string> TypingWorkload() {
  std::vector<std::string> workload;
  std::ifstream in(NORVEX_HI_SOURCE_DIR "/accuracy_words.tsv");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const std::string typed = line.substr(0, line.find('\t'));
    for (size_t n = 1; n <= typed.size(); ++n) {
      workload.push_back(typed.substr(0, n));
    }
  }
  return workload;
}

// One segment asking for 5 candidates, of which 2 may be completions; the
// text is set per decode.
DecodeRequest OneSegmentRequest() {
  DecodeRequest request;
  request.source_segments.resize(1);
  request.source_segments[0].num_suggestions = 5;
  request.source_segments[0].num_completions = 2;
  return request;
}

TEST(DecoderBaseMemoTest, DecodesAsWithoutTheMemo) {
  DecoderFactory factory;
  EnrolModels(factory.GetDataManager());
  std::unique_ptr<DecoderInterface> decoder(NewDecoder(&factory));
  ASSERT_NE(nullptr, decoder);
  const DecoderBase* base = dynamic_cast<const DecoderBase*>(decoder.get());
  ASSERT_NE(nullptr, base);

  const std::vector<std::string> workload = TypingWorkload();
  ASSERT_GT(workload.size(), 1000u);

  DecodeRequest request = OneSegmentRequest();
  size_t completions = 0;
  for (const std::string& text : workload) {
    request.source_segments[0].current_text = text;
    ASSERT_EQ(nullptr, WordDictionaryMemo::Current());
    std::vector<DecodeResponse::Candidate> plain;
    base->DecodeOneSegment(request, 0, &plain);
    DecodeResponse response;
    decoder->Decode(request, &response);
    ASSERT_EQ(1u, response.candidate_lists.size());
    const std::vector<DecodeResponse::Candidate>& memo =
        response.candidate_lists[0].candidates;
    ASSERT_EQ(plain.size(), memo.size()) << text;
    for (size_t i = 0; i < plain.size(); ++i) {
      EXPECT_EQ(plain[i].text, memo[i].text) << text << " #" << i;
      EXPECT_EQ(plain[i].score, memo[i].score) << text << " #" << i;
      EXPECT_EQ(plain[i].type, memo[i].type) << text << " #" << i;
      if (plain[i].type == kCandidateAutoCompletion) ++completions;
    }
  }
  // The completions come from the walks the memo keeps.
  EXPECT_GT(completions, workload.size());
}

// A decoder keeps the answers of large dictionary walks from one decode to
// the next: the typing workload decoded twice through one decoder (the
// cache filling, then full) gives what a fresh decoder gives for each text.
TEST(DecoderBaseMemoTest, DecodesAsAFreshDecoderAcrossDecodes) {
  DecoderFactory factory;
  EnrolModels(factory.GetDataManager());
  std::unique_ptr<DecoderInterface> decoder(NewDecoder(&factory));
  ASSERT_NE(nullptr, decoder);
  const std::vector<std::string> workload = TypingWorkload();
  ASSERT_GT(workload.size(), 1000u);

  DecodeRequest request = OneSegmentRequest();
  std::vector<std::vector<DecodeResponse::Candidate> > fresh;
  for (const std::string& text : workload) {
    request.source_segments[0].current_text = text;
    std::unique_ptr<DecoderInterface> once(NewDecoder(&factory));
    ASSERT_NE(nullptr, once);
    DecodeResponse response;
    once->Decode(request, &response);
    ASSERT_EQ(1u, response.candidate_lists.size());
    fresh.push_back(response.candidate_lists[0].candidates);
  }
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t w = 0; w < workload.size(); ++w) {
      request.source_segments[0].current_text = workload[w];
      DecodeResponse response;
      decoder->Decode(request, &response);
      ASSERT_EQ(1u, response.candidate_lists.size());
      const std::vector<DecodeResponse::Candidate>& got =
          response.candidate_lists[0].candidates;
      ASSERT_EQ(fresh[w].size(), got.size()) << workload[w];
      for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(fresh[w][i].text, got[i].text)
            << "pass " << pass << " " << workload[w] << " #" << i;
        EXPECT_EQ(fresh[w][i].score, got[i].score)
            << "pass " << pass << " " << workload[w] << " #" << i;
        EXPECT_EQ(fresh[w][i].type, got[i].type)
            << "pass " << pass << " " << workload[w] << " #" << i;
      }
    }
  }
}

}  // namespace
}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
