// The variable trees' pane (VARWIN) inside a KIVVHOST host, for the Locals and Globals
// windows and the three variables browsers (current function, current file, application,
// each open at most once, frozen or refreshed after every stop): a tree of the core's
// browser items (a header per function or file, its variables below), whose structures,
// unions and arrays carry a placeholder child until they are expanded; expanding asks the
// core for the members or elements at the item's address, collapsing drops them again.
//
// After every stop the texts are rebuilt in place when the Locals window's frame is the one
// its tree was built for (the same record, function and entry stack pointer: a record freed
// at a return is made again for a later call of any function), in the same state (the Globals
// tree always stays); otherwise, and when the frame's locals have been set up since (they join
// the arguments), the tree is filled anew.
// The pane's window text is the tree's texts, one tab per depth, for whoever reads windows.
//
// A right click on a variable (not a structure or union) opens the Data popup: Info shows its
// description, the Format items give the item and its direct children a display format
// (String shows a character array as its text; a variable's format shows in every window that
// lists the variable), Update asks for a new value, starting from the one the item holds, and
// writes it into the target. A browser's Save writes the shown tree as a .var file; the Locals
// and Globals windows' bar has no menu, only the caption "Auto Refresh".
//
// A structure window (STRUCTWIN, structwin.cpp) is the same pane over one printed aggregate:
// its items are inserted in text order (their texts begin with the address, so members stay in
// address order), its placeholders read "??Dummy??", it keeps the values of the print but for
// a value written through Update, shown at once, and its Status menu chooses Auto Remove
// (closed at the next event test) or Manual Remove (Frozen).
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "kiv/dataviews/dataviews.h"
#include "kiv/dataviews/model/stacktext.h"
#include "kiv/dataviews/panes.h"
#include "kiv/dataviews/trees.h"
#include "kiv/dataviews/model/choices.h"
#include "kiv/shared/printing.h"
#include "kiv/views/host.h"
#include "kiv/views/model/sourcetext.h"
#include "kiv/views/painting.h"

