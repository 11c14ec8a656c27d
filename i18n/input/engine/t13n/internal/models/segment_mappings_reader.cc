// SegmentMappingsReader: loading the three segment tables from one
// SegmentMappingsTableProto.

#include "i18n/input/engine/t13n/internal/models/segment_mappings_reader.h"

#include <stddef.h>

#include <utility>

#include "i18n/input/engine/lib/internal/mmap.h"
#include "i18n/input/engine/lib/internal/proto_parse.h"

namespace i18n_input {
namespace engine {
namespace t13n {

namespace {

// One table per segment type that has one: SIMPLE, PREFIX, SUFFIX.
const int kNumMappingTables = 3;
// The bucket request each table starts with.
const size_t kInitialBuckets = 100;

}  // namespace

SegmentMappingsReader::SegmentMappingsReader() : mmap_(nullptr) {
  // Entries are stored by using the segment type as an index, so the vector must have its full
  // size before any load.
  mapping_tables_.reserve(kNumMappingTables);
  for (int i = 0; i < kNumMappingTables; ++i) {
    mapping_tables_.push_back(SegmentMappingsTable(kInitialBuckets));
  }
}

SegmentMappingsReader::~SegmentMappingsReader() {
  mapping_tables_.clear();
  delete mmap_;
}

void SegmentMappingsReader::Reset() {
  for (SegmentMappingsTable& table : mapping_tables_) {
    // Swapping with a new table also gives back the bucket array grown by an earlier load, which
    // clear() would keep.
    SegmentMappingsTable(kInitialBuckets).swap(table);
  }
}

bool SegmentMappingsReader::LoadFromMMap(const MMap* mmap) {
  // Runs before the null check, so a null mapping empties the tables too.
  Reset();
  if (mmap == nullptr) return false;
  if (mmap != mmap_) {
    // The old mapping can go before the new one is parsed, since the tables hold copies and not
    // pointers into the region.
    delete mmap_;
    mmap_ = mmap;
  }
  SegmentMappingsTableProto proto;
  if (!ParseMessageFromRegion(mmap->GetBasePointer(), mmap->GetSize(),
                              &proto)) {
    return false;
  }
  InternalLoadFromSegmentMappingsTableProto(proto);
  return true;
}

void SegmentMappingsReader::LoadFromSegmentMappingsTableProto(
    const SegmentMappingsTableProto& proto) {
  Reset();
  InternalLoadFromSegmentMappingsTableProto(proto);
}

void SegmentMappingsReader::InternalLoadFromSegmentMappingsTableProto(
    const SegmentMappingsTableProto& proto) {
  for (const SegmentMappingsProto& entry : proto.segment_mappings()) {
    const int type = entry.segment_type();
    // SEGMENT_TYPE_SIZE names no table.
    if (type < 0 || type >= kNumMappingTables) continue;
    SegmentMappingsTable& table = mapping_tables_[type];
    SegmentMappingsTable::iterator it = table.find(entry.source_segment());
    if (it == table.end()) {
      SegmentMappings value;
      // The struct gives this field no initial value, so it must be set before the entry is
      // inserted. It is set only here: if "k" comes with 0.5 and later with 0.75, it keeps 0.5.
      value.source_segment_prob = entry.source_segment_prob();
      it = table.insert(std::make_pair(entry.source_segment(), value)).first;
    }
    std::vector<TargetMapping>& targets = it->second.target_mappings;
    // The list takes exactly the new length, and the loop then overwrites both fields of each
    // element. Two old targets followed by an entry with one leave one, with nothing of the old
    // list.
    targets.resize(entry.target_mappings_size());
    for (int i = 0; i < entry.target_mappings_size(); ++i) {
      const SegmentMappingsProto_TargetMapping& target =
          entry.target_mappings(i);
      targets[i].segment = target.segment();
      targets[i].probability = target.probability();
    }
  }
}

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
