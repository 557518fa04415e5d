// Start-up, the message loop and shutdown of kiv.exe: the shell's part `Startup`
// (startup.cpp) with the command line's start flags, the start-up information window and the
// About box. WinMain makes the Shell and runs it through this part.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "kiv/gui/model/startopts.h"

namespace kiv::gui {

struct Shell;

class Startup {
 public:
  explicit Startup(Shell& shell) : shell_(shell) {}

  // The debugger's whole run: start-up, the message loop, shutdown; the loop's exit status.
  int run(const char* commandline);
  void aboutbox();

  shell::StartFlags startflags;
  bool autocommandwindow = false;  // output opens the command window (AUTOCMD)

 private:
  bool registerclasses();
  void unregisterclasses();
  // The second pass over the command line: each option's action, then the program to load.
  void runoptions(std::string_view line);
  int messageloop();
  void shutdown();

  Shell& shell_;
  std::string startfilename;
  HWND infowin = nullptr;  // the start-up information window while it is up
};

}  // namespace kiv::gui
