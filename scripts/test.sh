#!/usr/bin/env bash
# Builds both presets and runs every test: natively, then the Windows build
# under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

jobs=$(nproc)
export WINEDEBUG=-all
export WINEPREFIX="$PWD/build/wineprefix"

cmake --preset linux >/dev/null
cmake --build --preset linux -j "$jobs"
ctest --preset linux -j "$jobs"

cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"
ctest --preset windows -j "$jobs"
