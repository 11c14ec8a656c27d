// CompletionDecoder: the decoder of the method "DM_COMPLETION". For every
// segment it returns the typed text followed by its completions from the
// word dictionary.

#ifndef I18N_INPUT_ENGINE_T13N_INTERNAL_DECODER_COMPLETION_DECODER_H_
#define I18N_INPUT_ENGINE_T13N_INTERNAL_DECODER_COMPLETION_DECODER_H_

#include <string>
#include <vector>

#include "i18n/input/engine/t13n/internal/decoder/decode_request.h"
#include "i18n/input/engine/t13n/internal/decoder/decode_response.h"
#include "i18n/input/engine/t13n/internal/decoder/decoder_base.h"

namespace i18n_input {
namespace engine {
namespace t13n {

class LangAlphabet;
class WordDictionaryReader;

// Changes nothing while decoding; the caller serialises calls.
class CompletionDecoder : public DecoderBase {
 public:
  // The models are borrowed and may be null; there is no custom-token
  // dictionary.
  CompletionDecoder(const std::string& name,
                    const LangAlphabet* target_alphabet,
                    const WordDictionaryReader* word_dictionary);
  ~CompletionDecoder() override;

  // Empties `candidates`; for N = num_suggestions > 0 appends the typed
  // text as typed {text, 1.0, 1.0, kCandidateNormal}, then, unless N is 1,
  // its completions (AppendCompletions with the segment's N and C). No
  // length limit, case handling or duplicate removal of its own. An index
  // outside the request's segments gives an empty list.
  void DecodeOneSegment(
      const DecodeRequest& request, int segment_index,
      std::vector<DecodeResponse::Candidate>* candidates) const override;
};

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input

#endif  // I18N_INPUT_ENGINE_T13N_INTERNAL_DECODER_COMPLETION_DECODER_H_
