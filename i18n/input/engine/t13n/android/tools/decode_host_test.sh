#!/usr/bin/env bash
# Tests of the command-line decode host, run through the launcher the build
# writes: what a normal run prints, words without candidates, standard
# input, the C locale, and the one-line failures for a missing or damaged
# model, a missing library, an unknown language and bad options.
#   decode_host_test.sh <launcher> <folder of the Hindi model files>
# Prints one FAILED line per failed check and exits 1 if there was any.
set -uo pipefail
launcher=$1
models=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/decode_host_test.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# decode <expected status> <args...>: runs the launcher with standard input
# from $work/in (empty unless a case writes it); leaves $work/out, $work/err.
decode() {
  local expected=$1
  shift
  "$launcher" "$@" <"$work/in" >"$work/out" 2>"$work/err"
  local status=$?
  if [ "$status" -ne "$expected" ]; then
    fail "decode $*: status $status, expected $expected; stderr: $(cat "$work/err")"
    return 1
  fi
}

# The first candidate printed for the n-th word of $work/out.
first_candidate() {
  awk -v n="$1" '!/^  / { word++ } word == n && /^  1  / { print $NF; exit }' "$work/out"
}

expect_one_error_line() {  # <what> <text the line must hold>...
  local what=$1
  shift
  if [ -s "$work/out" ]; then fail "$what: printed on standard output: $(cat "$work/out")"; fi
  local lines
  lines=$(grep -c '^decode: ' "$work/err")
  if [ "$lines" -ne 1 ]; then fail "$what: $lines decode: lines on standard error"; fi
  for text in "$@"; do
    grep -q -F -- "$text" "$work/err" || fail "$what: no '$text' in: $(cat "$work/err")"
  done
}

: >"$work/in"

# A normal run: the everyday words, a number and a capitalised word with
# punctuation (read letter by letter, every letter kept) come out right, in
# the documented format, with nothing on standard error.
words=(namaste pani kitab doodh accha ghar khana dost 2026 'Haath!')
expected=(नमस्ते पानी किताब दूध अच्छा घर खाना दोस्त २०२६ हाथ)
if decode 0 "${words[@]}"; then
  for i in "${!words[@]}"; do
    got=$(first_candidate $((i + 1)))
    [ "$got" = "${expected[$i]}" ] || fail "${words[$i]}: first candidate '$got', expected '${expected[$i]}'"
  done
  [ "$(grep -v '^  ' "$work/out" | tr '\n' ' ')" = "${words[*]} " ] ||
    fail "one header line per word, in order: $(grep -v '^  ' "$work/out" | tr '\n' ' ')"
  bad=$(grep '^  ' "$work/out" | grep -v -E '^  [1-5]  +-?[0-9]+\.[0-9]{4}  (normal|completion) +[^ ]+$')
  [ -z "$bad" ] || fail "candidate lines not as documented: $bad"
  [ ! -s "$work/err" ] || fail "a normal run wrote to standard error: $(cat "$work/err")"
fi

# The numbers of suggestions and completions reach the engine.
if decode 0 -n 3 -c 1 pani; then
  [ "$(grep -c '^  [0-9]' "$work/out")" -eq 3 ] || fail "-n 3: $(cat "$work/out")"
  grep -q '^  3  .* completion ' "$work/out" || fail "-c 1: no completion last: $(cat "$work/out")"
fi
if decode 0 --suggestions=2 --completions=0 pani; then
  [ "$(grep -c '^  [0-9]' "$work/out")" -eq 2 ] || fail "--suggestions=2: $(cat "$work/out")"
  ! grep -q ' completion ' "$work/out" || fail "--completions=0 printed a completion"
fi

# A custom token of the sample models comes first, with its type, and the
# decode leaves the custom-token file as it was.
sum_before=$(cksum <"$models/custom_token_dictionary.bin")
if decode 0 brb; then
  sed -n 2p "$work/out" | grep -q -x -E '  1 +[0-9.]+  custom token  अभी आता हूँ' ||
    fail "brb: $(sed -n 2p "$work/out")"
fi
[ "$(cksum <"$models/custom_token_dictionary.bin")" = "$sum_before" ] || fail "custom-token file changed"

# One suggestion leaves no place for a completion unless -c asks for one.
if decode 0 -n 1 ghar; then
  [ "$(grep -c '^  [0-9]' "$work/out")" -eq 1 ] && [ "$(first_candidate 1)" = "घर" ] ||
    fail "-n 1: $(cat "$work/out")"
