// What the debugger base needs of the rest of the debugger, behind one interface.
//
// The simulator and its helpers print, report errors, show message boxes, pump window
// messages, fire the extensions' memory hooks, read the profile file and look at a few
// records of the symbolic core only through `CoreServices`. The real provider comes with the
// core and the GUI; `RecordingServices` (recorder.h) stands in for it in tools and tests.
// Data events are read through `EventHeader`, the common head of the core's event records.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kiv {

// The part of an event record that the data-breakpoint test reads. The core's event records
// begin with it and chain through `next`.
struct EventHeader {
  EventHeader* next = nullptr;
  char kind = 0;    // 'D' for a data event
  char access = 0;  // 'A' any access, 'R' read, 'W' write
  std::uint32_t start = 0;
  std::uint32_t length = 0;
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
};

}  // namespace kiv
