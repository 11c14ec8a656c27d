// RangeTable: first-fit runs of slots in a "P-TABLE" section.

#include "i18n/input/engine/lib/internal/range_table.h"

#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <vector>

#include "i18n/input/engine/lib/internal/section_format.h"
#include "i18n/input/engine/lib/internal/storage_persister.h"

namespace i18n_input {
namespace engine {

namespace {

// Keeps runs of 31-bit values in one array of little-endian 32-bit words and threads the free runs
// into a doubly linked list stored in the free words themselves. Slots 0 and 1 are a sentinel that
// leads to the first and the last free run, so position 0 also marks the end of the list.
// Allocation takes the first run in position order that is long enough, or grows the table at its
// end; freeing merges a range with the free runs that touch it. Calls that change the list check
// that the chunks are writable and walk the links before they edit. Header and slots sit in two
// chunks, which Load takes from one section and Persist, Write and Append put out as one.
constexpr uint32_t kUsedBit = 0x80000000u;
// A free run's head uses these 31 bits too: the next run's position in the upper 29, and the run
// length, or 3 for three and more, in the low 2.
constexpr uint32_t kValueMask = 0x7FFFFFFFu;
constexpr uint32_t kSlotCountOffset = 4;
// The sentinel is encoded as an ordinary free run of length 2, so the list code can relink it like
// any other run.
constexpr uint32_t kSentinelLength = 2;
// Marks a walk that met a broken free list.
constexpr uint32_t kBroken = UINT32_MAX;

// Rounds up to an even number: 3 becomes 4 and 4 stays 4.
uint64_t RoundEven(uint64_t x) { return (x + 1) & ~static_cast<uint64_t>(1); }

void EncodeHeader(const RangeTable::RangeTableHeader& header, char* out) {
  StoreLittleEndian32(out, header.reserved);
  StoreLittleEndian32(out + kSlotCountOffset, header.slot_count);
}

RangeTable::RangeTableHeader DecodeHeader(const char* in) {
  RangeTable::RangeTableHeader header;
  header.reserved = LoadLittleEndian32(in);
  header.slot_count = LoadLittleEndian32(in + kSlotCountOffset);
  return header;
}

}  // namespace

constexpr uint32_t RangeTable::kHeaderSize;
constexpr uint32_t RangeTable::kMaxSlotCount;

RangeTable::RangeTable() {}
RangeTable::~RangeTable() {}

// Builds both chunks in locals and assigns them last, so a failed resize leaves the table as it
// was.
bool RangeTable::Initialize() {
  MemoryChunk header;
  MemoryChunk slots;
  if (!header.Resize(kHeaderSize) || !header.SetZeroMemory()) return false;
  if (!slots.Resize(kSentinelLength * 4) || !slots.SetZeroMemory()) {
    return false;
  }
  StoreLittleEndian32(header.GetBasePointer() + kSlotCountOffset,
                      kSentinelLength);
  // The lone sentinel: next 0, length 2; no last run.
  StoreLittleEndian32(slots.GetBasePointer(), kSentinelLength);
  header_ = header;
  slots_ = slots;
  return true;
}

// ---------------------------------------------------------------------------
// Slot access. Every read is bounded by both the slot count and the chunk,
// so a damaged table can give wrong answers but never reads out of bounds.

uint32_t RangeTable::SlotCount() const {
  if (header_.GetSize() < kHeaderSize) return 0;
  const uint32_t n =
      LoadLittleEndian32(header_.GetConstBasePointer() + kSlotCountOffset);
  const uint32_t fit = slots_.GetSize() / 4;
  return n < fit ? n : fit;
}

uint32_t RangeTable::Capacity() const { return slots_.GetSize() / 4; }

// An index past the end reads as 0, which has the used bit clear. ParseFreeRangeLength takes a 0
// head as no run, but a test of the used bit alone needs its own bounds check.
uint32_t RangeTable::Slot(uint32_t index) const {
  if (index >= SlotCount()) return 0;
  return LoadLittleEndian32(slots_.GetConstBasePointer() +
                            static_cast<size_t>(index) * 4);
}

// Bounded by the capacity and not by the slot count, because AllocateRange fills new slots before
// it raises the count. A write that cannot be made is dropped silently, so callers test Writable
// first.
void RangeTable::SetSlot(uint32_t index, uint32_t value) {
  if (index >= Capacity()) return;
  char* slots = slots_.GetBasePointer();
  if (slots == nullptr) return;
  StoreLittleEndian32(slots + static_cast<size_t>(index) * 4, value);
}

void RangeTable::SetSlotCount(uint32_t n) {
  char* header = header_.GetBasePointer();
  if (header != nullptr) StoreLittleEndian32(header + kSlotCountOffset, n);
}

bool RangeTable::MakeWritable() { return Writable(); }

bool RangeTable::Writable() {
  return header_.GetSize() >= kHeaderSize && slots_.GetSize() > 0 &&
         header_.GetBasePointer() != nullptr &&
         slots_.GetBasePointer() != nullptr;
}

// Adds in 64 bits so that start plus length cannot overflow. The sentinel's slots pass this test;
// methods that edit a range also require start to be at least 2.
bool RangeTable::IsValidRange(const Range& range) const {
  return range.start >= 0 && range.length > 0 &&
         static_cast<int64_t>(range.start) + range.length <=
             static_cast<int64_t>(SlotCount());
}

// ---------------------------------------------------------------------------
// Single slots.

int RangeTable::GetValue(unsigned index) const {
  if (index < 2 || index >= SlotCount()) return -1;
  const uint32_t slot = Slot(index);
  if ((slot & kUsedBit) == 0) return -1;
  return static_cast<int>(slot & kValueMask);
}

// The explicit bounds check matters: Slot gives 0 past the end, which would look free. A caller
// can therefore probe the slot just after a range that ends the table and get false.
bool RangeTable::IsFree(unsigned index) const {
  return index < SlotCount() && (Slot(index) & kUsedBit) == 0;
}

int RangeTable::NextValuePosition(unsigned index) const {
  const uint32_t n = SlotCount();
  // The 64-bit counter keeps index + 1 from wrapping to 0 when index is the largest unsigned
  // value; the loop then does not run and the result is -1.
  for (uint64_t i = static_cast<uint64_t>(index) + 1; i < n; ++i) {
    if (i >= 2 && (Slot(static_cast<uint32_t>(i)) & kUsedBit) != 0) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

bool RangeTable::SetValue(unsigned index, int value) {
  if (index < 2 || index >= SlotCount() || !Writable()) return false;
  // The top bit of the value gives way to the used bit, so -1 is stored as 0xFFFFFFFF and reads
  // back as 0x7FFFFFFF.
  SetSlot(index, static_cast<uint32_t>(value) | kUsedBit);
  return true;
}

// For an index inside the table that names a free slot, this stores -1 in the output and returns
// false; for a bad index the output is untouched.
bool RangeTable::GetElementAt(int index, int* value) const {
  if (index < 2 || static_cast<uint32_t>(index) >= SlotCount() ||
      value == nullptr) {
    return false;
  }
  *value = GetValue(static_cast<unsigned>(index));
  return *value != -1;
}

// ---------------------------------------------------------------------------
// The free list.

uint32_t RangeTable::ParseFreeRangeLength(uint32_t start) const {
  const uint32_t n = SlotCount();
  if (start >= n) return 0;
  const uint32_t head = Slot(start);
  if ((head & kUsedBit) != 0) return 0;
  uint32_t length = head & 3;
  if (length == 0) return 0;
  if (length == 3) {
    if (static_cast<uint64_t>(start) + 2 >= n) return 0;
    length = Slot(start + 2);
    // Lengths 1 and 2 are encoded in the head itself, so a smaller number in the third slot
    // contradicts the head.
    if (length < 3) return 0;
  }
  // start is below n here, so the subtraction cannot wrap; a run may reach the end of the table
  // but not pass it.
  if (length > n - start) return 0;
  return length;
}

uint32_t RangeTable::ParseNextFreeRangeInfo(uint32_t start) const {
  return (Slot(start) & kValueMask) >> 2;
}

// A run of one slot has no room for a back link, so its predecessor is found by walking from the
// sentinel. For position 0 the stored link is the last run of the list.
uint32_t RangeTable::ParsePrevFreeRangeInfo(uint32_t start) const {
  if (ParseFreeRangeLength(start) >= 2) return Slot(start + 1) & kValueMask;
  uint32_t prev = 0;
  uint32_t next = 0;
  if (!FindAdjacentFreeRanges(start, &prev, &next)) return 0;
  return prev;
}

// First fit by position. On success only fit is filled. On failure last describes the final run,
// or the sentinel with start 0 when the list is empty, or has start kBroken when the walk met a
// bad link, so callers must test for kBroken before they use it.
bool RangeTable::SeekFreeRangeWithLength(uint32_t count, FreeRun* fit,
                                         FreeRun* last) const {
  FreeRun previous = {0, kSentinelLength, 0, 0};
  if (ParseFreeRangeLength(0) != kSentinelLength) {
    if (last != nullptr) last->start = kBroken;
    return false;
  }
  uint32_t run = ParseNextFreeRangeInfo(0);
  // Runs lie in strictly increasing position order, so the walk ends
  // within N steps.
  while (run != 0) {
    const uint32_t length = ParseFreeRangeLength(run);
    // A link that points backwards or into the previous run is rejected, which also stops a cyclic
    // list from looping forever.
    if (run < previous.start + previous.length || length == 0) {
      if (last != nullptr) last->start = kBroken;
      return false;
    }
    FreeRun current = {run, length, previous.start,
                       ParseNextFreeRangeInfo(run)};
    if (length >= count) {
      *fit = current;
      return true;
    }
    previous = current;
    run = current.next;
  }
  if (last != nullptr) {
    *last = previous;
    last->next = 0;
  }
  return false;
}

// No run can be UINT32_MAX slots long, so the search walks the whole list and reports its last
// run. An empty list gives the sentinel and still returns true.
bool RangeTable::SeekLastFreeRange(FreeRun* last) const {
  FreeRun unused;
  SeekFreeRangeWithLength(UINT32_MAX, &unused, last);
  return last->start != kBroken;
}

// Finds the last run that starts before position and the first that starts at or after it, with 0
// for none. With runs at 4 (length 2) and 10, position 6 gives 4 and 10, while position 5 fails
// because it lies in the first run. Callers also use it as a check of the list up to that
// position.
bool RangeTable::FindAdjacentFreeRanges(uint32_t position, uint32_t* prev,
                                        uint32_t* next) const {
  if (ParseFreeRangeLength(0) != kSentinelLength) return false;
  uint32_t previous = 0;
  uint32_t previous_end = kSentinelLength;
  uint32_t run = ParseNextFreeRangeInfo(0);
  while (run != 0 && run < position) {
    const uint32_t length = ParseFreeRangeLength(run);
    if (run < previous_end || length == 0) return false;
    previous = run;
    previous_end = run + length;
    run = ParseNextFreeRangeInfo(run);
  }
  if (run != 0 && run < previous_end) return false;
  if (previous_end > position) return false;  // the position lies in a run
  *prev = previous;
  *next = run;
  return true;
}

// Finds the run that ends exactly at start. A start of 2 is refused because the slots before it
// are the sentinel, which looks free but must not be merged.
bool RangeTable::FindPrevFreeRange(uint32_t start, FreeRun* run) const {
  if (start <= 2 || !IsFree(start - 1)) return false;
  uint32_t prev = 0;
  uint32_t next = 0;
  if (!FindAdjacentFreeRanges(start, &prev, &next) || prev == 0) return false;
  const uint32_t length = ParseFreeRangeLength(prev);
  if (prev + length != start) return false;
  run->start = prev;
  run->length = length;
  run->prev = ParsePrevFreeRangeInfo(prev);
  run->next = next;
  return true;
}

bool RangeTable::FindNextFreeRange(uint32_t end, FreeRun* run) const {
  if (end <= 2 || !IsFree(end)) return false;
  const uint32_t length = ParseFreeRangeLength(end);
  if (length == 0) return false;
  run->start = end;
  run->length = length;
  // The previous run is not looked up here; the callers read only the length of this neighbour.
  run->prev = 0;
  run->next = ParseNextFreeRangeInfo(end);
  return true;
}

// A neighbour that does not exist is reported with length 0, and the callers test that length
// instead of the result.
bool RangeTable::FindFreeRangeNeighbors(const Range& range, FreeRun* prev,
                                        FreeRun* next) const {
  bool found = false;
  if (!FindPrevFreeRange(range.start, prev)) {
    prev->length = 0;
  } else {
    found = true;
  }
  if (!FindNextFreeRange(range.start + range.length, next)) {
    next->length = 0;
  } else {
    found = true;
  }
  return found;
}

// Writes as many link slots as the run has room for. A run of 5 at slot 10 with prev 4 and next 20
// gets 83 (20 * 4 + 3), 4 and 5 in slots 10 to 12. Positions must stay below 2^29, or the shift
// would reach the used bit.
void RangeTable::BuildLink(uint32_t start, uint32_t length, uint32_t prev,
                           uint32_t next) {
  SetSlot(start, (next << 2) | (length < 3 ? length : 3));
  if (length >= 2) SetSlot(start + 1, prev);
  if (length >= 3) SetSlot(start + 2, length);
}

// Keeps the length bits of the head. With run 0 this sets the first run of the list.
void RangeTable::SetNextOf(uint32_t run, uint32_t next) {
  SetSlot(run, (next << 2) | (Slot(run) & 3));
}

// A run of one slot stores no back link and is skipped. With run 0 this writes slot 1, the
// position of the last run, so callers need no special case for the end of the list.
void RangeTable::SetPrevOf(uint32_t run, uint32_t prev) {
  if (ParseFreeRangeLength(run) >= 2) SetSlot(run + 1, prev);
}

// Turns a range of used slots into free space and returns the resulting run with its current
// links, ready for InsertToFreeRange. Example: freeing slots 6 and 7 between a run at 4 of length
// 2 and one at 8 of length 4 gives one run at 4 of length 8.
RangeTable::FreeRun RangeTable::MergeWithFreeRangeNeighbors(uint32_t start,
                                                            uint32_t length) {
  // The caller has checked that the list around the range is sound.
  uint32_t list_prev = 0;
  uint32_t list_next = 0;
  FindAdjacentFreeRanges(start, &list_prev, &list_next);
  uint32_t merged_start = start;
  uint32_t merged_end = start + length;
  if (start > 2 && list_prev != 0 && IsFree(start - 1) &&
      list_prev + ParseFreeRangeLength(list_prev) == start) {
    merged_start = list_prev;
    // Read before any slot is cleared; from here on list_prev is the run before the merged one.
    list_prev = ParsePrevFreeRangeInfo(list_prev);
  }
  uint32_t next_header_end = 0;
  if (list_next != 0 && list_next == merged_end) {
    const uint32_t next_length = ParseFreeRangeLength(list_next);
    merged_end = list_next + next_length;
    // At most three slots of the following run hold links, so only those need clearing.
    next_header_end = list_next + std::min<uint32_t>(next_length, 3);
    list_next = ParseNextFreeRangeInfo(list_next);
  }
  // Only the freed slots and the link slots of a following run can be
  // non-zero inside the merged run besides its own link slots.
  for (uint32_t i = start; i < start + length; ++i) SetSlot(i, 0);
  for (uint32_t i = start + length; i < next_header_end; ++i) SetSlot(i, 0);
  const uint32_t merged_length = merged_end - merged_start;
  // Must come after the clearing loops, since the new link slots can lie among the cleared ones,
  // as they do when no run precedes the freed range.
  BuildLink(merged_start, merged_length, list_prev, list_next);
  SetNextOf(list_prev, merged_start);
  SetPrevOf(list_next, merged_start);
  return FreeRun{merged_start, merged_length, list_prev, list_next};
}

// Fills the front of a run that must hold at least as many slots as there are values. Putting 2
// values in a run of 5 at slot 10 uses slots 10 and 11 and leaves a run of 3 at 12, which takes
// over both links; an exact fit drops the run from the list. The prev and next in run must be
// current.
void RangeTable::InsertToFreeRange(const std::vector<int>& values,
                                   const FreeRun& run) {
  const uint32_t count = static_cast<uint32_t>(values.size());
  for (uint32_t i = 0; i < count; ++i) {
    SetSlot(run.start + i, static_cast<uint32_t>(values[i]) | kUsedBit);
  }
  if (run.length > count) {
    const uint32_t rest = run.start + count;
    BuildLink(rest, run.length - count, run.prev, run.next);
    SetNextOf(run.prev, rest);
    SetPrevOf(run.next, rest);
  } else {
    SetNextOf(run.prev, run.next);
    SetPrevOf(run.next, run.prev);
  }
}

void RangeTable::InsertToFreeRange(int value, uint32_t count,
                                   const FreeRun& run) {
  InsertToFreeRange(std::vector<int>(count, value), run);
}

// Grows the chunk but not the slot count. To limit repeated resizing it adds room for three more
// requests or a quarter of the table, whichever is larger: 100 slots, a count of 2 and 102 needed
// give 125, rounded to 126.
bool RangeTable::EnsureCapacity(uint64_t needed, uint32_t count) {
  const uint32_t capacity = Capacity();
  if (capacity >= needed) return true;
  if (needed > kMaxSlotCount) return false;
  const uint64_t n = SlotCount();
  uint64_t grown = std::max<uint64_t>(n + 3 * static_cast<uint64_t>(count),
                                      n * 5 / 4);
  grown = RoundEven(std::max(grown, needed));
  if (grown > kMaxSlotCount) grown = kMaxSlotCount;
  const uint32_t old_bytes = slots_.GetSize();
  if (!slots_.Resize(static_cast<uint32_t>(grown * 4))) return false;
  char* slots = slots_.GetBasePointer();
  if (slots == nullptr) {
    // Puts the old size back, so a failure does not leave extra capacity whose contents were not
    // cleared.
    slots_.Resize(old_bytes);
    return false;
  }
  // Capacity beyond the slot count is kept zero. grown exceeds the old capacity here, so the byte
  // count is positive.
  memset(slots + old_bytes, 0, static_cast<size_t>(grown * 4 - old_bytes));
  return true;
}

// ---------------------------------------------------------------------------
// Allocation.

bool RangeTable::AllocateRange(int count, Range* range) {
  if (count < 1 || static_cast<uint32_t>(count) >= kMaxSlotCount ||
      range == nullptr || !Writable()) {
    return false;
  }
  FreeRun fit;
  FreeRun last;
  if (!SeekFreeRangeWithLength(count, &fit, &last)) {
    if (last.start == kBroken) return false;
    const uint32_t n = SlotCount();
    const uint32_t tail =
        (last.start != 0 && last.start + last.length == n) ? last.length : 0;
    // The search failed, so the last run is shorter than count and the subtraction cannot go below
    // zero.
    const uint64_t grow = RoundEven(static_cast<uint64_t>(count) - tail);
    if (n + grow > kMaxSlotCount || !EnsureCapacity(n + grow, count)) {
      return false;
    }
    // The new slots join the table as used slots and are freed at once,
    // merging with a last run that ends at the old end.
    for (uint32_t i = n; i < n + grow; ++i) SetSlot(i, kUsedBit);
    SetSlotCount(static_cast<uint32_t>(n + grow));
    fit = MergeWithFreeRangeNeighbors(n, static_cast<uint32_t>(grow));
  }
  InsertToFreeRange(0, static_cast<uint32_t>(count), fit);
  range->start = static_cast<int>(fit.start);
  range->length = count;
  return true;
}

bool RangeTable::Insert(int value, Range* range) {
  Range allocated;
  if (!AllocateRange(1, &allocated)) return false;
  SetSlot(allocated.start, static_cast<uint32_t>(value) | kUsedBit);
  if (range != nullptr) *range = allocated;
  return true;
}

// Grows a range by one slot, putting value before the element at position; a position equal to the
// length appends. The range may move, so the caller must keep the one written back. Example: range
// {5, 2} with a free slot 4 before it becomes {4, 3}.
bool RangeTable::Insert(int value, int position, Range* range) {
  if (range == nullptr || !IsValidRange(*range) || range->start < 2 ||
      position < 0 || position > range->length ||
      static_cast<uint32_t>(range->length) + 1 >= kMaxSlotCount) {
    return false;
  }
  std::vector<int> values;
  // The values are copied out first because the merge below zeroes their slots. This also fails
  // when a slot of the range is free.
  if (!GetValuesInRange(*range, &values)) return false;
  values.insert(values.begin() + position,
                static_cast<int>(static_cast<uint32_t>(value) & kValueMask));
  uint32_t prev = 0;
  uint32_t next = 0;
  if (!Writable() || !FindAdjacentFreeRanges(range->start, &prev, &next)) {
    return false;
  }
  const uint32_t length = static_cast<uint32_t>(range->length);
  FreeRun before;
  FreeRun after;
  FindFreeRangeNeighbors(*range, &before, &after);
  if (before.length + after.length == 0) {
    // The range will have to move: make sure the allocation after the free
    // step cannot fail, so a failure leaves the range in place. The growth
    // is the one that allocation would make once the range is freed: none
    // when another run fits, else enough for the new slots beyond the run
    // that will end the table (the freed range itself when it ends there).
    FreeRun fit;
    FreeRun last;
    if (!SeekFreeRangeWithLength(length + 1, &fit, &last)) {
      if (last.start == kBroken) return false;
      const uint32_t n = SlotCount();
      uint32_t tail = 0;
      if (static_cast<uint32_t>(range->start) + length == n) {
        tail = length;
      } else if (last.start != 0 && last.start + last.length == n) {
        tail = last.length;
      }
      // With no run of length + 1 slots, tail is at most length, so this stays positive. For a
      // range that ends the table the need is just two more slots.
      const uint64_t needed = n + RoundEven(length + 1 - tail);
      if (!EnsureCapacity(needed, length + 1)) return false;
    }
  }
  const FreeRun merged = MergeWithFreeRangeNeighbors(range->start, length);
  Range result;
  // A longer merged run means a free neighbour gave at least one slot, so the grown range fits
  // there without a new search.
  if (merged.length > length) {
    InsertToFreeRange(values, merged);
    result.start = static_cast<int>(merged.start);
  } else {
    if (!AllocateRange(static_cast<int>(length + 1), &result)) return false;
    for (uint32_t i = 0; i <= length; ++i) {
      SetSlot(result.start + i, static_cast<uint32_t>(values[i]) | kUsedBit);
    }
  }
  result.length = static_cast<int>(length + 1);
  *range = result;
  return true;
}

// Tells where the inserting methods would place the range, without changing the table; a length of
// 0 asks about a new one-slot range. It must follow the same choices as Insert and AllocateRange.
// Returns -1 for an invalid range or a broken list.
int64_t RangeTable::StartAfterInsert(const Range& range) const {
  const uint32_t n = SlotCount();
  FreeRun fit;
  FreeRun last;
  if (range.length == 0) {
    // A new range of one slot: the first fit, or the start of the growth
    // (merged with a last run that ends the table).
    if (SeekFreeRangeWithLength(1, &fit, &last)) return fit.start;
    if (last.start == kBroken) return -1;
    return last.start != 0 && last.start + last.length == n ? last.start : n;
  }
  if (!IsValidRange(range) || range.start < 2) return -1;
  FreeRun before;
  FreeRun after;
  FindFreeRangeNeighbors(range, &before, &after);
  // With a free neighbour the freed range merges into a longer run, which
  // the grown range starts.
  if (before.length > 0) return before.start;
  if (after.length > 0) return range.start;
  // Otherwise the range moves to the first fit for one slot more (freeing
  // it alone makes no run that long), or to the growth at the end.
  const uint32_t length = static_cast<uint32_t>(range.length);
  if (SeekFreeRangeWithLength(length + 1, &fit, &last)) return fit.start;
  if (last.start == kBroken) return -1;
  // Freed, the range becomes the tail that growth extends, so it stays in place: with 10 slots,
  // range {8, 2} and no run of 3, the answer is 8.
  if (static_cast<uint32_t>(range.start) + length == n) return range.start;
  return last.start != 0 && last.start + last.length == n ? last.start : n;
}

// Drops one element, keeps the order of the others and frees one slot at an end of the range. The
// slot goes to the longer free neighbour; a tie, or no neighbour, frees the last slot.
bool RangeTable::Remove(unsigned position, Range* range) {
  if (range == nullptr || !IsValidRange(*range) || range->start < 2 ||
      position >= static_cast<unsigned>(range->length)) {
    return false;
  }
  std::vector<int> values;
  if (!GetValuesInRange(*range, &values)) return false;
  uint32_t prev = 0;
  uint32_t next = 0;
  if (!Writable() || !FindAdjacentFreeRanges(range->start, &prev, &next)) {
    return false;
  }
  const uint32_t start = static_cast<uint32_t>(range->start);
  const uint32_t length = static_cast<uint32_t>(range->length);
  if (length == 1) {
    MergeWithFreeRangeNeighbors(start, 1);
    // An emptied range keeps its old start; length 0 is the form StartAfterInsert takes as a new
    // range.
    range->length = 0;
    return true;
  }
  FreeRun before;
  FreeRun after;
  FindFreeRangeNeighbors(*range, &before, &after);
  if (before.length > 0 &&
      (after.length == 0 || before.length > after.length)) {
    // Shifts the elements before position up by one, from the top down so that none is overwritten
    // before it is copied. Removing position 1 of a b c d at slot 10 leaves a c d at slot 11.
    for (uint32_t i = position; i > 0; --i) {
      SetSlot(start + i, Slot(start + i - 1));
    }
    MergeWithFreeRangeNeighbors(start, 1);
    range->start = static_cast<int>(start + 1);
  } else {
    for (uint32_t i = position; i + 1 < length; ++i) {
      SetSlot(start + i, Slot(start + i + 1));
    }
    MergeWithFreeRangeNeighbors(start + length - 1, 1);
  }
  range->length = static_cast<int>(length - 1);
  return true;
}

// Works on a copy because Free overwrites its argument.
bool RangeTable::Remove(const Range& range) {
  Range copy = range;
  return Free(&copy);
}

// On success range describes the whole merged free run, not the part that was freed: freeing {6,
// 2} beside a run at 4 of length 2 gives {4, 4}.
bool RangeTable::Free(Range* range) {
  if (range == nullptr || !IsValidRange(*range) || range->start < 2) {
    return false;
  }
  // Freeing a slot twice would break the list: every slot must be used.
  const uint32_t start = static_cast<uint32_t>(range->start);
  const uint32_t length = static_cast<uint32_t>(range->length);
  for (uint32_t i = start; i < start + length; ++i) {
    if ((Slot(i) & kUsedBit) == 0) return false;
  }
  uint32_t prev = 0;
  uint32_t next = 0;
  if (!Writable() || !FindAdjacentFreeRanges(start, &prev, &next)) {
    return false;
  }
  const FreeRun merged = MergeWithFreeRangeNeighbors(start, length);
  range->start = static_cast<int>(merged.start);
  range->length = static_cast<int>(merged.length);
  return true;
}

// Reorders used slots in place and does not touch the free list. A free slot in the range makes it
// fail before anything is written.
bool RangeTable::SortRange(const Range& range,
                           RangeTableComparator* comparator) {
  if (comparator == nullptr || !IsValidRange(range) || range.start < 2) {
    return false;
  }
  std::vector<int> words;
  if (!GetValuesInRange(range, &words)) return false;
  if (!Writable()) return false;
  // GetValuesInRange strips the used bit. It is put back before sorting, so the comparator sees
  // whole slot words, which are negative as int, and not the plain values.
  for (int& word : words) {
    word = static_cast<int>(static_cast<uint32_t>(word) | kUsedBit);
  }
  // A merge sort stays inside the vector even when the comparator is not a
  // strict weak order (a payload that cannot be read compares false).
  std::stable_sort(words.begin(), words.end(),
                   [comparator](int a, int b) { return (*comparator)(a, b); });
  for (size_t i = 0; i < words.size(); ++i) {
    SetSlot(static_cast<uint32_t>(range.start + i),
            static_cast<uint32_t>(words[i]));
  }
  return true;
}

// ---------------------------------------------------------------------------
// Checks and reports.

bool RangeTable::CheckFreeRange(const Range& range) const {
  if (!IsValidRange(range)) return false;
  const uint32_t start = static_cast<uint32_t>(range.start);
  const uint32_t end = start + static_cast<uint32_t>(range.length);
  for (uint32_t i = start; i < end; ++i) {
    if (!IsFree(i)) return false;
  }
  if (start > 2 && IsFree(start - 1)) return false;
  return end >= SlotCount() || end == 2 || !IsFree(end);
}

bool RangeTable::IsValid() const {
  if (header_.GetSize() < kHeaderSize || slots_.GetSize() == 0) return false;
  // Reads the stored count directly, because SlotCount would hide one that is larger than the
  // chunk.
  const uint64_t n =
      LoadLittleEndian32(header_.GetConstBasePointer() + kSlotCountOffset);
  if (n < kSentinelLength || n > Capacity() || n > kMaxSlotCount) {
    return false;
  }
  if (!IsFree(0) || !IsFree(1) || ParseFreeRangeLength(0) != kSentinelLength) {
    return false;
  }
  uint32_t previous = 0;
  uint32_t previous_end = kSentinelLength;
  uint32_t run = ParseNextFreeRangeInfo(0);
  while (run != 0) {
    // Two runs that touch should have been merged, so that is an error, except for a first run at
    // slot 2, right after the sentinel.
    if (run < previous_end || (previous != 0 && run == previous_end)) {
      return false;
    }
    const uint32_t length = ParseFreeRangeLength(run);
    if (length == 0) return false;
    // Back links must agree with the walk; the first run must name 0.
    if (length >= 2 && (Slot(run + 1) & kValueMask) != previous) return false;
    // Slots between two runs must be used, or there would be free space that the list does not
    // reach.
    for (uint32_t i = previous_end; i < run; ++i) {
      if (IsFree(i)) return false;
    }
    for (uint32_t i = run; i < run + length; ++i) {
      if (!IsFree(i)) return false;
    }
    previous = run;
    previous_end = run + length;
    run = ParseNextFreeRangeInfo(run);
  }
  for (uint32_t i = previous_end; i < n; ++i) {
    if (IsFree(i)) return false;
  }
  // The sentinel's second slot must name the last run, or 0 when there is none.
  return (Slot(1) & kValueMask) == previous;
}

// The sentinel comes first as {0, 2}, so a sound list gives at least one entry and an empty result
// means a broken one.
void RangeTable::GetFreeRanges(std::vector<Range>* ranges) const {
  if (ranges == nullptr) return;
  ranges->clear();
  if (ParseFreeRangeLength(0) != kSentinelLength) return;
  ranges->push_back(Range{0, static_cast<int>(kSentinelLength)});
  uint32_t previous_end = kSentinelLength;
  uint32_t run = ParseNextFreeRangeInfo(0);
  while (run != 0) {
    const uint32_t length = ParseFreeRangeLength(run);
    if (run < previous_end || length == 0) {
      ranges->clear();
      return;
    }
    ranges->push_back(Range{static_cast<int>(run), static_cast<int>(length)});
    previous_end = run + length;
    run = ParseNextFreeRangeInfo(run);
  }
}

// All or nothing: a free slot in the range empties the output and fails. The values come without
// the used bit.
bool RangeTable::GetValuesInRange(const Range& range,
                                  std::vector<int>* values) const {
  if (values == nullptr) return false;
  values->clear();
  if (!IsValidRange(range)) return false;
  values->reserve(static_cast<size_t>(range.length));
  for (int i = 0; i < range.length; ++i) {
    const uint32_t slot = Slot(static_cast<uint32_t>(range.start + i));
    if ((slot & kUsedBit) == 0) {
      values->clear();
      return false;
    }
    values->push_back(static_cast<int>(slot & kValueMask));
  }
  return true;
}

bool RangeTable::GetTableState(int* runs, int* sentinel_length,
                               int* used) const {
  std::vector<Range> free_runs;
  GetFreeRanges(&free_runs);
  if (free_runs.empty()) return false;
  int64_t free_slots = 0;
  for (const Range& run : free_runs) free_slots += run.length;
  // One more than the number of listed runs, the sentinel included: a newly initialized table
  // reports 2 runs, sentinel length 2 and 0 used slots.
  if (runs != nullptr) *runs = static_cast<int>(free_runs.size()) + 1;
  if (sentinel_length != nullptr) *sentinel_length = free_runs[0].length;
  if (used != nullptr) *used = static_cast<int>(SlotCount() - free_slots);
  return true;
}

// ---------------------------------------------------------------------------
// Raw access and sizes.

const char* RangeTable::GetConstElements() const {
  return slots_.GetConstBasePointer();
}

// Gives direct access to the little-endian words, sentinel and links included; edits made through
// it bypass the free list handling.
char* RangeTable::GetElements() { return slots_.GetBasePointer(); }

RangeTable::RangeTableHeader RangeTable::GetConstRangeTableHeader() const {
  if (header_.GetSize() < kHeaderSize) return RangeTableHeader{0, 0};
  return DecodeHeader(header_.GetConstBasePointer());
}

char* RangeTable::GetRangeTableHeader() {
  if (header_.GetSize() < kHeaderSize) return nullptr;
  return header_.GetBasePointer();
}

uint32_t RangeTable::GetMemoryConsumptionInBytes() const {
  return slots_.GetSize() + kHeaderSize;
}

// The first figure covers the whole chunk with its spare capacity, the second only the slots in
// the table.
void RangeTable::GetMemoryConsumption(int* capacity_bytes,
                                      int* used_bytes) const {
  if (capacity_bytes != nullptr) {
    *capacity_bytes = static_cast<int>(slots_.GetSize());
  }
  if (used_bytes != nullptr) *used_bytes = static_cast<int>(SlotCount() * 4);
}

uint32_t RangeTable::GetSerializedSizeInBytes() const {
  const RangeTableHeader header = GetConstRangeTableHeader();
  return GetSerializedSizeInBytes(&header);
}

// Sized from the slot count, so spare capacity is not included. The product is taken in 64 bits
// because a count of 0x40000000 would wrap to 0 in 32.
uint32_t RangeTable::GetSerializedSizeInBytes(const RangeTableHeader* header) {
  if (header == nullptr) return 0;
  return SectionSize(kHeaderSize,
                     static_cast<uint64_t>(header->slot_count) * 4);
}

// The header is encoded to its stored byte order first, while body must already be in that form. A
// null body is summed as empty.
uint64_t RangeTable::CalculateChecksum(const RangeTableHeader* header,
                                       const signed char* body) {
  if (header == nullptr) return 0;
  const uint64_t body_size = static_cast<uint64_t>(header->slot_count) * 4;
  if (body_size > UINT32_MAX) return 0;
  char header_bytes[kHeaderSize];
  EncodeHeader(*header, header_bytes);
  return SectionChecksum(header_bytes, kHeaderSize, body,
                         body == nullptr ? 0 : static_cast<uint32_t>(body_size));
}

uint64_t RangeTable::GetChecksum() const {
  RangeTableHeader header;
  if (!CanWrite(&header)) return 0;
  return CalculateChecksum(
      &header,
      reinterpret_cast<const signed char*>(slots_.GetConstBasePointer()));
}

// ---------------------------------------------------------------------------
// Loading and writing.

uint32_t RangeTable::Load(const MemoryChunk& chunk) {
  if (!CheckSectionHeader(chunk, kPhraseTableMagic, kHeaderSize)) return 0;
  const RangeTableHeader header =
      DecodeHeader(chunk.GetConstBasePointer() + kSectionHeaderOffset);
  // No table with fewer slots than the sentinel or more than a run head
  // can name is ever written.
  if (header.slot_count < kSentinelLength ||
      header.slot_count > kMaxSlotCount) {
    return 0;
  }
  const uint64_t body_size = static_cast<uint64_t>(header.slot_count) * 4;
  const uint32_t total = VerifySection(chunk, kHeaderSize, body_size);
  if (total == 0) return 0;
  MemoryChunk new_header;
  MemoryChunk new_slots;
  if (!chunk.GetSubChunk(kSectionHeaderOffset, kHeaderSize, &new_header) ||
      !chunk.GetSubChunk(kSectionHeaderOffset + kHeaderSize,
                         static_cast<uint32_t>(body_size), &new_slots)) {
    return 0;
  }
  header_ = new_header;
  slots_ = new_slots;
  return total;
}

// Fills header with the stored values and requires the chunk to cover the full stored count. The
// callers rely on that when they compute slot_count * 4 in 32 bits and read that many bytes.
bool RangeTable::CanWrite(RangeTableHeader* header) const {
  if (header_.GetSize() < kHeaderSize || slots_.GetSize() == 0) return false;
  *header = GetConstRangeTableHeader();
  return static_cast<uint64_t>(header->slot_count) * 4 <= slots_.GetSize() &&
         GetSerializedSizeInBytes(header) != 0;
}

bool RangeTable::Persist(StoragePersisterInterface* persister) const {
  RangeTableHeader header;
  if (!CanWrite(&header)) return false;
  return PersistSection(persister, kPhraseTableMagic,
                        header_.GetConstBasePointer(), kHeaderSize,
                        slots_.GetConstBasePointer(), header.slot_count * 4);
}

// The buffer's size is not passed, so the caller must provide enough room, as given by
// GetSerializedSizeInBytes. Returns 0, with the buffer untouched, when the table cannot be
// written.
uint32_t RangeTable::Write(void* buffer) const {
  RangeTableHeader header;
  if (!CanWrite(&header)) return 0;
  return WriteSection(buffer, kPhraseTableMagic, header_.GetConstBasePointer(),
                      kHeaderSize, slots_.GetConstBasePointer(),
                      header.slot_count * 4);
}

uint32_t RangeTable::Write(MemoryChunk* out) const {
  RangeTableHeader header;
  if (!CanWrite(&header)) return 0;
  return WriteSectionToChunk(out, kPhraseTableMagic,
                             header_.GetConstBasePointer(), kHeaderSize,
                             slots_.GetConstBasePointer(),
                             header.slot_count * 4);
}

// The chunk is left alone when CanWrite fails, and the result is then 0.
uint32_t RangeTable::Append(MemoryChunk* out) const {
  RangeTableHeader header;
  if (!CanWrite(&header)) return 0;
  return AppendSectionToChunk(out, kPhraseTableMagic,
                              header_.GetConstBasePointer(), kHeaderSize,
                              slots_.GetConstBasePointer(),
                              header.slot_count * 4);
}

}  // namespace engine
}  // namespace i18n_input