fi

# --verbose names every enrolled model file, and the engine logs nothing
# on a normal run.
if decode 0 -v namaste 123; then
  grep -q -x "decode: enrolled t13n.model.word_dictionary from .*/word_dictionary.bin" "$work/err" ||
    fail "--verbose: word dictionary not listed: $(cat "$work/err")"
  others=$(grep -v '^decode: enrolled t13n\.model\.[a-z_]* from ' "$work/err")
  [ -z "$others" ] || fail "log lines on a normal run: $others"
fi

# Words without candidates are ordinary answers, and the words after them
# are still decoded.
long=$(printf 'a%.0s' {1..41})
if decode 0 '@#' "$long" ghar; then
  [ "$(sed -n 2p "$work/out")" = "  no candidates" ] || fail "'@#': $(sed -n 1,2p "$work/out")"
  grep -q -x "  no candidates (longer than 40 characters)" "$work/out" || fail "41 letters: $(cat "$work/out")"
  [ "$(first_candidate 3)" = "घर" ] || fail "word after the ones without candidates: $(cat "$work/out")"
  [ ! -s "$work/err" ] || fail "no candidates wrote to standard error: $(cat "$work/err")"
fi

# Standard input: one word a line, blanks around a word and empty lines
# ignored, in input order.
printf 'pani\n\n  ghar \r\ndost' >"$work/in"
if decode 0 -c 0; then
  [ "$(grep -v '^  ' "$work/out" | tr '\n' ' ')" = "pani ghar dost " ] ||
    fail "standard input words: $(grep -v '^  ' "$work/out" | tr '\n' ' ')"
  [ "$(first_candidate 2)" = "घर" ] || fail "standard input: ghar gave $(first_candidate 2)"
fi
: >"$work/in"

# Under the C locale the output is the same UTF-8 text as under a UTF-8
# locale.
LC_ALL=C.UTF-8 decode 0 namaste && cp "$work/out" "$work/utf8_out"
if env -u LANG -u LANGUAGE LC_ALL=C "$launcher" namaste </dev/null >"$work/out" 2>"$work/err"; then
  cmp -s "$work/out" "$work/utf8_out" || fail "LC_ALL=C output differs: $(cat "$work/out")"
else
  fail "LC_ALL=C run failed: $(cat "$work/err")"
fi

# Model files: a required one missing or damaged fails with one line naming
# it; an optional one missing is left out.
mkdir "$work/models"
cp "$models"/*.bin "$work/models/"
rm "$work/models/segment_mappings.bin"
decode 1 --models "$work/models" pani &&
  expect_one_error_line "missing model" "$work/models/segment_mappings.bin" "t13n.model.segment_mappings"
echo "not a model" >"$work/models/segment_mappings.bin"
decode 1 -m "$work/models" pani &&
  expect_one_error_line "damaged model" "$work/models" "damaged"
cp "$models/segment_mappings.bin" "$work/models/"
rm "$work/models/word_dictionary.bin"
if decode 0 -m "$work/models" pani; then
  [ -n "$(first_candidate 1)" ] || fail "without the word dictionary: $(cat "$work/out")"
fi
decode 1 -m "$work/no_such_folder" pani && expect_one_error_line "missing folder" "$work/no_such_folder"

# The library.
NORVEX_T13N_LIBRARY="$work/none.so" decode 1 pani &&
  expect_one_error_line "missing library" "engine library missing" "$work/none.so"

# Languages and options.
decode 2 -l xx pani && expect_one_error_line "unknown language" "unknown language 'xx'"
decode 2 --language mr pani && expect_one_error_line "language without models" "'mr'"
if decode 0 -l hi-t-m0-ime ghar; then
  [ "$(first_candidate 1)" = "घर" ] || fail "-l hi-t-m0-ime: $(cat "$work/out")"
fi
for args in "--bogus" "-n 0" "-n x" "-c -1" "-n 3 -c 3" "-l"; do
  # shellcheck disable=SC2086
  decode 2 $args pani && expect_one_error_line "options '$args'" "decode: "
done
if decode 0 --help; then
  head -1 "$work/out" | grep -q '^usage: ' || fail "--help: $(head -1 "$work/out")"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures checks failed"
  exit 1
fi
echo "decode host: all checks passed"
