#!/bin/bash
# Runs the package-reader fuzzer for a bounded time, starting from the writer's seed corpus.
# usage: fuzz.sh FUZZER SEED_MAKER CORPUS_DIR SECONDS
set -euo pipefail
fuzzer="$(realpath "$1")"; seeds="$(realpath "$2")"; corpus="$(realpath -m "$3")"; seconds="$4"
mkdir -p "$corpus"
"$seeds" "$corpus"
cd "$(dirname "$corpus")"
exec "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "$corpus"
