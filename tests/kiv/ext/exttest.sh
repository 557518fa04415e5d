#!/usr/bin/env bash
# The test extension DLLs in kiv.exe under Wine: exttest.sh BIN EXTDIR WORK PREFIX EXPECTED [WINE]
#   BIN       the Windows build's bin folder (kiv.exe, kivdrive.exe, ca05.exe, ld05.exe)
#   EXTDIR    the folder of the test extensions (full.dll, noinit.dll, refuse.dll, missing.dll,
#             ordinal.dll) and of the stand-in animation DLL (kivamc.dll)
#   WORK      a folder for the test's files (made afresh)
#   PREFIX    the Wine prefix (made when missing; a pool's is PREFIX and its number)
#   EXPECTED  the golden report, accepted anew with HC05_UPDATE_GOLDEN=1
#
# kiv.exe is copied into WORK/kiv with full.dll in its AUTOLOAD folder; the extension path
# names a folder with the two refused variants and the two that import what KIV.EXE does not
# export (which the program must not even load: they would end it at their first call), the
# same folder with a trailing '\', and a folder that does not exist. A start-up command file sends the full extension a command,
# loads, steps and resets a program, then loads a C program and has the extension query its
# debug information, run commands and step, and use the menus and windows; a session and a
# layout are saved (only the session reaches the extension). Typed in the command window,
# the extension's command collects an error and starts and stops a run on a second thread,
# then, after the program saved its settings, calls the shell's exports (status bar, gauge,
# capture, core entry points, source lines, a bound key, interrupts) and reads back its own
# setting, and shows the message, print and interrupt dialogs, which the driver answers.
# The driver then asks for the two extension dialogs, has the path editor refuse a folder
# that does not exist, and
# connects and disconnects the animation link, whose stand-in DLL sits beside kiv.exe. The
# report is the extension's log, the stand-in's log, the driver's output and the command output.
#
# Run again alone after it failed beside the other tests (HC05_GUI_ALONE set, by test.sh), the
# test works in WORK-alone, so that the first run's files and screenshot stay for a look.
set -u
bin=$1 extdir=$2 work=$3 prefix=$4 expected=$5 wine=${6:-wine}
[ -n "${HC05_GUI_ALONE:-}" ] && work=$work-alone
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../gui/stopkiv.sh"
source "$here/../gui/guipool.sh"

# The screen of test.sh's display (xvfb-run's own), which the goldens' pixel sizes assume.
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
[[ $wine == *wine64 ]] && export WINEARCH=win64
(flock 9; [ -d "$WINEPREFIX/drive_c" ] || "$wine" wineboot -i >/dev/null 2>&1) 9>"$prefix.lock"
testserver "$wine"
windir=$WINEPREFIX/drive_c/windows

rm -rf "$work" && mkdir -p "$work/kiv/AUTOLOAD" "$work/path" || exit 1
cp "$bin/kiv.exe" "$extdir/kivamc.dll" "$work/kiv/" && cp "$extdir/full.dll" "$work/kiv/AUTOLOAD/" || exit 1
cp "$extdir/noinit.dll" "$extdir/refuse.dll" "$extdir/missing.dll" "$extdir/ordinal.dll" "$work/path/" || exit 1
cp "$here/../core/programs/aprog.s" "$work/prog.s"
cp "$here/../core/programs/tprog.s" "$work/tprog.s"
cd "$work" || exit 1
if ! { "$wine" "$bin/ca05.exe" -x -o prog.o prog.s && "$wine" "$bin/ld05.exe" -o prog.h05 prog.o &&
      "$wine" "$bin/ca05.exe" -o tprog.o tprog.s && "$wine" "$bin/ld05.exe" -b .vect=0x3ffe -o tprog.h05 tprog.o; } >build.log 2>&1; then
  cat build.log
  exit 1
