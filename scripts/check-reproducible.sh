#!/bin/bash
# Builds the stub a second time in a scratch folder and compares it byte for byte with the first build.
# usage: check-reproducible.sh SOURCE_DIR BUILT_STUB ZLIB_SOURCE_DIR
set -euo pipefail
src="$1"; built="$2"; zlib="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The stub's own build, configured the way the Windows build configures it (cmake/windows.cmake).
cmake -S "$src" -B "$work" -DCMAKE_TOOLCHAIN_FILE="$src/cmake/clang-i686.cmake" -DCMAKE_BUILD_TYPE=MinSizeRel \
  -DTLV_ZLIB_DIR="$zlib" >/dev/null
cmake --build "$work" --target stub -j2 >/dev/null
if cmp "$built" "$work/bin/stub.exe"; then
  echo "stub is byte-identical across builds ($(stat -c %s "$built") bytes)"
else
  echo "FAIL: two builds of the same sources differ"
  exit 1
fi
