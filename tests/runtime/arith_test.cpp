// The run-time library's arithmetic on the simulator against the host: long operations in
// all four entries, long and float compares with the flags and the signed branch macros,
// shifts, 8- and 16-bit multiply and divide, conversions, and float arithmetic.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <ostream>

#include "tests/runtime/lab.h"

namespace {

using rtlab::be;
using rtlab::fromlbe;

constexpr std::uint32_t kLongEdges[] = {0,          1,          2,          3,          7,          255,
                                        256,        0x7FFF,     0x10000,    0x12345678, 0x7FFFFFFF, 0x80000000,
                                        0x80000001, 0xEDCBA988, 0xFFFF0000, 0xFFFFFFF9, 0xFFFFFFFE, 0xFFFFFFFF};

std::uint32_t u(std::int64_t v) { return static_cast<std::uint32_t>(v); }
std::int32_t s(std::uint32_t v) { return static_cast<std::int32_t>(v); }

struct LongOp {
  const char* name;
  // The expected result, or nothing where C leaves the operation undefined.
  std::function<std::optional<std::uint32_t>(std::uint32_t, std::uint32_t)> host;
};

bool signedtrap(std::uint32_t a, std::uint32_t b) { return b == 0 || (a == 0x80000000 && b == 0xFFFFFFFF); }

const LongOp kLongOps[] = {
    {"add", [](std::uint32_t a, std::uint32_t b) { return std::optional(a + b); }},
    {"sub", [](std::uint32_t a, std::uint32_t b) { return std::optional(a - b); }},
    {"and", [](std::uint32_t a, std::uint32_t b) { return std::optional(a & b); }},
    {"or", [](std::uint32_t a, std::uint32_t b) { return std::optional(a | b); }},
    {"xor", [](std::uint32_t a, std::uint32_t b) { return std::optional(a ^ b); }},
    {"mul", [](std::uint32_t a, std::uint32_t b) { return std::optional(static_cast<std::uint32_t>(std::uint64_t{a} * b)); }},
    {"div", [](std::uint32_t a, std::uint32_t b) { return signedtrap(a, b) ? std::nullopt : std::optional(u(s(a) / s(b))); }},
    {"mod", [](std::uint32_t a, std::uint32_t b) { return signedtrap(a, b) ? std::nullopt : std::optional(u(s(a) % s(b))); }},
    {"udv", [](std::uint32_t a, std::uint32_t b) { return b ? std::optional(a / b) : std::nullopt; }},
    {"umd", [](std::uint32_t a, std::uint32_t b) { return b ? std::optional(a % b) : std::nullopt; }},
};

void PrintTo(const LongOp& op, std::ostream* os) { *os << op.name; }

class LongBinop : public testing::TestWithParam<LongOp> {};

// Every entry of an operation gives the host's result for every pair of edge values, keeps
// X, and the g entries leave the result in memory and in c_lreg alike.
TEST_P(LongBinop, AllEntriesMatchTheHost) {
  const LongOp& op = GetParam();
  LAB_LOAD(run, std::string("        binop   l,") + op.name);
  const std::vector<std::uint8_t> xs = {static_cast<std::uint8_t>(run.address("far")), static_cast<std::uint8_t>(run.address("zp")),
                                        static_cast<std::uint8_t>(run.address("far")), static_cast<std::uint8_t>(run.address("zp"))};
  for (std::uint32_t a : kLongEdges)
    for (std::uint32_t b : kLongEdges) {
      std::optional<std::uint32_t> want = op.host(a, b);
      if (!want) continue;
      run.poke("in4", be(a, 4));
      run.poke("in4b", be(b, 4));
      ASSERT_TRUE(run.go());
      SCOPED_TRACE(testing::Message() << std::hex << "0x" << a << " " << op.name << " 0x" << b);
      for (const char* out : {"out1", "out2", "out3", "out4", "out5"}) EXPECT_EQ(fromlbe(run.peek(out, 4)), *want) << out;
      EXPECT_EQ(run.peek("outx", 4), xs);
    }
}

INSTANTIATE_TEST_SUITE_P(Runtime, LongBinop, testing::ValuesIn(kLongOps),
                         [](const testing::TestParamInfo<LongOp>& info) { return std::string(info.param.name); });

// The flags bits of lab.inc's fl cells.
constexpr std::uint8_t kC = 1, kZ = 2, kN = 4, kBranched = 8;

std::uint8_t orderflags(bool equal, bool signedless, bool unsignedless) {
  return static_cast<std::uint8_t>((equal ? kZ : 0) | (signedless ? kN : 0) | (unsignedless ? kC : 0));
}

// A long compare sets Z for equal, N for signed less and C for unsigned less, through both
// entries, so that ble and bgt branch by the signed order; c_lreg and X are kept.
TEST(Runtime, LongCompareSetsTheFlagsOfBothOrders) {
  LAB_LOAD(run, "        compare l,cmp");
  for (std::uint32_t a : kLongEdges)
    for (std::uint32_t b : kLongEdges) {
      run.poke("in4", be(a, 4));
      run.poke("in4b", be(b, 4));
      ASSERT_TRUE(run.go());
      SCOPED_TRACE(testing::Message() << std::hex << "0x" << a << " ? 0x" << b);
      std::uint8_t want = orderflags(a == b, s(a) < s(b), a < b);
      std::vector<std::uint8_t> fl = run.peek("fl", 4);
      EXPECT_EQ(fl[0], want);
      EXPECT_EQ(fl[1], want);
      EXPECT_EQ(fl[2], s(a) <= s(b) ? kBranched : 0) << "ble";
      EXPECT_EQ(fl[3], s(a) > s(b) ? kBranched : 0) << "bgt";
      EXPECT_EQ(fromlbe(run.peek("out1", 4)), a);
      EXPECT_EQ(run.peek("outx", 2), (std::vector<std::uint8_t>{static_cast<std::uint8_t>(run.address("far")),
                                                                 static_cast<std::uint8_t>(run.address("zp"))}));
    }
}

std::uint32_t fbits(float f) { return std::bit_cast<std::uint32_t>(f); }
float bitsf(std::uint32_t b) { return std::bit_cast<float>(b); }

const float kFloatEdges[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.5f, 1.5f, -2.25f, 3.0f, 1e-30f, -1e-30f, 1e30f, -1e30f, 123456.0f, 1.0000001f};

// A float compare orders by value (the two zeros equal): Z equal, N and C less; ble and bgt
// follow; c_lreg is kept.
TEST(Runtime, FloatCompareOrdersByValue) {
  LAB_LOAD(run, "        compare f,cmp");
  for (float a : kFloatEdges)
    for (float b : kFloatEdges) {
      run.poke("in4", be(fbits(a), 4));
      run.poke("in4b", be(fbits(b), 4));
      ASSERT_TRUE(run.go());
      SCOPED_TRACE(testing::Message() << a << " ? " << b);
      std::uint8_t want = orderflags(a == b, a < b, a < b);
      std::vector<std::uint8_t> fl = run.peek("fl", 4);
      EXPECT_EQ(fl[0], want);
      EXPECT_EQ(fl[1], want);
      EXPECT_EQ(fl[2], a <= b ? kBranched : 0) << "ble";
      EXPECT_EQ(fl[3], a > b ? kBranched : 0) << "bgt";
      EXPECT_EQ(fromlbe(run.peek("out1", 4)), fbits(a));
    }
}

// Tests against zero through memory (both entries) and through c_lreg: Z zero, N negative;
// C clear for longs, set with N for floats. X is kept.
TEST(Runtime, ZeroTestsOfLongsAndFloats) {
  struct Case {
    const char* type;
    std::uint32_t value;
    std::uint8_t flags;
  };
  const Case cases[] = {
      {"l", 0, kZ}, {"l", 1, 0}, {"l", 0x100, 0}, {"l", 0x80000000, kN}, {"l", 0xFFFFFFFF, kN}, {"l", 0x7FFFFFFF, 0},
      {"f", fbits(0.0f), kZ}, {"f", fbits(-0.0f), kZ}, {"f", fbits(2.0f), 0}, {"f", fbits(-1e-30f), kN | kC}, {"f", fbits(1e-30f), 0},
  };
  for (const char* type : {"l", "f"}) {
    LAB_LOAD(run, std::string("        zerotest ") + type);
    for (const Case& c : cases) {
      if (std::string(c.type) != type) continue;
      run.poke("in4", be(c.value, 4));
      ASSERT_TRUE(run.go());
      SCOPED_TRACE(testing::Message() << type << " 0x" << std::hex << c.value);
      EXPECT_EQ(run.peek("fl", 3), (std::vector<std::uint8_t>{c.flags, c.flags, c.flags}));
      std::uint8_t zp = static_cast<std::uint8_t>(run.address("zp"));
      EXPECT_EQ(run.peek("outx", 3), (std::vector<std::uint8_t>{static_cast<std::uint8_t>(run.address("far")), zp, zp}));
    }
  }
}

struct ShiftOp {
  const char* name;
  std::function<std::uint32_t(std::uint32_t, int)> host;
};

const ShiftOp kShifts[] = {
    {"lsh", [](std::uint32_t v, int n) { return v << n; }},
    {"rsh", [](std::uint32_t v, int n) { return u(s(v) >> n); }},
    {"ursh", [](std::uint32_t v, int n) { return v >> n; }},
};

void PrintTo(const ShiftOp& op, std::ostream* os) { *os << op.name; }

class LongShift : public testing::TestWithParam<ShiftOp> {};

// Shifts of c_lreg and of memory by every count below 32 match the host.
TEST_P(LongShift, EveryCountMatchesTheHost) {
  const ShiftOp& op = GetParam();
  LAB_LOAD(run, std::string("        shift   ") + op.name);
  for (std::uint32_t v : {0x00000001u, 0x80000000u, 0x12345678u, 0xFEDCBA98u, 0xFFFFFFFFu})
    for (int n = 0; n < 32; ++n) {
      run.poke("in4", be(v, 4));
      run.poke("in1", {static_cast<std::uint8_t>(n)});
      ASSERT_TRUE(run.go());
      SCOPED_TRACE(testing::Message() << std::hex << "0x" << v << " " << op.name << " " << std::dec << n);
      for (const char* out : {"out1", "out2", "out3", "out5"}) EXPECT_EQ(fromlbe(run.peek(out, 4)), op.host(v, n)) << out;
    }
}

INSTANTIATE_TEST_SUITE_P(Runtime, LongShift, testing::ValuesIn(kShifts),
                         [](const testing::TestParamInfo<ShiftOp>& info) { return std::string(info.param.name); });

const std::uint16_t kWordEdges[] = {0, 1, 2, 7, 10, 127, 128, 255, 256, 1000, 0x7FFF, 0x8000, 0x8001, 0xFC18, 0xFFF6, 0xFFF9, 0xFFFF};

// 16-bit multiply, divide and remainder (c_reg:A by c_h:X): the result in c_reg:A and the
// other half of a division in c_h:X, for every pair of edge values C defines.
TEST(Runtime, WordMultiplyDivideAndRemainder) {
  struct Case {
    const char* name;
    bool sign;
    char first, second;  // what c_reg:A and c_h:X hold after: '*' product, '/' quotient, '%' remainder
  };
  for (Case c : {Case{"imul", true, '*', 0}, Case{"idiv", true, '/', '%'}, Case{"imod", true, '%', '/'},
                 Case{"udiv", false, '/', '%'}, Case{"umod", false, '%', '/'}}) {
    LAB_LOAD(run, std::string("        word    ") + c.name);
    for (std::uint16_t a : kWordEdges)
      for (std::uint16_t b : kWordEdges) {
        auto sa = static_cast<std::int16_t>(a), sb = static_cast<std::int16_t>(b);
        if (c.first != '*' && (b == 0 || (c.sign && a == 0x8000 && b == 0xFFFF))) continue;
        auto result = [&](char what) -> std::uint16_t {
          if (what == '*') return static_cast<std::uint16_t>(a * b);
          if (c.sign) return static_cast<std::uint16_t>(what == '/' ? sa / sb : sa % sb);
          return static_cast<std::uint16_t>(what == '/' ? a / b : a % b);
        };
        run.poke("in2", be(a, 2));
        run.poke("in2b", be(b, 2));
        ASSERT_TRUE(run.go());
        SCOPED_TRACE(testing::Message() << c.name << " " << a << " " << b);
        EXPECT_EQ(fromlbe(run.peek("out1", 2)), result(c.first));
        if (c.second) {
          EXPECT_EQ(fromlbe(run.peek("out2", 2)), result(c.second));
        }
      }
  }
}

// 8-bit division (A by X): quotient in A, remainder in X, signed and unsigned.
TEST(Runtime, ByteDivide) {
  for (bool sign : {true, false}) {
    LAB_LOAD(run, sign ? "        byte    sdiv" : "        byte    cdiv");
    for (int a = 0; a < 256; a += 3)
      for (int b : {1, 2, 3, 7, 10, 127, 128, 129, 200, 253, 255}) {
        auto sa = static_cast<std::int8_t>(a), sb = static_cast<std::int8_t>(b);
        if (sign && sa == -128 && sb == -1) continue;
        run.poke("in1", {static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b)});
        ASSERT_TRUE(run.go());
        SCOPED_TRACE(testing::Message() << (sign ? "sdiv " : "cdiv ") << a << " " << b);
        int q = sign ? sa / sb : a / b, r = sign ? sa % sb : a % b;
        EXPECT_EQ(run.peek("out1", 1)[0], static_cast<std::uint8_t>(q));
        EXPECT_EQ(run.peek("out2", 1)[0], static_cast<std::uint8_t>(r));
      }
  }
}

