// Tests of Cord building, cutting and rebalancing, and of reading,
// comparing and hashing cords.

#include "strings/cord.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "strings/memblock.h"
#include "testing/log_capture.h"
#include "util/hash/jenkins_hasher.h"
#include "util/hash/murmur.h"
#include "util/hash/string_hash.h"

namespace {

// Checks cords against plain strings: a typical test builds a cord, cuts, joins or reads it, and
// compares it with the same bytes held in a std::string. Test bytes come largely from Pattern, and
// ExpectContent compares size, conversion, reader and single-byte access in one call. Tree shape
// is observed from outside, through DumpText, RootDepth and MemoryUsage, so many expectations
// depend on exact node sizes. Ownership is observed through reference counts and through counters
// that releasers and blocks raise. Log captures must exist before the call whose failed check they
// are to see.
std::string Pattern(size_t n, uint32_t seed = 1) {
  std::string s(n, '\0');
  uint32_t x = seed;
  for (size_t i = 0; i < n; ++i) {
    // The sequence depends on the seed alone, so a shorter pattern is a prefix of a longer one
    // with the same seed. ComparePrefix relies on this when it joins Pattern(3000) to the tail of
    // Pattern(9000).
    x = x * 1103515245u + 12345u;
    s[i] = static_cast<char>(x >> 16);
  }
  return s;
}

// The tree as Dump prints it (standard output only).
std::string DumpText(const Cord& c) {
  // Dump writes to both streams. Capturing standard error as well, and dropping it below, keeps
  // the label out of the test's own output.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  c.Dump("label");
  testing::internal::GetCapturedStderr();
  return testing::internal::GetCapturedStdout();
}

// The depth of the root CONCAT from the dump's first line; 0 for a leaf.
int RootDepth(const Cord& c) {
  const std::string text = DumpText(c);
  // The search is limited to the first line because that is the root; a CONCAT further down would
  // report the depth of a subtree.
  const std::string line = text.substr(0, text.find('\n'));
  const size_t at = line.find("CONCAT depth=");
  if (at == std::string::npos) return 0;
  return atoi(line.c_str() + at + strlen("CONCAT depth="));
}

// Counts releases of external memory.
struct Releases {
  int count = 0;
  std::string last;
};
void CountRelease(StringPiece data, void* arg) {
  Releases* r = static_cast<Releases*>(arg);
  ++r->count;
  // The bytes are copied because the external memory may go away after its release, while the test
  // still compares them.
  r->last = data.as_string();
}

// A block that reports its deletion.
class CountingBlock : public NoCleanupMemBlock {
 public:
  // The base class gets a buffer that the tests own, here the inside of a std::string. The count
  // lives outside the block, so it can be read after the block is gone.
  CountingBlock(char* p, size_t n, int* deleted)
      : NoCleanupMemBlock(p, n), deleted_(deleted) {}
  ~CountingBlock() override { ++*deleted_; }

