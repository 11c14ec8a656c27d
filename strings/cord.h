// Cord: a byte string held inline (up to 15 bytes inside the object) or as a
// reference-counted tree of nodes, so that large texts can be appended,
// prepended, shared, cut at either end and copied without copying their
// bytes. Also here: CordReader, the byte source that reads a cord leaf by
// leaf; FlattenedCord, a contiguous copy; CordByteSink, a byte sink that
// appends to a cord; and the cord form of the Murmur hash.
//
//   Cord c("hello, ");
//   c.Append(big_text);          // copied into 4083-byte flats
//   Cord d(c);                   // shares c's tree: no bytes copied
//   d.RemovePrefix(7);           // d sees big_text; c is unchanged
//   CordReader r(d);
//   StringPiece fragment;
//   while (r.ReadFragment(&fragment)) { ... }
//
// A Cord object is not safe for concurrent change, but different cords that
// share nodes may be used from different threads: node reference counts
// change atomically and a node is changed in place only while its count is
// 1. Several readers may read one (unchanging) cord at the same time.

#ifndef STRINGS_CORD_H_
#define STRINGS_CORD_H_

#include <stddef.h>
#include <stdint.h>

#include <iosfwd>
#include <string>

#include "strings/bytestream.h"
#include "strings/string_piece.h"

class MemBlock;

// A node of a cord's tree; defined in strings/cord.cc.
struct CordRep;

// The number of minimum lengths for balance: a tree shorter than the last
// Fibonacci entry (2971215073 bytes) stays within this depth. Longer trees
// join their pieces of that size or more pairwise, so they may be deeper,
// but never deeper than a CONCAT's 8-bit depth field can tell.
const int kCordMaxDepth = 47;

// The node stack of a reader: room for a tree of any depth the 8-bit depth
// field can hold.
const int kCordReaderStackSize = 256;

class Cord {
 public:
  // Called exactly once, when the node over external memory is freed, with
  // the data and the argument given to AppendExternalMemory.
  typedef void (*ExternalReleaser)(StringPiece data, void* arg);

  Cord();
  // Up to 15 bytes are held inline; more are copied into a tree of flats.
  explicit Cord(StringPiece src);
  // Shares src's tree.
  Cord(const Cord& src);
  // An empty cord followed by AppendMemBlock(block): takes ownership.
  explicit Cord(MemBlock* block);
  ~Cord();

  // Shares src's tree; self-assignment is safe.
  Cord& operator=(const Cord& src);
  void CopyFrom(const Cord& src);
  // Replaces the content with a copy of the n bytes at data (which may lie
  // inside this cord).
  void CopyFrom(const char* data, size_t n);
  // As CopyFrom, but reuses an unshared flat root that can hold the bytes.
  void InitFrom(StringPiece src);

  // Leaves an empty inline cord.
  void Clear();
  void Swap(Cord* other);

  size_t size() const;
  bool empty() const { return size() == 0; }

  // Appending. The bytes are copied; data may lie inside this cord.
  void Append(StringPiece src);
  // Shares src's tree when src is a tree of 512 bytes or more, else copies
  // its bytes. src may be this cord.
  void Append(const Cord& src);
  // Appends the base-128 varint encoding of v.
  void AppendVarint32(uint32_t v);
  void AppendVarint64(uint64_t v);
  // Appends data without copying it: the cord refers to the bytes until the
  // node over them is freed, when releaser(data, arg) runs. Empty data calls
  // releaser(data, arg) at once and appends nothing.
  void AppendExternalMemory(StringPiece data, void* arg,
                            ExternalReleaser releaser);
  // Appends the block's window without copying; takes ownership of block,
  // which is deleted when the cord no longer refers to it.
  void AppendMemBlock(MemBlock* block);

  // Prepending. A tree src is shared, an inline one copied; src may be this
  // cord.
  void Prepend(const Cord& src);
  void Prepend(StringPiece src);

