// Tests of MemoryChunk and buffer_utils.

#include "i18n/input/engine/lib/internal/memory_chunk.h"

#include <stdint.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "gtest/gtest.h"
#include "i18n/input/engine/lib/internal/buffer_utils.h"
#include "i18n/input/engine/lib/internal/mmap.h"
#include "i18n/input/engine/lib/internal/storage_persister.h"
#include "testing/file_bytes.h"
#include "testing/guarded_mmap.h"
#include "testing/guarded_pages.h"

namespace i18n_input {
namespace engine {
namespace {

using testing_support::GuardedMMap;
using testing_support::GuardedPages;
using testing_support::ReadFileBytes;

// A guarded mapping that reports its deletion.
class ObservedMMap : public GuardedMMap {
 public:
  // Clears the flag here and the destructor sets it, so `*deleted` tells whether the mapping is
  // gone. The destructor writes through the pointer, so the bool must outlive the chunk holding
  // the mapping; the tests declare it first for that reason.
  ObservedMMap(const std::string& bytes, AccessAttribute access, bool* deleted)
      : GuardedMMap(bytes, access), deleted_(deleted) {
    *deleted_ = false;
  }
  ~ObservedMMap() override { *deleted_ = true; }

 private:
  bool* deleted_;
};

// Copies by explicit size, so zero bytes inside the chunk are kept. The null test comes first
// because a std::string may not be built from a null pointer; a chunk of no bytes therefore reads
// as "".
std::string Contents(const MemoryChunk& chunk) {
  if (chunk.GetConstBasePointer() == nullptr) return std::string();
  return std::string(chunk.GetConstBasePointer(), chunk.GetSize());
}

// Resize() on the new chunk leaves its bytes uninitialised and the memcpy fills them. For an empty
// string GetBasePointer() is null, which memcpy must not be given even with a count of 0.
MemoryChunk HeapChunk(const std::string& bytes) {
  MemoryChunk chunk;
  EXPECT_TRUE(chunk.Resize(static_cast<uint32_t>(bytes.size())));
  if (!bytes.empty()) memcpy(chunk.GetBasePointer(), bytes.data(), bytes.size());
  return chunk;
}

TEST(MemoryChunkTest, EmptyChunk) {
  MemoryChunk chunk;
  EXPECT_EQ(nullptr, chunk.GetConstBasePointer());
  EXPECT_EQ(0u, chunk.GetSize());
  EXPECT_EQ(nullptr, chunk.GetBasePointer());
  EXPECT_TRUE(chunk.SetZeroMemory());
  EXPECT_EQ(0u, chunk.GetSubChunk(0, 1).GetSize());
  // Starts with known bytes, so a failing GetSubChunk() that cleared or re-pointed `out` would be
  // noticed.
  MemoryChunk out = HeapChunk("xy");
  EXPECT_FALSE(chunk.GetSubChunk(0, 1, &out));
  EXPECT_EQ("xy", Contents(out));
}

TEST(MemoryChunkTest, MappingsWithoutBytesAreDroppedAtOnce) {
  MemoryChunk null_mapping(nullptr);
  EXPECT_EQ(0u, null_mapping.GetSize());
  EXPECT_EQ(nullptr, null_mapping.GetConstBasePointer());

  bool deleted = false;
  // The flag is already true on the next line while `empty_mapping` is still in scope, so the
  // deletion has to happen inside the constructor.
  MemoryChunk empty_mapping(new ObservedMMap("", MMap::kReadOnly, &deleted));
  EXPECT_TRUE(deleted);
  EXPECT_EQ(0u, empty_mapping.GetSize());
  EXPECT_EQ(nullptr, empty_mapping.GetConstBasePointer());
}

TEST(MemoryChunkTest, SubChunkRanges) {
  const MemoryChunk chunk = HeapChunk("0123456789");
  // The chunk has 10 bytes. In 32 bits UINT32_MAX + 2 wraps to 1, so the rows {UINT32_MAX, 2} and
  // {2, UINT32_MAX} would pass a plain `offset + length <= size` test. {9, 1} is the last range
  // that fits and {10, 1} the first that does not.
  struct Case {
    uint32_t offset;
    uint32_t length;
    const char* expected;  // null: the empty chunk
  } cases[] = {
      {0, 0, nullptr},          {10, 1, nullptr},
      {9, 1, "9"},              {0, 10, "0123456789"},
      {3, 4, "3456"},           {10, 0, nullptr},
      {11, 1, nullptr},         {0, 11, nullptr},
      {UINT32_MAX, 2, nullptr}, {2, UINT32_MAX, nullptr},
      {UINT32_MAX, UINT32_MAX, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.offset << "," << c.length);
    const MemoryChunk sub = chunk.GetSubChunk(c.offset, c.length);
    MemoryChunk out = HeapChunk("old");
    const bool ok = chunk.GetSubChunk(c.offset, c.length, &out);
    if (c.expected == nullptr) {
      EXPECT_EQ(nullptr, sub.GetConstBasePointer());
      EXPECT_EQ(0u, sub.GetSize());
      EXPECT_FALSE(ok);
      EXPECT_EQ("old", Contents(out));
    } else {
      EXPECT_EQ(c.expected, Contents(sub));
      // Equal addresses show that the view points into the parent's bytes; equal contents alone
      // would also hold for a copy.
      EXPECT_EQ(chunk.GetConstBasePointer() + c.offset,
                sub.GetConstBasePointer());
      EXPECT_TRUE(ok);
      EXPECT_EQ(c.expected, Contents(out));
    }
  }
  // The range itself fits, so the null `out` is the sole reason for the failure.
  EXPECT_FALSE(chunk.GetSubChunk(0, 1, nullptr));
}

TEST(MemoryChunkTest, CopiesAreIndependentAfterAWrite) {
  MemoryChunk first = HeapChunk("abcd");
  MemoryChunk second = first;
  EXPECT_EQ(first.GetConstBasePointer(), second.GetConstBasePointer());
  // Two chunks hold the storage here, so this call moves `first` to its own clone and leaves the
  // original bytes to `second`.
  char* p = first.GetBasePointer();
  ASSERT_NE(nullptr, p);
  p[0] = 'X';
  EXPECT_EQ("Xbcd", Contents(first));
  EXPECT_EQ("abcd", Contents(second));
  // Once alone, the storage is written in place.
  char* again = second.GetBasePointer();
  EXPECT_EQ(second.GetConstBasePointer(), again);

  MemoryChunk self = HeapChunk("s");
  // The reference makes the next line a self-assignment. An operator that released its own storage
  // before sharing the other's would lose the "s".
  const MemoryChunk& alias = self;
  self = alias;
  EXPECT_EQ("s", Contents(self));
}

TEST(MemoryChunkTest, ReadOnlyMappingIsCopiedOnWrite) {
  bool deleted = false;
  MemoryChunk chunk(new ObservedMMap("mapped", MMap::kReadOnly, &deleted));
  // Kept for comparing addresses only. Once GetBasePointer() has copied the bytes, the mapping is
  // deleted and this pointer must not be read through.
  const char* mapped = chunk.GetConstBasePointer();
  EXPECT_EQ("mapped", Contents(chunk));
  EXPECT_FALSE(deleted);
  char* p = chunk.GetBasePointer();
  ASSERT_NE(nullptr, p);
  EXPECT_NE(mapped, p);
  EXPECT_TRUE(deleted);  // released at the copy
  EXPECT_EQ("mapped", Contents(chunk));
  p[0] = 'M';
  EXPECT_EQ("Mapped", Contents(chunk));
}

TEST(MemoryChunkTest, PrivateWritableMappingIsWrittenInPlace) {
  bool deleted = false;
  MemoryChunk chunk(
      new ObservedMMap("mapped", MMap::kPrivateReadWrite, &deleted));
  // The mapping is writable and held by this chunk alone, so neither condition for a copy applies
  // and the same address must come back.
  const char* mapped = chunk.GetConstBasePointer();
  EXPECT_EQ(mapped, chunk.GetBasePointer());
  EXPECT_FALSE(deleted);
  chunk.Free();
  EXPECT_TRUE(deleted);
}

TEST(MemoryChunkTest, ViewOfWritableMappingIsCopiedOnWrite) {
  bool deleted = false;
  GuardedMMap* raw = new ObservedMMap("abcdef", MMap::kPrivateReadWrite,
                                      &deleted);
  // Taken before the chunk becomes the owner. Reading through it further down is valid only
  // because `chunk` still holds the mapping then.
  const char* mapped = raw->GetBasePointer();
  MemoryChunk chunk(raw);
  // From here two chunks hold the mapping. The write below gives `view` its own heap bytes and
  // drops its hold, so Free() on `chunk` then releases the last one.
  MemoryChunk view = chunk.GetSubChunk(2, 3);
  char* p = view.GetBasePointer();
  ASSERT_NE(nullptr, p);
  p[0] = 'C';
  EXPECT_EQ("Cde", Contents(view));
  EXPECT_EQ("abcdef", std::string(mapped, 6));
  EXPECT_FALSE(deleted);
  chunk.Free();
  EXPECT_TRUE(deleted);  // the copied view no longer holds the mapping
}

TEST(MemoryChunkTest, ReadWriteFileMappingWritesReachTheFile) {
  testing_support::ScratchDir scratch;
  const std::string path = scratch.File("memory_chunk_rw");
  FileMMapFactory::Status status;
  // If the file is missing, it is created with 8 zero bytes, the exact length written below.
  // kReadWrite maps with MAP_SHARED, so stores carry through to the file; kPrivateReadWrite would
  // keep them in memory.
  MMap* mmap = FileMMapFactory::Create(path, MMap::kReadWrite, true, 8,
                                       &status);
  ASSERT_NE(nullptr, mmap);
  {
    // The inner scope ends the only holder, so the mapping is removed and the descriptor closed
    // before the file is read back.
    MemoryChunk chunk(mmap);
    char* p = chunk.GetBasePointer();
    ASSERT_EQ(mmap->GetBasePointer(), p);
    memcpy(p, "written!", 8);
  }
  EXPECT_EQ("written!", ReadFileBytes(path));
}

TEST(MemoryChunkTest, ParentOutlivedByView) {
  bool deleted = false;
  MemoryChunk chunk(new ObservedMMap("0123456789", MMap::kReadOnly, &deleted));
  MemoryChunk view = chunk.GetSubChunk(6, 4);
  // Offsets count from the view, not from the mapping: 6 + 1 = 7, hence "78". This view must keep
  // the mapping alive by itself after its parent and grandparent are freed.
  MemoryChunk view_of_view = view.GetSubChunk(1, 2);
  chunk.Free();
  view.Free();
  EXPECT_FALSE(deleted);
  EXPECT_EQ("78", Contents(view_of_view));
  view_of_view.Free();
  EXPECT_TRUE(deleted);
}

TEST(MemoryChunkTest, ResizeKeepsPrefix) {
  MemoryChunk chunk = HeapChunk("abcd");
  ASSERT_TRUE(chunk.Resize(8));
  EXPECT_EQ(8u, chunk.GetSize());
  // Only the first four bytes are compared, since the four added by the growth are uninitialised.
  EXPECT_EQ("abcd", Contents(chunk).substr(0, 4));
  ASSERT_TRUE(chunk.Resize(2));
  EXPECT_EQ("ab", Contents(chunk));
  ASSERT_TRUE(chunk.Resize(2));
  EXPECT_EQ("ab", Contents(chunk));

  // Shrinking to 0 must leave a chunk that can grow again. After Resize(3) the bytes hold no
  // defined values, so they are zeroed before being compared.
  ASSERT_TRUE(chunk.Resize(0));
  EXPECT_EQ(0u, chunk.GetSize());
  EXPECT_EQ(nullptr, chunk.GetConstBasePointer());
  EXPECT_EQ(nullptr, chunk.GetBasePointer());
  ASSERT_TRUE(chunk.Resize(3));
  EXPECT_EQ(3u, chunk.GetSize());
  EXPECT_TRUE(chunk.SetZeroMemory());
  EXPECT_EQ(std::string(3, '\0'), Contents(chunk));

  MemoryChunk empty;
  ASSERT_TRUE(empty.Resize(0));
  EXPECT_EQ(0u, empty.GetSize());
}

TEST(MemoryChunkTest, ResizeOfSharedOrMappedStorage) {
  MemoryChunk first = HeapChunk("abcd");
  MemoryChunk second = first;
  // Growing shared storage has to detach `first`; the memcpy then fills the two added bytes, while
  // `second` keeps its four.
  ASSERT_TRUE(first.Resize(6));
  memcpy(first.GetBasePointer() + 4, "ef", 2);
  EXPECT_EQ("abcdef", Contents(first));
  EXPECT_EQ("abcd", Contents(second));

  bool deleted = false;
  MemoryChunk mapped(new ObservedMMap("mapped", MMap::kReadOnly, &deleted));
  // Shrinking a mapped chunk also moves the kept bytes to the heap, which is why the mapping is
  // gone although 3 is less than 6.
  ASSERT_TRUE(mapped.Resize(3));
  EXPECT_TRUE(deleted);
  EXPECT_EQ("map", Contents(mapped));

  MemoryChunk parent = HeapChunk("0123456789");
  MemoryChunk view = parent.GetSubChunk(4, 3);
  // Growing the view from 3 to 5 bytes does not widen its window onto the parent. It gets storage
  // of its own with "456" and two uninitialised bytes, so only the prefix is checked.
  ASSERT_TRUE(view.Resize(5));
  EXPECT_EQ("456", Contents(view).substr(0, 3));
  EXPECT_EQ("0123456789", Contents(parent));
}

TEST(MemoryChunkTest, SubChunkIntoAnOutChunkHeldAlone) {
  bool deleted = false;
  MemoryChunk out(new ObservedMMap("out", MMap::kReadOnly, &deleted));
  const MemoryChunk source = HeapChunk("0123456789");
  ASSERT_TRUE(source.GetSubChunk(2, 3, &out));
  EXPECT_TRUE(deleted);  // its own storage was released
  EXPECT_EQ("234", Contents(out));
  // Already a view of the source: re-pointed in place.
  ASSERT_TRUE(source.GetSubChunk(7, 3, &out));
  EXPECT_EQ("789", Contents(out));
  EXPECT_EQ(source.GetConstBasePointer() + 7, out.GetConstBasePointer());

  // An out-chunk that shares its storage leaves the other holder intact.
  MemoryChunk shared = HeapChunk("shared");
  MemoryChunk other = shared;
  // `other` still uses the storage that `shared` holds, so re-pointing that storage in place would
  // turn `other` into "01" as well.
  ASSERT_TRUE(source.GetSubChunk(0, 2, &shared));
  EXPECT_EQ("01", Contents(shared));
  EXPECT_EQ("shared", Contents(other));

  // Into itself.
  MemoryChunk self = HeapChunk("abcdef");
  // Source and destination are the same object: its old bytes must stay alive under the new view
  // although the chunk gives up its direct hold on them.
  ASSERT_TRUE(self.GetSubChunk(1, 3, &self));
  EXPECT_EQ("bcd", Contents(self));
}

TEST(MemoryChunkTest, CopiesDroppedOnManyThreads) {
  bool deleted = false;
  MemoryChunk chunk(new ObservedMMap("shared", MMap::kReadOnly, &deleted));
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // The threads capture `chunk` by reference but only copy from it; none changes it. Each copy
    // and view belongs to one thread, so the reference count is the only state they all modify.
    threads.emplace_back([&chunk] {
      for (int i = 0; i < 2000; ++i) {
        MemoryChunk copy = chunk;
        MemoryChunk view = copy.GetSubChunk(1, 2);
        EXPECT_EQ(2u, view.GetSize());
      }
    });
  }
  // After the joins every copy and view has been dropped, leaving `chunk` as the last holder. A
  // lost increment could delete the mapping early; a lost decrement would leave `deleted` false
  // after Free().
  for (std::thread& t : threads) t.join();
  EXPECT_FALSE(deleted);
  chunk.Free();
  EXPECT_TRUE(deleted);
}

// Records every Append; fails the Append numbered `fail_at` (0-based).
class RecordingPersister : public StoragePersisterInterface {
 public:
  // The default of -1 never equals a count of appends, so such a persister accepts everything.
  explicit RecordingPersister(int fail_at = -1) : fail_at_(fail_at) {}
  bool Append(const void* data, unsigned length) override {
    // The number of recorded appends serves as the index of the current call. A refused call is
    // not recorded, so the count stays put and each later Append fails too.
    if (static_cast<int>(appends.size()) == fail_at_) return false;
    // An empty append is recorded without touching `data`, so tests can count a zero-length
    // padding call.
    appends.push_back(length == 0 ? std::string()
                                  : std::string(static_cast<const char*>(data),
                                                length));
    return true;
  }
  bool Flush() override { return true; }
  bool Close() override { return true; }
  std::string All() const {
    std::string all;
    for (const std::string& a : appends) all += a;
    return all;
  }
  std::vector<std::string> appends;

