// The names of the decoding methods, accuracies and candidate types, as the
// Java enums spell them.

#include "i18n/input/engine/t13n/internal/decoder/decoder_options.h"

#include <string.h>

namespace i18n_input {
namespace engine {
namespace t13n {
namespace {

// Indexed by value.
const char* const kDecodingMethodNames[kNumDecodingMethods] = {
    "DM_CANONICAL",
    "DM_STATISTICAL_MACHINE_LEARNING",
    "DM_STATISTICAL_RULE_BASED",
    "DM_COMPLETION",
};

// The position of a name is its value, so the order must follow the Accuracy enum: index 1 has to
// be "ACCURACY_LOW".
const char* const kAccuracyNames[kNumAccuracies] = {
    "ACCURACY_DEFAULT",
    "ACCURACY_LOW",
    "ACCURACY_HIGH",
};

// Needs one name for each value. A missing entry would leave a null pointer at the end, which
// ValueOf would pass to strlen.
const char* const kCandidateTypeNames[kNumCandidateTypes] = {
    "CANDIDATE_NORMAL",
    "CANDIDATE_AUTOCOMPLETION",
    "CANDIDATE_CUSTOMTOKEN",
    "CANDIDATE_USERCACHE",
    "CANDIDATE_USERDICTIONARY",
    "CANDIDATE_USERDICTIONARY_COMPLETION",
};

// The range is checked before the array is read: with a count of 4, values 0 to 3 give a name,
// while -1 and 4 give null.
const char* NameOf(const char* const* names, int count, int value) {
  return value >= 0 && value < count ? names[value] : nullptr;
}

// Searches the table from the front and returns the index as the value, which makes it the inverse
// of NameOf.
bool ValueOf(const char* const* names, int count, const std::string& name,
             int* value) {
  for (int i = 0; i < count; ++i) {
    // Byte-exact: a name with an embedded zero byte matches nothing.
    if (name.size() == strlen(names[i]) &&
        memcmp(name.data(), names[i], name.size()) == 0) {
      *value = i;
      return true;
    }
  }
  // *value is written only on a match, so a caller's default survives here.
  return false;
}

}  // namespace

const char* DecodingMethodName(int value) {
  return NameOf(kDecodingMethodNames, kNumDecodingMethods, value);
}

const char* AccuracyName(int value) {
  return NameOf(kAccuracyNames, kNumAccuracies, value);
}

const char* CandidateTypeName(int value) {
  return NameOf(kCandidateTypeNames, kNumCandidateTypes, value);
}

// For example, "DM_COMPLETION" is found at index 3, which is kDecodingMethodCompletion.
bool DecodingMethodFromName(const std::string& name, int* value) {
  return ValueOf(kDecodingMethodNames, kNumDecodingMethods, name, value);
}

bool AccuracyFromName(const std::string& name, int* value) {
  return ValueOf(kAccuracyNames, kNumAccuracies, name, value);
}

bool CandidateTypeFromName(const std::string& name, int* value) {
  return ValueOf(kCandidateTypeNames, kNumCandidateTypes, name, value);
}

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
