// Tests of OffsetMap: the stored form, mapping in both directions against a
// per-byte reference, composition, the error paths and the debug output.

#include "util/utf8/internal/offset_map.h"

#include <stdio.h>

#include <random>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "i18n/input/engine/stubs/norvex3/base/command_line_flags.h"
#include "testing/file_bytes.h"
#include "testing/log_capture.h"

DECLARE_int32(v);

namespace {

#if defined(__SANITIZE_ADDRESS__)
const int kIterations = 300;
#else
const int kIterations = 2000;
#endif

TEST(OffsetMapTest, Examples) {
  OffsetMap m;
  m.Copy(3);
  m.Insert(2);
  m.Copy(4);
  EXPECT_EQ(5, m.MapForward(3));
  EXPECT_EQ(0, m.MapForward(0));
  EXPECT_EQ(3, m.MapBack(4));  // inside the insertion: its start in A
  EXPECT_EQ(2, m.MapForward(2));
  EXPECT_EQ(9, m.MapForward(7));  // the end of A maps to the end of A'
  EXPECT_EQ(7, m.MapBack(9));
}

TEST(OffsetMapTest, StoredForm) {
  struct {
    std::vector<int> copies;
    std::string debug;
  } const cases[] = {
      {{0}, "{Offsetmap: 0 bytes }"},
      {{2, 3}, "{Offsetmap: 1 bytes =05 }"},
      {{63}, "{Offsetmap: 1 bytes =63 }"},
      {{64}, "{Offsetmap: 2 bytes &01 =00 }"},
      {{100}, "{Offsetmap: 2 bytes &01 =36 }"},
      {{4095}, "{Offsetmap: 2 bytes &63 =63 }"},
      {{4096}, "{Offsetmap: 3 bytes &01 &00 =00 }"},
      // 0xFFFFFFFF: five prefix digits.
      {{0x7FFFFFFF, 0x7FFFFFFF, 1}, "{Offsetmap: 6 bytes &03 &63 &63 &63 &63 =63 }"},
      // A length that would pass 32 bits is written in two operations.
      {{0x7FFFFFFF, 0x7FFFFFFF, 2},
       "{Offsetmap: 7 bytes &03 &63 &63 &63 &63 =62 =02 }"},
  };
  for (const auto& c : cases) {
    OffsetMap m;
    for (int n : c.copies) m.Copy(n);
    m.Flush();
    EXPECT_EQ(c.debug, m.DebugString());
  }
  OffsetMap m;
  m.Insert(5);
  m.Delete(64);
  m.Delete(1);
  m.Copy(-3);  // nothing
  m.Insert(1);
  m.Flush();
  EXPECT_EQ("{Offsetmap: 4 bytes +05 &01 -01 +01 }", m.DebugString());
  m.Emit(OffsetMap::COPY_OP, 65);  // only the low 6 bits
  EXPECT_EQ("{Offsetmap: 5 bytes +05 &01 -01 +01 =01 }", m.DebugString());
  m.Clear();
  EXPECT_EQ("{Offsetmap: 0 bytes }", m.DebugString());
}

// A random map and the per-byte truth it stands for.
struct RandomMap {
  OffsetMap map;
  std::vector<int> forward;  // A offset -> A' offset, up to and past the end
  std::vector<int> back;     // A' offset -> A offset
  int a_len = 0, aprime_len = 0;
};

void BuildRandomMap(std::mt19937* rng, RandomMap* r) {
  const int n_ops = std::uniform_int_distribution<int>(0, 12)(*rng);
  std::vector<std::pair<int, int>> ops;  // (op, len)
  for (int i = 0; i < n_ops; ++i) {
    const int op = std::uniform_int_distribution<int>(1, 3)(*rng);
    const int len = std::uniform_int_distribution<int>(0, 3)(*rng) == 0
                        ? std::uniform_int_distribution<int>(1, 200)(*rng)
                        : std::uniform_int_distribution<int>(1, 5)(*rng);
    ops.push_back({op, len});
  }
  ops.push_back({1, 1});  // the final copy of FlushAll
  for (size_t i = 0; i + 1 < ops.size(); ++i) {
    if (ops[i].first == 1) r->map.Copy(ops[i].second);
    if (ops[i].first == 2) r->map.Insert(ops[i].second);
    if (ops[i].first == 3) r->map.Delete(ops[i].second);
  }
  r->map.FlushAll();
  // The first run of A (A') that holds an offset decides where it maps.
  int a = 0, ap = 0;
  for (const auto& op : ops) {
    for (int k = 0; k < op.second; ++k) {
      if (op.first == 1) {
        r->forward.push_back(ap + k);
        r->back.push_back(a + k);
      } else if (op.first == 2) {
        r->back.push_back(a);
      } else {
        r->forward.push_back(ap);
      }
    }
    if (op.first != 2) a += op.second;
    if (op.first != 3) ap += op.second;
  }
  r->a_len = a - 1;
  r->aprime_len = ap - 1;
}

TEST(OffsetMapTest, MappingAgreesWithPerByteReference) {
  std::mt19937 rng(42);
  for (int iter = 0; iter < kIterations; ++iter) {
    RandomMap r;
    BuildRandomMap(&rng, &r);
    const int na = static_cast<int>(r.forward.size());
    const int nap = static_cast<int>(r.back.size());
    // Offsets in random order, so the window moves both ways.
    for (int k = 0; k < 40; ++k) {
      const int a = std::uniform_int_distribution<int>(-2, na + 3)(rng);
      const int want = a < 0 ? -1 : a < na ? r.forward[a] : r.aprime_len;
      ASSERT_EQ(want, r.map.MapForward(a)) << r.map.DebugString() << " a " << a;
      const int b = std::uniform_int_distribution<int>(-2, nap + 3)(rng);
      const int want_b = b < 0 ? -1 : b < nap ? r.back[b] : r.a_len;
      ASSERT_EQ(want_b, r.map.MapBack(b)) << r.map.DebugString() << " a' " << b;
    }
  }
}

// Former fault: an offset past the end or below 0 made the window walk for
// ever. Past the end maps to the end of the other text, below 0 to -1.
TEST(OffsetMapTest, OffsetsOutsideTheTextEnd) {
  testing_support::LogCapture log;
  OffsetMap m;
  m.Copy(2);
  m.Delete(3);
  m.Insert(4);
  m.FlushAll();  // A is 5 bytes, A' 6
  EXPECT_EQ(6, m.MapForward(5));
  EXPECT_EQ(6, m.MapForward(6));
  EXPECT_EQ(6, m.MapForward(1000000));
  EXPECT_EQ(-1, m.MapForward(-1));
  EXPECT_EQ(5, m.MapBack(6));
  EXPECT_EQ(5, m.MapBack(7));
  EXPECT_EQ(-1, m.MapBack(-5));
  EXPECT_EQ(1, m.MapForward(1));
  EXPECT_EQ(0, m.MapBack(0));
  EXPECT_TRUE(log.entries().empty()) << log.AllText();
  // A map that covers none of A: everything maps to the end of A'.
  OffsetMap inserts;
  inserts.Insert(3);
  inserts.Flush();
  EXPECT_EQ(3, inserts.MapForward(0));
  EXPECT_EQ(3, inserts.MapForward(7));
  EXPECT_EQ(0, inserts.MapBack(2));
}

// Former fault: with runs near 2^31 bytes the window's difference and the
// mapped offset overflowed int (undefined behaviour, caught by UBSan); they
// are held within int32.
TEST(OffsetMapTest, RunsNear2To31DoNotOverflow) {
  testing_support::LogCapture log;
  OffsetMap grow;
  grow.Insert(INT32_MAX);
  grow.Delete(10);
  EXPECT_EQ(INT32_MAX, grow.MapForward(5));  // inside the deletion
  OffsetMap shrink;
  shrink.Delete(INT32_MAX);
  shrink.Insert(10);
  EXPECT_EQ(INT32_MAX, shrink.MapBack(5));  // inside the insertion
  // Stepping left over three deletions of 2^31 - 1 bytes.
  OffsetMap dels;
  for (int i = 0; i < 3; ++i) {
    dels.Delete(INT32_MAX);
    dels.Flush();
  }
  dels.Copy(2);
  dels.FlushAll();
  dels.Reset();
  for (int i = 0; i < 4; ++i) dels.MoveRight();
  for (int i = 0; i < 3; ++i) dels.MoveLeft();
  EXPECT_EQ(0, dels.MapForward(5));
  EXPECT_EQ(INT32_MAX, dels.MapBack(1));
  EXPECT_TRUE(log.entries().empty()) << log.AllText();
}

// Former fault: stepping back from the end over an insertion clamped at
// 2^31 - 1 shifted the A' side of every window before it (wrong offsets),
// down below 0, which the next step took for "past the end": it jumped to
// the last operation and the mapping walked for ever.
TEST(OffsetMapTest, MappingBackOverAClampedRunEnds) {
  OffsetMap m;
  m.Delete(63);
  m.Flush();
  m.Delete(63);
  m.Copy(63);
  m.Insert(INT32_MAX);
  m.FlushAll();
  EXPECT_EQ(INT32_MAX, m.MapForward(189));  // the final copy
  EXPECT_EQ(0, m.MapForward(0));
  EXPECT_EQ(4, m.MapForward(130));
  EXPECT_EQ(INT32_MAX, m.MapForward(189));
  EXPECT_EQ(0, m.MapForward(64));
  EXPECT_EQ(INT32_MAX, m.MapForward(189));
  EXPECT_EQ(136, m.MapBack(10));
  EXPECT_EQ(126, m.MapBack(0));
}

TEST(OffsetMapTest, WindowErrorsAreLogged) {
  testing_support::LogCapture log;
  OffsetMap m;
  m.Copy(3);
  m.FlushAll();
  m.Reset();
  m.MoveRight();  // onto the copy of 4
  EXPECT_TRUE(log.entries().empty());
  m.MoveRight();
  ASSERT_EQ(1u, log.entries().size());
  EXPECT_NE(std::string::npos,
            log.entries()[0].text.find(
                ":ERROR:./util/utf8/internal/offsetmap.cc(290)] "
                "OffsetMap::MoveRight() above offset max"))
      << log.AllText();
  // The map still maps after running off the end, and stepping back from
  // there reaches the last operation.
  EXPECT_EQ(2, m.MapForward(2));
  m.MoveRight();
  m.MoveLeft();
  EXPECT_EQ(3, m.MapForward(3));
  log.Clear();
  m.Reset();
  m.MoveRight();
  m.MoveLeft();  // before the first operation
  ASSERT_EQ(1u, log.entries().size());
  EXPECT_NE(std::string::npos,
            log.entries()[0].text.find(
                ":ERROR:./util/utf8/internal/offsetmap.cc(347)] "
                "OffsetMap::MoveLeft() below offset 0"))
      << log.AllText();
  EXPECT_EQ(1, m.MapForward(1));
  // Prefix digits that run into the end.
  log.Clear();
  OffsetMap cut;
  cut.Copy(2);
  cut.Flush();
  cut.Emit(OffsetMap::PREFIX_OP, 5);
  cut.Reset();
  cut.MoveRight();
  cut.MoveRight();
  EXPECT_TRUE(log.Contains(":ERROR:./util/utf8/internal/offsetmap.cc(323)] "
                           "OffsetMap::MoveRight() unknown operator 0"))
      << log.AllText();
  EXPECT_EQ(1, cut.MapForward(1));
  // No final copy (the map was flushed by hand): past the end maps like the
  // last offset the map covers.
  EXPECT_EQ(1, cut.MapForward(5));
}

TEST(OffsetMapTest, AlignedMapping) {
  const std::string text = "a\xC3\xA9\xE2\x82\xAC";  // a, U+00E9, U+20AC
  OffsetMap m;
  m.Copy(6);
  const int want[] = {0, 1, 1, 3, 3, 3, 6};
  for (int i = 0; i <= 6; ++i) {
    EXPECT_EQ(want[i], m.MapForwardAligned(i, text)) << i;
    EXPECT_EQ(want[i], m.MapBackAligned(i, text)) << i;
  }
  EXPECT_EQ(-1, m.MapForwardAligned(-1, text));
  const std::string lead_cont = "\x80\x80";
  OffsetMap id;
  id.Copy(2);
  EXPECT_EQ(0, id.MapForwardAligned(1, lead_cont));  // may reach 0
}

TEST(OffsetMapTest, CopyInsertsAndDeletes) {
  OffsetMap src, dst;
  src.Insert(3);
  src.Copy(1);
  src.Flush();
  src.Reset();
  EXPECT_FALSE(OffsetMap::CopyInserts(&src, &dst));
  dst.Flush();
  EXPECT_EQ("{Offsetmap: 1 bytes +03 }", dst.DebugString());

  OffsetMap dels, out;
  dels.Delete(70);
  dels.Flush();
  dels.Delete(2);  // not merged: the first was flushed
  dels.Flush();
  dels.Reset();  // already flushed: no final copy is added
  EXPECT_TRUE(OffsetMap::CopyDeletes(&dels, &out));
  out.Flush();
  EXPECT_EQ("{Offsetmap: 2 bytes &01 -08 }", out.DebugString());

  OffsetMap only, sink;
  only.Insert(2);
  only.Flush();
  EXPECT_TRUE(OffsetMap::CopyInserts(&only, &sink));
  EXPECT_TRUE(OffsetMap::CopyInserts(&only, &sink));  // exhausted
}

// Builds a random map over a given A length, with its per-byte forward image
// (-1 for a deleted byte).
void RandomEdit(std::mt19937* rng, int a_len, OffsetMap* m,
                std::vector<int>* image, int* out_len) {
  int a = 0, ap = 0;
  image->assign(a_len, -1);
  while (a < a_len) {
    const int op = std::uniform_int_distribution<int>(1, 3)(*rng);
    int len = std::uniform_int_distribution<int>(1, 6)(*rng);
    if (op != 2) len = std::min(len, a_len - a);
    if (op == 1) {
      m->Copy(len);
      for (int k = 0; k < len; ++k) (*image)[a + k] = ap + k;
      a += len;
      ap += len;
    } else if (op == 2) {
      m->Insert(len);
      ap += len;
    } else {
      m->Delete(len);
      a += len;
    }
  }
  if (std::uniform_int_distribution<int>(0, 1)(*rng) == 0) {
    const int len = std::uniform_int_distribution<int>(1, 4)(*rng);
    m->Insert(len);
    ap += len;
  }
  *out_len = ap;
}

TEST(OffsetMapTest, ComposeAgreesWithBothMaps) {
  std::mt19937 rng(7);
  testing_support::LogCapture log;
  for (int iter = 0; iter < kIterations; ++iter) {
    const int a_len = std::uniform_int_distribution<int>(0, 30)(rng);
    OffsetMap g, f, h;
    std::vector<int> g_image, f_image;
    int aprime_len, a2_len;
    RandomEdit(&rng, a_len, &g, &g_image, &aprime_len);
    RandomEdit(&rng, aprime_len, &f, &f_image, &a2_len);
    const std::string g_debug = g.DebugString();
    const std::string f_debug = f.DebugString();
    OffsetMap::ComposeOffsetMap(&g, &f, &h);
    ASSERT_TRUE(log.entries().empty()) << log.AllText() << g_debug << f_debug;
    // Bytes that both maps copy keep their place; the ends match.
    for (int a = 0; a < a_len; ++a) {
      const int ap = g_image[a];
      if (ap < 0 || f_image[ap] < 0) continue;
      ASSERT_EQ(f_image[ap], h.MapForward(a))
          << g_debug << " " << f_debug << " -> " << h.DebugString() << " a " << a;
      ASSERT_EQ(a, h.MapBack(f_image[ap]));
    }
    ASSERT_EQ(a2_len, h.MapForward(a_len)) << g_debug << " " << f_debug;
    ASSERT_EQ(a_len, h.MapBack(a2_len)) << g_debug << " " << f_debug;
  }
}

TEST(OffsetMapTest, ComposeCases) {
  struct {
    void (*g)(OffsetMap*);
    void (*f)(OffsetMap*);
    std::string h;
  } const cases[] = {
      // Lower-casing that shrinks, then a copy: the shrink survives.
      {[](OffsetMap* m) { m->Copy(2); m->Delete(1); m->Copy(3); },
       [](OffsetMap* m) { m->Copy(5); },
       "{Offsetmap: 3 bytes =02 -01 =04 }"},
      // An insertion that the second map deletes leaves nothing.
      {[](OffsetMap* m) { m->Copy(2); m->Insert(1); m->Copy(1); },
       [](OffsetMap* m) { m->Copy(2); m->Delete(1); m->Copy(1); },
       "{Offsetmap: 1 bytes =04 }"},
      // A copy that the second map deletes becomes a deletion, an insertion
      // that it copies stays an insertion.
      {[](OffsetMap* m) { m->Copy(3); m->Insert(2); },
       [](OffsetMap* m) { m->Delete(1); m->Copy(4); },
       "{Offsetmap: 4 bytes -01 =02 +02 =01 }"},
  };
  testing_support::LogCapture log;
  for (const auto& c : cases) {
    OffsetMap g, f, h;
    c.g(&g);
    c.f(&f);
    OffsetMap::ComposeOffsetMap(&g, &f, &h);
    EXPECT_EQ(c.h, h.DebugString());
  }
  // h may be one of its inputs.
  OffsetMap g, f;
  g.Copy(2);
  g.Delete(1);
  f.Copy(2);
  f.Insert(1);
  OffsetMap::ComposeOffsetMap(&g, &f, &g);
  EXPECT_EQ("{Offsetmap: 4 bytes =02 -01 +01 =01 }", g.DebugString());
  EXPECT_EQ(3, g.MapForward(3));
  EXPECT_TRUE(log.entries().empty()) << log.AllText();
}

TEST(OffsetMapTest, ComposeOfMismatchedMapsIsLogged) {
  testing_support::LogCapture log;
  OffsetMap g, f, h;
  g.Copy(3);
  f.Copy(5);
  OffsetMap::ComposeOffsetMap(&g, &f, &h);
  ASSERT_EQ(1u, log.entries().size());
  EXPECT_NE(std::string::npos,
            log.entries()[0].text.find(
                ":FATAL:./util/utf8/internal/offsetmap.cc(440)] Check failed: "
                "lo >= f->current_hi_aprimeoffset_ && CopyDeletes(f, h). "
                "f is longer than g. f->current_hi_aprimeoffset_ ="))
      << log.AllText();
  log.Clear();
  OffsetMap g2, f2, h2;
  g2.Copy(5);
  f2.Copy(3);
  OffsetMap::ComposeOffsetMap(&g2, &f2, &h2);
  ASSERT_EQ(1u, log.entries().size());
  EXPECT_NE(std::string::npos,
            log.entries()[0].text.find(
                ":FATAL:./util/utf8/internal/offsetmap.cc(457)] Check failed: "
                "!CopyDeletes(f, h). g is longer than f. "
                "f->current_hi_aprimeoffset_ = "))
      << log.AllText();
}

TEST(OffsetMapTest, Printing) {
  OffsetMap m;
  for (int i = 0; i < 25; ++i) {
    m.Copy(1);
    m.Insert(i + 1);
  }
  m.Copy(2);  // pending: Printmap flushes it
  testing_support::ScratchDir dir;
  ASSERT_FALSE(dir.path().empty());
  const std::string path = dir.File("map");
  m.Printmap(path.c_str());
  std::string want = "Offsetmap: 51 bytes\n";
  for (int i = 0; i < 51; ++i) {
    char item[8];
    if (i == 50) {
      snprintf(item, sizeof(item), "=02 ");
    } else if (i % 2 == 0) {
      snprintf(item, sizeof(item), "=01 ");
    } else {
      snprintf(item, sizeof(item), "+%02d ", i / 2 + 1);
    }
    want += item;
    if ((i + 1) % 20 == 0) want += "\n";
  }
  want += "\n";
  EXPECT_EQ(want, testing_support::ReadFileBytes(path));

  testing::internal::CaptureStderr();
  m.Printmap("/nonexistent-dir/x");
  EXPECT_EQ("/nonexistent-dir/x did not open\n",
            testing::internal::GetCapturedStderr());

  OffsetMap w;
  w.Copy(5);
  w.Insert(2);
  w.FlushAll();
  w.Reset();
  w.MoveRight();
  w.MoveRight();
  testing::internal::CaptureStderr();
  w.DumpWindow();
  w.DumpString();
  EXPECT_EQ(
      "A  [5..5)\nA' [5..7)\n  diff = 0\n=05 +02 =01 \n    ^^^     \n"
      "=05 +02 =01 \n",
      testing::internal::GetCapturedStderr());
}

TEST(OffsetMapTest, TracingWithVerboseFlag) {
  const int32_t saved = FLAGS_v;
  FLAGS_v = 3;
  testing::internal::CaptureStderr();
  {
    OffsetMap m;
    m.Copy(4);
    m.Delete(1);
    m.MapForward(2);
  }
  const std::string trace = testing::internal::GetCapturedStderr();
  FLAGS_v = saved;
  for (const char* part : {"New ", "Copy(4) ", "Delete(1) ", "Copy(1) ",
                           "FlushAll: =04 -01 =01 \n", "MoveRight\n",
                           "MapForward(2) ", "= 2\n", "A  [0..4)\n"}) {
    EXPECT_NE(std::string::npos, trace.find(part)) << part << " in " << trace;
  }
  FLAGS_v = 2;
  testing::internal::CaptureStderr();
  {
    OffsetMap quiet;
    quiet.Copy(1);
    quiet.MapForward(0);
  }
  FLAGS_v = saved;
  EXPECT_EQ("", testing::internal::GetCapturedStderr());
}

}  // namespace
