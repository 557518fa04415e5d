// The memory dialogs' field checks and remembered choices, code-line clicks and opcode
// digits, and the data popups' formats.
#include "kiv/dataviews/model/choices.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "kiv/core/tools/dbgsession.h"

namespace {

using namespace kiv::dataviews;

TEST(DialogNumbers, WholeTextsOnly) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> value;
  };
  const Case cases[] = {
      {"0x1f", 0x1F}, {"0b101", 5}, {"017", 15}, {"09", std::nullopt}, {"42", 42}, {"-0x10", -16},
      {"", std::nullopt}, {"12z", std::nullopt}, {"0x", 0}, {"0x100 ", std::nullopt}, {"0xFFFFFFFF", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(wholenumber(c.text), c.value) << c.text;
  EXPECT_EQ(signedhex(0x1F0), "0x1f0");
  EXPECT_EQ(signedhex(-16), "-0x10");
  EXPECT_EQ(signedhex(INT32_MIN), "-0x80000000");
}

// The fields refuse in their order; a random fill neither reads nor forgets the value.
TEST(FillDialog, ChecksAndRemembers) {
  FillSettings old{2, false, false, 0x100, 0x10F, 0x55};
  struct Case {
    const char *from, *to, *with;
    bool random;
    const char* error;
  };
  const Case refused[] = {
      {"", "0x10", "1", false, "Wrong Start Address"}, {"0xg", "0x10", "1", false, "Wrong Start Address"},
      {"0x10", "", "1", false, "Wrong End Address"},   {"0x10", "1 2", "1", false, "Wrong End Address"},
      {"0x10", "0x20", "", false, "Wrong value"},      {"0x10", "0x20", "x", false, "Wrong value"},
      {"", "", "", true, "Wrong Start Address"},
  };
  for (const Case& c : refused) {
    FillAnswer a = checkfill(old, 1, false, c.random, c.from, c.to, c.with);
    EXPECT_FALSE(a.settings) << c.from << "|" << c.to << "|" << c.with;
    EXPECT_STREQ(a.error, c.error) << c.from << "|" << c.to << "|" << c.with;
  }
  FillAnswer ok = checkfill(old, 4, true, false, "0x200", "0x20f", "-1");
  ASSERT_TRUE(ok.settings);
  EXPECT_EQ(ok.settings->unit, 4);
  EXPECT_TRUE(ok.settings->verify);
  EXPECT_EQ(ok.settings->start, 0x200);
  EXPECT_EQ(ok.settings->end, 0x20F);
  EXPECT_EQ(ok.settings->value, -1);
  FillAnswer random = checkfill(old, 3, false, true, "1", "2", "not read");
  ASSERT_TRUE(random.settings);
  EXPECT_EQ(random.settings->value, 0x55);
  EXPECT_EQ(random.settings->unit, 4);  // neither Byte nor Word: long

  EXPECT_EQ(fillfields({}).from, "");
  FillFields shown = fillfields(*ok.settings);
  EXPECT_EQ(shown.from, "0x200");
  EXPECT_EQ(shown.to, "0x20f");
  EXPECT_EQ(shown.with, "-0x1");
}

// A number first, then an expression, then a symbol's name; nothing when all fail.
TEST(MemoryConfiguration, AddressFields) {
  kiv::tools::DbgSession session;
  kiv::Debugger& d = *session.dbg;
  d.core.syms.defsym("start", 0x1234);
  EXPECT_EQ(evaluateaddress(d, "0x110"), 0x110u);
  EXPECT_EQ(evaluateaddress(d, "0x100+0x10"), 0x110u);
  EXPECT_EQ(evaluateaddress(d, "start"), 0x1234u);
  EXPECT_FALSE(evaluateaddress(d, "nothing_here"));
  EXPECT_FALSE(evaluateaddress(d, ""));
  MemoryChoices fresh;
  EXPECT_EQ(addressfield(fresh.datatext, dataprefix), "0x0");
  EXPECT_EQ(addressfield(fresh.codetext, codeprefix), "0x0");
  EXPECT_EQ(addressfield("plain", dataprefix), "plain");
  EXPECT_EQ(fresh.unit, 2);
  EXPECT_EQ(fresh.format, fmhex);
  EXPECT_TRUE(fresh.ascii);
  EXPECT_FALSE(fresh.code);
}

TEST(CodeWindowEdits, ColumnsAndNibbles) {
  struct Case {
    int column;
    CodeHit::Place place;
    int position;
  };
  const Case cases[] = {
      {0, CodeHit::Place::event, 0},  {3, CodeHit::Place::event, 0},   {4, CodeHit::Place::none, 0},
      {5, CodeHit::Place::opcode, 0}, {6, CodeHit::Place::opcode, 1},  {14, CodeHit::Place::opcode, 9},
      {15, CodeHit::Place::none, 0},  {16, CodeHit::Place::none, 0},   {17, CodeHit::Place::text, 0},
      {-1, CodeHit::Place::none, 0},
  };
  for (const Case& c : cases) {
    CodeHit h = codehit(c.column);
    EXPECT_EQ(h.place, c.place) << c.column;
    EXPECT_EQ(h.position, c.position) << c.column;
  }
  EXPECT_EQ(typenibble(0xA6, 0, '3'), 0x36);
  EXPECT_EQ(typenibble(0xA6, 1, 'F'), 0xAF);
  EXPECT_EQ(typenibble(0xA6, 3, 'c'), 0xAC);
  EXPECT_FALSE(typenibble(0xA6, 0, 'g'));
  EXPECT_FALSE(typenibble(0xA6, 0, ' '));
}

TEST(PopupFormats, ItemsLettersAndUpdateTexts) {
  struct Case {
    int command;
    const char* format;
    char letter;
  };
  const Case cases[] = {{344, "%ac", 'c'}, {352, "0b%z", 'b'}, {345, "0%ol", 'o'}, {346, "%l", 'd'},
                        {347, "%ul", 'u'}, {348, "0x%hl", 'x'}, {349, "%p", 'S'}};
  for (const Case& c : cases) {
    const FormatCommand* f = formatcommand(c.command);
    ASSERT_TRUE(f) << c.command;
    EXPECT_STREQ(f->format, c.format);
    EXPECT_EQ(f->letter, c.letter);
  }
  EXPECT_FALSE(formatcommand(343));  // Address of is no format
  EXPECT_FALSE(formatcommand(350));

  EXPECT_EQ(afterequals("c = -1\n"), " -1");
  EXPECT_EQ(afterequals("s = \"a=b\"\r\n"), " \"a=b\"");
  EXPECT_EQ(afterequals("no equals"), "no equals");
}

// A print's format letter gives a structure window's items their format; the automatic print
// (no letter) and letters that name no item format give none.
TEST(Choices, LetterFormats) {
  struct Case {
    char letter;
    const char* format;
  };
  const Case cases[] = {{'c', "%ac"}, {'C', "%ac"}, {'b', "0b%z"}, {'o', "0%ol"}, {'d', "%l"},
                        {'u', "%ul"}, {'x', "0x%hl"}, {'h', "0x%hl"}, {'s', "%p"}, {'S', "%p"}};
  for (const Case& c : cases) {
    const FormatCommand* f = letterformat(c.letter);
    ASSERT_TRUE(f) << c.letter;
    EXPECT_STREQ(f->format, c.format) << c.letter;
  }
  for (char none : {'\0', 'z', 'X'}) EXPECT_FALSE(letterformat(none)) << int(none);
}

// The Update dialog of a variable item opens with the value the item holds, read as the
// item reads it, and Ok on that text as it was leaves every byte as it was; a new text is
// written with the variable's type (a pointer by its width).
struct UpdateCase {
  const char* what;
  std::uint32_t type;
  std::uint32_t deriv;     // bit-field or pointer word
  std::vector<int> bytes;  // at 0x80
  const char* first;       // the dialog's first text
  const char* typed;       // a new value
  std::vector<int> after;  // the bytes it leaves
};

class UpdateDialog : public testing::TestWithParam<UpdateCase> {};

TEST_P(UpdateDialog, OpensWithTheValueAndKeepsIt) {
  const UpdateCase& c = GetParam();
  kiv::tools::DbgSession session;
  kiv::Debugger& d = *session.dbg;
  auto bytes = [&] {
    std::vector<int> b;
    for (std::size_t i = 0; i < c.bytes.size(); ++i) b.push_back(d.core.mem.peekbyte(static_cast<std::uint16_t>(0x80 + i)));
    return b;
  };
  for (std::size_t i = 0; i < c.bytes.size(); ++i) d.core.mem.pokebyte(static_cast<std::uint16_t>(0x80 + i), static_cast<std::uint8_t>(c.bytes[i]));
  kiv::VarRecord v;
  v.name = "v";
  v.type = c.type;
  v.cls = 1;
  v.derivs = {c.deriv};
  std::string first = variableupdatetext(d, v, 0x80, 1);
  EXPECT_EQ(first, c.first);
  EXPECT_FALSE(updatevariable(d, v, 0x80, 1, first, first));
  EXPECT_EQ(bytes(), c.bytes);
  EXPECT_TRUE(updatevariable(d, v, 0x80, 1, c.typed, first));
  EXPECT_EQ(bytes(), c.after);
}

constexpr std::uint32_t pointerto = debuginfo::kDvPointer << 30, function = debuginfo::kDvFunction << 28;

INSTANTIATE_TEST_SUITE_P(
    Types, UpdateDialog,
    testing::Values(
        UpdateCase{"pointer", pointerto | 8, 0x2000, {0x0E, 0x7D}, "0xe7d", "0x135", {0x01, 0x35}},
        UpdateCase{"function pointer", pointerto | function | 24, 0x2000, {0x01, 0x05}, "0x105", "0x109", {0x01, 0x09}},
        UpdateCase{"far pointer", pointerto | 8, 0x3000, {0, 0, 0x01, 0x11}, "0x111", "0x20304", {0, 2, 3, 4}},
        UpdateCase{"tiny pointer", pointerto | 8, 0x1000, {0x80}, "0x80", "0x90", {0x90}},
        UpdateCase{"bit-field", debuginfo::kTcCharField, 0x0403, {0x75}, "7", "2", {0x25}},
        UpdateCase{"enumeration", debuginfo::kTcIntEnum, 0, {0x00, 0x01}, "1", "0", {0x00, 0x00}},
        UpdateCase{"char", debuginfo::kTcChar, 0, {0xFF}, "-1", "65", {0x41}},
        UpdateCase{"long", debuginfo::kTcLong, 0, {0x00, 0x01, 0x86, 0xA0}, "100000", "-2", {0xFF, 0xFF, 0xFF, 0xFE}},
        UpdateCase{"float", debuginfo::kTcFloat, 0, {0x3F, 0xC0, 0x00, 0x00}, "1.5", "-2.0", {0xC0, 0x00, 0x00, 0x00}},
        // pi to the last bit of a double: more digits than the item shows, kept all the same
        UpdateCase{"double", debuginfo::kTcDouble, 0, {0x40, 0x09, 0x21, 0xFB, 0x54, 0x44, 0x2D, 0x18}, "3.141592653",
                   "0.5", {0x3F, 0xE0, 0, 0, 0, 0, 0, 0}}),
    [](const testing::TestParamInfo<UpdateCase>& info) {
      std::string name = info.param.what;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

}  // namespace
