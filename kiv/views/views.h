// The code views of kiv.exe: the main source window that follows the current position, the
// disassembly window that follows the PC, the step and go editors, the code event editor and
// the breakpoint browser. The shell calls these after every stop and
// when the Show menu opens the disassembly window; each window keeps its own record in its
// window words (nothing here is global), built from the portable model in model/.
#pragma once

#include <windows.h>

#include <cstddef>

#include <string>

namespace kiv {
struct EventRecord;
struct FileRecord;
}
namespace kiv::gui {
struct Shell;
}

namespace kiv::views {

// Window classes of the panes.
inline constexpr const char* kSourcePaneClass = "KIVWIN";
inline constexpr const char* kDisassemblyPaneClass = "ASMWIN";
inline constexpr const char* kSourceHostClass = "KIVCHOST";

// The source pane's line message: wparam the line (from 1), lparam a LineRequest; the text
// is cut to fit the buffer and always ended; the result is its length, or -1 without such
// a line.
inline constexpr UINT kViewLineText = 0x405;
struct LineRequest {
  char* buffer;
  std::size_t size;
};

// Shows the current position in the main source window (made when first needed): the file
// of the innermost frame loaded and the line marked and kept in view; a position without
// source blanks the pane. Asked for on another thread, the work is posted to the pane.
void showposition(gui::Shell& s);
// The disassembly pane inside a host that the shell made, filled from the PC.
HWND createdisassemblypane(gui::Shell& s, HWND host);
// The disassembly pane of a host rebuilt around the PC when the PC left its lines.
void followpc(HWND host);

// A source browser "Browser: name" scrolled to `line` (its first line, 0 for the top), or
// the one already open activated and scrolled (none returned then). A file not found is
// reported and leaves no window.
HWND browsefile(gui::Shell& s, const std::string& name, const FileRecord* file, int line);
// The project browser "Project": shown or closed (301), rebuilt from the debug information
// (626, and after a load).
void toggleproject(gui::Shell& s);
void rebuildproject(gui::Shell& s);
// Before a load (false) the trees are emptied, so no item outlives the records it names;
// after a successful load (true) they are filled again.
void projecttrees(gui::Shell& s, bool build);

// The frame's commands that the views carry out: the step and go editors (202, 206, 212,
// 213), the code and data event editors (805, 806), the breakpoint browser (621) and the
// project browser (301, 626); false for others.
bool framecommand(gui::Shell& s, int id);
// The code event editor over `owner`, for a new event or to replace `edit`.
void codeeventdialog(gui::Shell& s, HWND owner, const EventRecord* edit);
// The data event editor, likewise.
void dataeventdialog(gui::Shell& s, HWND owner, const EventRecord* edit);
// The breakpoint popup's commands on an event (On/Off, Delete, Edit; others do nothing).
void eventcommand(gui::Shell& s, HWND owner, int item, const EventRecord& e);
// The breakpoint browser rebuilt from the event list (after every command).
void refreshbreakpoints(gui::Shell& s);
void showbreakpoints(gui::Shell& s);

}  // namespace kiv::views
