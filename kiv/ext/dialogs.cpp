// The extension manager's dialogs: the available extensions (load one), the loaded
// extensions (their facts, Close Extension, Show Calls), the command lines sent to one, and
// the path editor over a '|'-separated folder list (the extension path, and the source path
// for the export EditKivPath).
// Each lists its extensions in a list view under an "Icons" / "List" tab, each with its own
// icon or the program's. The records come from the manager (model/manager.h).
#include <windows.h>

#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kiv/ext/runtime.h"
#include "kiv/ext/host.h"

namespace kiv::ext {

namespace {

// Controls of the three dialogs.
enum Control : int {
  kLoad = 100,
  kLoadAndDone = 101,
  kDone = 102,
  kList = 200,
  kHelp = 201,
  kVersion = 202,
  kCommand = 203,
  kAutoLoad = 204,
  kShowCalls = 205,
  kCloseExtension = 206,
  kOptions = 207,
  kTab = 208,
};

struct AvailableState {
  Runtime* runtime;
  std::vector<std::shared_ptr<ExtensionRecord>> records;
  std::shared_ptr<ExtensionRecord> chosen;
};

struct LoadedState {
  Runtime* runtime;
};

// An image list of the default icon and of each record's own icon (ICONDEF), at one size;
// each record's image index is where its icon stands (0: the default one).
template <typename Record>
HIMAGELIST imagelist(HICON standard, const std::vector<Record>& records, ExtensionRecord& (*recordof)(const Record&),
                     int size) {
  HIMAGELIST images = ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 1, 1);
  ImageList_AddIcon(images, standard);
  for (const Record& r : records) {
    ExtensionRecord& record = recordof(r);
    record.imageindex = 0;
    if (record.icon.empty()) continue;
    HICON own = CreateIconFromResourceEx(record.icon.data(), static_cast<DWORD>(record.icon.size()), TRUE, 0x00030000,
                                         size, size, LR_DEFAULTCOLOR);
    if (!own) continue;
    record.imageindex = ImageList_AddIcon(images, own);
    DestroyIcon(own);
    if (record.imageindex < 0) record.imageindex = 0;
  }
  return images;
}

// The tab and the list view: tabs "Icons" and "List", one item per record with its
// description and icon, the record's place in the item data.
template <typename Record>
void filllist(HWND dialog, Runtime& runtime, const std::vector<Record>& records,
              ExtensionRecord& (*recordof)(const Record&)) {
  HWND tab = GetDlgItem(dialog, kTab);
  SendMessageA(tab, WM_SETFONT, SendDlgItemMessageA(dialog, kVersion, WM_GETFONT, 0, 0), FALSE);
  const char* tabs[] = {"Icons", "List"};
  for (int i = 0; i < 2; ++i) {
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<char*>(tabs[i]);
    SendMessageA(tab, TCM_INSERTITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
  }
  HWND list = GetDlgItem(dialog, kList);
  HICON standard = LoadIconA(runtime.shell.instance, kivres::kProgramIcon);
  HIMAGELIST large = imagelist(standard, records, recordof, GetSystemMetrics(SM_CXICON));
  HIMAGELIST small = imagelist(standard, records, recordof, GetSystemMetrics(SM_CXSMICON));
  // The list view destroys its image lists with itself.
  SendMessageA(list, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(large));
  SendMessageA(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(small));
  for (std::size_t i = 0; i < records.size(); ++i) {
    ExtensionRecord& record = recordof(records[i]);
    std::string text = record.description;
    LVITEMA item{};
    item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE;
    item.iItem = static_cast<int>(i);
    item.pszText = text.data();
    item.iImage = record.imageindex;
    item.lParam = static_cast<LPARAM>(i);
    SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
  }
}

// The controls right of a list view placed at a fixed pixel rectangle moved right of it when
// the dialog's units put them over it; the dialog grows to hold the list and the moved
// controls.
void roomforlist(HWND dialog, const RECT& list) {
  constexpr int kGap = 10;
  int shift = 0;
  std::vector<std::pair<HWND, RECT>> others;
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    int id = GetDlgCtrlID(c);
    if (id == kList || id == kTab) continue;
    RECT r;
    GetWindowRect(c, &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    others.push_back({c, r});
    shift = std::max<int>(shift, list.right + kGap - r.left);
  }
  RECT client;
  GetClientRect(dialog, &client);
  int right = client.right, bottom = std::max<int>(client.bottom, list.bottom + kGap);
  for (auto& [c, r] : others) {
    OffsetRect(&r, shift, 0);
    MoveWindow(c, r.left, r.top, r.right - r.left, r.bottom - r.top, FALSE);
    right = std::max<int>(right, r.right + kGap);
  }
  RECT outer, inner;
  GetWindowRect(dialog, &outer);
  GetClientRect(dialog, &inner);
  SetWindowPos(dialog, nullptr, 0, 0, outer.right - outer.left - inner.right + right,
               outer.bottom - outer.top - inner.bottom + bottom, SWP_NOMOVE | SWP_NOZORDER);
}

// The item data of the selected item, or -1.
LPARAM selected(HWND dialog) {
  HWND list = GetDlgItem(dialog, kList);
  auto index = SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED);
  if (index < 0) return -1;
  LVITEMA item{};
  item.mask = LVIF_PARAM;
  item.iItem = static_cast<int>(index);
  SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
  return item.lParam;
}

// The tab switches the list view between icons and a list.
void tabchanged(HWND dialog) {
  HWND list = GetDlgItem(dialog, kList);
  bool aslist = SendDlgItemMessageA(dialog, kTab, TCM_GETCURSEL, 0, 0) == 1;
  LONG_PTR style = GetWindowLongPtrA(list, GWL_STYLE);
  SetWindowLongPtrA(list, GWL_STYLE, (style & ~LVS_TYPEMASK) | (aslist ? LVS_LIST : LVS_ICON));
  InvalidateRect(list, nullptr, TRUE);
}

void showfacts(HWND dialog, const ExtensionRecord& r) {
  SetDlgItemTextA(dialog, kHelp, r.help.c_str());
  SetDlgItemTextA(dialog, kVersion, r.version ? r.version->c_str() : "Unknown");
}

// A notification of the list or the tab: the selection changed, an item was double clicked,
// or another tab was chosen. True for a double click.
bool listnotice(HWND dialog, const NMHDR& notice, void (*select)(HWND, LPARAM)) {
  if (notice.idFrom == kTab && notice.code == TCN_SELCHANGE) tabchanged(dialog);
  if (notice.idFrom != kList) return false;
  if (notice.code == LVN_ITEMCHANGED) {
    const auto& change = reinterpret_cast<const NMLISTVIEW&>(notice);
    if ((change.uChanged & LVIF_STATE) && (change.uNewState & LVIS_SELECTED)) select(dialog, change.lParam);
  }
  return notice.code == NM_DBLCLK && selected(dialog) >= 0;
}

ExtensionRecord& recordofavailable(const std::shared_ptr<ExtensionRecord>& r) { return *r; }
ExtensionRecord& recordofloaded(const LoadedExtension* const& e) { return *e->record; }

INT_PTR CALLBACK availableproc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* state = reinterpret_cast<AvailableState*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowLongPtrA(dialog, DWLP_USER, lparam);
      state = reinterpret_cast<AvailableState*>(lparam);
      filllist(dialog, *state->runtime, state->records, recordofavailable);
      // The list at 5 % of the width and an eighth of the height, 45 % wide and 72 % high;
      // the tab above it, as wide and a sixteenth of that width high.
      RECT client;
      GetClientRect(dialog, &client);
      int w = client.right, h = client.bottom;
      int left = w * 5 / 100, top = h / 8, width = w * 45 / 100, tabheight = width / 16;
      MoveWindow(GetDlgItem(dialog, kList), left, top, width, h * 72 / 100, TRUE);
      MoveWindow(GetDlgItem(dialog, kTab), left, top - tabheight, width, tabheight, TRUE);
      return TRUE;
    }
    case WM_NOTIFY:
      if (listnotice(dialog, *reinterpret_cast<const NMHDR*>(lparam), [](HWND d, LPARAM index) {
            auto* s = reinterpret_cast<AvailableState*>(GetWindowLongPtrA(d, DWLP_USER));
            showfacts(d, *s->records[static_cast<std::size_t>(index)]);
          })) {
        state->chosen = state->records[static_cast<std::size_t>(selected(dialog))];
        EndDialog(dialog, 1);
      }
      return TRUE;
    case WM_COMMAND: {
      LPARAM index = selected(dialog);
      switch (LOWORD(wparam)) {
        case kLoad:
          if (index >= 0) {
            const auto& record = state->records[static_cast<std::size_t>(index)];
            state->runtime->extensions.loadextension(record, record->path, false);
          }
          return TRUE;
        case kLoadAndDone:
          if (index < 0) return TRUE;
          state->chosen = state->records[static_cast<std::size_t>(index)];
          EndDialog(dialog, 1);
          return TRUE;
        case kDone:
        case IDCANCEL: EndDialog(dialog, 0); return TRUE;
        default: return FALSE;
      }
    }
    default: return FALSE;
  }
}

