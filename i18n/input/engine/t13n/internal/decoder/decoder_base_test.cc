// Tests of DecoderBase: the segment walk of Decode, MergeCandidates (score
// lift, canonical texts, duplicates, order kept), custom-token candidates and
// AppendCompletions against a small word dictionary built here.

#include "i18n/input/engine/t13n/internal/decoder/decoder_base.h"

#include <cmath>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "i18n/input/engine/t13n/internal/decoder/decode_request.h"
#include "i18n/input/engine/t13n/internal/decoder/decode_response.h"
#include "i18n/input/engine/t13n/internal/models/lang_alphabet.h"
#include "i18n/input/engine/t13n/internal/models/word_dictionary_reader.h"
#include "testing/decoder_test_support.h"
#include "testing/model_testdata.h"
#include "testing/word_dictionary_image.h"

namespace i18n_input {
namespace engine {
namespace t13n {
namespace {

typedef DecodeResponse::Candidate Candidate;
typedef std::vector<Candidate> Candidates;

using testing_support::FakeCustomTokens;
using testing_support::ShowCandidates;

// Shorthand for a candidate. Type comes before raw score here, unlike MakeCandidate, so a test
// that names a type can still leave the raw score at 0. The completion tests pass whole numbers as
// scores, which become floats.
Candidate C(const std::string& text, float score, int type = kCandidateNormal,
            float raw_score = 0.0f) {
  Candidate c;
  c.text = text;
  c.score = score;
  c.raw_score = raw_score;
  c.type = type;
  return c;
}

// A decoder whose per-segment step records the index it was called with
// and answers with the segment's text and its index as score.
class RecordingDecoder : public DecoderBase {
 public:
  RecordingDecoder(const LangAlphabet* alphabet,
                   const WordDictionaryReader* words,
                   const CustomTokenDictionaryInterface* tokens)
      : DecoderBase("xx-t-i0-und", alphabet, words, tokens) {}

  // The score is the segment index as a float, so a list shows which call filled it. Decode hands
  // over a fresh list for each segment, which is why appending leaves exactly one candidate in it.
  void DecodeOneSegment(const DecodeRequest& request, int segment_index,
                        Candidates* candidates) const override {
    calls_.push_back(segment_index);
    candidates->push_back(
        C(request.source_segments[segment_index].current_text,
          static_cast<float>(segment_index)));
  }

