// The program's files, functions and symbols found by name: the File, Function and Symbol
// Browser dialogs (FILEBROWSER, FUNCBROWSER, FUNCSELECT, SYMBBROWSER, SYMBSELECT), which leave
// the chosen name in the views' selection; the file, function and symbol list windows with
// their tags (F opens a file, Shift+F the file's function list, L a file, E a function, S
// switches a function on or off, V opens the word popup); the Save and Print of the file and
// function lists; Any Source, a browser of a file chosen in the open dialog; and the interrupt
// list read from a file and shown in "Interrupt Vectors".
//
// The texts are model/browselists'; the list windows are the shell's (Host::createlistwindow).
// A hosted list's own window text is its text without markup or blank lines, for whoever
// reads windows.
#include <windows.h>

#include <commdlg.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "kiv/base/messages.h"
#include "kiv/shared/listtext.h"
#include "kiv/shared/printing.h"
#include "kiv/views/host.h"
#include "kiv/views/model/browselists.h"
#include "kiv/views/model/viewtext.h"
#include "kiv/views/painting.h"
#include "kiv/views/state.h"
#include "kiv/views/views.h"

namespace kiv::views {
namespace {

enum Control : int {
  idOk = 601, idCancel = 602, idDefault = 603, idSelect = 609, idFile = 610, idFunction = 611, idSymbol = 612,
  idValue = 613, idSymbolSelect = 614, idVectors = 106, idVectorsClose = 304,
};
enum HelpContexts : int { helpFileBrowser = 1, helpFunctionBrowser = 2, helpSymbolBrowser = 16 };
constexpr int kFunctionListOptions = 1, kFileListOptions = 2, kSymbolListKind = 0x21;

std::string itemtext(HWND dialog, int id) {
  char buf[1024] = "";
  HWND box = GetDlgItem(dialog, id);
  LRESULT i = SendMessageA(box, CB_GETCURSEL, 0, 0);
  if (i != CB_ERR && SendMessageA(box, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0) < static_cast<LRESULT>(sizeof buf))
    SendMessageA(box, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
  else GetDlgItemTextA(dialog, id, buf, sizeof buf);
  return buf;
}

void addstring(HWND box, const std::string& text) { SendMessageA(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())); }

// The current position's file and function, for the Default buttons.
const FuncRecord* currentfunction(Host& s) {
  const FrameRecord* at = s.dbg->frames.top();
  return at ? at->func : nullptr;
}

struct DialogRecord {
  Host* shell;
  bool select;  // FUNCSELECT or SYMBSELECT
};

// A browse dialog's record: handed over with its first message and kept in its user word.
DialogRecord* dialogrecord(HWND dialog, UINT message, LPARAM lparam) {
  if (message == WM_INITDIALOG) SetWindowLongPtrA(dialog, DWLP_USER, lparam);
  return reinterpret_cast<DialogRecord*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

void listfunctions(Host& s, HWND dialog, std::string_view file) {
  HWND box = GetDlgItem(dialog, idFunction);
  SendMessageA(box, CB_RESETCONTENT, 0, 0);
  for (const FuncRecord* fn : browserfunctions(s.dbg->debug.files(), file)) addstring(box, fn->name);
}

// Ends a browse dialog; Cancel and Esc forget the choice.
void enddialog(Host& s, HWND dialog, bool chosen) {
  if (!chosen) stateof(s).selection.clear();
  EndDialog(dialog, chosen ? 1 : 0);
}

INT_PTR CALLBACK filebrowserproc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  DialogRecord* d = dialogrecord(dialog, message, lparam);
  if (message == WM_INITDIALOG) {
    browserlistfiles(*d->shell, dialog, false);
    return TRUE;
  }
  if (!d || message != WM_COMMAND) return FALSE;
  Host& s = *d->shell;
  switch (LOWORD(wparam)) {
    case idFile:
      if (HIWORD(wparam) == CBN_SELCHANGE || HIWORD(wparam) == CBN_EDITCHANGE) stateof(s).selection = itemtext(dialog, idFile);
      if (HIWORD(wparam) == CBN_DBLCLK) enddialog(s, dialog, true);
      return TRUE;
    case idDefault:
      if (const FuncRecord* fn = currentfunction(s); fn && fn->file) preselectfile(s, dialog, fn->file->name);
      return TRUE;
    case idOk: enddialog(s, dialog, true); return TRUE;
    case IDCANCEL:
    case idCancel: enddialog(s, dialog, false); return TRUE;
  }
  return FALSE;
}

INT_PTR CALLBACK functionbrowserproc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  DialogRecord* d = dialogrecord(dialog, message, lparam);
  if (message == WM_INITDIALOG) {
    browserlistfiles(*d->shell, dialog, true);
    listfunctions(*d->shell, dialog, kAllFiles);
    if (const FuncRecord* fn = currentfunction(*d->shell)) preselectfunction(*d->shell, dialog, fn->name);
    return TRUE;
  }
  if (!d || message != WM_COMMAND) return FALSE;
  Host& s = *d->shell;
  std::string& selection = stateof(s).selection;
  switch (LOWORD(wparam)) {
    case idFile:
      if (HIWORD(wparam) == CBN_SELCHANGE) {
        selection = itemtext(dialog, idFile);
        listfunctions(s, dialog, selection);
      } else if (HIWORD(wparam) == CBN_EDITCHANGE) {
        selection = itemtext(dialog, idFile);
      }
      return TRUE;
    case idFunction:
      if (HIWORD(wparam) == CBN_SELCHANGE || HIWORD(wparam) == CBN_EDITCHANGE) selection = itemtext(dialog, idFunction);
      if (HIWORD(wparam) == CBN_DBLCLK) enddialog(s, dialog, true);
      return TRUE;
    case idDefault:
      if (const FuncRecord* fn = currentfunction(s)) preselectfunction(s, dialog, fn->name);
      return TRUE;
    case idSelect: {
      std::string function = itemtext(dialog, idFunction);
      if (function.empty()) {
        Host::messbeep();
        return TRUE;
      }
      selection = function;
      enddialog(s, dialog, true);
      return TRUE;
    }
    case idOk: enddialog(s, dialog, true); return TRUE;
    case IDCANCEL:
    case idCancel: enddialog(s, dialog, false); return TRUE;
  }
  return FALSE;
}

// The Value field follows the symbol chosen or typed.
void showsymbolvalue(Host& s, HWND dialog) {
  std::string& selection = stateof(s).selection;
  const SymbolRecord* sym = s.dbg->core.syms.rensym(selection);
  SetDlgItemTextA(dialog, idValue, sym ? Debugger::hexstrpad(sym->value).c_str() : "");
}

INT_PTR CALLBACK symbolbrowserproc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  DialogRecord* d = dialogrecord(dialog, message, lparam);
  if (message == WM_INITDIALOG) {
    HWND box = GetDlgItem(dialog, idSymbol);
    for (const SymbolRecord& sym : d->shell->dbg->core.syms.records())
      if (!sym.name.empty() && sym.name[0] != '.') addstring(box, sym.name);
    return TRUE;
  }
  if (!d || message != WM_COMMAND) return FALSE;
  Host& s = *d->shell;
  switch (LOWORD(wparam)) {
    case idSymbol:
      if (HIWORD(wparam) == CBN_SELCHANGE || HIWORD(wparam) == CBN_EDITCHANGE) {
        stateof(s).selection = itemtext(dialog, idSymbol);
        showsymbolvalue(s, dialog);
      }
      return TRUE;
    case idSymbolSelect:
      if (d->select && s.dbg->core.syms.rensym(stateof(s).selection)) EndDialog(dialog, 1);
      else Host::messbeep();
      return TRUE;
    case idOk: EndDialog(dialog, 0); return TRUE;  // Close keeps the choice
    case IDCANCEL: enddialog(s, dialog, false); return TRUE;
  }
  return FALSE;
}

