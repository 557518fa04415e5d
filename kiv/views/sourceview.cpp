// The main source window: a KIVCHOST host "Source" holding one KIVWIN pane that shows the
// file of the current position with its lines numbered and the current line marked, and,
// while the loaded program has a second execution context, a lower pane that shows the
// line of the PC in that context's terms (it has no frames: the line record at the PC).
//
// The pane's record holds the display text (coloured by model/sourcetext), the file it came
// from, the first visible line and the marked line. After every stop `showposition` loads
// another file only when the position moved to one, and scrolls only when the marked line
// left the window. The pane's window text names the file, the marked line and its text
// ("cprog.c:12 |     count = 3;"), so tools and tests read the position without pixels.
// After each line number come the coverage columns of the frame's Source Information mode
// (model/viewtext's coverageCells); a double click or right press on the text acts on the
// word there (popups.cpp). Browsers of a file and frame browsers of a function's line are
// panes of the same kind.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "kiv/gui/shell.h"
#include "kiv/views/model/commands.h"
#include "kiv/views/model/eventlist.h"
#include "kiv/gui/model/printing.h"
#include "kiv/views/model/sourcetext.h"
#include "kiv/views/model/viewtext.h"
#include "kiv/views/painting.h"
#include "kiv/views/state.h"
#include "kiv/views/views.h"

namespace kiv::views {
namespace {

constexpr UINT kShowPosition = WM_APP + 0x23;  // posted by a thread other than the GUI's

struct SourcePane {
  gui::Shell* shell = nullptr;
  std::string file;
  std::string text;
  int lines = 0;
  int first = 0;     // lines above the window
  int marked = 0;    // the current line, 0 for none
  int lineheight = 16, charwidth = 8;
  bool browser = false;  // a source browser: no current position, no run keys
  int context = 0;        // of a main source pane: 0 upper, 1 the second context's lower
  int printed = 0;        // lines handed to the printer
  std::string printline;  // the line last handed out
};

// The messages of the shell's search: line count, a line's length, a line copied (into a
// buffer one longer than its length), and a found line brought into view.
constexpr UINT kSearchLineLength = 1026, kSearchShowLine = 1036, kSearchCopyLine = 1044, kSearchLineCount = 1045;

// The file's display text, found along the source path; none when no candidate opens.
std::optional<std::string> loadsource(gui::Shell& s, const FileRecord* file, const std::string& name) {
  for (const std::string& path : sourceCandidates(s.dbg->sourcepath, name)) {
    std::ifstream in(path, std::ios::binary);
    if (!in) continue;
    std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The status bar's gauge follows the colouring of the file.
    auto size = static_cast<std::uint32_t>(raw.size());
    s.gaugestart(true, size);
    std::string text = colourSourceText(raw, sourceLanguage(name, file), WordTables::help());
    s.gaugeadd(size);
    s.gaugestart(false, size);
    return text;
  }
  return std::nullopt;
}

int visiblelines(HWND pane, const SourcePane& r) {
  RECT c;
  GetClientRect(pane, &c);
  return std::max(1, static_cast<int>(c.bottom) / r.lineheight);
}

void updatescroll(HWND pane, const SourcePane& r) {
  SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, r.lines - 1),
                static_cast<UINT>(visiblelines(pane, r)), r.first, 0};
  SetScrollInfo(pane, SB_VERT, &si, TRUE);
}

// The pane's window text: where the mark stands, for whoever reads windows.
void settext(HWND pane, const SourcePane& r) {
  std::string t;
  if (!r.file.empty() && r.marked > 0) {
    std::string line = shell::printableLine(textLine(r.text, r.marked));
    t = r.file + ":" + std::to_string(r.marked) + " | " + line;
  }
  SetWindowTextA(pane, t.c_str());
}

