#!/usr/bin/env bash
# The host program on MusicXML scores, run as a user runs it: a command's
# result file through the real module (a transposing part, accidentals that
# follow the measure), a run that changes nothing (written back byte for
# byte, plain and compressed, UTF-8 and UTF-16), and bad input and hostile
# archives, each with its message naming the file and the place, a failed
# exit that is no abort, and no output file. Every score file a run writes
# reads right as notation against its input (notation_check), and goes with
# its input into the collection of written scores that ZT_WRITTEN_SCORES
# names, when it names one, for the readers that run after the tests.
# Arguments: the host program, the module, the fixtures folder, the
# notation check.
set -u
program=$1
module=$2
fixtures=$3
notation_check=$4
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
passed=0
failed=0

pass() { passed=$((passed + 1)); }
fail() { failed=$((failed + 1)); echo "FAILED: $1"; }

run() { "$program" --module "$module" "$@" >"$scratch/stdout" 2>"$scratch/stderr"; }

# check_written NAME INPUT OUTPUT: the notation check of a written score,
# and its copy as the pair NAME in the collection.
check_written() {
  local name=$1 input=$2 output=$3
  if "$notation_check" "$input" "$output" >"$scratch/notation" 2>&1; then
    pass
  else
    fail "$name does not read right: $(cat "$scratch/notation")"
  fi
  if [ -n "${ZT_WRITTEN_SCORES:-}" ]; then
    mkdir -p "$ZT_WRITTEN_SCORES"
    cp "$input" "$ZT_WRITTEN_SCORES/cli.$name.input.${input##*.}"
    cp "$output" "$ZT_WRITTEN_SCORES/cli.$name.output.${output##*.}"
  fi
}

# A command's written score is the expected file, byte for byte.
run --score "$fixtures/chorale.musicxml" --source Soprano --source-measures 1-2 \
  --command merge --staves Alto --output "$scratch/merged.musicxml"
status=$?
if [ "$status" -eq 0 ] && cmp -s "$scratch/merged.musicxml" "$fixtures/chorale_merge_alto.musicxml"; then
  pass
else
  fail "merge into the alto (status $status)"
fi
check_written merged "$fixtures/chorale.musicxml" "$scratch/merged.musicxml"

# In a layer that the module saves, the chords it left alone stay byte for
# byte: MERGE adds G4 to the third chord only; the others hold their
# source's pitch already.
cat >"$scratch/layer.musicxml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<score-partwise version="4.0">
  <part-list>
    <score-part id="P1"><part-name>Top</part-name></score-part>
    <score-part id="P2"><part-name>Low</part-name></score-part>
  </part-list>
  <part id="P1">
    <measure number="1">
      <attributes><divisions>1</divisions></attributes>
      <note><pitch><step>C</step><octave>4</octave></pitch><duration>1</duration></note>
      <note><pitch><step>E</step><octave>4</octave></pitch><duration>1</duration></note>
      <note><pitch><step>G</step><octave>4</octave></pitch><duration>1</duration></note>
      <note><pitch><step>C</step><octave>5</octave></pitch><duration>1</duration></note>
    </measure>
  </part>
  <part id="P2">
    <measure number="1">
      <attributes><divisions>1</divisions></attributes>
      <note><pitch><step>C</step><octave>4</octave></pitch><duration>1</duration></note>
      <note><chord/><pitch><step>E</step><octave>4</octave></pitch><duration>1</duration></note>
      <note><pitch><step>E</step><octave>4</octave></pitch><duration>1</duration></note>
      <note><chord/><pitch><step>G</step><octave>4</octave></pitch><duration>1</duration></note>
      <note><pitch><step>A</step><octave>3</octave></pitch><duration>1</duration></note>
      <note><pitch><step>C</step><octave>5</octave></pitch><duration>1</duration></note>
      <note><chord/><pitch><step>E</step><octave>5</octave></pitch><duration>1</duration></note>
    </measure>
  </part>
</score-partwise>
XML
sed '23a\      <note><chord/><pitch><step>G</step><octave>4</octave></pitch><duration>1</duration></note>' \
  "$scratch/layer.musicxml" >"$scratch/layer_expected.musicxml"
run --score "$scratch/layer.musicxml" --source Top --command merge --staves Low \
  --output "$scratch/layer_out.musicxml"
status=$?
if [ "$status" -eq 0 ] && cmp -s "$scratch/layer_out.musicxml" "$scratch/layer_expected.musicxml"; then
  pass
