// The popups over words and addresses: a word double-clicked or right-clicked in a source
// view, the disassembly or a list window becomes the selected word and, by what the core makes
// of it, shows its help (a C keyword or library function, a mnemonic, a directive), a label's
// or a program symbol's address popup, or the variable popup (evaluate, monitor, info,
// update, address of, data breakpoints). Held keys run an item at once (model/wordpopup).
// The core's answers are captured from its output and shown in message boxes; the update
// dialogs (WINCVARUPDATE through `updat`, WINAVARUPDATE by writing memory) change a value.
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>

#include "kiv/base/dataconv.h"
#include "kiv/core/expr.h"
#include "kiv/views/host.h"
#include "kiv/views/model/commands.h"
#include "kiv/views/model/sourcetext.h"
#include "kiv/views/model/wordpopup.h"
#include "kiv/views/painting.h"
#include "kiv/views/state.h"
#include "kiv/views/views.h"

namespace kiv::views {

// Buffer 2, the public one: while buffer 1 (the monitors') captures, aggregates print inline.
std::string publicanswer(Host& s, const std::string& command) {
  shell::CaptureBuffer& buffer = s.capture.number(2);
  // Capturing starts before the command runs, and the text is copied out before the buffer is
  // stopped.
  buffer.startsegment();
  s.runcommand(command.c_str());
  std::string text(buffer.text());
  buffer.stop();
  return text;
}

namespace {

constexpr int kUpdateHelp = 3, kErrorNoAccess = 54;

void infobox(Host& s, const std::string& title, const std::string& text) {
  MessageBoxA(s.frame, text.c_str(), title.c_str(), MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
}

// Runs a command built by the model and shows its captured output in a message box. A command that
// could not be built reports its error to the debugger's output instead, and an empty answer opens
// no box.
void showanswer(Host& s, const Command& c, const std::string& title, const std::string& suffix = {}) {
  if (!c.ok()) {
    s.dbg->puterror({c.error, "\n"});
    return;
  }
  std::string answer = publicanswer(s, c.text);
  if (!suffix.empty() && !answer.empty()) {
    // The newline goes first so that the suffix joins the last line: "0x20\n" with ".3" becomes
    // "0x20.3".
    if (answer.back() == '\n') answer.pop_back();
    answer += suffix;
  }
  if (!answer.empty()) infobox(s, title, answer);
}

// A popup's command; the views follow any event it made.
void run(Host& s, const Command& c) {
  if (c.ok()) s.runcommand(c.text.c_str());
  else s.dbg->puterror({c.error, "\n"});
  // Called after a failed command too, so the views are brought up to date on both paths.
  eventschanged(s);
}

// The word evaluated without reading the target, remembered as the last popup's kind.
std::unique_ptr<ExprResult> classify(Host& s, const std::string& word, int& error) {
  ViewsState& st = stateof(s);
  const char* p = word.c_str();
  error = 0;
  std::unique_ptr<ExprResult> r = s.dbg->xexpr(p, error, false);
  // These fields outlive the call: the popup grays its items by the kind, and evaluatecommand
  // later reads the kind, the location text and the bit. An error sets the kind to 0, so nothing
  // of the previous word's kind remains.
  st.kind = r && !error ? r->kind : 0;
  st.type = r ? r->type : 0;
  st.locationtext = r ? retlocname(static_cast<int>(r->type & 0xFF)) : std::string();
  // For a bit variable the first derivation entry holds the bit number, which the address answer
  // appends after a dot.
  st.bitvariable = r && (r->type & 0xFF) == debuginfo::kTcBool && !r->derivs.empty();
  st.bit = st.bitvariable ? r->derivs[0] : 0;
  return r;
}

// "at 0x1f   int count (in main.c)" for the Info item, or empty for a word found nowhere.
std::string infotext(Host& s, const std::string& word, const FuncRecord* fn) {
  char buf[1200];
  // A function is described from its record alone, without classifying the word, so the remembered
  // kind stays as it was. A function without a start line shows address 0.
  if (fn) {
    std::snprintf(buf, sizeof buf, "%s %s(%s) at 0x%x in (%s)", fn->rettext.c_str(), fn->name.c_str(), fn->argtext.c_str(),
                  static_cast<unsigned>(fn->start ? fn->start->loc : 0), fn->file ? fn->file->name.c_str() : "");
    return buf;
  }
  int error = 0;
  std::unique_ptr<ExprResult> r = classify(s, word, error);
  // Only a result that belongs to a function record can be described; for anything else the empty
  // text makes the Info item show nothing.
  if (!r || error || !r->owner) return {};
  // The place shown is blank for storage class 12, the register's name for a value held in
  // registers, and otherwise the value as a padded hexadecimal address.
  std::string where = r->cls == 12         ? "    "
                      : registerheld(r->kind) ? retlocname(static_cast<int>(r->type & 0xFF))
                                              : Debugger::hexstrpad(r->value);
  const FileRecord* file = r->owner->file;
  return "at " + where + " " + Debugger::describevar(*r) + " (in " + (file ? file->name : std::string()) + ")";
}

// A selected word without its qualifier ("main():k" or "file.c:k" is k).
std::string plainname(const std::string& word) {
  // The last colon counts, so a word with several qualifiers loses all of them.
  std::size_t colon = word.rfind(':');
  return colon == std::string::npos ? word : word.substr(colon + 1);
}

// ---- the update dialogs ----

struct UpdateRecord {
  // The record lives on the stack of the function that opens the dialog. The dialog procedures
  // keep only a pointer to it, which holds because DialogBoxParamA returns only after the dialog
  // has ended.
  Host* shell;
  std::string expression;
  int item = 0;  // of an address update: the byte, word or long item
  // The format letter that the string item of the Format popup stands for; the opener of the
  // dialog chooses it.
  char stringletter = 's';
};

// Evaluates the expression in the given format, 0 when the dialog opens and no format has been
// chosen, and puts the part of the answer that answerafterequals returns into the value field. A
// command that could not be built empties the field.
void showevaluation(HWND dialog, UpdateRecord& u, char format) {
  Command c = formatevalcommand(format, u.expression);
  std::string answer = c.ok() ? answerafterequals(publicanswer(*u.shell, c.text)) : std::string();
  SetDlgItemTextA(dialog, IDC_UPDATE_VALUE, answer.c_str());
}

// Turns an item of the Format popup into its format letter. No choice (item 0) or an unlisted item
// gives 0, which the caller takes as leaving the value alone.
char formatletter(int item, char stringletter) {
  static constexpr std::pair<int, char> kLetters[] = {
      {CM_POPCHARACTER, 'c'},
      {CM_POPOCTAL, 'o'},
      {CM_POPDECIMAL, 'd'},
      {CM_POPUNSIGNED, 'u'},
      {CM_POPHEXADECIMAL, 'x'},
      {CM_POPSTRING, 's'},
      {CM_POPBINARY, 'b'},
  };
  for (auto [id, letter] : kLetters)
    if (id == item) return id == CM_POPSTRING ? stringletter : letter;
  return 0;
}

void placeupdate(HWND dialog, Host& s) {
  RECT frame, box;
  GetWindowRect(s.frame, &frame);
  GetWindowRect(dialog, &box);
  // The point is in screen coordinates, already converted by variablepopup, as are both window
  // rectangles, so they can be compared directly.
  const POINT& at = stateof(s).point;
  DialogPlace p = updatedialogplace(at.x, at.y, frame.left, frame.top, box.right - box.left, box.bottom - box.top,
                                    GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  // SWP_NOSIZE makes the zero width and height count for nothing; the dialog is only moved.
  SetWindowPos(dialog, nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

INT_PTR CALLBACK variableupdateproc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* u = reinterpret_cast<UpdateRecord*>(GetWindowLongPtrA(dialog, DWLP_USER));
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(dialog, DWLP_USER, lparam);
    u = reinterpret_cast<UpdateRecord*>(lparam);
    placeupdate(dialog, *u->shell);
    SetWindowTextA(dialog, ("Update  " + u->expression).c_str());
    showevaluation(dialog, *u, 0);
    return TRUE;
  }
  // Messages that arrive before WM_INITDIALOG find no record stored yet and are left to the
  // default handling.
  if (!u || message != WM_COMMAND) return FALSE;
  switch (LOWORD(wparam)) {
    case IDC_UPDATE_FORMAT: {
      // Opened at a fixed client point of the dialog. The popup needs no preparation, so its
      // callback is empty.
      int item = trackpopup(u->shell->instance, "FMTPOPUP", dialog, MAKELPARAM(60, 80), [](HMENU) {});
      if (char letter = formatletter(item, u->stringletter)) showevaluation(dialog, *u, letter);
      // The focus goes back to the value, selected, and Ok is the default button again: the
      // value typed next replaces it and Enter assigns it, as before Format was pressed.
      HWND value = GetDlgItem(dialog, IDC_UPDATE_VALUE);
      SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(value), TRUE);
      SendMessageA(dialog, DM_SETDEFID, IDC_UPDATE_OK, 0);
      SendMessageA(value, EM_SETSEL, 0, -1);
      return TRUE;
    }
    case IDC_UPDATE_OK: {
      char value[kCommandBuffer] = "";
      GetDlgItemTextA(dialog, IDC_UPDATE_VALUE, value, sizeof value);
      // An empty field assigns nothing and leaves the dialog open.
      if (!*value) return TRUE;
      // The assignment runs while the dialog is still up. The dialog then closes whether or not
      // the command could be built; an error appears in the debugger's output.
      run(*u->shell, updatecommand(u->expression, value));
      EndDialog(dialog, 1);
      return TRUE;
    }
    // Escape and the close box arrive as IDCANCEL, the dialog's own button under its own id; both
    // leave the value unchanged.
    case IDCANCEL:
    case IDC_UPDATE_CANCEL: EndDialog(dialog, 0); return TRUE;
  }
  return FALSE;
}

// Size in bytes of a byte, word or long item, counted from the first item of its group: offsets 0,
// 1 and 2 give 1, 2 and 4. This needs the three ids of a group to be consecutive; the clamp keeps
// the index inside the table.
int unitsize(int item, int first) {
  static constexpr int kSizes[] = {1, 2, 4};
  return kSizes[std::clamp(item - first, 0, 2)];
}

// Changes a symbol's memory directly instead of through a command. The symbol's name and address
// come from the shared view state, which has to be set before the dialog opens; the record
// supplies only the item that decides the unit size.
INT_PTR CALLBACK addressupdateproc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* u = reinterpret_cast<UpdateRecord*>(GetWindowLongPtrA(dialog, DWLP_USER));
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(dialog, DWLP_USER, lparam);
    u = reinterpret_cast<UpdateRecord*>(lparam);
    ViewsState& st = stateof(*u->shell);
    SetWindowTextA(dialog, ("Update  " + st.symbolname).c_str());
    // The field starts with what the target holds now, read in the same unit size that Ok will
    // write.
    std::uint32_t value = u->shell->dbg->peekunit(st.symbolvalue, unitsize(u->item, popasmupdatebyte));
    SetDlgItemTextA(dialog, IDC_UPDATE_VALUE, updatefieldtext(static_cast<std::int32_t>(value)).c_str());
    return TRUE;
  }
  if (!u || message != WM_COMMAND) return FALSE;
  switch (LOWORD(wparam)) {
    case IDC_UPDATE_OK: {
      char text[64] = "";
      GetDlgItemTextA(dialog, IDC_UPDATE_VALUE, text, sizeof text);
      // Text that is empty or no number writes nothing, yet the dialog closes all the same.
      if (std::optional<std::int32_t> v = fieldnumber(text); *text && v) {
        Host& s = *u->shell;
        auto address = static_cast<std::uint16_t>(stateof(s).symbolvalue);
        auto value = static_cast<std::uint32_t>(*v);
        TargetMemory& mem = s.dbg->core.mem;
        switch (unitsize(u->item, popasmupdatebyte)) {
          // The value is cut to the unit: 0x1FF entered for a byte stores 0xFF, and -1 stores 0xFF
          // as well.
          case 1: mem.pokebyte(address, static_cast<std::uint8_t>(value)); break;
          case 2: mem.pokeword(address, static_cast<std::uint16_t>(value)); break;
          default:
            // A long goes out high word first: 0x12345678 at 0x20 puts 0x1234 at 0x20 and 0x5678
            // at 0x22. The second address is cut to 16 bits, so it wraps round after 0xFFFE.
            mem.pokeword(address, static_cast<std::uint16_t>(value >> 16));
            mem.pokeword(static_cast<std::uint16_t>(address + 2), static_cast<std::uint16_t>(value));
        }
        // Writing memory this way runs no command, so the memory windows are refreshed here.
        s.refreshmemorywindows();
      }
      EndDialog(dialog, 1);
      return TRUE;
    }
    case IDCANCEL:
    case IDC_UPDATE_CANCEL: EndDialog(dialog, 0); return TRUE;
  }
  return FALSE;
}

// ---- the popups ----

// Relabels a popup's item, and grays it when asked.
void relabel(HMENU popup, int item, const std::string& text) {
  // The item keeps its id but gets fresh flags, which enable it. An item to be grayed must
  // therefore be grayed after it is relabelled.
  ModifyMenuA(popup, static_cast<UINT>(item), MF_BYCOMMAND | MF_STRING, static_cast<UINT_PTR>(item), text.c_str());
}
void gray(HMENU popup, int item, bool grayed) {
  EnableMenuItem(popup, static_cast<UINT>(item), MF_BYCOMMAND | (grayed ? MF_GRAYED : MF_ENABLED));
}

// The key held on the keyboard that picks a data breakpoint: 'A', 'R', 'W' or none.
char heldkey() {
  // GetKeyState is negative while a key is down. With several held, the first in the order A, R, W
  // wins.
  for (char key : {'A', 'R', 'W'})
    if (GetKeyState(key) < 0) return key;
  return 0;
}

// Offers the address popup for a label. The name serves only for the menu text;
// labeladdresscommand evaluates the selected word again to get the symbol and its address.
void labelpopup(Host& s, HWND window, LPARAM point, const std::string& name) {
  int item = trackpopup(s.instance, "LBLPOPUP", window, point,
                        [&](HMENU popup) { relabel(popup, poplbladdressof, "Address &of " + name); });
  if (item) labeladdresscommand(s, window, item);
}

// A word that names nothing the target holds: a C keyword's or library function's help, else
// in the view's file a #define's value or a typedef's declaration; otherwise the error.
void nameinfo(Host& s, HWND window, const std::string& word, UINT keys) {
  // Help comes first, so a word that has a help topic never reaches the #define and typedef
  // lookups.
  if (s.helpword(word, true, keys)) return;
  // The file is the one remembered from the view the word was selected in. When none is found,
  // both lookups are skipped and the error is reported.
  const FileRecord* file = s.dbg->debug.findfile(stateof(s).viewfile);
  if (file) {
    if (std::optional<std::string> value = definevalue(s, file, word)) {
      s.messagedialog(window, false, false, "", "#define " + std::string{kColour, coldefine} + word + std::string{kColour, colplain} + " " + *value);
      return;
    }
    if (const VarRecord* t = typedefof(s, file, word)) {
      s.messagedialog(window, false, false, "", word + std::string{kColour, colplain} + " " + Debugger::typetext(*t, 0));
      return;
    }
  }
  s.dbg->puterror({"Can't access ", word, "\n"});
}

}  // namespace

