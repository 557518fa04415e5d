// The project browser: a panel (PHOSTWIN, "Project") docked at the left edge of the frame's
// client area between the tool bar and the status bar, with its close button, a grip and a tab
// control whose three tabs show three trees (KIVTREE, a superclass of the common tree view)
// of the loaded program, filled from model/projecttree: the files with their Functions and
// Variables groups, the functions, the global variables (structures open into their members).
// While the program has a second execution context the Files and Functions trees have a root
// per context.
//
// The panel is made once at start-up, shown, and lives until the end; its close button and
// the frame's Project Tree item hide and show it, and the frame's layout gives the MDI client
// what the panel leaves. A double click, or Enter, on an item acts on it (a file opens a
// source browser, a function a browser at its first line, a file-scope global is monitored;
// groups and roots expand and collapse); a right button press on a function or a variable
// opens its popup (information, definition, cross references, entry, evaluation, monitor,
// update, access breakpoints), whose commands run as command lines. The trees' window texts
// list their items, one a line and indented by depth, for whoever reads windows; asked for a
// paint record, a tree records each visible item's image and text where the tree draws them.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "kiv/base/dataconv.h"
#include "kiv/views/host.h"
#include "kiv/views/model/commands.h"
#include "kiv/views/model/projecttree.h"
#include "kiv/views/painting.h"
#include "kiv/views/state.h"
#include "kiv/views/views.h"

namespace kiv::views {
namespace {

constexpr const char* kPanelClass = "PHOSTWIN";
constexpr const char* kTreeClass = "KIVTREE";
constexpr const char* kPanelTitle = "Project";
constexpr const char* kProperty = "KivProjectPanel";
constexpr const char* kTabTexts[] = {"Files", "Functions", "Variables"};
constexpr const char* kTabTips[] = {"File View", "Function View", "Variable View"};
constexpr int kTrees = 3;
enum Tab : int { tabFiles, tabFunctions, tabVariables };
// The tab icons' list holds VARSIcon, FILEIcon, FUNCIcon in that order.
constexpr int kTabIcons[] = {1, 2, 0};
// The tree images, in the image list's order: each closed form is followed by its open one.
constexpr const char* kTreeBitmaps[] = {"CDIRMAP",   "ODIRMAP",  "CFILEMAP",  "OFILEMAP",
                                        "FUNCMAP",   "OFUNCMAP", "FBOOKMAP",  "OFBOOKMAP",
                                        "VBOOKMAP",  "OVBOOKMAP", "VARMAP",   "STRUCTMAP"};
constexpr int kImageWidth = 18, kImageHeight = 15;
constexpr int kCloseId = 1, kCloseSize = 12, kCloseTop = 5, kCloseRight = 17;
constexpr int kTabTop = 20, kMargin = 5, kMinWidth = 30;

struct Panel {
  Host* shell = nullptr;
  HWND panel = nullptr, close = nullptr, tabs = nullptr;
  HWND trees[kTrees]{};
  std::vector<TreeItem> items[kTrees];
  HIMAGELIST images = nullptr, icons = nullptr;
  HBITMAP closemap = nullptr;
  bool shown = false;
  int width = 0;          // the panel's width, as the user left it
  bool placing = false;   // the frame is placing the panel: no relayout from its size change
  POINT mouse{};          // over a tree, in its client coordinates
  const TreeItem* chosen = nullptr;
  std::string path;       // the chosen variable's path, as in s.inner.x
};

Panel* panelof(Host& s) { return s.frame ? static_cast<Panel*>(GetPropA(s.frame, kProperty)) : nullptr; }

void errorbox(const char* text) {
  MessageBoxA(nullptr, text, "Error", MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL | MB_SETFOREGROUND);
}

// ---- the trees ----

HTREEITEM insert(HWND tree, HTREEITEM parent, const TreeItem& item, std::string& dump, int depth) {
  TVINSERTSTRUCTA ins{};
  ins.hParent = parent;
  ins.hInsertAfter = TVI_LAST;
  ins.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  ins.item.pszText = const_cast<char*>(item.text.c_str());
  ins.item.lParam = reinterpret_cast<LPARAM>(&item);
  ins.item.iImage = ins.item.iSelectedImage = item.image;
  HTREEITEM h = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&ins)));
  dump += std::string(static_cast<std::size_t>(depth) * 2, ' ') + item.text + "\n";
  for (const TreeItem& child : item.children) insert(tree, h, child, dump, depth + 1);
  if (item.expanded) SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(h));
  return h;
}

