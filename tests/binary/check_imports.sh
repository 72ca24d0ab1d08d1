#!/usr/bin/env bash
# Checks that a Windows build imports only system DLLs (no compiler runtime).
# Usage: check_imports.sh MODULE OBJDUMP
set -euo pipefail
module=$1 objdump=$2
dlls=$("$objdump" -p "$module" | awk '/DLL Name:/{print tolower($3)}' | sort -u)
[ -n "$dlls" ] || { echo "no import table found in $module" >&2; exit 1; }
status=0
for dll in $dlls; do
  case $dll in
    kernel32.dll|user32.dll|msvcrt.dll|api-ms-win-*.dll) ;;
    *) echo "$module imports $dll, which is not a system DLL" >&2; status=1 ;;
  esac
done
echo "imports of $module: $(echo $dlls)"
exit $status