std::optional<std::string> definevalue(Host&, const FileRecord* file, std::string_view name) {
  if (!file) return std::nullopt;
  // Names and values stand in two parallel lists; stopping at the shorter one keeps both indexes
  // valid.
  for (std::size_t i = 0; i < file->defrecs.size() && i < file->deftexts.size(); ++i) {
    std::string_view defined = file->defrecs[i]->text;
    // A recorded name may carry a prefix ending in '#', which is dropped before comparing: "a#MAX"
    // matches MAX.
    if (std::size_t hash = defined.find('#'); hash != std::string_view::npos) defined.remove_prefix(hash + 1);
    if (defined == name) return file->deftexts[i];
  }
  return std::nullopt;
}

const VarRecord* typedefof(Host& s, const FileRecord* file, std::string_view name) {
  constexpr std::uint8_t kTypedef = 17;
  auto inscope = [&](const FileRecord& f) -> const VarRecord* {
    // Only the variables of the last entry in a file's function list are searched; a file without
    // entries has no typedefs to offer.
    if (f.funcs.empty()) return nullptr;
    for (const VarRecord& v : f.funcs.back().vars)
      if (v.cls == kTypedef && v.name == name) return &v;
    return nullptr;
  };
  // The given file is asked first, so its own typedef wins over one of the same name elsewhere.
  // After that the files are searched in their order and the first match counts. The result points
  // into the debug records and isn't owned by the caller.
  if (file)
    if (const VarRecord* v = inscope(*file)) return v;
  for (const FileRecord& f : s.dbg->debug.files())
    if (const VarRecord* v = inscope(f)) return v;
  return nullptr;
}