void filltrees(Panel& p) {
  Debugger& d = *p.shell->dbg;
  ContextNames names{ctxname(0), ctxname(1)};
  p.items[tabFiles] = filetree(d.debug.files(), d.debug.secondcontext(), names);
  p.items[tabFunctions] = functiontree(d.debug.files(), d.debug.secondcontext(), names);
  p.items[tabVariables] = variabletree(d.debug.files());
  for (int t = 0; t < kTrees; ++t) {
    SendMessageA(p.trees[t], TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    std::string dump = std::string(kTabTexts[t]) + "\n";
    for (const TreeItem& item : p.items[t]) insert(p.trees[t], TVI_ROOT, item, dump, 0);
    SetWindowTextA(p.trees[t], dump.c_str());
  }
}

void emptytrees(Panel& p) {
  p.chosen = nullptr;
  for (int t = 0; t < kTrees; ++t) {
    SendMessageA(p.trees[t], TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    p.items[t].clear();
    SetWindowTextA(p.trees[t], kTabTexts[t]);
  }
}

int treeindex(const Panel& p, HWND tree) {
  for (int t = 0; t < kTrees; ++t)
    if (p.trees[t] == tree) return t;
  return -1;
}

const TreeItem* itemof(HWND tree, HTREEITEM h) {
  TVITEMA it{};
  it.mask = TVIF_PARAM;
  it.hItem = h;
  if (!h || !SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&it))) return nullptr;
  return reinterpret_cast<const TreeItem*>(it.lParam);
}

HTREEITEM itemat(HWND tree, POINT at) {
  TVHITTESTINFO hit{at, 0, nullptr};
  auto h = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
  return hit.flags & TVHT_ONITEM ? h : nullptr;
}

// An item about to expand takes its open image, one about to collapse its closed image.
void expanding(HWND tree, const NMTREEVIEWA& n) {
  const auto* item = reinterpret_cast<const TreeItem*>(n.itemNew.lParam);
  if (!item) return;
  bool open = n.action == TVE_EXPAND;
  int image = item->image;
  switch (item->image) {
    case imgfolder:
    case imgfile:
    case imgfunction:
    case imgfunctions:
    case imgvariables: image = item->image + (open ? 1 : 0); break;
    default: return;
  }
  TVITEMA it{};
  it.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  it.hItem = n.itemNew.hItem;
  it.iImage = it.iSelectedImage = image;
  SendMessageA(tree, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&it));
}

// A file-scope global: class 6 of a file's outer scope.
bool fileglobal(const VarRecord& v) { return v.cls == 6 && v.owner && v.owner->name.empty(); }

// The chosen variable's path from the outermost variable down, through the item's parents
// (in the Files tree up to its Variables group), and the global that is or holds it.
std::string variablepath(HWND tree, HTREEITEM h, const VarRecord** outermost) {
  std::vector<const TreeItem*> chain;
  for (HTREEITEM at = h; at; at = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_PARENT, reinterpret_cast<LPARAM>(at)))) {
    const TreeItem* item = itemof(tree, at);
    if (!item || !item->var) break;
    chain.insert(chain.begin(), item);
  }
  *outermost = chain.empty() ? nullptr : chain.front()->var;
  return views::variablepath(chain);
}

// A double click (or Enter) on an item; false leaves the tree its own handling (expand or
// collapse).
bool act(Panel& p, int tab, const TreeItem* item) {
  Host& s = *p.shell;
  p.chosen = item;
  if (!item || item->group != grprecord) return false;
  if (item->func) {
    browsefunction(s, item->func->name, item->func->file ? &item->func->file->name : nullptr, 0);
  } else if (item->var) {
    if (fileglobal(*item->var))
      if (Command c = variableitemcommand(CM_TVARMONITOR, item->var->name); c.ok()) s.runcommand(c.text.c_str());
  } else if (item->file && tab == tabFiles) {
    browsefile(s, item->file->name, item->file, 0);
  }
  return true;
}

// ---- the popups ----

void infobox(Host& s, const char* title, const std::string& text) {
  MessageBoxA(s.frame, text.c_str(), title, MB_OK | MB_ICONINFORMATION);
}

