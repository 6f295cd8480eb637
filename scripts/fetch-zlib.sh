#!/bin/bash
# Unpacks Debian's zlib source package into DEST (used by the stub build).
# Usage: fetch-zlib.sh DEST
set -euo pipefail
dest="$1"
if [ -f "$dest/inflate.c" ]; then exit 0; fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
apt-get source --download-only -q zlib >/dev/null 2>&1 || {
  echo "fetch-zlib: 'apt-get source zlib' failed; run scripts/install-deps.sh first (it adds the deb-src entry)" >&2
  exit 1
}
dsc="$(ls zlib_*.dsc | head -n1)"
dpkg-source --no-check -x "$dsc" src >/dev/null
mkdir -p "$(dirname "$dest")"
rm -rf "$dest"
mv src "$dest"
