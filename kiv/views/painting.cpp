// Line painting and pane classes shared by the source and disassembly views, and the Save
// dialog and help context of the views' windows and dialogs.
#include "kiv/views/painting.h"

#include <commdlg.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "kiv/shared/layout.h"
#include "kiv/shared/listtext.h"
#include "kiv/views/host.h"
#include "kiv/views/model/sourcetext.h"

namespace kiv::views {

// Paints marked-up lines and builds, lays out and pairs the panes of a view's host window. A line
// is gathered into runs of one colour, and each run is drawn when a colour change or the end of
// the line closes it; the cell after the last one is returned. The panes are found through window
// words: the host keeps its first pane in word 0 and its second in the next, and a pane keeps its
// menu bar in its own word 0. Layout reads those words afresh, so a handle has to be stored before
// a size change is handled.
int paintline(const LinePaint& p, const shell::Colors& table, std::string_view line, int cell) {
  SetTextColor(p.dc, p.text);
  std::string run;
  int runcell = cell;
  auto flush = [&] {
    // x is negative for a run that starts left of the scrolled view, and the run is still drawn if
    // its end reaches past 0. With firstcolumn 10 and charwidth 8, twelve characters from cell 0
    // start at -80 and end at 16.
    int x = (runcell - p.firstcolumn) * p.charwidth;
    if (!run.empty() && x + static_cast<int>(run.size()) * p.charwidth > 0) drawtext(p.dc, p.record, x, p.y, run);
    run.clear();
    runcell = cell;
  };
  for (std::size_t i = 0; i < line.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(line[i]);
    if (c == static_cast<unsigned char>(kColour) || c == static_cast<unsigned char>(kTagStart)) {
      // The byte after either mark is its argument and takes no cell, even with colours off. A
      // mark at the very end of the line has none, so the loop stops and the last run is still
      // drawn.
      if (++i >= line.size()) break;
      if (c == static_cast<unsigned char>(kColour) && p.colours) {
        // The gathered text belongs to the old colour, so it is drawn before the colour changes.
        flush();
        int index = static_cast<unsigned char>(line[i]);
        SetTextColor(p.dc, index == p.ownindex ? p.text : static_cast<COLORREF>(table.display(index)));
      }
    } else if (ismarkupbyte(c) || c == '\r') {
      continue;
    } else if (c == '\t') {
      int next = shell::nextcolumn(cell, c);
      // The tab goes into the run as blanks, which keeps one character per cell, as the pixel
      // arithmetic in flush requires.
      run.append(static_cast<std::size_t>(next - cell), ' ');
      cell = next;
    } else {
      run += static_cast<char>(c);
      ++cell;
    }
  }
  flush();
  return cell;
}

bool registerpane(HINSTANCE instance, const char* name, WNDPROC proc) {
  WNDCLASSA known;
  // Registering the same class name twice fails, so a known class counts as success and this can
  // run before every pane is created.
  if (GetClassInfoA(instance, name, &known)) return true;
  WNDCLASSA wc{};
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = proc;
  wc.cbWndExtra = 2 * sizeof(LONG_PTR);
  wc.hInstance = instance;
  wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = name;
  return RegisterClassA(&wc) != 0;
}

HGDIOBJ selectfont(HDC dc, HFONT font, int& lineheight, int& charwidth) {
  HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(ANSI_FIXED_FONT));
  TEXTMETRICA tm;
  GetTextMetricsA(dc, &tm);
  // Both sizes are at least 1, so callers can divide by them. The returned object is the one to
  // select back into the device context.
  lineheight = std::max(1, static_cast<int>(tm.tmHeight));
  charwidth = std::max(1, static_cast<int>(tm.tmAveCharWidth));
  return old;
}

