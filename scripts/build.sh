#!/usr/bin/env bash
# Configures and builds into ./build (or $BUILD_DIR); prints only warnings and errors.
# With YAV_BUILD_PROGRESS=LABEL it also says what it does and counts the build's steps.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build}
PROGRESS=${YAV_BUILD_PROGRESS:-}
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  [ -z "$PROGRESS" ] || echo "$PROGRESS: configuring the build in $BUILD_DIR" >&2
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} >/dev/null
fi
log=$(mktemp)
status=0
if [ -n "$PROGRESS" ]; then
  set +e
  cmake --build "$BUILD_DIR" 2>&1 | "$ROOT/scripts/progress" "$PROGRESS" >"$log"
  status=${PIPESTATUS[0]}
  set -e
  grep -q '^ninja: no work to do' "$log" && echo "$PROGRESS: up to date" >&2
else
  cmake --build "$BUILD_DIR" >"$log" 2>&1 || status=$?
fi
if [ "$status" -ne 0 ]; then
  grep -vE '^\[[0-9]+/[0-9]+\] ' "$log" >&2 || true
  rm -f "$log"
  exit 1
fi
grep -E 'warning:' "$log" >&2 || true
rm -f "$log"
