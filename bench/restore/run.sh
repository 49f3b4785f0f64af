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