HWND makepane(Host& s, HWND host, const char* name, WNDPROC proc, DWORD scrollbars) {
  if (!host || !registerpane(s.instance, name, proc)) return nullptr;
  RECT c;
  GetClientRect(host, &c);
  HWND pane = CreateWindowExA(0, name, nullptr, WS_CHILD | WS_VISIBLE | scrollbars, 0, 0, c.right, c.bottom, host,
                              nullptr, s.instance, nullptr);
  // The host's class must reserve window words for this; the second pane's handle goes in the word
  // after it.
  if (pane) SetWindowLongPtrA(host, 0, reinterpret_cast<LONG_PTR>(pane));
  return pane;
}

void addbar(Host& s, HWND host, HWND pane, const char* menu) {
  HWND bar = s.createchildmenu(host, LoadMenuA(s.instance, menu), 0);
  if (!bar) return;
  // Stored before the size message below, since placepanes finds the bar through this word.
  SetWindowLongPtrA(pane, 0, reinterpret_cast<LONG_PTR>(bar));
  RECT c;
  GetClientRect(host, &c);
  SendMessageA(host, WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.right, c.bottom));
  ShowWindow(bar, SW_SHOW);
}

namespace {

constexpr const char* kHostProcProperty = "KivViewsHostProc";

// A host with a second pane: the host's own procedure runs, then a size change places the
// first pane in the upper half and the second in the lower.
LRESULT CALLBACK twopanehost(HWND host, UINT message, WPARAM wparam, LPARAM lparam) {
  auto old = reinterpret_cast<WNDPROC>(GetPropA(host, kHostProcProperty));
  LRESULT result = old ? CallWindowProcA(old, host, message, wparam, lparam) : DefMDIChildProcA(host, message, wparam, lparam);
  if (message == WM_SIZE) placepanes(host);
  // WM_NCDESTROY is the last message a window gets, so the saved procedure is dropped only after
  // it has handled everything.
  if (message == WM_NCDESTROY) RemovePropA(host, kHostProcProperty);
  return result;
}

}  // namespace

HWND secondpaneof(HWND host) { return host ? reinterpret_cast<HWND>(GetWindowLongPtrA(host, sizeof(LONG_PTR))) : nullptr; }

void placepanes(HWND host) {
  HWND first = reinterpret_cast<HWND>(GetWindowLongPtrA(host, 0)), second = secondpaneof(host);
  RECT c;
  GetClientRect(host, &c);
  // Panes with a child menu bar (its word 0) sit below it.
  HWND bar1 = first ? reinterpret_cast<HWND>(GetWindowLongPtrA(first, 0)) : nullptr;
  HWND bar2 = second ? reinterpret_cast<HWND>(GetWindowLongPtrA(second, 0)) : nullptr;
  Host* s = views::hostof(host);
  // Bar height is reserved as soon as either pane has a bar; without one the panes get the full
  // height.
  int bar = (bar1 || bar2) && s ? s->menuheight : 0;
  shell::PaneLayout panes = shell::layoutpanes(c.right, c.bottom, bar, second != nullptr);
  auto move = [](HWND w, const shell::Box& r) {
    if (w) MoveWindow(w, r.x, r.y, r.width, r.height, TRUE);
  };
  move(first, panes.view1);
  move(second, panes.view2);
  move(bar1, panes.bar1);
  move(bar2, panes.bar2);
}

