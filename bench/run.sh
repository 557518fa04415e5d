#!/bin/sh
# Source-level run speed: a program run by `go` at source level, with a watch event and the
# line profile active, against the same instruction count on the bare simulator, in six ways:
# to an address (a breakpoint on its code), to a line (`go FILE:LINE`), to a function
# (`go FUNCTION()`), with a watch on another line beside the run to the line, with a counted
# break on the hottest line beside the run to the address, and with a value event on a global
# (`break GLOBAL`, which changes once, at the end); prints each speed and each way's ratio to
# the bare run (1.00: no loss). Four programs, compiled for the debugger by the project's own
# cc05 (+debug: line records and C debug tables) and linked by ld05 with the start-up stub and
# the run-time library, each ending in spin(), the endless loop of its line LINE, after it sets
# `done`: bench/run/loop.c, a call of a one-statement function without arguments every nine
# instructions; bench/run/sort.c, ordinary code, a table filled and bubble-sorted;
# bench/run/calls.c, calls of functions of one and two arguments every few instructions; and
# bench/run/recur.c, a function of one argument that calls itself. The table below gives each
# program's line LINE, the line watched (passed a few hundred times at most), the hot line of
# the counted break, the function and the global.
# Usage: bench/run.sh [BUILD_DIR] [ROUNDS]   (default bench/out/run and 5 rounds; the best
# round, and the median with the lowest and highest). With valgrind installed, also the
# instructions that each part executes (callgrind's count inside the part's function, which
# repeats exactly) and each way's ratio to the bare part. Builds a Release build of the tools
# and the bench program there when needed, with HC05_JOBS parallel jobs (default: all
# processors).
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/bench/out/run}
rounds=${2:-5}
mkdir -p "$build"
build=$(cd "$build" && pwd)  # the tools run from the program's folder below
bin=$build/bin
cmake -S "$root/bench/run" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"${HC05_JOBS:-$(nproc 2>/dev/null || echo 2)}" \
  --target runbench cc05 cp05 cg05 co05 ca05 ld05 runtime >/dev/null
work=$build/program
mkdir -p "$work"
cd "$work"
library=$build/hc05/runtime
# program  LINE  watched  hot  function  global
programs='
loop       14     28       25   spin      done
sort       31     36       22   spin      done
calls      19     33       30   spin      done
recur      16     27       9    spin      done'
echo "$programs" | while read -r name stop watched hot function global; do
  [ -n "$name" ] || continue
  places="$stop $watched $hot $function $global"
  cp "$root/bench/run/$name.c" "$work/"
  QVLIB=$root/runtime "$bin/cc05" -co . +debug "$name.c" >/dev/null
  set -- "$library/crt0.o" "$name.o"
  for module in "$library"/*.o; do
    [ "$module" = "$library/crt0.o" ] || set -- "$@" "$module"
  done
  "$bin/ld05" -o "$name.h05" "$@"
  echo "$name.c:"
  "$bin/runbench" "$name.h05" "$rounds" $places </dev/null | tee "$work/$name.out"
  if command -v valgrind >/dev/null 2>&1; then
    count=$(sed -n 's/^instructions per run: *//p' "$work/$name.out")
    irs() {  # the instructions executed inside function $1 by runbench's part $2...
      fn=$1
      shift
      valgrind --tool=callgrind --callgrind-out-file=/dev/null --collect-atstart=no \
        "--toggle-collect=$fn" "$bin/runbench" "$name.h05" 1 $places "$@" 2>&1 </dev/null >/dev/null |
        sed -n 's/^==[0-9]*== Collected : *//p'
    }
    bare=$(irs '*runbarepart*' bare "$count")
    parts=""
    for way in address line function linewatch counted value; do
      parts="$parts $way=$(irs '*runsourcepart*' $way)"
    done
    echo "$parts" | awk -v b="$bare" '{
      names["address"] = "to an address"; names["line"] = "to a line"; names["function"] = "to a function"
      names["linewatch"] = "with a line watch"; names["counted"] = "with a counted break"
      names["value"] = "with a value event"
      counts = ""; ratios = ""
      for (i = 1; i <= NF; i++) {
        split($i, part, "=")
        counts = counts sprintf("%s %s %.0f", i > 1 ? "," : ";", names[part[1]], part[2])
        ratios = ratios sprintf("%s %s %.2f", i > 1 ? "," : "", part[1], b / part[2])
      }
      printf "host instructions:        bare %.0f%s\n", b, counts
      printf "bare / source-level:     %s\n", ratios }'
  fi
done