namespace kiv::dataviews {
namespace {

// A tree item's variable with the display format chosen for it (empty: the automatic one),
// and its line as built, markup included: the tree holds the line without markup, and the
// pane paints the markup over it (a pointer's "@near" in its colour). A top-level item's
// format is its record's in the debug tables, shared by every window that shows the record
// and kept when a tree is built anew; a member's or an element's is the item's own.
struct Item {
  Debugger::VarItem var;
  std::string ownformat;
  std::string line;
  const std::string& format() const { return var.record ? var.record->format : ownformat; }
  void setformat(const std::string& f) { (var.record ? var.record->format : ownformat) = f; }
};

// A frame as a function's tree was built for it, and whether its locals were set up then
// (they are listed once they are).
struct BuiltFrame {
  const FrameRecord* record = nullptr;
  const FuncRecord* func = nullptr;
  std::uint16_t entrysp = 0;
  bool haslocals = false;
  static BuiltFrame of(const FrameRecord* f) { return f ? BuiltFrame{f, f->func, f->entrysp, f->haslocals} : BuiltFrame{}; }
  bool operator==(const BuiltFrame&) const = default;
};

struct VariablesPane {
  views::Host* shell = nullptr;
  int kind = CM_VARSFUNCTION;  // the core's browser kind: 630 function, 631 file, 632 application
  bool browser = false;        // a variables browser, not the Locals or Globals window
  bool location = true, value = true;
  bool autorefresh = true;
  bool structure = false;   // a structure window
  bool autoremove = true;   // a structure window closes at the next event test
  bool stalemark = false;   // a manual structure window that outlived its stop
  int command = 0;  // the frame's 382-384 item that opened it, checked while it is open
  HWND tree = nullptr;
  BuiltFrame built;                         // the frame the tree was built for
  const FileRecord* file = nullptr;         // the file the tree was built for
  bool stale = false;                       // emptied before a load: filled at the next refresh
  std::vector<std::unique_ptr<Item>> items;  // owned by the pane, one per tree item
  views::PaintRecord* record = nullptr;
};

bool isarray(const VarRecord& v) { return debuginfo::topderivation(v.type) == debuginfo::kDvArray; }
bool isstructure(const VarRecord& v) {
  std::uint32_t code = v.type & 0xFF;
  return debuginfo::topderivation(v.type) == debuginfo::kDvNone && (code == debuginfo::kTcStruct || code == debuginfo::kTcUnion);
}
// A character array shown as its text has no children.
bool showsstring(const Item& item) { return isarray(item.var.var) && Debugger::isstringtype(item.var.var.type) && item.format() == "%p"; }
bool expandable(const Item& item) { return isstructure(item.var.var) || (isarray(item.var.var) && !showsstring(item)); }

// The browsers and structure windows show location, description and value; the Locals and
// Globals windows the name, the value and the location.
std::string linetext(VariablesPane& r, const Item& item) {
  if (r.browser || r.structure) return r.shell->dbg->itemline(item.var, r.location, r.value, item.format());
  return r.shell->dbg->localsline(item.var, item.format());
}

// An item's line set: kept with its markup, given to the tree without it.
void setline(VariablesPane& r, HTREEITEM at, Item& item, std::string line) {
  item.line = std::move(line);
  treesettext(r.tree, at, shell::printableline(item.line));
}

const FileRecord* fileof(const FrameRecord* frame) { return frame && frame->func ? frame->func->file : nullptr; }

std::string placeholder(const VariablesPane& r) {
  return r.structure ? "??" + std::string(placeholdertext) + "??" : std::string(placeholdertext);
}

HTREEITEM additem(VariablesPane& r, HTREEITEM parent, const std::string& text, Item* item) {
  if (item) item->line = text;
  HTREEITEM handle = treeinsert(r.tree, parent, shell::printableline(text), item, r.structure ? TVI_SORT : TVI_LAST);
  if (item && expandable(*item)) treeinsert(r.tree, handle, placeholder(r), nullptr);
  return handle;
}

Item* own(VariablesPane& r, Debugger::VarItem var, std::string format = {}) {
  r.items.push_back(std::make_unique<Item>(Item{std::move(var), std::move(format), {}}));
  return r.items.back().get();
}

void fill(HWND pane, VariablesPane& r) {
  Debugger& d = *r.shell->dbg;
  SendMessageA(r.tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
  r.items.clear();
  r.built = BuiltFrame::of(d.frames.current());
  r.file = fileof(d.frames.current());
  HTREEITEM header = TVI_ROOT;
  for (Debugger::VarItem& var : d.browseritems(r.kind, r.location, r.value)) {
    if (var.header) {
      header = additem(r, TVI_ROOT, var.text, nullptr);
    } else {
      Item* item = own(r, std::move(var));
      additem(r, header, linetext(r, *item), item);
    }
  }
  for (HTREEITEM h = treenext(r.tree, nullptr, TVGN_ROOT); h; h = treenext(r.tree, h, TVGN_NEXT))
    SendMessageA(r.tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(h));
  settreetext(pane, r.tree);
  treefilled(pane, r.tree);
}

// New texts for the items below `from` (children of expanded aggregates included).
void update(VariablesPane& r, HTREEITEM from) {
  for (HTREEITEM at = from; at; at = treenext(r.tree, at, TVGN_NEXT)) {
    if (auto* item = static_cast<Item*>(treedata(r.tree, at))) setline(r, at, *item, linetext(r, *item));
    update(r, treenext(r.tree, at, TVGN_CHILD));
  }
}

// The children of an expanded aggregate, each with the parent's format.
void addchildren(VariablesPane& r, HTREEITEM at, const Item& item) {
  for (Debugger::VarItem& child : r.shell->dbg->expanditem(item.var, r.location, r.value)) {
    Item* owned = own(r, std::move(child), item.format());
    additem(r, at, linetext(r, *owned), owned);
  }
}

void expanding(VariablesPane& r, const NMTREEVIEWA& n) {
  Item* item = reinterpret_cast<Item*>(n.itemNew.lParam);
  if (!item) return;
  treedeletechildren(r.tree, n.itemNew.hItem);
  if (n.action == TVE_COLLAPSE) {
    if (expandable(*item)) treeinsert(r.tree, n.itemNew.hItem, placeholder(r), nullptr);
  } else {
    addchildren(r, n.itemNew.hItem, *item);
  }
}

// ---- the Data popup ----

// The value typed, evaluated as a C expression and written with the variable's type, where
// the item's line reads it (an argument moved from its register into the frame is written
// there); true when it was written. The dialog opens with the value the item holds, and Ok
// on that text as it was leaves the variable as it was.
bool updatevalue(VariablesPane& r, const Item& item, POINT at) {
  Debugger& d = *r.shell->dbg;
  const VarRecord& v = item.var.var;
  std::uint8_t storage = d.itemstorage(v);
  std::string first = variableupdatetext(d, v, item.var.address, storage);
  std::optional<std::string> text = asktext(*r.shell, v.name, first, at);
  return text && updatevariable(d, v, item.var.address, storage, *text, first);
}

// A format for the item and its direct children; a character array shown as its text loses
// its children, an array that is no longer one gets its placeholder back.
void setformat(VariablesPane& r, HTREEITEM at, Item& item, const std::string& format) {
  item.setformat(format);
  if (showsstring(item)) {
    SendMessageA(r.tree, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(at));
    treedeletechildren(r.tree, at);
  } else {
    for (HTREEITEM child = treenext(r.tree, at, TVGN_CHILD); child; child = treenext(r.tree, child, TVGN_NEXT))
      if (auto* c = static_cast<Item*>(treedata(r.tree, child))) setformat(r, child, *c, format);
    if (expandable(item) && !treenext(r.tree, at, TVGN_CHILD)) treeinsert(r.tree, at, placeholder(r), nullptr);
  }
  setline(r, at, item, linetext(r, item));
}

// A top-level item's format: every window that shows the record takes it, the item's
// children with it, as a choice made there would.
void sharedformat(views::Host& s, const VarRecord* record, const std::string& format) {
  for (HWND pane : panesofclass(s, kVariablesPaneClass)) {
    VariablesPane* r = views::recordof<VariablesPane>(pane);
    if (!r || !r->tree) continue;
    // Top-level items stand at the root or under a function's or file's header.
    for (HTREEITEM top = treenext(r->tree, nullptr, TVGN_ROOT); top; top = treenext(r->tree, top, TVGN_NEXT)) {
      auto* root = static_cast<Item*>(treedata(r->tree, top));
      if (root && root->var.record == record) setformat(*r, top, *root, format);
      if (root) continue;
      for (HTREEITEM at = treenext(r->tree, top, TVGN_CHILD); at; at = treenext(r->tree, at, TVGN_NEXT))
        if (auto* item = static_cast<Item*>(treedata(r->tree, at)); item && item->var.record == record)
          setformat(*r, at, *item, format);
    }
    settreetext(pane, r->tree);
  }
}

// Update is greyed for a variable without storage and for arrays; String is offered only
// for a chain of pointers and arrays that ends in a character type.
bool offered(const Item& item, int command) {
  const VarRecord& v = item.var.var;
  if (command == CM_DATAUPDATE) return v.cls != 0 && !isarray(v);
  if (command == CM_FMTSTRING) return Debugger::isstringtype(v.type);
  return true;
}

void popupcommand(HWND pane, VariablesPane& r, HTREEITEM at, int command, POINT screen) {
  auto* item = at ? static_cast<Item*>(treedata(r.tree, at)) : nullptr;
  if (!item || isstructure(item->var.var)) return;
  if (!offered(*item, command)) {
    views::Host::messbeep();
    return;
  }
  if (const FormatCommand* f = formatcommand(command)) {
    if (VarRecord* shared = item->var.record) sharedformat(*r.shell, shared, f->format);
    else setformat(r, at, *item, f->format);
  } else if (command == CM_DATAUPDATE) {
    // The item shows what was written, also in a structure window, which no stop refreshes;
    // then the other windows follow (the Locals tree may be built anew, the item with it).
    if (updatevalue(r, *item, screen)) setline(r, at, *item, linetext(r, *item));
    r.shell->refreshplaceholders();
  } else if (command == CM_DATAINFO && !r.browser && !r.structure) {
    MessageBoxA(pane, Debugger::describeitem(item->var.var).c_str(), item->var.var.name.c_str(), MB_OK);
  }
  settreetext(pane, r.tree);
}

// The popup over an item at a client point of the tree.
void popup(HWND pane, VariablesPane& r, HTREEITEM at, POINT client) {
  auto* item = at ? static_cast<Item*>(treedata(r.tree, at)) : nullptr;
  if (!item || isstructure(item->var.var)) return;
  POINT screen = client;
  ClientToScreen(r.tree, &screen);
  int command = views::trackpopup(r.shell->instance, r.browser || r.structure ? "DATAPOPUP" : "GDATAPOPUP", pane,
                                  MAKELPARAM(client.x, client.y), [&](HMENU menu) {
                                    for (int id : {CM_DATAUPDATE, CM_FMTSTRING})
                                      EnableMenuItem(menu, static_cast<UINT>(id), MF_BYCOMMAND | (offered(*item, id) ? MF_ENABLED : MF_GRAYED));
                                  });
  if (command) popupcommand(pane, r, at, command, screen);
}

// ---- painting the markup of the items' lines ----

// An item's line drawn over the tree's own text: colour pairs pick entries of the display
// colour table, other markup draws nothing. The tree's font may be proportional: a paint
// record takes the characters one cell each from the first one's cell.
void drawline(VariablesPane& r, HDC dc, int x, int y, std::string_view line, COLORREF text) {
  const shell::Colors& colours = r.shell->settings.colors;
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  int cell = std::max(1, static_cast<int>(tm.tmAveCharWidth)), recordx = x;
  SetTextColor(dc, text);
  std::string run;
  auto flush = [&] {
    if (run.empty()) return;
    TextOutA(dc, x, y, run.data(), static_cast<int>(run.size()));
    if (r.record) r.record->text(recordx, y, run, GetTextColor(dc), GetBkColor(dc));
    SIZE size{};
    GetTextExtentPoint32A(dc, run.data(), static_cast<int>(run.size()), &size);
    x += size.cx;
    recordx += static_cast<int>(run.size()) * cell;
    run.clear();
  };
  for (std::size_t i = 0; i < line.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(line[i]);
    if (c == views::kColour || c == views::kTagStart) {
      if (++i >= line.size()) break;
      flush();
      if (c == views::kColour) {
        unsigned char entry = static_cast<unsigned char>(line[i]);
        SetTextColor(dc, entry == views::colplain ? text : static_cast<COLORREF>(colours.display(entry >= 19 ? 1 : entry)));
      }
    } else if (!views::ismarkupbyte(c) && c != '\r') {
      run += static_cast<char>(c);
    }
  }
  flush();
}

// The tree's custom draw: after the tree painted an item, its line is painted again with its
// markup as colours, on the item's own background.
LRESULT customdraw(VariablesPane& r, NMTVCUSTOMDRAW& cd) {
  switch (cd.nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
      if (r.record) {
        TEXTMETRICA tm{};
        GetTextMetricsA(cd.nmcd.hdc, &tm);
        r.record->geometry(std::max(1, static_cast<int>(tm.tmAveCharWidth)),
                           std::max(1, static_cast<int>(SendMessageA(r.tree, TVM_GETITEMHEIGHT, 0, 0))));
      }
      return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: return CDRF_NOTIFYPOSTPAINT;
    case CDDS_ITEMPOSTPAINT: {
      auto at = reinterpret_cast<HTREEITEM>(cd.nmcd.dwItemSpec);
      RECT box{};
      std::memcpy(&box, &at, sizeof at);  // the item goes in, its text's rectangle comes back
      if (!SendMessageA(r.tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&box))) return CDRF_DODEFAULT;
      char plain[512] = "";
      TVITEMA tv{};
      tv.mask = TVIF_TEXT;
      tv.hItem = at;
      tv.pszText = plain;
      tv.cchTextMax = sizeof plain;
      SendMessageA(r.tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
      const auto* item = reinterpret_cast<const Item*>(cd.nmcd.lItemlParam);
      bool selected = (cd.nmcd.uItemState & CDIS_SELECTED) && GetFocus() == r.tree;
      COLORREF back = selected ? GetSysColor(COLOR_HIGHLIGHT) : GetSysColor(COLOR_WINDOW);
      COLORREF text = selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetSysColor(COLOR_WINDOWTEXT);
      views::fillback(cd.nmcd.hdc, r.record, box, back);
      SetBkColor(cd.nmcd.hdc, back);
      TEXTMETRICA tm{};
      GetTextMetricsA(cd.nmcd.hdc, &tm);
      int y = box.top + std::max(0, static_cast<int>(box.bottom - box.top - tm.tmHeight) / 2);
      drawline(r, cd.nmcd.hdc, box.left + 2, y, item ? std::string_view(item->line) : std::string_view(plain), text);
      return CDRF_DODEFAULT;
    }
    default: return CDRF_DODEFAULT;
  }
}

void save(VariablesPane& r) {
  savetextfile(*r.shell, SavedKind::variables, treefile(treelines(r.tree), false));
}

LRESULT CALLBACK paneproc(HWND pane, UINT message, WPARAM wparam, LPARAM lparam) {
  VariablesPane* r = views::recordof<VariablesPane>(pane);
  if (!r) return DefWindowProcA(pane, message, wparam, lparam);
  if (views::answerpaintrecord(pane, message, lparam, r->record)) return TRUE;
  if (message == WM_NOTIFY && r->tree && reinterpret_cast<NMHDR*>(lparam)->hwndFrom == r->tree &&
      reinterpret_cast<NMHDR*>(lparam)->code == static_cast<UINT>(NM_CUSTOMDRAW))
    return customdraw(*r, *reinterpret_cast<NMTVCUSTOMDRAW*>(lparam));
  auto expand = [&](const NMTREEVIEWA& n) { expanding(*r, n); };
  if (treepopupmessage(r->tree, message, lparam, [&](HTREEITEM at, POINT client, bool) { popup(pane, *r, at, client); }))
    return message == WM_NOTIFY;  // a right click handled: no default processing
  if (treepanemessage(pane, r->tree, message, lparam, expand)) return 0;
  switch (message) {
    case WM_COMMAND:
      if (LOWORD(wparam) == CM_CHILDSAVE && r->tree) save(*r);
      if (r->structure && (LOWORD(wparam) == CM_AUTOREFRESH || LOWORD(wparam) == CM_FROZEN)) {
        r->autoremove = LOWORD(wparam) == CM_AUTOREFRESH;
        if (r->autoremove) r->stalemark = false;
        SetWindowTextA(reinterpret_cast<HWND>(GetWindowLongPtrA(pane, 0)), r->autoremove ? "Auto Remove" : "Manual Remove (Frozen)");
      } else if (r->browser && (LOWORD(wparam) == CM_AUTOREFRESH || LOWORD(wparam) == CM_FROZEN)) {
        r->autorefresh = LOWORD(wparam) == CM_AUTOREFRESH;
        SetWindowTextA(reinterpret_cast<HWND>(GetWindowLongPtrA(pane, 0)), r->autorefresh ? "Auto Refresh" : "Frozen");
      }
      return 0;
    case WM_DESTROY:
      if (r->command) r->shell->checkitem(r->command, false);
      if (r->structure) {
        --r->shell->structurewindows;
        if (r->tree) SendMessageA(r->tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
      }
      delete r;
      views::setrecord<VariablesPane>(pane, nullptr);
      break;
  }
  return DefWindowProcA(pane, message, wparam, lparam);
}

}  // namespace

HWND createvariablespane(views::Host& s, HWND host, bool locals) {
  auto record = std::make_unique<VariablesPane>();
  VariablesPane* r = record.get();
  r->shell = &s;
  r->kind = locals ? CM_VARSFUNCTION : CM_VARSGLOBAL;
  HWND pane = createpane(s, host, kVariablesPaneClass, paneproc, kivres::kLocalsBarMenu, 0, std::move(record));
  if (!pane) return nullptr;
  // They follow every stop, and say so: the bar has nothing to choose.
  SetWindowTextA(reinterpret_cast<HWND>(GetWindowLongPtrA(pane, 0)), "Auto Refresh");
  r->tree = maketree(s, pane, shell::FontKind::browser, true);
  if (!r->tree) return pane;
  fill(pane, *r);
  return pane;
}

HWND createstructurepane(views::Host& s, HWND host, Debugger::VarItem root, const std::string& format) {
  auto record = std::make_unique<VariablesPane>();
  VariablesPane* r = record.get();
  r->shell = &s;
  r->structure = true;
  r->autorefresh = false;
  HWND pane = createpane(s, host, kStructurePaneClass, paneproc, kivres::kStructureBarMenu, 0, std::move(record));
  if (!pane) return nullptr;
  ++s.structurewindows;
  SetWindowTextA(reinterpret_cast<HWND>(GetWindowLongPtrA(pane, 0)), "Auto Remove");
  r->tree = maketree(s, pane, shell::FontKind::browser, true);
  if (!r->tree) return pane;
  Item* item = own(*r, std::move(root), format);
  HTREEITEM at = additem(*r, TVI_ROOT, linetext(*r, *item), item);
  if (expandable(*item)) treetoggle(r->tree, at, [&](const NMTREEVIEWA& n) { expanding(*r, n); });
  settreetext(pane, r->tree);
  treefilled(pane, r->tree);
  return pane;
}

bool structureremoved(HWND pane) {
  VariablesPane* r = views::recordof<VariablesPane>(pane);
  if (!r || !r->structure) return false;
  if (r->autoremove) return true;
  if (!r->stalemark) {
    r->stalemark = true;
    SetWindowTextA(reinterpret_cast<HWND>(GetWindowLongPtrA(pane, 0)), "Frozen - Manual Remove");
  }
  return false;
}

bool refreshvariablespane(HWND pane) {
  VariablesPane* r = views::recordof<VariablesPane>(pane);
  if (!r || !r->tree || !r->autorefresh) return true;
  const FrameRecord* now = r->shell->dbg->frames.current();
  // A function's tree is built anew for another frame, and for its own frame once its locals
  // are set up: they join its arguments then, and an argument may have moved from a register
  // into the place it shares with a local.
  bool newframe = r->built != BuiltFrame::of(now);
  bool rebuild = r->stale || (r->kind == CM_VARSFUNCTION ? newframe : r->kind == CM_VARSFILE && r->file != fileof(now));
  r->stale = false;
  if (rebuild) {
    fill(pane, *r);
  } else {
    update(*r, treenext(r->tree, nullptr, TVGN_ROOT));
    settreetext(pane, r->tree);
  }
  return true;
}

namespace {

std::vector<HWND> browsers(views::Host& s) {
  std::vector<HWND> panes;
  for (HWND pane : panesofclass(s, kVariablesPaneClass))
    if (VariablesPane* r = views::recordof<VariablesPane>(pane); r && r->browser) panes.push_back(pane);
  return panes;
}

// The browser's title by its kind.
const char* browsertitle(int kind) {
  if (kind == CM_VARSFUNCTION) return "Current Function Variables Browser";
  if (kind == CM_VARSFILE) return "Current File Variables Browser";
  return "Application Variables Browser";
}

// A browser of a kind unless one is open; the frame's item `command` (CM_FUNCVARS382 to CM_FUNCVARS384) is checked
// while it lives.
void openbrowser(views::Host& s, int kind, bool value, bool location, int command) {
  for (HWND pane : browsers(s))
    if (views::recordof<VariablesPane>(pane)->kind == kind) return;
  HWND host = s.createnewhost("KIVVHOST", browsertitle(kind));
  auto record = std::make_unique<VariablesPane>();
  VariablesPane* r = record.get();
  r->shell = &s;
  r->kind = kind;
  r->browser = true;
  r->value = value;
  r->location = location;
  r->command = command;
  HWND pane = host ? createpane(s, host, kVariablesPaneClass, paneproc, kivres::kVariablesBarMenu, 0, std::move(record)) : nullptr;
  if (!pane) {
    if (host) SendMessageA(s.client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(host), 0);
    s.dbg->puterror("Can't create Variable window for BROWSING\n");
    return;
  }
  SetWindowTextA(reinterpret_cast<HWND>(GetWindowLongPtrA(pane, 0)), "Auto Refresh");
  if (command) s.checkitem(command, true);
  r->tree = maketree(s, pane, shell::FontKind::browser, true);
  if (!r->tree) {
    s.dbg->puterror("CAN'T CREATE VARIABLE TREE WINDOW \n");
    return;
  }
  fill(pane, *r);
}

}  // namespace

bool browsercommand(views::Host& s, int id) {
  if (!s.dbg) return false;
  bool value = s.varformat != CM_VARFORMATBRIEF, location = s.varformat == CM_VARFORMATFULL;
  switch (id) {
    case CM_VARSFUNCTION:
    case CM_VARSFILE:
    case CM_VARSGLOBAL: openbrowser(s, id, value, location, 0); return true;
    case CM_FUNCVARS382:
    case CM_FUNCVARS383:
    case CM_FUNCVARS384: openbrowser(s, CM_VARSFUNCTION, id != CM_FUNCVARS382, id == CM_FUNCVARS384, id); return true;
  }
  return false;
}

void closevariablewindows(views::Host& s) {
  for (HWND pane : panesofclass(s, kVariablesPaneClass)) {
    VariablesPane* r = views::recordof<VariablesPane>(pane);
    if (!r) continue;
    if (r->browser) {
      SendMessageA(s.client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(GetParent(pane)), 0);
      continue;
    }
    if (r->tree) SendMessageA(r->tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    r->items.clear();
    r->stale = true;
    SetWindowTextA(pane, "");
  }
}

void refreshbrowsers(views::Host& s) {
  for (HWND pane : browsers(s)) refreshvariablespane(pane);
}

}  // namespace kiv::dataviews
