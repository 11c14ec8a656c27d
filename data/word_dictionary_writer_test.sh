#!/usr/bin/env bash
# Tests of the word-dictionary writer's handling of its word list: comments,
# blank lines and CRLF line ends are accepted; a malformed line fails the run
# with one line naming it, and leaves no output file behind.
#   word_dictionary_writer_test.sh <word_dictionary_writer>
set -uo pipefail
writer=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/word_dictionary_writer_test.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

printf '# comment\n\nघर\t700\r\nपानी\t-3\nनमस्ते\t2147483647\n' >"$work/good.tsv"
if "$writer" "$work/good.tsv" "$work/good.bin" 2>"$work/err"; then
  [ -s "$work/good.bin" ] || fail "good list: empty output"
  [ ! -e "$work/good.bin.tmp" ] || fail "good list: temporary file left"
else
  fail "good list refused: $(cat "$work/err")"
fi

# name|list contents|text the error line must hold
cases=(
  "no tab|घर 700\n|:1: expected word<TAB>score"
  "empty word|\t700\n|:1: expected word<TAB>score"
  "no score|घर\t\n|:1: bad score"
  "junk after score|घर\t70x\n|:1: bad score"
  "score beyond 32 bits|घर\t2147483648\n|:1: bad score"
  "repeated word|# c\nघर\t1\nघर\t2\n|:3: repeated word"
  "invalid UTF-8|घर\t1\n\xff\xfe\t1\n|:2: the word is not valid UTF-8"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name contents message <<<"$entry"
  printf "$contents" >"$work/bad.tsv"
  if "$writer" "$work/bad.tsv" "$work/bad.bin" 2>"$work/err"; then
    fail "$name: accepted"
  else
    [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$name: not one line: $(cat "$work/err")"
    grep -q -F -- "$message" "$work/err" || fail "$name: no '$message' in: $(cat "$work/err")"
  fi
  [ ! -e "$work/bad.bin" ] && [ ! -e "$work/bad.bin.tmp" ] || fail "$name: output left behind"
done
"$writer" "$work/none.tsv" "$work/none.bin" 2>"$work/err" && fail "missing list accepted"
grep -q "cannot read" "$work/err" || fail "missing list: $(cat "$work/err")"

if [ "$failures" -ne 0 ]; then
  echo "$failures checks failed"
  exit 1
fi
echo "word dictionary writer: all checks passed"
