// DecoderBase: the segment walk and the candidate tools shared by the
// decoders.

#include "i18n/input/engine/t13n/internal/decoder/decoder_base.h"

#include <stdint.h>

#include <algorithm>
#include <limits>

#include "i18n/input/engine/t13n/internal/models/lang_alphabet.h"
#include "i18n/input/engine/t13n/internal/models/word_dictionary_memo.h"
#include "i18n/input/engine/t13n/internal/models/word_dictionary_reader.h"
#include "i18n/input/engine/t13n/internal/storage/custom_token_dictionary_interface.h"

namespace i18n_input {
namespace engine {
namespace t13n {
namespace {

// Completions ask for the best words of at most this many leading texts.
const size_t kMaxCompletionPrefixes = 2;

}  // namespace

DecoderBase::DecoderBase(
    const std::string& name, const LangAlphabet* target_alphabet,
    const WordDictionaryReader* word_dictionary,
    const CustomTokenDictionaryInterface* custom_token_dictionary)
    : name_(name),
      target_alphabet_(target_alphabet),
      word_dictionary_(word_dictionary),
      custom_token_dictionary_(custom_token_dictionary) {}

DecoderBase::~DecoderBase() {}

void DecoderBase::Decode(const DecodeRequest& request,
                         DecodeResponse* response) const {
  if (response == nullptr) return;
  response->candidate_lists.clear();
  // The dictionary walks of this decode (the boost's prefix masses, then the
  // completions of the same candidates) are made once each, and the large
  // ones once for as long as their answers stay in the cache.
  const WordDictionaryMemo::Scope memo(&results_);
  // Segment indices are ints; segments past the int range get no list.
  const size_t count = std::min<size_t>(
      request.source_segments.size(),
      static_cast<size_t>(std::numeric_limits<int>::max()));
  for (size_t i = 0; i < count; ++i) {
    if (request.source_segments[i].is_context) continue;
    response->candidate_lists.emplace_back();
    DecodeResponse::CandidateList& list = response->candidate_lists.back();
    list.segment_index = static_cast<int>(i);
    DecodeOneSegment(request, static_cast<int>(i), &list.candidates);
  }
}

void DecoderBase::MergeCandidates(
    const std::vector<DecodeResponse::Candidate>& from,
    std::vector<DecodeResponse::Candidate>* into) const {
  if (from.empty()) return;
  if (&from == into) {
    // Appending to `into` would move the candidates still to be read.
    const std::vector<DecodeResponse::Candidate> copy(from);
    MergeCandidates(copy, into);
    return;
  }
  // A NaN on either side compares false: no lift.
  if (!into->empty() && from.front().score >= into->back().score) {
    const float lift = from.front().score;
    for (DecodeResponse::Candidate& candidate : *into) {
      candidate.score += lift;
    }
  }
  for (const DecodeResponse::Candidate& candidate : from) {
    std::string key = target_alphabet_ != nullptr
                          ? target_alphabet_->Canonicalize(candidate.text)
                          : candidate.text;
    bool present = false;
    for (const DecodeResponse::Candidate& existing : *into) {
      if (existing.text == key) {
        present = true;
        break;
      }
    }
    if (present) continue;
    into->push_back(candidate);
    into->back().text.swap(key);
  }
}

int DecoderBase::AddCustomTokenCandidates(
    const std::string& text,
    std::vector<DecodeResponse::Candidate>* candidates) const {
  if (custom_token_dictionary_ == nullptr) return 0;
  std::vector<std::string> values;
  custom_token_dictionary_->Get(text, &values);
  for (std::string& value : values) {
    candidates->emplace_back();
    DecodeResponse::Candidate& candidate = candidates->back();
    candidate.text.swap(value);
    candidate.score = 1.0f;
    candidate.raw_score = 1.0f;
    candidate.type = kCandidateCustomToken;
  }
  return static_cast<int>(std::min<size_t>(
      values.size(), static_cast<size_t>(std::numeric_limits<int>::max())));
}

void DecoderBase::AppendCompletions(
    int num_suggestions, int num_completions,
    std::vector<DecodeResponse::Candidate>* candidates) const {
  // Counts are taken in 64 bits so that no sum or difference of an int and
  // a list size wraps.
  const int64_t n = num_suggestions;
  const int64_t c = num_completions;
  if (!(1 <= c && c < n) || word_dictionary_ == nullptr) return;

  std::vector<std::string> prefixes;
  for (const DecodeResponse::Candidate& candidate : *candidates) {
    if (prefixes.size() == kMaxCompletionPrefixes) break;
    if (candidate.type != kCandidateCustomToken) {
      prefixes.push_back(candidate.text);
    }
  }
  std::vector<WordDictionaryReader::PrefixSuggestionEntry> entries;
  word_dictionary_->PrefixSearch(prefixes, num_completions, &entries);
  // The reader returns at most C entries; use no more than that.
  const int64_t e = std::min<int64_t>(static_cast<int64_t>(entries.size()), c);

  int64_t leading_custom_tokens = 0;
  while (leading_custom_tokens < static_cast<int64_t>(candidates->size()) &&
         (*candidates)[leading_custom_tokens].type == kCandidateCustomToken) {
    ++leading_custom_tokens;
  }
  int64_t keep = n - c + leading_custom_tokens;
  // Completions that cannot fill their places leave them to the
  // candidates already there.
  if (keep + e < n) keep = n - e;

  std::vector<DecodeResponse::Candidate> saved;
  if (static_cast<int64_t>(candidates->size()) > keep) {
    for (size_t i = static_cast<size_t>(keep); i < candidates->size(); ++i) {
      if ((*candidates)[i].type == kCandidateUserDictionaryCompletion) {
        saved.push_back((*candidates)[i]);
      }
    }
    candidates->resize(static_cast<size_t>(keep));
  }
  const int64_t s = static_cast<int64_t>(saved.size());
  const int64_t a =
      std::min(n - static_cast<int64_t>(candidates->size()) - s, e);
  if (a + s <= 0) return;
  const int64_t restored = std::min(a + s, s);
  for (int64_t i = 0; i < restored; ++i) {
    candidates->push_back(saved[static_cast<size_t>(i)]);
  }
  if (a <= 0) return;

  std::vector<DecodeResponse::Candidate> completions(static_cast<size_t>(a));
  for (size_t i = 0; i < completions.size(); ++i) {
    completions[i].text = entries[i].word;
    completions[i].score = static_cast<float>(entries[i].score);
    completions[i].raw_score = 0.0f;
    completions[i].type = kCandidateAutoCompletion;
  }
  MergeCandidates(completions, candidates);
}

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
