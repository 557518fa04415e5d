// The frame: its window procedure, the menu-command dispatcher and the run state (the shell's
// part `FrameWindow`, frame.h).
//
// The frame (class "KIV") owns the MDI client, hands keys and characters to the window under
// the mouse, refuses to close while the target runs and records the layout when it closes.
// Every menu item, bound key and later tool-bar button ends in `command`, which looks
// the command up in one table: most rows run a line of command text through `docmd`, the
// others call the window that owns the action. `setrunningstate` greys what must not run
// during a run; `runmessagepump` keeps the windows alive meanwhile and turns the Stop command
// or Esc into a stop request.
#include <windows.h>

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>

#include "kiv/dataviews/dataviews.h"
#include "kiv/ext/link.h"
#include "kiv/gui/model/bars.h"
#include "kiv/gui/shell.h"
#include "kiv/views/paintrecord.h"
#include "kiv/gui/weblink.h"
#include "kiv/views/views.h"

namespace kiv::gui {

Shell* shellof(HWND window) {
  HWND root = GetAncestor(window, GA_ROOTOWNER);
  return root ? reinterpret_cast<Shell*>(GetWindowLongPtrA(root, GWLP_USERDATA)) : nullptr;
}

}  // namespace kiv::gui

// The views' host of a window is its shell.
kiv::views::Host* kiv::views::hostof(HWND window) { return gui::shellof(window); }

