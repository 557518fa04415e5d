// The windows' places for sessions and layouts: what the core's session files keep of the
// windows (the arrangement, the frame, the main source window, the standard windows and the
// memory windows), read from the windows and put back into them. The core makes and reads
// the files' numbers (sessions.cpp); here the windows are only measured, opened, closed and
// moved. Also the other services that sessions and the `start` command ask of the shell.
#include <windows.h>

#include <utility>
#include <vector>

#include "kiv/base/numtext.h"
#include "kiv/dataviews/dataviews.h"
#include "kiv/ext/link.h"
#include "kiv/gui/shell.h"
#include "kiv/views/views.h"

namespace kiv::gui {
namespace {

// The standard windows by their place in `PlacedWindow`, each with the menu command that
// opens and closes it; the main source window has none (it is made when first needed).
constexpr int kPlacedCommands[placedwindows] = {0, CM_SHOWDISASSEMBLY, CM_SHOWCOMMAND,
                                                CM_SHOWSTACK, CM_SHOWMONITORS, CM_SHOWREGISTERS};

HWND placedhost(const Shell& s, std::size_t window) {
  int command = kPlacedCommands[window];
  if (command == 0) return s.client ? FindWindowExA(s.client, nullptr, views::kSourceHostClass, nullptr) : nullptr;
  if (command == CM_SHOWCOMMAND) return s.cmdwin.cmdhost;
  return s.placeholderhost(command);
}

WindowRect outerrect(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  return {r.left, r.top, r.right, r.bottom};
}

void movehost(HWND host, const WindowBox& b) { MoveWindow(host, b.x, b.y, b.width, b.height, TRUE); }

}  // namespace

std::optional<WindowPlaces> GuiServices::windowplaces() {
  Shell& s = shell_;
  if (!s.frame || !s.client) return std::nullopt;
  WindowPlaces p;
  p.arrangement = s.tilemode;
  p.frame = outerrect(s.frame);
  p.client = outerrect(s.client);
  for (std::size_t w = 0; w < placedwindows; ++w)
    if (HWND host = placedhost(s, w)) p.windows[w] = outerrect(host);
  for (const auto& [host, spec] : dataviews::memorywindows(s)) p.memory.push_back({spec, outerrect(host)});
  return p;
}

void GuiServices::restorewindows(const WindowRestore& r) {
  Shell& s = shell_;
  if (!s.frame || !s.client) return;
  s.cursorwait();
  if (r.arrangement == CM_CASCADE) {
    // The cascade is taken without arranging the windows again: they go to their places.
    s.tilemode = CM_CASCADE;
    for (int id = CM_CASCADE; id <= CM_FREE; ++id) s.checkitem(id, id == CM_CASCADE);
  } else {
    s.framewin.command(r.arrangement, 0);
  }
  if (const std::optional<WindowRect>& f = r.frame; f && IsIconic(s.frame)) {
    // A minimized frame stays so: the place is where it comes back to.
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    GetWindowPlacement(s.frame, &placement);
    placement.rcNormalPosition = {f->left, f->top, f->right, f->bottom};
    SetWindowPlacement(s.frame, &placement);
  } else if (f) {
    MoveWindow(s.frame, f->left, f->top, f->right - f->left, f->bottom - f->top, TRUE);
  }
  // Every window is opened or closed first and the memory windows made, then each goes to
  // its saved place: in a tiled arrangement each window opened or closed tiles the windows
  // anew, which would take the places given before it. The saved places are those of the
  // tiling they were saved in, so nothing is tiled after them.
  for (std::size_t w = 0; w < placedwindows; ++w) {
    int command = kPlacedCommands[w];
    if (command == 0) continue;
    bool open = placedhost(s, w) != nullptr;
    if (open != r.windows[w].has_value()) s.framewin.command(command, 0);
  }
  std::vector<std::pair<HWND, WindowBox>> memory;
  if (r.memory) {
    dataviews::closememorywindows(s);
    for (const auto& [spec, box] : *r.memory) {
      std::string title = (spec.code ? "code:0x" : "data:0x") + ltobuf(spec.start, 16);
      if (HWND host = dataviews::openmemorywindow(s, spec, title)) memory.emplace_back(host, box);
    }
  }
  for (std::size_t w = 0; w < placedwindows; ++w)
    if (HWND host = placedhost(s, w); host && r.windows[w]) movehost(host, *r.windows[w]);
  // A memory window goes to its place but in the cascade, which leaves new windows where the
  // MDI client puts them.
  if (s.tilemode != CM_CASCADE)
    for (const auto& [host, box] : memory) movehost(host, box);
  s.cursorstd();
}

std::string GuiServices::extensionpath() { return shell_.extensionpath; }

void GuiServices::writeprofile(std::string_view section, std::string_view key, std::string_view value) {
  shell_.setup.writeprofile(section, key, value);
}

bool GuiServices::startgo() { return ext::startgo(); }

}  // namespace kiv::gui
