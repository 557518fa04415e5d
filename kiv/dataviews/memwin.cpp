// The data memory windows (MEMWIN panes inside MEMHOST hosts): a stretch of target memory as
// lines of units of 1, 2 or 4 bytes in binary, octal, decimal or hexadecimal with the
// character column, from model/memtext. Units whose memory changed since the last full
// repaint are drawn in the "Memory" colour. A click on a digit or a character places the
// caret there; typed digits of the format replace the unit's digits and the unit is written
// after 2 x unit-size digits or its last digit; typed characters are written at once. Enter
// and focus loss commit a pending unit. The Address item asks for a new start ("Data Window
// Address"), Dump and S-Records write the window's range to a file.
//
// Any number of windows may be open; each keeps its record in its window words. The pane's
// window text is its lines without markup, for whoever reads windows.
#include <string>
#include <vector>

#include "kiv/dataviews/dataviews.h"
#include "kiv/dataviews/model/memtext.h"
#include "kiv/dataviews/model/regtext.h"
#include "kiv/dataviews/panes.h"
#include "kiv/gui/shell.h"
#include "kiv/views/model/sourcetext.h"

namespace kiv::dataviews {
namespace {

constexpr UINT kViewCharAlt = 1041;  // a character forwarded by the host

struct MemoryPane {
  gui::Shell* shell = nullptr;
  DataLayout layout;
  std::uint32_t start = 0;
  std::vector<std::uint32_t> refs;  // one reference value per unit shown
  bool full = true;
  int lines = 1;
  int lineheight = 16, charwidth = 8;
  // The caret: 0 none, 1 in the character column, 2 in the value columns.
  int editstate = 0;
  int column = 0, row = 0, position = 0;
  int pendingunit = -1, typed = 0;
};

std::string plain(const std::string& line) {
  std::string text;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\x01') ++i;
    else text += line[i];
  }
  return text;
}

void settext(HWND pane, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += plain(line) + "\r\n";
  SetWindowTextA(pane, text.c_str());
}

// The lines shown; a full build takes the reference values anew.
std::vector<std::string> build(MemoryPane& r) {
  Core& core = r.shell->dbg->core;
  r.refs.resize(static_cast<std::size_t>(r.lines * r.layout.unitsperline));
  std::vector<std::string> lines;
  for (int i = 0; i < r.lines; ++i) {
    std::span<std::uint32_t> refs(r.refs.data() + static_cast<std::size_t>(i * r.layout.unitsperline),
                                  static_cast<std::size_t>(r.layout.unitsperline));
    lines.push_back(dataline(core, r.layout, lineaddress(r.start, i, r.layout.bytesperline), refs, r.full));
  }
  r.full = false;
  return lines;
}

void draw(HWND pane, HDC dc, MemoryPane& r) {
  gui::Shell& s = *r.shell;
  PaneFont font(s, dc, shell::FontKind::memory);
  r.lineheight = font.height;
  r.charwidth = font.width;
  RECT c;
  GetClientRect(pane, &c);
  r.lines = std::max(1, (static_cast<int>(c.bottom) + r.lineheight - 1) / r.lineheight);
  std::vector<std::string> lines = build(r);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    views::LinePaint p{dc, static_cast<int>(i) * r.lineheight, 0, r.charwidth, RGB(0, 0, 0), true, colourplain};
    views::paintline(p, s.settings.colors, lines[i], 0);
  }
  if (r.editstate) {
    RECT cell{r.column * r.charwidth, r.row * r.lineheight, (r.column + 1) * r.charwidth, (r.row + 1) * r.lineheight};
    InvertRect(dc, &cell);
  }
  settext(pane, lines);
}

void paint(HWND pane, MemoryPane& r) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(pane, &ps);
  draw(pane, dc, r);
  EndPaint(pane, &ps);
}

void redraw(HWND pane) { InvalidateRect(pane, nullptr, TRUE); }

std::uint32_t lineoffset(const MemoryPane& r) { return static_cast<std::uint32_t>(r.row * r.layout.bytesperline); }

void place(MemoryPane& r, int column, int row) {
  r.editstate = 0;
  if (row < 0 || row >= r.lines) return;
  UnitHit hit = unithit(r.layout, column);
  if (hit.place == UnitHit::Place::none) return;
  r.editstate = hit.place == UnitHit::Place::character ? 1 : 2;
  r.column = column;
  r.row = row;
  r.position = hit.position;
}

