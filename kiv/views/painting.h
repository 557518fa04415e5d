// Painting one line of display text in a fixed-pitch font: colour pairs pick entries of the
// display colour table, the other markup bytes draw nothing, a tab advances to the next
// multiple of 4 cells; the window-class set-up the panes share; and the Save dialog and the
// help context that the views' windows and dialogs share.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kiv/shared/settings.h"
#include "kiv/views/paintrecord.h"

namespace kiv::views {

class Host;

struct LinePaint {
  HDC dc;
  int y;
  int firstcolumn;  // cells scrolled away on the left
  int charwidth;
  COLORREF text;    // the line's own text colour
  bool colours;     // colour pairs apply (syntax colouring on, not a marked line)
  int ownindex;     // a colour index that stands for the line's own colour, or -1
  PaintRecord* record = nullptr;
};
// Draws `line` from cell `startcell`; returns the cell after it.
int paintline(const LinePaint& p, const shell::Colors& table, std::string_view line, int startcell);
// Registers a pane class once (two window words: the bar, the record).
bool registerpane(HINSTANCE instance, const char* name, WNDPROC proc);
// The record kept in a pane's second window word.
template <typename Record>
Record* recordof(HWND pane) {
  return reinterpret_cast<Record*>(GetWindowLongPtrA(pane, sizeof(LONG_PTR)));
}
template <typename Record>
void setrecord(HWND pane, Record* r) {
  SetWindowLongPtrA(pane, sizeof(LONG_PTR), reinterpret_cast<LONG_PTR>(r));
}
// Selects a pane's font (a fixed font when it has none) and reads its cell size; returns the
// font it replaced.
HGDIOBJ selectfont(HDC dc, HFONT font, int& lineheight, int& charwidth);
// A pane of class `name` filling `host`, kept in the host's first window word; none when
// it cannot be made (the host is then left to the caller).
HWND makepane(Host& s, HWND host, const char* name, WNDPROC proc, DWORD scrollbars = WS_VSCROLL);
// The child menu bar of menu resource `menu` above a host's pane (kept in the pane's first
// window word), the host laid out anew.
void addbar(Host& s, HWND host, HWND pane, const char* menu);
// A host's second pane (its second window word): the pane of the second execution context,
// present only while the program has one; none otherwise.
HWND secondpaneof(HWND host);
// Makes (two) or destroys the second pane of class `name` below the first, so that the host
// has it exactly when asked; returns it (none when removed or not made).
HWND setsecondpane(Host& s, HWND host, bool two, const char* name, WNDPROC proc);
// The host's panes placed: the whole client area for one, upper and lower halves for two.
void placepanes(HWND host);
// The command chosen in the first popup of menu `name`, opened at a client point of
// `owner` after `prepare` enabled or grayed its items; 0 when none is chosen.
int trackpopup(HINSTANCE instance, const char* name, HWND owner, LPARAM point, const std::function<void(HMENU)>& prepare);
// A key's command: beeps for none, runs a non-empty one.
void runkey(Host& s, const std::optional<std::string>& command);
// What every pane's procedure does alike: paints through `paint`, answers a paint record
// request, and frees its record with the window. True when the message is handled.
template <typename Record, typename Paint>
bool panebasics(HWND pane, UINT message, LPARAM lparam, Record* r, Paint paint) {
  if (message == WM_PAINT && r) {
    paint(pane, *r);
    return true;
  }
  if (r && answerpaintrecord(pane, message, lparam, r->record)) return true;
  if (message == WM_DESTROY) {
    delete r;
    setrecord<Record>(pane, nullptr);
  }
  return false;
}
// A text saved to a file chosen in the common Save dialog over the frame (filters as the
// dialog takes them, a title). The text goes to a file beside it first and replaces the
// chosen file only when written whole; "Can't write " and the name otherwise.
void savetextfile(Host& s, const char* filter, const char* title, const std::string& text);
// The help context of an open dialog; the previous one comes back when it ends.
class HelpContext {
 public:
  HelpContext(Host& s, int context);
  ~HelpContext();
  HelpContext(const HelpContext&) = delete;
  HelpContext& operator=(const HelpContext&) = delete;

 private:
  Host& shell_;
  int previous_;
};
// The vertical scroll bar request as a new first line (or address step: -1, +1, pages).
int scrolltarget(WPARAM request, int first, int page);

}  // namespace kiv::views
