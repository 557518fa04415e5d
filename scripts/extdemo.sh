#!/usr/bin/env bash
# extdemo.sh: the whole package with an extension: examples/counter.c compiled by cc05 through
# all four passes with line records (+debug), linked by ld05 with the run-time library, and
# debugged in kiv.exe under Wine with the test extension loaded at start-up from the AUTOLOAD
# folder. A start-up command file breaks in delay(), runs, steps and shows its parameter, its
# local, a global and the stack, then has the extension answer its queries; the command output, the extension's log
# (every callback it received) and a screenshot are shown.
#
# The native tools come from HC05_BUILD (default build/), the Windows program, the driver and
# the test extension from HC05_WINBUILD (default build/demo-win); both are built here when
# their targets are missing or old. The work folder is WORK (default a new temporary folder).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
native=${HC05_BUILD:-$root/build}
winbuild=${HC05_WINBUILD:-$root/build/demo-win}
work=${1:-$(mktemp -d /tmp/extdemo.XXXXXX)}

source scripts/winenv.sh
source scripts/buildenv.sh
# A tree configured already (demo.sh's) is built as it is: configured again with a toolchain
# file, CMake would warn that it takes none after the first time.
[ -f "$native/CMakeCache.txt" ] || hc05_configure "$native" >/dev/null
cmake --build "$native" -j2 --target cc05 cp05 cg05 co05 ca05 ld05 kivrun runtime >/dev/null
[ -f "$winbuild/CMakeCache.txt" ] || hc05_configure "$winbuild" -DCMAKE_TOOLCHAIN_FILE="$hc05_winebuild" >/dev/null
cmake --build "$winbuild" -j2 --target kiv kivdrive testext_full >/dev/null
hc05_wineprep

echo "== counter.c compiled for the debugger (cc05 +debug) and linked"
mkdir -p "$work/kiv/AUTOLOAD"
# What the tools say on the way (cc05 names the file) is shown only when the run fails.
if ! HC05_BUILD=$native tests/run-c.sh -k "$work" +debug examples/counter.c 2>"$work/run-c.err"; then
  cat "$work/run-c.err" >&2
  exit 1
fi
mkdir -p "$work/examples" && cp examples/counter.c "$work/examples/"  # as the line records name it
cp "$winbuild/bin/kiv.exe" "$work/kiv/"
cp "$winbuild/tests/kiv/ext/ext/full.dll" "$work/kiv/AUTOLOAD/"
cat >"$work/demo.in" <<'CMDS'
output demo.out
path "."
break delay()
go
step
step
eval ticks
eval i
eval count
stack
extcmd info
output
CMDS
rm -f "$WINEPREFIX/drive_c/windows/KIVS05.INI" "$work/ext.log"

echo "== kiv.exe under Wine with the test extension"
(cd "$work" && "$root/scripts/kivsession.sh" "$winbuild/bin" kiv/kiv.exe demo.out kiv.png -b -i demo.in prog.h05)
echo "-- the command window's text, written through the output redirection:"
tr -d '\r' <"$work/demo.out"
echo "-- the extension's log (the callbacks it received and its queries' answers):"
tr -d '\r' <"$work/ext.log"
echo "-- a screenshot of the debugger: $work/kiv.png"
