// The data views of kiv.exe: the registers window, the stack window, the Locals and Globals
// trees, the Monitors window and the code and data memory windows. The shell makes their
// hosts from the Show menu and the core's window requests, then asks these panes to fill them
// and to refresh after every stop; each pane keeps its own record in its window words (nothing
// here is global), built from the portable model in model/.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kiv/base/services.h"
#include "kiv/core/expr.h"

namespace kiv::views {
class Host;
}

namespace kiv::dataviews {

inline constexpr const char* kRegistersPaneClass = "REGWIN";
inline constexpr const char* kStackPaneClass = "STACKWIN";
inline constexpr const char* kVariablesPaneClass = "VARWIN";
inline constexpr const char* kMonitorsPaneClass = "MONWIN";
inline constexpr const char* kMemoryPaneClass = "MEMWIN";
inline constexpr const char* kStructurePaneClass = "STRUCTWIN";

// The registers pane inside a REGHOST host that the shell made.
HWND createregisterspane(views::Host& s, HWND host);
// The outer size that the registers window takes in the free arrangement, whatever size it
// had before: 12 average characters of the register font wide (the text is drawn by that
// width) and 10 of its lines high, with the bar, the sizing frame and 2 pixels.
SIZE registerswindowsize(views::Host& s);
// The stack pane inside a STACKHOST host.
HWND createstackpane(views::Host& s, HWND host);
// The Locals (current function) or Globals (every file's globals) pane inside a KIVVHOST host.
HWND createvariablespane(views::Host& s, HWND host, bool locals);
// The Variables menu's browsers (630 current function, 631 current file, 632 application,
// and 382-384 the current function in brief, standard and expanded form), each open at most
// once; false for other commands.
bool browsercommand(views::Host& s, int id);
// Before a load: the variables browsers close and the Locals and Globals trees are emptied
// (their items name the old debug tables); the trees fill again at the next refresh.
void closevariablewindows(views::Host& s);
// Every variables browser in Auto Refresh follows the new state.
void refreshbrowsers(views::Host& s);
// The Monitors pane inside a MONHOST host.
HWND createmonitorspane(views::Host& s, HWND host);
// A data memory window of its own host at a start address, with its unit, format,
// character column and bytes per line (0: the format's own); null when the layout or the
// window cannot be made.
HWND opendatamemory(views::Host& s, std::uint32_t start, int unitsize, int format, bool ascii, const std::string& title,
                    int bytesperline = 0);
// A code memory window of its own host at a start address.
HWND opencodememory(views::Host& s, std::uint32_t start, const std::string& title);
// The Memory item's configuration dialog (no word: a code or a data window), or the address
// popups' Show Data with the word under the mouse (the assembler form takes a symbol's name
// only); on Ok the window it asks for. Null when cancelled or not made.
HWND openmemorydialog(views::Host& s, const char* word, bool assembler);
// The disassembly's Dump: the code from one address to another written as a code dump to a
// file chosen in the save dialog, which asks for the range too. Refused while the target runs.
void dumpcode(views::Host& s, std::uint32_t start, std::uint32_t end);
// The memory windows as sessions keep them: each one's host with its kind, start, line,
// unit, format and character column.
std::vector<std::pair<HWND, MemoryWindowSpec>> memorywindows(views::Host& s);
// Every memory window closes (a session restores its own).
void closememorywindows(views::Host& s);
// A memory window as a session names it, with a title; its host, or null when it cannot be
// made. A data window whose saved line does not suit its unit takes its format's line.
HWND openmemorywindow(views::Host& s, const MemoryWindowSpec& spec, const std::string& title);
// Every memory window marks what changed since its last full repaint.
void refreshmemorywindows(views::Host& s);
// The code (or data) memory windows redrawn: in full (the change marks start again), or in
// place.
void memoryupdate(views::Host& s, bool code, bool full);
// Every memory window repainted in full (after a load, a fill or a memory command): the
// change marks start again from what memory holds now.
void memoryrepaint(views::Host& s);
// After memory was changed by the user (an opcode edit, a fill): the extensions' update
// callbacks, then every memory window repainted in full.
void memoryedited(views::Host& s);
// The frame's Memory item (the configuration dialog, then the window), Application Map (a
// list of the program's sections) and the Variables menu's browsers; false for other
// commands.
bool framecommand(views::Host& s, int id);
// After a stop, a load or a change of the registers: a data pane of a host shows the new
// state (the registers pane draws only when its text changed). False for a host whose view
// is no data pane.
bool refreshpane(HWND host);
// The structure windows (structwin.cpp). A printed array, structure or union in a MONHOST host
// of its own, titled with the expression, its address and the cycle count, its root expanded;
// false when the print belongs inline (captured for a window, or typed in the command window).
// A result at address 0 is refused with "Object EXPR has NULL address".
bool showaggregate(views::Host& s, const ExprResult& result, std::string_view text, char letter);
// At every event test: windows in Auto Remove close, the others show "Frozen - Manual Remove".
void markstructurewindows(views::Host& s);
// Every structure window closes (before a load, at exit).
void closestructurewindows(views::Host& s);
// The pane of a structure window over its root item with a display format (varwin.cpp), and
// its removal policy: true when it is to close, else it is marked stale.
HWND createstructurepane(views::Host& s, HWND host, Debugger::VarItem root, const std::string& format);
bool structureremoved(HWND pane);
// The core told of a function's entry with its stack line (the arguments at the call), or of
// its return: the list of calls that the stack window shows grows or shrinks.
void pushstackentry(views::Host& s, std::string_view text);
void dropstackentry(views::Host& s);
// Before a load (a session's too, whose frames the core lets go untold): the list of calls is
// emptied and the stack panes show nothing until the next call.
void clearstackentries(views::Host& s);
// The stack, variables and monitors panes' refreshes (stackwin.cpp, varwin.cpp, monwin.cpp),
// reached through `refreshpane`.
bool refreshstackpane(HWND pane);
bool refreshvariablespane(HWND pane);
bool refreshmonitorspane(HWND pane);

}  // namespace kiv::dataviews
