// The project browser "Project": a KIVHOST host holding a KIVPROJ pane with a tab control
// over three KIVTREE trees (files with their functions and variables, functions, global
// variables), filled from model/projecttree.
//
// A double click, or Enter, on an item acts on it: a file opens a source browser, a function
// a source browser at its first line, a file-scope global is monitored; groups and roots
// expand and collapse as tree views do. The trees' window texts list their items, one a
// line and indented by depth, for whoever reads windows.
#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "kiv/gui/shell.h"
#include "kiv/views/model/commands.h"
#include "kiv/views/model/projecttree.h"
#include "kiv/views/painting.h"
#include "kiv/views/views.h"

namespace kiv::views {
namespace {

constexpr const char* kProjectPaneClass = "KIVPROJ";
constexpr const char* kTreeClass = "KIVTREE";
constexpr const char* kProjectTitle = "Project";
constexpr const char* kTabTexts[] = {"Files", "Functions", "Variables"};
constexpr int kTrees = 3;

struct ProjectPane {
  gui::Shell* shell = nullptr;
  HWND tabs = nullptr;
  HWND trees[kTrees]{};
  std::vector<TreeItem> items[kTrees];
  PaintRecord* record = nullptr;
};

WNDPROC treeviewproc() {
  WNDCLASSA wc;
  return GetClassInfoA(nullptr, WC_TREEVIEWA, &wc) ? wc.lpfnWndProc : DefWindowProcA;
}

void insert(HWND tree, HTREEITEM parent, const TreeItem& item, std::string& dump, int depth) {
  TVINSERTSTRUCTA ins{};
  ins.hParent = parent;
  ins.hInsertAfter = TVI_LAST;
  ins.item.mask = TVIF_TEXT | TVIF_PARAM;
  ins.item.pszText = const_cast<char*>(item.text.c_str());
  ins.item.lParam = reinterpret_cast<LPARAM>(&item);
  HTREEITEM h = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&ins)));
  dump += std::string(static_cast<std::size_t>(depth) * 2, ' ') + item.text + "\n";
  for (const TreeItem& child : item.children) insert(tree, h, child, dump, depth + 1);
  if (item.expanded) SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(h));
}

void fill(ProjectPane& p) {
  Debugger& d = *p.shell->dbg;
  ContextNames names{"[Main]", "[Interrupt]"};
  p.items[0] = fileTree(d.files, false, names);
  p.items[1] = functionTree(d.files, false, names);
  p.items[2] = variableTree(d.files);
  for (int t = 0; t < kTrees; ++t) {
    SendMessageA(p.trees[t], TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    std::string dump = std::string(kTabTexts[t]) + "\n";
    for (const TreeItem& item : p.items[t]) insert(p.trees[t], TVI_ROOT, item, dump, 0);
    SetWindowTextA(p.trees[t], dump.c_str());
  }
}

void layout(HWND pane, ProjectPane& p) {
  RECT r;
  GetClientRect(pane, &r);
  MoveWindow(p.tabs, 0, 0, r.right, r.bottom, TRUE);
  SendMessageA(p.tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
  for (HWND tree : p.trees) MoveWindow(tree, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

void showtab(ProjectPane& p) {
  int shown = static_cast<int>(SendMessageA(p.tabs, TCM_GETCURSEL, 0, 0));
  for (int t = 0; t < kTrees; ++t) ShowWindow(p.trees[t], t == shown ? SW_SHOW : SW_HIDE);
}

// The chosen item acted on; false leaves the tree its own handling (expand or collapse).
bool act(gui::Shell& s, const TreeItem* item) {
  if (!item || item->group != grpRecord) return false;
  if (item->func) {
    browsefile(s, item->func->file ? item->func->file->name : std::string(), item->func->file,
               static_cast<int>(item->func->firstline));
  } else if (item->var) {
    bool global = item->var->cls == 6 && item->var->owner && item->var->owner->name.empty();
    if (!global) return true;
    if (Command c = variableItemCommand(998, item->var->name); c.ok()) s.runcommand(c.text.c_str());
  } else if (item->file) {
    browsefile(s, item->file->name, item->file, 0);
  }
  return true;
}

const TreeItem* selected(HWND tree) {
  TVITEMA it{};
  it.mask = TVIF_PARAM;
  it.hItem = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
  if (!it.hItem || !SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&it))) return nullptr;
  return reinterpret_cast<const TreeItem*>(it.lParam);
}

LRESULT CALLBACK treeproc(HWND tree, UINT message, WPARAM wparam, LPARAM lparam) {
  HWND pane = GetParent(tree);
  ProjectPane* p = pane ? recordof<ProjectPane>(pane) : nullptr;
  if (p && (message == WM_LBUTTONDBLCLK || (message == WM_CHAR && wparam == '\r'))) {
    if (message == WM_LBUTTONDBLCLK) {
      TVHITTESTINFO hit{{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))}, 0, nullptr};
      if (HTREEITEM h = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit))))
        SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(h));
    }
    if (act(*p->shell, selected(tree))) return 0;
  }
  return CallWindowProcA(treeviewproc(), tree, message, wparam, lparam);
}

