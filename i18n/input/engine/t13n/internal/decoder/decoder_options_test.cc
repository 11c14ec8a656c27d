// Tests of the names of the decoding methods, accuracies and candidate
// types: every value against its Java enum name, both ways, and names and
// values outside the sets.

#include "i18n/input/engine/t13n/internal/decoder/decoder_options.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace i18n_input {
namespace engine {
namespace t13n {
namespace {

struct Named {
  int value;
  const char* name;
};

// Puts one enum and its two conversion functions into a row, so that the same checks run over all
// three sets.
struct ValueSet {
  const char* set;
  int count;
  const char* (*name_of)(int);
  bool (*value_of)(const std::string&, int*);
  std::vector<Named> values;
};

TEST(DecoderOptionsTest, NamesAndValues) {
  const ValueSet sets[] = {
      {"decoding method", kNumDecodingMethods, DecodingMethodName,
       DecodingMethodFromName,
       {{kDecodingMethodCanonical, "DM_CANONICAL"},
        {kDecodingMethodStatisticalMachineLearning,
         "DM_STATISTICAL_MACHINE_LEARNING"},
        {kDecodingMethodStatisticalRuleBased, "DM_STATISTICAL_RULE_BASED"},
        {kDecodingMethodCompletion, "DM_COMPLETION"}}},
      {"accuracy", kNumAccuracies, AccuracyName, AccuracyFromName,
       {{kAccuracyDefault, "ACCURACY_DEFAULT"},
        {kAccuracyLow, "ACCURACY_LOW"},
        {kAccuracyHigh, "ACCURACY_HIGH"}}},
      {"candidate type", kNumCandidateTypes, CandidateTypeName,
       CandidateTypeFromName,
       {{kCandidateNormal, "CANDIDATE_NORMAL"},
        {kCandidateAutoCompletion, "CANDIDATE_AUTOCOMPLETION"},
        {kCandidateCustomToken, "CANDIDATE_CUSTOMTOKEN"},
        {kCandidateUserCache, "CANDIDATE_USERCACHE"},
        {kCandidateUserDictionary, "CANDIDATE_USERDICTIONARY"},
        {kCandidateUserDictionaryCompletion,
         "CANDIDATE_USERDICTIONARY_COMPLETION"}}},
  };
  for (const ValueSet& s : sets) {
    SCOPED_TRACE(s.set);
    // Fatal, because the loop and the values[0] access below rely on a complete list. It also
    // fails when a count grows without a new row here.
    ASSERT_EQ(static_cast<int>(s.values.size()), s.count);
    for (size_t i = 0; i < s.values.size(); ++i) {
      const Named& v = s.values[i];
      // The rows are listed in enum order, so this pins the values to 0, 1, 2 and so on without
      // gaps, as the name tables require.
      EXPECT_EQ(v.value, static_cast<int>(i));
      // Must be fatal: building a std::string from a null pointer in the next line is undefined.
      ASSERT_NE(s.name_of(v.value), nullptr);
      EXPECT_EQ(std::string(s.name_of(v.value)), v.name);
      // -7 lies outside the three sets, so reading it back afterwards would mean that nothing was
      // stored.
      int value = -7;
      EXPECT_TRUE(s.value_of(v.name, &value)) << v.name;
      EXPECT_EQ(value, v.value);
    }
    // Tests both edges, just below the first value and just past the last.
    EXPECT_EQ(s.name_of(-1), nullptr);
    EXPECT_EQ(s.name_of(s.count), nullptr);
    // Exact, case-sensitive, whole-string matches only.
    const std::string first = s.values[0].name;
    // Covers near misses around the first name, one character too many or too few. The one with a
    // trailing zero byte would pass if the comparison stopped at the terminator.
    const std::string misses[] = {"",
                                  "dm_canonical",
                                  first + " ",
                                  first.substr(0, first.size() - 1),
                                  first + std::string(1, '\0'),
                                  "CANDIDATE_USERDICTIONARY_COMPLETIONS"};
    for (const std::string& miss : misses) {
      int value = -7;
      EXPECT_FALSE(s.value_of(miss, &value)) << miss;
      // A failed lookup must leave the caller's variable alone.
      EXPECT_EQ(value, -7);
    }
  }
  // Options that are left unset select the canonical method.
  EXPECT_EQ(DecoderOptions().decoding_method, kDecodingMethodCanonical);
}

}  // namespace
}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
