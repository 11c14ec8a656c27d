// RangeTable: an array of 32-bit slots from which contiguous runs
// ("ranges") are allocated, the second section of the trie-based
// dictionary, stored as a "P-TABLE" section (section_format.h).
//
// Slots are signed 32-bit words, little-endian in the section. A used slot
// has bit 31 set and holds a 31-bit value. Free slots form maximal runs kept
// in a circular, position-ordered list that starts and ends at the sentinel
// run (slots 0 and 1, never allocated or merged). The head of a free run
// holds (start of the next run << 2) | c, with c the run's length when 1 or
// 2 and 3 for longer runs; a run of 3 or more slots holds its length in its
// third slot; a run of 2 or more holds the start of the previous run in its
// second slot; every other free slot is 0. The last run names 0 as next and
// slot 1 names the last run (0 when the sentinel is alone).
//
// Section header (8 bytes at offset 16): reserved u32 (0), slot count N.
// The body is the N slots. This layout is a stored file format and must
// never change.
//
// A table loaded from a chunk is a view into it; the first change copies
// the slots into the heap. Not thread-safe.

#ifndef I18N_INPUT_ENGINE_LIB_INTERNAL_RANGE_TABLE_H_
#define I18N_INPUT_ENGINE_LIB_INTERNAL_RANGE_TABLE_H_

#include <stdint.h>

#include <vector>

#include "i18n/input/engine/lib/internal/memory_chunk.h"

namespace i18n_input {
namespace engine {

class StoragePersisterInterface;

class RangeTable {
 public:
  // A run of slots; valid when start >= 0, length > 0 and start + length
  // <= the slot count.
  struct Range {
    int start;
    int length;
  };

  // The header words, in host order.
  struct RangeTableHeader {
    uint32_t reserved;
    uint32_t slot_count;
  };

  // Orders two slot values for SortRange.
  class RangeTableComparator {
   public:
    virtual ~RangeTableComparator() {}
    // True when `a` sorts before `b`.
    virtual bool Compare(int a, int b) = 0;
    // Compare of the two values with bit 31 cleared.
    bool operator()(int a, int b) {
      return Compare(a & 0x7FFFFFFF, b & 0x7FFFFFFF);
    }
  };

  static constexpr uint32_t kHeaderSize = 8;
  // The most slots a table holds: a free-run head stores a start below
  // 2^29 in its bits 2 to 30.
  static constexpr uint32_t kMaxSlotCount = 1u << 29;

  // Two empty chunks: every change fails until Initialize or Load succeeds.
  RangeTable();
  ~RangeTable();
  RangeTable(const RangeTable&) = delete;
  RangeTable& operator=(const RangeTable&) = delete;

  // Two slots, the lone sentinel. False, table unchanged, on allocation
  // failure.
  bool Initialize();

  // The value of a used slot with 2 <= index < N, else -1.
  int GetValue(unsigned index) const;
  // True when index < N and the slot is free.
  bool IsFree(unsigned index) const;
  // The first used slot after `index`, or -1.
  int NextValuePosition(unsigned index) const;
  // For 2 <= index < N stores `value` (31 bits) as a used slot.
  bool SetValue(unsigned index, int value);
  // For 2 <= index < N: *value = GetValue(index); true unless that is -1.
  bool GetElementAt(int index, int* value) const;

  // Takes the first free run of at least `count` slots (growing the table
  // when none fits); its first `count` slots become used with value 0.
  bool AllocateRange(int count, Range* range);
  // A new range of one slot holding `value`; `range` may be null.
  bool Insert(int value, Range* range);
  // Grows `*range` by `value` at index `position` (0 to length); the range
  // may move. False, table unchanged, for a bad range or position, a range
  // with a free slot, or on allocation failure.
  bool Insert(int value, int position, Range* range);
  // The start the range would have after Insert(value, &range) (when
  // `range` has length 0) or Insert(value, position, &range) (otherwise),
  // without changing anything; -1 when that insert would fail for a bad
  // range or a broken free list.
  int64_t StartAfterInsert(const Range& range) const;
  // Shrinks `*range` by the value at `position`; a range of one slot is
  // freed and left with length 0.
  bool Remove(unsigned position, Range* range);
  // Frees the range.
  bool Remove(const Range& range);
  // Frees `*range` (valid, start >= 2) and merges it with the free runs
  // touching it; `*range` describes the merged run afterwards.
  bool Free(Range* range);
  // Sorts the range's values ascending by `comparator` (the order of equal
  // values is not kept). False for a bad range, a free slot in it or a null
  // comparator.
  bool SortRange(const Range& range, RangeTableComparator* comparator);

  // True when the range is valid, all its slots are free, the slot before
  // it (when above 1) is used and the slot after it is used, lies at or
  // beyond N or is slot 2.
  bool CheckFreeRange(const Range& range) const;
  // Both chunks present and the free list well formed.
  bool IsValid() const;
  // The free runs in list order, the sentinel first; empty when the list
  // is broken.
  void GetFreeRanges(std::vector<Range>* ranges) const;
  // The values of the range; false and an empty vector if the range is
  // invalid or one of its slots is free.
  bool GetValuesInRange(const Range& range, std::vector<int>* values) const;
  // Runs met in one walk of the free list (the sentinel counted twice), the
  // sentinel's length and the number of used slots. False when the list is
  // broken.
  bool GetTableState(int* runs, int* sentinel_length, int* used) const;

