// The window side of loading a program: the Load command's file dialog, loading by name or
// from the recent files of the File menu, the "Start From" dialog, the progress dialogs
// that the loader and the debug-information reader update, and the Reload Segment dialog.
//
// Every load ends in the core's `load` command. What is remembered (the last file and its
// directory, the filter index, the five recent files) and every name's bounds are the
// model's (model/recent.h): a name is held whole up to the longest Windows path and refused
// beyond it, never cut.
#include <windows.h>

#include <commdlg.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "kiv/base/messages.h"
#include "kiv/gui/model/bars.h"
#include "kiv/gui/model/recent.h"
#include "kiv/gui/controlclasses.h"
#include "kiv/gui/listwin.h"
#include "kiv/gui/loading.h"
#include "kiv/gui/settings.h"

namespace kiv::gui {

namespace {

// Turns the load menu commands and dialog answers into work for the core and shows its progress.
// Named, recent and picked files meet in loadprogramdialog, which closes the list windows, runs
// the load and then refreshes the File menu. The dialog procedures receive their object through
// lparam at WM_INITDIALOG and keep it in DWLP_USER. A progress display starts with
// progressopen(true), is fed by the other progress methods, which do nothing while no dialog
// exists, and ends with progressopen(false). Cancel travels as a flag on the loader, which gets
// set only while messages are being pumped.
constexpr int kFirstRecent = CM_RECENTFILE1;

// Ends with 1 after OK and 0 after Cancel or close, which loadfromdialog turns into its bool. The
// Loading pointer is null until WM_INITDIALOG has stored it, so OK tests it before writing
// starttext.
INT_PTR CALLBACK startfromproc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* l = reinterpret_cast<Loading*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(dialog, DWLP_USER, lparam);
      return TRUE;
    case WM_PAINT:
      paintdialogframes(dialog, 1);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wparam) == IDC_FROM_OK && l) {
        // One character more than kStartTextMax leaves room for the terminator; GetDlgItemTextA
        // cuts longer input to the buffer.
        char text[shell::kStartTextMax + 1] = {};
        GetDlgItemTextA(dialog, IDC_FROM_START, text, sizeof text);
        l->starttext = shell::starttext(text);
        EndDialog(dialog, 1);
      } else if (LOWORD(wparam) == IDCANCEL) {
        EndDialog(dialog, 0);
      }
      return TRUE;
    case WM_CLOSE:
      EndDialog(dialog, 0);
      return TRUE;
  }
  return FALSE;
}

// The dialog is handed the host whose core it cancels.
INT_PTR CALLBACK progressproc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* s = reinterpret_cast<views::Host*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(dialog, DWLP_USER, lparam);
      return TRUE;
    case WM_PAINT:
      paintdialogframes(dialog, 1);
      return TRUE;
    case WM_COMMAND:
      // Cancel asks the loader to stop between its steps; the dialog stays until its owner
      // closes it.
      if (LOWORD(wparam) == IDCANCEL && s && s->dbg) s->dbg->loader.setcancel(true);
      return TRUE;
  }
  return FALSE;
}

// One line of the segment list: name, address, size.
std::string segmentline(const SegmentRecord& seg) {
  return seg.name + " at: " + Debugger::hexstrpad(seg.address) + " (" + Debugger::hexstr(seg.size) + " bytes)";
}

// Lives on the stack of reloadsegmentdialog while the modal dialog runs. The rows are borrowed
// pointers to the loader's records, so those must stay in place until the dialog ends.
struct SegLoad {
  Loading* loading;
  std::vector<const SegmentRecord*> rows;
};