void functioncommand(Panel& p, int id, const FuncRecord& fn) {
  Host& s = *p.shell;
  if (id == CM_TFUNCINFO) {
    char text[1200];
    std::snprintf(text, sizeof text, "%s %s(%s) at 0x%x in (%s)", fn.rettext.c_str(), fn.name.c_str(), fn.argtext.c_str(),
                  static_cast<unsigned>(fn.start ? fn.start->loc : 0), fn.file ? fn.file->name.c_str() : "");
    infobox(s, "Info", text);
  } else if (id == CM_TFUNCDEFINITION) {
    browsefunction(s, fn.name, fn.file ? &fn.file->name : nullptr, 0);
  } else if (Command c = functionitemcommand(id, fn.name, fn.firstline); c.ok()) {
    s.runcommand(c.text.c_str());
    eventschanged(s);
  }
}

void variablecommand(Panel& p, int id, const VarRecord& v, const VarRecord* outermost) {
  Host& s = *p.shell;
  bool global = outermost && fileglobal(*outermost);
  switch (id) {
    case CM_TVARINFO: {
      char at[32];
      std::snprintf(at, sizeof at, "at 0x%x ", static_cast<unsigned>(v.value));
      std::string text = at + Debugger::describevar(v);
      if (global && &v == outermost && v.owner && v.owner->file) text += " (in " + v.owner->file->name + ")";
      infobox(s, "Info", text);
      break;
    }
    case CM_TVAREVALUATE:
      if (Command c = variableitemcommand(id, p.path); c.ok())
        if (std::string answer = publicanswer(s, c.text); !answer.empty()) infobox(s, "Evaluate", answer);
      break;
    case CM_TVARXREF:
      if (Command c = variableitemcommand(id, v.name); c.ok()) s.runcommand(c.text.c_str());
      break;
    case CM_TVARMONITOR:
      if (Command c = variableitemcommand(id, p.path); c.ok()) s.runcommand(c.text.c_str());
      break;
    case CM_TVARUPDATE:
      if (updateallowed(v)) updatedialog(s, s.frame, p.path);
      break;
    case CM_TVARACCESSBREAK:
    case CM_TVARREADBREAK:
    case CM_TVARWRITEBREAK: {
      const std::string file = global && outermost->owner->file ? outermost->owner->file->name : std::string();
      if (Command c = databreaktext(id, file, p.path); c.ok()) {
        std::string text = c.text;
        s.dbg->cmddbreak(text.c_str(), 1);  // straight to the data breakpoint command
        eventschanged(s);
      }
      break;
    }
  }
}

// A right button press on a tree: the popup of the function or variable under the mouse.
void popup(Panel& p, HWND tree, POINT at) {
  Host& s = *p.shell;
  int tab = treeindex(p, tree);
  HTREEITEM h = itemat(tree, at);
  const TreeItem* item = itemof(tree, h);
  p.chosen = item;
  if (!item || item->group != grprecord) return;
  RECT box{};
  std::memcpy(&box, &h, sizeof h);
  SendMessageA(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&box));
  LPARAM point = MAKELPARAM(at.x, box.top);
  bool xref = s.extensiontakes("xref");
  if (item->func) {
    int id = trackpopup(s.instance, kivres::kTreeFunctionPopup, tree, point, [&](HMENU menu) {
      EnableMenuItem(menu, CM_TFUNCXREF, MF_BYCOMMAND | (xref ? MF_ENABLED : MF_GRAYED));
    });
    SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(h));
    if (id) functioncommand(p, id, *item->func);
  } else if (item->var && (tab == tabVariables || tab == tabFiles)) {
    const VarRecord* outermost = nullptr;
    p.path = variablepath(tree, h, &outermost);
    ClientToScreen(tree, &at);
    stateof(s).point = at;
    int id = trackpopup(s.instance, kivres::kTreeVariablePopup, tree, point, [&](HMENU menu) {
      EnableMenuItem(menu, CM_TVARUPDATE, MF_BYCOMMAND | (updateallowed(*item->var) ? MF_ENABLED : MF_GRAYED));
      EnableMenuItem(menu, CM_TVARXREF, MF_BYCOMMAND | (xref ? MF_ENABLED : MF_GRAYED));
    });
    SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(h));
    if (id) variablecommand(p, id, *item->var, outermost);
  }
}

