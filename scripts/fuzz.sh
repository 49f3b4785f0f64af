#!/usr/bin/env bash
# Builds the RTF reader's libFuzzer target with clang and runs it.
#   scripts/fuzz.sh [seconds]   (default 60; FUZZ_DIR for the build, default build-fuzz)
# Not part of the normal build: it compiles the reader's sources directly.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=${FUZZ_DIR:-$ROOT/build-fuzz}
TIME=${1:-60}
mkdir -p "$OUT/corpus"
cd "$ROOT"
# shellcheck disable=SC2046
clang++ -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address -I"$ROOT" $(pkg-config --cflags Qt6Gui) \
  tests/fuzz/RtfFuzz.cpp platform/richtext/RtfReader.cpp platform/richtext/RtfWriter.cpp platform/text/Ansi.cpp \
  $(pkg-config --libs Qt6Gui) -o "$OUT/rtf_fuzz"
cp -n tests/richtext/fixtures/*.rtf "$OUT/corpus/" 2>/dev/null || true
export QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
exec "$OUT/rtf_fuzz" -max_total_time="$TIME" -max_len=65536 -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
  -dict=tests/fuzz/rtf.dict -artifact_prefix="$OUT/" "$OUT/corpus"
