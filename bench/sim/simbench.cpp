// simbench [MILLIONS]: runs three 68HC05 programs through the real execute step (a tight
// register loop, a memory-copy loop, an interrupt-driven loop), each for MILLIONS million
// instructions (default 100), first with nothing set, then with one memory hook, one data
// breakpoint and one access breakpoint set (on addresses the programs do not touch), and
// prints simulated instructions per second (the fastest tenth of each run).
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

double run(const Workload& w, std::uint64_t count, bool armed) {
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
  const std::uint64_t slice = count / slices;
  for (int s = 0; s < slices; ++s) {
    auto start = std::chrono::steady_clock::now();
    for (std::uint64_t i = 0; i < slice; ++i) {
      if (w.interrupts && (i & 127) == 0) raisevector(core, 0xFFFA);
      if (takeirq(core, core.irqmap)) continue;
      core.mem.skiponce = true;
      if (step(core) == kIllegalInstr) {
        std::fprintf(stderr, "simbench: illegal opcode at 0x%04x\n", core.regs.pc);
        std::exit(1);
      }
      if (core.lastdatahit) ++stops;
    }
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
  std::printf("%-16s %16s %16s %8s\n", "program", "nothing set", "three set", "lost");
  for (const Workload& w : workloads) {
    double plain = run(w, count, false);
    double armed = run(w, count, true);
    std::printf("%-16s %12.1f M/s %12.1f M/s %7.1f%%\n", w.name, plain / 1e6, armed / 1e6,
                100.0 * (1 - armed / plain));
  }
  return 0;
}
