# Timing helper of the benchmarks, sourced by them.
# best DIR TOOL ARGS...: best wall time of five runs of TOOL in DIR, in seconds; a failing run
# ends the benchmark with its error output.
best() {
  python3 - "$@" <<'PY'
import subprocess, sys, time
times = []
for _ in range(5):
    start = time.perf_counter()
    r = subprocess.run(sys.argv[2:], cwd=sys.argv[1], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    times.append(time.perf_counter() - start)
    if r.returncode != 0:
        sys.stderr.write(r.stderr.decode(errors="replace")[:2000])
        sys.exit("failed: " + " ".join(sys.argv[2:]))
print("%.4f" % min(times))
PY
}
