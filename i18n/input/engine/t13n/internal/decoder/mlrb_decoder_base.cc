// MLRBDecoderBase: construction, destruction, the re-ranking hooks and the
// candidate sources of the user cache, the user dictionary and the phonetic
// insertion. The per-segment pipeline is in mlrb_decode_one_segment.cc.

#include "i18n/input/engine/t13n/internal/decoder/mlrb_decoder_base.h"

#include <stddef.h>

#include "i18n/input/engine/t13n/internal/decoder/decoder_options.h"
#include "i18n/input/engine/t13n/internal/decoder/phonetic_transliterator.h"
#include "i18n/input/engine/t13n/internal/decoder/static_transliterator.h"
#include "i18n/input/engine/t13n/internal/decoder/user_cache_interface.h"
#include "i18n/input/engine/t13n/internal/models/lang_alphabet.h"
#include "i18n/input/engine/t13n/internal/models/user_dictionary_interface.h"
#include "i18n/input/engine/t13n/proto/user_dictionary_entry.pb.h"

namespace i18n_input {
namespace engine {
namespace t13n {

// Sets up the decoder over its borrowed models and gathers candidates for a text from the user
// cache, the user dictionary and a phonetic result. The cache and dictionary methods share one
// path: they return early when the model is absent or finds nothing, otherwise build a local list
// and hand it to MergeCandidates. The phonetic insertion edits the caller's list itself, because
// the new candidate's place and score depend on its neighbours. Twiddlers have to be registered
// before TwiddleResults runs, since it walks just those present at the call.
MLRBDecoderBase::MLRBDecoderBase(
    const std::string& name, bool case_sensitive,
    const LookupDictionary* lookup_dictionary,
    const LookupDictionary* loan_words_dictionary,
    const LangAlphabet* target_alphabet,
    const WordDictionaryReader* word_dictionary,
    const CustomTokenDictionaryInterface* custom_token_dictionary,
    const PhoneticMappings* phonetic_mappings, UserCacheInterface* user_cache,
    UserDictionaryInterface* user_dictionary)
    : DecoderBase(name, target_alphabet, word_dictionary,
                  custom_token_dictionary),
      case_sensitive_(case_sensitive),
      lookup_dictionary_(lookup_dictionary),
      loan_words_dictionary_(loan_words_dictionary),
      static_transliterator_(nullptr),
      phonetic_transliterator_(nullptr),
      user_cache_(user_cache),
      user_dictionary_(user_dictionary) {
  // Mappings win when both arguments are given, so an alphabet beside them builds no static
  // transliterator. With neither argument both pointers keep the null from the initialiser list.
  if (phonetic_mappings != nullptr) {
    phonetic_transliterator_ =
        new PhoneticTransliterator(*phonetic_mappings, word_dictionary);
  } else if (target_alphabet != nullptr) {
    static_transliterator_ = new StaticTransliterator(*target_alphabet);
  }
}

MLRBDecoderBase::~MLRBDecoderBase() {
  // Members are destroyed after this body, so the explicit clear is what puts the twiddlers before
  // the transliterators. At least one of the deletes below gets null, which does nothing.
  twiddlers_.clear();
  delete phonetic_transliterator_;
  delete static_transliterator_;
}

void MLRBDecoderBase::RegisterTwiddler(Twiddler* twiddler) {
  if (twiddler != nullptr) twiddlers_.push_back(twiddler);
}

void MLRBDecoderBase::TwiddleResults(
    const DecodeRequest& request, int segment_index,
    std::vector<DecodeResponse::Candidate>* candidates) const {
  for (size_t i = 0; i < twiddlers_.size(); ++i) {
    twiddlers_[i]->TwiddleCandidates(request, segment_index, candidates);
  }
}

void MLRBDecoderBase::AppendUserCacheCandidate(
    const std::string& text,
    std::vector<DecodeResponse::Candidate>* candidates) const {
  if (user_cache_ == nullptr) return;
  const std::string cached = user_cache_->GetCachedText(text);
  if (cached.empty()) return;
  std::vector<DecodeResponse::Candidate> from;
  from.push_back(MakeCandidate(cached, 1.0f, 1.0f, kCandidateUserCache));
  MergeCandidates(from, candidates);
}

void MLRBDecoderBase::MergeUserDictionaryEntries(
    const std::vector<UserDictionaryEntryProto>& entries, int type,
    std::vector<DecodeResponse::Candidate>* candidates) const {
  // All targets go into one list because a merge raises the scores already present: two entries
  // come out at 1 each, while merging them one by one would leave 2 and 1.
  std::vector<DecodeResponse::Candidate> from;
  from.reserve(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    from.push_back(MakeCandidate(entries[i].target(), 1.0f, 0.0f, type));
  }
  MergeCandidates(from, candidates);
}

void MLRBDecoderBase::AppendUserDictionaryCandidates(
    const std::string& text,
    std::vector<DecodeResponse::Candidate>* candidates) const {
  if (user_dictionary_ == nullptr) return;
  std::vector<UserDictionaryEntryProto> entries;
  if (!user_dictionary_->Search(text, &entries)) return;
  MergeUserDictionaryEntries(entries, kCandidateUserDictionary, candidates);
}

void MLRBDecoderBase::AppendUserDictionaryCompletions(
    const std::string& text,
    std::vector<DecodeResponse::Candidate>* candidates) const {
  if (user_dictionary_ == nullptr) return;
  std::vector<UserDictionaryEntryProto> entries;
  if (!user_dictionary_->PrefixSearch(text, &entries)) return;
  MergeUserDictionaryEntries(entries, kCandidateUserDictionaryCompletion,
                             candidates);
}

void MLRBDecoderBase::InsertPhoneticCandidateToT13nCandidates(
    const DecodeResponse::Candidate& phonetic,
    std::vector<DecodeResponse::Candidate>* candidates) const {
  if (candidates->empty()) {
    candidates->push_back(phonetic);
    return;
  }
  // The negated comparison puts exactly 5.0, and also a NaN first score, on the side of limit 3.
  const size_t limit = !((*candidates)[0].score < 5.0f) ? 3 : 1;
  bool inserted = false;
  for (size_t j = 0; j < candidates->size(); ++j) {
    if ((*candidates)[j].text == phonetic.text) {
      // Before the insertion an equal text ends the walk with the list unchanged; after it, the
      // repeat is dropped. With [a 0.9, b 0.5, c 0.2] and c at 0.7, the new c goes in at 1 and the
      // old one, by then at 3, is erased. Returning at once means the indices shifted by the erase
      // are not used again.
      if (inserted) candidates->erase(candidates->begin() + j);
      return;
    }
    if (!inserted && ((*candidates)[j].score < phonetic.score || j >= limit)) {
      // phonetic must not refer to an element of candidates: the insert moves elements, and
      // phonetic.text is read again in later rounds.
      candidates->insert(candidates->begin() + j, phonetic);
      inserted = true;
      // The displaced candidate is now at j + 1; the walk goes on there.
      if ((*candidates)[j].score < (*candidates)[j + 1].score) {
        (*candidates)[j].score = (*candidates)[j + 1].score;
      }
    }
  }
  // Reached when the list is no longer than the limit and phonetic outscores nothing: [a 6] has
  // limit 3, so p at 1 goes last with its own score.
  if (!inserted) candidates->push_back(phonetic);
}

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
