#!/bin/sh
# Runs a Windows program under Wine: wine-run.sh WINE PROGRAM [ARGS...].
# Wine processes that start together in a prefix that does not exist yet race
# to create it, and the losers fail before their program runs; so the prefix
# is created first, by one process at a time under a lock beside it.
set -eu
wine=$1
shift
prefix=${WINEPREFIX:-$HOME/.wine}
export WINEPREFIX="$prefix"
mkdir -p "$(dirname "$prefix")"
bindir=$(dirname "$wine")
flock "$prefix.lock" sh -c '
  [ -f "$WINEPREFIX/system.reg" ] && exit 0
  "$1/wineboot" --init && "$1/wineserver" --wait' sh "$bindir"
exec "$wine" "$@"
