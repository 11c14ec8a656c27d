// DecoderOptions and the three value sets that cross the JNI boundary by
// name: decoding method, accuracy and candidate type. The values and their
// names are part of the interface with the Java side and must never change.

#ifndef I18N_INPUT_ENGINE_T13N_INTERNAL_DECODER_DECODER_OPTIONS_H_
#define I18N_INPUT_ENGINE_T13N_INTERNAL_DECODER_DECODER_OPTIONS_H_

#include <string>

namespace i18n_input {
namespace engine {
namespace t13n {

// Decoding methods (Java enum DecoderFactory$DecodingMethod).
enum DecodingMethod {
  kDecodingMethodCanonical = 0,                   // "DM_CANONICAL"
  // "DM_STATISTICAL_MACHINE_LEARNING"
  kDecodingMethodStatisticalMachineLearning = 1,
  kDecodingMethodStatisticalRuleBased = 2,        // "DM_STATISTICAL_RULE_BASED"
  kDecodingMethodCompletion = 3,                  // "DM_COMPLETION"
};
const int kNumDecodingMethods = 4;

// Accuracy levels of a request (Java enum DecodeRequest$Accuracy). Only
// kAccuracyLow changes behaviour.
enum Accuracy {
  kAccuracyDefault = 0,  // "ACCURACY_DEFAULT"
  kAccuracyLow = 1,      // "ACCURACY_LOW"
  kAccuracyHigh = 2,     // "ACCURACY_HIGH"
};
const int kNumAccuracies = 3;

// Candidate types: which source produced a candidate (Java enum
// DecodeResponse$CandidateType).
enum CandidateType {
  kCandidateNormal = 0,                    // "CANDIDATE_NORMAL"
  kCandidateAutoCompletion = 1,            // "CANDIDATE_AUTOCOMPLETION"
  kCandidateCustomToken = 2,               // "CANDIDATE_CUSTOMTOKEN"
  kCandidateUserCache = 3,                 // "CANDIDATE_USERCACHE"
  kCandidateUserDictionary = 4,            // "CANDIDATE_USERDICTIONARY"
  // "CANDIDATE_USERDICTIONARY_COMPLETION"
  kCandidateUserDictionaryCompletion = 5,
};
const int kNumCandidateTypes = 6;

// The name of a value ("DM_COMPLETION", ...), or null for a value outside
// the set. The result is a static string.
const char* DecodingMethodName(int value);
const char* AccuracyName(int value);
const char* CandidateTypeName(int value);

// The value named `name` (exact, case-sensitive match) into *value and true;
// false, *value untouched, for a name outside the set. `value` must not be
// null.
bool DecodingMethodFromName(const std::string& name, int* value);
bool AccuracyFromName(const std::string& name, int* value);
bool CandidateTypeFromName(const std::string& name, int* value);

// Selects the decoding method of a decoder to create; passed to
// DecoderFactory::CreateDecoder and to each creator's IsSupported.
struct DecoderOptions {
  int decoding_method = kDecodingMethodCanonical;  // a DecodingMethod value
};

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input

#endif  // I18N_INPUT_ENGINE_T13N_INTERNAL_DECODER_DECODER_OPTIONS_H_
