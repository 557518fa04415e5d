// Line painting and pane classes shared by the source and disassembly views, and the Save
// dialog and help context of the views' windows and dialogs.
#include "kiv/views/painting.h"

#include <commdlg.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "kiv/gui/model/layout.h"
#include "kiv/gui/model/listtext.h"
#include "kiv/gui/shell.h"
#include "kiv/views/model/sourcetext.h"

namespace kiv::views {

PaintRecord::Cell& PaintRecord::at(int row, int column) {
  std::vector<Cell>& cells = rows_[row];
  if (static_cast<int>(cells.size()) <= column) cells.resize(static_cast<std::size_t>(column) + 1);
  return cells[static_cast<std::size_t>(column)];
}

void PaintRecord::text(int x, int y, std::string_view run, COLORREF fore, COLORREF back) {
  int row = y / lineheight_;
  for (std::size_t i = 0; i < run.size(); ++i) {
    int column = x / charwidth_ + static_cast<int>(i);
    if (column < 0 || y < 0) continue;
    Cell& c = at(row, column);
    c.ch = run[i];
    c.fore = fore;
    c.back = back;
  }
}

void PaintRecord::fill(const RECT& r, COLORREF back) {
  for (int row = std::max(0L, r.top) / lineheight_; row * lineheight_ < r.bottom; ++row)
    for (int column = std::max(0L, r.left) / charwidth_; column * charwidth_ < r.right; ++column) {
      Cell& c = at(row, column);
      c = Cell{' ', 0, back};
    }
}

void PaintRecord::mark(int x, int y, char ch) {
  if (x < 0 || y < 0) return;
  at(y / lineheight_, x / charwidth_).ch = ch;
}

namespace {

std::string rgbtext(COLORREF c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
  return buf;
}

}  // namespace

std::string PaintRecord::dump() const {
  std::string out = "cell " + std::to_string(charwidth_) + " " + std::to_string(lineheight_) + "\n";
  for (const auto& [row, cells] : rows_) {
    std::string chars, runs;
    std::string last;
    std::size_t from = 0;
    auto close = [&](std::size_t end) {
      if (last.empty()) return;
      runs += " " + std::to_string(from) + (end - 1 > from ? "-" + std::to_string(end - 1) : std::string()) + " " + last;
    };
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const Cell& c = cells[i];
      chars += c.ch;
      std::string colours = (c.ch == ' ' ? std::string("-") : rgbtext(c.fore)) + "/" + rgbtext(c.back);
      if (colours != last) {
        close(i);
        last = colours;
        from = i;
      }
    }
    close(cells.size());
    out += std::to_string(row) + " \"" + chars + "\"" + runs + "\n";
  }
  return out;
}

bool answerpaintrecord(HWND window, UINT message, LPARAM lparam, PaintRecord*& slot) {
  if (message != WM_COPYDATA) return false;
  const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lparam);
  if (!data || data->dwData != kPaintRecordRequest || !data->lpData) return false;
  std::string path(static_cast<const char*>(data->lpData), data->cbData);
  if (std::size_t nul = path.find('\0'); nul != std::string::npos) path.resize(nul);
  PaintRecord record;
  slot = &record;
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  slot = nullptr;
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::string text = record.dump();
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  return true;
}

namespace {

BOOL CALLBACK findpopup(HWND w, LPARAM found) {
  char name[16] = "";
  GetClassNameA(w, name, sizeof name);
  if (std::string_view(name) != "#32768" || !IsWindowVisible(w)) return TRUE;
  *reinterpret_cast<HWND*>(found) = w;
  return FALSE;
}

}  // namespace

bool answerpopuprecord(UINT message, LPARAM lparam) {
  if (message != WM_COPYDATA) return false;
  const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lparam);
  if (!data || data->dwData != kPopupRecordRequest || !data->lpData) return false;
  std::string path(static_cast<const char*>(data->lpData), data->cbData);
  if (std::size_t nul = path.find('\0'); nul != std::string::npos) path.resize(nul);
  HWND popup = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), findpopup, reinterpret_cast<LPARAM>(&popup));
  HMENU menu = popup ? reinterpret_cast<HMENU>(SendMessageA(popup, 0x01E1 /* MN_GETHMENU */, 0, 0)) : nullptr;
  std::string text;
  for (int i = 0, n = menu ? GetMenuItemCount(menu) : 0; i < n; ++i) {
    UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
    if (state & MF_SEPARATOR) continue;
    char item[256] = "";
    GetMenuStringA(menu, static_cast<UINT>(i), item, sizeof item, MF_BYPOSITION);
    std::string line = item;
    std::replace(line.begin(), line.end(), '\t', ' ');
    text += line + ((state & MF_GRAYED) ? " (grayed)" : "") + "\n";
  }
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  return true;
}

void drawtext(HDC dc, PaintRecord* record, int x, int y, std::string_view run) {
  TextOutA(dc, x, y, run.data(), static_cast<int>(run.size()));
  if (record) record->text(x, y, run, GetTextColor(dc), GetBkColor(dc));
}

void fillback(HDC dc, PaintRecord* record, const RECT& r, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
  if (record) record->fill(r, colour);
}

