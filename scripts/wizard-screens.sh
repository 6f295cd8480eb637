#!/bin/bash
# Photographs every page of the wizard under Wine on a virtual X screen: a product that uses every
# wizard feature (all pages, licence, readme, shortcuts of the three kinds, English and German, a
# background window with lines of text and a bitmap), in the standard and the compact set, in both
# languages, with the quit question of each set.
#
#   scripts/wizard-screens.sh BUILD_DIR [OUTPUT_DIR]
#
# BUILD_DIR is a built host build folder (cmake --build BUILD_DIR). The pictures go to OUTPUT_DIR
# (default BUILD_DIR/wizard-screens), named SET-LANGUAGE-NN-PAGE.png, e.g. compact-de-05-destination.png.
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 BUILD_DIR [OUTPUT_DIR]" >&2
  exit 2
fi
build=$(realpath -- "$1")
out=$(realpath -m -- "${2:-$build/wizard-screens}")
tool=$build/tests/e2e/wizard_screens
for command in Xvfb import convert wine wineserver; do
  if ! command -v "$command" >/dev/null; then
    echo "wizard-screens: '$command' not found; run scripts/install-deps.sh" >&2
    exit 1
  fi
done
[ -x "$tool" ] || { echo "wizard-screens: $tool not built (cmake --build $build)" >&2; exit 1; }
mkdir -p "$out"
"$tool" "$out"