INT_PTR CALLBACK interruptsproc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    auto* list = reinterpret_cast<const std::vector<InterruptEntry>*>(lparam);
    if (list)
      for (const InterruptEntry& e : *list)
        SendDlgItemMessageA(dialog, idVectors, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(interruptline(e).c_str()));
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  if (LOWORD(wparam) == idVectorsClose) EndDialog(dialog, 1);
  if (LOWORD(wparam) == IDCANCEL) EndDialog(dialog, 0);
  return TRUE;
}

int browsedialog(Host& s, HWND owner, const char* name, DLGPROC proc, int help, bool select) {
  HelpContext context(s, help);
  DialogRecord d{&s, select};
  return static_cast<int>(DialogBoxParamA(s.instance, name, owner, proc, reinterpret_cast<LPARAM>(&d)));
}

// A hosted list's window text: its lines without markup, blank lines or the blanks around them.
void setplaintext(HWND list, const std::string& text) {
  std::string plain;
  for (int n = 1, count = textlinecount(text); n <= count; ++n) {
    std::string line = shell::printableline(textline(text, n));
    std::size_t first = line.find_first_not_of(' '), last = line.find_last_not_of(' ');
    if (first != std::string::npos) plain += line.substr(first, last - first + 1) + "\n";
  }
  SetWindowTextA(list, plain.c_str());
}

