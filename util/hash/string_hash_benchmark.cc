// Throughput of the string hashes and the fingerprint, beside memcpy.

#include <stdint.h>

#include <string>

#include "benchmark/benchmark.h"
#include "testing/throughput_benchmark.h"
#include "util/hash/string_hash.h"

namespace {

using testing_support::BM_Memcpy;
using testing_support::kThroughputBytes;

// The text is built once, before the loop, so its construction is not part of the repeated work;
// the other hash benchmarks below have the same shape.
void BM_Hash32StringWithSeed(benchmark::State& state) {
  const std::string text = testing_support::AsciiText(state.range(0));
  for (auto _ : state) {
    // The hash has no side effects, so without this use of its result the compiler could drop the
    // call.
    benchmark::DoNotOptimize(Hash32StringWithSeed(
        text.data(), static_cast<uint32_t>(text.size()), kStringHashSeed));
  }
  testing_support::SetThroughput(state, text.size());
}

void BM_Hash64StringWithSeed(benchmark::State& state) {
  const std::string text = testing_support::AsciiText(state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(Hash64StringWithSeed(
        text.data(), static_cast<uint32_t>(text.size()), 42));
  }
  testing_support::SetThroughput(state, text.size());
}

// The fingerprint forwards to the 64-bit hash with seed 42, so the two benchmarks hash the same
// way.
void BM_Fingerprint(benchmark::State& state) {
  const std::string text = testing_support::AsciiText(state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(FingerprintReferenceImplementation(
        text.data(), static_cast<uint32_t>(text.size())));
  }
  testing_support::SetThroughput(state, text.size());
}

// One shared size, read back through state.range(0), keeps the hash figures comparable.
BENCHMARK(BM_Memcpy)->Arg(kThroughputBytes);
BENCHMARK(BM_Hash32StringWithSeed)->Arg(kThroughputBytes);
BENCHMARK(BM_Hash64StringWithSeed)->Arg(kThroughputBytes);
BENCHMARK(BM_Fingerprint)->Arg(kThroughputBytes);

}  // namespace