// c_smul: c_lreg times an unsigned byte in A.
TEST(Runtime, LongTimesByte) {
  LAB_LOAD(run, "        convert smul");
  for (std::uint32_t v : kLongEdges)
    for (std::uint8_t m : {0, 1, 2, 10, 128, 255}) {
      run.poke("in4", be(v, 4));
      run.poke("in2", {0, m});
      ASSERT_TRUE(run.go());
      EXPECT_EQ(fromlbe(run.peek("out1", 4)), v * m) << v << " * " << int(m);
    }
}

// Integer to long and to float conversions from each input form: the int in c_reg:A (itol,
// itof) or in X:A (xtol, xtof), signed or unsigned, and the long in c_lreg (ltof, ultof).
TEST(Runtime, IntegerConversions) {
  struct Case {
    const char* name;
    bool fromlong, sign, tofloat;
  };
  const Case cases[] = {{"itol", false, true, false},  {"uitol", false, false, false}, {"xtol", false, true, false},
                        {"uxtol", false, false, false}, {"itof", false, true, true},    {"uitof", false, false, true},
                        {"xtof", false, true, true},    {"uxtof", false, false, true},  {"ltof", true, true, true},
                        {"ultof", true, false, true}};
  for (const Case& c : cases) {
    LAB_LOAD(run, std::string("        convert ") + c.name);
    std::vector<std::uint32_t> inputs(std::begin(kLongEdges), std::end(kLongEdges));
    // 25 significant bits: rounded down, to even on a tie, and up.
    for (std::uint32_t more : {0x01000001u, 0x01000003u, 0x7FFFFFC0u, 0x7FFFFF40u}) inputs.push_back(more);
    for (std::uint32_t in : inputs) {
      std::int64_t value = c.fromlong ? (c.sign ? s(in) : std::int64_t(in))
                                      : (c.sign ? std::int16_t(in & 0xFFFF) : std::int64_t(in & 0xFFFF));
      run.poke("in4", be(in, 4));
      run.poke("in2", be(in & 0xFFFF, 2));
      ASSERT_TRUE(run.go());
      EXPECT_EQ(fromlbe(run.peek("out1", 4)), c.tofloat ? fbits(static_cast<float>(value)) : u(value)) << c.name << " " << value;
    }
  }
}

