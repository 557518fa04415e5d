// What the debugger base needs of the rest of the debugger, behind one interface.
//
// The simulator and its helpers print, report errors, show message boxes, pump window
// messages, fire the extensions' memory hooks, read the profile file and look at a few
// records of the symbolic core only through `CoreServices`. The symbolic core (kiv/core)
// reaches the GUI through the same interface: the run state, the status bar, the load
// progress, the window requests and the shell. The real provider comes with the GUI; its
// `puterror` hands the base's errors to the symbolic core's error routine, which picks the
// command output or the "Error" box (`messagebox`). `RecordingServices` (recorder.h) stands
// in for it in tools and tests. Data events are read through `EventHeader`, the common head
// of the core's event records.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace kiv {

struct ExprResult;

// The part of an event record that the data-breakpoint test reads. The core's event records
// begin with it and chain through `next`.
struct EventHeader {
  EventHeader* next = nullptr;
  char kind = 0;    // 'D' for a data event
  char access = 0;  // 'A' any access, 'R' read, 'W' write
  std::uint32_t start = 0;
  std::uint32_t length = 0;
};

// Fields of the status bar.
enum class StatusField { left, right };

// Steps of the load progress dialog: open with a title and a total, a note (a name shown),
// an advance by a count, close.
enum class ProgressStep { open, note, advance, close };

// What the core asks of the windows.
enum class GuiRequest {
  refreshafterstop,   // the views follow the current position
  toggledisassembly,  // show or hide the disassembly window
  registerswindow,    // open or close the registers window
  stackwindow,        // open or close the stack window
  selectstackframe,   // select a frame of the stack window (1: the top one)
  commandwindow,      // 1 show, 0 hide the command window
  maximize,           // the main window
  minimize,
  closemain,          // a close request posted to the main window
  closewindows,       // before a load: view, list and structure windows
  projecttrees,       // 0 destroy, 1 build the project trees
  memoryupdate,       // memory windows: 1 repaint in full, 0 update in place
  loadcallbacks,      // the extensions' load callbacks: 0 before, 1 after a load
  resetcallbacks,     // the extensions' reset callbacks
  updatecallbacks,    // the extensions' update callbacks after a run
  sourcepath,         // the source path changed: the views load their files along it
};

// Windows whose state the core reads.
enum class GuiWindow { registers, disassembly, command };

// The windows whose places sessions and layouts keep, in the order their files name them: the
// main source window and the five standard windows.
enum class PlacedWindow { source, disassembly, command, stack, monitors, registers };
inline constexpr std::size_t placedwindows = 6;

// An outer window rectangle in screen coordinates.
struct WindowRect {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};
// Where a window goes in the MDI client's coordinates, and its outer size.
struct WindowBox {
  std::int32_t x = 0, y = 0, width = 0, height = 0;
};

// A memory window as a session keeps it: a code window (its start), or a data window with its
// line, character column, unit (1, 2 or 4 bytes) and format (1 binary, 2 octal, 3 decimal,
// 4 hexadecimal).
struct MemoryWindowSpec {
  bool code = false;
  std::uint32_t start = 0;
  int bytesperline = 0;
  bool ascii = false;
  int unitsize = 1;
  int format = 4;
};

// The windows as a session or layout is saved from them: the arrangement (its menu command:
// 190 cascade, 191 horizontal tile, 192 vertical tile, 193 free), the frame, the MDI client's
// outer rectangle, the hosts of the placed windows that are open, and the memory windows with
// their hosts' rectangles.
struct WindowPlaces {
  int arrangement = 190;
  WindowRect frame, client;
  std::array<std::optional<WindowRect>, placedwindows> windows;
  std::vector<std::pair<MemoryWindowSpec, WindowRect>> memory;
};

// The windows as a session or layout puts them back, in this order: the arrangement (190
// sets it without arranging the windows), the frame when given, the main source window's host when a
// box is given, each standard window opened and moved to its box, or closed without one; then,
// with `memory` (sessions only), every memory window closed and those listed opened, each
// at its box while the arrangement is free.
struct WindowRestore {
  int arrangement = 190;
  std::optional<WindowRect> frame;
  std::array<std::optional<WindowBox>, placedwindows> windows;
  std::optional<std::vector<std::pair<MemoryWindowSpec, WindowBox>>> memory;
};

class CoreServices {
 public:
  virtual ~CoreServices() = default;

