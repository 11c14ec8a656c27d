// Twiddler: a re-ranking hook of the statistical decoder. A registered
// twiddler sees the statistical candidates of every segment before they are
// merged into the segment's list, and may reorder or change them.

#ifndef I18N_INPUT_ENGINE_T13N_INTERNAL_DECODER_TWIDDLER_H_
#define I18N_INPUT_ENGINE_T13N_INTERNAL_DECODER_TWIDDLER_H_

#include <vector>

#include "i18n/input/engine/t13n/internal/decoder/decode_request.h"
#include "i18n/input/engine/t13n/internal/decoder/decode_response.h"

namespace i18n_input {
namespace engine {
namespace t13n {

// Implementations are called by one decoding call at a time.
class Twiddler {
 public:
  Twiddler() {}
  virtual ~Twiddler() {}
  Twiddler(const Twiddler&) = delete;
  Twiddler& operator=(const Twiddler&) = delete;

  // May reorder or change `candidates`, the statistical candidates of
  // segment `segment_index` of `request`.
  virtual void TwiddleCandidates(
      const DecodeRequest& request, int segment_index,
      std::vector<DecodeResponse::Candidate>* candidates) const = 0;
};

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input

#endif  // I18N_INPUT_ENGINE_T13N_INTERNAL_DECODER_TWIDDLER_H_
