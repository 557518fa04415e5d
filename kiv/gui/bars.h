// The status bar's parts and gauge, the tool bar and the menu hints: the shell's part `Bars`.
#pragma once

#include <windows.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "kiv/views/host.h"

namespace kiv::gui {

class CommandWindow;
class Layout;

// The status bar's text parts and gauge, the tool bar and the menu hints (bars.cpp). The
// status bar itself is the frame's, made with it (layout.cpp); the bars own the rest. They
// reach the shell as the views' host (the frame, its status bar, the run state, the standard
// windows' flags) and read the frame's client rectangle and whether the command window is open.
class Bars {
 public:
  Bars(views::Host& host, const Layout& layout, const CommandWindow& cmdwin)
      : host_(host), layout_(layout), cmdwin_(cmdwin) {}

  void place();
  void toolbarshow(bool on);
  void toolbarbuttonstate(int id, bool enabled);
  void toolbarcheck(int id, bool checked);
  void toolbarrunstate(bool running);
  bool toolbartips(LPARAM lparam);
  void cachemenuhandles();
  void menuselecthint(UINT item, UINT flags, HMENU menu);
  void menuhint(int id);
  void gaugestart(bool on, std::uint32_t total);
  void gaugeadd(std::uint32_t n);

  HWND toolbar = nullptr;
  bool statusbarshown = true;
  // CM_TOOLBAR at the frame's creation turns the tool bar on.
  bool toolbarshown = false;
  int toolbarheight = 0;

 private:
  views::Host& host_;
  const Layout& layout_;
  const CommandWindow& cmdwin_;
  std::vector<std::pair<HMENU, int>> popuphints;
  struct Gauge {
    bool on = false;
    std::uint32_t total = 0, count = 0;
    HBRUSH brush = nullptr;
  } gauge;
};

}  // namespace kiv::gui
