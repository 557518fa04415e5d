// The registers window's pane (REGWIN) inside the REGHOST host: the register text of
// model/regtext drawn one character a cell in the register font, blue where a character
// changed since the text was last drawn. A double-click on a value starts an in-place edit
// whose every hexadecimal digit is written to the register at once; on a name it opens the
// update dialog; on a CC flag it toggles the flag. Enter, focus loss and Refresh end an edit,
// and the views are refreshed when it ends. The pane's window text is the register text, for
// whoever reads windows.
#include <string>
#include <vector>

#include "kiv/base/registers.h"
#include "kiv/dataviews/dataviews.h"
#include "kiv/dataviews/model/regtext.h"
#include "kiv/dataviews/panes.h"
#include "kiv/views/host.h"
#include "kiv/views/painting.h"

namespace kiv::dataviews {
namespace {

constexpr UINT kViewCharAlt = 1041;  // a character forwarded by the host

struct RegistersPane {
  views::Host* shell = nullptr;
  std::string previous;       // the text last drawn
  std::vector<bool> changed;  // per character of `previous`: drawn blue
  bool full = true;           // the next paint rebuilds the text
  std::optional<RegisterEdit> edit;
  std::uint16_t savedpc = 0;
  int lineheight = 16, charwidth = 8;
  views::PaintRecord* record = nullptr;
};

std::string currenttext(const RegistersPane& r) {
  Debugger& d = *r.shell->dbg;
  return registertext(d.core, d.run.elapsedtime());
}

// Takes a new text: the characters that differ from the previous one are marked.
bool taketext(HWND pane, RegistersPane& r, bool forced) {
  std::string now = currenttext(r);
  if (!forced && now == r.previous) return false;
  r.changed = changedchars(r.previous, now);
  r.previous = now;
  SetWindowTextA(pane, now.c_str());
  return true;
}

void draw(HWND pane, HDC dc, RegistersPane& r) {
  PaneFont font(*r.shell, dc, shell::FontKind::reg);
  r.lineheight = font.height;
  r.charwidth = font.width;
  if (r.record) r.record->geometry(r.charwidth, r.lineheight);
  if (r.full) taketext(pane, r, true);
  r.full = false;
  int x = 0, y = 0;
  for (std::size_t i = 0; i < r.previous.size(); ++i) {
    char ch = r.previous[i];
    if (ch == '\n') {
      x = 0;
      y += r.lineheight;
      continue;
    }
    SetTextColor(dc, i < r.changed.size() && r.changed[i] ? RGB(0, 0, 255) : RGB(0, 0, 0));
    views::drawtext(dc, r.record, x, y, std::string_view(&ch, 1));
    x += r.charwidth;
  }
  if (r.edit) {
    RECT cell{r.edit->column() * r.charwidth, 0, (r.edit->column() + 1) * r.charwidth, 0};
    for (int line = 0; line < registerrows; ++line)
      if (registerfield(line) == r.edit->field) cell.top = line * r.lineheight;
    cell.bottom = cell.top + r.lineheight;
    InvertRect(dc, &cell);
  }
}

void paint(HWND pane, RegistersPane& r) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(pane, &ps);
  draw(pane, dc, r);
  EndPaint(pane, &ps);
}

void redraw(HWND pane) { InvalidateRect(pane, nullptr, TRUE); }

// The end of an edit: the other views follow, and a new PC is looked up as after a stop.
void endedit(HWND pane, RegistersPane& r) {
  if (!r.edit) return;
  r.edit.reset();
  Debugger& d = *r.shell->dbg;
  if (d.core.regs.pc != r.savedpc) {
    d.pcchanged();
    r.shell->showcurrentposition();
  }
  r.shell->refreshplaceholders();
  r.full = true;
  redraw(pane);
}

void writeregister(RegistersPane& r, int code, std::uint32_t value) {
  Core& core = r.shell->dbg->core;
  if (code != rccycles) putreg(core, code, value);
  else if (std::uint32_t* time = core.syms.cells().time) *time = value;
}

std::uint32_t readregister(RegistersPane& r, int code) {
  Core& core = r.shell->dbg->core;
  if (code == rccycles) return getcycles(core, 0);
  return getreg(core, code);
}

// The "Update $" dialog: a symbol or a number for a whole register.
bool updatedialog(HWND pane, RegistersPane& r, int code) {
  std::optional<UpdateAnswer> a = askvalue(*r.shell, pane, "Update $" + regname(code), "");
  if (a) putreg(r.shell->dbg->core, code, a->value);
  return a.has_value();
}

void doubleclick(HWND pane, RegistersPane& r, int x, int y) {
  if (r.shell->runningflag) {
    views::Host::messbeep();
    return;
  }
  RegisterHit hit = registerhit(y / r.lineheight, x / r.charwidth);
  if (hit.kind == RegisterHit::Kind::none) {
    views::Host::messbeep();
    return;
  }
  endedit(pane, r);
  r.savedpc = r.shell->dbg->core.regs.pc;
  switch (hit.kind) {
    case RegisterHit::Kind::flag:
      putreg(r.shell->dbg->core, rccc, *toggleflag(r.shell->dbg->core.regs.cc, x / r.charwidth));
      r.full = true;
      break;
    case RegisterHit::Kind::value:
      r.edit = startedit(hit, readregister(r, hit.field->code));
      break;
    case RegisterHit::Kind::name:
      if (updatedialog(pane, r, hit.field->code)) {
        r.edit = RegisterEdit{hit.field, {}, 0};  // ended at once, so that the views follow
        endedit(pane, r);
      }
      break;
    default: views::Host::messbeep(); break;
  }
  redraw(pane);
}

void key(HWND pane, RegistersPane& r, char ch) {
  if (!r.edit) {
    views::Host::messbeep();
    return;
  }
  if (ch == '\r') {
    endedit(pane, r);
    return;
  }
  std::optional<std::uint32_t> value = editkey(*r.edit, ch);
  if (!value) {
    views::Host::messbeep();
    return;
  }
  writeregister(r, r.edit->field->code, *value);
  r.full = true;
  redraw(pane);
}

const char* printline(int first, void* a, void*) {
  auto& r = *static_cast<RegistersPane*>(a);
  static thread_local std::vector<std::string> lines;
  static thread_local std::size_t next = 0;
  if (first) {
    lines.clear();
    std::string text = currenttext(r);
    for (std::size_t at = 0; at <= text.size();) {
      std::size_t end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      lines.push_back(text.substr(at, end - at) + "\n");
      at = end + 1;
    }
    next = 0;
  }
  return next < lines.size() ? lines[next++].c_str() : nullptr;
}

void save(RegistersPane& r) {
  savetextfile(*r.shell, SavedKind::registers, currenttext(r) + "\n");
}

LRESULT CALLBACK paneproc(HWND pane, UINT message, WPARAM wparam, LPARAM lparam) {
  RegistersPane* r = views::recordof<RegistersPane>(pane);
  if (!r) return DefWindowProcA(pane, message, wparam, lparam);
  switch (message) {
    case WM_PAINT: paint(pane, *r); return 0;
    case WM_COPYDATA: return views::answerpaintrecord(pane, message, lparam, r->record);
    case WM_LBUTTONDBLCLK: doubleclick(pane, *r, LOWORD(lparam), HIWORD(lparam)); return 0;
    case WM_LBUTTONDOWN: SetFocus(pane); return 0;
    case WM_CHAR:
    case kViewCharAlt: key(pane, *r, static_cast<char>(wparam)); return 0;
    case WM_KILLFOCUS: endedit(pane, *r); return 0;
    case WM_COMMAND:
      switch (LOWORD(wparam)) {
        case CM_CHILDREFRESH:
          endedit(pane, *r);
          r->full = true;
          redraw(pane);
          return 0;
        case CM_CHILDSAVE: save(*r); return 0;
        case CM_CHILDPRINT: r->shell->printfile("Registers", printline, r, nullptr); return 0;
      }
      break;
    case WM_DESTROY:
      delete r;
      views::setrecord<RegistersPane>(pane, nullptr);
      break;
  }
  return DefWindowProcA(pane, message, wparam, lparam);
}

}  // namespace

