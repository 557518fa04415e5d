// The command window and the output sink: the shell's part `CommandWindow` (cmdwin.cpp), with
// the windows it is made of, the prompt that stands and its place, the history of typed lines,
// the lines typed while kiv was busy and the console line the core waits for.
#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "kiv/ext/host.h"
#include "kiv/shared/capture.h"

namespace kiv::gui {

class FrameWindow;
class Layout;
class Startup;

inline constexpr const char* kCmdHostClass = "CMDHOST";
inline constexpr const char* kCmdWindowClass = "MAINCMD";
inline constexpr const char* kCmdEditClass = "WINCMD";

// The command window reaches the shell as the extension interface's host (the core, the
// frame and MDI client, hosts, fonts, capture buffers, the function keys, the status bar),
// the frame that shows it and checks its menu item, the layout that remembers its place and
// the start-up's AUTOCMD choice. Its windows find it in the command window proper's second
// window word, set when that window is made.
class CommandWindow {
 public:
  CommandWindow(ext::Host& host, FrameWindow& framewin, Layout& layout, const Startup& startup)
      : host_(host), framewin_(framewin), layout_(layout), startup_(startup) {}

  static LRESULT CALLBACK cmdwindowproc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT CALLBACK cmdeditproc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  // Opens the window (its window proper is returned) or closes it (none).
  HWND cmdwindowshow(bool show);
  // Output: on lines of its own above a prompt that stands, else after the text.
  void cmdwinoutput(std::string_view text);
  void cmdwinsetfont();
  // Every text the core prints: a capture buffer, the window, the redirection file.
  void outputsink(std::string_view text);

  // The core's console input: a line typed in the command window after a prompt, while the
  // command that asked for it waits (none when the user pressed Esc or closed the window).
  std::optional<std::string> consoleline(std::string_view prompt);
  void consolecancel();
  bool consolewaiting() const { return console.waiting; }
  // Kiv is ready again (the main loop between messages, the end of a run on another thread):
  // the lines typed meanwhile run, and the prompt stands.
  void runtyped();
  // From any thread: the GUI thread's main loop is woken to run the lines typed meanwhile.
  void wake();

  HWND cmdhost = nullptr, cmdwindow = nullptr, cmdedit = nullptr;
  // The system's EDIT procedure, behind `cmdeditproc`.
  WNDPROC editclassproc = nullptr;

 private:
  LRESULT cmdeditmessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT cmdeditchar(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT editpass(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  void cmdenter(HWND edit, bool typed);
  // Whether a line typed now runs at once, or answers the console at once.
  bool ready() const;
  bool consoleready() const;
  // A typed line run, and put in the history.
  void runline(const std::string& text);
  // The text written as it comes, after what the edit holds.
  void write(std::string_view text);
  // A prompt put up on a line of its own with the line being typed ahead after it; one taken
  // down, giving the text typed after it; a prompt with its line, done at once.
  void showprompt(std::string_view prompt);
  std::string takedownprompt();
  void echo(std::string_view prompt, std::string_view line);
  void outputabove(std::string_view text);
  void showhistory(HWND edit, const std::string& entry);
  void cmdfiledialog(HWND owner, bool input);
  // The window's end: the console cancelled, the place remembered, the menu item cleared.
  void destroyed();

  ext::Host& host_;
  FrameWindow& framewin_;
  Layout& layout_;
  const Startup& startup_;
  std::size_t promptcolumn = shell::kPromptColumn;
  std::size_t promptstart = shell::kPromptColumn;  // the caret may not go left of it
  // The edit's last line is a prompt (the command prompt or the console's) with what is being
  // typed after it; none while a typed line runs (its output follows it).
  bool standing = false;
  // Output above the standing prompt ended without a newline: the next output goes on there.
  bool openline = false;
  int running = 0;  // typed lines running (one, or none)
  struct Console {
    bool waiting = false;
    std::optional<std::string> answer;
    int pumping = 0, running = 0;  // the loops and typed lines under the console's own loop
  } console;
  shell::OutputCounter outputcount;
  shell::CommandHistory history;
  shell::TypedAhead ahead;
};

}  // namespace kiv::gui
