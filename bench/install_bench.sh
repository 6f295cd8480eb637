#!/bin/bash
# Builds the stub and the test tools (in build/), then installs many small files and a few large ones
# silently under Wine and prints files per second and MB per second.
#
#   bench/install_bench.sh [SMALL_FILES] [LARGE_FILES] [LARGE_MB]    (defaults: 2000 4 32)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build >/dev/null
cmake --build build --target install_bench -j2 >/dev/null
export LC_ALL=C.UTF-8
build/tests/e2e/install_bench "$@"
