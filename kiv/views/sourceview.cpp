// The source views: the main source window (a KIVCHOST host "Source" whose KIVWIN pane
// follows the current position; a lower pane follows the second execution context's PC while
// the program has one), the source browsers "Browser: file" and the frame browsers "Frame
// Browser: file" (KIVHOST hosts), all panes of one kind.
//
// A pane's record holds its display text (coloured by model/sourcetext), the file it came
// from, its first line and first column, and the frame browser's marked line. Each visible
// line is painted as the cells that model/viewtext's sourcelinecells gives: the line number
// (grey on a line without code, in the event colours on a line with a code event), the
// marker and count columns of the Source Information mode, then the text with tabs expanded,
// the current position on the Source colour. A click finds its word in the same cells, so what
// is painted and what is clicked never differ.
//
// After every stop `showposition` loads another file only when the position moved to one, and
// scrolls only when the line left the window; a PC without source blanks the main pane and
// opens the disassembly window at the PC. A file that is not found along the source path is
// offered to the path editor; after the path changes the panes load their files again.
//
// Keys and the scroll bars scroll by lines, pages and columns; a drag with the left button
// selects a rectangle of cells whose text becomes the selected word; a double click or a
// right press on a line number acts on the line's breakpoints, on the text on its word
// (popups.cpp). The pane's window text names the file, the current line and its text
// ("cprog.c:12 |     count = 3;") for whoever reads windows.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "kiv/base/messages.h"
#include "kiv/shared/printing.h"
#include "kiv/views/host.h"
#include "kiv/views/model/commands.h"
#include "kiv/views/model/eventlist.h"
#include "kiv/views/model/sourcetext.h"
#include "kiv/views/model/viewtext.h"
#include "kiv/views/painting.h"
#include "kiv/views/state.h"
#include "kiv/views/views.h"

namespace kiv::views {
namespace {

constexpr UINT kShowPosition = WM_APP + 0x23;  // posted by a thread other than the GUI's

// Kinds of source views: bit 0x0001 marks a source-kind view (line numbers, coverage, the
// current position, the source popups).
enum ViewKind : int { kindBrowser = 0x0001, kindMainPane = 0x0101, kindFrameBrowser = 0x0201 };

struct SourcePane {
  Host* shell = nullptr;
  int kind = kindMainPane;
  int context = 0;  // of a main pane: 0 upper, 1 the second context's lower
  std::string file;
  std::string text;
  bool loaded = false;  // the file's text was found (a pane may name a file it could not load)
  int lines = 0;
  int longest = 0;      // the widest line's number, marker cell and text, in cells
  int first = 0;        // lines above the window
  int firstcolumn = 0;  // cells scrolled away on the left
  int marked = 0;       // a frame browser's marked line, 0 for none
  int asked = 1;        // a browser's line asked for (its window text names it)
  int lineheight = 16, charwidth = 8;
  bool painted = false;
  // A drag with the left button: its start point and the rectangle of cells shown inverted.
  bool dragging = false, moved = false;
  POINT dragfrom{};
  RECT dragrect{};
  PaintRecord* record = nullptr;
  int printed = 0;        // lines handed to the printer
  std::string printline;  // the line last handed out
  bool main() const { return kind == kindMainPane; }
};

// The messages of the shell's search: line count, a line's length, a line copied (into a
// buffer one longer than its length), and a found line brought into view.
constexpr UINT kSearchLineLength = 1026, kSearchShowLine = 1036, kSearchCopyLine = 1044, kSearchLineCount = 1045;

// The path editor over the source path; true after OK.
bool editsourcepathdialog(Host& s) {
  return s.dbg && s.editpath(s.dbg->sources.path());
}

// The file's display text, found along the source path; none when no candidate opens. With
// `ask` a file not found is reported: while a command file runs with the `error` text (the
// window's "Can't Open " or a line lookup's "Can't open "), else the path editor is offered and
// the search starts again after it.
std::optional<std::string> loadsource(Host& s, const FileRecord* file, const std::string& name, bool ask,
                                      Text error = Text::cantopensource) {
  for (;;) {
    for (const std::string& path : sourcecandidates(s.dbg->sources.path(), name)) {
      std::ifstream in(path, std::ios::binary);
      if (!in) continue;
      std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      WordTables words = WordTables::help();
      if (file) {
        words.define = [&s, file](std::string_view w) { return definevalue(s, file, w).has_value(); };
        words.typedefname = [&s, file](std::string_view w) { return typedefof(s, file, w) != nullptr; };
      }
      // The status bar's gauge follows the colouring of the file.
      auto size = static_cast<std::uint32_t>(raw.size());
      s.gaugestart(true, size);
      std::string text = coloursourcetext(raw, sourcelanguage(name, file), words);
      s.gaugeadd(size);
      s.gaugestart(false, size);
      return text;
    }
    if (!ask) return std::nullopt;
    if (s.dbg->commandfiles.online()) {
      s.dbg->puterror({msgtext(error), name, "\n"});
      return std::nullopt;
    }
    std::string question = std::string(msgtext(Text::cantopenname)) + name + std::string(msgtext(Text::changepath));
    if (MessageBoxA(nullptr, question.c_str(), "Error", MB_YESNO | MB_ICONEXCLAMATION | MB_TASKMODAL) != IDYES ||
        !editsourcepathdialog(s))
      return std::nullopt;
  }
}

int visiblelines(HWND pane, const SourcePane& r) {
  RECT c;
  GetClientRect(pane, &c);
  return std::max(1, static_cast<int>(c.bottom) / r.lineheight);
}
int visiblecolumns(HWND pane, const SourcePane& r) {
  RECT c;
  GetClientRect(pane, &c);
  return std::max(1, static_cast<int>(c.right) / r.charwidth);
}

// The coverage mode that the frame's Source Information menu chose.
CoverageMode coveragemode(const Host& s) {
  if (s.addressdisplay) return CoverageMode::address;
  switch (s.coverage) {
    case CM_COVERICONIC: return CoverageMode::iconic;
    case CM_COVERTIMING: return CoverageMode::timing;
    case CM_COVEREXECUTIONS: return CoverageMode::executions;
    default: return CoverageMode::none;
  }
}

// The widest line in cells: its number, the marker cell, its text; then the count column.
int textwidth(const Host& s, const SourcePane& r) {
  return coveragetextwidth(coveragemode(s), r.longest, kCoverageNumberWidth);
}

void updatescroll(HWND pane, const SourcePane& r) {
  int lines = r.text.empty() ? 0 : r.lines;
  SCROLLINFO v{sizeof v, SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, lines - 1),
               static_cast<UINT>(visiblelines(pane, r)), r.first, 0};
  SetScrollInfo(pane, SB_VERT, &v, TRUE);
  int width = r.text.empty() ? 0 : textwidth(*r.shell, r);
  SCROLLINFO h{sizeof h, SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, width - 1),
               static_cast<UINT>(visiblecolumns(pane, r)), r.firstcolumn, 0};
  SetScrollInfo(pane, SB_HORZ, &h, TRUE);
}

