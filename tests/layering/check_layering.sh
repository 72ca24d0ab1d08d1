#!/usr/bin/env bash
# Checks the include directives of a source tree against the project's
# layering, and prints every one that breaks it:
# - a production file of the module includes only its own layer and the
#   layers below it: plugin -> engine -> entries -> score -> framework ->
#   host -> platform;
# - the module includes nothing of the host side (the strict host, the host
#   program, tests, benchmark, fuzz targets);
# - the strict host and the host program include nothing of the module but
#   the binary interface's headers;
# - a folder of the host program includes only itself and the folders of
#   the tiers below its own: cli and studio -> run -> engraving, explain,
#   document -> json, musicxml -> session -> model -> common (so neither
#   cli nor studio includes the other); hostprogram/main.cpp, which puts
#   them together, may include them all.
# Test files (*_test.cpp, *Fixture.h/.cpp, anything under a testing/ folder)
# may include what they test. Usage: check_layering.sh ROOT; exit status 1
# when some include breaks a rule.
set -euo pipefail
root=${1:?usage: check_layering.sh ROOT}
cd "$root"

layers=(plugin engine entries score framework host platform)
host_side=(simhost hostprogram tests bench fuzz)
interface=(host/HostAbi.h host/RecordBytes.h platform/SystemInterface.h)
program_tiers=("cli studio" run "engraving explain document" "json musicxml" session model common)

# The position of a name among tiers (each one name or several separated by
# spaces), counted from the top; empty for a name in none.
position_in() {
  local name=$1 tier i=0
  shift
  for tier in "$@"; do
    if [[ " $tier " == *" $name "* ]]; then
      echo "$i"
      return
    fi
    i=$((i + 1))
  done
  return 0
}

# The position of a layer of the module, or of a tier of the host program,
# from the top; empty for a folder that is none.
rank_of() { position_in "$1" "${layers[@]}"; }
tier_of() { position_in "$1" "${program_tiers[@]}"; }

is_interface() {
  local header
  for header in "${interface[@]}"; do [[ $1 == "$header" ]] && return 0; done
  return 1
}

is_test_file() {
  [[ $1 == *_test.cpp || $1 == *Fixture.h || $1 == *Fixture.cpp || $1 == */testing/* ]]
}

# Every production source of a folder, one per line.
production_files() {
  [[ -d $1 ]] || return 0
  find "$1" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.c' \) | sort |
    while read -r file; do is_test_file "$file" || echo "$file"; done
}

# The project includes of a file: "line included-path" per line.
includes_of() {
  grep -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+"' "$1" |
    sed -E 's/^([0-9]+):.*"([^"]+)".*/\1 \2/' || true
}

broken=0
report() {
  echo "$1"
  broken=1
}

check_module_file() {
  local file=$1 own=$2 line path folder rank
  while read -r line path; do
    folder=${path%%/*}
    rank=$(rank_of "$folder")
    if [[ -n $rank ]]; then
      ((rank >= own)) ||
        report "$file:$line: includes $path: $folder is above ${layers[$own]}"
    elif [[ " ${host_side[*]} " == *" $folder "* ]]; then
      report "$file:$line: includes $path: the module includes nothing of the host side"
    fi
  done < <(includes_of "$file")
}

check_host_side_file() {
  local file=$1 line path folder
  while read -r line path; do
    folder=${path%%/*}
    if [[ -n $(rank_of "$folder") ]] && ! is_interface "$path"; then
      report "$file:$line: includes $path: the host side sees only the binary interface"
    fi
  done < <(includes_of "$file")
}

# A file of hostprogram/FOLDER/: its includes of hostprogram/OTHER/ must be of
# its own folder or a lower tier.
check_program_file() {
  local file=$1 folder=$2 own line path other tier
  own=$(tier_of "$folder")
  [[ -n $own ]] || return 0
  while read -r line path; do
    [[ $path == hostprogram/*/* ]] || continue
    other=${path#hostprogram/}
    other=${other%%/*}
    [[ $other == "$folder" ]] && continue
    tier=$(tier_of "$other")
    [[ -n $tier ]] || continue
    ((tier > own)) ||
      report "$file:$line: includes $path: $other is not below $folder in the host program"
  done < <(includes_of "$file")
}

for i in "${!layers[@]}"; do
  while read -r file; do
    [[ -n $file ]] && check_module_file "$file" "$i"
  done < <(production_files "${layers[$i]}")
done
for folder in simhost hostprogram; do
  while read -r file; do
    [[ -n $file ]] && check_host_side_file "$file"
  done < <(production_files "$folder")
done
while read -r file; do
  [[ -n $file ]] || continue
  folder=${file#hostprogram/}
  [[ $folder == */* ]] && check_program_file "$file" "${folder%%/*}"
done < <(production_files hostprogram)
exit "$broken"
