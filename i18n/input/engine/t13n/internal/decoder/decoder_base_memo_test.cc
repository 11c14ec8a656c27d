// A decode remembers its word-dictionary walks (word_dictionary_memo.h) and
// answers exactly as without them: over the Hindi sample models with the
// 50,000-word benchmark dictionary, every prefix of the typed sample words
// decoded through Decode (which opens the memo) gives the candidates, scores
// and types that DecodeOneSegment gives outside any memo, where every
// dictionary walk searches the trie.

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

TEST(DecoderBaseMemoTest, DecodesAsWithoutTheMemo) {
  DecoderFactory factory;
  DataManager* data = factory.GetDataManager();
  data->EnrollData(kHindiDecoder, kSourceAlphabetModel,
                   kModels + "/source_alphabet.bin");
  data->EnrollData(kHindiDecoder, kTargetAlphabetModel,
                   kModels + "/target_alphabet.bin");
  data->EnrollData(kHindiDecoder, kSegmentMappingsModel,
                   kModels + "/segment_mappings.bin");
  data->EnrollData(kHindiDecoder, kSoundexerModel, kModels + "/soundexer.bin");
  data->EnrollData(kHindiDecoder, kWordDictionary,
                   kModels + "/bench/word_dictionary_50000.bin");
  DecoderOptions options;
  options.decoding_method = kDecodingMethodStatisticalMachineLearning;
  std::unique_ptr<DecoderInterface> decoder(
      factory.CreateDecoder(kHindiDecoder, options));
  ASSERT_NE(nullptr, decoder);
  const DecoderBase* base = dynamic_cast<const DecoderBase*>(decoder.get());
  ASSERT_NE(nullptr, base);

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
  ASSERT_GT(workload.size(), 1000u);

  DecodeRequest request;
  request.source_segments.resize(1);
  request.source_segments[0].num_suggestions = 5;
  request.source_segments[0].num_completions = 2;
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

}  // namespace
}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