// ---- where a context stands ----

using Position = ViewPosition;

// Context 0 stands at its current frame's line (the frame's function's file, or the file
// its line record names); the second context, which has no frames, and a context without a
// frame, at the line record of the PC. None where the PC starts no source.
std::optional<Position> contextposition(Debugger& d, int context) {
  if (!d.islineaddr(d.core.regs.pc)) return std::nullopt;
  const FrameRecord* at = context == 0 ? d.frames.current() : nullptr;
  if (at && at->func && at->func->file) {
    const FileRecord* file = at->func->file;
    if (at->linerec && at->linerec->text != file->name)
      if (const FileRecord* other = d.debug.findfile(at->linerec->text)) file = other;
    return Position{file, static_cast<int>(at->line), at->column, at->endcolumn};
  }
  const DebugRecord* line = d.linerecat(d.core.regs.pc);
  // A function's start record shares its address with its first statement's line record,
  // which is the line shown.
  if (line && line->kind == debuginfo::kFuncStart)
    for (auto it = std::next(d.iteratorof(line)); it != d.debug.records().end() && it->loc == line->loc; ++it)
      if (it->kind == debuginfo::kLine) {
        line = &*it;
        break;
      }
  if (line && line->func && line->func->file) return Position{line->func->file, line->line, line->col, line->col2};
  return std::nullopt;
}

// The pane's window text: where the current position stands, for whoever reads windows.
void settext(HWND pane, const SourcePane& r, const std::optional<Position>& at) {
  std::string t;
  if (!r.main()) {
    t = (r.kind == kindFrameBrowser ? "Frame Browser: " : "Browser: ") + r.file + ":" + std::to_string(r.asked);
  } else if (at && at->file && at->file->name == r.file && at->line <= r.lines) {
    t = r.file + ":" + std::to_string(at->line) + " | " + shell::printableline(textline(r.text, at->line));
  }
  SetWindowTextA(pane, t.c_str());
}

// The record of a line of a file: its address, executions and cycles.
std::optional<LineCoverage> linecoverage(Host& s, const std::string& file, int line) {
  if (const DebugRecord* d = s.dbg->getlinematch(s.dbg->debug.findfile(file), line)) return LineCoverage{d->loc, d->count, d->cycles};
  return std::nullopt;
}

// The "Address of" box of a line's code, or the message that it has none.
void showlineaddress(Host& s, const std::string& file, int line) {
  std::optional<LineCoverage> c = linecoverage(s, file, line);
  if (!c) {
    s.dbg->puterror(" No code at that location\n");
    return;
  }
  char text[16];
  std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(c->address));
  MessageBoxA(s.frame, text, "Address of", MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
}

// ---- painting ----

COLORREF tintcolour(const Host& s, int tint, COLORREF ink) {
  const shell::Colors& c = s.settings.colors;
  auto highlight = [&](shell::Highlight h) { return static_cast<COLORREF>(c.highlight[static_cast<int>(h)]); };
  switch (tint) {
    case tinttext: return ink;
    case tintwindow:
    case tintwhite: return RGB(255, 255, 255);
    case tintblack: return RGB(0, 0, 0);
    case tintgrey: return GetSysColor(COLOR_GRAYTEXT);
    case tintgreen: return RGB(0, 128, 0);
    case tintred: return RGB(255, 0, 0);
    case tintbkpton: return highlight(shell::Highlight::bkpton);
    case tintbkptoff: return highlight(shell::Highlight::bkptoff);
    case tintsource: return highlight(shell::Highlight::source);
    case tintsearch: return static_cast<COLORREF>(c.display(18));
    default: return static_cast<COLORREF>(c.display(tint - tintentry));
  }
}

