// Pane creation, the update dialogs and text files shared by the data panes, and the dump
// dialogs' hook, which the program exports (kiv/ext/kiv.def) for extensions too.
#include "kiv/dataviews/panes.h"

#include <commdlg.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include "kiv/base/numtext.h"
#include "kiv/dataviews/model/regtext.h"
#include "kiv/dataviews/memhook.h"
#include "kiv/views/host.h"
#include "kiv/views/model/wordpopup.h"
#include "kiv/views/views.h"

namespace kiv::dataviews {

// Creates the pane under the host's menu bar and ties the two windows together. Without a debugger
// or a registered class it returns null before any window exists. The window is created before the
// menu bar, because the bar's handle is stored in the pane.
HWND makepane(views::Host& s, HWND host, const char* cls, WNDPROC proc, const char* menu, DWORD style) {
  if (!s.dbg || !views::registerpane(s.instance, cls, proc)) return nullptr;
  RECT c;
  GetClientRect(host, &c);
  // The pane takes the host's client area less the bar: a client of 400 by 300 with a bar of 20
  // gives a pane of 400 by 280 at (0, 20). The creation parameter is null, so the window procedure
  // must cope with messages that arrive before it has a record.
  HWND pane = CreateWindowExA(0, cls, nullptr, WS_CHILD | WS_VISIBLE | style, 0, s.menuheight, c.right,
                              c.bottom - s.menuheight, host, nullptr, s.instance, nullptr);
  if (!pane) return nullptr;
  // Offset 0 of the host's extra bytes holds the pane, and offset 0 of the pane's holds the bar,
  // so both window classes must reserve room for a pointer there.
  SetWindowLongPtrA(host, 0, reinterpret_cast<LONG_PTR>(pane));
  HWND bar = s.createchildmenu(host, LoadMenuA(s.instance, menu), 0);
  SetWindowLongPtrA(pane, 0, reinterpret_cast<LONG_PTR>(bar));
  return pane;
}

namespace {

struct ClassSearch {
  const char* cls;
  std::vector<HWND> found;
};

// Returning TRUE keeps the enumeration going, so several panes of one class are all gathered.
BOOL CALLBACK collectpane(HWND window, LPARAM search) {
  auto* q = reinterpret_cast<ClassSearch*>(search);
  // GetClassNameA cuts a name to this buffer, so a class searched for here can have at most 31
  // characters.
  char name[32];
  GetClassNameA(window, name, sizeof name);
  if (std::string_view(name) == q->cls) q->found.push_back(window);
  return TRUE;
}

}  // namespace

// EnumChildWindows also visits the children of children, so panes nested inside host windows are
// found. The result is empty without a client window, and its handles hold good only while those
// windows exist.
std::vector<HWND> panesofclass(views::Host& s, const char* cls) {
  ClassSearch q{cls, {}};
  if (s.client) EnumChildWindows(s.client, collectpane, reinterpret_cast<LPARAM>(&q));
  return q.found;
}

// Selects the font of the given kind into the DC, or the stock fixed font when there is none, and
// keeps the previous object in old_. The metrics are read after the selection because they
// describe the font then in the DC.
PaneFont::PaneFont(views::Host& s, HDC dc, shell::FontKind kind) : dc_(dc) {
  HFONT font = s.fontof(kind);
  old_ = SelectObject(dc, font ? font : GetStockObject(ANSI_FIXED_FONT));
  TEXTMETRICA tm;
  GetTextMetricsA(dc, &tm);
  // Height and width are at least 1, so code that divides by them to count lines or columns cannot
  // divide by zero.
  height = std::max(1, static_cast<int>(tm.tmHeight));
  width = std::max(1, static_cast<int>(tm.tmAveCharWidth));
}

namespace {

// A one-field dialog: its caption and first text, where it opens (none: where the resource
// puts it), and the check that Ok makes of the text; a text it refuses keeps the dialog open.
struct TextRequest {
  views::Host* shell;
  // Borrowed, like the shell: both must outlive the modal dialog that runtextdialog runs.
  const std::string* caption;
  std::optional<POINT> at;
  std::function<bool(const std::string&)> accept;
  // The first text on the way in; replaced by the typed text only when Ok is accepted.
  std::string text;
};

// Symbol and C Function: the address of a program symbol or of a C function chosen in the
// select dialog goes into the field as "0x" and hexadecimal digits.
void chooseaddress(views::Host& s, HWND dialog, bool symbol) {
  // Stays empty when the select dialog is cancelled or the name has no address, and the field then
  // keeps its text.
  std::optional<std::uint32_t> address;
  if (symbol) {
    if (views::selectsymbol(s, dialog, true) == 1)
      if (const SymbolRecord* sym = s.dbg->core.syms.rensym(views::browserselection(s))) address = sym->value;
  } else if (views::selectfunction(s, dialog, true) == 1) {
    // A function can be found and still have no start record, hence the second test before its
    // location is read.
    if (const FuncRecord* f = s.dbg->debug.findfunc(views::browserselection(s), nullptr); f && f->start) address = f->start->loc;
  }
  if (address) SetDlgItemTextA(dialog, IDC_UPDATE_VALUE, Debugger::hexstr(*address).c_str());
}

// The request travels in DWLP_USER. It is null for messages that come before WM_INITDIALOG, so
// only the cases below, which run after it is set, may use it.
INT_PTR CALLBACK textproc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* q = reinterpret_cast<TextRequest*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(dialog, DWLP_USER, lparam);
      q = reinterpret_cast<TextRequest*>(lparam);
      SetWindowTextA(dialog, q->caption->c_str());
      SetDlgItemTextA(dialog, IDC_UPDATE_VALUE, q->text.c_str());
      if (q->at) {
        // As the monitors' Update dialog opens for a click at the same point: the point
        // relative to the main window, lower by a line.
        RECT frame, box;
        GetWindowRect(q->shell->frame, &frame);
        GetWindowRect(dialog, &box);
        views::DialogPlace p = views::updatedialogplace(q->at->x, q->at->y, frame.left, frame.top, box.right - box.left,
                                                        box.bottom - box.top, GetSystemMetrics(SM_CXSCREEN),
                                                        GetSystemMetrics(SM_CYSCREEN));
        SetWindowPos(dialog, nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
      }
      // The value shown is selected, so that what is typed replaces it (typed after a 0 it
      // would make an octal number).
      SetFocus(GetDlgItem(dialog, IDC_UPDATE_VALUE));
      SendDlgItemMessageA(dialog, IDC_UPDATE_VALUE, EM_SETSEL, 0, -1);
      // FALSE tells the dialog manager that the focus has been set here; TRUE would let it move
      // the focus to its own default control.
      return FALSE;
    case WM_COMMAND:
      if (LOWORD(wparam) == IDC_UPDATE_SYMBOL || LOWORD(wparam) == IDC_UPDATE_FUNCTION) {
        chooseaddress(*q->shell, dialog, LOWORD(wparam) == IDC_UPDATE_SYMBOL);
        return TRUE;
      }
      if (LOWORD(wparam) == IDC_UPDATE_OK) {
        char text[256] = "";
        GetDlgItemTextA(dialog, IDC_UPDATE_VALUE, text, sizeof text);
        // The check comes before the text is stored, so a refused entry leaves both the dialog and
        // the request as they were.
        if (!q->accept(text)) return TRUE;
        q->text = text;
        EndDialog(dialog, 1);
        return TRUE;
      }
      // IDCANCEL is what Esc sends, whatever id the dialog's own Cancel button has.
      if (LOWORD(wparam) == IDC_UPDATE_CANCEL || LOWORD(wparam) == IDCANCEL) {
        EndDialog(dialog, 0);
        return TRUE;
      }
      break;
  }
  return FALSE;
}

std::optional<std::string> runtextdialog(views::Host& s, HWND owner, const char* resource, TextRequest& q) {
  // Only Ok ends the dialog with 1. Cancel gives 0 and a dialog that could not be created gives
  // -1, and both come back as no answer.
  if (DialogBoxParamA(s.instance, resource, owner, textproc, reinterpret_cast<LPARAM>(&q)) != 1) return std::nullopt;
  return q.text;
}

}  // namespace