INT_PTR CALLBACK callsproc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG:
      for (const std::string& line : reinterpret_cast<const LoadedExtension*>(lparam)->calls)
        SendDlgItemMessageA(dialog, kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wparam) == kDone || LOWORD(wparam) == IDCANCEL) EndDialog(dialog, 0);
      return TRUE;
    default: return FALSE;
  }
}

// The loaded extension of a list item: the item data is its address.
const LoadedExtension* loadedat(LPARAM data) { return reinterpret_cast<const LoadedExtension*>(data); }

void showloaded(HWND dialog, LPARAM data) {
  const LoadedExtension& e = *loadedat(data);
  const ExtensionRecord& r = *e.record;
  showfacts(dialog, r);
  CheckDlgButton(dialog, kAutoLoad, e.atstart ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemTextA(dialog, kOptions, r.commandoptions ? r.commandoptions->c_str() : "");
  bool command = r.commandname && r.call;
  SetDlgItemTextA(dialog, kCommand, command ? r.commandname->c_str() : "");
  ShowWindow(GetDlgItem(dialog, kCloseExtension), !e.atstart && e.close ? SW_SHOW : SW_HIDE);
  ShowWindow(GetDlgItem(dialog, kShowCalls), command && !e.calls.empty() ? SW_SHOW : SW_HIDE);
}

INT_PTR CALLBACK loadedproc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* state = reinterpret_cast<LoadedState*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowLongPtrA(dialog, DWLP_USER, lparam);
      state = reinterpret_cast<LoadedState*>(lparam);
      std::vector<const LoadedExtension*> loaded;
      for (const auto& e : state->runtime->extensions.loaded()) loaded.push_back(e.get());
      filllist(dialog, *state->runtime, loaded, recordofloaded);
      // Item data: the extension itself, so that an item still names it after a removal.
      HWND list = GetDlgItem(dialog, kList);
      for (std::size_t i = 0; i < loaded.size(); ++i) {
        LVITEMA item{};
        item.mask = LVIF_PARAM;
        item.iItem = static_cast<int>(i);
        item.lParam = reinterpret_cast<LPARAM>(loaded[i]);
        SendMessageA(list, LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
      }
      MoveWindow(list, 10, 52, 320, 268, TRUE);
      MoveWindow(GetDlgItem(dialog, kTab), 10, 30, 320, 22, TRUE);
      roomforlist(dialog, {10, 30, 330, 320});
      return TRUE;
    }
    case WM_NOTIFY:
      listnotice(dialog, *reinterpret_cast<const NMHDR*>(lparam), showloaded);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wparam)) {
        case kShowCalls:
          if (LPARAM data = selected(dialog); data != -1)
            DialogBoxParamA(state->runtime->shell.instance, "CALLS", dialog, callsproc, data);
          return TRUE;
        case kCloseExtension: {
          LPARAM data = selected(dialog);
          if (data == -1) return TRUE;
          HWND list = GetDlgItem(dialog, kList);
          SendMessageA(list, LVM_DELETEITEM, static_cast<WPARAM>(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED)), 0);
          state->runtime->extensions.closeextension(loadedat(data));
          for (int id : {kHelp, kVersion, kCommand, kOptions}) SetDlgItemTextA(dialog, id, "");
          CheckDlgButton(dialog, kAutoLoad, BST_UNCHECKED);
          ShowWindow(GetDlgItem(dialog, kShowCalls), SW_HIDE);
          ShowWindow(GetDlgItem(dialog, kCloseExtension), SW_HIDE);
          return TRUE;
        }
        case kDone:
        case IDCANCEL: EndDialog(dialog, 0); return TRUE;
        default: return FALSE;
      }
    default: return FALSE;
  }
}

