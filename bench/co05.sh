#!/bin/sh
# Optimizer benchmark: a generated assembly file of at least 100,000 lines in the code
# generator's output shapes, and the same at twice and four times its size, through co05;
# prints the best of three times of each and the time per 100,000 lines, which stays flat
# when the optimizer's time grows linearly with its input. Then the same for one function
# of 25,000 to 100,000 lines: a long unit must stay linear as well. With valgrind, each size's
# count of instructions executed (callgrind's total) and its ratio to the 1x count, which
# repeat exactly where times spread.
# Usage: bench/co05.sh [build-folder]   (default: build; a Release build gives fair figures)
set -e
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
co05=$build/bin/co05
out=$here/out/co05
mkdir -p "$out"
[ -x "$co05" ] || { echo "$co05 not found"; exit 1; }

# best FILE: best wall time of three runs of co05 on FILE, in seconds
best() {
  python3 - "$co05" "$1" "$out/opt.s" <<'PY'
import subprocess, sys, time
times = []
for _ in range(3):
    start = time.perf_counter()
    r = subprocess.run([sys.argv[1], "-o", sys.argv[3], sys.argv[2]], stderr=subprocess.PIPE)
    times.append(time.perf_counter() - start)
    if r.returncode != 0:
        sys.stderr.write(r.stderr.decode(errors="replace")[:2000])
        sys.exit("failed on " + sys.argv[2])
print("%.4f" % min(times))
PY
}

# count FILE: instructions co05 executes on FILE (callgrind's total)
count() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$co05" -o "$out/opt.s" "$1" 2>&1 |
    sed -n 's/.*Collected : *\([0-9]*\).*/\1/p'
}

# series LABEL LINES [gen.py option]: the 1x, 2x and 4x files of a shape, timed
series() {
  base=""
  ibase=""
  for factor in 1 2 4; do
    python3 "$here/co05/gen.py" $3 $(($2 * factor)) "$out/in$factor.s"
    n=$(wc -l < "$out/in$factor.s")
    t=$(best "$out/in$factor.s")
    if [ -z "$base" ]; then
      base=$t
      "$co05" -v -o "$out/opt.s" "$out/in$factor.s"  # the statistics line of the first size
    fi
    python3 -c "print('%s %dx: %7d lines  %.3f s  %.3f s per 100,000 lines  ratio to 1x %.2f' % ('$1', $factor, $n, $t, $t * 100000 / $n, $t / $base))"
    if command -v valgrind >/dev/null; then
      i=$(count "$out/in$factor.s")
      [ -n "$ibase" ] || ibase=$i
      python3 -c "print('%s %dx: %d instructions, ratio to 1x %.2f' % ('$1', $factor, $i, $i / $ibase))"
    fi
  done
}
series units 100000
series "one function" 25000 --one-unit
