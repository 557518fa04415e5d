// The command window and the output sink.
//
// The command window is three windows: the MDI host "Command" (class CMDHOST), the command
// window proper (MAINCMD, which carries the "CMD_MENU" child menu bar) and the edit control
// (WINCMD: the system's EDIT class with `cmdeditproc` in front of it). A line typed after the
// prompt "Kiv>" runs through `doblock` when Enter is pressed; Up and Down walk the last twenty
// lines. Every text the core prints comes through `outputsink`: into a capture buffer while a
// window collects an answer, else into the edit and, while output redirection is on, into the
// redirection file, also when the command window is closed.
//
// While kiv waits for a line, a prompt stands on the edit's last line with what is typed after
// it; output that comes meanwhile (the load at start-up, a command of a menu, a dialog or a
// click, a run) is written on lines of its own above it, so that the line stays after its
// prompt. A line typed while kiv is busy (a typed line or a run goes on, a command keeps the
// messages going inside itself and hands the keys on) cannot run inside it: it waits, unseen,
// with the others typed then, and once kiv is ready (the main loop between messages, the end
// of a typed line) they run in the order typed, each after its own prompt, or answer the
// console's prompts in that order. No loop, thread or timer of its own does this: the main loop
// asks after every message.
#include <windows.h>

#include <commdlg.h>

#include <algorithm>

#include "kiv/gui/cmdwin.h"
#include "kiv/gui/frame.h"
#include "kiv/gui/layout.h"
#include "kiv/gui/startup.h"

namespace kiv::gui {
namespace {

constexpr UINT kViewChar = 1040;     // a character forwarded by the frame
constexpr UINT kViewCharAlt = 1041;  // a character forwarded by a host
constexpr UINT kRunTyped = WM_APP + 0x31;  // wakes the main loop for the lines typed ahead
// The command window proper's words: its child menu bar, the part that made it.
constexpr int kBarWord = 0, kPartWord = 1;

// The part of a command window proper (MAINCMD); none before it is made or for a window of
// another class.
CommandWindow* partof(HWND window) {
  char name[16] = {};
  if (!window || !GetClassNameA(window, name, sizeof name) || std::string_view(name) != kCmdWindowClass) return nullptr;
  return reinterpret_cast<CommandWindow*>(GetWindowLongPtrA(window, kPartWord * static_cast<int>(sizeof(LONG_PTR))));
}

// Puts the caret at the end of the edit's text and inserts a text there.
void append(HWND edit, const char* text) {
  int end = GetWindowTextLengthA(edit);
  SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(end), end);
  SendMessageA(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text));
}

// The whole text of the edit's last line.
std::string lastline(HWND edit) {
  int count = static_cast<int>(SendMessageA(edit, EM_GETLINECOUNT, 0, 0));
  int start = static_cast<int>(SendMessageA(edit, EM_LINEINDEX, static_cast<WPARAM>(count - 1), 0));
  int length = static_cast<int>(SendMessageA(edit, EM_LINELENGTH, static_cast<WPARAM>(start), 0));
  // EM_GETLINE takes the buffer's size in its first word and writes no terminator.
  std::string line(std::max<std::size_t>(static_cast<std::size_t>(length), sizeof(WORD)) + 1, '\0');
  *reinterpret_cast<WORD*>(line.data()) = static_cast<WORD>(std::min<int>(length, 0xFFFF));
  LRESULT got = SendMessageA(edit, EM_GETLINE, static_cast<WPARAM>(count - 1), reinterpret_cast<LPARAM>(line.data()));
  line.resize(static_cast<std::size_t>(std::max<LRESULT>(got, 0)));
  return line;
}

}  // namespace

