// The step and go editors (STEPEDIT, GOEDIT, STEPTOFN) and the code and data event editors
// (BKPTEDIT, BKPTDEDIT), and the time event editor (BKPTTEDIT), which makes no event.
//
// Each dialog fills its combo boxes from the debug information, checks its fields on Ok as
// model/commands does, and runs the one command line that model/commands builds; nothing
// here makes an event directly, and the only change made without a command is the edited
// event's on/off flag, which On/off switches at once. The editor replaces an edited event by
// running the new command first and removing the old event only once a new one exists, so a
// refused edit loses nothing.
#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kiv/base/messages.h"
#include "kiv/core/expr.h"

#include "kiv/views/host.h"
#include "kiv/views/model/browselists.h"
#include "kiv/views/model/commands.h"
#include "kiv/views/painting.h"
#include "kiv/views/state.h"
#include "kiv/views/views.h"

namespace kiv::views {
namespace {

// Controls of the dialogs.
enum Control : int {
  idWhole = 101, idOnEntry = 102, idCount = 107, idHitCount = 109, idLine = 109, idAssembler = 110, idStart = 111,
  idAddress = 113, idEnd = 113, idStatus = 115, idAction = 117, idEventAddress = 119, idStepOk = 120,
  idStepCancel = 121, idBreak = 140, idWatch = 141, idEventOk = 150, idEventCancel = 151, idFile = 610,
  idFunction = 611, idVariable = 615, idRead = 160, idWrite = 161, idAccess = 162, idOnOff = 801,
};

std::string fieldtext(HWND dialog, int id) {
  char buf[kCommandBuffer];
  GetDlgItemTextA(dialog, id, buf, sizeof buf);
  return buf;
}

void errorbox(HWND owner, const std::string& text) { MessageBoxA(owner, text.c_str(), "Error", MB_OK | MB_ICONEXCLAMATION); }

// The functions of one file, or of all files for none or "*.*".
void listfunctions(Host& s, HWND combo, const std::string& file) {
  SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  for (const FuncRecord* fn : browserfunctions(s.dbg->debug.files(), file))
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(fn->name.c_str()));
}

std::string comboselection(HWND dialog, int id) {
  HWND combo = GetDlgItem(dialog, id);
  LRESULT i = SendMessageA(combo, CB_GETCURSEL, 0, 0);
  if (i == CB_ERR) return fieldtext(dialog, id);
  char buf[kCommandBuffer];
  if (SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0) >= static_cast<LRESULT>(sizeof buf)) return {};
  SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
  return buf;
}

// ---- step and go editors ----

struct StepGoState {
  Host* shell;
  int item;
  StepGoFields fields;
  bool filling = false;  // a field set by the dialog itself empties nothing
};

INT_PTR CALLBACK stepgoproc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* st = reinterpret_cast<StepGoState*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      st = reinterpret_cast<StepGoState*>(lparam);
      SetWindowLongPtrA(dialog, DWLP_USER, lparam);
      // The File box shows the file of the current position, so that a line typed alone
      // runs to that line of it; the keyboard stays in the Function box.
      browserlistfiles(*st->shell, dialog, false);
      listfunctions(*st->shell, GetDlgItem(dialog, idFunction), {});
      return TRUE;
    case WM_COMMAND: {
      int id = LOWORD(wparam), code = HIWORD(wparam);
      if (id == idFile && code == CBN_SELCHANGE) {
        listfunctions(*st->shell, GetDlgItem(dialog, idFunction), comboselection(dialog, idFile));
      } else if (code == EN_CHANGE && !st->filling && st->item != itemsteptoentry && st->item != itemgotoentry) {
        // Of two conflicting fields the one typed into empties the other.
        int other = st->item == itemgotill ? (id == idLine ? idAddress : id == idAddress ? idLine : 0)
                                           : (id == idLine ? idCount : id == idCount ? idLine : 0);
        if (other && !fieldtext(dialog, id).empty() && !fieldtext(dialog, other).empty()) {
          st->filling = true;
          SetDlgItemTextA(dialog, other, "");
          st->filling = false;
        }
      } else if (id == idStepOk) {
        StepGoFields f;
        f.function = fieldtext(dialog, idFunction);
        f.file = fieldtext(dialog, idFile);
        bool entry = st->item == itemsteptoentry || st->item == itemgotoentry;
        if (!entry) {
          f.line = fieldtext(dialog, idLine);
          if (st->item == itemstepuntil) f.count = fieldtext(dialog, idCount);
          if (st->item == itemgotill) f.address = fieldtext(dialog, idAddress);
        }
        f.assembler = IsDlgButtonChecked(dialog, idAssembler) == BST_CHECKED;
        if (std::string error = checkstepgo(st->item, f); !error.empty()) {
          errorbox(dialog, error);
          return TRUE;
        }
        st->fields = f;
        EndDialog(dialog, 1);
      } else if (id == idStepCancel || id == IDCANCEL) {
        EndDialog(dialog, 0);
      }
      return TRUE;
    }
  }
  return FALSE;
}

