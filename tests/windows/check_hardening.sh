#!/usr/bin/env bash
# Checks the hardening of a Windows module from its PE headers: a randomised
# load address with 64-bit entropy (DYNAMIC_BASE, HIGH_ENTROPY_VA), data
# execution prevention (NX_COMPAT), no section that is both writable and
# executable, and no import of a function that loads a library by name.
# Prints every fault found and fails if there is one.
# Usage: check_hardening.sh MODULE OBJDUMP
set -euo pipefail
module=$1 objdump=$2
headers=$("$objdump" -p -h "$module")
faults=0
fault() {
  echo "$module: $*"
  faults=$((faults + 1))
}

# The DLL characteristics follow the DllCharacteristics line, one name a line.
flags=$(awk '/^DllCharacteristics/{on=1; next} on && /^[[:space:]]+[A-Z_]+$/{print $1; next} on{exit}' <<<"$headers")
for flag in DYNAMIC_BASE HIGH_ENTROPY_VA NX_COMPAT; do
  grep -qx "$flag" <<<"$flags" || fault "lacks $flag"
done

# After "Sections:" each section is a line "index name size ..." and a line
# of flags: CODE for an executable section, READONLY unless it is writable.
writable_code=$(awk '/^Sections:/{on=1; next}
  on && /^[[:space:]]+[0-9]+[[:space:]]/{name=$2; next}
  on && name != "" {if ($0 ~ /CODE/ && $0 !~ /READONLY/) print name; name=""}' <<<"$headers")
for section in $writable_code; do
  fault "section $section is writable and executable"
done

# The import tables list each imported function as a line "rva hint name",
# indented like the rest of the block, which ends at the next heading.
loaders=$(awk '/^The Import Tables/{on=1; next} /^[^[:space:]]/{on=0}
  on && /^[[:space:]]+[0-9a-f]+[[:space:]]+[0-9]+[[:space:]]+[A-Za-z_0-9]+$/{print $3}' <<<"$headers" |
  grep -E '^(LoadLibrary(Ex)?[AW]|LoadPackagedLibrary|LdrLoadDll)$' || true)
for function in $loaders; do
  fault "imports $function"
done

[ "$faults" -eq 0 ] || exit 1
echo "hardening of $module: DYNAMIC_BASE, HIGH_ENTROPY_VA, NX_COMPAT; no writable code; loads no library by name"
