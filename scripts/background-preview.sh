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
  cp -a -- "$template/." "$WINEPREFIX/"
  setsid wineserver -p60 </dev/null >/dev/null 2>&1
  # The test template draws with Wine's null driver; the screenshots need the X11 driver.
  setsid -w wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d x11 /f </dev/null >/dev/null 2>&1
  setsid -w wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
    </dev/null >/dev/null 2>&1

  exec {display_fd}<> <(:)
  Xvfb -displayfd "$display_fd" -screen 0 "${size}x24" -dpi "$dpi" -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  read -r -t 20 display <&"$display_fd" || { echo "background-preview: Xvfb did not start" >&2; exit 1; }
  exec {display_fd}>&-
  export DISPLAY=:$display

  local log=$work/$name.log
  wine "$program" "$@" >"$log" 2>&1 &
  local wine_pid=$!
  for _ in $(seq 1 120); do
    grep -q ready "$log" 2>/dev/null && break
    if ! kill -0 "$wine_pid" 2>/dev/null; then
      cat "$log" >&2
      echo "background-preview: the preview ended early" >&2
      exit 1
    fi
    sleep 0.5
  done
  grep -q ready "$log" || { echo "background-preview: the window did not come up" >&2; exit 1; }
  import -display "$DISPLAY" -window root "$out/$name.png"
  kill "$wine_pid" 2>/dev/null || true
  wait "$wine_pid" 2>/dev/null || true
  echo "$out/$name.png ($(grep -o 'ready.*' "$log"))"
}

shoot background-96 1024x768 96
shoot background-popup 1024x768 96 popup
shoot background-144 1536x1152 144
