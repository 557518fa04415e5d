// Register model, register line, reset, [TARGET] settings and cycle counters.
#include <gtest/gtest.h>

#include "kiv/base/registers.h"
#include "simfixture.h"

namespace {

using namespace kiv;
using kivtest::Sim;

// Checks the register model: masking on write, fixed bits added on read, reset, and the settings
// that change these rules. Registers are reached by code or by name, and the register line shows
// them as a reader gets them, not as stored. Cycle counts come from symbols, so those tests define
// the symbols first.
TEST(Registers, MasksOnWriteAndStartBitsOnRead) {
  Sim sim;
  setreg(sim.core, regsp, 0x1FF);
  // 0x1FF is cut to the low six bits when stored. Reading adds the start bits, 0x3F | 0xC0 = 0xFF,
  // while a saved block keeps the bare 0x3F.
  EXPECT_EQ(sim.core.regs.sp, 0x3F);
  EXPECT_EQ(getreg(sim.core, regsp), 0xFFu);
  EXPECT_EQ(savedreg(saveregs(sim.core), regsp), 0x3Fu);
  setreg(sim.core, regpc, 0xFFFE);
  EXPECT_EQ(getreg(sim.core, regpc), 0x3FFEu);
  setreg(sim.core, regcc, 0xFF);
  EXPECT_EQ(getreg(sim.core, regcc), 0x1Fu);
  EXPECT_EQ(regline(sim.core).substr(0, 8), "cc:HINZC");
  setreg(sim.core, 99, 5);  // ignored
  EXPECT_EQ(sim.services.errors, 0);
  // Writing an unknown register is silent, but reading one reports an error and yields 1.
  EXPECT_EQ(getreg(sim.core, 99), 1u);
  EXPECT_EQ(sim.services.transcript, "#error: unknown register\n");
}

TEST(Registers, ResetAndRegisterLine) {
  Sim sim;
  sim.core.mem.pokeword(0x3FFE, 0x1000);
  sim.core.regs = {0x12, 0x34, 0x1F, 0, 0x05, 0x2222};
  resetcpu(sim.core);
  EXPECT_EQ(regline(sim.core), "cc:.I... a:00 x:00 sp:ff pc:1000");
  EXPECT_EQ(sim.core.regs.cc, cci);
}

TEST(Registers, NamesAndSizes) {
  EXPECT_EQ(regcode("pc"), regpc);
  EXPECT_EQ(regcode("PC"), 0);
  EXPECT_EQ(regname(regcc), "cc");
  EXPECT_EQ(regname(17), "");
  EXPECT_EQ(namedregsize("sp"), 2);
  EXPECT_EQ(namedregsize("x"), 1);
  // Each name ends with a null and one more null ends the list. The explicit length 14 is needed
  // because a plain C string would stop after "a".
  EXPECT_EQ(reglist(), std::string("a\0x\0cc\0sp\0pc\0\0", 14));
  EXPECT_EQ(regblocksize(), 8);
}

// Settings accept C-style numbers: octal 0177776 is 0xFFFE.
TEST(Registers, TargetSettingsFromTheProfile) {
  Sim sim;
  sim.services.profile = {{"TARGET/PcMask", "0xFFFF"}, {"TARGET/SpStart", "0"},
                          {"TARGET/SpMask", "0b11111111"}, {"TARGET/AdReset", "0177776"}};
  readtarget(sim.core);
  EXPECT_EQ(sim.core.settings.pcmask, 0xFFFF);
  EXPECT_EQ(sim.core.settings.spstart, 0);
  EXPECT_EQ(sim.core.settings.spmask, 0xFF);
  EXPECT_EQ(sim.core.settings.adreset, 0xFFFE);
  setreg(sim.core, regsp, 0x12);
  // With no start bits the value reads back unchanged. The earlier bits 0xC0 would have made it
  // 0xD2.
  EXPECT_EQ(getreg(sim.core, regsp), 0x12u);
  setpc(sim.core, 0x1234);
  EXPECT_EQ(regline(sim.core), "cc:.I... a:00 x:00 sp:12 pc:1234");
  sim.services.profile = {{"TARGET/PcMask", "0x0FFF"}};
  readtarget(sim.core);
  setpc(sim.core, 0x1234);
  // The stack pointer still shows 12, so settings absent from the second profile keep their
  // values. PC is now printed with three digits, as many as its mask needs.
  EXPECT_EQ(regline(sim.core), "cc:.I... a:00 x:00 sp:12 pc:234");
  EXPECT_EQ(sim.services.transcript, "");
}

TEST(Registers, VerboseSettingsShowMessageBoxes) {
  Sim sim;
  sim.services.profile = {{"TARGET/Verbose", "yes"}, {"TARGET/SpMask", "0x7f"}};
  readtarget(sim.core);
  EXPECT_EQ(sim.services.transcript,
            "[box Setting ] \x01\x03Stack Pointer\x01\x01 at \x01\x02" "0x7f\n");
}

// Code 1 follows the current context, .time or .xtime. Code 0 does not fall back on .xtime: once
// .time is deleted it gives 0, although .xtime still holds 9.
TEST(Registers, CycleCounters) {
  Sim sim;
  sim.core.syms.defsym(".time", 7);
  sim.core.syms.defsym(".xtime", 9);
  EXPECT_EQ(getcycles(sim.core, 1), 7u);
  sim.core.secondcontext = true;
  EXPECT_EQ(getcycles(sim.core, 1), 9u);
  EXPECT_EQ(getcycles(sim.core, 2), 0u);
  sim.core.syms.delsym(".time");
  EXPECT_EQ(getcycles(sim.core, 0), 0u);
}

// A refresh needs both the flag set and an argument of 0.
TEST(Registers, LoadRefresh) {
  Sim sim;
  loadrefresh(sim.core, 0);
  sim.core.registerrefresh = true;
  loadrefresh(sim.core, 1);
  EXPECT_EQ(sim.services.refreshes, 0);
  loadrefresh(sim.core, 0);
  EXPECT_EQ(sim.services.refreshes, 1);
}

}  // namespace
