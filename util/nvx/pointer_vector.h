// util::nvx::PointerVector: a growable array of owning pointers.
//
// Whatever the vector holds it deletes when the pointers are erased or the
// vector is destroyed. Indexing, size, iteration, appending and swapping are
// those of the underlying std::vector and deal in the raw pointers: an
// element converts to T* and can be assigned a T*. Assigning over a slot does
// not delete what the slot held (release it first). A null slot is allowed
// and skipped when elements are deleted.
//
// Not safe to change from two threads at once.

#ifndef UTIL_NVX_POINTER_VECTOR_H_
#define UTIL_NVX_POINTER_VECTOR_H_

#include <stddef.h>

#include <utility>
#include <vector>

namespace util {
namespace nvx {

template <typename T>
class PointerVector {
 public:
  // One slot: an owning pointer to a T, or null.
  class Holder {
   public:
    Holder() : ptr_(nullptr) {}
    Holder(T* p) : ptr_(p) {}  // NOLINT: implicit by design
    Holder& operator=(T* p) {
      ptr_ = p;
      return *this;
    }
    operator T*() const { return ptr_; }  // NOLINT: implicit by design
    T* operator->() const { return ptr_; }
    T& operator*() const { return *ptr_; }
    T* get() const { return ptr_; }

   private:
    T* ptr_;
  };

  typedef typename std::vector<Holder>::iterator iterator;
  typedef typename std::vector<Holder>::const_iterator const_iterator;
  typedef typename std::vector<Holder>::size_type size_type;

  PointerVector() {}
  ~PointerVector() { clear(); }
  PointerVector(const PointerVector&) = delete;
  PointerVector& operator=(const PointerVector&) = delete;

  size_type size() const { return v_.size(); }
  bool empty() const { return v_.empty(); }
  void reserve(size_type n) { v_.reserve(n); }

  Holder& operator[](size_type i) { return v_[i]; }
  const Holder& operator[](size_type i) const { return v_[i]; }
  Holder& front() { return v_.front(); }
  const Holder& front() const { return v_.front(); }
  Holder& back() { return v_.back(); }
  const Holder& back() const { return v_.back(); }

  iterator begin() { return v_.begin(); }
  iterator end() { return v_.end(); }
  const_iterator begin() const { return v_.begin(); }
  const_iterator end() const { return v_.end(); }

  // Takes ownership of p (which may be null).
  void push_back(T* p) { v_.push_back(Holder(p)); }

  void swap(PointerVector& other) { v_.swap(other.v_); }

  // Gives up ownership of the object in slot i and returns it; the slot
  // stays, holding null.
  T* release(size_type i) {
    T* p = v_[i].get();
    v_[i] = nullptr;
    return p;
  }

  // For each slot in [first, last), in order, sets the slot to null and then
  // deletes the object it held; then closes the gap and shortens the vector.
  // Returns an iterator to the position of first.
  iterator erase(iterator first, iterator last) {
    for (iterator it = first; it != last; ++it) {
      T* p = it->get();
      *it = nullptr;
      delete p;
    }
    return v_.erase(first, last);
  }
  iterator erase(iterator pos) { return erase(pos, pos + 1); }

  // Deletes every object and empties the vector.
  void clear() { erase(v_.begin(), v_.end()); }

 private:
  std::vector<Holder> v_;
};

}  // namespace nvx
}  // namespace util

#endif  // UTIL_NVX_POINTER_VECTOR_H_