HWND CommandWindow::cmdwindowshow(bool show) {
  if (!show) {
    if (cmdhost) {
      HWND host = cmdhost;
      SendMessageA(host_.client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(host), 0);
    }
    return nullptr;
  }
  if (cmdwindow) return cmdwindow;
  cmdhost = host_.createhost(kCmdHostClass, "Command", shell::Placed::command);
  if (!cmdhost) return nullptr;
  RECT area;
  GetClientRect(cmdhost, &area);
  cmdwindow = CreateWindowExA(0, kCmdWindowClass, nullptr, WS_CHILD | WS_CLIPCHILDREN, 0, host_.menuheight,
                              area.right, area.bottom - host_.menuheight, cmdhost,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(CM_COMMANDWINDOW)), host_.instance, this);
  if (!cmdwindow) {
    SendMessageA(host_.client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(cmdhost), 0);
    cmdhost = nullptr;
    return nullptr;
  }
  SetWindowLongPtrA(cmdhost, 0, reinterpret_cast<LONG_PTR>(cmdwindow));
  HWND bar = host_.createchildmenu(cmdhost, LoadMenuA(host_.instance, kivres::kCommandMenu), 0);
  SetWindowLongPtrA(cmdwindow, kBarWord * static_cast<int>(sizeof(LONG_PTR)), reinterpret_cast<LONG_PTR>(bar));
  RECT inner;
  GetClientRect(cmdwindow, &inner);
  cmdedit = CreateWindowExA(0, kCmdEditClass, nullptr,
                            WS_CHILD | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL,
                            0, 0, inner.right, inner.bottom, cmdwindow,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(CM_COMMANDWINDOW)), host_.instance, nullptr);
  if (!cmdedit) {
    SendMessageA(host_.client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(cmdhost), 0);
    return nullptr;
  }
  cmdwinsetfont();
  ShowWindow(cmdwindow, SW_SHOWNA);
  ShowWindow(cmdedit, SW_SHOWNA);
  UpdateWindow(cmdwindow);
  SetFocus(cmdedit);
  SendMessageA(cmdedit, EM_SETLIMITTEXT, shell::kEditLimit, 0);
  outputcount.reset();
  framewin_.commandshown = true;
  host_.checkitem(CM_SHOWCOMMAND, true);
  standing = openline = false;
  showprompt(shell::kPrompt);
  return cmdwindow;
}

void CommandWindow::cmdwinsetfont() {
  if (cmdedit) SendMessageA(cmdedit, WM_SETFONT, reinterpret_cast<WPARAM>(host_.fontof(shell::FontKind::command)), TRUE);
}

void CommandWindow::cmdwinoutput(std::string_view text) {
  if (!cmdedit) return;
  if (standing)
    outputabove(text);
  else
    write(text);
}

void CommandWindow::write(std::string_view text) {
  if (!cmdedit) return;
  for (const shell::EditStep& step : outputcount.write(text)) {
    if (step.replaceall)
      SetWindowTextA(cmdedit, step.text.c_str());
    else if (!step.text.empty())
      append(cmdedit, step.text.c_str());
    if (step.newline) append(cmdedit, "\r\n");
  }
}

void CommandWindow::outputsink(std::string_view text) {
  if (shell::CaptureBuffer* buffer = host_.capture.taking()) {
    buffer->append(text);
    return;
  }
  shell::SinkRoute route = shell::routeoutput(cmdwindow != nullptr, startup_.autocommandwindow, host_.dbg && host_.dbg->outputs.redirecting());
  if (route.openwindow) framewin_.command(CM_SHOWCOMMAND, 0);
  if (route.towindow) cmdwinoutput(text);
  if (route.toredirect) host_.dbg->outputs.write(text);
}

// The prompt line lifted off (with the line break of an output line left open above it), the
// output written as it comes, and the prompt line put back on a line of its own, the caret
// where it was.
void CommandWindow::outputabove(std::string_view text) {
  int count = static_cast<int>(SendMessageA(cmdedit, EM_GETLINECOUNT, 0, 0));
  int start = static_cast<int>(SendMessageA(cmdedit, EM_LINEINDEX, static_cast<WPARAM>(count - 1), 0));
  DWORD caret = 0;
  SendMessageA(cmdedit, EM_GETSEL, reinterpret_cast<WPARAM>(&caret), 0);
  std::string line = lastline(cmdedit);
  int from = openline && start >= 2 ? start - 2 : start;
  SendMessageA(cmdedit, EM_SETSEL, static_cast<WPARAM>(from), GetWindowTextLengthA(cmdedit));
  SendMessageA(cmdedit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(""));
  write(text);
  openline = !lastline(cmdedit).empty();
  if (openline) append(cmdedit, "\r\n");
  append(cmdedit, line.c_str());
  int size = static_cast<int>(line.size());
  int at = GetWindowTextLengthA(cmdedit) - size + std::clamp(static_cast<int>(caret) - start, 0, size);
  SendMessageA(cmdedit, EM_SETSEL, static_cast<WPARAM>(at), at);
  SendMessageA(cmdedit, EM_SCROLLCARET, 0, 0);
}

