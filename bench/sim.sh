#!/bin/sh
# Simulator speed: simulated 68HC05 instructions per second through the real execute step,
# with nothing set and with one memory hook, one data breakpoint and one access breakpoint.
# Usage: bench/sim.sh [BUILD_DIR] [MILLIONS]   (default bench/out/sim and 100 million
# instructions per program and setting). Builds a Release build there when needed (with line
# tables, -g1, which change no code). With valgrind installed, also where the host
# instructions of each simulated instruction go, nothing set: callgrind's count inside the
# simulation of each program, 2 million instructions, by the source of the code that ran
# (inlined code counts for its own source): target memory (memory.h: the page cache, every
# fetch and access), the simulated bus (core.h: memory hooks and data breakpoints), fetch,
# decoding and dispatch (decoder.h), the instruction semantics (semantics.cpp and .h, the
# registers), and the benchmark's own loop.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/bench/out/sim}
millions=${2:-100}
if [ ! -x "$build/bin/simbench" ]; then
  cmake -S "$root/bench/sim" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS=-g1 >/dev/null
  cmake --build "$build" -j"$(nproc 2>/dev/null || echo 2)" --target simbench >/dev/null
fi
build=$(cd "$build" && pwd)
cd "$build"
"$build/bin/simbench" "$millions"
command -v valgrind >/dev/null 2>&1 && command -v callgrind_annotate >/dev/null 2>&1 || exit 0
instructions=2
echo
echo "host instructions per simulated instruction, nothing set (callgrind, $instructions million):"
printf '%-16s %7s %7s %7s %7s %9s %7s %7s\n' program total memory bus decode semantics loop other
for n in 0 1 2; do
  out=$(mktemp)
  name=$(valgrind --tool=callgrind --callgrind-out-file="$out" --collect-atstart=no '--toggle-collect=*simulate*' \
    "$build/bin/simbench" "$instructions" part "$n" 2>/dev/null)
  callgrind_annotate --inclusive=no --auto=no "$out" 2>/dev/null | awk -v name="$name" -v count="${instructions}000000" '
    /^ *[0-9,]+ +\(/ && / [^ ]*:[^ ]/ && !/PROGRAM TOTALS/ {
      n = $1; gsub(",", "", n)
      for (i = 2; i <= NF; ++i) if ($i ~ /:/) { file = $i; break }
      sub(/:.*/, "", file); sub(/.*\//, "", file)
      part = "other"
      if (file == "memory.h" || file == "memory.cpp") part = "memory"
      else if (file == "core.h") part = "bus"
      else if (file == "decoder.h" || file == "decoder.cpp") part = "decode"
      else if (file ~ /^(semantics|registers|interrupts)\./) part = "semantics"
      else if (file == "simbench.cpp") part = "loop"
      sum[part] += n; total += n
    }
    END {
      printf "%-16s %7.1f %7.1f %7.1f %7.1f %9.1f %7.1f %7.1f\n", name, total / count, sum["memory"] / count,
        sum["bus"] / count, sum["decode"] / count, sum["semantics"] / count, sum["loop"] / count, sum["other"] / count
    }'
  rm -f "$out"
done