 private:
  int* deleted_;
};

// Reads the whole cord through the reader, fragment by fragment.
std::string ReadAll(const Cord& c) {
  // The reader must not hand out an empty fragment before the end, and nothing may be left once
  // ReadFragment returns false. Both are checked here for the many callers that come through
  // ExpectContent.
  CordReader reader(c);
  std::string out;
  StringPiece fragment;
  while (reader.ReadFragment(&fragment)) {
    EXPECT_FALSE(fragment.empty());
    out.append(fragment.data(), fragment.size());
  }
  EXPECT_EQ(0u, reader.Available());
  return out;
}

// Checks every way of reading c against want.
void ExpectContent(const Cord& c, const std::string& want) {
  // Stops this helper, not the calling test, when the sizes differ; otherwise the loop could ask
  // Get for a position outside the cord.
  ASSERT_EQ(want.size(), c.size());
  EXPECT_EQ(want, c.ToString());
  EXPECT_EQ(want, ReadAll(c));
  // The step is larger than size/37, so at most 37 positions are probed whatever the length. For
  // 10000 bytes the step is 271 and the last probe is 9756.
  for (size_t i = 0; i < want.size(); i += 1 + want.size() / 37) {
    ASSERT_EQ(want[i], c.Get(i)) << i;
  }
  // The stride can step over the last byte, so it is probed on its own. An empty string has no
  // last byte.
  if (!want.empty()) {
    EXPECT_EQ(want.back(), c.Get(want.size() - 1));
  }
}

// Follows one cord from inline storage to a tree. The sizes rest on a 13-byte flat header and a
// 24-byte CONCAT: a FLAT in the 32 class holds 19 bytes and one in the 128 class holds 115.
TEST(CordTest, InlineThenFlats) {
  Cord c;
  EXPECT_EQ(0u, c.size());
  EXPECT_EQ(16u, c.MemoryUsage());
  c.Append(StringPiece("abcde"));
  EXPECT_EQ(16u, c.MemoryUsage());  // inline 5
  c.Append(StringPiece("fghijklmno"));
  EXPECT_EQ(16u, c.MemoryUsage());  // inline 15
  EXPECT_EQ("inline [abcdefghijklmno]\n", DumpText(c));
  // The sixteenth byte no longer fits inline. 16 bytes and the 13-byte header make 29, hence the
  // 32 class, on top of the 16-byte object.
  c.Append(StringPiece("p"));
  EXPECT_EQ(16u + 32u, c.MemoryUsage());  // one FLAT of 16 in the 32 class
  ExpectContent(c, "abcdefghijklmnop");
  const std::string more = Pattern(100);
  c.Append(more);
  // The flat fills to 19; 97 bytes go to a FLAT of the 128 class.
  EXPECT_EQ(16u + 24u + 32u + 128u, c.MemoryUsage());
  ExpectContent(c, "abcdefghijklmnop" + more);
  const std::string dump = DumpText(c);
  EXPECT_NE(std::string::npos, dump.find("CONCAT depth=1\n")) << dump;
  EXPECT_NE(std::string::npos, dump.find("cap: 19 [")) << dump;
  EXPECT_NE(std::string::npos, dump.find("cap: 115 [")) << dump;
}

TEST(CordTest, LargeStringBuildsBalancedFlats) {
  // A full flat holds 4096 - 13 = 4083 bytes, so 10000 splits into 4083, 4083 and 1834. The last
  // part needs 1847 with its header and lands in the 2048 class, whose capacity is 2035.
  const std::string s = Pattern(10000);
  Cord c(s);
  ExpectContent(c, s);
  // CONCAT(4083, CONCAT(4083, 1834 in the 2048 class)).
  EXPECT_EQ(16u + 24u + 4096u + 24u + 4096u + 2048u, c.MemoryUsage());
  const std::string dump = DumpText(c);
  // A line of the dump starts with the reference count and the length. Finding this text at
  // position 0 shows that the root is unshared and spans the whole content.
  EXPECT_EQ(0u, dump.find("  1 10000 ")) << dump;
  EXPECT_EQ(2, RootDepth(c));
  EXPECT_NE(std::string::npos, dump.find("1834 ")) << dump;
  EXPECT_NE(std::string::npos, dump.find("cap: 2035 [")) << dump;
  // Exactly 15 bytes stay inline, 16 do not.
  EXPECT_EQ(16u, Cord(StringPiece(s.data(), 15)).MemoryUsage());
  EXPECT_EQ(48u, Cord(StringPiece(s.data(), 16)).MemoryUsage());
}

// Copies share a tree, so an edit on one must not show in another. The closing count of 1 on a
// shows that b and c gave back their references when their scope ended.
TEST(CordTest, CopiesShareAndSurviveChanges) {
  const std::string s = Pattern(9000);
  Cord a(s);
  EXPECT_EQ(1, a.Internal_GetReferenceCount());
  {
    Cord b(a);
    EXPECT_EQ(2, a.Internal_GetReferenceCount());
    b.Append(StringPiece("tail"));
    b.RemovePrefix(10);
    b.RemoveSuffix(2);
    // The prefix cut drops 10 bytes of s, and the suffix cut drops "il" from the appended "tail",
    // which leaves "ta".
    ExpectContent(b, s.substr(10) + "ta");
    Cord c;
    c = a;
    const Cord& same = c;
    c = same;  // self-assignment keeps the content
    ExpectContent(c, s);
    c.CopyFrom(c);
    ExpectContent(c, s);
  }
  EXPECT_EQ(1, a.Internal_GetReferenceCount());
  ExpectContent(a, s);
  Cord small("hi");
  Cord d(small);
  // An inline cord has no node to share, so its copy holds its own bytes and the count is reported
  // as 1.
  EXPECT_EQ(1, d.Internal_GetReferenceCount());
  // The two cords are in different modes here, d inline and a a tree, so the swap has to exchange
  // the mode along with the content.
  d.Swap(&a);
  ExpectContent(a, "hi");
  ExpectContent(d, s);
  d.Clear();
  EXPECT_EQ(16u, d.MemoryUsage());
  ExpectContent(d, "");
}

TEST(CordTest, RemoveWholeSizeLeavesEmptyInline) {
  // The sizes cover an empty cord, two inline lengths, the smallest single flat and a tree of two
  // flats. Removing exactly size() bytes is valid and must return to 16 bytes of memory, with no
  // node left behind.
  for (size_t n : {0u, 7u, 15u, 16u, 5000u}) {
    SCOPED_TRACE(n);
    const std::string s = Pattern(n);
    Cord a(s);
    a.RemovePrefix(n);
    ExpectContent(a, "");
    EXPECT_EQ(16u, a.MemoryUsage());
    Cord b(s);
    b.RemoveSuffix(n);
    ExpectContent(b, "");
    EXPECT_EQ(16u, b.MemoryUsage());
  }
}

TEST(CordTest, RemoveSuffixInPlaceAndByNewNodes) {
  const std::string s = Pattern(10000);
  {
    // Unshared CONCATs down to a FLAT: shortened in place, no new node.
    Cord c(s);
    const size_t before = c.MemoryUsage();
    // The last flat shrinks from 1834 to 1734 bytes. MemoryUsage counts a flat by its capacity, so
    // the figure stays the same when no node is added.
    c.RemoveSuffix(100);
    ExpectContent(c, s.substr(0, 9900));
    EXPECT_EQ(before, c.MemoryUsage());
  }
  {
    // The whole right leaf goes: a SUBSTRING over the old second flat.
    Cord c(s);
    // 2000 bytes take the whole last flat of 1834 and 166 more from the second one. That leaves
    // 3917 bytes starting at offset 0 of the second flat.
    c.RemoveSuffix(2000);
    ExpectContent(c, s.substr(0, 8000));
    EXPECT_NE(std::string::npos, DumpText(c).find("SUBSTRING @ 0\n"));
  }
  {
    // A cut on a copy builds new nodes and leaves the original intact.
    Cord a(s);
    Cord b(a);
    b.RemoveSuffix(100);
    ExpectContent(b, s.substr(0, 9900));
    ExpectContent(a, s);
    // The first flat of 4083 bytes goes entirely, and the cut ends 5000 - 4083 = 917 bytes into
    // the second. That is the offset expected in the dump.
    b.RemovePrefix(5000);
    ExpectContent(b, s.substr(5000, 4900));
    ExpectContent(a, s);
    EXPECT_NE(std::string::npos, DumpText(b).find("SUBSTRING @ 917\n"));
  }
  {
    // Substrings of substrings stay over the leaf.
    Cord c(s);
    // This second reference keeps the nodes shared, so the cuts below may not change them in place
    // and have to build nodes of their own.
    Cord keep(c);
    c.RemovePrefix(10);
    c.RemovePrefix(10);
    c.RemoveSuffix(3000);
    c.RemoveSuffix(1);
    ExpectContent(c, s.substr(20, 10000 - 20 - 3001));
    ExpectContent(keep, s);
  }
}

TEST(CordTest, RemoveMoreThanSizeIsCheckedAndEmpties) {
  // The failed check is logged and execution goes on, so both the message and the emptied cord can
  // be tested. The expected text contains the check's position in cord.cc; code moved in that file
  // changes it.
  testing_support::LogCapture capture;
  Cord a("abc");
  a.RemovePrefix(5);
  ExpectContent(a, "");
  EXPECT_TRUE(capture.Contains("./strings/cord.cc(945)] Check failed: size() >= n (3 vs. 5)"))
      << capture.AllText();
  Cord b(Pattern(100));
  b.RemoveSuffix(101);
  ExpectContent(b, "");
  EXPECT_TRUE(capture.Contains("./strings/cord.cc(957)] Check failed: size() >= n (100 vs. 101)"))
      << capture.AllText();
}

TEST(CordTest, AppendCordCopiesBelow512AndSharesFrom512) {
  // The two lengths sit on either side of the sharing bound. At 511 the bytes are copied and the
  // source keeps a count of 1; at 512 the tree gains a second owner.
  for (size_t n : {511u, 512u}) {
    SCOPED_TRACE(n);
    // A CONCAT source, so copying goes through the reader.
    Cord src(Pattern(n - 100));
    src.Append(Cord(Pattern(100, 7)));
    const std::string want = Pattern(n - 100) + Pattern(100, 7);
    ASSERT_EQ(n, src.size());
    EXPECT_EQ(1, src.Internal_GetReferenceCount());
    Cord dst("head");
    dst.Append(src);
    EXPECT_EQ(n == 512 ? 2 : 1, src.Internal_GetReferenceCount());
    ExpectContent(dst, "head" + want);
    ExpectContent(src, want);
  }
  // A flat source below the bound is copied in one piece.
  Cord flat(Pattern(300));
  Cord dst;
  dst.Append(flat);
  EXPECT_EQ(1, flat.Internal_GetReferenceCount());
  ExpectContent(dst, Pattern(300));
}

TEST(CordTest, AppendAndPrependItself) {
  // The lengths, plus the added "x", cover inline content (4 bytes), a small tree that Append
  // copies (16 and 201) and larger trees that it shares. Source and destination are the same
  // object, so an append must not read bytes it has already changed.
  for (size_t n : {3u, 15u, 200u, 600u, 5000u}) {
    SCOPED_TRACE(n);
    const std::string s = Pattern(n);
    Cord c(s);
    c.Append(StringPiece("x"));  // gives the tree spare room at its end
    const std::string t = s + "x";
    c.Append(c);
    ExpectContent(c, t + t);
    c.Prepend(c);
    ExpectContent(c, t + t + t + t);
  }
  // A StringPiece into the cord's own bytes, inline and in a flat.
  Cord inl("0123456789");
  // The temporary reader is gone after this statement, but the piece points into the cord's own
  // storage and stays valid until the cord changes.
  StringPiece own = CordReader(inl).Peek();
  // 20 bytes do not fit inline, so the object's 16 bytes switch to holding a tree while the source
  // still points into them. The source bytes have to be read before they are overwritten.
  inl.Append(own);
  ExpectContent(inl, "01234567890123456789");
  const std::string s = Pattern(100);
  Cord flat(s);
  own = CordReader(flat).Peek();
  flat.Append(own);
  ExpectContent(flat, s + s);
}

TEST(CordTest, Prepend) {
  Cord c("world");
  c.Prepend(StringPiece("hello "));
  ExpectContent(c, "hello world");
  c.Prepend(Cord("<"));
  ExpectContent(c, "<hello world");
  const std::string big = Pattern(7000);
  c.Prepend(big);
  ExpectContent(c, big + "<hello world");
  Cord tree(Pattern(700, 3));
  // Unlike Append, Prepend has no lower bound for sharing a tree. The count of 2 shows that the
  // 700 bytes were not copied.
  c.Prepend(tree);
  EXPECT_EQ(2, tree.Internal_GetReferenceCount());
  ExpectContent(c, Pattern(700, 3) + big + "<hello world");
  Cord e;
  e.Prepend(StringPiece(""));
  e.Prepend(Cord());
  ExpectContent(e, "");
  EXPECT_EQ(16u, e.MemoryUsage());
}

// Follows a releaser through three stages: an immediate call for empty data, no call while a cord
// still refers to the node, and a single call when the last reference goes.
TEST(CordTest, ExternalMemory) {
  Releases r;
  {
    Cord c("pre");
    c.AppendExternalMemory(StringPiece(""), &r, &CountRelease);
    EXPECT_EQ(1, r.count);  // empty data: released at once
    ExpectContent(c, "pre");
  }
  r.count = 0;
  static const char kText[] = "external bytes that live elsewhere";
  {
    Cord c;
    c.AppendExternalMemory(StringPiece(kText), &r, &CountRelease);
    ExpectContent(c, kText);
    // An external node costs 24 bytes and is charged with the bytes it refers to, although the
    // cord did not allocate them.
    EXPECT_EQ(16u + 24u + strlen(kText), c.MemoryUsage());
    Cord copy(c);
    copy.RemovePrefix(9);
    c.Clear();
    EXPECT_EQ(0, r.count);  // the substring keeps the node
    ExpectContent(copy, std::string(kText).substr(9));
  }
  EXPECT_EQ(1, r.count);
  // The releaser receives the data as first given, not the shorter part that the last cord still
  // showed after its prefix was cut.
  EXPECT_EQ(kText, r.last);
}

TEST(CordTest, MemBlocksAreDeletedWithTheirNode) {
  int deleted = 0;
  // The scope ends the life of copy, the last cord that refers to the block. Clearing c alone must
  // leave the block in place.
  std::string bytes = Pattern(3000);
  {
    Cord c(new CountingBlock(&bytes[0], bytes.size(), &deleted));
    ExpectContent(c, bytes);
    Cord copy(c);
    c.Clear();
    EXPECT_EQ(0, deleted);
  }
  EXPECT_EQ(1, deleted);
  Cord e;
  // An empty block adds no node that could own it, so the cord has to delete it at once; the count
  // goes from 1 to 2.
  e.AppendMemBlock(new CountingBlock(&bytes[0], 0, &deleted));
  EXPECT_EQ(2, deleted);
  ExpectContent(e, "");
}

TEST(CordTest, CopyFromAndInitFrom) {
  const std::string s = Pattern(4000);
  Cord c(s);
  c.CopyFrom(s.data(), 10);
  ExpectContent(c, s.substr(0, 10));
  EXPECT_EQ(16u, c.MemoryUsage());
  c.CopyFrom(s.data(), 3000);
  ExpectContent(c, s.substr(0, 3000));
  // From its own bytes.
  std::string own = c.ToString();
  Cord d(StringPiece(own.data(), 100));
  StringPiece inside;
  {
    CordReader reader(d);
    // The fragment points into d's flat, not into the reader, so it can be used after the reader's
    // scope ends.
    reader.ReadFragment(&inside);
  }
  // The source lies one byte inside the flat that is being replaced. Releasing the old tree before
  // copying would leave the source dangling.
  d.CopyFrom(inside.data() + 1, 50);
  ExpectContent(d, own.substr(1, 50));
  d.CopyFrom(d.ToString().data(), 0);
  ExpectContent(d, "");

  // InitFrom reuses an unshared flat root that holds the bytes.
  Cord f(Pattern(1000));
  const size_t before = f.MemoryUsage();
  // The 1000-byte flat is kept for 500 bytes, so the memory figure still shows its original
  // capacity.
  f.InitFrom(StringPiece(s.data(), 500));
  ExpectContent(f, s.substr(0, 500));
  EXPECT_EQ(before, f.MemoryUsage());
  // ... but not a shared one, one too small, or overlapping bytes.
  Cord shared(f);
  // The copy above raised the root's count to 2. Writing into the flat now would also change
  // shared, so f needs a new node.
  f.InitFrom(StringPiece(s.data(), 400));
  ExpectContent(f, s.substr(0, 400));
  ExpectContent(shared, s.substr(0, 500));
  Cord g(Pattern(100));
  g.InitFrom(StringPiece(s.data(), 1500));
  ExpectContent(g, s.substr(0, 1500));
  Cord h(Pattern(200));
  StringPiece hpiece;
  {
    CordReader reader(h);
    reader.ReadFragment(&hpiece);
  }
  // The expected text is copied out first, because InitFrom is about to replace the bytes that
  // hpiece refers to.
  const std::string want = hpiece.as_string().substr(10, 150);
  h.InitFrom(StringPiece(hpiece.data() + 10, 150));
  ExpectContent(h, want);
  h.InitFrom(StringPiece());
  ExpectContent(h, "");
  EXPECT_EQ(16u, h.MemoryUsage());
}

TEST(CordTest, GetAppendRegion) {
  char* region = nullptr;
  // Starts at a value other than 0, so that the check below proves the call wrote to size even
  // though it hands out nothing.
  size_t size = 99;
  Cord c("ab");
  c.GetAppendRegion(&region, &size, 0);
  EXPECT_EQ(0u, size);
  ExpectContent(c, "ab");

  c.GetAppendRegion(&region, &size, 10);
  ASSERT_EQ(10u, size);
  // The region already counts in the cord's size, so it must be filled before anything reads the
  // cord; ExpectContent would otherwise see undefined bytes.
  memcpy(region, "0123456789", 10);
  ExpectContent(c, "ab0123456789");
  // The flat's spare room is handed out next.
  c.GetAppendRegion(&region, &size, 1000);
  ASSERT_GT(size, 0u);
  ASSERT_LE(size, 1000u);
  memset(region, 'x', size);
  std::string want = "ab0123456789" + std::string(size, 'x');
  ExpectContent(c, want);
  size_t total = want.size();
  // A full or shared last flat gets a new flat.
  for (int i = 0; i < 5; ++i) {
    // This copy shares the tree during the call. The new region must therefore lie outside the
    // shared nodes, and the copy must still show the content from before it, which is total - size
    // bytes long.
    Cord keep(c);
    c.GetAppendRegion(&region, &size, 5000);
    ASSERT_GT(size, 0u);
    ASSERT_LE(size, 4083u);
    memset(region, 'a' + i, size);
    want.append(size, static_cast<char>('a' + i));
    total += size;
    ExpectContent(c, want);
    ExpectContent(keep, want.substr(0, total - size));
  }
}

TEST(CordTest, VarintsRoundTripAcrossFragments) {
  const uint64_t kValues64[] = {0, 1, 127, 128, 300, 0xFFFFFFFFull,
                                0x123456789ABCDEFull, ~0ull};
  const uint32_t kValues32[] = {0, 1, 127, 128, 16384, 0x7FFFFFFF, 0xFFFFFFFF};
  // Push the varints over flat boundaries at every offset.
  for (size_t pad = 4070; pad < 4083; ++pad) {
    Cord c(Pattern(pad));
    for (uint32_t v : kValues32) c.AppendVarint32(v);
    for (uint64_t v : kValues64) c.AppendVarint64(v);
    CordReader reader(c);
    reader.Skip(pad);
    for (uint32_t v : kValues32) {
      uint32_t got = 0;
      ASSERT_TRUE(reader.ReadVarint32(&got)) << pad;
      EXPECT_EQ(v, got);
    }
    for (uint64_t v : kValues64) {
      uint64_t got = 0;
      ASSERT_TRUE(reader.ReadVarint64(&got)) << pad;
      EXPECT_EQ(v, got);
    }
    uint32_t v32;
    EXPECT_FALSE(reader.ReadVarint32(&v32));
  }
}

TEST(CordTest, VarintFailures) {
  // A 32-bit varint has at most five bytes and a 64-bit one at most ten. Nine bytes of 0xFF carry
  // 63 bits and the final 0x01 the last one, so that encoding is valid for 64 bits and too long
  // for 32.
  const struct {
    std::string bytes;
    bool ok32;
    bool ok64;
  } kCases[] = {
      {"\xFF\xFF\xFF\xFF\x0F", true, true},
      {"\xFF\xFF\xFF\xFF\x8F\x01", false, true},  // five bytes, high bit set
      {"\x80", false, false},                     // runs out
      {"", false, false},
      {std::string(9, '\xFF') + "\x01", false, true},
      {std::string(10, '\xFF') + "\x01", false, false},  // high bit at 63
  };
  for (const auto& c : kCases) {
    // Alone (short fragment: slow path) and followed by padding (fast path).
    for (bool padded : {false, true}) {
      // Padding would complete a truncated encoding.
      if (padded && c.bytes.size() < 5) continue;
      SCOPED_TRACE(c.bytes.size() * 10 + padded);
      std::string text = c.bytes;
      if (padded) text += std::string(20, '\0');
      Cord cord(text);
      uint32_t v32;
      CordReader r32(cord);
      EXPECT_EQ(c.ok32, r32.ReadVarint32(&v32));
      uint64_t v64;
      // A second reader is needed because a failed ReadVarint32 may already have consumed bytes.
      CordReader r64(cord);
      EXPECT_EQ(c.ok64, r64.ReadVarint64(&v64));
    }
  }
  // Split over two flats: the five-byte 32-bit varint straddles them.
  Cord split(StringPiece(std::string(4081, 'a') + "\xFF\xFF"));
  split.Append(Cord(StringPiece("\xFF\xFF\x0F" + std::string(600, 'b'))));
  CordReader reader(split);
  reader.Skip(4081);
  uint32_t v = 0;
  ASSERT_TRUE(reader.ReadVarint32(&v));
  EXPECT_EQ(0xFFFFFFFFu, v);
}

TEST(CordTest, ReaderBasics) {
  Cord empty;
  CordReader r0(empty);
  EXPECT_EQ(0u, r0.Available());
  StringPiece f;
  EXPECT_FALSE(r0.ReadFragment(&f));
  EXPECT_TRUE(r0.Peek().empty());
  uint32_t v32;
  uint64_t v64;
  EXPECT_FALSE(r0.Read32(&v32));
  EXPECT_FALSE(r0.Read64(&v64));

  // Four leaves of different kinds.
  static const char kExternal[] = "EXTERNAL-PART-0123456789";
  // Declared before the cord so that it is destroyed after it; the releaser writes to it when the
  // external node is freed.
  Releases rel;
  // The leaves will hold 4083, 917, 24 and 3000 bytes. The 3000 bytes are above the sharing bound,
  // so they stay a separate leaf.
  Cord c(Pattern(5000));
  c.AppendExternalMemory(StringPiece(kExternal), &rel, &CountRelease);
  c.Append(Cord(Pattern(3000, 9)));
  const std::string want = Pattern(5000) + kExternal + Pattern(3000, 9);
  ExpectContent(c, want);

  CordReader r(c);
  EXPECT_EQ(want.size(), r.Available());
  EXPECT_EQ(4083, r.Peek().size());
  EXPECT_EQ(want.size(), r.Available());
  // Leaves three bytes in the first flat, so the next four-byte read takes positions 4080 to 4082
  // there and 4083 from the second flat.
  r.Skip(4080);
  ASSERT_TRUE(r.Read32(&v32));  // spans the first two flats
  uint32_t expect32;
  memcpy(&expect32, want.data() + 4080, 4);
  EXPECT_EQ(expect32, v32);
  ASSERT_TRUE(r.Read64(&v64));
  uint64_t expect64;
  memcpy(&expect64, want.data() + 4084, 8);
  EXPECT_EQ(expect64, v64);
  // Skip over whole subtrees.
  r.Skip(5000 + 10 - 4092);
  char buf[20];
  r.ReadN(sizeof(buf), buf);
  EXPECT_EQ(want.substr(5010, 20), std::string(buf, sizeof(buf)));
  EXPECT_EQ(want.size() - 5030, r.Available());
  r.Skip(r.Available() - 3);
  // A fixed-width read with too few bytes left must consume nothing, which is why three bytes are
  // still available afterwards.
  EXPECT_FALSE(r.Read32(&v32));
  EXPECT_EQ(3u, r.Available());
  r.Skip(3);
  EXPECT_EQ(0u, r.Available());
  EXPECT_FALSE(r.ReadFragment(&f));

  // Reset starts again.
  r.Reset(c);
  EXPECT_EQ(want.size(), r.Available());
  r.Skip(want.size());
  EXPECT_EQ(0u, r.Available());
}

TEST(CordTest, SkipPastTheEndIsChecked) {
  testing_support::LogCapture capture;
  Cord c(Pattern(5000));
  CordReader r(c);
  // Asks for 1000 bytes more than the cord has. The reader uses up everything, logs the failed
  // check and ends with nothing available.
  r.Skip(6000);
  EXPECT_EQ(0u, r.Available());
  EXPECT_TRUE(capture.Contains("./strings/cord.cc(1681)] Check failed: nstack_ > 0 (0 vs. 0)"))
      << capture.AllText();
}

TEST(CordTest, ComparePrefix) {
  // The limit n may exceed both lengths: "abc" against itself with 9 gives 0, while "ab" against
  // "abc" gives -1 as a proper prefix. The 0xFF case would come out as -1 if bytes were compared
  // as signed.
  const struct {
    const char* cord;
    const char* other;
    size_t n;
    int want;
  } kCases[] = {
      {"abc", "abd", 2, 0},  {"abc", "abd", 3, -1}, {"abc", "ab", 3, 1},
      {"ab", "abc", 3, -1},  {"abc", "abc", 9, 0},  {"abc", "xyz", 0, 0},
      {"", "", 5, 0},        {"", "a", 1, -1},      {"\xFF", "\x01", 1, 1},
      {"abd", "abc", 3, 1},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(std::string(k.cord) + " / " + k.other);
    Cord c(k.cord);
    EXPECT_EQ(k.want, c.ComparePrefix(StringPiece(k.other), k.n));
    EXPECT_EQ(k.want, c.ComparePrefix(Cord(k.other), k.n));
  }
  // Multi-leaf sides that differ deep inside.
  std::string s = Pattern(9000);
  Cord a(s);
  // Adding one guarantees a different byte at position 8000. A comparison of 8000 bytes stops just
  // before it and one of 8001 bytes includes it.
  s[8000] = static_cast<char>(s[8000] + 1);
  // The two cords split the same text at different places, 4083 in a and 3000 in b, so the
  // comparison has to cope with fragments of unequal length.
  Cord b(Pattern(3000));
  b.Append(Cord(s.substr(3000)));
  EXPECT_EQ(0, a.ComparePrefix(b, 8000));
  EXPECT_NE(0, a.ComparePrefix(b, 8001));
  EXPECT_EQ(-a.ComparePrefix(b, 9000), b.ComparePrefix(a, 9000));
  EXPECT_EQ(a.ComparePrefix(s, 9000), a.ComparePrefix(b, 9000));
}

TEST(CordTest, Hashes) {
  // These lengths stay contiguous: the first three are inline, and 16 and 4083 are the smallest
  // and largest content of a single flat built from a string.
  for (size_t n : {0u, 5u, 15u, 16u, 4083u}) {
    SCOPED_TRACE(n);
    const std::string s = Pattern(n);
    Cord c(s);  // inline or one flat: the string hashes
    EXPECT_EQ(HashStringForContainer(s.data(), s.size()), c.HashTo32());
    EXPECT_EQ(FingerprintReferenceImplementation(s.data(), s.size()),
              c.Fingerprint());
    EXPECT_EQ(util_hash::MurmurHash64WithSeed(s.data(), s.size(), 77),
              util_hash::MurmurHash64WithSeed(c, 77));
  }
  // Several leaves: the incremental hashers over all bytes.
  const std::string s = Pattern(10000);
  Cord c(s);
  Hasher32 h;
  h.Reset(kStringHashSeed);
  h.AddString(s.data(), s.size());
  EXPECT_EQ(h.ResultNonReserved(), c.HashTo32());
  // The expected fingerprint joins two 32-bit results over the same bytes, the first as the high
  // half and the second as the low half. They differ in their seeds only.
  Hasher32 hi, lo;
  hi.Reset(0);
  lo.Reset(102072);
  hi.AddString(s.data(), s.size());
  lo.AddString(s.data(), s.size());
  EXPECT_EQ((static_cast<uint64_t>(hi.Result()) << 32) | lo.Result(),
            c.Fingerprint());
  EXPECT_EQ(util_hash::MurmurHash64WithSeed(s.data(), s.size(), 5),
            util_hash::MurmurHash64WithSeed(c, 5));
  // A substring root is contiguous for HashTo32.
  Cord sub(c);
  sub.RemoveSuffix(10000 - 100);
  // Keeps the tree shared, so that the prefix cut leaves sub as a view starting one byte in, not a
  // changed node. Its 99 bytes are still one contiguous run.
  Cord keep(sub);
  sub.RemovePrefix(1);
  EXPECT_EQ(HashStringForContainer(s.data() + 1, 99), sub.HashTo32());
}

class RecordingSink : public strings::ByteSink {
 public:
  void Append(const char* bytes, size_t n) override {
    data.append(bytes, n);
    ++appends;
  }
  void AppendMemBlock(MemBlock* block) override {
    ++blocks;
    // The block is counted and then passed to the base class. The comparison of data in the test
    // needs the block's bytes to come back through Append.
    strings::ByteSink::AppendMemBlock(block);
  }
  std::string data;
  int appends = 0;
  int blocks = 0;
};

TEST(CordTest, CopyToSharesLargeCopiesSmall) {
  static char external[3000];
  memset(external, 'e', sizeof(external));
  for (size_t n : {999u, 1000u, 2500u}) {
    SCOPED_TRACE(n);
    Releases r;
    Cord dest;
    {
      Cord src;
      src.AppendExternalMemory(StringPiece(external, 1500), &r, &CountRelease);
      src.AppendExternalMemory(StringPiece(external + 1500, 1500), &r,
                               &CountRelease);
      CordReader reader(src);
      reader.Skip(10);
      CordByteSink sink(&dest);
      reader.CopyTo(&sink, n);
      EXPECT_EQ(3000 - 10 - n, reader.Available());
    }
    ExpectContent(dest, std::string(n, 'e'));
    // Shared nodes keep the external memory alive; copies do not.
    EXPECT_EQ(n < 1000 ? 2 : n < 1490 ? 1 : 0, r.count);
    dest.Clear();
    EXPECT_EQ(2, r.count);
  }
  // Other sinks get whole leaves above 512 bytes as memory blocks.
  {
    const std::string s = Pattern(9000);
    Cord src(s);
    CordReader reader(src);
    reader.Skip(100);
    RecordingSink sink;
    // The flats hold 4083, 4083 and 834 bytes. The copy takes 3983 from the first, the whole
    // second and 434 from the third, so one leaf is passed uncut, and 400 bytes remain for the
    // next call.
    reader.CopyTo(&sink, 8500);
    EXPECT_EQ(s.substr(100, 8500), sink.data);
    EXPECT_EQ(1, sink.blocks);  // the middle flat; the others are cut
    reader.CopyTo(&sink, 400);
    EXPECT_EQ(s.substr(100), sink.data);
  }
}

TEST(CordTest, CopyToOverrunIsLogged) {
  testing_support::LogCapture capture;
  const std::string s = Pattern(3000);
  Cord src(s);
  {
    CordReader reader(src);
    RecordingSink sink;
    reader.CopyTo(&sink, 5000);
    EXPECT_EQ(s, sink.data);
    EXPECT_TRUE(capture.Contains("./strings/cord.cc(1767)] CordReader::CopyTo() overran input."))
        << capture.AllText();
  }
  // Drops the first message, so that the second case cannot pass on what the first one logged.
  capture.Clear();
  {
    CordReader reader(src);
    Cord dest;
    CordByteSink sink(&dest);
    reader.CopyTo(&sink, 5000);
    ExpectContent(dest, s);
    EXPECT_TRUE(capture.Contains("CordReader::CopyTo() overran input."))
        << capture.AllText();
  }
}

TEST(CordTest, FlatteningAndStreams) {
  const std::string s = Pattern(7000);
  Cord c(s);
  FlattenedCord f;
  f.InitOutOfLine(c);
  EXPECT_EQ(s, std::string(f.data(), f.size()));
  EXPECT_EQ(7000u, f.capacity());
  // The array of 7000 bytes is large enough and is kept, so only the size changes.
  f.InitOutOfLine(Cord("short"));
  EXPECT_EQ("short", std::string(f.data(), f.size()));
  EXPECT_EQ(7000u, f.capacity());

  std::ostringstream out;
  out << c << Cord("!");
  EXPECT_EQ(s + "!", out.str());

  std::string dst = "old";
  c.CopyTo(&dst);
  EXPECT_EQ(s, dst);
  c.AppendTo(&dst);
  EXPECT_EQ(s + s, dst);
  std::vector<char> arr(c.size());
  c.CopyToArray(arr.data());
  EXPECT_EQ(s, std::string(arr.begin(), arr.end()));
}

TEST(CordTest, DepthStaysBounded) {
  Cord bytes;
  // One-byte appends must fill spare room in the last flat; a node for each byte would make the
  // tree far larger than its content.
  for (int i = 0; i < 100000; ++i) bytes.Append(StringPiece("x", 1));
  EXPECT_EQ(100000u, bytes.size());
  EXPECT_LE(RootDepth(bytes), kCordMaxDepth);
  ExpectContent(bytes, std::string(100000, 'x'));

  // Shared trees that cannot merge: every append adds a node.
  const std::string piece = Pattern(600);
  const Cord shared(piece);
  Cord grown;
  Cord prepended;
  for (int i = 0; i < 3000; ++i) {
    grown.Append(shared);
    prepended.Prepend(shared);
  }
  EXPECT_LE(RootDepth(grown), kCordMaxDepth);
  EXPECT_LE(RootDepth(prepended), kCordMaxDepth);
  std::string want;
  for (int i = 0; i < 3000; ++i) want += piece;
  ExpectContent(grown, want);
  ExpectContent(prepended, want);
}

// Random edits against a std::string, with copies kept to exercise sharing.
TEST(CordTest, RandomEditsMatchAString) {
#if defined(__SANITIZE_ADDRESS__)
  const int kSteps = 1500;
#else
  const int kSteps = 6000;
#endif
  // The fixed seed makes the sequence of edits the same on each run, so the step number printed on
  // failure can be reached again.
  std::mt19937 rng(12345);
  Releases rel;  // outlives every cord below
  Cord c;
  std::string want;
  std::vector<std::pair<Cord, std::string>> kept;
  static char external[5000];
  for (size_t i = 0; i < sizeof(external); ++i) external[i] = 'A' + i % 26;
  for (int step = 0; step < kSteps; ++step) {
    const int op = rng() % 12;
    // About a third of the steps use lengths up to 5999, enough for several flats; the others stay
    // below 40 and move between inline content and small flats.
    const size_t len = rng() % 3 == 0 ? rng() % 6000 : rng() % 40;
    const std::string s = Pattern(len, rng());
    switch (op) {
      case 0:
        c.Append(s);
        want += s;
        break;
      case 1:
        c.Prepend(s);
        want = s + want;
        break;
      case 2: {
        Cord other(s);
        if (rng() % 2) other.RemovePrefix(std::min<size_t>(len, rng() % 5));
        const std::string o = other.ToString();
        c.Append(other);
        want += o;
        break;
      }
      case 3: {
        // The range includes the full size, so some steps remove everything and take the cord back
        // to its empty state.
        const size_t n = want.empty() ? 0 : rng() % (want.size() + 1);
        c.RemovePrefix(n);
        want.erase(0, n);
        break;
      }
      case 4: {
        const size_t n = want.empty() ? 0 : rng() % (want.size() + 1);
        c.RemoveSuffix(n);
        want.resize(want.size() - n);
        break;
      }
      case 5: {
        char* region;
        size_t size;
        c.GetAppendRegion(&region, &size, len);
        for (size_t i = 0; i < size; ++i) region[i] = static_cast<char>(i);
        for (size_t i = 0; i < size; ++i) want += static_cast<char>(i);
        break;
      }
      case 6:
        // The kept copies share nodes with c. Later edits to c may not change them, which the
        // periodic checks against the stored strings confirm.
        kept.emplace_back(c, want);
        if (kept.size() > 8) kept.erase(kept.begin());
        break;
      case 7: {
        // The offset stays below 4000 in an array of 5000, so at least 1001 bytes follow it; the
        // minimum on the next line keeps the range inside the array.
        const size_t off = rng() % 4000;
        const size_t n = std::min<size_t>(len, sizeof(external) - off);
        c.AppendExternalMemory(StringPiece(external + off, n), &rel,
                               &CountRelease);
        want.append(external + off, n);
        break;
      }
      case 8:
        if (!kept.empty()) {
          const auto& k = kept[rng() % kept.size()];
          if (rng() % 2) {
            c.Append(k.first);
            want += k.second;
          } else {
            c.Prepend(k.first);
            want = k.second + want;
          }
        }
        break;
      case 9:
        if (want.size() > 200000) {
          c.RemovePrefix(want.size() / 2);
          want.erase(0, want.size() / 2);
        }
        break;
      case 10:
        c.AppendVarint32(static_cast<uint32_t>(len));
        // Builds the expected encoding by hand. Lengths stay below 6000, so two bytes are enough:
        // 300 becomes 0xAC, the low seven bits with the high bit set, and then 0x02.
        want += static_cast<char>(len < 128 ? len : (len & 0x7F) | 0x80);
        if (len >= 128) want += static_cast<char>(len >> 7);
        break;
      default:
        c.InitFrom(s);
        want = s;
        break;
    }
    ASSERT_EQ(want.size(), c.size()) << step;
    // Comparing the content at each step would be slow, so between full checks only the size is
    // compared.
    if (step % 50 == 0) {
      ExpectContent(c, want);
      ASSERT_LE(RootDepth(c), kCordMaxDepth);
      for (const auto& k : kept) ExpectContent(k.first, k.second);
    }
  }
  ExpectContent(c, want);
  for (const auto& k : kept) ExpectContent(k.first, k.second);
}

TEST(CordTest, DumpFormats) {
  Cord c(Pattern(30, 2));
  // Shares the flat, so the cut builds a SUBSTRING above it instead of changing it. The flat then
  // has two owners, copy and the SUBSTRING, which is the 2 expected in its line.
  Cord copy(c);
  c.RemovePrefix(4);
  const std::string dump = DumpText(c);
  char first[64];
  snprintf(first, sizeof(first), "  1    26 ");
  EXPECT_EQ(0u, dump.find(first)) << dump;
  EXPECT_NE(std::string::npos, dump.find("SUBSTRING @ 4\n")) << dump;
  EXPECT_NE(std::string::npos, dump.find("  2    30 ")) << dump;
  // 30 bytes and the 13-byte header make 43, which lands in a class of 48; 48 - 13 leaves a
  // capacity of 35.
  EXPECT_NE(std::string::npos, dump.find("    cap: 35 [")) << dump;

  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  Cord("a\tb").Dump("my label");
  const std::string err = testing::internal::GetCapturedStderr();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ("============================\nmy label\n", err);
  EXPECT_EQ("inline [a\\tb]\n", out);

  testing::internal::CaptureStdout();
  Cord::DumpStats();
  EXPECT_EQ("Cord: 0 concats; 0 rebalances; 0 flat; 0 external; 0 substring\n",
            testing::internal::GetCapturedStdout());
}

// ---------------------------------------------------------------------------
// Former faults

// Flattening an empty cord copies nothing: no null pointer reaches memcpy.
TEST(CordTest, EmptyCordFlattens) {
  FlattenedCord f;
  f.InitOutOfLine(Cord());
  EXPECT_EQ(0u, f.size());
  Cord().CopyToArray(nullptr);
  Cord emptied(Pattern(100));
  // A cord that was once a tree has to behave like one that was empty from the start.
  emptied.RemovePrefix(100);
  emptied.CopyToArray(nullptr);
  f.InitOutOfLine(emptied);
  EXPECT_EQ(0u, f.size());
}

// A cord of `copies` shared copies of `piece` doubled `doublings` times:
// huge, but held in a few nodes.
Cord DeepSharedCord(const std::string& piece, int doublings, int copies) {
  Cord doubled(piece);
  // Each pass doubles the length by appending the cord to itself, so the result is piece.size()
  // times 2 to the power of doublings. 20 passes over 4096 bytes give 4 GiB.
  for (int i = 0; i < doublings; ++i) doubled.Append(doubled);
  Cord deep;
  for (int i = 0; i < copies; ++i) deep.Append(doubled);
  return deep;
}

// Strides through c with a reader, checking every byte read against
// piece[position % piece.size()], then reads the last bytes.
void ExpectPeriodicContent(const Cord& c, const std::string& piece) {
  const uint64_t size = c.size();
  CordReader reader(c);
  ASSERT_EQ(size, reader.Available());
  uint64_t pos = 0;
  for (int i = 0; i < 2000; ++i) {
    // The second term shifts the position within the piece from probe to probe. The stride
    // size/2000 must be at least piece.size(), or next could fall behind pos and the unsigned
    // difference would wrap. The cord's length must be a multiple of the piece for the final check
    // to hold.
    const uint64_t next = size / 2000 * i + (i * 7919) % piece.size();
    reader.Skip(static_cast<size_t>(next - pos));
    char b = 0;
    reader.ReadN(1, &b);
    ASSERT_EQ(piece[next % piece.size()], b) << next;
    // Get finds the byte from the root, independently of the reader's position, so the two ways of
    // walking the tree are checked against each other.
    ASSERT_EQ(piece[next % piece.size()], c.Get(next)) << next;
    pos = next + 1;
    ASSERT_EQ(size - pos, reader.Available());
  }
  reader.Skip(static_cast<size_t>(size - 3 - pos));
  char last[3];
  reader.ReadN(3, last);
  EXPECT_EQ(piece.substr(piece.size() - 3), std::string(last, 3));
  EXPECT_EQ(0u, reader.Available());
  StringPiece fragment;
  EXPECT_FALSE(reader.ReadFragment(&fragment));
}

// Trees of shared subtrees of 3 GB or more are rebalanced into trees the
// reader can walk to the last byte.
TEST(CordTest, DeepSharedCordReadsBack) {
  testing_support::LogCapture capture;
  // 300 copies of a 4 GiB tree: joined one after the other they would make
  // a chain deeper than any depth field can tell.
  const std::string piece = Pattern(4096, 7);
  const Cord deep = DeepSharedCord(piece, 20, 300);
  ASSERT_EQ(uint64_t{300} << 32, deep.size());
  ExpectPeriodicContent(deep, piece);

  // What reads through the reader sees the bytes.
  EXPECT_EQ(0, deep.ComparePrefix(piece, 4096));
  std::string other = piece;
  other[4000] = static_cast<char>(other[4000] ^ 1);
  EXPECT_NE(0, deep.ComparePrefix(other, 4096));
  EXPECT_EQ(1, deep.ComparePrefix(piece, 5000));  // piece is a proper prefix
  EXPECT_EQ(0, deep.ComparePrefix(DeepSharedCord(piece, 3, 1), 8 * 4096));

  // 50 doublings of one flat: no balanced tree of 2^59 bytes is within 47
  // levels, so the reader follows deeper trees too.
  const std::string small = Pattern(512, 8);
  const Cord doubled = DeepSharedCord(small, 50, 1);
  ASSERT_EQ(uint64_t{1} << 59, doubled.size());
  ExpectPeriodicContent(doubled, small);
  EXPECT_FALSE(capture.Contains("Unexpected node type")) << capture.AllText();
}

// The memory figure as Dump shows the tree: one line per node per path.
size_t MemoryUsageFromDump(const Cord& c) {
  std::istringstream lines(DumpText(c));
  size_t total = 16;
  std::string line;
  while (std::getline(lines, line)) {
    int refs = 0;
    int length = 0;
    // Lines that do not start with a count and a length describe no node and add nothing.
    if (sscanf(line.c_str(), "%d %d", &refs, &length) != 2) continue;
    size_t at = std::string::npos;
    size_t figure = 0;
    const struct {
      const char* word;
      size_t memory;
    } kinds[] = {{"CONCAT depth=", 24},
                 {"SUBSTRING @ ", 24},
                 {"EXTERNAL [", 24 + static_cast<size_t>(length)},
                 {"cap: ", 0}};
    for (const auto& kind : kinds) {
      const size_t found = line.find(kind.word);
      // The earliest keyword decides, because the printed bytes of a leaf come after its kind and
      // could contain another keyword.
      if (found < at) {
        at = found;
        // A zero in the table marks a flat, whose figure comes from the printed capacity. Five
        // characters skip "cap: ", and 13 for the header gives the full node: a capacity of 35
        // counts as 48.
        figure = kind.memory != 0
                     ? kind.memory
                     : 13 + strtoul(line.c_str() + found + 5, nullptr, 10);
      }
    }
    total += figure;
  }
  return total;
}

void KeepExternal(StringPiece /*data*/, void* /*arg*/) {}

// MemoryUsage counts a shared node once per path, as before, but visits it
// once.
TEST(CordTest, MemoryUsageCountsPathsInLinearTime) {
  static const char kExternal[] = "external bytes, not owned by the cord";
  std::vector<Cord> cords;
  Cord doubled(Pattern(600));
  // Six doublings make 64 paths to the original 600 bytes, few enough for the dump to print a line
  // for each visit.
  for (int i = 0; i < 6; ++i) doubled.Append(doubled);
  cords.push_back(doubled);
  Cord mixed("some flat bytes here");
  mixed.AppendExternalMemory(kExternal, nullptr, &KeepExternal);
  mixed.Append(doubled);
  mixed.RemovePrefix(3);
  mixed.Prepend(doubled);
  mixed.Append(mixed);
  mixed.Append(Pattern(5000));
  cords.push_back(mixed);
  Cord cut(mixed);
  cut.RemoveSuffix(7000);
  cut.Append(cut);
  cords.push_back(cut);
  for (const Cord& c : cords) {
    EXPECT_EQ(MemoryUsageFromDump(c), c.MemoryUsage()) << c.size();
  }

  // 2^40 paths to one flat: 24 per CONCAT per path, 640 per flat per path.
  Cord deep(Pattern(512));
  size_t want = 640;
  for (int i = 0; i < 40; ++i) {
    deep.Append(deep);
    // A CONCAT of a tree with itself costs 24 bytes plus twice the tree. After 40 rounds a walk
    // along each path would take about 2^40 steps, so the expected value is computed here and not
    // read from a dump.
    want = 24 + 2 * want;
  }
  EXPECT_EQ(16 + want, deep.MemoryUsage());
}

// A memory block that a cord hands to a sink unlocks what was locked in it
// when it is destroyed.
int g_locks = 0;
int g_unlocks = 0;
// Locks nothing; it counts the call and returns 0, as mlock does on success. This lets the test
// run without the right to lock memory.
int CountLock(const void* /*addr*/, size_t /*len*/) {
  ++g_locks;
  return 0;
}
int CountUnlock(const void* /*addr*/, size_t /*len*/) {
  ++g_unlocks;
  return 0;
}

class BlockKeepingSink : public strings::ByteSink {
 public:
  // The sink owns the blocks it was handed. They live until the sink is destroyed, which is the
  // moment the test wants to observe.
  ~BlockKeepingSink() override {
    for (MemBlock* b : blocks) delete b;
  }
  void Append(const char* /*bytes*/, size_t /*n*/) override {}
  void AppendMemBlock(MemBlock* block) override { blocks.push_back(block); }
  std::vector<MemBlock*> blocks;
};

TEST(CordTest, LeafMemBlockUnlocksWhenDestroyed) {
  g_locks = g_unlocks = 0;
  memblock_internal::SetMemoryLockFunctionsForTesting(CountLock, CountUnlock);
  static char external[3 * 4096];
  {
    Cord c;
    c.AppendExternalMemory(StringPiece(external, sizeof(external)), nullptr,
                           &KeepExternal);
    // Declared after the cord, so it is destroyed first, and its blocks go while the cord still
    // exists.
    BlockKeepingSink sink;
    CordReader reader(c);
    reader.CopyTo(&sink, sizeof(external));
    ASSERT_EQ(1u, sink.blocks.size());
    EXPECT_TRUE(sink.blocks[0]->MLockGeneral(false, 0, -1));
    EXPECT_NE(0u, sink.blocks[0]->locked());
  }
  // The counting functions must stay in place until the scope above has closed, because the blocks
  // unlock their memory while the sink is being destroyed.
  memblock_internal::SetMemoryLockFunctionsForTesting(nullptr, nullptr);
  EXPECT_EQ(1, g_locks);
  EXPECT_EQ(1, g_unlocks);
}

}  // namespace
