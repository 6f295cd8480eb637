#!/bin/bash
# Shows the dialogs made from the packed templates under Wine on a virtual X screen and takes a
# screenshot of each arrangement.
#
#   scripts/dialog-preview.sh BUILD_DIR [OUTPUT_DIR]
#
# BUILD_DIR is the host build folder: it holds windows/bin/dialog_preview.exe and the prepared Wine
# prefix (wine-template). The pictures go to OUTPUT_DIR (default BUILD_DIR/dialog-preview):
#   destination.png  the standard frame with the destination page, the compact frame with its
#                    destination page, and the question dialog
#   standard.png     every page of the standard set in its frame, the uninstall page, the question dialog
#   compact.png      every page of the compact set in its frame, and the compact uninstall page
set -euo pipefail

source "$(dirname "$0")/preview-common.sh"
preview_prepare dialog-preview dialog_preview.exe "$@"

work=$(mktemp -d "${TMPDIR:-/tmp}/tlv-preview.XXXXXX")
xvfb_pid=
cleanup() {
  WINEPREFIX=$work/prefix wineserver -k >/dev/null 2>&1 || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf -- "$work"
}
trap cleanup EXIT

export WINEPREFIX=$work/prefix WINEARCH=win32 LC_ALL=C.UTF-8 WINEDEBUG=-all
preview_prefix 96
# One X screen for every arrangement: Wine keeps the screen size of the first display it meets.
preview_screen dialog-preview 1860x1660 96

# Arranges the windows given as FRAME/PAGE or ID in rows of `columns`, each cell CELL_WxCELL_H pixels,
# and writes the top left WxH of the screen to NAME.png.
shoot() {
  local name=$1 size=$2 columns=$3 cell=$4
  shift 4
  local cell_width=${cell%x*} cell_height=${cell#*x}
  local args=() index=0
  for dialog in "$@"; do
    args+=("$dialog@$((10 + index % columns * cell_width)),$((10 + index / columns * cell_height))")
    index=$((index + 1))
  done

  preview_start dialog-preview "$work/$name.log" "${args[@]}"
  import -display "$DISPLAY" -window root -crop "$size+0+0" +repage "$out/$name.png"
  preview_stop
  echo "$out/$name.png"
}

shoot destination 1120x720 2 610x420 142/135 162/155 200
shoot standard 1860x1660 3 610x410 142/129 142/130 142/131 142/132 142/135 142/137 142/138 142/139 \
  142/140 141 200
shoot compact 1500x1180 3 490x290 162/149 162/150 162/151 162/152 162/155 162/157 162/158 162/159 \
  162/160 161
