// The window side of loading a program: the shell's part `Loading` (loading.cpp) with the load
// dialogs, the File menu's recent files and the loader's progress dialogs.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kiv/ext/host.h"

namespace kiv::gui {

class ListWindows;
class Setup;

// Loading reaches the shell as the extension interface's host (the core, the frame, commands,
// the message pump, the current position), the settings file that keeps the recent files and
// the list windows that a load closes.
class Loading {
 public:
  Loading(ext::Host& host, Setup& setup, ListWindows& listwindows)
      : host_(host), setup_(setup), listwindows_(listwindows) {}

  // The Load commands: the file dialog, or by name (CM_LOADNAMED); each runs the core's load.
  void loadprogramdialog(int command, std::string_view name);
  void loadrecentfile(int id);
  void recentfilesmenuadd();
  void recentfilesmenurebuild();
  // The "Start From" dialog: true after OK, `starttext` then holds the entry typed.
  bool loadfromdialog();
  void reloadsegmentdialog();
  void progressopen(bool on, bool fileload, std::string_view text, std::uint32_t total);
  void progressfield(int field, std::string_view text);
  void progresssection(std::string_view name, std::uint32_t address, std::uint32_t size);
  void progressadvance(std::uint32_t n);
  void progressbar(bool erase);

  std::optional<std::string> starttext;
  bool recentpresent = false;  // the File menu holds the recent files
  ext::Host& host() const { return host_; }

 private:
  ext::Host& host_;
  Setup& setup_;
  ListWindows& listwindows_;
  bool recentseparator = false;
  int filterindex = 0;
  struct Progress {
    HWND dialog = nullptr;
    std::uint32_t total = 0, count = 0;
    HBRUSH red = nullptr, orange = nullptr;
  } progress;
};

}  // namespace kiv::gui