// The check parses the text and leaves the number in `value`. A text is returned only after a
// check that succeeded, so `value` is set whenever it is dereferenced at the end.
std::optional<UpdateAnswer> askvalue(views::Host& s, HWND owner, const std::string& caption, const std::string& initial) {
  std::optional<std::uint16_t> value;
  TextRequest q{&s, &caption, std::nullopt, [&](const std::string& text) {
                  value = updatevalue(s.dbg->core, text);
                  if (!value) views::Host::messbeep();
                  return value.has_value();
                }, initial};
  std::optional<std::string> text = runtextdialog(s, owner, kivres::kRegisterUpdateDialog, q);
  if (!text) return std::nullopt;
  return UpdateAnswer{*value, *text};
}

// Only an empty text is refused, and without a beep; the meaning of the text is left to the
// caller.
std::optional<std::string> asktext(views::Host& s, const std::string& caption, const std::string& initial, POINT at) {
  TextRequest q{&s, &caption, at, [](const std::string& text) { return !text.empty(); }, initial};
  return runtextdialog(s, s.frame, "WINVARUPDATE", q);
}

void dumpfile(views::Host& s, DumpKind kind, std::uint32_t start, std::uint32_t end,
              const std::function<std::string(std::uint32_t, std::uint32_t)>& text) {
  struct Form {
    const char* filter;
    const char* title;
    const char* dialog;
  };
  // Indexed by DumpKind, so the rows must stay in that enumeration's order. Each filter is a label
  // and a pattern with a zero after each; the literal's own terminator supplies the final second
  // zero.
  static constexpr Form kForms[] = {
      {"Dump Files(*.mem)\0*.mem\0", "Memory Code Dump", "KIVMEM_CDUMP"},
      {"Dump Files(*.mem)\0*.mem\0", "Memory Data Dump", "KIVMEM_DDUMP"},
      {"S-Record Files(*.mem)\0*.S19\0", "Memory Data Dump", "KIVMEM_DDUMP"},
  };
  const Form& form = kForms[static_cast<int>(kind)];
  // MemHookProc fills this through lCustData while the dialog runs. It can live on the stack
  // because GetSaveFileNameA returns only after the dialog has closed.
  DumpRange range{static_cast<std::int32_t>(start), static_cast<std::int32_t>(end)};
  // Must start as an empty string, since the dialog takes its content as the initial file name.
  char name[511] = "";
  OPENFILENAMEA dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = s.frame;
  dialog.hInstance = s.instance;
  dialog.lpstrFilter = form.filter;
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = name;
  dialog.nMaxFile = sizeof name;
  dialog.lpstrTitle = form.title;
  // A hook and template without OFN_EXPLORER give the old-style dialog, where the template
  // replaces the whole dialog and the hook sees its IDOK command. OFN_NOCHANGEDIR keeps browsing
  // from changing the program's current folder.
  dialog.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE;
  dialog.lCustData = reinterpret_cast<LPARAM>(&range);
  dialog.lpfnHook = MemHookProc;
  dialog.lpTemplateName = form.dialog;
  if (!GetSaveFileNameA(&dialog)) return;
  std::FILE* file = std::fopen(name, "w");
  if (!file) {
    s.dbg->puterror({"Can't write ", name, "\n"});
    return;
  }
  // The ends are cut to 16 bits, so a typed -1 becomes 0xFFFF and 0x12345 becomes 0x2345.
  std::string out = text(static_cast<std::uint32_t>(range.start) & 0xFFFF, static_cast<std::uint32_t>(range.end) & 0xFFFF);
  bool written = std::fputs(out.c_str(), file) >= 0;
  // fclose stands first in the condition so that the file is closed even after a failed write. Its
  // result counts too, as buffered text may reach the disk only then.
  if (std::fclose(file) != 0 || !written) s.dbg->puterror({"Can't write ", name, "\n"});
}

