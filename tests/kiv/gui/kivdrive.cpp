// kivdrive: a test tool that drives the debugger's Windows program from outside, as a user
// would, and reads what it shows. It runs under the same Wine as kiv.exe and reads a script
// from its standard input, one step a line ("#" lines are comments):
//
//   wait SECONDS CLASS [TITLE]       a top-level window of that class (and title prefix);
//                                    its process becomes the program under test
//   waitchild SECONDS CLASS [TITLE]  a window of the program's frame, at any depth
//   waittext SECONDS CLASS TEXT      until that window's text holds TEXT
//   waitend SECONDS CLASS TEXT       until that window's text ends with TEXT (a prompt shown)
//   waitstatus SECONDS TEXT          until the status bar's first part holds TEXT
//   waitfile SECONDS NAME TEXT       until the file NAME (in the current folder) holds TEXT
//   list                             the program's windows: class, title, rectangle, visible
//   windows                          the frame and the windows in its MDI client, without
//                                    rectangles (pixel places vary, the bars come and go)
//   hosts                            the frame's outer rectangle and each MDI child's (its
//                                    title and outer rectangle on the screen), by title
//   move X Y WIDTH HEIGHT            places and sizes the frame on the screen as the window
//                                    system does for a drag of its caption and border (the
//                                    screen shows no caption of a top-level window: nothing
//                                    draws it without a window manager)
//   title                            prints the frame's title
//   text CLASS [TITLE]               prints the window's text
//   lines CLASS N                    prints the last N lines of the window's text
//   head CLASS N                     prints the first N lines of the window's text
//   status                           prints the status bar's first part
//   menu ID...                       prints each frame menu item's state (enabled, checked),
//                                    as the frame reads its own menu bar
//   menukeys KEY...                  chooses an item of the frame's menu by the keyboard, as a
//                                    user does: Alt and the menu bar item's mnemonic, then
//                                    each item's mnemonic (a character) or a menu key (down,
//                                    up, right, left, enter, escape)
//   barchoose TITLE/ITEMS/ITEM[/KEY...]  clicks the item of the child menu bar of the MDI
//                                    child titled so, at its text's place among the bar's items
//                                    (ITEMS, comma-separated, as it shows them), and chooses in
//                                    its popup with the keys (as menukeys names them)
//   resize WIDTH HEIGHT              gives the frame that outer size, as the window system does
//                                    for a drag of its border
//   maximize | restore               the items of the frame's system menu (Alt+Space, then X
//                                    or R); a minimized frame, which shows nothing without a
//                                    window manager, as the window system does for a click on
//                                    its task bar button
//   layout                           where the tool bar, the project panel, the MDI client and
//                                    the status bar lie in the frame's client area
//   statusparts                      the status bar's parts: whether their edges are those of
//                                    the frame's width, and each part's text
//   colour CLASS TITLE RRGGBB [LEFT RIGHT [TOP BOTTOM]]  whether the window (TITLE "-": any;
//                                    else its own or its MDI child's title begins so) shows that
//                                    colour on the screen, within those percent of its size
//   anew CLASS TITLE                 whether the window (found as for colour) shows on the screen
//                                    what it paints when it paints itself anew (its text caret
//                                    left out, which blinks): a view whose pixels were moved
//                                    without the moved text painted shows otherwise
//   boxanew CLASS TITLE              the same while a dialog box of the program is up
//   boxcolour CLASS TITLE RRGGBB [...]  the same while a dialog box of the program is up (what
//                                    a window shows beside an open editor)
//   activate TITLE                   brings the MDI child titled so to the front by a click on
//                                    its caption (xcaption)
//   place X Y WIDTH HEIGHT TITLE     moves the MDI child titled so by a drag of its caption and
//                                    sizes it by a drag of its lower right corner
//   where TITLE                      the place and size of the MDI child titled so in the MDI
//                                    client
//   listview TITLE ID                the items of a dialog box's list view: text and image
//   overlap TITLE ID ID...           whether the first control of a dialog box overlaps each other
//   labelwidth TITLE ID              the width in pixels that the label of the button ID of a
//                                    dialog box covers on the screen (every pixel inside its
//                                    frame that is not the button's face), as it shows now
//   minsize CLASS                    whether the smallest height the window allows when sized
//                                    is above the system's smallest
//   toolbar ID...                    prints each tool bar button's state (enabled, checked)
//   info SECONDS                     waits for the start-up information window (of any program
//                                    before the program is known) and prints its lines and
//                                    whether it is centred on the screen
//   noinfo SECONDS                   waits until no information window is up
//   noboxes SECONDS                  waits until the program shows no dialog box (one that a
//                                    pressed button ends takes a moment to go)
//   click TITLE ID                   clicks the button ID of that dialog box, as press does
//   typebox TITLE ID TEXT            clicks the control ID of a dialog box and types TEXT (as
//                                    type writes it) into it
//   retype TITLE ID TEXT             clicks the field ID of a dialog box, selects its text with
//                                    Home and Shift+End and types TEXT (as type writes it) over it
//   pick TITLE ID INDEX              drops the list of the combo box ID of a dialog box by a
//                                    click on its arrow, goes to line INDEX by Up and Down
//                                    (looked at again until it is there) and takes it by Enter
//   command ID                       sends the frame one of its commands that no menu item,
//                                    tool bar button or key carries (load at an address, the
//                                    reload that keeps the events, the time event editor), the
//                                    only way to them, and waits until it is carried out or
//                                    shows a dialog box; any other command is refused
//   type CLASS TEXT                  types TEXT into the window; "\r" is Enter, "\e" Esc,
//                                    "\b" Backspace, "\t" Tab. The keyboard is put into the
//                                    window first as a person puts it there, when it is not
//                                    in it (or in its MDI child) yet: a click on the MDI
//                                    child's caption, else in the window
//   typeasync CLASS TEXT             the same without waiting for the program to take it
//   key CLASS NAME [TITLE]           presses a key (up, down, left, right, pageup, pagedown,
//                                    home, end, back, enter, escape, f1-f12) in the window, its
//                                    keyboard put there as for type
//   keyasync CLASS NAME [TITLE]      the same without waiting for the program to take it
//   cells FIRST LAST CLASS [TITLE]   the window repaints itself with a record of the cells it
//                                    draws; prints rows FIRST to LAST of it: each row's
//                                    characters and colour runs (see kiv/views/painting.h);
//                                    CLASS #32770 names a dialog box of the program
//   inside CLASS [TITLE]             whether every character that is no blank of the window's
//                                    paint record lies inside its client area (none cut)
//   clickcell ROW COL HOW KEYS CLASS [TITLE]  a click at the middle of a character cell of
//                                    the window (the cell size of its paint record; the
//                                    window under the cell on the screen takes it): HOW is
//                                    left, double, right (press and release) or rightdown;
//                                    KEYS "-", shift, ctrl or shift+ctrl, held for the click
//   clicktext HOW KEYS CLASS TITLE TEXT  the same at the first row of the paint record that
//                                    shows TEXT (TITLE "-": the first window of the class), at
//                                    the character after a '^' in TEXT, else its first one
//                                    that is no blank
//   drag ROW COL ROW2 COL2 CLASS [TITLE]  the left button pressed at one cell, moved to the
//                                    other and released there
//   popup SECONDS                    waits for a popup menu and prints its items
//   nopopup MILLISECONDS             after that long, fails when a popup menu is up (0: at
//                                    once, as the steps that give input wait until it is taken)
//   choose TEXT                      chooses the item of the open popup menu whose text, without
//                                    its '&', begins with TEXT, by the Down key and Enter
//   box SECONDS TITLE                waits for a dialog box whose title begins so, prints its
//                                    texts (the test's folder in them as ".")
//   press TITLE ID                   clicks the button ID of that dialog box (its middle)
//   boxplace TITLE                   where that dialog box opened: its corner less the mouse
//                                    pointer's place taken relative to the frame's corner
//   boxkey TITLE [ID] NAME           presses a key (as for `key`) in the control ID of that
//                                    dialog box, clicked first, or in the one that has the focus
//   close                            Alt+F4 to the frame, from the command window where there is
//                                    one (else from the window with the keyboard, put into the
//                                    frame by a click on its status bar when it is in none)
//   gone SECONDS                     waits until the program has ended
//   sleep MILLISECONDS
//
// Real input, through the X server as a person gives it (xdotool, run through Wine, which
// starts a Unix program named by its path): the mouse moves to the pixel and clicks there, and
// keys go to whatever window has the focus; nothing is sent to a control of the program. The
// keyboard and mouse steps above (type, key, typebox, retype, pick, boxkey, click, press,
// clickcell, clicktext, drag, choose, menukeys, barchoose, activate, place, maximize, restore,
// close) give their input so too; each, but typeasync, keyasync and close, waits until the
// program has taken it (see settle). The steps below name xdotool's keys.
//
//   xclick TITLE ID [HOW]            the middle of the control ID of that dialog box (HOW: left,
//                                    the default, double, right or rightdown (pressed, held),
//                                    after the keys held for it: shift+ctrl+double)
//   xclickcell ROW COL HOW CLASS [TITLE]  the middle of a character cell of the window (the
//                                    cell size of its paint record; TITLE its own title or its
//                                    MDI child's), HOW as for xclick
//   xclickat X Y HOW CLASS [TITLE]   a client point of the window (as for xclickcell), in
//                                    pixels, HOW as for xclick
//   xkey KEY...                      keys by xdotool's names (F5, shift+F5, Return, Down, alt+f,
//                                    o), one after the other, to the window with the focus
//   xtype TEXT                       types the text to the window with the focus
//   xbarchoose TITLE/ITEMS/ITEM[/KEY...]  clicks the item of the child menu bar (as barchoose
//                                    finds it) and presses the keys in its popup
//   xtab INDEX [TITLE]               clicks the tab INDEX (from 0) of the tab control of the
//                                    frame, or of the dialog box whose title begins so
//   xtreebutton ROW TITLE            clicks where the tree in the MDI child titled so draws the
//                                    expand button of its ROW-th visible item (from 0): half
//                                    an indent into the item's level
//   xtreeitem ROW HOW TITLE          clicks the text of that item, HOW as for xclick
//   xtoolbar ID                      clicks the frame's tool bar button ID
//   xscroll CLASS up|down N [TITLE]  clicks N times the arrow at that end of the window's
//                                    vertical scroll bar (TITLE as for xclickcell)
//   xcaption TITLE                   clicks the caption of the MDI child titled so where it
//                                    shows (its middle when no window covers that), else its
//                                    frame where that shows, as a person brings it forward
//   xbarmove TITLE/ITEMS/ITEM        moves the mouse onto the item of the child menu bar (as
//                                    xbarchoose finds it), without a click
//   xdrag DX DY TITLE                drags the lower right corner of the MDI child titled so by
//                                    DX and DY pixels
//   xsettle                          waits until the program has taken the input given so far
//   focus                            the window with the keyboard focus and its parents up to
//                                    the frame (class, and a short title)
//   overlaps                         whether any two visible MDI children overlap, and which
//   captions                         whether each visible MDI child's caption shows its title on
//                                    the screen (pixels of the caption text's colour)
//
// A TITLE that names a window of the program (text, lines, cells, clickcell, clicktext...) is
// the beginning of its own title, else of its MDI child's.
//
// The SECONDS of a step bound it on a machine that runs the program at full speed; on a loaded
// one they stretch with the load (see until).
//
// A TEXT or TITLE in double quotes may begin or end with blanks. The verbs are rows of a table
// (kVerbs) with a handler each; a verb whose row says so first looks for dialog boxes of the
// program: an unexpected one fails the script. A failing step prints what failed and the
// window list to the standard error and ends with status 1.
#include <windows.h>

#include <commctrl.h>

#include "kiv/res/resource.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A block of memory in the program under test, for the messages of common controls that
// take a pointer (the system carries only the standard messages' data between processes).
class Remote {
 public:
  Remote(DWORD pid, std::size_t size)
      : process_(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid)), size_(size) {
    if (process_) at_ = VirtualAllocEx(process_, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  }
  ~Remote() {
    if (at_) VirtualFreeEx(process_, at_, 0, MEM_RELEASE);
    if (process_) CloseHandle(process_);
  }
  Remote(const Remote&) = delete;
  Remote& operator=(const Remote&) = delete;
  bool ok() const { return at_ != nullptr; }
  LPARAM address(std::size_t offset = 0) const { return reinterpret_cast<LPARAM>(static_cast<char*>(at_) + offset); }
  void write(const void* data, std::size_t n, std::size_t offset = 0) {
    WriteProcessMemory(process_, static_cast<char*>(at_) + offset, data, n, nullptr);
  }
  void read(void* data, std::size_t n, std::size_t offset = 0) const {
    ReadProcessMemory(process_, static_cast<char*>(at_) + offset, data, n, nullptr);
  }

 private:
  HANDLE process_;
  void* at_ = nullptr;
  std::size_t size_;
};