void paintmarker(HDC dc, HINSTANCE instance, CoverageCells::Marker marker, int x, int y, int width, int height) {
  if (marker == CoverageCells::blank) return;
  HBITMAP map = LoadBitmapA(instance, marker == CoverageCells::markrun ? "COVERONMAP" : "COVEROFFMAP");
  if (!map) return;
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, map);
  BITMAP info{};
  GetObjectA(map, sizeof info, &info);
  StretchBlt(dc, x, y, width, height, memory, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(map);
}

// The frame's position as the painter last saw it: taken while the target is stopped, kept
// while it runs (a run on another thread changes the frame under the painter).
std::optional<Position>& snapshot(Host& s, int context) {
  std::optional<Position>& p = stateof(s).painted[context & 1];
  if (!s.runningflag && s.dbg) p = contextposition(*s.dbg, context);
  return p;
}

// How line n of the pane looks.
SourceLineLook lookof(Host& s, const SourcePane& r, const FileRecord* file, const std::optional<Position>& at,
                      int n) {
  SourceLineLook look;
  look.number = n;
  look.mode = coveragemode(s);
  if (look.mode != CoverageMode::none) look.coverage = linecoverage(s, r.file, n);
  look.grey = !file || !s.dbg->haslinecode(file, n);
  if (const EventRecord* e = codeeventatline(s.dbg->events.list(), r.file, n)) look.event = e->on ? 1 : 2;
  look.colours = s.syntaxcolouring;
  look.marked = r.kind == kindFrameBrowser && n == r.marked;
  if (at && at->line == n) {
    bool range = at->endcolumn != 0 && at->endcolumn != Frames::wholeline && at->endcolumn >= at->column;
    look.position = range ? SourceLineLook::Position::range : SourceLineLook::Position::whole;
    look.posfrom = static_cast<int>(at->column);
    look.posto = static_cast<int>(at->endcolumn) + 1;
  }
  return look;
}

void paint(HWND pane, SourcePane& r) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(pane, &ps);
  Host& s = *r.shell;
  HGDIOBJ oldfont = selectfont(dc, s.fontof(shell::FontKind::source), r.lineheight, r.charwidth);
  if (r.record) r.record->geometry(r.charwidth, r.lineheight);
  r.painted = true;
  RECT client;
  GetClientRect(pane, &client);
  const FileRecord* file = s.dbg->debug.findfile(r.file);
  std::optional<Position> at = snapshot(s, r.main() ? r.context : file ? file->context : 0);
  bool showsposition = at && at->file && at->file->name == r.file;
  Host::SearchRecord* search = s.searchrecordof(pane);
  const COLORREF ink = s.textcolour(r.main() ? shell::FontKind::source : shell::FontKind::browser);
  // A main pane away from the current position (no source at the PC) draws nothing.
  if (!r.main() || showsposition) {
    for (int row = ps.rcPaint.top / r.lineheight; row * r.lineheight < ps.rcPaint.bottom; ++row) {
      int n = r.first + row + 1;
      if (n > r.lines) break;
      SourceLineLook look = lookof(s, r, file, showsposition ? at : std::nullopt, n);
      if (search && search->state.line == n && search->state.column >= 0) {
        look.searchfrom = search->state.column;
        look.searchto = search->state.end;
      }
      std::vector<ViewCell> cells = sourcelinecells(textline(r.text, n), look);
      int y = row * r.lineheight;
      fillback(dc, r.record, {0, y, client.right, y + r.lineheight}, RGB(255, 255, 255));
      for (std::size_t i = static_cast<std::size_t>(r.firstcolumn); i < cells.size();) {
        std::size_t end = i;
        std::string run;
        while (end < cells.size() && cells[end].fore == cells[i].fore && cells[end].back == cells[i].back &&
               cells[end].part != ViewCell::marker && cells[i].part != ViewCell::marker)
          run += cells[end++].ch;
        int x = (static_cast<int>(i) - r.firstcolumn) * r.charwidth;
        if (cells[i].part == ViewCell::marker) {
          paintmarker(dc, s.instance, cells[i].picture, x, y, r.charwidth, r.lineheight);
          if (r.record && cells[i].picture != CoverageCells::blank)
            r.record->mark(x, y, cells[i].picture == CoverageCells::markrun ? '*' : 'o');
          ++i;
          continue;
        }
        SetTextColor(dc, tintcolour(s, cells[i].fore, ink));
        SetBkColor(dc, tintcolour(s, cells[i].back, ink));
        drawtext(dc, r.record, x, y, run);
        i = end;
      }
    }
  }
  SelectObject(dc, oldfont);
  EndPaint(pane, &ps);
  if (r.dragging && !IsRectEmpty(&r.dragrect)) {
    HDC again = GetDC(pane);
    InvertRect(again, &r.dragrect);
    ReleaseDC(pane, again);
  }
}

