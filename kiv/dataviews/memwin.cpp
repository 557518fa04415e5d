// The memory windows (MEMWIN panes inside MEMHOST hosts), from model/memtext. A data window
// shows a stretch of target memory as lines of units of 1, 2 or 4 bytes in binary, octal,
// decimal or hexadecimal with the character column; units whose memory changed since the
// last full repaint are drawn in the "Memory" colour. A click on a digit or a character
// places the caret there; typed digits of the format replace the unit's digits and the unit
// is written after 2 x unit-size digits or its last digit; typed characters are written at
// once. Enter, arrows and focus loss commit a pending unit.
//
// A code window lists one instruction a line (address, opcode bytes, disassembly) with the
// event marks on the address, the current instruction and the current source line's
// instructions as backgrounds. A click on the address sets a breakpoint (a watchpoint with W
// held) or acts on the event there; a click on an opcode byte starts an edit of its digits,
// each written at once; a click on a word of the disassembly opens its word popup.
//
// Lines longer than the window scroll sideways. The bar's Address asks for a new start ("Data Window Address"), Format and Fill run their
// dialogs (memdialogs.cpp), Dump and S-Records write the window's range to a file. Any number
// of windows may be open, each opened where the MDI client puts a new window, at a size of its
// kind, in every arrangement; each keeps its record in its window words. The pane's window text
// is its lines without markup, for whoever reads windows.
#include <algorithm>
#include <string>
#include <vector>

#include "kiv/dataviews/dataviews.h"
#include "kiv/dataviews/memdialogs.h"
#include "kiv/dataviews/model/memtext.h"
#include "kiv/dataviews/model/regtext.h"
#include "kiv/dataviews/panes.h"
#include "kiv/views/host.h"
#include "kiv/views/model/eventlist.h"
#include "kiv/views/model/sourcetext.h"
#include "kiv/views/model/viewtext.h"
#include "kiv/views/state.h"
#include "kiv/views/views.h"

