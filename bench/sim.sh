#!/bin/sh
# Simulator speed: simulated 68HC05 instructions per second through the real execute step,
# with nothing set and with one memory hook, one data breakpoint and one access breakpoint.
# Usage: bench/sim.sh [BUILD_DIR] [MILLIONS]   (default bench/out/sim and 100 million
# instructions per program and setting). Builds a Release build there when needed.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/bench/out/sim}
millions=${2:-100}
if [ ! -x "$build/bin/simbench" ]; then
  cmake -S "$root/bench/sim" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" -j"$(nproc 2>/dev/null || echo 2)" --target simbench >/dev/null
fi
cd "$build"
"$build/bin/simbench" "$millions"