// ---- scrolling ----

void scrollto(HWND pane, SourcePane& r, int first, int firstcolumn) {
  first = clampfirstline(first, r.lines, visiblelines(pane, r));
  firstcolumn = std::clamp(firstcolumn, 0, std::max(0, textwidth(*r.shell, r) - visiblecolumns(pane, r)));
  if (first == r.first && firstcolumn == r.firstcolumn) return;
  r.first = first;
  r.firstcolumn = firstcolumn;
  updatescroll(pane, r);
  if (r.painted) InvalidateRect(pane, nullptr, TRUE);
}

// A line kept in view: scrolled to three lines above it when it lies within three lines of
// an edge or outside the window.
void showline(HWND pane, SourcePane& r, int line) {
  int visible = visiblelines(pane, r);
  if (line < r.first + 4 || line > r.first + visible - 3) scrollto(pane, r, line > 3 ? line - 3 : 0, r.firstcolumn);
}

void vscroll(HWND pane, SourcePane& r, WPARAM request) {
  int target = r.first;
  switch (LOWORD(request)) {
    case SB_BOTTOM: target = r.lines; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      SCROLLINFO si{sizeof si, SIF_TRACKPOS, 0, 0, 0, 0, 0};
      GetScrollInfo(pane, SB_VERT, &si);
      target = si.nTrackPos;
      break;
    }
    default: target = scrolltarget(request, r.first, visiblelines(pane, r));
  }
  scrollto(pane, r, target, r.firstcolumn);
}

void hscroll(HWND pane, SourcePane& r, WPARAM request) {
  int target = r.firstcolumn;
  switch (LOWORD(request)) {
    case SB_LINELEFT: --target; break;
    case SB_LINERIGHT: ++target; break;
    case SB_PAGELEFT: target -= visiblecolumns(pane, r); break;
    case SB_PAGERIGHT: target += visiblecolumns(pane, r); break;
    case SB_LEFT: target = 0; break;
    case SB_RIGHT: target = textwidth(*r.shell, r); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      SCROLLINFO si{sizeof si, SIF_TRACKPOS, 0, 0, 0, 0, 0};
      GetScrollInfo(pane, SB_HORZ, &si);
      target = si.nTrackPos;
      break;
    }
    default: return;
  }
  scrollto(pane, r, r.first, target);
}

// Page Up and Down, Home and End, the arrows: the scroll requests they stand for.
bool keyscroll(HWND pane, SourcePane& r, WPARAM key) {
  switch (key) {
    case VK_PRIOR: vscroll(pane, r, SB_PAGEUP); return true;
    case VK_NEXT: vscroll(pane, r, SB_PAGEDOWN); return true;
    case VK_HOME: vscroll(pane, r, SB_TOP); return true;
    case VK_END: vscroll(pane, r, SB_BOTTOM); return true;
    case VK_UP: vscroll(pane, r, SB_LINEUP); return true;
    case VK_DOWN: vscroll(pane, r, SB_LINEDOWN); return true;
    case VK_LEFT: hscroll(pane, r, SB_LINELEFT); return true;
    case VK_RIGHT: hscroll(pane, r, SB_LINERIGHT); return true;
    default: return false;
  }
}

// ---- clicks and selections ----

// The cells of a line as the painter lays them out.
std::vector<ViewCell> linecells(Host& s, const SourcePane& r, int n) {
  const FileRecord* file = s.dbg->debug.findfile(r.file);
  return sourcelinecells(textline(r.text, n), lookof(s, r, file, std::nullopt, n));
}

// The name a word selected on line n stands for: a local of the function that holds the
// line, qualified "function():word"; outside the first main pane a name of the file's
// outermost scope, qualified "file:word"; else the word.
std::string qualified(Host& s, const SourcePane& r, const std::string& word, int n) {
  WordContext c;
  c.filename = r.file;
  c.firstmainpane = r.main() && r.context == 0;
  const FileRecord* file = s.dbg->debug.findfile(r.file);
  if (!file) return word;
  c.isfunctionname = s.dbg->debug.findfunc(word, nullptr) != nullptr;
  for (const FuncRecord& fn : file->funcs) {
    if (fn.name.empty() || fn.name[0] == '.' || n < static_cast<int>(fn.firstline) || n > static_cast<int>(fn.lastline))
      continue;
    c.function = fn.name;
    c.islocal = std::any_of(fn.vars.begin(), fn.vars.end(), [&](const VarRecord& v) { return v.name == word; });
    break;
  }
  if (!file->funcs.empty()) {
    const FuncRecord& scope = file->funcs.back();
    c.isfilescope = std::any_of(scope.vars.begin(), scope.vars.end(), [&](const VarRecord& v) { return v.name == word; });
  }
  return qualifiedword(word, c);
}

