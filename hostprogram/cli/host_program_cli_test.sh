#!/usr/bin/env bash
# Runs the built host program as a user does: the demo with no arguments
# (status 0, the command listing first, the three commands' results and the
# module's alert), a pattern command on a score file that writes the output
# file, and a bad score file that gives its message, a nonzero status and no
# output file. Then what the program tells the user and what it writes:
# one form for every error (with the near name where a name is misspelt),
# --version, --summary, the explanation of a command that is refused or
# changes nothing, an output file only on success (pictures made first), a
# closed standard output, permissions and links of a file written over, a
# folder that may not be written to, bare names in the current folder, a
# staff picked by its number, and the progress line on a terminal.
# Usage: host_program_cli_test.sh TONVEX_HOST MODULE
set -u
host=$(realpath "$1")
module=$(realpath "$2")
fixtures=$(realpath "$(dirname "$0")/../musicxml/fixtures")
. "$(dirname "$0")/cli_test_common.sh"

expect_line() {  # file, exact line
  grep -qxF -- "$2" "$1" || fail "no line '$2' in $(basename "$1"): $(head -c 600 "$1")"
}

expect_no_file() {  # path, what
  [ -e "$1" ] && fail "$2: $(basename "$1") was written"
}

"$host" --module "$module" >"$work/demo.out" 2>"$work/demo.err"
status=$?
[ "$status" -eq 0 ] || fail "the demo exited with status $status"
[ -s "$work/demo.err" ] && fail "the demo wrote errors: $(cat "$work/demo.err")"
head -n 1 "$work/demo.out" | grep -qF "0  Zenk Tonvex - SET SOURCE  |  Tonvex/SET  |  enabled" ||
  fail "the demo does not start with the command listing"
for command in DIFFERENCES MERGE UNISONS; do expect_line "$work/demo.out" "=== $command ==="; done
expect_line "$work/demo.out" "2 Oboe     | B4 C5+A4 A4    | G4+D5 D5"
expect_line "$work/demo.out" "3 Clarinet | B3+D4+G4+B4 A4 D4+F#4+A4 | G4+D5 B4"
expect_line "$work/demo.out" "2 Oboe     | G4 r F#4    | r r"
expect_line "$work/demo.out" \
  "Zenk Tonvex Error: No destination layers were found that matched the source layer(s) rhytmically."

cat >"$work/song.json" <<'JSON'
{
  "measureCount": 1,
  "staves": [
    {"number": 1, "name": "Violin", "cells": [{"measure": 1, "entries": [
      {"duration": 2048, "notes": ["F4", "A4"]}, {"duration": 2048, "notes": ["Bb4"]}]}]},
    {"number": 2, "name": "Viola", "cells": [{"measure": 1, "entries": [
      {"duration": 2048, "notes": ["C4"]}, {"duration": 2048, "rest": true}]}]}
  ]
}
JSON
"$host" --module "$module" --score "$work/song.json" --source violin --command merge \
  --staves Viola --output "$work/merged.json" >"$work/merge.out" 2>&1
status=$?
[ "$status" -eq 0 ] || fail "merge exited with status $status: $(cat "$work/merge.out")"
expect_line "$work/merge.out" "2 Viola | C4+F4+A4 Bb4"
expect_line "$work/merged.json" '            {"duration": 2048, "notes": ["C4", "F4", "A4"]},'
expect_line "$work/merged.json" '            {"duration": 2048, "notes": ["Bb4"]}'

printf '{"measureCount": 1,\n "staves": [}\n' >"$work/bad.json"
"$host" --module "$module" --score "$work/bad.json" --source 1 --command merge --staves 1 \
  --output "$work/bad-out.json" >"$work/bad.out" 2>&1
status=$?
[ "$status" -ne 0 ] || fail "a malformed score file was taken"
grep -qF "error: $work/bad.json: line 2, column 13: syntax error" "$work/bad.out" ||
  fail "no message with the place: $(cat "$work/bad.out")"
[ -e "$work/bad-out.json" ] && fail "an output file was written for a malformed score"

# A score of thirty staves, for the cut list of staves.
{
  printf '{"measureCount": 1, "staves": ['
  for staff in $(seq 1 30); do
    [ "$staff" -gt 1 ] && printf ', '
    printf '{"number": %d, "name": "S%d"}' "$staff" "$staff"
  done
  printf ']}\n'
} >"$work/many.json"

