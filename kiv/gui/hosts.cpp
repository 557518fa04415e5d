// MDI host windows and child menu bars.
//
// Every view lives in a host: an MDI child with the caption and sizing frame, holding the view
// (host word 0) and, above it, the view's child menu bar (view word 0), a CHILDMENU window that
// paints the view's menu resource as a row of items and opens their popups. The host lays the
// two out, hands keys, characters, scroll bars and the wheel to the view, and shows the wait
// cursor while the target runs. The host classes differ in icon, in the scroll messages they
// forward and in whether the keyboard focus goes on to the view (the tree panes'); this shell
// has one pane everywhere (the second context of the two-pane hosts is not part of this
// target). Function keys never reach a host: the message loops run their bindings.
#include <iterator>
#include <vector>

#include "kiv/shared/layout.h"
#include "kiv/gui/shell.h"

namespace kiv::gui {
namespace {

constexpr UINT kViewCharAlt = 1041;

// Bar window words.
constexpr int kBarSelection = 0, kBarSaved = 1, kBarMenu = 2, kBarPlacement = 3;
constexpr int kBarWords = 5;
constexpr int kNoItem = -1, kOutside = -2;

struct HostClass {
  const char* name;
  const char* icon;
  bool wheel;   // the wheel goes to the view
  bool scroll;  // scroll bars go to the view
  bool focus;   // the keyboard focus goes on to the view (a tree pane hands it to its tree)
};

constexpr HostClass kHostClasses[] = {
    {"STACKHOST", kivres::kStackIcon, false, true, false},
    {"MONHOST", kivres::kMonitorIcon, true, true, true},
    {"REGHOST", kivres::kRegisterIcon, true, true, false},
    {"LISTHOST", kivres::kListIcon, true, true, false},
    {"MEMHOST", kivres::kDataIcon, true, true, false},
    {"ASMHOST", kivres::kDisassemblyIcon, false, true, false},
    {"CMDHOST", kivres::kCommandIcon, true, true, false},
    {"KIVHOST", kivres::kViewIcon, true, true, false},
    {"KIVCHOST", kivres::kViewIcon, true, true, false},
    {"KIVVHOST", kivres::kViewIcon, false, false, true},
};

const HostClass* hostclassof(HWND host) {
  char name[32];
  GetClassNameA(host, name, sizeof name);
  for (const HostClass& c : kHostClasses)
    if (std::string_view(name) == c.name) return &c;
  return nullptr;
}

HWND viewof(HWND host) { return reinterpret_cast<HWND>(GetWindowLongPtrA(host, 0)); }
HWND barof(HWND view) { return view ? reinterpret_cast<HWND>(GetWindowLongPtrA(view, 0)) : nullptr; }

void wheel(HWND view, WPARAM wparam, LPARAM lparam) {
  shell::WheelScroll scroll = shell::wheellines(static_cast<short>(HIWORD(wparam)));
  for (int i = 0; i < scroll.lines; ++i)
    SendMessageA(view, WM_VSCROLL, scroll.down ? SB_LINEDOWN : SB_LINEUP, lparam);
  SendMessageA(view, WM_VSCROLL, SB_ENDSCROLL, lparam);
}

void move(HWND window, const shell::Box& box) {
  if (window) MoveWindow(window, box.x, box.y, box.width, box.height, TRUE);
}

LRESULT CALLBACK hostproc(HWND host, UINT message, WPARAM wparam, LPARAM lparam) {
  Shell* s = shellof(host);
  HWND view = viewof(host);
  const HostClass* kind = hostclassof(host);
  switch (message) {
    case WM_SIZE: {
      if (!view) break;
      RECT r;
      GetClientRect(host, &r);
      HWND bar = barof(view);
      shell::PaneLayout panes = shell::layoutpanes(r.right, r.bottom, bar ? s->menuheight : 0, false);
      move(view, panes.view1);
      move(bar, panes.bar1);
      break;
    }
    case WM_KEYDOWN:
      // Function keys never come here: the message loops run their bindings.
      if (view) SendMessageA(view, message, wparam, lparam);
      return 0;
    case WM_CHAR:
      if (view) SendMessageA(view, kViewCharAlt, wparam, lparam);
      break;
    case WM_COMMAND:
      // The frame's Save, Print and search commands of the active child reach its view.
      if (view && ((LOWORD(wparam) >= CM_CHILDSAVE && LOWORD(wparam) <= CM_CHILDPRINT) ||
                   (LOWORD(wparam) >= CM_FIND && LOWORD(wparam) <= CM_FINDCANCEL)))
        return SendMessageA(view, message, wparam, lparam);
      break;
    case WM_HSCROLL:
    case WM_VSCROLL:
      if (view && kind && kind->scroll) SendMessageA(view, message, wparam, lparam);
      return 0;
    case WM_MOUSEWHEEL:
      if (view && kind && kind->wheel) wheel(view, wparam, lparam);
      return 0;
    case WM_SETFOCUS:
      // The command window's host, made active other than by the mouse (as the MDI client
      // does at start-up), hands the focus to the edit too: what is typed goes after the
      // prompt, not to the host, which has no use for it.
      if (s && host == s->cmdwin.cmdhost && s->cmdwin.cmdedit) SetFocus(s->cmdwin.cmdedit);
      else if (view && kind && kind->focus) SetFocus(view);
      break;
    case WM_KILLFOCUS:
      if (HWND bar = barof(view)) SendMessageA(bar, WM_KILLFOCUS, wparam, 0);
      break;
    case WM_SETCURSOR:
      if (s && s->runningflag && (LOWORD(lparam) == HTCLIENT || LOWORD(lparam) == HTCAPTION)) {
        s->cursorwait();
        return TRUE;
      }
      break;
    case WM_ERASEBKGND:
      return 1;
    case WM_GETMINMAXINFO:
      // Not while the MDI client arranges its windows: tiled, they must not cover one another.
      if (s && kind && std::string_view(kind->name) == "REGHOST" && !s->framewin.arranging) {
        // The registers' text needs 12 characters by 10 lines of the register font, below
        // the caption, the bar and the sizing frame.
        LRESULT result = DefMDIChildProcA(host, message, wparam, lparam);
        HDC dc = GetDC(host);
        HGDIOBJ old = SelectObject(dc, s->fontof(shell::FontKind::reg));
        TEXTMETRICA metrics;
        GetTextMetricsA(dc, &metrics);
        SelectObject(dc, old);
        ReleaseDC(host, dc);
        auto* info = reinterpret_cast<MINMAXINFO*>(lparam);
        info->ptMinTrackSize.x = 12 * metrics.tmAveCharWidth;
        info->ptMinTrackSize.y = 10 * metrics.tmHeight + s->setup.captionheight + s->menuheight + 2 * GetSystemMetrics(SM_CYFRAME);
        return result;
      }
      break;
    case WM_MOUSEACTIVATE:
      if (s && host == s->cmdwin.cmdhost && s->cmdwin.cmdedit) SetFocus(s->cmdwin.cmdedit);
      break;
    case WM_DESTROY:
      if (s) {
        s->placeholderclosed(host);
        s->mdiupdate();
      }
      break;
  }
  return DefMDIChildProcA(host, message, wparam, lparam);
}

// ---- the child menu bar --------------------------------------------------------------------

// An item of the bar's menu as the bar shows it.
struct BarItem {
  int left = 0, right = 0;
  UINT command = 0;
  HMENU popup = nullptr;
  std::string text;
};

// The items with their extents in the bar font (selected into dc); items without a command
// take no room.
std::vector<BarItem> baritems(HWND bar, HDC dc) {
  std::vector<BarItem> items;
  std::vector<shell::BarItem> texts;
  HMENU menu = reinterpret_cast<HMENU>(GetWindowLongPtrA(bar, kBarMenu * sizeof(LONG_PTR)));
  for (int i = 0, n = menu ? GetMenuItemCount(menu) : 0; i < n; ++i) {
    BarItem item;
    item.popup = GetSubMenu(menu, i);
    item.command = item.popup ? 0xFFFF : GetMenuItemID(menu, i);
    if (item.command == 0) continue;
    char text[121] = {};
    GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    item.text = text;
    items.push_back(item);
    texts.push_back({item.text, true});
  }
  std::vector<int> rights = shell::baritemrights(texts, [dc](unsigned char ch) {
    SIZE size{};
    char c = static_cast<char>(ch);
    GetTextExtentPoint32A(dc, &c, 1, &size);
    return static_cast<int>(size.cx);
  });
  for (std::size_t i = 0; i < items.size() && i < rights.size(); ++i) {
    items[i].left = i ? rights[i - 1] : 0;
    items[i].right = rights[i];
  }
  return items;
}

void barpaint(HWND bar, HDC dc, Shell& s) {
  RECT area;
  GetClientRect(bar, &area);
  FillRect(dc, &area, s.hosts.barbackground);
  HGDIOBJ old = SelectObject(dc, s.hosts.barfont);
  auto items = baritems(bar, dc);
  int selected = static_cast<int>(GetWindowLongPtrA(bar, kBarSelection * sizeof(LONG_PTR)));
  TEXTMETRICA metrics;
  GetTextMetricsA(dc, &metrics);
  int y = (area.bottom - metrics.tmHeight) / 2;
  SetBkMode(dc, TRANSPARENT);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const BarItem& item = items[i];
    bool on = static_cast<int>(i) == selected;
    if (on) {
      RECT box{item.left, 0, item.right, area.bottom};
      FillRect(dc, &box, s.hosts.barhighlight);
    }
    SetTextColor(dc, on ? RGB(255, 255, 255) : RGB(0, 0, 0));
    int x = item.left + 6;
    bool underline = false;
    for (char ch : item.text) {
      if (ch == '&') {
        underline = true;
        continue;
      }
      SelectObject(dc, underline ? s.hosts.barunderline : s.hosts.barfont);
      underline = false;
      TextOutA(dc, x, y, &ch, 1);
      SIZE size{};
      GetTextExtentPoint32A(dc, &ch, 1, &size);
      x += size.cx;
    }
  }
  // The bar's caption (its window text) at the right end, in a sunken frame.
  char caption[256] = {};
  int length = GetWindowTextA(bar, caption, sizeof caption);
  if (length > 0) {
    SelectObject(dc, s.hosts.barfont);
    SIZE size{};
    GetTextExtentPoint32A(dc, caption, length, &size);
    int x = area.right - 10 - size.cx;
    SetTextColor(dc, RGB(0, 0, 0));
    TextOutA(dc, x, y, caption, length);
    Shell::draw3dframe(dc, {x - 2, y, x + size.cx + 3, y + size.cy}, true);
  }
  SelectObject(dc, old);
}

void barselect(HWND bar, int selection) {
  SetWindowLongPtrA(bar, kBarSelection * sizeof(LONG_PTR), selection);
  InvalidateRect(bar, nullptr, TRUE);
  UpdateWindow(bar);
}

// The bar item at x, or kOutside.
int barhititem(HWND bar, Shell& s, int x) {
  HDC dc = GetDC(bar);
  HGDIOBJ old = SelectObject(dc, s.hosts.barfont);
  auto items = baritems(bar, dc);
  SelectObject(dc, old);
  ReleaseDC(bar, dc);
  std::vector<int> rights;
  for (const BarItem& item : items) rights.push_back(item.right);
  int hit = shell::barhit(rights, x);
  return hit < 0 ? kOutside : hit;
}

Hosts* clickfixing = nullptr;  // the hosts of the bar whose popup's menu loop runs

LRESULT CALLBACK clickfixhook(int code, WPARAM wparam, LPARAM lparam) {
  auto* msg = reinterpret_cast<MSG*>(lparam);
  if (code == MSGF_MENU && msg && clickfixing) clickfixing->clickfix(*msg);
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

// A press at x: the item there is selected; an item with a popup opens it under the item,
// and while it is open a move of the mouse onto another item of the bar closes it and acts
// as a press there (clickfix), until the mouse rests or a popup closes otherwise.
void barpress(HWND bar, Shell& s, int x) {
  for (;;) {
    HDC dc = GetDC(bar);
    HGDIOBJ old = SelectObject(dc, s.hosts.barfont);
    auto items = baritems(bar, dc);
    SelectObject(dc, old);
    ReleaseDC(bar, dc);
    int hit = barhititem(bar, s, x);
    barselect(bar, hit);
    if (hit < 0 || !items[static_cast<std::size_t>(hit)].popup) return;
    const BarItem& item = items[static_cast<std::size_t>(hit)];
    POINT at{item.left, s.menuheight};
    ClientToScreen(bar, &at);
    s.hosts.openbar = bar;
    s.hosts.openleft = item.left;
    s.hosts.openright = item.right;
    s.hosts.openbottom = s.menuheight;
    s.hosts.moved = false;
    clickfixing = &s.hosts;
    HHOOK hook = SetWindowsHookExA(WH_MSGFILTER, clickfixhook, nullptr, GetCurrentThreadId());
    TrackPopupMenu(item.popup, TPM_LEFTALIGN, at.x, at.y, 0, bar, nullptr);
    if (hook) UnhookWindowsHookEx(hook);
    clickfixing = nullptr;
    s.hosts.openbar = nullptr;
    barselect(bar, kNoItem);
    if (!s.hosts.moved) return;
    s.hosts.moved = false;
    x = s.hosts.movedto.x;
  }
}

HWND barpane(HWND bar) {
  LONG_PTR placement = GetWindowLongPtrA(bar, kBarPlacement * sizeof(LONG_PTR));
  return reinterpret_cast<HWND>(GetWindowLongPtrA(GetParent(bar), static_cast<int>(placement * sizeof(LONG_PTR))));
}

LRESULT CALLBACK childmenuproc(HWND bar, UINT message, WPARAM wparam, LPARAM lparam) {
  Shell* s = shellof(bar);
  if (!s) return DefWindowProcA(bar, message, wparam, lparam);
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(bar, &ps);
      barpaint(bar, dc, *s);
      EndPaint(bar, &ps);
      return 0;
    }
    case WM_SIZE:
      // The caption stands at the right end: a bar made wider or narrower paints anew whole,
      // not only where it grew, which would keep the caption at its old place too.
      InvalidateRect(bar, nullptr, TRUE);
      break;
    case WM_LBUTTONDOWN:
      barpress(bar, *s, static_cast<short>(LOWORD(lparam)));
      break;
    case WM_MOUSEMOVE:
      // After a press on the bar, moving onto an item with a popup opens it.
      if ((wparam & MK_LBUTTON) && GetWindowLongPtrA(bar, kBarSelection * sizeof(LONG_PTR)) != kNoItem &&
          barhititem(bar, *s, static_cast<short>(LOWORD(lparam))) !=
              static_cast<int>(GetWindowLongPtrA(bar, kBarSelection * sizeof(LONG_PTR))))
        barpress(bar, *s, static_cast<short>(LOWORD(lparam)));
      break;
    case WM_LBUTTONUP: {
      int selected = static_cast<int>(GetWindowLongPtrA(bar, kBarSelection * sizeof(LONG_PTR)));
      if (selected < 0) break;
      HDC dc = GetDC(bar);
      HGDIOBJ old = SelectObject(dc, s->hosts.barfont);
      auto items = baritems(bar, dc);
      SelectObject(dc, old);
      ReleaseDC(bar, dc);
      if (static_cast<std::size_t>(selected) < items.size() && !items[static_cast<std::size_t>(selected)].popup)
        SendMessageA(barpane(bar), WM_COMMAND, items[static_cast<std::size_t>(selected)].command, lparam);
      barselect(bar, kNoItem);
      break;
    }
    case WM_COMMAND:
      SetFocus(GetParent(bar));
      SendMessageA(barpane(bar), WM_COMMAND, wparam, lparam);
      break;
    case WM_CHAR:
      if (wparam == VK_ESCAPE) barselect(bar, kNoItem);
      break;
    case WM_KILLFOCUS: {
      LONG_PTR selected = GetWindowLongPtrA(bar, kBarSelection * sizeof(LONG_PTR));
      if (selected >= 0) {
        SetWindowLongPtrA(bar, kBarSaved * sizeof(LONG_PTR), selected);
        barselect(bar, kNoItem);
      }
      break;
    }
    case WM_DESTROY:
      DestroyMenu(reinterpret_cast<HMENU>(GetWindowLongPtrA(bar, kBarMenu * sizeof(LONG_PTR))));
      break;
    case WM_SETTEXT: {
      // A new caption shows at once.
      LRESULT result = DefWindowProcA(bar, message, wparam, lparam);
      InvalidateRect(bar, nullptr, TRUE);
      UpdateWindow(bar);
      return result;
    }
  }
  return DefWindowProcA(bar, message, wparam, lparam);
}

}  // namespace

