#!/usr/bin/env bash
# Builds and runs one benchmark against a private server on a free port:
#   bench/common/run.sh NAME [ARGS...]   runs build/bench/NAME/bench_NAME --port PORT ARGS...
set -euo pipefail
NAME=${1:?usage: bench/common/run.sh NAME [ARGS...]}
shift
source "$(dirname "$0")/server.sh"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
"$BUILD_DIR/bench/$NAME/bench_$NAME" --port "$PORT" "$@"
