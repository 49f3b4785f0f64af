#!/usr/bin/env bash
# Builds and runs the start-up benchmark against a private server on a free port.
exec "$(dirname "$0")/../common/run.sh" startup "$@"
