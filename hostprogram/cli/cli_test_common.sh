# What the host program's command-line test scripts share; each sources it
# once it has read its arguments: a scratch folder ($work) removed on exit,
# fail MESSAGE to count a failed check, and finish WHAT to end the script
# with the checks' outcome.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

finish() {
  [ "$failures" -eq 0 ] && echo "$1: all checks passed"
  exit $((failures != 0))
}
