#!/bin/bash
# Makes a prepared 32-bit Wine prefix at DIR, to be copied (cp -a) for every test run.
#
#   scripts/wine-template.sh DIR
#
# Does nothing when DIR is already complete. The prefix is built beside DIR and renamed into place at the
# end, so an interrupted run never leaves a half-made template behind and two concurrent runs cannot mix.
# The prefix runs headless (null graphics driver), never shows the crash dialog, never offers to install
# Mono or Gecko, and never writes menu entries or desktop files into the host's home folder.
set -euo pipefail

if [ $# -ne 1 ] || [ -z "$1" ]; then
  echo "usage: $0 DIR   (makes a prepared Wine prefix template at DIR)" >&2
  exit 2
fi

COMPLETE_MARK=.tlv-template-complete
target=$(realpath -m -- "$1")

if [ -f "$target/$COMPLETE_MARK" ]; then
  exit 0
fi
if [ -e "$target" ]; then
  echo "wine-template: $target exists but is not a complete template; remove it and run again" >&2
  exit 1
fi
for tool in wine wineserver setsid; do
  if ! command -v "$tool" >/dev/null; then
    echo "wine-template: '$tool' not found; run scripts/install-deps.sh first" >&2
    exit 1
  fi
done

mkdir -p "$(dirname "$target")"
work=$(mktemp -d "$target.partial.XXXXXX")

export WINEPREFIX=$work
export WINEARCH=win32
# The same locale everywhere: command lines and file names in UTF-8, ANSI code page 1252.
export LC_ALL=C.UTF-8
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

stop_server() {
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
}
remove_partial() {
  stop_server
  rm -rf -- "$work"
}
trap remove_partial EXIT

# The server and the programs wineboot leaves running must not hold the caller's output open, or a
# build step or ctest waiting for end of output would hang.
setsid wineserver -p </dev/null >/dev/null 2>&1
setsid -w wine wineboot -i </dev/null >/dev/null 2>&1

settings=$work/drive_c/tlv-settings.reg
cat >"$settings" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\Drivers]
"Graphics"="null"
"Audio"=""

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"

[HKEY_CURRENT_USER\Software\Wine\DllOverrides]
"mscoree"=""
"mshtml"=""
"winemenubuilder.exe"=""
REG
setsid -w wine regedit /S 'C:\tlv-settings.reg' </dev/null >/dev/null 2>&1 || true
rm -f -- "$settings"

# wineboot links the profile's Desktop, Documents and the like to folders in the host's home; a test
# that installs shortcuts must only ever touch its own prefix.
for link in "$work"/drive_c/users/*/*; do
  if [ -L "$link" ]; then
    rm -f -- "$link"
    mkdir -p -- "$link"
  fi
done

# The registry reaches user.reg and system.reg only when the server ends.
stop_server
if ! grep -q '"Graphics"="null"' "$work/user.reg" || ! grep -q '"ShowCrashDialog"=dword:00000000' "$work/user.reg"; then
  echo "wine-template: the registry settings did not reach $work/user.reg" >&2
  exit 1
fi

touch "$work/$COMPLETE_MARK"
trap - EXIT
if ! mv -T -- "$work" "$target" 2>/dev/null; then
  # Another run finished first; its template serves as well.
  rm -rf -- "$work"
  [ -f "$target/$COMPLETE_MARK" ] || { echo "wine-template: could not create $target" >&2; exit 1; }
fi
