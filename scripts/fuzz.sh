#!/usr/bin/env bash
# Builds a libFuzzer target with clang and runs it.
#   scripts/fuzz.sh [target] [seconds]   (target rtf, the default, list, circ or lan; 60 seconds
#                                          by default; FUZZ_DIR for the build, default build-fuzz)
#   rtf    the RTF reader
#   list   the reader of a client's List.txt (saved forms)
#   circ   what is read of a circular index file: its character set, the document names
#   lan    the reader of config.lan: the line it takes or the faulty line it names
# Not part of the normal build: it compiles the reader's sources directly.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=${FUZZ_DIR:-$ROOT/build-fuzz}
TARGET=rtf
if [[ $# -gt 0 && ! $1 =~ ^[0-9]+$ ]]; then TARGET=$1; shift; fi
TIME=${1:-60}
cd "$ROOT"
DICT=()
case "$TARGET" in
  rtf)
    QT=Qt6Gui
    SOURCES=(tests/fuzz/RtfFuzz.cpp platform/richtext/RtfReader.cpp platform/richtext/RtfWriter.cpp platform/text/Ansi.cpp)
    SEEDS=(tests/platform/richtext/fixtures/*.rtf)
    DICT=(-dict=tests/fuzz/rtf.dict) ;;
  list)
    QT=Qt6Core
    SOURCES=(tests/fuzz/ListFuzz.cpp platform/editor/SavedFormsIndex.cpp platform/os/Paths.cpp platform/text/Ansi.cpp)
    SEEDS=(tests/fuzz/list-seeds/*) ;;
  circ)
    QT=Qt6Core
    SOURCES=(tests/fuzz/CircularIndexFuzz.cpp circulars/IndexFile.cpp platform/os/Paths.cpp)
    SEEDS=(tests/fuzz/circ-seeds/*) ;;
  lan)
    QT=Qt6Core
    SOURCES=(tests/fuzz/LanFuzz.cpp shell/LanFile.cpp platform/text/Ansi.cpp)
    SEEDS=(tests/fuzz/lan-seeds/*) ;;
  *) echo "unknown fuzz target: $TARGET (rtf, list, circ or lan)" >&2; exit 2 ;;
esac
mkdir -p "$OUT/corpus-$TARGET"
# shellcheck disable=SC2046
clang++ -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address -I"$ROOT" $(pkg-config --cflags $QT) \
  "${SOURCES[@]}" $(pkg-config --libs $QT) -o "$OUT/${TARGET}_fuzz"
cp -n "${SEEDS[@]}" "$OUT/corpus-$TARGET/" 2>/dev/null || true
export QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
exec "$OUT/${TARGET}_fuzz" -max_total_time="$TIME" -max_len=65536 -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
  "${DICT[@]}" -artifact_prefix="$OUT/$TARGET-" "$OUT/corpus-$TARGET"
