// LookupDictionary: loading the rule set into the hashed table.

#include "i18n/input/engine/t13n/internal/models/lookup_dictionary.h"

#include "i18n/input/engine/lib/internal/mmap.h"
#include "i18n/input/engine/lib/internal/proto_parse.h"
#include "i18n/input/engine/t13n/proto/ruleset.pb.h"

namespace i18n_input {
namespace engine {
namespace t13n {

namespace {

// Buckets the table asks for when it is made or emptied.
const size_t kTableBuckets = 100;

}  // namespace

LookupDictionary::LookupDictionary() : table_(kTableBuckets), mmap_(nullptr) {}

LookupDictionary::~LookupDictionary() { delete mmap_; }

const LookupDictionary::Lookups* LookupDictionary::GetLookups(
    const std::string& source) const {
  const Table::const_iterator it = table_.find(source);
  return it == table_.end() ? nullptr : &it->second;
}

void LookupDictionary::Reset() {
  Table(kTableBuckets).swap(table_);
  delete mmap_;
  mmap_ = nullptr;
}

bool LookupDictionary::LoadFromMMap(const MMap* mmap) {
  // A caller handing back the mapping already held keeps it alive: Reset
  // must not delete what is about to be owned again.
  if (mmap != nullptr && mmap == mmap_) mmap_ = nullptr;
  Reset();
  if (mmap == nullptr) return false;
  mmap_ = mmap;
  const char* const base = mmap->GetBasePointer();
  const uint32_t size = mmap->GetSize();
  if (base == nullptr && size != 0) return false;
  T13NRuleSetProto proto;
  if (!ParseMessageFromRegion(base, size, &proto)) return false;
  InternalLoadFromRuleSetProto(proto);
  return true;
}

void LookupDictionary::LoadFromRuleSetProto(const T13NRuleSetProto& proto) {
  Reset();
  InternalLoadFromRuleSetProto(proto);
}

void LookupDictionary::InternalLoadFromRuleSetProto(
    const T13NRuleSetProto& proto) {
  for (const T13NRuleProto& rule : proto.rule()) {
    table_[rule.source()].push_back(Lookup(rule.target(), rule.weight()));
  }
}

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
