// The code views of kiv.exe: the main source window that follows the current position, the
// disassembly window that follows the PC, the step and go editors, the event editors, the
// breakpoint browser, the word popups, the browse dialogs, the list windows and the interrupt
// list. The shell calls these after every stop and
// when the Show menu opens the disassembly window; each window keeps its own record in its
// window words (nothing here is global), built from the portable model in model/.
#pragma once

#include <windows.h>

#include <cstddef>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kiv/views/model/interrupts.h"
#include "kiv/views/model/sourcetext.h"

namespace kiv {
struct EventRecord;
struct FileRecord;
struct VarRecord;
}
namespace kiv::views {

class Host;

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
// source blanks the pane. While the program has a second execution context a lower pane
// shows the line record at the PC (that context has no frames); the disassembly window
// then has a lower pane as well. Asked for on another thread, the work is posted to the pane.
void showposition(Host& s);
// The main source window made at start-up, at its remembered place in the free arrangement.
void placesourcewindow(Host& s);
// The disassembly pane inside a host that the shell made, filled from the PC.
HWND createdisassemblypane(Host& s, HWND host);
// The disassembly pane of a host rebuilt around the PC when the PC left its lines.
void followpc(HWND host);

// A source browser "Browser: name" scrolled to `line` (its first line, 0 for the top), or
// the one already open activated and scrolled (none returned then). A file not found is
// reported and leaves no window.
HWND browsefile(Host& s, const std::string& name, const FileRecord* file, int line);
// The project browser: the panel "Project" docked at the left of the frame's client area, made
// shown at start-up; shown or hidden (301, its close button, `showproject` only when the state
// differs), rebuilt from the debug information (626, and after a load). The frame's layout
// asks for its width (-1 while it is hidden) and places it.
void createprojectbrowser(Host& s);
void toggleproject(Host& s);
// Shows or hides the project browser when its state differs.
void showproject(Host& s, bool show);
void rebuildproject(Host& s);
int projectbrowserwidth(Host& s);
void placeprojectbrowser(Host& s, int x, int y, int width, int height);
// Before a load (false) the trees are emptied, so no item outlives the records it names;
// after a successful load (true) they are filled again.
void projecttrees(Host& s, bool build);

// The frame's commands that the views carry out: the step and go editors (202, 206, 212,
// 213), the code, data and time event editors (805, 806, 807), the breakpoint browser (621),
// the project browser (301, 626), Monitor of the remembered word (703), and the Browse
// menu's dialogs and lists (620, 622, 625, 640, 650, 670, 671, 672); false for others.
bool framecommand(Host& s, int id);
// The code event editor over `owner`, for a new event or to replace `edit`.
void codeeventdialog(Host& s, HWND owner, const EventRecord* edit);
// The data event editor, likewise.
void dataeventdialog(Host& s, HWND owner, const EventRecord* edit);
// The time event editor (807): shown, but it makes no event.
void timeeventdialog(Host& s, HWND owner);
// The breakpoint popup's commands on an event (On/Off, Delete, Edit; others do nothing).
void eventcommand(Host& s, HWND owner, int item, const EventRecord& e);
// The breakpoint browser rebuilt from the event list (after every command).
void refreshbreakpoints(Host& s);
// After an event was made, changed or removed: the breakpoint browser rebuilt, the source
// panes' event marks, the disassembly and the memory windows repainted. Called on the GUI
// thread.
void eventschanged(Host& s);
void showbreakpoints(Host& s);

// A function shown in a source browser scrolled to its first line, or, with a line, in a
// frame browser "Frame Browser: file" with that line marked; without a file the function's
// own. Nothing happens for an unknown function.
HWND browsefunction(Host& s, const std::string& name, const std::string* file, int line);

// Every source pane repainted (after the coverage mode changed).
void repaintsourceviews(Host& s);
// After the source path changed: the panes without a text try their files again, the main
// panes forget the files they showed and show the current position anew.
void sourcepathchanged(Host& s);
// The path editor over the source path (the frame's Path item); after OK the views follow
// the new path. True after OK.
bool editsourcepath(Host& s);
// Before a load: the source and frame browsers and the breakpoint browser close.
void closeviewwindows(Host& s);
void closebreakpoints(Host& s);
// A #define of a file of the program (its replacement text) and a typedef of the file's
// outermost scope, else of any file's; none when there is none.
std::optional<std::string> definevalue(Host& s, const FileRecord* file, std::string_view name);
const VarRecord* typedefof(Host& s, const FileRecord* file, std::string_view name);

// ---- word popups (popups.cpp) ----
// The selected word (the views' state) acted on by the language of its view: a C word's
// popup, an assembler word's popup (from a view of `viewfile`), nothing for plain text.
void viewwordaction(Host& s, HWND window, LPARAM point, UINT keys, SourceLang language, const std::string* viewfile);
void variablepopup(Host& s, HWND window, LPARAM point, UINT keys);
void wordpopup(Host& s, HWND window, LPARAM point, UINT keys, const std::string* viewfile);
// The popup over a program symbol's name (the assembler popup with "Address of"), and the
// list windows' hooks set to it and to the address popup's items.
void symbolpopup(Host& s, HWND window, const std::string& name, LPARAM point, UINT keys);
void listhooks(Host& s);
// The items of the variable popup (901-915), the symbol popup (920-933) and the label popup
// (960-983).
void evaluatecommand(Host& s, HWND window, int id);
void codeaddresscommand(Host& s, HWND window, int id);
void labeladdresscommand(Host& s, HWND window, int id);
// A menu's command run with its answer captured (the public capture buffer): the text it
// printed. An array, structure or union it prints goes to a structure window instead.
std::string publicanswer(Host& s, const std::string& command);
// The Update dialog of an expression; Monitor of the selected word (the frame's 703).
// Its Format button's String item reads the letter given ('s' for words, 'S' for monitors).
void updatedialog(Host& s, HWND owner, const std::string& expression, char stringletter = 's');
void monitorrememberedword(Host& s);

// ---- browse dialogs, list windows and the interrupt list (lists.cpp) ----
// The File, Function and Symbol browse dialogs: 1 when a name was chosen (it is then
// `browserselection`), else 0; `select` picks FUNCSELECT and SYMBSELECT.
int selectfile(Host& s, HWND owner);
int selectfunction(Host& s, HWND owner, bool select);
int selectsymbol(Host& s, HWND owner, bool select);
const std::string& browserselection(Host& s);
// Fills the File box (610) of a dialog with the program's files (each name once),
// then adds "*.*" (`allentry`) or else selects the file of the current position.
void browserlistfiles(Host& s, HWND dialog, bool allentry);
// Selects a name in the File box (610), or all functions and a name in the Function box
// (611) of a dialog, and makes it the selection.
void preselectfile(Host& s, HWND dialog, const std::string& name);
void preselectfunction(Host& s, HWND dialog, const std::string& name);
// The file list "File Browser" and the function list "Function Browser" (of one file, or of
// all); none when the window cannot be made.
HWND openfilebrowser(Host& s);
HWND openfunctionbrowser(Host& s, const std::string* file);
// A tag clicked in a list window (kind letter, text, line from 1, mouse keys, client point).
bool listtag(Host& s, HWND list, char kind, const std::string& text, int line, UINT keys, LPARAM point);
// Save and Print of a list window by its options (2 file list, 1 function list); false for
// other windows or commands.
bool listcommand(Host& s, int id, int options);
// The interrupt list read from a file (false, with a message box, when it cannot be; the
// previous list then stays), and shown in the "Interrupt Vectors" dialog.
bool loadinterrupts(Host& s, const std::string& path);
int showinterrupts(Host& s);
// The list last loaded (empty before any).
const std::vector<InterruptEntry>& interrupts(Host& s);
bool listframecommand(Host& s, int id);

}  // namespace kiv::views
