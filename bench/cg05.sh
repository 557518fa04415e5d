#!/bin/sh
# Code generator benchmark: a generated C unit of 20,000 lines whose functions call each other
# in one chain (bench/cg05/gen.py), and the same at twice and four times its size, through cg05
# (the parser's output written once beforehand); prints the best of five times of each and its
# ratio to the 1x time, which stays near the size ratio when cg05's time grows linearly (the
# unit's recursion check is one pass over its call graph). With valgrind, each size's count of
# instructions executed (callgrind's total) and its ratio to the 1x count, which repeat exactly
# where times spread.
# Usage: bench/cg05.sh [build-folder]   (default: build; a Release build gives fair figures)
set -e
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
cp05=$build/bin/cp05
cg05=$build/bin/cg05
out=$here/out/cg05
for tool in "$cp05" "$cg05"; do [ -x "$tool" ] || { echo "$tool not found"; exit 1; }; done

. "$here/timing.sh"

# count DIR: instructions cg05 executes on DIR/main.ir (callgrind's total)
count() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$cg05" -o "$1/main.s" "$1/main.ir" 2>&1 |
    sed -n 's/.*Collected : *\([0-9]*\).*/\1/p'
}

t1=""
i1=""
for scale in 1 2 4; do
  dir=$out/x$scale
  python3 "$here/cg05/gen.py" $((20000 * scale)) "$dir"
  (cd "$dir" && "$cp05" -o main.ir main.c)
  t=$(best "$dir" "$cg05" -o main.s main.ir)
  [ -n "$t1" ] || t1=$t
  python3 -c "print('chain %dx: %6d lines  cg05 %.4f s, %.2f times the 1x time' % ($scale, $(wc -l < "$dir/main.c"), $t, $t / $t1))"
  if command -v valgrind >/dev/null; then
    i=$(count "$dir")
    [ -n "$i1" ] || i1=$i
    python3 -c "print('chain %dx: %d instructions, %.2f times the 1x count' % ($scale, $i, $i / $i1))"
  fi
done
