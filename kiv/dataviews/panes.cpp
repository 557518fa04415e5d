// Pane creation and text files shared by the data panes.
#include "kiv/dataviews/panes.h"

#include <cstdio>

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
