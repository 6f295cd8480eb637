#!/bin/bash
# Builds everything, builds the minimal example's setup program with tlvbuild, shows what is inside it,
# and runs it silently under Wine in a fresh prefix: the watcher prints every message box and the exit
# code, then the demo lists what was installed and the install log. Then it runs a copy that has one
# byte changed.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build
cmake --build build -j"$(nproc)"

out="$PWD/build/demo"
mkdir -p "$out"
tlvbuild=build/builder/tlvbuild
windows_path() { echo "Z:$1" | tr / '\\'; }
run_under_wine() {
  TLV_WINE_TEMPLATE="$PWD/build/wine-template" scripts/wine-run.sh build/windows/bin/watcher.exe \
    -- "$(windows_path "$1")" "${@:2}"
}

echo
echo "== tlvbuild build examples/minimal/project.toml"
"$tlvbuild" build examples/minimal/project.toml -o "$out/setup.exe"
echo
echo "== tlvbuild inspect build/demo/setup.exe"
"$tlvbuild" inspect "$out/setup.exe"
echo
echo "== setup.exe s, under Wine (the watcher prints every message box and the exit code)"
TLV_KEEP_PREFIX=1 run_under_wine "$out/setup.exe" s 2>"$out/wine-run.err"
prefix=$(sed -n 's/^wine-run: prefix kept at //p' "$out/wine-run.err")
installed="$prefix/drive_c/Program Files/Demo Writer"
echo
echo "== What it installed (C:\\Program Files\\Demo Writer)"
(cd "$installed" && find . -mindepth 1 | sort)
echo
echo "== The install log the uninstaller will undo"
cat "$installed"/*.log
rm -rf -- "$prefix"
echo
echo "== A copy with one byte changed, under Wine"
cp "$out/setup.exe" "$out/damaged.exe"
printf '\x55' | dd of="$out/damaged.exe" bs=1 seek=100 conv=notrunc status=none
run_under_wine "$out/damaged.exe" s
