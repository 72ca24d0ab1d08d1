#!/usr/bin/env bash
# The README's examples of the host program's command line, run as written
# from the repository's root: every indented line that starts with
# build/linux/tonvex-host (with its continuation lines) must succeed. They
# run in a scratch folder that stands for the root (its hostprogram folder
# and program are links), so that what they write stays out of the tree.
# The studio's example (serve) runs until stopped and is left out.
# Arguments: the built program, the source folder.
set -u
program=$1
source=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/build/linux"
ln -s "$source/hostprogram" "$scratch/hostprogram"
ln -s "$(realpath "$program")" "$scratch/build/linux/tonvex-host"

# The examples, one per line, continuation lines joined and comments cut.
examples=$(awk '
  joining { line = line " " $0; }
  !joining && /^    build\/linux\/tonvex-host/ { line = $0; }
  /^    build\/linux\/tonvex-host/ || joining {
    if (line ~ /\\$/) { sub(/\\$/, "", line); joining = 1; next }
    joining = 0; sub(/#.*/, "", line); print line
  }' "$source/README.md")

passed=0
failed=0
while IFS= read -r example; do
  [ -z "$example" ] && continue
  case $example in *" serve "*) continue ;; esac
  if (cd "$scratch" && eval "$example" >"$scratch/out" 2>&1); then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED: $example"
    cat "$scratch/out"
  fi
done <<<"$examples"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