void variablepopup(Host& s, HWND window, LPARAM point, UINT keys) {
  ViewsState& st = stateof(s);
  // A copy, so the word stays the same through the menu and the command whatever happens to the
  // shared state meanwhile.
  const std::string word = st.word;
  // The casts to short keep the sign: a coordinate word of 0xFFF0 is -16, not 65520. The converted
  // point is kept because the update dialog is placed by it.
  st.point = {static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point))};
  ClientToScreen(window, &st.point);
  const FuncRecord* fn = s.dbg->debug.findfunc(word, nullptr);
  int error = 0;
  std::unique_ptr<ExprResult> r = classify(s, word, error);
  // A function name may fail to evaluate and still have its popup; only a word that is no function
  // either goes on to help, #defines and typedefs.
  if (error == kErrorNoAccess && !fn) {
    nameinfo(s, window, plainname(word), keys);
    return;
  }
  // Labels get the address popup, under the evaluated name where there is one, and never reach the
  // variable items below.
  if (r && !error && islabel(r->kind)) {
    labelpopup(s, window, point, r->name.empty() ? word : r->name);
    return;
  }
  bool isfunction = fn != nullptr;
  bool canupdate = updatable(r && !error, st.kind, st.type);
  // The model decides by the held keys. No action ends here, a command runs at once without a
  // menu, an item is carried out as if chosen, and item 0 opens the popup.
  std::optional<VariableAction> action = variableaction(word, isfunction, heldkey(), static_cast<int>(keys));
  if (!action) return;
  if (!action->command.empty()) {
    if (heldkey() == 'A') s.dbg->puterror({"ACCESS BKPT ", word, "\n"});
    s.runcommand(action->command.c_str());
    eventschanged(s);
    return;
  }
  int item = action->item;
  if (!item) {
    item = trackpopup(s.instance, isfunction ? "FUNCPOPUP" : "VARPOPUP", window, point, [&](HMENU popup) {
      relabel(popup, popinfo, popuplabel(popinfo, word, isfunction));
      // For a function only the Info item is relabelled; the items below belong to the variable
      // popup.
      if (isfunction) return;
      for (int id : {popevaluate, popmonitor, popupdate, popaccessbreak, popreadbreak, popwritebreak})
        relabel(popup, id, popuplabel(id, word, false));
      // Data breakpoints need a value that lies in memory, so they are grayed for the other kinds.
      // This follows the relabelling, which would enable the items again.
      for (int id : {popaccessbreak, popreadbreak, popwritebreak}) gray(popup, id, !inmemory(st.kind));
      gray(popup, popupdate, !canupdate);
    });
  }
  if (item) evaluatecommand(s, window, item);
}

