#!/bin/sh
# Assembler benchmark: ca05 against Debian's sdas6808 (package sdcc) on two generated sources
# of about 100,000 lines each, written in both tools' syntaxes:
#   insns - every instruction form, macros, local labels, forward branches (asm/gen.py);
#   mixed - labels, equates, expressions, data tables and forward branches (asm/mixed.py).
# The two tools run in turn (ca05, sdas6808, ca05, ...) so that a busy machine slows both
# alike; the script prints the median of the per-round time ratios with their lowest and
# highest, and, where valgrind is installed, the ratio of instructions executed (callgrind's
# total, which repeats exactly from run to run; the peer's is counted once per source).
# Usage: bench/asm.sh [build-folder [rounds [lines]]]   (default: build, 11 rounds, 100000 lines;
# a Release build gives fair figures)
set -e
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
rounds=${2:-11}
lines=${3:-100000}
ca05=$build/bin/ca05
out=$here/out/asm
mkdir -p "$out"
command -v sdas6808 >/dev/null || { echo "sdas6808 not found (apt-get install sdcc)"; exit 1; }
[ -x "$ca05" ] || { echo "$ca05 not found"; exit 1; }
python3 "$here/asm/gen.py" "$lines" "$out/insns-ca.s" "$out/insns-sd.s"
python3 "$here/asm/mixed.py" "$lines" "$out/mixed-ca.s" "$out/mixed-sd.s"

# compare NAME: the timed rounds and the instruction counts of one source
compare() {
  python3 - "$1" "$rounds" "$ca05" "$out" <<'PY'
import hashlib, os, re, shutil, statistics, subprocess, sys, time
name, rounds, ca05, out = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
tools = {
    "ca05": [ca05, "-o", f"{out}/{name}-ca.o", f"{out}/{name}-ca.s"],
    "sdas6808": ["sdas6808", "-o", f"{out}/{name}-sd.rel", f"{out}/{name}-sd.s"],
}

def run(cmd, prefix=()):
    r = subprocess.run(list(prefix) + cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    if r.returncode != 0:
        sys.stderr.write(r.stderr.decode(errors="replace")[-2000:])
        sys.exit("failed: " + " ".join(cmd))
    return r.stderr.decode(errors="replace")

with open(f"{out}/{name}-ca.s") as f:
    print(f"{name}: {sum(1 for _ in f)} lines")
for cmd in tools.values():  # warm the caches and check that both assemble the source
    run(cmd)
times = {tool: [] for tool in tools}
for _ in range(rounds):
    for tool, cmd in tools.items():
        start = time.perf_counter()
        run(cmd)
        times[tool].append(time.perf_counter() - start)
ratios = sorted(a / b for a, b in zip(times["ca05"], times["sdas6808"]))
for tool in tools:
    print(f"  {tool:9} median {statistics.median(times[tool]):.4f} s")
print(f"  time ratio ca05/sdas6808: median {statistics.median(ratios):.3f}"
      f" (lowest {ratios[0]:.3f}, highest {ratios[-1]:.3f}, {rounds} rounds)")
def instructions(tool, cmd):
    err = run(cmd, ["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null"])
    return int(re.search(r"Collected : (\d+)", err).group(1))

if shutil.which("valgrind"):
    counts = {"ca05": instructions("ca05", tools["ca05"])}
    # The peer's count is kept beside the source it was taken for: it repeats exactly, and
    # counting it again takes minutes.
    with open(tools["sdas6808"][-1], "rb") as f:
        key = hashlib.sha1(f.read() + shutil.which("sdas6808").encode()).hexdigest()
    kept = f"{out}/{name}-sd.count"
    if os.path.exists(kept) and open(kept).read().split()[0] == key:
        counts["sdas6808"] = int(open(kept).read().split()[1])
    else:
        counts["sdas6808"] = instructions("sdas6808", tools["sdas6808"])
        with open(kept, "w") as f:
            f.write(f"{key} {counts['sdas6808']}\n")
    print(f"  instructions: ca05 {counts['ca05']:,}, sdas6808 {counts['sdas6808']:,},"
          f" ratio {counts['ca05'] / counts['sdas6808']:.3f}")
else:
    print("  instructions: valgrind not found")
PY
}

compare insns
compare mixed
