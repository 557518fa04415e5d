// The stack window's pane (STACKWIN) inside the STACKHOST host: one line per active C
// function, "name(arguments)", newest at the top and the block aligned to the pane's bottom
// edge, so that with more frames than fit the oldest show first. The lines are made once, when
// the core tells of a function's entry (`pushframeentry`: the arguments as they were at the
// call), kept in a list of the program's (also while the window is closed) and dropped at the
// function's return; the pane shows them from the current frame's down (after `move` the
// frames above it are not shown). A double click or a right press on a line opens the frame
// browser on that frame. The pane's window text is the lines, newest first, for whoever
// reads windows.
#include <string>
#include <vector>

#include "kiv/dataviews/dataviews.h"
#include "kiv/dataviews/model/stacktext.h"
#include "kiv/dataviews/panes.h"
#include "kiv/views/host.h"
#include "kiv/views/views.h"
#include "kiv/views/painting.h"

namespace kiv::dataviews {
namespace {

constexpr UINT kViewCharAlt = 1041;  // a character forwarded by the host

struct StackPane {
  views::Host* shell = nullptr;
  std::vector<StackEntry> entries;
  int offset = 0;
  int lineheight = 16;
  views::PaintRecord* record = nullptr;
};

// The entries of the calls in progress, oldest first, as the core told of them: one list for
// the program, kept as a property of the frame.
std::vector<StackEntry>& calls(views::Host& s) {
  constexpr const char* kProperty = "KivStackEntries";
  auto* list = static_cast<std::vector<StackEntry>*>(GetPropA(s.frame, kProperty));
  if (!list) {
    list = new std::vector<StackEntry>;
    SetPropA(s.frame, kProperty, list);
  }
  return *list;
}

int height(HWND pane) {
  RECT c;
  GetClientRect(pane, &c);
  return static_cast<int>(c.bottom);
}

void setscroll(HWND pane, const StackPane& r) {
  StackLayout l = stacklayout(static_cast<int>(r.entries.size()), height(pane), r.lineheight, r.offset);
  SetScrollRange(pane, SB_VERT, 0, l.range, FALSE);
  SetScrollPos(pane, SB_VERT, l.range - r.offset, TRUE);
}

void rebuild(HWND pane, StackPane& r) {
  Debugger& d = *r.shell->dbg;
  r.entries = shownentries(calls(*r.shell), d.frames.current());
  r.offset = 0;
  std::string text;
  for (const StackEntry& e : r.entries) text += e.text + "\r\n";
  SetWindowTextA(pane, text.c_str());
  setscroll(pane, r);
  InvalidateRect(pane, nullptr, TRUE);
}

void draw(HWND pane, HDC dc, StackPane& r) {
  views::Host& s = *r.shell;
  PaneFont font(s, dc, shell::FontKind::stack);
  r.lineheight = font.height;
  if (!IsIconic(GetParent(pane)) && !IsIconic(s.frame)) {
    StackLayout l = stacklayout(static_cast<int>(r.entries.size()), height(pane), r.lineheight, r.offset);
    if (r.record) r.record->geometry(font.width, r.lineheight);
    for (std::size_t i = 0; i < r.entries.size(); ++i)
      views::drawtext(dc, r.record, 0, l.top + static_cast<int>(i) * r.lineheight, r.entries[i].text);
  }
}

void paint(HWND pane, StackPane& r) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(pane, &ps);
  draw(pane, dc, r);
  EndPaint(pane, &ps);
}

void scroll(HWND pane, StackPane& r, WPARAM request) {
  int h = height(pane);
  int range = stacklayout(static_cast<int>(r.entries.size()), h, r.lineheight, 0).range;
  int page = h / std::max(1, r.lineheight);
  int offset = r.offset;
  switch (LOWORD(request)) {
    case SB_LINEUP: offset = stackscroll(StackScroll::lineup, offset, range, page); break;
    case SB_LINEDOWN: offset = stackscroll(StackScroll::linedown, offset, range, page); break;
    case SB_PAGEUP: offset = stackscroll(StackScroll::pageup, offset, range, page); break;
    case SB_PAGEDOWN: offset = stackscroll(StackScroll::pagedown, offset, range, page); break;
    case SB_TOP: offset = stackscroll(StackScroll::top, offset, range, page); break;
    case SB_BOTTOM: offset = stackscroll(StackScroll::bottom, offset, range, page); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: offset = std::clamp(range - static_cast<int>(HIWORD(request)), 0, range); break;
    default: return;
  }
  if (offset == r.offset) return;
  r.offset = offset;
  setscroll(pane, r);
  InvalidateRect(pane, nullptr, TRUE);
}

void keydown(HWND pane, StackPane& r, WPARAM key) {
  WPARAM request = 0;
  switch (key) {
    case VK_PRIOR: request = SB_PAGEUP; break;
    case VK_NEXT: request = SB_PAGEDOWN; break;
    case VK_HOME: request = SB_TOP; break;
    case VK_END: request = SB_BOTTOM; break;
    case VK_UP: request = SB_LINEUP; break;
    case VK_DOWN: request = SB_LINEDOWN; break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_F1: return;
    default: views::Host::messbeep(); return;
  }
  scroll(pane, r, request);
}

// A double click or a right press on an entry opens the frame browser on its frame.
void click(StackPane& r, HWND pane, int y) {
  std::optional<int> at = stackentryat(static_cast<int>(r.entries.size()), height(pane), r.lineheight, r.offset, y);
  if (!at) return;
  const FrameRecord* frame = r.entries[static_cast<std::size_t>(*at)].frame;
  if (!frame || !frame->func) return;
  const std::string* file = frame->func->file ? &frame->func->file->name : nullptr;
  views::browsefunction(*r.shell, frame->func->name, file, static_cast<int>(frame->line));
}

void save(StackPane& r) {
  savetextfile(*r.shell, SavedKind::stack, stackfile(r.entries));
}

const char* printline(int first, void* a, void*) {
  auto& r = *static_cast<StackPane*>(a);
  static thread_local std::size_t next = 0;
  static thread_local std::string line;
  if (first) next = 0;
  if (next >= r.entries.size()) return nullptr;
  line = r.entries[next++].text + "\n";
  return line.c_str();
}

LRESULT CALLBACK paneproc(HWND pane, UINT message, WPARAM wparam, LPARAM lparam) {
  StackPane* r = views::recordof<StackPane>(pane);
  if (!r) return DefWindowProcA(pane, message, wparam, lparam);
  if (views::answerpaintrecord(pane, message, lparam, r->record)) return TRUE;
  switch (message) {
    case WM_PAINT: paint(pane, *r); return 0;
    case WM_VSCROLL: scroll(pane, *r, wparam); return 0;
    case WM_KEYDOWN: keydown(pane, *r, wparam); return 0;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: click(*r, pane, static_cast<short>(HIWORD(lparam))); return 0;
    case WM_CHAR:
    case kViewCharAlt: return 0;
    case WM_SIZE:
      // The lines are laid out from the pane's bottom edge: a new size moves every one of
      // them, so all of the pane is painted again (as a class with vertical redraw would).
      r->offset = 0;
      setscroll(pane, *r);
      InvalidateRect(pane, nullptr, TRUE);
      break;
    case WM_COMMAND:
      if (LOWORD(wparam) == CM_CHILDSAVE) save(*r);
      if (LOWORD(wparam) == CM_CHILDPRINT) r->shell->printfile("STACK LAYOUT", printline, r, nullptr);
      return 0;
    case WM_DESTROY:
      delete r;
      views::setrecord<StackPane>(pane, nullptr);
      break;
  }
  return DefWindowProcA(pane, message, wparam, lparam);
}

}  // namespace

HWND createstackpane(views::Host& s, HWND host) {
  auto record = std::make_unique<StackPane>();
  StackPane* r = record.get();
  r->shell = &s;
  HWND pane = createpane(s, host, kStackPaneClass, paneproc, kivres::kGenericBarMenu, WS_VSCROLL, std::move(record));
  if (pane) rebuild(pane, *r);
  return pane;
}

bool refreshstackpane(HWND pane) {
  if (StackPane* r = views::recordof<StackPane>(pane)) rebuild(pane, *r);
  return true;
}

void pushstackentry(views::Host& s, std::string_view text) {
  if (s.frame && s.dbg) calls(s).push_back({std::string(text), s.dbg->frames.current()});
}

void dropstackentry(views::Host& s) {
  if (s.frame && !calls(s).empty()) calls(s).pop_back();
}

void clearstackentries(views::Host& s) {
  if (!s.frame || calls(s).empty()) return;
  calls(s).clear();
  for (HWND pane : panesofclass(s, kStackPaneClass)) refreshstackpane(pane);
}

}  // namespace kiv::dataviews
