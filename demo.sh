#!/usr/bin/env bash
# Builds what the demo runs and shows the furthest the package goes so far: an example 68HC05
# program is assembled with its listing, decoded, linked with a map; two modules go through the
# driver, the linker and the jump-table tool; the simulator disassembles and runs code; C
# examples are compiled through the four passes, linked with the run-time library and run; the
# debugger kiv runs under Wine with a start-up command file, then debugs a compiled C program
# with an extension loaded, and leaves screenshots.
# Only the programs the demo runs are built, not the tests. The build's own output goes to a log
# file, named when a build fails.
set -euo pipefail
cd "$(dirname "$0")"
echo "This demo builds the 68HC05 tools and the kiv debugger, then shows an assembly listing, an"
echo "object file, a link map and a jump table, the simulator, C compiled through the four passes"
echo "and run, and kiv under Wine debugging assembly and a compiled C program with an extension."
echo "The first run installs what is missing and builds for about 10 minutes on two cores (3 on eight)."

log=$PWD/build/demo/build.log
mkdir -p build/demo && : >"$log"
# step TEXT: one line saying what comes next.
step() { printf '\n>> %s\n' "$*"; }
# quiet COMMAND...: runs a build command with its output in the log; on failure shows its end.
quiet() {
  if ! "$@" >>"$log" 2>&1; then
    echo "demo.sh: the build failed; its last lines (the whole output is in $log):" >&2
    tail -n 25 "$log" >&2
    exit 1
  fi
}

step "Installing the Debian packages that are missing (compilers, Wine, Xvfb; minutes, first run only)"
quiet scripts/deps.sh test
source scripts/buildenv.sh
export WINEPREFIX=$PWD/build/demo-win/wineprefix WINEPREFIX64=$PWD/build/demo-win/wineprefix64
source scripts/winenv.sh

step "Building the console tools, the test tools over the simulator and the run-time library (about 4 minutes on two cores)"
quiet hc05_configure build/demo -DCMAKE_BUILD_TYPE=Release
quiet cmake --build build/demo -j"$(nproc)" --target cp05 cg05 co05 ca05 cc05 jumptab ld05 objdump05 \
  kivdis kivstep kivcore kivrun runtime
step "Building kiv.exe, its test driver and the test extension for Windows (about 5 minutes on two cores)"
quiet hc05_configure build/demo-win -DCMAKE_TOOLCHAIN_FILE="$hc05_winebuild" -DCMAKE_BUILD_TYPE=Release
quiet cmake --build build/demo-win -j"$(nproc)" --target kiv kivdrive testext_full
step "Preparing Wine's private settings folder (a minute, first run only)"
hc05_wineprep
# wineboot returns while a new prefix's services still finish their first start; kiv started
# meanwhile could hang with no window: wait until they have ended.
hc05_wineserver -w
bin=$PWD/build/demo/bin
work=build/demo/run
rm -rf "$work" && mkdir -p "$work"

echo "== version lines of the built tools"
for tool in cp05 cg05 co05 ca05 cc05 jumptab; do
  if [ -x "$bin/$tool" ]; then "$bin/$tool" -vers || true; fi
done

echo
echo "== ca05 -l -c examples/blink.s: the listing"
cp examples/blink.s "$work/"
(cd "$work" && "$bin/ca05" -l -c blink.s && cat blink.ls)

echo
echo "== the object file, decoded"
"$bin/objdump05" "$work/blink.o"

echo
echo "== ld05 -m -o blink.h05 blink.o: the map"
(cd "$work" && "$bin/ld05" -m -o blink.h05 blink.o)

echo
echo "== cc05 -l m1.s m2.s, ld05, jumptab: the jump table"
cp tests/driver/toolchain/m1.s tests/driver/toolchain/m2.s "$work/"
(cd "$work" && "$bin/cc05" -l m1.s m2.s && "$bin/ld05" -o prog.h05 m1.o m2.o &&
  "$bin/jumptab" -v -o tab.s prog.h05 && cat tab.s)

echo
echo "== the simulator: disassembly, then six steps of a count-down loop"
"$bin/kivdis" 0x200 0xb6 0x80 0xcd 0x12 0x34 0x06 0x10 0xfd 0x9e
"$bin/kivstep" tests/kiv/base/programs/count.bin 0x1000 6

echo
echo "== the debugger's low-level command core: assemble a loop, list it, break on a write, run"
printf 'a 0x100\nlda #5\nsta 0x80\nbra 0x100\n.\n$pc 0x100\ne 0x100 #3\nbw 0x80 {"stored %%d at %%h\\n" [0x80] .abrk}\n!step 4\nd 0x80 #16\n' |
  "$bin/kivcore"
echo

echo
echo "== cp05 -e: a header, function-like macros and a conditional, preprocessed"
cat > "$work/ports.h" <<'SRC'
#define PORTA 0x00
#define BIT(n) (1 << (n))
#define SET(port, n) (*(volatile unsigned char *)(port) |= BIT(n))
SRC
cat > "$work/led.c" <<'SRC'
#include "ports.h"
#define LED 3
void on(void) { SET(PORTA, LED); }
#if defined(DEBUG) && DEBUG > 1
void trace(void);
#endif
const char *target = __TRGT__;
SRC
(cd "$work" && "$bin/cp05" -e -cr -dDEBUG=2 led.c && "$bin/cp05" -md -o led.o led.c)

echo
echo "== cc05 (cp05, cg05, co05, ca05) on the C examples, linked with the run-time library and run"
for example in examples/*.c; do
  # What the tools say on the way (cc05 names each file) is shown only when the run fails.
  if ! result=$(HC05_BUILD=$PWD/build/demo tests/run-c.sh "$example" 2>"$work/run-c.err"); then
    cat "$work/run-c.err" >&2
    exit 1
  fi
  echo "$example: ${result##*$'\n'}"
done
echo "-- the code cc05 makes of examples/lookup.c (cg05 and co05, before the assembler):"
mkdir -p "$work/cc" && cp examples/lookup.c "$work/cc/"
(cd "$work/cc" && QVLIB=$OLDPWD/runtime "$bin/cc05" -s lookup.c && cat lookup.s)

echo
echo "== kiv under Wine: blink.s assembled with line records, linked, and debugged by a"
echo "   start-up command file (a breakpoint, a run to it, a step, the registers)"
winbin=$PWD/build/demo-win/bin
kivwork=$work/kiv
mkdir -p "$kivwork"
cp examples/blink.s "$kivwork/"
(cd "$kivwork" && "$bin/ca05" -x -o blink.o blink.s && "$bin/ld05" -o blink.h05 blink.o)
cat > "$kivwork/demo.in" <<'CMDS'
output demo.out
break blink.s:34
go
step
regs
output
CMDS
rm -f "$WINEPREFIX/drive_c/windows/KIVS05.INI"
(cd "$kivwork" && "$OLDPWD/scripts/kivsession.sh" "$winbin" "$winbin/kiv.exe" demo.out kiv.png -b -i demo.in blink.h05)
echo "-- the command window's text, written through the output redirection:"
tr -d '\r' < "$kivwork/demo.out"
echo "-- a screenshot of the debugger: $kivwork/kiv.png"

echo
echo "== the whole package: examples/counter.c compiled for the debugger, linked, and debugged in"
echo "   kiv under Wine with an extension loaded (a breakpoint in delay(), steps, its parameter and local, a global, the stack)"
rm -rf "$work/ext"
HC05_BUILD=$PWD/build/demo HC05_WINBUILD=$PWD/build/demo-win scripts/extdemo.sh "$PWD/$work/ext"
