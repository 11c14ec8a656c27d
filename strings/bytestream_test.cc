// Tests of the byte sinks and sources.

#include "strings/bytestream.h"

#include <string.h>

#include <memory>
#include <string>

#include "gtest/gtest.h"
#include "strings/memblock.h"
#include "testing/log_capture.h"

namespace strings {
namespace {

// A block that records its destruction.
class TrackedMemBlock : public MallocedMemBlock {
 public:
  TrackedMemBlock(const std::string& bytes, bool* deleted)
      : MallocedMemBlock(bytes.size()), deleted_(deleted) {
    memcpy(data(), bytes.data(), bytes.size());
  }
  // The flag is written through the caller's pointer, so it has to outlive the block. A block that
  // is never deleted leaves the flag false.
  ~TrackedMemBlock() override { *deleted_ = true; }

 private:
  // Not owned; points at a local of the test that created the block.
  bool* deleted_;
};

// A source that yields its text in fragments of at most `step` bytes.
class FragmentSource : public ByteSource {
 public:
  FragmentSource(const std::string& text, size_t step)
      : text_(text), step_(step) {}
  // Cannot wrap below zero, because Skip keeps pos_ at or below text_.size().
  size_t Available() const override { return text_.size() - pos_; }
  StringPiece Peek() override {
    // Ten bytes with a step of 3 come out as 3, 3, 3 and 1. At the end n is 0, which gives the
    // empty piece that marks the end of a source.
    const size_t n = std::min(step_, text_.size() - pos_);
    return StringPiece(text_.data() + pos_, static_cast<int32_t>(n));
  }
  void Skip(size_t n) override { pos_ += std::min(n, Available()); }