# One form for every error: the status, and the first line of the errors.
# In the arguments, SONG is the score above, OUT an output that must not
# appear, MANY the score of thirty staves.
while IFS='|' read -r expected_status expected_error arguments; do
  [ -z "$expected_status" ] && continue
  args=()
  for argument in $arguments; do
    case "$argument" in
      SONG) args+=("$work/song.json") ;;
      MANY) args+=("$work/many.json") ;;
      OUT) args+=("$work/never.json") ;;
      EMPTY) args+=("") ;;
      *) args+=("$argument") ;;
    esac
  done
  with_module=(--module "$module")
  [[ " $arguments " == *" --module "* ]] && with_module=()
  "$host" "${with_module[@]}" "${args[@]}" >"$work/case.out" 2>"$work/case.err"
  status=$?
  [ "$status" -eq "$expected_status" ] || fail "$arguments: status $status, not $expected_status"
  first=$(head -n 1 "$work/case.err")
  [ "$first" = "$expected_error" ] || fail "$arguments: '$first', not '$expected_error'"
  expect_no_file "$work/never.json" "$arguments"
done <<'CASES'
1|error: --scores: no such option; did you mean --score? (--help lists them)|--scores SONG
1|error: --sorce: no such option; did you mean --source? (--help lists them)|--score SONG --command merge --sorce 1 --staves 2
1|error: --command merg: no such command; did you mean merge? (the commands: differences, merge, unisons)|--score SONG --command merg --source 1 --staves 2 --output OUT
1|error: --source Violim: the score has no staff "Violim" (its staves: 1 Violin, 2 Viola); did you mean Violin?|--score SONG --command merge --source Violim --staves 2 --output OUT
1|error: --source 99: the score has no staff "99" (its staves: 1 S1, 2 S2, 3 S3, 4 S4, 5 S5, 6 S6, 7 S7, 8 S8, 9 S9, ... 30 S30 (and 20 more))|--score MANY --command merge --source 99 --staves 2
1|error: --output "": the file name is empty|--score SONG --output EMPTY
1|error: --output: needs --score (the score file to load)|--output OUT
1|error: --command: needs --staves (the destination staves)|--score SONG --command merge --source 1
1|error: --staves: needs --command (the pattern command to run)|--score SONG --staves 2
1|error: --score: needs a value|--score
1|error: --source: needs a value|--score SONG --summary --source
1|error: --score: is given more than once|--score SONG --summary --score SONG
1|error: stray: an argument without an option; every value follows its option, such as --score stray|stray
1|error: --start 3000: starts after --end 1000 in the one measure 1, so the selection holds no entry|--score SONG --command merge --source 1 --staves 2 --start 3000 --end 1000 --output OUT
1|error: --end 1.5: must be a whole number from 0 to 2147483647 (1024 to a quarter note)|--score SONG --command merge --source 1 --staves 2 --end 1.5 --output OUT
1|error: --list: lists the module's commands only; leave out --score or --list|--list --score SONG
2|error: no-such-module.fxt: the module cannot be loaded: cannot open shared object file: No such file or directory|--score SONG --command merge --source 1 --staves 2 --output OUT --module no-such-module.fxt
CASES

# The program's version and the module's.
"$host" --module "$module" --version >"$work/version.out" 2>&1
status=$?
[ "$status" -eq 0 ] || fail "--version exited with status $status"
head -n 1 "$work/version.out" | grep -qxE "tonvex-host [0-9]+\.[0-9]+\.[0-9]+\.[0-9]+" ||
  fail "--version: $(head -n 1 "$work/version.out")"
expect_line "$work/version.out" "module $module: the file carries no version information; it answers the host's version word 0x19000000 with 0x19000000"

# --summary leaves out the grids and keeps what changed and why.
"$host" --module "$module" --score "$work/song.json" --source 1 --command merge --staves 2 \
  --summary >"$work/summary.out" 2>"$work/summary.err"
status=$?
[ "$status" -eq 0 ] || fail "--summary exited with status $status"
grep -qF " | " "$work/summary.out" && fail "--summary shows a grid: $(cat "$work/summary.out")"
expect_line "$work/summary.out" "Changed: 2 Viola measure 1"
expect_line "$work/summary.out" "  layer 1: 2 Viola has the source's rhythm: rewritten"
"$host" --module "$module" --score "$work/many.json" --summary >"$work/show.out" 2>&1
expect_line "$work/show.out" "staves: 30 (1 S1, 2 S2, 3 S3, 4 S4, 5 S5, 6 S6, 7 S7, 8 S8, 9 S9, ... 30 S30 (and 20 more))"
expect_line "$work/show.out" "entries: 0 in 0 cells"

