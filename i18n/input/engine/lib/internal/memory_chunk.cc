// MemoryChunk and its reference-counted storage.

#include "i18n/input/engine/lib/internal/memory_chunk.h"

#include <stdlib.h>
#include <string.h>

#include <atomic>
#include <new>

#include "i18n/input/engine/lib/internal/mmap.h"

namespace i18n_input {
namespace engine {

namespace {

// Allocations left before the test-only limit makes them fail; negative
// when there is no limit.
int64_t allocations_allowed = -1;

// True when an allocation may go ahead (and counts it against the limit).
bool MayAllocate() {
  if (allocations_allowed < 0) return true;
  if (allocations_allowed == 0) return false;
  --allocations_allowed;
  return true;
}

void* Malloc(size_t size) { return MayAllocate() ? malloc(size) : nullptr; }

void* Realloc(void* bytes, size_t size) {
  return MayAllocate() ? realloc(bytes, size) : nullptr;
}

}  // namespace

// Exactly one of three kinds holds: a view (parent_ set; base_ points into
// the parent's bytes), a mapping (mmap_ set; base_ and size_ are its own),
// or heap storage (both null; base_ from malloc/realloc, or null with size
// 0).
class MemoryChunk::Impl {
 public:
  // Heap storage of no bytes, one reference.
  Impl() : parent_(nullptr), base_(nullptr), size_(0), ref_(1),
           mmap_(nullptr) {}
  ~Impl() { Free(); }
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  // Takes ownership of `mmap`; one that holds no bytes is deleted at once.
  explicit Impl(MMap* mmap) : Impl() {
    if (mmap == nullptr) return;
    if (mmap->GetBasePointer() == nullptr || mmap->GetSize() == 0) {
      delete mmap;
      return;
    }
    mmap_ = mmap;
    base_ = mmap->GetBasePointer();
    size_ = mmap->GetSize();
  }

  void Ref() {
    int32_t count = ref_.load(std::memory_order_relaxed);
    while (!ref_.compare_exchange_weak(count, count + 1,
                                       std::memory_order_relaxed)) {
    }
  }
  // Drops one reference; the last one deletes this storage.
  void Unref() {
    int32_t count = ref_.load(std::memory_order_relaxed);
    while (!ref_.compare_exchange_weak(count, count - 1,
                                       std::memory_order_acq_rel)) {
    }
    if (count == 1) delete this;
  }
  int32_t GetRef() const { return ref_.load(std::memory_order_acquire); }

  const char* GetConstBasePointer() const { return base_; }
  uint32_t GetSize() const { return size_; }

  // Copy-on-write in place: a view or a read-only mapping becomes heap
  // storage holding the same bytes. False on allocation failure, unchanged.
  bool CopyOnWrite() {
    const bool read_only_mapping =
        mmap_ != nullptr && mmap_->GetAccessAttribute() == MMap::kReadOnly;
    if (parent_ == nullptr && !read_only_mapping) return true;
    return MoveToHeap(size_);
  }

  // The writable base after CopyOnWrite; null when that fails.
  char* GetBasePointer() {
    if (!CopyOnWrite()) return nullptr;
    return base_;
  }

  // A new heap storage holding a copy of the bytes, or null.
  Impl* Clone() const {
    Impl* clone = MayAllocate() ? new (std::nothrow) Impl() : nullptr;
    if (clone == nullptr) return nullptr;
    if (size_ > 0) {
      char* bytes = static_cast<char*>(Malloc(size_));
      if (bytes == nullptr) {
        delete clone;
        return nullptr;
      }
      memcpy(bytes, base_, size_);
      clone->base_ = bytes;
      clone->size_ = size_;
    }
    return clone;
  }

  bool Resize(uint32_t size) {
    if (size == size_) return true;
    if (size == 0) {
      Free();
      return true;
    }
    if (parent_ != nullptr || mmap_ != nullptr) return MoveToHeap(size);
    void* bytes = Realloc(base_, size);
    if (bytes == nullptr) return false;
    base_ = static_cast<char*>(bytes);
    size_ = size;
    return true;
  }

  // Makes this storage the view [offset, offset + length) of `source`,
  // which must not be this storage, nor a view of it.
  void BecomeViewOf(Impl* source, uint32_t offset, uint32_t length) {
    if (parent_ != source) {
      Free();
      source->Ref();
      parent_ = source;
    }
    base_ = source->base_ + offset;
    size_ = length;
  }

  // A new view [offset, offset + length) of this storage, or null.
  Impl* GetSubChunkImpl(uint32_t offset, uint32_t length) {
    Impl* view = MayAllocate() ? new (std::nothrow) Impl() : nullptr;
    if (view == nullptr) return nullptr;
    view->BecomeViewOf(this, offset, length);
    return view;
  }

