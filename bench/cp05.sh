#!/bin/sh
# Parser benchmark: a generated C unit of about 20,000 lines (many functions with loops,
# switches, structs and longs) through cp05 and through the host compiler's syntax and type
# check (gcc -fsyntax-only) side by side; prints the best of five times of each and their
# ratio, then cp05's times for one, two and four times the unit, to show that time grows
# linearly with the input (the frame layout, the known values and the labels stay per function).
# Last, units of many names: 5,000 and 20,000 one-line functions each calling the one before,
# one function of 5,000 and 20,000 gotos, and 5,000 and 20,000 distinct string literals: four
# times the names should take about four times as long (names, labels and literals are found
# by hashing).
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

echo "growth with the number of names (20,000 against 5,000):"
python3 - "$out/names" <<'PY'
import os, sys
folder = sys.argv[1]
os.makedirs(folder, exist_ok=True)
for n in (5000, 20000):
    src = ["int g;", "int f0(int x) { return x; }"]
    src += ["int f%d(int x) { return f%d(x) + g; }" % (i, i - 1) for i in range(1, n)]
    open(os.path.join(folder, "functions%d.c" % n), "w").write("\n".join(src) + "\n")
    # Ten gotos and ten labels a line: a unit of more than 32,767 lines has no label lines.
    src = ["void f(int x) {"] + ["".join(" if (x == %d) goto l%d;" % (i, i) for i in range(j, min(j + 10, n))) for j in range(0, n, 10)]
    src += ["".join(" l%d: x++;" % i for i in range(j, min(j + 10, n))) for j in range(0, n, 10)] + ["}"]
    open(os.path.join(folder, "gotos%d.c" % n), "w").write("\n".join(src) + "\n")
    src = ["char *p;", "void f(void) {"] + [' p = "s%d";' % i for i in range(n)] + ["}"]
    open(os.path.join(folder, "strings%d.c" % n), "w").write("\n".join(src) + "\n")
PY
for kind in functions gotos strings; do
  small=$(best "$out/names" "$cp05" -o "$kind.ir" "${kind}5000.c")
  large=$(best "$out/names" "$cp05" -o "$kind.ir" "${kind}20000.c")
  python3 -c "print('  %-9s 5,000: %.4f s, 20,000: %.4f s, %.2f times' % ('$kind', $small, $large, $large / $small))"
done
