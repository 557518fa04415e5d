// Frame layout and window placement: the frame at its remembered place, the status bar and
// MDI client inside it, the standard windows' remembered rectangles, the saved layout opened
// at start-up and recorded at close. The arithmetic and the [LayOut] keys are the model's
// (model/layout.h); this file moves the windows.
#include <windows.h>

#include <commctrl.h>

#include "kiv/gui/model/layout.h"
#include "kiv/gui/shell.h"
#include "kiv/views/views.h"

namespace kiv::gui {
namespace {

void move(HWND window, const shell::Box& box) {
  if (window) MoveWindow(window, box.x, box.y, box.width, box.height, TRUE);
}

// The state a standard window's host is in, for [LayOut].
shell::WindowState stateof(HWND host) {
  if (!host) return shell::WindowState::closed;
  return IsIconic(host) ? shell::WindowState::iconic : shell::WindowState::open;
}

}  // namespace

bool Shell::createmainwindows() {
  shell::FramePlacement at = shell::placeframe(rectof(shell::Placed::frame), screenwidth, screenheight);
  CreateWindowExA(0, kFrameClass, "Kiv", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, at.x, at.y, at.width, at.height,
                  nullptr, nullptr, instance, this);
  if (!frame) return false;
  statusbar = CreateWindowExA(0, STATUSCLASSNAMEA, nullptr, WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0, 0, 0,
                              frame, nullptr, instance, nullptr);
  views::createprojectbrowser(*this);
  framerelayout(true);
  framecommand(CM_TOOLBAR, 0);
  bool maximized = startflags.startnormal && at.fullscreen;
  UpdateWindow(frame);
  loadwindowrects();
  // The first show takes the start-up's show command; a frame that had the whole screen is
  // maximized after it, so that command cannot undo it.
  ShowWindow(frame, !startflags.startnormal ? SW_SHOWMINIMIZED : maximized ? SW_SHOWMAXIMIZED : showcommand);
  if (maximized && !IsZoomed(frame)) ShowWindow(frame, SW_SHOWMAXIMIZED);
  framerelayout(true);
  // The project browser is shown from the start (its menu item and button are checked);
  // the main source window opens at its place, under the windows the layout opens later.
  views::showproject(*this, true);
  pumpmdimessages();
  if (startflags.startnormal)
    mdiupdate();
  else
    ShowWindow(frame, SW_MINIMIZE);
  views::placesourcewindow(*this);
  return true;
}

void Shell::loadwindowrects() {
  RECT r;
  GetWindowRect(frame, &r);
  shell::ChildDefaults defaults = shell::childdefaults(r.left, r.right, r.bottom, captionheight + hscrollheight);
  shell::loadwindowrects(settingsfile, defaults, settings.rects);
  // The main source window's place, where it opens in the free arrangement.
  rectof(shell::Placed::source) = shell::readrect(settingsfile, shell::Placed::source, defaults.source);
}

void Shell::framerelayout(bool placebars) {
  if (!frame) return;
  InvalidateRect(frame, nullptr, FALSE);
  GetClientRect(frame, &clientrect);
  if (!IsIconic(frame) && !IsZoomed(frame)) {
    RECT r;
    GetWindowRect(frame, &r);
    rectof(shell::Placed::frame) = {r.left, r.top, r.right, r.bottom};
  }
  shell::FrameBars sizes;
  sizes.toolbarheight = bars.toolbarshown ? bars.toolbarheight : 0;
  if (statusbar && bars.statusbarshown) {
    RECT s;
    GetWindowRect(statusbar, &s);
    sizes.statusbarheight = s.bottom - s.top;
  }
  sizes.browserwidth = views::projectbrowserwidth(*this);
  shell::FrameAreas areas = shell::relayoutframe(clientrect.right, clientrect.bottom, sizes);
  move(client, areas.client);
  if (sizes.browserwidth >= 0)
    views::placeprojectbrowser(*this, areas.browser.x, areas.browser.y, areas.browser.width, areas.browser.height);
  if (!placebars) return;
  // The bars place themselves along their edge of the frame; the status bar's parts follow
  // the new width.
  if (statusbar && bars.statusbarshown) SendMessageA(statusbar, WM_SIZE, 0, 0);
  bars.place();
}

void Shell::layoutopenwindows() {
  shell::SavedLayout saved = shell::readlayout(settingsfile);
  // A first start (no saved layout) opens the command window, so there is a console at once.
  if (!settingsfile.has("LayOut", "Command")) saved.command = shell::WindowState::open;
  if (saved.saveonexit != saveonexit) framecommand(CM_SAVECONFIGONEXIT, 0);
  struct Row {
    shell::WindowState shell::SavedLayout::*state;
    int command;
  };
  static constexpr Row rows[] = {
      {&shell::SavedLayout::registers, CM_SHOWREGISTERS}, {&shell::SavedLayout::disassembly, CM_SHOWDISASSEMBLY},
      {&shell::SavedLayout::stack, CM_SHOWSTACK},         {&shell::SavedLayout::locals, CM_SHOWLOCALS},
      {&shell::SavedLayout::globals, CM_SHOWGLOBALS},     {&shell::SavedLayout::command, CM_SHOWCOMMAND},
  };
  for (const Row& row : rows) {
    shell::WindowState state = saved.*row.state;
    if (state == shell::WindowState::closed) continue;
    HWND host = nullptr;
    if (row.command == CM_SHOWCOMMAND) {
      if (!cmdwindow) framecommand(CM_SHOWCOMMAND, 0);
      host = cmdhost;
    } else {
      framecommand(row.command, 0);
      host = placeholderhost(row.command);
    }
    if (state == shell::WindowState::iconic && host) ShowWindow(host, SW_MINIMIZE);
  }
}

void Shell::layoutsave() {
  shell::SavedLayout l;
  l.saveonexit = saveonexit;
  l.registers = stateof(placeholderhost(CM_SHOWREGISTERS));
  l.command = stateof(cmdhost);
  l.locals = placeholdershown(CM_SHOWLOCALS) ? shell::WindowState::open : shell::WindowState::closed;
  l.globals = placeholdershown(CM_SHOWGLOBALS) ? shell::WindowState::open : shell::WindowState::closed;
  l.stack = stateof(placeholderhost(CM_SHOWSTACK));
  l.monitors = stateof(placeholderhost(CM_SHOWMONITORS));
  l.disassembly = stateof(placeholderhost(CM_SHOWDISASSEMBLY));
  l.tilemode = tilemode;
  shell::writelayout(settingsfile, l);
}

void Shell::pumpmdimessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    if (client && TranslateMDISysAccel(client, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// A host for a view: at its remembered rectangle in the free arrangement, else where the
// MDI client puts it; the children are then arranged again.
HWND Shell::createhost(const char* hostclass, const char* title, shell::Placed place) {
  int x = CW_USEDEFAULT, y = CW_USEDEFAULT, width = CW_USEDEFAULT, height = CW_USEDEFAULT;
  if (tilemode == CM_FREE) {
    const shell::Rect& r = rectof(place);
    x = r.left;
    y = r.top;
    width = r.right - r.left;
    height = r.bottom - r.top;
  }
  HWND host = CreateWindowExA(WS_EX_MDICHILD | WS_EX_CLIENTEDGE, hostclass, title,
                              WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME |
                                  WS_VISIBLE,
                              x, y, width, height, client, nullptr, instance, nullptr);
  if (host) mdiupdate();
  return host;
}

// A closing host's outer rectangle, relative to the MDI client's outer corner plus one pixel.
void Shell::rememberhost(HWND host, shell::Placed place) {
  if (!client || IsIconic(host)) return;
  RECT h, c;
  GetWindowRect(host, &h);
  GetWindowRect(client, &c);
  rectof(place) = {h.left - c.left - 1, h.top - c.top - 1, h.right - c.left - 1, h.bottom - c.top - 1};
}

}  // namespace kiv::gui
