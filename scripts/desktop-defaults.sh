#!/usr/bin/env bash
# Makes the programs scripts/deps.sh --run installs this user's defaults for
# the files the system hands to the desktop: PDF forms, Word documents,
# workbooks and the help file. Silent; a program that is missing is skipped.
set -euo pipefail
command -v xdg-mime >/dev/null || exit 0
APPS=${XDG_DATA_DIRS:-/usr/local/share:/usr/share}
# The first of the desktop entries that exists.
entry() {
  local name dir
  for name in "$@"; do
    for dir in ${XDG_DATA_HOME:-$HOME/.local/share} ${APPS//:/ }; do
      [ -f "$dir/applications/$name" ] && { echo "$name"; return; }
    done
  done
}
set_default() {
  local app=$1; shift
  [ -n "$app" ] || return 0
  xdg-mime default "$app" "$@"
}
# qpdfview's own entry hands a file to a running copy over the session bus and
# fails where there is none (a bare window manager): this one opens it itself.
pdf=""
if command -v qpdfview >/dev/null; then
  own=${XDG_DATA_HOME:-$HOME/.local/share}/applications
  mkdir -p "$own"
  printf '%s\n' '[Desktop Entry]' 'Type=Application' 'Name=qpdfview' 'Exec=qpdfview %F' \
    'MimeType=application/pdf;' 'NoDisplay=true' > "$own/yavform-qpdfview.desktop"
  pdf=yavform-qpdfview.desktop
fi
set_default "$pdf" application/pdf
# Writer's own entry comes with the full Writer; the start centre opens a
# Word document in the Writer the headless build installed.
set_default "$(entry libreoffice-writer.desktop libreoffice-startcenter.desktop)" \
  application/msword application/vnd.openxmlformats-officedocument.wordprocessingml.document application/rtf
set_default "$(entry libreoffice-calc.desktop)" \
  application/vnd.ms-excel application/vnd.openxmlformats-officedocument.spreadsheetml.sheet
set_default "$(entry xchm.desktop)" application/vnd.ms-htmlhelp application/x-chm
