// The Locals and Globals windows' pane (VARWIN) inside a KIVVHOST host: a tree of the core's
// browser items (a header per function or file, its variables below), whose structures,
// unions and arrays carry a placeholder child until they are expanded; expanding asks the
// core for the members or elements at the item's address, collapsing drops them again.
//
// After every stop the texts are rebuilt in place when the Locals window's frame is the one
// its tree was built for (the Globals tree always stays), otherwise the tree is filled anew.
// The pane's window text is the tree's texts, one tab per depth, for whoever reads windows.
#include <windows.h>

#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "kiv/dataviews/dataviews.h"
#include "kiv/dataviews/model/stacktext.h"
#include "kiv/dataviews/panes.h"
#include "kiv/dataviews/trees.h"
#include "kiv/gui/shell.h"

namespace kiv::dataviews {
namespace {

using Item = Debugger::VarItem;

struct VariablesPane {
  gui::Shell* shell = nullptr;
  bool locals = true;
  HWND tree = nullptr;
  const FrameRecord* frame = nullptr;       // the frame the tree was built for
  std::vector<std::unique_ptr<Item>> items;  // owned by the pane, one per tree item
};

bool expandable(const VarRecord& v) {
  std::uint32_t top = topderivation(v.type), code = v.type & 0xFF;
  return top == dvarray || (top == dvnone && (code == tcstruct || code == tcunion));
}

HTREEITEM additem(VariablesPane& r, HTREEITEM parent, const std::string& text, Item* item) {
  HTREEITEM handle = treeinsert(r.tree, parent, text, item);
  if (item && expandable(item->var)) treeinsert(r.tree, handle, std::string(placeholdertext), nullptr);
  return handle;
}

Item* own(VariablesPane& r, Item item) {
  r.items.push_back(std::make_unique<Item>(std::move(item)));
  return r.items.back().get();
}

void fill(HWND pane, VariablesPane& r) {
  Debugger& d = *r.shell->dbg;
  SendMessageA(r.tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
  r.items.clear();
  r.frame = d.curframe;
  HTREEITEM header = TVI_ROOT;
  for (Item& item : d.browseritems(r.locals ? 630 : 632, true, true)) {
    if (item.header) {
      header = additem(r, TVI_ROOT, item.text, nullptr);
    } else {
      std::string text = item.text;
      additem(r, header, text, own(r, std::move(item)));
    }
  }
  for (HTREEITEM h = treenext(r.tree, nullptr, TVGN_ROOT); h; h = treenext(r.tree, h, TVGN_NEXT))
    SendMessageA(r.tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(h));
  settreetext(pane, r.tree);
}

// New texts for the items below `from` (children of expanded aggregates included).
void update(VariablesPane& r, HTREEITEM from) {
  Debugger& d = *r.shell->dbg;
  for (HTREEITEM at = from; at; at = treenext(r.tree, at, TVGN_NEXT)) {
    if (auto* item = static_cast<Item*>(treedata(r.tree, at))) treesettext(r.tree, at, d.itemline(*item, true, true));
    update(r, treenext(r.tree, at, TVGN_CHILD));
  }
}

void expanding(VariablesPane& r, const NMTREEVIEWA& n) {
  Item* item = reinterpret_cast<Item*>(n.itemNew.lParam);
  if (!item) return;
  treedeletechildren(r.tree, n.itemNew.hItem);
  if (n.action == TVE_COLLAPSE) {
    treeinsert(r.tree, n.itemNew.hItem, std::string(placeholdertext), nullptr);
  } else {
    for (Item& child : r.shell->dbg->expanditem(*item, true, true)) {
      std::string text = child.text;
      additem(r, n.itemNew.hItem, text, own(r, std::move(child)));
    }
  }
}

LRESULT CALLBACK paneproc(HWND pane, UINT message, WPARAM wparam, LPARAM lparam) {
  VariablesPane* r = views::recordof<VariablesPane>(pane);
  if (!r) return DefWindowProcA(pane, message, wparam, lparam);
  if (treepanemessage(pane, r->tree, message, lparam, [&](const NMTREEVIEWA& n) { expanding(*r, n); })) return 0;
  switch (message) {
    case WM_DESTROY:
      delete r;
      views::setrecord<VariablesPane>(pane, nullptr);
      break;
  }
  return DefWindowProcA(pane, message, wparam, lparam);
}

}  // namespace

HWND createvariablespane(gui::Shell& s, HWND host, bool locals) {
  auto record = std::make_unique<VariablesPane>();
  VariablesPane* r = record.get();
  r->shell = &s;
  r->locals = locals;
  HWND pane = createpane(s, host, kVariablesPaneClass, paneproc, kivres::kGenericBarMenu, 0, std::move(record));
  if (!pane) return nullptr;
  r->tree = maketree(s, pane, shell::FontKind::browser, true);
  if (!r->tree) return pane;
  fill(pane, *r);
  return pane;
}

bool refreshvariablespane(HWND pane) {
  VariablesPane* r = views::recordof<VariablesPane>(pane);
  if (!r || !r->tree) return true;
  if (r->locals && r->frame != r->shell->dbg->curframe) {
    fill(pane, *r);
  } else {
    update(*r, treenext(r->tree, nullptr, TVGN_ROOT));
    settreetext(pane, r->tree);
  }
  return true;
}

}  // namespace kiv::dataviews