# A refused command and one that changes nothing say why on standard error.
cat >"$work/apart.json" <<'JSON'
{"measureCount": 1, "staves": [
  {"number": 1, "name": "Violin", "cells": [{"measure": 1, "entries": [
    {"duration": 2048, "notes": ["F4"]}, {"duration": 2048, "notes": ["A4"]}]}]},
  {"number": 2, "name": "Viola", "cells": [{"measure": 1, "entries": [
    {"duration": 4096, "notes": ["C4"]}]}]},
  {"number": 3, "name": "Cello", "cells": [{"measure": 1, "entries": [
    {"duration": 1024, "notes": ["C3"]}, {"duration": 3072, "notes": ["A2"]}]}]}]}
JSON
"$host" --module "$module" --score "$work/apart.json" --source 1 --command merge --staves 2-3 \
  --output "$work/never.json" >"$work/refused.out" 2>"$work/refused.err"
status=$?
[ "$status" -eq 3 ] || fail "a refused command exited with status $status"
expect_line "$work/refused.err" "error: MERGE was not carried out; no output is written"
expect_line "$work/refused.err" "  layer 1: 2 Viola passed over: 1 entry inside the destination, 2 inside the source"
expect_line "$work/refused.err" "  layer 1: 3 Cello passed over: entry 1 lasts 1024 (a quarter, measure 1, position 0), the source's 2048 (a half note, measure 1, position 0)"
expect_line "$work/refused.out" "  layer 1: 2 Viola passed over: 1 entry inside the destination, 2 inside the source"
expect_no_file "$work/never.json" "a refused command"
"$host" --module "$module" --score "$work/apart.json" --source 1 --command unisons --staves 1 \
  --measures 1 >"$work/nothing.out" 2>"$work/nothing.err"
status=$?
[ "$status" -eq 0 ] || fail "a command on the source itself exited with status $status"
expect_line "$work/nothing.err" "warning: UNISONS changed nothing"
expect_line "$work/nothing.err" "  layer 1: 1 Violin skipped: it is the source staff, and the destination overlaps the source"
"$host" --module "$module" --score "$work/apart.json" --source 1 --source-start 5000 \
  --command merge --staves 2 >"$work/past.out" 2>"$work/past.err"
expect_line "$work/past.err" "warning: --source-start 5000: past the end of measure 1 (its entries end at 4096), so the selection takes no entry there"

# A plain number is the staff with that number, whatever the staves are
# called.
sed -e 's/"name": "Violin"/"name": "2"/' "$work/song.json" >"$work/numbered.json"
"$host" --module "$module" --score "$work/numbered.json" --source 1 --command merge --staves 2 \
  --summary >"$work/numbered.out" 2>&1
expect_line "$work/numbered.out" "MERGE: staff 2 Viola, measure 1"

# A large grid into a reader that stops early: the output file is written
# all the same; without one, the run fails, as its only result is lost.
{
  printf '{"measureCount": 500, "staves": ['
  for staff in $(seq 1 20); do
    [ "$staff" -gt 1 ] && printf ', '
    printf '{"number": %d, "cells": [' "$staff"
    for measure in $(seq 1 500); do
      [ "$measure" -gt 1 ] && printf ', '
      printf '{"measure": %d, "entries": [{"duration": 1024, "notes": ["C4", "E4"]}, {"duration": 3072, "notes": ["G4"]}]}' "$measure"
    done
    printf ']}'
  done
  printf ']}\n'
} >"$work/large.json"
"$host" --module "$module" --score "$work/large.json" --source 1 --command unisons --staves 2-20 \
  --output "$work/large-out.json" 2>"$work/closed.err" | head -c 100 >/dev/null
status=${PIPESTATUS[0]}
[ "$status" -eq 0 ] || fail "a run with an output file into a closed pipe exited with status $status"
[ -s "$work/large-out.json" ] || fail "a closed standard output lost the output file"
grep -qF "warning: the standard output was closed before everything was shown; $work/large-out.json written" \
  "$work/closed.err" || fail "no word of the closed output: $(cat "$work/closed.err")"
"$host" --module "$module" --score "$work/large.json" 2>"$work/closed.err" | head -c 100 >/dev/null
status=${PIPESTATUS[0]}
[ "$status" -eq 1 ] || fail "a grid lost to a closed pipe exited with status $status"
expect_line "$work/closed.err" "error: the standard output was closed before everything was shown"

# A file written over keeps its permissions; a link stays a link.
cp "$work/song.json" "$work/kept.json"
chmod 640 "$work/kept.json"
mkdir "$work/real"
cp "$work/song.json" "$work/real/target.json"
ln -s real/target.json "$work/link.json"
for output in kept.json link.json; do
  "$host" --module "$module" --score "$work/song.json" --source 1 --command merge --staves 2 \
    --output "$work/$output" >/dev/null 2>&1 || fail "writing over $output failed"
