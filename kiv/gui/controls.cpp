// The dialogs' own control classes and the 3-D frame drawn around dialog areas.
//
// The edit classes (GENEDIT, HEXEDIT, MASKEDIT, NUMEDIT, READEDIT) are superclasses of EDIT
// that filter typed characters by the model's rules (model/controls.h): a refused character
// beeps and goes no further, READEDIT swallows every one silently. DISABLEDBOX is a list
// box that ignores the mouse, GROUP3D a group box with 3-D frames and a caption strip,
// TEXT3D a static text with a raised frame, GAUGE a red rectangle. They are registered with
// the program's instance, so dialogs of the program and of extensions can name them. Each
// superclass reaches its base class's procedure through the system's class record, so
// nothing here is global.
#include <windows.h>

#include "kiv/gui/controlclasses.h"
#include "kiv/gui/model/controls.h"

namespace kiv::gui {

namespace {

WNDPROC baseproc(const char* base) {
  WNDCLASSA info{};
  return GetClassInfoA(nullptr, base, &info) ? info.lpfnWndProc : DefWindowProcA;
}

std::string classname(HWND window) {
  char name[32] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

LRESULT CALLBACK editproc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_CHAR) {
    if (const shell::EditClass* c = shell::editclass(classname(window))) {
      shell::Typed typed = shell::typedchar(*c, static_cast<unsigned char>(wparam));
      if (typed == shell::Typed::refuse) views::Host::messbeep();
      if (typed != shell::Typed::pass) return 0;
    }
  }
  return CallWindowProcA(baseproc("EDIT"), window, message, wparam, lparam);
}

LRESULT CALLBACK disabledboxproc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      views::Host::messbeep();
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
      return 0;
  }
  return CallWindowProcA(baseproc("LISTBOX"), window, message, wparam, lparam);
}

// GROUP3D keeps its font in the window bytes after the button's own.
int group3dfontslot() {
  WNDCLASSA info{};
  GetClassInfoA(nullptr, "BUTTON", &info);
  return info.cbWndExtra;
}

void paintgroup3d(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  auto font = reinterpret_cast<HFONT>(GetWindowLongPtrA(window, group3dfontslot()));
  HGDIOBJ oldfont = font ? SelectObject(dc, font) : nullptr;
  TEXTMETRICA tm;
  GetTextMetricsA(dc, &tm);
  RECT r;
  GetClientRect(window, &r);
  views::Host::draw3dframe(dc, {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, true);
  views::Host::draw3dframe(dc, {4, static_cast<LONG>(tm.tmHeight + 10), r.right - 4, r.bottom - 4}, false);
  RECT strip{4, 3, r.right - 4, static_cast<LONG>(3 + tm.tmHeight + 2)};
  views::Host::draw3dframe(dc, strip, false);
  HWND parent = GetParent(window);
  if (parent) SendMessageA(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(window));
  char caption[128] = {};
  GetWindowTextA(window, caption, sizeof caption);
  shell::Mnemonic m = shell::mnemonicof(caption);
  SIZE whole{};
  GetTextExtentPoint32A(dc, m.text.c_str(), static_cast<int>(m.text.size()), &whole);
  int x = (strip.left + strip.right - whole.cx) / 2;
  SetBkMode(dc, TRANSPARENT);
  for (std::size_t i = 0; i < m.text.size(); ++i) {
    SIZE one{};
    GetTextExtentPoint32A(dc, &m.text[i], 1, &one);
    TextOutA(dc, x, 3, &m.text[i], 1);
    if (static_cast<int>(i) == m.underline) {
      MoveToEx(dc, x, 3 + tm.tmAscent + 1, nullptr);
      LineTo(dc, x + one.cx, 3 + tm.tmAscent + 1);
    }
    x += one.cx;
  }
  if (oldfont) SelectObject(dc, oldfont);
  EndPaint(window, &ps);
}

// A group box is no button, whatever style its template gives it: the mouse passes through
// it to the controls it frames (it lies over them), the dialog never gives it the focus, and
// it never draws itself pressed or as a button, only through its own painting.
LRESULT CALLBACK group3dproc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_SETFONT:
      SetWindowLongPtrA(window, group3dfontslot(), static_cast<LONG_PTR>(wparam));
      if (LOWORD(lparam)) InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_PAINT:
      paintgroup3d(window);
      return 0;
    case WM_NCHITTEST:
      return HTTRANSPARENT;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_SETTEXT:
    case WM_ENABLE: {
      LRESULT result = DefWindowProcA(window, message, wparam, lparam);
      InvalidateRect(window, nullptr, TRUE);
      return result;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case BM_CLICK:
    case BM_SETSTATE:
    case BM_SETCHECK:
    case BM_SETSTYLE:
      return 0;
  }
  return CallWindowProcA(baseproc("BUTTON"), window, message, wparam, lparam);
}

