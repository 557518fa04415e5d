#!/bin/sh
# csmith-hunt.sh BUILD FIRST COUNT [JOBS]: a long hunt of the csmith oracle. Runs the seeds
# FIRST to FIRST+COUNT-1 of BUILD's codegen_csmith_test in JOBS processes (default 4), each a
# shard of the seeds at low priority, keeps their output in csmith-hunt.FIRST.log in the
# current folder (one line per seed: "csmith N: VERDICT | answers"), and prints the verdicts
# counted: agree, no reference, refused and why, fails and why, differs. Programs that fail or
# differ are kept under the temporary folder (hc05-csmith/seedN.c, with csmith.h beside them).
# Status 0 when no program failed or differed.
set -u
build=${1:?usage: csmith-hunt.sh BUILD FIRST COUNT [JOBS]}
first=${2:?usage: csmith-hunt.sh BUILD FIRST COUNT [JOBS]}
count=${3:?usage: csmith-hunt.sh BUILD FIRST COUNT [JOBS]}
jobs=${4:-4}
test=$build/bin/codegen_csmith_test
[ -x "$test" ] || { echo "csmith-hunt.sh: no $test: build it first" >&2; exit 2; }
log=csmith-hunt.$first.log
work=$(mktemp -d "${TMPDIR:-/tmp}/csmith-hunt.XXXXXX") || exit 2
trap 'rm -rf "$work"' EXIT
trap 'kill 0; exit 2' INT TERM

shard=0
while [ $shard -lt "$jobs" ]; do
  HC05_CSMITH_SEEDS=$first:$count GTEST_TOTAL_SHARDS=$jobs GTEST_SHARD_INDEX=$shard \
    nice -n 10 "$test" --gtest_filter='Seeds/*' >"$work/shard$shard" 2>&1 &
  shard=$((shard + 1))
done
wait

grep -h '^csmith [0-9]*: ' "$work"/shard* | sort -t' ' -k2,2n >"$log"
echo "csmith seeds $first to $((first + count - 1)): $(wc -l <"$log") programs (each line in $log)"
sed -n 's/^csmith [0-9]*: \([^|]*\) |.*/\1/p' "$log" | sed 's/ *$//' | sort | uniq -c | sort -rn
! grep -q '^csmith [0-9]*: \(fails\|differs\)' "$log"