int paintline(const LinePaint& p, const shell::Colors& table, std::string_view line, int cell) {
  SetTextColor(p.dc, p.text);
  std::string run;
  int runcell = cell;
  auto flush = [&] {
    int x = (runcell - p.firstcolumn) * p.charwidth;
    if (!run.empty() && x + static_cast<int>(run.size()) * p.charwidth > 0) drawtext(p.dc, p.record, x, p.y, run);
    run.clear();
    runcell = cell;
  };
  for (std::size_t i = 0; i < line.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(line[i]);
    if (c == static_cast<unsigned char>(kColour) || c == static_cast<unsigned char>(kTagStart)) {
      if (++i >= line.size()) break;
      if (c == static_cast<unsigned char>(kColour) && p.colours) {
        flush();
        int index = static_cast<unsigned char>(line[i]);
        SetTextColor(p.dc, index == p.ownindex ? p.text : static_cast<COLORREF>(table.display(index)));
      }
    } else if (isMarkupByte(c) || c == '\r') {
      continue;
    } else if (c == '\t') {
      int next = shell::nextColumn(cell, c);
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
  lineheight = std::max(1, static_cast<int>(tm.tmHeight));
  charwidth = std::max(1, static_cast<int>(tm.tmAveCharWidth));
  return old;
}

HWND makepane(gui::Shell& s, HWND host, const char* name, WNDPROC proc, DWORD scrollbars) {
  if (!host || !registerpane(s.instance, name, proc)) return nullptr;
  RECT c;
  GetClientRect(host, &c);
  HWND pane = CreateWindowExA(0, name, nullptr, WS_CHILD | WS_VISIBLE | scrollbars, 0, 0, c.right, c.bottom, host,
                              nullptr, s.instance, nullptr);
  if (pane) SetWindowLongPtrA(host, 0, reinterpret_cast<LONG_PTR>(pane));
  return pane;
}

namespace {

constexpr const char* kHostProcProperty = "KivViewsHostProc";

// A host with a second pane: the host's own procedure runs, then a size change places the
// first pane in the upper half and the second in the lower.
LRESULT CALLBACK twopanehost(HWND host, UINT message, WPARAM wparam, LPARAM lparam) {
  auto old = reinterpret_cast<WNDPROC>(GetPropA(host, kHostProcProperty));
  LRESULT result = old ? CallWindowProcA(old, host, message, wparam, lparam) : DefMDIChildProcA(host, message, wparam, lparam);
  if (message == WM_SIZE) placepanes(host);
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
  gui::Shell* s = gui::shellof(host);
  int bar = (bar1 || bar2) && s ? s->menuheight : 0;
  shell::PaneLayout panes = shell::layoutPanes(c.right, c.bottom, bar, second != nullptr);
  auto move = [](HWND w, const shell::Box& r) {
    if (w) MoveWindow(w, r.x, r.y, r.width, r.height, TRUE);
  };
  move(first, panes.view1);
  move(second, panes.view2);
  move(bar1, panes.bar1);
  move(bar2, panes.bar2);
}

HWND setsecondpane(gui::Shell& s, HWND host, bool two, const char* name, WNDPROC proc) {
  HWND second = secondpaneof(host);
  if (!host || (second != nullptr) == two) return second;
  if (second) {
    SetWindowLongPtrA(host, sizeof(LONG_PTR), 0);
    if (HWND bar = reinterpret_cast<HWND>(GetWindowLongPtrA(second, 0))) DestroyWindow(bar);
    DestroyWindow(second);
    placepanes(host);
    return nullptr;
  }
  if (!registerpane(s.instance, name, proc)) return nullptr;
  DWORD scrollbars = GetWindowLongA(reinterpret_cast<HWND>(GetWindowLongPtrA(host, 0)), GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL);
  second = CreateWindowExA(0, name, nullptr, WS_CHILD | WS_VISIBLE | (scrollbars ? scrollbars : WS_VSCROLL), 0, 0, 1, 1,
                           host, nullptr, s.instance, nullptr);
  if (!second) return nullptr;
  SetWindowLongPtrA(host, sizeof(LONG_PTR), reinterpret_cast<LONG_PTR>(second));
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
    POINT at{static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point))};
    ClientToScreen(owner, &at);
    item = static_cast<int>(TrackPopupMenu(popup, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, owner, nullptr));
  }
  if (menu) DestroyMenu(menu);
  return item;
}

void runkey(gui::Shell& s, const std::optional<std::string>& command) {
  if (!command) gui::Shell::messbeep();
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

void savetextfile(gui::Shell& s, const char* filter, const char* title, const std::string& text) {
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
  std::string temporary = std::string(name) + ".new";
  std::FILE* f = std::fopen(temporary.c_str(), "w+t");
  bool written = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
  if (f && std::fclose(f) != 0) written = false;
  if (!written || !MoveFileExA(temporary.c_str(), name, MOVEFILE_REPLACE_EXISTING)) {
    if (f) DeleteFileA(temporary.c_str());
    s.dbg->puterror({"Can't write ", name, "\n"});
  }
}

HelpContext::HelpContext(gui::Shell& s, int context) : shell_(s), previous_(s.helpcontext) { s.helpcontext = context; }
HelpContext::~HelpContext() { shell_.helpcontext = previous_; }

}  // namespace kiv::views