namespace kiv::gui {

namespace {

// The private message by which the frame and the hosts forward a character to a view.
constexpr UINT kViewChar = 1040;
// The help request of the message-filter hook (keys.cpp).
constexpr UINT kViewHelp = 1054;

// A top-level submenu (or an item of `menu`) found by its text.
int menuposition(HMENU menu, std::string_view text) {
  char buffer[128];
  for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) {
    int length = GetMenuStringA(menu, static_cast<UINT>(i), buffer, sizeof buffer, MF_BYPOSITION);
    if (length > 0 && std::string_view(buffer, static_cast<std::size_t>(length)).starts_with(text))
      return i;
  }
  return -1;
}

void enablebytext(HMENU menu, std::string_view text, bool on) {
  int at = menuposition(menu, text);
  if (at >= 0) EnableMenuItem(menu, static_cast<UINT>(at), MF_BYPOSITION | (on ? MF_ENABLED : MF_GRAYED));
}

HMENU submenubytext(HMENU menu, std::string_view text) {
  int at = menuposition(menu, text);
  return at >= 0 ? GetSubMenu(menu, at) : nullptr;
}

// A row of the command table: ids first..last, refused with a beep while running when
// guarded, and what the command does.
struct CommandRow {
  int first, last;
  bool guarded;
  void (*action)(Shell& s, int id, LPARAM lparam);
};

void docmdrow(Shell& s, const char* text) { s.runcommand(text); }

void stop(Shell& s, int, LPARAM) {
  SetFocus(s.frame);
  s.dbg->low.corestop();
  s.dbg->run.stop();
}

// 101-104: the start text is cleared first; 104 asks for it and goes on as 103.
void load(Shell& s, int id, LPARAM lparam) {
  s.loading.starttext.reset();
  if (id == CM_LOADAT) {
    s.loading.loadfromdialog();
    id = CM_LOADSTART;
  }
  s.dbg->loader.setentry(s.loading.starttext);
  s.loading.loadprogramdialog(id, id == CM_LOADNAMED && lparam ? reinterpret_cast<const char*>(lparam) : "");
}

void reloadsegment(Shell& s, int, LPARAM) { s.loading.reloadsegmentdialog(); }
void recentfile(Shell& s, int id, LPARAM) { s.loading.loadrecentfile(id); }
void keybinding(Shell& s, int, LPARAM) { s.keys.keybinddialog(); }
void website(Shell&, int, LPARAM) { openwebsite(); }
void searchclose(Shell& s, int, LPARAM lparam) { s.searches.dialogclose(reinterpret_cast<HWND>(lparam)); }

void restart(Shell& s, int, LPARAM) {
  s.cursorwait();
  s.runcommand("zero");
  s.cursorstd();
}

void loadoption(Shell& s, int id, LPARAM) {
  bool code = id == CM_CODEANDSYMBOLS;
  s.dbg->loader.setcode(code);
  s.checkitem(CM_CODEANDSYMBOLS, code);
  s.checkitem(CM_SYMBOLSONLY, !code);
  HMENU menu = GetMenu(s.frame);
  HMENU setup = submenubytext(menu, "Setu&p");
  if (setup)
    ModifyMenuA(setup, 0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(GetSubMenu(setup, 0)),
                code ? "Load &Options  (Code and Symbols)" : "Load &Options  (Symbols Only)");
  // By its text: with an MDI child maximized, the bar's first item is that child's system menu.
  if (HMENU file = submenubytext(menu, "&File"))
    ModifyMenuA(file, 0, MF_BYPOSITION | MF_STRING, CM_LOAD,
                code ? "&Load (Code and Symbols)" : "&Load (Symbols Only)");
  DrawMenuBar(s.frame);
}

void saveconfig(Shell& s, int, LPARAM) {
  s.layout.layoutsave();
  RECT r;
  GetWindowRect(s.frame, &r);
  s.layout.rectof(shell::Placed::frame) = {r.left, r.top, r.right, r.bottom};
  s.setup.save();
}

void saveonexit(Shell& s, int, LPARAM) {
  s.framewin.saveonexit = !s.framewin.saveonexit;
  s.checkitem(CM_SAVECONFIGONEXIT, s.framewin.saveonexit);
}

void about(Shell& s, int, LPARAM) { s.startup.aboutbox(); }

void closeframe(Shell& s, int, LPARAM) { PostMessageA(s.frame, WM_CLOSE, 0, 0); }

void childcommand(Shell& s, int id, LPARAM lparam) {
  HWND active = reinterpret_cast<HWND>(SendMessageA(s.client, WM_MDIGETACTIVE, 0, 0));
  if (active) SendMessageA(active, WM_COMMAND, static_cast<WPARAM>(id), lparam);
}

void tile(Shell& s, int id, LPARAM) {
  s.tilemode = id;
  for (int i = CM_CASCADE; i <= CM_FREE; ++i) s.checkitem(i, i == id);
  s.framewin.arrange(id);
}

void go(Shell& s, int, LPARAM) { docmdrow(s, "go"); }
void step(Shell& s, int, LPARAM) { docmdrow(s, "step"); }
void istep(Shell& s, int, LPARAM) { docmdrow(s, "istep"); }
void ostep(Shell& s, int, LPARAM) { docmdrow(s, "ostep"); }
void mstep(Shell& s, int, LPARAM) { docmdrow(s, "mstep"); }
void mcstep(Shell& s, int, LPARAM) { docmdrow(s, "mcstep"); }

void goclear(Shell& s, int, LPARAM) {
  s.runcommand("go");
}

void reset(Shell& s, int id, LPARAM) {
  s.runcommand("zero /r");
  if (id == CM_GOFROMRESET) s.runcommand("go");
}

void animate(Shell& s, int, LPARAM) {
  s.dbg->run.setanimate(true);
  s.runcommand("step");
  s.dbg->run.setanimate(false);
}

void showcommand(Shell& s, int, LPARAM) {
  s.framewin.commandshown = !s.framewin.commandshown;
  s.checkitem(CM_SHOWCOMMAND, s.framewin.commandshown);
  s.cmdwindowshow(s.framewin.commandshown);
}

void showwindow(Shell& s, int id, LPARAM) { s.showplaceholder(id, !s.placeholdershown(id)); }

void statusbar(Shell& s, int, LPARAM) {
  s.bars.statusbarshown = !s.bars.statusbarshown;
  s.checkitem(CM_STATUSBAR, s.bars.statusbarshown);
  if (s.statusbar) ShowWindow(s.statusbar, s.bars.statusbarshown ? SW_SHOWNA : SW_HIDE);
  s.framerelayout(true);
}

void toolbar(Shell& s, int, LPARAM) {
  s.bars.toolbarshown = !s.bars.toolbarshown;
  s.checkitem(CM_TOOLBAR, s.bars.toolbarshown);
  s.bars.toolbarheight = s.bars.toolbarshown ? shell::kToolBarHeight : 0;
  s.framerelayout(true);
  s.bars.toolbarshow(s.bars.toolbarshown);
}

void font(Shell& s, int id, LPARAM) { s.setup.choosekindfont(id); }
void colour(Shell& s, int id, LPARAM) { s.setup.chooseitemcolour(id); }

void intformat(Shell& s, int id, LPARAM) {
  for (int i = CM_INTDECIMAL; i <= CM_INTBINARY; ++i) s.checkitem(i, i == id);
  s.setup.writeprofile("Options", "DefIntFormat", shell::intformattext(id));
  s.dbg->values.setintformat(id);
}

void varformat(Shell& s, int id, LPARAM) {
  s.varformat = id;
  for (int i = CM_VARFORMATBRIEF; i <= CM_VARFORMATFULL; ++i) s.checkitem(i, i == id);
  s.setup.writeprofile("Options", "VarFormat", shell::varformattext(id));
}

void syntaxcolouring(Shell& s, int, LPARAM) {
  s.syntaxcolouring = !s.syntaxcolouring;
  s.checkitem(CM_SYNTAXCOLORING, s.syntaxcolouring);
  s.setup.repaintwindows();  // the views, the disassembly and the code memory windows
}

// A complex event (bindable as "Create a Complex Breakpoint"): a code event made in its
// editor, with condition, count and commands.
void complexevent(Shell& s, int, LPARAM) { views::codeeventdialog(s, s.frame, nullptr); }

void coverage(Shell& s, int id, LPARAM) {
  HMENU menu = GetMenu(s.frame);
  HMENU show = submenubytext(menu, "S&how");
  HMENU info = show ? submenubytext(show, "Sour&ce Information") : nullptr;
  int at = info ? menuposition(info, "&Code Coverage") : -1;
  s.addressdisplay = id == CM_COVERADDRESS;
  s.coverage = id == CM_COVERNONE || id == CM_COVERADDRESS ? 0 : id;
  for (int i = CM_COVERICONIC; i <= CM_COVERNONE; ++i) s.checkitem(i, i == id);
  if (id == CM_COVERADDRESS) s.checkitem(CM_COVERNONE, true);
  s.checkitem(CM_COVERADDRESS, id == CM_COVERADDRESS);
  if (at >= 0)
    CheckMenuItem(info, static_cast<UINT>(at), MF_BYPOSITION | (s.coverage ? MF_CHECKED : MF_UNCHECKED));
}

// Load and Save Session, Load and Save Layout: a file chosen in the common dialog, then the
// session command; the file and its folder are remembered in [Session] or [Layout].
void sessionmenu(Shell& s, int id, LPARAM) {
  bool session = id == CM_LOADSESSION || id == CM_SAVESESSION;
  bool load = id == CM_LOADSESSION || id == CM_LOADLAYOUT;
  std::optional<std::string> path = s.choosefile({
      s.frame,
      session ? "Session Files(*.ssn)\0*.ssn\0All Files(*.*)\0*.*\0" : "Layout Files(*.lyt)\0*.lyt\0Session Files(*.ssn)\0*.ssn\0All Files(*.*)\0*.*\0",
      session ? "Session File" : "Layout File",
      session ? "ssn" : "lyt",
      session ? "Session" : "Layout",
      "File",
      "Directory",
      1022,
      !load,
      load,
  });
  if (path) s.runcommand(((session ? "session " : "layout ") + std::string(load ? "/l " : "/s ") + *path).c_str());
}

// Reloads the newest program file keeping the events and monitors.
void reloadkeeping(Shell& s, int, LPARAM) {
  if (s.runningflag) return;
  std::string newest = s.setup.profile("Files", "1");
  if (newest.empty()) newest = s.dbg->loader.program();
  if (newest.empty()) return;
  s.dbg->events.keep();
  s.dbg->monitors.keep();
  s.loadprogram(newest);
  s.dbg->events.restore();
  s.dbg->monitors.restore();
}

// The help files beside the program, opened on their contents.
void help(Shell& s, int id, LPARAM) {
  const char* file = id == CM_HELPKIV ? "KIVUSE.HLP" : id == CM_HELPC ? "CHELP.HLP" : "CLIB.HLP";
  s.keys.helprequest((s.execdir + file).c_str(), HELP_CONTENTS, 0);
}

void nothing(Shell&, int, LPARAM) {}

// The frame's commands in id order. The Show menu's standard windows are opened and closed
// through their hosts (placeholders.cpp); the command window's own id and F1 come here only
// from their windows and do nothing.
constexpr CommandRow kCommands[] = {
    {CM_STOP, CM_STOP, false, stop},
    {CM_LOAD, CM_LOADAT, true, load},
    {CM_RESTART, CM_RESTART, true, restart},
    {CM_CODEANDSYMBOLS, CM_SYMBOLSONLY, true, loadoption},
    {CM_SAVECONFIG, CM_SAVECONFIG, false, saveconfig},
    {CM_SAVECONFIGONEXIT, CM_SAVECONFIGONEXIT, false, saveonexit},
    {CM_ABOUT, CM_ABOUT, false, about},
    {CM_EXIT, CM_EXIT, true, closeframe},
    {CM_CHILDSAVE, CM_CHILDPRINT, false, childcommand},
    {CM_SEARCHCLOSE, CM_SEARCHCLOSE, false, searchclose},
    {CM_FIND, CM_FINDCANCEL, false, childcommand},
    {CM_LOADSESSION, CM_SAVELAYOUT, false, sessionmenu},
    {CM_CLOSEFRAME, CM_CLOSEFRAME, false, closeframe},
    {CM_RELOADSEGMENT, CM_RELOADSEGMENT, true, reloadsegment},
    {CM_RECENTFILE1, CM_RECENTFILE5, true, recentfile},
    {CM_RELOADKEEP, CM_RELOADKEEP, false, reloadkeeping},
    {CM_CASCADE, CM_FREE, false, tile},
    {CM_GO, CM_GO, true, go},
    {CM_STEP, CM_STEP, true, step},
    {CM_STEPINSTRUCTION, CM_STEPINSTRUCTION, true, istep},
    {CM_STEPOVER, CM_STEPOVER, true, ostep},
    {CM_GOCLEAR, CM_GOCLEAR, true, goclear},
    {CM_GOFROMRESET, CM_RESET, true, reset},
    {CM_ANIMATE, CM_ANIMATE, true, animate},
    {CM_MSTEP, CM_MSTEP, true, mstep},
    {CM_MCSTEP, CM_MCSTEP, true, mcstep},
    {CM_SHOWCOMMAND, CM_SHOWCOMMAND, false, showcommand},
    {CM_SHOWREGISTERS, CM_SHOWREGISTERS, false, showwindow},
    {CM_SHOWDISASSEMBLY, CM_SHOWDISASSEMBLY, false, showwindow},
    {CM_SHOWSTACK, CM_SHOWSTACK, false, showwindow},
    {CM_SHOWLOCALS, CM_SHOWGLOBALS, false, showwindow},
    {CM_SHOWMONITORS, CM_SHOWMONITORS, false, showwindow},
    {CM_STATUSBAR, CM_STATUSBAR, false, statusbar},
    {CM_TOOLBAR, CM_TOOLBAR, false, toolbar},
    {CM_FONTSOURCE, CM_FONTBROWSER, false, font},
    {CM_COLORSOURCE, CM_COLORSEARCH, false, colour},
    {CM_INTDECIMAL, CM_INTBINARY, false, intformat},
    {CM_VARFORMATBRIEF, CM_VARFORMATFULL, false, varformat},
    {CM_COMPLEXEVENT, CM_COMPLEXEVENT, false, complexevent},
    {CM_COMMANDWINDOW, CM_COMMANDWINDOW, false, nothing},
    {CM_KEYBINDING, CM_KEYBINDING, false, keybinding},
    {CM_SYNTAXCOLORING, CM_SYNTAXCOLORING, false, syntaxcolouring},
    {CM_COVERICONIC, CM_COVERADDRESS, false, coverage},
    {CM_HELPKIV, CM_HELPCLIB, false, help},
    {CM_HELPF1, CM_HELPF1, false, nothing},
    {CM_WEBMAINPAGE, CM_WEBMAINPAGE, false, website},
};

}  // namespace