// Hands a list its text.
void filllist(Host& s, HWND list, const std::string& text, bool hosted) {
  s.listwintext(list, text, 0);
  if (hosted) setplaintext(list, text);
}

void opensymbolslist(Host& s, int id) {
  s.cursorwait();
  std::vector<const SymbolRecord*> order;
  if (id == CM_SYMBOLSBYNAME) {
    s.statustext(StatusField::right, "Sorting Symbols");
    order = symbolsbyname(s.dbg->core.syms.records());
    s.statustext(StatusField::right, "");
  } else {
    order = symbolsbyvalue(s.dbg->core.syms.records());
  }
  HWND list = s.createlistwindow("Symbols", kSymbolListKind, 0, {});
  if (!list) s.dbg->puterror("Can't create window for Symbols\n");
  else filllist(s, list, symbollisttext(order, s.dbg->loader.sections(), s.dbg->loader.modulesections()), false);
  s.cursorstd();
}

// List window messages: a line's length and a copy of it, the line count, and the
// overwrite of a line's first bytes (the text keeping its length).
constexpr UINT kLineLength = 1026, kCopyLine = 1028, kOverwriteLine = 1042, kLineCount = 1045;

std::string listline(HWND list, int n) {
  std::string line(static_cast<std::size_t>(SendMessageA(list, kLineLength, static_cast<WPARAM>(n), 0)) + 1, '\0');
  SendMessageA(list, kCopyLine, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(line.data()));
  line.resize(line.size() - 1);
  return line;
}

// The list's text, line by line through its messages.
std::string listtext(HWND list) {
  std::string text;
  for (int n = 1, count = static_cast<int>(SendMessageA(list, kLineCount, 0, 0)); n <= count; ++n)
    text += listline(list, n) + "\n";
  return text;
}

// A click on an on/off tag: the function switched through the command language, and the
// line's tag rewritten in place with the state the function now has.
void toggleactivity(Host& s, HWND list, int line) {
  std::string shown = listline(list, line);
  std::string name = functiontagname(shown);
  std::optional<std::string> command = onoffcommand(shown);
  const FuncRecord* fn = name.empty() ? nullptr : s.dbg->debug.findfunc(name, nullptr);
  if (!fn || !command) return;
  s.runcommand(command->c_str());
  std::string replacement = onoffreplacement(fn->activity != 0);
  shell::ListLineWrite write{replacement.data(), static_cast<std::uint16_t>(replacement.size())};
  SendMessageA(list, kOverwriteLine, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(&write));
  setplaintext(list, listtext(list));
}

