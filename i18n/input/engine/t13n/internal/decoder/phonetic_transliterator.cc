// PhoneticTransliterator: the rule-rewriting steps, the dictionary score and
// the forcing of capitalised or punctuated input.

#include "i18n/input/engine/t13n/internal/decoder/phonetic_transliterator.h"

#include <ctype.h>
#include <stddef.h>

#include <string>
#include <vector>

#include "i18n/input/engine/t13n/internal/models/phonetic_mappings.h"
#include "i18n/input/engine/t13n/internal/models/word_dictionary_reader.h"
#include "re2/re2.h"
#include "strings/utf8_codec.h"

namespace i18n_input {
namespace engine {
namespace t13n {

const char kPhoneticRuleSeparator[] = "\x1d";

namespace {

// Score of a word the dictionary does not hold, or of any word without a
// dictionary.
const float kDefaultScore = 1.0f;
// A capitalised or punctuated input is forced from this score on.
const float kForcingScore = 100.0f;

// Bound on the output of one Transform: rewrites that keep copying output
// already produced (a rule such as "(.*)\x1d(.)" -> "\1\1\2") would
// otherwise double it at every step. Real rule sets write a few bytes per
// input byte.
const size_t kMaxOutputBytesPerInputByte = 64;
const size_t kMinOutputBytesLimit = 4096;

// ASCII classification; bytes 0x80 and above are in no class.
bool IsAsciiUpper(unsigned char c) { return c < 0x80 && isupper(c) != 0; }
bool IsAsciiLower(unsigned char c) { return c < 0x80 && islower(c) != 0; }
bool IsAsciiPunct(unsigned char c) { return c < 0x80 && ispunct(c) != 0; }

}  // namespace

PhoneticTransliterator::PhoneticTransliterator(
    const PhoneticMappings& mappings, const WordDictionaryReader* dictionary)
    : mappings_(mappings), dictionary_(dictionary) {}

PhoneticTransliterator::PhoneticTransliterator(
    const PhoneticMappings& mappings, const WordDictionaryReader& dictionary)
    : mappings_(mappings), dictionary_(&dictionary) {}

bool PhoneticTransliterator::Transform(const std::string& input,
                                       std::string* output) const {
  const auto& patterns = mappings_.patterns();
  const std::vector<std::string>& targets = mappings_.targets();
  // Rules come in pairs; a shorter targets list leaves the extra patterns
  // without a rewrite, so they are not tried.
  const size_t num_rules =
      patterns.size() < targets.size() ? patterns.size() : targets.size();

  std::string done;
  size_t rest_pos = 0;  // first byte of the remaining input
  const size_t max_output =
      input.size() * kMaxOutputBytesPerInputByte + kMinOutputBytesLimit;
  bool result = true;
  std::string text;
  std::string rewrite;
  for (size_t steps = 0; steps < input.size() && rest_pos < input.size();
       ++steps) {
    text.assign(done);
    text.append(kPhoneticRuleSeparator, 1);
    text.append(input, rest_pos, std::string::npos);
    const size_t boundary = done.size() + 1;
    const re2::StringPiece whole(text.data(), text.size());

    // The earliest start wins (a match at the boundary counting as one at
    // the separator), then the longer match, then the lower rule index.
    bool found = false;
    size_t best_rule = 0;
    size_t best_start = 0;
    size_t best_end = 0;
    for (size_t i = 0; i < num_rules; ++i) {
      const re2::RE2* pattern = patterns[i].get();
      // A pattern that did not compile never matches (and matching it would
      // log).
      if (pattern == nullptr || !pattern->ok()) continue;
      re2::StringPiece match;
      if (!pattern->Match(whole, 0, whole.size(), re2::RE2::UNANCHORED,
                          &match, 1)) {
        continue;
      }
      size_t start = static_cast<size_t>(match.data() - whole.data());
      const size_t end = start + match.size();
      if (start > boundary) continue;
      // A match that ends inside the output already produced consumes no
      // input and would move the input position backwards: not a rule for
      // this step.
      if (end < boundary) continue;
      if (start == boundary) start = boundary - 1;
      if (!found || start < best_start ||
          (start == best_start && end > best_end)) {
        found = true;
        best_rule = i;
        best_start = start;
        best_end = end;
      }
    }

    if (!found) {
      size_t length =
          kUTF8CharLength[static_cast<unsigned char>(input[rest_pos])];
      if (length > input.size() - rest_pos) length = input.size() - rest_pos;
      done.append(input, rest_pos, length);
      rest_pos += length;
      result = false;
      continue;
    }

    // The rewrite is extracted from the matched piece alone: beyond its end
    // a rule anchored at an end ($, \b) could match more than it matched in
    // the text and repeat input that it does not consume.
    const re2::RE2& pattern = *patterns[best_rule].get();
    const re2::StringPiece target(targets[best_rule]);
    const re2::StringPiece piece(text.data() + best_start,
                                 best_end - best_start);
    rewrite.clear();
    std::string error;
    // A rewrite string that is malformed or names a missing group gives an
    // empty rewrite (checked first: rewriting with it would log).
    if (!pattern.CheckRewriteString(target, &error) ||
        !re2::RE2::Extract(piece, pattern, target, &rewrite)) {
      rewrite.clear();
    }
    // A rewrite beyond the output bound ends the rewriting: the rest of the
    // input is copied as it stands and the result is not a full transform.
    if (best_start + rewrite.size() > max_output) {
      result = false;
      break;
    }
    done.resize(best_start);
    done.append(rewrite);
    rest_pos += best_end - boundary;
  }
  if (rest_pos < input.size()) done.append(input, rest_pos, std::string::npos);
  output->swap(done);
  return result;
}

void PhoneticTransliterator::DictionaryBoost(const std::string& word,
                                             float* score) const {
  if (dictionary_ == nullptr) {
    *score = kDefaultScore;
    return;
  }
  int value = 0;
  if (dictionary_->GetScore(word, &value)) {
    *score = static_cast<float>(value);
  } else {
    *score = kDefaultScore;
  }
}

bool PhoneticTransliterator::Transliterate(const std::string& input,
                                           std::string* output, float* score,
                                           bool* forced) const {
  output->clear();
  *score = 0;
  *forced = false;
  if (!Transform(input, output)) return false;
  DictionaryBoost(*output, score);

  bool force = false;
  bool upper_after_first = false;
  bool lower = false;
  for (size_t i = 0; i < input.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(input[i]);
    if (IsAsciiPunct(c)) {
      force = true;
      break;
    }
    if (i > 0 && IsAsciiUpper(c)) upper_after_first = true;
    if (IsAsciiLower(c)) lower = true;
  }
  if (upper_after_first && lower) force = true;
  if (!force) return true;

  if (*score >= kForcingScore) *forced = true;
  *score = *score + *score;
  return true;
}

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
