#!/usr/bin/env bash
# Private MariaDB server on loopback.
#   server.sh start DATADIR PORT           start (initialising DATADIR when new); no-op when it runs;
#                                          exit 3 when another server holds PORT
#   server.sh primary DATADIR PORT         the same, writing a row-based binary log for replicas
#   server.sh replica DATADIR PORT PRIMARY the same, replicating what the primary on port PRIMARY
#                                          writes from now on (row-based, by GTID)
#   server.sh stop DATADIR                 stop the server of DATADIR
#   server.sh status DATADIR PORT          exit 0 when it answers
set -euo pipefail
cmd=$1; DIR=$2; PORT=${3:-3306}
SOCK="$DIR/mysqld.sock"; PID="$DIR/mysqld.pid"
MYSQLD=$(command -v mariadbd || echo /usr/sbin/mariadbd)
answers() { mariadb-admin --no-defaults -h127.0.0.1 -P"$1" -uroot --connect-timeout=2 ping >/dev/null 2>&1; }
# The server of DIR itself, through its socket: another server that holds the
# port answers there too, but is not this one.
own() { mariadb-admin --no-defaults -S "$SOCK" -uroot --connect-timeout=2 ping >/dev/null 2>&1; }
local_sql() { mariadb --no-defaults -S "$SOCK" -uroot "$@"; }
# Starts the server of DIR with the options given after the common ones.
start() {
  if own && answers "$PORT"; then exit 0; fi
  # A temporary folder of its own: servers installed side by side in a
  # shared /tmp may otherwise meet each other's temporary tables.
  mkdir -p "$DIR/tmp"
  if [ ! -d "$DIR/data/mysql" ]; then
    # mariadb-install-db splits paths with blanks ("Kanzlei Müller"): such a
    # folder reaches it through a link of a plain name, removed after.
    local at=$DIR link=""
    case "$DIR" in *[[:space:]]*)
      link=$(mktemp -d /tmp/yavform-install.XXXXXX)
      ln -s "$DIR" "$link/server"
      at=$link/server ;;
    esac
    local status=0
    mariadb-install-db --no-defaults --datadir="$at/data" --user="$(id -un)" --tmpdir="$at/tmp" \
      --auth-root-authentication-method=normal --skip-test-db \
      --lower-case-table-names=1 >"$DIR/install.log" 2>&1 || status=$?
    [ -z "$link" ] || rm -rf "$link"
    [ "$status" -eq 0 ] || { cat "$DIR/install.log" >&2; exit 1; }
  fi
  "$MYSQLD" --no-defaults --datadir="$DIR/data" --user="$(id -un)" --tmpdir="$DIR/tmp" \
    --bind-address=127.0.0.1 --port="$PORT" --socket="$SOCK" --pid-file="$PID" \
    --lower-case-table-names=1 --local-infile=1 --sql-mode=NO_ENGINE_SUBSTITUTION \
    --character-set-server=utf8mb4 --collation-server=utf8mb4_general_ci \
    --innodb-buffer-pool-size=128M --innodb-flush-log-at-trx-commit=2 \
    --log-error="$DIR/error.log" "$@" >/dev/null 2>&1 &
  local pid=$!
  for _ in $(seq 1 150); do
    if own && answers "$PORT"; then
      # TCP from 127.0.0.1 must reach the same root as the socket does.
      local_sql -e "CREATE USER IF NOT EXISTS 'root'@'127.0.0.1'; GRANT ALL ON *.* TO 'root'@'127.0.0.1' WITH GRANT OPTION;" \
        2>/dev/null || true
      return 0
    fi
    if ! kill -0 "$pid" 2>/dev/null; then
      # Ended: another server holds the port (exit 3), or see the log.
      if answers "$PORT"; then echo "Port $PORT is taken by another server" >&2; exit 3; fi
      break
    fi
    sleep 0.1
  done
  echo "MariaDB did not start; see $DIR/error.log" >&2; tail -20 "$DIR/error.log" >&2 || true; exit 1
}
case "$cmd" in
  status) answers "$PORT" ;;
  start) start --skip-log-bin ;;
  primary) start --server-id=1 --log-bin="$DIR/binlog" --binlog-format=ROW ;;
  replica)
    PRIMARY=${4:?usage: $0 replica DATADIR PORT PRIMARY_PORT}
    start --server-id=2 --skip-log-bin --relay-log="$DIR/relay"
    # From the primary's present position on: what both servers were given at
    # installation is not replayed.
    pos=$(mariadb --no-defaults -h127.0.0.1 -P"$PRIMARY" -uroot -N -e "SELECT @@GLOBAL.gtid_binlog_pos")
    local_sql -e "STOP SLAVE; SET GLOBAL gtid_slave_pos = '$pos';
      CHANGE MASTER TO MASTER_HOST = '127.0.0.1', MASTER_PORT = $PRIMARY, MASTER_USER = 'root',
      MASTER_PASSWORD = '', MASTER_USE_GTID = slave_pos; START SLAVE;"
    for _ in $(seq 1 100); do
      if local_sql -e "SHOW SLAVE STATUS\G" | grep -q "Slave_IO_Running: Yes"; then exit 0; fi
      sleep 0.1
    done
    echo "The replica does not reach the primary on port $PRIMARY:" >&2
    local_sql -e "SHOW SLAVE STATUS\G" | grep -E "Last_(IO_)?Error" >&2; exit 1 ;;
  stop)
    if [ -f "$PID" ]; then
      p=$(cat "$PID"); kill "$p" 2>/dev/null || true
      for _ in $(seq 1 100); do kill -0 "$p" 2>/dev/null || break; sleep 0.1; done
    fi ;;
  *) echo "usage: $0 start|primary|stop|status DATADIR [PORT] | replica DATADIR PORT PRIMARY_PORT" >&2; exit 2 ;;
esac
