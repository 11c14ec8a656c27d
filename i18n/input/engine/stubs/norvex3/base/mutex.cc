// Mutex and its scoped lockers over one POSIX mutex.

#include "i18n/input/engine/stubs/norvex3/base/mutex.h"

Mutex::Mutex() : mutex_(new pthread_mutex_t) {
  pthread_mutex_init(mutex_, nullptr);
}

Mutex::Mutex(base::LinkerInitialized) : mutex_(new pthread_mutex_t) {
  pthread_mutex_init(mutex_, nullptr);
}

Mutex::~Mutex() {
  // Must come before the delete, which frees the memory it works on. POSIX leaves destroying a
  // locked mutex undefined.
  pthread_mutex_destroy(mutex_);
  delete mutex_;
}

void Mutex::Lock() { pthread_mutex_lock(mutex_); }

void Mutex::Unlock() { pthread_mutex_unlock(mutex_); }

// A nonzero result, such as EBUSY while another thread holds the mutex, counts as not taken.
bool Mutex::TryLock() { return pthread_mutex_trylock(mutex_) == 0; }

bool Mutex::LockWithTimeout(unsigned /*timeout_ms*/) {
  return pthread_mutex_lock(mutex_) == 0;
}

// The null test short-circuits, so locked_ is false and the destructor leaves a null mu_ alone.
ReaderMutexLock::ReaderMutexLock(Mutex* mu, unsigned timeout)
    : mu_(mu), locked_(mu != nullptr && mu->LockWithTimeout(timeout)) {}

ReaderMutexLock::~ReaderMutexLock() {
  if (locked_) mu_->Unlock();
}

WriterMutexLock::WriterMutexLock(Mutex* mu, unsigned timeout)
    : mu_(mu), locked_(mu != nullptr && mu->LockWithTimeout(timeout)) {}

WriterMutexLock::~WriterMutexLock() {
  if (locked_) mu_->Unlock();
}