 private:
  const int fail_at_;
};

namespace bu = buffer_utils;

TEST(BufferUtilsTest, ReadFromPtrRanges) {
  GuardedPages pages;
  const char* buf = pages.EndingAtGuard("0123456789");
  // Alignment 0 means no padding. {0, 5, 4} consumes 5 bytes and moves the offset to 8. {8, 2, 8}
  // succeeds and leaves the offset at 16, past the 10-byte buffer: the data has to fit, its
  // padding does not. {UINT32_MAX - 1, 4} would wrap to 2 in 32 bits.
  struct Case {
    uint32_t offset;
    uint32_t length;
    uint32_t alignment;
    bool ok;
    uint32_t next_offset;
  } cases[] = {
      {0, 4, 0, true, 4},      {6, 4, 0, true, 10},
      {7, 4, 0, false, 7},     {10, 0, 0, true, 10},
      {11, 0, 0, false, 11},   {UINT32_MAX - 1, 4, 0, false, UINT32_MAX - 1},
      {0, 3, 4, true, 4},      {0, 5, 4, true, 8},
      {8, 2, 8, true, 16},     {0, 4, 4, true, 4},
      {9, 2, 0, false, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.offset << "," << c.length << ","
                                    << c.alignment);
    char out[16] = "untouched";
    uint32_t offset = c.offset;
    EXPECT_EQ(c.ok, bu::ReadFromPtrAligned(buf, 10, c.length, c.alignment,
                                           &offset, out));
    EXPECT_EQ(c.next_offset, offset);
    if (c.ok) {
      EXPECT_EQ(std::string(buf + c.offset, c.length),
                std::string(out, c.length));
    } else {
      EXPECT_STREQ("untouched", out);
    }
  }
  uint32_t offset = 2;
  char out[4];
  EXPECT_TRUE(bu::ReadFromPtr(buf, 10, 3, &offset, out));
  EXPECT_EQ(5u, offset);
  EXPECT_EQ("234", std::string(out, 3));
}

TEST(BufferUtilsTest, ReadStringWithLengthHeader) {
  GuardedPages pages;
  // Length 3 "abc", then a length word announcing 9 bytes where 2 remain.
  const std::string image = std::string("\x03\0\0\0abc", 7) +
                            std::string("\x09\0\0\0xy", 6);
  const char* buf = pages.EndingAtGuard(image);
  const uint32_t size = static_cast<uint32_t>(image.size());
  std::string out = "old";
  uint32_t offset = 0;
  ASSERT_TRUE(bu::ReadStringFromPtrWithLengthHeader(buf, size, &offset, &out));
  EXPECT_EQ("abc", out);
  EXPECT_EQ(7u, offset);
  // The length word at offset 7 can be read, but its 9 bytes cannot. The offset must go back to 7,
  // not stay at 11 behind the word, and `out` must keep "abc".
  EXPECT_FALSE(bu::ReadStringFromPtrWithLengthHeader(buf, size, &offset, &out));
  EXPECT_EQ(7u, offset);
  EXPECT_EQ("abc", out);
  // A length word that does not fit.
  offset = size - 3;
  // At offset 10 of 13 only three bytes are left, one short of a length word.
  EXPECT_FALSE(bu::ReadStringFromPtrWithLengthHeader(buf, size, &offset, &out));
  EXPECT_EQ(size - 3, offset);
  offset = UINT32_MAX;
  EXPECT_FALSE(bu::ReadStringFromPtrWithLengthHeader(buf, size, &offset, &out));

  offset = 0;
  // The length word counts towards the alignment: 4 + 3 = 7 bytes are rounded up to 8.
  ASSERT_TRUE(bu::ReadStringFromPtrWithLengthHeaderAligned(buf, size, 8,
                                                           &offset, &out));
  EXPECT_EQ("abc", out);
  EXPECT_EQ(8u, offset);

  // A length word near 2^32 cannot wrap the range test.
  const char* huge = pages.EndingAtGuard(std::string("\xfe\xff\xff\xffxy", 6));
  offset = 0;
  // The word reads 0xFFFFFFFE; adding the 4 header bytes in 32 bits gives 2, which would seem to
  // fit in 6.
  EXPECT_FALSE(bu::ReadStringFromPtrWithLengthHeader(huge, 6, &offset, &out));
  EXPECT_EQ(0u, offset);
}

TEST(BufferUtilsTest, WriteToPtr) {
  char buf[8] = {0};
  uint32_t offset = 0;
  EXPECT_TRUE(bu::WriteToPtr("abcde", 5, 8, &offset, buf));
  EXPECT_EQ(5u, offset);
  // 5 + 4 = 9 exceeds the capacity of 8, so nothing is written and the offset stays; the next call
  // fills the buffer exactly with 5 + 3 = 8.
  EXPECT_FALSE(bu::WriteToPtr("xyzw", 4, 8, &offset, buf));
  EXPECT_EQ(5u, offset);
  EXPECT_TRUE(bu::WriteToPtr("xyz", 3, 8, &offset, buf));
  EXPECT_EQ("abcdexyz", std::string(buf, 8));
  offset = UINT32_MAX;
  EXPECT_FALSE(bu::WriteToPtr("x", 1, 8, &offset, buf));
}

TEST(BufferUtilsTest, PersistAlignedPadsWithOneAppend) {
  RecordingPersister five;
  ASSERT_TRUE(bu::PersistAligned("abcde", 5, 8, &five));
  ASSERT_EQ(2u, five.appends.size());
  EXPECT_EQ("abcde", five.appends[0]);
  EXPECT_EQ(std::string(3, '\0'), five.appends[1]);

  RecordingPersister eight;
  // Data that is already aligned still gets a second, empty Append, so the number of calls does
  // not depend on the length.
  ASSERT_TRUE(bu::PersistAligned("abcdefgh", 8, 8, &eight));
  ASSERT_EQ(2u, eight.appends.size());
  EXPECT_EQ("", eight.appends[1]);

  RecordingPersister wide;
  ASSERT_TRUE(bu::PersistAligned("a", 1, 1000, &wide));
  EXPECT_EQ(std::string(999, '\0'), wide.appends[1]);

  RecordingPersister string;
  ASSERT_TRUE(bu::PersistStringAligned("abc", 8, &string));
  EXPECT_EQ(std::string("\x03\0\0\0abc\0", 8), string.All());

  // The string goes out in three appends: length word, text and padding. Each is refused in turn,
  // and every refusal must reach the caller.
  for (int fail_at = 0; fail_at < 3; ++fail_at) {
    RecordingPersister failing(fail_at);
    EXPECT_FALSE(bu::PersistStringAligned("abc", 8, &failing));
  }
  EXPECT_FALSE(bu::PersistAligned("a", 1, 4, nullptr));
}

TEST(BufferUtilsTest, LengthHeadedBlocksRoundTrip) {
  const std::vector<std::string> blocks = {"abc", "", "0123456789ABCDEF", "x"};
  RecordingPersister persister;
  for (const std::string& b : blocks) {
    ASSERT_TRUE(bu::PersistMemoryChunkWith8BytesLengthHeaderAligned(
        HeapChunk(b), 8, &persister));
  }
  // The blocks take 16, 8, 24 and 16 bytes, 64 in all; the empty one consists of its length alone.
  const std::string image = persister.All();
  // 8-byte length + bytes padded to 8 each.
  EXPECT_EQ(16u + 8u + 24u + 16u, image.size());
  const MemoryChunk chunk(new GuardedMMap(image));
  uint32_t offset = 0;
  for (const std::string& b : blocks) {
    // Made anew with "old" for each block, so reading the empty block must really replace the
    // contents with nothing.
    MemoryChunk out = HeapChunk("old");
    ASSERT_TRUE(bu::GetSubMemoryChunkWithLengthHeaderAligned(chunk, 8, &offset,
                                                             &out));
    EXPECT_EQ(b, Contents(out));
    EXPECT_EQ(0u, offset % 8);
  }
  EXPECT_EQ(image.size(), offset);
  // The offset now equals the image size, so there is no room for another length and the read must
  // fail.
  MemoryChunk out;
  EXPECT_FALSE(
      bu::GetSubMemoryChunkWithLengthHeaderAligned(chunk, 8, &offset, &out));

  // A length beyond the bytes, and one with its high word set, fail and
  // leave the offset where it was.
  std::string bad = image;
  bad[2] = 1;  // the "abc" block claims 65,539 bytes
  const MemoryChunk long_block(new GuardedMMap(bad));
  offset = 0;
  EXPECT_FALSE(bu::GetSubMemoryChunkWithLengthHeaderAligned(long_block, 8,
                                                            &offset, &out));
  EXPECT_EQ(0u, offset);
  bad = image;
  // Byte 4 is the lowest byte of the upper half of the little-endian length. A reader that kept
  // only the low 32 bits would see 3 and accept the block. The offset is still 0 from the failed
  // call above.
  bad[4] = 1;  // 2^32 + 3
  const MemoryChunk high_word(new GuardedMMap(bad));
  EXPECT_FALSE(bu::GetSubMemoryChunkWithLengthHeaderAligned(high_word, 8,
                                                            &offset, &out));
  EXPECT_EQ(0u, offset);
}

TEST(BufferUtilsTest, GetSubMemoryChunk) {
  const MemoryChunk chunk = HeapChunk("0123456789");
  MemoryChunk out;
  uint32_t offset = 1;
  // Padding is worked out from the length, not from the absolute position: 3 is rounded up to 4
  // and 1 + 4 = 5. Rounding the end position, 1 + 3 = 4, would have left the offset at 4.
  ASSERT_TRUE(bu::GetSubMemoryChunkAligned(chunk, 3, 4, &offset, &out));
  EXPECT_EQ("123", Contents(out));
  EXPECT_EQ(5u, offset);
  ASSERT_TRUE(bu::GetSubMemoryChunk(chunk, 5, &offset, &out));
  EXPECT_EQ("56789", Contents(out));
  EXPECT_EQ(10u, offset);
  EXPECT_FALSE(bu::GetSubMemoryChunk(chunk, 1, &offset, &out));
  EXPECT_EQ(10u, offset);
  EXPECT_EQ("56789", Contents(out));
  // A zero length at the very end succeeds here and empties `out`, whereas
  // MemoryChunk::GetSubChunk() returns false for length 0 and leaves `out` alone.
  ASSERT_TRUE(bu::GetSubMemoryChunk(chunk, 0, &offset, &out));
  EXPECT_EQ(0u, out.GetSize());
  offset = UINT32_MAX;
  EXPECT_FALSE(bu::GetSubMemoryChunk(chunk, 1, &offset, &out));

  RecordingPersister persister;
  // Five bytes at alignment 4 are padded to 8. The temporary chunk is gone after this statement,
  // but the persister has copied the bytes into its own strings.
  ASSERT_TRUE(bu::PersistMemoryChunkAligned(HeapChunk("abcde"), 4, &persister));
  EXPECT_EQ(std::string("abcde\0\0\0", 8), persister.All());
}

}  // namespace
}  // namespace engine
}  // namespace i18n_input