// A double click or a right press on a line number: the breakpoints of that line, at once
// with Shift, Ctrl or both, else through the source line popup.
void numberclick(HWND pane, SourcePane& r, int line, int action, UINT keys, LPARAM point) {
  Host& s = *r.shell;
  const EventRecord* e = codeeventatline(s.dbg->events.list(), r.file, line);
  if (!linecoverage(s, r.file, line)) return;  // a line without code
  bool shift = keys & MK_SHIFT, ctrl = keys & MK_CONTROL;
  if (action == WM_LBUTTONDBLCLK) {
    if (e) {
      eventcommand(s, pane, itemonoff, *e);
    } else if (shift && !ctrl) {
      showlineaddress(s, r.file, line);
    } else if (Command c = lineclickcommand(r.file, line, line, static_cast<int>((shift ? keyshift : 0) | (ctrl ? keyctrl : 0)),
                                            GetKeyState('W') < 0);
               c.ok()) {
      s.runcommand(c.text.c_str());
      if (shift && ctrl)
        if (const EventRecord* made = codeeventatline(s.dbg->events.list(), r.file, line)) eventcommand(s, pane, itemedit, *made);
    }
    eventschanged(s);
    return;
  }
  int item = 0;
  if (e && shift && ctrl) item = itemedit;
  else if (e && shift) item = itemonoff;
  else if (e && ctrl) item = itemdelete;
  else {
    item = trackpopup(s.instance, "CLINEPOPUP", pane, point, [&](HMENU popup) {
      EnableMenuItem(popup, itemsetbreak, MF_BYCOMMAND | (e ? MF_GRAYED : MF_ENABLED));
      for (int id : {itemonoff, itemdelete, itemedit}) EnableMenuItem(popup, id, MF_BYCOMMAND | (e ? MF_ENABLED : MF_GRAYED));
    });
  }
  if (item == CM_LINEADDRESSOF) {
    showlineaddress(s, r.file, line);
    if (e) refreshbreakpoints(s);
  } else if (item == itemsetbreak) {
    if (Command c = lineclickcommand(r.file, line, line, 0, false); c.ok()) s.runcommand(c.text.c_str());
    eventschanged(s);
  } else if (e && item) {
    eventcommand(s, pane, item, *e);
  }
}

// A mouse action over the pane's cells from one client point to another: a dragged
// selection (action 0), a double click or a right press (the point twice).
void mouseaction(HWND pane, SourcePane& r, POINT from, POINT to, UINT keys, int action) {
  Host& s = *r.shell;
  if (r.file.empty() || !r.loaded) return;
  const FileRecord* file = s.dbg->debug.findfile(r.file);
  if (sourcelanguage(r.file, file) == langplain) return;
  RECT box{std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x), std::max(from.y, to.y)};
  int line = r.first + 1 + box.top / r.lineheight, line2 = r.first + 1 + box.bottom / r.lineheight;
  if (line > r.lines) return;
  int left = std::max(0L, box.left) / r.charwidth + r.firstcolumn, right = std::max(0L, box.right) / r.charwidth + r.firstcolumn;
  std::vector<ViewCell> cells = linecells(s, r, line);
  int digits = static_cast<int>(std::to_string(line).size());
  CoverageMode mode = coveragemode(s);
  LPARAM point = MAKELPARAM(to.x, to.y);
  if (action != 0 && (mode != CoverageMode::none || s.addressdisplay) && right >= digits &&
      right < celltext(cells).start) {
    if (coveragecolumnat(mode, digits, right))
      if (std::optional<LineCoverage> c = linecoverage(s, r.file, line))
        s.messagedialog(pane, false, false, r.file + ":" + std::to_string(line) + " ", linecoveragetext(*c));
    return;
  }
  if (line == line2 && right < digits) {
    if (action != 0) numberclick(pane, r, line, action, keys, point);
    return;
  }
  CellText text = celltext(cells);
  std::string word;
  if (action == 0) {
    if (line != line2 || left < text.start) {
      s.dbg->puterror("Illegal Selection\n");
      return;
    }
    int a = left - text.start, b = std::min(right - text.start + 1, static_cast<int>(text.text.size()));
    if (a < b) word = text.text.substr(static_cast<std::size_t>(a), static_cast<std::size_t>(b - a));
  } else if (right >= text.start) {
    if (std::optional<WordHit> hit = wordatcell(text.text, right - text.start)) word = hit->word;
  }
  if (word.empty()) return;
  stateof(s).word = qualified(s, r, word, line);
  viewwordaction(s, pane, point, keys, sourcelanguage(r.file, file), &r.file);
}

// The rectangle of whole cells spanning the drag's start and a point.
RECT dragcells(const SourcePane& r, POINT to) {
  auto down = [](LONG v, int step) { return static_cast<LONG>((std::max(0L, v) / step) * step); };
  LONG left = std::min(r.dragfrom.x, to.x), right = std::max(r.dragfrom.x, to.x) + r.charwidth;
  LONG top = std::min(r.dragfrom.y, to.y), bottom = std::max(r.dragfrom.y, to.y) + r.lineheight;
  return {down(left, r.charwidth), down(top, r.lineheight), down(right, r.charwidth), down(bottom, r.lineheight)};
}

void trackdrag(HWND pane, SourcePane& r, POINT to) {
  r.moved = true;
  RECT now = dragcells(r, to);
  if (EqualRect(&now, &r.dragrect)) return;
  HDC dc = GetDC(pane);
  if (!IsRectEmpty(&r.dragrect)) InvertRect(dc, &r.dragrect);
  r.dragrect = now;
  InvertRect(dc, &r.dragrect);
  ReleaseDC(pane, dc);
}

