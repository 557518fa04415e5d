#!/bin/sh
# Source-level run speed: a program run by `go` at source level with a breakpoint, a watch
# event and the line profile active, against the same instruction count on the bare
# simulator; prints both speeds and their ratio (1.00: no loss). The program is
# bench/run/loop.s, written as the compiler writes C (its source beside it), assembled and
# linked by the project's own ca05 and ld05.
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
cmake --build "$build" -j"${HC05_JOBS:-$(nproc 2>/dev/null || echo 2)}" --target runbench ca05 ld05 >/dev/null
work=$build/program
mkdir -p "$work"
cp "$root/bench/run/loop.s" "$root/bench/run/loop.c" "$work/"
cd "$work"
"$bin/ca05" -o loop.o loop.s
"$bin/ld05" -b .vect=0x3ffe -o loop.h05 loop.o
"$bin/runbench" loop.h05 "$rounds"
