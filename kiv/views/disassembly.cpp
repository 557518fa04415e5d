// The disassembly window's pane (ASMWIN) inside the ASMHOST host that the shell opens from
// the Show menu: one line per instruction from the first address, the PC line and the
// instructions of the PC's source line highlighted (from its line record up to the next
// one), the addresses that carry an address or symbol event marked in the event's colour.
// Its bar's Dump writes the lines shown as a code dump.
//
// The record keeps the lines' addresses and texts (model/viewtext's disassemblyline over
// the decoder's text). After a stop the lines are kept when the PC and its source line lie
// among those that show whole in the window, else rebuilt from the start of the PC's source
// line. Scrolling up steps back one instruction by the lengths the decoder reads; down starts
// at the second line. The pane's window text is the PC line without markup, for whoever reads
// windows. A double click or a right press on an address sets or edits its breakpoint, on a
// word opens the assembler word popup (popups.cpp). While the program has a second execution
// context a lower pane follows the PC for it, its highlight the line record at the PC (that
// context has no frames).
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "kiv/base/decoder.h"
#include "kiv/views/host.h"
#include "kiv/views/model/commands.h"
#include "kiv/views/model/eventlist.h"
#include "kiv/shared/printing.h"
#include "kiv/views/model/sourcetext.h"
#include "kiv/views/model/viewtext.h"
#include "kiv/views/painting.h"
#include "kiv/views/state.h"
#include "kiv/views/views.h"

