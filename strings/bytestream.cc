// Byte sinks and sources.

#include "strings/bytestream.h"

#include <string.h>

#include <algorithm>
#include <limits>

#include "i18n/input/engine/stubs/norvex3/base/logging.h"
#include "strings/memblock.h"

namespace strings {
namespace {

// Log lines of this file name it so, whatever the build's path.
const char kByteStreamFile[] = "./strings/bytestream.cc";

const uint32_t kMaxSize32 = std::numeric_limits<uint32_t>::max();

// Saturates where a plain cast would wrap: with a 64-bit size_t, 2^32 + 5 becomes 2^32 - 1 and not
// 5.
uint32_t CutTo32(size_t n) {
  return n > kMaxSize32 ? kMaxSize32 : static_cast<uint32_t>(n);
}

// The two preconditions of GetAppendBuffer, checked at the given lines.
void CheckAppendBufferArgs(size_t min_capacity, size_t scratch_capacity,
                           int line1, int line2) {
  const unsigned long long min_cap = min_capacity;
  const unsigned long long scratch_cap = scratch_capacity;
  NORVEX_CHECK_OP_AT(kByteStreamFile, line1, _GE, "min_capacity >= 1",
                     min_cap, 1ULL);
  NORVEX_CHECK_OP_AT(kByteStreamFile, line2, _GE,
                     "scratch_capacity >= min_capacity", scratch_cap, min_cap);
}

// Reports the overrun and returns normally, so the callers must end the copy themselves.
void LogOverrun() {
  logging::LogMessage(kByteStreamFile, 19, logging::ERROR).stream()
      << "ByteSource::CopyTo() overran input.";
}

}  // namespace

// ---------------------------------------------------------------------------
// ByteSink defaults

void ByteSink::AppendMemBlock(MemBlock* block) {
  // The block is owned here, and its bytes are read by Append, so it can be deleted only
  // afterwards.
  Append(block->data(), block->length());
  delete block;
}

size_t ByteSink::MinAppendMemBlockLength() { return 512; }

char* ByteSink::GetAppendBuffer(size_t min_capacity,
                                size_t /*desired_capacity_hint*/,
                                char* scratch, size_t scratch_capacity,
                                size_t* result_capacity) {
  CheckAppendBufferArgs(min_capacity, scratch_capacity, 46, 47);
  *result_capacity = scratch_capacity;
  // By default the caller writes to its own scratch space, and the later Append moves the bytes
  // into the sink.
  return scratch;
}

void ByteSink::Flush() {}

// ---------------------------------------------------------------------------
// ByteSource

void ByteSource::CopyTo(ByteSink* sink, size_t n) {
  while (n > 0) {
    const StringPiece fragment = Peek();
    // The source ended before n bytes were delivered. What was copied so far stays in the sink,
    // and returning here prevents an endless loop.
    if (fragment.empty()) {
      LogOverrun();
      return;
    }
    // Takes the fragment or what is still wanted, whichever is smaller: n = 10 with fragments of 4
    // copies 4, 4 and 2. Skip must follow Append, as it moves the source past the bytes being
    // read.
    const size_t k = std::min(n, static_cast<size_t>(fragment.size()));
    sink->Append(fragment.data(), k);
    Skip(k);
    n -= k;
  }
}

// ---------------------------------------------------------------------------
// UncheckedArrayByteSink

void UncheckedArrayByteSink::Append(const char* bytes, size_t n) {
  // Bytes written straight into the pointer from GetAppendBuffer are already in place, so only the
  // position advances. The caller must guarantee room for n bytes.
  if (bytes != dest_ && n > 0) memcpy(dest_, bytes, n);
  dest_ += n;
}

char* UncheckedArrayByteSink::GetAppendBuffer(size_t min_capacity,
                                              size_t desired_capacity_hint,
                                              char* /*scratch*/,
                                              size_t scratch_capacity,
                                              size_t* result_capacity) {
  CheckAppendBufferArgs(min_capacity, scratch_capacity, 69, 70);
  *result_capacity = std::max(min_capacity, desired_capacity_hint);
  // The array's size is unknown to this sink, so the capacity reported is just the larger of the
  // two requests; the caller's array has to be that big.
  return dest_;
}

// ---------------------------------------------------------------------------
// CheckedArrayByteSink

CheckedArrayByteSink::CheckedArrayByteSink(char* outbuf, size_t capacity)
    : outbuf_(outbuf), capacity_(CutTo32(capacity)), size_(0),
      overflowed_(false) {}

void CheckedArrayByteSink::Append(const char* bytes, size_t n) {
  // size_ never exceeds capacity_, so the subtraction cannot wrap. With capacity 10 and size 8,
  // appending 5 bytes stores 2 and sets overflowed_, which later calls leave set.
  const size_t room = capacity_ - size_;
  if (n > room) {
    overflowed_ = true;
    n = room;
  }
  if (bytes != outbuf_ + size_ && n > 0) memcpy(outbuf_ + size_, bytes, n);
  size_ += static_cast<uint32_t>(n);
}

char* CheckedArrayByteSink::GetAppendBuffer(size_t min_capacity,
                                            size_t /*desired_capacity_hint*/,
                                            char* scratch,
                                            size_t scratch_capacity,
                                            size_t* result_capacity) {
  CheckAppendBufferArgs(min_capacity, scratch_capacity, 99, 100);
  const size_t room = capacity_ - size_;
  // With too little room left the caller gets scratch instead, and Append then stores only the
  // part that fits.
  if (room >= min_capacity) {
    *result_capacity = room;
    return outbuf_ + size_;
  }
  *result_capacity = scratch_capacity;
  return scratch;
}

// ---------------------------------------------------------------------------
// GrowingArrayByteSink

GrowingArrayByteSink::GrowingArrayByteSink(size_t estimated_size)
    : capacity_(estimated_size), buf_(new char[estimated_size]), size_(0) {}

GrowingArrayByteSink::~GrowingArrayByteSink() { delete[] buf_; }

void GrowingArrayByteSink::Append(const char* bytes, size_t n) {
  // Comparing with the free room avoids a sum that could wrap. With capacity 10, size 8 and n = 5
  // the shortfall is 3, and Expand goes to 15.
  if (n > capacity_ - size_) Expand(size_ + n - capacity_);
  if (bytes != buf_ + size_ && n > 0) memcpy(buf_ + size_, bytes, n);
  size_ += n;
}

char* GrowingArrayByteSink::GetAppendBuffer(size_t min_capacity,
                                            size_t desired_capacity_hint,
                                            char* /*scratch*/,
                                            size_t scratch_capacity,
                                            size_t* result_capacity) {
  CheckAppendBufferArgs(min_capacity, scratch_capacity, 143, 144);
  const size_t room = capacity_ - size_;
  if (room < min_capacity) {
    // Grows by what is missing only: room 4, minimum 10 and hint 20 ask for 16 more, which leaves
    // at least 20 free.
    Expand(std::max(min_capacity, desired_capacity_hint) - room);
  }
  *result_capacity = capacity_ - size_;
  return buf_ + size_;
}

// Hands the array to the caller, who must release it with delete[]. The sink is reset to empty, so
// its destructor frees nothing and a later Append starts a new buffer.
char* GrowingArrayByteSink::GetBuffer(size_t* nbytes) {
  ShrinkToFit();
  char* result = buf_;
  *nbytes = size_;
  buf_ = nullptr;
  capacity_ = 0;
  size_ = 0;
  return result;
}

void GrowingArrayByteSink::Expand(size_t amount) {
  // capacity * 3 / 2 written so that it cannot wrap.
  const size_t grown = capacity_ + capacity_ / 2;
  // Growing by at least half keeps repeated small appends cheap: capacity 100 becomes 150 for an
  // amount of 10, but 180 for 80.
  const size_t new_capacity = std::max(capacity_ + amount, grown);
  char* bigger = new char[new_capacity];
  if (size_ > 0) memcpy(bigger, buf_, size_);
  delete[] buf_;
  buf_ = bigger;
  capacity_ = new_capacity;
}

void GrowingArrayByteSink::ShrinkToFit() {
  // Reallocates when less than three quarters is used, computed in parts so that capacity_ * 3
  // cannot overflow. At capacity 1000 the threshold is 750: size 749 is trimmed, 750 is not.
  // Capacities up to 256 are left alone.
  if (capacity_ > 256 && size_ < capacity_ / 4 * 3 + (capacity_ % 4) * 3 / 4) {
    char* exact = new char[size_];
    if (size_ > 0) memcpy(exact, buf_, size_);
    delete[] buf_;
    buf_ = exact;
    capacity_ = size_;
  }
}

// ---------------------------------------------------------------------------
// StringByteSink

void StringByteSink::Append(const char* bytes, size_t n) {
  dest_->append(bytes, n);
}

char* StringByteSink::GetAppendBuffer(size_t /*min_capacity*/,
                                      size_t /*desired_capacity_hint*/,
                                      char* scratch, size_t scratch_capacity,
                                      size_t* result_capacity) {
  *result_capacity = scratch_capacity;
  return scratch;
}

// ---------------------------------------------------------------------------
// ArrayByteSource

size_t ArrayByteSource::Available() const { return input_.size(); }

// The whole remainder is one fragment, so an empty result means the end of the input.
StringPiece ArrayByteSource::Peek() { return input_; }

void ArrayByteSource::Skip(size_t n) {
  // Skipping more than remains just empties the input.
  const size_t k = std::min(n, static_cast<size_t>(input_.size()));
  input_.remove_prefix(k);
}

// ---------------------------------------------------------------------------
// LimitByteSource

LimitByteSource::LimitByteSource(ByteSource* source, size_t limit)
    : source_(source), limit_(CutTo32(limit)) {}

size_t LimitByteSource::Available() const {
  return std::min(static_cast<size_t>(limit_), source_->Available());
}

StringPiece LimitByteSource::Peek() {
  const StringPiece p = source_->Peek();
  if (static_cast<uint32_t>(p.size()) <= limit_) return p;
  // Cuts the fragment so that a reader never sees bytes beyond the limit, even if the source has
  // more.
  return StringPiece(p.data(), static_cast<int32_t>(limit_));
}

void LimitByteSource::Skip(size_t n) {
  // The source and the limit move by the same clamped amount: with a limit of 5, Skip(8) skips 5
  // and leaves 0.
  const uint32_t k = n < limit_ ? static_cast<uint32_t>(n) : limit_;
  source_->Skip(k);
  limit_ -= k;
}

void LimitByteSource::CopyTo(ByteSink* sink, size_t n) {
  if (n <= limit_) {
    source_->CopyTo(sink, n);
    limit_ -= static_cast<uint32_t>(n);
    return;
  }
  // A request beyond the limit still delivers the permitted bytes first, then uses up the limit
  // and logs the overrun.
  source_->CopyTo(sink, limit_);
  limit_ = 0;
  LogOverrun();
}

}  // namespace strings
