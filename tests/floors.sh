#!/usr/bin/env bash
# Each folder includes only its own floor and the floors below it:
# platform -> controls -> shell (core) -> subsystems -> startup -> app.
# Prints every include that reaches up and fails when there is one.
set -uo pipefail
ROOT=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$ROOT" || exit 2

subsystems="forms circulars restore grids reminders"
core="shell controls platform"

# folder (as a path prefix) | include prefixes it may use
rules=(
  "platform|platform"
  "controls|controls platform"
  "shell|$core"
  "forms|$subsystems $core"
  "circulars|$subsystems $core"
  "restore|$subsystems $core"
  "grids|$subsystems $core"
  "reminders|$subsystems $core"
  "startup|startup $subsystems $core"
)

status=0
for rule in "${rules[@]}"; do
  folder=${rule%%|*}
  allowed=${rule#*|}
  files=$(find "$folder" -name '*.cpp' -o -name '*.h')
  [ -n "$files" ] || continue
  while IFS= read -r hit; do
    [ -n "$hit" ] || continue
    inc=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"$hit")
    case $inc in */*) ;; *) continue ;; esac  # a file beside its includer
    ok=0
    for a in $allowed; do
      case $inc in "$a"/*) ok=1 ;; esac
    done
    if [ $ok = 0 ]; then
      echo "$hit: $folder may include only: $allowed"
      status=1
    fi
  done < <(grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' $files)
done
exit $status