void nothingtopaint(HWND pane, ProjectPane&) { ValidateRect(pane, nullptr); }

LRESULT CALLBACK paneproc(HWND pane, UINT message, WPARAM wparam, LPARAM lparam) {
  ProjectPane* p = recordof<ProjectPane>(pane);
  if (message != WM_PAINT && panebasics(pane, message, lparam, p, nothingtopaint)) return 0;
  switch (message) {
    case WM_SIZE:
      if (p) layout(pane, *p);
      break;
    case WM_NOTIFY:
      if (p && reinterpret_cast<NMHDR*>(lparam)->hwndFrom == p->tabs &&
          reinterpret_cast<NMHDR*>(lparam)->code == static_cast<UINT>(TCN_SELCHANGE))
        showtab(*p);
      break;
  }
  return DefWindowProcA(pane, message, wparam, lparam);
}

bool registertree(HINSTANCE instance) {
  WNDCLASSA known;
  if (GetClassInfoA(instance, kTreeClass, &known)) return true;
  WNDCLASSA wc;
  if (!GetClassInfoA(nullptr, WC_TREEVIEWA, &wc)) return false;
  wc.hInstance = instance;
  wc.lpfnWndProc = treeproc;
  wc.lpszClassName = kTreeClass;
  return RegisterClassA(&wc) != 0;
}

HWND projectpane(gui::Shell& s) {
  HWND host = FindWindowExA(s.client, nullptr, "KIVHOST", kProjectTitle);
  return host ? reinterpret_cast<HWND>(GetWindowLongPtrA(host, 0)) : nullptr;
}

}  // namespace

void toggleproject(gui::Shell& s) {
  if (HWND pane = projectpane(s)) {
    SendMessageA(s.client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(GetParent(pane)), 0);
    s.checkitem(CM_PROJECTTREE, false);
    return;
  }
  if (!registertree(s.instance)) return;
  HWND host = s.createhost("KIVHOST", kProjectTitle, shell::Placed::source);
  HWND pane = makepane(s, host, kProjectPaneClass, paneproc);
  if (!pane) {
    if (host) SendMessageA(s.client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(host), 0);
    return;
  }
  SetWindowLongA(pane, GWL_STYLE, GetWindowLongA(pane, GWL_STYLE) & ~WS_VSCROLL);
  auto* p = new ProjectPane;
  p->shell = &s;
  p->tabs = CreateWindowExA(0, WC_TABCONTROLA, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | TCS_BOTTOM, 0, 0,
                            0, 0, pane, nullptr, s.instance, nullptr);
  for (int t = 0; t < kTrees; ++t) {
    TCITEMA tab{};
    tab.mask = TCIF_TEXT;
    tab.pszText = const_cast<char*>(kTabTexts[t]);
    SendMessageA(p->tabs, TCM_INSERTITEMA, static_cast<WPARAM>(t), reinterpret_cast<LPARAM>(&tab));
    p->trees[t] = CreateWindowExA(WS_EX_CLIENTEDGE, kTreeClass, kTabTexts[t],
                                  WS_CHILD | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS, 0, 0,
                                  0, 0, pane, nullptr, s.instance, nullptr);
  }
  setrecord(pane, p);
  fill(*p);
  layout(pane, *p);
  showtab(*p);
  s.checkitem(CM_PROJECTTREE, true);
}

void projecttrees(gui::Shell& s, bool build) {
  listhooks(s);  // before any list of the loaded program's symbols exists
  HWND pane = projectpane(s);
  ProjectPane* p = pane ? recordof<ProjectPane>(pane) : nullptr;
  if (!p) return;
  if (build) {
    fill(*p);
    return;
  }
  for (int t = 0; t < kTrees; ++t) {
    SendMessageA(p->trees[t], TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    p->items[t].clear();
    SetWindowTextA(p->trees[t], kTabTexts[t]);
  }
}

void rebuildproject(gui::Shell& s) {
  if (HWND pane = projectpane(s))
    if (ProjectPane* p = recordof<ProjectPane>(pane)) fill(*p);
}

}  // namespace kiv::views