void stepgodialog(Host& s, int item) {
  const char* name = item == itemstepuntil ? "STEPEDIT" : item == itemgotill ? "GOEDIT" : "STEPTOFN";
  StepGoState st{&s, item, {}};
  if (DialogBoxParamA(s.instance, name, s.frame, stepgoproc, reinterpret_cast<LPARAM>(&st)) != 1) return;
  std::optional<std::uint32_t> first;
  if (!st.fields.function.empty())
    if (const FuncRecord* fn = s.dbg->debug.findfunc(st.fields.function, nullptr)) first = fn->firstline;
  Command c = stepgocommand(item, st.fields, first);
  if (!c.ok()) errorbox(s.frame, c.error);
  else s.runcommand(c.text.c_str());
}

// ---- event editors ----

// The fields both event editors show alike: Breakpoint or Watchpoint, the status, the hit
// count and the action, from the edited event or for a new one.
void showeventfields(HWND dialog, const EventRecord* e) {
  HWND status = GetDlgItem(dialog, idStatus);
  SendMessageA(status, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Active"));
  SendMessageA(status, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Suspended"));
  SendMessageA(status, CB_SETCURSEL, e && !e->on ? 1 : 0, 0);
  CheckDlgButton(dialog, idBreak, e && e->watch ? BST_UNCHECKED : BST_CHECKED);
  CheckDlgButton(dialog, idWatch, e && e->watch ? BST_CHECKED : BST_UNCHECKED);
  if (!e) return;
  SetDlgItemTextA(dialog, idHitCount, std::to_string(e->count).c_str());
  SetDlgItemTextA(dialog, idAction, e->block.c_str());
}

// On/off: the status shown flips, and an edited event is switched at once, its line mark
// and its line in the breakpoint browser repainted while the editor stays open (a Cancel
// keeps the event so switched).
void eventonoff(HWND dialog, Host& s, const EventRecord* e) {
  HWND status = GetDlgItem(dialog, idStatus);
  SendMessageA(status, CB_SETCURSEL, SendMessageA(status, CB_GETCURSEL, 0, 0) == 0 ? 1 : 0, 0);
  if (!e) return;
  s.dbg->events.set(e->on ? 's' : 'a', e->number);
  eventschanged(s);
}

// ---- code event editor ----

struct EventState {
  Host* shell;
  const EventRecord* edit;
  bool whole = false;  // the Whole / On Entry choice, kept in the views' state between openings
};

void filllinerange(HWND dialog, const FuncRecord* fn, bool whole) {
  SetDlgItemTextA(dialog, idStart, fn ? std::to_string(fn->firstline).c_str() : "");
  SetDlgItemTextA(dialog, idEnd, fn ? std::to_string(whole ? fn->lastline : fn->firstline).c_str() : "");
}

void eventinit(HWND dialog, EventState& st) {
  st.whole = stateof(*st.shell).wholeentry;
  browserlistfiles(*st.shell, dialog, true);
  listfunctions(*st.shell, GetDlgItem(dialog, idFunction), {});
  showeventfields(dialog, st.edit);
  if (const EventRecord* e = st.edit) {
    if (e->subkind == 't') {
      if (e->file) SetDlgItemTextA(dialog, idFile, e->file->name.c_str());
      if (e->func) {
        SetDlgItemTextA(dialog, idFunction, e->func->name.c_str());
        SetDlgItemTextA(dialog, idFile, kAllFiles);
        st.whole = e->lastline == e->func->lastline;
      }
      if (e->firstline) SetDlgItemTextA(dialog, idStart, std::to_string(e->firstline).c_str());
      if (e->lastline) SetDlgItemTextA(dialog, idEnd, std::to_string(e->lastline).c_str());
    } else if (e->subkind == 'a') {
      char hex[16];
      wsprintfA(hex, "0x%x", e->address);
      SetDlgItemTextA(dialog, idEventAddress, hex);
    } else if (e->subkind == 's') {
      SetDlgItemTextA(dialog, idEventAddress, e->text.c_str());
    }
  }
  stateof(*st.shell).wholeentry = st.whole;
  CheckRadioButton(dialog, idWhole, idOnEntry, st.whole ? idWhole : idOnEntry);
}

// Runs an editor's command; an edited event is removed only after its replacement exists,
// so a command that the core refuses leaves the old event as it was.
void replaceevent(HWND dialog, Host& s, const EventRecord* edit, const std::string& command) {
  int editednumber = edit ? edit->number : 0;
  int before = s.dbg->events.last();
  std::size_t count = s.dbg->events.size();
  s.runcommand(command.c_str());
  bool made = s.dbg->events.size() > count || s.dbg->events.last() != before;
  if (made && editednumber) s.dbg->events.remove(editednumber, false);
  if (made && SendDlgItemMessageA(dialog, idStatus, CB_GETCURSEL, 0, 0) == 1)
    s.dbg->docmd(suspendcommand(s.dbg->events.last()).c_str(), 0);
  if (made) refreshbreakpoints(s);
  EndDialog(dialog, made ? 1 : 0);
}

// Runs the code editor's command.
void eventok(HWND dialog, EventState& st) {
  Host& s = *st.shell;
  CodeEventFields f;
  f.watch = IsDlgButtonChecked(dialog, idWatch) == BST_CHECKED;
  f.hitcount = fieldtext(dialog, idHitCount);
  f.function = fieldtext(dialog, idFunction);
  f.file = fieldtext(dialog, idFile);
  if (f.file == kAllFiles && !f.function.empty()) f.file.clear();
  f.address = fieldtext(dialog, idEventAddress);
  f.start = fieldtext(dialog, idStart);
  f.end = fieldtext(dialog, idEnd);
  f.action = fieldtext(dialog, idAction);
  bool symbol = !f.address.empty() && s.dbg->core.syms.rensym(f.address) != nullptr;
  Command c = codeeventcommand(f, symbol);
  if (!c.ok()) {
    errorbox(dialog, c.error);
    return;
  }
  replaceevent(dialog, s, st.edit, c.text);
}

INT_PTR CALLBACK eventproc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* st = reinterpret_cast<EventState*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      st = reinterpret_cast<EventState*>(lparam);
      SetWindowLongPtrA(dialog, DWLP_USER, lparam);
      eventinit(dialog, *st);
      return TRUE;
    case WM_COMMAND: {
      int id = LOWORD(wparam), code = HIWORD(wparam);
      Host& s = *st->shell;
      if (id == idWhole || id == idOnEntry) {
        st->whole = stateof(s).wholeentry = id == idWhole;
        if (const FuncRecord* fn = s.dbg->debug.findfunc(comboselection(dialog, idFunction), nullptr))
          filllinerange(dialog, fn, st->whole);
      } else if (id == idFile && code == CBN_SELCHANGE) {
        listfunctions(s, GetDlgItem(dialog, idFunction), comboselection(dialog, idFile));
        filllinerange(dialog, nullptr, st->whole);
      } else if (id == idFunction && code == CBN_SELCHANGE) {
        filllinerange(dialog, s.dbg->debug.findfunc(comboselection(dialog, idFunction), nullptr), st->whole);
      } else if (id == idOnOff) {
        eventonoff(dialog, s, st->edit);
      } else if (id == idEventOk) {
        eventok(dialog, *st);
      } else if (id == idEventCancel || id == IDCANCEL) {
        EndDialog(dialog, 0);
      }
      return TRUE;
    }
  }
  return FALSE;
}

