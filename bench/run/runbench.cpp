// runbench PROGRAM [ROUNDS [LINE [PART]]]: times a source-level run against the bare simulator.
// PROGRAM is a linked benchmark program compiled for the debugger (loop.c, or sort.c with
// LINE 35) whose line LINE (default 23) is an endless loop and whose global `i` is the outer
// counter. Each round loads it, resets the CPU, sets a breakpoint on that line and a watch
// event on writes to `i`, and runs `go` through the command language (the line profile is
// always on). The watch is on the outer counter, written a few hundred times at most, so that
// it fires and prints without the run measuring the printing of millions of hit lines; then
// it runs the same number of instructions through the bare execute step (kivstep's path) on
// a fresh load. The rounds alternate the two, so that a busy machine slows both alike. Prints
// the instruction count, both speeds (best round, and median with the lowest and highest
// round) and the ratio (of the best rounds, and the median of the rounds' ratios with their
// lowest and highest).
// PART `source` or `bare COUNT` runs that part alone in `runsourcepart` or `runbarepart`
// (one round; the bare part COUNT instructions), for an instruction counter that counts
// inside one function (run.sh's callgrind).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "kiv/base/decoder.h"
#include "kiv/base/registers.h"
#include "kiv/core/tools/dbgsession.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The program loaded and reset in a session, the place of its line LINE; 0 when it is not the
// benchmark program.
std::uint32_t prepare(kiv::tools::DbgSession& s, const std::string& program, int stopline) {
  s.command("load " + program);
  s.command("reset");
  for (const kiv::DebugRecord& r : s.dbg->debug.records())
    if (r.kind == debuginfo::kLine && r.line == static_cast<std::uint32_t>(stopline)) return r.loc;
  return 0;
}

// The source-level run: the breakpoint, the watch and `go`. The instructions it ran.
[[gnu::noinline]] std::uint64_t runsourcepart(kiv::tools::DbgSession& s, std::uint32_t stop,
                                              const kiv::SymbolRecord& outer) {
  kiv::Debugger& d = *s.dbg;
  d.events.addaddress(static_cast<std::uint16_t>(stop), false, false);
  kiv::EventRecord& watch = d.events.addaddress(0, true, false);
  watch.kind = 'D';
  watch.access = 'W';
  watch.start = outer.value;
  watch.length = 1;
  const std::uint64_t before = d.run.instructions();
  s.command("go");
  return d.run.instructions() - before;
}

// The bare run: as many instructions through the execute step.
[[gnu::noinline]] void runbarepart(kiv::Core& core, std::uint64_t count) {
  for (std::uint64_t i = 0; i < count; ++i) kiv::step(core);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: runbench PROGRAM [ROUNDS [LINE [source | bare COUNT]]]\n");
    return 2;
  }
  std::string program = argv[1];
  int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  int stopline = argc > 3 ? std::atoi(argv[3]) : 23;
  std::string part = argc > 4 ? argv[4] : "";
  if (!part.empty()) rounds = 1;
  std::vector<double> sourcetimes, baretimes, ratios;
  std::uint64_t count = 0;
  for (int round = 0; round < rounds; ++round) {
    kiv::tools::DbgSession source;
    std::uint32_t stop = prepare(source, program, stopline);
    const kiv::SymbolRecord* outer = source.dbg->core.syms.rensym("_i");
    if (!stop || !outer) {
      std::fprintf(stderr, "runbench: %s is not the benchmark program\n", program.c_str());
      return 1;
    }
    auto start = Clock::now();
    if (part != "bare") {
      count = runsourcepart(source, stop, *outer);
      sourcetimes.push_back(seconds(start));
      if (kiv::getpc(source.dbg->core) != stop) {
        std::fprintf(stderr, "runbench: the run did not stop at line %d\n", stopline);
        return 1;
      }
    } else {
      count = argc > 5 ? std::strtoull(argv[5], nullptr, 10) : 0;
    }
    if (part == "source") break;

    kiv::tools::DbgSession bare;
    prepare(bare, program, stopline);
    kiv::Core& core = bare.dbg->core;
    start = Clock::now();
    runbarepart(core, count);
    baretimes.push_back(seconds(start));
    if (kiv::getpc(core) != stop) {
      std::fprintf(stderr, "runbench: the bare run did not reach line %d\n", stopline);
      return 1;
    }
    if (!sourcetimes.empty()) ratios.push_back(baretimes.back() / sourcetimes.back());
  }
  std::printf("instructions per run:     %llu\n", static_cast<unsigned long long>(count));
  if (!part.empty()) return 0;
  auto speed = [&](const char* name, const std::vector<double>& t) {
    auto [low, high] = std::minmax_element(t.begin(), t.end());
    std::printf("%-26sbest %.1f, median %.1f (%.1f-%.1f) million instructions/s\n", name, count / *low / 1e6,
                count / median(t) / 1e6, count / *high / 1e6, count / *low / 1e6);
  };
  speed("source-level go:", sourcetimes);
  speed("bare simulator:", baretimes);
  auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
  std::printf("source-level / bare:      best %.2f, median %.2f (%.2f-%.2f)\n",
              *std::min_element(baretimes.begin(), baretimes.end()) /
                  *std::min_element(sourcetimes.begin(), sourcetimes.end()),
              median(ratios), *low, *high);
  return 0;
}