// Carries out one item of the variable or function popup for the remembered word. It relies on the
// word having been classified before, since the address items use the remembered kind, location
// and bit instead of evaluating again.
void evaluatecommand(Host& s, HWND window, int id) {
  ViewsState& st = stateof(s);
  const std::string word = st.word;
  if (word.empty()) return;
  switch (id) {
    case popevaluate: showanswer(s, evalcommand("eval ", word), "Evaluate: " + word); break;
    case popmonitor: run(s, evalcommand("monit ", word)); break;
    case popinfo:
      if (std::string text = infotext(s, word, s.dbg->debug.findfunc(word, nullptr)); !text.empty()) infobox(s, "Info", text);
      break;
    case popupdate: updatedialog(s, window, word); break;
    case popbrowse: browsefunction(s, word, nullptr, 0); break;
    case popaddressof:
    case popaddressof2:
    case popaddresshex:
      // A value held in registers has no memory address, so the register's name is shown and no
      // command is run.
      if (registerheld(st.kind)) {
        infobox(s, "Address of: " + word, "&" + word + " = " + st.locationtext);
        break;
      }
      showanswer(s, evalcommand(id == popaddresshex ? "eval /x " : "eval &", word), "Address of: " + word,
                 st.bitvariable ? "." + std::to_string(st.bit) : std::string());
      break;
    case popaccessbreak: run(s, evalcommand("dbreak /t:a ", word)); break;
    case popreadbreak: run(s, evalcommand("dbreak /t:r ", word)); break;
    case popwritebreak: run(s, evalcommand("dbreak /t:w ", word)); break;
  }
}

