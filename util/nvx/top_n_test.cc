// Tests of util::nvx::TopN.

#include "util/nvx/top_n.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "gtest/gtest.h"
#include "testing/log_capture.h"

namespace {

using util::nvx::TopN;

std::vector<int> Sorted(std::vector<int>* v) {
  std::unique_ptr<std::vector<int>> owned(v);
  std::sort(owned->begin(), owned->end());
  return *owned;
}

TEST(TopNTest, WalkThroughTheThreeStates) {
  TopN<int, std::greater<int>> top(3);
  top.push(5);
  top.push(1);
  top.push(4);
  EXPECT_EQ(3u, top.size());
  EXPECT_EQ(1, top.peek_bottom());  // unordered -> worst known
  top.push(0);                       // fourth slot: heap {1, 4, 5}, spare 0
  EXPECT_EQ(3u, top.size());
  EXPECT_EQ(1, top.peek_bottom());
  top.push(9);  // keeps {4, 5, 9}, evicts 1
  EXPECT_EQ(4, top.peek_bottom());
  top.push(3);  // not better than 4: no change
  EXPECT_EQ(4, top.peek_bottom());
  EXPECT_EQ((std::vector<int>{4, 5, 9}), Sorted(top.ExtractUnsorted()));
}

TEST(TopNTest, WorstKnownFrontStaysWorstWhenWorseValuesArrive) {
  TopN<int, std::greater<int>> top(4);
  top.push(5);
  top.push(3);
  EXPECT_EQ(3, top.peek_bottom());
  top.push(2);  // worse than the front: takes the front's place
  EXPECT_EQ(2, top.peek_bottom());
  top.push(7);  // better: appended behind
  EXPECT_EQ(2, top.peek_bottom());
  EXPECT_EQ((std::vector<int>{2, 3, 5, 7}), Sorted(top.ExtractUnsorted()));
}

TEST(TopNTest, LimitZeroIgnoresEverything) {
  TopN<int, std::greater<int>> top(0);
  for (int i = 0; i < 5; ++i) top.push(i);
  EXPECT_EQ(0u, top.size());
  EXPECT_TRUE(top.empty());
  std::unique_ptr<std::vector<int>> out(top.ExtractUnsorted());
  EXPECT_TRUE(out->empty());
}

TEST(TopNTest, EqualToWorstIsNotAdmitted) {
  // Pairs whose first members tie: the evicted spare shows which one stayed.
  typedef std::pair<int, int> P;
  struct ByFirst {
    bool operator()(const P& a, const P& b) const { return a.first > b.first; }
  };
  TopN<P, ByFirst> top(2);
  top.push(P(5, 0));
  top.push(P(3, 1));
  top.push(P(1, 2));  // heap {5, 3}
  top.push(P(3, 3));  // equal to the worst: ignored
  EXPECT_EQ(P(3, 1), top.peek_bottom());
  std::unique_ptr<std::vector<P>> out(top.ExtractUnsorted());
  ASSERT_EQ(2u, out->size());  // exactly n after extraction from a heap
  std::sort(out->begin(), out->end());
  EXPECT_EQ((std::vector<P>{P(3, 1), P(5, 0)}), *out);
}

TEST(TopNTest, FirstOfEquallyBadWins) {
  typedef std::pair<int, int> P;
  struct ByFirst {
    bool operator()(const P& a, const P& b) const { return a.first > b.first; }
  };
  TopN<P, ByFirst> top(5);
  top.push(P(4, 0));
  top.push(P(1, 1));
  top.push(P(1, 2));
  top.push(P(6, 3));
  EXPECT_EQ(P(1, 1), top.peek_bottom());
}

TEST(TopNTest, PairsOfIntAndString) {
  typedef std::pair<int, std::string> P;
  std::greater<P> better;
  EXPECT_TRUE(better(P(5, "b"), P(5, "a")));
  EXPECT_TRUE(better(P(5, "ab"), P(5, "a")));
  EXPECT_TRUE(better(P(5, "\xC3"), P(5, "z")));  // bytes compare unsigned
  TopN<P, std::greater<P>> top(2);
  for (const P& p : {P(5, "a"), P(5, "ab"), P(2, "zz"), P(5, "b")}) top.push(p);
  std::unique_ptr<std::vector<P>> out(top.ExtractUnsorted());
  std::sort(out->begin(), out->end());
  EXPECT_EQ((std::vector<P>{P(5, "ab"), P(5, "b")}), *out);
}

TEST(TopNTest, MatchesSortAgainstRandomStreams) {
  std::mt19937 rng(12345);
  for (int round = 0; round < 300; ++round) {
    const size_t limit = rng() % 8;
    const int count = static_cast<int>(rng() % 40);
    std::vector<int> all;
    TopN<int, std::greater<int>> top(limit);
    for (int i = 0; i < count; ++i) {
      const int v = static_cast<int>(rng() % 10);  // many ties
      all.push_back(v);
      top.push(v);
      if (rng() % 4 == 0 && !top.empty()) {
        std::vector<int> sorted = all;
        std::sort(sorted.begin(), sorted.end(), std::greater<int>());
        const size_t kept = std::min(limit, sorted.size());
        ASSERT_EQ(sorted[kept - 1], top.peek_bottom()) << "round " << round;
      }
    }
    std::sort(all.begin(), all.end(), std::greater<int>());
    all.resize(std::min(limit, all.size()));
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all.size(), top.size());
    ASSERT_EQ(all, Sorted(top.ExtractUnsorted())) << "round " << round;
  }
}

// Former faults.
TEST(TopNTest, PushingTheWorstKeptValueBackIsSafe) {
  // v refers into the element vector, whose storage the append moves; the
  // sanitizer build faults on a read through the old reference.
  TopN<float, std::greater<float>> top(4);
  top.push(2.0f);
  top.push(1.0f);
  EXPECT_EQ(1.0f, top.peek_bottom());  // worst known; two slots, both used
  top.push(top.peek_bottom());         // equal to the front: takes its place
  EXPECT_EQ(1.0f, top.peek_bottom());
  top.push(3.0f);
  top.push(top.peek_bottom());  // fifth value: becomes a heap
  EXPECT_EQ(4u, top.size());
  EXPECT_EQ(1.0f, top.peek_bottom());
  std::unique_ptr<std::vector<float>> out(top.ExtractUnsorted());
  std::sort(out->begin(), out->end());
  EXPECT_EQ((std::vector<float>{1.0f, 1.0f, 2.0f, 3.0f}), *out);
}

TEST(TopNTest, PeekBottomOfEmptyLogsTheCheckAndStaysInBounds) {
  testing_support::LogCapture capture;
  TopN<std::string, std::greater<std::string>> top(3);
  EXPECT_EQ("", top.peek_bottom());
  ASSERT_EQ(1u, capture.entries().size());
  EXPECT_TRUE(capture.Contains(":FATAL:./util/nvx/top_n.h(284)] "
                               "Check failed: !empty(). "))
      << capture.AllText();

  // A TopN with limit 0 and one emptied by extraction are empty too.
  TopN<int, std::greater<int>> none(0);
  none.push(3);
  EXPECT_EQ(0, none.peek_bottom());
  TopN<int, std::greater<int>> spent(2);
  spent.push(1);
  delete spent.ExtractUnsorted();
  EXPECT_TRUE(spent.empty());
  EXPECT_EQ(0, spent.peek_bottom());
  EXPECT_EQ(3u, capture.entries().size());

  // After extraction a push starts afresh.
  spent.push(8);
  EXPECT_EQ(8, spent.peek_bottom());
}

}  // namespace
