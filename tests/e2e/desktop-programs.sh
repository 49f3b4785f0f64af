#!/usr/bin/env bash
# Checks from outside, on the machine scripts/run set up, that what the system
# hands to the desktop opens in a real program: a PDF form in the PDF viewer, a
# Word notification in LibreOffice Writer and the rate chart in LibreOffice Calc,
# each through the command line the program's opener runs (xdg-open FILE), and
# the rate chart once more from the running program's Others menu. Not part of
# the CTest suite (CI installs none of these programs).
#   tests/e2e/desktop-programs.sh [BUILD_DIR]
# Screenshots go to BUILD_DIR/artifacts/desktop-*.png. Exit 0 when all opened.
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD_DIR=${1:-${BUILD_DIR:-$ROOT/build}}
ART=$BUILD_DIR/artifacts
mkdir -p "$ART"
fail() { echo "desktop-programs: $*" >&2; exit 1; }

for tool in xdg-open xdg-mime qpdfview soffice Xvfb openbox xdotool xprop; do
  command -v "$tool" >/dev/null || fail "$tool is not installed: run scripts/deps.sh --run (the install step of scripts/run)"
done
dpkg-query -W -f='${Status}' libreoffice-core 2>/dev/null | grep -q "install ok installed" ||
  fail "LibreOffice has no windows (headless core only): run scripts/deps.sh --run"
for f in "$BUILD_DIR/bin/yavsample" "$BUILD_DIR/bin/xshot" "$BUILD_DIR/app/yavform"; do
  [ -x "$f" ] || fail "$f is missing: build first (scripts/build.sh)"
done

TMP=$(mktemp -d /tmp/yavform-desktop.XXXXXX)
PIDS=()
cleanup() {
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null; done
  # the programs the opener started, by the process group of each xdg-open
  for p in "${OPENED[@]:-}"; do [ -n "$p" ] && kill -- "-$p" 2>/dev/null; done
  "$ROOT/scripts/server.sh" stop "$TMP/server" >/dev/null 2>&1 || true
  sleep 1
  rm -rf "$TMP"
}
OPENED=()
trap cleanup EXIT

# A user of its own: home, settings and the defaults scripts/run makes.
export HOME=$TMP/home XDG_CONFIG_HOME=$TMP/home/.config XDG_DATA_HOME=$TMP/home/.local/share
export XDG_RUNTIME_DIR=$TMP/runtime TMPDIR=$TMP/tmp
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$TMPDIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY BROWSER
"$ROOT/scripts/desktop-defaults.sh" || fail "scripts/desktop-defaults.sh failed"

exec 3< <(Xvfb -displayfd 1 -screen 0 1280x800x24 -nolisten tcp 2>/dev/null)
PIDS+=($!)
read -r -t 60 number <&3 || fail "Xvfb did not start"
export DISPLAY=:$number
openbox --sm-disable >/dev/null 2>&1 &
PIDS+=($!)
sleep 1

"$BUILD_DIR/bin/yavsample" "$TMP/data" >/dev/null || fail "the sample data set was not written"
R=$TMP/data/Reports

# Waits up to 90 s for a shown window whose name matches; prints its id.
window() {
  local id
  for _ in $(seq 1 450); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.2
  done
  return 1
}
status=0
check() {  # name, file, window-name pattern
  local name=$1 file=$2 pattern=$3 id pid
  setsid xdg-open "$file" >"$TMP/$name.log" 2>&1 &
  OPENED+=($!)
  if id=$(window "$pattern"); then
    pid=$(xdotool getwindowpid "$id" 2>/dev/null)
    echo "ok   $name: \"$(xdotool getwindowname "$id")\" ($(tr '\0' ' ' < /proc/"$pid"/cmdline 2>/dev/null))"
    sleep 2
    "$BUILD_DIR/bin/xshot" "$ART/desktop-$name.png" >/dev/null 2>&1
  else
    echo "FAIL $name: no window matching \"$pattern\" after xdg-open $file"; sed 's/^/     /' "$TMP/$name.log"
    status=1
  fi
}

check pdf-form "$R/Roc/Form 14.pdf" 'Form 14.*qpdfview'
check word-notification "$R/Notification/N-8705.doc" 'N-8705.*LibreOffice Writer'
check rate-chart "$R/Excel/Rate Chart.xls" 'Rate Chart.*LibreOffice Calc'
for p in "${OPENED[@]}"; do kill -- "-$p" 2>/dev/null; done
OPENED=()
sleep 2
find "$TMP/data" -name '.~lock.*' -delete  # left by the LibreOffice stopped above

# The running program: Others > Income Tax Slab Form. A home of its own, so
# LibreOffice does not offer to recover what was stopped above.
export HOME=$TMP/home2 XDG_CONFIG_HOME=$TMP/home2/.config XDG_DATA_HOME=$TMP/home2/.local/share
mkdir -p "$HOME"
"$ROOT/scripts/desktop-defaults.sh" || fail "scripts/desktop-defaults.sh failed"
PORT=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
"$ROOT/scripts/server.sh" start "$TMP/server" "$PORT" || fail "the database server did not start"
"$ROOT/scripts/odbc.sh" "$TMP/odbc"
mkdir -p "$TMP/prog/app"
cp "$BUILD_DIR/app/yavform" "$TMP/prog/app/"
printf 'YavForm,desktopcheck,qor,localhost,%s,1,,%s\r\n' "$TMP/data" "$PORT" > "$TMP/prog/config.lan"
ODBCSYSINI=$TMP/odbc setsid "$TMP/prog/app/yavform" >"$TMP/program.log" 2>&1 &
PROGRAM=$!
OPENED+=($PROGRAM)
if main=$(window '^Form Manager$'); then
  sleep 2
  xdotool windowactivate --sync "$main" 2>/dev/null
  xdotool key --clearmodifiers alt+o
  sleep 0.5
  xdotool key --clearmodifiers i
  if id=$(window 'Rate Chart.*LibreOffice Calc'); then
    echo "ok   program's rate chart: \"$(xdotool getwindowname "$id")\""
    sleep 2
    "$BUILD_DIR/bin/xshot" "$ART/desktop-program-rate-chart.png" >/dev/null 2>&1
  else
    echo "FAIL program's rate chart: no Calc window after Others > Income Tax Slab Form"; status=1
    "$BUILD_DIR/bin/xshot" "$ART/desktop-program-failed.png" >/dev/null 2>&1
    sed 's/^/     /' "$TMP/program.log"
  fi
else
  echo "FAIL the program showed no main window"; sed 's/^/     /' "$TMP/program.log"; status=1
fi
exit $status
