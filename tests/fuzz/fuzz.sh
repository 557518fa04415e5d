#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a given time and prints, for each, how many inputs
# it ran and what it found.
#
#   tests/fuzz/fuzz.sh [BUILD [SECONDS [JOBS [WORK]]]]
#
# BUILD is a tree configured with -DHC05_FUZZ=ON and built with the target fuzz_targets
# (default build-fuzz), SECONDS the time of each target (default 600; 0 runs each target once
# over its corpus and makes no input of its own, as the test run does), JOBS how many run at
# once (default 4), WORK the folder of their corpora and findings (default hc05-fuzz in the
# temporary folder; kept between runs, so that a second run starts from what the first found).
# Each target starts from the inputs the tests keep (the crash inputs, the sources, programs
# and command files of the suites) and runs at low priority. A finding is an input that made
# a target crash, time out (over 30 seconds), run out of memory or leak; each is kept as
# WORK/TARGET/crash-... (or timeout-, oom-, leak-), with the target's log in WORK/TARGET.log.
# To keep one in the suite, copy it to tests/fuzz/crashes (tests/parser/crashes for cpp_fuzz)
# under a name that says what it broke, with the extension its runner reads: .s asm_fuzz,
# .obj objfile_fuzz, .ir cg05_fuzz, .co05 co05_fuzz, .load kivload_fuzz, .kd kivcmd_fuzz.
#
# HC05_FUZZ_TARGETS="cg05_fuzz co05_fuzz" runs those targets alone.
#
# Exit status: 0 when no target found anything, 1 after a finding, 2 on a usage error or a
# missing target.
set -u
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$(cd "${1:-$root/build-fuzz}" 2>/dev/null && pwd) || { echo "fuzz.sh: no build folder ${1:-$root/build-fuzz}" >&2; exit 2; }
seconds=${2:-600}
jobs=${3:-4}
work=${4:-${TMPDIR:-/tmp}/hc05-fuzz}
case "$seconds$jobs" in *[!0-9]*) echo "usage: fuzz.sh [BUILD [SECONDS [JOBS [WORK]]]]" >&2; exit 2;; esac

# HC05_FUZZ_TARGETS may name some of them (blank-separated) to run those alone.
targets=(${HC05_FUZZ_TARGETS:-asm_fuzz objfile_fuzz cpp_fuzz cg05_fuzz co05_fuzz kivload_fuzz kivcmd_fuzz})
for t in "${targets[@]}"; do
  [ -x "$build/bin/$t" ] || { echo "fuzz.sh: $build/bin/$t is missing: build the target fuzz_targets" >&2; exit 2; }
done
mkdir -p "$work"
work=$(cd "$work" && pwd)

# seeds TARGET: the files a target starts from, one a line.
seeds() {
  local t=$root/tests
  case $1 in
    asm_fuzz) ls "$t"/fuzz/crashes/*.s "$root"/examples/*.s "$t"/asm/data/*.s 2>/dev/null ;;
    objfile_fuzz) ls "$t"/fuzz/crashes/*.obj 2>/dev/null; find "$t" -name '*.o' ;;
    cpp_fuzz) ls "$t"/parser/crashes/* "$t"/parser/corpus/*.c "$root"/examples/*.c 2>/dev/null ;;
    cg05_fuzz) ls "$t"/fuzz/crashes/*.ir 2>/dev/null ;;
    co05_fuzz) ls "$t"/fuzz/crashes/*.co05 "$t"/optimizer/data/*.s "$t"/codegen/golden/*.s 2>/dev/null ;;
    kivload_fuzz) ls "$t"/fuzz/crashes/*.load "$t"/kiv/core/programs/*.s19 "$t"/kiv/core/programs/*.hex 2>/dev/null
      find "$t" -name '*.o' ;;
    kivcmd_fuzz) ls "$t"/fuzz/crashes/*.kd "$t"/kiv/core/cases/*.kd 2>/dev/null ;;
  esac
}

# prepare TARGET: its folder, with a corpus of the seeds (kept from an earlier run).
prepare() {
  local dir=$work/$1
  mkdir -p "$dir/corpus"
  seeds "$1" | while read -r f; do cp -n "$f" "$dir/corpus/" 2>/dev/null; done
  # The intermediate files of the parser's fixtures, when the build made irasm.
  if [ "$1" = cg05_fuzz ] && [ -x "$build/bin/irasm" ]; then
    for d in "$root"/tests/ir/*/; do
      [ -f "$d/dump.txt" ] && "$build/bin/irasm" "$d/dump.txt" "$dir/corpus/$(basename "$d").ir" >/dev/null 2>&1
    done
  fi
}

# run TARGET: one target for the time given, in its own folder (kivcmd_fuzz shuts itself in
# there), its log beside it.
run() {
  local t=$1 dir=$work/$1
  cd "$dir" || return
  rm -rf crash-* timeout-* oom-* leak-* hc05??????
  # The leak checker reads /proc, which kivcmd_fuzz shuts itself out of: it checks no leaks.
  local leaks=1
  [ "$t" = kivcmd_fuzz ] && leaks=0
  # Once over the corpus: the inputs are the suite's own, which kivcmd_fuzz may run without
  # shutting itself in (it cannot where the run has no right to).
  local length=(-max_total_time="$seconds") unshut=()
  [ "$seconds" = 0 ] && { length=(-runs=0); unshut=(HC05_FUZZ_NOCHROOT=1); }
  TMPDIR=$dir ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=$leaks} UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1} \
    env "${unshut[@]}" nice -n 10 "$build/bin/$t" "${length[@]}" -timeout=30 -rss_limit_mb=2048 -close_fd_mask=3 \
    -detect_leaks=$leaks -print_final_stats=1 -artifact_prefix=./ corpus >"$work/$t.log" 2>&1
  echo $? >"$work/$t.status"
}

for t in "${targets[@]}"; do prepare "$t"; done
if [ "$seconds" = 0 ]; then
  echo "running ${#targets[@]} fuzz targets once over their corpora, $jobs at once, in $work"
else
  echo "fuzzing ${#targets[@]} targets, $seconds s each, $jobs at once, in $work"
fi
running=0
for t in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
  run "$t" &
  running=$((running + 1))
done
wait

found=0
for t in "${targets[@]}"; do
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$t.log" | tail -1)
  findings=$(cd "$work/$t" && ls -d crash-* timeout-* oom-* leak-* 2>/dev/null)
  count=$(printf '%s' "$findings" | grep -c .)
  status=$(cat "$work/$t.status" 2>/dev/null || echo "?")
  # A target that ended early without leaving an input (a start that failed) counts too.
  if [ "$count" -eq 0 ] && [ "$status" != 0 ]; then count=1; findings="(exit $status: see $work/$t.log)"; fi
  printf '%-13s %10s runs  %s findings\n' "$t" "${runs:-?}" "$count"
  [ "$count" -gt 0 ] && printf '%s\n' "$findings" | sed "s|^|    $work/$t/|; s|$work/$t/(|(|"
  found=$((found + count))
done
echo "$found findings"
[ "$found" -eq 0 ]
