// The breakpoint browser "BREAKPOINTS": a KIVHOST host holding a KIVBKWIN pane that lists
// the user events, one a line (model/eventlist), in their on or off colours.
//
// A double click or a right button release on a line picks the user event shown there
// (internal events are never listed, so they never shift the choice), highlights its line in
// the event's colour and opens the breakpoint popup (On/Off, Delete, Edit, Show: a
// source-position event's file in a browser at its first line); Shift, Ctrl and both run
// On/Off, Delete and Edit at once. Every change goes through a command line. Save writes the list as a .bkp
// file and Print prints it, both without markup under the heading "Events". The list is rebuilt after every
// command; its window text is the list without markup, for whoever reads windows.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "kiv/shared/printing.h"
#include "kiv/views/host.h"
#include "kiv/views/model/commands.h"
#include "kiv/views/model/eventlist.h"
#include "kiv/views/model/sourcetext.h"
#include "kiv/views/model/viewtext.h"
#include "kiv/views/painting.h"
#include "kiv/views/views.h"

namespace kiv::views {
namespace {

constexpr const char* kBrowserPaneClass = "KIVBKWIN";
constexpr const char* kBrowserTitle = "BREAKPOINTS";

struct BrowserPane {
  Host* shell = nullptr;
  std::string text;
  int first = 0;
  int lineheight = 16, charwidth = 8;
  int picked = -1;        // the line of the last click (from 0), highlighted until the list is rebuilt
  PaintRecord* record = nullptr;
  int printed = 0;        // lines handed to the printer
  std::string printline;  // the line last handed out
};

constexpr const char* kHeading = "\n\tEvents\n\n";

// The printer's line source: the heading, then each line without markup, then none.
const char* printsource(int first, void* a, void*) {
  auto& r = *static_cast<BrowserPane*>(a);
  if (first) {
    r.printed = 0;
    return kHeading;
  }
  if (r.printed >= textlinecount(r.text)) return nullptr;
  r.printline = shell::printableline(textline(r.text, ++r.printed)) + "\n";
  return r.printline.c_str();
}

// Save: the list written to a .bkp file chosen in the save dialog.
void save(BrowserPane& r) {
  savetextfile(*r.shell, "Breakpoint Files(*.bkp)\0*.bkp\0All Files(*.*)\0*.*\0", "Save Events", savedeventstext(r.text));
}

HWND browserpane(Host& s) {
  for (HWND host = FindWindowExA(s.client, nullptr, "KIVHOST", kBrowserTitle); host;
       host = FindWindowExA(s.client, host, "KIVHOST", kBrowserTitle)) {
    HWND pane = reinterpret_cast<HWND>(GetWindowLongPtrA(host, 0));
    char name[32];
    if (pane && GetClassNameA(pane, name, sizeof name) && std::string_view(name) == kBrowserPaneClass) return pane;
  }
  return nullptr;
}

void rebuild(HWND pane, BrowserPane& r) {
  r.text = eventlisttext(r.shell->dbg->events.list());
  // The click's highlight marks the line the popup acts on; the list made anew shows every
  // line as it is, the acted-on one too.
  r.picked = -1;
  std::string plain;
  for (int n = 1, count = textlinecount(r.text); n <= count; ++n) plain += shell::printableline(textline(r.text, n)) + "\n";
  SetWindowTextA(pane, plain.c_str());
  InvalidateRect(pane, nullptr, TRUE);
}

void paint(HWND pane, BrowserPane& r) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(pane, &ps);
  Host& s = *r.shell;
  HGDIOBJ oldfont = selectfont(dc, s.fontof(shell::FontKind::browser), r.lineheight, r.charwidth);
  if (r.record) r.record->geometry(r.charwidth, r.lineheight);
  const shell::Colors& colours = s.settings.colors;
  RECT client;
  GetClientRect(pane, &client);
  for (int row = 0, count = textlinecount(r.text); r.first + row < count; ++row) {
    std::string_view line = textline(r.text, r.first + row + 1);
    bool on = !line.empty() && line[0] == kEventOn;
    COLORREF colour = static_cast<COLORREF>(colours.highlight[static_cast<int>(on ? shell::Highlight::bkpton : shell::Highlight::bkptoff)]);
    int y = row * r.lineheight;
    if (r.first + row == r.picked) {
      // The picked event's line: its painted form, white on the event's colour to the edge.
      fillback(dc, r.record, {0, y, client.right, y + r.lineheight}, colour);
      SetBkColor(dc, colour);
      SetTextColor(dc, RGB(255, 255, 255));
      if (const EventRecord* e = usereventatline(s.dbg->events.list(), r.picked)) drawtext(dc, r.record, 0, y, eventpaintline(*e));
      continue;
    }
    SetBkColor(dc, RGB(255, 255, 255));
    LinePaint p{dc, y, 0, r.charwidth, colour, false, -1, r.record};
    paintline(p, colours, line, 0);
  }
  SelectObject(dc, oldfont);
  EndPaint(pane, &ps);
}

// A click on a line: the event shown there, then the popup or the key's command.
void click(HWND pane, BrowserPane& r, LPARAM lparam, WPARAM keys) {
  Host& s = *r.shell;
  int line = static_cast<short>(HIWORD(lparam)) / r.lineheight + r.first;
  const EventRecord* e = usereventatline(s.dbg->events.list(), line);
  r.picked = e ? line : -1;
  InvalidateRect(pane, nullptr, TRUE);
  UpdateWindow(pane);
  if (!e) return;
  int item = 0;
  bool shift = keys & MK_SHIFT, ctrl = keys & MK_CONTROL;
  if (shift && ctrl) item = itemedit;
  else if (shift) item = itemonoff;
  else if (ctrl) item = itemdelete;
  else {
    item = trackpopup(s.instance, "BKPTPOPUP", pane, lparam, [&](HMENU popup) {
      EnableMenuItem(popup, itemshow, MF_BYCOMMAND | (e->subkind == 't' && e->kind != 'D' ? MF_ENABLED : MF_GRAYED));
    });
  }
  eventcommand(s, pane, item, *e);
}

LRESULT CALLBACK paneproc(HWND pane, UINT message, WPARAM wparam, LPARAM lparam) {
  BrowserPane* r = recordof<BrowserPane>(pane);
  if (panebasics(pane, message, lparam, r, paint)) return 0;
  switch (message) {
    case WM_VSCROLL:
      if (r) {
        RECT c;
        GetClientRect(pane, &c);
        int visible = std::max(1, static_cast<int>(c.bottom) / r->lineheight);
        r->first = clampfirstline(scrolltarget(wparam, r->first, visible), textlinecount(r->text), visible);
        InvalidateRect(pane, nullptr, TRUE);
      }
      return 0;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONUP:
      if (r) click(pane, *r, lparam, wparam);
      return 0;
    case WM_COMMAND:
      if (r && LOWORD(wparam) == CM_CHILDSAVE) save(*r);
      if (r && LOWORD(wparam) == CM_CHILDPRINT) r->shell->printfile(kBrowserTitle, printsource, r, nullptr);
      return 0;
  }
  return DefWindowProcA(pane, message, wparam, lparam);
}

}  // namespace

