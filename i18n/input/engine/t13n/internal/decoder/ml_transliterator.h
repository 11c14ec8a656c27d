// MLTransliterator: the statistical transliterator. It turns one typed Latin
// word into scored target-script words.
//
// The segment lattice: every way of cutting the word into a prefix and a
// recursively segmented suffix contributes, for each pair of a prefix target
// and a suffix target, the product of their scores to the concatenated text
// (and, where the cut joins two consonants, to the form with the target's
// vowel suppressor between them). Suffix tables are memoised per call and
// pruned to a beam. The ranking: the table becomes a candidate list sorted by
// score per byte, words of the word dictionary are boosted, a short list of
// candidates the target alphabet accepts is kept (the first also confirmed
// by soundex matching where possible), and scores are normalised against the
// best lattice score.
//
// The order among equal scores (which tied entries a pruned table keeps, how
// tied candidates are ranked) follows hashed-container iteration and an
// unstable sort and is not defined.
//
// A transliterator only reads its models. Each call builds its own tables,
// so one object may serve several threads at once as long as its models may.

#ifndef I18N_INPUT_ENGINE_T13N_INTERNAL_DECODER_ML_TRANSLITERATOR_H_
#define I18N_INPUT_ENGINE_T13N_INTERNAL_DECODER_ML_TRANSLITERATOR_H_

#include <string>
#include <vector>

#include "i18n/input/engine/t13n/internal/models/segment_mappings_reader.h"
#include "i18n/input/engine/t13n/proto/segment_mappings.pb.h"
#include "util/hash/hash_containers.h"

namespace i18n_input {
namespace engine {
namespace t13n {

class LangAlphabet;
class Soundexer;
class WordDictionaryReader;

class MLTransliterator {
 public:
  // One candidate word.
  struct T13NCandidate {
    std::string text;  // UTF-8, target script
    float score = 0.0f;
    float raw_score = 0.0f;
  };

  // The result of Transliterate.
  struct T13NOutput {
    std::string source;  // the lowered input word
    std::vector<T13NCandidate> candidates;  // in rank order
  };

  // Candidate text -> summed score.
  typedef __gnu_cxx::hash_map<std::string, float> ScoreTable;
  // Suffix -> its pruned score table. The memo owns the tables: whoever
  // fills one deletes every value before dropping it.
  typedef __gnu_cxx::hash_map<std::string, ScoreTable*> SuffixMemo;

  // The bucket request of every score table and memo.
  static const int kTableBuckets = 100;

  // Borrows the models, which must outlive the transliterator. The two
  // alphabets and the segment mappings are required; the soundexer and the
  // word dictionary may be null.
  MLTransliterator(const LangAlphabet* source_alphabet,
                   const LangAlphabet* target_alphabet,
                   const SegmentMappingsReader* segment_mappings,
                   const Soundexer* soundexer,
                   const WordDictionaryReader* word_dictionary);
  ~MLTransliterator();
  MLTransliterator(const MLTransliterator&) = delete;
  MLTransliterator& operator=(const MLTransliterator&) = delete;

  // -------------------------------------------------------------------------
  // The entry point.

  // Fills *output with at most n candidates of `source` (n < 1 means 5), in
  // rank order: output->source is the lowered word; each candidate's score
  // is normalised by the best score before boosting and its raw_score is the
  // boosted, unnormalised score it was ranked with. low_accuracy narrows the
  // beam from 50 to 10. Nothing found leaves the list empty.
  void Transliterate(const std::string& source, bool low_accuracy, int n,
                     T13NOutput* output) const;

  // -------------------------------------------------------------------------
  // Ranking and dictionary boost.

  // Visits the candidates in order until one scores below 0.001 or 20 have
  // been boosted: a candidate whose normalised text has a positive
  // dictionary score (a word's own, or the mass of the words it begins)
  // takes the normalised text and has its score multiplied by that value.
  // Without a word dictionary nothing changes. raw_score is untouched.
  void BoostDictionaryWords(std::vector<T13NCandidate>* candidates) const;

  // Replaces *candidates with at most n of them: the first of the top 10
  // that passes the strict test, then valid ones of the top 30 of the rest
  // in order; each copy has raw_score = score. The first result's score is
  // raised to the second's + 1.0 when it is lower.
  void RankTransliterationResults(
      const std::string& source, int n,
      std::vector<T13NCandidate>* candidates) const;

