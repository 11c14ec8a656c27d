// Callbacks: heap objects that bundle a function or a member function with
// bound arguments, run later through a virtual Run.
//
// Every callback says whether it may run more than once (IsRepeatable). The
// ones made here run once: a one-shot callback deletes itself at the end of
// its Run, so the caller must not touch it afterwards. A callback that is
// never run is deleted by its holder through the virtual destructor.
//
//   ResultCallback1<Model*, const std::string&>* loader =
//       NewCallback(registry, &Registry::Load, access, writable, size);
//   Model* model = loader->Run(location);  // loader is gone now
//
//   Closure* barrier = NewBarrierClosure(3, done);  // done runs on the 3rd Run

#ifndef BASE_CALLBACK_H_
#define BASE_CALLBACK_H_

#include <stdint.h>

#include <atomic>
#include <type_traits>

// Shared by the callback classes: the message of a callback that is asked
// to be repeatable and is not.
struct CallbackUtils_ {
  // Logs "A <name> made with NewCallback() is not a repeatable callback!" at
  // FATAL and returns.
  static void FailIsRepeatable(const char* name);
};

// No argument, no result.
class Closure {
 public:
  virtual ~Closure() {}
  virtual bool IsRepeatable() const { return false; }
  virtual void CheckIsRepeatable() const {}
  virtual void Run() = 0;
};

// One argument of type A1, a result of type R.
template <class R, class A1>
class ResultCallback1 {
 public:
  virtual ~ResultCallback1() {}
  virtual bool IsRepeatable() const { return false; }
  virtual void CheckIsRepeatable() const {}
  virtual R Run(A1) = 0;
};

// One argument, no result.
template <class A1>
class Callback1 {
 public:
  virtual ~Callback1() {}
  virtual bool IsRepeatable() const { return false; }
  virtual void CheckIsRepeatable() const {}
  virtual void Run(A1) = 0;
};

// Two arguments, no result.
template <class A1, class A2>
class Callback2 {
 public:
  virtual ~Callback2() {}
  virtual bool IsRepeatable() const { return false; }
  virtual void CheckIsRepeatable() const {}
  virtual void Run(A1, A2) = 0;
};

// A member function of T taking three bound values and one run argument.
// With del true the callback runs once and deletes itself; with del false it
// may run any number of times and its holder deletes it. Not to be shared
// between threads.
template <bool del, class R, class T, class P1, class P2, class P3, class A1>
class _MemberResultCallback_3_1 : public ResultCallback1<R, A1> {
 public:
  typedef R (T::*MemberSignature)(P1, P2, P3, A1);

  _MemberResultCallback_3_1(T* object, MemberSignature member, P1 p1, P2 p2,
                            P3 p3)
      : object_(object), member_(member), p1_(p1), p2_(p2), p3_(p3) {}
  _MemberResultCallback_3_1(const _MemberResultCallback_3_1&) = delete;
  _MemberResultCallback_3_1& operator=(const _MemberResultCallback_3_1&) =
      delete;

  bool IsRepeatable() const override { return !del; }
  void CheckIsRepeatable() const override {
    if (del) CallbackUtils_::FailIsRepeatable("ResultCallback1<R,A1>");
  }

  // Calls object->member(p1, p2, p3, a1); a one-shot callback then clears
  // its member pointer and deletes itself before returning the result.
  R Run(A1 a1) override {
    if (!del) return (object_->*member_)(p1_, p2_, p3_, a1);
    if constexpr (std::is_void<R>::value) {
      (object_->*member_)(p1_, p2_, p3_, a1);
      member_ = nullptr;
      delete this;
    } else {
      R result = (object_->*member_)(p1_, p2_, p3_, a1);
      member_ = nullptr;
      delete this;
      return result;
    }
  }

 private:
  template <class P>
  using Stored = typename std::remove_cv<
      typename std::remove_reference<P>::type>::type;

  T* object_;
  MemberSignature member_;  // null once a one-shot callback has run
  Stored<P1> p1_;
  Stored<P2> p2_;
  Stored<P3> p3_;
};

// A one-shot callback that runs object->member(p1, p2, p3, a1) when run with
// a1, and then deletes itself.
template <class T1, class T2, class R, class P1, class P2, class P3, class A1>
inline ResultCallback1<R, A1>* NewCallback(
    T1* object, R (T2::*member)(P1, P2, P3, A1),
    typename std::common_type<P1>::type p1,
    typename std::common_type<P2>::type p2,
    typename std::common_type<P3>::type p3) {
  return new _MemberResultCallback_3_1<true, R, T2, P1, P2, P3, A1>(
      object, member, p1, p2, p3);
}

// Runs its closure `done` after it has itself been run n times; the run that
// brings the count to zero deletes the barrier first, then runs done. The
// count is a 32-bit atomic changed by compare-and-swap, so the runs may come
// from several threads at once: exactly one of them runs done. Owns done
// until it is run (deleting an unfinished barrier deletes done).
class BarrierClosure : public Closure {
 public:
  BarrierClosure(int32_t n, Closure* done) : done_(done), count_(n) {}
  ~BarrierClosure() override;
  BarrierClosure(const BarrierClosure&) = delete;
  BarrierClosure& operator=(const BarrierClosure&) = delete;

  // Logs "BarrierClosure is not a repeatable callback!" at FATAL.
  void CheckIsRepeatable() const override;
  void Run() override;

 private:
  Closure* done_;                // null once handed over to run
  std::atomic<int32_t> count_;   // runs still to come
};

// When n < 1, runs done at once and returns null; otherwise returns a new
// BarrierClosure that runs done on its n-th run. A null done is allowed and
// means nothing runs at the end.
Closure* NewBarrierClosure(int n, Closure* done);

// Does nothing; for places that need a function and no work.
void DoNothing();

#endif  // BASE_CALLBACK_H_