// Float to integer conversions truncate towards zero: to a long in c_lreg, an int in c_reg:A
// (ftoi) or X:A (ftox).
TEST(Runtime, FloatToIntegerConversions) {
  const float values[] = {0.0f, -0.0f, 0.75f, -0.75f, 1.0f, -1.0f, 2.5f, -2.5f, 100.99f, -32768.0f,
                          32767.9f, 65535.0f, 8388608.0f, 16777217.0f, 1e9f, -2147483648.0f, 1e-30f};
  for (const char* name : {"ftol", "ftoi", "ftox"}) {
    LAB_LOAD(run, std::string("        convert ") + name);
    for (float f : values) {
      run.poke("in4", be(fbits(f), 4));
      ASSERT_TRUE(run.go());
      auto want = static_cast<std::int64_t>(std::trunc(f));
      SCOPED_TRACE(testing::Message() << name << " " << f);
      if (std::string(name) == "ftol") {
        EXPECT_EQ(fromlbe(run.peek("out1", 4)), u(want));
      } else if (std::abs(want) < 65536) {
        EXPECT_EQ(fromlbe(run.peek(std::string(name) == "ftoi" ? "out2" : "out3", 2)), u(want) & 0xFFFF);
      }
    }
  }
}

struct FloatCase {
  float a, b;
  char op;
};