// The saved file and function lists, chosen in a save dialog.
void savelist(Host& s, int options) {
  bool files = options == kFileListOptions;
  std::string text = files ? savedfilelisttext(s.dbg->debug.files()) : savedfunctionlisttext(s.dbg->debug.files(), false);
  savetextfile(s, files ? "Files(*.fls)\0*.fls\0All Files(*.*)\0*.*\0" : "Functions(*.fns)\0*.fns\0All Files(*.*)\0*.*\0",
               files ? "File List" : "Function List", text);
}

// The printed file and function lists, a line at a time from their saved form.
struct PrintedList {
  std::string text;
  std::size_t next = 0;
  std::string line;
};

const char* printsource(int first, void* a, void*) {
  auto& p = *static_cast<PrintedList*>(a);
  if (first) p.next = 0;
  if (p.next >= p.text.size()) return nullptr;
  std::size_t end = p.text.find('\n', p.next);
  end = end == std::string::npos ? p.text.size() : end + 1;
  p.line = p.text.substr(p.next, end - p.next);
  p.next = end;
  return p.line.c_str();
}

void printlist(Host& s, int options) {
  bool files = options == kFileListOptions;
  PrintedList p;
  p.text = files ? savedfilelisttext(s.dbg->debug.files()) : savedfunctionlisttext(s.dbg->debug.files(), true);
  if (files && browserfiles(s.dbg->debug.files()).empty()) p.text.clear();
  s.cursorwait();
  s.printfile(files ? "Files List" : "Functions List", printsource, &p, nullptr);
  s.cursorstd();
}

// Any Source: a source file chosen in the open dialog "Source Browser", in a browser. The
// dialog starts from the last choice.
void openanysource(Host& s) {
  std::string& last = stateof(s).anysource;
  char name[511] = "";
  last.copy(name, sizeof name - 1);
  OPENFILENAMEA dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = s.frame;
  dialog.lpstrFilter = "Source Files\0*.c;*.h;*.s\0";
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = name;
  dialog.nMaxFile = sizeof name;
  dialog.lpstrTitle = "Source Browser";
  dialog.Flags = OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY | OFN_EXPLORER;
  if (!GetOpenFileNameA(&dialog)) return;
  last = name;
  browsefile(s, last, nullptr, 0);
}

}  // namespace

void browserlistfiles(Host& s, HWND dialog, bool allentry) {
  HWND box = GetDlgItem(dialog, idFile);
  for (const std::string& name : browserfiles(s.dbg->debug.files())) addstring(box, name);
  if (s.dbg->debug.files().empty()) return;
  if (allentry) addstring(box, kAllFiles);
  else if (const FuncRecord* fn = currentfunction(s); fn && fn->file) preselectfile(s, dialog, fn->file->name);
}

void preselectfile(Host& s, HWND dialog, const std::string& name) {
  HWND box = GetDlgItem(dialog, idFile);
  SendMessageA(box, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name.c_str()));
  SendMessageA(box, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
  stateof(s).selection = name;
  SetFocus(box);
}

void preselectfunction(Host& s, HWND dialog, const std::string& name) {
  listfunctions(s, dialog, kAllFiles);
  SendDlgItemMessageA(dialog, idFile, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(kAllFiles));
  HWND box = GetDlgItem(dialog, idFunction);
  SendMessageA(box, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name.c_str()));
  SendMessageA(box, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
  stateof(s).selection = name;
  SetFocus(box);
}

HWND openfilebrowser(Host& s) {
  HWND list = s.createlistwindow("File Browser", 1, kFileListOptions, {});
  if (!list) {
    s.dbg->puterror("Can't create window for File Browser\n");
    return nullptr;
  }
  filllist(s, list, filelisttext(s.dbg->debug.files()), true);
  return list;
}

HWND openfunctionbrowser(Host& s, const std::string* file) {
  std::string title = "Function Browser";
  if (file) title += " for " + *file;
  HWND list = s.createlistwindow(title.c_str(), 1, kFunctionListOptions, file ? *file : std::string());
  if (!list) {
    s.dbg->puterror("Can't create window for Function Browser\n");
    return nullptr;
  }
  filllist(s, list, functionlisttext(s.dbg->debug.files(), file), true);
  return list;
}

