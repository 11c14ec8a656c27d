// util::nvx::TopN: keeps the best n of a stream of values under a comparator.
//
// Cmp(a, b) true means a is better than b; with std::greater<T> the largest
// values are kept. Once n values are held, each further value costs one
// comparison with the worst kept value, and a heap update of O(log n) only
// when it is admitted. After the element vector has grown to n + 1 slots no
// push allocates.
//
//   util::nvx::TopN<float, std::greater<float> > top(10);
//   for (float s : scores) top.push(s);
//   float threshold = top.peek_bottom();  // the 10th best (needs one push)
//
// Not safe to change from two threads at once.

#ifndef UTIL_NVX_TOP_N_H_
#define UTIL_NVX_TOP_N_H_

#include <stddef.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "i18n/input/engine/stubs/norvex3/base/logging.h"

namespace util {
namespace nvx {

template <typename T, typename Cmp = std::greater<T> >
class TopN {
 public:
  // An empty TopN that keeps at most limit values.
  explicit TopN(size_t limit, const Cmp& cmp = Cmp())
      : elements_(new std::vector<T>), limit_(limit), cmp_(cmp),
        state_(kUnordered) {}
  ~TopN() { delete elements_; }
  TopN(const TopN&) = delete;
  TopN& operator=(const TopN&) = delete;

  size_t limit() const { return limit_; }
  // The number of kept values: never more than limit().
  size_t size() const {
    if (elements_ == nullptr) return 0;
    return std::min(limit_, elements_->size());
  }
  bool empty() const { return size() == 0; }

  // Offers v. With a limit of 0 every value is ignored. Once limit() values
  // are held, v is kept only when it is strictly better than the worst kept
  // value, which it then evicts.
  void push(const T& v) {
    if (limit_ == 0) return;
    if (elements_ == nullptr) {  // extracted: start afresh
      elements_ = new std::vector<T>;
      state_ = kUnordered;
    }
    std::vector<T>& e = *elements_;
    if (state_ == kHeap) {
      if (!cmp_(v, e.front())) return;
      // v goes into the spare slot and up the heap of all n + 1; the worst of
      // the n + 1 then moves to the spare slot.
      e.back() = v;
      std::push_heap(e.begin(), e.end(), cmp_);
      std::pop_heap(e.begin(), e.end(), cmp_);
      return;
    }
    e.push_back(v);
    // v may refer into the vector (a value from peek_bottom) and dangle once
    // push_back has moved the storage: compare its copy at the back.
    if (state_ == kWorstKnown && !cmp_(e.back(), e.front())) {
      using std::swap;
      swap(e.front(), e.back());  // the front stays a worst element
    }
    if (e.size() > limit_) {
      std::make_heap(e.begin(), e.end(), cmp_);
      std::pop_heap(e.begin(), e.end(), cmp_);
      state_ = kHeap;
    }
  }

  // The worst kept value. Needs a non-empty TopN: on an empty one it logs the
  // check "!empty()" and returns a default-constructed T.
  const T& peek_bottom() {
    if (empty()) {
      logging::LogMessage(kSourceFile, kEmptyCheckLine, logging::FATAL)
              .stream()
          << "Check failed: !empty(). ";
      static const T kNoValue{};
      return kNoValue;
    }
    std::vector<T>& e = *elements_;
    if (state_ == kUnordered) {
      size_t worst = 0;
      for (size_t i = 1; i < e.size(); ++i) {
        if (cmp_(e[worst], e[i])) worst = i;  // the first of equals wins
      }
      if (worst != 0) {
        using std::swap;
        swap(e[0], e[worst]);
      }
      state_ = kWorstKnown;
    }
    return e.front();
  }

  // Hands the kept values, in no particular order, to the caller, which owns
  // the vector. The TopN is empty afterwards; a later push starts afresh.
  std::vector<T>* ExtractUnsorted() {
    std::vector<T>* out = elements_ == nullptr ? new std::vector<T>
                                               : elements_;
    if (elements_ != nullptr && state_ == kHeap) out->pop_back();  // the spare
    elements_ = nullptr;
    state_ = kUnordered;
    return out;
  }

 private:
  enum State {
    kUnordered = 0,   // at most n values in arrival order
    kWorstKnown = 1,  // as kUnordered, and the front is a worst value
    kHeap = 2,        // n + 1 values: a heap of n (worst at the front), then
                      // the spare slot holding the last evicted value
  };
  // Where the empty check of peek_bottom is reported from.
  static constexpr const char* kSourceFile = "./util/nvx/top_n.h";
  static constexpr int kEmptyCheckLine = 284;

  std::vector<T>* elements_;  // owned; null only after ExtractUnsorted
  size_t limit_;
  Cmp cmp_;
  State state_;
};

}  // namespace nvx
}  // namespace util

#endif  // UTIL_NVX_TOP_N_H_
