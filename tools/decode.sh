#!/usr/bin/env bash
# Decodes Latin words into ranked Hindi candidates through the engine's
# shared library in a real Java VM: sets up the machine, builds what is
# missing (the library, the Java host, the sample models of data/hi/), then
# runs the command-line decode host.
#   ./tools/decode.sh namaste pani kitab      # words as arguments
#   ./tools/decode.sh < words.txt             # or one a line on standard input
#   ./tools/decode.sh --help                  # options
# The build directory is build/release unless NORVEX_BUILD_DIR names another.
# Set-up and build messages go to standard error, and only when they fail;
# they never read standard input, which stays the host's.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${NORVEX_BUILD_DIR:-build/release}
log=$(mktemp "${TMPDIR:-/tmp}/norvex_decode_build.XXXXXX")
trap 'rm -f "$log"' EXIT
if [ ! -x "$dir/i18n/input/engine/t13n/android/tools/norvex_decode" ]; then
  echo "decode: building $dir (the first time takes a few minutes)" >&2
fi
if ! { ./tools/setup.sh &&
       cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo &&
       cmake --build "$dir" -j "$(nproc)" --target norvex_decode; } </dev/null >"$log" 2>&1; then
  cat "$log" >&2
  echo "decode: set-up or build failed (output above)" >&2
  exit 1
fi
rm -f "$log"
trap - EXIT
launcher="$PWD/$dir/i18n/input/engine/t13n/android/tools/norvex_decode"
exec "$launcher" "$@"
