// Tests of MLDecoder over small real models: the statistical transliterator
// feeds the pipeline, the target alphabet's case sensitivity reaches the
// case step, and the full decode walks the segments.

#include "i18n/input/engine/t13n/internal/decoder/ml_decoder.h"

#include <memory>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "i18n/input/engine/t13n/internal/decoder/decoder_options.h"
#include "i18n/input/engine/t13n/internal/models/lang_alphabet.h"
#include "i18n/input/engine/t13n/internal/models/phonetic_mappings.h"
#include "i18n/input/engine/t13n/internal/models/segment_mappings_reader.h"
#include "testing/model_testdata.h"

namespace i18n_input {
namespace engine {
namespace t13n {
namespace {

using testing_support::MapFileReadOnly;
using testing_support::TestDataPath;

class MLDecoderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(source_.LoadFromMMap(
        MapFileReadOnly(TestDataPath("en_alphabet.bin"))));
    ASSERT_TRUE(target_.LoadFromMMap(
        MapFileReadOnly(TestDataPath("ru_alphabet.bin"))));
    ASSERT_TRUE(mappings_.LoadFromMMap(
        MapFileReadOnly(TestDataPath("ru_segment_mappings.bin"))));
  }

  MLDecoder* NewDecoder(const PhoneticMappings* phonetic) {
    return new MLDecoder("ru-t-m0-ime", &source_, &target_, &mappings_,
                         nullptr, nullptr, nullptr, nullptr, nullptr,
                         phonetic, nullptr, nullptr);
  }

  LangAlphabet source_;
  LangAlphabet target_;
  SegmentMappingsReader mappings_;
};

DecodeRequest::SourceSegment Segment(const std::string& text, int n,
                                     bool is_context) {
  DecodeRequest::SourceSegment segment;
  segment.current_text = text;
  segment.num_suggestions = n;
  segment.is_context = is_context;
  return segment;
}

TEST_F(MLDecoderTest, StatisticalCandidatesThroughTheWholeDecode) {
  std::unique_ptr<MLDecoder> decoder(NewDecoder(nullptr));
  EXPECT_TRUE(decoder->case_sensitive());
  EXPECT_NE(nullptr, decoder->static_transliterator());
  DecodeRequest request;
  request.source_segments.push_back(Segment("moskva", 3, true));
  request.source_segments.push_back(Segment("Moskva", 3, false));
  request.source_segments.push_back(Segment("moskva", 3, false));
  DecodeResponse response;
  decoder->Decode(request, &response);
  ASSERT_EQ(2u, response.candidate_lists.size());
  EXPECT_EQ(1, response.candidate_lists[0].segment_index);
  EXPECT_EQ(2, response.candidate_lists[1].segment_index);
  // The static transliterator reads the capital "M" through its lower case
  // (its spellings are lower case); re-cased, its result repeats the
  // statistical one and is dropped. Former fault: the "M" was skipped and
  // "Осква" followed with 0.5.
  const std::vector<DecodeResponse::Candidate>& capital =
      response.candidate_lists[0].candidates;
  ASSERT_EQ(1u, capital.size());
  EXPECT_EQ("Москва", capital[0].text);
  EXPECT_EQ(1.0f, capital[0].score);
  EXPECT_EQ(kCandidateNormal, capital[0].type);
  // In lower case the static result repeats the statistical one.
  const std::vector<DecodeResponse::Candidate>& lower =
      response.candidate_lists[1].candidates;
  ASSERT_EQ(1u, lower.size());
  EXPECT_EQ("москва", lower[0].text);
}

TEST_F(MLDecoderTest, TransliterateCopiesTheRankedResults) {
  std::unique_ptr<MLDecoder> decoder(NewDecoder(nullptr));
  for (int accuracy : {kAccuracyDefault, kAccuracyLow, kAccuracyHigh}) {
    DecodeRequest request;
    request.requested_accuracy = accuracy;
    request.source_segments.push_back(Segment("moskva", 5, false));
    std::vector<DecodeResponse::Candidate> candidates;
    decoder->Transliterate(request, 0, &candidates);
    ASSERT_EQ(1u, candidates.size()) << accuracy;
    EXPECT_EQ("москва", candidates[0].text);
    EXPECT_EQ(1.0f, candidates[0].score);
    EXPECT_GT(candidates[0].raw_score, 0.0f);
    EXPECT_EQ(kCandidateNormal, candidates[0].type);
  }
  // Only ACCURACY_LOW narrows the search: "qz" has twelve candidates, of
  // which the low-accuracy search keeps ten.
  for (int accuracy : {kAccuracyDefault, kAccuracyLow, kAccuracyHigh}) {
    DecodeRequest request;
    request.requested_accuracy = accuracy;
    request.source_segments.push_back(Segment("qz", 20, false));
    std::vector<DecodeResponse::Candidate> candidates;
    decoder->Transliterate(request, 0, &candidates);
    EXPECT_EQ(accuracy == kAccuracyLow ? 10u : 12u, candidates.size())
        << accuracy;
    if (!candidates.empty()) {
      EXPECT_EQ("кб", candidates[0].text);
    }
  }
  // A text without mappings gives nothing.
  DecodeRequest request;
  request.source_segments.push_back(Segment("xyz", 5, false));
  std::vector<DecodeResponse::Candidate> candidates;
  decoder->Transliterate(request, 0, &candidates);
  EXPECT_TRUE(candidates.empty());
}

TEST_F(MLDecoderTest, PhoneticMappingsReplaceTheStaticTransliterator) {
  PhoneticMappings phonetic;
  ASSERT_TRUE(
      phonetic.LoadFromMMap(MapFileReadOnly(TestDataPath("phonetic.bin"))));
  std::unique_ptr<MLDecoder> decoder(NewDecoder(&phonetic));
  EXPECT_NE(nullptr, decoder->phonetic_transliterator());
  EXPECT_EQ(nullptr, decoder->static_transliterator());
}

}  // namespace
}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
