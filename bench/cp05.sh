#!/bin/sh
# Parser benchmark: a generated C unit of about 20,000 lines (many functions with loops,
# switches, structs and longs) through cp05 and through the host compiler's syntax and type
# check (gcc -fsyntax-only) side by side; prints the best of five times of each and their
# ratio, then cp05's times for one, two and four times the unit, to show that time grows
# linearly with the input (the frame layout, the known values and the labels stay per function).
# Usage: bench/cp05.sh [build-folder]   (default: build; a Release build gives fair figures)
set -e
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
cp05=$build/bin/cp05
out=$here/out/cp05
command -v gcc >/dev/null || { echo "gcc not found (apt-get install gcc)"; exit 1; }
[ -x "$cp05" ] || { echo "$cp05 not found"; exit 1; }

. "$here/timing.sh"

for scale in 1 2 4; do
  python3 "$here/cp05/gen.py" $((20000 * scale)) "$out/x$scale"
done
echo "source: $(wc -l < "$out/x1/main.c") lines"
t_cp=$(best "$out/x1" "$cp05" -o main.ir main.c)
t_host=$(best "$out/x1" gcc -fsyntax-only -std=c89 main.c)
echo "cp05:             ${t_cp} s"
echo "gcc -fsyntax-only: ${t_host} s"
python3 -c "print('ratio cp05/gcc: %.2f' % ($t_cp / $t_host))"

echo "growth of cp05 with the input:"
t1=$t_cp
for scale in 2 4; do
  t=$(best "$out/x$scale" "$cp05" -o main.ir main.c)
  python3 -c "print('  %dx: %d lines %.4f s, %.2f times the 1x time' % ($scale, $(wc -l < "$out/x$scale/main.c"), $t, $t / $t1))"
done
