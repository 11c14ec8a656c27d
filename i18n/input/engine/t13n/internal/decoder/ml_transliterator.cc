// The statistical transliterator: segment lattice, ranking and dictionary
// boost.

#include "i18n/input/engine/t13n/internal/decoder/ml_transliterator.h"

#include <stddef.h>
#include <stdint.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "i18n/input/engine/t13n/internal/models/lang_alphabet.h"
#include "i18n/input/engine/t13n/internal/models/soundexer.h"
#include "i18n/input/engine/t13n/internal/models/word_dictionary_reader.h"
#include "i18n/utf8/encoding_utils.h"
#include "strings/utf8_codec.h"
#include "util/nvx/top_n.h"
#include "util/utf8/internal/unilib.h"

namespace i18n_input {
namespace engine {
namespace t13n {

namespace {

// Weight of the whole word's PREFIX and SUFFIX mappings at the word's start.
const float kWholeWordWeight = 2.0f;
// Factor of a target segment of two or more characters, and of the conjunct
// form of a combination.
const float kMultiCharFactor = 1.5f;
const float kViramaFactor = 1.5f;

const int kDefaultNumCandidates = 5;
// The beams bound the entries kept per suffix table, and with them the number of pairs combined at
// each split point. They do not limit the table of the whole word.
const int kLowAccuracyBeam = 10;
const int kBeam = 50;

// Compared with the score per byte, before normalisation.
const double kMinBoostScore = 0.001;
const int kMaxBoostedCandidates = 20;
const size_t kFirstChoiceWindow = 10;
const size_t kFillWindow = 30;
// Added to an unnormalised score, so after the division by the best lattice score the visible gap
// is 1.0 / top.
const float kFirstScoreMargin = 1.0f;
const int kMaxSoundexSourceChars = 20;

// "Greater" on scores that stays a strict weak order when a model yields
// NaN: NaN ranks below every number, and NaNs tie with each other.
struct ScoreGreater {
  // With a plain a > b, NaN would tie with every number while the numbers still differ among
  // themselves, which breaks the ordering std::sort requires. Here (1.0, NaN) is true, while (NaN,
  // 1.0) and (NaN, NaN) are false.
  bool operator()(float a, float b) const {
    return a > b || (std::isnan(b) && !std::isnan(a));
  }
};

bool CandidateGreater(const MLTransliterator::T13NCandidate& a,
                      const MLTransliterator::T13NCandidate& b) {
  return ScoreGreater()(a.score, b.score);
}

void SortByScore(std::vector<MLTransliterator::T13NCandidate>* candidates) {
  std::sort(candidates->begin(), candidates->end(), CandidateGreater);
}

// Adds `delta` to the entry `key` of *table, inserting it with 0 first when
// absent. The key is copied only on insertion.
void AddScore(const std::string& key, float delta,
              MLTransliterator::ScoreTable* table) {
  MLTransliterator::ScoreTable::iterator it = table->find(key);
  if (it == table->end()) {
    it = table->insert(std::make_pair(key, 0.0f)).first;
  }
  // Scores accumulate: two cuts of the word that reach the same text with 0.2 and 0.1 leave 0.3 in
  // its entry.
  it->second += delta;
}

// Characters are counted and taken by the lead-byte rule, as the alphabet's
// helpers do.
std::string LastUTF8Char(const std::string& s) {
  return LangAlphabet::GetUTF8Char(s, EncodingUtils::UTF8StrLen(s) - 1);
}

}  // namespace

MLTransliterator::MLTransliterator(
    const LangAlphabet* source_alphabet, const LangAlphabet* target_alphabet,
    const SegmentMappingsReader* segment_mappings, const Soundexer* soundexer,
    const WordDictionaryReader* word_dictionary)
    : source_alphabet_(source_alphabet),
      target_alphabet_(target_alphabet),
      soundexer_(soundexer),
      segment_mappings_(segment_mappings),
      word_dictionary_(word_dictionary) {}

MLTransliterator::~MLTransliterator() {}

// ---------------------------------------------------------------------------
// The entry point.

void MLTransliterator::Transliterate(const std::string& source,
                                     bool low_accuracy, int n,
                                     T13NOutput* output) const {
  // The mapping look-ups, the soundex test and output->source all use this lowered form, so the
  // case of the input does not affect the result.
  const std::string lowered = UniLib::ToLower(source);
  if (n < 1) n = kDefaultNumCandidates;
  const int beam = low_accuracy ? kLowAccuracyBeam : kBeam;

  ScoreTable table(kTableBuckets);
  {
    // The memo is good for this call only: its tables are pruned to this call's beam and keyed by
    // the suffix alone. The block frees them as soon as the word's own table is complete, since
    // that table holds its own texts and scores.
    SuffixMemo memo(kTableBuckets);
    GenerateTransliterations(lowered, true, beam, &table, &memo);
    for (SuffixMemo::iterator it = memo.begin(); it != memo.end(); ++it) {
      delete it->second;
    }
  }

  std::vector<T13NCandidate>* candidates = &output->candidates;
  candidates->clear();
  PopulateTransliterationCandidates(table, candidates);
  SortByScore(candidates);
  // Read after the first sort, when the front is the best, and before the boost. Normalised scores
  // can therefore exceed 1: a best score of 0.5 boosted by 4 becomes 2.0 and is returned as 4.0,
  // with raw_score 2.0.
  const float top = candidates->empty() ? 0.0f : candidates->front().score;

  BoostDictionaryWords(candidates);
  // Boosting multiplies single scores and so breaks the order. Ranking looks only at the front of
  // the list and needs it sorted again.
  SortByScore(candidates);
  RankTransliterationResults(lowered, n, candidates);

  // A best score of 0 (a model of zero probabilities) would turn every
  // score into NaN: the scores are then left as they are.
  if (top != 0.0f) {
    for (T13NCandidate& c : *candidates) c.score /= top;
  }
  output->source = lowered;
}

// ---------------------------------------------------------------------------
// Ranking and dictionary boost.

void MLTransliterator::BoostDictionaryWords(
    std::vector<T13NCandidate>* candidates) const {
  int boosted = 0;
  for (T13NCandidate& c : *candidates) {
    // Stopping instead of skipping relies on the list being sorted best first: all later scores
    // are no higher.
    if (c.score < kMinBoostScore) break;
    // The normalised text is needed only for the look-up.
    if (word_dictionary_ != nullptr) {
      std::string normalized = target_alphabet_->Normalize(c.text);
      // Starts at 0, so a look-up that leaves v untouched counts as no boost.
      int v = 0;
      word_dictionary_->GetScore(normalized, &v);
      if (v > 0) {
        c.text = std::move(normalized);
        // A score of 0.2 with a dictionary value of 5 becomes 1.0.
        c.score *= static_cast<float>(v);
        ++boosted;
      }
    }
    // Only boosted candidates count towards the limit; those without a dictionary score are passed
    // over freely.
    if (boosted >= kMaxBoostedCandidates) break;
  }
}

void MLTransliterator::RankTransliterationResults(
    const std::string& source, int n,
    std::vector<T13NCandidate>* candidates) const {
  std::vector<T13NCandidate> ranked;
  // Copies move the text: *candidates is replaced at the end anyway.
  auto take = [&ranked](T13NCandidate* c) {
    T13NCandidate copy;
    copy.text = std::move(c->text);
    copy.score = c->score;
    // Fixes the raw score before the first result may be raised below, so raw_score keeps the
    // value the candidate was ranked with.
    copy.raw_score = c->score;
    ranked.push_back(std::move(copy));
  };

  // The first place goes to the best candidate that also passes the soundex test, even when
  // higher-scored ones precede it. If none in the window passes, nothing is taken here and the
  // fill loop below supplies the first result as well.
  const size_t first_window = std::min(kFirstChoiceWindow, candidates->size());
  for (size_t i = 0; i < first_window; ++i) {
    if (IsValidTransliteration(source, (*candidates)[i].text, true)) {
      take(&(*candidates)[i]);
      // take() has moved the text out, so the entry must leave the list or the fill loop would
      // meet it again. The shifted indices do no harm because the loop ends at once.
      candidates->erase(candidates->begin() + i);
      break;
    }
  }

  float second_score = 0.0f;
  const int64_t limit = n;
  // Computed after the erase, so the window covers 30 of the remaining candidates and stays within
  // the shortened list.
  const size_t fill_window = std::min(kFillWindow, candidates->size());
  // The result counts towards the limit from the first pick on: with n = 1 and a strict pick, this
  // loop takes nothing and second_score stays 0.
  for (size_t j = 0;
       j < fill_window && static_cast<int64_t>(ranked.size()) < limit; ++j) {
    T13NCandidate& c = (*candidates)[j];
    if (!IsValidTransliteration(source, c.text, false)) continue;
    take(&c);
    if (ranked.size() == 2) second_score = ranked[1].score;
  }

  // A strict pick may score below the candidates it was moved ahead of. With 1.0 in first place
  // and 4.0 in second, the first is raised to 5.0, so the scores agree with the order.
  if (!ranked.empty() && ranked[0].score < second_score) {
    ranked[0].score = second_score + kFirstScoreMargin;
  }
  candidates->swap(ranked);
}

bool MLTransliterator::IsValidTransliteration(const std::string& source,
                                              const std::string& target,
                                              bool strict) const {
  // The alphabet test decides alone for non-strict calls and for rejected words; the canonical
  // forms are built only when the soundex comparison is needed.
  const bool valid = target_alphabet_->IsValidWord(target);
  if (!valid || !strict) return valid;
  return IsSoundexMatch(source_alphabet_->Canonicalize(source),
                        target_alphabet_->Canonicalize(target));
}

bool MLTransliterator::IsSoundexMatch(const std::string& source,
                                      const std::string& target) const {
  // Length is counted in characters, not bytes: a source of 20 is still compared, one of 21 passes
  // unchecked.
  if (soundexer_ == nullptr ||
      EncodingUtils::UTF8StrLen(source) > kMaxSoundexSourceChars) {
    return true;
  }
  return soundexer_->MatchPair(source, target,
                               source_alphabet_->language_code(),
                               target_alphabet_->language_code());
}

// ---------------------------------------------------------------------------
// The segment lattice.

const SegmentMappings* MLTransliterator::GetSegmentMappings(
    const std::string& segment,
    const SegmentMappingsReader::SegmentMappingsTable& table) const {
  SegmentMappingsReader::SegmentMappingsTable::const_iterator it =
      table.find(segment);
  // The pointer leads into the reader's own table, so it is valid only while the model is loaded
  // and must not be freed.
  return it == table.end() ? nullptr : &it->second;
}

void MLTransliterator::UpdateScoresForTargetSegments(
    const std::vector<TargetMapping>& target_mappings, ScoreTable* out,
    float weight, SegmentMappingsProto_SegmentType /*type*/) const {
  for (const TargetMapping& m : target_mappings) {
    // With weight 0.5 and probability 0.4, a one-character target adds 0.2 and a two-character
    // target 0.3. Characters count here, so a single multi-byte letter gets no bonus.
    const float f =
        EncodingUtils::UTF8StrLen(m.segment) >= 2 ? kMultiCharFactor : 1.0f;
    const float weighted = weight * m.probability;
    AddScore(m.segment, weighted * f, out);
  }
}

void MLTransliterator::GenerateTransliterations(const std::string& word,
                                                bool at_word_start, int beam,
                                                ScoreTable* out,
                                                SuffixMemo* memo) const {
  // The list is indexed by segment type and must hold a table for each of the three types used
  // below.
  const std::vector<SegmentMappingsReader::SegmentMappingsTable>& tables =
      segment_mappings_->mapping_tables();
  const SegmentMappingsReader::SegmentMappingsTable& simple =
      tables[SegmentMappingsProto::SIMPLE];
  const SegmentMappingsReader::SegmentMappingsTable& prefixes =
      tables[SegmentMappingsProto::PREFIX];
  const SegmentMappingsReader::SegmentMappingsTable& suffixes =
      tables[SegmentMappingsProto::SUFFIX];

  // The split loop below never yields the uncut word, so it is scored here. The fixed weight
  // stands in for source_segment_prob: a one-character target of probability 0.3 gets 0.6, and 1.2
  // if both tables list it with that value.
  if (at_word_start) {
    if (const SegmentMappings* m = GetSegmentMappings(word, prefixes)) {
      UpdateScoresForTargetSegments(m->target_mappings, out, kWholeWordWeight,
                                    SegmentMappingsProto::PREFIX);
    }
    if (const SegmentMappings* m = GetSegmentMappings(word, suffixes)) {
      UpdateScoresForTargetSegments(m->target_mappings, out, kWholeWordWeight,
                                    SegmentMappingsProto::SUFFIX);
    }
  }
  // The loop below reads word[0] to find its first split point, so an empty word has to stop here.
  if (word.empty()) return;

  const std::string vowel_suppressor =
      target_alphabet_->Get(kVowelSuppressorLabel);
  // Reused at every split point: the strings keep their capacity, the table
  // is emptied.
  std::string prefix;
  std::string suffix;
  std::string key;  // candidate texts being combined
  ScoreTable prefix_table(kTableBuckets);

  const size_t size = word.size();
  // Steps by whole characters, so no cut falls inside a UTF-8 sequence. Starting after the first
  // character and stopping before the end keeps both halves non-empty: "abc" is cut as a|bc and
  // ab|c.
  for (size_t i = kUTF8CharLength[static_cast<uint8_t>(word[0])]; i < size;
       i += kUTF8CharLength[static_cast<uint8_t>(word[i])]) {
    prefix.assign(word, 0, i);
    prefix_table.clear();
    if (at_word_start) {
      if (const SegmentMappings* m = GetSegmentMappings(prefix, prefixes)) {
        UpdateScoresForTargetSegments(m->target_mappings, &prefix_table,
                                      m->source_segment_prob,
                                      SegmentMappingsProto::PREFIX);
      }
    }
    // At the word's start the SIMPLE scores are added on top of the PREFIX ones in the same table;
    // a target listed in both gets the sum.
    if (const SegmentMappings* m = GetSegmentMappings(prefix, simple)) {
      UpdateScoresForTargetSegments(m->target_mappings, &prefix_table,
                                    m->source_segment_prob,
                                    SegmentMappingsProto::SIMPLE);
    }
    // A prefix without targets has nothing to combine, and leaving here also saves the recursion
    // into its suffix.
    if (prefix_table.empty()) continue;

    suffix.assign(word, i, std::string::npos);
    const ScoreTable* suffix_table;
    // A suffix table does not depend on what precedes the suffix, so different cuts can share it.
    // In "abc", the table for "c" may be built while "bc" is segmented and is then found again for
    // the cut ab|c.
    SuffixMemo::const_iterator found = memo->find(suffix);
    if (found != memo->end()) {
      suffix_table = found->second;
    } else {
      ScoreTable* table = new ScoreTable(kTableBuckets);
      GenerateTransliterations(suffix, false, beam, table, memo);
      // This is where a chain of segments ends: the last segment of a cut comes from the SUFFIX
      // table, not from SIMPLE. The weight grows with the byte length, so a 3-byte suffix with
      // source probability 0.5 weighs 1.5, which favours long endings.
      if (const SegmentMappings* m = GetSegmentMappings(suffix, suffixes)) {
        UpdateScoresForTargetSegments(
            m->target_mappings, table,
            static_cast<float>(suffix.size()) * m->source_segment_prob,
            SegmentMappingsProto::SUFFIX);
      }
      // Pruning comes after the uncut suffix has been added, so entries compete with their full
      // sums. The stored table must not change afterwards, since later cuts read it.
      PruneHashMap(table, beam);
      // The memo holds pointers, so suffix_table stays valid even if later insertions rehash the
      // memo.
      memo->insert(std::make_pair(suffix, table));
      suffix_table = table;
    }

    CombineSegments(prefix, suffix, vowel_suppressor, prefix_table,
                    *suffix_table, &key, out);
  }
}

void MLTransliterator::CombineSegments(const std::string& source_prefix,
                                       const std::string& source_suffix,
                                       const std::string& vowel_suppressor,
                                       const ScoreTable& prefix_table,
                                       const ScoreTable& suffix_table,
                                       std::string* key,
                                       ScoreTable* out) const {
  // The conjunct test, its halves each evaluated once: the source side per
  // split point, the target side per table entry.
  const bool source_joins =
      SourceSegmentsJoin(vowel_suppressor, source_prefix, source_suffix);
  // Filled in the iteration order of prefix_table and read back by index in the loop below. This
  // works because the table is not modified in between; out must therefore be a different table.
  std::vector<bool> prefix_joins;
  if (source_joins) {
    prefix_joins.reserve(prefix_table.size());
    for (const auto& p : prefix_table) {
      prefix_joins.push_back(TargetPrefixJoins(p.first));
    }
  }

  for (const auto& s : suffix_table) {
    const bool suffix_joins = source_joins && TargetSuffixJoins(s.first);
    size_t index = 0;
    for (const auto& p : prefix_table) {
      // Prefix 0.5 and suffix 0.4 add 0.2 to the plain text and, where both sides join, 0.3 to the
      // form with the vowel suppressor. The plain form is kept in either case.
      const float score = p.second * s.second;
      key->assign(p.first);
      key->append(s.first);
      AddScore(*key, score, out);
      if (suffix_joins && prefix_joins[index]) {
        key->assign(p.first);
        key->append(vowel_suppressor);
        key->append(s.first);
        AddScore(*key, score * kViramaFactor, out);
      }
      ++index;
    }
  }
}

bool MLTransliterator::SourceSegmentsJoin(
    const std::string& vowel_suppressor, const std::string& source_prefix,
    const std::string& source_suffix) const {
  // The suppressor is tested first, so for targets without one the alphabet is not consulted. The
  // characters examined are the two that touch at the cut: the first of the suffix and the last of
  // the prefix.
  return !vowel_suppressor.empty() &&
         source_alphabet_->IsConsonant(
             LangAlphabet::GetUTF8Char(source_suffix, 0)) &&
         source_alphabet_->IsConsonant(LastUTF8Char(source_prefix));
}

bool MLTransliterator::TargetSuffixJoins(
    const std::string& target_suffix) const {
  return target_alphabet_->IsConsonant(
      LangAlphabet::GetUTF8Char(target_suffix, 0));
}

bool MLTransliterator::TargetPrefixJoins(
    const std::string& target_prefix) const {
  return target_alphabet_->IsConsonant(LastUTF8Char(target_prefix));
}

// The complete test for a single pair. CombineSegments applies the same three conditions
// separately to avoid repeating them per pair, so a change to one of them belongs in the shared
// helpers.
bool MLTransliterator::IsViramaCombinationPossible(
    const std::string& target_prefix, const std::string& target_suffix,
    const std::string& source_prefix, const std::string& source_suffix) const {
  return SourceSegmentsJoin(target_alphabet_->Get(kVowelSuppressorLabel),
                            source_prefix, source_suffix) &&
         TargetSuffixJoins(target_suffix) && TargetPrefixJoins(target_prefix);
}

void MLTransliterator::InsertViramaCombinedVariant(
    const std::string& target_prefix, const std::string& target_suffix,
    const std::string& source_prefix, const std::string& source_suffix,
    float score, ScoreTable* out) const {
  if (!IsViramaCombinationPossible(target_prefix, target_suffix, source_prefix,
                                   source_suffix)) {
    return;
  }
  std::string key = target_prefix;
  key += target_alphabet_->Get(kVowelSuppressorLabel);
  key += target_suffix;
  // Uses the same factor and key layout as CombineSegments; the two have to stay in step to give
  // equal scores.
  AddScore(key, score * kViramaFactor, out);
}

void MLTransliterator::PruneHashMap(ScoreTable* table, int n) const {
  // Compared as unsigned numbers: a negative n never prunes.
  if (n < 0 || table->size() <= static_cast<size_t>(n)) return;
  if (n == 0) {
    // No n-th best score exists: nothing is kept.
    table->clear();
    return;
  }
  // The table has more than n entries at this point, so the n best scores are all present and the
  // lowest of them is the threshold.
  util::nvx::TopN<float, ScoreGreater> top(static_cast<size_t>(n));
  for (const auto& entry : *table) top.push(entry.second);
  const float threshold = top.peek_bottom();

  // The entries above the threshold all stay; tied ones stay in walk order
  // while there is room. Dropped entries are erased in place, so kept keys
  // are not copied.
  const ScoreGreater greater;
  size_t above = 0;
  for (const auto& entry : *table) {
    if (greater(entry.second, threshold)) ++above;
  }
  // With n = 3 and scores 5, 4, 4, 4, 1 the threshold is 4, one entry lies above it and two of the
  // three 4s may stay. The comparison guards the unsigned subtraction against wrapping.
  size_t tied_room = static_cast<size_t>(n) > above
                         ? static_cast<size_t>(n) - above
                         : 0;
  for (ScoreTable::iterator it = table->begin(); it != table->end();) {
    // Erasing invalidates the iterator to the erased entry, so the successor is fetched first.
    ScoreTable::iterator next = it;
    ++next;
    if (!greater(it->second, threshold)) {
      // Neither side being greater means a tie. Using ScoreGreater rather than == lets NaN entries
      // tie with a NaN threshold, whereas == would treat them as unequal and drop them all.
      const bool tied = !greater(threshold, it->second);
      if (tied && tied_room > 0) {
        --tied_room;
      } else {
        table->erase(it);
      }
    }
    it = next;
  }
}

void MLTransliterator::PopulateTransliterationCandidates(
    const ScoreTable& table, std::vector<T13NCandidate>* out) const {
  out->reserve(out->size() + table.size());
  for (const auto& entry : table) {
    // An empty text is no word, and its score per byte would be a division
    // by zero that outranks every real candidate.
    if (entry.first.empty()) continue;
    T13NCandidate c;
    c.text = entry.first;
    // Divides by bytes, not characters: "москва" has 6 letters in 12 bytes, so a summed score of
    // 1.2 becomes 0.1. This offsets the larger sums that longer texts can collect.
    c.score = entry.second / static_cast<float>(entry.first.size());
    c.raw_score = c.score;
    out->push_back(std::move(c));
  }
}

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
