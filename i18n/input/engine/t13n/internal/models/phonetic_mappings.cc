// PhoneticMappings: compiling the rewrite rules of a rule set.

#include "i18n/input/engine/t13n/internal/models/phonetic_mappings.h"

#include "i18n/input/engine/lib/internal/mmap.h"
#include "i18n/input/engine/lib/internal/proto_parse.h"
#include "i18n/input/engine/t13n/proto/ruleset.pb.h"
#include "re2/re2.h"

namespace i18n_input {
namespace engine {
namespace t13n {

namespace {

// The options every rule's source is compiled with.
re2::RE2::Options PatternOptions() {
  re2::RE2::Options options;
  options.set_encoding(re2::RE2::Options::EncodingUTF8);
  options.set_posix_syntax(false);
  // Of the matches starting leftmost, the longest wins, whatever the order of the branches: "a|ab"
  // on "xab" takes "ab", not "a".
  options.set_longest_match(true);
  options.set_log_errors(true);
  options.set_max_mem(PhoneticMappings::kPatternMaxMem);
  options.set_literal(false);
  options.set_never_nl(false);
  options.set_dot_nl(false);
  options.set_never_capture(false);
  options.set_case_sensitive(true);
  options.set_perl_classes(false);
  options.set_word_boundary(false);
  options.set_one_line(true);
  return options;
}

}  // namespace

// The value stands in the class; this definition gives the constant storage, which language modes
// before C++17 need once it is bound to a reference.
constexpr int64_t PhoneticMappings::kPatternMaxMem;

PhoneticMappings::PhoneticMappings() : mmap_(nullptr) {}

PhoneticMappings::~PhoneticMappings() { delete mmap_; }

bool PhoneticMappings::LoadFromMMap(const MMap* mmap) {
  if (mmap == nullptr) return false;
  // Handing back the mapping already held keeps it.
  if (mmap != mmap_) {
    delete mmap_;
    // The new mapping is held before it is parsed, so a region that fails to parse is still
    // deleted later by this object.
    mmap_ = mmap;
  }
  const char* const base = mmap->GetBasePointer();
  const uint32_t size = mmap->GetSize();
  // A null base is accepted with size 0: an empty region is a valid message with no rules.
  if (base == nullptr && size != 0) return false;
  T13NRuleSetProto proto;
  // Parsing fills a local message, so the lists are cleared only once the whole region has parsed.
  if (!ParseMessageFromRegion(base, size, &proto)) return false;
  return LoadFromProto(proto);
}

bool PhoneticMappings::LoadFromProto(const T13NRuleSetProto& proto) {
  patterns_.clear();
  targets_.clear();
  const re2::RE2::Options options = PatternOptions();
  patterns_.reserve(proto.rule_size());
  targets_.reserve(proto.rule_size());
  for (const T13NRuleProto& rule : proto.rule()) {
    // Pushed without testing ok(), since dropping a bad source would shift later patterns away
    // from their targets.
    patterns_.push_back(new re2::RE2(rule.source(), options));
    targets_.push_back(rule.target());
  }
  return true;
}

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
