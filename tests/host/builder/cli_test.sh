#!/bin/bash
# The command line of tlvbuild as scripts see it: exit codes, messages that
# name file and line, and build -> inspect -> extract on the minimal example.
#
#   cli_test.sh TLVBUILD SOURCE_DIR
set -u
tlvbuild=$1
source_dir=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/tlvbuild-cli.XXXXXX")
trap 'rm -rf -- "$work"' EXIT
failures=0

# expect CODE DESCRIPTION -- COMMAND...: runs it, keeps stdout and stderr in $work/out and $work/err.
expect() {
  local code=$1 description=$2
  shift 3
  "$@" >"$work/out" 2>"$work/err"
  local actual=$?
  if [ "$actual" -ne "$code" ]; then
    echo "FAIL: $description: exit code $actual, expected $code"
    sed 's/^/  | /' "$work/err"
    failures=$((failures + 1))
  fi
}

# expect_text FILE TEXT DESCRIPTION
expect_text() {
  if ! grep -qF -- "$2" "$work/$1"; then
    echo "FAIL: $3: \"$2\" not in $1"
    sed 's/^/  | /' "$work/$1"
    failures=$((failures + 1))
  fi
}

expect 0 "--version" -- "$tlvbuild" --version
expect_text out "tlvbuild" "--version names the program"
expect 0 "--help" -- "$tlvbuild" build --help
expect_text out "Exit codes:" "--help lists the exit codes"
expect 1 "no command" -- "$tlvbuild"
expect 1 "unknown option" -- "$tlvbuild" build --bogus x.toml
expect 4 "missing project" -- "$tlvbuild" build "$work/missing.toml"

printf 'name = "A"\nshort_nme = "A"\ninstall_path = '"'"'C:\\A'"'"'\n' >"$work/bad.toml"
expect 2 "bad project" -- "$tlvbuild" build "$work/bad.toml"
expect_text err "bad.toml:2:1: error: unknown key \"short_nme\"" "the error names file and line"
expect_text err "Did you mean \"short_name\"?" "the error says how to fix it"

cp -r "$source_dir/examples/minimal" "$work/minimal"
expect 2 "a stub that is no program" -- "$tlvbuild" build "$work/minimal/project.toml" -o "$work/x.exe" --stub "$work/bad.toml"
expect_text err "the stub is not a program" "--stub is checked"
expect 0 "build" -- "$tlvbuild" build "$work/minimal/project.toml" -o "$work/setup.exe" --file-time 2024-01-01T00:00:00Z
expect 0 "build again" -- "$tlvbuild" build "$work/minimal/project.toml" -o "$work/again.exe" --file-time 2024-01-01T00:00:00Z -q -j 1
cmp -s "$work/setup.exe" "$work/again.exe" || { echo "FAIL: rebuilds differ"; failures=$((failures + 1)); }
expect 0 "inspect" -- "$tlvbuild" inspect "$work/setup.exe"
expect_text out "(matches)" "inspect verifies the checksum"
expect_text out "docs\\guide.txt" "inspect lists the files"
expect 0 "inspect --json" -- "$tlvbuild" inspect --json "$work/setup.exe"
python3 -m json.tool "$work/out" >/dev/null || { echo "FAIL: inspect --json is no JSON"; failures=$((failures + 1)); }
expect 0 "extract" -- "$tlvbuild" extract "$work/setup.exe" "$work/out-dir"
diff -r "$work/minimal/files" "$work/out-dir/InstallPath" || { echo "FAIL: extracted files differ"; failures=$((failures + 1)); }

expect 4 "extract into a file" -- "$tlvbuild" extract "$work/setup.exe" "$work/bad.toml"
expect_text err "is a file; name a folder" "extract says the target is a file"
if grep -q "written" "$work/out"; then echo "FAIL: extract into a file claims files were written"; failures=$((failures + 1)); fi
expect 4 "output folder missing" -- "$tlvbuild" build "$work/minimal/project.toml" -o "$work/no/such/setup.exe" -q
expect_text err "the folder \"$work/no/such\" does not exist" "a missing output folder is named"

mkdir -p "$work/one"
printf 'name = "One"\nshort_name = "One"\ninstall_path = '"'"'C:\\One'"'"'\n[[files]]\nsource = "a.txt"\n' >"$work/one/project.toml"
echo a >"$work/one/a.txt"
expect 0 "build one file" -- "$tlvbuild" build "$work/one/project.toml" -o "$work/one.exe"
expect_text out ": 1 file," "one file is one file"
expect 0 "extract one file" -- "$tlvbuild" extract "$work/one.exe" "$work/one-out"
expect_text out "1 file and 0 folders" "extract counts in words"

cp "$work/setup.exe" "$work/damaged.exe"
printf '\xff\xff\xff\xff' | dd of="$work/damaged.exe" bs=1 seek=$(($(stat -c %s "$work/setup.exe") - 8)) conv=notrunc 2>/dev/null
expect 3 "inspect damaged" -- "$tlvbuild" inspect "$work/damaged.exe"
expect_text out "DOES NOT MATCH" "inspect reports the checksum"
expect 3 "extract damaged" -- "$tlvbuild" extract "$work/damaged.exe" "$work/damaged-dir"
expect 4 "inspect missing" -- "$tlvbuild" inspect "$work/missing.exe"

expect 0 "texts" -- "$tlvbuild" texts de
expect_text out "[buttons]" "texts prints a texts file"
expect 1 "texts of an unknown language" -- "$tlvbuild" texts xx

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all command line checks passed"
