// Throughput of the CRC-64 that checksums every stored table, beside memcpy.

#include <stdint.h>

#include <string>

#include "benchmark/benchmark.h"
#include "testing/throughput_benchmark.h"
#include "util/hash/crc.h"

namespace {

using testing_support::BM_Memcpy;
using testing_support::kThroughputBytes;

// Building the text and looking up the cached instance stay outside the timed loop. Each iteration
// restarts from Empty, so it measures one whole checksum of the same bytes, and DoNotOptimize
// keeps the compiler from dropping a result nothing reads.
void BM_Crc64StoredTables(benchmark::State& state) {
  const std::string text = testing_support::AsciiText(state.range(0));
  const CRC* crc = CRC::Default(64, 0);
  for (auto _ : state) {
    uint64_t lo = 0, hi = 0;
    crc->Empty(&lo, &hi);
    crc->Extend(&lo, &hi, text.data(), static_cast<int64_t>(text.size()));
    benchmark::DoNotOptimize(lo);
  }
  testing_support::SetThroughput(state, text.size());
}

BENCHMARK(BM_Memcpy)->Arg(kThroughputBytes);
BENCHMARK(BM_Crc64StoredTables)->Arg(kThroughputBytes);

}  // namespace
