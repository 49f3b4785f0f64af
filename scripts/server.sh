#!/usr/bin/env bash
# Private MariaDB server on loopback.
#   server.sh start DATADIR PORT   start (initialising DATADIR when new); no-op when it answers
#   server.sh stop DATADIR         stop the server of DATADIR
#   server.sh status DATADIR PORT  exit 0 when it answers
set -euo pipefail
cmd=$1; DIR=$2; PORT=${3:-3306}
SOCK="$DIR/mysqld.sock"; PID="$DIR/mysqld.pid"
MYSQLD=$(command -v mariadbd || echo /usr/sbin/mariadbd)
answers() { mariadb-admin --no-defaults -h127.0.0.1 -P"$PORT" -uroot --connect-timeout=2 ping >/dev/null 2>&1; }
case "$cmd" in
  status) answers ;;
  start)
    if answers; then exit 0; fi
    # A temporary folder of its own: servers installed side by side in a
    # shared /tmp may otherwise meet each other's temporary tables.
    mkdir -p "$DIR/tmp"
    if [ ! -d "$DIR/data/mysql" ]; then
      mariadb-install-db --no-defaults --datadir="$DIR/data" --user="$(id -un)" --tmpdir="$DIR/tmp" \
        --auth-root-authentication-method=normal --skip-test-db \
        --lower-case-table-names=1 >"$DIR/install.log" 2>&1 \
        || { cat "$DIR/install.log" >&2; exit 1; }
    fi
    "$MYSQLD" --no-defaults --datadir="$DIR/data" --user="$(id -un)" --tmpdir="$DIR/tmp" \
      --bind-address=127.0.0.1 --port="$PORT" --socket="$SOCK" --pid-file="$PID" \
      --lower-case-table-names=1 --local-infile=1 --sql-mode=NO_ENGINE_SUBSTITUTION \
      --character-set-server=utf8mb4 --collation-server=utf8mb4_general_ci \
      --skip-log-bin --innodb-buffer-pool-size=128M --innodb-flush-log-at-trx-commit=2 \
      --log-error="$DIR/error.log" >/dev/null 2>&1 &
    for _ in $(seq 1 150); do
      if answers; then
        # TCP from 127.0.0.1 must reach the same root as the socket does.
        mariadb --no-defaults -S "$SOCK" -uroot -e \
          "CREATE USER IF NOT EXISTS 'root'@'127.0.0.1'; GRANT ALL ON *.* TO 'root'@'127.0.0.1' WITH GRANT OPTION;" 2>/dev/null || true
        exit 0
      fi
      sleep 0.1
    done
    echo "MariaDB did not start; see $DIR/error.log" >&2; tail -20 "$DIR/error.log" >&2 || true; exit 1 ;;
  stop)
    if [ -f "$PID" ]; then
      p=$(cat "$PID"); kill "$p" 2>/dev/null || true
      for _ in $(seq 1 100); do kill -0 "$p" 2>/dev/null || break; sleep 0.1; done
    fi ;;
  *) echo "usage: $0 start|stop|status DATADIR [PORT]" >&2; exit 2 ;;
esac
