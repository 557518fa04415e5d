// The core's services carried out by the shell: output into the command window, errors into
// the core's own error routine, boxes, the message pump, the settings file, the run state,
// the status bar and the window requests.
#include <windows.h>

#include <commctrl.h>

#include "kiv/base/registers.h"
#include "kiv/dataviews/dataviews.h"
#include "kiv/dataviews/model/regtext.h"
#include "kiv/ext/link.h"
#include "kiv/ext/runtime.h"
#include "kiv/gui/shell.h"
#include "kiv/views/views.h"

namespace kiv::gui {

void GuiServices::putstrings(std::string_view text) { shell_.cmdwin.outputsink(text); }

// The base's errors go through the symbolic core's routine, which picks the command output
// (a command file runs) or the "Error" box.
void GuiServices::puterror(std::string_view text) {
  if (shell_.dbg)
    shell_.dbg->puterror(text);
  else
    shell_.boxes.errorbox(text);
}

bool GuiServices::messagebox(std::string_view title, std::string_view text, bool more) {
  if (title == "Error") {
    if (!ext::keeperror(text)) shell_.boxes.errorbox(text);
    return false;
  }
  if (title == "Warning") {
    shell_.warningbox(text);
    return false;
  }
  return shell_.messagedialog(shell_.frame, false, more, title, text) == 1;
}

void GuiServices::pump() { shell_.runmessagepump(); }

void GuiServices::exitprogram(int status) { ExitProcess(static_cast<UINT>(status)); }

std::string GuiServices::processidtext() { return std::to_string(GetCurrentProcessId()); }

// The registers window's eight lines, the two cycle counts included.
std::string GuiServices::registertext() {
  return shell_.dbg ? dataviews::registertext(shell_.dbg->core, shell_.dbg->run.elapsedtime()) : std::string();
}

// The stack window's lines of the main context are made at each call and dropped at its return.
void GuiServices::pushframeentry(int context, std::string_view text) {
  if (context == 0) dataviews::pushstackentry(shell_, text);
}
void GuiServices::dropframeentry(int context) {
  if (context == 0) dataviews::dropstackentry(shell_);
}

void GuiServices::refreshregs() { shell_.refreshplaceholders(); }

void GuiServices::firememhooks(std::uint16_t address, int kind, int size) { ext::firememhooks(address, kind, size); }

std::string GuiServices::profilestring(std::string_view section, std::string_view key) {
  return shell_.setup.profile(section, key);
}

std::optional<std::string> GuiServices::getcmdline(std::string_view prompt) {
  return shell_.cmdwin.consoleline(prompt);
}

std::optional<std::string> GuiServices::sourcefileat(std::uint32_t address) {
  if (!shell_.dbg) return std::nullopt;
  const DebugRecord* last = nullptr;
  for (const DebugRecord& r : shell_.dbg->debug.records()) {
    if (r.loc > address) break;
    if (r.kind == debuginfo::kLine || r.kind == debuginfo::kFuncStart) last = &r;
  }
  if (!last) return std::nullopt;
  return last->text;
}

std::optional<std::uint32_t> GuiServices::sourceaddress(std::string_view file, int line, int column) {
  if (!shell_.dbg) return std::nullopt;
  for (const DebugRecord& r : shell_.dbg->debug.records())
    if (r.kind == debuginfo::kLine && r.text == file && r.line == line && (column < 0 || r.col == column)) return r.loc;
  return std::nullopt;
}

void GuiServices::setrunningstate(bool running, bool) {
  ext::beforerunstate(running);
  shell_.framewin.setrunningstate(running);
  ext::afterrunstate(running);
  // A run on the extensions' thread ends while the main loop may wait for a message: the
  // lines typed meanwhile wake it.
  if (!running && shell_.frame && GetWindowThreadProcessId(shell_.frame, nullptr) != GetCurrentThreadId())
    shell_.cmdwin.wake();
}

bool GuiServices::extensioncommand(std::string_view text) { return ext::command(text); }

void GuiServices::instructioncallbacks(std::uint32_t cycles) { ext::firecycle(cycles); }
void GuiServices::eventcallbacks(int number) { ext::fireevent(number); }
void GuiServices::sessioncallbacks(std::string_view name, bool loaded) { ext::firesession(name, loaded); }
bool GuiServices::showaggregate(const ExprResult& result, std::string_view text, char letter) {
  return dataviews::showaggregate(shell_, result, text, letter);
}
void GuiServices::markstructurewindows() { dataviews::markstructurewindows(shell_); }

// A monitor added while the Monitors window is closed opens it; an open one shows the new
// item at its refresh after the command.
void GuiServices::monitoradded(int) {
  if (!shell_.placeholdershown(CM_SHOWMONITORS)) shell_.showplaceholder(CM_SHOWMONITORS, true);
}

void GuiServices::statustext(StatusField field, std::string_view text) {
  if (!shell_.statusbar) return;
  std::string copy(text);
  SendMessageA(shell_.statusbar, SB_SETTEXTA, field == StatusField::left ? 0 : 2,
               reinterpret_cast<LPARAM>(copy.c_str()));
}

// The debug-information reader's progress dialog: a note naming a file (it has an
// extension) goes to the File field, any other to the Function field.
void GuiServices::progress(ProgressStep step, std::string_view text, long count) {
  switch (step) {
    case ProgressStep::open: shell_.loading.progressopen(true, false, text, static_cast<std::uint32_t>(count)); break;
    case ProgressStep::note:
      shell_.loading.progressfield(text.find('.') != std::string_view::npos ? IDC_PROGRESS_FILE : IDC_PROGRESS_FUNCTION, text);
      break;
    case ProgressStep::advance: shell_.loading.progressadvance(static_cast<std::uint32_t>(count)); break;
    case ProgressStep::close: shell_.loading.progressopen(false, false, {}, 0); break;
  }
}

void GuiServices::request(GuiRequest what, int arg) {
  switch (what) {
    case GuiRequest::commandwindow:
      if ((arg != 0) != (shell_.cmdwin.cmdwindow != nullptr)) shell_.framewin.command(CM_SHOWCOMMAND, 0);
      break;
    case GuiRequest::toggledisassembly: shell_.framewin.command(CM_SHOWDISASSEMBLY, 0); break;
    case GuiRequest::registerswindow: shell_.framewin.command(CM_SHOWREGISTERS, 0); break;
    case GuiRequest::stackwindow:
      if (!shell_.placeholdershown(CM_SHOWSTACK)) shell_.showplaceholder(CM_SHOWSTACK, true);
      break;
    case GuiRequest::maximize: ShowWindow(shell_.frame, SW_MAXIMIZE); break;
    case GuiRequest::minimize: ShowWindow(shell_.frame, SW_MINIMIZE); break;
    case GuiRequest::closemain: PostMessageA(shell_.frame, WM_CLOSE, 0, 0); break;
    case GuiRequest::loadcallbacks:
      // After a load (however it was asked for): the menus of a program with debug
      // information, and the title; then the extensions' callbacks.
      if (arg == 1) {
        shell_.framewin.enabledebugmenus(!shell_.dbg->debug.records().empty());
        shell_.showcurrentposition();
      }
      ext::fireload(shell_.dbg->loader.loading(), arg);
      break;
    case GuiRequest::projecttrees: views::projecttrees(shell_, arg != 0); break;
    case GuiRequest::closewindows:
      dataviews::clearstackentries(shell_);
      dataviews::closevariablewindows(shell_);
      dataviews::closestructurewindows(shell_);
      views::closeviewwindows(shell_);
      shell_.listwindows.closeall();
      break;
    case GuiRequest::memoryupdate:
      if (arg) dataviews::memoryrepaint(shell_);
      break;
    case GuiRequest::resetcallbacks: ext::firereset(); break;
    case GuiRequest::updatecallbacks: ext::fireupdate(4); break;
    case GuiRequest::sourcepath: views::sourcepathchanged(shell_); break;
    case GuiRequest::refreshafterstop:
      shell_.showcurrentposition();
      shell_.refreshplaceholders();
      break;
    case GuiRequest::selectstackframe:
      // After a load, a reset or `move`: the stack window follows the frames as they are.
      if (!shell_.runningflag)
        if (HWND host = shell_.placeholderhost(CM_SHOWSTACK)) dataviews::refreshpane(host);
      break;
    default:
      // Views, data windows, the project trees and the extensions' callbacks come with later
      // work; these requests have nothing to act on yet.
      break;
  }
}

// What the views ask of the rooms above them, which the shell makes.
HWND Shell::opencodememory(std::uint32_t start, const std::string& title) { return dataviews::opencodememory(*this, start, title); }
HWND Shell::openmemorydialog(const char* word, bool assembler) { return dataviews::openmemorydialog(*this, word, assembler); }
void Shell::dumpcode(std::uint32_t start, std::uint32_t end) { dataviews::dumpcode(*this, start, end); }
void Shell::refreshmemorywindows() { dataviews::refreshmemorywindows(*this); }
bool Shell::extensiontakes(std::string_view word) { return ext::iscommand(word); }
bool Shell::editpath(std::string& path) {
  ext::Runtime* r = ext::runtime();
  return r && ext::editpath(*r, path);
}
void Shell::updatecallbacks(int kind) { ext::fireupdate(kind); }

bool GuiServices::windowshown(GuiWindow window) {
  switch (window) {
    case GuiWindow::registers: return shell_.placeholdershown(CM_SHOWREGISTERS);
    case GuiWindow::disassembly: return shell_.placeholdershown(CM_SHOWDISASSEMBLY);
    case GuiWindow::command: return shell_.cmdwin.cmdwindow != nullptr;
  }
  return false;
}

void GuiServices::shellcommand(std::string_view command) { shell_.framewin.shellcommand(command); }

}  // namespace kiv::gui
