// The MDI host windows' classes and child menu bars: the shell's part `Hosts`.
#pragma once

#include <windows.h>

namespace kiv::gui {

struct Shell;

// The MDI host windows' classes and the child menu bars inside them (hosts.cpp); the bars'
// font and brushes are theirs.
class Hosts {
 public:
  explicit Hosts(Shell& shell) : shell_(shell) {}

  bool registerhostclasses();
  void unregisterhostclasses();
  bool registerchildmenu();
  void unregisterchildmenu();
  HWND createchildmenu(HWND host, HMENU menu, int placement);

  HFONT barfont = nullptr, barunderline = nullptr;
  HBRUSH barhighlight = nullptr, barbackground = nullptr;

  // The bar whose popup is open (none otherwise), its open item's left and right x and the
  // bar's bottom; and the point of that bar, outside the open item, that the mouse moved to
  // while the popup was open: the popup closes and the one under that point opens.
  HWND openbar = nullptr;
  int openleft = 0, openright = 0, openbottom = 0;
  bool moved = false;
  POINT movedto{};
  // ChildMenuClickFix: a mouse move of a bar popup's menu loop onto another item of the bar
  // becomes a button-down there, which ends the menu loop; true when it did.
  bool clickfix(MSG& msg);

 private:
  Shell& shell_;
};

}  // namespace kiv::gui
