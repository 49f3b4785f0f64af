#!/usr/bin/env bash
# Renders the control gallery to gallery.png in $YAV_TEST_ARTIFACTS (or the
# folder given), off-screen, or under Xvfb when GALLERY_XVFB=1.
set -euo pipefail
gallery=$1
out=${YAV_TEST_ARTIFACTS:-$2}
mkdir -p "$out"
rm -f "$out/gallery.png"
if [ "${GALLERY_XVFB:-0}" = 1 ] && command -v xvfb-run >/dev/null; then
  env -u QT_QPA_PLATFORM xvfb-run -a -s "-screen 0 1600x1200x24" "$gallery" --screenshot "$out/gallery.png"
else
  QT_QPA_PLATFORM=offscreen "$gallery" --screenshot "$out/gallery.png"
fi
# A PNG with something in it.
[ "$(head -c 8 "$out/gallery.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || { echo "not a PNG"; exit 1; }
[ "$(stat -c %s "$out/gallery.png")" -gt 10000 ] || { echo "PNG too small"; exit 1; }
echo "gallery screenshot: $out/gallery.png"
