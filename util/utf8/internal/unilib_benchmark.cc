// Throughput of UniLib's lower-casing (string and buffer forms) and of the
// structural UTF-8 validity test, beside memcpy.

#include <string>

#include "benchmark/benchmark.h"
#include "testing/throughput_benchmark.h"
#include "util/utf8/internal/unilib.h"

namespace {

using testing_support::BM_Memcpy;
using testing_support::kThroughputBytes;

// Times lower-casing and structural validation over text built once, before the timed loop, from
// the size passed as state.range(0). The lower-casing pair differs in ownership: the string form
// builds a new result in each iteration, while the buffer form writes into one destination kept
// across iterations. The validity pair runs the same call on two kinds of text. Each benchmark
// ends by reporting its input size, and the registrations at the end pass one shared size, so the
// figures can be compared with memcpy.
void BM_ToLowerString(benchmark::State& state) {
  const std::string text = testing_support::AsciiText(state.range(0));
  for (auto _ : state) {
    std::string lower = UniLib::ToLower(text);
    benchmark::DoNotOptimize(lower.data());
  }
  testing_support::SetThroughput(state, text.size());
}

void BM_ToLowerBuffer(benchmark::State& state) {
  const std::string text = testing_support::AsciiText(state.range(0));
  // Allocated outside the timed loop, so iterations measure the mapping without the cost of a
  // result string.
  std::string dst(text.size() + 32, '\0');
  for (auto _ : state) {
    int consumed = 0, filled = 0;
    UniLib::ToLower(text.data(), static_cast<int>(text.size()), &dst[0],
                    static_cast<int>(dst.size()), &consumed, &filled);
    benchmark::DoNotOptimize(dst.data());
    // Makes the compiler assume the bytes of dst are read, so it cannot drop the writes.
    benchmark::ClobberMemory();
  }
  testing_support::SetThroughput(state, text.size());
}

void BM_IsStructurallyValidAscii(benchmark::State& state) {
  const std::string text = testing_support::AsciiText(state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(UniLib::IsStructurallyValid(
        text.data(), static_cast<int>(text.size())));
  }
  testing_support::SetThroughput(state, text.size());
}

void BM_IsStructurallyValidDevanagari(benchmark::State& state) {
  const std::string text = testing_support::DevanagariText(state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(UniLib::IsStructurallyValid(
        text.data(), static_cast<int>(text.size())));
  }
  testing_support::SetThroughput(state, text.size());
}

BENCHMARK(BM_Memcpy)->Arg(kThroughputBytes);
BENCHMARK(BM_ToLowerString)->Arg(kThroughputBytes);
BENCHMARK(BM_ToLowerBuffer)->Arg(kThroughputBytes);
BENCHMARK(BM_IsStructurallyValidAscii)->Arg(kThroughputBytes);
BENCHMARK(BM_IsStructurallyValidDevanagari)->Arg(kThroughputBytes);

}  // namespace
