#!/usr/bin/env bash
# Builds and runs one benchmark against a private server on a free port:
#   bench/common/run.sh NAME [ARGS...]   runs build/bench/NAME/bench_NAME --port PORT ARGS...
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
NAME=${1:?usage: bench/common/run.sh NAME [ARGS...]}
shift
export BUILD_DIR=${BUILD_DIR:-$ROOT/build}
"$ROOT/scripts/deps.sh"
"$ROOT/scripts/build.sh"
TMP=$(mktemp -d /tmp/yavform-bench.XXXXXX)
PORT=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
trap '"$ROOT/scripts/server.sh" stop "$TMP/server"; rm -rf "$TMP"' EXIT
"$ROOT/scripts/server.sh" start "$TMP/server" "$PORT"
"$ROOT/scripts/odbc.sh" "$TMP/odbc"
export ODBCSYSINI="$TMP/odbc" QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
"$BUILD_DIR/bench/$NAME/bench_$NAME" --port "$PORT" "$@"
