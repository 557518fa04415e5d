// Structure windows: an array, structure or union printed by the evaluator outside the
// command window and the monitors' capture opens a window of its own (a MONHOST host over a
// STRUCTWIN pane, varwin.cpp) whose root item is a copy of the printed value at its address,
// expanded at once. The title holds the expression, the address and the cycle count of the
// print. At every event test a window in Auto Remove closes and one in Manual Remove stays,
// captioned "Frozen - Manual Remove"; every load closes them all.
#include <windows.h>

#include <string>
#include <string_view>

#include "kiv/base/registers.h"
#include "kiv/dataviews/dataviews.h"
#include "kiv/dataviews/model/choices.h"
#include "kiv/dataviews/panes.h"
#include "kiv/views/host.h"

namespace kiv::dataviews {

namespace {

// Closing a window is the GUI thread's work: a run on another thread posts the request.
void closehost(views::Host& s, HWND host) {
  if (GetWindowThreadProcessId(host, nullptr) == GetCurrentThreadId())
    SendMessageA(s.client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(host), 0);
  else
    PostMessageA(host, WM_CLOSE, 0, 0);
}

}  // namespace

bool showaggregate(views::Host& s, const ExprResult& result, std::string_view text, char letter) {
  if (!s.dbg || s.commandfromwindow || s.capture.number(1).active()) return false;
  std::string expression(text);
  if (result.value == 0) {
    s.dbg->puterror({"Object ", expression, " has NULL address\n"});
    return true;
  }
  std::string title = expression + "  [" + Debugger::hexstrpad(result.value) + "]" + " (Time: " +
                      std::to_string(getcycles(s.dbg->core, 0)) + ")";
  HWND host = s.createnewhost("MONHOST", title.c_str());
  Debugger::VarItem root;
  root.var = result;  // the record part of the result
  root.var.name = expression;
  root.var.cls = result.kind;
  root.address = static_cast<std::uint16_t>(result.value);
  const FormatCommand* f = letterformat(letter);
  HWND pane = host ? createstructurepane(s, host, std::move(root), f ? f->format : "") : nullptr;
  if (!pane) {
    if (host) SendMessageA(s.client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(host), 0);
    s.dbg->puterror("Can't create window for Aggregate Evaluation\n");
    return true;
  }
  if (!GetWindow(pane, GW_CHILD)) s.dbg->puterror("CAN'T CREATE AGGREGATE TREE WINDOW \n");
  return true;
}

void markstructurewindows(views::Host& s) {
  if (s.structurewindows <= 0) return;
  for (HWND pane : panesofclass(s, kStructurePaneClass))
    if (structureremoved(pane)) closehost(s, GetParent(pane));
}

void closestructurewindows(views::Host& s) {
  if (s.structurewindows <= 0) return;
  for (HWND pane : panesofclass(s, kStructurePaneClass)) closehost(s, GetParent(pane));
}

}  // namespace kiv::dataviews
