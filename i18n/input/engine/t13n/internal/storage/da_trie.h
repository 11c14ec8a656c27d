// DATrie: a double-array trie mapping byte-string keys over a fixed
// alphabet to signed 32-bit values, stored as a "DA-TRIE" section
// (i18n/input/engine/lib/internal/section_format.h). It is the third
// section of the trie-based dictionary, and it can be changed in place:
// insertion relocates conflicting nodes, removal prunes empty nodes, the
// array grows in blocks of 256 cells.
//
// Cells {base, check} (signed 32-bit, little-endian in the section):
// - Cell 0 heads the free list: a free cell has base <= 0 and check <= 0;
//   its check is minus the next free cell and its base minus the previous
//   one (0 names cell 0). The list is circular through cell 0 and kept in
//   ascending cell order; cell 0's check is minus the first free cell, its
//   base minus the last (both 0 when no cell is free).
// - Cell 1 is the root, {1, 1} for the life of the trie.
// - A node s with children has base[s] > 0; its child for byte c (1 to 255)
//   is cell base[s] + c, whose check is s. Cell base[s] + 0 is the leaf of
//   the key ending at s; a leaf's base is the key's value.
//
// The section's header (536 bytes, little-endian):
//   0    reserved, 0
//   4    wildcard byte (0 to 255, as an int32)
//   8    key count
//   12   cell count n (256 <= n < 2^29)
//   16   alphabet size: codes including the terminator (1 to 256)
//   20   code to byte, 256 bytes (0 beyond the alphabet)
//   276  byte to code, 256 bytes (0 for bytes outside the alphabet)
//   532  zero
// The n cells follow at section offset 552; the section takes 8n + 552
// bytes. Code 0 is the terminator (byte 0); codes 1 and up are the valid
// key bytes in ascending byte order. This layout is a stored file format
// and must never change.
//
// A trie loaded from a chunk is a view into it (the chunk's storage lives as
// long as the trie); the first change copies the bytes into the heap. The
// ordered searches (wildcard patterns and prefixes, in byte order) are
// defined in da_trie_search.cc. Not thread-safe; const members may be called
// from several threads while nothing changes the trie.

#ifndef I18N_INPUT_ENGINE_T13N_INTERNAL_STORAGE_DA_TRIE_H_
#define I18N_INPUT_ENGINE_T13N_INTERNAL_STORAGE_DA_TRIE_H_

#include <stdint.h>

#include <string>
#include <vector>

#include "i18n/input/engine/lib/internal/memory_chunk.h"
#include "i18n/input/engine/lib/internal/section_format.h"

namespace i18n_input {
namespace engine {
class StoragePersisterInterface;
}  // namespace engine
}  // namespace i18n_input

namespace i18n_input {
namespace engine {
namespace t13n {

class DATrie {
 public:
  // One cell, in host order.
  struct ArrayEntry {
    int32_t base;
    int32_t check;
  };

  // The section header's record type, in host order.
  struct TrieHeader {
    int32_t reserved;
    int32_t wildcard;
    int32_t key_count;
    int32_t cell_count;
    int32_t alphabet_size;
    uint8_t code_to_char[256];
    uint8_t char_to_code[256];
    int32_t zero;
  };

  // Direction of the ordered searches: the next key in byte order, or the
  // previous one.
  enum FindDirection { kForward = 0, kBackward = 1 };

  static constexpr uint32_t kHeaderSize = 536;
  static constexpr uint32_t kCellSize = 8;
  // A section holds 256 <= n < 2^29 cells.
  static constexpr int32_t kMinCellCount = 256;
  static constexpr int32_t kCellCountLimit = 1 << 29;
  // Keys of up to this many bytes pass the consistency check of a load.
  static constexpr int kMaxCheckedKeyLength = 64;

