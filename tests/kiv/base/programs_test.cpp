// Small programs, assembled with the line assembler and run through the execute step and
// interrupt service, to a known final state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kiv/base/decoder.h"
#include "kiv/base/lineasm.h"
#include "kiv/base/registers.h"
#include "kiv/base/semantics.h"
#include "simfixture.h"

namespace {

using namespace kiv;
using kivtest::Sim;

// Assembles the lines one after the other from `origin`; a label's forward use needs two
// passes, so the program is assembled twice.
void assemble(Sim& sim, std::uint16_t origin, const std::vector<std::string>& lines) {
  for (int pass = 0; pass < 2; ++pass) {
    std::uint16_t address = origin;
    sim.services.transcript.clear();
    for (const std::string& line : lines) {
      sim.core.cursor = line.c_str();
      address = static_cast<std::uint16_t>(address + asmline(sim.core, address));
    }
  }
  ASSERT_EQ(sim.services.transcript, "");
}

// Runs until PC reaches `stop` (or a step limit), taking interrupts as the run loops do.
int rununtil(Sim& sim, std::uint16_t stop, int limit = 10000) {
  int steps = 0;
  for (; steps < limit && sim.core.regs.pc != stop; ++steps)
    if (!takeirq(sim.core, sim.core.irqmap)) {
      EXPECT_NE(step(sim.core), kIllegalInstr);
    }
  return steps;
}

TEST(Programs, MemoryCopy) {
  Sim sim;
  sim.core.syms.defsym("done", 0xFFFF);
  assemble(sim, 0x0200, {"ldx #0", "loop: lda 0x300,x", "sta 0x80,x", "incx", "cpx #8",
                         "bne loop", "done: bra done"});
  for (int i = 0; i < 8; ++i) sim.core.mem.pokebyte(static_cast<std::uint16_t>(0x300 + i), static_cast<std::uint8_t>(0xA0 + i));
  setpc(sim.core, 0x0200);
  rununtil(sim, static_cast<std::uint16_t>(sim.core.syms.rensym("done")->value));
  for (int i = 0; i < 8; ++i) EXPECT_EQ(sim.core.mem.peekbyte(static_cast<std::uint16_t>(0x80 + i)), 0xA0 + i);
  EXPECT_EQ(sim.core.mem.peekbyte(0x88), 0);
  EXPECT_EQ(sim.core.regs.x, 8);
  EXPECT_EQ(sim.core.regs.cc, cci | ccz);
  EXPECT_EQ(sim.time(), 2u + 8 * (5 + 5 + 3 + 2 + 3));
}

TEST(Programs, SubroutineMultiply) {
  Sim sim;
  sim.core.syms.defsym("sub", 0xFFFF);
  assemble(sim, 0x0200, {"lda #12", "ldx #13", "jsr sub", "done: bra done", "sub: mul", "rts"});
  setpc(sim.core, 0x0200);
  rununtil(sim, static_cast<std::uint16_t>(sim.core.syms.rensym("done")->value));
  EXPECT_EQ(regline(sim.core), "cc:.I... a:9c x:00 sp:ff pc:0207");
  EXPECT_EQ(sim.time(), 2u + 2 + 6 + 11 + 6);
}

TEST(Programs, InterruptDriven) {
  Sim sim;
  assemble(sim, 0x0200, {"cli", "loop: inc <0x80", "bra loop"});
  assemble(sim, 0x0300, {"inc <0x81", "rti"});
  sim.core.mem.pokeword(0xFFFA, 0x0300);
  setpc(sim.core, 0x0200);
  for (int i = 0; i < 7; ++i) {
    if (i == 2) raisevector(sim.core, 0xFFFA);
    if (!takeirq(sim.core, sim.core.irqmap)) step(sim.core);
  }
  EXPECT_EQ(sim.core.mem.peekbyte(0x80), 2);
  EXPECT_EQ(sim.core.mem.peekbyte(0x81), 1);
  EXPECT_EQ(regline(sim.core), "cc:..... a:00 x:00 sp:ff pc:0203");
  EXPECT_EQ(sim.time(), 2u + 5 + 11 + 5 + 9 + 3 + 5);
}

}  // namespace
