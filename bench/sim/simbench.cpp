// simbench [MILLIONS [part N]]: runs three 68HC05 programs through the real execute step (a
// tight register loop, a memory-copy loop, an interrupt-driven loop), each for MILLIONS
// million instructions (default 100), first with nothing set, then with one memory hook, one
// data breakpoint and one access breakpoint set (on addresses the programs do not touch), and
// prints simulated instructions per second (the fastest tenth of each run). With "part N" it
// runs program N alone, nothing set, once, inside `simulate` (for an instruction counter that
// counts inside one function: sim.sh's callgrind), and prints its name.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "kiv/base/core.h"
#include "kiv/base/decoder.h"
#include "kiv/base/lineasm.h"
#include "kiv/base/recorder.h"
#include "kiv/base/registers.h"
#include "kiv/base/semantics.h"

namespace {

using namespace kiv;

struct Workload {
  const char* name;
  std::vector<const char*> lines;  // assembled at 0x0200
  bool interrupts;
};

const Workload workloads[] = {
    {"tight loop", {"loop: inca", "bne loop", "incx", "bra loop"}, false},
    {"memory copy",
     {"outer: ldx #0", "inner: lda 0x300,x", "sta 0x80,x", "incx", "cpx #64", "bne inner",
      "bra outer"},
     false},
    {"interrupt loop", {"cli", "loop: inc <0x90", "lda <0x90", "bra loop"}, true},
};

// The handler of the interrupt workload, at 0x0400.
const char* const handler[] = {"inc <0x91", "rti"};

// The access test of the core's access breakpoints: one breakpoint on an address that the
// programs never touch.
struct AccessBreak {
  std::uint16_t address = 0x1000;
  int hits = 0;
};
void accesstest(void* user, std::uint16_t address, int) {
  auto* brk = static_cast<AccessBreak*>(user);
  if (address == brk->address) ++brk->hits;
}

void assemble(Core& core, std::uint16_t origin, const std::vector<const char*>& lines) {
  for (int pass = 0; pass < 2; ++pass) {
    std::uint16_t address = origin;
    for (const char* line : lines) {
      core.cursor = line;
      address = static_cast<std::uint16_t>(address + asmline(core, address));
    }
  }
}

constexpr int slices = 10;

// The simulation of a slice: each instruction as the run loops take it (an interrupt, else
// the execute step). The number of data-breakpoint stops it met.
[[gnu::noinline]] std::uint64_t simulate(Core& core, const Workload& w, std::uint64_t count) {
  std::uint64_t stops = 0;
  for (std::uint64_t i = 0; i < count; ++i) {
    if (w.interrupts && (i & 127) == 0) raisevector(core, 0xFFFA);
    if (takeirq(core, core.irqmap)) continue;
    core.mem.skiponce = true;
    if (step(core) == kIllegalInstr) {
      std::fprintf(stderr, "simbench: illegal opcode at 0x%04x\n", core.regs.pc);
      std::exit(1);
    }
    if (core.lastdatahit) ++stops;
  }
  return stops;
}

double run(const Workload& w, std::uint64_t count, bool armed, bool once = false) {
  RecordingServices services;
  services.pid = "simbench";
  Core core(services);
  core.initcore();
  core.syms.defsym("loop", 0);
  core.syms.defsym("inner", 0);
  assemble(core, 0x0200, w.lines);
  assemble(core, 0x0400, {handler[0], handler[1]});
  core.mem.pokeword(0xFFFA, 0x0400);
  resetcpu(core);
  setpc(core, 0x0200);

  EventHeader event{nullptr, 'D', 'A', 0x1000, 2};
  EventHeader* head = nullptr;
  AccessBreak brk;
  std::uint64_t hooked = 0;
  if (armed) {
    services.hooks.push_back({3, 0x1000, 0x1010, [&](std::uint16_t, int, int) { ++hooked; }});
    std::tie(core.hooklow, core.hookhigh) = services.hookrange();
    head = &event;
    core.eventhead = &head;
    core.mem.accesstest = accesstest;
    core.mem.accessuser = &brk;
    core.mem.accesson = true;
  }

  // The run is timed in slices and the fastest slice counts, so that a moment of load on a
  // shared machine does not decide the figure.
  std::uint64_t stops = 0;
  double best = 0;
  const std::uint64_t slice = once ? count : count / slices;
  for (int s = 0; s < (once ? 1 : slices); ++s) {
    auto start = std::chrono::steady_clock::now();
    stops += simulate(core, w, slice);
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    best = std::max(best, static_cast<double>(slice) / seconds);
  }
  if (stops || hooked || brk.hits) std::fprintf(stderr, "simbench: unexpected hits\n");
  core.mem.closeswap();
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  std::uint64_t millions = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 100;
  std::uint64_t count = millions * 1000000;
  if (argc > 3 && std::string(argv[2]) == "part") {
    const std::size_t n = std::strtoul(argv[3], nullptr, 10);
    if (n >= std::size(workloads)) return 2;
    run(workloads[n], count, false, true);
    std::printf("%s\n", workloads[n].name);
    return 0;
  }
  std::printf("%-16s %16s %16s %8s\n", "program", "nothing set", "three set", "lost");
  for (const Workload& w : workloads) {
    double plain = run(w, count, false);
    double armed = run(w, count, true);
    std::printf("%-16s %12.1f M/s %12.1f M/s %7.1f%%\n", w.name, plain / 1e6, armed / 1e6,
                100.0 * (1 - armed / plain));
  }
  return 0;
}