  // Uninitialised: every change and look-up fails until Initialize or Load
  // succeeds.
  DATrie();
  ~DATrie();
  DATrie(const DATrie&) = delete;
  DATrie& operator=(const DATrie&) = delete;

  // An empty trie over the bytes of `valid_chars` less `wildcard` and NUL,
  // with 256 cells. False, trie unchanged, on allocation failure.
  bool Initialize(const std::string& valid_chars, char wildcard);
  // Removes every key; the cell count returns to 256, the capacity stays.
  void Clear();

  // Stores `value` under `key`, replacing the value of an existing key.
  // False for an empty key, a byte outside the alphabet, an uninitialised
  // trie, or when the array cannot grow; the trie is then exactly as it was
  // (cells, free list and cell count; only the capacity may have grown).
  bool AddKeyValue(const std::string& key, int value);
  // Removes `key` and prunes the nodes left without children. False when
  // the key is empty or not stored.
  bool RemoveKey(const std::string& key);
  // The value of `key`; false (and `*value` untouched) when it is not
  // stored. The empty key is never stored.
  bool GetValue(const std::string& key, int* value) const;

  // True for a byte 1 to 255 of the alphabet.
  bool IsValidCharacter(int c) const;
  // Every byte valid (the empty key passes).
  bool IsValidKey(const std::string& key) const;
  // Every byte valid or the wildcard.
  bool IsValidQuery(const std::string& query) const;

  int GetNumberOfKeys() const;
  // The cell count n; 0 when not initialised. No walk over the keys visits
  // more leaves than this.
  int GetNumberOfCells() const { return CellCount(); }
  // The children of `node` (the root's own cell, at its terminator
  // position, is not counted). GetBranches writes their labels in code order,
  // terminator first, to `labels` (room for 256) and returns their number.
  int GetNumberOfBranches(int node) const;
  int GetBranches(int node, int* labels) const;
  // Leaf cells among cells 2 to n - 1.
  int GetNumberOfLeaves() const;
  // A used cell t >= 2 with t = base[check[t]].
  bool IsLeaf(int cell) const;
  // True when `cell` is a child (or the leaf) of `parent`.
  bool IsChild(int parent, int cell) const;
  // A cell 2 to n - 1 on the free list (check <= 0).
  bool IsFreeNode(int cell) const;
  // The value of a leaf; false when `cell` is not a leaf or `value` is null.
  bool GetValueFromLeaf(int cell, int* value) const;

  // Makes header and cells writable now (a loaded trie is copied into the
  // heap), so that a later change copies nothing. False on allocation
  // failure or for an uninitialised trie; the contents stay as they were.
  bool MakeWritable() { return PrepareWrite(); }

  // Consistency: every used cell reaches the root within 65 check steps
  // (keys of up to 64 bytes), the free list is sound, the alphabet and the
  // cells' labels agree, and every node's base b has b + 256 <= n.
  bool IsValid() const;
  // The checks of IsValid over a header and n cells at `cells` (raw section
  // bytes; the caller ensures they hold the header's cell count). Log at
  // ERROR "cur <w> cross boundary." / "<cell> loop back failed." for the
  // first check.
  static bool CheckTrieInternal(int max_depth, const void* header,
                                const void* cells);
  static bool CheckFreeLinkInternal(const void* header, const void* cells);
  static bool CheckLabelsInternal(const void* header, const void* cells);

  // Loads the section at the start of `chunk` as views into it, after
  // checking magic, sizes, checksum and consistency. Returns 8n + 552, or 0
  // with the trie unchanged.
  uint32_t Load(const MemoryChunk& chunk);
  // Writes the section; each fails (false or 0) when the trie is not
  // initialised or its cell count is outside 256 to 2^29 - 1.
  bool Persist(StoragePersisterInterface* persister) const;
  // `buffer` must have room for GetSerializeSizeInBytes() bytes.
  uint32_t Write(void* buffer) const;
  // Makes `out` exactly the section.
  uint32_t Write(MemoryChunk* out) const;
  // Appends the section to `out`; 0 with `out` unchanged on failure.
  uint32_t Append(MemoryChunk* out) const;
  // The checksum as it would be written now; 0 when not initialised.
  uint64_t GetChecksum() const;
  // The section checksum over the header and the header's n cells.
  static uint64_t CalculateChecksum(const void* header, const void* cells);
  // 8n + 552; 0 when not initialised.
  uint32_t GetSerializeSizeInBytes() const;
  // Cell capacity in bytes + 536.
  uint32_t GetMemoryConsumptionInBytes() const;