void enddrag(HWND pane, SourcePane& r) {
  if (!r.dragging) return;
  r.dragging = false;
  if (GetCapture() == pane) ReleaseCapture();
  if (!IsRectEmpty(&r.dragrect)) {
    HDC dc = GetDC(pane);
    InvertRect(dc, &r.dragrect);
    ReleaseDC(pane, dc);
  }
  SetRectEmpty(&r.dragrect);
}

// The printer's line source: the file's name, then each line without markup, then none.
const char* printsource(int first, void* a, void*) {
  auto& r = *static_cast<SourcePane*>(a);
  if (first) {
    r.printed = 0;
    r.printline = r.file + "\n";
    return r.printline.c_str();
  }
  if (r.printed >= r.lines) return nullptr;
  r.printline = shell::printableline(textline(r.text, ++r.printed)) + "\n";
  return r.printline.c_str();
}

// The commands that reach a pane from the frame through its host: Print, the search, and
// the coverage choices, which set the mode that every source pane shows.
void panecommand(HWND pane, SourcePane& r, int id) {
  Host& s = *r.shell;
  if (id == CM_CHILDPRINT && !r.file.empty()) s.printfile(r.file.c_str(), printsource, &r, nullptr);
  else if (id >= CM_FIND && id <= CM_FINDCANCEL) s.searchcommand(pane, id);
  else if (id >= CM_COVERICONIC && id <= CM_COVERADDRESS) SendMessageA(s.frame, WM_COMMAND, static_cast<WPARAM>(id), 0);
}

POINT pointof(LPARAM lparam) { return {static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))}; }

void showpositionhere(Host& s, bool still);

LRESULT CALLBACK paneproc(HWND pane, UINT message, WPARAM wparam, LPARAM lparam) {
  SourcePane* r = recordof<SourcePane>(pane);
  if (panebasics(pane, message, lparam, r, paint)) return 0;
  if (!r) return DefWindowProcA(pane, message, wparam, lparam);
  switch (message) {
    case WM_VSCROLL: vscroll(pane, *r, wparam); return 0;
    case WM_HSCROLL: hscroll(pane, *r, wparam); return 0;
    case WM_SIZE: updatescroll(pane, *r); break;
    case WM_KEYDOWN:
      if (keyscroll(pane, *r, wparam)) return 0;
      break;
    case WM_CHAR:
    case 1041: {  // a character forwarded by the host
      if (!r->main() || r->context != 0) Host::messbeep();
      else runkey(*r->shell, sourcekeycommand(static_cast<char>(wparam), r->shell->runningflag));
      return 0;
    }
    case WM_LBUTTONDOWN:
      SetFocus(pane);
      r->dragging = true;
      r->moved = false;
      r->dragfrom = pointof(lparam);
      SetRectEmpty(&r->dragrect);
      SetCapture(pane);
      return 0;
    case WM_MOUSEMOVE:
      if (r->dragging && (wparam & MK_LBUTTON)) trackdrag(pane, *r, pointof(lparam));
      return 0;
    case WM_LBUTTONUP: {
      if (!r->dragging) return 0;
      bool moved = r->moved;
      POINT from = r->dragfrom, to = pointof(lparam);
      enddrag(pane, *r);
      if (moved && (from.x / r->charwidth != to.x / r->charwidth || from.y / r->lineheight != to.y / r->lineheight))
        mouseaction(pane, *r, from, to, static_cast<UINT>(wparam), 0);
      return 0;
    }
    case WM_CAPTURECHANGED:
      if (reinterpret_cast<HWND>(lparam) != pane) enddrag(pane, *r);
      return 0;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
      enddrag(pane, *r);
      mouseaction(pane, *r, pointof(lparam), pointof(lparam), static_cast<UINT>(wparam), static_cast<int>(message));
      return 0;
    case kViewLineText: {
      auto* request = reinterpret_cast<const LineRequest*>(lparam);
      if (!request) return -1;
      return copytextline(r->text, static_cast<int>(wparam), request->buffer, request->size);
    }
    case kShowPosition: showpositionhere(*r->shell, !r->shell->runningflag); return 0;
    case WM_COMMAND: panecommand(pane, *r, LOWORD(wparam)); return 0;
    case kSearchLineCount: return r->lines;
    case kSearchLineLength:
      return static_cast<LRESULT>(shell::printableline(textline(r->text, static_cast<int>(wparam))).size());
    case kSearchCopyLine: {
      if (!lparam || static_cast<int>(wparam) < 1) return 0;
      std::string line = shell::printableline(textline(r->text, static_cast<int>(wparam)));
      std::copy(line.begin(), line.end(), reinterpret_cast<char*>(lparam));
      reinterpret_cast<char*>(lparam)[line.size()] = '\0';
      return static_cast<LRESULT>(line.size());
    }
    case kSearchShowLine: {
      int line = static_cast<int>(lparam), visible = visiblelines(pane, *r);
      if (line <= r->first || line > r->first + visible) scrollto(pane, *r, firstlineshowing(line), r->firstcolumn);
      InvalidateRect(pane, nullptr, TRUE);
      return 0;
    }
  }
  return DefWindowProcA(pane, message, wparam, lparam);
}