  // Appends text to the command output; no newline is added.
  virtual void putstrings(std::string_view text) = 0;
  // Reports an error (the concatenated texts of the error routine).
  virtual void puterror(std::string_view text) = 0;
  // A message box with a title and a text that may hold colour markup; true when the user
  // chose "More".
  virtual bool messagebox(std::string_view title, std::string_view text, bool more) = 0;
  // Dispatches pending window messages.
  virtual void pump() = 0;
  // The pump of the run loops, before every instruction: a provider whose pump would only
  // count sets `pumpcounter`, and the count then goes up here without the call.
  void runpump() {
    if (pumpcounter)
      ++*pumpcounter;
    else
      pump();
  }
  int* pumpcounter = nullptr;
  // Ends the process at once with that status.
  virtual void exitprogram(int status) = 0;
  // The decimal text of the current process id.
  virtual std::string processidtext() = 0;
  // The text of the registers window.
  virtual std::string registertext() = 0;
  // Rebuilds and redraws the register display.
  virtual void refreshregs() = 0;
  // Calls the live memory hooks for an access (kind 1 read, 2 write; size 1 or 2).
  virtual void firememhooks(std::uint16_t address, int kind, int size) = 0;
  // A value of the profile file KIVS05.INI; empty when absent.
  virtual std::string profilestring(std::string_view section, std::string_view key) = 0;
  // Reads one line typed by the user after a prompt (the '?' of core expressions); none at
  // the end of the input.
  virtual std::optional<std::string> getcmdline(std::string_view prompt) = 0;
  // The source file of the last debug record at or below an address; none without one.
  virtual std::optional<std::string> sourcefileat(std::uint32_t address) = 0;
  // The code address of a source position; none when no debug record has it.
  virtual std::optional<std::uint32_t> sourceaddress(std::string_view file, int line,
                                                     int column) = 0;

  // Switches the GUI between running (`go`: a go kind rather than a step) and stopped.
  virtual void setrunningstate(bool running, bool go) = 0;
  // Shows a text in a field of the status bar.
  virtual void statustext(StatusField field, std::string_view text) = 0;
  // Drives the load progress dialog.
  virtual void progress(ProgressStep step, std::string_view text, long count) = 0;
  // Asks the windows for something (arg as each request says).
  virtual void request(GuiRequest what, int arg) = 0;
  // Whether a window is shown.
  virtual bool windowshown(GuiWindow window) = 0;
  // Runs a command line through the system's command interpreter.
  virtual void shellcommand(std::string_view command) = 0;

  // The calls below have bodies that do nothing, so that a provider takes only those it
  // needs.
  // An event was made, changed or removed: the views repaint its marks (its number).
  virtual void eventchanged(int number) { (void)number; }
  // Opens a variables browser of a kind (630 current function, 631 current file, any other
  // the application's) unless one of that kind is open, with values and locations shown or not.
  virtual void openvariables(int kind, bool showvalue, bool showlocation) {
    (void)kind, (void)showvalue, (void)showlocation;
  }
  // A command line offered to the loaded extensions before the command table; true when an
  // extension took it.
  virtual bool extensioncommand(std::string_view text) { return (void)text, false; }
  // A function was entered in a context: the stack window puts its line ("name(a=3,b=4)",
  // the arguments as they were at the call) at the front of that context's list and
  // selects the newest entry.
  virtual void pushframeentry(int context, std::string_view text) { (void)context, (void)text; }
  // A function of a context returned: the stack window drops its newest entry and selects
  // the newest one left.
  virtual void dropframeentry(int context) { (void)context; }
  // A monitor was added or its format changed (its number): the Monitors window shows its
  // item when it is open, else it opens.
  virtual void monitoradded(int number) { (void)number; }
  // The extensions' callbacks: after an executed instruction has taken effect (the cycle
  // counter then; the run loops call it only while `Core::instrhooks` is set), when an event
  // fires (its number, after its counts changed), and after a session file was loaded (true)
  // or saved (false).
  virtual void instructioncallbacks(std::uint32_t cycles) { (void)cycles; }
  virtual void eventcallbacks(int number) { (void)number; }
  virtual void sessioncallbacks(std::string_view name, bool loaded) { (void)name, (void)loaded; }
  // A printed array, structure or union, its expression text and format letter: a window
  // shows it when the print is neither captured nor typed in the command window (then true:
  // nothing is printed inline).
  virtual bool showaggregate(const ExprResult& result, std::string_view text, char letter) {
    return (void)result, (void)text, (void)letter, false;
  }
  // Before every event test: the windows of printed aggregates close, or are marked stale.
  virtual void markstructurewindows() {}
  // Sessions and layouts: the windows' places (none without windows), putting them back, the
  // extension path, and a setting written to the profile file (the last session's name).
  virtual std::optional<WindowPlaces> windowplaces() { return std::nullopt; }
  virtual void restorewindows(const WindowRestore& places) { (void)places; }
  virtual std::string extensionpath() { return {}; }
  virtual void writeprofile(std::string_view section, std::string_view key, std::string_view value) {
    (void)section, (void)key, (void)value;
  }
  // The `pause` command's wait: the thread that runs the command sleeps that many
  // milliseconds.
  virtual void sleep(std::uint32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }
  // The `start` command: the `go` command on a thread of its own, as the export
  // StartTargetCode runs it; false when there is none (the core then runs it itself).
  virtual bool startgo() { return false; }
};

}  // namespace kiv
