// Target data conventions: float layouts, return registers, storage classes, pointers.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "kiv/base/dataconv.h"
#include "simfixture.h"

namespace {

using namespace kiv;
using kivtest::Sim;

using Bytes4 = std::array<std::uint8_t, 4>;
using Bytes8 = std::array<std::uint8_t, 8>;

// The flag picks the width: false reads a 4-byte big-endian float, true an 8-byte double. Infinity
// and NaN have no result of their own: 7F 80 and 7F C0 both give the largest finite float. The
// denormal 00 00 12 00 reads as 0.
TEST(DataConv, TargetFloatsToDoubles) {
  EXPECT_EQ(tgttodbl(Bytes4{0x3F, 0x80, 0, 0}, false), 1.0);
  EXPECT_EQ(tgttodbl(Bytes4{0xC0, 0x00, 0, 0}, false), -2.0);
  EXPECT_EQ(tgttodbl(Bytes4{0x7F, 0x80, 0, 0}, false), 3.4028234663852886e+38);
  EXPECT_EQ(tgttodbl(Bytes4{0x7F, 0xC0, 0, 0}, false), 3.4028234663852886e+38);
  EXPECT_EQ(tgttodbl(Bytes4{0x00, 0x00, 0x12, 0}, false), 0.0);
  EXPECT_EQ(tgttodbl(Bytes8{0x3F, 0xF0, 0, 0, 0, 0, 0, 0}, true), 1.0);
  EXPECT_EQ(tgttodbl(Bytes8{0x3F, 0xB9, 0x99, 0x99, 0x99, 0x99, 0x99, 0x9A}, true), 0.1);
  const Bytes4 caller{0xC0, 0x00, 0, 0};
  Bytes4 copy = caller;
  tgttodbl(copy, false);
  EXPECT_EQ(copy, caller);  // the caller's bytes are left as they were
}

// Narrowing to 4 bytes truncates: 0.1 ends in CC, where rounding to nearest would give CD.
// Infinity is written as 7F 80 00 00, although tgttodbl reads those bytes back as a finite number.
TEST(DataConv, DoublesToTargetBytes) {
  Bytes4 f{};
  dbltotgt(0.1, f, false);
  EXPECT_EQ(f, (Bytes4{0x3D, 0xCC, 0xCC, 0xCC}));
  Bytes8 d{};
  dbltotgt(0.1, d, true);
  EXPECT_EQ(d, (Bytes8{0x3F, 0xB9, 0x99, 0x99, 0x99, 0x99, 0x99, 0x9A}));
  dbltotgt(-2.0, f, false);
  EXPECT_EQ(f, (Bytes4{0xC0, 0x00, 0, 0}));
  dbltotgt(0.0, f, false);
  EXPECT_EQ(f, (Bytes4{0, 0, 0, 0}));
  dbltotgt(std::numeric_limits<double>::infinity(), f, false);
  EXPECT_EQ(f, (Bytes4{0x7F, 0x80, 0, 0}));
  dbltotgt(-std::numeric_limits<double>::infinity(), d, true);
  EXPECT_EQ(d, (Bytes8{0xFF, 0xF0, 0, 0, 0, 0, 0, 0}));
  dbltotgt(std::nan(""), f, false);
  EXPECT_TRUE(f[1] & 0x40);
  // Eight bytes hold the whole double, so the round trip can be compared exactly; in 4 bytes 1e-30
  // would lose its low bits.
  for (double v : {1.5, -1234.25, 3e30, 1e-30}) {
    dbltotgt(v, d, true);
    EXPECT_EQ(tgttodbl(d, true), v);
  }
}

TEST(DataConv, ReturnPlaces) {
  Sim sim;
  EXPECT_EQ(retlocname(2), "reg. a");
  EXPECT_EQ(retlocname(16), "reg. x:a");
  setretval(sim.core, 0x1234, 16);
  EXPECT_EQ(getxa(sim.core), 0x1234);
  // Clearing x drops the 0x12 left by the previous call, so 0x0078 shows that type 75 delivers
  // only the low byte of 0x5678.
  sim.core.regs.x = 0;
  setretval(sim.core, 0x5678, 75);
  EXPECT_EQ(getxa(sim.core), 0x0078);
}

TEST(DataConv, VariableAddressesByClass) {
  Sim sim;
  sim.core.regs.a = 0x34;
  sim.core.regs.x = 0x12;
  FrameView outer{nullptr, "outer", 0, 0xE0};
  FrameView inner{&outer, "inner", 1, 0xF0};
  std::string current;
  // Reads current by reference, so each case below chooses the matching frame by assigning it;
  // "none" matches neither.
  OnVarList lookup = [&](std::uint8_t, const void* scope, std::string_view) {
    return static_cast<const char*>(scope) == current;
  };
  struct Case {
    std::uint8_t cls;
    std::uint32_t type;
    std::int32_t address;
    const char* scope;
    std::uint16_t expected;
  };
  // Class 2 adds 2 beyond the offset, 0xF0 + 3 + 2 = 0xF5, while class 3 subtracts, 0xF0 - 2 =
  // 0xEE. Class 4 gives 0 when lookup accepts no frame. Class 7 is 0xF0 + 4 in inner, but in outer
  // it yields the contents of a or x:a.
  const Case cases[] = {
      {2, 0, 3, "inner", 0xF5}, {3, 0, 2, "inner", 0xEE}, {1, 0, 0x300, "none", 0x300},
      {4, 0, 0x300, "none", 0}, {4, 0, 0x300, "outer", 0x300}, {7, 16, 4, "inner", 0xF4},
      {7, 2, 4, "outer", 0x34}, {7, 16, 4, "outer", 0x1234}, {15, 2, 0x300, "inner", 0x300},
      {9, 0, 0, "outer", 0xE0},
  };
  for (const auto& c : cases) {
    current = c.scope;
    VarView var{c.cls, c.type, c.address, "v"};
    EXPECT_EQ(varaddr(sim.core, var, &inner, lookup), c.expected) << int(c.cls) << c.scope;
  }
}

TEST(DataConv, FixFramesStopsAtAnUnnamedLocal) {
  std::vector<VarView> locals{{7, 0, 0, "a"}, {3, 0, 0, "b"}, {7, 0, 0, ""}, {7, 0, 0, "c"}};
  fixframes(locals, 0x100, 0x104);
  EXPECT_EQ(locals[0].storageclass, 7);
  // With equal addresses class 7 becomes 23; class 3 stays, and the empty name ends the walk
  // before "c".
  fixframes(locals, 0x100, 0x100);
  EXPECT_EQ(locals[0].storageclass, 23);
  EXPECT_EQ(locals[1].storageclass, 3);
  EXPECT_EQ(locals[2].storageclass, 7);
  EXPECT_EQ(locals[3].storageclass, 7);
}

TEST(DataConv, PointersAndFrames) {
  Sim sim;
  EXPECT_EQ(ptrtypename(0x3000, false), "@far *");
  EXPECT_EQ(ptrtypename(0x1000, false), "*");
  EXPECT_EQ(ptrtypename(0x0000, true), "\x01\x05@near \x01\x01*");
  EXPECT_EQ(ptrmask(0x2000), 0xFFFFu);
  std::string name = "p";
  ptrtypeprefix(name, 0x3000, false);
  EXPECT_EQ(name, "@far *p");
  sim.core.mem.pokeword(0x80, 0x1234);
  EXPECT_EQ(getptrval(sim.core, 1, 0x80, 0x0000), 0x1234u);
  putptrval(sim.core, 1, 0x90, 0xAABBCCDD, 0x3000);
  EXPECT_EQ(sim.core.mem.peeklong(0x90), 0xAABBCCDDu);
  // Class 7 must leave memory alone: 0xAA is still the first byte of the long stored just above.
  putptrval(sim.core, 7, 0x90, 0, 0x1000);
  EXPECT_EQ(sim.core.mem.peekbyte(0x90), 0xAA);
  EXPECT_EQ(framebase(sim.core, 0, 0), 0x100);
  EXPECT_EQ(framebase(sim.core, 5, 0), 0xFF);
  setframebase(sim.core, 5, 1);
  EXPECT_EQ(getframebase(sim.core), 0xFE);
  EXPECT_EQ(ctxmain(0), 1);
  EXPECT_EQ(ctxmain(1), 0);
}

}  // namespace
