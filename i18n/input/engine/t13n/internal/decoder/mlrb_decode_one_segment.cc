// MLRBDecoderBase::DecodeOneSegment: the per-segment candidate pipeline of
// the statistical decoder, with the loan-word placement and the case and
// duplicate handling of its last step.

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "i18n/input/engine/t13n/internal/decoder/decoder_options.h"
#include "i18n/input/engine/t13n/internal/decoder/mlrb_decoder_base.h"
#include "i18n/input/engine/t13n/internal/decoder/phonetic_transliterator.h"
#include "i18n/input/engine/t13n/internal/decoder/static_transliterator.h"
#include "i18n/input/engine/t13n/internal/models/lang_alphabet.h"
#include "i18n/input/engine/t13n/internal/models/lookup_dictionary.h"
#include "strings/case.h"
#include "strings/utf8_codec.h"
#include "util/utf8/internal/unicode_text.h"
#include "util/utf8/internal/unilib.h"

namespace i18n_input {
namespace engine {
namespace t13n {

namespace {

typedef std::vector<DecodeResponse::Candidate> CandidateList;

// The most code points a segment may have and still be decoded.
const int kMaxSegmentCodePoints = 40;
// A code point takes at most 4 bytes: a longer text has more than
// kMaxSegmentCodePoints code points in any valid reading. The byte bound
// also caps the work on text made of stray continuation bytes, which the
// code-point count skips.
const size_t kMaxSegmentBytes = 4 * kMaxSegmentCodePoints;

// The number of suggestions as the unsigned bound the pipeline compares
// against: a negative count is no bound at all.
uint32_t Bound(int num_suggestions) {
  return static_cast<uint32_t>(num_suggestions);
}

// Whether the list is full; if so it is cut to `bound` candidates.
bool StopIfFull(uint32_t bound, CandidateList* candidates) {
  if (candidates->size() < bound) return false;
  candidates->resize(bound);
  return true;
}

bool HasMoreThanMaxCodePoints(const std::string& text) {
  if (text.size() > kMaxSegmentBytes) return true;
  // Only the count is read: an alias, neither checked nor repaired.
  UnicodeText unicode;
  unicode.UnsafePointToUTF8(text.data(), static_cast<int>(text.size()));
  return unicode.size() > kMaxSegmentCodePoints;
}

// Places the loan word `loan` into `list`, `k` being the size the list had
// before the static and statistical steps: right before or after the
// candidate at k, with the score of the candidate it displaces, unless a
// candidate at a position up to k already has its text. A later copy of
// its text is erased. A list that never reaches position k gets it last.
void PlaceLoanWord(DecodeResponse::Candidate loan, size_t k,
                   CandidateList* list) {
  if (list->empty()) {
    list->push_back(loan);
    return;
  }
  bool inserted = false;
  for (size_t j = 0; j < list->size(); ++j) {
    if (!inserted) {
      // Reached with j <= k only: position k inserts.
      if ((*list)[j].text == loan.text) return;
      if (j == k) {
        const size_t p = (*list)[k].score > loan.score ? k + 1 : k;
        if (p < list->size()) loan.score = (*list)[p].score;
        list->insert(list->begin() + p, loan);
        inserted = true;
        j = p;  // the walk goes on at p + 1
      }
    } else if ((*list)[j].text == loan.text) {
      list->erase(list->begin() + j);
      return;
    }
  }
  if (!inserted) list->push_back(loan);
}

// The first character of `text`, its length taken from the lead byte but
// not beyond the text, upper-cased; the rest unchanged.
std::string UpperFirstCharacter(const std::string& text) {
  if (text.empty()) return text;
  size_t length = kUTF8CharLength[static_cast<unsigned char>(text[0])];
  if (length > text.size()) length = text.size();
  return UniLib::ToUpper(text.data(), static_cast<int>(length)) +
         text.substr(length);
}

// Erases every candidate whose text equals that of an earlier one.
void DropRepeatedTexts(CandidateList* candidates) {
  size_t kept = 0;
  for (size_t i = 0; i < candidates->size(); ++i) {
    bool repeated = false;
    for (size_t j = 0; j < kept && !repeated; ++j) {
      repeated = (*candidates)[j].text == (*candidates)[i].text;
    }
    if (repeated) continue;
    if (kept != i) (*candidates)[kept] = (*candidates)[i];
    ++kept;
  }
  candidates->resize(kept);
}

}  // namespace

void MLRBDecoderBase::DecodeOneSegment(const DecodeRequest& request,
                                       int segment_index,
                                       CandidateList* candidates) const {
  if (candidates == nullptr) return;
  candidates->clear();
  if (segment_index < 0 ||
      static_cast<size_t>(segment_index) >= request.source_segments.size()) {
    return;
  }
  const DecodeRequest::SourceSegment& segment =
      request.source_segments[segment_index];
  const std::string& text = segment.current_text;
  if (HasMoreThanMaxCodePoints(text)) return;
  const int num_suggestions = segment.num_suggestions;
  const int num_completions = segment.num_completions;
  const uint32_t bound = Bound(num_suggestions);

  // Custom tokens, appended as they are.
  size_t custom_tokens = 0;
  if (request.suggest_custom_token_candidates) {
    const int added = AddCustomTokenCandidates(text, candidates);
    custom_tokens = added > 0 ? static_cast<size_t>(added) : 0;
  }
  if (StopIfFull(bound, candidates)) return;

  const std::string lower = UniLib::ToLower(text);

  if (request.enable_user_cache) {
    AppendUserCacheCandidate(lower, candidates);
    if (StopIfFull(bound, candidates)) return;
  }
  if (request.enable_user_dictionary) {
    AppendUserDictionaryCandidates(lower, candidates);
    if (StopIfFull(bound, candidates)) return;
  }

  // The phonetic result: merged now when forced, otherwise folded into the
  // statistical list below.
  DecodeResponse::Candidate phonetic =
      MakeCandidate(std::string(), 0.0f, 0.0f, kCandidateNormal);
  bool phonetic_merged = false;
  if (phonetic_transliterator_ != nullptr) {
    bool forced = false;
    if (phonetic_transliterator_->Transliterate(text, &phonetic.text,
                                                &phonetic.score, &forced) &&
        forced) {
      MergeCandidates(CandidateList(1, phonetic), candidates);
      phonetic_merged = true;
      if (StopIfFull(bound, candidates)) return;
    }
  }

  if (lookup_dictionary_ != nullptr) {
    const LookupDictionary::Lookups* lookups =
        lookup_dictionary_->GetLookups(lower);
    if (lookups != nullptr) {
      size_t n = lookups->size();
      if (n > bound) n = bound;
      CandidateList from;
      from.reserve(n);
      for (size_t i = 0; i < n; ++i) {
        from.push_back(MakeCandidate((*lookups)[i].first, (*lookups)[i].second,
                                     0.0f, kCandidateNormal));
      }
      MergeCandidates(from, candidates);
      if (StopIfFull(bound, candidates)) return;
    }
  }

  // The static result: merged now (score 1.0) when it is a number,
  // otherwise after the statistical candidates (score 0.5).
  const size_t first_transliterated = candidates->size();
  std::string static_text;
  bool static_merged = false;
  if (static_transliterator_ != nullptr) {
    bool forced = false;
    static_transliterator_->Transliterate(text, &static_text, &forced);
    if (!static_text.empty() && forced) {
      MergeCandidates(
          CandidateList(1, MakeCandidate(static_text, 1.0f, 0.0f,
                                         kCandidateNormal)),
          candidates);
      static_merged = true;
      if (StopIfFull(bound, candidates)) return;
    }
  }

  CandidateList t13n;
  Transliterate(request, segment_index, &t13n);
  TwiddleResults(request, segment_index, &t13n);
  if (!phonetic_merged && !phonetic.text.empty()) {
    InsertPhoneticCandidateToT13nCandidates(phonetic, &t13n);
  }
  MergeCandidates(t13n, candidates);

  if (!static_merged && !static_text.empty()) {
    MergeCandidates(CandidateList(1, MakeCandidate(static_text, 0.5f, 0.0f,
                                                   kCandidateNormal)),
                    candidates);
  }

  if (loan_words_dictionary_ != nullptr) {
    const LookupDictionary::Lookups* lookups =
        loan_words_dictionary_->GetLookups(lower);
    if (lookups != nullptr && !lookups->empty()) {
      const std::string& target = lookups->front().first;
      PlaceLoanWord(
          MakeCandidate(target_alphabet() != nullptr
                            ? target_alphabet()->Canonicalize(target)
                            : target,
                        lookups->front().second, 0.0f, kCandidateNormal),
          first_transliterated, candidates);
    }
  }

  if (request.enable_user_dictionary && num_completions > 0) {
    AppendUserDictionaryCompletions(lower, candidates);
  }
  AppendCompletions(num_suggestions, num_completions, candidates);

  if (candidates->size() > bound) candidates->resize(bound);
  if (!case_sensitive_) return;

  const Capitalization capitalization = GetCapitalization(text.c_str());
  if (capitalization == kFirstUpper) {
    for (size_t i = custom_tokens; i < candidates->size(); ++i) {
      (*candidates)[i].text = UpperFirstCharacter((*candidates)[i].text);
    }
  } else if (capitalization == kAllUpper) {
    for (size_t i = custom_tokens; i < candidates->size(); ++i) {
      (*candidates)[i].text = UniLib::ToUpper((*candidates)[i].text);
    }
  }
  DropRepeatedTexts(candidates);
}

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
