#!/usr/bin/env bash
# Measures how well the sample models decode everyday words: decodes the
# typed column of a word list (default data/hi/accuracy_words.tsv,
# "typed<TAB>expected" lines) through tools/decode.sh, five suggestions and
# no completions, and prints the words whose expected spelling is not first,
# then the top-1 and top-5 accuracy.
#   ./tools/accuracy.sh [list] [decode options]
set -euo pipefail
cd "$(dirname "$0")/.."
list=data/hi/accuracy_words.tsv
if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then
  list=$1
  shift
fi
grep -v '^#' "$list" | grep -v '^$' | cut -f1 |
  ./tools/decode.sh --suggestions 5 --completions 0 "$@" |
  python3 -c '
import sys
expected = [line.rstrip("\n").split("\t") for line in open(sys.argv[1], encoding="utf-8")
            if line.strip() and not line.startswith("#")]
results = []
for line in sys.stdin.buffer.read().decode("utf-8").split("\n"):
    if not line:
        continue
    if not line.startswith("  "):
        results.append([])
    elif results and not line.strip().startswith("no candidates"):
        results[-1].append(line.split()[-1])
if len(results) != len(expected):
    sys.exit("accuracy: %d words decoded, %d expected" % (len(results), len(expected)))
top1 = top5 = 0
for (typed, want), got in zip(expected, results):
    if got[:1] == [want]:
        top1 += 1
    else:
        print("%-12s %s  got %s" % (typed, want, " ".join(got) or "no candidates"))
    if want in got[:5]:
        top5 += 1
n = len(expected)
print("top-1: %d/%d (%.1f%%)  top-5: %d/%d (%.1f%%)"
      % (top1, n, 100.0 * top1 / n, top5, n, 100.0 * top5 / n))
' "$list"
