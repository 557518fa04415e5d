// The Monitors window's pane (MONWIN) inside the MONHOST host: a tree with one item per
// monitor of the core's list, "expression = value" as the core prints the result with the
// monitor's format letter, or the expression and "   <not in scope>" when it does not
// evaluate. A structure, union or array shows its expression alone with a placeholder child;
// expanding it evaluates its members ("s.a", "(*p).a") or elements ("arr[0]") as monitors of
// their own, with the parent's format; collapsing drops them.
//
// After every stop and command the top-level items are made again from the monitor list (so
// added and removed monitors show) and the expanded aggregates keep their children's texts
// current. The pane's window text is the tree's texts, one tab per depth.
#include <windows.h>

#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "kiv/core/expr.h"
#include "kiv/dataviews/dataviews.h"
#include "kiv/dataviews/model/memtext.h"
#include "kiv/dataviews/model/stacktext.h"
#include "kiv/dataviews/panes.h"
#include "kiv/dataviews/trees.h"
#include "kiv/gui/shell.h"

namespace kiv::dataviews {
namespace {

struct MonitorItem {
  std::string expression;
  char format = 0;
  char size = 0;  // of an address monitor: 'b', 'w' or 'l'
  std::uint16_t address = 0;
};

struct MonitorsPane {
  gui::Shell* shell = nullptr;
  HWND tree = nullptr;
  std::vector<std::unique_ptr<MonitorItem>> items;
};

// The evaluation: the item's text, and for an aggregate the expressions of its children.
struct Evaluation {
  std::string text;
  bool aggregate = false;
  std::vector<std::string> children;
};

Evaluation evaluate(gui::Shell& s, const MonitorItem& m) {
  Debugger& d = *s.dbg;
  Evaluation e;
  if (m.size) {
    int unit = m.size == 'b' ? 1 : m.size == 'w' ? 2 : 4;
    std::uint32_t code = unit == 1 ? 10 : unit == 2 ? 17 : 33;
    std::string format = d.intformat(code);
    e.text = m.expression + " = " + fmtstring(format.empty() ? "%ul" : format, {peekunit(d.core, m.address, unit)});
    return e;
  }
  const char* p = m.expression.c_str();
  int error = 0;
  std::unique_ptr<ExprResult> r = d.xexpr(p, error, true);
  if (error || !r) {
    e.text = m.expression + "   <not in scope>";
    return e;
  }
  if (r->isaggregate()) {
    e.aggregate = true;
    e.text = m.expression;
    if (topderivation(r->type) == dvarray) {
      std::uint32_t n = std::min<std::uint32_t>(r->derivs.empty() ? 0 : r->derivs[0], Debugger::maxelements);
      for (std::uint32_t i = 0; i < n; ++i) e.children.push_back(elementexpr(m.expression, static_cast<int>(i)));
    } else if (r->members) {
      for (const VarRecord& member : r->members->members) {
        if (member.name.empty()) break;
        e.children.push_back(memberexpr(m.expression, member.name));
      }
    }
    return e;
  }
  shell::CaptureBuffer& buffer = s.capture.number(1);
  buffer.start();
  d.putresult(*r, m.format);
  std::string value(buffer.text());
  buffer.stop();
  while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) value.pop_back();
  e.text = m.expression + " = " + value;
  return e;
}

void additem(MonitorsPane& r, HTREEITEM parent, MonitorItem item) {
  r.items.push_back(std::make_unique<MonitorItem>(std::move(item)));
  MonitorItem* m = r.items.back().get();
  Evaluation e = evaluate(*r.shell, *m);
  HTREEITEM at = treeinsert(r.tree, parent, e.text, m);
  if (e.aggregate) treeinsert(r.tree, at, std::string(placeholdertext), nullptr);
}

void expanding(MonitorsPane& r, const NMTREEVIEWA& n) {
  auto* m = reinterpret_cast<MonitorItem*>(n.itemNew.lParam);
  if (!m) return;
  treedeletechildren(r.tree, n.itemNew.hItem);
  if (n.action == TVE_COLLAPSE) {
    treeinsert(r.tree, n.itemNew.hItem, std::string(placeholdertext), nullptr);
    return;
  }
  for (const std::string& child : evaluate(*r.shell, *m).children)
    additem(r, n.itemNew.hItem, {child, m->format, 0, 0});
}

// New texts for the expanded children below `from`.
void update(MonitorsPane& r, HTREEITEM from) {
  for (HTREEITEM at = from; at; at = treenext(r.tree, at, TVGN_NEXT)) {
    if (auto* m = static_cast<MonitorItem*>(treedata(r.tree, at))) treesettext(r.tree, at, evaluate(*r.shell, *m).text);
    update(r, treenext(r.tree, at, TVGN_CHILD));
  }
}

// The top-level items follow the monitor list; an item whose monitor stayed keeps its
// children.
void refresh(HWND pane, MonitorsPane& r) {
  Debugger& d = *r.shell->dbg;
  HTREEITEM at = treenext(r.tree, nullptr, TVGN_ROOT);
  for (const MonitorRecord& m : d.monitors) {
    MonitorItem wanted{m.text, m.format, m.size, m.address};
    auto* have = at ? static_cast<MonitorItem*>(treedata(r.tree, at)) : nullptr;
    if (have && have->expression == wanted.expression && have->format == wanted.format && have->size == wanted.size) {
      treesettext(r.tree, at, evaluate(*r.shell, *have).text);
      update(r, treenext(r.tree, at, TVGN_CHILD));
      at = treenext(r.tree, at, TVGN_NEXT);
      continue;
    }
    treedeletefrom(r.tree, at);  // the list changed here: the rest is made again
    at = nullptr;
    additem(r, TVI_ROOT, wanted);
  }
  treedeletefrom(r.tree, at);
  settreetext(pane, r.tree);
}

void save(MonitorsPane& r) {
  savetextfile(*r.shell, "Usage Files(*.mon)\0*.mon\0All Files(*.*)\0*.*\0", "Save Monitors", "MonitorFile",
               treefile(treelines(r.tree), true));
}

LRESULT CALLBACK paneproc(HWND pane, UINT message, WPARAM wparam, LPARAM lparam) {
  MonitorsPane* r = views::recordof<MonitorsPane>(pane);
  if (!r) return DefWindowProcA(pane, message, wparam, lparam);
  if (treepanemessage(pane, r->tree, message, lparam, [&](const NMTREEVIEWA& n) { expanding(*r, n); })) return 0;
  switch (message) {
    case WM_COMMAND:
      if (LOWORD(wparam) == CM_CHILDSAVE && r->tree) save(*r);
      return 0;
    case WM_DESTROY:
      delete r;
      views::setrecord<MonitorsPane>(pane, nullptr);
      break;
  }
  return DefWindowProcA(pane, message, wparam, lparam);
}

}  // namespace

HWND createmonitorspane(gui::Shell& s, HWND host) {
  auto record = std::make_unique<MonitorsPane>();
  MonitorsPane* r = record.get();
  r->shell = &s;
  HWND pane = createpane(s, host, kMonitorsPaneClass, paneproc, kivres::kMonitorsBarMenu, 0, std::move(record));
  if (!pane) return nullptr;
  r->tree = maketree(s, pane, shell::FontKind::monitor, false);
  if (!r->tree) return pane;
  refresh(pane, *r);
  return pane;
}

bool refreshmonitorspane(HWND pane) {
  MonitorsPane* r = views::recordof<MonitorsPane>(pane);
  if (r && r->tree) refresh(pane, *r);
  return true;
}

}  // namespace kiv::dataviews
