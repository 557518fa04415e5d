#!/usr/bin/env bash
# One GUI test of kiv.exe under Wine: guitest.sh BIN CASES WORK PREFIX NAME [WINE]
#   BIN     the Windows build's bin folder (kiv.exe, kivdrive.exe, ca05.exe, ld05.exe)
#   CASES   the folder of the cases; NAME is a folder in it
#   WORK    a folder for the test's files (made afresh)
#   PREFIX  the Wine prefix of the GUI tests (made once when missing; a pool's is PREFIX and
#           its number, see guipool.sh)
#   WINE    the Wine loader of the build (wine, or the 64-bit loader for a 64-bit build)
#
# A case folder holds: args.N (kiv's command line of run N, N = 1, 2 ...), drive.N (the
# kivdrive script of run N), optional kivs05.ini (the settings file the first run starts
# from), any files the runs use (command files), outputs (names of files the runs write,
# shown in the report), inikeys (an extended regular expression over "[Section] key=value":
# the settings shown in the report after the last run), and expected (the report, a golden file accepted
# anew with HC05_UPDATE_GOLDEN=1). Every run starts from the settings file the previous run
# left, with no swap file behind. The program prog.h05 is the debugger core tests' assembler
# module (a counted loop calling a subroutine, then a loop on itself), as prog.s, or the one
# of those programs that the case's file `program` names, or the file it names by a path from
# the case's folder (with its C source of the same name ending in .c, if it has one);
# or, when the case has a file `cprogram` naming C files (paths from the case's folder), those
# files copied into the work folder and compiled by the build's cc05 for the debugger (+debug)
# and linked after the run-time library's start-up stub with the rest of
# the library (assembled by the build's ca05; its modules, crt0 first, in the environment's
# HC05_RUNTIME_MODULES, as the build lists them). A case's `prepare` script then runs in the
# work folder (for instance to move a source file where the path does not find it).
#
# The driver's real input (a click at a pixel, keys to the window with the focus) goes through
# the X server of the test's screen by xdotool, which the driver starts through Wine: it is
# told the tool and the Unix path of the work folder.
#
# A watchdog ends kiv and saves a screenshot of the screen (failure.png in WORK) when a
# driver step fails or time runs out; the driver fails on any unexpected dialog box and
# lists the program's windows when it does.
#
# Run again alone after it failed beside the other tests (HC05_GUI_ALONE set, by test.sh), a
# test works in WORK-alone, so that the first run's files and screenshot stay for a look.
set -u
bin=$1 cases=$2 work=$3 prefix=$4 name=$5 wine=${6:-wine}
[ -n "${HC05_GUI_ALONE:-}" ] && work=$work-alone
case=$cases/$name
here=$(cd "$(dirname "$0")" && pwd)
source "$here/guipool.sh"

# The screen of test.sh's display (xvfb-run's own), which the goldens' pixel sizes assume.
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
[[ $wine == *wine64 ]] && export WINEARCH=win64
# One prefix for the GUI tests of this build, made by the first test that needs it.
(flock 9; [ -d "$WINEPREFIX/drive_c" ] || "$wine" wineboot -i >/dev/null 2>&1) 9>"$prefix.lock"
source "$here/stopkiv.sh"
testserver "$wine"
windir=$WINEPREFIX/drive_c/windows
tempdir=$(ls -d "$WINEPREFIX"/drive_c/users/*/Temp 2>/dev/null | head -1)

rm -rf "$work" && mkdir -p "$work" || { echo "guitest.sh: cannot make the work folder $work"; exit 1; }
program=aprog.s
[ -f "$case/program" ] && program=$(cat "$case/program")
if [ ! -f "$case/cprogram" ]; then
  # A name with a folder is a path from the case's folder (a program that cases share).
  from=$here/../core/programs/$program
  [[ $program == */* ]] && from=$case/$program
  cp "$from" "$work/prog.s" || { echo "guitest.sh: cannot copy the program $from"; exit 1; }
  # A compiled program's C source goes with it, for its source windows.
  source=${from%.s}.c
  [ -f "$source" ] && cp "$source" "$work/"