  // Hands out writable space of *size bytes (1 to max, or 0 when max is 0)
  // at *region, at the end of the cord and already counted in its size. The
  // caller must fill all *size bytes before the cord is read or changed.
  void GetAppendRegion(char** region, size_t* size, size_t max);

  // Drop the first (last) n bytes. n above size() is a caller error: it
  // fails the check "size() >= n" and then removes everything.
  void RemovePrefix(size_t n);
  void RemoveSuffix(size_t n);

  // The byte at position i; i must be below size().
  char Get(size_t i) const;
  char operator[](size_t i) const { return Get(i); }

  // 16 plus the bytes of the nodes; shared nodes count once per path that
  // reaches them.
  size_t MemoryUsage() const;
  // The root's reference count; 1 for an inline cord.
  int Internal_GetReferenceCount() const;

  // Debug output: the label to standard error, the tree to standard output.
  void Dump(const char* label) const;
  // Prints the (never gathered) statistics line with five zeros.
  static void DumpStats();

  // Reading (the bytes are walked fragment by fragment).
  // Appends all bytes to *dst, growing its capacity to the final size first.
  void AppendTo(std::string* dst) const;
  std::string ToString() const;
  // Replaces *dst with the bytes.
  void CopyTo(std::string* dst) const;
  // Copies all bytes to dst, which must hold size() bytes.
  void CopyToArray(char* dst) const;

  // -1, 0 or 1 as the first n bytes of this cord compare with the first n
  // bytes of the other side (bytes unsigned; a proper prefix compares
  // smaller). n of 0 gives 0.
  int ComparePrefix(StringPiece s, size_t n) const;
  int ComparePrefix(const Cord& c, size_t n) const;

  // A 64-bit fingerprint and a 32-bit hash. Contiguous content (inline, or a
  // single-leaf root) is hashed with the string hashes of util/hash/
  // string_hash.h; other trees with the incremental Jenkins hashers, so the
  // fingerprint of the same bytes depends on how the cord holds them.
  uint64_t Fingerprint() const;
  uint32_t HashTo32() const;

  // When rep's bytes are contiguous (a FLAT, an EXTERNAL, or a SUBSTRING of
  // either), sets *fragment to them and returns true.
  static bool GetFlatAux(CordRep* rep, StringPiece* fragment);

  // The 16-byte representation: bytes 0..14 hold inline data and byte 15
  // its length (0..15); in tree mode byte 15 holds 16 and the first word the
  // root, which is then never null.
  class InlineRep {
   public:
    InlineRep();
    // Does not release anything: the owner does.
    ~InlineRep() {}
    InlineRep(const InlineRep&) = delete;
    InlineRep& operator=(const InlineRep&) = delete;

    bool is_tree() const { return static_cast<unsigned char>(data_[15]) > 15; }
    // The root in tree mode, else null.
    CordRep* tree() const;
    size_t inline_size() const { return static_cast<unsigned char>(data_[15]); }
    const char* inline_data() const { return data_; }
    char* inline_data() { return data_; }
    size_t size() const;

    // Switches to tree mode with root rep (non-null), or to an empty inline
    // cord for null. Releases nothing.
    void set_tree(CordRep* rep);
    // Sets inline content (n <= 15). Releases nothing.
    void set_inline(const char* data, size_t n);
    void set_inline_size(size_t n) { data_[15] = static_cast<char>(n); }

    void AppendArray(const char* data, size_t n);
    // Take over one reference on tree (null adds nothing).
    void AppendTree(CordRep* tree);
    void PrependTree(CordRep* tree);

    void Swap(InlineRep* other);

   private:
    // Moves non-empty inline bytes into a new FLAT root sized for them.
    void InlineToFlat();

    char data_[16];
  };

 private:
  friend class CordReader;

  InlineRep contents_;
};

std::ostream& operator<<(std::ostream& out, const Cord& cord);

