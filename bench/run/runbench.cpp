// runbench PROGRAM [ROUNDS [LINE]]: times a source-level run against the bare simulator.
// PROGRAM is a linked benchmark program compiled for the debugger (loop.c, or sort.c with
// LINE 35) whose line LINE (default 23) is an endless loop and whose global `i` is the outer
// counter. Each round loads it, resets the CPU, sets a breakpoint on that line and a watch
// event on writes to `i`, and runs `go` through the command language (the line profile is
// always on). The watch is on the outer counter, written a few hundred times at most, so that
// it fires and prints without the run measuring the printing of millions of hit lines; then
// it runs the same number of instructions through the bare execute step (kivstep's path) on
// a fresh load. Prints the instruction count, both speeds (best round) and their ratio.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "kiv/base/decoder.h"
#include "kiv/base/registers.h"
#include "kiv/core/tools/dbgsession.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: runbench PROGRAM [ROUNDS [LINE]]\n");
    return 2;
  }
  std::string program = argv[1];
  int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  int stopline = argc > 3 ? std::atoi(argv[3]) : 23;
  double bestsource = 1e30, bestbare = 1e30;
  std::uint64_t count = 0;
  for (int round = 0; round < rounds; ++round) {
    kiv::tools::DbgSession source;
    kiv::Debugger& d = *source.dbg;
    source.command("load " + program);
    source.command("reset");
    std::uint32_t stop = 0;
    for (const kiv::DebugRecord& r : d.debugrecs)
      if (r.kind == debuginfo::kLine && r.line == static_cast<std::uint32_t>(stopline)) stop = r.loc;
    const kiv::SymbolRecord* outer = d.core.syms.rensym("_i");
    if (!stop || !outer) {
      std::fprintf(stderr, "runbench: %s is not the benchmark program\n", program.c_str());
      return 1;
    }
    d.addevent(static_cast<std::uint16_t>(stop), false, false);
    kiv::EventRecord& watch = d.addevent(0, true, false);
    watch.kind = 'D';
    watch.access = 'W';
    watch.start = outer->value;
    watch.length = 1;
    d.executed = 0;
    auto start = Clock::now();
    source.command("go");
    bestsource = std::min(bestsource, seconds(start));
    count = d.executed;
    if (kiv::getpc(d.core) != stop) {
      std::fprintf(stderr, "runbench: the run did not stop at line %d\n", stopline);
      return 1;
    }

    kiv::tools::DbgSession bare;
    bare.command("load " + program);
    bare.command("reset");
    kiv::Core& core = bare.dbg->core;
    start = Clock::now();
    for (std::uint64_t i = 0; i < count; ++i) kiv::step(core);
    bestbare = std::min(bestbare, seconds(start));
    if (kiv::getpc(core) != stop) {
      std::fprintf(stderr, "runbench: the bare run did not reach line %d\n", stopline);
      return 1;
    }
  }
  std::printf("instructions per run:     %llu\n", static_cast<unsigned long long>(count));
  std::printf("source-level go:          %.1f million instructions/s\n", count / bestsource / 1e6);
  std::printf("bare simulator:           %.1f million instructions/s\n", count / bestbare / 1e6);
  std::printf("source-level / bare:      %.2f\n", bestbare / bestsource);
  return 0;
}
