// Function keys and help: the bound F-keys, the Key Binding dialog, the help requests and
// the message-filter hook of the GUI thread.
//
// The bindings are the model's (model/keybind.h): read from [KeyBindings] when the frame is
// made, shown in the menu texts from then on, written when it is destroyed. A bound key
// sends its command to the frame synchronously, whichever window of the frame has the focus:
// the message loops hand every F-key to `functionkey` before a window sees it.
// Every help request goes through `helprequest`, the one place that calls the system's help
// program; with the environment variable HC05_HELPLOG naming a file it records the request
// there instead (file, kind and context number), which is how the tests see it. The help
// files themselves lie outside the program.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "kiv/gui/model/controls.h"
#include "kiv/shared/helptables.h"
#include "kiv/gui/model/keybind.h"
#include "kiv/gui/controlclasses.h"
#include "kiv/gui/bars.h"
#include "kiv/gui/keys.h"
#include "kiv/gui/settings.h"

namespace kiv::gui {

namespace {

// The message by which the hook hands F1 in a dialog box or menu to the frame.
constexpr UINT kViewMessageHelp = 1054;
constexpr int kKeyBindHelp = 12;

// The hook needs the keys without a window handle: the GUI thread has one shell.
Keys* hookkeys = nullptr;

bool pressed(int key) { return (GetKeyState(key) & 0x8000) != 0; }

int modifiers() { return shell::modifierstate(pressed(VK_SHIFT), pressed(VK_CONTROL)); }

std::string menutext(HMENU menu, int id) {
  char buffer[shell::kMenuTextMax + 1] = {};
  int length = GetMenuStringA(menu, static_cast<UINT>(id), buffer, sizeof buffer, MF_BYCOMMAND);
  return length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : std::string();
}

std::string menutextat(HMENU menu, int position) {
  char buffer[shell::kMenuTextMax + 1] = {};
  int length = GetMenuStringA(menu, static_cast<UINT>(position), buffer, sizeof buffer, MF_BYPOSITION);
  return length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : std::string();
}

void setmenutext(HMENU menu, int id, const std::string& text) {
  MENUITEMINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_STRING;
  info.dwTypeData = const_cast<char*>(text.c_str());
  SetMenuItemInfoA(menu, static_cast<UINT>(id), FALSE, &info);
}

bool inmenu(HMENU menu, int id) { return GetMenuState(menu, static_cast<UINT>(id), MF_BYCOMMAND) != static_cast<UINT>(-1); }

// The dialog's state: the selected key (0-11, -1 none) and the modifiers.
struct KeyBindState {
  Keys* keys;
  int key = -1;
  bool shift = false, ctrl = false;
  int savedhelp = 0;
  int slot() const { return shell::modifierstate(shift, ctrl); }
};

void showbinding(HWND dialog, const KeyBindState& st) {
  if (st.key < 0) return;
  SetDlgItemTextA(dialog, IDC_KEYBIND_KEYTEXT, shell::keytext(st.key, st.slot()).c_str());
  int bound = st.keys->keybindings.binding(st.key, st.slot());
  int select = -1;
  for (std::size_t i = 0; i < std::size(shell::kBindableCommands) && bound; ++i)
    if (shell::kBindableCommands[i].command == bound) {
      select = static_cast<int>(i);
      break;
    }
  SendDlgItemMessageA(dialog, IDC_KEYBIND_LIST, CB_SETCURSEL, static_cast<WPARAM>(select), 0);
}

void endkeybind(HWND dialog, KeyBindState& st, int result) {
  st.keys->keybindwindow = nullptr;
  if (result == 0) st.keys->keybindings.restoreshown();
  st.keys->host().helpcontext = st.savedhelp;
  EndDialog(dialog, result);
}

INT_PTR CALLBACK keybindproc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* st = reinterpret_cast<KeyBindState*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      st = reinterpret_cast<KeyBindState*>(lparam);
      SetWindowLongPtrA(dialog, DWLP_USER, lparam);
      st->keys->keybindwindow = dialog;
      st->savedhelp = st->keys->host().helpcontext;
      st->keys->host().helpcontext = kKeyBindHelp;
      for (const shell::BindableCommand& c : shell::kBindableCommands)
        SendDlgItemMessageA(dialog, IDC_KEYBIND_LIST, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(c.text));
      return TRUE;
    }
    case WM_PAINT:
      paintdialogframes(dialog, 0);
      return TRUE;
    case WM_COMMAND: {
      if (!st) return FALSE;
      int id = LOWORD(wparam);
      Keys& k = *st->keys;
      if (id >= IDC_KEYBIND_F1 && id <= IDC_KEYBIND_F12) {
        st->key = id - IDC_KEYBIND_F1;
        showbinding(dialog, *st);
      } else if (id == IDC_KEYBIND_SHIFT || id == IDC_KEYBIND_CTRL) {
        (id == IDC_KEYBIND_SHIFT ? st->shift : st->ctrl) ^= true;
        showbinding(dialog, *st);
      } else if (id == IDC_KEYBIND_SET || id == IDC_KEYBIND_CLEAR ||
                 (id == IDC_KEYBIND_LIST && HIWORD(wparam) == CBN_SELCHANGE)) {
        if (st->key < 0) {
          k.host().dbg->puterror({"No Key Selected"});
          return TRUE;
        }
        if (id == IDC_KEYBIND_SET) {
          int was = k.keybindings.binding(st->key, st->slot());
          if (was) k.keymenusuffix(was, {});
          LRESULT chosen = SendDlgItemMessageA(dialog, IDC_KEYBIND_LIST, CB_GETCURSEL, 0, 0);
          int command = chosen >= 0 && chosen < static_cast<LRESULT>(std::size(shell::kBindableCommands))
                            ? shell::kBindableCommands[chosen].command
                            : 0;
          k.keybindings.set(st->key, st->slot(), command);
        } else if (id == IDC_KEYBIND_CLEAR) {
          k.keybindings.set(st->key, st->slot(), 0);
          showbinding(dialog, *st);
        }
      } else if (id == IDC_KEYBIND_CLOSE) {
        endkeybind(dialog, *st, 1);
      } else if (id == IDC_KEYBIND_CANCEL || id == IDCANCEL) {
        endkeybind(dialog, *st, 0);
      }
      return TRUE;
    }
    case WM_CLOSE:
      if (st) endkeybind(dialog, *st, 0);
      return TRUE;
  }
  return FALSE;
}