// A tree's paint record: each visible item's image (a letter, 'a' for image 0) in the cell
// before its text, and its text, where the tree draws them.
void recordtree(HWND tree, LPARAM lparam) {
  PaintRecord record;
  HDC dc = GetDC(tree);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(tree, WM_GETFONT, 0, 0)));
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(tree, dc);
  int height = std::max(1, static_cast<int>(SendMessageA(tree, TVM_GETITEMHEIGHT, 0, 0)));
  int width = std::max(1, static_cast<int>(tm.tmAveCharWidth));
  record.geometry(width, height);
  for (auto h = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_FIRSTVISIBLE, 0)); h;
       h = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_NEXTVISIBLE, reinterpret_cast<LPARAM>(h)))) {
    RECT box{};
    std::memcpy(&box, &h, sizeof h);
    if (!SendMessageA(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&box))) continue;
    char text[256] = "";
    TVITEMA it{};
    it.mask = TVIF_TEXT | TVIF_IMAGE;
    it.hItem = h;
    it.pszText = text;
    it.cchTextMax = sizeof text;
    SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&it));
    record.text(box.left + width / 2, box.top, text, GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_WINDOW));
    record.mark(box.left - kImageWidth / 2, box.top, static_cast<char>('a' + it.iImage));
  }
  writepaintrecord(lparam, record);
}

WNDPROC treeviewproc() {
  WNDCLASSA wc;
  return GetClassInfoA(nullptr, WC_TREEVIEWA, &wc) ? wc.lpfnWndProc : DefWindowProcA;
}

LRESULT CALLBACK treeproc(HWND tree, UINT message, WPARAM wparam, LPARAM lparam) {
  Host* s = views::hostof(tree);
  Panel* p = s ? panelof(*s) : nullptr;
  if (p) {
    switch (message) {
      case WM_MOUSEMOVE: p->mouse = {static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))}; break;
      case WM_LBUTTONDBLCLK: {
        p->mouse = {static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
        HTREEITEM h = itemat(tree, p->mouse);
        if (h) SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(h));
        if (act(*p, treeindex(*p, tree), itemof(tree, h))) return 0;
        break;
      }
      case WM_CHAR:
        if (wparam == '\r') {
          auto h = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
          if (act(*p, treeindex(*p, tree), itemof(tree, h))) return 0;
        }
        break;
      case WM_RBUTTONDOWN:
        p->mouse = {static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
        popup(*p, tree, p->mouse);
        return 0;
      case WM_COPYDATA:
        if (reinterpret_cast<const COPYDATASTRUCT*>(lparam)->dwData == kPaintRecordRequest) {
          recordtree(tree, lparam);
          return TRUE;
        }
        break;
    }
  }
  return CallWindowProcA(treeviewproc(), tree, message, wparam, lparam);
}

bool registertree(HINSTANCE instance) {
  WNDCLASSA known;
  if (GetClassInfoA(instance, kTreeClass, &known)) return true;
  WNDCLASSA wc;
  if (!GetClassInfoA(nullptr, WC_TREEVIEWA, &wc)) {
    errorbox(" CANT GET TREEVIEW ");
    ExitProcess(2);
  }
  wc.hInstance = instance;
  wc.lpfnWndProc = treeproc;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = kTreeClass;
  if (!RegisterClassA(&wc)) {
    errorbox(" CANT REGISTER KIVTREE ");
    ExitProcess(3);
  }
  return true;
}

// ---- the panel ----

void showtab(Panel& p) {
  int shown = static_cast<int>(SendMessageA(p.tabs, TCM_GETCURSEL, 0, 0));
  for (int t = 0; t < kTrees; ++t) ShowWindow(p.trees[t], t == shown ? SW_SHOW : SW_HIDE);
}

// The close button near the top right corner, the tab control below the grip, the trees in
// the tab control's display area.
void layout(Panel& p) {
  RECT c;
  GetClientRect(p.panel, &c);
  int w = c.right, h = c.bottom;
  if (p.close) MoveWindow(p.close, w - kCloseRight, kCloseTop, kCloseSize, kCloseSize, TRUE);
  MoveWindow(p.tabs, kMargin, kTabTop, std::max(0, w - 2 * kMargin), std::max(0, h - kTabTop - kMargin), TRUE);
  SendMessageA(p.tabs, TCM_SETITEMSIZE, 0, MAKELPARAM(std::min(80, std::max(1, w / 3 - 1)), 0));
  RECT display{0, 0, std::max(0, w - 2 * kMargin), std::max(0, h - kTabTop - kMargin)};
  SendMessageA(p.tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
  for (HWND tree : p.trees)
    MoveWindow(tree, kMargin + display.left, kTabTop + display.top, std::max(0L, display.right - display.left),
               std::max(0L, display.bottom - display.top), TRUE);
}

void makeclose(Panel& p) {
  if (p.close || !p.panel) return;
  p.close = CreateWindowExA(0, "BUTTON", nullptr, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | BS_BITMAP, 0, 0, kCloseSize,
                            kCloseSize, p.panel, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kCloseId)),
                            p.shell->instance, nullptr);
  if (p.close && p.closemap) SendMessageA(p.close, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(p.closemap));
  layout(p);
}

