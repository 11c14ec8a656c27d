// MLRBDecoderBase: the base of the statistical decoder. It holds the models
// and tools of the per-segment candidate pipeline (the lookup and loan-words
// dictionaries, one rule transliterator, the user cache and dictionary, the
// re-ranking hooks) and runs that pipeline for every non-context segment:
// custom tokens, the user cache and dictionary, a forced phonetic result,
// the lookup dictionary and a forced static (number) result, each followed
// by a stop once the list is full; then the statistical transliteration
// with the unforced rule results folded in, loan words and completions; at
// last the cut to the number of suggestions and, for scripts with letter
// case, the case of the typed text and the removal of repeated texts.
// Subclasses provide the statistical transliteration.

#ifndef I18N_INPUT_ENGINE_T13N_INTERNAL_DECODER_MLRB_DECODER_BASE_H_
#define I18N_INPUT_ENGINE_T13N_INTERNAL_DECODER_MLRB_DECODER_BASE_H_

#include <string>
#include <vector>

#include "i18n/input/engine/t13n/internal/decoder/decode_request.h"
#include "i18n/input/engine/t13n/internal/decoder/decode_response.h"
#include "i18n/input/engine/t13n/internal/decoder/decoder_base.h"
#include "i18n/input/engine/t13n/internal/decoder/twiddler.h"
#include "util/nvx/pointer_vector.h"

namespace i18n_input {
namespace engine {
namespace t13n {

class CustomTokenDictionaryInterface;
class LangAlphabet;
class LookupDictionary;
class PhoneticMappings;
class PhoneticTransliterator;
class StaticTransliterator;
class UserCacheInterface;
class UserDictionaryEntryProto;
class UserDictionaryInterface;
class WordDictionaryReader;

// A decoder changes no state while decoding; the caller serialises calls.
class MLRBDecoderBase : public DecoderBase {
 public:
  // Every model is borrowed and must outlive the decoder; any may be null.
  // With phonetic mappings the decoder owns a phonetic transliterator over
  // them and the word dictionary; otherwise, with a target alphabet, a
  // static transliterator over that alphabet; otherwise neither.
  // `case_sensitive` tells whether the target script has letter case.
  MLRBDecoderBase(const std::string& name, bool case_sensitive,
                  const LookupDictionary* lookup_dictionary,
                  const LookupDictionary* loan_words_dictionary,
                  const LangAlphabet* target_alphabet,
                  const WordDictionaryReader* word_dictionary,
                  const CustomTokenDictionaryInterface* custom_token_dictionary,
                  const PhoneticMappings* phonetic_mappings,
                  UserCacheInterface* user_cache,
                  UserDictionaryInterface* user_dictionary);
  // Deletes the twiddlers in registration order, then the transliterators.
  ~MLRBDecoderBase() override;
  MLRBDecoderBase(const MLRBDecoderBase&) = delete;
  MLRBDecoderBase& operator=(const MLRBDecoderBase&) = delete;

  // Fills `candidates` (emptied first) with at most N candidates of segment
  // `segment_index`, N being its number of suggestions (a negative N
  // imposes no bound). A segment of more than 40 code points gets none.
  void DecodeOneSegment(
      const DecodeRequest& request, int segment_index,
      std::vector<DecodeResponse::Candidate>* candidates) const override;

  // The statistical transliteration of segment `segment_index` into
  // `candidates` (passed empty), best first.
  virtual void Transliterate(
      const DecodeRequest& request, int segment_index,
      std::vector<DecodeResponse::Candidate>* candidates) const = 0;

  // Takes ownership of a non-null `twiddler`; null is ignored.
  void RegisterTwiddler(Twiddler* twiddler);
  // Runs every registered twiddler over `candidates`, in registration order.
  void TwiddleResults(const DecodeRequest& request, int segment_index,
                      std::vector<DecodeResponse::Candidate>* candidates) const;

  // Candidate sources of the pipeline. Each merges what it finds for the
  // (lower-cased) `text` into `candidates`; an absent model adds nothing.
  // The user cache's choice, type CANDIDATE_USERCACHE, scores 1.0 and 1.0.
  void AppendUserCacheCandidate(
      const std::string& text,
      std::vector<DecodeResponse::Candidate>* candidates) const;
  // The user dictionary's entries of `text`, in its order, score 1.0, raw 0,
  // type CANDIDATE_USERDICTIONARY.
  void AppendUserDictionaryCandidates(
      const std::string& text,
      std::vector<DecodeResponse::Candidate>* candidates) const;
  // The user dictionary's entries of sources starting with `text`, as above
  // with type CANDIDATE_USERDICTIONARY_COMPLETION.
  void AppendUserDictionaryCompletions(
      const std::string& text,
      std::vector<DecodeResponse::Candidate>* candidates) const;
  // Inserts `phonetic` into the statistical list `candidates` at the first
  // position where it outscores the candidate there, but no later than
  // position 1 (3 when the first score is at least 5.0), taking the score of
  // the candidate it displaces when that is higher. Nothing is inserted when
  // an equal text stands before that position; an equal text after it is
  // erased. An empty list just receives it.
  void InsertPhoneticCandidateToT13nCandidates(
      const DecodeResponse::Candidate& phonetic,
      std::vector<DecodeResponse::Candidate>* candidates) const;

  bool case_sensitive() const { return case_sensitive_; }
  const StaticTransliterator* static_transliterator() const {
    return static_transliterator_;
  }
  const PhoneticTransliterator* phonetic_transliterator() const {
    return phonetic_transliterator_;
  }

 private:
  // Appends `entries`' targets as candidates of `type` and merges them.
  void MergeUserDictionaryEntries(
      const std::vector<UserDictionaryEntryProto>& entries, int type,
      std::vector<DecodeResponse::Candidate>* candidates) const;

  const bool case_sensitive_;
  const LookupDictionary* const lookup_dictionary_;      // borrowed; may be null
  const LookupDictionary* const loan_words_dictionary_;  // borrowed; may be null
  // Owned; at most one of the two is non-null.
  StaticTransliterator* static_transliterator_;
  PhoneticTransliterator* phonetic_transliterator_;
  UserCacheInterface* const user_cache_;            // borrowed; may be null
  UserDictionaryInterface* const user_dictionary_;  // borrowed; may be null
  util::nvx::PointerVector<Twiddler> twiddlers_;    // owned
};

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input

#endif  // I18N_INPUT_ENGINE_T13N_INTERNAL_DECODER_MLRB_DECODER_BASE_H_
