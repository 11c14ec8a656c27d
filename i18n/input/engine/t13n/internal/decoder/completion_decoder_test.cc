// Tests of CompletionDecoder: the typed text followed by completions from a
// small word dictionary built here, the bounds on the number of
// suggestions, and a whole request through Decode.

#include "i18n/input/engine/t13n/internal/decoder/completion_decoder.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "i18n/input/engine/t13n/internal/models/word_dictionary_reader.h"
#include "testing/decoder_test_support.h"
#include "testing/word_dictionary_image.h"

namespace i18n_input {
namespace engine {
namespace t13n {
namespace {

// Checks the decoder against a five-word dictionary that the fixture builds in memory and loads
// before each test. Two tests pass single segments to DecodeOneSegment and compare the list,
// rendered as text, with an exact string, so order and scores count as well as words. The last
// sends several segments through Decode to check which of them get a list and under which index.
typedef DecodeResponse::Candidate Candidate;
typedef std::vector<Candidate> Candidates;

using testing_support::ShowCandidates;

// Only the Decode test sets is_context; DecodeOneSegment does not read it.
DecodeRequest::SourceSegment Segment(const std::string& text, int n, int c,
                                     bool is_context = false) {
  DecodeRequest::SourceSegment segment;
  segment.current_text = text;
  segment.num_suggestions = n;
  segment.num_completions = c;
  segment.is_context = is_context;
  return segment;
}

class CompletionDecoderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Four words differ from "ka" at most by case and ending, and "Kab" alone has a capital, which
    // shows that lookup is case-sensitive. A failed assertion here keeps the test body from
    // running.
    ASSERT_TRUE(testing_support::BuildWordDictionaryImage(
        {{"kam", 50}, {"kama", 40}, {"kamal", 30}, {"Kab", 25}, {"pal", 7}},
        &image_));
    ASSERT_TRUE(words_.LoadFromArray(
        reinterpret_cast<const unsigned char*>(image_.data()),
        static_cast<unsigned int>(image_.size())));
  }

  // The candidates of one segment.
  Candidates DecodeOne(const CompletionDecoder& decoder,
                       const DecodeRequest::SourceSegment& segment) {
    DecodeRequest request;
    request.source_segments.push_back(segment);
    // Whatever the list held before is dropped.
    Candidates candidates = {Candidate()};
    decoder.DecodeOneSegment(request, 0, &candidates);
    return candidates;
  }

  // Declared before words_, so the bytes are destroyed after the reader loaded from them.
  std::string image_;
  WordDictionaryReader words_;
};

TEST_F(CompletionDecoderTest, TypedTextThenCompletions) {
  const CompletionDecoder decoder("hi-t-i0-und", nullptr, &words_);
  struct Case {
    const char* text;
    int n, c;
    std::string want;
  };
  // In these cases completions appear only when C is positive and below N: N=3, C=2 gives two,
  // while N=3, C=3 gives none. The typed score is 1 plus the best completion's, so "kam" gets 1 +
  // 40 = 41.
  const Case cases[] = {
      // The first completion's score 50 lifts the typed text's 1.0.
      {"ka", 5, 2, "ka 51 0 1\nkam 50 1 0\nkama 40 1 0\n"},
      {"ka", 3, 2, "ka 51 0 1\nkam 50 1 0\nkama 40 1 0\n"},
      {"ka", 10, 9, "ka 51 0 1\nkam 50 1 0\nkama 40 1 0\nkamal 30 1 0\n"},
      {"kam", 4, 3, "kam 41 0 1\nkama 40 1 0\nkamal 30 1 0\n"},
      // The typed text is kept as typed and looked up as typed.
      {"Ka", 4, 3, "Ka 26 0 1\nKab 25 1 0\n"},
      {"zz", 4, 3, "zz 1 0 1\n"},
      {"", 4, 3, " 1 0 1\n"},
      // Only the typed text.
      {"ka", 1, 0, "ka 1 0 1\n"},
      {"ka", 1, 1, "ka 1 0 1\n"},
      {"ka", 3, 0, "ka 1 0 1\n"},
      {"ka", 3, 3, "ka 1 0 1\n"},
      {"ka", 3, -2, "ka 1 0 1\n"},
      // Nothing at all.
      {"ka", 0, 0, ""},
      {"ka", -1, 2, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(
        ShowCandidates(DecodeOne(decoder, Segment(c.text, c.n, c.c)), true),
        c.want)
        << c.text << " N=" << c.n << " C=" << c.c;
  }
}

TEST_F(CompletionDecoderTest, WithoutWordDictionaryOnlyTheTypedText) {
  const CompletionDecoder decoder("hi-t-i0-und", nullptr, nullptr);
  EXPECT_EQ(ShowCandidates(DecodeOne(decoder, Segment("ka", 5, 2)), true),
            "ka 1 0 1\n");
}

TEST_F(CompletionDecoderTest, DecodeAnswersEveryNonContextSegment) {
  const CompletionDecoder decoder("hi-t-i0-und", nullptr, &words_);
  DecodeRequest request;
  // Segments 0 and 2 are context and get no list; 1, 3 and 4 do, and segment_index keeps their
  // position in the request.
  request.source_segments = {Segment("pa", 3, 1, true), Segment("ka", 3, 1),
                             Segment("pa", 3, 2, true), Segment("pa", 2, 1),
                             Segment("ka", 0, 0)};
  DecodeResponse response;
  decoder.Decode(request, &response);
  ASSERT_EQ(response.candidate_lists.size(), 3u);
  EXPECT_EQ(response.candidate_lists[0].segment_index, 1);
  EXPECT_EQ(ShowCandidates(response.candidate_lists[0].candidates, true),
            "ka 51 0 1\nkam 50 1 0\n");
  EXPECT_EQ(response.candidate_lists[1].segment_index, 3);
  EXPECT_EQ(ShowCandidates(response.candidate_lists[1].candidates, true),
            "pa 8 0 1\npal 7 1 0\n");
  // Asking for zero suggestions still yields a list for the segment, but an empty one.
  EXPECT_EQ(response.candidate_lists[2].segment_index, 4);
  EXPECT_TRUE(response.candidate_lists[2].candidates.empty());

  DecodeResponse empty;
  // A request without segments gives no lists at all.
  decoder.Decode(DecodeRequest(), &empty);
  EXPECT_TRUE(empty.candidate_lists.empty());
}

}  // namespace
}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
