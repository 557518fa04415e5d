// The start-up information window: a borderless box with the version, a line of text, the
// notice and the object format in large italic type, and the program's icon.
//
// One at a time: the caller keeps its handle in a slot, the window keeps its icon, texts and
// fonts in a record of its own (freed with it) and empties the slot when it goes. It is a dialog made from a template in memory without
// controls or title; its text holds its lines, one a line, so that they can be read from
// outside (no caption shows it). The layout arithmetic is the model's (model/infowin.h).
#include <windows.h>

#include <array>
#include <memory>
#include <string>

#include "kiv/gui/infowin.h"
#include "kiv/gui/model/infowin.h"

namespace kiv::gui {

namespace {

constexpr const char* kInfoFace = "Times New Roman Bold Italic";

struct InfoColours {
  COLORREF face, shadow;
};
// Title, second, third and fourth text.
constexpr std::array<InfoColours, 4> kInfoColours = {{
    {RGB(0, 0, 255), RGB(0, 0, 0)},
    {RGB(0, 0, 0), RGB(128, 128, 128)},
    {RGB(128, 128, 128), RGB(255, 255, 255)},
    {RGB(0, 0, 0), RGB(255, 255, 255)},
}};

struct InfoRecord {
  HWND* slot = nullptr;
  HICON icon = nullptr;
  std::array<std::string, 4> texts;
  std::array<bool, 4> present{};
  std::array<HFONT, 4> fonts{};
  shell::InfoLayout layout;
};

InfoRecord* infoof(HWND window) { return reinterpret_cast<InfoRecord*>(GetWindowLongPtrA(window, DWLP_USER)); }

// InfoWinFont: the system text height decides the fonts' heights.
void infowinfonts(InfoRecord& r) {
  HDC dc = GetDC(nullptr);
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  ReleaseDC(nullptr, dc);
  for (std::size_t i = 0; i < r.fonts.size(); ++i)
    r.fonts[i] = CreateFontA(tm.tmHeight * shell::kInfoFontScale[i], 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE,
                             ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY,
                             VARIABLE_PITCH | FF_ROMAN, kInfoFace);
}

// InfoWinLayout and InfoWinCentre: each text measured with its font, the window sized and
// centred on the desktop.
void infowinlayout(HWND window, InfoRecord& r) {
  shell::InfoLayoutIn in;
  HDC dc = GetDC(window);
  for (std::size_t i = 0; i < r.texts.size(); ++i) {
    in.present[i] = r.present[i];
    if (!r.present[i]) continue;
    HGDIOBJ old = SelectObject(dc, r.fonts[i]);
    SIZE size{};
    GetTextExtentPoint32A(dc, r.texts[i].data(), static_cast<int>(r.texts[i].size()), &size);
    SelectObject(dc, old);
    in.texts[i] = {static_cast<int>(size.cx), static_cast<int>(size.cy)};
  }
  ReleaseDC(window, dc);
  in.desktopwidth = GetSystemMetrics(SM_CXSCREEN);
  in.desktopheight = GetSystemMetrics(SM_CYSCREEN);
  in.framewidth = GetSystemMetrics(SM_CXDLGFRAME);
  in.frameheight = GetSystemMetrics(SM_CYDLGFRAME);
  r.layout = shell::infowinlayout(in);
  const shell::InfoRect& w = r.layout.window;
  MoveWindow(window, w.left, w.top, w.right - w.left, w.bottom - w.top, FALSE);
}

// InfoShadowText: the shadow, then the face one pixel up and left.
void infoshadowtext(HDC dc, const std::string& text, const shell::InfoRect& at, const InfoColours& colours) {
  RECT shadow{at.left, at.top, at.right + 1, at.bottom + 1};
  SetTextColor(dc, colours.shadow);
  DrawTextA(dc, text.data(), static_cast<int>(text.size()), &shadow, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
  RECT face{at.left - 1, at.top - 1, at.right, at.bottom};
  SetTextColor(dc, colours.face);
  DrawTextA(dc, text.data(), static_cast<int>(text.size()), &face, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void infowinpaint(HWND window, InfoRecord& r) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  SetBkMode(dc, TRANSPARENT);
  for (std::size_t i = 0; i < r.texts.size(); ++i) {
    if (!r.present[i]) continue;
    HGDIOBJ old = SelectObject(dc, r.fonts[i]);
    infoshadowtext(dc, r.texts[i], r.layout.text[i], kInfoColours[i]);
    SelectObject(dc, old);
  }
  if (r.icon) DrawIcon(dc, r.layout.icon.left, r.layout.icon.top, r.icon);
  EndPaint(window, &ps);
}

INT_PTR CALLBACK infowinproc(HWND window, UINT message, WPARAM, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG: {
      // The window takes the record over from its maker.
      InfoRecord* r = reinterpret_cast<std::unique_ptr<InfoRecord>*>(lparam)->release();
      SetWindowLongPtrA(window, DWLP_USER, reinterpret_cast<LONG_PTR>(r));
      infowinfonts(*r);
      infowinlayout(window, *r);
      std::string lines;
      for (std::size_t i = 0; i < r->texts.size(); ++i)
        if (r->present[i]) lines += (lines.empty() ? "" : "\n") + r->texts[i];
      SetWindowTextA(window, lines.c_str());
      return FALSE;
    }
    case WM_PAINT:
      if (InfoRecord* r = infoof(window)) {
        infowinpaint(window, *r);
        return TRUE;
      }
      break;
    case WM_NCDESTROY:
      if (InfoRecord* r = infoof(window)) {
        std::unique_ptr<InfoRecord> owned(r);
        SetWindowLongPtrA(window, DWLP_USER, 0);
        for (HFONT font : r->fonts)
          if (font) DeleteObject(font);
        if (*r->slot == window) *r->slot = nullptr;
      }
      break;
  }
  return FALSE;
}

// InfoWinTemplate: a visible pop-up with a dialog frame, no menu, class, title or controls.
struct alignas(4) InfoTemplate {
  DLGTEMPLATE dialog;
  WORD menu, windowclass, title;
};

}  // namespace

int infowincreate(HWND& slot, HWND owner, HICON icon, HINSTANCE instance, const char* title, const char* second,
                  const char* third, const char* fourth) {
  if (slot) return 1;
  if (!title) return 0;
  auto record = std::make_unique<InfoRecord>();
  record->slot = &slot;
  record->icon = icon;
  const char* texts[] = {title, second, third, fourth};
  for (std::size_t i = 0; i < record->texts.size(); ++i) {
    record->present[i] = texts[i] != nullptr;
    if (texts[i]) record->texts[i] = texts[i];
  }
  InfoTemplate tmpl{};
  tmpl.dialog.style = WS_POPUP | WS_VISIBLE | WS_DLGFRAME;
  HWND window = CreateDialogIndirectParamA(instance, &tmpl.dialog, owner, infowinproc,
                                           reinterpret_cast<LPARAM>(&record));
  if (!window) return 0;
  slot = window;
  UpdateWindow(window);
  return 1;
}

void infowindestroy(HWND& slot) {
  if (slot) DestroyWindow(slot);
  slot = nullptr;
}

}  // namespace kiv::gui