  // Header bytes 16 to 535 and the first n cells equal `other`'s.
  bool Equals(const DATrie& other) const;
  // Writes "<key>: <value>, " for every leaf in cell order to stdout.
  void Print() const;
  // Writes "Path is empty." for a free cell, else "Path: " and the cell and
  // its ancestors below the root, to stdout.
  void PrintPath(int cell) const;

  // Ordered searches (da_trie_search.cc). Each returns the leaf cell found,
  // or 0. A wildcard pattern matches the keys of its length whose bytes
  // equal the pattern's, any valid byte standing for a wildcard byte.
  //
  // The smallest / largest key matching `pattern`. 0 (`*value` untouched)
  // for an empty pattern or a null `value`; else `*value` is 0 first.
  int FindFirstValue(const std::string& pattern, int* value) const;
  int FindLastValue(const std::string& pattern, int* value) const;
  // The smallest matching key after / largest before the key of `leaf`,
  // which must match the pattern; `*value` is 0 first.
  int FindNextValue(const std::string& pattern, int leaf, int* value) const;
  int FindPrevValue(const std::string& pattern, int leaf, int* value) const;
  // The smallest / largest key starting with `prefix` (the prefix itself
  // when it is a key; the empty prefix stands for every key).
  int PrefixFindFirstValue(const std::string& prefix, int* value) const;
  int PrefixFindLastValue(const std::string& prefix, int* value) const;
  // The key with the prefix after / before the key of `leaf`, which must
  // start with the prefix. Forwards a key comes before its extensions.
  int PrefixFindNextValue(const std::string& prefix, int leaf,
                          int* value) const;
  int PrefixFindPrevValue(const std::string& prefix, int leaf,
                          int* value) const;
  // The key of a leaf cell; false (`*key` untouched) when `key` is null or
  // the cell is not a leaf.
  bool GetKeyFromLeaf(int leaf, std::string* key) const;

 private:
  // Header and cell access; the caller ensures 0 <= i < n.
  int32_t HeaderWord(uint32_t offset) const {
    return static_cast<int32_t>(LoadLittleEndian32(hdr_ + offset));
  }
  int32_t CellCount() const { return hdr_ == nullptr ? 0 : HeaderWord(12); }
  int32_t AlphabetSize() const {
    return hdr_ == nullptr ? 0 : HeaderWord(16);
  }
  int Wildcard() const { return hdr_ == nullptr ? -1 : HeaderWord(4); }
  int CharToCode(int byte) const {
    return static_cast<uint8_t>(hdr_[276 + byte]);
  }
  int CodeToChar(int code) const {
    return static_cast<uint8_t>(hdr_[20 + code]);
  }
  int32_t Base(int64_t i) const {
    return static_cast<int32_t>(LoadLittleEndian32(cel_ + 8 * i));
  }
  int32_t Check(int64_t i) const {
    return static_cast<int32_t>(LoadLittleEndian32(cel_ + 8 * i + 4));
  }
  // The old words of a cell that a change overwrote.
  struct CellWrite {
    int64_t cell;
    int32_t base;
    int32_t check;
  };
  // Cell writes; each records the cell first while a change is recorded.
  void SetBase(int64_t i, int32_t v);
  void SetCheck(int64_t i, int32_t v);
  void Record(int64_t i);
  // Undoes the recorded writes (latest first) and returns the cell count
  // to `cells`.
  void RollBack(const std::vector<CellWrite>& undo, int32_t cells);
  // AddKeyValue's steps, run while the writes are recorded.
  bool AddKeyValueRecorded(const std::string& key, int value);
  void SetHeaderWord(uint32_t offset, int32_t v);
  bool InRange(int64_t i) const { return i >= 0 && i < CellCount(); }
  // The child of `node` for `label` when it exists, else 0.
  int32_t Child(int32_t node, int label) const;
  // The label of a used cell under its parent, or -1 when out of 0 to 255.
  int Label(int32_t cell) const;
  // Makes both chunks writable and caches the writable pointers.
  bool PrepareWrite();
  void SyncPointers();
  bool CanWrite() const;

