#!/bin/bash
# Builds tlvbuild optimized and without sanitizers (in build-bench/), then
# prints how many MB of source files per second it packs: many small files
# and a few large ones, on one thread and on every core.
#
#   bench/builder_bench.sh [WORK_FOLDER]    (payloads are made there once; default: $TMPDIR/tlvbuild-bench)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTLV_SANITIZE=OFF >/dev/null
cmake --build build-bench --target builder_bench -j2 >/dev/null
build-bench/builder/builder_bench "$@"
