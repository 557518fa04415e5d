// The memory windows' dialogs: the Memory item's configuration dialog (KIVMEM_CONF), the
// address popups' (KIVDATA_CONF, KIVASMDATA_CONF), a window's Format (KIVDATA_FMT) and Fill
// (KIVDATA_FILL). Their remembered choices live in the data views' state of the frame
// (model/choices.h), so the next dialog starts from the last answer.
#pragma once

#include <windows.h>

#include "kiv/dataviews/model/choices.h"

namespace kiv::views {
class Host;
}

namespace kiv::dataviews {

// What the data views remember between dialogs.
struct DataViewsState {
  MemoryChoices memory;
  FillSettings fill;
};
DataViewsState& dataviewsstate(views::Host& s);

// The dialog `name` over the remembered choices; on Ok they hold the answer and true is
// returned. `initial` (none: the remembered address) becomes the address field's text.
bool memoryconfigdialog(views::Host& s, HWND owner, const char* name, const char* initial);
// A window's Format: unit, format and character column; false when cancelled.
bool memoryformatdialog(views::Host& s, HWND owner, int& unit, int& format, bool& ascii);
// The Fill dialog; on Ok memory is filled as it asks ("Filling Memory" in the status bar).
bool memoryfilldialog(views::Host& s, HWND owner);

}  // namespace kiv::dataviews
