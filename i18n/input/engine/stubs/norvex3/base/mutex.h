// Mutex: a thin owner of one POSIX mutex, with scoped lockers.
//
// There is no shared reader mode: ReaderLock and WriterLock both take the
// one exclusive mutex. The mutex is not recursive. Global mutexes are built by
// their static initialisers at load (the base::LinkerInitialized form) and
// destroyed at unload.
//
//   static Mutex cache_mu(base::LINKER_INITIALIZED);
//   {
//     MutexLock lock(&cache_mu);
//     ... touch the cache ...
//   }

#ifndef I18N_INPUT_ENGINE_STUBS_NORVEX3_BASE_MUTEX_H_
#define I18N_INPUT_ENGINE_STUBS_NORVEX3_BASE_MUTEX_H_

#include <pthread.h>

namespace base {
// Tag of the constructor used for mutexes that are globals.
enum LinkerInitialized { LINKER_INITIALIZED };
}  // namespace base

// Owns one POSIX mutex made with default attributes. May be shared between
// threads; the object itself must outlive every thread that locks it.
class Mutex {
 public:
  Mutex();
  explicit Mutex(base::LinkerInitialized);
  ~Mutex();
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;

  // Blocks until the mutex is held.
  void Lock();
  void Unlock();
  // Takes the mutex when it is free; true when it was taken.
  bool TryLock();
  // Ignores the time-out and blocks until the mutex is held. True when
  // locked, false when the POSIX lock reports an error.
  bool LockWithTimeout(unsigned timeout_ms);

  // The reader and writer forms take the same exclusive mutex.
  void ReaderLock() { Lock(); }
  void ReaderUnlock() { Unlock(); }
  void WriterLock() { Lock(); }
  void WriterUnlock() { Unlock(); }

  // Offered for callers that document a lock requirement; checks nothing.
  void AssertHeld() const {}
  void AssertReaderHeld() const {}

 private:
  pthread_mutex_t* mutex_;  // owned; never null after construction
};

// Scoped lockers. Each locks mu at construction when mu is not null (the
// time-out is ignored: the lock blocks), remembers whether the lock was
// taken, and unlocks at destruction only if it was.
class ReaderMutexLock {
 public:
  explicit ReaderMutexLock(Mutex* mu, unsigned timeout = 0);
  ~ReaderMutexLock();
  ReaderMutexLock(const ReaderMutexLock&) = delete;
  ReaderMutexLock& operator=(const ReaderMutexLock&) = delete;
  // Whether the constructor took the lock.
  bool locked() const { return locked_; }

 private:
  Mutex* mu_;
  bool locked_;
};

class WriterMutexLock {
 public:
  explicit WriterMutexLock(Mutex* mu, unsigned timeout = 0);
  ~WriterMutexLock();
  WriterMutexLock(const WriterMutexLock&) = delete;
  WriterMutexLock& operator=(const WriterMutexLock&) = delete;
  bool locked() const { return locked_; }

 private:
  Mutex* mu_;
  bool locked_;
};

// The plain scoped lock; the same as WriterMutexLock.
class MutexLock : public WriterMutexLock {
 public:
  explicit MutexLock(Mutex* mu, unsigned timeout = 0)
      : WriterMutexLock(mu, timeout) {}
};

#endif  // I18N_INPUT_ENGINE_STUBS_NORVEX3_BASE_MUTEX_H_
