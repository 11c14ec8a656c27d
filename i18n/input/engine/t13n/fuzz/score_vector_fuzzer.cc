// libFuzzer target: ScoreVector::LoadFromArray over arbitrary bytes (a heap
// copy of exactly their size), then every position of a loaded vector and
// its image written back.

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

#include "i18n/input/engine/t13n/internal/storage/score_vector.h"

volatile int64_t g_sink;

namespace {

// A zero-width block may announce billions of values: visit the first and
// the last kEdge positions only.
const int kEdge = 1 << 12;

template <typename Visit>
void ForSomePositions(int size, Visit visit) {
  for (int i = 0; i < size && i < kEdge; ++i) visit(i);
  for (int i = size > 2 * kEdge ? size - kEdge : kEdge; i < size; ++i) {
    visit(i);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  std::vector<unsigned char> bytes(data, data + size);
  i18n_input::engine::t13n::ScoreVector v;
  const unsigned int used =
      v.LoadFromArray(bytes.data(), static_cast<unsigned int>(size));
  if (used == 0) return 0;
  if (used > size) __builtin_trap();
  int64_t sum = 0;
  ForSomePositions(v.Size(), [&](int i) { sum += v.Get(i); });
  std::string image;
  v.AppendToString(&image);
  i18n_input::engine::t13n::ScoreVector again;
  if (again.LoadFromArray(reinterpret_cast<const unsigned char*>(image.data()),
                          static_cast<unsigned int>(image.size())) == 0 ||
      again.Size() != v.Size()) {
    __builtin_trap();
  }
  ForSomePositions(v.Size(), [&](int i) {
    if (again.Get(i) != v.Get(i)) __builtin_trap();
  });
  g_sink = sum;  // keeps the reads observable
  return 0;
}