bool Hosts::clickfix(MSG& msg) {
  if (!openbar || msg.message != WM_MOUSEMOVE) return false;
  POINT at = msg.pt;
  ScreenToClient(openbar, &at);
  RECT area;
  GetClientRect(openbar, &area);
  if (at.x < 1 || at.y < 1 || at.y >= openbottom || at.x >= area.right) return false;
  if (at.x >= openleft && at.x < openright) return false;
  msg.message = WM_LBUTTONDOWN;
  msg.wParam = 0;
  msg.lParam = MAKELPARAM(at.x, at.y);
  moved = true;
  movedto = at;
  openbar = nullptr;
  return true;
}

bool Hosts::registerhostclasses() {
  for (const HostClass& c : kHostClasses) {
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = hostproc;
    wc.cbWndExtra = 2 * sizeof(LONG_PTR);
    wc.hInstance = shell_.instance;
    wc.hIcon = LoadIconA(shell_.instance, c.icon);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = c.name;
    if (!RegisterClassA(&wc)) return false;
  }
  return true;
}

void Hosts::unregisterhostclasses() {
  for (const HostClass& c : kHostClasses) UnregisterClassA(c.name, shell_.instance);
}

bool Hosts::registerchildmenu() {
  barfont = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  LOGFONTA description{};
  GetObjectA(barfont, sizeof description, &description);
  description.lfUnderline = TRUE;
  barunderline = CreateFontIndirectA(&description);
  barhighlight = CreateSolidBrush(GetSysColor(COLOR_ACTIVECAPTION));
  barbackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
  WNDCLASSA wc{};
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = childmenuproc;
  wc.cbWndExtra = kBarWords * sizeof(LONG_PTR);
  wc.hInstance = shell_.instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = barbackground;
  wc.lpszClassName = "CHILDMENU";
  return RegisterClassA(&wc) != 0;
}

void Hosts::unregisterchildmenu() {
  UnregisterClassA("CHILDMENU", shell_.instance);
  if (barunderline) DeleteObject(barunderline);
  if (barhighlight) DeleteObject(barhighlight);
  barunderline = nullptr;
  barhighlight = nullptr;
}

HWND Hosts::createchildmenu(HWND host, HMENU menu, int placement) {
  RECT r;
  GetClientRect(host, &r);
  HWND bar = CreateWindowExA(0, "CHILDMENU", nullptr, WS_CHILD | WS_BORDER, 0, placement ? r.bottom / 2 : 0,
                             r.right, shell_.menuheight, host, nullptr, shell_.instance, nullptr);
  if (!bar) {
    DestroyMenu(menu);
    return nullptr;
  }
  SetWindowLongPtrA(bar, kBarSelection * sizeof(LONG_PTR), kNoItem);
  SetWindowLongPtrA(bar, kBarMenu * sizeof(LONG_PTR), reinterpret_cast<LONG_PTR>(menu));
  SetWindowLongPtrA(bar, kBarPlacement * sizeof(LONG_PTR), placement);
  ShowWindow(bar, SW_SHOWNA);
  return bar;
}

}  // namespace kiv::gui
