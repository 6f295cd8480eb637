#!/bin/bash
# Runs one Windows program in a fresh Wine prefix and passes its exit code on: the CTest emulator for the
# Windows-side test executables.
#
#   scripts/wine-run.sh PROGRAM.exe [ARGS...]
#
# Environment:
#   TLV_WINE_TEMPLATE  the prepared prefix to copy (made by scripts/wine-template.sh). Default:
#                      ${XDG_CACHE_HOME:-$HOME/.cache}/tolvane/wine-template, made on first use.
#   TLV_WINE_VERSION   Windows release the prefix reports (win95, win98, winme, nt40, win2k, winxp, win2003,
#                      win7, win10, ...). Unset: Wine's default.
#   TLV_KEEP_PREFIX=1  keep the prefix after the run (its path goes to stderr).
#   TLV_WINE_PREFIX    run in this prefix, kept by an earlier run, instead of a fresh one; it is kept.
#   TMPDIR             where the prefix is made (default /tmp).
set -uo pipefail

if [ $# -lt 1 ] || [ -z "$1" ]; then
  echo "usage: $0 PROGRAM.exe [ARGS...]   (runs PROGRAM in a fresh Wine prefix)" >&2
  exit 2
fi
program=$1
shift
if [ ! -f "$program" ]; then
  echo "wine-run: program '$program' not found" >&2
  exit 2
fi

scripts_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
template=${TLV_WINE_TEMPLATE:-${XDG_CACHE_HOME:-$HOME/.cache}/tolvane/wine-template}
if [ ! -f "$template/.tlv-template-complete" ]; then
  if [ -n "${TLV_WINE_TEMPLATE:-}" ]; then
    echo "wine-run: TLV_WINE_TEMPLATE=$template is not a prepared template (make it with scripts/wine-template.sh)" >&2
    exit 2
  fi
  "$scripts_dir/wine-template.sh" "$template" || exit 2
fi

if [ -n "${TLV_WINE_PREFIX:-}" ]; then
  prefix=$TLV_WINE_PREFIX
  export TLV_KEEP_PREFIX=1
else
  prefix=$(mktemp -d "${TMPDIR:-/tmp}/tlv-prefix.XXXXXX") || exit 2
fi
export WINEPREFIX=$prefix
export WINEARCH=win32
# The same locale everywhere: command lines and file names in UTF-8, ANSI code page 1252.
export LC_ALL=C.UTF-8
export WINEDEBUG=${WINEDEBUG:--all}

stop_and_clean() {
  wineserver -k >/dev/null 2>&1
  wineserver -w >/dev/null 2>&1
  if [ "${TLV_KEEP_PREFIX:-0}" = 1 ]; then
    echo "wine-run: prefix kept at $prefix" >&2
  else
    rm -rf -- "$prefix"
  fi
}
trap stop_and_clean EXIT
# The cleanup also ends the program: killing the server takes every process of the prefix with it.
trap 'exit 130' INT
trap 'exit 143' TERM

if [ -z "${TLV_WINE_PREFIX:-}" ] && ! cp -a -- "$template/." "$prefix/"; then
  echo "wine-run: could not copy the template $template to $prefix" >&2
  exit 2
fi
rm -f -- "$prefix/.tlv-template-complete"

# Detached, so that neither the server nor Wine's background programs keep ctest's output pipe open. It
# lingers a minute at most after its last program, should this script be killed before its cleanup.
setsid wineserver -p60 </dev/null >/dev/null 2>&1
setsid -w wine wineboot </dev/null >/dev/null 2>&1

if [ -n "${TLV_WINE_VERSION:-}" ]; then
  if ! setsid -w wine reg add 'HKCU\Software\Wine' /v Version /d "$TLV_WINE_VERSION" /f </dev/null >/dev/null 2>&1; then
    echo "wine-run: could not set the Windows version '$TLV_WINE_VERSION'" >&2
    exit 2
  fi
fi

# In the background and waited for, so that a signal (a ctest timeout) is handled at once, not only when
# the program ends by itself.
wine "$program" "$@" &
wait $!
