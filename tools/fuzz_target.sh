#!/usr/bin/env bash
# Runs one libFuzzer target over its seeds for a while and prints one line:
# target, executions, coverage (edges and features), corpus size, findings.
#
#   tools/fuzz_target.sh [--long] <binary> <seconds> <work dir> [seed dir...]
#
# The seed directories (missing ones are skipped) are copied into
# <work dir>/corpus, which the run extends; the seeds themselves are never
# written. -max_len is twice the largest seed, at least 4096. Findings (crash,
# leak, time-out, out-of-memory inputs) are kept in <work dir>/findings and
# libFuzzer's output in <work dir>/log (the target's own output to stdout and
# stderr is dropped; sanitizer reports still reach the log).
# Without --long (CI's short run): one run with a fixed seed that stops at
# the first finding. With --long: after a finding the run goes on with the
# next seed until the time is used up (at most 20 findings).
# Exit status: 0 without findings, 1 with findings, 2 on a usage error.
set -uo pipefail

long=0
if [ "${1:-}" = "--long" ]; then
  long=1
  shift
fi
if [ $# -lt 3 ]; then
  echo "usage: $0 [--long] <binary> <seconds> <work dir> [seed dir...]" >&2
  exit 2
fi
binary=$1
seconds=$2
work=$3
shift 3
name=$(basename "$binary")

rm -rf "$work/corpus" "$work/findings" "$work/log"
mkdir -p "$work/corpus" "$work/findings"
for dir in "$@"; do
  if [ -d "$dir" ]; then
    cp -r "$dir/." "$work/corpus/"
  fi
done

largest=$(find "$work/corpus" -type f -printf '%s\n' | sort -n | tail -n 1)
max_len=$((2 * ${largest:-0}))
if [ "$max_len" -lt 4096 ]; then
  max_len=4096
fi

: >"$work/log"
executions=0
seed=1
deadline=$(($(date +%s) + seconds))
while :; do
  left=$((deadline - $(date +%s)))
  if [ "$left" -lt 1 ]; then
    break
  fi
  "$binary" -seed="$seed" -max_total_time="$left" -timeout=30 \
    -rss_limit_mb=2048 -max_len="$max_len" -print_final_stats=1 -close_fd_mask=3 \
    -artifact_prefix="$work/findings/" "$work/corpus" >"$work/run.log" 2>&1
  status=$?
  cat "$work/run.log" >>"$work/log"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/run.log" | tail -n 1)
  executions=$((executions + ${runs:-0}))
  if [ "$status" -eq 0 ] || [ "$long" -eq 0 ]; then
    break
  fi
  found=$(find "$work/findings" -type f | wc -l)
  if [ "$found" -ge 20 ] || [ "$found" -eq 0 ]; then
    break  # a run that fails without a finding would fail again
  fi
  seed=$((seed + 1))
done
rm -f "$work/run.log"

coverage=$(grep -a -o 'cov: [0-9]*' "$work/log" | tail -n 1 | cut -d' ' -f2)
features=$(grep -a -o 'ft: [0-9]*' "$work/log" | tail -n 1 | cut -d' ' -f2)
corpus=$(find "$work/corpus" -type f | wc -l)
findings=$(find "$work/findings" -type f | wc -l)
if [ "$findings" -eq 0 ] && [ "${status:-0}" -ne 0 ]; then
  findings=1  # the fuzzer failed without saving an input
fi
printf '%-36s executions %10d  cov %6s  ft %7s  corpus %5d  max_len %7d  findings %d\n' \
  "$name" "$executions" "${coverage:--}" "${features:--}" "$corpus" \
  "$max_len" "$findings"
if [ "$findings" -ne 0 ]; then
  if [ -z "$(find "$work/findings" -type f)" ]; then
    echo "no input was saved (the fuzzer failed before or while writing it)"
  fi
  # Each distinct fault once, then the first report in full.
  grep -a -h '^SUMMARY: ' "$work/log" | sort -u
  grep -a -h -A40 '^==[0-9]*==ERROR\|^==[0-9]*== ERROR\|runtime error\|deadly signal' \
    "$work/log" | head -n 60
  exit 1
fi
exit 0
