// DecoderBase: the common base of the decoders. Decode walks the request's
// segments and leaves the work on one segment to DecodeOneSegment; the base
// also offers the candidate tools of the per-segment steps: merging one list
// into another (append only, never sorting), custom-token candidates and
// word-dictionary completions.

#ifndef I18N_INPUT_ENGINE_T13N_INTERNAL_DECODER_DECODER_BASE_H_
#define I18N_INPUT_ENGINE_T13N_INTERNAL_DECODER_DECODER_BASE_H_

#include <string>
#include <vector>

#include "i18n/input/engine/t13n/internal/decoder/decode_request.h"
#include "i18n/input/engine/t13n/internal/decoder/decode_response.h"
#include "i18n/input/engine/t13n/internal/decoder/decoder_interface.h"
#include "i18n/input/engine/t13n/internal/models/word_dictionary_memo.h"

namespace i18n_input {
namespace engine {
namespace t13n {

class CustomTokenDictionaryInterface;
class LangAlphabet;
class WordDictionaryReader;

// Holds only borrowed models; while decoding it changes nothing but its cache
// of word-dictionary answers, which changes no answer. The caller serialises
// calls.
class DecoderBase : public DecoderInterface {
 public:
  // `name` is the language key the decoder is made for. The models are
  // borrowed (they belong to the model registry, which must outlive the
  // decoder); any may be null, which removes its contribution.
  DecoderBase(const std::string& name, const LangAlphabet* target_alphabet,
              const WordDictionaryReader* word_dictionary,
              const CustomTokenDictionaryInterface* custom_token_dictionary);
  ~DecoderBase() override;

  // Empties response's lists, then for every segment that is not context
  // appends a list tagged with the segment's index and fills it with
  // DecodeOneSegment. Does nothing when `response` is null. The
  // word-dictionary walks of the call are remembered until it returns, and
  // the answers of the largest walks from one call to the next
  // (word_dictionary_memo.h), which changes no answer.
  void Decode(const DecodeRequest& request,
              DecodeResponse* response) const override;

  // Fills `candidates` (never null) for segment `segment_index` of
  // `request`, which is a valid index of a non-context segment.
  virtual void DecodeOneSegment(
      const DecodeRequest& request, int segment_index,
      std::vector<DecodeResponse::Candidate>* candidates) const = 0;

  // Appends the candidates of `from` to `into`, in order, each with its
  // text replaced by the target alphabet's canonical form (the text itself
  // without an alphabet), skipping those whose canonical text is already in
  // `into`. When `into` is not empty and from's first score is >= into's
  // last score, from's first score is first added to every score in `into`
  // (no lift when either is NaN). Nothing is sorted. `from` may be `into`.
  virtual void MergeCandidates(
      const std::vector<DecodeResponse::Candidate>& from,
      std::vector<DecodeResponse::Candidate>* into) const;

  // Appends the custom-token dictionary's values for `text` (unchanged) as
  // {value, 1.0, 1.0, kCandidateCustomToken}, in the dictionary's order,
  // without merging. Returns how many were appended; 0 without a
  // custom-token dictionary.
  int AddCustomTokenCandidates(
      const std::string& text,
      std::vector<DecodeResponse::Candidate>* candidates) const;

  // Gives up to `num_completions` (C) of the `num_suggestions` (N) places of
  // `candidates` to word-dictionary completions of the first two
  // non-custom-token texts: the list is cut to make room (leading custom
  // tokens and cut user-dictionary completions keep their places), then the
  // completions are merged in with MergeCandidates. Does nothing unless
  // 1 <= C < N and there is a word dictionary. What it appends never takes
  // the list beyond N.
  void AppendCompletions(
      int num_suggestions, int num_completions,
      std::vector<DecodeResponse::Candidate>* candidates) const;

  const std::string& name() const { return name_; }
  const LangAlphabet* target_alphabet() const { return target_alphabet_; }
  const WordDictionaryReader* word_dictionary() const {
    return word_dictionary_;
  }
  const CustomTokenDictionaryInterface* custom_token_dictionary() const {
    return custom_token_dictionary_;
  }

 private:
  const std::string name_;
  const LangAlphabet* const target_alphabet_;        // borrowed; may be null
  const WordDictionaryReader* const word_dictionary_;  // borrowed; may be null
  // Borrowed; may be null.
  const CustomTokenDictionaryInterface* const custom_token_dictionary_;
  // The answers of large word-dictionary walks, kept across decodes; only
  // Decode touches it.
  mutable WordDictionaryMemo::ResultCache results_;
};

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input

#endif  // I18N_INPUT_ENGINE_T13N_INTERNAL_DECODER_DECODER_BASE_H_
