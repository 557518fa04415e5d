#!/bin/sh
# e2e.sh BUILD: compiles, links and runs each C program of tests/codegen/e2e through
# tests/run-c.sh over the tools of the build folder BUILD: with the optimizer, without it
# (-no), compiled for the debugger (+debug: line records, and the returns of each function
# joined into one), all three with frames shared by the stand-in linker from the call graph,
# and without the optimizer with each function's own frame (-no -gnsh). Each program checks
# its own results against values worked out on the host when it was written and returns 0,
# or the number of the first check that failed. A program may add options of its own to
# every run with a comment line "/* e2e options: ... */".
# Status 0 when every run printed "exit 0".
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?usage: e2e.sh BUILD}
failed=0
for program in "$here"/e2e/*.c; do
  # A program may ask for options of its own in a comment "/* e2e options: ... */".
  extra=$(sed -n 's|^/\* e2e options: \(.*\) \*/$|\1|p' "$program" | head -n 1)
  for options in "" "-no" "+debug" "-no -gnsh"; do
    # shellcheck disable=SC2086
    result=$(HC05_BUILD=$build sh "$here/../run-c.sh" $options $extra "$program" 2>&1 | tail -n 1)
    if [ "$result" != "exit 0" ]; then
      echo "FAIL $(basename "$program") ($options): $result"
      failed=1
    fi
  done
done
exit $failed
