#!/usr/bin/env bash
# Installs the Debian packages the project needs; silent when all are present.
#   scripts/deps.sh         what the build, the tests and CI need
#   scripts/deps.sh --run   that, and the desktop programs a practitioner's machine
#                           opens the system's files with (scripts/run)
# An entry "a|b" is there when either is installed; "a" is installed otherwise.
set -euo pipefail
BUILD_AND_TEST=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev fonts-dejavu-core
  unixodbc unixodbc-dev odbc-mariadb
  mariadb-server mariadb-client
  libzip-dev libssl-dev libxlsxwriter-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-apps x11-utils
  clang libclang-rt-14-dev
  libxdo-dev openbox xdotool
  # Word import: Writer converts headless (either build of it will do)
  "libreoffice-writer-nogui|libreoffice-writer" catdoc fonts-liberation2 poppler-utils
  fonts-wine
)
# The desktop's opener and a program for each kind of file the system hands to
# it: PDF forms, Word documents, workbooks, the help file. Never needed by the
# tests, which open through a stand-in. LibreOffice's core with windows (it
# takes the headless core's place) shows the Writer above and Calc on screen.
DESKTOP=(
  xdg-utils file
  qpdfview
  libreoffice-core libreoffice-calc
  xchm
)
PKGS=("${BUILD_AND_TEST[@]}")
[ "${1:-}" = "--run" ] && PKGS+=("${DESKTOP[@]}")

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
missing=()
for entry in "${PKGS[@]}"; do
  IFS='|' read -r -a choices <<< "$entry"
  have=""
  for p in "${choices[@]}"; do installed "$p" && { have=1; break; }; done
  [ -n "$have" ] || missing+=("${choices[0]}")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
