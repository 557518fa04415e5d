// Frame layout and window placement: the frame at its remembered place, the status bar and
// MDI client inside it, the standard windows' remembered rectangles, the saved layout opened
// at start-up and recorded at close. The arithmetic and the [LayOut] keys are the model's
// (kiv/shared/layout.h); this file moves the windows.
#include <windows.h>

#include <commctrl.h>

#include "kiv/shared/layout.h"
#include "kiv/gui/layout.h"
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

bool Layout::createmainwindows() {
  shell::FramePlacement at = shell::placeframe(rectof(shell::Placed::frame), shell_.setup.screenwidth, shell_.setup.screenheight);
  CreateWindowExA(0, kFrameClass, "Kiv", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, at.x, at.y, at.width, at.height,
                  nullptr, nullptr, shell_.instance, &shell_);
  if (!shell_.frame) return false;
  shell_.statusbar = CreateWindowExA(0, STATUSCLASSNAMEA, nullptr, WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0, 0, 0,
                              shell_.frame, nullptr, shell_.instance, nullptr);
  views::createprojectbrowser(shell_);
  framerelayout(true);
  shell_.framewin.command(CM_TOOLBAR, 0);
  bool maximized = shell_.startup.startflags.startnormal && at.fullscreen;
  UpdateWindow(shell_.frame);
  loadwindowrects();
  // The first show takes the start-up's show command; a frame that had the whole screen is
  // maximized after it, so that command cannot undo it.
  ShowWindow(shell_.frame, !shell_.startup.startflags.startnormal ? SW_SHOWMINIMIZED : maximized ? SW_SHOWMAXIMIZED : shell_.showcommand);
  if (maximized && !IsZoomed(shell_.frame)) ShowWindow(shell_.frame, SW_SHOWMAXIMIZED);
  framerelayout(true);
  // The project browser is shown from the start (its menu item and button are checked);
  // the main source window opens at its place, under the windows the layout opens later.
  views::showproject(shell_, true);
  pumpmdimessages();
  if (shell_.startup.startflags.startnormal)
    shell_.mdiupdate();
  else
    ShowWindow(shell_.frame, SW_MINIMIZE);
  views::placesourcewindow(shell_);
  return true;
}

void Layout::loadwindowrects() {
  RECT r;
  GetWindowRect(shell_.frame, &r);
  shell::ChildDefaults defaults = shell::childdefaults(r.left, r.right, r.bottom, shell_.setup.captionheight + shell_.setup.hscrollheight);
  shell::loadwindowrects(shell_.setup.settingsfile, defaults, shell_.settings.rects);
  // The main source window's place, where it opens in the free arrangement.
  rectof(shell::Placed::source) = shell::readrect(shell_.setup.settingsfile, shell::Placed::source, defaults.source);
}

