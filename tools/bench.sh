#!/usr/bin/env bash
# Builds the release build's benchmarks (build/release, RelWithDebInfo: the
# shipped build type), runs every program registered with the CTest label
# "bench" (`ctest -L bench -N` lists them; norvex_benchmark in
# cmake/norvex.cmake registers them) with JSON output, and prints one table.
#
#   tools/bench.sh                                   # every benchmark once
#   tools/bench.sh --benchmark_repetitions=5         # medians of 5 runs
#   tools/bench.sh --benchmark_filter=Crc            # any Google Benchmark flag
#
# Arguments are passed to every program. With repetitions, the table shows
# the median of each benchmark.
#
# The table has one row per figure of a benchmark (with the program it runs
# in):
#   throughput  bytes_per_second, in GB/s (10^9 bytes), when the benchmark
#               sets bytes processed;
#   items       items_per_second, in M/s, when it sets items processed;
#   time        real time per iteration, in the benchmark's time unit;
#   <counter>   every user counter, under its own name. A counter whose name
#               ends in "_ns", "_us", "_ms" or "_s" is shown in that unit;
#               other counters have no unit.
#
# Yardsticks: a benchmark names the benchmark it is to be compared with in
# its label, as "yardstick=<full name of the other benchmark>", for example
# state.SetLabel("yardstick=BM_Memcpy/1048576") (what SetThroughput in
# testing/throughput_benchmark.h does) or, for a prefix look-up measured
# against the exact look-up, state.SetLabel("yardstick=BM_ExactSearch/10000").
# The yardstick normally runs in the same program, so both are measured in
# the same run; "yardstick=<program>:<benchmark>" names one of another
# program of this run instead (the JVM decode benchmark names its C++ twin,
# "yardstick=decode_latency_benchmark:BM_DecodeTyping/50000", so the share of
# the JNI bridge shows). The last column then gives, for every figure that
# the yardstick has too, the benchmark's figure divided by the yardstick's (for
# throughput: the share of the yardstick's speed; for times: how many times
# longer). Rows without a yardstick leave the column empty.
set -euo pipefail
cd "$(dirname "$0")/.."

# NORVEX_BENCH_BUILD names another build directory (a developer's own).
build=${NORVEX_BENCH_BUILD:-build/release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# The benchmark programs: name, working directory, environment, command.
(cd "$build" && ctest -L bench --show-only=json-v1) >"$out/tests.json"
python3 - "$out/tests.json" >"$out/programs.tsv" <<'EOF'
import json, sys
tests = json.load(open(sys.argv[1]))["tests"]
for t in tests:
    props = {p["name"]: p["value"] for p in t.get("properties", [])}
    env = props.get("ENVIRONMENT", [])
    # The registered arguments make a smoke run; the real run drops them.
    command = [a for a in t["command"] if not a.startswith("--benchmark_min_time")]
    print("\t".join([t["name"], props.get("WORKING_DIRECTORY", "."),
                     "\x1f".join(env), "\x1f".join(command)]))
EOF

targets=$(cut -f1 "$out/programs.tsv")
if [ -z "$targets" ]; then
  echo "no benchmarks registered with the label bench" >&2
  exit 1
fi
# shellcheck disable=SC2086
cmake --build "$build" -j "$(nproc)" --target $targets >&2

status=0
while IFS=$'\t' read -r name dir env command; do
  IFS=$'\x1f' read -r -a env_list <<<"$env"
  IFS=$'\x1f' read -r -a command_list <<<"$command"
  echo "=== $name" >&2
  if ! (cd "$dir" && env "${env_list[@]}" "${command_list[@]}" "$@" \
          --benchmark_out="$out/$name.json" --benchmark_out_format=json \
          >"$out/$name.log" 2>&1); then
    echo "$name failed:" >&2
    cat "$out/$name.log" >&2
    status=1
  fi
done <"$out/programs.tsv"

python3 - "$out" $targets <<'EOF'
import json, os, sys

out_dir, names = sys.argv[1], sys.argv[2:]

# Fields of a benchmark's JSON record that are not user counters.
STANDARD = {
    "name", "family_index", "per_family_instance_index", "run_name",
    "run_type", "repetitions", "repetition_index", "threads", "iterations",
    "real_time", "cpu_time", "time_unit", "bytes_per_second",
    "items_per_second", "label", "aggregate_name", "aggregate_unit",
    "error_occurred", "error_message", "big_o", "rms", "complexity",
}
TIME_SUFFIXES = ("ns", "us", "ms", "s")


def records(path):
    """The runs of one program: medians when it repeated, else each run."""
    try:
        runs = json.load(open(path)).get("benchmarks", [])
    except ValueError:  # nothing written: no benchmark matched a filter
        return []
    medians = [r for r in runs if r.get("run_type") == "aggregate"
               and r.get("aggregate_name") == "median"]
    if medians:
        return [dict(r, name=r["run_name"]) for r in medians]
    return [r for r in runs if r.get("run_type", "iteration") == "iteration"]


def figures(r):
    """(figure, value, unit) of one record, in table order."""
    rows = []
    if "bytes_per_second" in r:
        rows.append(("throughput", r["bytes_per_second"] / 1e9, "GB/s"))
    if "items_per_second" in r:
        rows.append(("items", r["items_per_second"] / 1e6, "M/s"))
    rows.append(("time", r["real_time"], r.get("time_unit", "ns")))
    for key in sorted(r):
        value = r[key]
        if key in STANDARD or isinstance(value, bool) or \
                not isinstance(value, (int, float)):
            continue
        suffix = key.rsplit("_", 1)[-1] if "_" in key else ""
        rows.append((key, value, suffix if suffix in TIME_SUFFIXES else ""))
    return rows


def fmt(v):
    return "%.0f" % v if abs(v) >= 1000 else "%.4g" % v


runs = {}
for name in names:
    path = os.path.join(out_dir, name + ".json")
    if os.path.exists(path):
        runs[name] = records(path)


def yardstick(program, label):
    """The record a label names: in the same program, else program:name."""
    if not label.startswith("yardstick="):
        return None
    target = label[len("yardstick="):]
    for r in runs[program]:
        if r["name"] == target:
            return r
    other, _, bench = target.partition(":")
    for r in runs.get(other, []) if bench else []:
        if r["name"] == bench:
            return dict(r, name=target)
    return None


table = []
for name in names:
    if name not in runs:
        continue
    for r in runs[name]:
        if r.get("error_occurred"):
            table.append((name, r["name"], "error",
                          r.get("error_message", ""), "", ""))
            continue
        yard = yardstick(name, r.get("label", ""))
        yard_figures = {}
        if yard is not None:
            yard_figures = {f: (v, u) for f, v, u in figures(yard)}
        for figure, value, unit in figures(r):
            ratio = ""
            if figure in yard_figures and yard_figures[figure][1] == unit \
                    and yard_figures[figure][0] != 0:
                ratio = "%.3gx %s" % (value / yard_figures[figure][0],
                                      yard["name"])
            table.append((name, r["name"], figure, fmt(value), unit, ratio))

header = ("program", "benchmark", "figure", "value", "unit", "vs yardstick")
widths = [max(len(str(row[i])) for row in table + [header])
          for i in range(len(header))]


def line(row):
    cells = [str(c).ljust(w) if i != 3 else str(c).rjust(w)
             for i, (c, w) in enumerate(zip(row, widths))]
    return "| " + " | ".join(cells) + " |"


print(line(header))
print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
for row in table:
    print(line(row))
EOF
exit $status