  // Segment indices in call order. Mutable because DecodeOneSegment is const; it is never cleared,
  // so a test that expects exact calls needs its own decoder.
  mutable std::vector<int> calls_;
};

// The counts 5 and 1 are only plausible filler: RecordingDecoder reads neither, so nothing in the
// Decode tests depends on them.
DecodeRequest::SourceSegment Segment(const std::string& text,
                                     bool is_context) {
  DecodeRequest::SourceSegment segment;
  segment.current_text = text;
  segment.is_context = is_context;
  segment.num_suggestions = 5;
  segment.num_completions = 1;
  return segment;
}

TEST(DecodeRequestTest, DefaultsAreAllZero) {
  // A const object without an initialiser also makes the compiler check the record: an int or bool
  // member that lost its default value would no longer compile here.
  const DecodeRequest request;
  EXPECT_TRUE(request.source_segments.empty());
  // Compared with the literal 0 rather than kAccuracyDefault, so the test also pins that constant
  // to 0.
  EXPECT_EQ(request.requested_accuracy, 0);
  EXPECT_EQ(request.canonical_scheme_id, "");
  EXPECT_FALSE(request.suggest_custom_token_candidates);
  EXPECT_FALSE(request.enable_user_cache);
  EXPECT_FALSE(request.enable_user_dictionary);
  const DecodeRequest::SourceSegment segment;
  EXPECT_EQ(segment.current_text, "");
  EXPECT_FALSE(segment.is_context);
  EXPECT_EQ(segment.num_suggestions, 0);
  EXPECT_EQ(segment.num_completions, 0);
  const Candidate candidate;
  EXPECT_EQ(candidate.score, 0.0f);
  EXPECT_EQ(candidate.raw_score, 0.0f);
  EXPECT_EQ(candidate.type, kCandidateNormal);
  EXPECT_EQ(DecodeResponse::CandidateList().segment_index, 0);
}

// A list's segment_index is the position in the request, not the position among the lists. With
// the flags {false, true, false, false, true} there are three lists, and they carry 0, 2 and 3.
TEST(DecoderBaseDecodeTest, ContextSegmentsGetNoList) {
  struct Case {
    // One flag per segment; the segment at position i gets the text "s" followed by i.
    std::vector<bool> is_context;
    std::vector<int> indices;  // the segment index of every list
  };
  const Case cases[] = {
      {{}, {}},
      {{false}, {0}},
      {{true}, {}},
      {{true, false, true}, {1}},
      {{false, true, false, false, true}, {0, 2, 3}},
      {{true, true, false}, {2}},
  };
  for (const Case& c : cases) {
    DecodeRequest request;
    for (size_t i = 0; i < c.is_context.size(); ++i) {
      request.source_segments.push_back(
          Segment("s" + std::to_string(i), c.is_context[i]));
    }
    // A new decoder per case, so calls_ starts empty and holds this case's calls alone.
    RecordingDecoder decoder(nullptr, nullptr, nullptr);
    DecodeResponse response;
    // Lists of an earlier answer are dropped.
    response.candidate_lists.resize(3);
    decoder.Decode(request, &response);
    SCOPED_TRACE(::testing::PrintToString(c.is_context));
    // Compares order as well as content: segments must be visited from first to last, once each,
    // with context segments never reaching DecodeOneSegment.
    EXPECT_EQ(decoder.calls_, c.indices);
    // Must be fatal on a mismatch, because the loop below indexes candidate_lists by the expected
    // count.
    ASSERT_EQ(response.candidate_lists.size(), c.indices.size());
    for (size_t j = 0; j < c.indices.size(); ++j) {
      const DecodeResponse::CandidateList& list = response.candidate_lists[j];
      EXPECT_EQ(list.segment_index, c.indices[j]);
      ASSERT_EQ(list.candidates.size(), 1u);
      EXPECT_EQ(list.candidates[0].text, "s" + std::to_string(c.indices[j]));
    }
  }
}

// The segment is not context, so it would be decoded if there were a response. An empty calls_
// shows that Decode returns before the walk and not merely before writing a result.
TEST(DecoderBaseDecodeTest, NullResponseDoesNothing) {
  DecodeRequest request;
  request.source_segments.push_back(Segment("a", false));
  RecordingDecoder decoder(nullptr, nullptr, nullptr);
  decoder.Decode(request, nullptr);
  EXPECT_TRUE(decoder.calls_.empty());
  EXPECT_EQ(decoder.name(), "xx-t-i0-und");
}

// The lift is decided once, from the first score of `from` and the last score of `into`, before
// duplicates are looked at. In the duplicate case 7 >= 1 turns 2 and 1 into 9 and 8, although the
// "b" that brought the 7 is then dropped; the "b" already there keeps its own type.
TEST(DecoderBaseMergeTest, LiftAppendAndDuplicates) {
  const float kNaN = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    Candidates into;
    Candidates from;
    Candidates want;
  };
  // The last score, 1.0, is the threshold for a lift: 3.0 and 1.0 lift, 0.5 does not. The 2.0 in
  // front plays no part in the decision.
  const Candidates ab = {C("a", 2.0f), C("b", 1.0f)};
  const Case cases[] = {
      {"greater first score lifts", ab, {C("x", 3.0f)},
       {C("a", 5.0f), C("b", 4.0f), C("x", 3.0f)}},
      {"smaller first score appends only", ab, {C("x", 0.5f)},
       {C("a", 2.0f), C("b", 1.0f), C("x", 0.5f)}},
      {"tie lifts", ab, {C("x", 1.0f)},
       {C("a", 3.0f), C("b", 2.0f), C("x", 1.0f)}},
      {"only the first score decides the lift", ab,
       {C("x", 0.5f), C("y", 9.0f)},
       {C("a", 2.0f), C("b", 1.0f), C("x", 0.5f), C("y", 9.0f)}},
      {"empty into never lifts", {}, {C("x", 3.0f), C("y", 4.0f)},
       {C("x", 3.0f), C("y", 4.0f)}},
      {"empty from changes nothing", ab, {}, ab},
      {"text already in into is skipped, the lift still applies", ab,
       {C("b", 7.0f, kCandidateAutoCompletion), C("z", 1.0f)},
       {C("a", 9.0f), C("b", 8.0f), C("z", 1.0f)}},
      {"repeat within from keeps the first", {},
       {C("x", 1.0f, kCandidateNormal), C("x", 2.0f, kCandidateUserCache)},
       {C("x", 1.0f, kCandidateNormal)}},
      {"type and raw score are copied", ab,
       {C("x", 0.1f, kCandidateUserDictionary, 0.7f)},
       {C("a", 2.0f), C("b", 1.0f), C("x", 0.1f, kCandidateUserDictionary,
                                         0.7f)}},
  };
  RecordingDecoder decoder(nullptr, nullptr, nullptr);
  for (const Case& c : cases) {
    // The cases are const and a merge changes its target, so each one works on a copy.
    Candidates into = c.into;
    decoder.MergeCandidates(c.from, &into);
    EXPECT_EQ(ShowCandidates(into, true), ShowCandidates(c.want, true))
        << c.name;
  }