void CommandWindow::showprompt(std::string_view prompt) {
  if (!cmdedit) return;
  if (!lastline(cmdedit).empty()) write("\n");
  std::string line = std::string(prompt) + ahead.takeline();
  write(line);
  standing = true;
  openline = false;
  promptstart = prompt.size();
  promptcolumn = line.size();
}

std::string CommandWindow::takedownprompt() {
  if (!standing) return {};
  standing = false;
  if (!cmdedit) return {};
  std::string line = lastline(cmdedit);
  int count = static_cast<int>(SendMessageA(cmdedit, EM_GETLINECOUNT, 0, 0));
  int start = static_cast<int>(SendMessageA(cmdedit, EM_LINEINDEX, static_cast<WPARAM>(count - 1), 0));
  SendMessageA(cmdedit, EM_SETSEL, static_cast<WPARAM>(start), GetWindowTextLengthA(cmdedit));
  SendMessageA(cmdedit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(""));
  return line.size() > promptstart ? line.substr(promptstart) : std::string();
}

void CommandWindow::echo(std::string_view prompt, std::string_view line) {
  if (!cmdedit) return;
  if (!lastline(cmdedit).empty()) write("\n");
  write(std::string(prompt) + std::string(line) + "\n");
}

bool CommandWindow::ready() const {
  // After `quit` nothing runs any more: the frame is closing.
  return !console.waiting && running == 0 && framewin_.pumping == 0 && !host_.runningflag && host_.dbg &&
         !host_.dbg->quitflag;
}

bool CommandWindow::consoleready() const {
  return console.waiting && running == console.running && framewin_.pumping == console.pumping;
}

void CommandWindow::runline(const std::string& text) {
  ++running;
  host_.commandfromwindow = true;
  host_.dbg->doblock(text.c_str(), 1);
  history.add(text);
  history.resetcursor();
  host_.commandfromwindow = false;
  --running;
  // The command may have closed the window (cmdwin /h) or asked for the frame to close.
  if (!cmdedit) return;
  SendMessageA(host_.client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(cmdhost), 0);
  SetFocus(cmdedit);
}

void CommandWindow::runtyped() {
  while (ready() && ahead.waiting()) {
    std::string line = ahead.next();
    ahead.putback(takedownprompt());
    echo(shell::kPrompt, line);
    if (!line.empty()) runline(line);
  }
  if (ready() && !standing) showprompt(shell::kPrompt);
}

void CommandWindow::wake() {
  if (cmdwindow) PostMessageA(cmdwindow, kRunTyped, 0, 0);
}

void CommandWindow::cmdenter(HWND edit, bool typed) {
  if (!typed) {  // a forwarded Enter only starts a new line
    append(edit, "\r\n");
    standing = false;
    return;
  }
  if (consoleready()) {
    // The answer to the console prompt: what was typed after the prompt.
    std::string line = lastline(edit);
    console.answer = line.size() > promptstart ? line.substr(promptstart) : std::string();
    console.waiting = false;
    append(edit, "\r\n");
    standing = false;
    return;
  }
  if (!ready()) {
    // Typed after a prompt while kiv is busy: the line waits, the prompt stands bare again.
    std::string prompt = lastline(edit).substr(0, promptstart);
    ahead.enter(takedownprompt());
    showprompt(prompt);
    return;
  }
  std::string text = shell::commandfromline(lastline(edit));
  append(edit, "\r\n");
  standing = false;
  if (!text.empty()) runline(text);
  runtyped();
}

