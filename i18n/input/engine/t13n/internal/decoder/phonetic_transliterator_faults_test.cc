// Tests of PhoneticTransliterator over rule sets that misbehave: rules that
// keep copying the output already produced must not make it grow without
// bound.

#include <memory>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "i18n/input/engine/t13n/internal/decoder/phonetic_transliterator.h"
#include "i18n/input/engine/t13n/internal/models/phonetic_mappings.h"
#include "i18n/input/engine/t13n/proto/ruleset.pb.h"

namespace i18n_input {
namespace engine {
namespace t13n {
namespace {

std::unique_ptr<PhoneticMappings> MakeMappings(
    const std::vector<std::pair<std::string, std::string>>& rules) {
  T13NRuleSetProto proto;
  for (const auto& r : rules) {
    T13NRuleProto* rule = proto.add_rule();
    rule->set_source(r.first);
    rule->set_target(r.second);
  }
  std::unique_ptr<PhoneticMappings> mappings(new PhoneticMappings);
  EXPECT_TRUE(mappings->LoadFromProto(proto));
  return mappings;
}

// Each step rewrites the whole output twice plus the next input byte: the
// output would double per step (2^40 bytes for 40 input bytes).
TEST(PhoneticTransliteratorFaultsTest, DoublingRewriteIsBounded) {
  std::unique_ptr<PhoneticMappings> mappings =
      MakeMappings({{"(.*)\x1D(.)", "\\1\\1\\2"}});
  PhoneticTransliterator transliterator(*mappings, nullptr);
  const std::string input(40, 'a');
  std::string output;
  EXPECT_FALSE(transliterator.Transform(input, &output));
  const size_t bound = input.size() * 64 + 4096;
  EXPECT_LE(output.size(), bound + input.size());
  // Steps run until the next rewrite would pass the bound: the output is
  // the last rewrite within it (2^k - 1 copies of "a") and the input left.
  size_t done = 0;
  size_t consumed = 0;
  while (consumed < input.size() && 2 * done + 1 <= bound) {
    done = 2 * done + 1;
    ++consumed;
  }
  EXPECT_EQ(std::string(done, 'a') + input.substr(consumed), output);

  float score = -1.0f;
  bool forced = true;
  EXPECT_FALSE(transliterator.Transliterate(input, &output, &score, &forced));
  EXPECT_EQ(0.0f, score);
  EXPECT_FALSE(forced);
}

// Output growth that stays within the bound is untouched: a rule that
// writes 16 bytes per input byte transforms the whole input.
TEST(PhoneticTransliteratorFaultsTest, LongRewritesWithinTheBoundStay) {
  std::string sixteen_copies;
  for (int i = 0; i < 16; ++i) sixteen_copies += "\\1";
  std::unique_ptr<PhoneticMappings> mappings =
      MakeMappings({{"\x1D(a)", sixteen_copies}});
  PhoneticTransliterator transliterator(*mappings, nullptr);
  const std::string input(200, 'a');
  std::string output;
  EXPECT_TRUE(transliterator.Transform(input, &output));
  EXPECT_EQ(std::string(16 * input.size(), 'a'), output);
}

}  // namespace
}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