  // Whether the target alphabet accepts `target` and, when strict, the
  // canonical forms of `source` and `target` sound alike.
  bool IsValidTransliteration(const std::string& source,
                              const std::string& target, bool strict) const;

  // True without a soundexer or for a source of more than 20 characters;
  // otherwise whether the soundexer matches the pair under the two
  // alphabets' language codes.
  bool IsSoundexMatch(const std::string& source,
                      const std::string& target) const;

  // -------------------------------------------------------------------------
  // The segment lattice.

  // The mappings stored for `segment` in `table`, or null.
  const SegmentMappings* GetSegmentMappings(
      const std::string& segment,
      const SegmentMappingsReader::SegmentMappingsTable& table) const;

  // Adds weight * probability, times 1.5 for a target segment of two or
  // more characters, to each target segment's entry of *out (an absent
  // entry starts at 0). The segment type does not change the score.
  void UpdateScoresForTargetSegments(
      const std::vector<TargetMapping>& target_mappings, ScoreTable* out,
      float weight, SegmentMappingsProto_SegmentType type) const;

  // Adds to *out every candidate of `word` with its summed score. At the
  // word's start the whole word's PREFIX and SUFFIX mappings count and
  // prefixes are also looked up in the PREFIX table. Suffix tables are taken
  // from *memo or computed, pruned to `beam` and stored there (the memo owns
  // them). The recursion is as deep as the word has characters.
  void GenerateTransliterations(const std::string& word, bool at_word_start,
                                int beam, ScoreTable* out,
                                SuffixMemo* memo) const;

  // Whether the target has a vowel suppressor, the source segments meet at
  // two consonants and the target segments meet at two consonants.
  bool IsViramaCombinationPossible(const std::string& target_prefix,
                                   const std::string& target_suffix,
                                   const std::string& source_prefix,
                                   const std::string& source_suffix) const;

  // When IsViramaCombinationPossible holds, adds score * 1.5 to the entry
  // target_prefix + vowel suppressor + target_suffix of *out.
  void InsertViramaCombinedVariant(const std::string& target_prefix,
                                   const std::string& target_suffix,
                                   const std::string& source_prefix,
                                   const std::string& source_suffix,
                                   float score, ScoreTable* out) const;

  // Keeps the entries above the n-th best score and as many entries tied
  // with it as fill n. A table of at most n entries (any, for a negative n)
  // is left alone; n = 0 empties it.
  void PruneHashMap(ScoreTable* table, int n) const;

  // Appends one candidate per entry of `table` with a non-empty text, in
  // the table's iteration order: score = raw_score = value / byte length.
  void PopulateTransliterationCandidates(
      const ScoreTable& table, std::vector<T13NCandidate>* out) const;

 private:
  // The lattice's combination step for one split point: adds every
  // prefix-target x suffix-target product to *out, with its conjunct form.
  // *key is scratch space for the combined texts.
  void CombineSegments(const std::string& source_prefix,
                       const std::string& source_suffix,
                       const std::string& vowel_suppressor,
                       const ScoreTable& prefix_table,
                       const ScoreTable& suffix_table, std::string* key,
                       ScoreTable* out) const;

  // The halves of IsViramaCombinationPossible, which the lattice's
  // combination step evaluates apart: the target has a vowel suppressor
  // (`vowel_suppressor` not empty) and the source segments meet at two
  // consonants; the target suffix starts, the target prefix ends, with a
  // consonant.
  bool SourceSegmentsJoin(const std::string& vowel_suppressor,
                          const std::string& source_prefix,
                          const std::string& source_suffix) const;
  bool TargetSuffixJoins(const std::string& target_suffix) const;
  bool TargetPrefixJoins(const std::string& target_prefix) const;

  const LangAlphabet* const source_alphabet_;    // borrowed, never null
  const LangAlphabet* const target_alphabet_;    // borrowed, never null
  const Soundexer* const soundexer_;             // borrowed, may be null
  const SegmentMappingsReader* const segment_mappings_;  // borrowed
  const WordDictionaryReader* const word_dictionary_;  // borrowed, may be null
};

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input

#endif  // I18N_INPUT_ENGINE_T13N_INTERNAL_DECODER_ML_TRANSLITERATOR_H_
