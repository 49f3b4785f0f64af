#!/usr/bin/env bash
# A primary and a row-based replica on loopback, each on a free port in a
# temporary folder (stopped and removed at exit), and the replication benchmark
# against them.
#   bench/replication/run.sh [DATADIR] [--runs N]
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
export BUILD_DIR=${BUILD_DIR:-$ROOT/build}
"$ROOT/scripts/deps.sh"
"$ROOT/scripts/build.sh"
TMP=$(mktemp -d /tmp/yavform-bench.XXXXXX)
free() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
PORT=$(free); REPLICA=$(free)
trap '"$ROOT/scripts/server.sh" stop "$TMP/replica"; "$ROOT/scripts/server.sh" stop "$TMP/primary"; rm -rf "$TMP"' EXIT
"$ROOT/scripts/server.sh" primary "$TMP/primary" "$PORT"
"$ROOT/scripts/server.sh" replica "$TMP/replica" "$REPLICA" "$PORT"
"$ROOT/scripts/odbc.sh" "$TMP/odbc"
export ODBCSYSINI="$TMP/odbc" QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
"$BUILD_DIR/bench/replication/bench_replication" --port "$PORT" --replica-port "$REPLICA" "$@"