void paintgrip(Panel& p) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(p.panel, &ps);
  RECT c;
  GetClientRect(p.panel, &c);
  Host::draw3dframe(dc, {kMargin, 6, c.right - 22, 7}, false);
  Host::draw3dframe(dc, {kMargin, 11, c.right - 22, 12}, false);
  EndPaint(p.panel, &ps);
}

LRESULT CALLBACK panelproc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  Host* s = views::hostof(window);
  Panel* p = s ? panelof(*s) : nullptr;
  if (!p || p->panel != window) return DefWindowProcA(window, message, wparam, lparam);
  switch (message) {
    case WM_SIZE: {
      layout(*p);
      RECT r;
      GetWindowRect(window, &r);
      if (!p->placing && p->shown && r.right - r.left != p->width) {
        p->width = r.right - r.left;
        s->framerelayout(false);
      }
      return 0;
    }
    case WM_PAINT: paintgrip(*p); return 0;
    case WM_GETMINMAXINFO: {
      auto* mm = reinterpret_cast<MINMAXINFO*>(lparam);
      mm->ptMinTrackSize.x = kMinWidth;
      return 0;
    }
    case WM_COMMAND:
      if (LOWORD(wparam) == kCloseId && HIWORD(wparam) == BN_CLICKED) toggleproject(*s);
      return 0;
    case WM_NOTIFY: {
      auto* n = reinterpret_cast<NMHDR*>(lparam);
      if (n->hwndFrom == p->tabs && n->code == static_cast<UINT>(TCN_SELCHANGE)) {
        showtab(*p);
      } else if (n->code == static_cast<UINT>(TVN_ITEMEXPANDINGA)) {
        expanding(n->hwndFrom, *reinterpret_cast<NMTREEVIEWA*>(lparam));
      } else if (n->code == static_cast<UINT>(TTN_GETDISPINFOA)) {
        auto* tip = reinterpret_cast<NMTTDISPINFOA*>(lparam);
        if (n->idFrom < static_cast<UINT_PTR>(kTrees)) tip->lpszText = const_cast<char*>(kTabTips[n->idFrom]);
      }
      return 0;
    }
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

bool registerpanel(HINSTANCE instance) {
  WNDCLASSA known;
  if (GetClassInfoA(instance, kPanelClass, &known)) return true;
  WNDCLASSA wc{};
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = panelproc;
  wc.hInstance = instance;
  wc.hIcon = LoadIconA(instance, "TREEIcon");
  wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_3DFACE + 1);
  wc.lpszClassName = kPanelClass;
  return RegisterClassA(&wc) != 0;
}

// The tree images and the tab icons; false (after the message) when a list is incomplete.
bool makeimages(Panel& p) {
  HINSTANCE instance = p.shell->instance;
  p.images = ImageList_Create(kImageWidth, kImageHeight, ILC_COLOR4, 12, 0);
  if (!p.images) {
    errorbox("CAN'T CREATE THE IMAGE LIST ");
    return false;
  }
  for (const char* name : kTreeBitmaps) {
    HBITMAP map = LoadBitmapA(instance, name);
    if (!map) {
      errorbox(("CANT LOAD " + std::string(name) + " ").c_str());
      continue;
    }
    ImageList_Add(p.images, map, nullptr);
    DeleteObject(map);
  }
  if (ImageList_GetImageCount(p.images) != 12) {
    errorbox("IMAGE LIST INCOMPLETE ");
    return false;
  }
  p.icons = ImageList_Create(18, 18, ILC_COLOR4 | ILC_MASK, 3, 0);
  if (!p.icons) {
    errorbox("CAN'T CREATE THE ICON IMAGE LIST ");
    return false;
  }
  for (const char* name : {kivres::kVariablesIcon, kivres::kFileIcon, kivres::kFunctionIcon})
    ImageList_AddIcon(p.icons, static_cast<HICON>(LoadImageA(instance, name, IMAGE_ICON, 18, 18, 0)));
  p.closemap = static_cast<HBITMAP>(
      LoadImageA(instance, "CLOSEMAP", IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS | LR_LOADTRANSPARENT));
  return true;
}

}  // namespace

