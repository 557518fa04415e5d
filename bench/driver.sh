#!/bin/sh
# Driver benchmark: what cc05 itself costs for each file of a run, apart from its passes. One
# run compiles N small C files (each includes a header shared by all and one of its own) with a
# listing and an error file each, at N = 10, 40, 160 and 640; valgrind's callgrind counts the
# host instructions of the driver process alone (the passes it starts run outside it). Prints
# the count of each run and the count per file, which stays flat where the driver's work grows
# with its files one by one, and the ratio of the per-file count at each N to that at the first.
# Usage: bench/driver.sh [build-folder [counts]]   (default: build, "10 40 160 640")
set -e
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
counts=${2:-10 40 160 640}
cc05=$build/bin/cc05
out=$here/out/driver
command -v valgrind >/dev/null || { echo "valgrind not found (scripts/deps.sh bench)"; exit 1; }
[ -x "$cc05" ] || { echo "$cc05 not found"; exit 1; }
QVLIB=$here/../runtime
export QVLIB

first=
printf '%6s %16s %12s %8s\n' files instructions "per file" ratio
for n in $counts; do
  dir=$out/$n
  rm -rf "$dir" && mkdir -p "$dir"
  printf 'extern int shared;\n' > "$dir/common.h"
  i=0
  while [ "$i" -lt "$n" ]; do
    name=$(printf 'f%04d' "$i")
    printf '#define V%d %d\n' "$i" "$i" > "$dir/$name.h"
    printf '#include "common.h"\n#include "%s.h"\nint %s;\nvoid %s_set(void) { %s = V%d; }\n' \
      "$name" "$name" "$name" "$name" "$i" > "$dir/$name.c"
    i=$((i + 1))
  done
  (cd "$dir" && valgrind --tool=callgrind --callgrind-out-file=callgrind.out "$cc05" -l -e -no f*.c \
    >/dev/null 2>valgrind.txt) || { tail -n 20 "$dir/valgrind.txt"; exit 1; }
  total=$(sed -n 's/^totals: *\([0-9]*\).*/\1/p' "$dir/callgrind.out")
  [ -n "$total" ] || total=$(sed -n 's/^summary: *\([0-9]*\).*/\1/p' "$dir/callgrind.out")
  perfile=$((total / n))
  [ -n "$first" ] || first=$perfile
  printf '%6d %16d %12d %8s\n' "$n" "$total" "$perfile" "$(awk -v a="$perfile" -v b="$first" 'BEGIN { printf "%.2f", a / b }')"
done
