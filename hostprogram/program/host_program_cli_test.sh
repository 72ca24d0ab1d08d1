#!/usr/bin/env bash
# Runs the built host program as a user does: the demo with no arguments
# (status 0, the command listing first, the three commands' results and the
# module's alert), a pattern command on a score file that writes the output
# file, and a bad score file that gives its message, a nonzero status and no
# output file.
# Usage: host_program_cli_test.sh TONVEX_HOST MODULE
set -u
host=$1
module=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

expect_line() {  # file, exact line
  grep -qxF -- "$2" "$1" || fail "no line '$2' in $(basename "$1")"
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

[ "$failures" -eq 0 ] && echo "host program: all checks passed"
exit $((failures != 0))
