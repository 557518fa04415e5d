// Frame layout and window placement arithmetic, and the saved layout's keys.
//
// The frame starts at its remembered rectangle (grown to half the screen at least), lays
// out its tool bar, status bar, project browser and MDI client, and each standard window
// has a remembered rectangle relative to the MDI client with a default computed from the
// frame. The host windows split their client area between one or two panes and their
// child menu bars, and turn mouse-wheel notches into scroll lines. All of it is pure
// arithmetic on plain rectangles; the Windows layer moves its windows to the results.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "kiv/shared/profile.h"
#include "kiv/shared/settings.h"

namespace kiv::shell {

// The default rectangles of the child windows, from the frame's left, right and bottom
// edges and band = caption height + horizontal scroll-bar height.
struct ChildDefaults {
  Rect monitors, stack, registers, command, disassembly, locals, globals, source, memory;
};
ChildDefaults childdefaults(int frameleft, int frameright, int framebottom, int band);

// Reads the child rectangles in the program's order with the defaults above.
void loadwindowrects(const Profile& p, const ChildDefaults& d, std::array<Rect, kPlacedWindows>& rects);

// Where the frame is created: its width and height at least half the screen; a rectangle
// as large as the screen counts as full screen and is created 10 pixels inside and 20
// smaller (the frame is then maximized unless started minimized).
struct FramePlacement {
  int x, y, width, height;
  bool fullscreen;
  bool operator==(const FramePlacement&) const = default;
};
FramePlacement placeframe(const Rect& remembered, int screenwidth, int screenheight);

// The frame's client area shared out: tool bar at the top, status bar at the bottom, the
// project browser at the left, the MDI client in the rest.
struct FrameBars {
  int toolbarheight = 0;     // 0 when there is no tool bar (28 when shown)
  int statusbarheight = 0;   // 0 when there is no status bar
  int browserwidth = -1;     // -1 when the project browser is not shown
};
// A window's place as the system's MoveWindow takes it.
struct Box {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Box&) const = default;
};
struct FrameAreas {
  Box toolbar, statusbar, browser, client;  // an absent bar or browser has an empty box
};
FrameAreas relayoutframe(int clientwidth, int clientheight, const FrameBars& bars);

// [LayOut]: the saved state of each standard window.
enum class WindowState { closed, open, iconic };
// Reading: the first character, upper case only: 'Y' open, 'I' open minimized.
WindowState windowstatefromtext(std::string_view text);
const char* windowstatetext(WindowState s);  // "NO", "YES", "ICONIC"
struct SavedLayout {
  bool saveonexit = false;
  WindowState registers = WindowState::closed, command = WindowState::closed,
              locals = WindowState::closed, globals = WindowState::closed,
              stack = WindowState::closed, monitors = WindowState::closed,
              disassembly = WindowState::closed;
  int tilemode = kTileCascade;
};
// Reads [LayOut] (Monitors is written but not read back: the monitors window does not
// reopen at start-up).
SavedLayout readlayout(const Profile& p);
// Writes [LayOut] in the program's order, then [Options] Tile. Locals and Globals are
// written "YES" or "NO" only.
bool writelayout(Profile& p, const SavedLayout& l);

// A host window's panes: the view and its bar, and with two panes the second view and bar.
struct PaneLayout {
  Box bar1, view1, bar2, view2;  // bar2 and view2 are empty with one pane
};
PaneLayout layoutpanes(int clientwidth, int clientheight, int barheight, bool twopanes);

// Mouse wheel: the scroll messages for a wheel delta (120 a notch, truncating toward 0).
struct WheelScroll {
  int lines = 0;   // how many line scrolls
  bool down = false;
};
WheelScroll wheellines(int delta);

// A child menu bar's items: each 6 pixels, its text without '&', 6 pixels; items whose
// command is 0 take no room. An item's text is read into 120 characters.
inline constexpr std::size_t kBarItemTextMax = 120;
struct BarItem {
  std::string text;
  bool present = true;
};
std::vector<int> baritemrights(const std::vector<BarItem>& items,
                               const std::function<int(unsigned char)>& charwidth);
// The item under x, or -1.
int barhit(const std::vector<int>& rights, int x);

}  // namespace kiv::shell
