#!/bin/bash
# Builds everything, makes the demo setup program and runs it under Wine, showing what it reads and
# every message box it shows. Then does the same with a damaged copy.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build
cmake --build build -j"$(nproc)"

out="$PWD/build/demo"
mkdir -p "$out"
build/examples/demo/demo_package build/windows/bin/stub.exe examples/demo/files "$out/setup.exe"
windows_path() { echo "Z:$1" | tr / '\\'; }
run_under_wine() {
  TLV_WINE_TEMPLATE="$PWD/build/wine-template" scripts/wine-run.sh build/windows/bin/watcher.exe \
    -- "$(windows_path "$1")" "${@:2}"
}

echo
echo "== What the stub reads from build/demo/setup.exe"
build/examples/demo/show_package "$out/setup.exe"
echo
echo "== setup.exe s, under Wine (the watcher prints every message box and the exit code)"
run_under_wine "$out/setup.exe" s
echo
echo "== A copy with one byte changed, under Wine"
cp "$out/setup.exe" "$out/damaged.exe"
printf '\x55' | dd of="$out/damaged.exe" bs=1 seek=100 conv=notrunc status=none
run_under_wine "$out/damaged.exe" s
