// The list window (class LISTWIN): a read-only text of many lines with the views' colour and
// tag markup, scrolled by lines and character columns, with Save and Print for a hosted
// window and help for the words under a double click.
//
// The windows that fill a list build its text and hand it over with `listwintext` (the
// shell's part `ListWindows`, listwin.h, which made the window); the record lives in window
// word 1 (word 0 holds the host's child menu bar), names the part and is freed with the
// window. The text arithmetic (measuring, lines, what a click hits, the first line shown
// for a line) is the shared one (kiv/shared/listtext.h). Printing goes through `printfile`, a line
// at a time from the text with its markup taken out by the print loop.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

#include "kiv/gui/listwin.h"
#include "kiv/shared/listtext.h"
#include "kiv/views/paintrecord.h"
#include "kiv/views/views.h"

namespace kiv::gui {

namespace {

// Class name of the MDI child that frames a list of kind 1. `create` makes such a host and
// `closeall` compares class names with it, so both have to use the same name.
constexpr const char* kListHostClass = "LISTHOST";
constexpr int kListControlId = 1100;
// Indexes of the two window words. Each use multiplies them by sizeof(LONG_PTR), and
// `registerclass` reserves room for exactly two, so a third word needs a larger cbWndExtra too.
constexpr int kBarWord = 0, kRecordWord = 1;

// Private messages of the class (lines from 1).
constexpr UINT kLineLength = 1026, kCopyLine = 1028, kShowAt = 1030, kMeasureAt = 1031, kFirstLine = 1032,
               kFontColour = 1034, kPaintNow = 1037, kSetScrollBars = 1038, kOverwriteLine = 1042;
// The text views' messages that the search uses, answered so that a list can be searched.
constexpr UINT kShowLine = 1036, kViewCopyLine = 1044, kLineCount = 1045;

// What one list window knows. `firstline` and `firstcolumn` count from 0 while the messages and
// `shell::listline` count lines from 1, hence the + 1 wherever a row becomes a line number.
// `lines` and `longest` describe `text` as last measured by kShowAt or kMeasureAt; the visible
// counts come from `setscrollbars`.
struct ListWinRecord {
  ListWindows* owner = nullptr;  // the part that made the window, through which it reaches the shell
  std::string text;
  HFONT font = nullptr;
  int firstcolumn = 0, longest = 0, visiblecolumns = 0;
  int firstline = 0, lines = 1, visiblelines = 0;
  int kind = 0, options = 0;
  // `guard` is set while `setscrollbars` runs. `painted` turns true after the first paint and
  // stays so.
  bool guard = false, painted = false;
  COLORREF colour = 0;
  // Filled for kind 1 only: the source file whose #defines are looked up, also handed to
  // `printfile`.
  std::string extra;
  std::size_t printed = 0;  // the next line's offset while printing
  views::PaintRecord* record = nullptr;  // while a paint is recorded for whoever drives kiv from outside
};

// Null until `create` has stored the record and again once WM_NCDESTROY has cleared the word, so
// callers test the result.
ListWinRecord* recordof(HWND window) {
  return reinterpret_cast<ListWinRecord*>(GetWindowLongPtrA(window, kRecordWord * static_cast<int>(sizeof(LONG_PTR))));
}

bool hosted(const ListWinRecord& r) { return r.kind == 1; }

// A hosted list shows its scroll bars on the host around it, so every scroll bar call has to go to
// this window and not to the list itself.
HWND scrollowner(HWND window, const ListWinRecord& r) { return hosted(r) ? GetParent(window) : window; }

// Height and width come back as at least 1 because the callers divide by them. A null font
// measures the one the device context starts with.
TEXTMETRICA metricsof(HWND window, HFONT font) {
  HDC dc = GetDC(window);
  HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  if (old) SelectObject(dc, old);
  ReleaseDC(window, dc);
  if (tm.tmHeight <= 0) tm.tmHeight = 1;
  if (tm.tmAveCharWidth <= 0) tm.tmAveCharWidth = 1;
  return tm;
}

// Decides which bars are needed, then brings the first line and column back into range. Showing or
// hiding a bar can resize the window, and the WM_SIZE that follows calls this method again;
// `guard` ends that inner call at once. Each return must clear the flag, or the bars would never
// be updated again.
void setscrollbars(HWND window, ListWinRecord& r) {
  if (r.guard) return;
  r.guard = true;
  HWND owner = scrollowner(window, r);
  if (r.text.empty()) {
    ShowScrollBar(owner, SB_BOTH, FALSE);
    r.guard = false;
    return;
  }
  TEXTMETRICA tm = metricsof(window, r.font);
  RECT c;
  GetClientRect(window, &c);
  r.visiblelines = c.bottom / tm.tmHeight;
  r.visiblecolumns = c.right / tm.tmAveCharWidth;
  // With everything in view the bars go, so both positions return to 0; otherwise the text would
  // stay scrolled with no bar to bring it back.
  if (r.lines <= r.visiblelines && r.longest <= r.visiblecolumns) {
    ShowScrollBar(owner, SB_BOTH, FALSE);
    r.firstline = r.firstcolumn = 0;
    InvalidateRect(window, nullptr, TRUE);
    r.guard = false;
    return;
  }
  ShowScrollBar(owner, SB_VERT, r.lines > r.visiblelines);
  // The client area is read again because a vertical bar takes width from it. With 8-pixel
  // characters a width of 400 holds 50 columns; after a bar of 17 pixels 383 are left, which hold
  // 47, so a longest line of 48 now needs the horizontal bar.
  GetClientRect(window, &c);
  ShowScrollBar(owner, SB_HORZ, r.longest > c.right / tm.tmAveCharWidth);
  GetClientRect(window, &c);
  r.visiblelines = c.bottom / tm.tmHeight;
  r.visiblecolumns = c.right / tm.tmAveCharWidth;
  int line = shell::pulledback(r.firstline, r.lines, r.visiblelines);
  int column = shell::pulledback(r.firstcolumn, r.longest, r.visiblecolumns);
  bool pulled = line != r.firstline || column != r.firstcolumn;
  r.firstline = line;
  r.firstcolumn = column;
  SetScrollRange(owner, SB_VERT, 0, std::max(r.lines - r.visiblelines, 0), FALSE);
  SetScrollRange(owner, SB_HORZ, 0, std::max(r.longest - r.visiblecolumns, 0), FALSE);
  SetScrollPos(owner, SB_VERT, r.firstline, TRUE);
  SetScrollPos(owner, SB_HORZ, r.firstcolumn, TRUE);
  if (pulled) InvalidateRect(window, nullptr, TRUE);
  r.guard = false;
}

// Each line in the runs of the model's painter: a colour pair picks the display colour table,
// the line's end brings the window's colour back, the rest of the row is blank.
void paint(ext::Host& s, HWND window, ListWinRecord& r) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  HGDIOBJ old = r.font ? SelectObject(dc, r.font) : nullptr;
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  int height = std::max<int>(tm.tmHeight, 1), width = std::max<int>(tm.tmAveCharWidth, 1);
  SetBkColor(dc, RGB(255, 255, 255));
  if (r.record) r.record->geometry(width, height);
  // Rounded up so that a partly visible column is covered: a right edge of 403 with width 8 gives
  // 51 columns, reaching pixel 408.
  const int columns = static_cast<int>((ps.rcPaint.right + width - 1) / width);
  for (int row = ps.rcPaint.top / height; row * height < ps.rcPaint.bottom; ++row) {
    int x = 0;
    for (const shell::ListRun& run : shell::listruns(shell::listline(r.text, r.firstline + row + 1), r.firstcolumn)) {
      SetTextColor(dc, run.colour < 0 ? r.colour : static_cast<COLORREF>(s.settings.colors.display(run.colour)));
      views::drawtext(dc, r.record, x * width, row * height, run.text);
      x += static_cast<int>(run.text.size());
    }
    // The blanks overwrite what stood to the right of a shorter line. kPaintNow and kOverwriteLine
    // invalidate without erasing and depend on this.
    if (x < columns) {
      std::string blanks(static_cast<std::size_t>(columns - x), ' ');
      views::drawtext(dc, r.record, x * width, row * height, blanks);
    }
  }
  if (old) SelectObject(dc, old);
  EndPaint(window, &ps);
  r.painted = true;
}

// Serves both directions through a reference to the position concerned. The horizontal requests
// have the same values as the vertical ones (SB_LINELEFT is SB_LINEUP), so one switch is enough.
// With 100 lines, 12 visible and the first at 80, a page down gives 92, which is clamped to 88.
void scroll(HWND window, ListWinRecord& r, bool vertical, int request, int thumb) {
  int& first = vertical ? r.firstline : r.firstcolumn;
  int page = vertical ? r.visiblelines : r.visiblecolumns;
  int last = std::max(0, vertical ? r.lines - r.visiblelines : r.longest - r.visiblecolumns);
  int was = first;
  switch (request) {
    case SB_LINEUP: first -= 1; break;
    case SB_LINEDOWN: first += 1; break;
    // At least one line, so that paging still moves in a window too low to show a whole line.
    case SB_PAGEUP: first -= std::max(page, 1); break;
    case SB_PAGEDOWN: first += std::max(page, 1); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: first = thumb; break;
    case SB_TOP: first = 0; break;
    case SB_BOTTOM: first = last; break;
    // Other requests, such as SB_ENDSCROLL, carry no movement.
    default: return;
  }
  first = std::clamp(first, 0, last);
  if (first == was) return;
  SetScrollPos(scrollowner(window, r), vertical ? SB_VERT : SB_HORZ, first, TRUE);
  InvalidateRect(window, nullptr, TRUE);
}

// The value of a #define of the window's source file (the file's define records name the
// macro after their '#'), or none.
std::optional<std::string> definevalue(ext::Host& s, const ListWinRecord& r, std::string_view word) {
  if (r.extra.empty() || !s.dbg) return std::nullopt;
  const FileRecord* file = s.dbg->debug.findfile(r.extra);
  if (!file) return std::nullopt;
  // The records and their texts are parallel lists, walked to the end of the shorter. The first
  // record with the name wins, and a record text without a '#' is compared whole.
  for (std::size_t i = 0; i < file->defrecs.size() && i < file->deftexts.size(); ++i) {
    std::string_view name = file->defrecs[i]->text;
    if (std::size_t hash = name.find('#'); hash != std::string_view::npos) name.remove_prefix(hash + 1);
    if (name == word) return file->deftexts[i];
  }
  return std::nullopt;
}

// A word of the list: a program symbol's address popup (symbol lists), the C keyword or
// library help, or a #define's value box.
void wordaction(ext::Host& s, HWND window, const ListWinRecord& r, const std::string& word, LPARAM point, UINT keys) {
  // `listwordkind` picks the kind of word; the lookups only tell it what exists. They hold
  // references to this call's arguments and must not outlive it.
  shell::ListWordLookups lookups;
  lookups.symbol = [&s](std::string_view w) { return s.dbg && s.dbg->core.syms.rensym(std::string(w)) != nullptr; };
  lookups.keyword = [](std::string_view w) { return shell::helpckeyword(w).length != 0; };
  lookups.library = [](std::string_view w) { return shell::helpclibrary(w).length != 0; };
  lookups.define = [&](std::string_view w) { return definevalue(s, r, w).has_value(); };
  switch (shell::listwordkind(word, r.kind, lookups)) {
    case shell::ListWord::symbol:
      // A popup supplied by the host goes first; without one a plain box shows the address.
      if (s.listsymbolpopup) {
        s.listsymbolpopup(window, word, point, keys);
      } else if (const SymbolRecord* sym = s.dbg->core.syms.rensym(word)) {
        s.messagedialog(window, false, false, "Address of: " + word,
                        "&" + word + " = " + shell::hexfieldtext(sym->value, 4));
      }
      break;
    case shell::ListWord::keyword:
    case shell::ListWord::library:
      s.helpword(word, true, keys);
      break;
    case shell::ListWord::define:
      // The define is searched a second time here, as its lookup above only reported whether it
      // exists. Dereferencing the result relies on that lookup having succeeded for the same word.
      s.messagedialog(window, false, false, {}, shell::defineboxtext(word, *definevalue(s, r, word)));
      break;
    case shell::ListWord::none:
      break;
  }
}

// A double click or right click: a tag's action belongs to the code views, which wrote the
// tag (only in a window whose kind lets tags act); a word is looked up.
void clicked(ext::Host& s, HWND window, ListWinRecord& r, LPARAM lparam, WPARAM keys) {
  TEXTMETRICA tm = metricsof(window, r.font);
  // The coordinates are signed 16-bit values, so they are widened through short to keep a negative
  // one negative.
  int y = static_cast<short>(HIWORD(lparam)), x = static_cast<short>(LOWORD(lparam));
  int n = r.firstline + y / tm.tmHeight + 1;
  std::string_view line = shell::listline(r.text, n);
  shell::ListHit hit = shell::listhitat(line, r.firstcolumn, x / tm.tmAveCharWidth, shell::listtagsact(r.kind));
  if (hit.kind == shell::ListHit::tag) views::listtag(s, window, hit.tagkind, hit.text, n, static_cast<UINT>(keys), lparam);
  if (hit.kind == shell::ListHit::word) wordaction(s, window, r, hit.text, lparam, static_cast<UINT>(keys));
}

// Hands the text to `printfile` a line at a time and returns null at the end. For "ab" and "cd"
// with a newline between, the offset goes 0, 3, 6, and 6 is past the 5 characters. A newline at
// the very end gives no extra empty line. The returned pointer holds until the next call on the
// same thread.
const char* printline(int first, void* window, void*) {
  ListWinRecord* r = recordof(static_cast<HWND>(window));
  if (!r) return nullptr;
  if (first) r->printed = 0;
  if (r->printed >= r->text.size()) return nullptr;
  std::size_t end = r->text.find('\n', r->printed);
  end = end == std::string::npos ? r->text.size() : end;
  static thread_local std::string line;
  line = r->text.substr(r->printed, end - r->printed);
  r->printed = end + 1;
  return line.c_str();
}

LRESULT CALLBACK listproc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  ListWinRecord* r = recordof(window);
  ext::Host* s = r && r->owner ? &r->owner->host() : nullptr;
  // Messages sent while the window is being created arrive before its record is stored and get
  // default handling only.
  if (!r || !s) return message == WM_NCDESTROY || !r ? DefMDIChildProcA(window, message, wparam, lparam)
                                                     : DefWindowProcA(window, message, wparam, lparam);
  if (views::answerpaintrecord(window, message, lparam, r->record)) return TRUE;
  switch (message) {
    case WM_PAINT:
      paint(*s, window, *r);
      return 0;
    // Leaves the switch instead of returning, because the default MDI child procedure needs
    // WM_SIZE as well.
    case WM_SIZE:
      setscrollbars(window, *r);
      break;
    case WM_VSCROLL:
    case WM_HSCROLL:
      scroll(window, *r, message == WM_VSCROLL, LOWORD(wparam), static_cast<short>(HIWORD(wparam)));
      return 0;
    // Keys become the requests that a scroll bar would send. Home and End move by lines only; the
    // column stays.
    case WM_KEYDOWN:
      switch (wparam) {
        case VK_PRIOR: scroll(window, *r, true, SB_PAGEUP, 0); break;
        case VK_NEXT: scroll(window, *r, true, SB_PAGEDOWN, 0); break;
        case VK_HOME: scroll(window, *r, true, SB_TOP, 0); break;
        case VK_END: scroll(window, *r, true, SB_BOTTOM, 0); break;
        case VK_UP: scroll(window, *r, true, SB_LINEUP, 0); break;
        case VK_DOWN: scroll(window, *r, true, SB_LINEDOWN, 0); break;
        case VK_LEFT: scroll(window, *r, false, SB_LINEUP, 0); break;
        case VK_RIGHT: scroll(window, *r, false, SB_LINEDOWN, 0); break;
      }
      return 0;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
      clicked(*s, window, *r, lparam, wparam);
      return 0;
    case kLineLength: {
      std::string_view line = shell::listline(r->text, static_cast<int>(wparam));
      return static_cast<LRESULT>(line.size());
    }
    case kLineCount:
      return r->lines;
    case kShowLine:
      r->firstline = shell::pulledback(shell::firstlinefor(static_cast<int>(lparam)), r->lines, r->visiblelines);
      SetScrollPos(scrollowner(window, *r), SB_VERT, r->firstline, TRUE);
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case kViewCopyLine:
    // The buffer in `lparam` needs room for the line and a closing zero; kLineLength gives the
    // length without that zero.
    case kCopyLine: {
      if (static_cast<int>(wparam) < 1 || !lparam) return 0;
      std::string_view line = shell::listline(r->text, static_cast<int>(wparam));
      std::memcpy(reinterpret_cast<char*>(lparam), line.data(), line.size());
      reinterpret_cast<char*>(lparam)[line.size()] = '\0';
      return static_cast<LRESULT>(line.size());
    }
    case kShowAt:
    // The measures must be set before `setscrollbars`, which works out the bars from them and
    // pulls back a first line too near the end.
    case kMeasureAt: {
      shell::TextMeasure m = shell::measurelisttext(r->text);
      r->longest = m.longest;
      r->lines = m.lines;
      r->firstline = shell::firstlinefor(static_cast<int>(lparam));
      setscrollbars(window, *r);
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    }
    case kFirstLine:
      r->firstline = shell::pulledback(static_cast<int>(lparam), r->lines, r->visiblelines);
      // Before the first paint no request is needed: that paint will use the new position anyway.
      if (r->painted) InvalidateRect(window, nullptr, TRUE);
      return 0;
    // A new font changes how many lines and columns fit, so the bars are worked out again. The
    // list keeps the handle without deleting it; the font must outlive its use here.
    case kFontColour: {
      auto font = reinterpret_cast<HFONT>(wparam);
      auto colour = static_cast<COLORREF>(lparam);
      if (font != r->font || colour != r->colour) {
        r->font = font;
        r->colour = colour;
        setscrollbars(window, *r);
        InvalidateRect(window, nullptr, TRUE);
      }
      return 0;
    }
    case kSetScrollBars:
      setscrollbars(window, *r);
      return 0;
    case kPaintNow:
      InvalidateRect(window, nullptr, FALSE);
      UpdateWindow(window);
      return 0;
    // `lines` and `longest` are not measured again, so this suits writes that leave both as they
    // are; a text of another shape goes through `settext`.
    case kOverwriteLine:
      if (const auto* write = reinterpret_cast<const shell::ListLineWrite*>(lparam); write && write->source) {
        shell::overwritelistline(r->text, static_cast<int>(wparam), {write->source, write->count});
        InvalidateRect(window, nullptr, FALSE);
      }
      return 0;
    case WM_COMMAND:
      // `listcommand` has the first say; the tests below see only what it did not take.
      if (views::listcommand(*s, LOWORD(wparam), r->options)) return 0;
      if (LOWORD(wparam) == CM_CHILDPRINT && r->options) {
        s->printfile(r->extra.empty() ? nullptr : r->extra.c_str(), printline, window, nullptr);
        return 0;
      }
      if (LOWORD(wparam) == CM_HELPF1) return 0;
      // Address items end here even when the host has set no handler for them.
      if (shell::listaddressitem(LOWORD(wparam))) {
        if (s->listaddresscommand) s->listaddresscommand(window, LOWORD(wparam));
        return 0;
      }
      // Relies on the search commands having consecutive numbers from CM_FIND to CM_FINDCANCEL.
      if (LOWORD(wparam) >= CM_FIND && LOWORD(wparam) <= CM_FINDCANCEL) {
        s->searchcommand(window, LOWORD(wparam));
        return 0;
      }
      break;
    case WM_NCDESTROY: {
      std::unique_ptr<ListWinRecord> owned(r);
      SetWindowLongPtrA(window, kRecordWord * static_cast<int>(sizeof(LONG_PTR)), 0);
      s->mdiupdate();
      break;
    }
  }
  return hosted(*r) ? DefWindowProcA(window, message, wparam, lparam) : DefMDIChildProcA(window, message, wparam, lparam);
}

}  // namespace