// ---- data event editor ----

// The globals of one file, or of all files for "*.*", in list order: the entries of the
// Variable box, found again by their position.
std::vector<const VarRecord*> globalsof(Host& s, const std::string& file) { return browserglobals(s.dbg->debug.files(), file); }

struct DataState {
  Host* shell;
  const EventRecord* edit;
  std::string scope = kAllFiles;
};

void listglobals(HWND dialog, DataState& st) {
  HWND box = GetDlgItem(dialog, idVariable);
  SendMessageA(box, CB_RESETCONTENT, 0, 0);
  for (const VarRecord* v : globalsof(*st.shell, st.scope))
    SendMessageA(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(v->name.c_str()));
}

// The name of the file whose globals hold the variable an expression begins with ("table"
// of "table[2]"), or empty.
std::string variablefile(Host& s, const std::string& expression) {
  std::size_t end = 0;
  while (end < expression.size() && (std::isalnum(static_cast<unsigned char>(expression[end])) || expression[end] == '_')) ++end;
  std::string name = expression.substr(0, end);
  for (const std::string& file : browserfiles(s.dbg->debug.files()))
    for (const VarRecord* v : globalsof(s, file))
      if (v->name == name) return file;
  return {};
}

void datainit(HWND dialog, DataState& st) {
  browserlistfiles(*st.shell, dialog, true);
  SetDlgItemTextA(dialog, idFile, kAllFiles);
  listglobals(dialog, st);
  for (int id : {idRead, idWrite, idAccess}) ShowWindow(GetDlgItem(dialog, id), SW_HIDE);
  showeventfields(dialog, st.edit);
  if (const EventRecord* e = st.edit) {
    // The event's variable chosen in the list (or, an expression, shown as typed), and its
    // file shown; the list stays that of every file.
    std::vector<const VarRecord*> globals = globalsof(*st.shell, st.scope);
    auto at = std::find_if(globals.begin(), globals.end(), [&](const VarRecord* v) { return v->name == e->text; });
    if (at != globals.end()) SendDlgItemMessageA(dialog, idVariable, CB_SETCURSEL, static_cast<WPARAM>(at - globals.begin()), 0);
    else SetDlgItemTextA(dialog, idVariable, e->text.c_str());
    if (std::string file = variablefile(*st.shell, e->text); !file.empty()) SetDlgItemTextA(dialog, idFile, file.c_str());
  }
}

