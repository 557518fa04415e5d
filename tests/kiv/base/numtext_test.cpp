// Number reading and writing, escapes and floating-point text.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "kiv/base/floattext.h"
#include "kiv/base/numtext.h"

namespace {

using namespace kiv;

// Checks reading and writing of integers, escapes and floating-point text, mostly through tables
// of input and expected result. A reader reports both the value and how many characters it took,
// and the tests check the two together, because a caller continues from where the number ended.
// The writers are compared with exact strings, so sign, padding and exponent layout all count.
struct LongCase {
  std::string_view text;
  int base;
  std::int32_t value;
  std::size_t used;
};

// Base 1 stands for C-style prefixes here, and a trailing l is consumed too: "  -0x1Fl" is two
// blanks, a sign, four characters of number and the suffix, 8 in all. Reading stops at the first
// character that is no digit of the base, so "019" yields 1 after two characters.
TEST(NumText, ReadsLongsWithPrefixesSignsAndSuffix) {
  const LongCase cases[] = {
      {"  -0x1Fl", 1, -31, 8}, {"0b101", 1, 5, 5},     {"017", 1, 15, 3},
      {"019", 1, 1, 2},        {"0", 1, 0, 1},         {"+42", 10, 42, 3},
      {"0xff", 16, 255, 4},    {"zz", 36, 1295, 2},    {"12L", 10, 12, 3},
      {"4294967297", 10, 1, 10}, {"", 1, 0, 0},        {"\x7f 9x", 1, 9, 3},
  };
  for (const auto& c : cases) {
    // No row expects -7, so a reader that leaves the variable unwritten fails, even on the empty
    // text, which must store 0.
    std::int32_t v = -7;
    EXPECT_EQ(buftol(c.text, v, c.base), c.used) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
}

// The one reader of C-style numbers: prefixes, where it stops, and overflow told, not hidden.
TEST(NumText, ReadsCStyleNumbers) {
  struct Case {
    std::string_view text;
    int base;
    std::uint32_t value;
    std::size_t used;
    std::size_t digits;
    int readbase;
    bool overflow;
  };
  const Case cases[] = {
      {"0x1F", 1, 31, 4, 2, 16, false},
      {"0Xff;", 1, 255, 4, 2, 16, false},
      {"0x", 1, 0, 2, 0, 16, false},             // a prefix without a digit
      {"0xg", 1, 0, 2, 0, 16, false},
      {"0b101", 1, 5, 5, 3, 2, false},
      {"0B1", 1, 1, 3, 1, 2, false},
      {"0b2", 1, 0, 1, 1, 8, false},             // "0b" before no binary digit: the octal 0
      {"0b", 1, 0, 1, 1, 8, false},
      {"017", 1, 15, 3, 3, 8, false},
      {"019", 1, 1, 2, 2, 8, false},             // 9 is no octal digit
      {"0", 1, 0, 1, 1, 8, false},
      {"42u", 1, 42, 2, 2, 10, false},
      {"", 1, 0, 0, 0, 10, false},
      {"-1", 1, 0, 0, 0, 10, false},             // no sign
      {"4294967295", 1, 0xFFFFFFFFu, 10, 10, 10, false},
      {"4294967296", 1, 0, 10, 10, 10, true},    // one past 32 bits
      {"4294967297", 10, 1, 10, 10, 10, true},   // the low bits kept
      {"0xFFFFFFFF", 1, 0xFFFFFFFFu, 10, 8, 16, false},
      {"0x100000000", 1, 0, 11, 9, 16, true},
      {"037777777777", 1, 0xFFFFFFFFu, 12, 12, 8, false},
      {"040000000000", 1, 0, 12, 12, 8, true},
      {"0b11111111111111111111111111111111", 1, 0xFFFFFFFFu, 34, 32, 2, false},
      {"0b111111111111111111111111111111111", 1, 0xFFFFFFFFu, 35, 33, 2, true},
      {"99999999999999999999", 1, 0x630FFFFFu, 20, 20, 10, true},
      {"0x1f", 16, 31, 4, 2, 16, false},         // base 16 skips the prefix
      {"1f", 16, 31, 2, 2, 16, false},
      {"0x1f", 10, 0, 1, 1, 10, false},          // other bases read digits alone
      {"zz", 36, 1295, 2, 2, 36, false},
      {"12", 99, 12, 2, 2, 10, false},           // a base out of range reads decimal
  };
  for (const Case& c : cases) {
    CNumber n = readcnumber(c.text, c.base);
    EXPECT_EQ(n.value, c.value) << c.text;
    EXPECT_EQ(n.used, c.used) << c.text;
    // The prefix counts in used but not in digits. That separates "0x" (used 2, digits 0) from a
    // real "0" (used 1, digits 1), although both have the value 0.
    EXPECT_EQ(n.digits, c.digits) << c.text;
    EXPECT_EQ(n.base, c.readbase) << c.text;
    // On overflow the value is still the number modulo 2^32: 4294967297 - 4294967296 leaves 1,
    // with the flag set.
    EXPECT_EQ(n.overflow, c.overflow) << c.text;
  }
}

// 70000 - 65536 = 4464. All five digits are consumed although the value does not fit.
TEST(NumText, ShortsKeepTheLow16Bits) {
  std::int16_t v = 0;
  EXPECT_EQ(buftos("70000", v, 10), 5u);
  EXPECT_EQ(v, 4464);
}

// A positive base writes the 32 bits as unsigned, while 0 or a negative base writes them as
// signed, which is why 0xFFFFFFFF appears both as 4294967295 and as -1.
TEST(NumText, WritesSignedAndUnsigned) {
  EXPECT_EQ(ltobuf(0xFFFFFFFF, 16), "ffffffff");
  EXPECT_EQ(ltobuf(0xFFFFFFFF, 10), "4294967295");
  EXPECT_EQ(ltobuf(0xFFFFFFFF, 0), "-1");
  EXPECT_EQ(ltobuf(0xFFFFFFFF, -10), "-1");
  // The lowest 32-bit value has no positive counterpart in 32 bits, so a writer that simply
  // negates it would go wrong here.
  EXPECT_EQ(ltobuf(0x80000000, 0), "-2147483648");
  EXPECT_EQ(ltobuf(5, 2), "101");
  // itobuf takes its sign from bit 15, so 0xFFFF is already -1.
  EXPECT_EQ(itobuf(0xFFFF, 0), "-1");
  EXPECT_EQ(itobuf(0xFFFF, 16), "ffff");
  EXPECT_EQ(ltobuf(7, 1), "7");  // a base that cannot write digits falls back to decimal
}

// The position starts on the backslash and ends on the last character used, not after it. An
// escaped character from the given list returns minus its one-based place: the star is second in
// "?*", hence -2. In "\19" the 9 counts as a digit: 1 * 8 + 9 = 17.
TEST(NumText, DecodesEscapes) {
  struct Case {
    std::string_view text;
    std::int16_t value;
    std::size_t end;
  };
  const Case cases[] = {
      {"\\N", 10, 1}, {"\\101", 65, 3}, {"\\v", 11, 1}, {"\\", '\\', 0},
      {"\\q", 'q', 1}, {"\\19", 17, 2},  {"\\*", -2, 1},
  };
  for (const auto& c : cases) {
    std::size_t pos = 0;
    EXPECT_EQ(escchar(c.text, pos, "?*"), c.value) << c.text;
    EXPECT_EQ(pos, c.end) << c.text;
  }
}

TEST(FloatText, FixedAndExponentLayouts) {
  EXPECT_EQ(dtofix(2.5, 60, 2), "2.50");
  EXPECT_EQ(dtofix(-0.05, 60, 3), "-0.050");
  // The second argument limits the digits before the point, and the low ones are kept: 1234 with a
  // limit of 2 gives 34.
  EXPECT_EQ(dtofix(1234.0, 2, 0), "34");
  // Digits beyond the precision of a double come out as zeros, not as the binary remainder
  // 0.29999999999999999.
  EXPECT_EQ(dtofix(0.3, 60, 17), "0.30000000000000000");
  EXPECT_EQ(dtofix(0.0, 60, 1), "0.0");
  EXPECT_EQ(dtoexp(1234.5, 1, 3), "1.234e+03");
  EXPECT_EQ(dtoexp(0, 1, 2), "0.00e+00");
  EXPECT_EQ(dtoexp(-2, 1, 0), "-2e+00");
  // The exponent has at least two digits and grows to three when needed.
  EXPECT_EQ(dtoexp(1e-120, 1, 1), "1.0e-120");
}

TEST(FloatText, NonFiniteValuesNeitherHangNorConvert) {
  double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(dtofix(inf, 60, 2), "inf");
  EXPECT_EQ(dtoexp(-inf, 1, 2), "-inf");
  EXPECT_EQ(dtofix(std::nan(""), 60, 2), "nan");
  double x = inf;
  // Halving infinity or doubling zero never reaches the target range, so both must return at once
  // with exponent 0.
  EXPECT_EQ(normhalf(x), 0);
  x = 0;
  EXPECT_EQ(normhalf(x), 0);
  x = 12;
  // normhalf splits a value into a fraction and a power of two: 12 = 0.75 * 2^4.
  EXPECT_EQ(normhalf(x), 4);
  EXPECT_EQ(x, 0.75);
  EXPECT_EQ(dscale10(1, 30000), inf);
  EXPECT_EQ(dscale10(1, -30000), 0);
}

// The count covers the leading blank and the exponent and stops before the x. A trailing l is
// consumed, as "3e2l" shows.
TEST(FloatText, ReadsReals) {
  double v = 0;
  EXPECT_EQ(buftod(" -12.5e-1x", v), 9u);
  EXPECT_DOUBLE_EQ(v, -1.25);
  EXPECT_EQ(buftod("3e2l", v), 4u);
  EXPECT_DOUBLE_EQ(v, 300);
}

}  // namespace