SourcePane* newsourcepane(Host& s, HWND pane, int context) {
  auto* r = new SourcePane;
  r->shell = &s;
  r->context = context;
  setrecord(pane, r);
  return r;
}

// The main source window's pane of context 0, made with its host when missing.
HWND sourcepane(Host& s, bool make) {
  HWND host = FindWindowExA(s.client, nullptr, kSourceHostClass, nullptr);
  if (host) return reinterpret_cast<HWND>(GetWindowLongPtrA(host, 0));
  if (!make) return nullptr;
  host = s.createhost(kSourceHostClass, "Source", shell::Placed::source);
  HWND pane = makepane(s, host, kSourcePaneClass, paneproc, WS_VSCROLL | WS_HSCROLL);
  if (!pane) {
    if (host) SendMessageA(s.client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(host), 0);
    return nullptr;
  }
  newsourcepane(s, pane, 0);
  addbar(s, host, pane, kivres::kSourceBarMenu);  // Print, Search, Show
  return pane;
}

// A pane's text replaced by a file's (its lines, widths and scroll reset to show `line`
// three lines below the top).
void settextof(HWND pane, SourcePane& r, const std::string& name, std::optional<std::string> text, int line) {
  r.file = name;
  r.loaded = text.has_value();
  r.text = text ? std::move(*text) : std::string();
  r.lines = textlinecount(r.text);
  r.longest = 0;
  for (int n = 1; n <= r.lines; ++n)
    r.longest = std::max(r.longest, static_cast<int>(std::to_string(n).size()) + 1 + textcells(textline(r.text, n)));
  r.first = line > 3 ? line - 3 : 0;
  r.firstcolumn = 0;
  r.first = clampfirstline(r.first, r.lines, visiblelines(pane, r));
}

// A main pane shown at its context's position: the file loaded when it changed, the line kept
// in view; a position without source blanks the pane and shows the disassembly at the PC.
void showinpane(HWND pane, SourcePane& r, bool still) {
  Host& s = *r.shell;
  std::optional<Position> at = contextposition(*s.dbg, r.context);
  // The painter's copy goes with it where the target stands still for the call: also between
  // the steps of an animation, whose run waits for it, while the pane paints later, when the
  // run has gone on.
  if (still) stateof(s).painted[r.context & 1] = at;
  if (!at || !at->file) {
    // Without a program (the window made at start-up) there is no PC to show.
    if (!s.dbg->loader.program().empty() && !s.placeholdershown(CM_SHOWDISASSEMBLY)) s.showplaceholder(CM_SHOWDISASSEMBLY, true);
    updatescroll(pane, r);
    settext(pane, r, at);
    InvalidateRect(pane, nullptr, TRUE);
    return;
  }
  if (at->file->name != r.file) {
    // The file becomes the pane's whether found or not: the search is not asked for again
    // until the position moves to another file or the path changes.
    settextof(pane, r, at->file->name, loadsource(s, at->file, at->file->name, true), at->line);
  } else {
    showline(pane, r, at->line);
  }
  updatescroll(pane, r);
  settext(pane, r, at);
  InvalidateRect(pane, nullptr, TRUE);
}

// The main panes at the current positions; `still` when the target does not run meanwhile
// (a run on the extensions' thread may, until it has ended).
void showpositionhere(Host& s, bool still) {
  HWND pane = sourcepane(s, false);
  if (!s.dbg || s.dbg->loader.cancelled() || (s.dbg->loader.program().empty() && !pane)) return;
  refreshbreakpoints(s);
  const bool two = s.dbg->debug.secondcontext();
  pane = pane ? pane : sourcepane(s, true);
  SourcePane* r = pane ? recordof<SourcePane>(pane) : nullptr;
  if (!r) return;
  showinpane(pane, *r, still);
  // The lower pane of the second context, made or removed as the loaded program has one.
  HWND host = GetParent(pane);
  HWND second = secondpaneof(host);
  if (two && !second && (second = setsecondpane(s, host, true, kSourcePaneClass, paneproc))) newsourcepane(s, second, 1);
  if (!two && second) setsecondpane(s, host, false, kSourcePaneClass, paneproc);
  if (SourcePane* lower = two && second ? recordof<SourcePane>(second) : nullptr) showinpane(second, *lower, still);
  repaintsourceviews(s);
}

}  // namespace

void placesourcewindow(Host& s) { sourcepane(s, true); }

void showposition(Host& s) {
  HWND pane = sourcepane(s, false);
  if (pane && GetWindowThreadProcessId(pane, nullptr) != GetCurrentThreadId()) {
    PostMessageA(pane, kShowPosition, 0, 0);  // windows are touched by the GUI thread only
    return;
  }
  // On the GUI thread a run of its own waits for the call.
  showpositionhere(s, true);
}