// Carries out one symbol item for the name and address in the shared state, which symbolpopup or
// labeladdresscommand sets first. The byte, word and long items are recognised as ranges, so the
// ids of each group must stay consecutive.
void codeaddresscommand(Host& s, HWND window, int id) {
  ViewsState& st = stateof(s);
  const std::string name = st.symbolname;
  const std::uint32_t at = st.symbolvalue;
  if (id == popasmaddressof) {
    infobox(s, "Address of: " + name, addressoftext(name, at));
  } else if (id >= popasmbyte && id <= popasmlong) {
    infobox(s, "Evaluate " + name, memoryvaluetext(name, id, s.dbg->peekunit(at, unitsize(id, popasmbyte))));
  } else if (id >= popasmupdatebyte && id <= popasmupdatelong) {
    UpdateRecord u{&s, name, id};
    // Declared before the dialog opens and destroyed after it closes, so the update help applies
    // just while the dialog is up.
    HelpContext context(s, kUpdateHelp);
    DialogBoxParamA(s.instance, "WINAVARUPDATE", window, addressupdateproc, reinterpret_cast<LPARAM>(&u));
  } else if (id >= popasmmonitorbyte && id <= popasmmonitorlong) {
    s.dbg->monitors.addaddress(name, static_cast<std::uint16_t>(at), unitletter(id, popasmmonitorbyte));
  } else if (id == popasmshowcode) {
    s.opencodememory(at, "code:" + name);
  } else if (id == popasmshowdata) {
    s.openmemorydialog(name.c_str(), true);
  } else if (id == popasmbreak || id == popasmwatch) {
    run(s, bounded((id == popasmbreak ? "break " : "watch ") + name));
  }
}