// Float add, subtract, multiply and divide through all four entries give the host's IEEE
// results: exact ones, results rounded to nearest with ties to even (bits lost while the
// operands are aligned count too), zeros, and an overflow to the pattern of infinity.
TEST(Runtime, FloatArithmetic) {
  const FloatCase cases[] = {
      {1.5f, 2.25f, '+'},       {3.0f, -5.0f, '+'},     {1024.0f, 0.125f, '+'},   {-1.0f, 1.0f, '+'},
      {0.0f, -7.5f, '+'},       {6.0f, 0.0f, '+'},      {1e30f, 1e-30f, '+'},     {0.75f, 0.25f, '+'},
      {-2.0f, -2.0f, '+'},      {16777215.0f, 1.0f, '+'}, {16777216.0f, 1.0f, '+'}, {16777216.0f, 3.0f, '+'},
      {16777215.0f, 0.5f, '+'}, {0.1f, 0.2f, '+'},      {1e10f, 7.0f, '+'},       {3e38f, 3e38f, '+'},
      {1.0f, std::nextafter(5.9604645e-08f, 1.0f), '+'},  // just above half an ulp, only by a bit shifted out
      {3.0f, 5.0f, '-'},        {5.0f, 3.0f, '-'},      {-1.5f, -1.5f, '-'},      {1.0f, 0.5f, '-'},
      {0.0f, 2.0f, '-'},        {1.0f, 0.0009765625f, '-'}, {1e-10f, 1e-10f, '-'},  {1.0f, 1e-8f, '-'},
      {1.0f, 5.9604645e-08f, '-'}, {1.0f, 2.9802322e-08f, '-'}, {1.0f, 4.4703484e-08f, '-'}, {0.3f, 0.1f, '-'},
      {1.0f, std::nextafter(2.9802322e-08f, 1.0f), '-'},
      {0.5f, -8.0f, '*'},       {3.0f, 7.0f, '*'},      {-1.5f, -1.5f, '*'},      {0.0f, 9.0f, '*'},
      {1e20f, 0.0f, '*'},       {1.1f, 1.1f, '*'},      {0.1f, 3.0f, '*'},        {123.456f, 7.89f, '*'},
      {1e30f, 1e30f, '*'},      {3.0f, 0.33333334f, '*'}, {-16777215.0f, 16777215.0f, '*'},
      {10.0f, 4.0f, '/'},       {7.0f, -2.0f, '/'},     {1.0f, 8.0f, '/'},        {-9.0f, 3.0f, '/'},
      {0.0f, 5.0f, '/'},        {1.5f, 0.75f, '/'},     {100.0f, 0.5f, '/'},      {1.0f, 3.0f, '/'},
      {2.0f, 3.0f, '/'},        {22.0f, 7.0f, '/'},     {1.0f, 16777215.0f, '/'}, {16777215.0f, 16777214.0f, '/'},
  };
  for (char op : {'+', '-', '*', '/'}) {
    const char* name = op == '+' ? "add" : op == '-' ? "sub" : op == '*' ? "mul" : "div";
    LAB_LOAD(run, std::string("        binop   f,") + name);
    for (const FloatCase& c : cases) {
      if (c.op != op) continue;
      float result = op == '+' ? c.a + c.b : op == '-' ? c.a - c.b : op == '*' ? c.a * c.b : c.a / c.b;
      std::uint32_t want = fbits(result == 0 ? 0.0f : result);  // the routines make +0
      run.poke("in4", be(fbits(c.a), 4));
      run.poke("in4b", be(fbits(c.b), 4));
      ASSERT_TRUE(run.go());
      SCOPED_TRACE(testing::Message() << c.a << " " << op << " " << c.b);
      for (const char* out : {"out1", "out2", "out3", "out4", "out5"})
        EXPECT_EQ(fromlbe(run.peek(out, 4)), want) << out << " = " << bitsf(fromlbe(run.peek(out, 4)));
    }
  }
}

}  // namespace
