// The dialogs' own control classes (GENEDIT, HEXEDIT, MASKEDIT, NUMEDIT, READEDIT,
// DISABLEDBOX, GROUP3D, TEXT3D and GAUGE), registered apart from the rest of the shell so that
// a test can make them and type into them. The shell registers them at start-up through its
// part `Controls`, which owns GAUGE's brush and reports a failure.
#pragma once

#include <windows.h>

#include "kiv/views/host.h"

namespace kiv::gui {

// Registers every class with `instance`; none when all went, else the name of the class
// that could not be registered (the ones before it stay registered). GAUGE's red brush is
// made in `gaugebrush`.
const char* registercontrolclasses(HINSTANCE instance, HBRUSH& gaugebrush);
// Unregisters them; the GAUGE brush is deleted and `gaugebrush` emptied.
void unregistercontrolclasses(HINSTANCE instance, HBRUSH& gaugebrush);
// The double frame that the shell's dialogs paint inside their client area (WM_PAINT); the
// right and bottom insets grow by `wider` and twice that.
void paintdialogframes(HWND dialog, int wider);

// The control classes as the shell's part: registered with the host's instance, a failure
// reported through the host's core ("Can't Register GAUGE Class ").
class Controls {
 public:
  explicit Controls(views::Host& host) : host_(host) {}

  bool registercontrols();
  void unregistercontrols();

 private:
  views::Host& host_;
  HBRUSH gaugebrush = nullptr;
};

}  // namespace kiv::gui
