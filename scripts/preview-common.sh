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
