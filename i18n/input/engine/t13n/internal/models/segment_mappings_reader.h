// SegmentMappingsReader: the segment-mappings model. For each Latin source
// segment it holds the target-script segments the segment may become, with
// their probabilities, in three tables by where the segment may stand in a
// word (anywhere, at the start, at the end).
//
// The model file is one SegmentMappingsTableProto (segment_mappings.proto)
// filling the whole mapped region. Everything is copied out of the message
// at load; the mapping is kept but never read again.
//
// Loaded once, then only read: a loaded reader may be shared by threads that
// only query it.

#ifndef I18N_INPUT_ENGINE_T13N_INTERNAL_MODELS_SEGMENT_MAPPINGS_READER_H_
#define I18N_INPUT_ENGINE_T13N_INTERNAL_MODELS_SEGMENT_MAPPINGS_READER_H_

#include <string>
#include <vector>

#include "i18n/input/engine/t13n/proto/segment_mappings.pb.h"
#include "util/hash/hash_containers.h"

namespace i18n_input {
namespace engine {

class MMap;

namespace t13n {

// One target-script segment (UTF-8) a source segment may become.
struct TargetMapping {
  std::string segment;
  float probability;
};

// The targets of one source segment, in file order, and the segment's own
// probability.
struct SegmentMappings {
  std::vector<TargetMapping> target_mappings;
  float source_segment_prob;
};

class SegmentMappingsReader {
 public:
  // Source segment -> its mappings.
  typedef __gnu_cxx::hash_map<std::string, SegmentMappings>
      SegmentMappingsTable;

  // No mapping, three empty tables.
  SegmentMappingsReader();
  ~SegmentMappingsReader();
  SegmentMappingsReader(const SegmentMappingsReader&) = delete;
  SegmentMappingsReader& operator=(const SegmentMappingsReader&) = delete;

  // Empties the three tables; the mapping is kept.
  void Reset();

  // Empties the tables, then loads them from the whole region of `mmap`.
  // Takes ownership of a non-null `mmap` whatever the result (a mapping held
  // before is deleted). Returns false for a null mapping or a region that is
  // not one complete SegmentMappingsTableProto; the tables are then empty.
  bool LoadFromMMap(const MMap* mmap);

  // Reset(), then adds the entries of an already parsed message.
  void LoadFromSegmentMappingsTableProto(
      const SegmentMappingsTableProto& proto);

  // The tables, indexed by SegmentMappingsProto_SegmentType: SIMPLE (0),
  // PREFIX (1), SUFFIX (2). Always exactly three.
  const std::vector<SegmentMappingsTable>& mapping_tables() const {
    return mapping_tables_;
  }

 protected:
  // Adds the entries of `proto` in file order. A (type, source segment) pair
  // seen before keeps its first source_segment_prob and takes the new target
  // list. Entries of a type without a table (SEGMENT_TYPE_SIZE) are skipped.
  void InternalLoadFromSegmentMappingsTableProto(
      const SegmentMappingsTableProto& proto);

 private:
  const MMap* mmap_;  // owned; null before the first load
  std::vector<SegmentMappingsTable> mapping_tables_;  // always three
};

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input

#endif  // I18N_INPUT_ENGINE_T13N_INTERNAL_MODELS_SEGMENT_MAPPINGS_READER_H_
