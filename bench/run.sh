#!/bin/sh
# Source-level run speed: a program run by `go` at source level, with a watch event and the
# line profile active, against the same instruction count on the bare simulator, in three
# ways: to an address (a breakpoint on its code), to a line (`go FILE:LINE`), and with a watch
# on another line beside that; prints each speed and each way's ratio to the bare run (1.00:
# no loss). Two programs, compiled for the debugger by the project's own cc05 (+debug: line
# records and C debug tables) and linked by ld05 with the start-up stub and the run-time
# library: bench/run/loop.c, the worst case, a call of a one-statement function every nine
# instructions (its line 23 ends the run, its line 21 is watched), and bench/run/sort.c,
# ordinary code, a table filled and bubble-sorted (its line 35 ends the run, its line 31 is
# watched).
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
for program in loop:23:21 sort:35:31; do
  name=${program%%:*}
  lines=${program#*:}
  stop=${lines%:*}
  watched=${lines#*:}
  cp "$root/bench/run/$name.c" "$work/"
  QVLIB=$root/runtime "$bin/cc05" -co . +debug "$name.c" >/dev/null
  set -- "$library/crt0.o" "$name.o"
  for module in "$library"/*.o; do
    [ "$module" = "$library/crt0.o" ] || set -- "$@" "$module"
  done
  "$bin/ld05" -o "$name.h05" "$@"
  echo "$name.c:"
  "$bin/runbench" "$name.h05" "$rounds" "$stop" "$watched" | tee "$work/$name.out"
  if command -v valgrind >/dev/null 2>&1; then
    count=$(sed -n 's/^instructions per run: *//p' "$work/$name.out")
    irs() {  # the instructions executed inside function $1 by runbench's part $2...
      fn=$1
      shift
      valgrind --tool=callgrind --callgrind-out-file=/dev/null --collect-atstart=no \
        "--toggle-collect=$fn" "$bin/runbench" "$name.h05" 1 "$stop" "$watched" "$@" 2>&1 >/dev/null |
        sed -n 's/^==[0-9]*== Collected : *//p'
    }
    bare=$(irs '*runbarepart*' bare "$count")
    address=$(irs '*runsourcepart*' address)
    line=$(irs '*runsourcepart*' line)
    linewatch=$(irs '*runsourcepart*' linewatch)
    awk -v b="$bare" -v a="$address" -v l="$line" -v w="$linewatch" 'BEGIN {
      printf "host instructions:        bare %.0f; to an address %.0f, to a line %.0f, with a line watch %.0f\n", b, a, l, w
      printf "bare / source-level:      address %.2f, line %.2f, line watch %.2f\n", b / a, b / l, b / w }'
  fi
done
