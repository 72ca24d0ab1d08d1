#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, address and undefined-behaviour
# sanitizers), replays their seeds and regression inputs, then fuzzes every
# target at once, each for 60 seconds (the CI run) or for the given number of
# seconds:
#   scripts/fuzz.sh               short run
#   scripts/fuzz.sh --long 1800   long run
# Each target keeps its corpus in build/fuzz/corpus/<target> and writes an
# input that breaks a rule to build/fuzz/artifacts/<target>/; after the fault
# is fixed, that input belongs in fuzz/regressions/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=60
if [ "${1:-}" = "--long" ]; then
  seconds=${2:?"--long needs a number of seconds"}
fi

# libFuzzer's runtime comes in clang's runtime package, which clang only
# recommends.
probe='extern "C" int LLVMFuzzerTestOneInput(const char*, long) { return 0; }'
if ! echo "$probe" | clang++ -x c++ -fsanitize=fuzzer - -o /dev/null 2>/dev/null; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq libclang-rt-dev >/dev/null
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
ctest --preset fuzz

# Every target that has seeds and is built.
out=build/fuzz
targets=()
for seeds in fuzz/seeds/*/; do
  target=$(basename "$seeds")
  [ -x "$out/fuzz/$target" ] && targets+=("$target")
done
# The scratch folders of musicxml_command_fuzzer, which a crash leaves behind.
mkdir -p "$out/tmp"
export TMPDIR="$PWD/$out/tmp"
pids=()
for target in "${targets[@]}"; do
  mkdir -p "$out/corpus/$target" "$out/artifacts/$target"
  dict=()
  [ -f "fuzz/$target.dict" ] && dict=("-dict=fuzz/$target.dict")
  # The targets that read MusicXML text share its dictionary, those that read
  # JSON score files the score reader's.
  case $target in
    musicxml_*) dict=("-dict=fuzz/musicxml.dict") ;;
    score_open_fuzzer) dict=("-dict=fuzz/score_reader_fuzzer.dict") ;;
  esac
  "$out/fuzz/$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    "${dict[@]}" -artifact_prefix="$out/artifacts/$target/" \
    "$out/corpus/$target" "fuzz/seeds/$target" >"$out/$target.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  if wait "${pids[$i]}"; then
    echo "$target: $(grep -E '^#[0-9]+[[:space:]]+DONE' "$out/$target.log" | tail -n 1)"
  else
    failed=1
    echo "$target FAILED; log: $out/$target.log" >&2
    grep -E 'FUZZ CHECK FAILED|what\(\)|ERROR: |SUMMARY|Test unit written' "$out/$target.log" >&2 || true
  fi
done
exit "$failed"
