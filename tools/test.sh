#!/usr/bin/env bash
# Sets up the machine, then builds and runs every test twice: a normal build
# and an AddressSanitizer + UndefinedBehaviorSanitizer build; then builds the
# libFuzzer targets with clang and runs each briefly over its seeds. Warnings
# are errors. ctest's summary closes each build's output.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/setup.sh

jobs=$(nproc)
run_build() {
  local dir=$1; shift
  echo "=== build $dir ($*)"
  cmake -S . -B "$dir" -G Ninja -DNORVEX_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && ctest -j "$jobs" -LE fuzz --output-on-failure --timeout 600)
}

run_fuzzers() {
  local dir=build/fuzz
  echo "=== build $dir (clang, libFuzzer, ASan+UBSan)"
  cmake -S . -B "$dir" -G Ninja -DNORVEX_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DNORVEX_FUZZ=ON >/dev/null
  cmake --build "$dir" -j "$jobs" --target norvex_fuzzers
  (cd "$dir" && ctest -j "$jobs" -L fuzz --no-label-summary --output-on-failure --timeout 600)
}

run_build build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_build build/asan -DCMAKE_BUILD_TYPE=Debug -DNORVEX_SANITIZE=ON
run_fuzzers