bool ListWindows::registerclass() {
  WNDCLASSA wc{};
  // Without this style Windows sends no WM_LBUTTONDBLCLK, and a double click would look up
  // nothing.
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = listproc;
  wc.cbWndExtra = 2 * sizeof(LONG_PTR);
  wc.hInstance = host_.instance;
  wc.hIcon = LoadIconA(host_.instance, kivres::kListIcon);
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = kListClass;
  return RegisterClassA(&wc) != 0;
}

// Windows refuses this while a window of the class exists, so the lists have to be closed first.
void ListWindows::unregisterclass() { UnregisterClassA(kListClass, host_.instance); }

// Kind 1 gets a host with a menu bar and the list as its child; for other kinds the list is itself
// the MDI child. The record belongs to this method until a window exists, so an early return frees
// it. The new list is empty until `settext`.
HWND ListWindows::create(const char* title, int kind, int options, std::string_view extra) {
  auto record = std::make_unique<ListWinRecord>();
  record->owner = this;
  record->kind = kind;
  record->options = options;
  if (kind == 1) record->extra = extra;
  HWND window = nullptr;
  if (kind == 1) {
    HWND host = host_.createnewhost(kListHostClass, title);
    if (!host) return nullptr;
    RECT area;
    GetClientRect(host, &area);
    window = CreateWindowExA(0, kListClass, nullptr, WS_CHILD | WS_VISIBLE, 0, host_.menuheight, area.right,
                             area.bottom - host_.menuheight, host,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListControlId)), host_.instance, nullptr);
    if (!window) {
      // A host without its list is of no use, so it is taken down through the MDI client, which
      // keeps account of its children.
      SendMessageA(host_.client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(host), 0);
      return nullptr;
    }
    // The host's word 0 leads to its list; `closeall` reads it to recognise a host of this class.
    SetWindowLongPtrA(host, 0, reinterpret_cast<LONG_PTR>(window));
    HWND bar = host_.createchildmenu(host, LoadMenuA(host_.instance, kivres::kGenericBarMenu), 0);
    SetWindowLongPtrA(window, kBarWord * static_cast<int>(sizeof(LONG_PTR)), reinterpret_cast<LONG_PTR>(bar));
    if (bar) ShowWindow(bar, SW_SHOWNA);
  } else {
    window = CreateWindowExA(WS_EX_MDICHILD | WS_EX_CLIENTEDGE, kListClass, title,
                             WS_CHILD | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX |
                                 WS_VISIBLE | WS_VSCROLL | WS_HSCROLL,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, host_.client, nullptr,
                             host_.instance, nullptr);
    if (!window) return nullptr;
  }
  // From here the window owns the record. This has to come before kFontColour is sent, which
  // `listproc` would otherwise pass on without setting the font.
  SetWindowLongPtrA(window, kRecordWord * static_cast<int>(sizeof(LONG_PTR)),
                    reinterpret_cast<LONG_PTR>(record.release()));
  // The list scrolls itself: its parent (the host or the MDI client) shows no scroll bars.
  SetScrollRange(GetParent(window), SB_VERT, 0, 0, FALSE);
  SetScrollRange(GetParent(window), SB_HORZ, 0, 0, FALSE);
  host_.mdiupdate();
  SendMessageA(window, kFontColour, reinterpret_cast<WPARAM>(host_.fontof(shell::FontKind::browser)),
               static_cast<LPARAM>(host_.settings.colors.display(1)));
  // The MDI client activates only its direct children, so a hosted list is brought forward through
  // its host.
  HWND shown = kind == 1 ? GetParent(window) : window;
  SendMessageA(host_.client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(shown), 0);
  return window;
}

// The text is stored first because kShowAt measures it and then places `line`. A window without a
// record is left alone.
void ListWindows::settext(HWND window, std::string text, int line) {
  if (ListWinRecord* r = recordof(window)) {
    r->text = std::move(text);
    SendMessageA(window, kShowAt, 0, line);
  }
}

void ListWindows::closeall() {
  // Collected first and closed afterwards, because destroying a window during the walk would break
  // the chain that GW_HWNDNEXT follows.
  std::vector<HWND> closing;
  for (HWND w = GetWindow(host_.client, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
    char name[32] = {};
    GetClassNameA(w, name, sizeof name);
    HWND view = std::string_view(name) == kListHostClass ? reinterpret_cast<HWND>(GetWindowLongPtrA(w, 0)) : w;
    GetClassNameA(view, name, sizeof name);
    // The test for null covers a host whose word 0 holds no list. What is kept is the MDI child
    // `w`, not the list inside it, as WM_MDIDESTROY expects.
    if (view && std::string_view(name) == kListClass) closing.push_back(w);
  }
  for (HWND w : closing) SendMessageA(host_.client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(w), 0);
}

}  // namespace kiv::gui
