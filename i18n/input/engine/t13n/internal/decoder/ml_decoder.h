// MLDecoder: the decoder of the method "DM_STATISTICAL_MACHINE_LEARNING".
// It runs the per-segment pipeline of MLRBDecoderBase with the statistical
// transliterator (segment lattice, dictionary boost, ranking) as its
// statistical source.

#ifndef I18N_INPUT_ENGINE_T13N_INTERNAL_DECODER_ML_DECODER_H_
#define I18N_INPUT_ENGINE_T13N_INTERNAL_DECODER_ML_DECODER_H_

#include <string>
#include <vector>

#include "i18n/input/engine/t13n/internal/decoder/decode_request.h"
#include "i18n/input/engine/t13n/internal/decoder/decode_response.h"
#include "i18n/input/engine/t13n/internal/decoder/mlrb_decoder_base.h"

namespace i18n_input {
namespace engine {
namespace t13n {

class MLTransliterator;
class SegmentMappingsReader;
class Soundexer;

// Not thread-safe beyond what its models allow; calls are serialised.
class MLDecoder : public MLRBDecoderBase {
 public:
  // Every model is borrowed and must outlive the decoder. The source and
  // target alphabets and the segment mappings must be present (the decoder
  // creator guarantees it); every other model may be null. Case sensitivity
  // is the target alphabet's.
  MLDecoder(const std::string& name, const LangAlphabet* source_alphabet,
            const LangAlphabet* target_alphabet,
            const SegmentMappingsReader* segment_mappings,
            const Soundexer* soundexer,
            const LookupDictionary* lookup_dictionary,
            const LookupDictionary* loan_words_dictionary,
            const WordDictionaryReader* word_dictionary,
            const CustomTokenDictionaryInterface* custom_token_dictionary,
            const PhoneticMappings* phonetic_mappings,
            UserCacheInterface* user_cache,
            UserDictionaryInterface* user_dictionary);
  // Deletes the statistical transliterator.
  ~MLDecoder() override;
  MLDecoder(const MLDecoder&) = delete;
  MLDecoder& operator=(const MLDecoder&) = delete;

  // The statistical transliteration of the segment's text as typed, with
  // the low-accuracy search for ACCURACY_LOW and at most the segment's
  // number of suggestions: one CANDIDATE_NORMAL candidate per result, in
  // the transliterator's rank order, with its text, score and raw score.
  void Transliterate(
      const DecodeRequest& request, int segment_index,
      std::vector<DecodeResponse::Candidate>* candidates) const override;

 private:
  MLTransliterator* const transliterator_;  // owned, never null
};

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input

#endif  // I18N_INPUT_ENGINE_T13N_INTERNAL_DECODER_ML_DECODER_H_