// Whether `menu` is one of the frame menu's popups, at any depth.
bool framepopup(HMENU bar, HMENU menu) {
  for (int i = 0, n = bar ? GetMenuItemCount(bar) : 0; i < n; ++i)
    if (HMENU sub = GetSubMenu(bar, i); sub && (sub == menu || framepopup(sub, menu))) return true;
  return false;
}

// A letter typed in an open popup of the frame's menu that two or more of its items
// underline ("Save Lay&out" and "L&oad Session" in File): the item that the shell's rule
// chooses (model/controls.h) is carried out, as choosing it does, where the menu would take
// the first. True when the letter was taken so.
bool sharedmnemonickey(HWND frame, char key) {
  // The popup that has the keyboard: the topmost menu window of this thread.
  HMENU menu = nullptr;
  for (HWND w = FindWindowExA(nullptr, nullptr, "#32768", nullptr); w && !menu; w = FindWindowExA(nullptr, w, "#32768", nullptr))
    if (IsWindowVisible(w) && GetWindowThreadProcessId(w, nullptr) == GetCurrentThreadId())
      menu = reinterpret_cast<HMENU>(SendMessageA(w, MN_GETHMENU, 0, 0));
  if (!menu || !framepopup(GetMenu(frame), menu)) return false;
  std::vector<std::string> texts;
  std::vector<UINT> ids;
  for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) {
    texts.push_back(menutextat(menu, i));
    ids.push_back(GetSubMenu(menu, i) ? 0 : GetMenuItemID(menu, i));
  }
  std::optional<std::size_t> chosen = shell::sharedmnemonic(texts, key);
  if (!chosen || ids[*chosen] == 0 || ids[*chosen] == static_cast<UINT>(-1)) return false;
  if (GetMenuState(menu, static_cast<UINT>(*chosen), MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED)) return false;
  EndMenu();
  PostMessageA(frame, WM_COMMAND, ids[*chosen], 0);
  return true;
}

// F1 in a dialog box or a menu goes to the frame with the loop's code; a mouse move over a
// child menu bar during a menu loop is left to the child menu bar's own handling. In the Key
// Binding dialog an F-key selects that key, as its button does. A letter that several items
// of an open popup of the frame's menu underline chooses one of them (sharedmnemonickey).
LRESULT CALLBACK msgfilterhook(int code, WPARAM wparam, LPARAM lparam) {
  auto* msg = reinterpret_cast<MSG*>(lparam);
  HWND keybind = hookkeys ? hookkeys->keybindwindow : nullptr;
  if (keybind && code == MSGF_DIALOGBOX && msg && (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) &&
      msg->wParam >= VK_F1 && msg->wParam <= VK_F12 && (msg->hwnd == keybind || IsChild(keybind, msg->hwnd))) {
    SendMessageA(keybind, WM_COMMAND, static_cast<WPARAM>(IDC_KEYBIND_F1 + (msg->wParam - VK_F1)), 0);
    return 1;
  }
  HWND frame = hookkeys ? hookkeys->host().frame : nullptr;
  if (frame && (code == MSGF_DIALOGBOX || code == MSGF_MENU) && msg && msg->message == WM_KEYDOWN &&
      msg->wParam == VK_F1)
    PostMessageA(frame, kViewMessageHelp, static_cast<WPARAM>(code), 0);
  if (frame && code == MSGF_MENU && msg && msg->message == WM_CHAR && sharedmnemonickey(frame, static_cast<char>(msg->wParam)))
    return 1;
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

}  // namespace

