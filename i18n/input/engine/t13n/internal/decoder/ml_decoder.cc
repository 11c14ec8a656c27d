// MLDecoder: construction and the statistical transliteration step.

#include "i18n/input/engine/t13n/internal/decoder/ml_decoder.h"

#include <stddef.h>

#include "i18n/input/engine/t13n/internal/decoder/decoder_options.h"
#include "i18n/input/engine/t13n/internal/decoder/ml_transliterator.h"
#include "i18n/input/engine/t13n/internal/models/lang_alphabet.h"

namespace i18n_input {
namespace engine {
namespace t13n {

// Connects the statistical transliterator to the per-segment pipeline of the base class. The
// constructor hands the dictionaries, caches and phonetic mappings to the base and builds the one
// transliterator from the alphabets, segment mappings, soundexer and word dictionary, so the word
// dictionary and the target alphabet serve both sides. Transliterate then picks one segment of the
// request, runs the transliterator on it and copies the ranked results into response candidates.
MLDecoder::MLDecoder(
    const std::string& name, const LangAlphabet* source_alphabet,
    const LangAlphabet* target_alphabet,
    const SegmentMappingsReader* segment_mappings, const Soundexer* soundexer,
    const LookupDictionary* lookup_dictionary,
    const LookupDictionary* loan_words_dictionary,
    const WordDictionaryReader* word_dictionary,
    const CustomTokenDictionaryInterface* custom_token_dictionary,
    const PhoneticMappings* phonetic_mappings, UserCacheInterface* user_cache,
    UserDictionaryInterface* user_dictionary)
    : MLRBDecoderBase(name,
                      target_alphabet != nullptr &&
                          target_alphabet->IsCaseSensitive(),
                      lookup_dictionary, loan_words_dictionary,
                      target_alphabet, word_dictionary,
                      custom_token_dictionary, phonetic_mappings, user_cache,
                      user_dictionary),
      transliterator_(new MLTransliterator(source_alphabet, target_alphabet,
                                           segment_mappings, soundexer,
                                           word_dictionary)) {}

// The delete sits here because the header only forward-declares MLTransliterator; its complete
// type is needed to run the destructor.
MLDecoder::~MLDecoder() { delete transliterator_; }

void MLDecoder::Transliterate(
    const DecodeRequest& request, int segment_index,
    std::vector<DecodeResponse::Candidate>* candidates) const {
  // An index outside [0, size) gives an empty list, so results of an earlier call cannot linger in
  // *candidates.
  if (segment_index < 0 ||
      static_cast<size_t>(segment_index) >= request.source_segments.size()) {
    candidates->clear();
    return;
  }
  const DecodeRequest::SourceSegment& segment =
      request.source_segments[segment_index];
  MLTransliterator::T13NOutput output;
  // Default and high accuracy take the same wide search. A num_suggestions below 1 is turned into
  // 5 by the callee.
  transliterator_->Transliterate(segment.current_text,
                                 request.requested_accuracy == kAccuracyLow,
                                 segment.num_suggestions, &output);
  candidates->resize(output.candidates.size());
  for (size_t i = 0; i < output.candidates.size(); ++i) {
    DecodeResponse::Candidate& c = (*candidates)[i];
    c.text = output.candidates[i].text;
    c.score = output.candidates[i].score;
    c.raw_score = output.candidates[i].raw_score;
    c.type = kCandidateNormal;
  }
}

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