// A byte source over a Cord that walks its tree leaf by leaf without
// copying. The cord must outlive the reader and stay unchanged. A reader is
// used by one thread.
class CordReader : public strings::ByteSource {
 public:
  explicit CordReader(const Cord& cord);
  ~CordReader() override {}

  // Starts reading cord from its beginning.
  void Reset(const Cord& cord) { ResetInternal(cord); }

  size_t Available() const override;
  // The current fragment, fetching the next one when it is used up; empty
  // at the end. Consumes nothing.
  StringPiece Peek() override;
  // Consumes n bytes; n must be at most Available() (a larger n fails the
  // check "nstack_ > 0" and consumes everything).
  void Skip(size_t n) override;
  // Passes the next n bytes to sink: a plain copy below the flag
  // copy_sharing_threshold, else shared pieces (cords for a CordByteSink,
  // memory blocks for other sinks that take them). Running out first logs
  // "CordReader::CopyTo() overran input." and stops.
  void CopyTo(strings::ByteSink* sink, size_t n) override;

  // The next fragment, consumed; false at the end.
  bool ReadFragment(StringPiece* fragment);
  // Copies the next n bytes to dst and consumes them; n must be at most
  // Available() (fewer are copied if not).
  void ReadN(size_t n, char* dst);
  // The next 4 (8) bytes in host (little-endian) byte order; false,
  // consuming nothing, when fewer remain.
  bool Read32(uint32_t* v);
  bool Read64(uint64_t* v);
  // One base-128 varint, possibly spanning fragments. False when the bytes
  // run out or the encoding is over-long; the bytes examined may then have
  // been consumed.
  bool ReadVarint32(uint32_t* v);
  bool ReadVarint64(uint64_t* v);

 private:
  void ResetInternal(const Cord& cord);
  // Moves to the next non-empty fragment; false (and cur_, end_, leaf_
  // null) at the end.
  bool NextFragment();
  // Fetches a fragment when the current one is used up; false at the end.
  bool EnsureFragment();
  bool ReadByte(unsigned char* b);

  uint64_t size_;      // the cord's length at the last reset
  uint64_t consumed_;  // bytes up to the end of the current fragment
  // The subtrees still to read, the next one on top.
  CordRep* stack_[kCordReaderStackSize];
  int32_t nstack_;     // entries on stack_
  const char* cur_;    // unread part of the current fragment: [cur_, end_)
  const char* end_;
  CordRep* leaf_;      // FLAT or EXTERNAL under the fragment; null inline
  const Cord* cord_;
};

// A contiguous copy of a cord's bytes.
class FlattenedCord {
 public:
  FlattenedCord() {}
  ~FlattenedCord() { delete[] data_; }
  FlattenedCord(const FlattenedCord&) = delete;
  FlattenedCord& operator=(const FlattenedCord&) = delete;

  // Copies cord's bytes, growing the array to exactly the cord's size when
  // it is too small.
  void InitOutOfLine(const Cord& cord);

  const char* data() const { return data_; }
  size_t size() const { return size_; }
  size_t capacity() const { return capacity_; }

 private:
  char* data_ = nullptr;  // owned; null until the first non-empty copy
  size_t size_ = 0;
  size_t capacity_ = 0;
};

// A byte sink that appends to a cord (not owned). CordReader::CopyTo
// recognises it and appends shared pieces instead of copying.
class CordByteSink : public strings::ByteSink {
 public:
  explicit CordByteSink(Cord* dest) : dest_(dest) {}
  void Append(const char* bytes, size_t n) override;
  // Appends the block to the cord without copying; takes ownership.
  void AppendMemBlock(MemBlock* block) override;
  Cord* dest() const { return dest_; }

 private:
  Cord* dest_;
};

namespace util_hash {
// MurmurHash64WithSeed of the cord's bytes, equal to the hash of the
// flattened bytes.
uint64_t MurmurHash64WithSeed(const Cord& cord, uint64_t seed);
}  // namespace util_hash

#endif  // STRINGS_CORD_H_
