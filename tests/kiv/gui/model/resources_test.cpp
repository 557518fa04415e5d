// The compiled resources as the program loads them: every named menu, bar, popup, dialog,
// icon, bitmap and the accelerators are present; the frame menu and the popups hold the
// texts, command numbers and initial marks dumped in golden/menus.txt; the places the
// program finds by position (the window list, the monitors' Format submenu) hold.
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "kiv/gui/model/bars.h"
#include "kiv/res/resource.h"
#include "tests/common/golden.h"

namespace {

// One line per item: depth, id (or "popup"/"----"), flags, the text with the backspace
// shown as "\b".
void dump(HMENU menu, int depth, std::string& out) {
  int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    char text[256] = {};
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_ID | MIIM_STATE | MIIM_SUBMENU | MIIM_FTYPE | MIIM_STRING;
    info.dwTypeData = text;
    info.cch = sizeof text - 1;
    ASSERT_TRUE(GetMenuItemInfoA(menu, i, TRUE, &info));
    std::string line(depth * 2, ' ');
    if (info.fType & MFT_SEPARATOR) {
      out += line + "----\n";
      continue;
    }
    line += info.hSubMenu ? std::string("popup") : std::to_string(info.wID);
    if (info.fState & MFS_CHECKED) line += " checked";
    if (info.fState & MFS_GRAYED) line += " grayed";
    line += " \"";
    for (const char* p = text; *p; ++p) line += *p == '\b' ? std::string("\\b") : std::string(1, *p);
    out += line + "\"\n";
    if (info.hSubMenu) dump(info.hSubMenu, depth + 1, out);
  }
}

struct LoadedMenu {
  HMENU menu;
  explicit LoadedMenu(const char* name) : menu(LoadMenuA(GetModuleHandleA(nullptr), name)) {}
  ~LoadedMenu() {
    if (menu) DestroyMenu(menu);
  }
};

std::string menuText(HMENU menu, int position) {
  char text[128] = {};
  GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
  return text;
}

TEST(Resources, MenusAsTheProgramLoadsThem) {
  std::string out;
  std::vector<const char*> names = {
      kivres::kFrameMenu,         kivres::kCommandMenu,       kivres::kRegisterBarMenu,
      kivres::kGenericBarMenu,    kivres::kDisassemblyBarMenu, kivres::kSourceBarMenu,
      kivres::kVariablesBarMenu,  kivres::kStructureBarMenu,  kivres::kMonitorsBarMenu,
      kivres::kCodeMemoryBarMenu, kivres::kDataMemoryBarMenu,
  };
  for (const char* popup : kivres::kPopupMenus) names.push_back(popup);
  names.push_back(kivres::kTreeFunctionPopup);
  names.push_back(kivres::kTreeVariablePopup);
  for (const char* name : names) {
    LoadedMenu m(name);
    ASSERT_NE(m.menu, nullptr) << name;
    out += std::string("[") + name + "]\n";
    dump(m.menu, 0, out);
  }
  testing_support::expectgolden(out, HC05_TEST_DATA "/golden/menus.txt");
}

TEST(Resources, PlacesFoundByPosition) {
  LoadedMenu frame(kivres::kFrameMenu);
  ASSERT_NE(frame.menu, nullptr);
  EXPECT_EQ(GetMenuItemCount(frame.menu), 10);
  EXPECT_EQ(menuText(frame.menu, 7), "&Windows");  // the MDI window list
  EXPECT_EQ(menuText(frame.menu, 0), "&File");
  // Each popup resource shows its first submenu.
  for (const char* name : kivres::kPopupMenus) {
    LoadedMenu m(name);
    ASSERT_NE(m.menu, nullptr) << name;
    EXPECT_EQ(GetMenuItemCount(m.menu), 1) << name;
    EXPECT_NE(GetSubMenu(m.menu, 0), nullptr) << name;
  }
  LoadedMenu mon("MONPOPUP");
  HMENU format = GetSubMenu(GetSubMenu(mon.menu, 0), 2);  // greyed by position
  ASSERT_NE(format, nullptr);
  EXPECT_EQ(GetMenuItemID(format, 0), static_cast<UINT>(CM_FMTADDRESSOF));
  // Items relabelled at run time are reached by command.
  LoadedMenu asmPopup("ASMPOPUP"), lblPopup("LBLPOPUP");
  EXPECT_NE(GetMenuState(asmPopup.menu, CM_ASMADDRESSOF, MF_BYCOMMAND), 0xFFFFFFFFu);
  EXPECT_NE(GetMenuState(lblPopup.menu, CM_LBLADDRESSOF, MF_BYCOMMAND), 0xFFFFFFFFu);
}

