#!/usr/bin/env bash
# Checks that a build of the module exports exactly the entry points named.
# Usage: check_exports.sh elf|pe MODULE TOOL NAME...
# TOOL is nm for an ELF module, objdump for a PE module.
set -euo pipefail
kind=$1 module=$2 tool=$3
shift 3
[ $# -gt 0 ] || { echo "no entry point named" >&2; exit 2; }
expected=$(printf '%s\n' "$@" | sort)

case $kind in
  elf) actual=$("$tool" -D --defined-only "$module" | awk '{print $3}' | sort) ;;
  pe)
    # The export table lists "[ordinal] name" lines under "[Ordinal/Name Pointer] Table".
    actual=$("$tool" -p "$module" |
      awk '/\[Ordinal\/Name Pointer\] Table/{on=1; next} on && /^[[:space:]]*\[/{print $NF; next} on{on=0}' |
      sort) ;;
  *) echo "unknown kind $kind" >&2; exit 2 ;;
esac

if [ "$actual" != "$expected" ]; then
  echo "exports of $module differ from the $# entry points:" >&2
  diff <(echo "$expected") <(echo "$actual") >&2 || true
  exit 1
fi
echo "exports of $module: the $# entry points, nothing else"
