// A stand-in for the rest of the debugger, for tools and tests.
//
// `RecordingServices` keeps everything the base hands to the debugger in a transcript:
// output as it is, errors as "#error: " lines, message boxes as "[box title] text" lines.
// It counts message pumps (and calls `onpump`, where a test plays the Stop command), answers
// profile reads from a map, typed lines from a queue, fires memory hooks registered on it,
// and names the swap file with the real process id. What the symbolic core asks of the GUI
// (run state, status texts, progress, window requests, shell commands) goes into `gui`, one
// line each, with window states answered from `shown`; the stack window's lines are kept as
// the window keeps them, in `stackentries` up to `stackdepth` (calls come with every function
// entry, too many to log).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "kiv/base/services.h"

namespace kiv {

class RecordingServices : public CoreServices {
 public:
  // A memory hook as the extension layer keeps it: start == end means any address.
  struct MemHook {
    int kinds = 3;  // 1 read, 2 write
    std::uint16_t start = 0;
    std::uint16_t end = 0;
    std::function<void(std::uint16_t address, int size, int kind)> call;
  };

  void putstrings(std::string_view text) override;
  void puterror(std::string_view text) override;
  bool messagebox(std::string_view title, std::string_view text, bool more) override;
  RecordingServices() { pumpcounter = &pumps; }
  void pump() override {
    ++pumps;
    if (onpump) onpump();
  }
  // Sets the call made at every pump (none: the pumps are only counted, inline).
  void setonpump(std::function<void()> call) {
    onpump = std::move(call);
    pumpcounter = onpump ? nullptr : &pumps;
  }
  void exitprogram(int status) override { exitstatus = status; }
  std::string processidtext() override;
  std::string registertext() override { return registers; }
  void refreshregs() override { ++refreshes; }
  void firememhooks(std::uint16_t address, int kind, int size) override;
  std::string profilestring(std::string_view section, std::string_view key) override;
  std::optional<std::string> getcmdline(std::string_view prompt) override;
  std::optional<std::string> sourcefileat(std::uint32_t address) override;
  std::optional<std::uint32_t> sourceaddress(std::string_view file, int line,
                                             int column) override;
  void setrunningstate(bool running, bool go) override;
  void statustext(StatusField field, std::string_view text) override;
  void progress(ProgressStep step, std::string_view text, long count) override;
  void request(GuiRequest what, int arg) override;
  bool windowshown(GuiWindow window) override;
  void shellcommand(std::string_view command) override;
  void pushframeentry(int context, std::string_view text) override;
  void dropframeentry(int context) override;
  void monitoradded(int number) override { gui.push_back("monitoradded " + std::to_string(number)); }
  // A pause is logged, not waited for.
  void sleep(std::uint32_t milliseconds) override { gui.push_back("pause " + std::to_string(milliseconds)); }
  std::optional<WindowPlaces> windowplaces() override { return places; }
  void restorewindows(const WindowRestore& restore) override;
  std::string extensionpath() override { return extensions; }
  void writeprofile(std::string_view section, std::string_view key, std::string_view value) override;

  // The union of the hooks' ranges, for Core::hooklow and Core::hookhigh.
  std::pair<std::uint32_t, std::uint32_t> hookrange() const;

  std::string transcript;
  int errors = 0;
  int pumps = 0;
  int refreshes = 0;
  int exitstatus = -1;
  std::string registers;
  std::string pid;  // empty: the real process id
  std::map<std::string, std::string> profile;  // "SECTION/Key" -> value
  std::deque<std::string> typed;
  // Debug records as (file, line, column, address), in address order.
  struct LineRecord {
    std::string file;
    int line;
    int column;
    std::uint32_t address;
  };
  std::vector<LineRecord> lines;
  // Newest hook last; called newest first.
  std::vector<MemHook> hooks;

  // The GUI side: one line per call ("state running go", "status left Command", ...).
  std::vector<std::string> gui;
  // The first context's, oldest first: the first `stackdepth` of them (the others are kept
  // for the next entries, so that a call builds no string).
  std::vector<std::string> stackentries;
  std::size_t stackdepth = 0;
  // Progress advances are summed here rather than logged one by one.
  long progressed = 0;
  // Shown windows: registers, disassembly, command (the command window is shown).
  std::map<GuiWindow, bool> shown{{GuiWindow::command, true}};
  // The windows' places that sessions read (none: no windows); a restore is logged and put
  // into them as the windows would take it (the MDI client's area one pixel inside its outer
  // rectangle). The extension path that sessions save.
  std::optional<WindowPlaces> places;
  std::string extensions;

 private:
  std::function<void()> onpump;
};

}  // namespace kiv