// Runs `print` with the numbered buffer capturing and returns only what it printed. If the buffer
// was already capturing, its earlier text is set aside first: with "ab" captured and a print of
// "5", the result is "5" and the buffer holds "ab" again.
std::string captured(views::Host& s, int number, const std::function<void()>& print) {
  shell::CaptureBuffer& buffer = s.capture.number(number);
  bool nested = buffer.active();
  std::string outer = nested ? std::string(buffer.text()) : std::string();
  buffer.start();
  print();
  std::string text(buffer.text());
  if (nested) {
    // The buffer is rewound, not stopped, so that the outer capture goes on after its own text.
    buffer.rewind();
    buffer.append(outer);
  } else {
    buffer.stop();
  }
  return text;
}

namespace {

// A kind's Save dialog: its filters, its title, the extension it gives a name typed without
// one (none: the name is taken as typed), and the settings section that keeps the last file
// and folder chosen.
struct SaveForm {
  SavedKind kind;
  const char* filter;
  const char* title;
  const char* defext;
  const char* section;
};
constexpr SaveForm kSaveForms[] = {
    {SavedKind::registers, "Register Files(*.reg)\0*.reg\0All Files(*.*)\0*.*\0", "Save Registers", nullptr, "RegisterFile"},
    {SavedKind::stack, "Stack Files(*.stk)\0*.stk\0All Files(*.*)\0*.*\0", "Save Stack", nullptr, "StackFile"},
    {SavedKind::variables, "Variable Files(*.var)\0*.var\0All Files(*.*)\0*.*\0", "Save Data", "var", "VariableFile"},
    {SavedKind::monitors, "Usage Files(*.mon)\0*.mon\0All Files(*.*)\0*.*\0", "Save Monitors", "mon", "MonitorFile"},
};
// savetextfile uses the kind as a row index, so a misplaced row would show another kind's dialog.
// With the first two rows swapped, row 0 would carry a kind other than 0 and the build would fail.
// The size test relies on monitors being the last kind.
constexpr bool formsinorder() {
  for (std::size_t i = 0; i < std::size(kSaveForms); ++i)
    if (static_cast<std::size_t>(kSaveForms[i].kind) != i) return false;
  return std::size(kSaveForms) == static_cast<std::size_t>(SavedKind::monitors) + 1;
}
static_assert(formsinorder(), "one row a kind, in the kinds' order");

}  // namespace

