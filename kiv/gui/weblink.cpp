// The web-site item: the system's browser command from the registry, taken apart by the
// model (model/weblaunch.h), started with the product's address by its full program name.
//
// The program is named to the system separately from its command line, so a path with
// blanks can never start another program (C:\Program.exe for C:\Program Files\...). When the
// command cannot be read, or names no program, nothing happens.
#include <windows.h>

#include <string>

#include "kiv/gui/model/weblaunch.h"
#include "kiv/gui/weblink.h"

namespace kiv::gui {

void openwebsite() {
  char command[shell::kBrowserCommandMax + 1] = {};
  LONG size = sizeof command - 1;
  if (RegQueryValueA(HKEY_CLASSES_ROOT, "http\\shell\\open\\command", command, &size) != ERROR_SUCCESS) return;
  int country = static_cast<int>(GetProfileIntA("intl", "iCountry", -1));
  std::optional<shell::Launch> launch = shell::browserlaunch(command, shell::webaddress(country));
  if (!launch) return;
  STARTUPINFOA start{};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESHOWWINDOW;
  start.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION process{};
  std::string line = launch->commandline;
  if (CreateProcessA(launch->program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start,
                     &process)) {
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
}

}  // namespace kiv::gui
