// Variable item values for every basic type and display format, read through the core's item
// functions from memory laid out here.
#include <gtest/gtest.h>

#include "kiv/core/tools/dbgsession.h"

namespace {

struct ItemCase {
  std::uint32_t type;
  std::uint8_t cls;
  std::vector<int> bytes;  // at 0x80
  std::uint32_t deriv;     // bit-field or array word
  const char* format;      // the item's own format; empty for the automatic one
  const char* text;
};

class ItemValues : public testing::TestWithParam<ItemCase> {};

TEST_P(ItemValues, ReadAndFormatted) {
  const ItemCase& c = GetParam();
  kiv::tools::DbgSession session;
  kiv::Debugger& d = *session.dbg;
  std::uint16_t at = 0x80;
  for (int b : c.bytes) d.core.mem.pokebyte(at++, static_cast<std::uint8_t>(b));
  for (int i = 0; i < 4; ++i) d.core.mem.pokebyte(static_cast<std::uint16_t>(0x200 + i), "hey"[i]);
  kiv::VarRecord v;
  v.name = "v";
  v.type = c.type;
  v.cls = c.cls;
  v.derivs = {c.deriv};
  EXPECT_EQ(d.itemvalue(v, 0x80, c.format), c.text);
}

constexpr std::uint32_t array = debuginfo::kDvArray << 30, pointer = debuginfo::kDvPointer << 30;

INSTANTIATE_TEST_SUITE_P(
    Types, ItemValues,
    testing::Values(
        ItemCase{10, 1, {0xFF}, 0, "", "255"},                  // unsigned char, its default format
        ItemCase{10, 1, {0xFF}, 0, "0x%hl", "0xff"},
        ItemCase{10, 1, {0x05}, 0, "0b%z", "0b101"},
        ItemCase{10, 1, {0x41}, 0, "%ac", "A"},
        ItemCase{9, 1, {0xFF}, 0, "%l", "-1"},                 // signed char, sign-extended
        ItemCase{0x0B, 1, {0x1C}, 0x0203, "%l", "7"},          // bit-field width 3 at 2
        ItemCase{24, 1, {0x12, 0x34}, 0, "0x%hl", "0x1234"},   // int
        ItemCase{24, 1, {0xFF, 0xFE}, 0, "%l", "-2"},
        ItemCase{24, 1, {0x00, 0x0A}, 0, "0%ol", "012"},
        ItemCase{17, 1, {0xFF, 0xFE}, 0, "%ul", "65534"},      // unsigned short
        ItemCase{33, 1, {0, 1, 0, 0}, 0, "%ul", "65536"},      // unsigned long
        ItemCase{45, 1, {0x40, 0, 0, 0}, 0, "", "0.500000000"},  // long fraction
        ItemCase{40, 1, {0x3F, 0xC0, 0, 0}, 0, "", "1.5"},     // float
        ItemCase{41, 1, {0x40, 0x5E, 0xE0, 0, 0, 0, 0, 0}, 0, "", "123.5"},  // double
        ItemCase{pointer | 10, 1, {0x00, 0x00}, 0, "", " NULL"},
        ItemCase{pointer | 10, 1, {0x02, 0x00}, 0, "%p", "\"hey\""},
        ItemCase{array | 10, 1, {'a', 'b', 'c', 'd'}, 3, "%p", "\"abc\""},  // at most its length
        ItemCase{array | 10, 1, {'a', 0, 'c'}, 3, "%p", "\"a\""}));

TEST(FloatTexts, PlainNotation) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{0.001, "0.001"}, {123.5, "123.5"}, {1234567.0, "1234567.0"}, {12345678.0, "1.2345678e+07"},
               {0.00001, "1.0e-05"}, {1.5, "1.5"}, {1500.0, "1500.0"}, {0.012345, "0.012345"}, {0.01, "0.01"},
               {-0.5, "-0.5"}};
  for (const auto& c : cases) EXPECT_EQ(kiv::Values::floattext(c.value), c.text) << c.value;
}

}  // namespace