FrameWindow::FrameWindow(Shell& shell)
    : shell_(shell), arrowcursor(LoadCursor(nullptr, IDC_ARROW)), waitcursor(LoadCursor(nullptr, IDC_APPSTARTING)) {}

void FrameWindow::command(int id, LPARAM lparam) {
  Shell& s = shell_;
  if (views::framecommand(s, id)) return;
  if (dataviews::framecommand(s, id)) return;
  if (ext::menucommand(id)) return;
  for (const CommandRow& row : kCommands) {
    if (id < row.first || id > row.last) continue;
    if (row.guarded && s.busy()) {
      Shell::messbeep();
      return;
    }
    row.action(s, id, lparam);
    return;
  }
  DefFrameProcA(s.frame, s.client, WM_COMMAND, static_cast<WPARAM>(id), lparam);
}

void FrameWindow::checkitem(int id, bool on) {
  if (shell_.frame) CheckMenuItem(GetMenu(shell_.frame), static_cast<UINT>(id), MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
  if (shell::toolchecks(id)) shell_.bars.toolbarcheck(id, on);
}

void FrameWindow::enableitem(int id, bool on) {
  if (shell_.frame) EnableMenuItem(GetMenu(shell_.frame), static_cast<UINT>(id), MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
}

void FrameWindow::cursorwait() {
  if (waitshown) return;
  remembered = SetCursor(waitcursor);
  waitshown = true;
}

void FrameWindow::cursorstd() {
  SetCursor(remembered ? remembered : arrowcursor);
  waitshown = false;
}

void FrameWindow::mdiupdate() {
  if (shell_.tilemode == CM_TILEVERTICAL || shell_.tilemode == CM_TILEHORIZONTAL) arrange(shell_.tilemode);
}

void FrameWindow::arrange(int mode) {
  if (!shell_.client) return;
  arranging = true;
  if (mode == CM_CASCADE) SendMessageA(shell_.client, WM_MDICASCADE, 0, 0);
  if (mode == CM_TILEHORIZONTAL) SendMessageA(shell_.client, WM_MDITILE, MDITILE_HORIZONTAL, 0);
  if (mode == CM_TILEVERTICAL) SendMessageA(shell_.client, WM_MDITILE, MDITILE_VERTICAL, 0);
  arranging = false;
  // Every window paints anew where the arrangement put it. A window moved before it painted
  // (an extension opens and closes windows without a message between) took the old pixels of
  // its new place with it and counted them as painted: a tile that leaves each window where
  // it is would never have mended them.
  RedrawWindow(shell_.client, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

// Before a message is dispatched, in every loop of the GUI thread: the MDI system keys go to
// the MDI client; a key of a modeless Search dialog works as in a dialog box (Enter searches,
// Esc closes, Tab moves on); and a function key pressed in any window of the frame (a view,
// the tree or edit inside it, the project panel, the frame itself) runs its binding and goes
// no further, F10 only when bound (else it opens the menu as usual).
bool FrameWindow::pretranslate(MSG& msg) {
  if (shell_.client && TranslateMDISysAccel(shell_.client, &msg)) return true;
  if (shell_.searches.dialogmessage(msg)) return true;
  if (!shell_.frame || (msg.hwnd != shell_.frame && !IsChild(shell_.frame, msg.hwnd))) return false;
  if (msg.message == WM_KEYDOWN && msg.wParam >= VK_F1 && msg.wParam <= VK_F12) {
    shell_.functionkey(msg.wParam);
    return true;
  }
  return msg.message == WM_SYSKEYDOWN && msg.wParam == VK_F10 && shell_.keys.functionkeyf10();
}

void FrameWindow::settitle(std::string_view text) {
  if (shell_.frame) SetWindowTextA(shell_.frame, std::string(text).c_str());
}

void FrameWindow::enabledebugmenus(bool present) {
  if (!shell_.frame) return;
  HMENU menu = GetMenu(shell_.frame);
  enablebytext(menu, "&Browse", present);
  enablebytext(menu, "S&how", present);
  enablebytext(menu, "&Windows", true);
  DrawMenuBar(shell_.frame);
}

void FrameWindow::setrunningstate(bool running) {
  HMENU menu = shell_.frame ? GetMenu(shell_.frame) : nullptr;
  shell_.runningflag = running;
  if (menu) {
    enablebytext(menu, "&Debug", !running);
    enablebytext(menu, "&File", !running);
    enableitem(CM_SHOWCOMMAND, !running || shell_.cmdwin.cmdwindow);
    for (int id : {CM_PATH, CM_CODEEVENT, CM_DATAEVENT, CM_MEMORY, CM_SHOWDISASSEMBLY, CM_SHOWSTACK})
      enableitem(id, !running);
    if (HMENU browse = submenubytext(menu, "&Browse")) enablebytext(browse, "&Variables", !running);
    if (HMENU setup = submenubytext(menu, "Setu&p")) enablebytext(setup, "Load &Option", !running);
  }
  HMENU varpopup = shell_.popupsubs[9];
  for (int id : {CM_VARIABLEEVALUATE, CM_VARIABLEMONITOR, CM_VARIABLEUPDATE})
    if (varpopup) EnableMenuItem(varpopup, static_cast<UINT>(id), MF_BYCOMMAND | (running ? MF_GRAYED : MF_ENABLED));
  shell_.bars.toolbarrunstate(running);
  SetCursor(running ? waitcursor : arrowcursor);
  if (shell_.frame) DrawMenuBar(shell_.frame);
  runmessagepump();
}

void FrameWindow::runmessagepump() {
  Pumping pumping(*this);
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // The loop of WinMain ends on it; put it back for that loop.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    bool stopcommand = msg.message == WM_COMMAND && LOWORD(msg.wParam) == CM_STOP;
    bool escape = msg.message == WM_CHAR && msg.wParam == VK_ESCAPE;
    if (stopcommand || escape) {
      shell_.dbg->low.corestop();
      shell_.dbg->run.stop();
      shell_.runningflag = false;
      SetFocus(shell_.frame);
      continue;
    }
    if (pretranslate(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

void FrameWindow::loadpopups() {
  for (std::size_t i = 0; i < popups.size(); ++i) {
    popups[i] = LoadMenuA(shell_.instance, kivres::kPopupMenus[i]);
    shell_.popupsubs[i] = popups[i] ? GetSubMenu(popups[i], 0) : nullptr;
  }
}

void FrameWindow::destroypopups() {
  for (HMENU& popup : popups) {
    if (popup) DestroyMenu(popup);
    popup = nullptr;
  }
}
void FrameWindow::shellcommand(std::string_view text) {
  std::string line = text.empty() ? "c:\\command.com" : "c:\\command.com /C " + std::string(text);
  UINT result = WinExec(line.c_str(), SW_SHOWNORMAL);
  if (result >= 32) return;
  struct Row {
    UINT result;
    const char* text;
  };
  static constexpr Row rows[] = {
      {0, "System Out of Memory or Corrupt file"},
      {2, "File not Found"},
      {3, "Path not Found"},
      {5, "Attempt to dynamically link a task or Sharing/Network Protection"},
      {6, "Library required separate data segments for each task"},
      {8, "There was insufficient memory to start the application"},
      {10, "Windows version was incorrect"},
      {11, "Executable file was invalid"},
      {12, "Application was designed for another system"},
      {13, "Application was designed for MS-DOS4.0"},
      {14, "Type of executable file was unknown"},
      {15, "Attempt was made to load a real-mode application"},
      {16, "Attempt to load a second instance with non read-only data segments"},
      {19, "Attempt was made to load a compressed exec file"},
      {20, "DLL file was invalid. One of the DLLs is corrupt"},
      {21, "Application requires Windows 32-bit extensions"},
  };
  std::string message;
  for (const Row& row : rows)
    if (row.result == result) message = row.text;
  shell_.dbg->puterror({line, "  Error:", std::to_string(result), " ", message});
}

LRESULT CALLBACK FrameWindow::frameproc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lparam);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    static_cast<Shell*>(create->lpCreateParams)->frame = window;
  }
  Shell* s = reinterpret_cast<Shell*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (!s) return DefWindowProcA(window, message, wparam, lparam);
  return s->framewin.message(window, message, wparam, lparam);
}

LRESULT FrameWindow::message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  Shell& s = shell_;
  if (views::answerpopuprecord(message, lparam) || views::answermenustate(window, message, lparam)) return TRUE;
  switch (message) {
    case WM_CREATE: {
      CLIENTCREATESTRUCT cc{};
      cc.hWindowMenu = GetSubMenu(GetMenu(window), 7);
      cc.idFirstChild = 25000;
      s.client = CreateWindowExA(0, "MDICLIENT", nullptr,
                                 WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_BORDER | WS_VSCROLL | WS_HSCROLL,
                                 0, 0, 0, 0, window, nullptr, s.instance, &cc);
      if (!s.client) return -1;
      ShowWindow(s.client, SW_SHOW);
      s.keys.frameparts(true);
      return 0;
    }
    case WM_CLOSE: {
      if (s.busy()) return 0;
      s.layout.layoutsave();
      if (HWND source = FindWindowExA(s.client, nullptr, views::kSourceHostClass, nullptr))
        s.layout.rememberhost(source, shell::Placed::source);
      std::string endfile = s.setup.profile("OPTIONS", "ENDFILE");
      if (!endfile.empty()) s.dbg->commandfiles.run(endfile);
      break;  // the default handling destroys the frame
    }
    case WM_DESTROY:
      if (s.runningflag) return 0;
      if (!IsIconic(window)) {
        RECT r;
        GetWindowRect(window, &r);
        s.layout.rectof(shell::Placed::frame) = {r.left, r.top, r.right, r.bottom};
      }
      s.keys.frameparts(false);
      PostQuitMessage(0);
      return 0;
    case WM_SIZE:
      // The frame places its MDI client itself, between the bars: the default frame
      // handling would stretch the client over the whole client area, over the tool bar.
      if (lparam != 0) s.framerelayout(true);
      return 0;
    case WM_ACTIVATE:
      SetCursor(s.runningflag ? waitcursor : arrowcursor);
      break;
    case WM_ERASEBKGND:
      return 1;
    case WM_SETCURSOR:
      undermouse = reinterpret_cast<HWND>(wparam);
      if (s.runningflag && (LOWORD(lparam) == HTCLIENT || LOWORD(lparam) == HTCAPTION)) {
        SetCursor(waitcursor);
        return TRUE;
      }
      break;
    case WM_KEYDOWN:
      // Function keys never come here: the message loops run their bindings (pretranslate).
      if (undermouse && undermouse != window) SendMessageA(undermouse, message, wparam, lparam);
      return 0;
    case WM_CHAR:
      if (undermouse && undermouse != window)
        SendMessageA(undermouse, kViewChar, wparam, lparam);
      else
        Shell::messbeep();
      return 0;
    case WM_MOUSEWHEEL:
      if (undermouse && undermouse != window) SendMessageA(undermouse, message, wparam, lparam);
      break;
    case WM_SYSCOMMAND:
      if ((wparam & 0xFFF0) == SC_CLOSE && s.busy()) return 0;
      break;
    case WM_COMMAND:
      command(LOWORD(wparam), lparam);
      return 0;
    case WM_MENUSELECT:
      s.bars.menuselecthint(LOWORD(wparam), HIWORD(wparam), reinterpret_cast<HMENU>(lparam));
      break;
    case WM_INITMENUPOPUP:
      if (!s.loading.recentpresent && reinterpret_cast<HMENU>(wparam) == GetSubMenu(GetMenu(window), 0)) s.loading.recentfilesmenuadd();
      break;
    case WM_NOTIFY:
      if (s.bars.toolbartips(lparam)) return 0;
      break;
    case kViewHelp:
      // F1 in a dialog box opens the usage help on the dialog's context; in a menu, nothing.
      if (wparam == MSGF_DIALOGBOX) s.keys.helprequest((s.execdir + "KIVUSE.HLP").c_str(), HELP_CONTEXT, static_cast<ULONG_PTR>(s.helpcontext));
      return 0;
  }
  return DefFrameProcA(window, s.client, message, wparam, lparam);
}

}  // namespace kiv::gui
