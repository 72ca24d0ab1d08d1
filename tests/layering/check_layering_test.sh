#!/usr/bin/env bash
# Guards the layering check itself: it passes a tree that keeps the rules and
# names the file and line of each kind of include that breaks one.
set -euo pipefail
checker="$(cd "$(dirname "$0")" && pwd)/check_layering.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# put FILE LINE...: writes a file of the scratch tree.
put() {
  local file=$scratch/$1
  shift
  mkdir -p "$(dirname "$file")"
  printf '%s\n' "$@" >"$file"
}

failures=0
# expect NAME STATUS PATTERN: runs the checker on the tree; its status must
# be STATUS and its output must match PATTERN (empty: must be empty).
expect() {
  local output status=0
  output=$(bash "$checker" "$scratch" 2>&1) || status=$?
  if [[ $status != "$2" ]] || { [[ -z $3 ]] && [[ -n $output ]]; } ||
    { [[ -n $3 ]] && ! grep -q -E -- "$3" <<<"$output"; }; then
    echo "FAIL $1: status $status, output: $output"
    failures=1
  fi
  rm -rf "${scratch:?}"/*
}

put engine/Run.cpp '#include "engine/Run.h"' '#include "entries/Layer.h"' '#include <vector>'
put host/Calls.cpp '#include "platform/Platform.h"'
put simhost/Exports.cpp '#include "host/HostAbi.h"' '#include "simhost/Host.h"'
put score/cell_test.cpp '#include "simhost/Host.h"' '#include "engine/Run.h"'
expect "a tree that keeps the rules" 0 ""

put host/Calls.cpp '#include "host/Calls.h"' '#include "engine/Run.h"'
expect "an upward include" 1 '^host/Calls.cpp:2: includes engine/Run.h: engine is above host$'

put entries/Layer.h '#pragma once' '#include "simhost/Host.h"'
expect "the module including the host side" 1 '^entries/Layer.h:2: includes simhost/Host.h'

put simhost/Frames.cpp '#include "host/RecordBytes.h"' '#include "host/EntryFrameOps.h"'
expect "the strict host including the module" 1 '^simhost/Frames.cpp:2: includes host/EntryFrameOps.h'

put hostprogram/Run.cpp '  #  include "plugin/CommandTable.h"'
expect "the host program including the module" 1 '^hostprogram/Run.cpp:1: includes plugin/CommandTable.h'

put hostprogram/main.cpp '#include "hostprogram/cli/HostProgram.h"' '#include "hostprogram/studio/ServeCommand.h"'
put hostprogram/cli/HostProgram.cpp '#include "hostprogram/run/ScoreRun.h"' '#include "hostprogram/common/ListText.h"'
put hostprogram/run/ScoreRun_test.cpp '#include "hostprogram/cli/HostProgram.h"'
expect "a host program that keeps its tiers" 0 ""

put hostprogram/run/ScoreRun.cpp '#include "hostprogram/run/ScoreRun.h"' '#include "hostprogram/cli/CommandLine.h"'
expect "the run including the command line" 1 '^hostprogram/run/ScoreRun.cpp:2: includes hostprogram/cli/CommandLine.h: cli is not below run'

put hostprogram/studio/StudioApi.cpp '#include "hostprogram/cli/HostProgram.h"'
expect "the studio including the command line" 1 '^hostprogram/studio/StudioApi.cpp:1: includes hostprogram/cli/HostProgram.h: cli is not below studio'

exit "$failures"
