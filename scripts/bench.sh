#!/usr/bin/env bash
# Builds the native preset and runs the benchmark of whole pattern commands:
# DIFFERENCES, MERGE and UNISONS through the built module in the simulated
# host, on generated orchestral scores from 8 staves x 32 measures up to
# 64 staves x 512 measures, each against the host's own cost of the same
# frames. It prints the usual benchmark report, then a table of medians per
# size and the scaling of the largest score against one an eighth of its
# size. Extra arguments go to the benchmark, e.g.
#   bash scripts/bench.sh --benchmark_filter=MERGE --benchmark_repetitions=3
# ZT_BENCH_BUILD_DIR names another build directory (default build/linux).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

build="${ZT_BENCH_BUILD_DIR:-build/linux}"
cmake --preset linux -B "$build" >/dev/null
cmake --build "$build" --target pattern_command_benchmark zenktonvex64
exec "$build/bench/pattern_command_benchmark" "$@"
