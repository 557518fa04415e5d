// The dialogs' control classes made for real (Windows build, under Wine with a display):
// characters typed into each edit class (hexadecimal, mask, decimal, general, read-only),
// a click into the list box that ignores the mouse beside one into a plain list box, and the
// registration's failure and clean-up.
#include "kiv/gui/controlclasses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kiv::gui::registercontrolclasses;
using kiv::gui::unregistercontrolclasses;

class ControlClasses : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(registercontrolclasses(instance, brush), nullptr); }
  void TearDown() override {
    for (HWND w : made) DestroyWindow(w);
    unregistercontrolclasses(instance, brush);
  }
  HWND make(const char* cls, DWORD style = 0) {
    HWND w = CreateWindowExA(0, cls, "", WS_POPUP | WS_VISIBLE | style, 0, 0, 200, 100, nullptr, nullptr, instance,
                             nullptr);
    made.push_back(w);
    return w;
  }
  static std::string textof(HWND w) {
    char text[256] = {};
    GetWindowTextA(w, text, sizeof text);
    return text;
  }
  HINSTANCE instance = GetModuleHandleA(nullptr);
  HBRUSH brush = nullptr;
  std::vector<HWND> made;
};

TEST_F(ControlClasses, TypedCharacters) {
  struct Case {
    const char* cls;
    const char* preset;
    const char* keys;  // \b is Backspace
    const char* text;
  };
  const Case cases[] = {
      {"HEXEDIT", "", "0x1F", "0x1F"},
      {"HEXEDIT", "", "g?%$X9", "X9"},
      {"HEXEDIT", "", "12\b3", "13"},
      {"MASKEDIT", "", "1?x?G", "1?x?"},
      {"NUMEDIT", "", "12a3x-", "123"},
      {"NUMEDIT", "", "45\b\b6", "6"},
      {"GENEDIT", "", "%$x1zX?", "%$x1X"},
      {"READEDIT", "kept", "ab\b1", "kept"},
      {"EDIT", "", "g?", "g?"},  // the plain edit takes all: the classes above make the difference
  };
  for (const Case& c : cases) {
    HWND edit = make(c.cls);
    ASSERT_NE(edit, nullptr) << c.cls;
    SetWindowTextA(edit, c.preset);
    SendMessageA(edit, EM_SETSEL, 0x7FFF, 0x7FFF);
    for (const char* k = c.keys; *k; ++k) SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(*k), 1);
    EXPECT_EQ(textof(edit), c.text) << c.cls << " typed " << c.keys;
  }
}

// A click into DISABLEDBOX leaves its selection; the same click into a LISTBOX moves it.
TEST_F(ControlClasses, DisabledBoxIgnoresTheMouse) {
  for (const char* cls : {"DISABLEDBOX", "LISTBOX"}) {
    HWND box = make(cls, LBS_NOTIFY);
    ASSERT_NE(box, nullptr) << cls;
    for (const char* item : {"one", "two", "three"}) SendMessageA(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    SendMessageA(box, LB_SETCURSEL, 2, 0);
    RECT first{};
    SendMessageA(box, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
    LPARAM at = MAKELPARAM(first.left + 2, first.top + 2);
    SendMessageA(box, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(box, WM_LBUTTONUP, 0, at);
    EXPECT_EQ(SendMessageA(box, LB_GETCURSEL, 0, 0), std::string(cls) == "LISTBOX" ? 0 : 2) << cls;
  }
}

// GROUP3D keeps the font it is given; GAUGE is there with its brush, which goes with it.
TEST_F(ControlClasses, GroupFontAndGauge) {
  HWND group = make("GROUP3D", BS_GROUPBOX);
  ASSERT_NE(group, nullptr);
  HFONT font = static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
  SendMessageA(group, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
  WNDCLASSA button{};
  GetClassInfoA(nullptr, "BUTTON", &button);
  EXPECT_EQ(reinterpret_cast<HFONT>(GetWindowLongPtrA(group, button.cbWndExtra)), font);
  WNDCLASSA gauge{};
  EXPECT_TRUE(GetClassInfoA(instance, "GAUGE", &gauge));
  EXPECT_NE(brush, nullptr);
  EXPECT_EQ(gauge.hbrBackground, brush);
}

// A second registration fails at the first class and names it; unregistering clears all.
TEST_F(ControlClasses, RegistrationFailureNamesTheClass) {
  HBRUSH second = nullptr;
  EXPECT_STREQ(registercontrolclasses(instance, second), "GENEDIT");
  EXPECT_EQ(second, nullptr);
  unregistercontrolclasses(instance, brush);
  EXPECT_EQ(brush, nullptr);
  WNDCLASSA info{};
  EXPECT_FALSE(GetClassInfoA(instance, "HEXEDIT", &info));
  EXPECT_FALSE(GetClassInfoA(instance, "GAUGE", &info));
  ASSERT_EQ(registercontrolclasses(instance, brush), nullptr);  // for TearDown
}

}  // namespace