void Keys::functionkey(WPARAM key) {
  int command = keybindings.commandforkey(static_cast<int>(key), modifiers());
  if (command && host_.frame) SendMessageA(host_.frame, WM_COMMAND, static_cast<WPARAM>(command), 0);
}

bool Keys::functionkeyf10() {
  int command = keybindings.commandforkey(VK_F10, modifiers());
  if (!command) return false;
  SendMessageA(host_.frame, WM_COMMAND, static_cast<WPARAM>(command), 0);
  return true;
}

// A menu item's key suffix: `key` shown after a backspace, or removed when empty. Items are
// handled in the menu's 60-character text buffer; an id not in the menu is skipped.
void Keys::keymenusuffix(int id, const std::string& key) {
  HMENU menu = host_.frame ? GetMenu(host_.frame) : nullptr;
  if (!menu || !inmenu(menu, id)) return;
  std::string text = menutext(menu, id);
  setmenutext(menu, id, key.empty() ? shell::withoutkeysuffix(text) : shell::withkeysuffix(text, key));
}

void Keys::keybindmenutexts() {
  for (const shell::MenuTextChange& change : keybindings.menutextchanges()) keymenusuffix(change.command, change.key);
  if (host_.frame) DrawMenuBar(host_.frame);
}

void Keys::keybinddialog() {
  KeyBindState state{this};
  if (DialogBoxParamA(host_.instance, "KEYBIND", host_.frame, keybindproc, reinterpret_cast<LPARAM>(&state)) == 1)
    keybindmenutexts();
}

// Where every help request ends: the system's help program, or the record of the tests.
void Keys::helprequest(const char* file, UINT command, ULONG_PTR context) {
  if (const char* log = std::getenv("HC05_HELPLOG"); log && *log) {
    if (std::FILE* f = std::fopen(log, "a")) {
      std::string_view name = file;
      name = name.substr(name.find_last_of("\\/") == std::string_view::npos ? 0 : name.find_last_of("\\/") + 1);
      const char* kind = command == HELP_CONTENTS ? "contents" : command == HELP_CONTEXTPOPUP ? "popup" : "context";
      std::fprintf(f, "%.*s %s %lu\n", static_cast<int>(name.size()), name.data(), kind,
                   static_cast<unsigned long>(context));
      std::fclose(f);
    }
    return;
  }
  WinHelpA(host_.frame, file, command, context);
}

void Keys::helptopic(const shell::HelpTopic& topic) {
  helprequest(topic.file, topic.popup ? HELP_CONTEXTPOPUP : HELP_CONTEXT, static_cast<ULONG_PTR>(topic.context));
}

int Keys::helpword(std::string_view word, bool show, UINT keyflags) {
  shell::HelpHit keyword = shell::helpckeyword(word);
  if (keyword.length) {
    if (show && keyword.topic) helptopic(*keyword.topic);
    return keyword.length;
  }
  shell::LibraryHelp library = shell::helpclibrary(word);
  if (library.length) {
    if (!show) return library.length;
    bool shiftheld = (keyflags & MK_SHIFT) != 0;
    if (shiftheld || host_.messagedialog(host_.frame, false, true, shell::kLibraryTitle, library.boxtext) == 1)
      helptopic(library.topic);
    return library.length;
  }
  return 0;
}

int Keys::helpdirective(std::string_view word, bool show) {
  shell::DirectiveHelp directive = shell::helpasmdirective(word);
  if (directive.length && show) host_.messagedialog(host_.frame, false, false, shell::kDirectiveTitle, directive.boxtext);
  return directive.length;
}

// The parts of the frame that live from its creation to its end: the key bindings, the
// menu hints' popups and the message-filter hook.
void Keys::frameparts(bool create) {
  if (create) {
    keybindings.load(setup_.settingsfile);
    keybindmenutexts();
    bars_.cachemenuhandles();
    hookkeys = this;
    msgfilter = SetWindowsHookExA(WH_MSGFILTER, msgfilterhook, nullptr, GetCurrentThreadId());
    return;
  }
  keybindings.save(setup_.settingsfile);
  if (msgfilter) UnhookWindowsHookEx(msgfilter);
  msgfilter = nullptr;
  hookkeys = nullptr;
  host_.gaugestart(false, 0);
}

}  // namespace kiv::gui
