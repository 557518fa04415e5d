// Frame layout and window placement: the shell's part `Layout` (layout.cpp) with the frame's
// client rectangle, the hosts' remembered rectangles and the saved layout.
#pragma once

#include <windows.h>

#include <cstddef>

#include "kiv/shared/settings.h"

namespace kiv::gui {

struct Shell;

class Layout {
 public:
  explicit Layout(Shell& shell) : shell_(shell) {}

  // The frame at its remembered place with its status bar, MDI client, project browser and
  // main source window; false when the frame could not be made.
  bool createmainwindows();
  void loadwindowrects();
  void framerelayout(bool placebars);
  // The saved layout's standard windows opened at start-up; recorded at close.
  void layoutopenwindows();
  void layoutsave();
  void pumpmdimessages();
  HWND createhost(const char* hostclass, const char* title, shell::Placed place);
  HWND createhost(const char* hostclass, const char* title, int x, int y, int width, int height);
  void rememberhost(HWND host, shell::Placed place);
  shell::Rect& rectof(shell::Placed place);

  RECT clientrect{};

 private:
  Shell& shell_;
};

}  // namespace kiv::gui