// ---- the path editor ------------------------------------------------------------------------

enum PathControl : int {
  kPathList = 101,
  kAppend = 102,
  kAddBefore = 103,
  kAddAfter = 104,
  kRemove = 105,
  kDirectory = 107,
  kSelectFolder = 108,
  kPathOk = 109,
  kPathCancel = 110,
};

// The directory field's text, cut to the longest path.
std::string directoryfield(HWND dialog) {
  char text[MAX_PATH] = {};
  GetDlgItemTextA(dialog, kDirectory, text, sizeof text);
  return text;
}

void pathbuttons(HWND dialog) {
  bool text = !directoryfield(dialog).empty();
  bool line = SendDlgItemMessageA(dialog, kPathList, LB_GETCURSEL, 0, 0) != LB_ERR;
  EnableWindow(GetDlgItem(dialog, kAppend), text);
  EnableWindow(GetDlgItem(dialog, kAddBefore), text && line);
  EnableWindow(GetDlgItem(dialog, kAddAfter), text && line);
}

// The list widened to show its longest line.
void addpathline(HWND dialog, const std::string& line, int at) {
  HWND list = GetDlgItem(dialog, kPathList);
  SendMessageA(list, LB_INSERTSTRING, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(line.c_str()));
  HDC dc = GetDC(list);
  SIZE size{};
  GetTextExtentPoint32A(dc, line.c_str(), static_cast<int>(line.size()), &size);
  ReleaseDC(list, dc);
  if (size.cx > SendMessageA(list, LB_GETHORIZONTALEXTENT, 0, 0)) SendMessageA(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(size.cx + 8), 0);
}

