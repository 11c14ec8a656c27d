// Byte sinks and byte sources: two small stream interfaces and their
// standard implementations.
//
// A strings::ByteSink receives bytes; it may hand out a buffer to write into
// (GetAppendBuffer) and accept whole memory blocks (AppendMemBlock). A
// strings::ByteSource yields bytes fragment by fragment without copying.
//
//   char scratch[64];
//   size_t room;
//   char* p = sink->GetAppendBuffer(10, 64, scratch, sizeof(scratch), &room);
//   ... write k <= room bytes at p ...
//   sink->Append(p, k);            // recognised: not copied again
//
//   strings::ArrayByteSource src("hello");
//   std::string out;
//   strings::StringByteSink dst(&out);
//   src.CopyTo(&dst, src.Available());
//
// None of these objects may be shared between threads.

#ifndef STRINGS_BYTESTREAM_H_
#define STRINGS_BYTESTREAM_H_

#include <stddef.h>
#include <stdint.h>

#include <string>

#include "strings/string_piece.h"

class MemBlock;

namespace strings {

class ByteSink {
 public:
  ByteSink() {}
  virtual ~ByteSink() {}
  ByteSink(const ByteSink&) = delete;
  ByteSink& operator=(const ByteSink&) = delete;

  // Appends n bytes. When bytes is the buffer GetAppendBuffer returned, the
  // bytes are already in place and are not copied.
  virtual void Append(const char* bytes, size_t n) = 0;
  // Appends the block's window and takes ownership of the block (deletes it).
  virtual void AppendMemBlock(MemBlock* block);
  // The smallest block a producer should hand over through AppendMemBlock
  // rather than copy: 512.
  virtual size_t MinAppendMemBlockLength();
  // Returns a buffer of at least min_capacity bytes (its size in
  // *result_capacity) for the caller to write into before calling Append
  // with it. Requires min_capacity >= 1 and scratch_capacity >= min_capacity
  // (checks). This default returns scratch.
  virtual char* GetAppendBuffer(size_t min_capacity,
                                size_t desired_capacity_hint, char* scratch,
                                size_t scratch_capacity,
                                size_t* result_capacity);
  // Does nothing here.
  virtual void Flush();
};

class ByteSource {
 public:
  ByteSource() {}
  virtual ~ByteSource() {}
  ByteSource(const ByteSource&) = delete;
  ByteSource& operator=(const ByteSource&) = delete;

  // Bytes left.
  virtual size_t Available() const = 0;
  // The next fragment; empty at the end. Nothing is consumed.
  virtual StringPiece Peek() = 0;
  // Consumes n bytes; n should be at most Available().
  virtual void Skip(size_t n) = 0;
  // Passes the next n bytes to sink and consumes them. When the source runs
  // out first, logs "ByteSource::CopyTo() overran input." and stops.
  virtual void CopyTo(ByteSink* sink, size_t n);
};

// Writes to an array without any bound: the caller guarantees the room.
class UncheckedArrayByteSink : public ByteSink {
 public:
  explicit UncheckedArrayByteSink(char* dest) : dest_(dest) {}
  void Append(const char* bytes, size_t n) override;
  // Returns dest with *result_capacity = max(min_capacity, hint).
  char* GetAppendBuffer(size_t min_capacity, size_t desired_capacity_hint,
                        char* scratch, size_t scratch_capacity,
                        size_t* result_capacity) override;
  // The next write position.
  char* CurrentDestination() const { return dest_; }

 private:
  char* dest_;
};

// Writes to an array of fixed capacity; bytes beyond it are dropped and
// recorded as overflow.
class CheckedArrayByteSink : public ByteSink {
 public:
  // capacity is cut to 4 GiB - 1.
  CheckedArrayByteSink(char* outbuf, size_t capacity);
  void Append(const char* bytes, size_t n) override;
  // The free end of outbuf when it holds min_capacity bytes, else scratch.
  char* GetAppendBuffer(size_t min_capacity, size_t desired_capacity_hint,
                        char* scratch, size_t scratch_capacity,
                        size_t* result_capacity) override;
  size_t NumberOfBytesWritten() const { return size_; }
  // Whether any Append did not fit.
  bool Overflowed() const { return overflowed_; }

 private:
  char* outbuf_;
  uint32_t capacity_;
  uint32_t size_;  // <= capacity_
  bool overflowed_;
};

// Writes to an owned array that grows as needed.
class GrowingArrayByteSink : public ByteSink {
 public:
  // Starts with an array of estimated_size bytes, none used.
  explicit GrowingArrayByteSink(size_t estimated_size);
  ~GrowingArrayByteSink() override;
  void Append(const char* bytes, size_t n) override;
  // The free end of the array, grown first when it holds less than
  // min_capacity bytes.
  char* GetAppendBuffer(size_t min_capacity, size_t desired_capacity_hint,
                        char* scratch, size_t scratch_capacity,
                        size_t* result_capacity) override;
  // Returns the array (the caller takes it over and frees it with delete[])
  // after shrinking it to the bytes held when much of it is unused; stores
  // the byte count in *nbytes. The sink is left empty, with no array.
  char* GetBuffer(size_t* nbytes);

  size_t CapacityForTesting() const { return capacity_; }

 private:
  void Expand(size_t amount);
  void ShrinkToFit();

  size_t capacity_;
  char* buf_;     // owned; null only after GetBuffer
  size_t size_;   // <= capacity_
};

// Appends to a string (not owned).
class StringByteSink : public ByteSink {
 public:
  explicit StringByteSink(std::string* dest) : dest_(dest) {}
  void Append(const char* bytes, size_t n) override;
  // Returns scratch: the string's end cannot be handed out.
  char* GetAppendBuffer(size_t min_capacity, size_t desired_capacity_hint,
                        char* scratch, size_t scratch_capacity,
                        size_t* result_capacity) override;

 private:
  std::string* dest_;
};

// The bytes of one StringPiece (not owned: they must outlive the source).
class ArrayByteSource : public ByteSource {
 public:
  explicit ArrayByteSource(StringPiece s) : input_(s) {}
  size_t Available() const override;
  StringPiece Peek() override;
  // n is cut to Available().
  void Skip(size_t n) override;

 private:
  StringPiece input_;
};

// At most limit bytes of another source (not owned).
class LimitByteSource : public ByteSource {
 public:
  // limit is cut to 4 GiB - 1.
  LimitByteSource(ByteSource* source, size_t limit);
  size_t Available() const override;
  StringPiece Peek() override;
  // n is cut to the limit.
  void Skip(size_t n) override;
  // Copies at most the limit; asking for more copies what the limit allows
  // and logs the overrun.
  void CopyTo(ByteSink* sink, size_t n) override;

 private:
  ByteSource* source_;
  uint32_t limit_;
};

}  // namespace strings

#endif  // STRINGS_BYTESTREAM_H_