  // Free list and relocation steps.
  int64_t GetNextFreeNode(int32_t cell) const { return -int64_t{Check(cell)}; }
  int64_t GetPrevFreeNode(int32_t cell) const { return -int64_t{Base(cell)}; }
  void RemoveFreeNode(int32_t cell);
  void AddFreeNode(int32_t cell);
  // Inserts `cell` before the first free cell above it, walking from the
  // free cell `from` (< cell, or 0).
  void AddFreeNodeFast(int32_t cell, int32_t from);
  void ResetDoubleArray(int32_t cells);
  // Creates the child `label` of `parent`; returns the parent's (possibly
  // new) cell, or 0 when the array cannot grow.
  int32_t Insert(int32_t parent, unsigned char label);
  // A base b >= 1 with b + label free and b + labels[i] free (not the last
  // free cell) for all i; -1 when the array cannot grow.
  int32_t FindNewBase(const int* labels, int count, int label);
  int32_t MoveBase(int32_t parent, int32_t node, int32_t new_base,
                   const int* labels, int count);
  bool ExpandArrays();

  // Search steps (da_trie_search.cc).
  int32_t FindFirstValueRecursively(const std::string& pattern, int32_t node,
                                    size_t depth, int* value) const;
  int32_t FindLastValueRecursively(const std::string& pattern, int32_t node,
                                   size_t depth, int* value) const;
  int32_t FindFirstLeafRecursively(int32_t node) const;
  int32_t FindLastLeafRecursively(int32_t node) const;
  int32_t FindValueWithDirection(FindDirection direction,
                                 const std::string& pattern, int leaf,
                                 int* value) const;
  int32_t PrefixFindFirstValueWithDirection(FindDirection direction,
                                            const std::string& prefix,
                                            int* value) const;
  int32_t PrefixFindValueWithDirection(FindDirection direction,
                                       const std::string& prefix, int leaf,
                                       int* value) const;
  // The node reached by the prefix's raw bytes, or 0.
  int32_t WalkPrefix(const std::string& prefix) const;
  // The codes a pattern byte stands for: [*first, *last]; false when none.
  bool PatternCodes(unsigned char byte, int* first, int* last) const;

  MemoryChunk header_;  // kHeaderSize bytes, or empty before Initialize
  MemoryChunk cells_;   // capacity >= n cells; cells beyond n are 0xFF bytes
  // Cached base pointers of the chunks, refreshed after every change of
  // them; null when not initialised.
  const char* hdr_;
  const char* cel_;
  // Writable pointers, valid between PrepareWrite and the end of the
  // changing call.
  char* whdr_;
  char* wcel_;
  // While AddKeyValue runs, undo_ points to undo_log_, the record of the
  // cells it overwrites among the first undo_cells_ cells; null otherwise.
  // The log keeps its storage from one add to the next.
  std::vector<CellWrite> undo_log_;
  std::vector<CellWrite>* undo_;
  int32_t undo_cells_;
};

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input

#endif  // I18N_INPUT_ENGINE_T13N_INTERNAL_STORAGE_DA_TRIE_H_
