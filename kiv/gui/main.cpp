// kiv.exe: the debugger's Windows program. WinMain makes the shell and runs it through its
// start-up part; the shell's files hold the rest (start-up and shutdown in startup.cpp).
#include <windows.h>

#include "kiv/gui/shell.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandline, int showcommand) {
  kiv::gui::Shell shell(instance, showcommand);
  return shell.startup.run(commandline);
}