namespace kiv::dataviews {
namespace {

constexpr UINT kViewCharAlt = 1041;  // a character forwarded by the host

struct MemoryPane {
  views::Host* shell = nullptr;
  bool code = false;
  DataLayout layout;
  std::uint32_t start = 0;
  std::vector<std::uint32_t> refs;         // data: one reference value per unit shown
  std::vector<std::uint16_t> addresses;    // code: each line's address and the one after
  std::uint16_t hlstart = 0, hlend = 0;    // code: the current source line's instructions
  bool full = true;
  int lines = 1;
  int lineheight = 16, charwidth = 8;
  int hscroll = 0;     // characters scrolled away on the left
  int linelength = 0;  // of the longest line shown, in characters
  int columns = 1;     // characters the client area shows
  // The caret: 0 none; data windows 1 in the character column, 2 in the value columns; code
  // windows any other value on an opcode digit.
  int editstate = 0;
  int column = 0, row = 0, position = 0;
  int pendingunit = -1, typed = 0;
  std::uint16_t editaddress = 0;  // code: the byte under the caret
  views::PaintRecord* record = nullptr;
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

// The current source line's instructions, when the PC lies in source code: from the line
// record at or below the PC up to the next line record.
void highlight(MemoryPane& r) {
  Debugger& d = *r.shell->dbg;
  std::uint16_t pc = d.core.regs.pc;
  r.hlstart = r.hlend = pc;
  if (!d.islineaddr(pc)) return;
  const DebugRecord* line = d.linerecat(pc);
  const DebugRecord* next = d.nextlinerec(line);
  if (!line || !next || line->loc > pc || next->loc <= pc) return;
  r.hlstart = static_cast<std::uint16_t>(line->loc);
  r.hlend = static_cast<std::uint16_t>(next->loc);
}

// The lines shown; a full build of a data window takes the reference values anew.
std::vector<std::string> build(MemoryPane& r) {
  Core& core = r.shell->dbg->core;
  std::vector<std::string> lines;
  if (r.code) {
    r.addresses.clear();
    auto a = static_cast<std::uint16_t>(r.start);
    for (int i = 0; i < r.lines; ++i) {
      r.addresses.push_back(a);
      std::uint16_t next = 0;
      lines.push_back(codeline(core, a, next));
      a = next;
    }
    r.addresses.push_back(a);
    highlight(r);
  } else {
    // Lines that a taller window adds take their reference values now; the others keep
    // theirs, so that a size change (a scroll bar coming or going) hides no change.
    std::size_t had = r.full ? 0 : r.refs.size(), units = static_cast<std::size_t>(r.layout.unitsperline);
    r.refs.resize(static_cast<std::size_t>(r.lines) * units);
    for (int i = 0; i < r.lines; ++i) {
      std::span<std::uint32_t> refs(r.refs.data() + static_cast<std::size_t>(i) * units, units);
      bool capture = (static_cast<std::size_t>(i) + 1) * units > had;
      lines.push_back(dataline(core, r.layout, lineaddress(r.start, i, r.layout.bytesperline), refs, capture));
    }
  }
  r.full = false;
  return lines;
}

// The user event at a line's address: an absolute-address event there, else a symbol event
// whose symbol is there (active or suspended); null for none. Other events keep addresses of
// their own (a source position none, a variable's its data) and are never a line's.
const EventRecord* eventat(Debugger& d, std::uint16_t address) { return views::addresseventat(d.events.list(), address); }

COLORREF highlightcolour(const views::Host& s, shell::Highlight h) {
  return static_cast<COLORREF>(s.settings.colors.highlight[static_cast<int>(h)]);
}

void band(MemoryPane& r, HDC dc, RECT area, COLORREF colour) { views::fillback(dc, r.record, area, colour); }

// A code line: the address on its event's background, then the rest on the current
// instruction's, the source line's or the window's.
void paintcodeline(MemoryPane& r, HDC dc, int row, const std::string& line, LONG right) {
  views::Host& s = *r.shell;
  Debugger& d = *s.dbg;
  std::uint16_t a = r.addresses[static_cast<std::size_t>(row)];
  int y = row * r.lineheight;
  const EventRecord* e = eventat(d, a);
  COLORREF white = RGB(255, 255, 255);
  COLORREF eventback = !e ? white : highlightcolour(s, e->on ? shell::Highlight::bkpton : shell::Highlight::bkptoff);
  bool pcline = a == d.core.regs.pc;
  bool inside = !pcline && a >= r.hlstart && a < r.hlend;
  COLORREF back = pcline ? highlightcolour(s, shell::Highlight::instruction)
                  : inside ? highlightcolour(s, shell::Highlight::assembler) : white;
  int left = -r.hscroll * r.charwidth;
  band(r, dc, {left, y, left + 4 * r.charwidth, y + r.lineheight}, eventback);
  band(r, dc, {left + 4 * r.charwidth, y, right, y + r.lineheight}, back);
  SetBkColor(dc, eventback);
  views::LinePaint address{dc, y, r.hscroll, r.charwidth, RGB(0, 0, 0), false, colourplain, r.record};
  views::paintline(address, s.settings.colors, line.substr(0, 4), 0);
  SetBkColor(dc, back);
  views::LinePaint rest{dc, y, r.hscroll, r.charwidth, pcline ? RGB(255, 255, 255) : RGB(0, 0, 0), s.syntaxcolouring && !pcline,
                        colourplain, r.record};
  views::paintline(rest, s.settings.colors, line.substr(4), 4);
}

// The horizontal bar: gone while the longest line fits, else ranging over what does not.
void sethorizontal(HWND pane, MemoryPane& r, const std::vector<std::string>& lines, LONG width) {
  r.linelength = r.code ? 0 : r.layout.linelength;
  for (const std::string& line : lines)
    if (r.code) r.linelength = std::max(r.linelength, static_cast<int>(plain(line).size()));
  r.columns = std::max(1, static_cast<int>(width) / r.charwidth);
  if (r.columns >= r.linelength) {
    r.hscroll = 0;
    SetScrollRange(pane, SB_HORZ, 0, 0, TRUE);
    return;
  }
  r.hscroll = std::min(r.hscroll, r.linelength - r.columns);
  SetScrollRange(pane, SB_HORZ, 0, r.linelength - r.columns, FALSE);
  SetScrollPos(pane, SB_HORZ, r.hscroll, TRUE);
}

void draw(HWND pane, HDC dc, MemoryPane& r) {
  views::Host& s = *r.shell;
  PaneFont font(s, dc, shell::FontKind::memory);
  r.lineheight = font.height;
  r.charwidth = font.width;
  if (r.record) r.record->geometry(r.charwidth, r.lineheight);
  RECT c;
  GetClientRect(pane, &c);
  r.lines = std::max(1, (static_cast<int>(c.bottom) + r.lineheight - 1) / r.lineheight);
  std::vector<std::string> lines = build(r);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (r.code) {
      paintcodeline(r, dc, static_cast<int>(i), lines[i], c.right);
      continue;
    }
    views::LinePaint p{dc, static_cast<int>(i) * r.lineheight, r.hscroll, r.charwidth, RGB(0, 0, 0), true, colourplain, r.record};
    views::paintline(p, s.settings.colors, lines[i], 0);
  }
  if (r.editstate) {
    int x = (r.column - r.hscroll) * r.charwidth;
    RECT cell{x, r.row * r.lineheight, x + r.charwidth, (r.row + 1) * r.lineheight};
    InvertRect(dc, &cell);
  }
  settext(pane, lines);
  sethorizontal(pane, r, lines, c.right);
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

// A pending unit is written; the extensions are told that memory may have changed.
void commit(MemoryPane& r) {
  if (r.pendingunit >= 0 && r.typed != 0) {
    auto unit = static_cast<std::size_t>(r.pendingunit);
    if (unit < r.refs.size())
      pokeunit(r.shell->dbg->core, r.start + static_cast<std::uint32_t>(r.pendingunit * r.layout.unitsize), r.layout.unitsize,
               r.refs[unit]);
  }
  r.typed = 0;
  r.pendingunit = -1;
  r.shell->updatecallbacks(2);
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
    r.shell->updatecallbacks(2);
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

// An opcode digit: the nibble written at once, the caret on to the next digit, over the
// byte's end to the next byte's high digit while that byte is shown.
void typeopcode(MemoryPane& r, char ch) {
  Core& core = r.shell->dbg->core;
  std::optional<std::uint8_t> byte = typenibble(core.mem.peekbyte(r.editaddress), r.position, ch);
  if (!byte) {
    views::Host::messbeep();
    return;
  }
  core.mem.pokebyte(r.editaddress, *byte);
  memoryedited(*r.shell);
  if (r.position % 2 == 0) {
    ++r.position;
    ++r.column;
    return;
  }
  r.editstate = 0;
  auto next = static_cast<std::uint16_t>(r.editaddress + 1);
  for (std::size_t i = 0; i + 1 < r.addresses.size(); ++i) {
    std::uint16_t first = r.addresses[i], after = r.addresses[i + 1];
    if (static_cast<std::uint16_t>(next - first) < static_cast<std::uint16_t>(after - first)) {
      r.editaddress = next;
      r.row = static_cast<int>(i);
      r.position = 2 * (next - first);
      r.column = r.position + firstunitcolumn;
      r.editstate = 1;
      return;
    }
  }
}

void key(HWND pane, MemoryPane& r, char ch) {
  if (r.editstate == 0) {
    views::Host::messbeep();
    return;
  }
  if (ch == '\r') {
    if (!r.code) commit(r);
    r.editstate = 0;
    r.shell->refreshplaceholders();
  } else if (r.code) {
    typeopcode(r, ch);
  } else if (r.editstate == 2) {
    typevalue(r, ch);
  } else {
    typechar(r, ch);
  }
  redraw(pane);
}

// Arrows move a data window's caret as a click at the new cell would place it; a move out
// of the lines beeps and leaves it.
void arrow(HWND pane, MemoryPane& r, WPARAM vk) {
  if (r.code || r.editstate == 0) return;
  commit(r);
  int column = r.column, row = r.row;
  bool characters = r.editstate == 1;
  int first = characters ? firstunitcolumn + r.layout.valuechars : firstunitcolumn;
  int last = characters ? first + r.layout.bytesperline - 1 : firstunitcolumn + r.layout.valuechars - 2;
  switch (vk) {
    case VK_LEFT:
      if (column > first) {
        --column;
        if (!characters && unithit(r.layout, column).place != UnitHit::Place::value) --column;
      } else {
        column = last;
        --row;
      }
      break;
    case VK_RIGHT:
      if (column < last) {
        ++column;
        if (!characters && unithit(r.layout, column).place != UnitHit::Place::value) ++column;
      } else {
        column = first;
        ++row;
      }
      break;
    case VK_UP: --row; break;
    case VK_DOWN: ++row; break;
    default: return;
  }
  if (row < 0 || row >= r.lines) {
    views::Host::messbeep();
    return;
  }
  place(r, column, row);
  redraw(pane);
}

// A click at a cell (a left double click or a right press).
void click(HWND pane, MemoryPane& r, int column, int row, UINT keys, bool wheld, LPARAM point) {
  views::Host& s = *r.shell;
  SetFocus(pane);
  if (s.runningflag) {
    views::Host::messbeep();
    return;
  }
  if (!r.code) {
    commit(r);
    place(r, column, row);
    redraw(pane);
    return;
  }
  if (row < 0 || row + 1 >= static_cast<int>(r.addresses.size())) return;
  std::uint16_t a = r.addresses[static_cast<std::size_t>(row)];
  CodeHit hit = codehit(column);
  if (hit.place == CodeHit::Place::event) {
    const EventRecord* e = eventat(*s.dbg, a);
    bool shift = keys & MK_SHIFT, ctrl = keys & MK_CONTROL;
    if (!e) {
      s.runcommand(((wheld ? "watch @" : "break @") + Debugger::hexstrpad(a)).c_str());
    } else if (shift || ctrl) {
      views::eventcommand(s, pane, shift && ctrl ? CM_EVENTEDIT : shift ? CM_EVENTONOFF : CM_EVENTDELETE, *e);
    } else {
      int item = views::trackpopup(s.instance, "BKPTPOPUP", pane, point, [&](HMENU popup) {
        EnableMenuItem(popup, CM_EVENTSHOW, MF_BYCOMMAND | (e->subkind == 't' ? MF_ENABLED : MF_GRAYED));
      });
      if (item) views::eventcommand(s, pane, item, *e);
    }
    s.refreshplaceholders();
    redraw(pane);
  } else if (hit.place == CodeHit::Place::text) {
    // The word under the mouse: the assembler word's popup, as in the disassembly window.
    std::uint16_t next = 0;
    std::optional<views::WordHit> word = views::wordatcell(plain(codeline(s.dbg->core, a, next)), column);
    if (!word || word->word.empty()) return;
    views::stateof(s).word = word->word;
    views::wordpopup(s, pane, point, keys, nullptr);
  } else if (hit.place == CodeHit::Place::opcode) {
    r.editaddress = static_cast<std::uint16_t>(a + hit.position / 2);
    r.position = hit.position;
    r.column = column;
    r.row = row;
    r.editstate = 2;
    redraw(pane);
  }
}

void scroll(HWND pane, MemoryPane& r, WPARAM request) {
  if (r.shell->runningflag) {
    views::Host::messbeep();
    return;
  }
  if (!r.code) commit(r);
  r.editstate = 0;
  Core& core = r.shell->dbg->core;
  auto start = static_cast<std::uint16_t>(r.start);
  int step = r.layout.bytesperline;
  int request_ = LOWORD(request);
  if (r.code) {
    std::uint16_t next = 0;
    switch (request_) {
      case SB_LINEUP: start = codelineup(core, start, false); break;
      case SB_PAGEUP:
        for (int i = 0; i < std::max(1, r.lines - 1); ++i) start = codelineup(core, start, true);
        break;
      case SB_LINEDOWN: codeline(core, start, next); start = next; break;
      case SB_PAGEDOWN:
        for (int i = 0; i < std::max(1, r.lines - 1); ++i) {
          codeline(core, start, next);
          start = next;
        }
        break;
      default: return;
    }
  } else {
    switch (request_) {
      case SB_LINEUP: start = static_cast<std::uint16_t>(start - step); break;
      case SB_LINEDOWN: start = static_cast<std::uint16_t>(start + step); break;
      case SB_PAGEUP: start = static_cast<std::uint16_t>(start - step * r.lines); break;
      case SB_PAGEDOWN: start = static_cast<std::uint16_t>(start + step * r.lines); break;
      default: return;
    }
  }
  r.start = start;
  r.full = true;
  SetScrollPos(pane, SB_VERT, 1, TRUE);
  redraw(pane);
}

void hscroll(HWND pane, MemoryPane& r, WPARAM request) {
  int most = std::max(0, r.linelength - r.columns), at = r.hscroll;
  switch (LOWORD(request)) {
    case SB_LINELEFT: --at; break;
    case SB_LINERIGHT: ++at; break;
    case SB_PAGELEFT: at -= r.columns; break;
    case SB_PAGERIGHT: at += r.columns; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: at = HIWORD(request); break;
    case SB_LEFT: at = 0; break;
    case SB_RIGHT: at = most; break;
    default: return;
  }
  r.hscroll = std::clamp(at, 0, most);
  SetScrollPos(pane, SB_HORZ, r.hscroll, TRUE);
  redraw(pane);
}

std::optional<UpdateAnswer> askaddress(views::Host& s, HWND owner, std::uint32_t address) {
  return askvalue(s, owner, "Data Window Address", Debugger::hexstr(address));
}

void reformat(HWND pane, MemoryPane& r) {
  int unit = r.layout.unitsize, format = r.layout.format;
  bool ascii = r.layout.ascii;
  if (!memoryformatdialog(*r.shell, pane, unit, format, ascii)) return;
  if (std::optional<DataLayout> l = datalayout(bytesperlinefor(format), unit, format, ascii)) r.layout = *l;
  r.editstate = 0;
  r.full = true;
  redraw(pane);
}

void dump(MemoryPane& r, bool srecords) {
  views::Host& s = *r.shell;
  if (s.runningflag) return;
  std::uint32_t end = r.code && r.addresses.size() > 1 ? static_cast<std::uint32_t>(r.addresses.back()) - 1
                                                       : r.start + static_cast<std::uint32_t>(r.lines * r.layout.bytesperline) - 1;
  s.cursorwait();
  s.statustext(StatusField::left, "Dumping Memory");
  Core& core = s.dbg->core;
  if (srecords)
    dumpfile(s, DumpKind::srecords, r.start, end, [&](std::uint32_t a, std::uint32_t b) { return dataviews::srecords(core, a, b); });
  else if (r.code)
    dumpfile(s, DumpKind::code, r.start, end, [&](std::uint32_t a, std::uint32_t b) { return codedump(core, a, b); });
  else
    dumpfile(s, DumpKind::data, r.start, end, [&](std::uint32_t a, std::uint32_t b) { return datadump(core, r.layout, a, b); });
  s.statustext(StatusField::left, "Command");
  s.cursorstd();
}

void command(HWND pane, MemoryPane& r, int id) {
  views::Host& s = *r.shell;
  switch (id) {
    case CM_MEMADDRESS:
      if (std::optional<UpdateAnswer> a = askaddress(s, pane, r.start)) {
        r.start = a->value;
        r.full = true;
        r.editstate = 0;
        SetWindowTextA(GetParent(pane), ((r.code ? "code:" : "data:") + a->text).c_str());
        redraw(pane);
      }
      break;
    case CM_MEMFORMAT:
      if (!r.code) reformat(pane, r);
      break;
    case CM_MEMFILL:
      if (!r.code && memoryfilldialog(s, pane)) memoryedited(s);
      break;
    case CM_MEMDUMP: dump(r, false); break;
    case CM_MEMSRECORDS:
      if (!r.code) dump(r, true);
      break;
  }
}

LRESULT CALLBACK paneproc(HWND pane, UINT message, WPARAM wparam, LPARAM lparam) {
  MemoryPane* r = views::recordof<MemoryPane>(pane);
  if (!r) return DefWindowProcA(pane, message, wparam, lparam);
  switch (message) {
    case WM_PAINT: paint(pane, *r); return 0;
    case WM_COPYDATA: return views::answerpaintrecord(pane, message, lparam, r->record);
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
      click(pane, *r, r->hscroll + static_cast<short>(LOWORD(lparam)) / r->charwidth, static_cast<short>(HIWORD(lparam)) / r->lineheight,
            static_cast<UINT>(wparam), GetKeyState('W') < 0, lparam);
      return 0;
    case WM_KEYDOWN:
      arrow(pane, *r, wparam);
      break;
    case WM_CHAR:
    case kViewCharAlt: key(pane, *r, static_cast<char>(wparam)); return 0;
    case WM_KILLFOCUS:
      if (!r->code && r->editstate) commit(*r);
      r->editstate = 0;
      redraw(pane);
      return 0;
    case WM_VSCROLL: scroll(pane, *r, wparam); return 0;
    case WM_HSCROLL: hscroll(pane, *r, wparam); return 0;
    case WM_COMMAND: command(pane, *r, LOWORD(wparam)); return 0;
    case WM_DESTROY:
      delete r;
      views::setrecord<MemoryPane>(pane, nullptr);
      break;
  }
  return DefWindowProcA(pane, message, wparam, lparam);
}

// A new memory window's outer size: 150 pixels high, and as wide as a code line, a data line
// with its character column, or one without.
constexpr int kNewHeight = 150, kNewCodeWidth = 400, kNewCharsWidth = 350, kNewDataWidth = 250;

HWND openmemory(views::Host& s, std::unique_ptr<MemoryPane> record, const std::string& title) {
  if (!s.dbg) return nullptr;
  int width = record->code ? kNewCodeWidth : record->layout.ascii ? kNewCharsWidth : kNewDataWidth;
  HWND host = s.createnewhost("MEMHOST", title.c_str(), width, kNewHeight);
  if (!host) return nullptr;
  record->shell = &s;
  record->start &= 0xFFFF;
  const char* menu = record->code ? kivres::kCodeMemoryBarMenu : kivres::kDataMemoryBarMenu;
  HWND pane = createpane(s, host, kMemoryPaneClass, paneproc, menu, WS_VSCROLL | WS_HSCROLL, std::move(record));
  if (!pane) {
    SendMessageA(s.client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(host), 0);
    return nullptr;
  }
  SetScrollRange(pane, SB_VERT, 0, 2, FALSE);
  SetScrollPos(pane, SB_VERT, 1, TRUE);
  return pane;
}

// Every memory pane of the MDI client, with its record.
template <typename Act>
void eachmemorypane(views::Host& s, Act act) {
  for (HWND pane : panesofclass(s, kMemoryPaneClass))
    if (MemoryPane* r = views::recordof<MemoryPane>(pane)) act(pane, *r);
}

HWND opendata(views::Host& s, const DataLayout& layout, std::uint32_t start, const std::string& title) {
  auto record = std::make_unique<MemoryPane>();
  record->layout = layout;
  record->start = start;
  return openmemory(s, std::move(record), title);
}

}  // namespace

HWND opendatamemory(views::Host& s, std::uint32_t start, int unitsize, int format, bool ascii, const std::string& title,
                    int bytesperline) {
  std::optional<DataLayout> layout =
      datalayout(bytesperline > 0 ? bytesperline : bytesperlinefor(format), unitsize, format, ascii);
  return layout ? opendata(s, *layout, start, title) : nullptr;
}

HWND opencodememory(views::Host& s, std::uint32_t start, const std::string& title) {
  auto record = std::make_unique<MemoryPane>();
  record->code = true;
  record->start = start;
  return openmemory(s, std::move(record), title);
}

std::vector<std::pair<HWND, MemoryWindowSpec>> memorywindows(views::Host& s) {
  std::vector<std::pair<HWND, MemoryWindowSpec>> windows;
  eachmemorypane(s, [&](HWND pane, MemoryPane& r) {
    const DataLayout& l = r.layout;
    windows.push_back({GetParent(pane), MemoryWindowSpec{r.code, r.start, l.bytesperline, l.ascii, l.unitsize, l.format}});
  });
  return windows;
}

void closememorywindows(views::Host& s) {
  for (const auto& window : memorywindows(s))
    SendMessageA(s.client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(window.first), 0);
}

HWND openmemorywindow(views::Host& s, const MemoryWindowSpec& spec, const std::string& title) {
  HWND pane = nullptr;
  if (spec.code) {
    pane = opencodememory(s, spec.start, title);
  } else {
    std::optional<DataLayout> layout = datalayout(spec.bytesperline, spec.unitsize, spec.format, spec.ascii);
    if (!layout) layout = datalayout(bytesperlinefor(spec.format), spec.unitsize, spec.format, spec.ascii);
    if (layout) pane = opendata(s, *layout, spec.start, title);
  }
  return pane ? GetParent(pane) : nullptr;
}

HWND openmemorydialog(views::Host& s, const char* word, bool assembler) {
  const char* name = !word ? "KIVMEM_CONF" : assembler ? "KIVASMDATA_CONF" : "KIVDATA_CONF";
  if (!memoryconfigdialog(s, s.frame, name, word)) return nullptr;
  const MemoryChoices& m = dataviewsstate(s).memory;
  if (!word && m.code) return opencodememory(s, m.codeaddress, m.codetext + " ");
  return opendatamemory(s, m.dataaddress, m.unit, m.format, m.ascii, m.datatext);
}

// The Application Map: a list window "Map" of the loaded program's sections.
void openmap(views::Host& s) {
  std::vector<MapSection> sections;
  for (const SegmentRecord& segment : s.dbg->loader.segments())
    if (segment.size) sections.push_back({segment.name, segment.address, segment.address + segment.size - 1});
  HWND list = s.createlistwindow("Map", 0, 0, {});
  if (!list) {
    s.dbg->puterror("Can't create window for Mapping\n");
    return;
  }
  s.listwintext(list, maptext(sections), 0);
}

bool framecommand(views::Host& s, int id) {
  if (browsercommand(s, id)) return true;
  if (id == CM_APPMAP && s.dbg) {
    openmap(s);
    return true;
  }
  if (id != CM_MEMORY) return false;
  openmemorydialog(s, nullptr, false);
  return true;
}

void refreshmemorywindows(views::Host& s) {
  eachmemorypane(s, [](HWND pane, MemoryPane&) { redraw(pane); });
}

void memoryupdate(views::Host& s, bool code, bool full) {
  eachmemorypane(s, [code, full](HWND pane, MemoryPane& r) {
    if (r.code != code) return;
    if (full) r.full = true;
    redraw(pane);
  });
}

void memoryrepaint(views::Host& s) {
  eachmemorypane(s, [](HWND pane, MemoryPane& r) {
    r.full = true;
    redraw(pane);
  });
}

void memoryedited(views::Host& s) {
  s.updatecallbacks(2);
  memoryrepaint(s);
}

void dumpcode(views::Host& s, std::uint32_t start, std::uint32_t end) {
  if (s.runningflag) return;
  Core& core = s.dbg->core;
  dumpfile(s, DumpKind::code, start, end, [&](std::uint32_t a, std::uint32_t b) { return codedump(core, a, b); });
}

}  // namespace kiv::dataviews