  // A NaN on either side gives no lift.
  Candidates into = {C("a", 2.0f), C("b", kNaN)};
  // 5.0 >= NaN is false, so "a" stays at 2.0 instead of rising to 7.0, and "x" is still appended.
  decoder.MergeCandidates({C("x", 5.0f)}, &into);
  ASSERT_EQ(into.size(), 3u);
  EXPECT_EQ(into[0].score, 2.0f);
  // NaN is unequal even to itself, so an equality check could not pass here.
  EXPECT_TRUE(std::isnan(into[1].score));
  into = ab;
  decoder.MergeCandidates({C("x", kNaN)}, &into);
  ASSERT_EQ(into.size(), 3u);
  EXPECT_EQ(into[0].score, 2.0f);
  EXPECT_EQ(into[1].score, 1.0f);
}

// Canonical here means that the two joiners are gone while the letters and the virama stay, so
// spellings that differ only in joiners count as one candidate.
TEST(DecoderBaseMergeTest, TextsAreCanonicalisedByTheTargetAlphabet) {
  LangAlphabet alphabet;
  ASSERT_TRUE(alphabet.LoadFromMMap(testing_support::MapFileReadOnly(
      testing_support::TestDataPath("hi_alphabet.bin"))));
  const std::string ka = "\xE0\xA4\x95", ga = "\xE0\xA4\x97";
  const std::string virama = "\xE0\xA5\x8D";
  const std::string zwj = "\xE2\x80\x8D", zwnj = "\xE2\x80\x8C";
  const std::string canonical = ka + virama + ga;

  RecordingDecoder decoder(&alphabet, nullptr, nullptr);
  Candidates into;
  // The first two texts both become `canonical`. The second is dropped although `into` was empty
  // at the start, because each text is compared with what this same merge has already appended.
  decoder.MergeCandidates(
      {C(ka + zwj + virama + ga, 2.0f), C(ka + virama + zwnj + ga, 1.0f),
       C(ga + zwj, 0.5f)},
      &into);
  EXPECT_EQ(ShowCandidates(into, true),
            ShowCandidates({C(canonical, 2.0f), C(ga, 0.5f)}, true));
  // A later merge compares canonical texts with those already there.
  decoder.MergeCandidates({C(canonical + zwj, 0.1f)}, &into);
  // The text is a duplicate, and 0.1 is below the last score 0.5, so this merge neither appends
  // nor lifts.
  EXPECT_EQ(into.size(), 2u);

  // A list merged into itself: lifted by its first score, then the texts
  // whose canonical form is new are appended.
  Candidates self = {C(ka + zwj, 2.0f), C(ga, 1.0f), C(ga + zwnj, 0.5f)};
  // MergeCandidates copies the list first when both arguments are the same vector. Otherwise
  // appending could move the elements being read, and the scores read would already be lifted.
  decoder.MergeCandidates(self, &self);
  // 2.0 >= 0.5 lifts the three scores to 4.0, 3.0 and 2.5. Texts already in `into` are not
  // rewritten, so the first entry keeps its joiner and plain ka counts as new; it is appended with
  // the unlifted 2.0. Both ga texts reduce to ga, which is present.
  EXPECT_EQ(ShowCandidates(self, true),
            ShowCandidates({C(ka + zwj, 4.0f), C(ga, 3.0f), C(ga + zwnj, 2.5f),
                            C(ka, 2.0f)},
                           true));
}

TEST(DecoderBaseCustomTokenTest, AppendsValuesAsTheyAre) {
  FakeCustomTokens tokens({{"Ram", {"R1", "R2", "R1"}}, {"ram", {"r"}}});
  RecordingDecoder decoder(nullptr, nullptr, &tokens);
  Candidates candidates = {C("old", 4.0f)};
  // The text is not lower-cased; repeats are kept.
  EXPECT_EQ(decoder.AddCustomTokenCandidates("Ram", &candidates), 3);
  // "old" keeps its 4.0: values are appended directly, not through MergeCandidates, so there is no
  // lift and the second "R1" is not removed.
  EXPECT_EQ(ShowCandidates(candidates, true),
            ShowCandidates(
                {C("old", 4.0f), C("R1", 1.0f, kCandidateCustomToken, 1.0f),
                 C("R2", 1.0f, kCandidateCustomToken, 1.0f),
                 C("R1", 1.0f, kCandidateCustomToken, 1.0f)},
                true));
  EXPECT_EQ(decoder.AddCustomTokenCandidates("none", &candidates), 0);
  EXPECT_EQ(candidates.size(), 4u);

  // Without a dictionary the call returns 0 before touching the list.
  RecordingDecoder without(nullptr, nullptr, nullptr);
  EXPECT_EQ(without.AddCustomTokenCandidates("Ram", &candidates), 0);
  EXPECT_EQ(candidates.size(), 4u);
}

// The completions of "ka", best first: kam 50, kama 40, kamal 30, kamra 20,
// kal 10 (none long enough for the length penalty).
class DecoderBaseCompletionsTest : public ::testing::Test {
 protected:
  // A failed ASSERT in SetUp makes gtest skip the test body, so no test runs against a dictionary
  // that did not load.
  void SetUp() override {
    ASSERT_TRUE(testing_support::BuildWordDictionaryImage(
        {{"kam", 50}, {"kama", 40}, {"kamal", 30}, {"kamra", 20},
         {"kal", 10}, {"pa", 5}},
        &image_));
    ASSERT_TRUE(words_.LoadFromArray(
        reinterpret_cast<const unsigned char*>(image_.data()),
        static_cast<unsigned int>(image_.size())));
  }

