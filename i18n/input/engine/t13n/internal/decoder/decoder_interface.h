// DecoderInterface: what the JNI bridge holds for every decoder handle.

#ifndef I18N_INPUT_ENGINE_T13N_INTERNAL_DECODER_DECODER_INTERFACE_H_
#define I18N_INPUT_ENGINE_T13N_INTERNAL_DECODER_DECODER_INTERFACE_H_

#include "i18n/input/engine/t13n/internal/decoder/decode_request.h"
#include "i18n/input/engine/t13n/internal/decoder/decode_response.h"

namespace i18n_input {
namespace engine {
namespace t13n {

// A decoder changes no state of its own while decoding; the caller
// serialises the calls into a decoder.
class DecoderInterface {
 public:
  DecoderInterface() {}
  virtual ~DecoderInterface() {}
  DecoderInterface(const DecoderInterface&) = delete;
  DecoderInterface& operator=(const DecoderInterface&) = delete;

  // Fills `response` with the candidate lists answering `request`. Keeps no
  // reference to either.
  virtual void Decode(const DecodeRequest& request,
                      DecodeResponse* response) const = 0;
};

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input

#endif  // I18N_INPUT_ENGINE_T13N_INTERNAL_DECODER_DECODER_INTERFACE_H_