// A pending unit is written and the extensions are told of the change.
void commit(MemoryPane& r) {
  if (r.pendingunit >= 0 && r.typed != 0) {
    auto unit = static_cast<std::size_t>(r.pendingunit);
    if (unit < r.refs.size())
      pokeunit(r.shell->dbg->core, r.start + static_cast<std::uint32_t>(r.pendingunit * r.layout.unitsize), r.layout.unitsize,
               r.refs[unit]);
  }
  r.typed = 0;
  r.pendingunit = -1;
}

// The caret one column on; at the end of a line to the first digit of the next line; the
// edit ends below the last line.
void advance(MemoryPane& r, int linelength, int first) {
  ++r.column;
  if (r.column - first >= linelength) {
    r.column = first;
    ++r.row;
  }
  if (r.row >= r.lines) {
    r.editstate = 0;
    return;
  }
  if (r.editstate == 2 && unithit(r.layout, r.column).place != UnitHit::Place::value) ++r.column;
  place(r, r.column, r.row);
}

void typevalue(MemoryPane& r, char ch) {
  UnitDigit ud = unitdigit(r.layout, r.position, lineoffset(r));
  auto unit = static_cast<std::size_t>(ud.unit);
  if (unit >= r.refs.size()) return;
  std::optional<std::uint32_t> value = typedigit(r.refs[unit], r.layout, ud.digit, ch);
  if (!value) return;  // not a digit of the format: ignored
  ++r.typed;
  r.refs[unit] = *value;
  r.pendingunit = ud.unit;
  bool last = ud.digit == static_cast<int>(unittext(*value, r.layout.unitsize, r.layout.format).size()) - 1;
  if (r.typed >= 2 * r.layout.unitsize || last) {
    pokeunit(r.shell->dbg->core, r.start + static_cast<std::uint32_t>(ud.unit * r.layout.unitsize), r.layout.unitsize, *value);
    if (r.typed >= 2 * r.layout.unitsize) r.typed = 0;
  }
  advance(r, r.layout.valuechars - 1, firstunitcolumn);
}

void typechar(MemoryPane& r, char ch) {
  Core& core = r.shell->dbg->core;
  std::uint32_t address = r.start + lineoffset(r) + static_cast<std::uint32_t>(r.position);
  core.mem.pokebyte(static_cast<std::uint16_t>(address), static_cast<std::uint8_t>(ch));
  auto unit = static_cast<std::size_t>((lineoffset(r) + static_cast<std::uint32_t>(r.position)) / static_cast<std::uint32_t>(r.layout.unitsize));
  if (unit < r.refs.size())
    r.refs[unit] = peekunit(core, r.start + static_cast<std::uint32_t>(unit) * static_cast<std::uint32_t>(r.layout.unitsize),
                            r.layout.unitsize);
  advance(r, r.layout.bytesperline, firstunitcolumn + r.layout.valuechars);
}

void key(HWND pane, MemoryPane& r, char ch) {
  if (r.editstate == 0) {
    gui::Shell::messbeep();
    return;
  }
  if (ch == '\r') {
    commit(r);
    r.editstate = 0;
    r.shell->refreshplaceholders();
  } else if (r.editstate == 2) {
    typevalue(r, ch);
  } else {
    typechar(r, ch);
  }
  redraw(pane);
}

void scroll(HWND pane, MemoryPane& r, WPARAM request) {
  if (r.shell->runningflag) {
    gui::Shell::messbeep();
    return;
  }
  commit(r);
  r.editstate = 0;
  int step = r.layout.bytesperline;
  switch (LOWORD(request)) {
    case SB_LINEUP: r.start -= static_cast<std::uint32_t>(step); break;
    case SB_LINEDOWN: r.start += static_cast<std::uint32_t>(step); break;
    case SB_PAGEUP: r.start -= static_cast<std::uint32_t>(step * r.lines); break;
    case SB_PAGEDOWN: r.start += static_cast<std::uint32_t>(step * r.lines); break;
    default: return;
  }
  r.start &= 0xFFFF;
  r.full = true;
  SetScrollPos(pane, SB_VERT, 1, TRUE);
  redraw(pane);
}