// Copies one section of the program file into target memory; false when it cannot be read.
bool reloadsegmentdata(Loading& l, std::FILE* file, const SegmentRecord& seg) {
  if (std::fseek(file, static_cast<long>(seg.dataoffset), SEEK_SET) != 0) return false;
  l.progresssection(seg.name, seg.address, seg.size);
  // The whole section is read before target memory is touched, so a short read returns false with
  // the old contents intact. A size of 0 passes the check and copies nothing.
  std::vector<std::uint8_t> bytes(seg.size);
  if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) return false;
  // Target addresses are 16 bits wide: the sum below wraps from 0xFFFF to 0.
  std::uint16_t address = static_cast<std::uint16_t>(seg.address);
  for (std::size_t done = 0; done < bytes.size();) {
    MemPage& page = l.host().dbg->core.mem.getpage(address);
    std::size_t offset = address & (pagesize - 1);
    // Copies at most up to the end of the current page, since the next page is a separate buffer.
    // If pagesize were 256, 0x30 bytes at 0x12F0 would go as 0x10 bytes at offset 0xF0, then 0x20
    // bytes at offset 0 of the page at 0x1300. The mask above needs pagesize to be a power of two.
    std::size_t n = std::min<std::size_t>(pagesize - offset, bytes.size() - done);
    std::memcpy(page.data.data() + offset, bytes.data() + done, n);
    page.state = static_cast<std::uint8_t>(PageState::fresh);
    done += n;
    address = static_cast<std::uint16_t>(address + n);
    l.progressadvance(static_cast<std::uint32_t>(n));
  }
  // Empties the labels and erases the bar, so the next section starts from a blank display.
  for (int field : {IDC_PROGRESS_SEGMENT, IDC_PROGRESS_AT, IDC_PROGRESS_SIZE}) l.progressfield(field, "");
  l.progressbar(true);
  return true;
}

// Reloads the selected segments in list order, stopping at the first failed read or at Cancel. It
// reads the selection from the list box, so it must run before EndDialog.
void reloadselected(HWND dialog, SegLoad& st) {
  HWND list = GetDlgItem(dialog, IDC_SEGLOAD_LIST);
  int count = static_cast<int>(SendMessageA(list, LB_GETSELCOUNT, 0, 0));
  // Covers an empty selection and also LB_ERR, which is negative and would otherwise become a huge
  // vector size.
  if (count <= 0) return;
  std::vector<int> chosen(static_cast<std::size_t>(count));
  SendMessageA(list, LB_GETSELITEMS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(chosen.data()));
  Loading& l = *st.loading;
  ext::Host& s = l.host();
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(s.dbg->loader.program().c_str(), "rb"), std::fclose);
  if (!file) {
    s.dbg->puterror({msgtext(Text::cantopen), s.dbg->loader.program()});
    return;
  }
  l.progressopen(true, true, s.dbg->loader.program(), 0);
  // Drops a cancel request left from earlier work, which would otherwise end the loop at its first
  // check.
  s.dbg->loader.setcancel(false);
  for (int index : chosen) {
    if (index < 0 || static_cast<std::size_t>(index) >= st.rows.size()) continue;
    // A list box index serves directly as an index into rows, so the list box must keep the order
    // of insertion and not sort.
    const SegmentRecord& seg = *st.rows[static_cast<std::size_t>(index)];
    // A data offset of 0 is taken as a segment with nothing to copy from the file.
    if (seg.dataoffset == 0) continue;
    // Without pumping here, a click on Cancel would not reach progressproc before the check below.
    // A cancel that arrives inside a section takes effect only once that section is done.
    s.runmessagepump();
    if (s.dbg->loader.cancelled()) break;
    if (!reloadsegmentdata(l, file.get(), seg)) break;
  }
  // Every way out of the loop comes through here, so the flag is cleared for the next load and the
  // progress dialog is closed.
  s.dbg->loader.setcancel(false);
  l.progressopen(false, true, {}, 0);
}

// The dialog stays open during the reload, because OK calls reloadselected before EndDialog.
INT_PTR CALLBACK segloadproc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* st = reinterpret_cast<SegLoad*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      st = reinterpret_cast<SegLoad*>(lparam);
      SetWindowLongPtrA(dialog, DWLP_USER, lparam);
      for (const SegmentRecord* seg : st->rows)
        SendDlgItemMessageA(dialog, IDC_SEGLOAD_LIST, LB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(segmentline(*seg).c_str()));
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wparam)) {
        case IDC_SEGLOAD_ALL:
          // Every line, as the button's label says.
          SendDlgItemMessageA(dialog, IDC_SEGLOAD_LIST, LB_SETSEL, TRUE, -1);
          return TRUE;
        case IDC_SEGLOAD_OK:
          if (st) reloadselected(dialog, *st);
          EndDialog(dialog, 1);
          return TRUE;
        case IDC_SEGLOAD_CANCEL:
        case IDCANCEL:
          EndDialog(dialog, 0);
          return TRUE;
      }
      return FALSE;
    case WM_CLOSE:
      EndDialog(dialog, 0);
      return TRUE;
  }
  return FALSE;
}

}  // namespace

