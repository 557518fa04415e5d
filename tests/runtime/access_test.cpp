// The run-time library's memory routines on the simulator: accesses through a 16-bit pointer
// (c_h:X) and a page-zero X, bit-field stores under a mask, block copies, calls through a
// pointer, the long switch table, and the macros btst, sci and scm.
#include <gtest/gtest.h>

#include "tests/runtime/lab.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using rtlab::be;

std::uint8_t low(std::uint32_t address) { return static_cast<std::uint8_t>(address); }

// Loads and stores of bytes, words and longs through c_h:X, the stores across a page
// boundary; long moves through a page-zero X. Every routine keeps X; the stores keep A.
TEST(Runtime, PointerAccess) {
  LAB_LOAD(run, "        pointers");
  run.poke("in4", {0x11, 0x22, 0x33, 0x44});
  run.poke("in4b", {0x55, 0x66, 0x77, 0x88});
  run.poke("in1", {0x99});
  run.poke("in2", {0xAA, 0xBB});
  ASSERT_TRUE(run.go());
  EXPECT_EQ(run.peek("out1", 5), (Bytes{0x22, 0x22, 0x33, 0x99, 0xBB}));  // getb, getw (X, A), A after putb, putw
  EXPECT_EQ(run.peek("out2", 4), (Bytes{0x11, 0x22, 0x33, 0x44}));
  EXPECT_EQ(run.peek("out3", 4), (Bytes{0x55, 0x66, 0x77, 0x88}));
  EXPECT_EQ(run.peek("out4", 8), (Bytes{0xEE, 0x99, 0xAA, 0xBB, 0x55, 0x66, 0x77, 0x88}));
  EXPECT_EQ(run.peek("out5", 4), (Bytes{0x11, 0x22, 0x33, 0x44}));
  std::uint32_t far = run.address("far"), edge = run.address("edge");
  EXPECT_EQ(run.peek("outx", 7), (Bytes{low(far + 1), low(far), low(run.address("zp")), low(edge + 1), low(edge + 2),
                                        low(edge + 4), low(run.address("zp2"))}));
}

// c_bitf0 and c_bitf1 keep the bits of the mask in A and take the others from c_reg and
// c_reg+1; c_eewbf does the same and moves the pointer on, across the page boundary.
TEST(Runtime, BitFieldStoresUnderAMask) {
  LAB_LOAD(run, "        bitfields");
  struct Case {
    Bytes old, values, keep;
  };
  const Case cases[] = {
      {{0x00, 0xFF, 0x0F, 0x5A}, {0x12, 0x34}, {0xE3, 0xFF}},  // a 3-bit field at bit 2; byte 2 kept whole
      {{0x00, 0x00, 0xFF, 0x00}, {0xFF, 0x00}, {0x00, 0x0F}},  // all of byte 1, the high nibble of byte 2
      {{0xAA, 0xAA, 0xAA, 0xAA}, {0x55, 0x55}, {0x7F, 0xFE}},  // one bit each
  };
  for (const Case& c : cases) {
    run.poke("in4", c.old);
    run.poke("in2", c.values);
    run.poke("in1", c.keep);
    ASSERT_TRUE(run.go());
    Bytes want = c.old;
    for (int i = 0; i < 2; ++i)
      want[i + 1] = static_cast<std::uint8_t>((c.old[i + 1] & c.keep[i]) | (c.values[i] & ~c.keep[i]));
    EXPECT_EQ(run.peek("out1", 4), want);
    EXPECT_EQ(run.peek("out2", 4), want);
    std::uint32_t far = run.address("far"), next = run.address("edge") + 3;
    EXPECT_EQ(run.peek("outx", 4), (Bytes{low(far + 1), low(far + 1), low(next), static_cast<std::uint8_t>(next >> 8)}));
  }
}

// Each block copy moves exactly its count of bytes, in order, and keeps c_h and c_reg (the
// optimizer takes c_reg to change only in the c_i... and c_u... routines).
TEST(Runtime, BlockCopies) {
  LAB_LOAD(run, "        copies");
  const Bytes source = {1, 2, 3, 4, 5, 6, 7, 8};
  run.poke("in4", {1, 2, 3, 4});
  run.poke("in4b", {5, 6, 7, 8});
  for (int count = 1; count <= 8; ++count) {
    run.poke("in1", {static_cast<std::uint8_t>(count)});
    ASSERT_TRUE(run.go());
    Bytes want(8, 0xEE);
    std::copy(source.begin(), source.begin() + count, want.begin());
    for (const char* out : {"out1", "out2", "out3", "out4", "out5"}) EXPECT_EQ(run.peek(out, 8), want) << out << " " << count;
    auto high = static_cast<std::uint8_t>(run.address("edge") >> 8);
    EXPECT_EQ(run.peek("outx", 4), (Bytes{high, high, low(run.address("zp2")), static_cast<std::uint8_t>(count)}));
  }
}

// c_call passes A to the function at c_h:X and c_calla passes X to the one at c_h:A; the
// functions return to the caller. c_jltab jumps to the label of the matching long value, or
// to the default label.
TEST(Runtime, CallsThroughPointersAndTheLongSwitchTable) {
  LAB_LOAD(run, "        calls");
  const std::pair<std::uint32_t, std::uint8_t> cases[] = {{5, 1}, {static_cast<std::uint32_t>(-70000), 2}, {0x12345678, 3},
                                                          {0, 9}, {0x12345679, 9}, {0x05000000, 9}};
  for (auto [value, taken] : cases) {
    run.poke("in4", be(value, 4));
    ASSERT_TRUE(run.go());
    EXPECT_EQ(run.peek("out1", 4), (Bytes{0x41, 0x42, 0x37, 0x38}));
    EXPECT_EQ(run.peek("out2", 1)[0], taken) << value;
  }
}

// btst copies a bit (given by number and address, or as a bit symbol) into C; scm gives C =
// the interrupt mask; sci's C is clear exactly when bil branches, as the optimizer assumes.
TEST(Runtime, MacrosForMissingInstructions) {
  LAB_LOAD(run, "        macros");
  for (std::uint8_t byte : {0x00, 0x20, 0xDF, 0xFF}) {
    run.poke("in1", {byte});
    ASSERT_TRUE(run.go());
    std::uint8_t bit = (byte >> 5) & 1;
    Bytes fl = run.peek("fl", 4);
    EXPECT_EQ(fl[0], bit);
    EXPECT_EQ(run.peek("out1", 1)[0], bit);
    EXPECT_EQ(fl[1], 1);
    EXPECT_EQ(fl[2], 0);
    EXPECT_TRUE(fl[3] == 0 || fl[3] == 3) << int(fl[3]);
  }
}

}  // namespace
