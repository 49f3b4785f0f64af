#!/usr/bin/env bash
# Restore points against the server's own tools, in the same run on a private
# server: taking one against mariadb-dump of the same database, restoring it
# against loading that dump with the mariadb client.
#   bench/restore/run.sh [MB]   (default 52)
set -euo pipefail
MB=${1:-52}
source "$(dirname "$0")/../common/server.sh"
export QT_QPA_PLATFORM=offscreen
export XDG_CONFIG_HOME="$TMP/config" XDG_DATA_HOME="$TMP/data"
B="$BUILD_DIR/bench/restore/bench_restore"
SQL="--no-defaults -h127.0.0.1 -P$PORT -uroot"
mkdir -p "$TMP/windows"

"$B" setup "$PORT" benchdata "$MB"
PAIRS="$(dirname "$0")/../common/pairs.py"
echo "== taking a restore point (A), against mariadb-dump (B)"
"$PAIRS" 5 "'$B' take $PORT benchdata '$TMP/windows'" "mariadb-dump $SQL benchdata > '$TMP/dump.sql'"
ls -l "$TMP/windows" "$TMP/dump.sql"
echo "== restoring it (A), against loading the dump with the mariadb client (B)"
"$PAIRS" 5 "'$B' restore $PORT '$TMP/windows' restored" \
  "mariadb $SQL -e 'DROP DATABASE IF EXISTS loaded; CREATE DATABASE loaded' && mariadb $SQL loaded < '$TMP/dump.sql'"
echo "== the restored database against the original"
"$B" same "$PORT" benchdata restored
"$B" same "$PORT" benchdata loaded
