#include "base/callback.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "gtest/gtest.h"
#include "testing/log_capture.h"

namespace {

using testing_support::LogCapture;

// Counts its runs and its deletion.
class CountingClosure : public Closure {
 public:
  CountingClosure(std::atomic<int>* runs, bool* deleted)
      : runs_(runs), deleted_(deleted) {}
  ~CountingClosure() override {
    if (deleted_ != nullptr) *deleted_ = true;
  }
  void Run() override { runs_->fetch_add(1); }

 private:
  std::atomic<int>* runs_;
  bool* deleted_;
};

// A stand-in for the model registry: a loader with three bound values and
// the location as run argument.
class Loader {
 public:
  enum Access { kReadOnly = 0, kReadWrite = 1 };
  std::string* Load(Access access, bool writable, unsigned int size,
                    const std::string& location) {
    ++calls;
    return new std::string(std::to_string(access) + "," +
                           std::to_string(writable) + "," +
                           std::to_string(size) + "," + location);
  }
  int calls = 0;
};

class DerivedLoader : public Loader {};

TEST(CallbackTest, BaseClassesAreNotRepeatable) {
  std::atomic<int> runs(0);
  CountingClosure closure(&runs, nullptr);
  Closure* c = &closure;
  EXPECT_FALSE(c->IsRepeatable());
  LogCapture capture;
  c->CheckIsRepeatable();  // does nothing
  EXPECT_TRUE(capture.entries().empty());
}

TEST(CallbackTest, MemberCallbackRunsOnceAndDeletesItself) {
  Loader loader;
  ResultCallback1<std::string*, const std::string&>* callback =
      NewCallback(&loader, &Loader::Load, Loader::kReadWrite, true, 4096u);
  EXPECT_FALSE(callback->IsRepeatable());
  EXPECT_EQ(0, loader.calls);
  // Bound values first, the run argument last. The sanitizer build would
  // report a leak if Run did not free the callback.
  std::string* result = callback->Run("/data/model");
  ASSERT_NE(nullptr, result);
  EXPECT_EQ("1,1,4096,/data/model", *result);
  EXPECT_EQ(1, loader.calls);
  delete result;
}

TEST(CallbackTest, MemberCallbackOnDerivedObjectAndUnrunDelete) {
  DerivedLoader loader;
  ResultCallback1<std::string*, const std::string&>* callback =
      NewCallback(&loader, &Loader::Load, Loader::kReadOnly, false, 0);
  std::string* result = callback->Run("x");
  EXPECT_EQ("0,0,0,x", *result);
  delete result;
  // Never run: its holder deletes it through the virtual destructor.
  delete NewCallback(&loader, &Loader::Load, Loader::kReadOnly, false, 1);
  EXPECT_EQ(1, loader.calls);
}

TEST(CallbackTest, MemberCallbackCheckIsRepeatableLogsOnce) {
  Loader loader;
  ResultCallback1<std::string*, const std::string&>* callback =
      NewCallback(&loader, &Loader::Load, Loader::kReadOnly, false, 0);
  LogCapture capture;
  callback->CheckIsRepeatable();
  ASSERT_EQ(1u, capture.entries().size());
  EXPECT_EQ(6, capture.entries()[0].priority);
  EXPECT_NE(std::string::npos,
            capture.entries()[0].text.find(
                ":FATAL:./base/callback.cc(14)] A ResultCallback1<R,A1> made "
                "with NewCallback() is not a repeatable callback!\r\n"))
      << capture.AllText();
  // The program goes on and the callback still works.
  delete callback->Run("y");
  EXPECT_EQ(1, loader.calls);
}

TEST(CallbackTest, FailIsRepeatableNamesTheCallback) {
  LogCapture capture;
  CallbackUtils_::FailIsRepeatable("Closure");
  ASSERT_EQ(1u, capture.entries().size());
  EXPECT_TRUE(capture.Contains(
      "A Closure made with NewCallback() is not a repeatable callback!"));
}

TEST(CallbackTest, BarrierWithCountBelowOneRunsAtOnce) {
  for (int n : {0, -3}) {
    std::atomic<int> runs(0);
    bool deleted = false;
    CountingClosure* done = new CountingClosure(&runs, &deleted);
    EXPECT_EQ(nullptr, NewBarrierClosure(n, done)) << n;
    EXPECT_EQ(1, runs.load()) << n;
    EXPECT_FALSE(deleted);  // the barrier never owned it
    delete done;
  }
  EXPECT_EQ(nullptr, NewBarrierClosure(0, nullptr));
}

TEST(CallbackTest, BarrierRunsDoneOnTheLastRun) {
  std::atomic<int> runs(0);
  bool deleted = false;
  CountingClosure* done = new CountingClosure(&runs, &deleted);
  Closure* barrier = NewBarrierClosure(3, done);
  ASSERT_NE(nullptr, barrier);
  EXPECT_FALSE(barrier->IsRepeatable());
  barrier->Run();
  barrier->Run();
  EXPECT_EQ(0, runs.load());
  barrier->Run();  // deletes the barrier (the sanitizer build checks it)
  EXPECT_EQ(1, runs.load());
  EXPECT_FALSE(deleted);  // done is run, not deleted
  delete done;

  // A barrier of one with nothing to run at the end.
  NewBarrierClosure(1, nullptr)->Run();
}

TEST(CallbackTest, UnfinishedBarrierDeletesDone) {
  std::atomic<int> runs(0);
  bool deleted = false;
  Closure* barrier =
      NewBarrierClosure(2, new CountingClosure(&runs, &deleted));
  barrier->Run();
  delete barrier;
  EXPECT_TRUE(deleted);
  EXPECT_EQ(0, runs.load());
}

TEST(CallbackTest, BarrierCheckIsRepeatableLogs) {
  std::atomic<int> runs(0);
  Closure* barrier = NewBarrierClosure(1, new CountingClosure(&runs, nullptr));
  LogCapture capture;
  barrier->CheckIsRepeatable();
  ASSERT_EQ(1u, capture.entries().size());
  EXPECT_NE(std::string::npos,
            capture.entries()[0].text.find(
                ":FATAL:./base/callback.cc(30)] BarrierClosure is not a "
                "repeatable callback!\r\n"))
      << capture.AllText();
  delete barrier;
}

// Eight threads run one barrier; exactly one of the runs runs done, and the
// barrier is freed once (the sanitizer build checks the memory).
TEST(CallbackTest, BarrierFromSeveralThreads) {
  const int kThreads = 8;
#if defined(__SANITIZE_ADDRESS__)
  const int kRunsPerThread = 2000;
  const int kRounds = 5;
#else
  const int kRunsPerThread = 20000;
  const int kRounds = 20;
#endif
  for (int round = 0; round < kRounds; ++round) {
    std::atomic<int> runs(0);
    bool deleted = false;
    CountingClosure* done = new CountingClosure(&runs, &deleted);
    Closure* barrier = NewBarrierClosure(kThreads * kRunsPerThread, done);
    std::atomic<bool> go(false);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&go, barrier]() {
        while (!go.load()) {
        }
        for (int i = 0; i < kRunsPerThread; ++i) barrier->Run();
      });
    }
    go.store(true);
    for (std::thread& t : threads) t.join();
    ASSERT_EQ(1, runs.load()) << round;
    EXPECT_FALSE(deleted);
    delete done;
  }
}

TEST(CallbackTest, DoNothing) {
  void (*f)() = &DoNothing;
  f();
}

}  // namespace
