#!/usr/bin/env bash
# Checks that every C and C++ source of the tree is laid out as .clang-format
# says, and names each file that is not (clang-format -i FILE lays it out).
# Usage: check_format.sh ROOT; exit status 1 when a file is not laid out so.
set -euo pipefail
root=${1:?usage: check_format.sh ROOT}
cd "$root"
command -v clang-format >/dev/null || {
  echo "clang-format is not on the PATH (bash scripts/setup.sh installs it)"
  exit 1
}
# The tracked sources in a checkout, else every source below the root.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- '*.c' '*.cpp' '*.h')
else
  mapfile -t files < <(find . -path ./build -prune -o -path ./node_modules -prune -o \
    -type f \( -name '*.c' -o -name '*.cpp' -o -name '*.h' \) -print)
fi
unformatted=0
for file in "${files[@]}"; do
  if ! clang-format --dry-run -Werror "$file" >/dev/null 2>&1; then
    echo "not laid out as .clang-format says: $file"
    unformatted=1
  fi
done
exit "$unformatted"
