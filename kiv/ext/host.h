// What the extension interface reaches of the shell: the views' host (kiv/views/host.h) with
// the few things only the exports and the extension loader use, which the shell implements
// (`gui::Shell` derives from `ext::Host`).
//
// The state here is what the shell keeps and extensions read or set (the program's folder,
// the extension path, the tile mode, the popup menus handed out); the services are those the
// exported functions call beyond the views' own: boxes, the message pump, the MDI client,
// function keys, the command window, the tool bar and the standard windows.
#pragma once

#include <windows.h>

#include <array>
#include <string>
#include <string_view>

#include "kiv/base/services.h"
#include "kiv/res/resource.h"
#include "kiv/views/host.h"

namespace kiv::ext {

class Host : public views::Host {
 public:
  using views::Host::Host;

  // ---- the state extensions share with the shell ----
  int tilemode = CM_CASCADE;
  std::string execdir;  // with a trailing backslash
  std::string extensionpath;
  // The submenus of the program's popup menus, by the menus' order in the resources.
  std::array<HMENU, 12> popupsubs{};

  // ---- the shell's services the exports call ----
  virtual void warningbox(std::string_view text) = 0;
  virtual void runmessagepump() = 0;
  virtual void mdiupdate() = 0;
  virtual void functionkey(WPARAM key) = 0;
  virtual void request(GuiRequest what, int arg) = 0;
  // The command window shown or closed; its host window while it is open, else none.
  virtual HWND cmdwindowshow(bool show) = 0;
  virtual HWND commandhost() const = 0;
  virtual HWND toolbar() const = 0;
  // The text colour of the source and browser views, as chosen with their font.
  virtual COLORREF viewtextcolour() const = 0;
  // The host window of a Show menu's standard window, by command; none while it is closed.
  virtual HWND placeholderhost(int id) const = 0;
};

}  // namespace kiv::ext
