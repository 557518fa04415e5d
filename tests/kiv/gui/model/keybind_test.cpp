// Function-key bindings: key texts, the menu suffix, the settings value form (partial
// entries), the first key of a command, and the menu changes after binding and clearing.
#include "kiv/gui/model/keybind.h"

#include <set>

#include <gtest/gtest.h>

namespace {

using namespace kiv::shell;

TEST(KeyBind, KeyTextsAndMenuSuffix) {
  EXPECT_EQ(keytext(0, 0), "<F1>");
  EXPECT_EQ(keytext(4, modifierstate(true, false)), "<Shift><F5>");
  EXPECT_EQ(keytext(11, modifierstate(true, true)), "<Shift><Ctrl><F12>");
  EXPECT_EQ(withkeysuffix("&Go", "<Shift><F5>"), "&Go \b<Shift><F5>");
  EXPECT_EQ(withkeysuffix("&Go \b<F2>", "<F3>"), "&Go \b<F3>");  // replaced, not appended
  EXPECT_EQ(withoutkeysuffix("&Go \b<F3>"), "&Go ");
  EXPECT_EQ(withoutkeysuffix("&Go"), "&Go");
  EXPECT_EQ(withkeysuffix(std::string(70, 'x'), "<F1>").size(), kMenuTextMax);
}

TEST(KeyBind, BuiltInF1AndKeysByCode) {
  KeyBindings k;
  EXPECT_EQ(k.commandforkey(112, 0), 13001);
  EXPECT_EQ(k.commandforkey(112, 1), 0);
  EXPECT_EQ(k.commandforkey(111, 0), 0);  // not a function key
  EXPECT_EQ(k.commandforkey(124, 0), 0);
  EXPECT_EQ(*k.nameof(13001), "<F1>");
  EXPECT_FALSE(k.nameof(201));
  EXPECT_TRUE(k.menutextchanges().empty());  // the menu resource already shows <F1>
}

TEST(KeyBind, FirstKeyOfACommandByModifierOrder) {
  KeyBindings k;
  k.set(6, 3, 201);
  k.set(6, 1, 201);  // Shift comes after Ctrl in the search, before Shift+Ctrl
  k.set(6, 2, 201);
  EXPECT_EQ(*k.nameof(201), "<Ctrl><F7>");
  k.set(2, 3, 201);
  EXPECT_EQ(*k.nameof(201), "<Shift><Ctrl><F3>");  // keys come first
}

TEST(KeyBind, SettingsValueForm) {
  struct Case {
    const char* value;
    std::array<int, 4> f2;
  };
  const Case cases[] = {
      {"201,202,203,204", {201, 202, 203, 204}},
      {" 201, -1 ,3,4", {201, -1, 0, 0}},  // stops at the blank before the comma
      {"201,x,203,204", {201, 0, 0, 0}},
      {"5", {5, 0, 0, 0}},
      {"", {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    Profile p;
    p.parse(std::string("[KeyBindings]\n<F2>=") + c.value + "\n");
    KeyBindings k;
    k.load(p);
    for (int m = 0; m < 4; ++m) EXPECT_EQ(k.binding(1, m), c.f2[m]) << c.value << " " << m;
    EXPECT_EQ(k.binding(0, 0), 13001);  // F1 has no entry: built-in kept
  }
  KeyBindings k;
  k.set(4, 1, 201);
  Profile p;
  ASSERT_TRUE(k.save(p));
  EXPECT_EQ(p.get("KeyBindings", "<F1>", ""), "13001,0,0,0");
  EXPECT_EQ(p.get("KeyBindings", "<F5>", ""), "0,201,0,0");
  KeyBindings back;
  back.load(p);
  EXPECT_EQ(back.binding(4, 1), 201);
}

TEST(KeyBind, MenuChangesAfterBindClearAndCancel) {
  KeyBindings k;
  k.set(4, 1, 201);
  EXPECT_EQ(k.menutextchanges(), (std::vector<MenuTextChange>{{201, "<Shift><F5>"}}));
  EXPECT_TRUE(k.menutextchanges().empty());
  k.set(4, 1, 0);
  EXPECT_EQ(k.menutextchanges(), (std::vector<MenuTextChange>{{201, ""}}));
  k.set(0, 0, 203);  // Set, then Cancel: the shown bindings come back
  k.restoreshown();
  EXPECT_EQ(k.binding(0, 0), 13001);
  EXPECT_TRUE(k.menutextchanges().empty());
}

TEST(KeyBind, DialogListHasEveryRow) {
  std::set<int> commands;
  for (const BindableCommand& b : kBindableCommands) {
    ASSERT_NE(b.text, nullptr);
    commands.insert(b.command);
  }
  EXPECT_EQ(commands.size(), 63u);  // 360 is listed twice, under two texts
}

}  // namespace
