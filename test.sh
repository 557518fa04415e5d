#!/usr/bin/env bash
# Builds everything (native, sanitizer, fuzz and Windows builds) and runs every test: the native
# and sanitizer builds natively, the Windows tests under Wine, the fuzz targets once over their
# corpora. Ends with ctest's summaries (the GUI
# tests' last) and a line a step saying where the time went; exits non-zero on any failure.
# The Windows tests run from the 32-bit build under 32-bit Wine where this machine can execute
# 32-bit programs; elsewhere (or with HC05_WIN64=1) from a 64-bit build of the same sources
# under 64-bit Wine, while the 32-bit build is still compiled (its programs, not its tests: the
# compile-time checks of the extension records hold only there).
# Builds use Ninja where it is installed and ccache where it is installed; the test builds are
# optimised at -O1 (the native tree at -O2) without the shipped build's -O3, which costs build
# time and finds nothing more, and are unity builds. The GUI tests of kiv.exe start as soon as
# the programs they run are built, and go on beside the rest of the build, which runs at low
# priority meanwhile.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/winenv.sh
if [ "$hc05_way" = 32 ]; then
  echo "Windows tests: 32-bit build under 32-bit Wine (this machine runs 32-bit programs)"
else
  echo "Windows tests: 64-bit build under 64-bit Wine (${HC05_WIN64:+forced by HC05_WIN64=1}${HC05_WIN64:-this machine cannot run 32-bit programs})"
fi
scripts/deps.sh test

jobs=$(nproc)
top=build/all
mkdir -p "$top"
source scripts/buildenv.sh

spent=()
minutes() { awk -v s="$1" 'BEGIN { printf "%.1f min", s / 60 }'; }
# Processor seconds (user + system) of the finished child processes so far: `times` run in this
# shell (a subshell would count only its own children), read back from a file.
# Sets cpusec.
cpu() {
  times >"$top/.times"
  cpusec=$(awk 'NR == 2 { for (i = 1; i <= 2; i++) { split($i, t, /[ms]/); s += t[1] * 60 + t[2] } printf "%d", s }' "$top/.times")
}
# step LABEL WALL-START CPU-START: one line of "Where the time went".
step() {
  cpu
  spent+=("$(printf '%-22s %-9s %s processor' "$1" "$(minutes $((SECONDS - $2)))" "$(minutes $((cpusec - $3)))")")
}
# configure NAME CMAKE-OPTIONS...: configures one tree under $top (every tree of the run is a
# unity build: built once and thrown away, it compiles in a few large units).
configure() {
  local name=$1
  shift
  hc05_configure "$top/$name" -DHC05_UNITY=ON "$@" >/dev/null
}
# buildtree NAME LABEL [TARGET]: builds a configured tree (or one target of it), timed; at low
# priority while the GUI tests run beside it, as those time what kiv does.
buildtree() {
  local began=$SECONDS
  cpu
  local used=$cpusec
  ${lowly:-} cmake --build "$top/$1" -j"$jobs" ${3:+--target "$3"}
  step "$2" "$began" "$used"
}