LRESULT CALLBACK text3dproc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  LRESULT result = CallWindowProcA(baseproc("STATIC"), window, message, wparam, lparam);
  if (message == WM_PAINT) {
    HDC dc = GetDC(window);
    auto font = reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0));
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    char text[256] = {};
    int length = GetWindowTextA(window, text, sizeof text);
    SIZE extent{};
    GetTextExtentPoint32A(dc, text, length, &extent);
    views::Host::draw3dframe(dc, {0, 0, extent.cx, extent.cy}, false);
    if (old) SelectObject(dc, old);
    ReleaseDC(window, dc);
  }
  return result;
}

struct Superclass {
  const char* name;
  const char* base;
  WNDPROC proc;
  int extrawords;  // LONG_PTR slots added after the base class's own window bytes
};

constexpr Superclass kSuperclasses[] = {
    {"GENEDIT", "EDIT", editproc, 0},
    {"HEXEDIT", "EDIT", editproc, 0},
    {"MASKEDIT", "EDIT", editproc, 0},
    {"NUMEDIT", "EDIT", editproc, 0},
    {"READEDIT", "EDIT", editproc, 0},
    {"DISABLEDBOX", "LISTBOX", disabledboxproc, 0},
    {"GROUP3D", "BUTTON", group3dproc, 1},
    {"TEXT3D", "STATIC", text3dproc, 0},
};

constexpr const char* kGaugeClass = "GAUGE";

}  // namespace

const char* registercontrolclasses(HINSTANCE instance, HBRUSH& gaugebrush) {
  for (const Superclass& c : kSuperclasses) {
    WNDCLASSA wc{};
    if (!GetClassInfoA(nullptr, c.base, &wc)) return c.name;
    wc.lpfnWndProc = c.proc;
    wc.hInstance = instance;
    wc.lpszClassName = c.name;
    wc.lpszMenuName = nullptr;
    wc.cbWndExtra += c.extrawords * static_cast<int>(sizeof(LONG_PTR));
    wc.style &= ~static_cast<UINT>(CS_GLOBALCLASS);
    if (!RegisterClassA(&wc)) return c.name;
  }
  WNDCLASSA gauge{};
  gauge.style = CS_DBLCLKS;
  gauge.lpfnWndProc = DefWindowProcA;
  gauge.hInstance = instance;
  if (!gaugebrush) gaugebrush = CreateSolidBrush(RGB(255, 0, 0));
  gauge.hbrBackground = gaugebrush;
  gauge.lpszClassName = kGaugeClass;
  return RegisterClassA(&gauge) ? nullptr : kGaugeClass;
}

void unregistercontrolclasses(HINSTANCE instance, HBRUSH& gaugebrush) {
  for (const Superclass& c : kSuperclasses) UnregisterClassA(c.name, instance);
  UnregisterClassA(kGaugeClass, instance);
  if (gaugebrush) DeleteObject(gaugebrush);
  gaugebrush = nullptr;
}

bool Controls::registercontrols() {
  if (const char* failed = registercontrolclasses(host_.instance, gaugebrush)) {
    host_.dbg->puterror({"Can't Register ", failed, " Class ", "\n"});
    return false;
  }
  return true;
}

void Controls::unregistercontrols() { unregistercontrolclasses(host_.instance, gaugebrush); }

// The double frame of a dialog: sunken 3 pixels inside its client edge, raised 7 inside;
// the right and bottom insets grow by `wider` and twice that.
void paintdialogframes(HWND dialog, int wider) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(dialog, &ps);
  RECT r;
  GetClientRect(dialog, &r);
  views::Host::draw3dframe(dc, {r.left + 3, r.top + 3, r.right - 3 - wider, r.bottom - 3 - wider}, true);
  views::Host::draw3dframe(dc, {r.left + 7, r.top + 7, r.right - 7 - 2 * wider, r.bottom - 7 - 2 * wider}, false);
  EndPaint(dialog, &ps);
}

}  // namespace kiv::gui

// The shell draws the frames the views and their dialogs ask for.
namespace kiv::views {

// One pixel outside the rectangle: the dark edge top and left for a sunken frame, the light
// one for a raised frame.
void Host::draw3dframe(HDC dc, const RECT& r, bool sunken) {
  HPEN dark = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
  HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
  HGDIOBJ old = SelectObject(dc, sunken ? dark : light);
  MoveToEx(dc, r.left - 1, r.bottom, nullptr);
  LineTo(dc, r.left - 1, r.top - 1);
  LineTo(dc, r.right, r.top - 1);
  SelectObject(dc, sunken ? light : dark);
  LineTo(dc, r.right, r.bottom);
  LineTo(dc, r.left - 1, r.bottom);
  SelectObject(dc, old);
  DeleteObject(dark);
  DeleteObject(light);
}

void Host::paintdialogframes(HWND dialog, int wider) { gui::paintdialogframes(dialog, wider); }

}  // namespace kiv::views
