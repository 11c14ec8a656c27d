// Test support for the decoder tests: a custom-token dictionary over a fixed
// table (only Get answers; it counts its calls so that a test can tell
// whether a source was consulted) and one printer of candidate lists, so
// that a failing comparison shows whole lists the same way in every test.
//
// Header-only; its users link the decoder library.

#ifndef TESTING_DECODER_TEST_SUPPORT_H_
#define TESTING_DECODER_TEST_SUPPORT_H_

#include <map>
#include <string>
#include <vector>

#include "base/string_printf.h"
#include "i18n/input/engine/t13n/internal/decoder/decode_response.h"
#include "i18n/input/engine/t13n/internal/storage/custom_token_dictionary_interface.h"

namespace testing_support {

// Source -> its targets, in the order Get hands them out.
typedef std::map<std::string, std::vector<std::string> > TextTable;

class FakeCustomTokens
    : public i18n_input::engine::t13n::CustomTokenDictionaryInterface {
 public:
  explicit FakeCustomTokens(const TextTable& table) : table_(table) {}
  int NumItems() const override { return static_cast<int>(table_.size()); }
  void Get(const std::string& source,
           std::vector<std::string>* targets) const override {
    targets->clear();
    ++gets;
    TextTable::const_iterator it = table_.find(source);
    if (it != table_.end()) *targets = it->second;
  }
  bool Traverse(unsigned, unsigned,
                Callback2<const std::string&, const std::string&>*)
      const override {
    return false;
  }
  void Clear() override {}
  bool Insert(const std::string&, const std::string&) override {
    return false;
  }
  bool Remove(const std::string&, const std::string&) override {
    return false;
  }
  bool Persist() override { return false; }

  mutable int gets = 0;  // calls of Get

 private:
  TextTable table_;
};

// One line "text score type" per candidate ("text score type raw_score"
// with `with_raw_score`), for readable diffs.
inline std::string ShowCandidates(
    const std::vector<i18n_input::engine::t13n::DecodeResponse::Candidate>&
        candidates,
    bool with_raw_score = false) {
  std::string out;
  for (const auto& c : candidates) {
    StringAppendF(&out, "%s %g %d", c.text.c_str(), c.score, c.type);
    if (with_raw_score) StringAppendF(&out, " %g", c.raw_score);
    out += "\n";
  }
  return out;
}

}  // namespace testing_support

#endif  // TESTING_DECODER_TEST_SUPPORT_H_
