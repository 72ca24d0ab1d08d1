#!/usr/bin/env bash
# Runs the built host program on score files larger than a score file may
# be, JSON and MusicXML, plain and compressed: a small score followed by
# 2 GiB of zero bytes (a sparse file, so that the test needs no disk) is
# refused by its size before it is read, and a pipe that holds more is
# refused once the limit is passed. Each run fails with its message and
# status 1, and leaves no output file and no temporary file, beside the
# output or in the temporary folder, whether the output is a file or a link
# to a device, which is written through a temporary file aside.
# Usage: large_score_cli_test.sh TONVEX_HOST MODULE FIXTURES
set -u
host=$(realpath "$1")
module=$(realpath "$2")
fixtures=$(realpath "$3")
. "$(dirname "$0")/cli_test_common.sh"

mkdir "$work/out" "$work/tmp"
printf '{"measureCount": 1, "staves": [{"number": 1, "cells": [{"measure": 1, "entries": [{"duration": 1024, "notes": ["C4"]}]}]}]}\n' \
  >"$work/big.json"
cp "$fixtures/chorale.musicxml" "$work/big.musicxml"
cp "$fixtures/transposing.mxl" "$work/big.mxl"

# Every run: the status, the one line of errors, and nothing left behind.
check() {  # what, expected error, arguments...
  local what=$1 expected=$2
  shift 2
  TMPDIR="$work/tmp" "$host" --module "$module" "$@" >"$work/run.out" 2>"$work/run.err"
  local status=$?
  [ "$status" -eq 1 ] || fail "$what: status $status"
  [ "$(cat "$work/run.err")" = "$expected" ] || fail "$what: '$(cat "$work/run.err")', not '$expected'"
  [ -z "$(ls -A "$work/out")" ] || fail "$what: left $(ls -A "$work/out")"
  [ -z "$(ls -A "$work/tmp")" ] || fail "$what: left $(ls -A "$work/tmp") in the temporary folder"
  find "$work/out" -mindepth 1 -delete
}

for kind in json musicxml mxl; do
  score="$work/big.$kind"
  truncate -s +2G "$score"
  size=$(stat -c %s "$score")
  expected="error: $score: is $size bytes, more than the 256 MB that a score file may hold"
  check "a large .$kind score" "$expected" --score "$score" --source 1 --command merge \
    --staves 1 --output "$work/out/result.$kind"
  ln -sf /dev/null "$work/device.$kind"
  check "a large .$kind score written to a device" "$expected" --score "$score" --source 1 \
    --command merge --staves 1 --output "$work/device.$kind"
  check "a large .$kind score shown" "$expected" --score "$score" --summary
done

mkfifo "$work/pipe.json"
head -c 300M /dev/zero >"$work/pipe.json" 2>/dev/null &
check "a pipe that holds too much" \
  "error: $work/pipe.json: holds more than the 256 MB that a score file may hold" \
  --score "$work/pipe.json" --summary
wait

finish "large scores"
