#!/usr/bin/env bash
# Restore points against the server's own tools, in the same run on a private
# server: taking one against mariadb-dump of the same database, restoring it
# against loading that dump with the mariadb client.
#   bench/restore/run.sh [MB]   (default 52)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
MB=${1:-52}
export BUILD_DIR=${BUILD_DIR:-$ROOT/build}
"$ROOT/scripts/deps.sh"
"$ROOT/scripts/build.sh"
TMP=$(mktemp -d /tmp/yavform-bench.XXXXXX)
PORT=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
trap '"$ROOT/scripts/server.sh" stop "$TMP/server"; rm -rf "$TMP"' EXIT
"$ROOT/scripts/server.sh" start "$TMP/server" "$PORT"
"$ROOT/scripts/odbc.sh" "$TMP/odbc"
export ODBCSYSINI="$TMP/odbc" QT_QPA_PLATFORM=offscreen
export XDG_CONFIG_HOME="$TMP/config" XDG_DATA_HOME="$TMP/data"
B="$BUILD_DIR/bench/restore/bench_restore"
SQL="--no-defaults -h127.0.0.1 -P$PORT -uroot"
mkdir -p "$TMP/windows"

"$B" setup "$PORT" benchdata "$MB"
echo "== taking a restore point, against mariadb-dump"
farm-bench -n 5 --timeout 600 --vs "sh -c 'exec mariadb-dump $SQL benchdata > $TMP/dump.sql'" -- \
  "$B" take "$PORT" benchdata "$TMP/windows"
ls -l "$TMP/windows" "$TMP/dump.sql"
echo "== restoring it, against loading the dump with the mariadb client"
farm-bench -n 5 --timeout 600 --vs "sh -c 'mariadb $SQL -e \"DROP DATABASE IF EXISTS loaded; CREATE DATABASE loaded\" && exec mariadb $SQL loaded < $TMP/dump.sql'" -- \
  "$B" restore "$PORT" "$TMP/windows" restored
echo "== the restored database against the original"
"$B" same "$PORT" benchdata restored
"$B" same "$PORT" benchdata loaded
