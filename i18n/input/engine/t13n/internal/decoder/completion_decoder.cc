// CompletionDecoder: the typed text followed by its word-dictionary
// completions.

#include "i18n/input/engine/t13n/internal/decoder/completion_decoder.h"

namespace i18n_input {
namespace engine {
namespace t13n {

// Fills a segment's list in two steps: the typed text goes in first with score 1.0, then the
// inherited AppendCompletions works on that same list.
CompletionDecoder::CompletionDecoder(
    const std::string& name, const LangAlphabet* target_alphabet,
    const WordDictionaryReader* word_dictionary)
    : DecoderBase(name, target_alphabet, word_dictionary, nullptr) {}

CompletionDecoder::~CompletionDecoder() {}

void CompletionDecoder::DecodeOneSegment(
    const DecodeRequest& request, int segment_index,
    std::vector<DecodeResponse::Candidate>* candidates) const {
  // Clearing comes before the checks, so an early return leaves an empty list, not earlier
  // results.
  candidates->clear();
  if (segment_index < 0 ||
      static_cast<size_t>(segment_index) >= request.source_segments.size()) {
    return;
  }
  const DecodeRequest::SourceSegment& segment =
      request.source_segments[segment_index];
  const int num_suggestions = segment.num_suggestions;
  if (num_suggestions <= 0) return;
  candidates->emplace_back();
  // This reference points into the vector, so it must not be used once AppendCompletions has run,
  // as growth may move the elements.
  DecodeResponse::Candidate& typed = candidates->back();
  typed.text = segment.current_text;
  typed.score = 1.0f;
  typed.raw_score = 1.0f;
  typed.type = kCandidateNormal;
  if (num_suggestions != 1) {
    AppendCompletions(num_suggestions, segment.num_completions, candidates);
  }
}

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