TEST(Resources, DialogsIconsBitmapsAndAccelerators) {
  HINSTANCE self = GetModuleHandleA(nullptr);
  for (const char* dialog : {kivres::kAboutDialog, kivres::kMessageDialog,
                             kivres::kMessageMoreDialog, kivres::kKeyBindDialog})
    EXPECT_NE(FindResourceA(self, dialog, MAKEINTRESOURCEA(5)), nullptr) << dialog;  // RT_DIALOG
  for (const char* icon : {kivres::kFrameIcon, kivres::kProgramIcon, kivres::kStackIcon,
                           kivres::kMonitorIcon, kivres::kRegisterIcon, kivres::kListIcon,
                           kivres::kDataIcon, kivres::kDisassemblyIcon, kivres::kCommandIcon,
                           kivres::kViewIcon, kivres::kVariablesIcon, kivres::kFileIcon,
                           kivres::kFunctionIcon}) {
    HICON h = LoadIconA(self, icon);
    EXPECT_NE(h, nullptr) << icon;
  }
  for (const char* name : {kivres::kCoverOnBitmap, kivres::kCoverOffBitmap}) {
    HBITMAP b = LoadBitmapA(self, name);
    ASSERT_NE(b, nullptr) << name;
    BITMAP info{};
    ASSERT_TRUE(GetObjectA(b, sizeof info, &info));
    EXPECT_EQ(info.bmWidth, 12) << name;
    EXPECT_EQ(info.bmHeight, 12) << name;
    DeleteObject(b);
  }
  HACCEL accel = LoadAcceleratorsA(self, kivres::kAccelerators);
  ASSERT_NE(accel, nullptr);
  ACCEL entries[4];
  ASSERT_EQ(CopyAcceleratorTableA(accel, entries, 4), 1);
  EXPECT_EQ(entries[0].key, VK_F1);
  EXPECT_EQ(entries[0].cmd, CM_HELPF1);
  EXPECT_TRUE(entries[0].fVirt & FVIRTKEY);
  DestroyAcceleratorTable(accel);
}

// The load, progress, print and search dialogs, and a 16 x 16 bitmap for every tool bar
// button that names one.
TEST(Resources, ShellDialogsAndToolBarBitmaps) {
  HINSTANCE self = GetModuleHandleA(nullptr);
  for (const char* dialog : {kivres::kDebugLoadDialog, kivres::kFileLoadDialog, kivres::kStartFromDialog,
                             kivres::kSegmentLoadDialog, kivres::kPrintAbortDialog, kivres::kSearchDialog})
    EXPECT_NE(FindResourceA(self, dialog, MAKEINTRESOURCEA(5)), nullptr) << dialog;  // RT_DIALOG
  int bitmaps = 0;
  for (const kiv::shell::ToolButton& button : kiv::shell::toolbuttons()) {
    if (!button.bitmap) continue;
    HBITMAP b = LoadBitmapA(self, button.bitmap);
    ASSERT_NE(b, nullptr) << button.bitmap;
    BITMAP info{};
    ASSERT_TRUE(GetObjectA(b, sizeof info, &info));
    EXPECT_EQ(info.bmWidth, 16) << button.bitmap;
    EXPECT_EQ(info.bmHeight, 16) << button.bitmap;
    DeleteObject(b);
    ++bitmaps;
  }
  EXPECT_EQ(bitmaps, 16);
}

}  // namespace