else
  fail "chords left alone in a saved layer (status $status)"
fi
check_written layer "$scratch/layer.musicxml" "$scratch/layer_out.musicxml"

# A run that changes nothing (the source is its own destination, so it is
# skipped) writes the input back byte for byte.
for input in chorale.musicxml transposing.mxl five_voices.musicxml utf16.musicxml utf16.mxl; do
  output="$scratch/same.${input##*.}"
  run --score "$fixtures/$input" --source 1 --source-measures 1 --command unisons --staves 1 \
    --measures 1 --output "$output"
  status=$?
  if [ "$status" -eq 0 ] && cmp -s "$output" "$fixtures/$input"; then pass; else fail "unchanged $input (status $status)"; fi
  check_written "same-${input%.*}-${input##*.}" "$fixtures/$input" "$output"
done

# MERGE from a flute into a B flat clarinet that takes the A clarinet in
# measure 3 adds the flute's sounding pitches, written a major second higher
# and then a minor third higher, under the clarinet's own keys. The grid
# shows the clarinet at concert pitch and says so.
run --score "$fixtures/transposing_parts.musicxml" --source Flute --command merge \
  --staves "Clarinet in Bb" --output "$scratch/transposed.musicxml"
status=$?
if [ "$status" -eq 0 ] &&
  cmp -s "$scratch/transposed.musicxml" "$fixtures/transposing_parts_merge_flute.musicxml" &&
  grep -qF "2 Clarinet in Bb (CL) [concert pitch] | G4+B4 G4+B4 A4+C5 B4+D5 |" "$scratch/stdout" &&
  grep -qF "2 Clarinet in Bb (CL) transposes (written a major 2nd higher; from measure 3 written a minor 3rd higher)" \
    "$scratch/stdout"; then
  pass
else
  fail "merge into a transposing part (status $status)"
fi
check_written transposed "$fixtures/transposing_parts.musicxml" "$scratch/transposed.musicxml"

# The accidentals of added notes follow the measure: a natural after the
# measure's F sharp, none where the measure already gives the letter.
run --score "$fixtures/natural_after_sharp.musicxml" --source "Violin II" --command merge \
  --staves "Violin I" --output "$scratch/accidentals.musicxml"
status=$?
if [ "$status" -eq 0 ] &&
  cmp -s "$scratch/accidentals.musicxml" "$fixtures/natural_after_sharp_merge.musicxml"; then
  pass
else
  fail "accidentals of added notes (status $status)"
fi
check_written accidentals "$fixtures/natural_after_sharp.musicxml" "$scratch/accidentals.musicxml"

# Through the real module, with what notation needs: MERGE into beamed
# sixteenths, into whole-measure rests of 3/4 and 5/8, and UNISONS on a
# chord with fingerings, a slur and a tie into the next measure, whose tied
# note then needs its own sign, which the run names.
run --score "$fixtures/beamed_sixteenths.musicxml" --source Flute --command merge \
  --staves Oboe --output "$scratch/beamed.musicxml"
if [ $? -eq 0 ]; then pass; else fail "merge into beamed sixteenths"; fi
check_written beamed "$fixtures/beamed_sixteenths.musicxml" "$scratch/beamed.musicxml"

run --score "$fixtures/measure_rests.musicxml" --source Lead --command merge \
  --staves Second --output "$scratch/measure_rests.musicxml"
if [ $? -eq 0 ] && grep -q "<dot/>" "$scratch/measure_rests.musicxml"; then
  pass
else
  fail "merge into measure rests"
fi
check_written measure_rests "$fixtures/measure_rests.musicxml" "$scratch/measure_rests.musicxml"

run --score "$fixtures/chord_marks.musicxml" --source Top --source-measures 1 --command unisons \
  --staves Keys --output "$scratch/chord_marks.musicxml"
status=$?
if [ "$status" -eq 0 ] && grep -qF "Signs added to notes the command left, as it changed how they read:" "$scratch/stdout" &&
  grep -qF "  2 Keys (KY) measure 2: F#4" "$scratch/stdout"; then
  pass
else
  fail "unisons on a chord with marks names the sign it added (status $status)"
fi
check_written chord_marks "$fixtures/chord_marks.musicxml" "$scratch/chord_marks.musicxml"