void eventcommand(Host& s, HWND owner, int item, const EventRecord& e) {
  if (item == itemonoff || item == itemdelete) {
    s.runcommand(eventitemcommand(item, e.number, e.on).c_str());
  } else if (item == itemedit && e.kind == 'D') {
    dataeventdialog(s, owner, &e);
  } else if (item == itemedit) {
    codeeventdialog(s, owner, &e);
  } else if (item == itemshow && e.subkind == 't' && e.kind != 'D' && e.file) {
    browsefile(s, e.file->name, e.file, static_cast<int>(e.firstline));
  }
  eventschanged(s);
}

void closebreakpoints(Host& s) {
  if (HWND pane = browserpane(s)) SendMessageA(s.client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(GetParent(pane)), 0);
}

void eventschanged(Host& s) {
  refreshbreakpoints(s);
  repaintsourceviews(s);
  for (HWND host = FindWindowExA(s.client, nullptr, "ASMHOST", nullptr); host;
       host = FindWindowExA(s.client, host, "ASMHOST", nullptr))
    InvalidateRect(reinterpret_cast<HWND>(GetWindowLongPtrA(host, 0)), nullptr, TRUE);
  // The code memory windows colour the bytes of the events.
  s.refreshmemorywindows();
}

void showbreakpoints(Host& s) {
  if (eventlisttext(s.dbg->events.list()).empty()) {
    MessageBoxA(s.frame, "NO DEFINED EVENTS", "Info", MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
    return;
  }
  if (HWND pane = browserpane(s)) {
    SendMessageA(s.client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(GetParent(pane)), 0);
    return;
  }
  HWND host = s.createnewhost("KIVHOST", kBrowserTitle);
  HWND pane = makepane(s, host, kBrowserPaneClass, paneproc);
  if (!pane) {
    if (host) SendMessageA(s.client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(host), 0);
    s.dbg->puterror({"Can't create window for BREAKPOINTS\n"});
    return;
  }
  auto* r = new BrowserPane;
  r->shell = &s;
  setrecord(pane, r);
  addbar(s, host, pane, kivres::kGenericBarMenu);  // Save, Print
  rebuild(pane, *r);
}

void refreshbreakpoints(Host& s) {
  if (HWND pane = browserpane(s))
    if (BrowserPane* r = recordof<BrowserPane>(pane)) rebuild(pane, *r);
}

}  // namespace kiv::views
