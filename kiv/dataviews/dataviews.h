// The data views of kiv.exe: the registers window and the stack window. The shell makes their
// hosts from the Show menu and the core's window requests, then asks these panes to fill them
// and to refresh after every stop; each pane keeps its own record in its window words (nothing
// here is global), built from the portable model in model/.
#pragma once

#include <windows.h>

namespace kiv::gui {
struct Shell;
}

namespace kiv::dataviews {

inline constexpr const char* kRegistersPaneClass = "REGWIN";
inline constexpr const char* kStackPaneClass = "STACKWIN";

// The registers pane inside a REGHOST host that the shell made.
HWND createregisterspane(gui::Shell& s, HWND host);
// The stack pane inside a STACKHOST host.
HWND createstackpane(gui::Shell& s, HWND host);
// After a stop, a load or a change of the registers: a data pane of a host shows the new
// state (the registers pane draws only when its text changed). False for a host whose view
// is no data pane.
bool refreshpane(HWND host);
// The stack pane's refresh (stackwin.cpp), reached through `refreshpane`.
bool refreshstackpane(HWND pane);

}  // namespace kiv::dataviews
