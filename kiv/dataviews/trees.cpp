// Tree control helpers shared by the variable and monitor panes.
#include "kiv/dataviews/trees.h"


#include "kiv/views/host.h"

namespace kiv::dataviews {

namespace {

// Siblings are walked by the loop and children by recursion, so lines come out in display order. A
// collapsed item's children, such as a placeholder, are skipped: an expanded root with two
// collapsed children gives depths 0, 1, 1.
void collect(HWND tree, HTREEITEM from, int depth, std::vector<TreeLine>& lines) {
  char text[512];
  for (HTREEITEM at = from; at; at = treenext(tree, at, TVGN_NEXT)) {
    TVITEMA tv{};
    tv.mask = TVIF_TEXT | TVIF_STATE;
    tv.stateMask = TVIS_EXPANDED;
    tv.hItem = at;
    tv.pszText = text;
    tv.cchTextMax = sizeof text;
    // If the tree does not answer, the line is then empty instead of repeating the previous item's
    // text, and the zeroed state stops the descent.
    text[0] = '\0';
    SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
    lines.push_back({depth, text});
    if (tv.state & TVIS_EXPANDED) collect(tree, treenext(tree, at, TVGN_CHILD), depth + 1, lines);
  }
}

}  // namespace

HWND maketree(views::Host& s, HWND pane, shell::FontKind font, bool linesatroot) {
  RECT c;
  GetClientRect(pane, &c);
  DWORD style = WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | WS_VSCROLL | WS_HSCROLL | (linesatroot ? TVS_LINESATROOT : 0);
  HWND tree = CreateWindowExA(0, WC_TREEVIEWA, "Tree View", style, 0, 0, c.right, c.bottom, pane, nullptr, s.instance, nullptr);
  // When no font of that kind was made, the tree keeps its default one.
  if (HFONT f = s.fontof(font); tree && f) SendMessageA(tree, WM_SETFONT, reinterpret_cast<WPARAM>(f), FALSE);
  return tree;
}

void treefilled(HWND pane, HWND tree) {
  HWND focus = GetFocus();
  if (focus == pane || focus == GetParent(pane)) {
    SetFocus(tree);
    // Read again because SetFocus may not have moved the focus; the selection below depends on
    // where it really is.
    focus = GetFocus();
  }
  if (focus == tree && !treenext(tree, nullptr, TVGN_CARET))
    if (HTREEITEM first = treenext(tree, nullptr, TVGN_ROOT))
      SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(first));
}

// `how` is a TVGN_ code; `at` may be null for TVGN_ROOT and TVGN_CARET, which need no item. Null
// comes back when there is no such item, which ends the callers' loops.
HTREEITEM treenext(HWND tree, HTREEITEM at, WPARAM how) {
  return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(at)));
}

// The tree copies the text but keeps only the pointer `data`, so the caller must keep its object
// alive as long as the item can be asked for it. Null marks an item without a record, as headers
// and placeholders have.
HTREEITEM treeinsert(HWND tree, HTREEITEM parent, const std::string& text, void* data, HTREEITEM after) {
  TVINSERTSTRUCTA in{};
  in.hParent = parent;
  in.hInsertAfter = after;
  in.item.mask = TVIF_TEXT | TVIF_PARAM;
  in.item.pszText = const_cast<char*>(text.c_str());
  in.item.lParam = reinterpret_cast<LPARAM>(data);
  return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&in)));
}

void* treedata(HWND tree, HTREEITEM at) {
  TVITEMA tv{};
  tv.mask = TVIF_PARAM;
  tv.hItem = at;
  SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
  return reinterpret_cast<void*>(tv.lParam);
}

void treesettext(HWND tree, HTREEITEM at, const std::string& text) {
  TVITEMA tv{};
  tv.mask = TVIF_TEXT;
  tv.hItem = at;
  tv.pszText = const_cast<char*>(text.c_str());
  SendMessageA(tree, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
}

void treedeletechildren(HWND tree, HTREEITEM parent) {
  while (HTREEITEM child = treenext(tree, parent, TVGN_CHILD)) SendMessageA(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(child));
}

void treedeletefrom(HWND tree, HTREEITEM at) {
  while (at) {
    // The next sibling is fetched first, since a deleted item's handle can no longer be asked for
    // it.
    HTREEITEM after = treenext(tree, at, TVGN_NEXT);
    SendMessageA(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(at));
    at = after;
  }
}

// Works from the pointer's present position. The hit test can also name an item for its button,
// its indent or the space right of its text; the flags rule these out.
HTREEITEM treeundermouse(HWND tree) {
  TVHITTESTINFO hit{};
  GetCursorPos(&hit.pt);
  ScreenToClient(tree, &hit.pt);
  HTREEITEM at = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
  return hit.flags & TVHT_ONITEM ? at : nullptr;
}

bool treeexpanded(HWND tree, HTREEITEM at) {
  return (SendMessageA(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(at), TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
}

std::vector<TreeLine> treelines(HWND tree) {
  std::vector<TreeLine> lines;
  collect(tree, treenext(tree, nullptr, TVGN_ROOT), 0, lines);
  return lines;
}

void settreetext(HWND pane, HWND tree) { SetWindowTextA(pane, treefile(treelines(tree), false).c_str()); }

}  // namespace kiv::dataviews