// The coverage mode that the frame's Source Information menu chose.
CoverageMode coveragemode(const gui::Shell& s) {
  if (s.addressdisplay) return CoverageMode::address;
  switch (s.coverage) {
    case CM_COVERICONIC: return CoverageMode::iconic;
    case CM_COVERTIMING: return CoverageMode::timing;
    case CM_COVEREXECUTIONS: return CoverageMode::executions;
    default: return CoverageMode::none;
  }
}

// The line record of a line of a file: its address, executions and cycles.
std::optional<LineCoverage> linecoverage(gui::Shell& s, const std::string& file, int line) {
  for (const DebugRecord& d : s.dbg->debugrecs)
    if (d.kind == rkline && d.line == line && d.text == file) return LineCoverage{d.loc, d.count, d.cycles};
  return std::nullopt;
}

// The "Address of" box of a line's code, or the message that it has none.
void showlineaddress(gui::Shell& s, const std::string& file, int line) {
  std::optional<LineCoverage> c = linecoverage(s, file, line);
  if (!c) {
    s.dbg->puterror(" No code at that location\n");
    return;
  }
  char text[16];
  std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(c->address));
  MessageBoxA(s.frame, text, "Address of", MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
}

// The cells before a line's text: the number's digits, the marker cell and the number column.
int textstart(const gui::Shell& s, const SourcePane& r) {
  return static_cast<int>(std::to_string(std::max(1, r.lines)).size()) + 1 +
         coverageTextWidth(coveragemode(s), 0, kCoverageNumberWidth);
}

void paintmarker(HDC dc, HINSTANCE instance, CoverageCells::Marker marker, int x, int y, int width, int height) {
  if (marker == CoverageCells::blank) return;
  HBITMAP map = LoadBitmapA(instance, marker == CoverageCells::markRun ? "COVERONMAP" : "COVEROFFMAP");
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

void paint(HWND pane, SourcePane& r) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(pane, &ps);
  gui::Shell& s = *r.shell;
  HGDIOBJ oldfont = selectfont(dc, s.fontof(shell::FontKind::source), r.lineheight, r.charwidth);
  RECT client;
  GetClientRect(pane, &client);
  const int digits = static_cast<int>(std::to_string(std::max(1, r.lines)).size());
  const shell::Colors& colours = s.settings.colors;
  const CoverageMode mode = coveragemode(s);
  const COLORREF ink = s.textcolour(r.browser ? shell::FontKind::browser : shell::FontKind::source);
  for (int row = ps.rcPaint.top / r.lineheight; row * r.lineheight < ps.rcPaint.bottom; ++row) {
    int n = r.first + row + 1;
    if (n > r.lines) break;
    bool marked = n == r.marked;
    COLORREF background = marked ? static_cast<COLORREF>(colours.highlight[static_cast<int>(shell::Highlight::source)])
                                 : RGB(255, 255, 255);
    RECT band{0, row * r.lineheight, client.right, (row + 1) * r.lineheight};
    HBRUSH brush = CreateSolidBrush(background);
    FillRect(dc, &band, brush);
    DeleteObject(brush);
    SetBkColor(dc, background);
    std::string number = std::to_string(n);
    number.insert(0, static_cast<std::size_t>(digits) - number.size(), ' ');
    LinePaint p{dc, band.top, 0, r.charwidth, marked ? RGB(255, 255, 255) : ink, s.syntaxcolouring && !marked, -1};
    // A line with a code event shows its number in the event's colour.
    if (const EventRecord* e = codeEventAtLine(s.dbg->events, r.file, n); e && !marked)
      p.text = static_cast<COLORREF>(colours.highlight[static_cast<int>(e->on ? shell::Highlight::bkptOn : shell::Highlight::bkptOff)]);
    int cell = paintline(p, colours, number, 0);
    CoverageCells cover = coverageCells(mode, mode == CoverageMode::none ? std::nullopt : linecoverage(s, r.file, n));
    paintmarker(dc, s.instance, cover.marker, cell * r.charwidth, band.top, r.charwidth, r.lineheight);
    ++cell;
    if (!cover.number.empty()) {
      p.text = cover.number.front() == ' ' ? p.text : cover.executed ? RGB(0, 128, 0) : RGB(255, 0, 0);
      cell = paintline(p, colours, cover.number, cell);
    }
    p.text = marked ? RGB(255, 255, 255) : ink;
    paintline(p, colours, textLine(r.text, n), cell);
  }
  SelectObject(dc, oldfont);
  EndPaint(pane, &ps);
}