// The core asks for a line (the '?' of an expression, `updat ... = ?`, `pause`): the prompt
// goes on a line of its own in the command window, opened when closed, and the line typed
// after it is the answer; a line typed ahead answers at once, shown after the prompt. The
// messages go on meanwhile, so the windows stay live; commands that would run the target only
// beep, like during a run, and Esc gives no answer. A run on the extensions' second thread
// waits while the GUI thread takes the typing (the lines typed ahead are the GUI thread's).
std::optional<std::string> CommandWindow::consoleline(std::string_view prompt) {
  if (!host_.frame || console.waiting) return std::nullopt;
  bool guithread = GetWindowThreadProcessId(host_.frame, nullptr) == GetCurrentThreadId();
  if (!cmdwindow) SendMessageA(host_.frame, WM_COMMAND, CM_SHOWCOMMAND, 0);
  if (!cmdedit) return std::nullopt;
  std::string shown(prompt);
  if (!shown.empty() && shown.back() != ' ') shown += "> ";
  if (guithread) {
    ahead.putback(takedownprompt());
    if (ahead.waiting()) {
      std::string answer = ahead.next();
      echo(shown, answer);
      return answer;
    }
    showprompt(shown);
  } else {
    if (!lastline(cmdedit).empty()) write("\n");
    write(shown);
    standing = true;
    promptstart = promptcolumn = shown.size();
  }
  SendMessageA(host_.client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(cmdhost), 0);
  if (guithread) SetFocus(cmdedit);
  console.answer.reset();
  console.pumping = framewin_.pumping;
  console.running = running;
  console.waiting = true;
  while (console.waiting) {
    if (!guithread) {
      Sleep(10);
      continue;
    }
    MSG msg;
    if (GetMessageA(&msg, nullptr, 0, 0) <= 0) {
      PostQuitMessage(static_cast<int>(msg.wParam));  // for the main loop, once the command ends
      console.waiting = false;
      break;
    }
    if (!framewin_.pretranslate(msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    // A line typed where the console could not take it (inside a command that a menu ran
    // meanwhile) answers now.
    if (consoleready() && ahead.waiting()) {
      ahead.putback(takedownprompt());
      console.answer = ahead.next();
      echo(shown, *console.answer);
      console.waiting = false;
    }
  }
  // The status bar said what was awaited; it rests again (a run says so itself).
  if (!host_.runningflag && host_.dbg) {
    host_.statustext(StatusField::left, "Command");
    host_.statustext(StatusField::right, "");
  }
  return console.answer;
}

void CommandWindow::consolecancel() {
  if (!console.waiting) return;
  console.answer.reset();
  console.waiting = false;
  if (cmdedit) append(cmdedit, "\r\n");
  standing = false;
}

void CommandWindow::showhistory(HWND edit, const std::string& entry) {
  int count = static_cast<int>(SendMessageA(edit, EM_GETLINECOUNT, 0, 0));
  int start = static_cast<int>(SendMessageA(edit, EM_LINEINDEX, static_cast<WPARAM>(count - 1), 0));
  SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(start), GetWindowTextLengthA(edit));
  std::string line = shell::kPrompt + entry;
  SendMessageA(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(line.c_str()));
  promptcolumn = entry.size() + shell::kPromptColumn;
  promptstart = shell::kPromptColumn;
}

LRESULT CALLBACK CommandWindow::cmdeditproc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // The edit is the command window proper's child: its part is the parent's.
  CommandWindow* s = partof(GetParent(window));
  if (!s || !s->editclassproc) return DefWindowProcA(window, message, wparam, lparam);
  return s->cmdeditmessage(window, message, wparam, lparam);
}

LRESULT CommandWindow::cmdeditmessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto pass = [&](UINT m) { return editpass(window, m, wparam, lparam); };
  switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
      // Function keys run their bindings in the message loops; not even their release is
      // the edit's.
      if (wparam >= VK_F1 && wparam <= VK_F12) return 0;
      if (message == WM_KEYDOWN && !standing && ready()) runtyped();
      switch (wparam) {
        case VK_PRIOR:
        case VK_NEXT:
        case VK_END:
        case VK_HOME:
          views::Host::messbeep();
          return 0;
        case VK_LEFT:
          if (message == WM_KEYUP) break;
          if (!standing || promptcolumn <= promptstart) {
            views::Host::messbeep();
            return 0;
          }
          --promptcolumn;
          break;
        case VK_RIGHT:
          if (!standing) return 0;  // no line to move in while a typed line runs
          if (message == WM_KEYDOWN) ++promptcolumn;
          break;
        case VK_UP:
          if (message == WM_KEYDOWN && standing && !console.waiting)
            if (auto entry = history.older()) showhistory(window, *entry);
          return 0;
        case VK_DOWN:
          if (message == WM_KEYDOWN && standing && !console.waiting)
            if (auto entry = history.newer()) showhistory(window, *entry);
          return 0;
      }
      return pass(message);
    case WM_LBUTTONDOWN:
      return 0;  // a click may not move the caret away from the prompt line
    case kViewChar:
    case kViewCharAlt:
    case WM_CHAR:
      return cmdeditchar(window, message, wparam, lparam);
  }
  return pass(message);
}