// The list windows close first, even if the file dialog is then cancelled. With CM_LOADNAMED the
// given name is loaded without a dialog; for other commands `name` is unused and the command only
// picks the dialog title.
void Loading::loadprogramdialog(int command, std::string_view name) {
  listwindows_.closeall();
  if (command == CM_LOADNAMED) {
    std::optional<std::string> line = shell::loadcommand(name);
    if (!line) {
      // The message shows at most the first 260 characters of a refused name.
      host_.dbg->puterror({msgtext(Text::cantopen), std::string(name.substr(0, 260)), "\n"});
      return;
    }
    host_.runcommand(line->c_str());
    // Debug records present after the command count as success here; without them the name is not
    // added to the recent files.
    if (!host_.dbg->debug.records().empty()) {
      shell::pushrecentfile(setup_.settingsfile, name);
      shell::rememberload(setup_.settingsfile, name, filterindex);
      recentfilesmenurebuild();
    }
    host_.showcurrentposition();
    return;
  }
  // The dialog's buffer holds the longest path Windows takes; the name it returns always
  // fits, and the remembered name is refused by the settings layer when it would not.
  std::vector<char> buffer(shell::kLongestPath + 1, '\0');
  std::string initial = shell::initialfile(setup_.settingsfile);
  // The buffer is zero-filled and one longer than the copy limit, so a terminator always remains.
  std::memcpy(buffer.data(), initial.data(), std::min(initial.size(), shell::kLongestPath));
  std::string directory = shell::initialdirectory(setup_.settingsfile);
  OPENFILENAMEA dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = host_.frame;
  // The filter list must end in two null characters: the written one and the one the literal adds
  // itself.
  dialog.lpstrFilter = "H05 Files(*.h05)\0*.h05\0";
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = buffer.data();
  dialog.nMaxFile = static_cast<DWORD>(buffer.size());
  dialog.lpstrInitialDir = directory.empty() ? nullptr : directory.c_str();
  dialog.lpstrTitle = command == CM_LOADSTART ? "Load and Start" : "Load";
  dialog.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_EXPLORER;
  if (!GetOpenFileNameA(&dialog)) return;
  std::string path(buffer.data());
  filterindex = static_cast<int>(dialog.nFilterIndex);
  if (std::optional<std::string> line = shell::loadcommand(path)) host_.runcommand(line->c_str());
  shell::pushrecentfile(setup_.settingsfile, path);
  shell::rememberload(setup_.settingsfile, path, filterindex);
  recentfilesmenurebuild();
  host_.showcurrentposition();
}

void Loading::loadrecentfile(int id) { loadprogramdialog(CM_LOADNAMED, shell::recentfileof(setup_.settingsfile, id)); }

// Appends the names to the end of the first submenu of the menu bar. The separator goes in before
// the first name, so an empty list adds none, though recentpresent is set either way.
void Loading::recentfilesmenuadd() {
  HMENU file = host_.frame ? GetSubMenu(GetMenu(host_.frame), 0) : nullptr;
  if (!file) return;
  std::vector<std::string> names = shell::recentfiles(setup_.settingsfile);
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!recentseparator) {
      AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
      recentseparator = true;
    }
    // Name i gets command kFirstRecent + i, so the third name (i = 2) has CM_RECENTFILE1 + 2. The
    // rebuild deletes by these same ids, up to CM_RECENTFILE5.
    AppendMenuA(file, MF_STRING, static_cast<UINT_PTR>(kFirstRecent + static_cast<int>(i)),
                shell::recentmenutext(static_cast<int>(i), names[i]).c_str());
  }
  recentpresent = true;
  DrawMenuBar(host_.frame);
}

// Removes names and separator, then appends them afresh. The names must go first, since the
// separator is recognised by being the last item left.
void Loading::recentfilesmenurebuild() {
  HMENU file = host_.frame ? GetSubMenu(GetMenu(host_.frame), 0) : nullptr;
  if (!file) return;
  for (int id = CM_RECENTFILE1; id <= CM_RECENTFILE5; ++id) DeleteMenu(file, static_cast<UINT>(id), MF_BYCOMMAND);
  if (recentseparator) {
    int last = GetMenuItemCount(file) - 1;
    if (last >= 0 && (GetMenuState(file, static_cast<UINT>(last), MF_BYPOSITION) & MF_SEPARATOR))
      DeleteMenu(file, static_cast<UINT>(last), MF_BYPOSITION);
    // Must be reset, or recentfilesmenuadd would append the names without a separator.
    recentseparator = false;
  }
  recentfilesmenuadd();
}