void scrollto(HWND pane, SourcePane& r, int first) {
  first = clampFirstLine(first, r.lines, visiblelines(pane, r));
  if (first == r.first) return;
  r.first = first;
  updatescroll(pane, r);
  InvalidateRect(pane, nullptr, TRUE);
}

// The word at a text cell of a line becomes the selected word, and the popup of the file's
// language acts on it.
void wordclick(HWND pane, SourcePane& r, int line, int cell, UINT keys, LPARAM point) {
  gui::Shell& s = *r.shell;
  std::optional<WordHit> hit = wordAtCell(textLine(r.text, line), cell);
  if (!hit || hit->word.empty()) return;
  stateof(s).word = hit->word;
  const FileRecord* file = s.dbg->findfile(r.file);
  viewwordaction(s, pane, point, keys, sourceLanguage(r.file, file), &r.file);
}

int numberdigits(const SourcePane& r) { return static_cast<int>(std::to_string(std::max(1, r.lines)).size()); }

// A double click or a right press on a line number: the breakpoints of that line, at once
// with Shift, Ctrl or both, else through the source line popup. On the text: the word there.
void lineclick(HWND pane, SourcePane& r, UINT message, WPARAM keys, LPARAM lparam) {
  gui::Shell& s = *r.shell;
  int line = r.first + 1 + static_cast<short>(HIWORD(lparam)) / r.lineheight;
  int cell = static_cast<short>(LOWORD(lparam)) / r.charwidth;
  int digits = numberdigits(r);
  if (r.file.empty() || line > r.lines) return;
  if (int text = textstart(s, r); cell >= text) {
    wordclick(pane, r, line, cell - text, static_cast<UINT>(keys), lparam);
    return;
  }
  if (cell >= digits) {
    if (coverageColumnAt(coveragemode(s), digits, cell))
      if (std::optional<LineCoverage> c = linecoverage(s, r.file, line))
        s.messagedialog(pane, false, false, r.file + ":" + std::to_string(line) + " ", lineCoverageText(*c));
    return;
  }
  const EventRecord* e = codeEventAtLine(s.dbg->events, r.file, line);
  bool shift = keys & MK_SHIFT, ctrl = keys & MK_CONTROL;
  bool wheld = GetKeyState('W') < 0;
  if (message == WM_LBUTTONDBLCLK) {
    if (e) eventcommand(s, pane, itemOnOff, *e);
    else if (Command c = lineClickCommand(r.file, line, line, static_cast<int>((shift ? keyShift : 0) | (ctrl ? keyCtrl : 0)), wheld); c.ok())
      s.runcommand(c.text.c_str());
    eventschanged(s);
    return;
  }
  int item = 0;
  if (e && shift && ctrl) item = itemEdit;
  else if (e && shift) item = itemOnOff;
  else if (e && ctrl) item = itemDelete;
  else {
    item = trackpopup(s.instance, "CLINEPOPUP", pane, lparam, [&](HMENU popup) {
      EnableMenuItem(popup, itemSetBreak, MF_BYCOMMAND | (e ? MF_GRAYED : MF_ENABLED));
      for (int id : {itemOnOff, itemDelete, itemEdit}) EnableMenuItem(popup, id, MF_BYCOMMAND | (e ? MF_ENABLED : MF_GRAYED));
    });
  }
  if (item == CM_LINEADDRESSOF) {
    showlineaddress(s, r.file, line);
    if (e) refreshbreakpoints(s);
  } else if (item == itemSetBreak) {
    if (Command c = lineClickCommand(r.file, line, line, 0, false); c.ok()) s.runcommand(c.text.c_str());
    eventschanged(s);
  } else if (e) {
    eventcommand(s, pane, item, *e);
  }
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
  r.printline = shell::printableLine(textLine(r.text, ++r.printed)) + "\n";
  return r.printline.c_str();
}