// A text as one word of a POSIX shell's command line.
std::string shellquoted(const std::string& text) {
  std::string quoted = "'";
  for (char ch : text) quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  return quoted + "'";
}

std::vector<std::string> splitpath(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  for (std::size_t slash; (slash = path.find('/', at)) != std::string::npos; at = slash + 1)
    parts.push_back(path.substr(at, slash - at));
  parts.push_back(path.substr(at));
  return parts;
}

// What the window enumerations look for.
struct Search {
  DWORD pid = 0;
  std::string cls, title;
  std::vector<HWND> found;
};

std::string classof(HWND w) {
  char name[256] = {};
  GetClassNameA(w, name, sizeof name);
  return name;
}

// A window's text as the window gives it: a program busy for a while (a loaded machine, a
// long command) answers late, not never, so it is awaited up to a minute.
std::string textof(HWND w) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutA(w, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 60000, &length)) return {};
  std::string text(length + 1, '\0');
  DWORD_PTR got = 0;
  SendMessageTimeoutA(w, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()), SMTO_NORMAL, 60000, &got);
  text.resize(got);
  std::string plain;
  for (char ch : text)
    if (ch != '\r') plain += ch;
  return plain;
}

// A window's text as the system keeps it (its caption), read without a message to the window.
std::string storedtext(HWND w) {
  wchar_t text[1024] = {};
  int n = InternalGetWindowText(w, text, 1024);
  std::string plain;
  for (int i = 0; i < n; ++i)
    if (text[i] != L'\r') plain += text[i] < 0x80 ? static_cast<char>(text[i]) : '?';
  return plain;
}

// A text as a report shows it: the test's folder (the current one, in any letter case, as a
// file dialog names it) written as ".", so that a report reads the same on every machine.
std::string reported(std::string text) {
  char folder[MAX_PATH] = {};
  DWORD length = GetCurrentDirectoryA(sizeof folder, folder);
  if (length == 0 || length >= sizeof folder) return text;
  auto lower = [](std::string t) {
    for (char& ch : t) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return t;
  };
  const std::string here = lower(folder);
  for (std::size_t at; (at = lower(text).find(here)) != std::string::npos;) text.replace(at, here.size(), ".");
  return text;
}

BOOL CALLBACK ofprocess(HWND w, LPARAM l) {
  auto* s = reinterpret_cast<Search*>(l);
  DWORD owner = 0;
  GetWindowThreadProcessId(w, &owner);
  if (owner == s->pid) s->found.push_back(w);
  return TRUE;
}

BOOL CALLBACK anychild(HWND w, LPARAM l) {
  reinterpret_cast<Search*>(l)->found.push_back(w);
  return TRUE;
}

BOOL CALLBACK byclass(HWND w, LPARAM l) {
  auto* s = reinterpret_cast<Search*>(l);
  if (classof(w) == s->cls && IsWindowVisible(w) && textof(w).rfind(s->title, 0) == 0) {
    s->found.push_back(w);
    return FALSE;
  }
  return TRUE;
}

struct Driver {
  DWORD pid = 0;
  HWND frame = nullptr;

  [[noreturn]] void fail(const std::string& why) {
    std::cerr << "kivdrive: " << why << "\n";
    list(std::cerr);
    std::exit(1);
  }

  std::vector<HWND> toplevels() const {
    Search search;
    search.pid = pid;
    EnumWindows(ofprocess, reinterpret_cast<LPARAM>(&search));
    return search.found;
  }

  static std::vector<HWND> descendants(HWND parent) {
    Search search;
    EnumChildWindows(parent, anychild, reinterpret_cast<LPARAM>(&search));
    return search.found;
  }

  static void describe(std::ostream& out, HWND w, int depth, bool rects) {
    RECT r{};
    GetWindowRect(w, &r);
    std::string title = textof(w);
    if (title.size() > 60) title = title.substr(0, 60) + "...";
    for (char& ch : title)
      if (ch == '\n') ch = '|';
    out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << classof(w) << " \"" << title << "\" ";
    if (rects) out << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ") ";
    out << (IsWindowVisible(w) ? "visible" : "hidden") << (IsIconic(w) ? " minimized" : "")
        << (IsZoomed(w) ? " maximized" : "") << "\n";
  }

  void list(std::ostream& out, bool rects = true) const {
    if (!pid) {
      out << "(no program found)\n";
      return;
    }
    for (HWND top : toplevels()) {
      if (!IsWindowVisible(top) && classof(top) != "KIV") continue;
      describe(out, top, 0, rects);
      for (HWND child : descendants(top)) {
        int depth = 1;
        for (HWND p = GetParent(child); p && p != top; p = GetParent(p)) ++depth;
        describe(out, child, depth, rects);
      }
    }
  }

  static HWND findtop(const std::string& cls, const std::string& title) {
    Search search;
    search.cls = cls;
    search.title = title;
    EnumWindows(byclass, reinterpret_cast<LPARAM>(&search));
    return search.found.empty() ? nullptr : search.found.front();
  }

  HWND findchild(const std::string& cls, const std::string& title) const {
    if (!frame) return nullptr;
    for (HWND w : descendants(frame))
      if (classof(w) == cls && (title.empty() || textof(w).rfind(title, 0) == 0)) return w;
    return nullptr;
  }

  // A window of the class whose own title begins so; else, where none has, the first one in
  // the MDI child titled so (two panes of one class told apart by their windows' titles).
  HWND child(const std::string& cls, const std::string& title = {}) {
    HWND w = findchild(cls, title);
    if (!w && !title.empty() && frame) {
      HWND mdi = findchild("MDIClient", {});
      for (HWND c : descendants(frame)) {
        if (classof(c) != cls) continue;
        for (HWND p = c; p && p != frame && !w; p = GetParent(p))
          if (GetParent(p) == mdi && textof(p).rfind(title, 0) == 0) w = c;
        if (w) break;
      }
    }
    if (!w) fail("no window of class " + cls + (title.empty() ? "" : " titled " + title));
    return w;
  }

  // The start-up information window is a dialog without controls; it is no dialog box.
  static bool infowindow(HWND w) { return classof(w) == "#32770" && !GetWindow(w, GW_CHILD); }

  // The load progress dialogs come and go by themselves while a program loads; their texts
  // read as empty while the loading thread is busy. Known by caption and gauge, both read
  // without a message to that thread.
  static bool progressbox(HWND w) {
    wchar_t caption[64] = {};
    InternalGetWindowText(w, caption, 64);
    std::wstring title = caption;
    return (title == L"File Load" || title == L"Building Debug Data") && GetDlgItem(w, IDC_PROGRESS_BAR);
  }

  // A dialog box of the program (class #32770) that is up; before the program is known, one
  // of any program, whose process then becomes the program under test.
  HWND dialogbox(const std::string& title) {
    if (!pid) {
      HWND box = findtop("#32770", title);
      if (box && infowindow(box)) return nullptr;
      if (box) GetWindowThreadProcessId(box, &pid);
      return box;
    }
    for (HWND top : toplevels())
      if (classof(top) == "#32770" && !infowindow(top) && !progressbox(top) && IsWindowVisible(top) &&
          textof(top).rfind(title, 0) == 0)
        return top;
    return nullptr;
  }

  HWND infobox() {
    Search search;
    search.pid = pid;
    EnumWindows(pid ? ofprocess : anychild, reinterpret_cast<LPARAM>(&search));
    for (HWND top : search.found)
      if (IsWindowVisible(top) && infowindow(top)) return top;
    return nullptr;
  }

  // A box caught while it is made or destroyed (caption or controls not there yet, or gone)
  // is looked at again before it counts: only a box that stays up is unexpected.
  void checkboxes() {
    if (!pid) return;
    HWND box = dialogbox("");
    if (!box) return;
    // A box on its way (a button pressed ends it) is gone once the program has taken what
    // came before it.
    if (frame) settle();
    if (dialogbox("") == box && IsWindow(box)) {
      std::string texts;
      for (HWND c : descendants(box)) texts += " [" + textof(c) + "]";
      fail("unexpected dialog box \"" + textof(box) + "\":" + texts);
    }
  }

  // A wait's bound is how long its step may take on a machine that runs the program at full
  // speed. On a loaded one (more runnable processes than processors, as when the tests run
  // beside a build) the program gets a share of a processor and everything it does takes
  // longer: the bound stretches by the load over the processors, up to four times, so that a
  // wait fails on a program that does not get there, not on one that is slow to. The load is
  // the Unix side's (its /proc/loadavg, through Wine's drive Z:).
  static double loadstretch() {
    std::ifstream in("Z:\\proc\\loadavg");
    double load = 0;
    if (!(in >> load)) return 1;
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    return std::clamp(load / std::max<DWORD>(1, info.dwNumberOfProcessors), 1.0, 4.0);
  }

  template <class Test>
  void until(double seconds, Test test, const std::string& what) {
    for (DWORD start = GetTickCount(); !test();) {
      if (GetTickCount() - start > seconds * 1000 * loadstretch()) fail("timed out waiting for " + what);
      Sleep(100);
    }
  }