done
[ "$(stat -c %a "$work/kept.json")" = 640 ] || fail "permissions lost: $(stat -c %a "$work/kept.json")"
[ -L "$work/link.json" ] || fail "the link was replaced by a file"
expect_line "$work/real/target.json" '            {"duration": 2048, "notes": ["C4", "F4", "A4"]},'

# A folder that may not be written to is refused up front, in the system's
# words (run as nobody where the test runs as root, whom nothing stops).
mkdir "$work/locked"
chmod 555 "$work/locked"
chmod 755 "$work"
as_user=()
[ "$(id -u)" -eq 0 ] && as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
"${as_user[@]}" "$host" --module "$module" --score "$work/song.json" --source 1 --command merge \
  --staves 2 --output "$work/locked/out.json" >"$work/locked.out" 2>"$work/locked.err"
status=$?
[ "$status" -eq 1 ] || fail "a locked folder: status $status"
expect_line "$work/locked.err" "error: $work/locked/out.json: cannot be written: Permission denied"
grep -qF "SET SOURCE" "$work/locked.out" && fail "the command ran before the output was refused"

# Bare names are files in the current folder: the module, the score, the
# output.
mkdir "$work/here"
cp "$module" "$work/here/zenktonvex64.fxt"
cp "$work/song.json" "$work/here/song.json"
(cd "$work/here" && "$host" --module zenktonvex64.fxt --score song.json --source 1 --command merge \
  --staves 2 --output merged.json >/dev/null 2>"$work/here.err")
status=$?
[ "$status" -eq 0 ] || fail "bare names: status $status: $(cat "$work/here.err")"
[ -s "$work/here/merged.json" ] || fail "bare names: no merged.json in the current folder"

# Pictures are made before the output is put in place: engraving that
# fails leaves no output and no picture; engraving that works leaves all.
# The engraver and the converter are stand-ins here: node writes an SVG
# unless told to fail, rsvg-convert a PNG.
mkdir "$work/engrave"
cat >"$work/engrave/node" <<'SH'
#!/usr/bin/env bash
[ -z "${ENGRAVING_FAILS:-}" ] || exit 1
printf '<svg/>' >"$3"
SH
cat >"$work/engrave/rsvg-convert" <<'SH'
#!/usr/bin/env bash
while [ $# -gt 0 ]; do
  if [ "$1" = -o ]; then printf '\x89PNG\r\n\x1a\n' >"$2"; fi
  shift
done
SH
chmod +x "$work/engrave/node" "$work/engrave/rsvg-convert"
for fails in yes ""; do
  rm -f "$work/merged.musicxml" "$work"/pictures-*.png
  ENGRAVING_FAILS=$fails PATH="$work/engrave:$PATH" "$host" --module "$module" \
    --score "$fixtures/chorale.musicxml" --source Soprano --source-measures 1-2 --command merge \
    --staves Alto --output "$work/merged.musicxml" --pictures "$work/pictures" \
    >"$work/pictures.out" 2>"$work/pictures.err"
  status=$?
  if [ -n "$fails" ]; then
    [ "$status" -eq 1 ] || fail "failed pictures: status $status"
    expect_no_file "$work/merged.musicxml" "failed pictures"
    expect_no_file "$work/pictures-before.png" "failed pictures"
  else
    [ "$status" -eq 0 ] || fail "pictures: status $status: $(cat "$work/pictures.err")"
    [ -s "$work/merged.musicxml" ] || fail "pictures: no output"
    [ -s "$work/pictures-after.png" ] || fail "pictures: no picture"
    expect_line "$work/pictures.out" "picture: $work/pictures-after.png"
  fi
done

# On a terminal, a large score's run shows its progress on standard error.
script -qec "'$host' --module '$module' --score '$work/large.json' --source 1 --command unisons \
  --staves 2-20 --summary >'$work/terminal.out'" /dev/null >"$work/terminal.typescript" 2>&1
grep -qF "running UNISONS ..." "$work/terminal.typescript" ||
  fail "no progress on a terminal: $(head -c 300 "$work/terminal.typescript")"
grep -qF "running UNISONS" "$work/terminal.out" && fail "progress went to the standard output"
"$host" --module "$module" --score "$work/large.json" --summary >/dev/null 2>"$work/quiet.err"
[ -s "$work/quiet.err" ] && fail "progress where standard error is no terminal: $(cat "$work/quiet.err")"

finish "host program"
