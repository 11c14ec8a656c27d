// DecodeResponse: the answer of one decode call, one candidate list per
// non-context segment. A plain record without behaviour; the order of a
// list's candidates is its ranking (scores of different sources are on
// different scales and nothing re-sorts by them).

#ifndef I18N_INPUT_ENGINE_T13N_INTERNAL_DECODER_DECODE_RESPONSE_H_
#define I18N_INPUT_ENGINE_T13N_INTERNAL_DECODER_DECODE_RESPONSE_H_

#include <string>
#include <vector>

#include "i18n/input/engine/t13n/internal/decoder/decoder_options.h"

namespace i18n_input {
namespace engine {
namespace t13n {

struct DecodeResponse {
  struct Candidate {
    // The candidate in the target script, UTF-8.
    std::string text;
    // As the producing step set it (and later merges lifted it).
    float score = 0.0f;
    // A second score kept inside the decoders; never reaches the caller.
    float raw_score = 0.0f;
    // A CandidateType value.
    int type = kCandidateNormal;
  };

  struct CandidateList {
    // Best first.
    std::vector<Candidate> candidates;
    // The index in DecodeRequest::source_segments of the segment answered.
    int segment_index = 0;
  };

  // One list per non-context segment, in segment order.
  std::vector<CandidateList> candidate_lists;
};

// A candidate with the given text, scores and type.
inline DecodeResponse::Candidate MakeCandidate(const std::string& text,
                                               float score, float raw_score,
                                               int type) {
  DecodeResponse::Candidate c;
  c.text = text;
  c.score = score;
  c.raw_score = raw_score;
  c.type = type;
  return c;
}

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input

#endif  // I18N_INPUT_ENGINE_T13N_INTERNAL_DECODER_DECODE_RESPONSE_H_
