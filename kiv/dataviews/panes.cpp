// Pane creation, the update dialogs and text files shared by the data panes.
#include "kiv/dataviews/panes.h"

#include <algorithm>
#include <cstdio>

#include "kiv/dataviews/model/regtext.h"
#include "kiv/gui/shell.h"

namespace kiv::dataviews {

HWND makepane(gui::Shell& s, HWND host, const char* cls, WNDPROC proc, const char* menu, DWORD style) {
  if (!s.dbg || !views::registerpane(s.instance, cls, proc)) return nullptr;
  RECT c;
  GetClientRect(host, &c);
  HWND pane = CreateWindowExA(0, cls, nullptr, WS_CHILD | WS_VISIBLE | style, 0, s.menuheight, c.right,
                              c.bottom - s.menuheight, host, nullptr, s.instance, nullptr);
  if (!pane) return nullptr;
  SetWindowLongPtrA(host, 0, reinterpret_cast<LONG_PTR>(pane));
  HWND bar = s.createchildmenu(host, LoadMenuA(s.instance, menu), 0);
  SetWindowLongPtrA(pane, 0, reinterpret_cast<LONG_PTR>(bar));
  return pane;
}

PaneFont::PaneFont(gui::Shell& s, HDC dc, shell::FontKind kind) : dc_(dc) {
  HFONT font = s.fontof(kind);
  old_ = SelectObject(dc, font ? font : GetStockObject(ANSI_FIXED_FONT));
  TEXTMETRICA tm;
  GetTextMetricsA(dc, &tm);
  height = std::max(1, static_cast<int>(tm.tmHeight));
  width = std::max(1, static_cast<int>(tm.tmAveCharWidth));
}

namespace {

struct UpdateRequest {
  gui::Shell* shell;
  const std::string* caption;
  const std::string* initial;
  UpdateAnswer answer;
};

INT_PTR CALLBACK updateproc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* request = reinterpret_cast<UpdateRequest*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(dialog, DWLP_USER, lparam);
      request = reinterpret_cast<UpdateRequest*>(lparam);
      SetWindowTextA(dialog, request->caption->c_str());
      SetDlgItemTextA(dialog, IDC_UPDATE_VALUE, request->initial->c_str());
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wparam) == IDC_UPDATE_OK) {
        char text[128] = "";
        GetDlgItemTextA(dialog, IDC_UPDATE_VALUE, text, sizeof text);
        std::optional<std::uint16_t> value = updatevalue(request->shell->dbg->core, text);
        if (!value) {
          gui::Shell::messbeep();
          return TRUE;
        }
        request->answer = {*value, text};
        EndDialog(dialog, 1);
        return TRUE;
      }
      if (LOWORD(wparam) == IDC_UPDATE_CANCEL || LOWORD(wparam) == IDCANCEL) {
        EndDialog(dialog, 0);
        return TRUE;
      }
      break;
  }
  return FALSE;
}

}  // namespace

std::optional<UpdateAnswer> askvalue(gui::Shell& s, HWND owner, const std::string& caption, const std::string& initial) {
  UpdateRequest request{&s, &caption, &initial, {}};
  if (DialogBoxParamA(s.instance, kivres::kRegisterUpdateDialog, owner, updateproc, reinterpret_cast<LPARAM>(&request)) != 1)
    return std::nullopt;
  return request.answer;
}

namespace {

struct TextRequest {
  const std::string* caption;
  POINT at;
  std::string text;
};

INT_PTR CALLBACK textproc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* q = reinterpret_cast<TextRequest*>(GetWindowLongPtrA(dialog, DWLP_USER));
  constexpr int kBelowPoint = 18;
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(dialog, DWLP_USER, lparam);
      q = reinterpret_cast<TextRequest*>(lparam);
      SetWindowTextA(dialog, q->caption->c_str());
      SetDlgItemTextA(dialog, IDC_UPDATE_VALUE, q->text.c_str());
      SetWindowPos(dialog, nullptr, q->at.x, q->at.y + kBelowPoint, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wparam) == IDC_UPDATE_OK) {
        char text[256] = "";
        GetDlgItemTextA(dialog, IDC_UPDATE_VALUE, text, sizeof text);
        if (!*text) return TRUE;
        q->text = text;
        EndDialog(dialog, 1);
        return TRUE;
      }
      if (LOWORD(wparam) == IDC_UPDATE_CANCEL || LOWORD(wparam) == IDCANCEL) {
        EndDialog(dialog, 0);
        return TRUE;
      }
      break;
  }
  return FALSE;
}

}  // namespace

std::optional<std::string> asktext(gui::Shell& s, const std::string& caption, const std::string& initial, POINT at) {
  TextRequest q{&caption, at, initial};
  if (DialogBoxParamA(s.instance, "WINVARUPDATE", s.frame, textproc, reinterpret_cast<LPARAM>(&q)) != 1) return std::nullopt;
  return q.text;
}

void savetextfile(gui::Shell& s, const char* filter, const char* title, const char* section, const std::string& text) {
  std::optional<std::string> path = s.choosefile({s.frame, filter, title, nullptr, section, "File", "Dir", 510, true, false});
  if (!path) return;
  std::FILE* file = std::fopen(path->c_str(), "w");
  if (!file) {
    s.dbg->puterror({"Can't write ", *path});
    return;
  }
  bool written = std::fputs(text.c_str(), file) >= 0;
  if (std::fclose(file) != 0 || !written) s.dbg->puterror({"Can't write ", *path});
}

}  // namespace kiv::dataviews