bool listtag(Host& s, HWND list, char kind, const std::string& text, int line, UINT keys, LPARAM point) {
  switch (kind) {
    case 'E': {
      std::string file = listlinefile(listtext(list), line);
      browsefunction(s, text, file.empty() ? nullptr : &file, 0);
      return true;
    }
    case 'F':
      if (keys & MK_SHIFT) openfunctionbrowser(s, &text);
      else browsefile(s, text, s.dbg->debug.findfile(text), 0);
      return true;
    case 'L': browsefile(s, text, s.dbg->debug.findfile(text), 0); return true;
    case 'S': toggleactivity(s, list, line); return true;
    case 'V':
      stateof(s).word = text;
      viewwordaction(s, list, point, keys, langc, nullptr);
      return true;
    default: s.dbg->puterror({"!!! SELECT ", std::string(1, kind), text, "\n"}); return true;
  }
}

bool listcommand(Host& s, int id, int options) {
  if (options != kFileListOptions && options != kFunctionListOptions) return false;
  if (id == CM_CHILDSAVE) savelist(s, options);
  else if (id == CM_CHILDPRINT) printlist(s, options);
  else return false;
  return true;
}

bool loadinterrupts(Host& s, const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    MessageBoxA(nullptr, path.c_str(), msgtext(Text::cantopeninterrupts).data(), MB_OK);
    return false;
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::optional<std::vector<InterruptEntry>> list = parseinterrupts(bytes);
  if (!list) {
    MessageBoxA(nullptr, "Too Many Interrupts (Max 128)", "Interrupts", MB_OK);
    return false;
  }
  stateof(s).interrupts = std::move(list);
  return true;
}

const std::vector<InterruptEntry>& interrupts(Host& s) {
  static const std::vector<InterruptEntry> none;
  const auto& list = stateof(s).interrupts;
  return list ? *list : none;
}

int showinterrupts(Host& s) {
  const auto& list = stateof(s).interrupts;
  return static_cast<int>(DialogBoxParamA(s.instance, "KIVSHOWIT", s.frame, interruptsproc,
                                          reinterpret_cast<LPARAM>(list ? &*list : nullptr)));
}

int selectfile(Host& s, HWND owner) { return browsedialog(s, owner, "FILEBROWSER", filebrowserproc, helpFileBrowser, false); }

int selectfunction(Host& s, HWND owner, bool select) {
  return browsedialog(s, owner, select ? "FUNCSELECT" : "FUNCBROWSER", functionbrowserproc, helpFunctionBrowser, select);
}

int selectsymbol(Host& s, HWND owner, bool select) {
  return browsedialog(s, owner, select ? "SYMBSELECT" : "SYMBBROWSER", symbolbrowserproc, helpSymbolBrowser, select);
}

const std::string& browserselection(Host& s) { return stateof(s).selection; }

// The Browse menu's items of this file; false for others.
bool listframecommand(Host& s, int id) {
  switch (id) {
    case CM_FILELIST: openfilebrowser(s); return true;
    case CM_FUNCTIONLIST: openfunctionbrowser(s, nullptr); return true;
    case CM_SYMBOLSBYADDRESS:
    case CM_SYMBOLSBYNAME: opensymbolslist(s, id); return true;
    case CM_BROWSEFILE:
      if (selectfile(s, s.frame) == 1 && !stateof(s).selection.empty())
        browsefile(s, stateof(s).selection, s.dbg->debug.findfile(stateof(s).selection), 0);
      return true;
    case CM_BROWSEFUNCTION:
      if (selectfunction(s, s.frame, false) == 1 && !stateof(s).selection.empty())
        browsefunction(s, stateof(s).selection, nullptr, 0);
      return true;
    case CM_SYMBOLS: selectsymbol(s, s.frame, false); return true;
    case CM_ANYSOURCE: openanysource(s); return true;
    default: return false;
  }
}

}  // namespace kiv::views