fi
winpath="Z:${work//\//\\}"
printf '[Options]\r\nExtenPath=%s\\path|%s\\path\\|%s\\nowhere\r\n[KeyBindings]\r\n<F2>=310,0,0,0\r\n' \
  "$winpath" "$winpath" "$winpath" >"$windir/KIVS05.INI"
# A source of the C program's file name, for GetSrcLine, and an interrupt list.
printf 'int a;\n\tint b;\n1234567\tc;\n' >tprog.c
printf '; vectors\n0x1FFE Reset\n12\tTimer overflow\n' >ints.txt
cat >start.in <<'IN'
output out.txt
load prog.h05
extcmd hello world
step 4
reset
regs
load tprog.h05
extcmd info
extcmd control
extcmd ui
session /s s.kss
layout /s l.kly
rem finished
output
eval 4000+242
IN
cat >drive.txt <<'IN'
wait 90 KIV Kiv
waitfile 90 out.txt finished
# Keys typed while the start-up file runs are taken by the file's message pump and their
# output would go to out.txt: type once its last line has shown its value in the window.
waittext 60 WINCMD 4242
type WINCMD "extcmd errors\r"
waitfile 90 ext.log "exec error"
type WINCMD "extcmd start\r"
waitfile 90 ext.log "second run"
# The program writes its settings; the extension's own section stays.
# Setup > Save Configuration (from the menu's top, up to its last item but one)
menukeys p up up enter
type WINCMD "extcmd shell\r"
waitfile 90 ext.log "own setting"
typeasync WINCMD "extcmd dialogs\r"
box 10 Extension
press Extension 502
box 20 Print
press Print 1
box 10 Interrupt
press Interrupt 304
waitfile 90 ext.log "message "
# Extensions > Show Available Extensions
menukeys x e
box 10 Warning
press Warning 1
noboxes 10
xcaption Command
menukeys x u
box 10 Loaded
listview Loaded 200
overlap Loaded 200 201 202 203 204 207 102
press Loaded 102
noboxes 10
# Extensions > Extensions Path (the first item)
menukeys x enter
box 10 Path
retype Path 107 C:\\nowhere
press Path 102
box 10 Not
press Not 1
box 10 Path
press Path 110
noboxes 10
# The animation link's menu, last on the bar (two to the right of Extensions): Connect three
# times, then DisConnect
menukeys x right right r
menukeys x right right r
menukeys x right right r
menukeys x right right h
close
gone 20
IN

# The driver's keys and clicks are real input, through the X server by xdotool.
HC05_XDOTOOL=$(command -v xdotool || true)
export HC05_XDOTOOL HC05_UNIXWORK=$work
"$wine" kiv/kiv.exe -i start.in &
kiv=$!
if ! timeout 600 "$wine" "$bin/kivdrive.exe" <drive.txt >driver.out 2>driver.err; then
  echo "FAILED: kivdrive"
  cat driver.err
  import -window root "$work/failure.png" 2>/dev/null && echo "screenshot: $work/failure.png"
  stopkiv "$kiv" "$wine"
  exit 1
fi
for _ in $(seq 100); do kill -0 "$kiv" 2>/dev/null || break; sleep 0.2; done
kill -0 "$kiv" 2>/dev/null && { echo "FAILED: kiv did not end"; stopkiv "$kiv" "$wine"; exit 1; }
wait "$kiv"
tr -d '\r' <"$windir/KIVS05.INI" | grep -A1 '^\[TestExt\]' >ini.txt
rm -f "$windir/KIVS05.INI"

{
  echo "--- ext.log"; tr -d '\r' <ext.log
  echo "--- amc.log"; tr -d '\r' <amc.log
  echo "--- driver"; tr -d '\r' <driver.out
  echo "--- out.txt"; tr -d '\r' <out.txt
  echo "--- KIVS05.INI after the end"; cat ini.txt
} >report 2>&1
if [ -n "${HC05_UPDATE_GOLDEN:-}" ]; then
  cp report "$expected"
  exit 0
fi
diff -u "$expected" report
