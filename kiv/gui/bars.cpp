// The status bar's parts and gauge, the tool bar, and the menu hints in the status bar.
//
// The frame creates the status bar (layout.cpp); this file gives it its three text parts
// and the gauge at its right end, makes the tool bar from the model's button table
// (model/bars.h) with our own bitmaps (kiv/res/mkart.py), greys its buttons by run state,
// answers its tool-tip requests, and shows the hint of the highlighted menu item. Pressing
// a button sends its command to the frame like the menu item of the same id.
#include <windows.h>

#include <commctrl.h>

#include <vector>

#include "kiv/gui/bars.h"
#include "kiv/gui/cmdwin.h"
#include "kiv/gui/layout.h"
#include "kiv/gui/model/bars.h"
#include "kiv/views/views.h"

namespace kiv::gui {

namespace {

constexpr int kToolBarId = 1000;

// The popup `path` of the main menu (item texts from the menu bar down, each a prefix of
// the item's text, since some items change their text at run time).
HMENU popupbypath(HMENU menu, const std::array<const char*, 3>& path) {
  for (const char* step : path) {
    if (!step || !menu) break;
    HMENU next = nullptr;
    char buffer[128];
    for (int i = 0, n = GetMenuItemCount(menu); i < n && !next; ++i) {
      int length = GetMenuStringA(menu, static_cast<UINT>(i), buffer, sizeof buffer, MF_BYPOSITION);
      if (length > 0 && std::string_view(buffer, static_cast<std::size_t>(length)).starts_with(step))
        next = GetSubMenu(menu, i);
    }
    menu = next;
  }
  return menu;
}

}  // namespace

void Bars::place() {
  if (host_.statusbar && statusbarshown) {
    std::array<int, 3> edges = shell::statusparts(layout_.clientrect.right);
    SendMessageA(host_.statusbar, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
  }
  if (toolbar) SendMessageA(toolbar, TB_AUTOSIZE, 0, 0);
}

void Bars::toolbarshow(bool on) {
  if (!on) {
    if (toolbar) DestroyWindow(toolbar);
    toolbar = nullptr;
    return;
  }
  if (toolbar) return;
  toolbar = CreateWindowExA(0, TOOLBARCLASSNAMEA, nullptr, WS_CHILD | TBSTYLE_TOOLTIPS | CCS_TOP, 0, 0, 0, 0, host_.frame,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kToolBarId)), host_.instance, nullptr);
  if (!toolbar) return;
  SendMessageA(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  SendMessageA(toolbar, TB_SETBITMAPSIZE, 0, MAKELPARAM(16, 16));  // the standard small images and ours
  TBADDBITMAP standard{HINST_COMMCTRL, IDB_STD_SMALL_COLOR};
  SendMessageA(toolbar, TB_ADDBITMAP, 0, reinterpret_cast<LPARAM>(&standard));
  std::vector<TBBUTTON> buttons;
  for (const shell::ToolButton& b : shell::toolbuttons()) {
    TBBUTTON button{};
    button.fsState = TBSTATE_ENABLED;
    if (b.kind == shell::ToolKind::separator) {
      button.fsStyle = TBSTYLE_SEP;
    } else {
      button.idCommand = b.command;
      button.fsStyle = b.kind == shell::ToolKind::check ? TBSTYLE_CHECK : TBSTYLE_BUTTON;
      button.iBitmap = STD_FILEOPEN;
      if (b.bitmap) {
        HBITMAP picture = static_cast<HBITMAP>(
            LoadImageA(host_.instance, b.bitmap, IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS | LR_LOADTRANSPARENT));
        TBADDBITMAP own{nullptr, reinterpret_cast<UINT_PTR>(picture)};
        button.iBitmap = static_cast<int>(SendMessageA(toolbar, TB_ADDBITMAP, 1, reinterpret_cast<LPARAM>(&own)));
      }
    }
    buttons.push_back(button);
  }
  SendMessageA(toolbar, TB_ADDBUTTONSA, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
  SendMessageA(toolbar, TB_AUTOSIZE, 0, 0);
  RECT r;
  GetWindowRect(toolbar, &r);
  // A bar made before the frame has its size measures nothing; it then takes the usual height.
  toolbarheight = r.bottom - r.top > 0 ? r.bottom - r.top : shell::kToolBarHeight;
  host_.framerelayout(true);
  ShowWindow(toolbar, SW_SHOW);
  toolbarrunstate(host_.runningflag);
  for (int id : {CM_SHOWCOMMAND, CM_SHOWREGISTERS, CM_SHOWDISASSEMBLY, CM_SHOWSTACK, CM_SHOWLOCALS, CM_SHOWGLOBALS,
                 CM_SHOWMONITORS})
    toolbarcheck(id, id == CM_SHOWCOMMAND ? cmdwin_.cmdwindow != nullptr : host_.placeholdershown(id));
  toolbarcheck(CM_PROJECTTREE, views::projectbrowserwidth(host_) >= 0);
}

void Bars::toolbarbuttonstate(int id, bool enabled) {
  if (toolbar) SendMessageA(toolbar, TB_ENABLEBUTTON, static_cast<WPARAM>(id), MAKELPARAM(enabled ? TRUE : FALSE, 0));
}

void Bars::toolbarcheck(int id, bool checked) {
  if (!toolbar) return;
  SendMessageA(toolbar, TB_CHECKBUTTON, static_cast<WPARAM>(id), MAKELPARAM(checked ? TRUE : FALSE, 0));
  toolbarbuttonstate(id, true);
}

void Bars::toolbarrunstate(bool running) {
  for (int id : shell::rungreyedbuttons()) toolbarbuttonstate(id, !running);
  toolbarbuttonstate(CM_STOP, running);
}

// The tool tips ask for their text by the button's command id; the text is the model's
// constant, so it outlives the request.
bool Bars::toolbartips(LPARAM lparam) {
  auto* header = reinterpret_cast<NMHDR*>(lparam);
  if (header->code != TTN_GETDISPINFOA) return false;
  auto* info = reinterpret_cast<NMTTDISPINFOA*>(lparam);
  std::optional<std::string_view> tip = shell::tooltip(static_cast<int>(header->idFrom));
  if (!tip) return false;
  info->hinst = nullptr;
  info->lpszText = const_cast<char*>(tip->data());
  return true;
}

void Bars::cachemenuhandles() {
  popuphints.clear();
  HMENU menu = host_.frame ? GetMenu(host_.frame) : nullptr;
  for (const shell::PopupHint& p : shell::popuphints())
    if (HMENU popup = popupbypath(menu, p.path)) popuphints.push_back({popup, p.hint});
}

void Bars::menuselecthint(UINT item, UINT flags, HMENU menu) {
  int id = shell::kNoHint;
  if (flags == 0xFFFF && !menu) {
    id = shell::kNoHint;
  } else if (flags & MF_POPUP) {
    HMENU popup = menu ? GetSubMenu(menu, static_cast<int>(item)) : nullptr;
    for (const auto& [handle, hint] : popuphints)
      if (handle == popup) id = hint;
  } else if (menu) {
    id = static_cast<int>(item);
  }
  menuhint(id);
}

void Bars::menuhint(int id) {
  std::optional<std::string_view> text = shell::menuhint(id, host_.runningflag);
  if (!text || !host_.statusbar) return;
  std::string copy(*text);
  SendMessageA(host_.statusbar, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>(copy.c_str()));
}

void Bars::gaugestart(bool on, std::uint32_t total) {
  if (gauge.brush) DeleteObject(gauge.brush);
  gauge = {};
  if (on) {
    gauge.on = true;
    gauge.total = total;
    gauge.brush = CreateSolidBrush(RGB(255, 0, 0));
  }
  if (host_.statusbar) InvalidateRect(host_.statusbar, nullptr, TRUE);
}

void Bars::gaugeadd(std::uint32_t n) {
  HWND statusbar = host_.statusbar;
  if (!gauge.on || !statusbar) return;
  gauge.count += n;
  RECT client;
  GetClientRect(statusbar, &client);
  RECT box{client.right - shell::kGaugeRoom, 2, client.right - shell::kGaugeRoom + shell::kGaugeWidth, client.bottom - 2};
  HDC dc = GetDC(statusbar);
  views::Host::draw3dframe(dc, box, true);
  RECT bar = box;
  bar.right = box.left + static_cast<LONG>(shell::gaugebar(shell::kGaugeWidth, gauge.count, gauge.total));
  bar.bottom = box.bottom + 1;
  FillRect(dc, &bar, gauge.brush);
  ReleaseDC(statusbar, dc);
}

}  // namespace kiv::gui
