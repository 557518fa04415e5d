// The Monitors window's pane (MONWIN) inside the MONHOST host: a tree with one item per
// monitor of the core's list, "expression = value" as the core prints the result with the
// monitor's format letter, or the expression and "   <not in scope>" when it does not
// evaluate (a variable held in registers shows "reg. a" or "reg. x:a"). A structure, union
// or array shows its expression alone and opens at once: its members ("s.a", "(*p).a") or
// elements ("arr[0]") become monitors of their own, with the parent's format; collapsing
// drops them, expanding evaluates them anew.
//
// After every stop and command the top-level items follow the monitor list: an added monitor
// gets its item, a removed one loses its own, and every other item stays, with the formats of
// its children and what is expanded, its texts made current. The pane's window text is the
// tree's texts, one tab per depth.
//
// A right click on an item opens the Monitors popup (Shift removes a top-level monitor at
// once): Address of shows the expression's address, Delete and Delete All remove monitors,
// the Format items give the monitor and its children a format letter (or make it the
// address of its expression), Update asks for a value and assigns it with `updat`.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "kiv/core/expr.h"
#include "kiv/dataviews/dataviews.h"
#include "kiv/dataviews/model/memtext.h"
#include "kiv/dataviews/model/stacktext.h"
#include "kiv/dataviews/panes.h"
#include "kiv/dataviews/trees.h"
#include "kiv/dataviews/model/choices.h"
#include "kiv/views/host.h"
#include "kiv/views/state.h"
#include "kiv/views/views.h"
#include "kiv/views/painting.h"

