// Function keys and help: the shell's part `Keys` (keys.cpp) with the key bindings, the Key
// Binding dialog, the help requests and the GUI thread's message-filter hook.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "kiv/shared/helptables.h"
#include "kiv/gui/model/keybind.h"
#include "kiv/views/host.h"

namespace kiv::gui {

class Bars;
class Setup;

// The keys reach the shell as the views' host (the frame, the help context, the message
// dialog, the gauge), the settings file that keeps the bindings and the bars whose menu hints
// are cached with the frame.
class Keys {
 public:
  Keys(views::Host& host, Setup& setup, Bars& bars) : host_(host), setup_(setup), bars_(bars) {}

  // What lives from the frame's creation to its end: the bindings (read, then written), the
  // menu hints' popups and the hook.
  void frameparts(bool create);
  void functionkey(WPARAM key);
  // F10 when bound (true), else the system's menu key.
  bool functionkeyf10();
  void keymenusuffix(int id, const std::string& key);
  void keybindmenutexts();
  void keybinddialog();
  // Where every help request ends: the system's help program, or the record of the tests.
  void helprequest(const char* file, UINT command, ULONG_PTR context);
  void helptopic(const shell::HelpTopic& topic);
  int helpword(std::string_view word, bool show, UINT keyflags);
  int helpdirective(std::string_view word, bool show);

  shell::KeyBindings keybindings;
  HWND keybindwindow = nullptr;  // the Key Binding dialog while it is open
  views::Host& host() const { return host_; }

 private:
  views::Host& host_;
  Setup& setup_;
  Bars& bars_;
  HHOOK msgfilter = nullptr;
};

}  // namespace kiv::gui
