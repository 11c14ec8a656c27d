// DATrie: building, changing, checking and storing the double array. The
// ordered searches are in da_trie_search.cc.

#include "i18n/input/engine/t13n/internal/storage/da_trie.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "i18n/input/engine/lib/internal/memory_chunk.h"
#include "i18n/input/engine/lib/internal/section_format.h"
#include "i18n/input/engine/lib/internal/storage_persister.h"
#include "i18n/input/engine/stubs/norvex3/base/logging.h"

namespace i18n_input {
namespace engine {
namespace t13n {

namespace {

// Offsets of the header fields inside the header. Part of the stored
// format.
constexpr uint32_t kWildcardOffset = 4;
// The three counts from here on are 32-bit little-endian words, read through Word and written
// through SetHeaderWord.
constexpr uint32_t kKeyCountOffset = 8;
constexpr uint32_t kCellCountOffset = 12;
constexpr uint32_t kAlphabetSizeOffset = 16;
// The two tables have 256 one-byte entries each, so the second starts at 20 + 256 = 276.
constexpr uint32_t kCodeToCharOffset = 20;
constexpr uint32_t kCharToCodeOffset = 276;

// The most cells the array may hold: 8n + 552 must fit a 32-bit size.
constexpr int64_t kMaxCellCount = (UINT32_MAX - 552) / 8;

// Cell 1 is the root and cell 0 the head of the free list. A used cell's check is its parent, and
// the child of node s at label c is cell Base(s) + c. Label 0 ends a key and leads to its leaf,
// whose base is the value. In a free cell the check is minus the next free cell and the base minus
// the previous one, with 0 standing for the head.
constexpr int32_t kRoot = 1;

// The result is signed because the links of free cells are stored as negative numbers.
int32_t Word(const char* p, uint32_t offset) {
  return static_cast<int32_t>(LoadLittleEndian32(p + offset));
}

// Raw-section cell access for the static checks.
int32_t RawBase(const char* cells, int64_t i) { return Word(cells, 8 * i); }
// A cell is its base word followed by its check word, so the check of cell 3 is at byte 8 * 3 + 4
// = 28.
int32_t RawCheck(const char* cells, int64_t i) {
  return Word(cells, 8 * i + 4);
}

}  // namespace

constexpr uint32_t DATrie::kHeaderSize;
constexpr uint32_t DATrie::kCellSize;
constexpr int32_t DATrie::kMinCellCount;
constexpr int32_t DATrie::kCellCountLimit;
constexpr int DATrie::kMaxCheckedKeyLength;

static_assert(sizeof(DATrie::TrieHeader) == DATrie::kHeaderSize,
              "the header record must match the stored header");
static_assert(sizeof(DATrie::ArrayEntry) == DATrie::kCellSize,
              "a cell is two 32-bit words");

// A null hdr_ marks a trie without contents, which the queries test for. A null undo_ means that
// cell writes are not being recorded.
DATrie::DATrie()
    : hdr_(nullptr),
      cel_(nullptr),
      whdr_(nullptr),
      wcel_(nullptr),
      undo_(nullptr),
      undo_cells_(0) {}

DATrie::~DATrie() {}

// ---------------------------------------------------------------------------
// Access helpers.

void DATrie::SetBase(int64_t i, int32_t v) {
  // The old words must be saved before the store overwrites them.
  Record(i);
  StoreLittleEndian32(wcel_ + 8 * i, static_cast<uint32_t>(v));
}
void DATrie::SetCheck(int64_t i, int32_t v) {
  Record(i);
  StoreLittleEndian32(wcel_ + 8 * i + 4, static_cast<uint32_t>(v));
}
// Saves both words of a cell even when only one is about to change. Cells from undo_cells_ on did
// not exist when the add began and need no entry, since RollBack wipes them as a block.
void DATrie::Record(int64_t i) {
  if (undo_ != nullptr && i < undo_cells_) {
    undo_->push_back(CellWrite{i, Base(i), Check(i)});
  }
}

void DATrie::RollBack(const std::vector<CellWrite>& undo, int32_t cells) {
  // Entries are undone newest first, because a cell may have been recorded several times and its
  // oldest entry must win. A base that went 5, 7, 9 is recorded as 5 and 7, and going backwards
  // ends with 5.
  for (auto it = undo.rbegin(); it != undo.rend(); ++it) {
    StoreLittleEndian32(wcel_ + 8 * it->cell, static_cast<uint32_t>(it->base));
    StoreLittleEndian32(wcel_ + 8 * it->cell + 4,
                        static_cast<uint32_t>(it->check));
  }
  // Cells beyond the old count return to the unused 0xFF filling; the
  // capacity a growth made stays.
  const int32_t n = CellCount();
  if (n > cells) {
    memset(wcel_ + int64_t{kCellSize} * cells, 0xFF,
           static_cast<size_t>(int64_t{kCellSize} * (n - cells)));
  }
  // The key count needs no undoing: AddKeyValueRecorded raises it only as its last step, after
  // which it cannot fail.
  SetHeaderWord(kCellCountOffset, cells);
}
void DATrie::SetHeaderWord(uint32_t offset, int32_t v) {
  StoreLittleEndian32(whdr_ + offset, static_cast<uint32_t>(v));
}

// Returns 0 for "no child", which is unambiguous because cell 0 is the list head. The sum is
// formed in 64 bits since a base may be close to the 32-bit limit. The test t == node matters for
// the root, whose base and check are both 1: label 0 would lead from the root to itself.
int32_t DATrie::Child(int32_t node, int label) const {
  if (!InRange(node)) return 0;
  const int64_t t = int64_t{Base(node)} + label;
  if (t < 1 || t == node || !InRange(t) || Check(t) != node) return 0;
  return static_cast<int32_t>(t);
}

// The reverse of Child: with a parent base of 100, cell 197 has label 97, the letter a. A result
// of -1 means that the cell has no usable parent or lies outside the 256 labels.
int DATrie::Label(int32_t cell) const {
  if (!InRange(cell)) return -1;
  const int32_t parent = Check(cell);
  if (!InRange(parent)) return -1;
  const int64_t label = int64_t{cell} - Base(parent);
  return label >= 0 && label <= 255 ? static_cast<int>(label) : -1;
}

// Must follow every change of header_ or cells_, because the read accessors use these cached
// pointers and not the chunks.
void DATrie::SyncPointers() {
  hdr_ = header_.GetConstBasePointer();
  cel_ = cells_.GetConstBasePointer();
}

// Fetches writable pointers from both chunks and then refreshes the read pointers, so that reads
// and writes go to the same bytes. The setters depend on it having succeeded. On failure the write
// pointers are null and nothing may be stored.
bool DATrie::PrepareWrite() {
  if (hdr_ == nullptr) return false;
  char* h = header_.GetBasePointer();
  char* c = h == nullptr ? nullptr : cells_.GetBasePointer();
  SyncPointers();
  if (c == nullptr) {
    whdr_ = wcel_ = nullptr;
    return false;
  }
  whdr_ = h;
  wcel_ = c;
  return true;
}

// Guards the serializing methods. The chunk may have room for more than n cells but not for fewer.
// Dividing its size avoids a product that could overflow 32 bits.
bool DATrie::CanWrite() const {
  const int32_t n = CellCount();
  return hdr_ != nullptr && n >= kMinCellCount && n < kCellCountLimit &&
         n <= kMaxCellCount &&
         cells_.GetSize() / kCellSize >= static_cast<uint32_t>(n);
}

// ---------------------------------------------------------------------------
// Building.

bool DATrie::Initialize(const std::string& valid_chars, char wildcard) {
  // Everything is built in local chunks and assigned only after the last step that can fail, so a
  // failed call leaves the trie as it was.
  MemoryChunk header;
  MemoryChunk cells;
  if (!header.Resize(kHeaderSize) || !header.SetZeroMemory()) return false;
  if (!cells.Resize(kMinCellCount * kCellSize)) return false;
  char* h = header.GetBasePointer();
  char* c = cells.GetBasePointer();
  if (h == nullptr || c == nullptr) return false;

  bool marked[256] = {false};
  for (unsigned char b : valid_chars) marked[b] = true;
  const unsigned char wild = static_cast<unsigned char>(wildcard);
  // The wildcard is taken out even if the caller listed it, since a query could not tell it from a
  // key character. Byte 0 is marked afterwards, so it keeps its place even when the wildcard is 0.
  marked[wild] = false;
  marked[0] = true;
  int code = 0;
  // Codes follow ascending byte order: for the valid characters "ba", byte 0 gets code 0, a gets 1
  // and b gets 2, and the alphabet size is 3. CheckLabelsInternal insists on this order.
  for (int b = 0; b < 256; ++b) {
    if (!marked[b]) continue;
    h[kCodeToCharOffset + code] = static_cast<char>(b);
    h[kCharToCodeOffset + b] = static_cast<char>(code);
    ++code;
  }
  StoreLittleEndian32(h + kWildcardOffset, wild);
  StoreLittleEndian32(h + kCellCountOffset, kMinCellCount);
  StoreLittleEndian32(h + kAlphabetSizeOffset, static_cast<uint32_t>(code));

  header_ = header;
  cells_ = cells;
  SyncPointers();
  whdr_ = h;
  wcel_ = c;
  // The setters write through wcel_, so the write pointers have to be in place before this call.
  ResetDoubleArray(kMinCellCount);
  return true;
}

void DATrie::ResetDoubleArray(int32_t cells) {
  // Cells 2 .. cells - 1 free in ascending order; cell 2's predecessor is the
  // head, cell 0 (cell 1 is the root, never on the list).
  for (int32_t i = 2; i < cells; ++i) {
    SetCheck(i, i + 1 < cells ? -(i + 1) : 0);
    SetBase(i, i == 2 ? 0 : -(i - 1));
  }
  // The head closes the ring: its base names the last free cell and its check the first, which is
  // cell 2.
  SetBase(0, -(cells - 1));
  SetCheck(0, -2);
  // The root is its own parent. With base 1 its child for byte 97 is cell 98.
  SetBase(kRoot, 1);
  SetCheck(kRoot, 1);
}

// Drops the keys but keeps the alphabet, the wildcard and the allocated capacity. The cells beyond
// the minimum get the same 0xFF filling that unused capacity has elsewhere.
void DATrie::Clear() {
  if (!PrepareWrite()) return;
  const uint32_t capacity = cells_.GetSize() / kCellSize;
  if (capacity > static_cast<uint32_t>(kMinCellCount)) {
    memset(wcel_ + kMinCellCount * kCellSize, 0xFF,
           (capacity - kMinCellCount) * kCellSize);
  }
  SetHeaderWord(kKeyCountOffset, 0);
  SetHeaderWord(kCellCountOffset, kMinCellCount);
  ResetDoubleArray(kMinCellCount);
}

// ---------------------------------------------------------------------------
// Look-up and queries.

bool DATrie::IsValidCharacter(int c) const {
  // Code 0 doubles as "not in the alphabet", so byte 0 has to be excluded by range, and the
  // wildcard is refused because Initialize gives it no code.
  return hdr_ != nullptr && c >= 1 && c <= 255 && CharToCode(c) != 0;
}

// An empty key passes here. GetValue, AddKeyValue and RemoveKey reject it themselves.
bool DATrie::IsValidKey(const std::string& key) const {
  for (unsigned char c : key) {
    if (!IsValidCharacter(c)) return false;
  }
  return true;
}

bool DATrie::IsValidQuery(const std::string& query) const {
  if (hdr_ == nullptr) return false;
  const int wildcard = Wildcard();
  for (unsigned char c : query) {
    if (c != wildcard && !IsValidCharacter(c)) return false;
  }
  return true;
}

// Follows one cell per byte and then the step for label 0, whose cell is Base(s) itself. At each
// step the check must name the cell just left, since another node's child may occupy the computed
// position. On failure *value is left alone.
bool DATrie::GetValue(const std::string& key, int* value) const {
  if (hdr_ == nullptr || key.empty() || value == nullptr) return false;
  const int64_t n = CellCount();
  int32_t s = kRoot;
  for (unsigned char c : key) {
    if (c == 0 || CharToCode(c) == 0) return false;
    const int64_t next = int64_t{Base(s)} + c;
    if (next < 0 || next >= n || Check(next) != s) return false;
    s = static_cast<int32_t>(next);
  }
  const int64_t leaf = Base(s);
  if (leaf < 0 || leaf >= n || leaf == s || Check(leaf) != s) return false;
  *value = Base(leaf);
  return true;
}

int DATrie::GetNumberOfKeys() const {
  return hdr_ == nullptr ? 0 : Word(hdr_, kKeyCountOffset);
}

// Returns the labels in ascending byte order, because codes ascend with bytes, and MoveBase relies
// on that order. A labels array needs room for the whole alphabet, at most 256 entries, and may be
// null when only the count is wanted. The root starts at code 1, as there is no empty key.
int DATrie::GetBranches(int node, int* labels) const {
  if (hdr_ == nullptr || node < 1 || !InRange(node)) return 0;
  const int32_t alphabet = AlphabetSize();
  int count = 0;
  for (int code = node == kRoot ? 1 : 0; code < alphabet; ++code) {
    const int label = CodeToChar(code);
    if (Child(node, label) != 0) {
      if (labels != nullptr) labels[count] = label;
      ++count;
    }
  }
  return count;
}

int DATrie::GetNumberOfBranches(int node) const {
  return GetBranches(node, nullptr);
}

// A leaf is the child at label 0, so its cell number equals its parent's base.
bool DATrie::IsLeaf(int cell) const {
  if (hdr_ == nullptr || cell < 2 || !InRange(cell)) return false;
  const int32_t parent = Check(cell);
  return parent >= 1 && InRange(parent) && Base(parent) == cell;
}

bool DATrie::IsChild(int parent, int cell) const {
  return hdr_ != nullptr && parent >= 1 && cell >= 2 && InRange(cell) &&
         Check(cell) == parent;
}

bool DATrie::IsFreeNode(int cell) const {
  // The test is <= 0 and not < 0 because the last cell on the free list has a check of 0.
  return hdr_ != nullptr && cell >= 2 && InRange(cell) && Check(cell) <= 0;
}

bool DATrie::GetValueFromLeaf(int cell, int* value) const {
  if (value == nullptr || !IsLeaf(cell)) return false;
  *value = Base(cell);
  return true;
}

int DATrie::GetNumberOfLeaves() const {
  int count = 0;
  for (int32_t i = 2; i < CellCount(); ++i) count += IsLeaf(i);
  return count;
}

// ---------------------------------------------------------------------------
// Free list.

void DATrie::RemoveFreeNode(int32_t cell) {
  const int64_t prev = GetPrevFreeNode(cell);
  const int64_t next = GetNextFreeNode(cell);
  if (!InRange(prev) || !InRange(next)) return;  // not on the list
  SetCheck(prev, static_cast<int32_t>(-next));
  SetBase(next, static_cast<int32_t>(-prev));
}

// Searches downwards for the nearest free cell, or the head, so that the list stays in ascending
// order as CheckFreeLinkInternal requires. The cost grows with the run of used cells below this
// one.
void DATrie::AddFreeNode(int32_t cell) {
  int32_t prev = cell - 1;
  while (prev > 0 && !(prev >= 2 && Check(prev) <= 0)) --prev;
  if (prev < 0) prev = 0;
  // The successor has to be read before the predecessor's check is redirected to the new cell.
  const int64_t next = GetNextFreeNode(prev);
  if (!InRange(next)) return;
  SetCheck(prev, -cell);
  SetBase(cell, -prev);
  SetCheck(cell, static_cast<int32_t>(-next));
  SetBase(next, -cell);
}

// Finds the place by walking the list upwards from `from`, which must be 0 or a free cell below
// `cell`. The step count ends the walk if the links form a loop, and AddFreeNode then finds the
// place from the cells themselves.
void DATrie::AddFreeNodeFast(int32_t cell, int32_t from) {
  const int64_t n = CellCount();
  int64_t prev = from;
  int64_t next = GetNextFreeNode(from);
  for (int64_t steps = 0; next != 0 && next < cell; ++steps) {
    if (!InRange(next) || steps > n) {
      AddFreeNode(cell);
      return;
    }
    prev = next;
    next = GetNextFreeNode(static_cast<int32_t>(next));
  }
  if (!InRange(next)) {
    AddFreeNode(cell);
    return;
  }
  SetCheck(prev, -cell);
  SetBase(cell, static_cast<int32_t>(-prev));
  SetCheck(cell, static_cast<int32_t>(-next));
  SetBase(next, -cell);
}

// Adds 256 cells, one for each possible label, and reallocates only when the capacity would be
// used up. On failure the cells and the list are unchanged.
bool DATrie::ExpandArrays() {
  const int64_t n = CellCount();
  if (n + 256 > kMaxCellCount) return false;
  const int64_t capacity = cells_.GetSize() / kCellSize;
  if (n + 256 >= capacity) {
    // Grows by a quarter but by no less than 512 cells: 1000 becomes 1512 and 4000 becomes 5000.
    // The sums are 64-bit so that the cap below still sees their true size.
    int64_t grown = std::max(capacity + capacity / 4, capacity + 512);
    grown = std::min(grown, kMaxCellCount);
    MemoryChunk fresh;
    if (!fresh.Resize(static_cast<uint32_t>(grown * kCellSize))) return false;
    char* p = fresh.GetBasePointer();
    if (p == nullptr) return false;
    // The whole new block is filled first and the live cells copied over it, so capacity not yet
    // in use holds 0xFF.
    memset(p, 0xFF, static_cast<size_t>(grown * kCellSize));
    memcpy(p, cel_, static_cast<size_t>(n * kCellSize));
    cells_ = fresh;
    SyncPointers();
    wcel_ = p;
  }
  // The new cells join the end of the list in ascending order.
  const int32_t first = static_cast<int32_t>(n);
  // This is the last free cell, or the head itself if the list is empty. The loop below handles
  // both cases alike.
  int64_t last = GetPrevFreeNode(0);
  for (int32_t c = first; c < first + 256; ++c) {
    SetBase(c, static_cast<int32_t>(-last));
    SetCheck(last, -c);
    last = c;
  }
  SetCheck(last, 0);
  SetBase(0, static_cast<int32_t>(-last));
  // The count is raised only after the new cells are linked, so no reader of the count sees cells
  // without valid links.
  SetHeaderWord(kCellCountOffset, first + 256);
  return true;
}

// ---------------------------------------------------------------------------
// Relocation.

int32_t DATrie::FindNewBase(const int* labels, int count, int label) {
  int64_t f = GetNextFreeNode(0);
  for (;;) {
    if (f == 0) {
      // The list wrapped: go on with the cells a growth appends.
      const int32_t old_n = CellCount();
      if (!ExpandArrays()) return -1;
      f = old_n;
    }
    if (!InRange(f)) return -1;
    // Keeps the base at 1 or more. A base of 0 would put label 0 on the list head.
    if (f > label) {
      const int64_t base = f - label;
      // Room for all 256 labels is made before a base is accepted, so later children of the node
      // stay inside the array.
      while (base + 256 >= CellCount() - 1) {
        if (!ExpandArrays()) return -1;
      }
      bool fits = true;
      for (int i = 0; i < count && fits; ++i) {
        // The comparison is strict, so the last free cell, whose check is 0, does not count as
        // fitting here.
        fits = Check(base + labels[i]) < 0;
      }
      if (fits) return static_cast<int32_t>(base);
    }
    f = GetNextFreeNode(static_cast<int32_t>(f));
  }
}

// Moves the children of `node` to new_base and returns the cell where `parent` now lives, since it
// may itself be one of the moved children. The target cells must be free, as FindNewBase ensures,
// and the labels must ascend. Callers have to go on with the returned cell.
int32_t DATrie::MoveBase(int32_t parent, int32_t node, int32_t new_base,
                         const int* labels, int count) {
  const int32_t alphabet = AlphabetSize();
  const int64_t old_base = Base(node);
  int32_t remembered[256];
  int32_t result = parent;
  int32_t from = 0;
  for (int i = 0; i < count; ++i) {
    const int32_t old_cell = static_cast<int32_t>(old_base + labels[i]);
    const int32_t new_cell = new_base + labels[i];
    RemoveFreeNode(new_cell);
    SetCheck(new_cell, node);
    const int32_t b = Base(old_cell);
    // The base must be read before AddFreeNodeFast turns the old cell's base into a list link.
    remembered[i] = b;
    // The grandchildren name the old cell as their parent and have to be pointed to the new one. A
    // leaf with a positive value also gets here, but no cell has a leaf as its parent, so the scan
    // changes nothing.
    if (b > 0) {
      for (int code = 0; code < alphabet; ++code) {
        const int64_t child = int64_t{b} + CodeToChar(code);
        if (InRange(child) && Check(child) == old_cell) {
          SetCheck(child, new_cell);
        }
      }
    }
    if (old_cell == parent) result = new_cell;
    AddFreeNodeFast(old_cell, from);
    // The labels ascend, so the cell just freed lies below the next one and is a valid starting
    // point for it.
    from = old_cell;
  }
  SetBase(node, new_base);
  for (int i = 0; i < count; ++i) SetBase(new_base + labels[i], remembered[i]);
  return result;
}

// Claims the cell for a new child of `parent`, moving a family of cells if the place is taken.
// Returns the parent's cell, which may differ from the argument, or 0 on failure. The child's base
// still holds an old list link until the caller sets it.
int32_t DATrie::Insert(int32_t parent, unsigned char label) {
  int64_t t = int64_t{Base(parent)} + label;
  if (!InRange(t) || t < 1) return 0;
  if (!IsFreeNode(static_cast<int32_t>(t))) {
    const int32_t owner = Check(t);
    if (!InRange(owner) || owner < 1) return 0;
    int parent_labels[256];
    int owner_labels[256];
    const int parent_count = GetBranches(parent, parent_labels);
    const int owner_count = GetBranches(owner, owner_labels);
    // The family that is cheaper to move goes, counting the child about to be added to the parent.
    // A parent with 1 child against an owner with 3 gives 1 + 1 < 3, so the parent's children
    // move; against an owner with 2 the owner's do. The root's children stay where they are, so
    // the other family moves whatever the counts.
    if (owner == kRoot ||
        (parent != kRoot && parent_count + 1 < owner_count)) {
      if (parent == kRoot) return 0;  // the root never moves
      const int32_t base = FindNewBase(parent_labels, parent_count, label);
      if (base < 0) return 0;
      parent = MoveBase(parent, parent, base, parent_labels, parent_count);
      t = int64_t{base} + label;
    } else {
      if (owner_count == 0) return 0;
      // The owner's largest label anchors the search and the others are passed as the list, so
      // each label is tried once.
      const int32_t base = FindNewBase(owner_labels, owner_count - 1,
                                       owner_labels[owner_count - 1]);
      if (base < 0) return 0;
      parent = MoveBase(parent, owner, base, owner_labels, owner_count);
      // If the parent was among the moved cells, its base went along with it, so this is the same
      // cell as before, which the owner has now given up.
      t = int64_t{Base(parent)} + label;
    }
    if (!InRange(t) || !IsFreeNode(static_cast<int32_t>(t))) return 0;
  }
  RemoveFreeNode(static_cast<int32_t>(t));
  SetCheck(t, parent);
  return parent;
}

// ---------------------------------------------------------------------------
// Changing keys.

bool DATrie::AddKeyValue(const std::string& key, int value) {
  if (hdr_ == nullptr || key.empty() || !IsValidKey(key)) return false;
  if (!PrepareWrite()) return false;
  // Every cell word the add overwrites below the old cell count is
  // recorded, so that a failure half-way (the array could not grow) puts
  // the trie back exactly as it was: cells, free list and cell count.
  undo_log_.clear();
  const int32_t cells = CellCount();
  undo_ = &undo_log_;
  undo_cells_ = cells;
  const bool added = AddKeyValueRecorded(key, value);
  // Recording has to stop here, or later changes would go on filling the log.
  undo_ = nullptr;
  if (!added) RollBack(undo_log_, cells);
  return added;
}

// Takes one step per byte and a last one for label 0, which creates or finds the leaf. A failure
// may leave the trie half changed, so it is to be called only through AddKeyValue, which undoes
// that.
bool DATrie::AddKeyValueRecorded(const std::string& key, int value) {
  int32_t s = kRoot;
  bool created = false;
  for (size_t i = 0; i <= key.size(); ++i) {
    const int label = i < key.size() ? static_cast<unsigned char>(key[i]) : 0;
    if (Base(s) < 1) {
      // A node without children from a loaded image: give it a base.
      const int32_t base = FindNewBase(nullptr, 0, label);
      if (base < 0) return false;
      SetBase(s, base);
    }
    const int64_t t = int64_t{Base(s)} + label;
    // Tested before the growth loop, which would otherwise enlarge the array for a cell that can
    // never exist.
    if (t >= kMaxCellCount) return false;
    while (t >= CellCount()) {
      if (!ExpandArrays()) return false;
    }
    if (t != s && Check(t) == s) {
      s = static_cast<int32_t>(t);
      if (i == key.size()) break;
      continue;
    }
    const int32_t moved = Insert(s, static_cast<unsigned char>(label));
    if (moved == 0) return false;
    created = true;
    // The insertion may have moved s, so the child is worked out from the returned cell.
    s = moved;
    const int32_t child = Base(s) + label;
    if (label != 0) {
      const int next =
          i + 1 < key.size() ? static_cast<unsigned char>(key[i + 1]) : 0;
      // The base is chosen so that the next label lands on a free cell, and the next round can
      // then insert without moving anything. The last byte is followed by label 0, the leaf.
      const int32_t base = FindNewBase(nullptr, 0, next);
      if (base < 0) return false;
      SetBase(child, base);
    }
    s = child;
    if (i == key.size()) break;
  }
  // The loop ended at the key's leaf.
  if (!IsLeaf(s) || Base(Check(s)) != s) return false;
  SetBase(s, value);
  // For an existing key only the value was replaced, so the count stays as it is.
  if (created) {
    const int32_t keys = GetNumberOfKeys();
    if (keys < INT32_MAX) SetHeaderWord(kKeyCountOffset, keys + 1);
  }
  return true;
}

// Looks the key up completely before asking for write access, so a missing key changes nothing.
// The cells passed on the way are kept in `path`, with the root first.
bool DATrie::RemoveKey(const std::string& key) {
  if (hdr_ == nullptr || key.empty()) return false;
  std::vector<int32_t> path(1, kRoot);
  for (unsigned char c : key) {
    // Label 0 would step onto a leaf and treat its value as a base.
    if (c == 0) return false;
    const int32_t t = Child(path.back(), c);
    if (t == 0) return false;
    path.push_back(t);
  }
  const int32_t leaf = Child(path.back(), 0);
  if (leaf == 0) return false;
  if (!PrepareWrite()) return false;
  AddFreeNode(leaf);
  const int32_t keys = GetNumberOfKeys();
  if (keys > 0) SetHeaderWord(kKeyCountOffset, keys - 1);
  // Goes back up and frees nodes left without children. After removing "abc" while "ab" exists,
  // the node for c is freed, but the one for b still has its leaf and ends the loop. The root at
  // index 0 is not reached.
  for (size_t depth = path.size() - 1; depth >= 1; --depth) {
    if (GetNumberOfBranches(path[depth]) != 0) break;
    AddFreeNode(path[depth]);
  }
  return true;
}

// ---------------------------------------------------------------------------
// Consistency.

bool DATrie::CheckTrieInternal(int max_depth, const void* header,
                               const void* cells) {
  if (header == nullptr || cells == nullptr) return false;
  const char* c = static_cast<const char*>(cells);
  const int64_t n = Word(static_cast<const char*>(header), kCellCountOffset);
  if (n < 2) return false;
  if (RawBase(c, 0) >= 1 || RawCheck(c, 0) >= 1) return false;
  if (RawBase(c, 1) <= 0 || RawCheck(c, 1) <= 0) return false;
  for (int64_t i = 2; i < n; ++i) {
    // Cells with neither word positive count as free and are left to CheckFreeLinkInternal. A leaf
    // with a negative value still has a positive check and is followed.
    if (RawBase(c, i) <= 0 && RawCheck(c, i) <= 0) continue;
    int64_t cur = i;
    bool reached = false;
    // The bound ends loops among the checks. A leaf lies one step deeper than its key is long:
    // "ab" needs three steps to the root, which a max_depth of 2 just allows.
    for (int step = 0; step <= max_depth; ++step) {
      const int32_t word = RawCheck(c, cur);
      if (word < 0 || word >= n) {
        LOG(ERROR) << "cur " << word << " cross boundary.";
        return false;
      }
      cur = word;
      if (cur == kRoot) {
        reached = true;
        break;
      }
    }
    if (!reached) {
      LOG(ERROR) << cur << " loop back failed.";
      return false;
    }
  }
  return true;
}

bool DATrie::CheckFreeLinkInternal(const void* header, const void* cells) {
  if (header == nullptr || cells == nullptr) return false;
  const char* c = static_cast<const char*>(cells);
  const int64_t n = Word(static_cast<const char*>(header), kCellCountOffset);
  if (n < 2) return false;
  int64_t prev = 0;
  // Widened before the sign change, because the most negative 32-bit value has no positive
  // counterpart in 32 bits.
  int64_t cur = -int64_t{RawCheck(c, 0)};
  int64_t listed = 0;
  while (cur != 0) {
    // Every listed cell lies in 2 .. n - 1, in ascending order, linked back
    // to its predecessor.
    if (cur <= prev || cur < 2 || cur >= n) return false;
    if (RawBase(c, cur) != -prev) return false;
    if (++listed > n) return false;
    prev = cur;
    cur = -int64_t{RawCheck(c, cur)};
  }
  if (RawBase(c, 0) != -prev) return false;
  // Every cell that looks free is on the list.
  int64_t free_cells = 0;
  for (int64_t i = 2; i < n; ++i) free_cells += RawCheck(c, i) <= 0;
  // Equal counts are enough. The walk visits distinct cells, each with a check of 0 or less, so if
  // the numbers agree the two sets are the same.
  return free_cells == listed;
}

// Checks the alphabet tables first, because the test of the cells uses them to decide which labels
// are possible.
bool DATrie::CheckLabelsInternal(const void* header, const void* cells) {
  if (header == nullptr || cells == nullptr) return false;
  const char* h = static_cast<const char*>(header);
  const char* c = static_cast<const char*>(cells);
  const unsigned char* code_to_char =
      reinterpret_cast<const unsigned char*>(h + kCodeToCharOffset);
  const unsigned char* char_to_code =
      reinterpret_cast<const unsigned char*>(h + kCharToCodeOffset);
  const int64_t n = Word(h, kCellCountOffset);
  const int32_t alphabet = Word(h, kAlphabetSizeOffset);
  const int32_t wildcard = Word(h, kWildcardOffset);
  if (n < 2 || alphabet < 1 || alphabet > 256) return false;
  if (wildcard < 0 || wildcard > 255) return false;
  if (wildcard != 0 && char_to_code[wildcard] != 0) return false;
  // The alphabet: code 0 is byte 0, codes 1 and up ascending bytes, the two
  // tables inverse to each other.
  if (code_to_char[0] != 0 || char_to_code[0] != 0) return false;
  for (int code = 1; code < 256; ++code) {
    const int b = code_to_char[code];
    if (code >= alphabet) {
      if (b != 0) return false;
      continue;
    }
    if (b <= code_to_char[code - 1] || char_to_code[b] != code) return false;
  }
  int coded = 0;
  for (int b = 1; b < 256; ++b) coded += char_to_code[b] != 0;
  // The loop above tied each code to its byte. This count rules out further bytes that have a code
  // but do not appear in the other table.
  if (coded != alphabet - 1) return false;
  // The root, and every used cell a child of a node (base >= 1) at a label
  // of the alphabet; a leaf has no children.
  if (RawBase(c, 1) != 1 || RawCheck(c, 1) != 1) return false;
  for (int64_t i = 2; i < n; ++i) {
    const int64_t p = RawCheck(c, i);
    if (p <= 0) continue;
    // The parent must be a used cell itself. Only the root is exempt from the look at its check,
    // since it was tested above.
    if (p >= n || (p != kRoot && RawCheck(c, p) <= 0)) return false;
    const int64_t base = RawBase(c, p);
    if (base < 1) return false;
    const int64_t label = i - base;
    if (label < 0 || label > 255) return false;
    if (label != 0 && char_to_code[label] == 0) return false;
    if (p != kRoot) {
      const int64_t grand = RawCheck(c, p);
      // The parent is a leaf if it sits exactly at its own parent's base, and then its base word
      // is a value and not a place for children.
      if (grand >= n || RawBase(c, grand) == p) return false;
    }
    // A node's base (a leaf's base is its value) leaves room for every
    // label inside the array, as every base the trie makes does: a larger
    // one would make the next add grow the array towards the base.
    const int64_t own = RawBase(c, i);
    if (label != 0 && own > 0 && own + 256 > n) return false;
  }
  return true;
}

bool DATrie::IsValid() const {
  if (hdr_ == nullptr) return false;
  return CheckTrieInternal(kMaxCheckedKeyLength, hdr_, cel_) &&
         CheckFreeLinkInternal(hdr_, cel_) && CheckLabelsInternal(hdr_, cel_);
}

// ---------------------------------------------------------------------------
// Loading and writing.

uint32_t DATrie::Load(const MemoryChunk& chunk) {
  if (!CheckSectionHeader(chunk, kDoubleArrayTrieMagic, kHeaderSize)) {
    return 0;
  }
  const char* header = chunk.GetConstBasePointer() + kSectionHeaderOffset;
  const int32_t n = Word(header, kCellCountOffset);
  const int32_t alphabet = Word(header, kAlphabetSizeOffset);
  // The count is limited before it is used for sizes, so a negative one cannot turn into a huge
  // unsigned number below.
  if (n < kMinCellCount || n >= kCellCountLimit) return 0;
  const uint64_t body = uint64_t{kCellSize} * static_cast<uint64_t>(n);
  if (uint64_t{chunk.GetSize()} < kSectionHeaderOffset + kHeaderSize + body) {
    return 0;
  }
  if (alphabet < 1 || alphabet > 256) return 0;
  const uint32_t total = VerifySection(chunk, kHeaderSize, body);
  if (total == 0) return 0;
  const char* cells = header + kHeaderSize;
  if (!CheckTrieInternal(kMaxCheckedKeyLength, header, cells) ||
      !CheckFreeLinkInternal(header, cells) ||
      !CheckLabelsInternal(header, cells)) {
    return 0;
  }
  MemoryChunk new_header;
  MemoryChunk new_cells;
  if (!chunk.GetSubChunk(kSectionHeaderOffset, kHeaderSize, &new_header) ||
      !chunk.GetSubChunk(kSectionHeaderOffset + kHeaderSize,
                         static_cast<uint32_t>(body), &new_cells)) {
    return 0;
  }
  header_ = new_header;
  cells_ = new_cells;
  SyncPointers();
  // The old write pointers belong to the replaced chunks. PrepareWrite fetches new ones before the
  // first change.
  whdr_ = wcel_ = nullptr;
  LOG(INFO) << "Load DATrie from file successful.";
  return total;
}

bool DATrie::Persist(StoragePersisterInterface* persister) const {
  if (!CanWrite()) return false;
  // Only the cells in use are written, not the spare capacity. CanWrite has bounded the count, so
  // the product fits 32 bits.
  return PersistSection(persister, kDoubleArrayTrieMagic, hdr_, kHeaderSize,
                        cel_, static_cast<uint32_t>(CellCount()) * kCellSize);
}

uint32_t DATrie::Write(void* buffer) const {
  if (!CanWrite() || buffer == nullptr) return 0;
  const uint32_t size =
      WriteSection(buffer, kDoubleArrayTrieMagic, hdr_, kHeaderSize, cel_,
                   static_cast<uint32_t>(CellCount()) * kCellSize);
  if (size != 0) LOG(INFO) << "DATrie is serialized successful.";
  return size;
}

uint32_t DATrie::Write(MemoryChunk* out) const {
  if (!CanWrite()) return 0;
  return WriteSectionToChunk(out, kDoubleArrayTrieMagic, hdr_, kHeaderSize,
                             cel_,
                             static_cast<uint32_t>(CellCount()) * kCellSize);
}

uint32_t DATrie::Append(MemoryChunk* out) const {
  if (!CanWrite()) return 0;
  return AppendSectionToChunk(out, kDoubleArrayTrieMagic, hdr_, kHeaderSize,
                              cel_,
                              static_cast<uint32_t>(CellCount()) * kCellSize);
}

uint64_t DATrie::CalculateChecksum(const void* header, const void* cells) {
  if (header == nullptr) return 0;
  const int32_t n = Word(static_cast<const char*>(header), kCellCountOffset);
  // A count outside this range would make the byte size below wrap, so the answer is 0 and no cell
  // is read.
  if (n < 0 || n > kMaxCellCount) return 0;
  return SectionChecksum(header, kHeaderSize, cells,
                         static_cast<uint32_t>(n) * kCellSize);
}

uint64_t DATrie::GetChecksum() const {
  return hdr_ == nullptr ? 0 : CalculateChecksum(hdr_, cel_);
}

uint32_t DATrie::GetSerializeSizeInBytes() const {
  if (hdr_ == nullptr) return 0;
  return SectionSize(kHeaderSize,
                     uint64_t{kCellSize} *
                         static_cast<uint32_t>(std::max(CellCount(), 0)));
}

uint32_t DATrie::GetMemoryConsumptionInBytes() const {
  // Counts the allocated capacity, so it can exceed the serialized cells after the array has
  // grown.
  return cells_.GetSize() + kHeaderSize;
}

// ---------------------------------------------------------------------------
// Comparison and printing.

bool DATrie::Equals(const DATrie& other) const {
  if (hdr_ == nullptr || other.hdr_ == nullptr) return hdr_ == other.hdr_;
  const int32_t n = CellCount();
  if (other.CellCount() < n) return false;
  // Starts at byte 16, the alphabet size, which leaves the wildcard and the two counts out of the
  // comparison.
  return memcmp(hdr_ + 16, other.hdr_ + 16, kHeaderSize - 16) == 0 &&
         memcmp(cel_, other.cel_, static_cast<size_t>(n) * kCellSize) == 0;
}

void DATrie::Print() const {
  std::string key;
  for (int32_t i = 2; i < CellCount(); ++i) {
    if (!IsLeaf(i) || !GetKeyFromLeaf(i, &key)) continue;
    printf("%s: %d, ", key.c_str(), Base(i));
  }
}

// Prints the cells from the given one upwards, without the root.
void DATrie::PrintPath(int cell) const {
  if (hdr_ == nullptr || cell < 1 || !InRange(cell) || Check(cell) <= 0) {
    printf("Path is empty.\n");
    return;
  }
  printf("Path: ");
  int32_t cur = cell;
  // The step limit ends the walk if the checks form a loop that misses the root.
  for (int32_t steps = 0; cur != kRoot && InRange(cur) && steps < CellCount();
       ++steps) {
    printf("%d ", cur);
    cur = Check(cur);
  }
  printf("\n");
}

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
