#!/usr/bin/env python3
"""Paired timing of a tool against its peer, shared by the benchmark scripts.

Usage: paired.py [-n ROUNDS] [-C DIR] [--name NAME] [--fail] [--peer-fails] [--no-count] CMD_A... --vs CMD_B...

The two commands run in turn (A, B, A, B, ...) after one warm-up run each, so that a busy
machine slows both alike. For each run the processor time (user and system, the command's
child processes included) comes from the operating system's accounting of the finished process,
the command run alone; the peak memory from the warm-up run, under GNU time. The script prints
each command's median processor time and peak memory,
and the median of the per-round ratios A/B with their lowest and highest; with valgrind
installed, also the instructions each executed (callgrind's total over every process, which
repeats exactly from run to run) and their ratio. The peer's count is kept in DIR beside the
inputs, keyed by the command line, the files it names and the peer's program, since counting
it again can take minutes. A command must exit with 0 (with --fail, command A must exit
non-zero: a failing run timed against a passing one; with --peer-fails, command B must).
"""
import argparse
import glob
import hashlib
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def parse():
    args = sys.argv[1:]
    if "--vs" not in args:
        sys.exit("usage: paired.py [options] CMD_A... --vs CMD_B...")
    at = args.index("--vs")
    p = argparse.ArgumentParser()
    p.add_argument("-n", type=int, default=11, dest="rounds")
    p.add_argument("-C", default=".", dest="dir")
    p.add_argument("--name", default="")
    p.add_argument("--fail", action="store_true")
    p.add_argument("--peer-fails", action="store_true")
    p.add_argument("--no-count", action="store_true")
    p.add_argument("a", nargs=argparse.REMAINDER)
    o = p.parse_args(args[:at])
    o.b = args[at + 1:]
    if not o.a or not o.b:
        sys.exit("paired.py: two commands are needed")
    return o


# A process started from this one inherits its peak memory as a floor: the peak is taken by
# GNU time, whose own small image is the floor of the command it starts. Its own start costs
# more processor time than a small run of the command itself, which would bring every ratio
# near 1: the timed rounds run the command alone, the peak comes from the warm-up run.
TIME = "/usr/bin/time" if os.access("/usr/bin/time", os.X_OK) else None


def run(o, cmd, prefix=(), fail=False, measure=False):
    """Runs cmd in the folder; returns (processor seconds, peak KiB, wall seconds, stderr).
    The peak is measured (under GNU time) only when `measure` is asked for."""
    with tempfile.TemporaryFile() as err, tempfile.NamedTemporaryFile("r") as peak:
        timer = [TIME, "-f", "%M", "-o", peak.name] if TIME and not prefix and measure else []
        start = time.perf_counter()
        proc = subprocess.Popen(timer + list(prefix) + cmd, cwd=o.dir, stdout=subprocess.DEVNULL, stderr=err)
        _, status, usage = os.wait4(proc.pid, 0)
        wall = time.perf_counter() - start
        code = os.waitstatus_to_exitcode(status)
        err.seek(0)
        text = err.read().decode(errors="replace")
        words = peak.read().split()
    if (code != 0) != fail:
        sys.stderr.write(text[-2000:])
        sys.exit(f"paired.py: unexpected exit status {code}: {' '.join(cmd)}")
    kib = int(words[-1]) if words and words[-1].isdigit() else usage.ru_maxrss
    return usage.ru_utime + usage.ru_stime, kib, wall, text


def instructions(o, cmd, fail=False):
    with tempfile.TemporaryDirectory() as tmp:
        run(o, cmd, ["valgrind", "--tool=callgrind", "--trace-children=yes",
                     f"--callgrind-out-file={tmp}/cg.%p"], fail)
        total = 0
        for path in glob.glob(f"{tmp}/cg.*"):
            with open(path) as f:
                for line in f:
                    if line.startswith(("summary:", "totals:")):
                        total += int(line.split()[1])
                        break
        return total


def peercount(o, cmd, fail=False):
    """The peer's instruction count, kept beside its inputs."""
    key = hashlib.sha1(" ".join(cmd).encode())
    for word in cmd:
        path = os.path.join(o.dir, word)
        if os.path.isfile(path):
            with open(path, "rb") as f:
                key.update(f.read())
    program = shutil.which(cmd[0]) or cmd[0]
    key.update(program.encode() + str(os.path.getmtime(program)).encode())
    digest = key.hexdigest()
    kept = os.path.join(o.dir, f".count-{o.name or os.path.basename(cmd[0])}")
    if os.path.exists(kept):
        with open(kept) as f:
            words = f.read().split()
        if len(words) == 2 and words[0] == digest:
            return int(words[1])
    count = instructions(o, cmd, fail)
    with open(kept, "w") as f:
        f.write(f"{digest} {count}\n")
    return count


def main():
    o = parse()
    a, b = os.path.basename(o.a[0]), os.path.basename(o.b[0])
    if a == b:
        a, b = "A", "B"
    fails = {id(o.a): o.fail, id(o.b): o.peer_fails}
    cpu = {a: [], b: []}
    mem = {a: [], b: []}
    for name, cmd in ((a, o.a), (b, o.b)):  # warm the caches, check that both run, take the peaks
        mem[name].append(run(o, cmd, fail=fails[id(cmd)], measure=True)[1])
    for _ in range(o.rounds):
        for name, cmd in ((a, o.a), (b, o.b)):
            cpu[name].append(run(o, cmd, fail=fails[id(cmd)])[0])
    ratios = sorted(x / y for x, y in zip(cpu[a], cpu[b]))
    title = f"{o.name}: " if o.name else ""
    for name in (a, b):
        print(f"  {title}{name:9} processor time median {statistics.median(cpu[name]):.4f} s,"
              f" peak memory {statistics.median(mem[name]) / 1024:.1f} MiB")
    print(f"  {title}time ratio {a}/{b}: median {statistics.median(ratios):.3f}"
          f" (lowest {ratios[0]:.3f}, highest {ratios[-1]:.3f}, {o.rounds} rounds);"
          f" memory ratio {statistics.median(mem[a]) / statistics.median(mem[b]):.2f}")
    if o.no_count:
        return
    if shutil.which("valgrind"):
        ca, cb = instructions(o, o.a, o.fail), peercount(o, o.b, o.peer_fails)
        print(f"  {title}instructions: {a} {ca:,}, {b} {cb:,}, ratio {ca / cb:.3f}")
    else:
        print(f"  {title}instructions: valgrind not found")


if __name__ == "__main__":
    main()
