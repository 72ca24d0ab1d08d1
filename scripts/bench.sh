#!/usr/bin/env bash
# Builds the native preset and runs a benchmark.
#
# Without "host-program": the benchmark of whole pattern commands:
# DIFFERENCES, MERGE and UNISONS through the built module in the simulated
# host, on generated orchestral scores from 8 staves x 32 measures up to
# 64 staves x 512 measures, each against the host's own cost of the same
# frames. It prints the usual benchmark report, then a table of medians per
# size and the scaling of the largest score against one an eighth of its
# size. Extra arguments go to the benchmark, e.g.
#   bash scripts/bench.sh --benchmark_filter=MERGE --benchmark_repetitions=3
#
# With "host-program" first: the host program's own work on a generated
# JSON score of 64 staves x 4000 measures (reading, building the document,
# grids, writing, whole runs) against the module's part of a command, e.g.
#   bash scripts/bench.sh host-program --staves=16 --measures=1000
#
# With "studio" first: the studio in headless Chromium driven by
# puppeteer-core on generated string quartets of 600 and 2400 measures:
# opening and engraving, SET SOURCE, MERGE, the Before/After switch and
# Undo, each with its API answer time and size, the time from the click to
# the result drawn, the longest main-thread task and the memory of the
# browser and of the server, as medians of a few repetitions, e.g.
#   bash scripts/bench.sh studio --measures=600 --repetitions=3
#
# ZT_BENCH_BUILD_DIR names another build directory (default build/linux).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

build="${ZT_BENCH_BUILD_DIR:-build/linux}"
benchmark=pattern_command_benchmark
if [ "${1:-}" = studio ]; then
  shift
  cmake --preset linux -B "$build" >/dev/null
  cmake --build "$build" --target tonvex-host studio_files zenktonvex64
  folder="$(realpath "$build")"
  export TONVEX_HOST="$folder/tonvex-host" TONVEX_MODULE="$folder/zenktonvex64.fxt"
  exec node bench/studio_benchmark.mjs "$@"
fi
if [ "${1:-}" = host-program ]; then
  benchmark=host_program_benchmark
  shift
fi
cmake --preset linux -B "$build" >/dev/null
cmake --build "$build" --target "$benchmark" zenktonvex64
exec "$build/bench/$benchmark" "$@"