std::optional<UpdateAnswer> askaddress(gui::Shell& s, HWND owner, std::uint32_t address) {
  return askvalue(s, owner, "Data Window Address", Debugger::hexstr(address));
}

void command(HWND pane, MemoryPane& r, int id) {
  gui::Shell& s = *r.shell;
  std::uint32_t end = r.start + static_cast<std::uint32_t>(r.lines * r.layout.bytesperline) - 1;
  switch (id) {
    case CM_MEMADDRESS:
      if (std::optional<UpdateAnswer> a = askaddress(s, pane, r.start)) {
        r.start = a->value;
        r.full = true;
        SetWindowTextA(GetParent(pane), ("data:" + a->text).c_str());
        redraw(pane);
      }
      break;
    case CM_MEMDUMP:
      if (!s.runningflag)
        savetextfile(s, "Dump Files(*.mem)\0*.mem\0", "Memory Data Dump", "MemoryFile", datadump(s.dbg->core, r.layout, r.start, end));
      break;
    case CM_MEMSRECORDS:
      if (!s.runningflag)
        savetextfile(s, "S-Record Files(*.mem)\0*.S19\0", "Memory Data Dump", "MemoryFile", srecords(s.dbg->core, r.start, end));
      break;
  }
}

LRESULT CALLBACK paneproc(HWND pane, UINT message, WPARAM wparam, LPARAM lparam) {
  MemoryPane* r = views::recordof<MemoryPane>(pane);
  if (!r) return DefWindowProcA(pane, message, wparam, lparam);
  switch (message) {
    case WM_PAINT: paint(pane, *r); return 0;
    case WM_SIZE: r->full = true; break;
    case WM_LBUTTONDOWN:
      SetFocus(pane);
      if (r->shell->runningflag) {
        gui::Shell::messbeep();
        return 0;
      }
      commit(*r);
      place(*r, LOWORD(lparam) / r->charwidth, HIWORD(lparam) / r->lineheight);
      redraw(pane);
      return 0;
    case WM_CHAR:
    case kViewCharAlt: key(pane, *r, static_cast<char>(wparam)); return 0;
    case WM_KILLFOCUS:
      commit(*r);
      r->editstate = 0;
      redraw(pane);
      return 0;
    case WM_VSCROLL: scroll(pane, *r, wparam); return 0;
    case WM_COMMAND: command(pane, *r, LOWORD(wparam)); return 0;
    case WM_DESTROY:
      delete r;
      views::setrecord<MemoryPane>(pane, nullptr);
      break;
  }
  return DefWindowProcA(pane, message, wparam, lparam);
}

}  // namespace

HWND opendatamemory(gui::Shell& s, std::uint32_t start, int unitsize, int format, bool ascii, const std::string& title) {
  std::optional<DataLayout> layout = datalayout(bytesperlinefor(format), unitsize, format, ascii);
  if (!layout || !s.dbg) return nullptr;
  HWND host = s.createhost("MEMHOST", title.c_str(), shell::Placed::locals);
  if (!host) return nullptr;
  auto record = std::make_unique<MemoryPane>();
  MemoryPane* r = record.get();
  r->shell = &s;
  r->layout = *layout;
  r->start = start & 0xFFFF;
  HWND pane = createpane(s, host, kMemoryPaneClass, paneproc, kivres::kDataMemoryBarMenu, WS_VSCROLL, std::move(record));
  if (!pane) {
    SendMessageA(s.client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(host), 0);
    return nullptr;
  }
  SetScrollRange(pane, SB_VERT, 0, 2, FALSE);
  SetScrollPos(pane, SB_VERT, 1, TRUE);
  return pane;
}

bool framecommand(gui::Shell& s, int id) {
  if (id != CM_MEMORY) return false;
  if (std::optional<UpdateAnswer> a = askaddress(s, s.frame, 0)) opendatamemory(s, a->value, 2, fmhex, true, "data:" + a->text);
  return true;
}

namespace {
BOOL CALLBACK redrawmemorypane(HWND window, LPARAM) {
  char name[32];
  GetClassNameA(window, name, sizeof name);
  if (std::string_view(name) == kMemoryPaneClass) redraw(window);
  return TRUE;
}
}  // namespace

void refreshmemorywindows(gui::Shell& s) {
  if (!s.client) return;
  EnumChildWindows(s.client, redrawmemorypane, 0);
}

}  // namespace kiv::dataviews