  // Holds the bytes passed to LoadFromArray. It is declared before words_ and therefore destroyed
  // after it, so the bytes outlast the reader; keep this order.
  std::string image_;
  WordDictionaryReader words_;
};

// The number of candidates kept is N - C plus the leading custom tokens, raised to N - E when only
// E < C completions are found. Cut user-dictionary completions go back first, and dictionary
// completions take what is left up to N.
TEST_F(DecoderBaseCompletionsTest, CutAndAppend) {
  const int kCt = kCandidateCustomToken;
  const int kAuto = kCandidateAutoCompletion;
  const int kUdc = kCandidateUserDictionaryCompletion;
  struct Case {
    const char* name;
    // N, the places in the list, and C, how many of them completions may take.
    int n, c;
    Candidates list;
    Candidates want;
  };
  // With N = 5 and C = 2, 5 - 2 = 3 are kept and "s" and "t" are cut. The best completion scores
  // 50, which is >= the last kept score 3, so the kept scores rise by 50 to 55, 54 and 53.
  const Candidates five = {C("ka", 5), C("q", 4), C("r", 3), C("s", 2),
                           C("t", 1)};
  // With N = 8 and C = 6 the first count is 2, but only 5 completions exist and 2 + 5 < 8, so 8 -
  // 5 = 3 are kept. With N = 4 and two cut user-dictionary completions, 4 - 2 - 2 = 0 places
  // remain, so both return and no merge lifts them. A duplicate is not replaced: "kama" is skipped
  // and the list ends at 4, without trying "kamal". With N = 3, C = 1 and two leading tokens, 3 -
  // 1 + 2 = 4 are kept, so a list already longer than N is left alone.
  const Case cases[] = {
      {"keep 3, cut 2, append two completions (lifted by 50)", 5, 2, five,
       {C("ka", 55), C("q", 54), C("r", 53), C("kam", 50, kAuto),
        C("kama", 40, kAuto)}},
      {"a leading custom token: keep 4, cut 1, append one", 5, 2,
       {C("T", 1, kCt, 1), C("ka", 5), C("q", 4), C("r", 3), C("s", 2)},
       {C("T", 51, kCt, 1), C("ka", 55), C("q", 54), C("r", 53),
        C("kam", 50, kAuto)}},
      {"no entries: nothing cut, nothing appended", 5, 2,
       {C("x", 5), C("q", 4), C("r", 3), C("s", 2), C("t", 1)},
       {C("x", 5), C("q", 4), C("r", 3), C("s", 2), C("t", 1)}},
      {"prefixes are the first two texts that are not custom tokens", 5, 2,
       {C("T", 1, kCt), C("q", 5), C("pa", 4), C("ka", 3)},
       // "pa" has no completion, "ka" is third: nothing found.
       {C("T", 1, kCt), C("q", 5), C("pa", 4), C("ka", 3)}},
      {"the second prefix's completions count", 5, 2,
       {C("T", 1, kCt), C("pa", 4), C("ka", 3)},
       {C("T", 51, kCt), C("pa", 54), C("ka", 53), C("kam", 50, kAuto),
        C("kama", 40, kAuto)}},
      {"a cut user-dictionary completion survives ahead of completions", 5,
       2,
       {C("ka", 5), C("q", 4), C("r", 3), C("s", 2), C("u", 1, kUdc)},
       {C("ka", 55), C("q", 54), C("r", 53), C("u", 51, kUdc),
        C("kam", 50, kAuto)}},
      {"kept user-dictionary completions are not moved", 5, 2,
       {C("ka", 5), C("u", 4, kUdc), C("r", 3), C("s", 2), C("t", 1)},
       {C("ka", 55), C("u", 54, kUdc), C("r", 53), C("kam", 50, kAuto),
        C("kama", 40, kAuto)}},
      {"user-dictionary completions fill every place", 4, 2,
       {C("ka", 5), C("q", 4), C("u", 3, kUdc), C("v", 2, kUdc)},
       {C("ka", 5), C("q", 4), C("u", 3, kUdc), C("v", 2, kUdc)}},
      {"too few entries leave room to the candidates", 8, 6,
       {C("ka", 9), C("q", 8), C("r", 7), C("s", 6), C("t", 5)},
       {C("ka", 59), C("q", 58), C("r", 57), C("kam", 50, kAuto),
        C("kama", 40, kAuto), C("kamal", 30, kAuto), C("kamra", 20, kAuto),
        C("kal", 10, kAuto)}},
      {"a short list is filled up", 4, 3, {C("ka", 100)},
       {C("ka", 100), C("kam", 50, kAuto), C("kama", 40, kAuto),
        C("kamal", 30, kAuto)}},
      {"a completion already in the list is skipped", 5, 2,
       {C("ka", 100), C("q", 90), C("kama", 80)},
       {C("ka", 100), C("q", 90), C("kama", 80), C("kam", 50, kAuto)}},
      {"an empty list asks for nothing", 5, 2, {}, {}},
      {"more leading custom tokens than C: nothing appended", 3, 1,
       {C("A", 1, kCt), C("B", 1, kCt), C("ka", 5), C("q", 4)},
       {C("A", 1, kCt), C("B", 1, kCt), C("ka", 5), C("q", 4)}},
      {"C = 0", 5, 0, five, five},
      {"C = N", 5, 5, five, five},
      {"C > N", 5, 7, five, five},
      {"negative C", 5, -1, five, five},
      {"negative N", -5, 2, five, five},
  };
  RecordingDecoder decoder(nullptr, &words_, nullptr);
  for (const Case& c : cases) {
    Candidates list = c.list;
    decoder.AppendCompletions(c.n, c.c, &list);
    EXPECT_EQ(ShowCandidates(list, true), ShowCandidates(c.want, true))
        << c.name;
  }
}

TEST_F(DecoderBaseCompletionsTest, NothingWithoutAWordDictionary) {
  // N = 5 and C = 2 are valid counts and "ka" has completions in the fixture's dictionary, so the
  // null dictionary alone is why the list stays as it is.
  RecordingDecoder decoder(nullptr, nullptr, nullptr);
  Candidates list = {C("ka", 5), C("q", 4)};
  decoder.AppendCompletions(5, 2, &list);
  EXPECT_EQ(ShowCandidates(list, true),
            ShowCandidates({C("ka", 5), C("q", 4)}, true));
}

// Completions are merged through the virtual MergeCandidates.
TEST_F(DecoderBaseCompletionsTest, MergeIsVirtual) {
  // The override counts what it is given and appends it without a lift, so its result differs
  // visibly from the base's.
  class CountingDecoder : public RecordingDecoder {
   public:
    explicit CountingDecoder(const WordDictionaryReader* words)
        : RecordingDecoder(nullptr, words, nullptr) {}
    void MergeCandidates(const Candidates& from,
                         Candidates* into) const override {
      merged_ += static_cast<int>(from.size());
      into->insert(into->end(), from.begin(), from.end());
    }
    mutable int merged_ = 0;
  };
  CountingDecoder decoder(&words_);
  Candidates list = {C("ka", 0)};
  // N = 3 and C = 2 keep 1 candidate and leave two places, so both completions arrive in a single
  // merge.
  decoder.AppendCompletions(3, 2, &list);
  EXPECT_EQ(decoder.merged_, 2);
  // "ka" still scores 0. The base merge would have lifted it to 50, since 50 >= 0.
  EXPECT_EQ(ShowCandidates(list, true),
            ShowCandidates({C("ka", 0), C("kam", 50, kCandidateAutoCompletion),
                            C("kama", 40, kCandidateAutoCompletion)},
                           true));
}

}  // namespace
}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
