// What a window drew in one paint, recorded on request, and the popup menu that the GUI
// thread tracks, described on request: how whoever drives kiv.exe from outside (the GUI
// tests' kivdrive) reads what is painted and what a popup offers, rather than texts set for
// readers. Painters draw their text and fill their backgrounds through drawtext and fillback,
// which also write into the window's record while it has one.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kiv::views {

// What a window drew in one paint, cell by cell: each cell's character, text colour and
// background, with the cell size of the paint. A pane keeps no record while it paints for the
// screen; asked through kPaintRecordRequest it repaints itself once with a record and writes
// it to the file that the request names, so that whoever drives the program from outside
// (the GUI tests) reads what is painted rather than a text set for readers. The coverage
// marks, which are pictures, are recorded as '*' (executed) and 'o' (not executed).
class PaintRecord {
 public:
  struct Cell {
    char ch = ' ';
    COLORREF fore = 0, back = RGB(255, 255, 255);
  };
  void geometry(int charwidth, int lineheight) {
    charwidth_ = charwidth;
    lineheight_ = lineheight;
  }
  // A run of characters drawn at a pixel place, and a background filled.
  void text(int x, int y, std::string_view run, COLORREF fore, COLORREF back);
  void fill(const RECT& r, COLORREF back);
  void mark(int x, int y, char ch);
  // "cell W H", then one line a row: its number, its characters in quotes, and the colour
  // runs "FIRST-LAST fore/back" (hexadecimal RRGGBB; "-" for the text colour of blanks).
  std::string dump() const;

 private:
  Cell& at(int row, int column);
  int charwidth_ = 1, lineheight_ = 1;
  std::map<int, std::vector<Cell>> rows_;
};
// The WM_COPYDATA tag of a paint record request; the data is the file's name.
inline constexpr ULONG_PTR kPaintRecordRequest = 0x4B505231;
// A window's answer to a request: repaints it (children too) while `slot` points at a record,
// then writes the record to the named file. True when the message was such a request.
bool answerpaintrecord(HWND window, UINT message, LPARAM lparam, PaintRecord*& slot);
// A record made otherwise (for a window drawn by a common control) written to the file that
// a request names.
void writepaintrecord(LPARAM request, const PaintRecord& record);
// The WM_COPYDATA tag of a request for the popup menu that the GUI thread tracks; the data is
// the file's name. The answer (the frame's): the menu's items one a line, the text (a tab as a
// blank, the backspace before a bound key's name as "\b") and " (grayed)" for a grayed item,
// separators left out. True when the message was one.
inline constexpr ULONG_PTR kPopupRecordRequest = 0x4B504D31;
bool answerpopuprecord(UINT message, LPARAM lparam);
// The WM_COPYDATA tag of a request for the states of items of a window's menu bar (a menu
// belongs to its process: no other one can read it); the data is the file's name, a newline
// and the items' ids separated by blanks. The answer: a line an id, the id and " missing",
// " grayed" or " enabled", then " checked" for a checked item. True when the message was one.
inline constexpr ULONG_PTR kMenuStateRequest = 0x4B4D5331;
bool answermenustate(HWND window, UINT message, LPARAM lparam);
// Text drawn at a place in the colours set in the device context, and recorded when asked.
void drawtext(HDC dc, PaintRecord* record, int x, int y, std::string_view run);
// A background filled, and recorded when asked.
void fillback(HDC dc, PaintRecord* record, const RECT& r, COLORREF colour);

}  // namespace kiv::views