// The commands that reach a pane from the frame through its host: Print, the search, and
// the coverage choices, which set the mode that every source pane shows.
void panecommand(HWND pane, SourcePane& r, int id) {
  gui::Shell& s = *r.shell;
  if (id == CM_CHILDPRINT && !r.file.empty()) s.printfile(r.file.c_str(), printsource, &r, nullptr);
  else if (id >= CM_FIND && id <= CM_FINDCANCEL) s.searchcommand(pane, id);
  else if (id >= CM_COVERICONIC && id <= CM_COVERADDRESS) SendMessageA(s.frame, WM_COMMAND, static_cast<WPARAM>(id), 0);
}

LRESULT CALLBACK paneproc(HWND pane, UINT message, WPARAM wparam, LPARAM lparam) {
  SourcePane* r = recordof<SourcePane>(pane);
  if (panebasics(pane, message, r, paint)) return 0;
  switch (message) {
    case WM_VSCROLL:
      if (r) scrollto(pane, *r, scrolltarget(wparam, r->first, visiblelines(pane, *r)));
      return 0;
    case WM_SIZE:
      if (r) updatescroll(pane, *r);
      break;
    case WM_CHAR:
    case 1041: {  // a character forwarded by the host
      if (!r) break;
      if (r->browser) gui::Shell::messbeep();
      else runkey(*r->shell, sourceKeyCommand(static_cast<char>(wparam), r->shell->runningflag));
      return 0;
    }
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
      if (r) lineclick(pane, *r, message, wparam, lparam);
      return 0;
    case kViewLineText: {
      auto* request = reinterpret_cast<const LineRequest*>(lparam);
      if (!r || !request) return -1;
      return copyTextLine(r->text, static_cast<int>(wparam), request->buffer, request->size);
    }
    case kShowPosition:
      if (r) showposition(*r->shell);
      return 0;
    case WM_COMMAND:
      if (r) panecommand(pane, *r, LOWORD(wparam));
      return 0;
    case kSearchLineCount:
      return r ? r->lines : 0;
    case kSearchLineLength:
      return r ? static_cast<LRESULT>(shell::printableLine(textLine(r->text, static_cast<int>(wparam))).size()) : 0;
    case kSearchCopyLine: {
      if (!r || !lparam || static_cast<int>(wparam) < 1) return 0;
      std::string line = shell::printableLine(textLine(r->text, static_cast<int>(wparam)));
      std::copy(line.begin(), line.end(), reinterpret_cast<char*>(lparam));
      reinterpret_cast<char*>(lparam)[line.size()] = '\0';
      return static_cast<LRESULT>(line.size());
    }
    case kSearchShowLine:
      if (r) {
        int line = static_cast<int>(lparam), visible = visiblelines(pane, *r);
        if (line <= r->first || line > r->first + visible) scrollto(pane, *r, firstLineShowing(line));
      }
      return 0;
    case kViewClickAt:
      if (r) {
        int line = static_cast<int>(wparam), cell = LOWORD(lparam);
        LPARAM point = MAKELPARAM(cell * r->charwidth + r->charwidth / 2, (line - r->first - 1) * r->lineheight);
        lineclick(pane, *r, WM_RBUTTONDOWN, HIWORD(lparam), point);
      }
      return 0;
  }
  return DefWindowProcA(pane, message, wparam, lparam);
}