void savetextfile(views::Host& s, SavedKind kind, const std::string& text) {
  const SaveForm& form = kSaveForms[static_cast<std::size_t>(kind)];
  // No path means that no file was chosen, and nothing is written or reported.
  std::optional<std::string> path =
      s.choosefile({s.frame, form.filter, form.title, form.defext, form.section, "File", "Dir", 510, true, false});
  if (!path) return;
  std::FILE* file = std::fopen(path->c_str(), "w");
  if (!file) {
    s.dbg->puterror({"Can't write ", *path});
    return;
  }
  bool written = std::fputs(text.c_str(), file) >= 0;
  if (std::fclose(file) != 0 || !written) s.dbg->puterror({"Can't write ", *path});
}

}  // namespace kiv::dataviews

// ---- the dump dialogs' hook ----------------------------------------------------------------

using kiv::dataviews::DumpRange;

namespace {

constexpr int kFromField = 721, kToField = 723;
// The window property that carries the range pointer from WM_INITDIALOG to the later messages, as
// the hook keeps no state of its own.
constexpr const char* kRangeProperty = "KIVDUMPRANGE";

std::string signedhex(std::int32_t value) {
  char text[16];
  // Subtracting as unsigned avoids the overflow of negating the smallest value: -16 gives "-0x10"
  // and the minimum gives "-0x80000000", which fits the buffer.
  std::uint32_t magnitude = value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  std::snprintf(text, sizeof text, "%s0x%lx", value < 0 ? "-" : "", static_cast<unsigned long>(magnitude));
  return text;
}

// A field read whole as a number in automatic base; none when empty or not all digits.
std::optional<std::int32_t> fieldnumber(HWND dialog, int id) {
  char text[64] = {};
  GetDlgItemTextA(dialog, id, text, sizeof text);
  std::string_view t(text);
  std::int32_t value = 0;
  if (t.empty() || kiv::buftol(t, value, 1) != t.size()) return std::nullopt;
  return value;
}

}  // namespace

// A nonzero result keeps the message from the dialog's own handling, and FALSE lets it through. A
// bad number therefore holds the dialog open, while a valid IDOK goes on to close it.
UINT_PTR CALLBACK MemHookProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG: {
      const auto* open = reinterpret_cast<const OPENFILENAMEA*>(lparam);
      auto* range = open ? reinterpret_cast<DumpRange*>(open->lCustData) : nullptr;
      SetPropA(dialog, kRangeProperty, range);
      if (range) {
        SetDlgItemTextA(dialog, kFromField, signedhex(range->start).c_str());
        SetDlgItemTextA(dialog, kToField, signedhex(range->end).c_str());
      }
      return TRUE;
    }
    case WM_PAINT:
      kiv::views::Host::paintdialogframes(dialog, 1);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wparam) == IDOK) {
        std::optional<std::int32_t> from = fieldnumber(dialog, kFromField), to = fieldnumber(dialog, kToField);
        if (!from || !to) {
          MessageBeep(MB_OK);
          return TRUE;  // the dialog stays
        }
        // Both ends are stored together and only when both parse, so the range never mixes a new
        // end with an old one.
        if (auto* range = static_cast<DumpRange*>(GetPropA(dialog, kRangeProperty))) *range = {*from, *to};
      }
      return FALSE;
    case WM_DESTROY:
      // A property must be removed before its window is gone; the range itself belongs to dumpfile
      // and is not freed here.
      RemovePropA(dialog, kRangeProperty);
      return FALSE;
    default:
      return FALSE;
  }
}