namespace kiv::dataviews {
namespace {

struct MonitorItem {
  int number = 0;  // of a monitor of the list; 0 for a member or element
  std::string expression;
  char format = 0;
  char size = 0;  // of an address monitor: 'b', 'w' or 'l'
  std::uint16_t address = 0;
};

struct MonitorsPane {
  views::Host* shell = nullptr;
  HWND tree = nullptr;
  std::vector<std::unique_ptr<MonitorItem>> items;
};

// The evaluation: the item's text, and for an aggregate the expressions of its children.
struct Evaluation {
  std::string text;
  bool aggregate = false;
  std::vector<std::string> children;
};

// Storage kinds of variables held in registers: "reg. a" or "reg. x:a" stands for their address.
bool registerheld(int kind) {
  for (int k : {4, 5, 7, 15, 22, 23, 24})
    if (kind == k) return true;
  return false;
}

// The register pair that stands for a register-held variable's value or address.
const char* registertext(std::uint32_t type) { return type < 16 ? "reg. a" : "reg. x:a"; }

Evaluation evaluate(views::Host& s, const MonitorItem& m) {
  Debugger& d = *s.dbg;
  Evaluation e;
  if (m.size) {
    int unit = m.size == 'b' ? 1 : m.size == 'w' ? 2 : 4;
    std::uint32_t code = unit == 1 ? 10 : unit == 2 ? 17 : 33;
    std::string format = d.values.intformat(code);
    e.text = m.expression + " = " + fmtstring(format.empty() ? "%ul" : format, {peekunit(d.core, m.address, unit)});
    return e;
  }
  const char* p = m.expression.c_str();
  int error = 0;
  std::unique_ptr<ExprResult> r = d.xexpr(p, error, true);
  constexpr int kNotAddressable = 53;
  if (error == kNotAddressable && r && registerheld(r->kind)) {
    e.text = m.expression + " = " + registertext(r->type);
    return e;
  }
  if (error || !r) {
    e.text = m.expression + "   <not in scope>";
    return e;
  }
  // A character array in the String format shows as its text, without elements.
  bool text = m.format == 'S' && debuginfo::topderivation(r->type) == debuginfo::kDvArray && Debugger::isstringtype(r->type);
  if (r->isaggregate() && !text) {
    e.aggregate = true;
    e.text = m.expression;
    if (debuginfo::topderivation(r->type) == debuginfo::kDvArray) {
      std::uint32_t n = std::min<std::uint32_t>(r->derivs.empty() ? 0 : r->derivs[0], Values::maxelements);
      for (std::uint32_t i = 0; i < n; ++i) e.children.push_back(elementexpr(m.expression, static_cast<int>(i)));
    } else if (r->members) {
      for (const VarRecord& member : r->members->members) {
        if (member.name.empty()) break;
        e.children.push_back(memberexpr(m.expression, member.name));
      }
    }
    return e;
  }
  // A popup's command may be capturing into the same buffer when its refresh comes here:
  // captured() puts its text back, or the popup would read the monitor's value instead.
  std::string value = captured(s, 1, [&] { d.values.put(*r, m.format); });
  while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) value.pop_back();
  e.text = m.expression + " = " + value;
  return e;
}

void expanding(MonitorsPane& r, const NMTREEVIEWA& n);

HTREEITEM additem(MonitorsPane& r, HTREEITEM parent, MonitorItem item, HTREEITEM after = TVI_LAST) {
  r.items.push_back(std::make_unique<MonitorItem>(std::move(item)));
  MonitorItem* m = r.items.back().get();
  Evaluation e = evaluate(*r.shell, *m);
  HTREEITEM at = treeinsert(r.tree, parent, e.text, m, after);
  if (!e.aggregate) return at;
  // An aggregate opens at once, so nested ones show down to their leaves.
  treeinsert(r.tree, at, std::string(placeholdertext), nullptr);
  treetoggle(r.tree, at, [&](const NMTREEVIEWA& n) { expanding(r, n); });
  return at;
}

// The monitors of the items below `at` (and of `at` itself with `self`), gathered.
void gather(MonitorsPane& r, HTREEITEM at, bool self, std::vector<const MonitorItem*>& out) {
  if (self)
    if (auto* m = static_cast<const MonitorItem*>(treedata(r.tree, at))) out.push_back(m);
  for (HTREEITEM child = treenext(r.tree, at, TVGN_CHILD); child; child = treenext(r.tree, child, TVGN_NEXT))
    gather(r, child, true, out);
}

// Deletes an item's children (or the item with them, with `self`) and frees their monitors.
void drop(MonitorsPane& r, HTREEITEM at, bool self) {
  std::vector<const MonitorItem*> gone;
  gather(r, at, self, gone);
  if (self) SendMessageA(r.tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(at));
  else treedeletechildren(r.tree, at);
  std::erase_if(r.items, [&](const std::unique_ptr<MonitorItem>& m) {
    return std::find(gone.begin(), gone.end(), m.get()) != gone.end();
  });
}

void expanding(MonitorsPane& r, const NMTREEVIEWA& n) {
  auto* m = reinterpret_cast<MonitorItem*>(n.itemNew.lParam);
  if (!m) return;
  drop(r, n.itemNew.hItem, false);
  if (n.action == TVE_COLLAPSE) {
    treeinsert(r.tree, n.itemNew.hItem, std::string(placeholdertext), nullptr);
    return;
  }
  for (const std::string& child : evaluate(*r.shell, *m).children)
    additem(r, n.itemNew.hItem, {0, child, m->format, 0, 0});
}

// New texts for the expanded children below `from`.
void update(MonitorsPane& r, HTREEITEM from) {
  for (HTREEITEM at = from; at; at = treenext(r.tree, at, TVGN_NEXT)) {
    if (auto* m = static_cast<MonitorItem*>(treedata(r.tree, at))) treesettext(r.tree, at, evaluate(*r.shell, *m).text);
    update(r, treenext(r.tree, at, TVGN_CHILD));
  }
}

void setletter(MonitorsPane& r, HTREEITEM at, char letter);

// The top-level items follow the monitor list, in its order: the item of a monitor that went
// (or now watches another expression) is deleted alone and that of a new one added in its
// place, while every other item stays as it is, with the formats chosen for its children and
// what is expanded below it.
void refresh(HWND pane, MonitorsPane& r) {
  Debugger& d = *r.shell->dbg;
  auto listed = [&](const MonitorItem& have) {
    for (const MonitorRecord& m : d.monitors)
      if (m.number == have.number) return m.text == have.expression && m.size == have.size;
    return false;
  };
  for (HTREEITEM at = treenext(r.tree, nullptr, TVGN_ROOT); at;) {
    HTREEITEM next = treenext(r.tree, at, TVGN_NEXT);
    auto* have = static_cast<MonitorItem*>(treedata(r.tree, at));
    if (!have || !listed(*have)) drop(r, at, true);
    at = next;
  }
  HTREEITEM after = TVI_FIRST;
  for (const MonitorRecord& m : d.monitors) {
    HTREEITEM at = treenext(r.tree, nullptr, TVGN_ROOT);
    MonitorItem* have = nullptr;
    for (; at; at = treenext(r.tree, at, TVGN_NEXT))
      if (have = static_cast<MonitorItem*>(treedata(r.tree, at)); have->number == m.number) break;
    if (!at) {
      after = additem(r, TVI_ROOT, {m.number, m.text, m.format, m.size, m.address}, after);
      continue;
    }
    // A format given to the monitor by a command goes to its members and elements too, as
    // the popup's Format gives it.
    if (have->format != m.format) setletter(r, at, m.format);
    treesettext(r.tree, at, evaluate(*r.shell, *have).text);
    update(r, treenext(r.tree, at, TVGN_CHILD));
    after = at;
  }
  settreetext(pane, r.tree);
  treefilled(pane, r.tree);
}

void save(MonitorsPane& r) {
  savetextfile(*r.shell, SavedKind::monitors, treefile(treelines(r.tree), true));
}

// ---- the Monitors popup ----

// What the popup offers for a monitor, from an evaluation that reads nothing.
struct Offer {
  bool evaluated = false, storage = false, aggregate = false, structure = false, string = false;
  int kind = 0;
  std::uint32_t type = 0;
};

Offer offerfor(views::Host& s, const MonitorItem& m) {
  Offer o;
  const char* p = m.expression.c_str();
  int error = 0;
  std::unique_ptr<ExprResult> r = s.dbg->xexpr(p, error, false);
  if (!r || error) return o;
  o.evaluated = true;
  o.kind = r->kind;
  o.type = r->type;
  o.storage = r->kind != rkvalue;
  o.aggregate = r->isaggregate();
  o.structure = o.aggregate && debuginfo::topderivation(r->type) != debuginfo::kDvArray;
  o.string = !m.size && Debugger::isstringtype(r->type);
  return o;
}

bool offered(views::Host& s, const MonitorItem& m, const Offer& o, int command) {
  switch (command) {
    case CM_DATAUPDATE:
    case CM_FMTADDRESSOF: return o.evaluated && o.storage && !o.aggregate;
    case CM_MONADDRESSOF: return o.evaluated && o.storage;
    case CM_MONDELETE: return m.number != 0;
    case CM_MONDELETEALL: return !s.dbg->monitors.empty();
    case CM_FMTSTRING: return o.string;
    default: return formatcommand(command) ? !o.structure : false;
  }
}

MonitorRecord* recordof(views::Host& s, int number) {
  for (MonitorRecord& m : s.dbg->monitors)
    if (m.number == number) return &m;
  return nullptr;
}

// A format letter for the item's monitor and every child below it.
void setletter(MonitorsPane& r, HTREEITEM at, char letter) {
  if (auto* m = static_cast<MonitorItem*>(treedata(r.tree, at))) {
    m->format = letter;
    if (MonitorRecord* record = m->number ? recordof(*r.shell, m->number) : nullptr) record->format = letter;
  }
  for (HTREEITEM child = treenext(r.tree, at, TVGN_CHILD); child; child = treenext(r.tree, child, TVGN_NEXT)) setletter(r, child, letter);
}

// The text after the first '=' of a command's captured answer.
std::string answer(views::Host& s, const std::string& command) {
  return captured(s, 2, [&] { s.dbg->docmd(command.c_str(), 0); });
}

void addressof(HWND pane, views::Host& s, const MonitorItem& m, const Offer& o) {
  std::string text;
  if (registerheld(o.kind)) text = "&" + m.expression + " = " + registertext(o.type);
  else text = answer(s, "eval &" + m.expression);
  if (!text.empty()) MessageBoxA(pane, text.c_str(), "Address of", MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
}

void popupcommand(HWND pane, MonitorsPane& r, HTREEITEM at, int command, POINT screen) {
  views::Host& s = *r.shell;
  auto* m = at ? static_cast<MonitorItem*>(treedata(r.tree, at)) : nullptr;
  if (!m) return;
  Offer o = offerfor(s, *m);
  if (!offered(s, *m, o, command)) {
    views::Host::messbeep();
    return;
  }
  MonitorItem chosen = *m;  // the item may go with the refresh that a command makes
  if (const FormatCommand* f = formatcommand(command)) {
    setletter(r, at, f->letter);
    Evaluation e = evaluate(s, *m);
    treesettext(r.tree, at, e.text);
    if (!e.aggregate) {
      drop(r, at, false);
    } else if (!treenext(r.tree, at, TVGN_CHILD)) {
      treeinsert(r.tree, at, std::string(placeholdertext), nullptr);
      treetoggle(r.tree, at, [&](const NMTREEVIEWA& n) { expanding(r, n); });
    }
  } else if (command == CM_MONADDRESSOF) {
    addressof(pane, s, chosen, o);
  } else if (command == CM_MONDELETE) {
    s.dbg->monitors.remove(chosen.number);
  } else if (command == CM_MONDELETEALL) {
    s.dbg->monitors.remove(-1);
  } else if (command == CM_FMTADDRESSOF) {
    if (MonitorRecord* record = chosen.number ? recordof(s, chosen.number) : nullptr) record->text = "&" + record->text;
    else m->expression = "&" + m->expression;
  } else if (command == CM_DATAUPDATE) {
    // The variable popup's Update dialog, with its Format button; String reads 'S' here.
    views::stateof(s).point = screen;
    views::updatedialog(s, pane, chosen.expression, 'S');
  }
  s.refreshplaceholders();
}

// A right click over an item: with Shift the monitor goes at once, else the popup.
void popup(HWND pane, MonitorsPane& r, HTREEITEM at, POINT client, bool shift) {
  views::Host& s = *r.shell;
  auto* m = at ? static_cast<MonitorItem*>(treedata(r.tree, at)) : nullptr;
  if (!m) return;
  if (shift) {
    s.dbg->monitors.remove(m->number);  // a member or element (number 0) is "monitor not found"
    s.refreshplaceholders();
    return;
  }
  Offer o = offerfor(s, *m);
  POINT screen = client;
  ClientToScreen(r.tree, &screen);
  int command = views::trackpopup(s.instance, "MONPOPUP", pane, MAKELPARAM(client.x, client.y), [&](HMENU menu) {
    for (int id : {CM_DATAUPDATE, CM_FMTADDRESSOF, CM_MONADDRESSOF, CM_MONDELETE, CM_MONDELETEALL, CM_FMTSTRING})
      EnableMenuItem(menu, static_cast<UINT>(id), MF_BYCOMMAND | (offered(s, *m, o, id) ? MF_ENABLED : MF_GRAYED));
    EnableMenuItem(menu, 2, MF_BYPOSITION | (o.structure ? MF_GRAYED : MF_ENABLED));
  });
  if (command) popupcommand(pane, r, at, command, screen);
}

LRESULT CALLBACK paneproc(HWND pane, UINT message, WPARAM wparam, LPARAM lparam) {
  MonitorsPane* r = views::recordof<MonitorsPane>(pane);
  if (!r) return DefWindowProcA(pane, message, wparam, lparam);
  auto expand = [&](const NMTREEVIEWA& n) { expanding(*r, n); };
  if (treepopupmessage(r->tree, message, lparam,
                       [&](HTREEITEM at, POINT client, bool shift) { popup(pane, *r, at, client, shift); }))
    return message == WM_NOTIFY;  // a right click handled: no default processing
  if (treepanemessage(pane, r->tree, message, lparam, expand)) return 0;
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

HWND createmonitorspane(views::Host& s, HWND host) {
  auto record = std::make_unique<MonitorsPane>();
  MonitorsPane* r = record.get();
  r->shell = &s;
  HWND pane = createpane(s, host, kMonitorsPaneClass, paneproc, kivres::kMonitorsBarMenu, 0, std::move(record));
  if (!pane) return nullptr;
  r->tree = maketree(s, pane, shell::FontKind::monitor, true);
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
