#!/usr/bin/env bash
# Interrupts a run of the built host program while it engraves its
# pictures, its output already written to a temporary file beside it: the
# engraver is a stand-in that waits, so that the signal comes while it runs.
# Each signal, sent to the program alone or, as Ctrl+C does, to its whole
# process group, ends the run with its status and "error: interrupted" (not
# as the engraver's failure), leaves no output, picture or temporary file
# beside the output nor in the temporary folder, ends the engraver, and
# leaves the input as it was. An interrupt the program was started ignoring
# stays ignored. A crash leaves no temporary file beside the output either.
# Usage: interrupt_cli_test.sh TONVEX_HOST MODULE FIXTURES
set -u
set -m  # each run in a process group of its own, its interrupts not ignored
host=$(realpath "$1")
module=$(realpath "$2")
fixtures=$(realpath "$3")
. "$(dirname "$0")/cli_test_common.sh"

mkdir "$work/bin" "$work/out" "$work/tmp"
cp "$fixtures/chorale.musicxml" "$work/chorale.musicxml"
cat >"$work/bin/node" <<SH
#!/usr/bin/env bash
echo \$\$ >"$work/engraver.pid"
exec sleep 60
SH
printf '#!/usr/bin/env bash\nexit 1\n' >"$work/bin/rsvg-convert"
chmod +x "$work/bin/node" "$work/bin/rsvg-convert"

# Waits up to ten seconds for a file matching the pattern.
await() {
  local tries
  for tries in $(seq 1 200); do
    compgen -G "$1" >/dev/null && return 0
    sleep 0.05
  done
  return 1
}

# Whether the process runs (a process that has ended but is not yet reaped
# does not).
runs() {
  [ -r "/proc/$1/stat" ] && [ "$(cut -d' ' -f3 "/proc/$1/stat")" != Z ]
}

start() {  # the run, in the background, with its own command before it
  rm -f "$work/engraver.pid"
  PATH="$work/bin:$PATH" TMPDIR="$work/tmp" "$@" "$host" --module "$module" \
    --score "$work/chorale.musicxml" --source Soprano --source-measures 1-2 --command merge \
    --staves Alto --output "$work/out/merged.musicxml" --pictures "$work/out/merged" \
    >"$work/run.out" 2>"$work/run.err" &
  run=$!
  await "$work/engraver.pid" && await "$work/out/.merged.musicxml.*.partial" ||
    fail "$*: the run did not reach its pictures: $(cat "$work/run.err")"
}

check_end() {  # what, expected status
  wait "$run"
  local status=$?
  [ "$status" -eq "$2" ] || fail "$1: status $status, not $2"
  [ "$(cat "$work/run.err")" = "error: interrupted" ] || fail "$1: '$(cat "$work/run.err")'"
  [ -z "$(ls -A "$work/out")" ] || fail "$1: left $(ls -A "$work/out")"
  [ -z "$(ls -A "$work/tmp")" ] || fail "$1: left $(ls -A "$work/tmp") in the temporary folder"
  cmp -s "$work/chorale.musicxml" "$fixtures/chorale.musicxml" || fail "$1: the input changed"
  runs "$(cat "$work/engraver.pid")" && fail "$1: the engraver still runs"
  find "$work/out" -mindepth 1 -delete
}

while read -r signal whom status; do
  [ -z "$signal" ] && continue
  start env
  if [ "$whom" = group ]; then kill -s "$signal" -- "-$run"; else kill -s "$signal" "$run"; fi
  check_end "SIG$signal to the $whom" "$status"
done <<'CASES'
INT program 130
INT group 130
TERM program 143
HUP program 129
CASES

# Started with SIGINT ignored, as in the background of a shell without job
# control: SIGINT leaves the run going, SIGTERM still ends it.
start bash -c 'trap "" INT; exec "$0" "$@"'
kill -s INT "$run"
sleep 0.3
runs "$run" || fail "an ignored SIGINT ended the run"
kill -s TERM "$run"
check_end "SIGTERM after an ignored SIGINT" 143

# A crash (here a SIGSEGV sent to it) removes the output's temporary file
# as well, and the program ends by the signal as it would have (a program
# built with the address sanitizer ends as the sanitizer ends it); the
# engraver and the scratch folder are left to end and to be cleared by the
# system.
ulimit -c 0
start env
kill -s SEGV "$run"
wait "$run"
status=$?
if ldd "$host" | grep -q libasan; then
  [ "$status" -ne 0 ] || fail "a crash: status 0"
else
  [ "$status" -eq 139 ] || fail "a crash: status $status"
fi
[ -z "$(ls -A "$work/out")" ] || fail "a crash left $(ls -A "$work/out")"
cmp -s "$work/chorale.musicxml" "$fixtures/chorale.musicxml" || fail "a crash: the input changed"
kill "$(cat "$work/engraver.pid")"

finish "interrupts"
