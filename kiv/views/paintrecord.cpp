// Paint records and popup descriptions for whoever drives the program from outside.
#include "kiv/views/paintrecord.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>

namespace kiv::views {

// Mirrors what a window paints as a grid of character cells and answers WM_COPYDATA requests by
// writing text files. The drawing helpers paint to the device context and, when handed a record,
// repeat the same run or rectangle into it. Pixel places become cells by dividing by the cell
// size, so a painter sets the geometry before it records; with the initial size of 1 each pixel
// would count as a cell. Later drawing overwrites earlier cells, as on the screen. A paint request
// lends the window a record through its slot, forces a repaint and dumps the result.
PaintRecord::Cell& PaintRecord::at(int row, int column) {
  std::vector<Cell>& cells = rows_[row];
  // A row grows only as far as its rightmost drawn column, the gap filled with default blanks.
  // Growing may move the cells, so a reference from an earlier call for the same row must not be
  // kept.
  if (static_cast<int>(cells.size()) <= column) cells.resize(static_cast<std::size_t>(column) + 1);
  return cells[static_cast<std::size_t>(column)];
}

void PaintRecord::text(int x, int y, std::string_view run, COLORREF fore, COLORREF back) {
  int row = y / lineheight_;
  for (std::size_t i = 0; i < run.size(); ++i) {
    int column = x / charwidth_ + static_cast<int>(i);
    // Characters scrolled off to the left are dropped one by one: at x = -16 with cells 8 wide,
    // the first two fall in columns -2 and -1 and the third lands in column 0.
    if (column < 0 || y < 0) continue;
    Cell& c = at(row, column);
    c.ch = run[i];
    c.fore = fore;
    c.back = back;
  }
}

void PaintRecord::fill(const RECT& r, COLORREF back) {
  // A cell counts as filled when the rectangle reaches into it: with 16-pixel lines, top 16 and
  // bottom 40 fill rows 1 and 2, since row 2 starts at 32.
  for (int row = std::max(0L, r.top) / lineheight_; row * lineheight_ < r.bottom; ++row)
    for (int column = std::max(0L, r.left) / charwidth_; column * charwidth_ < r.right; ++column) {
      Cell& c = at(row, column);
      // The character is blanked too, so a background has to be filled before its text is drawn.
      c = Cell{' ', 0, back};
    }
}

// Changes only the character; the cell keeps the colours that an earlier fill or text gave it.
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
    // Ends the run of equal colours that began at `from`; `end` is the column after it. A run of
    // one cell prints a single number.
    auto close = [&](std::size_t end) {
      if (last.empty()) return;
      runs += " " + std::to_string(from) + (end - 1 > from ? "-" + std::to_string(end - 1) : std::string()) + " " + last;
    };
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const Cell& c = cells[i];
      chars += c.ch;
      // Blanks ignore their text colour, so a change of it alone doesn't split a run. "ab " in
      // black on white gives: 0-1 000000/ffffff 2 -/ffffff.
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

void writepaintrecord(LPARAM request, const PaintRecord& record) {
  const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(request);
  if (!data || !data->lpData) return;
  std::string path(static_cast<const char*>(data->lpData), data->cbData);
  // Cut at the first nul, so the sender may count the terminator in the length or leave it out.
  if (std::size_t nul = path.find('\0'); nul != std::string::npos) path.resize(nul);
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::string text = record.dump();
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
}

bool answerpaintrecord(HWND window, UINT message, LPARAM lparam, PaintRecord*& slot) {
  if (message != WM_COPYDATA) return false;
  const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lparam);
  if (!data || data->dwData != kPaintRecordRequest || !data->lpData) return false;
  PaintRecord record;
  slot = &record;
  // RDW_UPDATENOW has the painting done before the call returns, so the record is complete when it
  // is written.
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  // The record is a local of this function; a slot left pointing at it would dangle at the next
  // paint.
  slot = nullptr;
  writepaintrecord(lparam, record);
  return true;
}

namespace {

BOOL CALLBACK findpopup(HWND w, LPARAM found) {
  char name[16] = "";
  GetClassNameA(w, name, sizeof name);
  // "#32768" is the system's window class for menus. TRUE goes on with the enumeration, FALSE
  // below ends it at the first visible one.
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
  // Without an open popup the loop runs zero times and an empty file is written, which still
  // answers the request.
  for (int i = 0, n = menu ? GetMenuItemCount(menu) : 0; i < n; ++i) {
    UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
    if (state & MF_SEPARATOR) continue;
    char item[256] = "";
    GetMenuStringA(menu, static_cast<UINT>(i), item, sizeof item, MF_BYPOSITION);
    std::string line;
    for (char ch : std::string_view(item)) line += ch == '\t' ? std::string(" ") : ch == '\b' ? std::string("\\b") : std::string(1, ch);
    text += line + ((state & MF_GRAYED) ? " (grayed)" : "") + "\n";
  }
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  return true;
}

bool answermenustate(HWND window, UINT message, LPARAM lparam) {
  if (message != WM_COPYDATA) return false;
  const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lparam);
  if (!data || data->dwData != kMenuStateRequest || !data->lpData) return false;
  std::string request(static_cast<const char*>(data->lpData), data->cbData);
  if (std::size_t nul = request.find('\0'); nul != std::string::npos) request.resize(nul);
  std::size_t newline = request.find('\n');
  std::string path = request.substr(0, newline);
  // "out.txt\n100 101" gives the path out.txt and the ids 100 and 101; a request without a newline
  // names no ids.
  std::istringstream ids(newline == std::string::npos ? std::string() : request.substr(newline + 1));
  HMENU menu = GetMenu(window);
  std::string text;
  for (UINT id; ids >> id;) {
    UINT state = menu ? GetMenuState(menu, id, MF_BYCOMMAND) : static_cast<UINT>(-1);
    text += std::to_string(id);
    // Tested before the flags: -1 has all bits set and would otherwise read as grayed and checked.
    if (state == static_cast<UINT>(-1)) {
      text += " missing\n";
      continue;
    }
    text += (state & MF_GRAYED) ? " grayed" : " enabled";
    text += (state & MF_CHECKED) ? " checked\n" : "\n";
  }
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  return true;
}

void drawtext(HDC dc, PaintRecord* record, int x, int y, std::string_view run) {
  TextOutA(dc, x, y, run.data(), static_cast<int>(run.size()));
  // The colours come from the device context, so the caller sets them before drawing.
  if (record) record->text(x, y, run, GetTextColor(dc), GetBkColor(dc));
}

void fillback(HDC dc, PaintRecord* record, const RECT& r, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
  if (record) record->fill(r, colour);
}

}  // namespace kiv::views
