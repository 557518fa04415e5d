#!/bin/sh
# Code generator memory: cg05's peak resident size (GNU time's maximum) on generated units of
# 250, 1,000 and 4,000 functions of one shape (bench/cg05/functions.py), and on 4,000 of which
# the first holds its body 256 times over. cg05 reads the intermediate file record by record
# and writes each function when it ends, so its peak stays flat as the unit grows and follows
# the largest function. Given a second build folder, the same runs of that build's cg05 beside
# (an older one: the figures before), with the ratio, and its assembly compared with this
# build's (the same bytes).
# Usage: bench/cg05_memory.sh [build-folder [before-build-folder]]   (default: build)
set -e
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
before=${2:+$(cd "$2" && pwd)}
cp05=$build/bin/cp05
cg05=$build/bin/cg05
out=$here/out/cg05_memory
for tool in "$cp05" "$cg05" ${before:+"$before/bin/cg05"}; do [ -x "$tool" ] || { echo "$tool not found"; exit 1; }; done
[ -x /usr/bin/time ] || { echo "/usr/bin/time (GNU time) not found"; exit 1; }

# peak CG05 DIR OUT: cg05's maximum resident size in KB, compiling DIR/main.ir into DIR/OUT
peak() {
  (cd "$2" && /usr/bin/time -f "%M" -o peak.txt "$1" -o "$3" main.ir >/dev/null 2>&1) || { echo "cg05 failed in $2"; exit 1; }
  cat "$2/peak.txt"
}

for run in 250 1000 4000 "4000 --large 256"; do
  set -- $run
  functions=$1
  shift
  dir=$out/f$functions${1:+-large}
  python3 "$here/cg05/functions.py" "$@" "$functions" "$dir"
  (cd "$dir" && "$cp05" -o main.ir main.c)
  bytes=$(wc -c < "$dir/main.ir")
  now=$(peak "$cg05" "$dir" main.s)
  line=$(python3 -c "print('%5d functions%s: intermediate file %.2f MB, cg05 peak %.1f MB' % ($functions, ' (one 256 times larger)' if '$*' else '', $bytes / 1e6, $now / 1024))")
  if [ -n "$before" ]; then
    was=$(peak "$before/bin/cg05" "$dir" before.s)
    cmp -s "$dir/main.s" "$dir/before.s" && same="same assembly" || same="ASSEMBLY DIFFERS"
    line=$(python3 -c "print('$line, before %.1f MB (%.2f of it); %s' % ($was / 1024, $now / $was, '$same'))")
  fi
  echo "$line"
done
