#!/bin/sh
# Source-level run speed: a program run by `go` at source level with a breakpoint, a watch
# event and the line profile active, against the same instruction count on the bare
# simulator; prints both speeds and their ratio (1.00: no loss). The program is
# bench/run/loop.c, compiled for the debugger by the project's own cc05 (+debug: line records
# and C debug tables) and linked by ld05 with the start-up stub and the run-time library.
# Usage: bench/run.sh [BUILD_DIR] [ROUNDS]   (default bench/out/run and 5 rounds; the best
# round counts). Builds a Release build of the tools and the bench program there when needed,
# with HC05_JOBS parallel jobs (default: all processors).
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
cp "$root/bench/run/loop.c" "$work/"
cd "$work"
QVLIB=$root/runtime "$bin/cc05" -co . +debug loop.c >/dev/null
library=$build/hc05/runtime
set -- "$library/crt0.o" loop.o
for module in "$library"/*.o; do
  [ "$module" = "$library/crt0.o" ] || set -- "$@" "$module"
done
"$bin/ld05" -o loop.h05 "$@"
"$bin/runbench" loop.h05 "$rounds"