fi
for f in "$case"/*; do
  case $(basename "$f") in args.*|drive.*|expected|outputs|inikeys|kivs05.ini|program|cprogram|prepare) ;; *) cp "$f" "$work"/ ;; esac
done
cd "$work" || { echo "guitest.sh: cannot enter $work"; exit 1; }
# A C program: compiled, then linked with the run-time library (its sources beside the tree's
# tests, assembled in a folder of the work folder).
buildc() {
  local runtime=$here/../../../runtime objects=() module
  mkdir -p rt && cp "$runtime"/*.s "$runtime"/*.inc "$runtime"/macro.h05 rt/ && cp "$runtime"/macro.h05 . || return 1
  for source in $(cat "$case/cprogram"); do
    cp "$case/$source" . || return 1
    source=$(basename "$source")
    "$wine" "$bin/cc05.exe" +debug "$source" || return 1
    objects+=("${source%.c}.o")
  done
  local modules=(${HC05_RUNTIME_MODULES:?the run-time modules are not named}) library=()
  for module in "${modules[@]}"; do
    (cd rt && "$wine" "$bin/ca05.exe" -o "$module.o" "$module.s") || return 1
    [ "$module" = crt0 ] || library+=("rt/$module.o")
  done
  "$wine" "$bin/ld05.exe" -m -o prog.h05 rt/crt0.o "${objects[@]}" "${library[@]}" >prog.map
}
if [ -f "$case/cprogram" ]; then
  buildc >build.log 2>&1 || { cat build.log; exit 1; }
elif ! { "$wine" "$bin/ca05.exe" -x -o prog.o prog.s && "$wine" "$bin/ld05.exe" -o prog.h05 prog.o; } >build.log 2>&1; then
  cat build.log
  exit 1
fi
if [ -f "$case/prepare" ]; then
  bash "$case/prepare" >>build.log 2>&1 || { cat build.log; exit 1; }
fi

rm -f "$windir/KIVS05.INI"
# The file dialogs open in the folder last chosen in them, kept in the prefix's registry:
# each test starts without one, as on a fresh system.
"$wine" reg delete 'HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\ComDlg32' /f >/dev/null 2>&1
[ -f "$case/kivs05.ini" ] && cp "$case/kivs05.ini" "$windir/KIVS05.INI"

fail() {
  echo "FAILED: $*"
  import -window root "$work/failure.png" 2>/dev/null && echo "screenshot: $work/failure.png"
  [ -s driver.err ] && cat driver.err
  [ -n "${kiv:-}" ] && stopkiv "$kiv" "$wine"
  exit 1
}

report=$work/report
: >"$report"
HC05_XDOTOOL=$(command -v xdotool || true)
export HC05_XDOTOOL HC05_UNIXWORK=$work
for drive in "$case"/drive.*; do
  n=${drive##*.}
  args=$(cat "$case/args.$n" 2>/dev/null)
  [ -n "$tempdir" ] && rm -f "$tempdir"/*.kiv
  # The background job becomes Wine itself (exec), so that $! is the program: a kill of a
  # subshell in its place would leave kiv running, and the next test's driver would find it.
  # shellcheck disable=SC2086  # the case's command line splits as a shell would split it
  eval "exec \"$wine\" \"$bin/kiv.exe\" $args" &
  kiv=$!
  timeout 600 "$wine" "$bin/kivdrive.exe" <"$drive" >driver.out 2>driver.err || fail "run $n: kivdrive (status $?)"
  for _ in $(seq 100); do kill -0 "$kiv" 2>/dev/null || break; sleep 0.2; done
  kill -0 "$kiv" 2>/dev/null && fail "run $n: kiv did not end"
  wait "$kiv"
  kiv=
  { echo "--- run $n"; tr -d '\r' <driver.out; } >>"$report"
done
if [ -f "$case/outputs" ]; then
  while read -r file; do
    { echo "--- $file"; tr -d '\r' <"$file"; } >>"$report"
  done <"$case/outputs"
fi
if [ -f "$case/inikeys" ]; then
  # Each setting as "[Section] key=value", so that a pattern can name the section.
  { echo "--- KIVS05.INI"
    tr -d '\r' <"$windir/KIVS05.INI" |
      awk '/^\[/ { section = $0; next } /=/ { print section " " $0 }' | grep -E "$(cat "$case/inikeys")"
  } >>"$report"
fi

if [ -n "${HC05_UPDATE_GOLDEN:-}" ]; then
  cp "$report" "$case/expected"
  exit 0
fi
diff -u "$case/expected" "$report" || fail "report differs from $case/expected"