// Blocks until the dialog ends. Cancel gives 0 and a dialog that could not be created gives -1, so
// both return false.
bool Loading::loadfromdialog() {
  return DialogBoxParamA(host_.instance, kivres::kStartFromDialog, host_.frame, startfromproc,
                         reinterpret_cast<LPARAM>(this)) == 1;
}

// Needs a segment list in the loader; with none it reports that and opens nothing.
void Loading::reloadsegmentdialog() {
  if (host_.dbg->loader.segments().empty()) {
    host_.dbg->puterror({"No Segment list available "});
    return;
  }
  SegLoad state{this, {}};
  for (const SegmentRecord& seg : host_.dbg->loader.segments()) state.rows.push_back(&seg);
  DialogBoxParamA(host_.instance, kivres::kSegmentLoadDialog, host_.frame, segloadproc, reinterpret_cast<LPARAM>(&state));
}

// With `on` false the other arguments are ignored, and closing twice does no harm because progress
// is reset to null handles. `total` is the gauge's full scale until progresssection replaces it.
void Loading::progressopen(bool on, bool fileload, std::string_view text, std::uint32_t total) {
  if (!on) {
    if (progress.red) DeleteObject(progress.red);
    if (progress.orange) DeleteObject(progress.orange);
    if (progress.dialog) DestroyWindow(progress.dialog);
    progress = {};
    if (host_.frame) UpdateWindow(host_.frame);
    return;
  }
  if (progress.dialog) return;  // one progress dialog at a time
  progress.red = CreateSolidBrush(RGB(255, 0, 0));
  progress.orange = CreateSolidBrush(RGB(255, 128, 0));
  // Converted to views::Host* before it passes through LPARAM, because progressproc casts back to
  // exactly that type and a reinterpret_cast would not adjust a base pointer.
  views::Host* owner = &host_;
  progress.dialog = CreateDialogParamA(host_.instance, fileload ? kivres::kFileLoadDialog : kivres::kDebugLoadDialog,
                                       host_.frame, progressproc, reinterpret_cast<LPARAM>(owner));
  progress.total = total;
  progress.count = 0;
  if (fileload) progressfield(IDC_PROGRESS_FILE, text);
}

// The view is copied to get a terminated string, and UpdateWindow paints at once rather than
// waiting for the message loop.
void Loading::progressfield(int field, std::string_view text) {
  if (!progress.dialog) return;
  SetDlgItemTextA(progress.dialog, field, std::string(text).c_str());
  UpdateWindow(progress.dialog);
}

// Restarts the gauge for each section: `size` becomes the full scale and the count returns to 0.
void Loading::progresssection(std::string_view name, std::uint32_t address, std::uint32_t size) {
  if (!progress.dialog) return;
  progressfield(IDC_PROGRESS_SEGMENT, name);
  progressfield(IDC_PROGRESS_AT, Debugger::hexstrpad(address));
  progressfield(IDC_PROGRESS_SIZE, Debugger::decstrpad(size, 5, ' '));
  progress.total = size;
  progress.count = 0;
}

// Adds n, a step and not a running total, and redraws the filled part from the left edge.
void Loading::progressadvance(std::uint32_t n) {
  if (!progress.dialog) return;
  host_.runmessagepump();
  // The pump may have run code that closed the dialog, so the handle is tested again before use.
  if (!progress.dialog) return;
  progress.count += n;
  HWND bar = GetDlgItem(progress.dialog, IDC_PROGRESS_BAR);
  RECT r;
  GetClientRect(bar, &r);
  RECT filled = r;
  filled.right = static_cast<LONG>(shell::gaugebar(static_cast<std::uint32_t>(r.right), progress.count, progress.total));
  HDC dc = GetDC(bar);
  FillRect(dc, &filled, progress.red);
  ReleaseDC(bar, dc);
}

// With `erase` the bar's background is cleared, which removes the red that progressadvance painted
// directly; without it only painting already pending is carried out.
void Loading::progressbar(bool erase) {
  if (!progress.dialog) return;
  HWND bar = GetDlgItem(progress.dialog, IDC_PROGRESS_BAR);
  if (erase) InvalidateRect(bar, nullptr, TRUE);
  UpdateWindow(bar);
}

}  // namespace kiv::gui