HWND createregisterspane(views::Host& s, HWND host) {
  auto record = std::make_unique<RegistersPane>();
  RegistersPane* r = record.get();
  r->shell = &s;
  HWND pane = createpane(s, host, kRegistersPaneClass, paneproc, kivres::kRegisterBarMenu, 0, std::move(record));
  if (pane) taketext(pane, *r, true);
  return pane;
}

SIZE registerswindowsize(views::Host& s) {
  HDC dc = GetDC(nullptr);
  SIZE size{};
  {
    PaneFont font(s, dc, shell::FontKind::reg);
    size.cx = 12 * font.width + 2 * GetSystemMetrics(SM_CXFRAME);
    size.cy = 10 * font.height + s.menuheight + 2 * GetSystemMetrics(SM_CYFRAME) + 2;
  }
  ReleaseDC(nullptr, dc);
  return size;
}

bool refreshpane(HWND host) {
  HWND pane = reinterpret_cast<HWND>(GetWindowLongPtrA(host, 0));
  if (!pane) return false;
  char name[32];
  GetClassNameA(pane, name, sizeof name);
  if (std::string_view(name) == kStackPaneClass) return refreshstackpane(pane);
  if (std::string_view(name) == kVariablesPaneClass) return refreshvariablespane(pane);
  if (std::string_view(name) == kMonitorsPaneClass) return refreshmonitorspane(pane);
  if (std::string_view(name) != kRegistersPaneClass) return false;
  if (RegistersPane* r = views::recordof<RegistersPane>(pane); r && !r->edit && taketext(pane, *r, false)) redraw(pane);
  return true;
}

}  // namespace kiv::dataviews