// The variable of the event: the entry chosen in the list, found by its place in the list;
// or the text typed into the Variable field, which must name an object that the target's
// memory holds (a name of the list, or an expression such as "table[2]"). A typed text that
// does not is refused with the evaluator's reason; nothing chosen or typed does nothing.
std::optional<std::string> datavariable(HWND dialog, DataState& st) {
  Host& s = *st.shell;
  std::string typed = fieldtext(dialog, idVariable);
  LRESULT chosen = SendDlgItemMessageA(dialog, idVariable, CB_GETCURSEL, 0, 0);
  std::vector<const VarRecord*> globals = globalsof(s, st.scope);
  if (chosen != CB_ERR && static_cast<std::size_t>(chosen) < globals.size() &&
      globals[static_cast<std::size_t>(chosen)]->name == typed)
    return typed;
  std::size_t first = typed.find_first_not_of(' '), last = typed.find_last_not_of(' ');
  if (first == std::string::npos) return std::nullopt;
  typed = typed.substr(first, last - first + 1);
  const char* p = typed.c_str();
  int error = 0;
  std::unique_ptr<ExprResult> r = s.dbg->xexpr(p, error, false);
  std::string why = error ? msgtext(error)
                    : *p          ? msgtext(msgsyntax)  // text after the expression
                    : !r || r->kind == rkvalue ? std::string(msgtext(Text::badvariablebreak))
                                               : std::string();
  if (!why.empty()) {
    errorbox(dialog, why + ": " + typed);
    return std::nullopt;
  }
  return typed;
}

void dataok(HWND dialog, DataState& st) {
  std::optional<std::string> variable = datavariable(dialog, st);
  if (!variable) return;
  Command c = dataeventcommand(IsDlgButtonChecked(dialog, idWatch) == BST_CHECKED, fieldtext(dialog, idHitCount),
                               *variable, fieldtext(dialog, idAction));
  if (!c.ok()) {
    errorbox(dialog, c.error);
    return;
  }
  // The command made is shown through the error routine (the Error box, or the output while a
  // command file runs) before it runs.
  st.shell->dbg->puterror({"VAR EVENT DOCMD: ", c.text});
  replaceevent(dialog, *st.shell, st.edit, c.text);
}

