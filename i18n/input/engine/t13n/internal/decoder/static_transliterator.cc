// StaticTransliterator: the spelling trie, longest matching with fallback and
// the script's combination rules, numbers digit by digit, and the reverse
// direction.

#include "i18n/input/engine/t13n/internal/decoder/static_transliterator.h"

#include <cstddef>

#include "base/string_printf.h"
#include "i18n/input/engine/t13n/internal/models/lang_alphabet.h"
#include "strings/ascii_ctype.h"
#include "strings/case.h"
#include "strings/utf8_codec.h"

namespace i18n_input {
namespace engine {
namespace t13n {

namespace {

// Compiles an alphabet's spellings into a byte trie and a digit table, then uses them to turn
// typed Latin text into target script. Both tables are filled during construction and only read
// after that. Forward calls try the number path first; when it yields nothing, a trie walk hands
// each match to GetCurrentSegment, which joins it to the character emitted before. The reverse
// direction bypasses the trie and looks spellings up in the alphabet, inserting the inherent vowel
// where the script leaves it unwritten.
const int kNumDigits = 10;

}  // namespace

bool DoesEnglishSegmentForceVowel(const std::string& english) {
  if (english.size() < 2 || english[0] != 'a') return false;
  // Only the bytes after the leading "a" are classified, so "aiI" is judged by "iI" and forces,
  // while "aIi" is judged by "Ii" and does not. The size check above guarantees that this tail is
  // not empty.
  const Capitalization cap = GetCapitalization(english.c_str() + 1);
  return cap == kAllUpper || cap == kMixedCase;
}

// The root must exist before any spelling is added, because AddStaticMapping starts every walk at
// index 0; hence the one initial node.
StaticTransliterator::StaticTransliterator(const LangAlphabet& alphabet)
    : alphabet_(alphabet),
      nodes_(1),
      digits_(kNumDigits),
      vowel_suppressor_(alphabet.Get(kVowelSuppressorLabel)) {
  const StaticMappingsTable& mappings = alphabet_.static_mappings();
  for (StaticMappingsTable::const_iterator it = mappings.begin();
       it != mappings.end(); ++it) {
    const std::string& character = it->first;
    const bool is_digit = alphabet_.IsDigit(character);
    for (const std::string& spelling : it->second) {
      // One-byte digit spellings of digit characters are held back from the trie until the loop
      // below. If two characters claim the same digit, the later one overwrites the earlier,
      // whereas a trie node keeps its first output.
      if (is_digit && spelling.size() == 1 && spelling[0] >= '0' &&
          spelling[0] <= '9') {
        digits_[spelling[0] - '0'] = character;
      } else {
        AddStaticMapping(character, spelling);
      }
    }
  }
  // Digits enter the trie too, so that mixed input such as "2x", which the number path rejects,
  // still produces its digit. Coming last, they do not displace a character that already took the
  // same spelling.
  for (int d = 0; d < kNumDigits; ++d) {
    if (!digits_[d].empty()) AddStaticMapping(digits_[d], StringPrintf("%d", d));
  }
}

StaticTransliterator::~StaticTransliterator() {}

void StaticTransliterator::AddStaticMapping(const std::string& target,
                                            const std::string& english) {
  // An empty spelling would give the root an output, emitted for empty
  // input and after skipped bytes; no spelling of that kind is useful.
  if (english.empty()) return;
  int node = 0;
  for (const char byte : english) {
    __gnu_cxx::hash_map<char, int>::const_iterator child =
        nodes_[node].children.find(byte);
    if (child != nodes_[node].children.end()) {
      node = child->second;
    } else {
      // The index is read before the vector grows, so it is the new node's own. Growth may
      // relocate the nodes, which is why links are indices and nodes_[node] is looked up again
      // afterwards instead of being held by reference.
      const int index = static_cast<int>(nodes_.size());
      nodes_.emplace_back();
      nodes_[node].children[byte] = index;
      node = index;
    }
  }
  if (nodes_[node].output.empty()) nodes_[node].output = target;
}

void StaticTransliterator::TransliterateNumber(const std::string& input,
                                               std::string* output) const {
  output->clear();
  for (const char byte : input) {
    if (byte >= '0' && byte <= '9') {
      // A digit missing from the alphabet appends an empty string and the loop goes on: with a
      // character for 2 alone, "123" gives just that character.
      output->append(digits_[byte - '0']);
    } else if (byte == '-') {
      output->push_back('-');
    } else {
      // Digits converted before the foreign byte are discarded as well, so "2x" leaves nothing
      // behind and the caller can take an empty result as "not a number".
      output->clear();
      return;
    }
  }
}

void StaticTransliterator::Transliterate(const std::string& input,
                                         std::string* output,
                                         bool* forced) const {
  *forced = false;
  // The test is on the output, not on the input's form: "3" without a digit character falls
  // through to the trie and is not forced. A number that succeeds returns before the IsValidWord
  // check.
  TransliterateNumber(input, output);
  if (!output->empty()) {
    *forced = true;
    return;
  }

  // The walk: `node` is reached from the root by the bytes of `english`,
  // matched from input[start] on. `fallback` is the deepest node on that
  // path with an output and `fallback_length` its spelling's length (0:
  // none yet).
  int node = 0;
  std::string english;
  size_t start = 0;
  int fallback = 0;
  size_t fallback_length = 0;
  // The last character emitted, without any suppressor. It may be empty even after output, when a
  // vowel's sign is empty.
  std::string previous;
  int position = 0;
  std::string segment;
  std::string emitted;
  size_t i = 0;
  for (;;) {
    if (i < input.size()) {
      const __gnu_cxx::hash_map<char, int>& children = nodes_[node].children;
      __gnu_cxx::hash_map<char, int>::const_iterator child =
          children.find(input[i]);
      if (child == children.end() && english.empty()) {
        // A byte without a spelling of its own may be the capital of one:
        // the caller applies the typed case to the result.
        const char lower = kAsciiToLower[static_cast<unsigned char>(input[i])];
        if (lower != input[i]) child = children.find(lower);
      }
      if (child != children.end()) {
        // Skipped bytes advance i without extending the spelling, so the start is fixed at the
        // first matched byte; the fallback computes its resume point from it.
        if (english.empty()) start = i;
        // The trie's byte is stored rather than the typed one, so "AA" is collected as "aA" and is
        // recognized as a forcing spelling.
        english.push_back(child->first);
        node = child->second;
        if (!nodes_[node].output.empty()) {
          fallback = node;
          fallback_length = english.size();
        }
        ++i;
        continue;
      }
      if (english.empty()) {
        ++i;  // starts no spelling: produces nothing
        continue;
      }
    }
    // The walk cannot go on from `node`. When the node spells nothing, the
    // longest spelling on its path that does is taken instead and the walk
    // resumes after it, so that no typed letter is lost.
    if (nodes_[node].output.empty() && fallback_length > 0) {
      // With spellings "k", "s" and "ksh", input "ksa" stops after "ks", which spells nothing. The
      // walk returns to "k" with i = 1, emits it, and reads "s" again from the root.
      node = fallback;
      english.resize(fallback_length);
      i = start + fallback_length;
    }
    // This check must follow the fallback, which can move i back from the end. For "ks" it goes
    // from 2 to 1, so "k" is emitted here and "s" is left for the final call.
    if (i >= input.size()) break;
    // A match that contributes nothing leaves `previous` and `position` alone, so the next segment
    // still joins to the last character really emitted.
    if (GetCurrentSegment(previous, english, nodes_[node], position, &segment,
                          &emitted)) {
      output->append(segment);
      previous.swap(emitted);
      position = 1;
    }
    // Back to the root; byte i is looked at again from there.
    node = 0;
    english.clear();
    fallback = 0;
    fallback_length = 0;
  }
  // Position 2 marks the end of the word and allows a trailing suppressor. After skipped bytes or
  // an empty input the node is the root, which has no output, and the call adds nothing.
  if (GetCurrentSegment(previous, english, nodes_[node], 2, &segment,
                        &emitted)) {
    output->append(segment);
  }

  // The pieces were chosen one at a time; here the whole word is judged, and a rejected one is
  // dropped entirely.
  if (!alphabet_.IsValidWord(*output)) output->clear();
}

bool StaticTransliterator::GetCurrentSegment(const std::string& previous,
                                             const std::string& english,
                                             const Node& node, int position,
                                             std::string* segment,
                                             std::string* emitted) const {
  segment->clear();
  emitted->clear();
  if (node.output.empty()) return false;
  const std::string* c = &node.output;
  const Character_CharacterClass char_class = alphabet_.GetCharacterClass(*c);
  const Character_CharacterClass previous_class =
      alphabet_.GetCharacterClass(previous);
  // An empty `previous` is exempt, since it stands for the start of the word or for an empty vowel
  // sign, and both may be followed by any usable character.
  if (char_class == Character_CharacterClass_UNDEFINED ||
      (!previous.empty() &&
       previous_class == Character_CharacterClass_UNDEFINED)) {
    return false;
  }
  switch (char_class) {
    case Character_CharacterClass_CONSONANT:
      if (previous_class == Character_CharacterClass_CONSONANT) {
        segment->append(vowel_suppressor_);
      }
      break;
    case Character_CharacterClass_VOWEL:
      if (position != 0 &&
          previous_class == Character_CharacterClass_CONSONANT &&
          !DoesEnglishSegmentForceVowel(english)) {
        // The sign may be empty, as for the inherent vowel. In "kak" the "a" then emits nothing
        // and clears `previous`, so the second "k" gets no suppressor before it.
        c = &alphabet_.GetVowelSign(*c);
      }
      break;
    case Character_CharacterClass_NON_VOWEL_SIGN:
    case Character_CharacterClass_SPECIAL_SIGN:
    case Character_CharacterClass_DIGIT:
    case Character_CharacterClass_PUNCTUATION:
      break;
    default:  // VOWEL_SIGN, SEMI_VOWEL, JOINER, CHARACTER_CLASS_NUMBER
      return false;
  }
  segment->append(*c);
  emitted->assign(*c);
  // The check covers this segment alone, not the word. In "nk" the segment already begins with a
  // suppressor, and if the alphabet rejects it with a second one, none is added.
  if (char_class == Character_CharacterClass_CONSONANT && position == 2 &&
      alphabet_.IsValidWord(*segment + vowel_suppressor_)) {
    segment->append(vowel_suppressor_);
  }
  return true;
}

const std::vector<std::string>*
StaticTransliterator::GetStaticMappingForReverse(
    const std::string& character) const {
  const StaticMappingsTable& reverse = alphabet_.static_mappings_for_reverse();
  StaticMappingsTable::const_iterator it = reverse.find(character);
  // An entry found here wins even if its list is empty; the forward table is consulted only when
  // the character is absent.
  if (it != reverse.end()) return &it->second;
  const StaticMappingsTable& forward = alphabet_.static_mappings();
  it = forward.find(character);
  if (it != forward.end()) return &it->second;
  return nullptr;
}

void StaticTransliterator::GetEnglishMapping(const std::string& character,
                                             std::string* english) const {
  english->clear();
  const std::vector<std::string>* spellings =
      GetStaticMappingForReverse(character);
  if (spellings != nullptr && !spellings->empty()) {
    english->assign(spellings->front());
  }
}

void StaticTransliterator::GetEnglishMappingForVowel(
    const std::string& vowel, bool force, std::string* english) const {
  english->clear();
  const std::vector<std::string>* spellings = GetStaticMappingForReverse(vowel);
  if (spellings == nullptr) return;
  for (const std::string& spelling : *spellings) {
    // The list order decides among equals. When no spelling has the wanted property the result
    // stays empty, which GetCurrentEnglishSegment uses to detect a vowel without a forcing
    // spelling.
    if (DoesEnglishSegmentForceVowel(spelling) == force) {
      english->assign(spelling);
      return;
    }
  }
}

void StaticTransliterator::GetCurrentEnglishSegment(
    const std::string& previous, const std::string& current,
    std::string* english) const {
  english->clear();
  const Character_CharacterClass previous_class =
      alphabet_.GetCharacterClass(previous);
  const Character_CharacterClass current_class =
      alphabet_.GetCharacterClass(current);
  if (!previous.empty() &&
      previous_class == Character_CharacterClass_CONSONANT &&
      current_class == Character_CharacterClass_VOWEL) {
    // A full vowel after a consonant needs a spelling that keeps it full on the way back: "kaA"
    // rather than "kaa", which would give the sign.
    GetEnglishMappingForVowel(current, true, english);
    if (!english->empty()) return;
  }
  // A consonant not followed by a sign carries the inherent vowel, which the script does not
  // write. It is spelled before the current character, so KA then KA gives "ak" for the second,
  // while KA then a vowel sign or suppressor gets no extra "a".
  if (previous_class == Character_CharacterClass_CONSONANT &&
      current_class != Character_CharacterClass_VOWEL_SIGN &&
      current_class != Character_CharacterClass_NON_VOWEL_SIGN &&
      current_class != Character_CharacterClass_SPECIAL_SIGN) {
    GetEnglishMappingForVowel(alphabet_.GetVowelFromSign(""), false, english);
  }
  std::string spelling;
  if (current_class == Character_CharacterClass_VOWEL) {
    GetEnglishMappingForVowel(current, false, &spelling);
  } else if (current_class == Character_CharacterClass_VOWEL_SIGN) {
    // Signs are spelled through their full vowel, with a non-forcing spelling so that the forward
    // walk turns it into the sign again.
    GetEnglishMappingForVowel(alphabet_.GetVowelFromSign(current), false,
                              &spelling);
  } else {
    GetEnglishMapping(current, &spelling);
  }
  english->append(spelling);
}

void StaticTransliterator::ReverseTransliterate(const std::string& word,
                                                std::string* english) const {
  english->clear();
  const LangAlphabet::StringSet& special_segments =
      alphabet_.special_segments();
  std::string previous;
  std::string taken;
  std::string spelling;
  // Positions are those of the characters themselves, so words that mix
  // character lengths are walked correctly.
  size_t pos = 0;
  while (pos < word.size()) {
    taken.clear();
    for (LangAlphabet::StringSet::const_iterator it = special_segments.begin();
         it != special_segments.end(); ++it) {
      // An empty segment would match everywhere and is passed over. The first match in the set's
      // iteration order is taken, whatever its length.
      if (!it->empty() && word.compare(pos, it->size(), *it) == 0) {
        taken = *it;
        break;
      }
    }
    if (taken.empty()) {
      // One character by its lead byte, cut at the end of the word.
      taken = word.substr(
          pos, kUTF8CharLength[static_cast<unsigned char>(word[pos])]);
    }
    pos += taken.size();
    GetCurrentEnglishSegment(previous, taken, &spelling);
    english->append(spelling);
    previous.swap(taken);
  }
  // Mirrors the trailing suppressor of the forward direction: where a final "k" would gain one,
  // the inherent vowel is spelled out, giving "ka". If the consonant plus suppressor is rejected,
  // as for NA in the tests, "n" suffices.
  if (alphabet_.GetCharacterClass(previous) ==
          Character_CharacterClass_CONSONANT &&
      alphabet_.IsValidWord(previous + vowel_suppressor_)) {
    GetEnglishMappingForVowel(alphabet_.GetVowelFromSign(""), false,
                              &spelling);
    english->append(spelling);
  }
}

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