namespace {

// A browser of a file under a title: the one open activated, scrolled and marked (none
// returned), or a new one; a file not found is reported and leaves no window.
HWND openbrowser(Host& s, int kind, const std::string& title, const std::string& name, const FileRecord* file,
                 int line, int marked) {
  if (HWND host = FindWindowExA(s.client, nullptr, "KIVHOST", title.c_str())) {
    SendMessageA(s.client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(host), 0);
    HWND pane = reinterpret_cast<HWND>(GetWindowLongPtrA(host, 0));
    if (SourcePane* r = pane ? recordof<SourcePane>(pane) : nullptr; r && line > 0) {
      if (marked) r->marked = marked;
      r->asked = marked ? marked : line;
      scrollto(pane, *r, line > 3 ? line - 3 : 0, r->firstcolumn);
      settext(pane, *r, std::nullopt);
      InvalidateRect(pane, nullptr, TRUE);
    }
    return nullptr;
  }
  std::optional<std::string> text = loadsource(s, file, name, true, Text::cantopenname);
  if (!text) return nullptr;
  HWND host = s.createnewhost("KIVHOST", title.c_str());
  HWND pane = makepane(s, host, kSourcePaneClass, paneproc, WS_VSCROLL | WS_HSCROLL);
  if (!pane) {
    if (host) SendMessageA(s.client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(host), 0);
    s.dbg->puterror({"Can't create window for: ", name, "\n"});
    return nullptr;
  }
  auto* r = new SourcePane;
  r->shell = &s;
  r->kind = kind;
  setrecord(pane, r);
  addbar(s, host, pane, kivres::kSourceBarMenu);
  settextof(pane, *r, name, std::move(text), 0);
  r->marked = marked <= r->lines ? marked : 0;
  r->asked = marked ? marked : std::max(line, 1);
  int visible = visiblelines(pane, *r);
  r->first = clampfirstline(marked ? firstlinecentring(marked, visible) : line > 3 ? line - 3 : 0, r->lines, visible);
  updatescroll(pane, *r);
  settext(pane, *r, std::nullopt);
  return pane;
}

BOOL CALLBACK repaintpane(HWND w, LPARAM) {
  char name[16] = {};
  GetClassNameA(w, name, sizeof name);
  if (std::string_view(name) == kSourcePaneClass) InvalidateRect(w, nullptr, TRUE);
  return TRUE;
}

BOOL CALLBACK collectpane(HWND w, LPARAM l) {
  char name[16] = {};
  GetClassNameA(w, name, sizeof name);
  if (std::string_view(name) == kSourcePaneClass) reinterpret_cast<std::vector<HWND>*>(l)->push_back(w);
  return TRUE;
}

// Every source pane (KIVWIN) of the MDI client, at any depth.
std::vector<HWND> sourcepanes(Host& s) {
  std::vector<HWND> panes;
  EnumChildWindows(s.client, collectpane, reinterpret_cast<LPARAM>(&panes));
  return panes;
}

}  // namespace

void repaintsourceviews(Host& s) { EnumChildWindows(s.client, repaintpane, 0); }

HWND browsefile(Host& s, const std::string& name, const FileRecord* file, int line) {
  return openbrowser(s, kindBrowser, "Browser: " + name, name, file, line, 0);
}

HWND browsefunction(Host& s, const std::string& name, const std::string* file, int line) {
  const FileRecord* in = file ? s.dbg->debug.findfile(*file) : nullptr;
  const FuncRecord* fn = s.dbg->debug.findfunc(name, in);
  if (!fn || !fn->file) return nullptr;
  const std::string& filename = file ? *file : fn->file->name;
  if (line > 0) return openbrowser(s, kindFrameBrowser, "Frame Browser: " + filename, filename, fn->file, line, line);
  int first = static_cast<int>(fn->firstline);
  return openbrowser(s, kindBrowser, "Browser: " + filename, filename, fn->file, first > 3 ? first - 2 : first, 0);
}

void sourcepathchanged(Host& s) {
  if (!s.dbg || !s.frame) return;
  for (HWND pane : sourcepanes(s)) {
    SourcePane* r = recordof<SourcePane>(pane);
    if (!r) continue;
    if (r->main()) {
      // A file not found is forgotten, so that the next display looks for it along the new
      // path; one shown stays (a path that no longer finds it must not ask about it again).
      if (!r->loaded) r->file.clear();
    } else if (!r->loaded) {
      const FileRecord* file = s.dbg->debug.findfile(r->file);
      if (std::optional<std::string> text = loadsource(s, file, r->file, false)) {
        settextof(pane, *r, r->file, std::move(text), 0);
        updatescroll(pane, *r);
        InvalidateRect(pane, nullptr, TRUE);
      }
    }
  }
  if (s.dbg->loader.program().empty()) return;  // nothing is shown before a program is loaded
  s.showcurrentposition();
  s.refreshplaceholders();
}

bool editsourcepath(Host& s) {
  if (!editsourcepathdialog(s)) return false;
  sourcepathchanged(s);
  return true;
}

void closeviewwindows(Host& s) {
  for (HWND pane : sourcepanes(s))
    if (SourcePane* r = recordof<SourcePane>(pane); r && !r->main())
      SendMessageA(s.client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(GetParent(pane)), 0);
  closebreakpoints(s);
}

}  // namespace kiv::views
