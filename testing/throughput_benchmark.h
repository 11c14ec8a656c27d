// Throughput benchmarks over a byte buffer, and their yardstick: memcpy of
// the same number of bytes, registered in every program that measures
// throughput so that the two are measured in the same run.
//
//   void BM_Crc(benchmark::State& state) {
//     const std::string text = testing_support::AsciiText(state.range(0));
//     for (auto _ : state) benchmark::DoNotOptimize(Crc(text));
//     testing_support::SetThroughput(state, text.size());
//   }
//   BENCHMARK(BM_Crc)->Arg(testing_support::kThroughputBytes);
//   BENCHMARK(BM_Memcpy)->Arg(testing_support::kThroughputBytes);
//
// tools/bench.sh reads the label "yardstick=<benchmark>" that SetThroughput
// sets and prints the ratio of the two throughputs.

#ifndef TESTING_THROUGHPUT_BENCHMARK_H_
#define TESTING_THROUGHPUT_BENCHMARK_H_

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <string>

#include "benchmark/benchmark.h"

namespace testing_support {

// The buffer size of the throughput benchmarks: 1 MiB.
const int64_t kThroughputBytes = int64_t{1} << 20;

// n bytes of printable ASCII text: words of mixed case and spaces.
inline std::string AsciiText(int64_t n) {
  static const char kWords[] = "The Quick brown FOX jumps over the lazy Dog ";
  std::string s;
  s.reserve(static_cast<size_t>(n));
  while (static_cast<int64_t>(s.size()) < n) {
    const size_t k = std::min(sizeof(kWords) - 1,
                              static_cast<size_t>(n) - s.size());
    s.append(kWords, k);
  }
  return s;
}

// About n bytes of Devanagari text (three bytes a letter, words separated by
// spaces), cut at a character boundary so that it stays valid UTF-8.
inline std::string DevanagariText(int64_t n) {
  // "नमस्ते भारत " in UTF-8.
  static const char kWords[] =
      "\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5"
      "\x87 \xE0\xA4\xAD\xE0\xA4\xBE\xE0\xA4\xB0\xE0\xA4\xA4 ";
  std::string s;
  s.reserve(static_cast<size_t>(n) + sizeof(kWords));
  while (static_cast<int64_t>(s.size()) + static_cast<int64_t>(sizeof(kWords)) <=
         n) {
    s.append(kWords);
  }
  while (static_cast<int64_t>(s.size()) < n) s.push_back(' ');
  return s;
}

// Reports bytes per iteration as the benchmark's throughput and names
// BM_Memcpy of the same size as its yardstick.
inline void SetThroughput(benchmark::State& state, size_t bytes) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(bytes));
  state.SetLabel("yardstick=BM_Memcpy/" + std::to_string(bytes));
}

// The yardstick: memcpy of state.range(0) bytes between two buffers.
inline void BM_Memcpy(benchmark::State& state) {
  const size_t n = static_cast<size_t>(state.range(0));
  const std::string src = AsciiText(state.range(0));
  std::string dst(n, '\0');
  for (auto _ : state) {
    memcpy(&dst[0], src.data(), n);
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(n));
}

}  // namespace testing_support

#endif  // TESTING_THROUGHPUT_BENCHMARK_H_
