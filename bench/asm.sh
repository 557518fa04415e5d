#!/bin/sh
# Assembler benchmark: ca05 against Debian's sdas6808 (package sdcc) on generated sources
# written in both tools' syntaxes:
#   insns - every instruction form, macros, local labels, forward branches (asm/gen.py);
#   mixed - labels, equates, expressions, data tables and forward branches (asm/mixed.py);
# each at 20,000, 50,000 and 100,000 lines. The two tools run in turn (bench/paired.py): the
# median of the per-round processor time ratios with their lowest and highest, the peak memory
# of each and, with valgrind, the ratio of instructions executed (at the largest size). Then
# ca05 at twice the size against itself: a pass that grows linearly shows ratios near 2. Last,
# ca05 given the two largest sources in one run, their objects there already (each source's
# files are learnt by a first pass more before anything is written), against the same run
# without them.
# Usage: bench/asm.sh [build-folder [rounds [sizes]]]   (default: build, 11 rounds,
# "20000 50000 100000"; a Release build gives fair figures)
set -e
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
rounds=${2:-11}
sizes=${3:-20000 50000 100000}
ca05=$build/bin/ca05
out=$here/out/asm
mkdir -p "$out"
command -v sdas6808 >/dev/null || { echo "sdas6808 not found (scripts/deps.sh bench)"; exit 1; }
[ -x "$ca05" ] || { echo "$ca05 not found"; exit 1; }

largest=0
for lines in $sizes; do
  [ "$lines" -gt "$largest" ] && largest=$lines
done
for lines in $sizes $((largest * 2)); do
  python3 "$here/asm/gen.py" "$lines" "$out/insns$lines-ca.s" "$out/insns$lines-sd.s"
  python3 "$here/asm/mixed.py" "$lines" "$out/mixed$lines-ca.s" "$out/mixed$lines-sd.s"
done

for source in insns mixed; do
  for lines in $sizes; do
    name=$source$lines
    count=--no-count
    [ "$lines" -eq "$largest" ] && count=
    echo "$name: $(wc -l < "$out/$name-ca.s") lines"
    python3 "$here/paired.py" -n "$rounds" -C "$out" --name "$name" $count \
      "$ca05" -o "$name-ca.o" "$name-ca.s" --vs sdas6808 -o "$name-sd.rel" "$name-sd.s"
  done
done

echo "growth of ca05 with the input (twice the largest size against the largest):"
for source in insns mixed; do
  python3 "$here/paired.py" -n 5 --no-count -C "$out" --name "$source 2x/1x" \
    "$ca05" -o "${source}2x.o" "$source$((largest * 2))-ca.s" --vs "$ca05" -o "${source}1x.o" "$source$largest-ca.s"
done

echo "two sources in one run, their objects there already against none there:"
cp "$out/insns$largest-ca.s" "$out/two-a.s"
cp "$out/mixed$largest-ca.s" "$out/two-b.s"
python3 "$here/paired.py" -n 5 -C "$out" --name "two sources, objects there against none" \
  sh -c "\"$ca05\" two-a.s two-b.s" --vs sh -c "rm -f two-a.o two-b.o && \"$ca05\" two-a.s two-b.s"
