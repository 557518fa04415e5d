// The program symbol list and its special cells.
#include <gtest/gtest.h>

#include "kiv/base/decoder.h"
#include "kiv/base/registers.h"
#include "simfixture.h"

namespace {

using namespace kiv;
using kivtest::Sim;

std::string names(const SymbolList& list) {
  std::string out;
  for (const auto& r : list.records()) out += r.name + " ";
  return out;
}

TEST(Symbols, OrderAndNearest) {
  SymbolList list;
  list.defsym("b", 0x200);
  list.defsym(".t", 0);
  list.defsym("a", 0x100);
  list.defsym("a2", 0x100);
  list.defsym("big", 0x80000000u);
  EXPECT_EQ(names(list), ".t a a2 b big ");
  EXPECT_EQ(list.nearsym(0x100)->name, "a");
  EXPECT_EQ(list.nearsym(0x180)->name, "a2");
  EXPECT_EQ(list.nearsym(0x0FF), nullptr);
  EXPECT_EQ(list.nearsym(0xFFFFFFFFu)->name, "big");
  list.defsym("a", 0x300);
  EXPECT_EQ(names(list), ".t a2 b a big ");
  EXPECT_EQ(list.rensym("a")->value, 0x300u);
  list.delusersyms();
  EXPECT_EQ(names(list), ".t ");
}

TEST(Symbols, NearestSkipsDotNames) {
  SymbolList list;
  list.defsym(".time", 0x40);
  EXPECT_EQ(list.nearsym(0x40), nullptr);
  EXPECT_EQ(list.exactsym(0x40), nullptr);
}

TEST(Symbols, TimeCellFollowsItsSymbol) {
  Sim sim;
  sim.put(0x0200, {0x9D, 0x9D, 0x9D});
  setpc(sim.core, 0x0200);
  step(sim.core);
  EXPECT_EQ(sim.core.syms.rensym(".time")->value, 2u);
  sim.core.syms.delsym(".time");
  EXPECT_EQ(sim.core.syms.cells().time, nullptr);
  step(sim.core);
  sim.core.syms.defsym(".time", 100);
  step(sim.core);
  EXPECT_EQ(sim.core.syms.rensym(".time")->value, 102u);
  sim.core.syms.delusersyms();
  EXPECT_NE(sim.core.syms.cells().time, nullptr);
  for (const char* special : {".xtime", ".nbins", ".merr"})
    EXPECT_NE(sim.core.syms.rensym(special), nullptr) << special;
}

}  // namespace