 private:
  std::string text_;
  size_t step_;
  size_t pos_ = 0;
};

TEST(ByteSinkTest, CheckedArraySinkKeepsWhatFits) {
  char buf[4];
  CheckedArrayByteSink sink(buf, sizeof(buf));
  EXPECT_FALSE(sink.Overflowed());
  // An Append that is too long is cut rather than refused: four of the six bytes are stored and
  // the other two only set the overflow flag.
  sink.Append("abcdef", 6);
  EXPECT_TRUE(sink.Overflowed());
  EXPECT_EQ(4u, sink.NumberOfBytesWritten());
  EXPECT_EQ("abcd", std::string(buf, 4));
  sink.Append("x", 1);  // no room at all
  EXPECT_EQ(4u, sink.NumberOfBytesWritten());
  EXPECT_EQ("abcd", std::string(buf, 4));
}

TEST(ByteSinkTest, CheckedArraySinkAppendBuffer) {
  char buf[10];
  char scratch[8];
  size_t room = 0;
  CheckedArrayByteSink sink(buf, sizeof(buf));
  sink.Append("abc", 3);
  char* p = sink.GetAppendBuffer(5, 100, scratch, sizeof(scratch), &room);
  EXPECT_EQ(buf + 3, p);
  // 10 - 3 = 7 bytes are free, which covers the minimum of 5. The hint of 100 does not raise the
  // reported room above what is really left.
  EXPECT_EQ(7u, room);
  memcpy(p, "defg", 4);
  // Handing back the same pointer tells the sink that the bytes are already in buf, so only the
  // count moves, from 3 to 7.
  sink.Append(p, 4);  // in place
  EXPECT_EQ("abcdefg", std::string(buf, sink.NumberOfBytesWritten()));
  // Less room than asked for: scratch.
  p = sink.GetAppendBuffer(4, 4, scratch, sizeof(scratch), &room);
  // Seven bytes are used and three are free, fewer than the four required.
  EXPECT_EQ(scratch, p);
  EXPECT_EQ(sizeof(scratch), room);
  memcpy(p, "hijk", 4);
  // These bytes lie outside buf and must be copied: "hij" fills the last three places and "k" is
  // dropped.
  sink.Append(p, 4);
  EXPECT_TRUE(sink.Overflowed());
  EXPECT_EQ("abcdefghij", std::string(buf, 10));
}

TEST(ByteSinkTest, UncheckedArraySink) {
  char buf[16];
  char scratch[4];
  UncheckedArrayByteSink sink(buf);
  sink.Append("hello", 5);
  EXPECT_EQ(buf + 5, sink.CurrentDestination());
  size_t room = 0;
  char* p = sink.GetAppendBuffer(2, 6, scratch, sizeof(scratch), &room);
  EXPECT_EQ(buf + 5, p);
  // The reported room is the larger of minimum and hint, here max(2, 6), and below max(3, 1) = 3.
  // The sink does not know the array's size.
  EXPECT_EQ(6u, room);
  p = sink.GetAppendBuffer(3, 1, scratch, sizeof(scratch), &room);
  EXPECT_EQ(3u, room);
  memcpy(p, " you", 4);
  sink.Append(p, 4);
  // Two char pointers select the iterator-range constructor, so the text ends at the write
  // position and needs no NUL.
  EXPECT_EQ("hello you", std::string(buf, sink.CurrentDestination()));
}

TEST(ByteSinkTest, GrowingArraySinkGrowth) {
  // From a full array of 10 the new capacity is the larger of 15, half as much again, and the
  // exact need. Extras of 1 and 5 stay at 15, 6 needs 16 and 20 needs 30.
  struct Case {
    size_t extra;
    size_t expected_capacity;
  } cases[] = {{1, 15}, {5, 15}, {6, 16}, {20, 30}};
  for (const Case& c : cases) {
    GrowingArrayByteSink sink(10);
    sink.Append("0123456789", 10);
    // Filling the array to its last byte does not grow it; only the next byte does.
    EXPECT_EQ(10u, sink.CapacityForTesting());
    const std::string more(c.extra, 'x');
    sink.Append(more.data(), more.size());
    EXPECT_EQ(c.expected_capacity, sink.CapacityForTesting()) << c.extra;
    size_t n = 0;
    // GetBuffer gives up an array that must be freed with delete[], hence the char[] form of
    // unique_ptr.
    std::unique_ptr<char[]> out(sink.GetBuffer(&n));
    EXPECT_EQ("0123456789" + more, std::string(out.get(), n));
    EXPECT_EQ(0u, sink.CapacityForTesting());
  }
}

TEST(ByteSinkTest, GrowingArraySinkAppendBufferGrows) {
  GrowingArrayByteSink sink(4);
  sink.Append("ab", 2);
  char scratch[1];
  size_t room = 0;
  char* p = sink.GetAppendBuffer(1, 100, scratch, 1, &room);
  EXPECT_EQ(2u, room);  // enough room: no growth
  // Too little room: grows by max(min, hint) - room.
  p = sink.GetAppendBuffer(3, 10, scratch, 3, &room);
  // The room was 2, so the array grows by 10 - 2 = 8 to 12 bytes; with 2 in use, 10 are free.
  EXPECT_EQ(10u, room);
  memcpy(p, "cdefghijkl", 10);
  sink.Append(p, 10);
  size_t n = 0;
  std::unique_ptr<char[]> out(sink.GetBuffer(&n));
  EXPECT_EQ("abcdefghijkl", std::string(out.get(), n));
}

TEST(ByteSinkTest, GrowingArraySinkGetBufferShrinksOnlyLargeSparseArrays) {
  char scratch[1];
  size_t room = 0;
  {
    GrowingArrayByteSink sink(1000);
    // Nothing has been appended yet, so the free end is the start of the array. This call is used
    // only to learn that address, to compare it with the one GetBuffer returns.
    const char* array = sink.GetAppendBuffer(1, 1, scratch, 1, &room);
    sink.Append(std::string(100, 'a').data(), 100);
    size_t n = 0;
    std::unique_ptr<char[]> out(sink.GetBuffer(&n));
    EXPECT_EQ(100u, n);
    EXPECT_NE(array, out.get());  // moved to an array of exactly 100 bytes
    EXPECT_EQ(std::string(100, 'a'), std::string(out.get(), n));
    // The sink is empty and can be used again.
    sink.Append("z", 1);
    // GetBuffer left the sink without an array, so the Append above had to obtain a new one. Both
    // results are owned separately.
    std::unique_ptr<char[]> again(sink.GetBuffer(&n));
    EXPECT_EQ("z", std::string(again.get(), n));
  }
  // None of these arrays is moved: 200 is half unused but small, 1000 is three quarters full, and
  // 256 is small enough to stay even with nothing in it. Compare 100 bytes in 1000 above, which is
  // moved.
  struct Case {
    size_t capacity;
    size_t size;
  } kept[] = {{200, 100}, {1000, 750}, {256, 0}};
  for (const Case& c : kept) {
    GrowingArrayByteSink sink(c.capacity);
    const char* array = sink.GetAppendBuffer(1, 1, scratch, 1, &room);
    const std::string bytes(c.size, 'b');
    sink.Append(bytes.data(), bytes.size());
    size_t n = 0;
    std::unique_ptr<char[]> out(sink.GetBuffer(&n));
    // EXPECT_EQ on char pointers compares addresses, not text, so this shows that the very same
    // array came back.
    EXPECT_EQ(array, out.get()) << c.capacity << "/" << c.size;
    EXPECT_EQ(c.size, n);
  }
}

TEST(ByteSinkTest, StringSinkAndDefaults) {
  std::string out = "x";
  StringByteSink sink(&out);
  sink.Append("yz", 2);
  EXPECT_EQ("xyz", out);
  char scratch[5];
  size_t room = 0;
  // The hint of 50 has no effect; the room is just the size of scratch.
  EXPECT_EQ(scratch, sink.GetAppendBuffer(2, 50, scratch, 5, &room));
  EXPECT_EQ(5u, room);
  EXPECT_EQ(512u, sink.MinAppendMemBlockLength());
  sink.Flush();
  EXPECT_EQ("xyz", out);
}

TEST(ByteSinkTest, AppendMemBlockCopiesAndDeletes) {
  char buf[16];
  std::string s;
  StringByteSink string_sink(&s);
  CheckedArrayByteSink checked(buf, sizeof(buf));
  // Starting with one byte makes the seven-byte payload force a growth.
  GrowingArrayByteSink growing(1);
  char unchecked_buf[16];
  UncheckedArrayByteSink unchecked(unchecked_buf);
  // None of these classes overrides AppendMemBlock, so the ByteSink version runs for all four.
  ByteSink* sinks[] = {&string_sink, &checked, &growing, &unchecked};
  for (ByteSink* sink : sinks) {
    bool deleted = false;
    // No delete here: the sink takes the block over, and block must not be used after
    // AppendMemBlock.
    TrackedMemBlock* block = new TrackedMemBlock("--payload--", &deleted);
    // Narrows the window from 11 bytes to the 7 of "payload"; a sink that copied the whole block
    // would show the dashes.
    block->DiscardPrefix(2);
    block->DiscardSuffix(2);
    sink->AppendMemBlock(block);
    EXPECT_TRUE(deleted);
  }
  EXPECT_EQ("payload", s);
  EXPECT_EQ("payload", std::string(buf, checked.NumberOfBytesWritten()));
  size_t n = 0;
  std::unique_ptr<char[]> out(growing.GetBuffer(&n));
  EXPECT_EQ("payload", std::string(out.get(), n));
  EXPECT_EQ("payload", std::string(unchecked_buf, unchecked.CurrentDestination()));
}

TEST(ByteSinkTest, AppendBufferPreconditionsAreChecked) {
  char buf[8];
  char scratch[2];
  size_t room = 0;
  struct Case {
    ByteSink* sink;
    // The log text carries the line number of the check in bytestream.cc, and each implementation
    // has its own pair of checks. Moving those lines means updating the numbers in the table.
    const char* line1;
    const char* line2;
  };
  CheckedArrayByteSink checked(buf, sizeof(buf));
  UncheckedArrayByteSink unchecked(buf);
  GrowingArrayByteSink growing(8);
  std::string s;
  StringByteSink string_sink(&s);
  // Append is the only pure virtual method, so overriding it alone leaves the default
  // GetAppendBuffer in place to be tested.
  class PlainSink : public ByteSink {
   public:
    void Append(const char*, size_t) override {}
  } plain;
  Case cases[] = {{&plain, "(46)]", "(47)]"},
                  {&unchecked, "(69)]", "(70)]"},
                  {&checked, "(99)]", "(100)]"},
                  {&growing, "(143)]", "(144)]"}};
  for (const Case& c : cases) {
    testing_support::LogCapture log;
    // Only the first check can fail here, since a scratch of 2 covers a minimum of 0. A failed
    // check logs and execution goes on.
    c.sink->GetAppendBuffer(0, 0, scratch, sizeof(scratch), &room);
    EXPECT_TRUE(log.Contains(std::string("./strings/bytestream.cc") + c.line1 +
                             " Check failed: min_capacity >= 1 (0 vs. 1)"))
        << log.AllText();
    // Without this the entry from the first call would still be counted in the size check below.
    log.Clear();
    c.sink->GetAppendBuffer(3, 3, scratch, sizeof(scratch), &room);
    EXPECT_TRUE(log.Contains(std::string("./strings/bytestream.cc") + c.line2 +
                             " Check failed: scratch_capacity >= min_capacity (2 vs. 3)"))
        << log.AllText();
    EXPECT_EQ(1u, log.entries().size());
  }
  testing_support::LogCapture log;
  string_sink.GetAppendBuffer(0, 0, scratch, sizeof(scratch), &room);
  // StringByteSink has its own GetAppendBuffer, which accepts a minimum of 0 without logging.
  EXPECT_TRUE(log.entries().empty());
}

TEST(ByteSourceTest, ArraySource) {
  ArrayByteSource src(StringPiece("hello world"));
  EXPECT_EQ(11u, src.Available());
  EXPECT_EQ("hello world", src.Peek().as_string());
  src.Skip(6);
  EXPECT_EQ("world", src.Peek().as_string());
  std::string out;
  StringByteSink sink(&out);
  src.CopyTo(&sink, 3);
  EXPECT_EQ("wor", out);
  // CopyTo consumes what it passes on: 11 - 6 - 3 leaves 2.
  EXPECT_EQ(2u, src.Available());
  src.Skip(100);  // cut to what is left
  EXPECT_EQ(0u, src.Available());
  EXPECT_TRUE(src.Peek().empty());
}

TEST(ByteSourceTest, CopyToWalksFragmentsAndReportsOverrun) {
  FragmentSource src("abcdefghij", 3);
  std::string out;
  StringByteSink sink(&out);
  // Takes "abc" and "def" whole and one byte of the next fragment, so the copy must also be able
  // to stop inside a fragment.
  src.CopyTo(&sink, 7);
  EXPECT_EQ("abcdefg", out);
  testing_support::LogCapture log;
  // Only "hij" is left. Those three bytes are still delivered before the shortage is logged.
  src.CopyTo(&sink, 5);
  EXPECT_EQ("abcdefghij", out);
  EXPECT_TRUE(log.Contains("ERROR:./strings/bytestream.cc(19)] "
                           "ByteSource::CopyTo() overran input."))
      << log.AllText();
}

TEST(ByteSourceTest, LimitSource) {
  ArrayByteSource inner(StringPiece("0123456789"));
  LimitByteSource src(&inner, 4);
  EXPECT_EQ(4u, src.Available());
  EXPECT_EQ("0123", src.Peek().as_string());
  src.Skip(1);
  EXPECT_EQ(3u, src.Available());
  EXPECT_EQ("123", src.Peek().as_string());
  std::string out;
  StringByteSink sink(&out);
  src.CopyTo(&sink, 2);
  EXPECT_EQ("12", out);
  EXPECT_EQ(1u, src.Available());
  // The limit source reads through inner and moves it along: one byte skipped and two copied leave
  // 7 of 10.
  EXPECT_EQ(7u, inner.Available());

  // The underlying source is shorter than the limit.
  ArrayByteSource short_inner(StringPiece("ab"));
  LimitByteSource loose(&short_inner, 100);
  // Available is the smaller of the limit and what the inner source holds.
  EXPECT_EQ(2u, loose.Available());
  EXPECT_EQ("ab", loose.Peek().as_string());
}

TEST(ByteSourceTest, LimitSourceNeverPassesItsLimit) {
  ArrayByteSource inner(StringPiece("0123456789"));
  LimitByteSource src(&inner, 4);
  std::string out;
  StringByteSink sink(&out);
  testing_support::LogCapture log;
  src.CopyTo(&sink, 6);
  EXPECT_EQ("0123", out);
  EXPECT_EQ(0u, src.Available());
  // The two bytes asked for beyond the limit stay unread in inner, where a later reader can still
  // get them.
  EXPECT_EQ(6u, inner.Available());
  EXPECT_TRUE(log.Contains("ByteSource::CopyTo() overran input."));

  ArrayByteSource inner2(StringPiece("0123456789"));
  LimitByteSource src2(&inner2, 4);
  src2.Skip(9);
  EXPECT_EQ(0u, src2.Available());
  EXPECT_EQ(6u, inner2.Available());
  // Empty because the limit is used up, although inner still has six bytes to show.
  EXPECT_TRUE(src2.Peek().empty());
}

}  // namespace
}  // namespace strings