SourcePane* newsourcepane(gui::Shell& s, HWND pane, int context) {
  auto* r = new SourcePane;
  r->shell = &s;
  r->context = context;
  setrecord(pane, r);
  return r;
}

// The main source window's pane of context 0, made with its host when missing.
HWND sourcepane(gui::Shell& s, bool make) {
  HWND host = FindWindowExA(s.client, nullptr, kSourceHostClass, nullptr);
  if (host) return reinterpret_cast<HWND>(GetWindowLongPtrA(host, 0));
  if (!make) return nullptr;
  host = s.createhost(kSourceHostClass, "Source", shell::Placed::source);
  HWND pane = makepane(s, host, kSourcePaneClass, paneproc);
  if (!pane) {
    if (host) SendMessageA(s.client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(host), 0);
    return nullptr;
  }
  newsourcepane(s, pane, 0);
  addbar(s, host, pane, kivres::kSourceBarMenu);  // Print, Search, Show
  return pane;
}

// Where a context stands in its source: context 0 at the line of its newest frame; the
// second context, which has no frames, at the line record of the PC.
struct Position {
  const FileRecord* file = nullptr;
  int line = 0;
};
Position contextposition(Debugger& d, int context) {
  if (context == 0) {
    const FrameRecord* at = d.frametop();
    if (at && at->func && at->func->file) return {at->func->file, static_cast<int>(at->line)};
    return {};
  }
  const DebugRecord* line = d.linerecat(d.core.regs.pc);
  // A function's start record shares its address with its first statement's line record,
  // which is the line shown.
  if (line && line->kind == rkfuncstart)
    for (auto it = std::next(d.iteratorof(line)); it != d.debugrecs.end() && it->loc == line->loc; ++it)
      if (it->kind == rkline) {
        line = &*it;
        break;
      }
  if (line && line->func && line->func->file) return {line->func->file, line->line};
  return {};
}

// A main pane shown at its context's position: the file loaded when it changed, the line
// marked and kept in view; a position without source blanks the pane.
void showinpane(HWND pane, SourcePane& r) {
  gui::Shell& s = *r.shell;
  Position at = contextposition(*s.dbg, r.context);
  if (!at.file) {
    r.file.clear();
    r.text.clear();
    r.lines = r.first = r.marked = 0;
  } else {
    if (at.file->name != r.file) {
      std::optional<std::string> text = loadsource(s, at.file, at.file->name);
      r.file = at.file->name;
      r.text = text ? std::move(*text) : std::string();
      r.lines = textLineCount(r.text);
      r.first = 0;
    }
    r.marked = at.line <= r.lines ? at.line : 0;
    int visible = visiblelines(pane, r);
    if (r.marked && (r.marked <= r.first || r.marked > r.first + visible))
      r.first = clampFirstLine(firstLineShowing(r.marked), r.lines, visible);
  }
  updatescroll(pane, r);
  settext(pane, r);
  InvalidateRect(pane, nullptr, TRUE);
}

}  // namespace

void placesourcewindow(gui::Shell& s) { sourcepane(s, true); }

void showposition(gui::Shell& s) {
  HWND pane = sourcepane(s, false);
  if (pane && GetWindowThreadProcessId(pane, nullptr) != GetCurrentThreadId()) {
    PostMessageA(pane, kShowPosition, 0, 0);  // windows are touched by the GUI thread only
    return;
  }
  if (!s.dbg || s.dbg->loadcancel) return;
  refreshbreakpoints(s);
  const bool two = s.dbg->secondcontext;
  if (!pane && !contextposition(*s.dbg, 0).file && !(two && contextposition(*s.dbg, 1).file)) return;
  pane = pane ? pane : sourcepane(s, true);
  SourcePane* r = pane ? recordof<SourcePane>(pane) : nullptr;
  if (!r) return;
  showinpane(pane, *r);
  // The lower pane of the second context, made or removed as the loaded program has one.
  HWND host = GetParent(pane);
  HWND second = secondpaneof(host);
  if (two && !second && (second = setsecondpane(s, host, true, kSourcePaneClass, paneproc))) newsourcepane(s, second, 1);
  if (!two && second) setsecondpane(s, host, false, kSourcePaneClass, paneproc);
  if (SourcePane* lower = two && second ? recordof<SourcePane>(second) : nullptr) showinpane(second, *lower);
}

