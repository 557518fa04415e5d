// Instruction semantics: results and flags of each class on edge values, branches,
// stacking of calls, SWI, interrupts and RTI, interrupt priority and the I mask.
#include <gtest/gtest.h>

#include "kiv/base/decoder.h"
#include "kiv/base/registers.h"
#include "kiv/base/semantics.h"
#include "simfixture.h"

namespace {

using namespace kiv;
using kivtest::Sim;

constexpr int C = ccc, Z = ccz, N = ccn, I = cci, H = cch;

struct FlagCase {
  const char* name;
  std::initializer_list<int> bytes;
  int a, x, cc, mem;  // inputs; mem is the byte at 0x80
  int ra, rx, rcc, rmem;
};

const FlagCase flagcases[] = {
    {"add h", {0xAB, 0x08}, 0x08, 0, 0, 0, 0x10, 0, H, 0},
    {"adc h", {0xA9, 0x08}, 0x07, 0, C, 0, 0x10, 0, H, 0},
    {"add carry", {0xAB, 0x01}, 0xFF, 0, 0, 0, 0x00, 0, H | Z | C, 0},
    {"add sign", {0xAB, 0x01}, 0x7F, 0, 0, 0, 0x80, 0, H | N, 0},
    {"add clears h", {0xAB, 0x01}, 0x00, 0, H | C, 0, 0x01, 0, 0, 0},
    {"sub borrow", {0xA0, 0x05}, 0x03, 0, 0, 0, 0xFE, 0, C | N, 0},
    {"sub zero", {0xA0, 0x05}, 0x05, 0, H, 0, 0x00, 0, H | Z, 0},
    {"sbc carry", {0xA2, 0x05}, 0x05, 0, C, 0, 0xFF, 0, C | N, 0},
    {"sbc no carry", {0xA2, 0x05}, 0x06, 0, 0, 0, 0x01, 0, 0, 0},
    {"cmp keeps a", {0xA1, 0x05}, 0x03, 0, 0, 0, 0x03, 0, C | N, 0},
    {"cpx", {0xA3, 0x10}, 0, 0x10, C, 0, 0, 0x10, Z, 0},
    {"cmp memory", {0xB1, 0x80}, 0x90, 0, 0, 0x10, 0x90, 0, N, 0x10},
    {"and keeps c", {0xA4, 0x0F}, 0xF0, 0, C, 0, 0x00, 0, Z | C, 0},
    {"bit keeps a", {0xA5, 0x80}, 0x80, 0, 0, 0, 0x80, 0, N, 0},
    {"eor", {0xA8, 0xFF}, 0x0F, 0, 0, 0, 0xF0, 0, N, 0},
    {"ora", {0xAA, 0x80}, 0x01, 0, Z, 0, 0x81, 0, N, 0},
    {"neg zero", {0x40}, 0x00, 0, C, 0, 0x00, 0, Z, 0},
    {"neg 0x80", {0x40}, 0x80, 0, 0, 0, 0x80, 0, C | N, 0},
    {"neg one", {0x40}, 0x01, 0, 0, 0, 0xFF, 0, C | N, 0},
    {"com", {0x43}, 0xFF, 0, 0, 0, 0x00, 0, C | Z, 0},
    {"lsr", {0x44}, 0x81, 0, N, 0, 0x40, 0, C, 0},
    {"ror carry in", {0x46}, 0x02, 0, C, 0, 0x81, 0, N, 0},
    {"asr", {0x47}, 0x81, 0, 0, 0, 0xC0, 0, C | N, 0},
    {"lsl", {0x48}, 0x80, 0, 0, 0, 0x00, 0, C | Z, 0},
    {"rol", {0x49}, 0x80, 0, C, 0, 0x01, 0, C, 0},
    {"dec keeps c", {0x4A}, 0x00, 0, C, 0, 0xFF, 0, C | N, 0},
    {"inc", {0x4C}, 0xFF, 0, 0, 0, 0x00, 0, Z, 0},
    {"tst", {0x4D}, 0x80, 0, Z, 0, 0x80, 0, N, 0},
    {"clr", {0x4F}, 0x80, 0, N | C, 0, 0x00, 0, Z | C, 0},
    {"negx", {0x50}, 0, 0x02, 0, 0, 0, 0xFE, C | N, 0},
    {"inc memory", {0x3C, 0x80}, 0, 0, 0, 0x7F, 0, 0, N, 0x80},
    {"ror indexed", {0x66, 0x70}, 0, 0x10, C, 0x01, 0, 0x10, C | N, 0x80},
    {"tst memory", {0x7D}, 0, 0x80, 0, 0x00, 0, 0x80, Z, 0x00},
    {"clr memory", {0x3F, 0x80}, 0, 0, 0, 0x55, 0, 0, Z, 0x00},
    {"mul", {0x42}, 0xFF, 0xFF, H | C | N, 0, 0x01, 0xFE, N, 0},
    {"lda zero", {0xA6, 0x00}, 0x12, 0, N | C, 0, 0x00, 0, Z | C, 0},
    {"ldx memory", {0xBE, 0x80}, 0, 0, 0, 0x90, 0, 0x90, N, 0x90},
    {"sta", {0xB7, 0x80}, 0x80, 0, Z, 0, 0x80, 0, N, 0x80},
    {"stx indexed", {0xEF, 0x00}, 0, 0x80, 0, 0, 0, 0x80, N, 0x80},
    {"tax", {0x97}, 0x33, 0, 0, 0, 0x33, 0x33, 0, 0},
    {"txa", {0x9F}, 0x00, 0x44, 0, 0, 0x44, 0x44, 0, 0},
    {"sec clc", {0x99}, 0, 0, 0, 0, 0, 0, C, 0},
    {"clc", {0x98}, 0, 0, C | Z, 0, 0, 0, Z, 0},
    {"cli", {0x9A}, 0, 0, I | C, 0, 0, 0, C, 0},
    {"sei", {0x9B}, 0, 0, 0, 0, 0, 0, I, 0},
};

TEST(Semantics, ResultsAndFlags) {
  for (const auto& f : flagcases) {
    Sim sim;
    sim.core.regs.a = static_cast<std::uint8_t>(f.a);
    sim.core.regs.x = static_cast<std::uint8_t>(f.x);
    sim.core.regs.cc = static_cast<std::uint8_t>(f.cc);
    sim.put(0x80, {f.mem});
    sim.exec(f.bytes);
    EXPECT_EQ(sim.core.regs.a, f.ra) << f.name;
    EXPECT_EQ(sim.core.regs.x, f.rx) << f.name;
    EXPECT_EQ(sim.core.regs.cc, f.rcc) << f.name;
    EXPECT_EQ(sim.core.mem.peekbyte(0x80), f.rmem) << f.name;
  }
}

struct BranchCase {
  int opcode;
  int cc;
  bool pending;  // interrupt 1 (vector 0xFFFE) pending
  bool taken;
};

TEST(Semantics, BranchConditions) {
  const BranchCase cases[] = {
      {0x20, 0, false, true},  {0x21, C | Z, false, false}, {0x22, 0, false, true},
      {0x22, C, false, false}, {0x22, Z, false, false},     {0x23, Z, false, true},
      {0x23, 0, false, false}, {0x24, 0, false, true},      {0x25, C, false, true},
      {0x26, Z, false, false}, {0x27, Z, false, true},      {0x28, H, false, false},
      {0x29, H, false, true},  {0x2A, N, false, false},     {0x2B, N, false, true},
      {0x2C, I, false, false}, {0x2D, I, false, true},      {0x2E, I, true, false},
      {0x2E, I, false, true},  {0x2F, I, true, true},       {0x2F, I, false, false},
  };
  for (const auto& b : cases) {
    Sim sim;
    sim.core.regs.cc = static_cast<std::uint8_t>(b.cc);
    if (b.pending) raisevector(sim.core, 0xFFFE);
    EXPECT_EQ(sim.exec({b.opcode, 0x10}), 3u);
    EXPECT_EQ(sim.core.regs.pc, b.taken ? 0x0212 : 0x0202) << std::hex << b.opcode;
  }
}

TEST(Semantics, BitInstructions) {
  Sim sim;
  sim.put(0x10, {0x08});
  EXPECT_EQ(sim.exec({0x06, 0x10, 0x05}), 5u);  // brset 3 taken
  EXPECT_EQ(sim.core.regs.pc, 0x0208);
  EXPECT_EQ(sim.core.regs.cc & C, C);
  sim.exec({0x07, 0x10, 0x05});  // brclr 3 not taken
  EXPECT_EQ(sim.core.regs.pc, 0x0203);
  sim.exec({0x1F, 0x10});  // bclr 7 leaves the rest
  sim.exec({0x10, 0x10});  // bset 0
  EXPECT_EQ(sim.core.mem.peekbyte(0x10), 0x09);
  sim.exec({0x17, 0x10});  // bclr 3
  EXPECT_EQ(sim.core.mem.peekbyte(0x10), 0x01);
}

// An instruction's bytes at every place before and across a page's end (read from the page
// at once, or byte by byte across the end): the operands read are the same.
TEST(Semantics, InstructionsAcrossPageEnds) {
  for (int page : {0x0200, 0x0E00}) {
    for (int back = 1; back <= 4; ++back) {
      SCOPED_TRACE(testing::Message() << "page " << page << " back " << back);
      Sim sim;
      const auto at = static_cast<std::uint16_t>(page + 0x200 - back);
      sim.put(0x1234, {0x5A});
      EXPECT_EQ(sim.exec({0xC6, 0x12, 0x34}, at), 4u);  // lda 0x1234
      EXPECT_EQ(sim.core.regs.a, 0x5A);
      EXPECT_EQ(sim.core.regs.pc, at + 3);
      sim.put(0x0090, {0x04});
      sim.exec({0x04, 0x90, 0x10}, at);  // brset 2, <0x90, +0x10
      EXPECT_EQ(sim.core.regs.pc, at + 3 + 0x10);
      EXPECT_EQ(sim.core.regs.cc & C, C);
    }
  }
}

TEST(Semantics, JsrAndRtsStackTheReturnAddress) {
  Sim sim;
  EXPECT_EQ(getreg(sim.core, regsp), 0xFFu);
  EXPECT_EQ(sim.exec({0xCD, 0x04, 0x00}), 6u);
  EXPECT_EQ(sim.core.regs.pc, 0x0400);
  EXPECT_EQ(getreg(sim.core, regsp), 0xFDu);
  EXPECT_EQ(sim.core.mem.peekbyte(0xFE), 0x02);
  EXPECT_EQ(sim.core.mem.peekbyte(0xFF), 0x03);
  EXPECT_EQ(sim.exec({0x81}, 0x0400), 6u);
  EXPECT_EQ(sim.core.regs.pc, 0x0203);
  EXPECT_EQ(getreg(sim.core, regsp), 0xFFu);
}

TEST(Semantics, SwiStacksAllAndRtiRestores) {
  Sim sim;
  sim.put(0x3FFC, {0x05, 0x00});
  sim.core.regs.a = 0xAA;
  sim.core.regs.x = 0xBB;
  sim.core.regs.cc = C | N;
  EXPECT_EQ(sim.exec({0x83}), 10u);
  EXPECT_EQ(sim.core.regs.pc, 0x0500);
  EXPECT_EQ(getreg(sim.core, regsp), 0xFAu);
  EXPECT_EQ(sim.core.regs.cc, C | N | I);
  std::uint8_t stack[5];
  sim.core.mem.peekblock(stack, 0xFB, 5);
  EXPECT_EQ(stack[0], 0xE0 | C | N);  // CC
  EXPECT_EQ(stack[1], 0xAA);          // A
  EXPECT_EQ(stack[2], 0xBB);          // X
  EXPECT_EQ(stack[3], 0x02);          // PCH
  EXPECT_EQ(stack[4], 0x01);          // PCL
  sim.core.regs.a = sim.core.regs.x = 0;
  EXPECT_EQ(sim.exec({0x80}, 0x0500), 9u);
  EXPECT_EQ(sim.core.regs.pc, 0x0201);
  EXPECT_EQ(sim.core.regs.a, 0xAA);
  EXPECT_EQ(sim.core.regs.x, 0xBB);
  EXPECT_EQ(sim.core.regs.cc, C | N);
  EXPECT_EQ(getreg(sim.core, regsp), 0xFFu);
}

TEST(Semantics, RspAndInherentNoOps) {
  Sim sim;
  sim.core.regs.sp = 0x10;
  sim.exec({0x9C});
  EXPECT_EQ(getreg(sim.core, regsp), 0xFFu);
  EXPECT_EQ(sim.exec({0x8E}), 2u);  // stop: only its cycles
  EXPECT_EQ(sim.core.regs.pc, 0x0201);
  EXPECT_EQ(sim.exec({0x8F}), 2u);
}

TEST(Interrupts, MaskedInterruptWaitsThenCostsElevenCycles) {
  Sim sim;
  sim.put(0xFFFA, {0x06, 0x00});
  setpc(sim.core, 0x0200);
  sim.core.regs.a = 0x12;
  raisevector(sim.core, 0xFFFA);
  EXPECT_EQ(irqready(sim.core), 0);
  EXPECT_EQ(takeirq(sim.core, sim.core.irqmap), 0);
  EXPECT_EQ(sim.core.regs.pc, 0x0200);
  sim.core.regs.cc = 0;
  EXPECT_EQ(irqready(sim.core), 1);
  EXPECT_EQ(takeirq(sim.core, sim.core.irqmap), 1);
  EXPECT_EQ(sim.core.regs.pc, 0x0600);
  EXPECT_EQ(sim.core.regs.cc, I);
  EXPECT_EQ(sim.time(), 11u);
  EXPECT_EQ(getreg(sim.core, regsp), 0xFAu);
  EXPECT_EQ(sim.core.mem.peekbyte(0xFB), 0xE0);  // CC as it was before the service
  EXPECT_EQ(FirstPendingInterrupt(sim.core.irqmap), 0);
}

TEST(Interrupts, HighestVectorFirstOnePerStep) {
  Sim sim;
  sim.core.regs.cc = 0;
  sim.put(0xFFF8, {0x07, 0x00, 0x06, 0x00});
  raisevector(sim.core, 0xFFF8);
  raisevector(sim.core, 0xFFFA);
  EXPECT_EQ(FirstPendingInterrupt(sim.core.irqmap), 3);
  EXPECT_EQ(takeirq(sim.core, sim.core.irqmap), 1);
  EXPECT_EQ(sim.core.regs.pc, 0x0600);
  EXPECT_EQ(takeirq(sim.core, sim.core.irqmap), 0);  // I is set by the first service
  sim.core.regs.cc = 0;
  EXPECT_EQ(takeirq(sim.core, sim.core.irqmap), 1);
  EXPECT_EQ(sim.core.regs.pc, 0x0700);
}

TEST(Interrupts, OnlyVectorAddressesRaise) {
  Sim sim;
  for (std::uint16_t address : {0xFFFF, 0xFEFE, 0x1000, 0xFF01}) raisevector(sim.core, address);
  EXPECT_EQ(FirstPendingInterrupt(sim.core.irqmap), 0);
  raisevector(sim.core, 0xFF00);
  EXPECT_EQ(FirstPendingInterrupt(sim.core.irqmap), 128);
  EXPECT_EQ(vectoraddr(128), 0xFF00);
  sim.core.irqmap = nullptr;  // no map: nothing pending, nothing raised
  raisevector(sim.core, 0xFFFE);
  EXPECT_EQ(irqready(sim.core), 0);
}

}  // namespace
