#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan+UBSan) and runs every one of them
# for a chosen time over its seeds, as many at once as the machine has cores;
# then prints, per target, executions, coverage and findings.
#
#   tools/fuzz.sh [seconds per target (default 180)] [build dir (default build/fuzz)]
#
# Environment: FUZZ_JOBS (targets at once, default nproc), FUZZ_OUT (where the
# corpora, findings and logs go, default <build dir>/fuzz_runs). Each target
# runs from a copy of its binary, so rebuilding during a run is harmless.
# After a finding a target goes on with a new seed (tools/fuzz_target.sh
# --long). Exit status 1 when any target had a finding.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-180}
dir=${2:-build/fuzz}
jobs=${FUZZ_JOBS:-$(nproc)}

cmake -S . -B "$dir" -G Ninja -DNORVEX_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DNORVEX_FUZZ=ON >/dev/null
cmake --build "$dir" -j "$jobs" --target norvex_fuzzers >/dev/null

out=${FUZZ_OUT:-$dir/fuzz_runs}
out=$(mkdir -p "$out" && cd "$out" && pwd)
stamp=$(date -u +%Y%m%dT%H%M%S)
run="$out/$stamp"
mkdir -p "$run"

# Every target leaves a list in <build>/fuzz_targets: its binary on the first
# line, its seed directories on the others.
targets=()
for list in "$dir"/fuzz_targets/*.txt; do
  name=$(basename "$list" .txt)
  mkdir -p "$run/$name"
  binary=$(head -n 1 "$list")
  cp "$binary" "$run/$name/$name"
  tail -n +2 "$list" >"$run/$name/seeds"
  targets+=("$name")
done
echo "fuzzing ${#targets[@]} targets for ${seconds}s each, $jobs at a time, in $run"

printf '%s\n' "${targets[@]}" |
  xargs -P "$jobs" -I{} sh -c \
    'cd "$1/$2" && xargs -a seeds -d "\n" "$3" --long "./$2" "$4" . >summary 2>details; true' \
    _ "$run" {} "$PWD/tools/fuzz_target.sh" "$seconds"

status=0
echo "=== summary ($run)"
for name in "${targets[@]}"; do
  cat "$run/$name/summary"
  if [ -s "$run/$name/details" ] || grep -q 'findings [1-9]' "$run/$name/summary"; then
    status=1
  fi
done
for name in "${targets[@]}"; do
  if grep -q 'findings [1-9]' "$run/$name/summary"; then
    echo "--- $name: findings in $run/$name/findings"
    sed -n '2,$p' "$run/$name/summary" | head -n 40
  fi
done
exit $status
