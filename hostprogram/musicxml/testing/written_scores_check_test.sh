#!/usr/bin/env bash
# The second readers on a collection made for them: a written score that
# loses a note's type (MuseScore then reads a half note as a quarter) and
# leaves a slur open (Verovio warns of it) fails both, one that reads right
# passes, and one whose input has the same open slur passes Verovio too.
# Arguments: written_scores_check, the studio's engrave.mjs.
set -u
check=$1
engraver=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
passed=0
failed=0

pass() { passed=$((passed + 1)); }
fail() { failed=$((failed + 1)); echo "FAILED: $1"; }

mkdir "$scratch/scores"
cat >"$scratch/input.musicxml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<score-partwise version="4.0">
  <part-list><score-part id="P1"><part-name>Voice</part-name></score-part></part-list>
  <part id="P1">
    <measure number="1">
      <attributes><divisions>2</divisions><key><fifths>0</fifths></key><time><beats>4</beats><beat-type>4</beat-type></time><clef><sign>G</sign><line>2</line></clef></attributes>
      <note><pitch><step>C</step><octave>5</octave></pitch><duration>4</duration><voice>1</voice><type>half</type></note>
      <note><pitch><step>E</step><octave>4</octave></pitch><duration>1</duration><voice>1</voice><type>eighth</type><beam number="1">begin</beam></note>
      <note><pitch><step>G</step><octave>4</octave></pitch><duration>1</duration><voice>1</voice><type>eighth</type><beam number="1">end</beam></note>
      <note><pitch><step>D</step><octave>5</octave></pitch><duration>2</duration><voice>1</voice><type>quarter</type></note>
    </measure>
  </part>
</score-partwise>
XML
scores=$scratch/scores
cp "$scratch/input.musicxml" "$scores/broken.input.musicxml"
sed -e 's#<voice>1</voice><type>half</type>#<voice>1</voice>#' \
  -e 's#<type>quarter</type>#&<notations><slur type="start"/></notations>#' \
  "$scratch/input.musicxml" >"$scores/broken.output.musicxml"
cp "$scratch/input.musicxml" "$scores/clean.input.musicxml"
sed -e 's#<step>D</step><octave>5</octave>#<step>F</step><alter>1</alter><octave>5</octave>#' \
  -e 's#<type>quarter</type>#&<accidental>sharp</accidental>#' \
  "$scratch/input.musicxml" >"$scores/clean.output.musicxml"
sed -e 's#<type>quarter</type>#&<notations><slur type="start"/></notations>#' \
  "$scratch/input.musicxml" >"$scores/inherited.input.musicxml"
sed -e 's#<step>E</step><octave>4</octave>#<step>F</step><octave>4</octave>#' \
  "$scores/inherited.input.musicxml" >"$scores/inherited.output.musicxml"

# expect READER STATUS LINE...: the reader's status and lines of its output.
expect() {
  local reader=$1 expected=$2 status line
  shift 2
  if [ "$reader" = verovio ]; then
    "$check" verovio "$scores" "$engraver" >"$scratch/out" 2>&1
  else
    "$check" "$reader" "$scores" >"$scratch/out" 2>&1
  fi
  status=$?
  [ "$status" -eq "$expected" ] || { fail "$reader: status $status: $(cat "$scratch/out")"; return; }
  for line in "$@"; do
    grep -qxF -- "$line" "$scratch/out" || { fail "$reader: no line \"$line\": $(cat "$scratch/out")"; return; }
  done
  pass
}

expect musescore 1 \
  "broken: part P1 measure 1 staff 1 at quarter 0: the file has C5 for 2; MuseScore reads C5 for 1" \
  "2 passed, 1 failed"
expect verovio 1 \
  "broken: Verovio says of the written score, not of its input: [Warning] MusicXML import: slur 1 from measure 1 could not be ended" \
  "2 passed, 1 failed"
rm "$scores"/broken.*
expect musescore 0 "2 passed, 0 failed"
expect verovio 0 "2 passed, 0 failed"
rm "$scores"/*
expect musescore 2 "error: $scores holds no written scores: the tests that write them have not run"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
