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

 private:
  Shell& shell_;
};

}  // namespace kiv::gui
