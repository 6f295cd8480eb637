#!/bin/bash
# Runs a fuzzer for a bounded time, starting from the writer's seed corpus of its kind (package,
# file-table, install-log or variables).
# usage: fuzz.sh FUZZER SEED_MAKER CORPUS_DIR SECONDS [KIND]
set -euo pipefail
fuzzer="$(realpath "$1")"; seeds="$(realpath "$2")"; corpus="$(realpath -m "$3")"; seconds="$4"
kind="${5:-package}"
mkdir -p "$corpus"
"$seeds" "$corpus" "$kind"
cd "$(dirname "$corpus")"
exec "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "$corpus"
