#!/bin/bash
# Shows the full-screen background window with a sample package's texts and bitmaps, and the wizard
# frame over it, under Wine on a virtual X screen, and takes a screenshot of each arrangement.
#
#   scripts/background-preview.sh BUILD_DIR [OUTPUT_DIR]
#
# BUILD_DIR is the host build folder: it holds windows/bin/background_preview.exe and the prepared Wine
# prefix (wine-template). The pictures go to OUTPUT_DIR (default BUILD_DIR/background-preview):
#   background-96.png     1024 x 768 at 96 dpi, with a caption bar
#   background-popup.png  the same without a caption bar
#   background-144.png    1536 x 1152 at 144 dpi, with a caption bar
set -euo pipefail

source "$(dirname "$0")/preview-common.sh"
preview_prepare background-preview background_preview.exe "$@"

work=$(mktemp -d "${TMPDIR:-/tmp}/tlv-background.XXXXXX")
xvfb_pid=
stop() {
  WINEPREFIX=$work/prefix wineserver -k >/dev/null 2>&1 || true
  WINEPREFIX=$work/prefix wineserver -w >/dev/null 2>&1 || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
}
trap 'stop; rm -rf -- "$work"' EXIT

export WINEARCH=win32 LC_ALL=C.UTF-8 WINEDEBUG=-all

# Each picture gets a prefix and an X screen of its own: Wine keeps the screen size and the resolution
# it meets first.
shoot() {
  local name=$1 size=$2 dpi=$3
  shift 3
  stop
  rm -rf -- "$work/prefix"
  export WINEPREFIX=$work/prefix
  preview_prefix "$dpi"
  preview_screen background-preview "$size" "$dpi"
  local log=$work/$name.log
  preview_start background-preview "$log" "$@"
  import -display "$DISPLAY" -window root "$out/$name.png"
  preview_stop
  echo "$out/$name.png ($(grep -o 'ready.*' "$log"))"
}

shoot background-96 1024x768 96
shoot background-popup 1024x768 96 popup
shoot background-144 1536x1152 144
