#!/bin/sh
# transcripts.sh BUILD: golden kivdbg transcripts over C programs compiled by the project's own
# tools. Each program NAME.c of this folder is compiled for the debugger (cc05 +debug: C debug
# tables and line records) and linked by tests/run-c.sh over the tools of the build folder
# BUILD, in a folder of its own that keeps the objects and listings; the run that run-c.sh
# makes must end with the result the program's first line names ("exit N"). The program is
# then linked anew, as run-c.sh links it, from copies of the run-time objects in the work
# folder named by relative paths: the linked program's module names (the symbol records) are
# then the same whatever the build folder's path is.
# A program may add options of its own (before +debug) in a line "/* options: ... */", and
# assembly files of this folder, compiled and linked beside it, in a line "/* with: ... */".
# Each case cases/NAME-WHAT.kd is then run by kivdbg from the folder of program NAME, the
# program loaded first (the source files are found there). A first line "* stop after N"
# plays the Stop command at the Nth message pump of every go. The output, the folder's path
# written "$(DIR)", must equal cases/NAME-WHAT.out; with HC05_UPDATE_GOLDEN=1 it is written
# there instead. Status 0 when every case matched. A case whose first line is "* known fault: ..."
# still runs (it must not crash kivdbg) but is not compared: the line is printed instead, and
# the golden keeps what the case must show once the fault is mended.
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: transcripts.sh BUILD}" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/kivc.XXXXXX") || exit 2
trap 'rm -rf "$work"' EXIT
trap 'exit 2' INT TERM
failed=0
mkdir "$work/runtime" && cp "$build"/runtime/*.o "$work/runtime/" || exit 2

for source in "$here"/*.c; do
  name=$(basename "$source" .c)
  mkdir -p "$work/$name"
  cp "$source" "$work/$name/"
  expected=$(sed -n '1s/^.*\(exit -\{0,1\}[0-9]*\).*$/\1/p' "$source")
  options=$(sed -n 's|^/\* options: \(.*\) \*/$|\1|p' "$source" | head -n 1)
  with=$(sed -n 's|^/\* with: \(.*\) \*/$|\1|p' "$source" | head -n 1)
  for file in $with; do cp "$here/$file" "$work/$name/"; done
  # shellcheck disable=SC2086
  result=$(cd "$work/$name" && HC05_BUILD=$build sh "$here/../../../run-c.sh" -k . $options +debug "$name.c" $with 2>&1 | tail -n 1)
  if [ "$result" != "$expected" ]; then
    echo "FAIL $name.c: $result (expected $expected)"
    failed=1
  fi
  (
    cd "$work/$name" || exit 1
    set -- ../runtime/crt0.o "$name.o"
    for file in $with; do set -- "$@" "${file%.*}.o"; done
    for module in ../runtime/*.o; do
      [ "$module" = ../runtime/crt0.o ] || set -- "$@" "$module"
    done
    rm -f prog.h05
    "$build/bin/ld05" -m -o prog.h05 "$@" >prog.map
  ) || { echo "FAIL $name.c: the link failed"; failed=1; }
done

for case in "$here"/cases/*.kd; do
  [ -f "$case" ] || continue
  what=$(basename "$case" .kd)
  name=${what%%-*}
  dir=$work/$name
  [ -f "$dir/prog.h05" ] || { echo "FAIL $what: no program $name"; failed=1; continue; }
  set --
  stop=$(sed -n '1s/^\* stop after \([0-9]*\).*$/\1/p' "$case")
  [ -n "$stop" ] && set -- -s "$stop"
  actual=$work/$what.out
  (cd "$dir" && "$build/bin/kivdbg" "$@" -i "$case" prog.h05) | sed "s|$work|\$(DIR)|g" >"$actual"
  golden=$here/cases/$what.out
  known=$(sed -n '1s/^\* known fault: //p' "$case")
  if [ -n "$known" ]; then
    echo "known fault $what: $known"
  elif [ -n "${HC05_UPDATE_GOLDEN:-}" ]; then
    cp "$actual" "$golden"
  elif ! diff -u "$golden" "$actual"; then
    echo "FAIL $what"
    failed=1
  fi
done
exit $failed
