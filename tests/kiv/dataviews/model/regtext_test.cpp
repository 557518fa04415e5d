// The register text, its field table, change marks and the in-place edits.
#include "kiv/dataviews/model/regtext.h"

#include <gtest/gtest.h>

#include "kiv/base/recorder.h"
#include "kiv/base/registers.h"

namespace {

using namespace kiv::dataviews;

struct RegFixture : testing::Test {
  kiv::RecordingServices services;
  kiv::Core core{services};
};

TEST_F(RegFixture, TextHasEightLines) {
  core.regs.a = 0x1F;
  core.regs.x = 0;
  core.regs.sp = 0xFF;
  core.regs.pc = 0x100;
  core.regs.cc = kiv::cci;
  core.syms.defsym(".time", 1234);
  std::string text = registertext(core, 77);
  EXPECT_EQ(text,
            "       a:1f\n"
            "       x:00\n"
            "      sp:ff\n"
            "    pc:0100\n"
            "   cc:.I...\n"
            "   Cycles:    \n"
            " 0000000077 \n"
            " 0000001234 ");
}

// Every line and column of the table: what a double-click reaches. Line 10 and beyond lie past
// the table and reach nothing.
TEST(RegisterHits, TableOfColumns) {
  using K = RegisterHit::Kind;
  struct Case {
    int line, column;
    K kind;
    int code, position;
  };
  const Case cases[] = {
      {0, 7, K::name, rca, 0},    {0, 8, K::outside, rca, 0}, {0, 9, K::value, rca, 0},   {0, 10, K::value, rca, 1},
      {0, 11, K::outside, rca, 0}, {1, 7, K::name, rcx, 0},   {2, 6, K::name, rcsp, 0},   {2, 10, K::value, rcsp, 1},
      {3, 4, K::name, rcpc, 0},   {3, 7, K::value, rcpc, 0},  {3, 10, K::value, rcpc, 3}, {4, 6, K::flag, rccc, 4},
      {4, 10, K::flag, rccc, 0},  {4, 5, K::outside, rccc, 0}, {5, 3, K::none, 0, 0},     {6, 1, K::none, 0, 0},
      {7, 1, K::value, rccycles, 0}, {8, 1, K::none, 0, 0},  {9, 1, K::none, 0, 0},      {10, 1, K::none, 0, 0},
      {11, 9, K::none, 0, 0},     {-1, 9, K::none, 0, 0},
  };
  for (const Case& c : cases) {
    RegisterHit h = registerhit(c.line, c.column);
    EXPECT_EQ(h.kind, c.kind) << c.line << ":" << c.column;
    if (c.kind != K::none) {
      ASSERT_NE(h.field, nullptr);
      EXPECT_EQ(h.field->code, c.code) << c.line << ":" << c.column;
    }
    if (c.kind == K::value || c.kind == K::flag) {
      EXPECT_EQ(h.position, c.position) << c.line << ":" << c.column;
    }
  }
}

TEST(RegisterText, ChangedCharacters) {
  std::vector<bool> changed = changedchars("a:1f\nx:00", "a:2f\nx:00\ny");
  std::vector<bool> expected(11);
  expected[2] = true;
  EXPECT_EQ(changed, expected);  // the longer text's tail is not marked
  EXPECT_EQ(changedchars("", "ab"), std::vector<bool>(2));
}

// Typing into A: each digit gives the value written at once; the third digit wraps to the high
// one; a non-digit changes nothing. PC edits keep four digits; the cycle counter is decimal.
TEST(RegisterEdits, DigitsWrapAndAreWrittenAtOnce) {
  RegisterEdit a = startedit(registerhit(0, 10), 0x1F);
  EXPECT_EQ(a.text, "1f");
  EXPECT_EQ(a.column(), 10);
  EXPECT_EQ(editkey(a, '7'), 0x17u);
  EXPECT_EQ(a.column(), 9);
  EXPECT_EQ(editkey(a, 'g'), std::nullopt);
  EXPECT_EQ(a.text, "17");
  EXPECT_EQ(editkey(a, 'A'), 0xA7u);
  RegisterEdit pc = startedit(registerhit(3, 7), 0x100);
  EXPECT_EQ(pc.text, "0100");
  EXPECT_EQ(editkey(pc, 'f'), 0xF100u);
  RegisterEdit cycles = startedit(registerhit(7, 10), 5);
  EXPECT_EQ(cycles.text, "0000000005");
  EXPECT_EQ(cycles.column(), 10);
  EXPECT_EQ(editkey(cycles, 'a'), std::nullopt);
  EXPECT_EQ(editkey(cycles, '9'), 9u);
  EXPECT_EQ(cycles.position, 0);  // wrapped from the tenth digit
  RegisterEdit none;
  EXPECT_EQ(editkey(none, '1'), std::nullopt);
}

TEST(RegisterEdits, FlagToggles) {
  const struct {
    std::uint8_t cc;
    int column;
    std::optional<std::uint8_t> result;
  } cases[] = {{0x00, 9, 0x02}, {0x02, 9, 0x00}, {0x08, 6, 0x18}, {0x1F, 10, 0x1E}, {0x00, 5, std::nullopt}, {0x00, 11, std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(toggleflag(c.cc, c.column), c.result) << c.column;
}

TEST_F(RegFixture, UpdateDialogValues) {
  core.syms.defsym("start", 0x1234);
  const struct {
    const char* text;
    std::optional<std::uint16_t> value;
  } cases[] = {{"start", 0x1234}, {"0x12345", 0x2345}, {"010", 8}, {"0b101", 5}, {"42", 42},
               {"", std::nullopt}, {"12z", std::nullopt}, {"nosuch", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(updatevalue(core, c.text), c.value) << c.text;
  // A's register model keeps the low byte of what the dialog passes.
  kiv::putreg(core, rca, *updatevalue(core, "0x12345"));
  EXPECT_EQ(core.regs.a, 0x45);
}

}  // namespace
