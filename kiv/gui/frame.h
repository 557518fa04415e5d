// The frame window and its menus: the shell's part `FrameWindow` (frame.cpp) with the frame's
// window procedure, the menu-command table and its dispatcher, the run state's greyed items,
// the cursors and the program's popup menus.
#pragma once

#include <windows.h>

#include <array>
#include <string_view>

namespace kiv::gui {

struct Shell;

class FrameWindow {
 public:
  explicit FrameWindow(Shell& shell);

  static LRESULT CALLBACK frameproc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  // Every menu item, bound key and tool-bar button: one row of the command table.
  void command(int id, LPARAM lparam);
  // The items that must not run during a run greyed (or enabled again), the cursor set.
  void setrunningstate(bool running);
  void enabledebugmenus(bool present);
  void settitle(std::string_view text);
  void checkitem(int id, bool on);
  void enableitem(int id, bool on);
  void cursorwait();
  void cursorstd();
  // The windows kept alive during a run; Stop or Esc become a stop request.
  void runmessagepump();
  // What every message loop of the GUI thread does with a message before it dispatches it;
  // true when the message was taken (see frame.cpp).
  bool pretranslate(MSG& msg);
  void mdiupdate();
  // The MDI children arranged for an arrangement (cascade, horizontal or vertical tile).
  void arrange(int mode);
  void shellcommand(std::string_view text);
  // The program's popup menus (kivres::kPopupMenus), loaded after the frame and destroyed at
  // exit; their submenus are the extension host's `popupsubs`.
  void loadpopups();
  void destroypopups();

  bool saveonexit = true;
  bool commandshown = false;  // the other standard windows' flags are their placeholders
  // While the MDI client arranges its children: a window's smallest size (the registers
  // window's) then gives way, so that the arranged windows do not cover one another.
  bool arranging = false;
  // Loops that a command, a run or the start-up keeps going inside itself (this pump, the
  // start-up's), now on the GUI thread's stack: a key they hand on comes while kiv is busy.
  int pumping = 0;
  struct Pumping {
    explicit Pumping(FrameWindow& f) : f(f) { ++f.pumping; }
    ~Pumping() { --f.pumping; }
    Pumping(const Pumping&) = delete;
    Pumping& operator=(const Pumping&) = delete;
    FrameWindow& f;
  };

 private:
  LRESULT message(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

  Shell& shell_;
  HWND undermouse = nullptr;
  HCURSOR arrowcursor = nullptr;
  HCURSOR waitcursor = nullptr;
  HCURSOR remembered = nullptr;
  bool waitshown = false;
  std::array<HMENU, 12> popups{};
};

}  // namespace kiv::gui
