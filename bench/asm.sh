#!/bin/sh
# Assembler benchmark: a generated source of about 100,000 lines (every instruction form,
# macros, local labels, forward branches) assembled by ca05 and by Debian's sdas6808 (package
# sdcc); prints the best of five times of each and their ratio.
# Usage: bench/asm.sh [build-folder]   (default: build; a Release build gives fair figures)
set -e
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
ca05=$build/bin/ca05
out=$here/out/asm
mkdir -p "$out"
command -v sdas6808 >/dev/null || { echo "sdas6808 not found (apt-get install sdcc)"; exit 1; }
[ -x "$ca05" ] || { echo "$ca05 not found"; exit 1; }
python3 "$here/asm/gen.py" 100000 "$out/ca.s" "$out/sd.s"
echo "source: $(wc -l < "$out/ca.s") lines"

# best TOOL ARGS...: best wall time of five runs, in seconds
best() {
  python3 - "$@" <<'PY'
import subprocess, sys, time
times = []
for _ in range(5):
    start = time.perf_counter()
    r = subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    times.append(time.perf_counter() - start)
    if r.returncode != 0:
        sys.stderr.write(r.stderr.decode(errors="replace")[:2000])
        sys.exit("failed: " + " ".join(sys.argv[1:]))
print("%.4f" % min(times))
PY
}

t_ca=$(best "$ca05" -o "$out/ca.o" "$out/ca.s")
t_sd=$(best sdas6808 -o "$out/sd.rel" "$out/sd.s")
echo "ca05:     ${t_ca} s"
echo "sdas6808: ${t_sd} s"
python3 -c "print('ratio ca05/sdas6808: %.2f' % ($t_ca / $t_sd))"