void labeladdresscommand(Host& s, HWND window, int id) {
  ViewsState& st = stateof(s);
  if (id >= poplbldatafirst && id <= poplbldatalast) {
    s.dbg->puterror("!MF MF CAS DATA EVT SUR SYMB \n");
    return;
  }
  const char* p = st.word.c_str();
  int error = 0;
  // Evaluated with the last argument true, where classify passes false. If this fails, the
  // remembered symbol is left as it was.
  std::unique_ptr<ExprResult> r = s.dbg->xexpr(p, error, true);
  if (!r || error) return;
  st.symbolname = r->name.empty() ? st.word : r->name;
  st.symbolvalue = r->value;
  // The label items follow the symbol items 40 numbers below.
  constexpr int kLabelToSymbol = poplbladdressof - popasmaddressof;
  // Break, watch and show data are handled here; the remaining label items are shifted to the
  // matching symbol items. Inserting an id in only one of the two groups would send a label item
  // to the wrong action.
  if (id == poplblbreak || id == poplblwatch) run(s, bounded((id == poplblbreak ? "break " : "watch ") + st.symbolname));
  else if (id == poplblshowdata) s.openmemorydialog(st.symbolname.c_str(), false);
  else codeaddresscommand(s, window, id - kLabelToSymbol);
}

