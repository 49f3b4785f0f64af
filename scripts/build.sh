#!/usr/bin/env bash
# Configures and builds into ./build (or $BUILD_DIR); prints only warnings and errors.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build}
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} >/dev/null
fi
log=$(mktemp)
if ! cmake --build "$BUILD_DIR" >"$log" 2>&1; then
  grep -vE '^\[[0-9]+/[0-9]+\] ' "$log" >&2 || true
  rm -f "$log"
  exit 1
fi
grep -E 'warning:' "$log" >&2 || true
rm -f "$log"