void Layout::framerelayout(bool placebars) {
  // A minimized frame has no client area: the MDI client keeps its size, so that windows
  // opened and arranged meanwhile (a start minimized) take the places they have when it
  // is restored, which lays the frame out again.
  if (!shell_.frame || IsIconic(shell_.frame)) return;
  InvalidateRect(shell_.frame, nullptr, FALSE);
  GetClientRect(shell_.frame, &clientrect);
  if (!IsZoomed(shell_.frame)) {
    RECT r;
    GetWindowRect(shell_.frame, &r);
    rectof(shell::Placed::frame) = {r.left, r.top, r.right, r.bottom};
  }
  shell::FrameBars sizes;
  sizes.toolbarheight = shell_.bars.toolbarshown ? shell_.bars.toolbarheight : 0;
  if (shell_.statusbar && shell_.bars.statusbarshown) {
    RECT s;
    GetWindowRect(shell_.statusbar, &s);
    sizes.statusbarheight = s.bottom - s.top;
  }
  sizes.browserwidth = views::projectbrowserwidth(shell_);
  shell::FrameAreas areas = shell::relayoutframe(clientrect.right, clientrect.bottom, sizes);
  move(shell_.client, areas.client);
  // The MDI client's windows paint anew at its new place: moved before they painted (the
  // project browser hidden and shown again by an extension, with no message between), they
  // would keep the pixels they were moved onto.
  if (shell_.client) RedrawWindow(shell_.client, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  if (sizes.browserwidth >= 0)
    views::placeprojectbrowser(shell_, areas.browser.x, areas.browser.y, areas.browser.width, areas.browser.height);
  if (!placebars) return;
  // The bars place themselves along their edge of the frame; the status bar's parts follow
  // the new width.
  if (shell_.statusbar && shell_.bars.statusbarshown) SendMessageA(shell_.statusbar, WM_SIZE, 0, 0);
  shell_.bars.place();
}

void Layout::layoutopenwindows() {
  shell::SavedLayout saved = shell::readlayout(shell_.setup.settingsfile);
  // A first start (no saved layout) opens the command window, so there is a console at once.
  if (!shell_.setup.settingsfile.has("LayOut", "Command")) saved.command = shell::WindowState::open;
  if (saved.saveonexit != shell_.framewin.saveonexit) shell_.framewin.command(CM_SAVECONFIGONEXIT, 0);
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
      if (!shell_.cmdwin.cmdwindow) shell_.framewin.command(CM_SHOWCOMMAND, 0);
      host = shell_.cmdwin.cmdhost;
    } else {
      shell_.framewin.command(row.command, 0);
      host = shell_.placeholderhost(row.command);
    }
    if (state == shell::WindowState::iconic && host) ShowWindow(host, SW_MINIMIZE);
  }
}

void Layout::layoutsave() {
  shell::SavedLayout l;
  l.saveonexit = shell_.framewin.saveonexit;
  l.registers = stateof(shell_.placeholderhost(CM_SHOWREGISTERS));
  l.command = stateof(shell_.cmdwin.cmdhost);
  l.locals = shell_.placeholdershown(CM_SHOWLOCALS) ? shell::WindowState::open : shell::WindowState::closed;
  l.globals = shell_.placeholdershown(CM_SHOWGLOBALS) ? shell::WindowState::open : shell::WindowState::closed;
  l.stack = stateof(shell_.placeholderhost(CM_SHOWSTACK));
  l.monitors = stateof(shell_.placeholderhost(CM_SHOWMONITORS));
  l.disassembly = stateof(shell_.placeholderhost(CM_SHOWDISASSEMBLY));
  l.tilemode = shell_.tilemode;
  shell::writelayout(shell_.setup.settingsfile, l);
}

void Layout::pumpmdimessages() {
  FrameWindow::Pumping pumping(shell_.framewin);
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    if (shell_.framewin.pretranslate(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// A host for a view: at its remembered rectangle in the free arrangement, else where the
// MDI client puts it; the children are then arranged again.
HWND Layout::createhost(const char* hostclass, const char* title, shell::Placed place) {
  if (shell_.tilemode != CM_FREE)
    return createhost(hostclass, title, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT);
  const shell::Rect& r = rectof(place);
  return createhost(hostclass, title, r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// A host at a place and size in the MDI client (CW_USEDEFAULT: where the client puts a new
// window, or the client's default size).
HWND Layout::createhost(const char* hostclass, const char* title, int x, int y, int width, int height) {
  HWND host = CreateWindowExA(WS_EX_MDICHILD | WS_EX_CLIENTEDGE, hostclass, title,
                              WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME |
                                  WS_VISIBLE,
                              x, y, width, height, shell_.client, nullptr, shell_.instance, nullptr);
  if (host) shell_.mdiupdate();
  return host;
}

// A closing host's outer rectangle, relative to the MDI client's outer corner plus one pixel.
void Layout::rememberhost(HWND host, shell::Placed place) {
  if (!shell_.client || IsIconic(host)) return;
  RECT h, c;
  GetWindowRect(host, &h);
  GetWindowRect(shell_.client, &c);
  rectof(place) = {h.left - c.left - 1, h.top - c.top - 1, h.right - c.left - 1, h.bottom - c.top - 1};
}

shell::Rect& Layout::rectof(shell::Placed place) { return shell_.settings.rects[static_cast<std::size_t>(place)]; }

}  // namespace kiv::gui
