# Shared by the preview scripts (sourced, not run): reads BUILD_DIR [OUTPUT_DIR] from the script's
# arguments, checks the tools, prepares the Wine prefix template when it is missing, and sets
#   build     the host build folder
#   out       the folder for the pictures (default BUILD_DIR/NAME), made
#   program   BUILD_DIR/windows/bin/PROGRAM, which must be built
#   template  the prepared Wine prefix of the build
#
#   preview_prepare NAME PROGRAM "$@"
preview_prepare() {
  local name=$1 program_name=$2 tool
  shift 2
  if [ $# -lt 1 ] || [ $# -gt 2 ]; then
    echo "usage: $0 BUILD_DIR [OUTPUT_DIR]" >&2
    exit 2
  fi
  build=$(realpath -- "$1")
  out=$(realpath -m -- "${2:-$build/$name}")
  program=$build/windows/bin/$program_name
  template=$build/wine-template
  for tool in Xvfb import wine wineserver; do
    if ! command -v "$tool" >/dev/null; then
      echo "$name: '$tool' not found; run scripts/install-deps.sh" >&2
      exit 1
    fi
  done
  [ -f "$program" ] || { echo "$name: $program not built" >&2; exit 1; }
  [ -f "$template/.tlv-template-complete" ] || "$(dirname "${BASH_SOURCE[0]}")/wine-template.sh" "$template"
  mkdir -p "$out"
}

# A Wine prefix of its own in $WINEPREFIX, copied from the template, its server started, drawing with the
# X11 driver (the test template draws with Wine's null driver; the screenshots need X11) at dpi.
#   preview_prefix DPI
preview_prefix() {
  cp -a -- "$template/." "$WINEPREFIX/"
  setsid wineserver -p60 </dev/null >/dev/null 2>&1
  setsid -w wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d x11 /f </dev/null >/dev/null 2>&1
  setsid -w wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f \
    </dev/null >/dev/null 2>&1
}

# A virtual X screen of SIZE (WxH) at DPI; sets DISPLAY and xvfb_pid.
#   preview_screen NAME SIZE DPI
preview_screen() {
  local name=$1 size=$2 dpi=$3 display display_fd
  exec {display_fd}<> <(:)
  Xvfb -displayfd "$display_fd" -screen 0 "${size}x24" -dpi "$dpi" -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  read -r -t 20 display <&"$display_fd" || { echo "$name: Xvfb did not start" >&2; exit 1; }
  exec {display_fd}>&-
  export DISPLAY=:$display
}

# Starts the program with the arguments and waits until its log (LOG) says "ready"; sets preview_pid.
#   preview_start NAME LOG [ARGS...]
preview_start() {
  local name=$1 log=$2
  shift 2
  wine "$program" "$@" >"$log" 2>&1 &
  preview_pid=$!
  for _ in $(seq 1 120); do
    grep -q ready "$log" 2>/dev/null && return 0
    if ! kill -0 "$preview_pid" 2>/dev/null; then
      cat "$log" >&2
      echo "$name: the preview ended early" >&2
      exit 1
    fi
    sleep 0.5
  done
  echo "$name: the windows did not come up" >&2
  exit 1
}

# Ends the program preview_start started.
preview_stop() {
  kill "$preview_pid" 2>/dev/null || true
  wait "$preview_pid" 2>/dev/null || true
}
