#!/bin/sh
# Compiler benchmark: the end-to-end C programs of tests/codegen/e2e compiled by cc05 -no
# (parser, code generator, assembler) and by sdcc -mhc08 -c side by side; prints the best of
# five times of each and their ratio, the same for their processor time, then the code size
# in bytes of each program from both compilers (the text section of cc05's object, with and
# without the optimizer; sdcc's code areas) and their totals. sdcc comes from scripts/deps.sh bench.
# Usage: bench/cc.sh [build-folder]   (default: build; a Release build gives fair figures)
set -e
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
cc05=$build/bin/cc05
objdump05=$build/bin/objdump05
out=$here/out/cc
command -v sdcc >/dev/null || { echo "sdcc not found (scripts/deps.sh bench)"; exit 1; }
[ -x "$cc05" ] || { echo "$cc05 not found"; exit 1; }
QVLIB=$here/../runtime
export QVLIB

. "$here/timing.sh"

rm -rf "$out" && mkdir -p "$out"
cp "$here"/../tests/codegen/e2e/*.c "$out"/
# Both compilers time the same set of small compiles: a program that either one refuses, or
# takes more than ten seconds over (sdcc needs minutes for manyrefs.c), is left out, and named.
for f in "$out"/*.c; do
  if ! (cd "$out" && timeout 10 "$cc05" -no "$f" >/dev/null 2>&1 && timeout 10 sdcc -mhc08 -c "$f" >/dev/null 2>&1); then
    echo "skipped $(basename "$f"): not compiled by both within ten seconds"
    rm -f "$f"
  fi
done
cat > "$out/all.sh" <<SH
#!/bin/sh
for f in *.c; do "\$@" "\$f" >/dev/null 2>&1 || exit 1; done
SH
t_cc=$(best "$out" sh all.sh "$cc05" -no)
t_sdcc=$(best "$out" sh all.sh sdcc -mhc08 -c)
echo "cc05 -no:      ${t_cc} s"
echo "sdcc -mhc08 -c: ${t_sdcc} s"
python3 -c "print('ratio cc05/sdcc: %.2f' % ($t_cc / $t_sdcc))"
# The processor time of the same runs (user and system, every process of the run), which a
# busy machine disturbs less than the wall clock.
python3 - "$out" "$cc05" <<'PY'
import resource, subprocess, sys
def cpu(words):
    best = None
    for _ in range(5):
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        subprocess.run(["sh", "all.sh"] + words, cwd=sys.argv[1], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        used = after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime
        best = used if best is None else min(best, used)
    return best
cc, sd = cpu([sys.argv[2], "-no"]), cpu(["sdcc", "-mhc08", "-c"])
print("processor time: cc05 -no %.4f s, sdcc %.4f s, ratio %.2f" % (cc, sd, cc / sd))
PY
# The same set in paired, interleaved rounds: the median ratio with its spread.
python3 "$here/paired.py" -n 5 --no-count -C "$out" --name "small compiles" sh all.sh "$cc05" -no --vs sh all.sh sdcc -mhc08 -c

# Code size: the text section of cc05's object with the optimizer (as the driver compiles by
# default) and without it (-no, the objects timed above); sdcc's code areas.
mkdir -p "$out/opt"
for f in "$out"/*.c; do
  "$cc05" -co "$out/opt" "$f" >/dev/null 2>&1 || echo "cc05 with co05 failed on $(basename "$f")"
done
size_of() {
  [ -f "$1" ] || { echo 0; return; }
  "$objdump05" "$1" | sed -n 's/^section [0-9]* "\.text".* size \([0-9]*\) .*/\1/p' | head -n 1
}
echo "code size in bytes:"
printf '  %-16s %8s %8s %8s\n' program cc05 "cc05 -no" sdcc
t_opt=0 t_no=0 t_sd=0
for f in "$out"/*.c; do
  base=$(basename "$f" .c)
  opt=$(size_of "$out/opt/$base.o")
  cc=$(size_of "$out/$base.o")
  sd=$(awk '$1 == "A" && ($2 == "CSEG" || $2 == "_CODE" || $2 == "HOME" || $2 ~ /^GS/) { n += ("0x" $4) + 0 } END { print n }' "$out/$base.rel")
  printf '  %-16s %8s %8s %8s\n' "$base" "$opt" "$cc" "$sd"
  t_opt=$((t_opt + opt)) t_no=$((t_no + cc)) t_sd=$((t_sd + sd))
done
printf '  %-16s %8s %8s %8s\n' total "$t_opt" "$t_no" "$t_sd"

# A failing compile against a passing one of the same program: the code generator finds an
# indirect recursion in fail.c, pass.c breaks it. Then the code generator stopped at its first
# step (a missing input: the stop is thrown to its main, the path every fatal error takes)
# against the same pass compiling pass.c's intermediate file. Neither should cost more.
cat > "$out/pass.c" <<'C'
int n;
void b(int x);
void a(int x) { if (x) b(x - 1); }
void b(int x) { n += x; }
void main(void) { a(3); }
C
sed 's/{ n += x; }/{ a(x); }/' "$out/pass.c" > "$out/fail.c"
echo "failing compile against a passing one:"
python3 "$here/paired.py" -n 21 -C "$out" --fail --name fail-vs-pass "$cc05" -no fail.c --vs "$cc05" -no pass.c
"$build/bin/cp05" -o "$out/pass.ir" "$out/pass.c"
python3 "$here/paired.py" -n 21 -C "$out" --fail --name cg05-stop-vs-pass \
  "$build/bin/cg05" -o stop.s missing.ir --vs "$build/bin/cg05" -o pass.s pass.ir
