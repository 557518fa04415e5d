#!/bin/sh
# e2e.sh BUILD: compiles, links and runs each C program of tests/codegen/e2e through
# tests/run-c.sh over the tools of the build folder BUILD: with the optimizer, without it
# (-no), compiled for the debugger (+debug: line records, and the returns of each function
# joined into one), all three with frames shared by the stand-in linker from the call graph,
# and without the optimizer with each function's own frame (-no -gnsh). Each program checks
# its own results against values worked out on the host when it was written and returns 0,
# or the number of the first check that failed.
# Status 0 when every run printed "exit 0".
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?usage: e2e.sh BUILD}
failed=0
for program in "$here"/e2e/*.c; do
  for options in "" "-no" "+debug" "-no -gnsh"; do
    # shellcheck disable=SC2086
    result=$(HC05_BUILD=$build sh "$here/../run-c.sh" $options "$program" 2>&1 | tail -n 1)
    if [ "$result" != "exit 0" ]; then
      echo "FAIL $(basename "$program") ($options): $result"
      failed=1
    fi
  done
done
exit $failed