# A percussion staff is never written into: MERGE onto every staff passes it
# over, saying why, and SET SOURCE on it is refused.
run --score "$fixtures/percussion.musicxml" --source Flute --command merge --staves 1-3 \
  --output "$scratch/percussion.musicxml"
status=$?
if [ "$status" -eq 0 ] &&
  grep -qF "layer 1: 2 Drums (DR) passed over: a percussion staff, which holds no pitches" "$scratch/stdout" &&
  grep -qF "2 Drums (DR) [percussion, left out]" "$scratch/stdout"; then
  pass
else
  fail "merge onto a percussion staff (status $status)"
fi
check_written percussion "$fixtures/percussion.musicxml" "$scratch/percussion.musicxml"
run --score "$fixtures/percussion.musicxml" --source Drums --command merge --staves Violin \
  --output "$scratch/drums.musicxml"
status=$?
if [ "$status" -eq 1 ] && [ ! -e "$scratch/drums.musicxml" ] &&
  grep -qF "error: SET SOURCE: staff 2 Drums (DR) is a percussion staff: it holds no pitches to take as the source" "$scratch/stderr"; then
  pass
else
  fail "a percussion staff as the source (status $status)"
fi

# A staff with five voices: the fifth is left out, with a notice.
run --score "$fixtures/five_voices.musicxml"
status=$?
if [ "$status" -eq 0 ] &&
  grep -qF "left out voice 5 of 1 Organ (P1) in measures 1, 2" "$scratch/stdout"; then
  pass
else
  fail "five voices on a staff (status $status)"
fi

# Bad input: status, message, no output file.
printf '<score-partwise>\n<part-list>\n<part>\n</score-partwise>\n' >"$scratch/malformed.musicxml"
chorale="$fixtures/chorale.musicxml"
# The message may be an error (standard error) or the module's alert
# (standard output).
bad_case() {
  local what=$1 expected=$2
  shift 2
  rm -f "$scratch/out.musicxml"
  run "$@" --output "$scratch/out.musicxml"
  local status=$?
  # A status of 128 or more is a signal: the program aborted.
  if [ "$status" -ne 0 ] && [ "$status" -lt 128 ] &&
    cat "$scratch/stdout" "$scratch/stderr" | grep -qF -- "$expected" &&
    [ ! -e "$scratch/out.musicxml" ]; then
    pass
  else
    fail "$what (status $status): $(cat "$scratch/stderr")"
  fi
}
bad_case "malformed XML" "$scratch/malformed.musicxml:4:" \
  --score "$scratch/malformed.musicxml" --source 1 --command merge --staves 1
bad_case "root file missing" "missing_root.mxl: the root file score/transposing.musicxml" \
  --score "$fixtures/missing_root.mxl" --source 1 --command merge --staves 1
bad_case "unknown part" "Tenor2" \
  --score "$chorale" --source Tenor2 --command merge --staves Alto
bad_case "measure outside the score" "--source-measures" \
  --score "$chorale" --source Soprano --source-measures 1-7 --command merge --staves Alto
bad_case "archive declaring a huge entry" \
  "huge_entry.mxl: score.musicxml in the archive is damaged (it declares 4611686018427387904 bytes" \
  --score "$fixtures/huge_entry.mxl" --source 1 --command merge --staves 1
bad_case "archive with a damaged entry" "damaged.mxl: notes.txt in the archive is damaged (CRC error)" \
  --score "$fixtures/damaged.mxl" --source 1 --command merge --staves 1
bad_case "rhythm does not match" "No destination layers were found" \
  --score "$chorale" --source Soprano --source-measures 1 --command merge --staves Alto --measures 3
# The score as its own output, by its name and through a link, is refused
# naming both, and stays as it was.
cp "$chorale" "$scratch/input.musicxml"
ln -s input.musicxml "$scratch/link.musicxml"
for output in input.musicxml link.musicxml; do
  run --score "$scratch/input.musicxml" --source Soprano --command merge --staves Alto \
    --output "$scratch/$output"
  status=$?
  if [ "$status" -eq 1 ] &&
    grep -qxF "error: $scratch/$output: names the score file $scratch/input.musicxml itself; the input is never written over: write the result to another file" "$scratch/stderr" &&
    cmp -s "$scratch/input.musicxml" "$chorale" && [ -L "$scratch/link.musicxml" ]; then
    pass
  else
    fail "input as output $output (status $status): $(cat "$scratch/stderr")"
  fi
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
