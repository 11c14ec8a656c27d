// Soundexer: decides whether a Latin word and a target-script word sound
// alike.
//
// The model file is one SoundexRuleProto (soundex_rule.proto) filling the
// whole mapped region. Its sound classes (class k is bit 1 << k of a 64-bit
// mask; classes from 64 on have no bit) give each sound label a mask; its
// per-language rules map tokens of a word to label strings. A word becomes
// every sequence of masks (soundex vector) that a segmentation into known
// tokens gives, at most kMaxSoundexVectors of them; two words match when
// some pair of their vectors matches under a comparison that tolerates
// optional sounds (label ".v"), repeated sounds and one trailing extra sound
// (label ".vie"). Labels in ".z" are silent.
//
// Tokens are stored under a position mark: "^" at the start of a word, "~"
// inside it, "$" at its end; a rule token that carries no mark is stored
// under all three.
//
// Loaded once, then only read: a loaded soundexer may be shared by threads
// that only query it.

#ifndef I18N_INPUT_ENGINE_T13N_INTERNAL_MODELS_SOUNDEXER_H_
#define I18N_INPUT_ENGINE_T13N_INTERNAL_MODELS_SOUNDEXER_H_

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "i18n/input/engine/t13n/proto/soundex_rule.pb.h"
#include "util/hash/hash_containers.h"
#include "util/utf8/internal/unicode_text.h"

namespace i18n_input {
namespace engine {

class MMap;

namespace t13n {

// Lexicographic less-than of the elements as unsigned 64-bit values; a
// proper prefix comes first.
bool CompareUint64Vectors(const std::vector<uint64_t>& a,
                          const std::vector<uint64_t>& b);
// Same length and the same elements.
bool EqualUint64Vectors(const std::vector<uint64_t>& a,
                        const std::vector<uint64_t>& b);

class Soundexer {
 public:
  typedef std::vector<uint64_t> SoundexVector;
  typedef std::vector<SoundexVector> SoundexVectors;
  // Label -> its class mask.
  typedef __gnu_cxx::hash_map<std::string, uint64_t> LabelTable;
  // Marked token -> its soundex vectors, sorted, without duplicates.
  typedef __gnu_cxx::hash_map<std::string, SoundexVectors> TokenRules;
  // Language code -> its token rules.
  typedef __gnu_cxx::hash_map<std::string, TokenRules> RuleTable;

  // A word yields at most this many soundex vectors; segmentations past
  // them are not explored.
  static const size_t kMaxSoundexVectors = 10000;
  // And its vectors hold at most this many masks in all, so that a file
  // with very long label strings cannot make one word take unbounded memory.
  static const size_t kMaxSoundexElements = size_t{1} << 20;
  // MatchPair compares at most this many pairs of vectors, so that two
  // words of 10,000 vectors each cannot keep a caller waiting for seconds.
  static const size_t kMaxMatchPairs = 100000;

  // Empty tables, masks 0, no mapping.
  Soundexer();
  ~Soundexer();
  Soundexer(const Soundexer&) = delete;
  Soundexer& operator=(const Soundexer&) = delete;

  // Deletes the mapping, zeroes the masks and empties both tables.
  void Reset();

  // Reset(), then loads from the whole region of `mmap`. Takes ownership of
  // a non-null `mmap` whatever the result. Returns false for a null mapping
  // (nothing is reset then) or a region that is not one complete
  // SoundexRuleProto. Labels the rules use but no class defines load and
  // contribute nothing.
  bool LoadFromMMap(const MMap* mmap);
  // Reset(), then loads from an already parsed message.
  void LoadFromSoundexRuleProto(const SoundexRuleProto& proto);

  // The label table from the classes, and the ".v", ".z" and ".vie" masks.
  void ParseSoundexClass(const SoundexRuleProto& proto);
  // The rule table. Of several rule sets for one language only the first
  // counts. Needs the label table.
  void ParseConversionRules(const SoundexRuleProto& proto);

  // Replaces `vector` by the masks of the labels in `labels`: an ASCII
  // letter is a label, "." and the byte after it form one, other bytes are
  // ignored; labels not in the table and silent ones give nothing.
  void GenerateNumeralSoundexVector(const std::string& labels,
                                    SoundexVector* vector) const;

  // Replaces `vectors` by the soundex vectors of `word` (UTF-8; invalid
  // characters count as spaces) under `language`'s rules, in the order the
  // segmentations are explored. Leaves `vectors` untouched when the
  // language has no rules.
  void GenerateSoundex(const std::string& word, const std::string& language,
                       SoundexVectors* vectors) const;

  // Appends to `vectors` the soundex vectors of `text` from `position` on,
  // each prefixed by `current` (which is restored before returning): every
  // segmentation into tokens known to `rules`, shorter first tokens before
  // longer ones; a character that starts no known token is skipped. Stops
  // at kMaxSoundexVectors vectors or kMaxSoundexElements masks in
  // `vectors`. Works with an explicit stack: any length of text is safe.
  void RecursivelyGenerateSoundex(const UnicodeText& text,
                                  UnicodeText::const_iterator position,
                                  const TokenRules& rules,
                                  SoundexVector* current,
                                  SoundexVectors* vectors) const;

  // Whether two soundex vectors match (empty vectors never do).
  bool Match(const SoundexVector& a, const SoundexVector& b) const;
  // Whether some pair of `a` x `b` matches; false when either is empty.
  bool MatchAny(const SoundexVectors& a, const SoundexVectors& b) const;
  // Whether every pair of `a` x `b` matches; true when either is empty.
  bool MatchAll(const SoundexVectors& a, const SoundexVectors& b) const;

  // Whether `word_a` under `language_a` and `word_b` under `language_b`
  // sound alike. A language without rules matches nothing. The pairs are
  // tried as MatchAny does (on the sorted distinct vectors when there are
  // many), and only the first kMaxMatchPairs of them.
  bool MatchPair(const std::string& word_a, const std::string& word_b,
                 const std::string& language_a,
                 const std::string& language_b) const;

  uint64_t optional_mask() const { return optional_mask_; }  // ".v"
  uint64_t silent_mask() const { return silent_mask_; }      // ".z"
  const LabelTable& label_table() const { return label_table_; }
  const RuleTable& rule_table() const { return rule_table_; }

 private:
  uint64_t optional_mask_;  // mask of ".v"
  uint64_t silent_mask_;    // mask of ".z"
  uint64_t ending_mask_;    // mask of ".vie"; 0 when the label is undefined
  LabelTable label_table_;
  RuleTable rule_table_;
  const MMap* mmap_;  // owned; null before loading
};

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input

#endif  // I18N_INPUT_ENGINE_T13N_INTERNAL_MODELS_SOUNDEXER_H_