INT_PTR CALLBACK dataproc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* st = reinterpret_cast<DataState*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      st = reinterpret_cast<DataState*>(lparam);
      SetWindowLongPtrA(dialog, DWLP_USER, lparam);
      datainit(dialog, *st);
      return TRUE;
    case WM_COMMAND: {
      int id = LOWORD(wparam), code = HIWORD(wparam);
      if (id == idFile && code == CBN_SELCHANGE) {
        st->scope = comboselection(dialog, idFile);
        listglobals(dialog, *st);
      } else if (id == idOnOff) {
        eventonoff(dialog, *st->shell, st->edit);
      } else if (id == idEventOk) {
        dataok(dialog, *st);
      } else if (id == idEventCancel || id == IDCANCEL) {
        EndDialog(dialog, 0);
      }
      return TRUE;
    }
  }
  return FALSE;
}

// ---- time event editor ----

// The time event editor shows the code editor's fields but makes no event, since the core
// has no time events: On/off flips the status shown, Ok and Cancel end it.
INT_PTR CALLBACK timeproc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
  if (message == WM_INITDIALOG) {
    showeventfields(dialog, nullptr);
    CheckRadioButton(dialog, idWhole, idOnEntry, idOnEntry);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  switch (LOWORD(wparam)) {
    case idOnOff: {
      HWND status = GetDlgItem(dialog, idStatus);
      SendMessageA(status, CB_SETCURSEL, SendMessageA(status, CB_GETCURSEL, 0, 0) == 0 ? 1 : 0, 0);
      return TRUE;
    }
    case idEventOk: EndDialog(dialog, 1); return TRUE;
    case idEventCancel:
    case IDCANCEL: EndDialog(dialog, 0); return TRUE;
  }
  return FALSE;
}

}  // namespace

// The help contexts of the event editors while they are open.
enum EventEditorHelp : int { helpCodeEvent = 20, helpDataEvent = 21, helpTimeEvent = 22 };

void timeeventdialog(Host& s, HWND owner) {
  HelpContext context(s, helpTimeEvent);
  DialogBoxParamA(s.instance, "BKPTTEDIT", owner, timeproc, 0);
}

void dataeventdialog(Host& s, HWND owner, const EventRecord* edit) {
  DataState st{&s, edit};
  HelpContext context(s, helpDataEvent);
  DialogBoxParamA(s.instance, "BKPTDEDIT", owner, dataproc, reinterpret_cast<LPARAM>(&st));
}

void codeeventdialog(Host& s, HWND owner, const EventRecord* edit) {
  EventState st{&s, edit};
  HelpContext context(s, helpCodeEvent);
  DialogBoxParamA(s.instance, "BKPTEDIT", owner, eventproc, reinterpret_cast<LPARAM>(&st));
}

bool framecommand(Host& s, int id) {
  // The frame keeps the coverage mode; the panes repaint after it changed it.
  if (id >= CM_COVERICONIC && id <= CM_COVERADDRESS) repaintsourceviews(s);
  switch (id) {
    case CM_PATH:
      editsourcepath(s);
      return true;
    case itemgotill:
    case itemstepuntil:
    case itemgotoentry:
    case itemsteptoentry:
      if (s.runningflag) Host::messbeep();
      else stepgodialog(s, id);
      return true;
    case CM_CODEEVENT: codeeventdialog(s, s.frame, nullptr); return true;
    case CM_EVENT807: timeeventdialog(s, s.frame); return true;
    case CM_MONITORWORD: monitorrememberedword(s); return true;
    case CM_DATAEVENT: dataeventdialog(s, s.frame, nullptr); return true;
    case CM_BROWSEEVENTS: showbreakpoints(s); return true;
    case CM_PROJECTTREE: toggleproject(s); return true;
    case CM_PROJECTTREES: rebuildproject(s); return true;
    default: return listframecommand(s, id);
  }
}

}  // namespace kiv::views
