#!/usr/bin/env bash
# Builds the module and the host program, then runs the main job on the
# built-in demo.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset linux >/dev/null
cmake --build --preset linux -j "$(nproc)" --target zenktonvex64 tonvex-host >/dev/null
build/linux/tonvex-host --module build/linux/zenktonvex64.fxt "$@"