namespace {

// A browser of a file under a title: the one open activated, scrolled and marked (none
// returned), or a new one; a file not found is reported and leaves no window.
HWND openbrowser(gui::Shell& s, const std::string& title, const std::string& name, const FileRecord* file, int line,
                 int marked) {
  if (HWND host = FindWindowExA(s.client, nullptr, "KIVHOST", title.c_str())) {
    SendMessageA(s.client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(host), 0);
    HWND pane = reinterpret_cast<HWND>(GetWindowLongPtrA(host, 0));
    if (SourcePane* r = pane ? recordof<SourcePane>(pane) : nullptr; r && line > 0) {
      if (marked) {
        r->marked = marked;
        SetWindowTextA(pane, (title + ":" + std::to_string(marked)).c_str());
      }
      scrollto(pane, *r, line > 3 ? line - 3 : 0);
      InvalidateRect(pane, nullptr, TRUE);
    }
    return nullptr;
  }
  std::optional<std::string> text = loadsource(s, file, name);
  if (!text) {
    s.dbg->puterror({"Can't Open ", name, "\n"});
    return nullptr;
  }
  HWND host = s.createhost("KIVHOST", title.c_str(), shell::Placed::source);
  HWND pane = makepane(s, host, kSourcePaneClass, paneproc);
  if (!pane) {
    if (host) SendMessageA(s.client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(host), 0);
    s.dbg->puterror({"Can't create window for: ", name, "\n"});
    return nullptr;
  }
  auto* r = new SourcePane;
  r->shell = &s;
  r->browser = true;
  r->file = name;
  r->text = std::move(*text);
  r->lines = textLineCount(r->text);
  r->marked = marked <= r->lines ? marked : 0;
  setrecord(pane, r);
  addbar(s, host, pane, kivres::kSourceBarMenu);
  int visible = visiblelines(pane, *r);
  r->first = clampFirstLine(marked ? firstLineCentring(marked, visible) : line > 3 ? line - 3 : 0, r->lines, visible);
  updatescroll(pane, *r);
  // The window text names the line asked for, which does not follow the window's height.
  SetWindowTextA(pane, (title + ":" + std::to_string(marked ? marked : std::max(line, 1))).c_str());
  return pane;
}

}  // namespace

namespace {
BOOL CALLBACK repaintpane(HWND w, LPARAM) {
  char name[16] = {};
  GetClassNameA(w, name, sizeof name);
  if (std::string_view(name) == kSourcePaneClass) InvalidateRect(w, nullptr, TRUE);
  return TRUE;
}
}  // namespace

void repaintsourceviews(gui::Shell& s) { EnumChildWindows(s.client, repaintpane, 0); }

HWND browsefile(gui::Shell& s, const std::string& name, const FileRecord* file, int line) {
  return openbrowser(s, "Browser: " + name, name, file, line, 0);
}

HWND browsefunction(gui::Shell& s, const std::string& name, const std::string* file, int line) {
  const FileRecord* in = file ? s.dbg->findfile(*file) : nullptr;
  const FuncRecord* fn = s.dbg->findfunc(name, in);
  if (!fn || !fn->file) return nullptr;
  const std::string& filename = file ? *file : fn->file->name;
  if (line > 0) return openbrowser(s, "Frame Browser: " + filename, filename, fn->file, line, line);
  int first = static_cast<int>(fn->firstline);
  return openbrowser(s, "Browser: " + filename, filename, fn->file, first > 3 ? first - 2 : first, 0);
}

}  // namespace kiv::views
