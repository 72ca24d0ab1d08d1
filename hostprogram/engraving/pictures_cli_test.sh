#!/usr/bin/env bash
# The host program's --pictures as a user runs it: MERGE on the chorale
# writes SVG and PNG pictures of the changed measures before and after, the
# notes MERGE added in colour after and none before.
# Usage: pictures_cli_test.sh TONVEX_HOST MODULE FIXTURES
set -u
host=$1 module=$2 fixtures=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

out=$("$host" --module "$module" --score "$fixtures/chorale.musicxml" --source Soprano \
  --source-measures 1-2 --command merge --staves Alto --pictures "$scratch/merged" 2>&1) ||
  fail "the run failed: $out"
for picture in merged-before.svg merged-before.png merged-after.svg merged-after.png; do
  grep -q "^picture: $scratch/$picture$" <<<"$out" || fail "$picture is not named in the output"
  [ -s "$scratch/$picture" ] || fail "$picture was not written"
done
for png in merged-before.png merged-after.png; do
  [ "$(head -c 8 "$scratch/$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$png is no PNG"
done
coloured=$(grep -o 'color="#D62728"\|fill="#D62728"\|#D62728' "$scratch/merged-after.svg" | wc -l)
[ "$coloured" -gt 0 ] || fail "no note is coloured after MERGE"
grep -q '#D62728' "$scratch/merged-before.svg" && fail "a note is coloured before MERGE, which takes nothing away"

# A run that changes nothing makes no pictures.
out=$("$host" --module "$module" --score "$fixtures/chorale.musicxml" --source Soprano \
  --source-measures 1-2 --command merge --staves Soprano --pictures "$scratch/same" 2>&1) ||
  fail "the run that changes nothing failed: $out"
ls "$scratch"/same-* >/dev/null 2>&1 && fail "pictures were made of a run that changed nothing"

[ "$failed" -eq 0 ] && echo "pictures: ok"
exit "$failed"
