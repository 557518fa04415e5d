#!/bin/sh
# Preprocessor benchmark: a generated macro-heavy source of about 100,000 lines (ten nested
# headers, function-like macros built on each other, conditional groups, '##') preprocessed by
# cp05 -e and by the host's cpp (C89 mode, no predefined names) side by side; prints the best
# of five times of each and their ratio, then cp05's times for one, two and four times the
# input, to show that time grows linearly with the input.
# Usage: bench/cpp.sh [build-folder]   (default: build; a Release build gives fair figures)
set -e
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
cp05=$build/bin/cp05
out=$here/out/cpp
command -v cpp >/dev/null || { echo "cpp not found (apt-get install cpp)"; exit 1; }
[ -x "$cp05" ] || { echo "$cp05 not found"; exit 1; }

. "$here/timing.sh"

for scale in 1 2 4; do
  python3 "$here/cpp/gen.py" $((100000 * scale)) "$out/x$scale"
done
echo "source: $(wc -l < "$out/x1/main.c") lines"
t_cp=$(best "$out/x1" "$cp05" -e -o cp05.i main.c)
t_host=$(best "$out/x1" cpp -P -undef -nostdinc -std=c89 main.c -o host.i)
echo "cp05 -e: ${t_cp} s"
echo "cpp:     ${t_host} s"
python3 -c "print('ratio cp05/cpp: %.2f' % ($t_cp / $t_host))"
# The two outputs hold the same text once comments (kept by -e) and white space are dropped.
python3 - "$out/x1/cp05.i" "$out/x1/host.i" <<'PY'
import re, sys
ours = re.sub(r"\s+", "", re.sub(r"/\*.*?\*/", "", open(sys.argv[1]).read(), flags=re.S))
host = re.sub(r"\s+", "", open(sys.argv[2]).read())
print("outputs agree:", "yes" if ours == host else "NO")
PY

echo "growth of cp05 -e with the input:"
t1=$t_cp
for scale in 2 4; do
  t=$(best "$out/x$scale" "$cp05" -e -o cp05.i main.c)
  python3 -c "print('  %dx: %d lines %.4f s, %.2f times the 1x time' % ($scale, $(wc -l < "$out/x$scale/main.c"), $t, $t / $t1))"
done
