#!/bin/sh
# e2e.sh BUILD [FOLDER]: compiles, links and runs each C program of FOLDER (default
# tests/codegen/e2e) through
# tests/run-c.sh over the tools of the build folder BUILD: with the optimizer, without it
# (-no), compiled for the debugger (+debug: line records, and the returns of each function
# joined into one), with each function in a section of its own (+split, cc05's macro for
# -gsf), all four with frames shared by the stand-in linker from the call graph, and without
# the optimizer with each function's own frame (-no -gnsh). Each program checks
# its own results against values worked out on the host when it was written and returns 0,
# or the number of the first check that failed. A program may add options of its own to
# every run with a comment line "/* e2e options: ... */", and units of its own, compiled and
# linked with it, with a line "/* e2e units: FILE... */" (paths from the program's folder; the
# programs' units lie in its subfolder units/, which is not run on its own). A program that a
# known fault of the compiler stops names it in a line "/* known fault: ... */" (or "/* known
# fault under +debug: ... */" for the runs with those options only): those runs are expected
# to fail, and one that passes fails the test so that the line is removed.
# Status 0 when every run printed "exit 0".
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?usage: e2e.sh BUILD [FOLDER]}
folder=${2:-$here/e2e}
failed=0
for program in "$folder"/*.c; do
  # A program may ask for options of its own in a comment "/* e2e options: ... */".
  extra=$(sed -n 's|^/\* e2e options: \(.*\) \*/$|\1|p' "$program" | head -n 1)
  units=
  for unit in $(sed -n 's|^/\* e2e units: \(.*\) \*/$|\1|p' "$program" | head -n 1); do
    units="$units $folder/$unit"
  done
  known=$(sed -n 's|^/\* known fault: \(.*\) \*/$|\1|p' "$program" | head -n 1)
  knownunder=$(sed -n 's|^/\* known fault under \([^:]*\): .* \*/$|\1|p' "$program" | head -n 1)
  for options in "" "-no" "+debug" "+split" "-no -gnsh"; do
    # shellcheck disable=SC2086
    result=$(HC05_BUILD=$build sh "$here/../run-c.sh" $options $extra "$program" $units 2>&1 | tail -n 1)
    if [ -n "$knownunder" ] && [ "$knownunder" = "$options" ]; then
      known=$(sed -n 's|^/\* known fault under [^:]*: \(.*\) \*/$|\1|p' "$program" | head -n 1)
    elif [ -n "$knownunder" ]; then
      known=
    fi
    if [ -n "$known" ]; then
      if [ "$result" = "exit 0" ]; then
        echo "FIXED $(basename "$program") ($options): remove its known-fault line"
        failed=1
      else
        echo "known fault $(basename "$program") ($options): $known"
      fi
    elif [ "$result" != "exit 0" ]; then
      echo "FAIL $(basename "$program") ($options): $result"
      failed=1
    fi
  done
done
exit $failed