  // Makes header and slots writable now (a loaded or shared table is
  // copied into the heap), so that a later change copies nothing. False on
  // allocation failure or for an uninitialised table; the contents stay as
  // they were either way.
  bool MakeWritable();

  // The slot bytes (N little-endian words; not necessarily aligned).
  const char* GetConstElements() const;
  // The same, writable (copied into the heap first when shared or mapped);
  // null on failure.
  char* GetElements();
  RangeTableHeader GetConstRangeTableHeader() const;
  // The 8 header bytes, writable; null on failure.
  char* GetRangeTableHeader();

  // Slot capacity in bytes + 8.
  uint32_t GetMemoryConsumptionInBytes() const;
  // Slot capacity in bytes and 4N.
  void GetMemoryConsumption(int* capacity_bytes, int* used_bytes) const;
  // 4N + 24: the size of the section.
  uint32_t GetSerializedSizeInBytes() const;
  // 4N + 24, or 0 for a null header or when that exceeds 2^32 - 1.
  static uint32_t GetSerializedSizeInBytes(const RangeTableHeader* header);
  // The section checksum over the header and 4N bytes at `body`.
  static uint64_t CalculateChecksum(const RangeTableHeader* header,
                                    const signed char* body);
  // The checksum as the table would be written now; 0 when uninitialised.
  uint64_t GetChecksum() const;

  // Loads the section at the start of `chunk` as views into it after
  // checking magic, sizes and checksum. Returns the section size, or 0 with
  // the table unchanged. The free list is not checked: call IsValid().
  uint32_t Load(const MemoryChunk& chunk);
  bool Persist(StoragePersisterInterface* persister) const;
  // Writes the section to `buffer` (room for GetSerializedSizeInBytes()).
  uint32_t Write(void* buffer) const;
  // Makes `out` exactly the section; the byte count or 0.
  uint32_t Write(MemoryChunk* out) const;
  // Appends the section to `out`; the byte count or 0 (`out` unchanged).
  uint32_t Append(MemoryChunk* out) const;

 private:
  // A free run and its neighbours in the list.
  struct FreeRun {
    uint32_t start;
    uint32_t length;
    uint32_t prev;
    uint32_t next;
  };

  uint32_t SlotCount() const;
  uint32_t Capacity() const;  // in slots
  uint32_t Slot(uint32_t index) const;  // 0 at or beyond N
  // Writes through `slots_`, which must be writable (see Writable()).
  void SetSlot(uint32_t index, uint32_t value);
  bool IsValidRange(const Range& range) const;
  // Makes both chunks writable; false on failure.
  bool Writable();
  void SetSlotCount(uint32_t n);

  uint32_t ParseFreeRangeLength(uint32_t start) const;  // 0 when broken
  uint32_t ParseNextFreeRangeInfo(uint32_t start) const;
  uint32_t ParsePrevFreeRangeInfo(uint32_t start) const;
  // First fit; `*last` (when not null) gets the last run walked.
  bool SeekFreeRangeWithLength(uint32_t count, FreeRun* fit,
                               FreeRun* last) const;
  bool SeekLastFreeRange(FreeRun* last) const;
  // The list predecessor and successor of a position that no run covers.
  bool FindAdjacentFreeRanges(uint32_t position, uint32_t* prev,
                              uint32_t* next) const;
  // The free run that ends right before `start`, and the one that begins
  // at `end`; false when there is none.
  bool FindPrevFreeRange(uint32_t start, FreeRun* run) const;
  bool FindNextFreeRange(uint32_t end, FreeRun* run) const;
  bool FindFreeRangeNeighbors(const Range& range, FreeRun* prev,
                              FreeRun* next) const;
  // Writes the run's head (towards `next`), previous-run and length slots.
  void BuildLink(uint32_t start, uint32_t length, uint32_t prev,
                 uint32_t next);
  void SetNextOf(uint32_t run, uint32_t next);
  void SetPrevOf(uint32_t run, uint32_t prev);
  // Frees [start, start + length), merging neighbours; the merged run.
  FreeRun MergeWithFreeRangeNeighbors(uint32_t start, uint32_t length);
  // Writes `values` into the first slots of `run` and gives the rest back.
  void InsertToFreeRange(const std::vector<int>& values, const FreeRun& run);
  void InsertToFreeRange(int value, uint32_t count, const FreeRun& run);
  // Capacity for `needed` slots, grown by the growth rule for `count`.
  bool EnsureCapacity(uint64_t needed, uint32_t count);
  bool CanWrite(RangeTableHeader* header) const;

  MemoryChunk header_;  // kHeaderSize bytes, or empty before Initialize
  MemoryChunk slots_;   // capacity >= 4N bytes; slots beyond N are zero
};

}  // namespace engine
}  // namespace i18n_input

#endif  // I18N_INPUT_ENGINE_LIB_INTERNAL_RANGE_TABLE_H_