namespace kiv::views {
namespace {

constexpr UINT kFollowPc = WM_APP + 0x24;  // posted by a thread other than the GUI's

// The cells of a line: the address, then the opcode bytes, then the instruction's text.
constexpr int kAddressCells = 4, kTextCell = 17;

struct DisassemblyPane {
  Host* shell = nullptr;
  std::uint16_t first = 0;
  std::uint16_t hlstart = 0, hlend = 0;  // the PC's source line, or the PC alone
  std::vector<std::uint16_t> addresses;
  std::vector<std::string> texts;
  int lineheight = 16, charwidth = 8;
  int context = 0;  // 0 the upper pane, 1 the second context's lower pane
  PaintRecord* record = nullptr;
};

// The length of the instruction at an address (an illegal opcode counts as 1 byte).
int lengthat(Core& core, std::uint16_t address, std::string* text = nullptr) {
  std::uint16_t n = doinstr(core, address, dodisasm, text);
  return n == kIllegalInstr || n == 0 ? 1 : n;
}

int linecount(HWND pane, const DisassemblyPane& r) {
  RECT c;
  GetClientRect(pane, &c);
  return std::max(1, linesinwindow(static_cast<int>(c.bottom), r.lineheight));
}

void build(HWND pane, DisassemblyPane& r, std::uint16_t from) {
  Core& core = r.shell->dbg->core;
  r.first = from;
  r.addresses.clear();
  r.texts.clear();
  std::uint16_t a = from;
  for (int i = 0, n = linecount(pane, r); i < n; ++i) {
    std::string text;
    int length = lengthat(core, a, &text);
    std::uint8_t bytes[6];
    for (int k = 0; k < length && k < 6; ++k) bytes[k] = core.mem.peekbyte(static_cast<std::uint16_t>(a + k));
    r.addresses.push_back(a);
    r.texts.push_back(disassemblyline(a, bytes, length, text));
    a = static_cast<std::uint16_t>(a + length);
  }
}

// The highlight of the PC: in source code every instruction of its source line (from the
// line record at or below the PC up to the next line record), else the PC alone.
void highlight(DisassemblyPane& r, std::uint16_t pc) {
  Debugger& d = *r.shell->dbg;
  r.hlstart = r.hlend = pc;
  if (!d.islineaddr(pc)) return;
  const DebugRecord* line = d.linerecat(pc);
  const DebugRecord* next = d.nextlinerec(line);
  if (line && next && line->loc <= pc && next->loc > pc) {
    r.hlstart = static_cast<std::uint16_t>(line->loc);
    r.hlend = static_cast<std::uint16_t>(next->loc);
  }
}

// Whether an address starts one of the lines that show whole in the window: after the window
// was made smaller, lines built for its old size lie below its bottom.
bool shows(HWND pane, const DisassemblyPane& r, std::uint16_t a) {
  RECT c;
  GetClientRect(pane, &c);
  auto whole = static_cast<std::size_t>(std::max(1, static_cast<int>(c.bottom) / r.lineheight));
  auto end = r.addresses.begin() + static_cast<std::ptrdiff_t>(std::min(whole, r.addresses.size()));
  return std::find(r.addresses.begin(), end, a) != end;
}

void settext(HWND pane, const DisassemblyPane& r) {
  std::uint16_t pc = r.shell->dbg->core.regs.pc;
  std::string t;
  for (std::size_t i = 0; i < r.addresses.size(); ++i)
    if (r.addresses[i] == pc) t = shell::printableline(r.texts[i]);
  SetWindowTextA(pane, t.c_str());
}

void follow(HWND pane, DisassemblyPane& r) {
  std::uint16_t pc = r.shell->dbg->core.regs.pc;
  highlight(r, pc);
  bool inside = shows(pane, r, pc) && shows(pane, r, r.hlstart) && static_cast<int>(r.addresses.size()) >= linecount(pane, r);
  if (!inside) build(pane, r, r.hlstart);
  settext(pane, r);
  InvalidateRect(pane, nullptr, TRUE);
}

void paint(HWND pane, DisassemblyPane& r) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(pane, &ps);
  Host& s = *r.shell;
  HGDIOBJ oldfont = selectfont(dc, s.fontof(shell::FontKind::assembler), r.lineheight, r.charwidth);
  if (r.record) r.record->geometry(r.charwidth, r.lineheight);
  if (static_cast<int>(r.addresses.size()) < linecount(pane, r)) build(pane, r, r.first);
  RECT client;
  GetClientRect(pane, &client);
  const shell::Colors& colours = s.settings.colors;
  auto colour = [&](shell::Highlight h) { return static_cast<COLORREF>(colours.highlight[static_cast<int>(h)]); };
  std::uint16_t pc = s.dbg->core.regs.pc;
  for (std::size_t i = 0; i < r.addresses.size(); ++i) {
    std::uint16_t a = r.addresses[i];
    bool pcline = a == pc;
    bool inside = a >= r.hlstart && a < r.hlend;
    COLORREF background = pcline ? colour(shell::Highlight::instruction)
                          : inside ? colour(shell::Highlight::assembler) : RGB(255, 255, 255);
    const EventRecord* e = addresseventat(s.dbg->events.list(), a);
    COLORREF addressback = !e ? RGB(255, 255, 255) : colour(e->on ? shell::Highlight::bkpton : shell::Highlight::bkptoff);
    int top = static_cast<int>(i) * r.lineheight;
    int split = kAddressCells * r.charwidth;
    fillback(dc, r.record, {0, top, split, top + r.lineheight}, addressback);
    fillback(dc, r.record, {split, top, client.right, top + r.lineheight}, background);
    SetBkColor(dc, addressback);
    LinePaint address{dc, top, 0, r.charwidth, s.textcolour(shell::FontKind::assembler), false, coldisasmtext, r.record};
    paintline(address, colours, std::string_view(r.texts[i]).substr(0, kAddressCells), 0);
    SetBkColor(dc, background);
    LinePaint p{dc, top, 0, r.charwidth, pcline ? RGB(255, 255, 255) : s.textcolour(shell::FontKind::assembler),
                s.syntaxcolouring && !pcline, coldisasmtext, r.record};
    paintline(p, colours, std::string_view(r.texts[i]).substr(kAddressCells), kAddressCells);
  }
  SelectObject(dc, oldfont);
  EndPaint(pane, &ps);
}

void scroll(HWND pane, DisassemblyPane& r, WPARAM request) {
  if (r.shell->runningflag) {
    Host::messbeep();
    return;
  }
  Core& core = r.shell->dbg->core;
  int page = std::max(1, linecount(pane, r) - 1);
  int steps = scrolltarget(request, 0, page);
  std::uint16_t a = r.first;
  for (; steps < 0; ++steps)
    a = static_cast<std::uint16_t>(a - disassemblystepback(a, [&](std::uint16_t at) { return lengthat(core, at); }));
  for (; steps > 0; --steps) a = static_cast<std::uint16_t>(a + lengthat(core, a));
  build(pane, r, a);
  SetScrollPos(pane, SB_VERT, 1, TRUE);
  InvalidateRect(pane, nullptr, TRUE);
}

// A double click or a right press on a line (from 0) at a cell. On the address: the event
// there through the breakpoint popup (at once with Shift, Ctrl or both) on a right press, or
// a new breakpoint (a watchpoint with W held) where there is none. On the text: the word
// there becomes the selected word and the assembler word popup acts on it.
void click(HWND pane, DisassemblyPane& r, UINT message, int row, int cell, UINT keys, LPARAM point) {
  if (row < 0 || row >= static_cast<int>(r.texts.size())) return;
  Host& s = *r.shell;
  if (cell < kAddressCells) {
    std::uint16_t address = r.addresses[static_cast<std::size_t>(row)];
    const EventRecord* e = addresseventat(s.dbg->events.list(), address);
    if (!e) {
      s.runcommand(addressclickcommand(address, GetKeyState('W') < 0).c_str());
      eventschanged(s);
      return;
    }
    if (message != WM_RBUTTONDOWN) return;
    bool shift = keys & MK_SHIFT, ctrl = keys & MK_CONTROL;
    int item = shift && ctrl ? itemedit : shift ? itemonoff : ctrl ? itemdelete
                                                                 : trackpopup(s.instance, "RBKPTPOPUP", pane, point, [](HMENU) {});
    if (item) eventcommand(s, pane, item, *e);
    return;
  }
  if (cell < kTextCell) return;
  std::optional<WordHit> hit = wordatcell(r.texts[static_cast<std::size_t>(row)], cell);
  if (!hit || hit->word.empty()) return;
  stateof(s).word = hit->word;
  wordpopup(s, pane, point, keys, nullptr);
}

LRESULT CALLBACK paneproc(HWND pane, UINT message, WPARAM wparam, LPARAM lparam) {
  DisassemblyPane* r = recordof<DisassemblyPane>(pane);
  if (panebasics(pane, message, lparam, r, paint)) return 0;
  switch (message) {
    case kFollowPc:
      if (r) followpc(GetParent(pane));
      return 0;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
      if (r)
        click(pane, *r, message, static_cast<short>(HIWORD(lparam)) / r->lineheight,
              static_cast<short>(LOWORD(lparam)) / r->charwidth, static_cast<UINT>(wparam), lparam);
      return 0;
    case WM_VSCROLL:
      if (r && LOWORD(wparam) != SB_ENDSCROLL && LOWORD(wparam) != SB_THUMBTRACK) scroll(pane, *r, wparam);
      return 0;
    case WM_COMMAND:
      if (r && LOWORD(wparam) == CM_DUMP && !r->shell->runningflag && !r->addresses.empty())
        r->shell->dumpcode(r->first, r->addresses.back());
      return 0;
    case WM_CHAR:
    case 1041:
    case 0x410: {  // characters forwarded by the host and by the frame
      if (!r) break;
      runkey(*r->shell, disassemblykeycommand(static_cast<char>(wparam)));
      return 0;
    }
  }
  return DefWindowProcA(pane, message, wparam, lparam);
}

}  // namespace

