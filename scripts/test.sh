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

# The whole suite again, built with the address and undefined-behaviour
# sanitizers; the end-to-end tests load the sanitized module.
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j "$jobs"
ctest --preset sanitize -j "$jobs"

# The fuzz targets: their seeds and regression inputs, then a minute of
# fuzzing each.
bash scripts/fuzz.sh

# Memcheck of the end-to-end suite in the plain build (the unit tests stand in
# for it in a tree without it): no memory error and nothing definitely lost.
memcheck=(valgrind --quiet --error-exitcode=1 --leak-check=full
  --show-leak-kinds=definite --errors-for-leak-kinds=definite)
if [ -x build/linux/tests/e2e/e2e_tests ]; then
  "${memcheck[@]}" build/linux/tests/e2e/e2e_tests --module=build/linux/zenktonvex64.fxt
else
  for test in build/linux/*/*_tests; do "${memcheck[@]}" "$test"; done
fi
