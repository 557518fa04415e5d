#!/bin/sh
# run-c.sh [-k DIR] [cc05 options] FILE...: runs a C program as the tests do.
#
# The files (C, or assembly .s/.asm, which cc05 takes too) are compiled by cc05 with the
# options passed on, linked by ld05 with the start-up stub and the run-time library, and run
# by kivrun until main returns (a step limit, HC05_STEPS or 10,000,000 instructions, stops a
# runaway). The last line printed is "exit N", N being main's int result as a signed
# decimal. Status: 0 when the program ran to its end; 1 when it did not (the reason on the
# error stream); 2 on a usage error or a missing tool; 3 when a file did not compile; 4 when
# the link failed. With -k DIR, given first, the linked program is kept as DIR/prog.h05 with
# the objects, listings and the link map (prog.map) beside it, for a debugger session.
#
# The tools and the library come from the build folder HC05_BUILD (default: build/ at the
# top of the tree): its bin/ and runtime/ folders; macro.h05 from the tree's runtime/.
set -u

say() { echo "run-c.sh: $*" >&2; }
usage() {
  echo "usage: run-c.sh [-k DIR] [cc05 options] FILE..." >&2
  exit 2
}

root=$(cd "$(dirname "$0")/.." && pwd)
build=${HC05_BUILD:-$root/build}
bin=$build/bin
library=$build/runtime
steps=${HC05_STEPS:-10000000}

keep=
if [ "${1-}" = -k ]; then
  [ $# -ge 2 ] || usage
  keep=$2
  shift 2
fi
[ $# -gt 0 ] || usage

for tool in cc05 ld05 kivrun; do
  [ -x "$bin/$tool" ] || { say "no $tool in $bin: build first (or set HC05_BUILD)"; exit 2; }
done
[ -f "$library/crt0.o" ] || { say "no crt0.o in $library: build the runtime target"; exit 2; }

if [ -n "$keep" ]; then
  mkdir -p "$keep" || { say "cannot make $keep"; exit 2; }
  work=$(cd "$keep" && pwd)
else
  work=$(mktemp -d "${TMPDIR:-/tmp}/run-c.XXXXXX") || { say "cannot make a temporary folder"; exit 2; }
  trap 'rm -rf "$work"' EXIT
  trap 'exit 2' INT TERM
fi

# Each source file becomes an object of its base name with .o in the work folder.
sources=0
for word in "$@"; do
  case $word in
    -* | +*) ;;
    *.c | *.s | *.asm | *.p)
      [ -f "$word" ] || { say "no file $word"; exit 2; }
      sources=$((sources + 1))
      ;;
  esac
done
[ $sources -gt 0 ] || usage

# Chatter of the tools goes to the error stream: the last line on standard output is ours.
QVLIB=$root/runtime
export QVLIB
"$bin/cc05" -co "$work" -cl "$work" -l "$@" >&2 || { say "compilation failed"; exit 3; }

# The words become the link's inputs: the start-up stub, the objects, the rest of the library.
for word in "$@"; do
  shift
  case $word in
    -* | +*) ;;
    *.c | *.s | *.asm | *.p)
      base=$(basename "$word")
      set -- "$@" "$work/${base%.*}.o"
      ;;
  esac
done
set -- "$library/crt0.o" "$@"
for module in "$library"/*.o; do
  [ "$module" = "$library/crt0.o" ] || set -- "$@" "$module"
done
"$bin/ld05" -m -o "$work/prog.h05" "$@" >"$work/prog.map" || { say "link failed"; exit 4; }

"$bin/kivrun" "$work/prog.h05" -n "$steps" -d c_exit:2 >"$work/run.txt"
status=$?
if [ $status -ne 0 ]; then
  say "the program did not end: $(head -n 1 "$work/run.txt")"
  exit 1
fi
# The last line is the dump of c_exit: "0xADDR: HH LL".
read -r _ high low <<END
$(tail -n 1 "$work/run.txt")
END
value=$((0x$high * 256 + 0x$low))
[ $value -ge 32768 ] && value=$((value - 65536))
echo "exit $value"
