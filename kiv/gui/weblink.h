// The Help menu's web-site item (weblink.cpp): it needs nothing of the shell.
#pragma once

namespace kiv::gui {

// The product's web site opened in the system's browser; nothing happens when the browser's
// command cannot be read or names no program.
void openwebsite();

}  // namespace kiv::gui
