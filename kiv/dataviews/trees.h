// The tree controls of the Locals, Globals and Monitors panes: making one that fills its pane,
// inserting items that carry a pointer, walking, renaming and emptying them, and the texts of
// the shown items in display order with their depths (for the pane's window text and the
// saved files).
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <cstring>
#include <string>
#include <vector>

#include "kiv/dataviews/dataviews.h"
#include "kiv/dataviews/model/stacktext.h"
#include "kiv/shared/settings.h"

namespace kiv::views {
class Host;
}

namespace kiv::dataviews {

// A tree filling the pane, with expand buttons, in the font of that kind.
HWND maketree(views::Host& s, HWND pane, shell::FontKind font, bool linesatroot);
// After the pane filled its tree: the tree takes the focus when its pane or the pane's host
// has it (a window opened is activated before its tree exists), and a tree with the focus
// but no selected item (it was emptied and filled again) selects its first one, as the
// keyboard moves only from a selected item.
void treefilled(HWND pane, HWND tree);
HTREEITEM treenext(HWND tree, HTREEITEM at, WPARAM how);
// Inserts after the last child, or in text order with TVI_SORT.
HTREEITEM treeinsert(HWND tree, HTREEITEM parent, const std::string& text, void* data, HTREEITEM after = TVI_LAST);
void* treedata(HWND tree, HTREEITEM at);
void treesettext(HWND tree, HTREEITEM at, const std::string& text);
void treedeletechildren(HWND tree, HTREEITEM parent);
// Deletes `at` and every item after it at its level.
void treedeletefrom(HWND tree, HTREEITEM at);
// The item shown at an index in display order (children of expanded items counted); null
// past the last.
// The item under the mouse pointer, or null.
HTREEITEM treeundermouse(HWND tree);
bool treeexpanded(HWND tree, HTREEITEM at);
// Expands a collapsed item or collapses an expanded one, telling `expanding` first as the
// tree tells its pane of a click on the item's button.
template <typename Expanding>
void treetoggle(HWND tree, HTREEITEM at, Expanding expanding) {
  NMTREEVIEWA n{};
  n.action = treeexpanded(tree, at) ? TVE_COLLAPSE : TVE_EXPAND;
  n.itemNew.hItem = at;
  n.itemNew.lParam = reinterpret_cast<LPARAM>(treedata(tree, at));
  expanding(n);
  SendMessageA(tree, TVM_EXPAND, n.action, reinterpret_cast<LPARAM>(at));
}
// The items shown (children of expanded items included), depth first.
std::vector<TreeLine> treelines(HWND tree);
// The pane's window text: the shown items, one tab per depth.
void settreetext(HWND pane, HWND tree);
// The messages a tree pane hands to its tree: a size fills the pane with it, the keyboard
// focus goes on to it, an item about to expand or collapse goes to `expanding`, an expanded
// one renews the pane's text. True when the message was one of them.
template <typename Expanding>
bool treepanemessage(HWND pane, HWND tree, UINT message, LPARAM lparam, Expanding expanding) {
  if (message == WM_SIZE) {
    if (tree) MoveWindow(tree, 0, 0, LOWORD(lparam), HIWORD(lparam), TRUE);
    return true;
  }
  if (message == WM_SETFOCUS) {
    if (tree) SetFocus(tree);
    return true;
  }
  if (message != WM_NOTIFY) return false;
  const auto* n = reinterpret_cast<const NMTREEVIEWA*>(lparam);
  if (n->hdr.code == TVN_ITEMEXPANDINGA) expanding(*n);
  if (n->hdr.code == TVN_ITEMEXPANDEDA) settreetext(pane, tree);
  return true;
}

// The popup message of a tree pane: a right click on an item goes to `popup(item, client
// point, Shift held)`. True when the message was one.
template <typename Popup>
bool treepopupmessage(HWND tree, UINT message, LPARAM lparam, Popup popup) {
  if (!tree || message != WM_NOTIFY || reinterpret_cast<const NMHDR*>(lparam)->code != NM_RCLICK) return false;
  POINT client;
  GetCursorPos(&client);
  ScreenToClient(tree, &client);
  popup(treeundermouse(tree), client, GetKeyState(VK_SHIFT) < 0);
  return true;
}

}  // namespace kiv::dataviews
