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
  TVINSERTSTRUCTA in{};
  in.hParent = parent;
  in.hInsertAfter = TVI_LAST;
  in.item.mask = TVIF_TEXT | TVIF_PARAM;
  in.item.pszText = const_cast<char*>(text.c_str());
  in.item.lParam = reinterpret_cast<LPARAM>(item);
  auto handle = reinterpret_cast<HTREEITEM>(SendMessageA(r.tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&in)));
  if (item && expandable(item->var)) additem(r, handle, std::string(placeholdertext), nullptr);
  return handle;
}

Item* own(VariablesPane& r, Item item) {
  r.items.push_back(std::make_unique<Item>(std::move(item)));
  return r.items.back().get();
}

void deletechildren(VariablesPane& r, HTREEITEM parent) {
  while (auto child = reinterpret_cast<HTREEITEM>(SendMessageA(r.tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(parent))))
    SendMessageA(r.tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(child));
}

Item* itemof(const VariablesPane& r, HTREEITEM handle) {
  TVITEMA tv{};
  tv.mask = TVIF_PARAM;
  tv.hItem = handle;
  SendMessageA(r.tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
  return reinterpret_cast<Item*>(tv.lParam);
}

// The tree's texts in display order, one tab per depth.
void collect(const VariablesPane& r, HTREEITEM from, int depth, std::vector<TreeLine>& lines) {
  char text[512];
  for (HTREEITEM at = from; at; at = reinterpret_cast<HTREEITEM>(SendMessageA(r.tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(at)))) {
    TVITEMA tv{};
    tv.mask = TVIF_TEXT;
    tv.hItem = at;
    tv.pszText = text;
    tv.cchTextMax = sizeof text;
    text[0] = '\0';
    SendMessageA(r.tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
    lines.push_back({depth, text});
    UINT state = static_cast<UINT>(SendMessageA(r.tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(at), TVIS_EXPANDED));
    if (state & TVIS_EXPANDED)
      collect(r, reinterpret_cast<HTREEITEM>(SendMessageA(r.tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(at))),
              depth + 1, lines);
  }
}

void settext(HWND pane, const VariablesPane& r) {
  std::vector<TreeLine> lines;
  collect(r, reinterpret_cast<HTREEITEM>(SendMessageA(r.tree, TVM_GETNEXTITEM, TVGN_ROOT, 0)), 0, lines);
  std::string text = treefile(lines, false);
  SetWindowTextA(pane, text.c_str());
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
  for (HTREEITEM h = reinterpret_cast<HTREEITEM>(SendMessageA(r.tree, TVM_GETNEXTITEM, TVGN_ROOT, 0)); h;
       h = reinterpret_cast<HTREEITEM>(SendMessageA(r.tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(h))))
    SendMessageA(r.tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(h));
  settext(pane, r);
}

// New texts for the items below `from` (children of expanded aggregates included).
void update(VariablesPane& r, HTREEITEM from) {
  Debugger& d = *r.shell->dbg;
  for (HTREEITEM at = from; at; at = reinterpret_cast<HTREEITEM>(SendMessageA(r.tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(at)))) {
    if (Item* item = itemof(r, at)) {
      std::string text = d.itemline(*item, true, true);
      TVITEMA tv{};
      tv.mask = TVIF_TEXT;
      tv.hItem = at;
      tv.pszText = const_cast<char*>(text.c_str());
      SendMessageA(r.tree, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
    }
    update(r, reinterpret_cast<HTREEITEM>(SendMessageA(r.tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(at))));
  }
}

void expanding(VariablesPane& r, const NMTREEVIEWA& n) {
  Item* item = reinterpret_cast<Item*>(n.itemNew.lParam);
  if (!item) return;
  deletechildren(r, n.itemNew.hItem);
  if (n.action == TVE_COLLAPSE) {
    additem(r, n.itemNew.hItem, std::string(placeholdertext), nullptr);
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
  switch (message) {
    case WM_SIZE:
      if (r->tree) MoveWindow(r->tree, 0, 0, LOWORD(lparam), HIWORD(lparam), TRUE);
      return 0;
    case WM_NOTIFY: {
      const auto* n = reinterpret_cast<const NMTREEVIEWA*>(lparam);
      if (n->hdr.code == TVN_ITEMEXPANDINGA) expanding(*r, *n);
      if (n->hdr.code == TVN_ITEMEXPANDEDA) settext(pane, *r);
      return 0;
    }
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
  RECT c;
  GetClientRect(pane, &c);
  r->tree = CreateWindowExA(0, WC_TREEVIEWA, "Tree View",
                            WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT | WS_VSCROLL | WS_HSCROLL, 0, 0,
                            c.right, c.bottom, pane, nullptr, s.instance, nullptr);
  if (!r->tree) return pane;
  if (HFONT font = s.fontof(shell::FontKind::browser)) SendMessageA(r->tree, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  fill(pane, *r);
  return pane;
}

bool refreshvariablespane(HWND pane) {
  VariablesPane* r = views::recordof<VariablesPane>(pane);
  if (!r || !r->tree) return true;
  if (r->locals && r->frame != r->shell->dbg->curframe) {
    fill(pane, *r);
  } else {
    update(*r, reinterpret_cast<HTREEITEM>(SendMessageA(r->tree, TVM_GETNEXTITEM, TVGN_ROOT, 0)));
    settext(pane, *r);
  }
  return true;
}

}  // namespace kiv::dataviews
