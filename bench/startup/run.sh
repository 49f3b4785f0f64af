#!/usr/bin/env bash
# Builds and runs the start-up benchmark against a private server on a free port.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
export BUILD_DIR=${BUILD_DIR:-$ROOT/build}
"$ROOT/scripts/deps.sh"
"$ROOT/scripts/build.sh"
TMP=$(mktemp -d /tmp/yavform-bench.XXXXXX)
PORT=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
trap '"$ROOT/scripts/server.sh" stop "$TMP/server"; rm -rf "$TMP"' EXIT
"$ROOT/scripts/server.sh" start "$TMP/server" "$PORT"
"$ROOT/scripts/odbc.sh" "$TMP/odbc"
export ODBCSYSINI="$TMP/odbc" QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
"$BUILD_DIR/bench/startup/bench_startup" --port "$PORT" "$@"
