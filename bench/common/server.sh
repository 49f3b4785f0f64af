# Sourced by the benchmark scripts: installs what is missing, builds, and starts
# a private server on a free port in a temporary folder, stopped and removed at
# exit. Sets ROOT, BUILD_DIR, TMP, PORT and ODBCSYSINI.
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
export BUILD_DIR=${BUILD_DIR:-$ROOT/build}
"$ROOT/scripts/deps.sh"
"$ROOT/scripts/build.sh"
TMP=$(mktemp -d /tmp/yavform-bench.XXXXXX)
PORT=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
trap '"$ROOT/scripts/server.sh" stop "$TMP/server"; rm -rf "$TMP"' EXIT
"$ROOT/scripts/server.sh" start "$TMP/server" "$PORT"
"$ROOT/scripts/odbc.sh" "$TMP/odbc"
export ODBCSYSINI="$TMP/odbc"
