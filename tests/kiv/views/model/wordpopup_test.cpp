// The popups over words: what held keys choose for a C word and an assembler symbol, where
// Update and the data breakpoints apply, the relabelled items, the boxes of the address
// popups, the update field's number rules and the update dialog's place on the screen.
#include "kiv/views/model/wordpopup.h"

#include <gtest/gtest.h>

namespace {

using namespace kiv::views;

TEST(WordPopup, KeysChooseTheVariableAction) {
  using A = std::optional<VariableAction>;
  struct Case {
    bool function;
    char held;
    int mouse;
    A action;
  };
  const Case cases[] = {
      {false, 0, 0, VariableAction{}},
      {false, 'A', 0, VariableAction{"dbreak /T:a count", 0}},
      {false, 'R', popshift, VariableAction{"dbreak /T:r count", 0}},  // the keyboard key wins
      {false, 'W', popctrl, VariableAction{"dbreak /T:w count", 0}},
      {false, 0, popshift, VariableAction{"", popevaluate}},
      {false, 0, popctrl, VariableAction{"", popmonitor}},
      {false, 0, popshift | popctrl, VariableAction{"", popupdate}},
      {true, 0, 0, VariableAction{}},
      {true, 0, popshift, VariableAction{"", popbrowse}},
      {true, 0, popctrl, VariableAction{"", popinfo}},
      {true, 0, popshift | popctrl, std::nullopt},
      {false, 'X', 0, VariableAction{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.held ? c.held : '-') + std::to_string(c.mouse) + (c.function ? "f" : "v"));
    EXPECT_EQ(variableaction("count", c.function, c.held, c.mouse), c.action);
  }
  // A word that the command language would read as more than one item is refused.
  EXPECT_EQ(variableaction("a;quit", false, 'W', 0), std::nullopt);
}

TEST(WordPopup, KeysChooseTheSymbolAction) {
  EXPECT_EQ(symbolaction(0), 0);
  EXPECT_EQ(symbolaction(popshift), popasmaddressof);
  EXPECT_EQ(symbolaction(popctrl), popasmshowdata);
  EXPECT_EQ(symbolaction(popshift | popctrl), popasmshowcode);
}

TEST(WordPopup, KindsAndTypes) {
  struct Case {
    bool evaluated;
    int kind;
    std::uint32_t type;
    bool update;
  };
  const Case cases[] = {
      {true, 1, 0x05, true},       {false, 1, 0x05, false},      {true, 0, 0x05, false},
      {true, 6, 0xC0000005, false}, {true, 6, 0x80000005, true}, {true, 1, 0x48, false},
      {true, 1, 0x49, false},
  };
  for (const Case& c : cases) EXPECT_EQ(updatable(c.evaluated, c.kind, c.type), c.update) << c.kind << " " << c.type;
  for (int kind = 0; kind < 26; ++kind) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(inmemory(kind), kind == 1 || kind == 6);
    EXPECT_EQ(islabel(kind), kind == 18 || kind == 19);
    bool reg = kind == 4 || kind == 5 || kind == 7 || kind == 13 || kind == 15 || kind == 22 || kind == 23 || kind == 24;
    EXPECT_EQ(registerheld(kind), reg);
  }
}

TEST(WordPopup, RelabelledItems) {
  struct Case {
    int item;
    bool function;
    const char* label;
  };
  const Case cases[] = {
      {popevaluate, false, "&Evaluate...  total"},     {popmonitor, false, "&Monitor...    total"},
      {popinfo, false, "&Info.....     total"},        {popinfo, true, "&Info.....     total()"},
      {popupdate, false, "&Update...     total"},      {popaccessbreak, false, "&Access Break... total"},
      {popreadbreak, false, "&Read Break...    total"}, {popwritebreak, false, "&Write Break...    total"},
  };
  for (const Case& c : cases) EXPECT_EQ(popuplabel(c.item, "total", c.function), c.label);
}

TEST(WordPopup, AddressBoxes) {
  EXPECT_EQ(addressoftext("loop", 0x1f), "&loop = 0x1f   ");
  EXPECT_EQ(memoryvaluetext("loop", popasmbyte, 0x3), "[loop].b = 0x3    ");
  EXPECT_EQ(memoryvaluetext("loop", popasmword, 0x1234), "[loop].w = 0x1234 ");
  EXPECT_EQ(memoryvaluetext("loop", popasmlong, 0x12345678), "[loop].l = 0x12345678");
  EXPECT_EQ(unitletter(popasmmonitorword, popasmmonitorbyte), 'w');
  EXPECT_EQ(unitletter(popasmupdatelong, popasmupdatebyte), 'l');
}

TEST(WordPopup, UpdateField) {
  EXPECT_EQ(updatefieldtext(0x1f), "0x1f");
  EXPECT_EQ(updatefieldtext(-16), "-0x10");
  EXPECT_EQ(updatefieldtext(0), "0x0");
  using N = std::optional<std::int32_t>;
  struct Case {
    const char* text;
    N value;
  };
  const Case cases[] = {
      {"0x1F", 31}, {"0X1f", 31}, {"0b101", 5}, {"017", 15}, {"42", 42}, {" -3 ", -3}, {"+7", 7}, {"0", 0},
      {"0x1g", N{}}, {"09", N{}}, {"", N{}}, {"0x", N{}}, {"abc", N{}}, {"-0x10", -16},
      {"0b", N{}}, {"0b2", N{}}, {"4294967295", -1}, {"0xffffffff", -1},
      // A number past 32 bits is refused, not wrapped to a small value.
      {"4294967296", N{}}, {"4294967338", N{}}, {"0x100000005", N{}}, {"-4294967297", N{}},
  };
  for (const Case& c : cases) EXPECT_EQ(fieldnumber(c.text), c.value) << c.text;
}

TEST(WordPopup, UpdateDialogStaysOnTheScreen) {
  // 18 pixels below the point, relative to the frame; pulled back 5 pixels from the edges.
  EXPECT_EQ(updatedialogplace(300, 200, 100, 50, 200, 100, 1024, 768), (DialogPlace{200, 168}));
  EXPECT_EQ(updatedialogplace(1000, 750, 0, 0, 200, 100, 1024, 768), (DialogPlace{819, 663}));
  EXPECT_EQ(updatedialogplace(10, 10, 100, 100, 200, 100, 1024, 768), (DialogPlace{0, 0}));
}

}  // namespace