  // Releases the storage: a view drops its parent, a mapping is deleted,
  // heap bytes are freed. Afterwards this is heap storage of no bytes.
  void Free() {
    if (parent_ != nullptr) {
      parent_->Unref();
    } else if (mmap_ != nullptr) {
      delete mmap_;
    } else {
      free(base_);
    }
    parent_ = nullptr;
    mmap_ = nullptr;
    base_ = nullptr;
    size_ = 0;
  }

 private:
  // Replaces the storage by a heap block of `size` bytes holding the first
  // min(size_, size) bytes. False on allocation failure, unchanged.
  bool MoveToHeap(uint32_t size) {
    char* bytes = nullptr;
    if (size > 0) {
      bytes = static_cast<char*>(Malloc(size));
      if (bytes == nullptr) return false;
      memcpy(bytes, base_, size < size_ ? size : size_);
    }
    Free();
    base_ = bytes;
    size_ = size;
    return true;
  }

  Impl* parent_;               // non-null for a view; holds one reference
  char* base_;                 // null when there are no bytes
  uint32_t size_;              // 0 when base_ is null
  std::atomic<int32_t> ref_;   // 1 on creation; changed only atomically
  MMap* mmap_;                 // owned; non-null for a mapping
};

MemoryChunk::MemoryChunk() : impl_(nullptr) {}

MemoryChunk::MemoryChunk(MMap* mmap) : impl_(new (std::nothrow) Impl(mmap)) {
  // Without an Impl nobody would own the mapping.
  if (impl_ == nullptr) delete mmap;
}

MemoryChunk::MemoryChunk(const MemoryChunk& other) : impl_(other.impl_) {
  if (impl_ != nullptr) impl_->Ref();
}

MemoryChunk& MemoryChunk::operator=(const MemoryChunk& other) {
  if (impl_ == other.impl_) return *this;
  if (other.impl_ != nullptr) other.impl_->Ref();
  if (impl_ != nullptr) impl_->Unref();
  impl_ = other.impl_;
  return *this;
}

MemoryChunk::~MemoryChunk() { Free(); }

const char* MemoryChunk::GetConstBasePointer() const {
  return impl_ == nullptr ? nullptr : impl_->GetConstBasePointer();
}

uint32_t MemoryChunk::GetSize() const {
  return impl_ == nullptr ? 0 : impl_->GetSize();
}

char* MemoryChunk::GetBasePointer() {
  if (impl_ == nullptr) return nullptr;
  if (impl_->GetRef() != 1) {
    Impl* clone = impl_->Clone();
    if (clone == nullptr) return nullptr;
    impl_->Unref();
    impl_ = clone;
  }
  return impl_->GetBasePointer();
}

bool MemoryChunk::Resize(uint32_t size) {
  if (impl_ != nullptr && impl_->GetRef() == 1) return impl_->Resize(size);
  if (impl_ != nullptr && size == impl_->GetSize()) return true;
  Impl* fresh = impl_ != nullptr ? impl_->Clone()
                 : MayAllocate()  ? new (std::nothrow) Impl()
                                  : nullptr;
  if (fresh == nullptr) return false;
  if (!fresh->Resize(size)) {
    fresh->Unref();
    return false;
  }
  if (impl_ != nullptr) impl_->Unref();
  impl_ = fresh;
  return true;
}

void MemoryChunk::Free() {
  if (impl_ != nullptr) impl_->Unref();
  impl_ = nullptr;
}

bool MemoryChunk::SetZeroMemory() {
  if (GetSize() == 0) return true;
  char* bytes = GetBasePointer();
  if (bytes == nullptr) return false;
  memset(bytes, 0, GetSize());
  return true;
}

MemoryChunk MemoryChunk::GetSubChunk(uint32_t offset, uint32_t length) const {
  MemoryChunk sub;
  GetSubChunk(offset, length, &sub);
  return sub;
}

bool MemoryChunk::GetSubChunk(uint32_t offset, uint32_t length,
                              MemoryChunk* out) const {
  if (impl_ == nullptr || out == nullptr || length == 0) return false;
  const uint32_t size = impl_->GetSize();
  if (offset > size || length > size - offset) return false;
  if (out == this) {
    // Cut into a temporary first: re-using this storage as its own view
    // would release the bytes being cut.
    MemoryChunk sub;
    if (!GetSubChunk(offset, length, &sub)) return false;
    *out = sub;
    return true;
  }
  if (out->impl_ != nullptr && out->impl_->GetRef() == 1) {
    // `out` holds its storage alone, so this chunk's storage cannot be a
    // view of it (a view would hold a second reference).
    out->impl_->BecomeViewOf(impl_, offset, length);
    return true;
  }
  Impl* view = impl_->GetSubChunkImpl(offset, length);
  if (view == nullptr) return false;
  if (out->impl_ != nullptr) out->impl_->Unref();
  out->impl_ = view;
  return true;
}

void MemoryChunk::FailAllocationsAfterForTesting(int64_t allowed) {
  allocations_allowed = allowed;
}

}  // namespace engine
}  // namespace i18n_input
