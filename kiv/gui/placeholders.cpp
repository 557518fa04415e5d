// The Show menu's standard windows, kept by command: registers, disassembly, stack, locals,
// globals and monitors.
//
// Each opens here as a host (its class, title and remembered place from the table) holding its
// pane: the disassembly pane of kiv/views, the registers, stack, Locals, Globals and Monitors
// panes of kiv/dataviews. Where a pane cannot be made a read-only text with the window's
// text stands in. The layout, the Show menu's check marks and the core's window requests
// find the windows through the hosts kept here.
#include <iterator>

#include "kiv/base/registers.h"
#include "kiv/dataviews/dataviews.h"
#include "kiv/gui/shell.h"
#include "kiv/views/views.h"

namespace kiv::gui {
namespace {

struct Placeholder {
  int id;
  const char* hostclass;
  const char* title;
  shell::Placed place;
};

constexpr Placeholder kPlaceholders[] = {
    {CM_SHOWREGISTERS, "REGHOST", "Registers", shell::Placed::registers},
    {CM_SHOWDISASSEMBLY, "ASMHOST", "Disassembly", shell::Placed::disassembly},
    {CM_SHOWSTACK, "STACKHOST", "Stack", shell::Placed::stack},
    {CM_SHOWLOCALS, "KIVVHOST", "Locals", shell::Placed::locals},
    {CM_SHOWGLOBALS, "KIVVHOST", "Globals", shell::Placed::globals},
    {CM_SHOWMONITORS, "MONHOST", "Monitors", shell::Placed::monitors},
};
static_assert(std::size(kPlaceholders) == std::tuple_size_v<decltype(Shell::placeholders)>);

int indexof(int id) {
  for (std::size_t i = 0; i < std::size(kPlaceholders); ++i)
    if (kPlaceholders[i].id == id) return static_cast<int>(i);
  return -1;
}

}  // namespace

HWND Shell::placeholderhost(int id) const {
  int i = indexof(id);
  return i >= 0 ? placeholders[static_cast<std::size_t>(i)] : nullptr;
}

bool Shell::placeholdershown(int id) const { return placeholderhost(id) != nullptr; }

std::string Shell::placeholdertext(int id) {
  if (!dbg) return {};
  if (id == CM_SHOWREGISTERS) return regline(dbg->core);
  if (id == CM_SHOWSTACK) {
    // The stack listing is the core's own answer, captured in buffer 3 as the stack window
    // will capture its frame texts, so it never reaches the command window.
    shell::CaptureBuffer& buffer = capture.number(3);
    buffer.start();
    dbg->cmdstack("", 0);
    std::string text;
    for (char ch : buffer.text()) text += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    buffer.stop();
    return text;
  }
  return kPlaceholders[static_cast<std::size_t>(indexof(id))].title;
}

void Shell::showplaceholder(int id, bool show) {
  int i = indexof(id);
  if (i < 0) return;
  HWND& host = placeholders[static_cast<std::size_t>(i)];
  const Placeholder& p = kPlaceholders[static_cast<std::size_t>(i)];
  if (!show) {
    if (host) {
      layout.rememberhost(host, p.place);
      HWND closing = host;
      host = nullptr;
      SendMessageA(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(closing), 0);
    }
  } else if (!host) {
    host = createhost(p.hostclass, p.title, p.place);
    if (host && id == CM_SHOWDISASSEMBLY) {
      views::createdisassemblypane(*this, host);
    } else if (host && id == CM_SHOWREGISTERS) {
      dataviews::createregisterspane(*this, host);
      // In the free arrangement the window keeps its place but not its size: it takes the
      // size its text needs in the register font as it is now.
      if (tilemode == CM_FREE) {
        SIZE size = dataviews::registerswindowsize(*this);
        SetWindowPos(host, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
    } else if (host && id == CM_SHOWSTACK) {
      dataviews::createstackpane(*this, host);
    } else if (host && (id == CM_SHOWLOCALS || id == CM_SHOWGLOBALS)) {
      dataviews::createvariablespane(*this, host, id == CM_SHOWLOCALS);
    } else if (host && id == CM_SHOWMONITORS) {
      dataviews::createmonitorspane(*this, host);
    } else if (host) {
      RECT r;
      GetClientRect(host, &r);
      HWND view = CreateWindowExA(0, "EDIT", nullptr, WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY, 0, 0,
                                  r.right, r.bottom, host, nullptr, instance, nullptr);
      SendMessageA(view, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(ANSI_FIXED_FONT)), FALSE);
      SetWindowLongPtrA(host, 0, reinterpret_cast<LONG_PTR>(view));
      SetWindowTextA(view, placeholdertext(id).c_str());
    }
  }
  checkitem(id, host != nullptr);
}

void Shell::refreshplaceholders() {
  for (std::size_t i = 0; i < std::size(kPlaceholders); ++i) {
    const Placeholder& p = kPlaceholders[i];
    HWND host = placeholders[i];
    if (host && p.id == CM_SHOWDISASSEMBLY) views::followpc(host);
    else if (host && dataviews::refreshpane(host)) continue;
    else if (host) SetWindowTextA(reinterpret_cast<HWND>(GetWindowLongPtrA(host, 0)), placeholdertext(p.id).c_str());
  }
  dataviews::refreshmemorywindows(*this);
  dataviews::refreshbrowsers(*this);
}

// A closed placeholder's host tells the shell through its destroy message (hosts.cpp).
void Shell::placeholderclosed(HWND host) {
  for (std::size_t i = 0; i < placeholders.size(); ++i)
    if (placeholders[i] == host) {
      layout.rememberhost(host, kPlaceholders[i].place);
      placeholders[i] = nullptr;
      checkitem(kPlaceholders[i].id, false);
    }
}

void Shell::loadprogram(std::string_view name) {
  runcommand(("load " + std::string(name)).c_str());
  showcurrentposition();
}

// The frame title names the program and, once it stopped in a source file, the function,
// the file and the line: "Kiv (prog.h05)  main():main.c:12 "; the main source window of
// kiv/views follows the position.
void Shell::showcurrentposition() {
  if (dbg->loader.cancelled()) {
    framewin.settitle("Kiv");
    return;
  }
  std::string title = "Kiv ";
  if (!dbg->loader.program().empty()) title += "(" + dbg->loader.program() + ")";
  const FrameRecord* at = dbg->frames.top();
  if (at && at->func && at->func->file) {
    title += "  ";
    if (at->func->name != ".") title += at->func->name + "():";
    title += at->func->file->name + ":" + std::to_string(static_cast<std::uint16_t>(at->line)) + " ";
  }
  framewin.settitle(title);
  views::showposition(*this);
}

}  // namespace kiv::gui