HWND setsecondpane(Host& s, HWND host, bool two, const char* name, WNDPROC proc) {
  HWND second = secondpaneof(host);
  // Nothing changes when the host already has the wanted number of panes.
  if (!host || (second != nullptr) == two) return second;
  if (second) {
    // The word is cleared first so that no layout during the destruction finds the dying pane. The
    // bar's handle lives in the pane's own word, so it must be read before the pane is destroyed.
    SetWindowLongPtrA(host, sizeof(LONG_PTR), 0);
    if (HWND bar = reinterpret_cast<HWND>(GetWindowLongPtrA(second, 0))) DestroyWindow(bar);
    DestroyWindow(second);
    placepanes(host);
    return nullptr;
  }
  if (!registerpane(s.instance, name, proc)) return nullptr;
  // The second pane takes the first one's scroll bars, or a vertical one if the first has none.
  DWORD scrollbars = GetWindowLongA(reinterpret_cast<HWND>(GetWindowLongPtrA(host, 0)), GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL);
  second = CreateWindowExA(0, name, nullptr, WS_CHILD | WS_VISIBLE | (scrollbars ? scrollbars : WS_VSCROLL), 0, 0, 1, 1,
                           host, nullptr, s.instance, nullptr);
  if (!second) return nullptr;
  SetWindowLongPtrA(host, sizeof(LONG_PTR), reinterpret_cast<LONG_PTR>(second));
  // The host is subclassed once and stays so after the second pane closes. Doing it again would
  // save twopanehost as its own predecessor and make it call itself without end.
  if (!GetPropA(host, kHostProcProperty)) {
    SetPropA(host, kHostProcProperty, reinterpret_cast<HANDLE>(GetWindowLongPtrA(host, GWLP_WNDPROC)));
    SetWindowLongPtrA(host, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(twopanehost));
  }
  placepanes(host);
  return second;
}

int trackpopup(HINSTANCE instance, const char* name, HWND owner, LPARAM point, const std::function<void(HMENU)>& prepare) {
  HMENU menu = LoadMenuA(instance, name);
  HMENU popup = menu ? GetSubMenu(menu, 0) : nullptr;
  int item = 0;
  if (popup) {
    prepare(popup);
    // The casts through short keep negative coordinates, which occur when the point lies left of
    // or above the owner's client area.
    POINT at{static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point))};
    ClientToScreen(owner, &at);
    // TPM_RETURNCMD hands back the chosen id instead of sending a command message; 0 means the
    // menu was dismissed.
    item = static_cast<int>(TrackPopupMenu(popup, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, owner, nullptr));
  }
  if (menu) DestroyMenu(menu);
  return item;
}

void runkey(Host& s, const std::optional<std::string>& command) {
  // No command at all beeps, while an empty one is silently accepted.
  if (!command) Host::messbeep();
  else if (!command->empty()) s.runcommand(command->c_str());
}

int scrolltarget(WPARAM request, int first, int page) {
  switch (LOWORD(request)) {
    case SB_LINEUP: return first - 1;
    case SB_LINEDOWN: return first + 1;
    case SB_PAGEUP: return first - page;
    case SB_PAGEDOWN: return first + page;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: return HIWORD(request);
    case SB_TOP: return 0;
    default: return first;
  }
}

void savetextfile(Host& s, const char* filter, const char* title, const std::string& text) {
  char name[511] = "";
  OPENFILENAMEA dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = s.frame;
  dialog.lpstrFilter = filter;
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = name;
  dialog.nMaxFile = sizeof name;
  dialog.lpstrTitle = title;
  dialog.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  if (!GetSaveFileNameA(&dialog)) return;
  // The text goes to a neighbouring file that replaces the target only once complete, so a failed
  // write leaves the old file as it was.
  std::string temporary = std::string(name) + ".new";
  std::FILE* f = std::fopen(temporary.c_str(), "w+t");
  bool written = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // Buffered text may reach the disk only on closing, so a failure here counts as a failed write.
  // The file must also be closed before it can be moved.
  if (f && std::fclose(f) != 0) written = false;
  if (!written || !MoveFileExA(temporary.c_str(), name, MOVEFILE_REPLACE_EXISTING)) {
    if (f) DeleteFileA(temporary.c_str());
    s.dbg->puterror({"Can't write ", name, "\n"});
  }
}

// The old context is saved before the new one is set, and the destructor puts it back, so nested
// dialogs unwind in order. The Host must outlive this object.
HelpContext::HelpContext(Host& s, int context) : shell_(s), previous_(s.helpcontext) { s.helpcontext = context; }
HelpContext::~HelpContext() { shell_.helpcontext = previous_; }

}  // namespace kiv::views
