#!/bin/bash
# Builds everything, builds the minimal example's setup program with tlvbuild, shows what is inside it,
# and runs it silently under Wine in a fresh prefix: the watcher prints every message box and the exit
# code, then the demo lists what was installed and the install log. Then it removes the product silently
# with its uninstaller and shows that nothing the log listed is left. Last it runs a copy of the setup
# program that has one byte changed.
#
#   scripts/demo.sh            as above
#   scripts/demo.sh --wizard   instead of the silent run, shows the setup program's wizard on a virtual X
#                              screen (Xvfb), goes through it with Next to the end, and saves a
#                              screenshot of every page in build/demo/wizard-screens
set -euo pipefail
cd "$(dirname "$0")/.."
wizard=0
case "${1:-}" in
  "") ;;
  --wizard) wizard=1 ;;
  *) echo "usage: $0 [--wizard]" >&2; exit 2 ;;
esac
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
if [ "$wizard" = 1 ]; then
  echo
  echo "== setup.exe under Wine on a virtual screen: the wizard, page by page"
  rm -rf -- "$out/wizard-screens"
  build/tests/e2e/wizard_screens "$out/wizard-screens" "$out/setup.exe"
  echo
  echo "The screenshots are in $out/wizard-screens (one per page, in order)."
  exit 0
fi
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
cp "$installed"/*.log "$out/install.log"
echo
echo "== uninstall.exe /S, in the same prefix (silent removal: no question, no window; the exit code"
echo "   is the outcome)"
TLV_WINE_PREFIX="$prefix" TLV_WINE_TEMPLATE="$PWD/build/wine-template" scripts/wine-run.sh \
  build/windows/bin/watcher.exe -- 'C:\Program Files\Demo Writer\uninstall.exe' /S 2>/dev/null
echo
echo "== What is left of what the log listed (files, folders, shortcuts, registry keys)"
left=0
while IFS=, read -r kind first second _; do
  case "$kind" in
    a|b|g|h)
      host="$prefix/drive_c/$(echo "${first#C:\\}" | tr '\\' /)"
      if [ -e "$host" ]; then echo "left: $first"; left=$((left + 1)); fi ;;
    e)
      # Key names in the registry files: backslashes doubled, letter case as written.
      key=$(echo "$second" | sed 's/\\/\\\\/g')
      if grep -qiF "$key]" "$prefix/system.reg" "$prefix/user.reg"; then echo "left: key $second"; left=$((left + 1)); fi ;;
  esac
done < <(tail -n +5 "$out/install.log")
ls "$prefix"/drive_c/users/*/Temp | grep -iE '^(tlv|delself)' | sed 's/^/left in the temporary folder: /' || true
echo "$left of $(tail -n +5 "$out/install.log" | grep -c '^[abegh],') logged items left"
rm -rf -- "$prefix"
echo
echo "== A copy with one byte changed, under Wine"
cp "$out/setup.exe" "$out/damaged.exe"
printf '\x55' | dd of="$out/damaged.exe" bs=1 seek=100 conv=notrunc status=none
run_under_wine "$out/damaged.exe" s
