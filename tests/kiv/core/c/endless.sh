#!/bin/sh
# endless.sh BUILD: kivdbg over a C program compiled for the debugger (steps.c, compiled and
# linked by tests/run-c.sh over the tools of the build folder BUILD), in a session that runs
# for ever: a loop that steps an instruction and prints the registers. Its output must come
# as it goes, its memory must stay as it was while 10 MB more of output come (in the first
# session), and a session
# killed by a signal (TERM, then KILL) must leave no swap file behind: the swap files go to
# TEMP, a folder of the test's own, which must be empty after each. A `go` that never ends
# must not hold back the few lines that came before it and during it (a command's, an event
# block's): they are in the file while it runs. Linux only (the memory is read from /proc).
# Status 0 when all held.
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: endless.sh BUILD}" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/kivend.XXXXXX") || exit 2
pid=
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 2' INT TERM
fail() {
  echo "FAIL: $*"
  exit 1
}

mkdir "$work/prog" "$work/temp"
cp "$here/steps.c" "$work/prog/"
(cd "$work/prog" && HC05_BUILD=$build sh "$here/../../../run-c.sh" -k . +debug steps.c >/dev/null 2>&1) ||
  fail "steps.c did not compile and run"

size() { wc -c <"$work/out.txt"; }
rss() { sed -n 's/^VmRSS: *\([0-9]*\).*/\1/p' "/proc/$pid/status"; }
# Waits until the output holds $1 bytes, for two minutes at most.
waitfor() {
  tries=0
  while [ "$(size)" -lt "$1" ]; do
    kill -0 "$pid" 2>/dev/null || fail "kivdbg ended"
    tries=$((tries + 1))
    [ "$tries" -le 1200 ] || fail "no more than $(size) bytes of output came (waited for $1)"
    sleep 0.1
  done
}

# The lines of a session that prints little and then runs for ever: a command's before the
# run, and an event block's that comes once in it. Waits for them for two minutes at most.
(cd "$work/prog" && TEMP=$work/temp exec "$build/bin/kivdbg" -c 'eval total' \
  -c 'break twice() {eval v; delete *; go}' -c go prog.h05 >"$work/out.txt" 2>&1) &
pid=$!
tries=0
until grep -qx '    total = 0' "$work/out.txt" && grep -qx '    v = 3' "$work/out.txt"; do
  kill -0 "$pid" 2>/dev/null || fail "kivdbg ended: $(cat "$work/out.txt")"
  tries=$((tries + 1))
  [ "$tries" -le 1200 ] || fail "while the run goes on, the output holds only: $(cat "$work/out.txt")"
  sleep 0.1
done
kill -KILL "$pid"
wait "$pid" 2>/dev/null
pid=

for signal in TERM KILL; do
  # A sanitizer build's allocator keeps freed blocks aside a while: not here.
  (cd "$work/prog" && TEMP=$work/temp ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=1 \
    exec "$build/bin/kivdbg" -c 'while (1) { istep; regs }' prog.h05 >"$work/out.txt" 2>&1) &
  pid=$!
  waitfor 2000000
  if [ "$signal" = TERM ]; then
    first=$(rss)
    waitfor 12000000
    second=$(rss)
    [ $((second - first)) -lt 8192 ] || fail "kivdbg grew from $first to $second kB while it printed 10 MB"
  fi
  kill -"$signal" "$pid"
  wait "$pid" 2>/dev/null
  pid=
  left=$(ls "$work/temp")
  [ -z "$left" ] || fail "killed by $signal, kivdbg left $left"
done
exit 0