namespace {

HWND newpane(Host& s, HWND pane, int context) {
  HWND host = GetParent(pane);
  if (HWND bar = s.createchildmenu(host, LoadMenuA(s.instance, kivres::kDisassemblyBarMenu), context)) {
    SetWindowLongPtrA(pane, 0, reinterpret_cast<LONG_PTR>(bar));
    placepanes(host);
  }
  auto* r = new DisassemblyPane;
  r->shell = &s;
  r->context = context;
  setrecord(pane, r);
  SetScrollRange(pane, SB_VERT, 0, 2, FALSE);
  SetScrollPos(pane, SB_VERT, 1, TRUE);
  follow(pane, *r);
  return pane;
}

// The lower pane made or removed as the loaded program has a second context, and followed.
void secondpane(Host& s, HWND host) {
  const bool two = s.dbg && s.dbg->debug.secondcontext();
  HWND second = secondpaneof(host);
  if (two && !second) {
    if ((second = setsecondpane(s, host, true, kDisassemblyPaneClass, paneproc))) newpane(s, second, 1);
  } else if (!two && second) {
    setsecondpane(s, host, false, kDisassemblyPaneClass, paneproc);
  } else if (DisassemblyPane* r = second ? recordof<DisassemblyPane>(second) : nullptr) {
    follow(second, *r);
  }
}

}  // namespace

HWND createdisassemblypane(Host& s, HWND host) {
  HWND pane = s.dbg ? makepane(s, host, kDisassemblyPaneClass, paneproc) : nullptr;
  if (!pane) return nullptr;
  newpane(s, pane, 0);
  secondpane(s, host);
  return pane;
}

void followpc(HWND host) {
  HWND pane = reinterpret_cast<HWND>(GetWindowLongPtrA(host, 0));
  if (!pane) return;
  if (GetWindowThreadProcessId(pane, nullptr) != GetCurrentThreadId()) {
    PostMessageA(pane, kFollowPc, 0, 0);  // windows are touched by the GUI thread only
    return;
  }
  DisassemblyPane* r = recordof<DisassemblyPane>(pane);
  if (!r) return;
  follow(pane, *r);
  secondpane(*r->shell, host);
}

}  // namespace kiv::views
