#!/bin/sh
# Optimizer memory benchmark: generated assembly of 250, 1,000 and 4,000 functions in the code
# generator's output shapes (bench/co05/gen.py --functions), through co05; prints the size of
# each input, co05's peak resident memory (/usr/bin/time) and its ratio to the 250 functions'
# one, which stays near 1 where co05 holds one function at a time and grows with the file
# where it holds the whole. Then one function of 10,000 and of 40,000 lines: the peak grows
# with the largest function. With valgrind, each run's peak of mapped memory as massif counts
# it in pages (the passes are linked statically: massif sees no malloc of theirs).
# Usage: bench/co05_memory.sh [build-folder]   (default: build; a Release build gives fair figures)
set -e
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
co05=$build/bin/co05
out=$here/out/co05_memory
mkdir -p "$out"
[ -x "$co05" ] || { echo "$co05 not found"; exit 1; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time not found"; exit 1; }

# peak FILE: co05's maximum resident set on FILE, in KB
peak() {
  /usr/bin/time -f %M "$co05" -o "$out/opt.s" "$1" 2>"$out/time.txt" >/dev/null || { cat "$out/time.txt"; exit 1; }
  tail -n 1 "$out/time.txt"
}

# pages FILE: the most memory mapped at once while co05 runs on FILE, in KB (massif)
pages() {
  valgrind --tool=massif --pages-as-heap=yes --massif-out-file="$out/massif.out" "$co05" -o "$out/opt.s" "$1" >/dev/null 2>&1
  sed -n 's/^mem_heap_B=//p' "$out/massif.out" | sort -n | tail -n 1 | awk '{ printf "%d", $1 / 1024 }'
}

# row LABEL FILE: one line of figures, the first row's peak the base of the ratios
base=""
pbase=""
row() {
  kb=$(peak "$2")
  [ -n "$base" ] || base=$kb
  line=$(python3 -c "import os; print('%-22s %7d lines %6d KB input   peak %6d KB  ratio %.2f' % ('$1', sum(1 for _ in open('$2')), os.path.getsize('$2') // 1024, $kb, $kb / $base))")
  if command -v valgrind >/dev/null; then
    p=$(pages "$2")
    [ -n "$pbase" ] || pbase=$p
    line="$line   mapped $(python3 -c "print('%6d KB  ratio %.2f' % ($p, $p / $pbase))")"
  fi
  echo "$line"
}

for n in 250 1000 4000; do
  python3 "$here/co05/gen.py" --functions $n "$out/f$n.s"
  row "$n functions" "$out/f$n.s"
done
for lines in 10000 40000; do
  python3 "$here/co05/gen.py" --one-unit $lines "$out/one$lines.s"
  row "one of $lines lines" "$out/one$lines.s"
done