void createprojectbrowser(Host& s) {
  if (!s.frame || panelof(s)) return;
  if (!registerpanel(s.instance) || !registertree(s.instance)) return;
  auto owned = std::make_unique<Panel>();
  Panel& p = *owned;
  p.shell = &s;
  if (!makeimages(p)) return;
  RECT client;
  GetClientRect(s.frame, &client);
  p.width = std::max(kMinWidth, static_cast<int>(client.right) / 5);
  SetPropA(s.frame, kProperty, owned.release());
  p.panel = CreateWindowExA(0, kPanelClass, kPanelTitle, WS_CHILD | WS_VISIBLE | WS_THICKFRAME | WS_CLIPCHILDREN, 0, 0,
                            p.width, 100, s.frame, nullptr, s.instance, nullptr);
  if (!p.panel) return;
  p.shown = true;
  p.tabs = CreateWindowExA(0, WC_TABCONTROLA, nullptr,
                           WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | TCS_BOTTOM | TCS_TOOLTIPS | TCS_FIXEDWIDTH, 0, 0, 0,
                           0, p.panel, nullptr, s.instance, nullptr);
  if (HFONT font = s.statusbar ? reinterpret_cast<HFONT>(SendMessageA(s.statusbar, WM_GETFONT, 0, 0)) : nullptr)
    SendMessageA(p.tabs, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  SendMessageA(p.tabs, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(p.icons));
  for (int t = 0; t < kTrees; ++t) {
    TCITEMA tab{};
    tab.mask = TCIF_TEXT | TCIF_IMAGE;
    tab.pszText = const_cast<char*>(kTabTexts[t]);
    tab.iImage = kTabIcons[t];
    SendMessageA(p.tabs, TCM_INSERTITEMA, static_cast<WPARAM>(t), reinterpret_cast<LPARAM>(&tab));
    p.trees[t] = CreateWindowExA(WS_EX_CLIENTEDGE, kTreeClass, kTabTexts[t],
                                 WS_CHILD | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS, 0, 0,
                                 0, 0, p.panel, nullptr, s.instance, nullptr);
    if (p.trees[t]) SendMessageA(p.trees[t], TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(p.images));
  }
  makeclose(p);
  layout(p);
  showtab(p);
  s.checkitem(CM_PROJECTTREE, true);
  s.framerelayout(false);
}

int projectbrowserwidth(Host& s) {
  Panel* p = panelof(s);
  return p && p->panel && p->shown ? p->width : -1;
}

void placeprojectbrowser(Host& s, int x, int y, int width, int height) {
  Panel* p = panelof(s);
  if (!p || !p->panel || !p->shown) return;
  p->placing = true;
  MoveWindow(p->panel, x, y, width, height, TRUE);
  p->placing = false;
}

void toggleproject(Host& s) {
  Panel* p = panelof(s);
  if (!p || !p->panel) return;
  p->shown = !p->shown;
  if (p->shown) {
    makeclose(*p);
  } else if (p->close) {
    DestroyWindow(p->close);
    p->close = nullptr;
  }
  ShowWindow(p->panel, p->shown ? SW_SHOW : SW_HIDE);
  s.checkitem(CM_PROJECTTREE, p->shown);
  s.framerelayout(false);
}

void showproject(Host& s, bool show) {
  if (Panel* p = panelof(s); p && p->shown != show) toggleproject(s);
}

void projecttrees(Host& s, bool build) {
  listhooks(s);  // before any list of the loaded program's symbols exists
  Panel* p = panelof(s);
  if (!p || !p->panel || !s.dbg) return;
  if (!build) {
    emptytrees(*p);
    return;
  }
  if (s.dbg->debug.files().empty()) return;
  s.cursorwait();
  filltrees(*p);
  showtab(*p);
  s.cursorstd();
}

void rebuildproject(Host& s) {
  if (Panel* p = panelof(s); p && p->panel && s.dbg) filltrees(*p);
}

}  // namespace kiv::views
