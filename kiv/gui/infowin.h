// The start-up information window, apart from the rest of the shell so that a test can make
// it: `infowincreate` makes it in `slot` (none there yet, and a title given), the window
// clears the slot when it goes, `infowindestroy` ends it.
#pragma once

#include <windows.h>

namespace kiv::gui {

// 0 without a title (nothing made); 1 when an information window exists, the new one or one
// made before (then nothing is made).
int infowincreate(HWND& slot, HWND owner, HICON icon, HINSTANCE instance, const char* title, const char* second,
                  const char* third, const char* fourth);
void infowindestroy(HWND& slot);

}  // namespace kiv::gui