  static std::string unescape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\\' && i + 1 < text.size()) {
        char next = text[++i];
        out += next == 'r' ? '\r' : next == 'e' ? '\x1b' : next == 'b' ? '\b' : next == 't' ? '\t' : next;
      } else {
        out += text[i];
      }
    }
    return out;
  }

  HWND statusbar() { return child(STATUSCLASSNAMEA); }

  // The xdotool name of a key as the steps name it: a character, or up, down, left, right,
  // pageup, pagedown, home, end, back, enter, escape, f1 to f12.
  std::string xkeyname(const std::string& name) {
    if (name.size() == 1) return name;
    if (name.size() >= 2 && name[0] == 'f') {
      int n = std::atoi(name.c_str() + 1);
      if (n >= 1 && n <= 12) return "F" + std::to_string(n);
    }
    struct Named {
      const char* name;
      const char* x;
    };
    static const Named named[] = {{"up", "Up"},         {"down", "Down"},     {"left", "Left"},
                                  {"right", "Right"},   {"pageup", "Prior"},  {"pagedown", "Next"},
                                  {"home", "Home"},     {"end", "End"},       {"back", "BackSpace"},
                                  {"enter", "Return"},  {"escape", "Escape"}};
    for (const Named& k : named)
      if (name == k.name) return k.x;
    fail("unknown key " + name);
  }

  // A text typed on the keyboard: its runs of characters, and Enter, Esc, Backspace and Tab
  // for "\\r", "\\e", "\\b" and "\\t" of the step's text.
  void xtypetext(const std::string& text) {
    std::string run;
    auto flush = [&] {
      if (!run.empty()) runxdotool("type --delay 40 -- " + shellquoted(run));
      run.clear();
    };
    for (char ch : unescape(text)) {
      const char* key = ch == '\r' ? "Return" : ch == '\x1b' ? "Escape" : ch == '\b' ? "BackSpace" : ch == '\t' ? "Tab" : nullptr;
      if (!key) {
        run += ch;
        continue;
      }
      flush();
      runxdotool(std::string("key ") + key);
    }
    flush();
  }

  // The window with the keyboard focus in the program's thread.
  HWND focusof() {
    GUITHREADINFO gui{};
    gui.cbSize = sizeof gui;
    GetGUIThreadInfo(GetWindowThreadProcessId(frame, nullptr), &gui);
    return gui.hwndFocus;
  }

  // The MDI child that holds a window, else the child of the frame that does (a panel), else
  // its top-level window.
  HWND outerof(HWND w) {
    HWND at = w;
    for (HWND parent = GetParent(at); parent && parent != frame && classof(parent) != "MDIClient"; parent = GetParent(at))
      at = parent;
    return at;
  }

  // The MDI child that holds a window, or none.
  HWND mdihostof(HWND w) {
    for (HWND at = w; at; at = GetParent(at))
      if (HWND parent = GetParent(at); parent && classof(parent) == "MDIClient") return at;
    return nullptr;
  }

  // The keyboard in the window as a person puts it there: nothing when the focus is in it
  // already, or on the MDI child that holds it (which hands keys on to its view); else a
  // click on that MDI child's caption where it shows and, when the keyboard is still
  // elsewhere, a click in the middle of the window itself.
  void givefocus(HWND w) {
    auto inside = [&] {
      HWND focus = focusof();
      return focus && (focus == w || IsChild(w, focus) || focus == mdihostof(w));
    };
    if (inside()) return;
    if (HWND host = mdihostof(w)) {
      xmouse(captionpoint(host), "left");
      if (inside()) return;
    }
    RECT r;
    GetWindowRect(w, &r);
    xmouse({(r.left + r.right) / 2, (r.top + r.bottom) / 2}, "left");
    if (!inside()) fail("the keyboard does not go to the window of class " + classof(w));
  }

  int popupsopen() {
    int open = 0;
    for (HWND top : toplevels())
      if (classof(top) == "#32768" && IsWindowVisible(top)) ++open;
    return open;
  }

  // Keys typed into open menus, one a token: a single character is an item's mnemonic, a
  // name one of the menu keys. Each waits for the menu it is meant for, and the last for the
  // menus to close.
  void menukeys(const std::vector<std::string>& keys, int opened) {
    for (const std::string& key : keys) {
      until(10, [&] { return popupsopen() >= opened; }, "an open menu for " + key);
      std::string name = xkeyname(key.size() == 1 ? std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(key[0])))) : key);
      runxdotool("key " + shellquoted(name));
      // A submenu opens, or the menus close; the next key is meant for what is up then.
      settle();
    }
    until(10, [&] { return popupsopen() == 0; }, "the menus to close");
  }

  HWND mdichild(const std::string& title) {
    HWND mdi = child("MDIClient");
    for (HWND w = GetWindow(mdi, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
      if (textof(w).rfind(title, 0) == 0) return w;
    fail("no window titled " + title);
  }

  // A window of a class whose own title, or its MDI child's, begins with `title` ("-": any).
  HWND windowin(const std::string& cls, const std::string& title) {
    if (!frame) fail("no program");
    HWND mdi = findchild("MDIClient", {});
    for (HWND w : descendants(frame)) {
      if (classof(w) != cls) continue;
      if (title == "-" || textof(w).rfind(title, 0) == 0) return w;
      for (HWND p = w; p && p != frame; p = GetParent(p))
        if (GetParent(p) == mdi && textof(p).rfind(title, 0) == 0) return w;
    }
    fail("no window of class " + cls + " in " + title);
  }

  // Whether the window's client area, within a rectangle given in percent of its size,
  // shows the colour on the screen.
  bool showscolour(HWND w, COLORREF colour, const RECT& part) {
    RECT r;
    GetClientRect(w, &r);
    POINT origin{0, 0};
    ClientToScreen(w, &origin);
    int width = r.right, height = r.bottom;
    return screenshows({origin.x + width * part.left / 100, origin.y + height * part.top / 100,
                        origin.x + width * part.right / 100, origin.y + height * part.bottom / 100},
                       colour);
  }

  // The pixels of a rectangle of the screen, a row after the other.
  static std::vector<std::uint32_t> screenpixels(const RECT& area) {
    int width = area.right - area.left, height = area.bottom - area.top;
    std::vector<std::uint32_t> out;
    if (width <= 0 || height <= 0) return out;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP picture = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, picture);
    BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
    GdiFlush();
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    out.assign(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::uint32_t& p : out) p &= 0xFFFFFF;
    SelectObject(memory, old);
    DeleteObject(picture);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return out;
  }

  // Whether a rectangle of the screen shows the colour.
  static bool screenshows(const RECT& area, COLORREF colour) {
    std::uint32_t wanted = (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
    std::vector<std::uint32_t> pixels = screenpixels(area);
    return std::find(pixels.begin(), pixels.end(), wanted) != pixels.end();
  }

  // Whether the window and the windows in it have painted all that they have to paint.
  bool painted(HWND w) {
    if (GetUpdateRect(w, nullptr, FALSE)) return false;
    for (HWND c : descendants(w))
      if (IsWindowVisible(c) && GetUpdateRect(c, nullptr, FALSE)) return false;
    return true;
  }

  // The rectangle of a window in the frame's client coordinates.
  RECT inframe(HWND w) {
    RECT r;
    GetWindowRect(w, &r);
    MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }

  // The window's paint record (kiv/views/painting.h): it repaints itself once with a record
  // and writes it to a file beside the driver. Its MDI child comes to the front first by a
  // click on its caption, as a user brings a window forward to look at it (a paint covers
  // only what is visible).
  std::vector<std::string> paintrecord(HWND w) {
    if (HWND host = mdihostof(w); host && placeactive() != host) xmouse(captionpoint(host), "left");
    char path[MAX_PATH];
    if (!GetFullPathNameA("kivdrive.paint", sizeof path, path, nullptr)) fail("no place for the paint record");
    DeleteFileA(path);
    COPYDATASTRUCT data{0x4B505231, static_cast<DWORD>(std::strlen(path) + 1), path};
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(w, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_NORMAL, 30000, &result))
      fail("the window did not answer the paint record request");
    std::ifstream in(path, std::ios::binary);
    if (!in) fail("the window wrote no paint record (class " + classof(w) + ")");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    if (lines.empty()) fail("an empty paint record");
    return lines;
  }

  // The client point at the middle of a character cell, by the cell size of the paint record.
  POINT cellpoint(HWND w, int row, int column) {
    std::istringstream head(paintrecord(w).front());
    std::string word;
    int width = 0, height = 0;
    head >> word >> width >> height;
    if (word != "cell" || width <= 0 || height <= 0) fail("no cell size in the paint record");
    return {column * width + width / 2, row * height + height / 2};
  }

  // The popup menu that is up (class #32768).
  HWND popupwindow() {
    for (HWND top : toplevels())
      if (classof(top) == "#32768" && IsWindowVisible(top)) return top;
    return nullptr;
  }
  // The items of the popup menu that is up, as the frame describes the menu it tracks: one
  // line each, the text (tab as a blank, backspace as \b) and " (grayed)" for a grayed item;
  // separators left out.
  std::vector<std::string> popupitems() {
    char path[MAX_PATH];
    if (!GetFullPathNameA("kivdrive.popup", sizeof path, path, nullptr)) fail("no place for the popup record");
    DeleteFileA(path);
    COPYDATASTRUCT data{0x4B504D31, static_cast<DWORD>(std::strlen(path) + 1), path};
    DWORD_PTR result = 0;
    SendMessageTimeoutA(frame, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_NORMAL, 30000, &result);
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> items;
    for (std::string line; std::getline(in, line);) items.push_back(line);
    return items;
  }

  // The rest of the line; in double quotes when it begins or ends with a blank.
  static std::string rest(std::istringstream& in) {
    std::string text;
    std::getline(in >> std::ws, text);
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    return text;
  }

  // ---- the steps, one handler a verb (the grammar line above each) ----

  // wait SECONDS CLASS [TITLE]
  void dowait(std::istringstream& in, const std::string&) {
    double seconds;
    std::string cls;
    in >> seconds >> cls;
    std::string title = rest(in);
    until(seconds, [&] { return (frame = findtop(cls, title)) != nullptr; }, "window " + cls);
    GetWindowThreadProcessId(frame, &pid);
  }

  // waitchild SECONDS CLASS [TITLE]
  void dowaitchild(std::istringstream& in, const std::string&) {
    double seconds;
    std::string cls;
    in >> seconds >> cls;
    std::string title = rest(in);
    until(seconds, [&] { return findchild(cls, title) != nullptr; }, "child " + cls + " " + title);
  }

  // waitend SECONDS CLASS TEXT
  void dowaitend(std::istringstream& in, const std::string&) {
    double seconds;
    std::string cls;
    in >> seconds >> cls;
    std::string text = rest(in);
    until(seconds, [&] { HWND w = findchild(cls, {}); return w && textof(w).ends_with(text); },
          "\"" + text + "\" at the end of " + cls);
  }

  // waittext SECONDS CLASS TEXT
  void dowaittext(std::istringstream& in, const std::string&) {
    double seconds;
    std::string cls;
    in >> seconds >> cls;
    std::string text = rest(in);
    until(seconds, [&] { HWND w = findchild(cls, {}); return w && textof(w).find(text) != std::string::npos; },
          "text \"" + text + "\" in " + cls);
  }

  // waitstatus SECONDS TEXT
  void dowaitstatus(std::istringstream& in, const std::string&) {
    double seconds;
    in >> seconds;
    std::string text = rest(in);
    until(seconds, [&] { return textof(statusbar()).find(text) != std::string::npos; }, "status " + text);
  }

  // waitfile SECONDS NAME TEXT
  void dowaitfile(std::istringstream& in, const std::string&) {
    double seconds;
    std::string name;
    in >> seconds >> name;
    std::string text = rest(in);
    until(seconds, [&] {
      std::ifstream file(name, std::ios::binary);
      std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
      return content.find(text) != std::string::npos;
    }, "\"" + text + "\" in " + name);
  }

  // list
  void dolist(std::istringstream&, const std::string&) {
    list(std::cout);
  }

  // windows
  void dowindows(std::istringstream&, const std::string&) {
    describe(std::cout, frame, 0, false);
    HWND mdi = child("MDIClient");
    describe(std::cout, mdi, 1, false);
    for (HWND w : descendants(mdi)) {
      int depth = 2;
      for (HWND p = GetParent(w); p && p != mdi; p = GetParent(p)) ++depth;
      describe(std::cout, w, depth, false);
    }
  }

  // hosts
  void dohosts(std::istringstream&, const std::string&) {
    auto rect = [](HWND w) {
      RECT r{};
      GetWindowRect(w, &r);
      return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
             std::to_string(r.bottom) + ")";
    };
    std::cout << "KIV " << rect(frame) << "\n";
    std::vector<std::string> lines;
    for (HWND w : descendants(child("MDIClient")))
      if (GetWindowLongPtrA(w, GWL_EXSTYLE) & WS_EX_MDICHILD)
        lines.push_back("  " + classof(w) + " \"" + textof(w) + "\" " + rect(w) + (IsWindowVisible(w) ? "" : " hidden"));
    std::sort(lines.begin(), lines.end());
    for (const std::string& l : lines) std::cout << l << "\n";
  }

  // move X Y WIDTH HEIGHT
  void domove(std::istringstream& in, const std::string&) {
    int x = 0, y = 0, width = 0, height = 0;
    in >> x >> y >> width >> height;
    if (!SetWindowPos(frame, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE)) fail("cannot move the frame");
  }

  // title
  void dotitle(std::istringstream&, const std::string&) {
    std::cout << textof(frame) << "\n";
  }

  // text CLASS [TITLE]
  void dotext(std::istringstream& in, const std::string&) {
    std::string cls;
    in >> cls;
    std::cout << textof(child(cls, rest(in))) << "\n";
  }

  // head CLASS N
  void dohead(std::istringstream& in, const std::string&) {
    // The first N lines only: how many lines a window shows follows its height.
    std::string cls;
    std::size_t n = 0;
    in >> cls >> n;
    std::string text = textof(child(cls));
    std::size_t at = 0;
    for (std::size_t i = 0; i < n && at != std::string::npos; ++i) {
      at = text.find('\n', at);
      if (at != std::string::npos) ++at;
    }
    std::cout << (at == std::string::npos ? text : text.substr(0, at > 0 ? at - 1 : 0)) << "\n";
  }

  // lines CLASS N
  void dolines(std::istringstream& in, const std::string&) {
    std::string cls;
    std::size_t n = 0;
    in >> cls >> n;
    std::string text = textof(child(cls));
    std::size_t at = text.size();
    for (std::size_t i = 0; i <= n && at != std::string::npos && at > 0; ++i) at = text.rfind('\n', at - 1);
    std::cout << (at == std::string::npos ? text : text.substr(at + 1)) << "\n";
  }

  // status
  void dostatus(std::istringstream&, const std::string&) {
    std::cout << textof(statusbar()) << "\n";
  }

  // menu ID...
  // The frame answers for its menu bar: a menu is its process's own, which no other process
  // reads (asked from here, every item reads as missing, none as checked).
  std::vector<std::string> menustates(const std::string& ids) {
    char path[MAX_PATH];
    if (!GetFullPathNameA("kivdrive.menu", sizeof path, path, nullptr)) fail("no place for the menu record");
    DeleteFileA(path);
    std::string request = path + std::string("\n") + ids;
    COPYDATASTRUCT data{0x4B4D5331, static_cast<DWORD>(request.size() + 1), request.data()};
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(frame, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_NORMAL, 30000, &result) || !result)
      fail("the frame did not answer for its menu");
    std::ifstream answer(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(answer, line);) lines.push_back(line);
    return lines;
  }
  void domenu(std::istringstream& in, const std::string&) {
    for (const std::string& line : menustates(rest(in))) std::cout << line << "\n";
  }

  // toolbar ID...
  void dotoolbar(std::istringstream& in, const std::string&) {
    HWND bar = child(TOOLBARCLASSNAMEA);
    for (int id = 0; in >> id;) {
      DWORD_PTR state = 0;
      SendMessageTimeoutA(bar, TB_GETSTATE, static_cast<WPARAM>(id), 0, SMTO_NORMAL, 10000, &state);
      std::cout << id << ((state & TBSTATE_ENABLED) ? " enabled" : " grey")
                << ((state & TBSTATE_CHECKED) ? " checked" : "") << "\n";
    }
  }

  // info SECONDS
  void doinfo(std::istringstream& in, const std::string&) {
    double seconds;
    in >> seconds;
    HWND info = nullptr;
    // Its text is read as the system keeps it, without a message: the starting program may
    // take a long time before it answers one, and reads as empty meanwhile.
    std::string text;
    until(seconds, [&] { return (info = infobox()) != nullptr && !(text = storedtext(info)).empty(); },
          "the information window and its text");
    if (!pid) GetWindowThreadProcessId(info, &pid);
    for (char& ch : text)
      if (ch == '\n') ch = '|';
    RECT r{};
    GetWindowRect(info, &r);
    bool centred = std::abs(r.left + r.right - GetSystemMetrics(SM_CXSCREEN)) <= 1 &&
                   std::abs(r.top + r.bottom - GetSystemMetrics(SM_CYSCREEN)) <= 1;
    std::cout << "[info] " << text << (centred ? " (centred)" : " (not centred)") << "\n";
  }

  // noinfo SECONDS
  void donoinfo(std::istringstream& in, const std::string&) {
    double seconds;
    in >> seconds;
    until(seconds, [&] { return infobox() == nullptr; }, "the information window to go");
  }

  // noboxes SECONDS
  void donoboxes(std::istringstream& in, const std::string&) {
    double seconds;
    in >> seconds;
    until(seconds, [&] { return dialogbox("") == nullptr; }, "the dialog boxes to close");
  }

  // click TITLE ID
  // press TITLE ID
  void doclick(std::istringstream& in, const std::string&) {
    std::string title;
    int id = 0;
    in >> title >> id;
    clickcontrol(title, id);
  }

  // typebox TITLE ID TEXT
  void dotypebox(std::istringstream& in, const std::string&) {
    std::string title;
    int id = 0;
    in >> title >> id;
    clickcontrol(title, id);
    xtypetext(rest(in));
    settle();
  }

  // labelwidth TITLE ID
  void dolabelwidth(std::istringstream& in, const std::string&) {
    std::string title;
    int id = 0;
    in >> title >> id;
    HWND box = dialogbox(title);
    if (!box) fail("no dialog box " + title);
    HWND button = GetDlgItem(box, id);
    if (!button) fail("no control " + std::to_string(id) + " in " + title);
    until(60, [&] { return painted(box); }, "the dialog box to paint");
    RECT r;
    GetWindowRect(button, &r);
    // Inside the button's 3-D frame; the face's colour is the first pixel there.
    constexpr int kFrame = 3;
    int width = r.right - r.left - 2 * kFrame, height = r.bottom - r.top - 2 * kFrame;
    if (width <= 0 || height <= 0) fail("the button has no face");
    std::vector<std::uint32_t> pixels =
        screenpixels({r.left + kFrame, r.top + kFrame, r.right - kFrame, r.bottom - kFrame});
    std::uint32_t face = pixels[0];
    int left = width, right = -1;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (pixels[static_cast<std::size_t>(y * width + x)] != face) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
    std::cout << "[label] " << textof(button) << " " << (IsWindowEnabled(button) ? "enabled" : "disabled") << ": "
              << (right < left ? 0 : right - left + 1) << " pixels wide\n";
  }

  // The middle of a control of a dialog box clicked, as a person puts the keyboard there.
  void clickcontrol(const std::string& title, int id) {
    HWND box = dialogbox(title);
    if (!box) fail("no dialog box " + title);
    HWND control = GetDlgItem(box, id);
    if (!control) fail("no control " + std::to_string(id) + " in " + title);
    RECT r;
    GetWindowRect(control, &r);
    xmouse({(r.left + r.right) / 2, (r.top + r.bottom) / 2}, "left");
  }

  // retype TITLE ID TEXT
  void doretype(std::istringstream& in, const std::string&) {
    std::string title;
    int id = 0;
    in >> title >> id;
    std::string text = rest(in);
    // A click in the field, its text selected with Home and Shift+End, the new text typed over it.
    clickcontrol(title, id);
    runxdotool("key --delay 80 Home shift+End");
    if (text.empty()) runxdotool("key Delete");
    xtypetext(text);
    settle();
  }

  // pick TITLE ID INDEX
  void dopick(std::istringstream& in, const std::string&) {
    std::string title;
    int id = 0, index = 0;
    in >> title >> id >> index;
    HWND box = dialogbox(title);
    if (!box) fail("no dialog box " + title);
    HWND combo = GetDlgItem(box, id);
    if (!combo || classof(combo) != "ComboBox") fail("no combo box " + std::to_string(id) + " in " + title);
    // A click on the box's arrow drops its list; Up or Down go from the line it shows to the
    // one wanted, looked at again and mended (the list moves from the line it last had,
    // which need not be the one shown), and Enter takes it.
    RECT r;
    GetWindowRect(combo, &r);
    xmouse({r.right - GetSystemMetrics(SM_CXVSCROLL) / 2 - 2, (r.top + r.bottom) / 2}, "left");
    auto dropped = [&] {
      DWORD_PTR state = 0;
      SendMessageTimeoutA(combo, CB_GETDROPPEDSTATE, 0, 0, SMTO_NORMAL, 10000, &state);
      return state != 0;
    };
    until(10, dropped, "the list of combo box " + std::to_string(id) + " to drop");
    auto shown = [&] {
      DWORD_PTR line = 0;
      SendMessageTimeoutA(combo, CB_GETCURSEL, 0, 0, SMTO_NORMAL, 10000, &line);
      return static_cast<int>(static_cast<LRESULT>(line));
    };
    for (int round = 0, at; round < 4 && (at = shown()) != index; ++round) {
      std::string keys = "key --delay 60";
      if (at < 0) keys += " Down";
      for (int i = at; at >= 0 && i < index; ++i) keys += " Down";
      for (int i = index; i < at; ++i) keys += " Up";
      xdotool(keys);
    }
    if (shown() != index) fail("line " + std::to_string(index) + " of combo box " + std::to_string(id) + " cannot be reached");
    xdotool("key Return");
    until(10, [&] { return !dropped(); }, "the list of combo box " + std::to_string(id) + " to close");
  }

  // command ID
  void docommand(std::istringstream& in, const std::string&) {
    int id = 0;
    in >> id;
    // A command that a person reaches is given as a person gives it.
    std::vector<std::string> state = menustates(std::to_string(id));
    bool onmenu = !state.empty() && !state[0].ends_with(" missing");
    DWORD_PTR button = static_cast<DWORD_PTR>(-1);
    SendMessageTimeoutA(child(TOOLBARCLASSNAMEA), TB_COMMANDTOINDEX, static_cast<WPARAM>(id), 0, SMTO_NORMAL, 10000, &button);
    if (onmenu || static_cast<int>(button) >= 0)
      fail("command " + std::to_string(id) + " is on the menu bar or the tool bar: choose it there");
    // Sent without waiting; the step ends once the frame has carried it out, or once it shows
    // a dialog box (which the next steps answer).
    // The flag outlives this step: a command that opened a box is carried out later, and its
    // callback comes then (during any later wait of the driver); a flag on this stack would
    // then be written over another function's frame. It is freed only once the callback came.
    bool* done = new bool(false);
    SendMessageCallbackA(frame, WM_COMMAND, static_cast<WPARAM>(id), 0, carriedout, reinterpret_cast<ULONG_PTR>(done));
    until(60, [&] {
      MSG m;
      while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
      return *done || dialogbox("") != nullptr;
    }, "the frame to carry out command " + std::to_string(id));
    if (*done) delete done;
  }
  static void CALLBACK carriedout(HWND, UINT, ULONG_PTR done, LRESULT) { *reinterpret_cast<bool*>(done) = true; }

  // type CLASS TEXT
  // typeasync CLASS TEXT
  void dotype(std::istringstream& in, const std::string& verb) {
    std::string cls;
    in >> cls;
    givefocus(child(cls));
    xtypetext(rest(in));
    if (verb == "type") settle();
  }

  // key CLASS NAME [TITLE]
  // keyasync CLASS NAME [TITLE]
  void dokey(std::istringstream& in, const std::string& verb) {
    std::string cls, name;
    in >> cls >> name;
    givefocus(child(cls, rest(in)));
    runxdotool("key " + shellquoted(xkeyname(name)));
    if (verb == "key") settle();
  }

  // boxkey TITLE [ID] NAME
  void doboxkey(std::istringstream& in, const std::string&) {
    // TITLE NAME: the control with the focus; TITLE ID NAME: the control ID, clicked first.
    std::string title, first, name;
    in >> title >> first >> name;
    if (!dialogbox(title)) fail("no dialog box " + title);
    if (name.empty()) name = first;
    else clickcontrol(title, std::atoi(first.c_str()));
    runxdotool("key " + shellquoted(xkeyname(name)));
    settle();
  }

  // cells FIRST LAST CLASS [TITLE]
  void docells(std::istringstream& in, const std::string&) {
    int firstrow = 0, lastrow = 0;
    std::string cls;
    in >> firstrow >> lastrow >> cls;
    std::string title = rest(in);
    HWND w = cls == "#32770" ? dialogbox(title) : child(cls, title);
    if (!w) fail("no dialog box " + title);
    std::vector<std::string> record = paintrecord(w);
    for (std::size_t i = 1; i < record.size(); ++i) {
      int row = std::atoi(record[i].c_str());
      if (row >= firstrow && row <= lastrow) std::cout << record[i] << "\n";
    }
  }

  // inside CLASS [TITLE]
  void doinside(std::istringstream& in, const std::string&) {
    std::string cls;
    in >> cls;
    std::string title = rest(in);
    HWND w = child(cls, title);
    std::vector<std::string> record = paintrecord(w);
    std::istringstream head(record.front());
    std::string word;
    int width = 0, height = 0;
    head >> word >> width >> height;
    if (word != "cell" || width <= 0 || height <= 0) fail("no cell size in the paint record");
    RECT client;
    GetClientRect(w, &client);
    std::string cut;
    for (std::size_t i = 1; i < record.size() && cut.empty(); ++i) {
      // A row: its number, its characters in double quotes, then its colour runs.
      const std::string& line = record[i];
      std::size_t open = line.find('"'), close = line.rfind('"');
      if (open == std::string::npos || close <= open) continue;
      std::string text = line.substr(open + 1, close - open - 1);
      std::size_t last = text.find_last_not_of(' ');
      if (last == std::string::npos) continue;
      int row = std::atoi(line.c_str());
      if (static_cast<int>(last + 1) * width > client.right || (row + 1) * height > client.bottom)
        cut = "row " + std::to_string(row) + " \"" + text.substr(0, last + 1) + "\"";
    }
    std::cout << "[inside] " << cls << " " << title << " shows every character whole: " << (cut.empty() ? "yes" : "no, " + cut)
              << "\n";
  }

  // clickcell ROW COL HOW KEYS CLASS [TITLE]
  void doclickcell(std::istringstream& in, const std::string&) {
    int row = 0, column = 0;
    std::string how, keys, cls;
    in >> row >> column >> how >> keys >> cls;
    HWND w = child(cls, rest(in));
    xmouse(reachable(w, onscreen(w, cellpoint(w, row, column))), (keys == "-" ? std::string() : keys + "+") + how);
  }

  // clicktext HOW KEYS CLASS TITLE TEXT
  void doclicktext(std::istringstream& in, const std::string&) {
    std::string how, keys, cls, title;
    in >> how >> keys >> cls >> title;
    std::string text = rest(in);
    HWND w = child(cls, title == "-" ? std::string() : title);
    // The first row of the paint record that shows the text; the click at the character
    // after a '^' in it, else at its first character that is no blank.
    std::vector<std::string> record = paintrecord(w);
    std::size_t skip = text.find('^');
    if (skip != std::string::npos) text.erase(skip, 1);
    else skip = text.find_first_not_of(' ');
    if (text.empty() || skip == std::string::npos) fail("clicktext needs a text that is not blank");
    for (std::size_t i = 1; i < record.size(); ++i) {
      std::size_t open = record[i].find('"'), close = record[i].rfind('"');
      if (open == std::string::npos || close <= open) continue;
      std::size_t at = record[i].substr(open + 1, close - open - 1).find(text);
      if (at == std::string::npos) continue;
      POINT cell = cellpoint(w, std::atoi(record[i].c_str()), static_cast<int>(at + skip));
      xmouse(reachable(w, onscreen(w, cell)), (keys == "-" ? std::string() : keys + "+") + how);
      return;
    }
    fail("the window of class " + cls + " shows no \"" + text + "\"");
  }

  // drag ROW COL ROW2 COL2 CLASS [TITLE]
  void dodrag(std::istringstream& in, const std::string&) {
    int row = 0, column = 0, row2 = 0, column2 = 0;
    std::string cls;
    in >> row >> column >> row2 >> column2 >> cls;
    HWND w = child(cls, rest(in));
    POINT from = reachable(w, onscreen(w, cellpoint(w, row, column))), to = onscreen(w, cellpoint(w, row2, column2));
    auto point = [](POINT p) { return std::to_string(p.x) + " " + std::to_string(p.y); };
    xdotool("mousemove --sync " + point(from) + " mousedown 1 mousemove --sync " +
            point({(from.x + to.x) / 2, (from.y + to.y) / 2}) + " mousemove --sync " + point(to) + " mouseup 1");
  }

  // menuselect ID | popup POS
  void dopopup(std::istringstream& in, const std::string&) {
    double seconds;
    in >> seconds;
    until(seconds, [&] { return popupwindow() != nullptr; }, "a popup menu");
    std::vector<std::string> items = popupitems();
    if (items.empty()) fail("the frame described no popup menu");
    std::cout << "[popup]";
    for (const std::string& item : items) std::cout << " " << item << " |";
    std::cout << "\n";
  }

  // nopopup MILLISECONDS
  void donopopup(std::istringstream& in, const std::string&) {
    int ms = 0;
    in >> ms;
    Sleep(static_cast<DWORD>(ms));
    if (popupwindow()) fail("a popup menu is up");
  }

  // choose TEXT
  void dochoose(std::istringstream& in, const std::string&) {
    std::string text = rest(in);
    if (!popupwindow()) fail("no popup menu");
    int downs = 0;
    bool found = false;
    for (const std::string& item : popupitems()) {
      ++downs;
      std::string plain;
      for (char ch : item)
        if (ch != '&') plain += ch;
      if ((found = plain.rfind(text, 0) == 0)) break;
    }
    if (!found) fail("no popup item " + text);
    std::string keys = "key --delay 80";
    for (int i = 0; i < downs; ++i) keys += " Down";
    runxdotool(keys + " Return");
    until(10, [&] { return popupwindow() == nullptr; }, "the popup menu to close");
    settle();
  }

  // menukeys KEY...
  void domenukeys(std::istringstream& in, const std::string&) {
    std::vector<std::string> keys;
    for (std::string key; in >> key;) keys.push_back(key);
    if (keys.empty() || keys[0].size() != 1) fail("menukeys begins with the menu bar item's mnemonic");
    // The keyboard in the program, which takes input by now (a program just started may
    // not yet), then Alt and the mnemonic open the menu bar's item.
    keyboardinframe();
    settle();
    runxdotool("key " + shellquoted("alt+" + std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(keys[0][0]))))));
    menukeys({keys.begin() + 1, keys.end()}, 1);
    settle();
  }

  // The child menu bar of the MDI child titled so, and the client x of the middle of an item
  // among the bar's items (comma-separated, as it shows them): the items as the bar lays them
  // out, 6 pixels, the text in the bar's font, 6 pixels.
  std::pair<HWND, int> baritem(const std::string& title, const std::string& shown, const std::string& item) {
    HWND host = mdichild(title);
    HWND bar = nullptr;
    for (HWND w : descendants(host))
      if (classof(w) == "CHILDMENU") {
        bar = w;
        break;
      }
    if (!bar) fail(title + " has no menu bar");
    std::vector<std::string> items;
    std::size_t at = 0;
    for (std::size_t comma; (comma = shown.find(',', at)) != std::string::npos; at = comma + 1)
      items.push_back(shown.substr(at, comma - at));
    items.push_back(shown.substr(at));
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    int left = 0, x = -1;
    for (const std::string& text : items) {
      SIZE size{};
      GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
      if (text == item && x < 0) x = left + 6 + size.cx / 2;
      left += 12 + size.cx;
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    if (x < 0) fail("no item " + item + " among " + shown);
    return {bar, x};
  }

  // barchoose TITLE/ITEMS/ITEM[/KEY...]
  void dobarchoose(std::istringstream& in, const std::string&) {
    // TITLE/ITEMS/ITEM[/KEY...]: the bar's items as it shows them, comma-separated; the
    // item clicked; the keys of an item in its popup.
    std::vector<std::string> path = splitpath(rest(in));
    if (path.size() < 3) fail("barchoose needs a window, the bar's items and the item");
    auto [bar, x] = baritem(path[0], path[1], path[2]);
    RECT r;
    GetClientRect(bar, &r);
    xmouse(reachable(bar, onscreen(bar, {x, r.bottom / 2})), "left");
    if (path.size() > 3) menukeys({path.begin() + 3, path.end()}, 1);
  }

  // resize WIDTH HEIGHT
  void doresize(std::istringstream& in, const std::string&) {
    int width = 0, height = 0;
    in >> width >> height;
    SetWindowPos(frame, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    DWORD_PTR result = 0;
    SendMessageTimeoutA(frame, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &result);
  }

  // maximize | restore
  void domaximize(std::istringstream&, const std::string& verb) {
    // A minimized frame shows nothing to click or type into without a window manager (no
    // task bar): restored as the window system restores it for a click on its button there.
    if (IsIconic(frame)) {
      DWORD_PTR result = 0;
      SendMessageTimeoutA(frame, WM_SYSCOMMAND, verb == "maximize" ? SC_MAXIMIZE : SC_RESTORE, 0, SMTO_NORMAL, 10000, &result);
      return;
    }
    // The frame's system menu by Alt+Space, its item by its mnemonic (Restore, Maximize).
    keyboardinframe();
    settle();
    runxdotool("key alt+space");
    until(10, [&] { return popupsopen() > 0; }, "the system menu");
    runxdotool(verb == "maximize" ? "key x" : "key r");
    until(10, [&] { return popupsopen() == 0; }, "the system menu to close");
    settle();
  }

  // layout
  void dolayout(std::istringstream&, const std::string&) {
    RECT area;
    GetClientRect(frame, &area);
    HWND tool = findchild(TOOLBARCLASSNAMEA, {}), status = findchild(STATUSCLASSNAMEA, {});
    RECT mdi = inframe(child("MDIClient"));
    RECT t = tool ? inframe(tool) : RECT{0, 0, area.right, 0};
    RECT b = status ? inframe(status) : RECT{0, area.bottom, area.right, area.bottom};
    HWND panel = findchild("PHOSTWIN", {});
    if (panel && !IsWindowVisible(panel)) panel = nullptr;
    RECT p = panel ? inframe(panel) : RECT{};
    auto yes = [](bool on) { return on ? "yes" : "no"; };
    std::cout << "[layout] tool bar at the top, whole width: "
              << yes(tool && IsWindowVisible(tool) && t.top == 0 && t.left == 0 && t.right == area.right) << "\n"
              << "[layout] MDI client from the tool bar to the status bar: "
              << yes(mdi.top == t.bottom && std::abs(mdi.bottom - b.top) <= 1) << "\n"
              << "[layout] MDI client from the project panel (or the left edge) to the right edge: "
              << yes(mdi.left == (panel ? p.right : 0) && mdi.right == area.right) << "\n"
              << "[layout] project panel at the left, from the tool bar to the status bar: "
              << (panel ? yes(p.left == 0 && p.top == t.bottom && std::abs(p.bottom - b.top) <= 1) : "none") << "\n"
              << "[layout] status bar at the bottom, whole width: "
              << yes(status && IsWindowVisible(status) && b.bottom == area.bottom && b.right == area.right) << "\n";
  }

  // statusparts
  void dostatusparts(std::istringstream&, const std::string&) {
    HWND bar = statusbar();
    Remote remote(pid, 512);
    if (!remote.ok()) fail("no memory in the program");
    DWORD_PTR count = 0;
    SendMessageTimeoutA(bar, SB_GETPARTS, 16, remote.address(), SMTO_NORMAL, 10000, &count);
    int edges[16] = {};
    remote.read(edges, sizeof edges);
    RECT area;
    GetClientRect(frame, &area);
    int a = (area.right - 20 - 120) / 3;
    bool match = count == 3 && edges[0] == a && edges[1] == 2 * a - 20 && edges[2] == 3 * a;
    std::cout << "[status] " << count << " parts, edges of the frame's width: " << (match ? "yes" : "no") << "\n";
    for (DWORD_PTR i = 0; i < count && i < 16; ++i) {
      char text[256] = {};
      remote.write(text, sizeof text);  // a part never given a text writes nothing
      DWORD_PTR result = 0;
      SendMessageTimeoutA(bar, SB_GETTEXTA, i, remote.address(), SMTO_NORMAL, 10000, &result);
      remote.read(text, sizeof text - 1);
      std::cout << "[status] part " << i << " \"" << text << "\"\n";
    }
  }

  // colour CLASS TITLE RRGGBB [LEFT RIGHT [TOP BOTTOM]]
  void docolour(std::istringstream& in, const std::string&) {
    std::string cls, title, hex;
    int left = 0, right = 100, top = 0, bottom = 100;
    in >> cls >> title >> hex;
    if (in >> left >> right) in >> top >> bottom;
    unsigned long value = std::stoul(hex, nullptr, 16);
    COLORREF colour = RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
    // Looked for until the window shows it, or has painted all there is to paint: a loaded
    // machine paints a changed window late.
    HWND w = windowin(cls, title);
    bool shown = false;
    until(60, [&] { return (shown = showscolour(w, colour, {left, top, right, bottom})) || painted(w); },
          "the window " + cls + " to paint");
    std::cout << "[colour] " << hex << " in " << cls << " " << title << ": " << (shown ? "yes" : "no") << "\n";
  }

  // anew CLASS TITLE
  void doanew(std::istringstream& in, const std::string&) {
    std::string cls, title;
    in >> cls >> title;
    HWND w = windowin(cls, title);
    until(60, [&] { return painted(w); }, "the window " + cls + " to paint");
    RECT area;
    GetClientRect(w, &area);
    MapWindowPoints(w, nullptr, reinterpret_cast<POINT*>(&area), 2);
    // The caret's cells (a pixel more each way) are left out of both pictures.
    RECT caret{};
    GUITHREADINFO gui{};
    gui.cbSize = sizeof gui;
    if (GetGUIThreadInfo(GetWindowThreadProcessId(frame, nullptr), &gui) && gui.hwndCaret) {
      caret = gui.rcCaret;
      MapWindowPoints(gui.hwndCaret, nullptr, reinterpret_cast<POINT*>(&caret), 2);
      InflateRect(&caret, 1, 1);
    }
    auto picture = [&] {
      std::vector<std::uint32_t> pixels = screenpixels(area);
      int width = area.right - area.left;
      for (int y = std::max(caret.top, area.top); y < std::min(caret.bottom, area.bottom); ++y)
        for (int x = std::max(caret.left, area.left); x < std::min(caret.right, area.right); ++x)
          pixels[static_cast<std::size_t>((y - area.top) * width + (x - area.left))] = 0;
      return pixels;
    };
    std::vector<std::uint32_t> shown = picture();
    RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    until(60, [&] { return painted(w); }, "the window " + cls + " to paint anew");
    // Painted is counted from the start of the paint: looked at until the paint is done.
    bool same = false;
    for (int i = 0; i < 20 && !(same = picture() == shown); ++i) Sleep(100);
    if (!same) {
      // Where the two differ, for the failure's report (client pixels).
      std::vector<std::uint32_t> now = picture();
      int width = area.right - area.left, left = width, right = -1, top = 1 << 30, bottom = -1, count = 0;
      for (std::size_t i = 0; i < now.size(); ++i) {
        if (now[i] == shown[i]) continue;
        int x = static_cast<int>(i) % width, y = static_cast<int>(i) / width;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        ++count;
      }
      std::cerr << "kivdrive: " << cls << " painted anew differs in " << count << " pixels from " << left << "," << top
                << " to " << right << "," << bottom << "\n";
    }
    std::cout << "[anew] " << cls << " " << title << " shows what it paints anew: " << (same ? "yes" : "no") << "\n";
  }

  // place X Y WIDTH HEIGHT TITLE
  void doplace(std::istringstream& in, const std::string&) {
    int x = 0, y = 0, width = 0, height = 0;
    in >> x >> y >> width >> height;
    HWND host = mdichild(rest(in));
    placebydrag(host, x, y, width, height);
    until(60, [&] { return painted(host); }, "the moved window to paint");
  }

  // The active MDI child, read from outside.
  HWND placeactive() {
    DWORD_PTR active = 0;
    SendMessageTimeoutA(child("MDIClient"), WM_MDIGETACTIVE, 0, 0, SMTO_NORMAL, 10000, &active);
    return reinterpret_cast<HWND>(active);
  }

  // An MDI child moved by a drag of its caption and sized by a drag of its lower right
  // corner, to a place and size in the MDI client.
  void placebydrag(HWND host, int x, int y, int width, int height) {
    auto point = [](POINT p) { return std::to_string(p.x) + " " + std::to_string(p.y); };
    auto drag = [&](POINT from, int dx, int dy) {
      if (!dx && !dy) return;
      POINT to{from.x + dx, from.y + dy};
      xdotool("mousemove --sync " + point(from) + " mousedown 1 mousemove --sync " +
              point({from.x + dx / 2, from.y + dy / 2}) + " mousemove --sync " + point(to) + " mouseup 1");
    };
    // The place in the MDI client's client area, where the window keeps it.
    auto place = [&] {
      POINT origin{0, 0};
      ClientToScreen(child("MDIClient"), &origin);
      RECT r;
      GetWindowRect(host, &r);
      return POINT{r.left - origin.x, r.top - origin.y};
    };
    // Brought forward first, so that its caption shows.
    if (placeactive() != host) xmouse(captionpoint(host), "left");
    auto moveto = [&](int left, int top) {
      POINT at = place();
      drag(captionpoint(host), left - at.x, top - at.y);
      at = place();
      if (at.x != left || at.y != top) fail("the drag did not move the window there");
    };
    // Sized at the client's corner, where its lower right corner shows (else its upper left
    // one, which shrinks it), then moved to its place.
    moveto(0, 0);
    RECT outer, client;
    GetWindowRect(host, &outer);
    HWND mdi = child("MDIClient");
    GetClientRect(mdi, &client);
    MapWindowPoints(mdi, nullptr, reinterpret_cast<POINT*>(&client), 2);
    int dx = width - (outer.right - outer.left), dy = height - (outer.bottom - outer.top);
    if (outer.right - 2 < client.right && outer.bottom - 2 < client.bottom) {
      drag({outer.right - 2, outer.bottom - 2}, dx, dy);
    } else {
      if (dx > 0 || dy > 0) fail("the window is larger than the MDI client: its corner does not show");
      drag({outer.left + 1, outer.top + 1}, -dx, -dy);
      moveto(0, 0);
    }
    moveto(x, y);
    GetWindowRect(host, &outer);
    if (outer.right - outer.left != width || outer.bottom - outer.top != height) fail("the drag did not size the window so");
  }

  // where TITLE
  void dowhere(std::istringstream& in, const std::string&) {
    std::string title = rest(in);
    RECT r = inframe(mdichild(title)), client = inframe(child("MDIClient"));
    std::cout << "[where] " << title << " at " << r.left - client.left << "," << r.top - client.top << " size "
              << r.right - r.left << "x" << r.bottom - r.top << "\n";
  }

  // activate TITLE
  void doactivate(std::istringstream& in, const std::string&) {
    HWND host = mdichild(rest(in));
    xmouse(captionpoint(host), "left");
    until(60, [&] { return painted(host); }, "the window brought forward to paint");
  }

  // listview TITLE ID
  void dolistview(std::istringstream& in, const std::string&) {
    std::string title;
    int id = 0;
    in >> title >> id;
    HWND box = dialogbox(title);
    if (!box) fail("no dialog box " + title);
    HWND list = GetDlgItem(box, id);
    DWORD_PTR count = 0;
    SendMessageTimeoutA(list, LVM_GETITEMCOUNT, 0, 0, SMTO_NORMAL, 10000, &count);
    Remote remote(pid, sizeof(LVITEMA) + 256);
    for (DWORD_PTR i = 0; i < count; ++i) {
      LVITEMA item{};
      item.mask = LVIF_TEXT | LVIF_IMAGE;
      item.iItem = static_cast<int>(i);
      item.pszText = reinterpret_cast<char*>(remote.address(sizeof item));
      item.cchTextMax = 255;
      remote.write(&item, sizeof item);
      DWORD_PTR result = 0;
      SendMessageTimeoutA(list, LVM_GETITEMA, 0, remote.address(), SMTO_NORMAL, 10000, &result);
      remote.read(&item, sizeof item);
      char text[256] = {};
      remote.read(text, 255, sizeof item);
      std::cout << "[" << title << "] item \"" << text << "\" image " << item.iImage << "\n";
    }
  }

  // overlap TITLE ID ID...
  void dooverlap(std::istringstream& in, const std::string&) {
    std::string title;
    int first = 0;
    in >> title >> first;
    HWND box = dialogbox(title);
    if (!box) fail("no dialog box " + title);
    RECT a;
    GetWindowRect(GetDlgItem(box, first), &a);
    for (int other; in >> other;) {
      RECT b, both;
      GetWindowRect(GetDlgItem(box, other), &b);
      std::cout << "[" << title << "] " << first << " overlaps " << other << ": "
                << (IntersectRect(&both, &a, &b) ? "yes" : "no") << "\n";
    }
  }

  // minsize CLASS
  void dominsize(std::istringstream& in, const std::string&) {
    std::string cls;
    in >> cls;
    HWND w = child(cls);
    // A standard message: the system carries the record to the program and back.
    MINMAXINFO info{};
    info.ptMinTrackSize = {GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    info.ptMaxTrackSize = {GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
    DWORD_PTR result = 0;
    SendMessageTimeoutA(w, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info), SMTO_NORMAL, 10000, &result);
    bool higher = info.ptMinTrackSize.y > GetSystemMetrics(SM_CYMINTRACK);
    std::cout << "[minsize] " << cls << " keeps a height above the system's smallest: " << (higher ? "yes" : "no")
              << "\n";
  }

  // box SECONDS TITLE
  void dobox(std::istringstream& in, const std::string&) {
    double seconds;
    in >> seconds;
    std::string title = rest(in);
    HWND box = nullptr;
    until(seconds, [&] { return (box = dialogbox(title)) != nullptr; }, "dialog box " + title);
    std::cout << "[" << title << "]";
    for (HWND c : descendants(box)) {
      std::string text = reported(textof(c));
      if (!text.empty()) std::cout << " " << text;
    }
    std::cout << "\n";
  }

  // boxplace TITLE
  void doboxplace(std::istringstream& in, const std::string&) {
    std::string title = rest(in);
    HWND box = dialogbox(title);
    if (!box) fail("no dialog box " + title);
    RECT b, f;
    GetWindowRect(box, &b);
    GetWindowRect(frame, &f);
    POINT mouse;
    GetCursorPos(&mouse);
    std::cout << "[boxplace] " << title << " at " << b.left - (mouse.x - f.left) << "," << b.top - (mouse.y - f.top)
              << " from the mouse relative to the frame\n";
  }

  // The keyboard put into the frame where it is in no window of the program: the command
  // window clicked where there is one, else the status bar.
  void keyboardinframe() {
    if (focusof()) return;
    if (HWND command = findchild("WINCMD", {}); command && IsWindowVisible(command)) {
      givefocus(command);
      return;
    }
    RECT r;
    GetWindowRect(statusbar(), &r);
    xmouse({(r.left + r.right) / 2, (r.top + r.bottom) / 2}, "left");
  }

  // close
  void doclose(std::istringstream&, const std::string&) {
    // Alt+F4 to the frame, from the command window where there is one (from a tree of the
    // data views, or after a click on the status bar of a frame without the keyboard, it did
    // not reach the frame under Wine), else with the keyboard put into the frame by a click on
    // the status bar where it is in no window of the program.
    if (HWND command = findchild("WINCMD", {}); command && IsWindowVisible(command) && !IsIconic(frame)) givefocus(command);
    else keyboardinframe();
    // The program may end at the keys: nothing waits for it to take them.
    runxdotool("key alt+F4");
    detach();
  }

  // gone SECONDS
  void dogone(std::istringstream& in, const std::string&) {
    double seconds;
    in >> seconds;
    detach();
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
    if (process) {
      DWORD waited = WaitForSingleObject(process, static_cast<DWORD>(seconds * 1000 * loadstretch()));
      CloseHandle(process);
      if (waited != WAIT_OBJECT_0) fail("the program did not end");
    } else {
      until(seconds, [&] { return toplevels().empty(); }, "the program's end");
    }
  }

  // sleep MILLISECONDS
  void dosleep(std::istringstream& in, const std::string&) {
    int ms = 0;
    in >> ms;
    Sleep(static_cast<DWORD>(ms));
  }

  // ---- real input through the X server ----

  // Runs xdotool with the arguments (shell words) and waits for it to end. Wine starts a Unix
  // program named by its path but gives no handle to wait on: the shell that runs the tool
  // (HC05_XDOTOOL) writes its exit status into the work folder, whose Unix path is
  // HC05_UNIXWORK, and the driver reads it there as kivdrive.xdo. The program then takes the
  // input (settle).
  void xdotool(const std::string& args) {
    runxdotool(args);
    settle();
  }

  void runxdotool(const std::string& given) {
    const char* tool = std::getenv("HC05_XDOTOOL");
    const char* folder = std::getenv("HC05_UNIXWORK");
    if (!tool || !*tool || !folder || !*folder) fail("real input needs HC05_XDOTOOL and HC05_UNIXWORK");
    std::string args = keyboardhand() + given;
    DeleteFileA("kivdrive.xdo");
    std::string script = shellquoted(tool) + " " + args + "; echo $? >" + shellquoted(std::string(folder) + "/kivdrive.xdo");
    // One argument of the shell on the Windows command line: in double quotes, a double quote
    // inside escaped.
    std::string line = "/bin/sh -c \"";
    for (char ch : script) line += ch == '"' ? std::string("\\\"") : std::string(1, ch);
    line += "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started))
      fail("cannot start xdotool " + args);
    if (started.hProcess) CloseHandle(started.hProcess);
    if (started.hThread) CloseHandle(started.hThread);
    std::string status;
    until(60, [&] {
      std::ifstream file("kivdrive.xdo");
      return std::getline(file, status) && !status.empty();
    }, "xdotool " + args);
    if (status != "0") fail("xdotool " + args + " ended with status " + status);
  }

  // Without a window manager the X server gives the keyboard to the window under the mouse:
  // keys are given with the mouse resting over a window of the program, brought onto the
  // middle of the frame's status bar first when it rests elsewhere, as a person's hand brings
  // it. The xdotool words that move it there, or none.
  std::string keyboardhand() {
    if (!frame) return {};
    POINT at{};
    GetCursorPos(&at);
    DWORD owner = 0;
    if (HWND under = WindowFromPoint(at)) GetWindowThreadProcessId(under, &owner);
    if (owner == pid) return {};
    HWND bar = findchild(STATUSCLASSNAMEA, {});
    RECT r;
    GetWindowRect(bar && IsWindowVisible(bar) ? bar : frame, &r);
    return "mousemove --sync " + std::to_string((r.left + r.right) / 2) + " " + std::to_string((r.top + r.bottom) / 2) + " ";
  }

  // The program has taken the input given so far from its queue: a key that nothing in the
  // program answers (Pause) is pressed after it, and held until the program's thread has
  // taken the key's press, which the driver reads in the key's state as that thread sees it
  // (the driver's input attached to the thread's); then the key is released, and its release
  // taken too. Input comes in order, so everything before the key was taken as well; a step
  // that waits for what the program then shows needs no time of its own. A press that no
  // window of the program receives (typed while it starts, before its frame has the
  // keyboard) is pressed again.
  bool attached = false;
  // The driver's input apart from the program's again, before the program ends.
  void detach() {
    if (attached) AttachThreadInput(GetCurrentThreadId(), GetWindowThreadProcessId(frame, nullptr), FALSE);
    attached = false;
  }
  void settle() {
    if (!frame) return;
    if (!attached) {
      MSG none;
      PeekMessageA(&none, nullptr, 0, 0, PM_NOREMOVE);  // the driver's thread gets its queue
      attached = AttachThreadInput(GetCurrentThreadId(), GetWindowThreadProcessId(frame, nullptr), TRUE);
      if (!attached) fail("cannot share the program's input state");
    }
    // A program that the input ended (a key bound to Exit) takes nothing more.
    auto held = [] { return (GetKeyState(VK_PAUSE) & 0x8000) != 0; };
    auto gone = [&] { return !IsWindow(frame); };
    for (DWORD start = GetTickCount(); GetTickCount() - start < 60000 * loadstretch();) {
      if (gone()) return;
      runxdotool("keydown Pause");
      DWORD pressed = GetTickCount();
      while (!held() && !gone() && GetTickCount() - pressed < 3000) Sleep(50);
      bool taken = held();
      runxdotool("keyup Pause");
      if (!taken) continue;
      until(60, [&] { return !held() || gone(); }, "the program to take the input");
      return;
    }
    fail("timed out waiting for the program to take the input");
  }

  // HOW is the click (left, double, right, or rightdown: pressed and held), after the keys
  // held for it ("shift+ctrl+right").
  void xmouse(POINT at, const std::string& how) {
    std::string click, held, button = how;
    for (std::size_t plus; (plus = button.find('+')) != std::string::npos; button = button.substr(plus + 1)) {
      std::string key = button.substr(0, plus);
      if (key != "shift" && key != "ctrl" && key != "alt") fail("unknown key for a click: " + key);
      held += " " + key;
    }
    if (button == "left") click = "click 1";
    else if (button == "double") click = "click --repeat 2 --delay 80 1";
    else if (button == "right") click = "click 3";
    else if (button == "rightdown") click = "mousedown 3";
    else fail("unknown click " + how);
    std::string move = "mousemove --sync " + std::to_string(at.x) + " " + std::to_string(at.y) + " ";
    if (held.empty()) xdotool(move + click);
    else xdotool(move + "keydown" + held + " " + click + " keyup" + held);
  }

  // The window of a class clicked: the first, or the one whose own title or MDI child's
  // title begins so.
  HWND xwindow(const std::string& cls, const std::string& title) { return windowin(cls, title.empty() ? "-" : title); }

  static POINT onscreen(HWND w, POINT at) {
    ClientToScreen(w, &at);
    return at;
  }

  // xclick TITLE ID [HOW]
  void doxclick(std::istringstream& in, const std::string&) {
    std::string title, how = "left";
    int id = 0;
    in >> title >> id >> how;
    HWND box = dialogbox(title);
    if (!box) fail("no dialog box " + title);
    HWND control = GetDlgItem(box, id);
    if (!control) fail("no control " + std::to_string(id) + " in " + title);
    RECT r;
    GetWindowRect(control, &r);
    xmouse({(r.left + r.right) / 2, (r.top + r.bottom) / 2}, how);
  }

  // xclickcell ROW COL HOW CLASS [TITLE]
  void doxclickcell(std::istringstream& in, const std::string&) {
    int row = 0, column = 0;
    std::string how, cls;
    in >> row >> column >> how >> cls;
    HWND w = xwindow(cls, rest(in));
    xmouse(reachable(w, onscreen(w, cellpoint(w, row, column))), how);
  }

  // xclickat X Y HOW CLASS [TITLE]
  void doxclickat(std::istringstream& in, const std::string&) {
    POINT at{};
    std::string how, cls;
    in >> at.x >> at.y >> how >> cls;
    HWND w = cls == "KIV" ? frame : xwindow(cls, rest(in));
    xmouse(reachable(w, onscreen(w, at)), how);
  }

  // xtoolbar ID
  void doxtoolbar(std::istringstream& in, const std::string&) {
    int id = 0;
    in >> id;
    HWND bar = child(TOOLBARCLASSNAMEA);
    DWORD_PTR index = static_cast<DWORD_PTR>(-1);
    SendMessageTimeoutA(bar, TB_COMMANDTOINDEX, static_cast<WPARAM>(id), 0, SMTO_NORMAL, 10000, &index);
    if (static_cast<int>(index) < 0) fail("no tool bar button " + std::to_string(id));
    Remote remote(pid, sizeof(RECT));
    if (!remote.ok()) fail("cannot reach the program's memory");
    DWORD_PTR got = 0;
    SendMessageTimeoutA(bar, TB_GETITEMRECT, index, remote.address(), SMTO_NORMAL, 10000, &got);
    RECT r{};
    remote.read(&r, sizeof r);
    if (!got || r.right <= r.left) fail("tool bar button " + std::to_string(id) + " does not show");
    xmouse(reachable(bar, onscreen(bar, {(r.left + r.right) / 2, (r.top + r.bottom) / 2})), "left");
  }

  // xscroll CLASS up|down N [TITLE]
  void doxscroll(std::istringstream& in, const std::string&) {
    std::string cls, way;
    int times = 0;
    in >> cls >> way >> times;
    HWND w = xwindow(cls, rest(in));
    if (!(GetWindowLongA(w, GWL_STYLE) & WS_VSCROLL)) fail("the window of class " + cls + " has no scroll bar");
    if (way != "up" && way != "down") fail("xscroll goes up or down");
    // The vertical scroll bar stands right of the client area, as high as it; its arrows at
    // its ends.
    RECT r;
    GetClientRect(w, &r);
    int arrow = GetSystemMetrics(SM_CYVSCROLL);
    POINT at = onscreen(w, {r.right + GetSystemMetrics(SM_CXVSCROLL) / 2, way == "up" ? arrow / 2 : r.bottom - arrow / 2});
    for (int i = 0; i < times; ++i) xmouse(at, "left");
  }

  // xkey KEY...
  void doxkey(std::istringstream& in, const std::string&) {
    std::string keys;
    for (std::string key; in >> key;) keys += " " + shellquoted(key);
    if (keys.empty()) fail("xkey without a key");
    xdotool("key --delay 80" + keys);
  }

  // xtype TEXT
  void doxtype(std::istringstream& in, const std::string&) {
    xdotool("type --delay 60 -- " + shellquoted(rest(in)));
  }

  // xbarchoose TITLE/ITEMS/ITEM[/KEY...]
  void doxbarchoose(std::istringstream& in, const std::string&) {
    std::vector<std::string> path = splitpath(rest(in));
    if (path.size() < 3) fail("xbarchoose needs a window, the bar's items and the item");
    auto [bar, x] = baritem(path[0], path[1], path[2]);
    RECT r;
    GetClientRect(bar, &r);
    xmouse(reachable(bar, onscreen(bar, {x, r.bottom / 2})), "left");
    if (path.size() > 3) {
      std::string keys;
      for (std::size_t i = 3; i < path.size(); ++i) keys += " " + shellquoted(path[i]);
      until(5, [&] { return popupsopen() > 0; }, "the popup of " + path[2]);
      xdotool("key --delay 120" + keys);
    }
  }

  // xbarmove TITLE/ITEMS/ITEM
  void doxbarmove(std::istringstream& in, const std::string&) {
    std::vector<std::string> path = splitpath(rest(in));
    if (path.size() != 3) fail("xbarmove needs a window, the bar's items and the item");
    auto [bar, x] = baritem(path[0], path[1], path[2]);
    RECT r;
    GetClientRect(bar, &r);
    POINT at = reachable(bar, onscreen(bar, {x, r.bottom / 2}));
    xdotool("mousemove --sync " + std::to_string(at.x) + " " + std::to_string(at.y));
  }

  // xdrag DX DY TITLE
  void doxdrag(std::istringstream& in, const std::string&) {
    int dx = 0, dy = 0;
    in >> dx >> dy;
    HWND host = mdichild(rest(in));
    RECT r;
    GetWindowRect(host, &r);
    // The corner of the sizing border, a pixel inside the window.
    POINT from{r.right - 2, r.bottom - 2}, to{from.x + dx, from.y + dy};
    auto point = [](POINT p) { return std::to_string(p.x) + " " + std::to_string(p.y); };
    xdotool("mousemove --sync " + point(from) + " mousedown 1 mousemove --sync " +
            point({from.x + dx / 2, from.y + dy / 2}) + " mousemove --sync " + point(to) + " mouseup 1");
  }

  // xtab INDEX [TITLE]
  void doxtab(std::istringstream& in, const std::string&) {
    int index = 0;
    in >> index;
    std::string title = rest(in);
    HWND tabs = nullptr;
    if (title.empty()) {
      tabs = child(WC_TABCONTROLA);
    } else if (HWND box = dialogbox(title)) {
      for (HWND w : descendants(box))
        if (classof(w) == WC_TABCONTROLA) tabs = w;
    }
    if (!tabs) fail("no tab control" + (title.empty() ? std::string() : " in " + title));
    DWORD pid = 0;
    GetWindowThreadProcessId(tabs, &pid);
    Remote remote(pid, sizeof(RECT));
    if (!remote.ok()) fail("no memory in the program for the tab's place");
    DWORD_PTR got = 0;
    SendMessageTimeoutA(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(index), remote.address(), SMTO_NORMAL, 10000, &got);
    if (!got) fail("no tab " + std::to_string(index));
    RECT r{};
    remote.read(&r, sizeof r);
    // A row of tabs wider than the control ends under its scroll arrows: the tab is clicked
    // in the part that shows.
    for (HWND arrows : descendants(tabs))
      if (classof(arrows) == UPDOWN_CLASSA && IsWindowVisible(arrows)) {
        RECT a;
        GetWindowRect(arrows, &a);
        MapWindowPoints(nullptr, tabs, reinterpret_cast<POINT*>(&a), 2);
        r.right = std::min(r.right, a.left);
      }
    if (r.right <= r.left) fail("tab " + std::to_string(index) + " does not show");
    xmouse(reachable(tabs, onscreen(tabs, {(r.left + r.right) / 2, (r.top + r.bottom) / 2})), "left");
  }

  // The ROW-th visible item of a tree (from 0): its level, the tree's indent, and its
  // rectangle (the whole row, or its text alone).
  struct TreeRow {
    int level = 0, indent = 0;
    RECT r{};
  };
  TreeRow treerow(HWND tree, int row, bool textonly) {
    auto send = [tree](UINT message, WPARAM w, LPARAM l) {
      DWORD_PTR result = 0;
      SendMessageTimeoutA(tree, message, w, l, SMTO_NORMAL, 10000, &result);
      return result;
    };
    auto item = reinterpret_cast<HTREEITEM>(send(TVM_GETNEXTITEM, TVGN_FIRSTVISIBLE, 0));
    for (int i = 0; i < row && item; ++i) item = reinterpret_cast<HTREEITEM>(send(TVM_GETNEXTITEM, TVGN_NEXTVISIBLE, reinterpret_cast<LPARAM>(item)));
    if (!item) fail("no item " + std::to_string(row) + " in the tree");
    TreeRow at;
    for (auto up = item; (up = reinterpret_cast<HTREEITEM>(send(TVM_GETNEXTITEM, TVGN_PARENT, reinterpret_cast<LPARAM>(up))));) ++at.level;
    at.indent = static_cast<int>(send(TVM_GETINDENT, 0, 0));
    DWORD owner = 0;
    GetWindowThreadProcessId(tree, &owner);
    Remote remote(owner, sizeof(RECT));
    if (!remote.ok()) fail("no memory in the program for the item's place");
    *reinterpret_cast<HTREEITEM*>(&at.r) = item;
    remote.write(&at.r, sizeof at.r);
    if (!send(TVM_GETITEMRECT, textonly, remote.address())) fail("item " + std::to_string(row) + " of the tree does not show");
    remote.read(&at.r, sizeof at.r);
    return at;
  }

  // xtreebutton ROW TITLE
  void doxtreebutton(std::istringstream& in, const std::string&) {
    int row = 0;
    in >> row;
    HWND tree = xwindow(WC_TREEVIEWA, rest(in));
    TreeRow at = treerow(tree, row, false);
    xmouse(onscreen(tree, {at.r.left + at.level * at.indent + at.indent / 2, (at.r.top + at.r.bottom) / 2}), "left");
  }

  // xtreeitem ROW HOW TITLE
  void doxtreeitem(std::istringstream& in, const std::string&) {
    int row = 0;
    std::string how;
    in >> row >> how;
    HWND tree = xwindow(WC_TREEVIEWA, rest(in));
    TreeRow at = treerow(tree, row, true);
    xmouse(reachable(tree, onscreen(tree, {(at.r.left + at.r.right) / 2, (at.r.top + at.r.bottom) / 2})), how);
  }

  // xcaption TITLE
  void doxcaption(std::istringstream& in, const std::string&) {
    HWND host = mdichild(rest(in));
    xmouse(captionpoint(host), "left");
  }

  // Where a person clicks to bring an MDI child forward: its caption where no other window
  // covers it (the middle when it shows there), else its frame where that shows. The windows
  // may still be changing after the input before (a box closing gives the frame back its
  // windows): looked at again once the program has taken it, for a while.
  POINT captionpoint(HWND host) {
    for (DWORD start = GetTickCount();; settle()) {
      if (std::optional<POINT> at = showingpoint(host)) return *at;
      if (GetTickCount() - start > 10000) break;
      Sleep(200);
    }
    // Covered all over: Ctrl+F6 goes from MDI child to MDI child until it is the active one,
    // as a person reaches a window that does not show.
    int children = 0;
    for (HWND w = GetWindow(GetParent(host), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) ++children;
    for (int i = 0; i < children && focusof() && placeactive() != host; ++i) xdotool("key ctrl+F6");
    if (placeactive() == host)
      if (std::optional<POINT> at = showingpoint(host)) return *at;
    RECT r;
    GetWindowRect(host, &r);
    POINT middle{(r.left + r.right) / 2, r.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2};
    HWND over = WindowFromPoint(middle);
    fail("the caption and frame of " + textof(host) + " are covered (by " +
         (over ? classof(over) + " \"" + textof(over) + "\"" : "nothing") + ")");
  }

  std::optional<POINT> showingpoint(HWND host) {
    RECT r;
    GetWindowRect(host, &r);
    auto shows = [&](POINT p) {
      HWND w = WindowFromPoint(p);
      return w == host || IsChild(host, w);
    };
    int frame = GetSystemMetrics(SM_CXFRAME), y = r.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
    int buttons = r.right - frame - 3 * GetSystemMetrics(SM_CXSIZE);
    std::vector<POINT> places{{(r.left + r.right) / 2, y}};
    for (int x = r.left + 2 * frame + GetSystemMetrics(SM_CXSMICON); x < buttons; x += 8) places.push_back({x, y});
    // The sizing frame: a click there brings the window forward and sizes nothing.
    for (int x = r.left + 2 * frame; x < r.right - 2 * frame; x += 8) places.push_back({x, r.bottom - frame / 2 - 1});
    for (int at = r.top + 2 * frame; at < r.bottom - 2 * frame; at += 8) {
      places.push_back({r.left + frame / 2, at});
      places.push_back({r.right - frame / 2 - 1, at});
    }
    for (POINT p : places)
      if (shows(p)) return p;
    return std::nullopt;
  }

  // A point of a window (on the screen) as a person sees it: when another window covers it,
  // the window's MDI child is brought to the front first, by a click on its caption.
  POINT reachable(HWND w, POINT screen) {
    // The window found there from outside may be a neighbour in the same MDI child or panel
    // that lets the mouse through (a tab control around its trees): only another MDI child or
    // panel covers.
    auto shows = [&] {
      HWND at = WindowFromPoint(screen);
      return at == w || IsChild(w, at) || (at && outerof(at) == outerof(w));
    };
    if (shows()) return screen;
    settle();
    if (shows()) return screen;
    if (HWND host = mdihostof(w)) {
      xmouse(captionpoint(host), "left");
      if (shows()) return screen;
    }
    HWND over = WindowFromPoint(screen);
    fail("the point of " + classof(w) + " is covered (by " + (over ? classof(over) : std::string("nothing")) + ")");
  }

  // focus
  void dofocus(std::istringstream&, const std::string&) {
    GUITHREADINFO gui{};
    gui.cbSize = sizeof gui;
    GetGUIThreadInfo(GetWindowThreadProcessId(frame, nullptr), &gui);
    std::string where;
    for (HWND w = gui.hwndFocus; w && w != frame; w = GetParent(w)) {
      std::string title = textof(w);
      if (title.size() > 20 || title.find('\n') != std::string::npos) title.clear();
      where = " < " + classof(w) + (title.empty() ? "" : " \"" + title + "\"") + where;
    }
    std::cout << "[focus]" << (gui.hwndFocus ? where.substr(2) : std::string(" none")) << (GetForegroundWindow() == frame ? "" : " (the frame is not in front)") << "\n";
  }

  // xsettle
  void doxsettle(std::istringstream&, const std::string&) { settle(); }

  // captions
  void docaptions(std::istringstream&, const std::string&) {
    HWND mdi = child("MDIClient");
    DWORD_PTR active = 0;
    SendMessageTimeoutA(mdi, WM_MDIGETACTIVE, 0, 0, SMTO_NORMAL, 10000, &active);
    std::vector<std::string> lines;
    for (HWND w = GetWindow(mdi, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
      if (!IsWindowVisible(w) || IsIconic(w)) continue;
      RECT r;
      GetWindowRect(w, &r);
      int frame = GetSystemMetrics(SM_CXFRAME), top = r.top + GetSystemMetrics(SM_CYFRAME);
      RECT text{r.left + frame + GetSystemMetrics(SM_CXSMICON) + 2, top + 1,
                r.right - frame - 3 * GetSystemMetrics(SM_CXSIZE), top + GetSystemMetrics(SM_CYCAPTION) - 1};
      bool on = reinterpret_cast<HWND>(active) == w;
      COLORREF colour = GetSysColor(on ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT);
      lines.push_back(textof(w) + (screenshows(text, colour) ? " shows its title" : " shows no title") +
                      (on ? " (active)" : ""));
    }
    std::sort(lines.begin(), lines.end());
    for (const std::string& l : lines) std::cout << "[captions] " << l << "\n";
  }

  // overlaps
  void dooverlaps(std::istringstream&, const std::string&) {
    std::vector<HWND> shown;
    HWND mdi = child("MDIClient");
    for (HWND w = GetWindow(mdi, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
      if (IsWindowVisible(w) && !IsIconic(w)) shown.push_back(w);
    std::vector<std::string> pairs;
    for (std::size_t i = 0; i < shown.size(); ++i)
      for (std::size_t j = i + 1; j < shown.size(); ++j) {
        RECT a, b, both;
        GetWindowRect(shown[i], &a);
        GetWindowRect(shown[j], &b);
        if (IntersectRect(&both, &a, &b)) {
          std::string one = textof(shown[i]), two = textof(shown[j]);
          pairs.push_back(std::min(one, two) + " and " + std::max(one, two));
        }
      }
    std::sort(pairs.begin(), pairs.end());
    std::cout << "[overlaps]";
    if (pairs.empty()) std::cout << " none";
    for (const std::string& p : pairs) std::cout << " " << p << ";";
    std::cout << "\n";
  }

  void step(const std::string& line);
};

// One row a verb: its handler, and whether the program's dialog
// boxes are looked at first (an unexpected one fails the script); the verbs that deal with
// dialog boxes, or wait for the program or its end, do not look.
struct VerbRow {
  const char* name;
  void (Driver::*run)(std::istringstream&, const std::string&);
  bool checkboxes;
};

constexpr VerbRow kVerbs[] = {
    {"wait", &Driver::dowait, false},
    {"waitchild", &Driver::dowaitchild, true},
    {"waitend", &Driver::dowaitend, true},
    {"waittext", &Driver::dowaittext, true},
    {"waitstatus", &Driver::dowaitstatus, true},
    {"waitfile", &Driver::dowaitfile, true},
    {"list", &Driver::dolist, false},
    {"windows", &Driver::dowindows, false},
    {"hosts", &Driver::dohosts, true},
    {"move", &Driver::domove, true},
    {"title", &Driver::dotitle, true},
    {"text", &Driver::dotext, true},
    {"head", &Driver::dohead, true},
    {"lines", &Driver::dolines, true},
    {"status", &Driver::dostatus, true},
    {"menu", &Driver::domenu, true},
    {"toolbar", &Driver::dotoolbar, true},
    {"info", &Driver::doinfo, false},
    {"noinfo", &Driver::donoinfo, false},
    {"noboxes", &Driver::donoboxes, false},
    {"click", &Driver::doclick, false},
    {"typebox", &Driver::dotypebox, false},
    {"retype", &Driver::doretype, false},
    {"pick", &Driver::dopick, false},
    {"command", &Driver::docommand, true},
    {"type", &Driver::dotype, true},
    {"typeasync", &Driver::dotype, true},
    {"key", &Driver::dokey, true},
    {"keyasync", &Driver::dokey, true},
    {"boxkey", &Driver::doboxkey, false},
    {"cells", &Driver::docells, false},
    {"inside", &Driver::doinside, true},
    {"clickcell", &Driver::doclickcell, true},
    {"clicktext", &Driver::doclicktext, true},
    {"drag", &Driver::dodrag, true},
    {"popup", &Driver::dopopup, false},
    {"nopopup", &Driver::donopopup, true},
    {"choose", &Driver::dochoose, true},
    {"menukeys", &Driver::domenukeys, true},
    {"barchoose", &Driver::dobarchoose, true},
    {"resize", &Driver::doresize, true},
    {"maximize", &Driver::domaximize, true},
    {"restore", &Driver::domaximize, true},
    {"layout", &Driver::dolayout, true},
    {"statusparts", &Driver::dostatusparts, true},
    {"colour", &Driver::docolour, true},
    {"boxcolour", &Driver::docolour, false},
    {"anew", &Driver::doanew, true},
    {"boxanew", &Driver::doanew, false},
    {"place", &Driver::doplace, true},
    {"where", &Driver::dowhere, true},
    {"activate", &Driver::doactivate, true},
    {"listview", &Driver::dolistview, false},
    {"labelwidth", &Driver::dolabelwidth, false},
    {"overlap", &Driver::dooverlap, false},
    {"minsize", &Driver::dominsize, true},
    {"box", &Driver::dobox, false},
    {"boxplace", &Driver::doboxplace, false},
    {"press", &Driver::doclick, false},
    {"close", &Driver::doclose, true},
    {"gone", &Driver::dogone, false},
    {"sleep", &Driver::dosleep, true},
    {"xclick", &Driver::doxclick, false},
    {"xclickcell", &Driver::doxclickcell, true},
    {"xclickat", &Driver::doxclickat, true},
    {"xtoolbar", &Driver::doxtoolbar, true},
    {"xscroll", &Driver::doxscroll, true},
    {"xkey", &Driver::doxkey, false},
    {"xtype", &Driver::doxtype, false},
    {"xbarchoose", &Driver::doxbarchoose, true},
    {"xbarmove", &Driver::doxbarmove, true},
    {"xdrag", &Driver::doxdrag, true},
    {"xcaption", &Driver::doxcaption, true},
    {"xtreebutton", &Driver::doxtreebutton, true},
    {"xtreeitem", &Driver::doxtreeitem, true},
    {"xtab", &Driver::doxtab, false},
    {"xsettle", &Driver::doxsettle, false},
    {"focus", &Driver::dofocus, true},
    {"overlaps", &Driver::dooverlaps, true},
    {"captions", &Driver::docaptions, true},
};

void Driver::step(const std::string& line) {
  std::istringstream in(line);
  std::string verb;
  in >> verb;
  const VerbRow* row = std::find_if(std::begin(kVerbs), std::end(kVerbs), [&](const VerbRow& r) { return verb == r.name; });
  if (row == std::end(kVerbs) || row->checkboxes) checkboxes();
  if (row == std::end(kVerbs)) fail("unknown step: " + line);
  (this->*row->run)(in, verb);
}

}  // namespace

int main() {
  // The whole script is read before the first step: under Wine the driver's standard input can
  // be closed under it when it starts a Unix program (xdotool's shell), and its descriptor then
  // given to the next file Wine opens, so a later read would return that file's bytes.
  std::vector<std::string> script;
  for (std::string line; std::getline(std::cin, line);) script.push_back(std::move(line));
  Driver driver;
  for (std::string& line : script) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    driver.step(line);
    std::cout.flush();
  }
  return 0;
}
