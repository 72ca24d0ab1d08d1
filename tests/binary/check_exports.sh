#!/usr/bin/env bash
# Checks that a build of the module exports exactly the seven entry points.
# Usage: check_exports.sh elf|pe MODULE [OBJDUMP]
set -euo pipefail
kind=$1 module=$2 objdump=${3:-objdump}

expected=$(printf '%s\n' FinaleExtensionEnumerate FinaleExtensionEnumerate_UTF16 \
  FinaleExtensionGetMenuStatus FinaleExtensionInit FinaleExtensionInvoke \
  FinaleExtensionTerminate FinaleExtensionVersion)

case $kind in
  elf) actual=$(nm -D --defined-only "$module" | awk '{print $3}' | sort) ;;
  pe)
    # The export table lists "[ordinal] name" lines under "[Ordinal/Name Pointer] Table".
    actual=$("$objdump" -p "$module" |
      awk '/\[Ordinal\/Name Pointer\] Table/{on=1; next} on && /^[[:space:]]*\[/{print $NF; next} on{on=0}' |
      sort) ;;
  *) echo "unknown kind $kind" >&2; exit 2 ;;
esac

if [ "$actual" != "$expected" ]; then
  echo "exports of $module differ from the seven entry points:" >&2
  diff <(echo "$expected") <(echo "$actual") >&2 || true
  exit 1
fi
echo "exports of $module: the seven entry points, nothing else"