// A message handed on to the system's edit. When it scrolled the text sideways (a line typed
// or written past the right edge, a caret moved there, the scroll bar), or changed the text
// while it stands scrolled sideways, the whole edit paints anew: the edit moves the pixels it
// shows and repaints only what it counts as changed, and under Wine what was typed or written
// while the text stood scrolled never showed (a line drawn over the old one, the characters
// before the caret missing).
LRESULT CommandWindow::editpass(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  int before = GetScrollPos(window, SB_HORZ);
  LRESULT result = CallWindowProcA(editclassproc, window, message, wparam, lparam);
  if (!IsWindow(window)) return result;
  int after = GetScrollPos(window, SB_HORZ);
  bool changes = message == WM_CHAR || message == EM_REPLACESEL || message == WM_SETTEXT || message == WM_KEYDOWN;
  if (after != before || (after != 0 && changes)) InvalidateRect(window, nullptr, TRUE);
  return result;
}

// A character typed, or forwarded by the frame or a host. Where no prompt stands (a typed
// line runs and its loops hand the keys on) it goes to the line typed ahead, unseen.
LRESULT CommandWindow::cmdeditchar(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto pass = [&] { return editpass(window, WM_CHAR, wparam, lparam); };
  bool typed = message == WM_CHAR;
  if (wparam == VK_ESCAPE && console.waiting) {
    consolecancel();
    return 0;
  }
  if (!standing && ready()) runtyped();
  if (!standing) {
    if (wparam == VK_RETURN) {
      if (typed) ahead.enter();
    } else if (wparam == VK_BACK) {
      if (!ahead.erase()) views::Host::messbeep();
    } else if (wparam >= ' ' && !ahead.type(static_cast<char>(wparam))) {
      views::Host::messbeep();
    }
    return 0;
  }
  if (wparam == VK_BACK) {
    if (promptcolumn <= promptstart) {
      views::Host::messbeep();
      return 0;
    }
    --promptcolumn;
    return pass();
  }
  if (wparam == VK_RETURN) {
    cmdenter(window, typed);
    return 0;
  }
  ++promptcolumn;
  return pass();
}

LRESULT CALLBACK CommandWindow::cmdwindowproc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE)
    SetWindowLongPtrA(window, kPartWord * static_cast<int>(sizeof(LONG_PTR)),
                      reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lparam)->lpCreateParams));
  CommandWindow* s = partof(window);
  if (!s) return DefWindowProcA(window, message, wparam, lparam);
  switch (message) {
    case WM_CHAR:
      if (s->cmdedit) {
        SetFocus(s->cmdedit);
        SendMessageA(s->cmdedit, message, wparam, lparam);
      }
      return 0;
    case WM_DESTROY: {
      s->destroyed();
      return 0;
    }
    case WM_WINDOWPOSCHANGED: {
      RECT r;
      GetClientRect(window, &r);
      if (s->cmdedit) MoveWindow(s->cmdedit, 0, 0, r.right, r.bottom, TRUE);
      return 0;
    }
    case WM_KEYDOWN:
      return 0;
    case kRunTyped:
      s->runtyped();
      return 0;
    case WM_COMMAND:
      if (LOWORD(wparam) == CM_CMDFILEINPUT || LOWORD(wparam) == CM_CMDFILEOUTPUT) {
        s->cmdfiledialog(window, LOWORD(wparam) == CM_CMDFILEINPUT);
        return 0;
      }
      break;
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

void CommandWindow::destroyed() {
  consolecancel();  // the console went with the window
  if (cmdedit) DestroyWindow(cmdedit);
  cmdedit = nullptr;
  standing = openline = false;
  if (cmdhost) layout_.rememberhost(cmdhost, shell::Placed::command);
  cmdwindow = nullptr;
  cmdhost = nullptr;
  framewin_.commandshown = false;
  host_.checkitem(CM_SHOWCOMMAND, false);
}

void CommandWindow::cmdfiledialog(HWND owner, bool input) {
  std::optional<std::string> path = host_.choosefile({
      owner,
      input ? "Command Files(*.in)\0*.in\0All Files(*.*)\0*.*\0" : "Output Files(*.out)\0*.out\0All Files(*.*)\0*.*\0",
      input ? "Command Input" : "Command Output",
      nullptr,
      "CommandFile",
      input ? "InFile" : "OutFile",
      input ? "InDir" : "OutDir",
      510,
      false,
      false,
  });
  if (!path) return;
  if (input)
    host_.dbg->commandfiles.run(*path);
  else
    host_.dbg->outputs.setoutput(path->c_str(), false);
}

}  // namespace kiv::gui