void wordpopup(Host& s, HWND window, LPARAM point, UINT keys, const std::string* viewfile) {
  ViewsState& st = stateof(s);
  const std::string word = st.word;
  // Without a file the one remembered earlier stays, unlike in viewwordaction, which clears it.
  if (viewfile) st.viewfile = *viewfile;
  // The order decides what a word means: mnemonic, directive, variable of the view's file,
  // assembler symbol, and last anything that can be evaluated. A recognised mnemonic ends the
  // search even when it has no help topic.
  if (shell::HelpHit h = shell::helpinstruction(word); h.length) {
    if (h.topic) s.helptopic(*h.topic);
    return;
  }
  if (s.helpdirective(word, true)) return;
  // Asked before the symbol table, so a name known both as a variable of this file and as a symbol
  // gets the variable popup.
  if (viewfile && s.dbg->debug.findfilevar(word, *viewfile, 6)) {
    variablepopup(s, window, point, keys);
    return;
  }
  if (s.dbg->core.syms.rensym(word)) {
    symbolpopup(s, window, word, point, keys);
    return;
  }
  variablepopup(s, window, point, keys);
}

void symbolpopup(Host& s, HWND window, const std::string& name, LPARAM point, UINT keys) {
  const SymbolRecord* sym = s.dbg->core.syms.rensym(name);
  if (!sym) return;
  ViewsState& st = stateof(s);
  // Stored before the menu opens, because both the menu text and codeaddresscommand read the
  // symbol from the shared state.
  st.symbolname = sym->name;
  st.symbolvalue = sym->value;
  // Keys held during the click may pick an item directly; the menu opens only when they pick none.
  int item = symbolaction(static_cast<int>(keys));
  if (!item)
    item = trackpopup(s.instance, "ASMPOPUP", window, point,
                      [&](HMENU popup) { relabel(popup, popasmaddressof, "Address &of " + st.symbolname); });
  if (item) codeaddresscommand(s, window, item);
}

void listhooks(Host& s) {
  // Each hook is set only while it is empty, so calling this again changes nothing. The callbacks
  // refer to the host that stores them and must not be used with a copy of it.
  if (!s.listsymbolpopup)
    s.listsymbolpopup = [&s](HWND list, const std::string& name, LPARAM point, UINT keys) {
      symbolpopup(s, list, name, point, keys);
    };
  if (!s.listaddresscommand) s.listaddresscommand = [&s](HWND list, int id) { codeaddresscommand(s, list, id); };
}

void viewwordaction(Host& s, HWND window, LPARAM point, UINT keys, SourceLang language, const std::string* viewfile) {
  // Cleared when the view has no file, so that a later #define lookup doesn't use the file of an
  // earlier view.
  stateof(s).viewfile = viewfile ? *viewfile : std::string();
  // In C source a word goes straight to the variable popup, so one spelled like a mnemonic is
  // still taken as a variable. A language other than these two does nothing.
  if (language == langc) variablepopup(s, window, point, keys);
  else if (language == langasm) wordpopup(s, window, point, keys, viewfile);
}

void updatedialog(Host& s, HWND owner, const std::string& expression, char stringletter) {
  // Item 0 because this dialog assigns through a command and needs no unit size; the expression is
  // copied into the record.
  UpdateRecord u{&s, expression, 0, stringletter};
  HelpContext context(s, kUpdateHelp);
  DialogBoxParamA(s.instance, "WINCVARUPDATE", owner, variableupdateproc, reinterpret_cast<LPARAM>(&u));
}

void monitorrememberedword(Host& s) {
  // Works on the word last selected, without a popup; with no word remembered it does nothing.
  if (!stateof(s).word.empty()) run(s, evalcommand("monit ", stateof(s).word));
}

}  // namespace kiv::views