// Append, Add Before and Add After: a line already listed (in any case) beeps, a text that
// is no directory is refused in a box, anything else goes in.
void addpath(HWND dialog, int button) {
  std::string folder = directoryfield(dialog);
  HWND list = GetDlgItem(dialog, kPathList);
  if (SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(folder.c_str())) != LB_ERR) {
    MessageBeep(MB_OK);
    return;
  }
  DWORD attributes = GetFileAttributesA(folder.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    MessageBoxA(dialog, folder.c_str(), "Not a directory", MB_OK);
    return;
  }
  auto selection = static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0));
  int at = button == kAppend ? -1 : button == kAddBefore ? selection : selection + 1;
  addpathline(dialog, folder, at);
}

// Append, Add Before and Add After are drawn here, as push buttons: the system draws a
// disabled button's label into a picture as wide as it measured the label, and under Wine that
// cuts the last letter of "Add After" off. Here the label has the whole button to itself,
// embossed in grey while the button is disabled.
void drawpathbutton(const DRAWITEMSTRUCT& d) {
  RECT frame = d.rcItem;
  bool pushed = (d.itemState & ODS_SELECTED) != 0;
  DrawFrameControl(d.hDC, &frame, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
  char text[64] = "";
  GetWindowTextA(d.hwndItem, text, sizeof text);
  HGDIOBJ old = SelectObject(d.hDC, reinterpret_cast<HFONT>(SendMessageA(d.hwndItem, WM_GETFONT, 0, 0)));
  SetBkMode(d.hDC, TRANSPARENT);
  RECT label = d.rcItem;
  if (pushed) OffsetRect(&label, 1, 1);
  constexpr UINT kFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  if (d.itemState & ODS_DISABLED) {
    RECT light = label;
    OffsetRect(&light, 1, 1);
    SetTextColor(d.hDC, GetSysColor(COLOR_3DHILIGHT));
    DrawTextA(d.hDC, text, -1, &light, kFormat);
    SetTextColor(d.hDC, GetSysColor(COLOR_GRAYTEXT));
  } else {
    SetTextColor(d.hDC, GetSysColor(COLOR_BTNTEXT));
  }
  DrawTextA(d.hDC, text, -1, &label, kFormat);
  if (d.itemState & ODS_FOCUS) {
    RECT focus = d.rcItem;
    InflateRect(&focus, -4, -4);
    DrawFocusRect(d.hDC, &focus);
  }
  SelectObject(d.hDC, old);
}

INT_PTR CALLBACK pathproc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* path = reinterpret_cast<std::string*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_DRAWITEM: {
      const auto* d = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
      if (d->CtlType != ODT_BUTTON) return FALSE;
      drawpathbutton(*d);
      return TRUE;
    }
    case WM_INITDIALOG: {
      SetWindowLongPtrA(dialog, DWLP_USER, lparam);
      const std::string& text = *reinterpret_cast<std::string*>(lparam);
      for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('|', at);
        if (end == std::string::npos) end = text.size();
        if (end > at) addpathline(dialog, text.substr(at, end - at), -1);
        at = end + 1;
      }
      return TRUE;
    }
    case WM_COMMAND:
      switch (LOWORD(wparam)) {
        case kDirectory:
          if (HIWORD(wparam) == EN_CHANGE) pathbuttons(dialog);
          return TRUE;
        case kPathList:
          if (HIWORD(wparam) == LBN_SELCHANGE) pathbuttons(dialog);
          return TRUE;
        case kAppend:
        case kAddBefore:
        case kAddAfter: addpath(dialog, LOWORD(wparam)); return TRUE;
        case kRemove: {
          auto selection = SendDlgItemMessageA(dialog, kPathList, LB_GETCURSEL, 0, 0);
          if (selection != LB_ERR) SendDlgItemMessageA(dialog, kPathList, LB_DELETESTRING, static_cast<WPARAM>(selection), 0);
          EnableWindow(GetDlgItem(dialog, kAddBefore), FALSE);
          EnableWindow(GetDlgItem(dialog, kAddAfter), FALSE);
          return TRUE;
        }
        case kSelectFolder: {
          char folder[MAX_PATH] = {};
          BROWSEINFOA browse{};
          browse.hwndOwner = GetParent(dialog);
          browse.pszDisplayName = folder;
          browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_EDITBOX | BIF_VALIDATE | BIF_BROWSEINCLUDEFILES;
          if (LPITEMIDLIST chosen = SHBrowseForFolderA(&browse)) {
            if (SHGetPathFromIDListA(chosen, folder)) SetDlgItemTextA(dialog, kDirectory, folder);
            CoTaskMemFree(chosen);
          }
          return TRUE;
        }
        case kPathOk: {
          // Enter on a button drawn here comes as the default button's command (such a
          // button is never the default): it is that button's, as on any push button.
          HWND focus = GetFocus();
          for (int button : {kAppend, kAddBefore, kAddAfter})
            if (focus && focus == GetDlgItem(dialog, button)) {
              addpath(dialog, button);
              return TRUE;
            }
          std::string joined;
          auto count = SendDlgItemMessageA(dialog, kPathList, LB_GETCOUNT, 0, 0);
          for (LRESULT i = 0; i < count; ++i) {
            std::string line(static_cast<std::size_t>(SendDlgItemMessageA(dialog, kPathList, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0)), '\0');
            SendDlgItemMessageA(dialog, kPathList, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(line.data()));
            joined += (i ? "|" : "") + line;
          }
          *path = joined;
          EndDialog(dialog, 1);
          return TRUE;
        }
        case kPathCancel:
        case IDCANCEL: EndDialog(dialog, 0); return TRUE;
        default: return FALSE;
      }
    default: return FALSE;
  }
}

}  // namespace

bool editpath(Runtime& r, std::string& path) {
  return DialogBoxParamA(r.shell.instance, "PATHEDIT", r.shell.frame, pathproc, reinterpret_cast<LPARAM>(&path)) == 1;
}

void availabledialog(Runtime& r) {
  if (r.extensions.available().empty()) {
    r.shell.warningbox("No avalaible extensions");
    return;
  }
  AvailableState state{&r, r.extensions.available(), nullptr};
  DialogBoxParamA(r.shell.instance, "EXTENSIONS", r.shell.frame, availableproc, reinterpret_cast<LPARAM>(&state));
  if (state.chosen) r.extensions.loadextension(state.chosen, state.chosen->path, false);
}

void loadeddialog(Runtime& r) {
  if (r.extensions.loaded().empty()) {
    r.shell.warningbox("No Loaded Extensions");
    return;
  }
  LoadedState state{&r};
  DialogBoxParamA(r.shell.instance, "CURREXTENSIONS", r.shell.frame, loadedproc, reinterpret_cast<LPARAM>(&state));
}

}  // namespace kiv::ext
