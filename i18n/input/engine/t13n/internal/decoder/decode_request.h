// DecodeRequest: one decode call into the engine, built by the JNI bridge
// from the Java request object and handed to a decoder's Decode. A plain
// record without behaviour.

#ifndef I18N_INPUT_ENGINE_T13N_INTERNAL_DECODER_DECODE_REQUEST_H_
#define I18N_INPUT_ENGINE_T13N_INTERNAL_DECODER_DECODE_REQUEST_H_

#include <string>
#include <vector>

#include "i18n/input/engine/t13n/internal/decoder/decoder_options.h"

namespace i18n_input {
namespace engine {
namespace t13n {

// A default-constructed request is all zero: no segments, accuracy 0, an
// empty scheme id, every switch false.
struct DecodeRequest {
  struct SourceSegment {
    // The segment as typed, UTF-8, upper case kept.
    std::string current_text;
    // A context segment gets no candidates and no candidate list.
    bool is_context = false;
    // The most candidates wanted for the segment (N).
    int num_suggestions = 0;
    // How many of those N places completions may take (C).
    int num_completions = 0;
  };

  // In the caller's order; a segment's position is its segment index.
  std::vector<SourceSegment> source_segments;
  // An Accuracy value.
  int requested_accuracy = kAccuracyDefault;
  // Carried from the caller; no decoder reads it.
  std::string canonical_scheme_id;
  // Lets the statistical decoder put custom-token candidates first.
  bool suggest_custom_token_candidates = false;
  // Lets the statistical decoder consult a user cache; always false for
  // requests that come through the JNI bridge.
  bool enable_user_cache = false;
  // Lets the statistical decoder use user-dictionary entries and
  // completions.
  bool enable_user_dictionary = false;
};

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input

#endif  // I18N_INPUT_ENGINE_T13N_INTERNAL_DECODER_DECODE_REQUEST_H_