# GUI tests of kiv.exe run two at a time (three with more than four cores), each pool on a
# screen and in a Wine prefix of its own. More at once, or more tests than cores, starve the
# cases that time what kiv does while it runs a program.
pools=$((jobs > 4 ? 3 : 2))
# winflags LEVEL: sets win to a Windows tree's options at that optimisation level.
winflags() { win=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="$1 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="$1 -DNDEBUG" -DHC05_WERROR=ON); }
winflags -O1
# The Windows tests run from the 32-bit tree where this machine runs 32-bit programs, else
# from a 64-bit tree, the 32-bit one then compiled for its checks (programs, not tests).
if [ "$hc05_way" = 32 ]; then
  wintests=win
  configure win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake "${win[@]}" -DHC05_TEST_UNITY=ON -DHC05_TEST_OPTIMIZE=-O0 \
    -DHC05_GUI_POOLS=$pools
else
  wintests=win64
  configure win64 -DCMAKE_TOOLCHAIN_FILE="$hc05_winebuild" "${win[@]}" -DHC05_TEST_UNITY=ON -DHC05_TEST_OPTIMIZE=-O0 \
    -DHC05_GUI_POOLS=$pools
fi

# First what the GUI tests of kiv.exe run; those tests then go on beside the rest of the build,
# as they mostly wait (on Wine, on kiv's windows) and would leave the processors idle.
buildtree "$wintests" "build GUI programs" kivgui_programs
hc05_wineprep
hc05_wineserver -p
# Wine's services started now, their output nowhere: started by the first test program instead,
# they would hold its output pipe open as long as the kept-up server lives, and ctest would wait.
"$hc05_wine" wineboot </dev/null >/dev/null 2>&1 || true
gui=$PWD/$top/gui
rm -f "$gui.status" "$top/$wintests/Testing/Temporary/LastTestsFailed.log"
guibegan=$SECONDS
(
  cd "$top/$wintests"
  ran=0
  ctest --output-on-failure -L guipool -j"$pools" >"$gui.log" 2>&1 || ran=$?
  echo "$ran" >"$gui.status"
) &
guipid=$!
# On a failed build, the GUI tests are stopped and their screens and Wine servers ended.
stopgui() {
  if [ ! -f "$gui.status" ]; then
    pkill -TERM -P "$guipid" 2>/dev/null || true
    bash tests/kiv/gui/screens.sh stop "$top/$wintests/kivgui-prefix" "$pools" "$hc05_wine"
  fi
  hc05_wineserver -k
}
trap stopgui EXIT
echo "GUI tests of kiv.exe started beside the build (their output at the end; live in $gui.log)"
lowly="nice -n 19"

# The native tree: the programs as users build them (the passes linked statically), the
# benchmark programs, and the tests that run those programs over C sources; its unit tests are
# the sanitizer tree's, which runs them all over the same sources with the checks on.
configure native -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DHC05_WERROR=ON -DHC05_UNIT_TESTS=OFF
buildtree native "build native"
# Each test program is compiled as one unit, its own sources at -O0 without the sanitizers (the
# code under test keeps them, at -O1): the tests' own code does little work, and compiling it was
# half the tree's time.
configure asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" \
  -DHC05_SANITIZE=ON -DHC05_SANITIZE_TESTS=OFF -DHC05_WERROR=ON -DHC05_BENCH=OFF -DHC05_TEST_UNITY=ON \
  -DHC05_TEST_OPTIMIZE=-O0
buildtree asan "build asan"
# The fuzz targets, built as the README builds them (Debian's clang with its libFuzzer and the
# sanitizers), each run once over the inputs it starts from: no fuzzing, only that they build
# and run.
configure fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1" -DHC05_FUZZ=ON -DHC05_SANITIZE=ON \
  -DHC05_BENCH=OFF
buildtree fuzz "build fuzz" fuzz_targets
began=$SECONDS
cpu
used=$cpusec
fuzzstatus=0
rm -rf "$top/fuzz-work"
tests/fuzz/fuzz.sh "$top/fuzz" 0 "$jobs" "$top/fuzz-work" || fuzzstatus=$?
step "fuzz targets" "$began" "$used"
if [ "$wintests" = win64 ]; then
  # Compiled for its checks alone (the extension records' layout, 32-bit long): nothing runs it.
  winflags -O0
  configure win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake "${win[@]}" -DHC05_TESTS=OFF
  buildtree win "build win"
fi
buildtree "$wintests" "build $wintests"
export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1

# One ctest run over the builds gives one summary line.
echo "subdirs(native asan $wintests)" > "$top/CTestTestfile.cmake"
began=$SECONDS
cpu
used=$cpusec
status=0
rm -f "$top/Testing/Temporary/LastTestsFailed.log"
(cd "$top" && ${lowly:-} xvfb-run -a ctest --output-on-failure -LE guipool -j"$jobs") || status=$?
step tests "$began" "$used"
if [ "$fuzzstatus" != 0 ]; then
  echo "The fuzz targets failed on their corpora (exit $fuzzstatus): their logs are in $top/fuzz-work"
  status=1
fi
wait "$guipid" || true
cpu
spent+=("$(printf '%-22s %-9s beside the build and tests' "GUI tests" "$(minutes $((SECONDS - guibegan)))")")
echo
echo "GUI tests of kiv.exe:"
cat "$gui.log"
guistatus=$(cat "$gui.status" 2>/dev/null || echo 1)
# The GUI tests that failed beside the others run again alone, one at a time on their own
# screen, each in a work folder of its own (its name ending in -alone) beside the first run's,
# whose files and screenshot stay, as does ctest's log of that run (gui-pools.log). A test that
# passes alone is unsteady: a loaded machine made it fail where a quiet one passes it; it counts
# as passed and is named in the summary. One that fails alone too fails the run.
guifailed=$top/$wintests/Testing/Temporary/LastTestsFailed.log
unsteady=
if [ "$guistatus" != 0 ] && [ -s "$guifailed" ]; then
  cp "$guifailed" "$gui-pools-failed.log"
  cp "$top/$wintests/Testing/Temporary/LastTest.log" "$gui-pools.log" 2>/dev/null || true
  echo
  echo "The failed GUI tests of kiv.exe, run again alone (one at a time, on their own screen):"
  alone=0
  (cd "$top/$wintests" && HC05_GUI_ALONE=1 ctest --rerun-failed --output-on-failure -j1) || alone=$?
  guistatus=0
  verdict=$(bash tests/kiv/gui/verdict.sh "$gui-pools-failed.log" "$alone" "$guifailed") || guistatus=1
  echo "$verdict"
  unsteady=$(sed -n 's/^unsteady: //p' <<<"$verdict" | tr '\n' ' ')
fi
[ "$guistatus" = 0 ] || status=1
echo
echo "Where the time went ($jobs jobs):"
step all 0 0
printf '  %s\n' "${spent[@]}"
# The failed tests once more, last, so that their output ends the log whatever its length; a
# pass here says the failure depends on the load, and the run still fails. (The GUI tests
# were run again alone above, beside their summary.)
if [ "$status" != 0 ] && [ -s "$top/Testing/Temporary/LastTestsFailed.log" ]; then
  echo
  echo "What the failed tests said in the full run (failures, and each one's last lines):"
  while IFS=: read -r _ name; do
    awk -v t="$name" '$0 ~ "^[0-9]+/[0-9]+ Test: " t "$" {on=1} on {print} on && /^"/ && / end time: / {exit}' \
      "$top/Testing/Temporary/LastTest.log" >"$top/failed-output.txt"
    echo "  $name:"
    { grep -n -i -E -A6 'failure|failed|error|abort|exception|timeout' "$top/failed-output.txt" | head -n 80
      echo "  ..."; tail -n 12 "$top/failed-output.txt"; } | sed 's/^/  | /'
  done <"$top/Testing/Temporary/LastTestsFailed.log"
  echo
  echo "The failed tests, run again alone:"
  (cd "$top" && xvfb-run -a ctest --rerun-failed --output-on-failure) || true
fi
if [ -n "$unsteady" ]; then
  echo
  echo "Unsteady GUI tests (failed beside the others, passed alone; counted as passed): $unsteady"
fi
exit "$status"
