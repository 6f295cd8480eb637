#!/bin/bash
# Installs everything the build and the tests need on a Debian bookworm machine.
# Safe to run again: it only installs what is missing.
set -euo pipefail

SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi

PACKAGES=(
  cmake make ninja-build g++ clang libclang-rt-14-dev pkg-config
  clang-14 lld-14 llvm-14
  g++-mingw-w64-i686-posix g++-mingw-w64-i686-win32 mingw-w64-i686-dev binutils-mingw-w64-i686
  wine wine32:i386 xvfb xauth imagemagick
  zlib1g-dev libtomlplusplus-dev libcli11-dev googletest libgtest-dev
  dpkg-dev python3
  osslsigncode openssl icoutils zopfli
)

missing=()
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
  need_update=1
fi

# deb-src for bookworm main, so that the stub's zlib comes from Debian's source package.
SRC_LIST=/etc/apt/sources.list.d/tolvane-src.sources
if [ ! -f "$SRC_LIST" ]; then
  $SUDO tee "$SRC_LIST" >/dev/null <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  need_update=1
fi

for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# A mirror that does not answer is retried a few times before the script gives up.
retry() {
  local attempt
  for attempt in 1 2 3; do
    "$@" && return 0
    echo "install-deps: '$*' failed (attempt $attempt of 3)" >&2
    sleep $((attempt * 5))
  done
  return 1
}

if [ "${need_update:-0}" = 1 ] || [ ${#missing[@]} -gt 0 ]; then
  retry $SUDO apt-get update -q
fi
if [ ${#missing[@]} -gt 0 ]; then
  retry env DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
