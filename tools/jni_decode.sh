#!/usr/bin/env bash
# Builds the engine's shared library (libnorvex_t13n.so) with its Java host
# classes and test models, then runs the Java host: it loads the library
# through a real Java VM, enrols the statistical decoder's test models,
# decodes the given Latin text (default "kan") and prints the candidates.
#   ./tools/jni_decode.sh [text]
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/setup.sh
dir=${NORVEX_BUILD_DIR:-build/release}
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$dir" -j "$(nproc)" --target norvex_t13n_java
android="$dir/i18n/input/engine/t13n/android"
data="$dir/i18n/input/engine/t13n/internal/decoder/testdata"
models="t13n.model.source_alphabet=$data/ml_latin_alphabet.bin"
models+=";t13n.model.target_alphabet=$data/ml_target_alphabet.bin"
models+=";t13n.model.segment_mappings=$data/ml_segment_mappings.bin"
models+=";t13n.model.soundexer=$data/ml_soundex.bin"
exec java -Xcheck:jni -Dfile.encoding=UTF-8 \
  -cp "$android/java_classes:$android/java_test_classes" \
  -Dnorvex.library="$PWD/$android/libnorvex_t13n.so" \
  -Dnorvex.alphabet="$dir/i18n/input/engine/t13n/internal/models/testdata/hi_alphabet.bin" \
  -Dnorvex.ml.models="$models" \
  -Dnorvex.ml.input="${1:-kan}" \
  com.norvex.android.apps.inputmethod.libs.t13n.T13nJniTest
