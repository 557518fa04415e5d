// The edit classes' typing rules, one table row per class and character, the caption
// mnemonic of the 3-D group box, and the item a letter that several menu items share chooses.
#include "kiv/gui/model/controls.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace kiv::shell;

TEST(EditClasses, TypingRules) {
  struct Case {
    const char* cls;
    const char* typed;
    Typed result;
  };
  const Case cases[] = {
      {"HEXEDIT", "0x1F", Typed::pass},   {"HEXEDIT", "aBcX", Typed::pass},
      {"HEXEDIT", "g", Typed::refuse},    {"HEXEDIT", "?", Typed::refuse},
      {"HEXEDIT", "%$ -", Typed::refuse}, {"HEXEDIT", "\b\r\x1b", Typed::pass},
      {"MASKEDIT", "?x0F", Typed::pass},  {"MASKEDIT", "%", Typed::refuse},
      {"GENEDIT", "%$xX9", Typed::pass},  {"GENEDIT", "?g", Typed::refuse},
      {"NUMEDIT", "0129\b", Typed::pass}, {"NUMEDIT", "aFx-", Typed::refuse},
      {"READEDIT", "a0\b\r?", Typed::swallow},
  };
  for (const Case& c : cases) {
    const EditClass* e = editclass(c.cls);
    ASSERT_NE(e, nullptr) << c.cls;
    for (const char* p = c.typed; *p; ++p)
      EXPECT_EQ(typedchar(*e, static_cast<unsigned char>(*p)), c.result) << c.cls << " '" << *p << "'";
  }
  EXPECT_EQ(typedchar(*editclass("HEXEDIT"), 0xE9), Typed::refuse);  // not a digit in the C locale
  EXPECT_EQ(editclass("EDIT"), nullptr);
  EXPECT_EQ(editclasses().size(), 5u);
}

TEST(EditClasses, CaptionMnemonic) {
  struct Case {
    const char* caption;
    const char* text;
    int underline;
  };
  const Case cases[] = {
      {"&Key Selection", "Key Selection", 0},
      {"Key &Selection", "Key Selection", 4},
      {"A && B", "A & B", -1},
      {"&&&Go", "&Go", 1},
      {"Trailing&", "Trailing", -1},
      {"", "", -1},
  };
  for (const Case& c : cases) {
    Mnemonic m = mnemonicof(c.caption);
    EXPECT_EQ(m.text, c.text) << c.caption;
    EXPECT_EQ(m.underline, c.underline) << c.caption;
  }
}

// The File menu's O: Load Session and Save Layout both underline it; the letter that stands
// first in its text wins, ties go to the first item, a letter of one item is the menu's own.
TEST(MenuMnemonics, SharedLetter) {
  const std::vector<std::string> file = {"&Load  (Code and Symbols)", "&Reload Segment", "Application &Map",
                                         "Load La&yout", "Save Lay&out", "L&oad Session", "Save &Session",
                                         "&About Kiv ...", "E&xit"};
  struct Case {
    std::vector<std::string> texts;
    char key;
    std::optional<std::size_t> chosen;
  };
  const Case cases[] = {
      {file, 'o', 5},
      {file, 'O', 5},
      {file, 's', std::nullopt},  // Save &Session alone
      {file, 'q', std::nullopt},
      {{"&Command", "Sour&ce Information"}, 'c', 0},
      {{"S&how", "\b&Help"}, 'h', 0},
      {{"A && B", "&Apply", "&All"}, 'a', 1},
      {{}, 'o', std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(sharedmnemonic(c.texts, c.key), c.chosen) << c.key;
}

}  // namespace
