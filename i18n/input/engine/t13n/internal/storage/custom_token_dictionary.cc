// The custom-token dictionary: loading the rule set of its region, the
// sorted entry list, and writing it back.

#include "i18n/input/engine/t13n/internal/storage/custom_token_dictionary.h"

#include <algorithm>
#include <iterator>

#include "i18n/input/engine/lib/internal/mmap.h"
#include "i18n/input/engine/stubs/norvex3/base/logging.h"
#include "i18n/input/engine/t13n/internal/storage/proto_mmap_utils.h"
#include "i18n/input/engine/t13n/proto/ruleset.pb.h"

namespace i18n_input {
namespace engine {
namespace t13n {

namespace {

// Orders an entry against a bare source: the entries of one source form a
// run that starts at the first entry whose source is not less.
bool SourceLess(const std::pair<std::string, std::string>& entry,
                const std::string& source) {
  return entry.first < source;
}

}  // namespace

CustomTokenDictionary::CustomTokenDictionary()
    : modified_(false), mmap_(nullptr) {}

CustomTokenDictionary::~CustomTokenDictionary() {
  InternalPersist();
  delete mmap_;
}

bool CustomTokenDictionary::LoadFromMMap(MMap* mmap) {
  if (mmap != nullptr && mmap == mmap_) {
    // The region already held: write it back and empty the object, but keep
    // the region alive, since it is what is loaded next.
    Persist();
    modified_ = false;
    entries_.clear();
    mmap_ = nullptr;
  } else {
    Reset();
  }
  mmap_ = mmap;
  if (mmap_ == nullptr || mmap_->GetSize() == 0) return false;

  T13NRuleSetProto rule_set;
  if (!ProtoMMapUtils::ParseFromMMap(mmap_, &rule_set)) {
    if (mmap_->GetAccessAttribute() != MMap::kReadOnly) {
      LOG(WARNING) << "Cannot load custom tokens from file. Resetting the "
                      "custom token list to empty.";
      return true;
    }
    LOG(ERROR) << "Cannot load custom tokens from file.";
    return false;
  }
  for (int i = 0; i < rule_set.rule_size(); ++i) {
    T13NRuleProto* rule = rule_set.mutable_rule(i);
    entries_.emplace_back(std::move(*rule->mutable_source()),
                          std::move(*rule->mutable_target()));
  }
  entries_.sort();  // stable; keeps duplicates
  return true;
}

void CustomTokenDictionary::Reset() {
  Persist();
  modified_ = false;
  entries_.clear();
  delete mmap_;
  mmap_ = nullptr;
}

bool CustomTokenDictionary::IsWritable() const {
  return mmap_ != nullptr && mmap_->GetAccessAttribute() != MMap::kReadOnly;
}

bool CustomTokenDictionary::InternalPersist() {
  if (mmap_ == nullptr || mmap_->GetBasePointer() == nullptr ||
      mmap_->GetAccessAttribute() == MMap::kReadOnly) {
    return false;
  }
  if (!modified_) return true;
  T13NRuleSetProto rule_set;
  for (const Entry& entry : entries_) {
    T13NRuleProto* rule = rule_set.add_rule();
    rule->set_source(entry.first);
    rule->set_target(entry.second);
  }
  // Refuses, leaving the region untouched, a rule set that does not fit.
  return ProtoMMapUtils::SerializeToMMap(rule_set, mmap_);
}

bool CustomTokenDictionary::Persist() { return InternalPersist(); }

int CustomTokenDictionary::NumItems() const {
  return static_cast<int>(entries_.size());
}

void CustomTokenDictionary::Get(const std::string& source,
                                std::vector<std::string>* targets) const {
  if (targets == nullptr) return;
  targets->clear();
  // Binary search over the list: O(log n) comparisons, O(n) node steps.
  for (EntryList::const_iterator it = std::lower_bound(
           entries_.begin(), entries_.end(), source, SourceLess);
       it != entries_.end() && it->first == source; ++it) {
    targets->push_back(it->second);
  }
}

bool CustomTokenDictionary::Traverse(
    unsigned start, unsigned count,
    Callback2<const std::string&, const std::string&>* callback) const {
  if (entries_.empty() || start >= entries_.size()) return false;
  // A one-shot callback deletes itself on its first run: running it for a
  // second entry would touch freed memory.
  if (callback != nullptr && !callback->IsRepeatable()) return false;
  EntryList::const_iterator it = std::next(entries_.begin(), start);
  for (unsigned visited = 0; visited < count && it != entries_.end();
       ++visited, ++it) {
    if (callback != nullptr) callback->Run(it->first, it->second);
  }
  return it != entries_.end();
}

void CustomTokenDictionary::Clear() {
  if (!IsWritable()) return;
  entries_.clear();
  modified_ = true;
}

bool CustomTokenDictionary::Insert(const std::string& source,
                                   const std::string& target) {
  if (!IsWritable()) return false;
  // The first entry not less than (source, target) lies inside the run of
  // `source` when the run holds a target not less than `target`, and just
  // after the run (or where it would begin) otherwise.
  const Entry pair(source, target);
  EntryList::iterator it =
      std::lower_bound(entries_.begin(), entries_.end(), pair);
  if (it != entries_.end() && *it == pair) return false;
  entries_.insert(it, pair);
  modified_ = true;
  return true;
}

bool CustomTokenDictionary::Remove(const std::string& source,
                                   const std::string& target) {
  if (!IsWritable()) return false;
  const Entry pair(source, target);
  EntryList::iterator it =
      std::lower_bound(entries_.begin(), entries_.end(), pair);
  if (it == entries_.end() || *it != pair) return false;
  entries_.erase(it);
  modified_ = true;
  return true;
}

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
