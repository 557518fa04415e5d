// Start-up, the message loop and shutdown of kiv.exe.
//
// `run` brings the debugger up in a fixed order: the core and the settings, the window
// classes, the first pass over the command line, the frame with its standard windows, the
// popup menus, the saved layout, the target settings; then the second pass over the command
// line (its options become actions here), the program file named there, and the start-up
// command file. The message loop follows; after it everything is torn down in a fixed order
// and the settings are saved. The option passes themselves are the model's (startopts.h).
#include <windows.h>

#include <commctrl.h>

#include <ctime>
#include <iterator>

#include "kiv/base/registers.h"
#include "kiv/ext/link.h"
#include "kiv/gui/infowin.h"
#include "kiv/gui/shell.h"
#include "kiv/gui/startup.h"

namespace kiv::gui {
namespace {

constexpr const char* kVersion = "V5.6.5";
constexpr const char* kNotice = "68HC05 source-level debugger and simulator";
constexpr const char* kFormatName = "Norvel Format";
constexpr const char* kStartupText = "Kiv 68HC05 Debugger";

// Window classes of the shell's own files; each registration's failure message.
struct ClassRow {
  const char* name;
  WNDPROC proc;
  UINT style;
  int words;
  const char* icon;  // a program icon, or none for the application icon
  int background;    // a stock brush
  const char* failure;
};

std::string settingspath() {
  char folder[MAX_PATH] = {};
  UINT n = GetWindowsDirectoryA(folder, sizeof folder);
  std::string path(folder, n < sizeof folder ? n : 0);
  if (!path.empty() && path.back() != '\\') path += '\\';
  return path + shell::kSettingsFile;
}

std::string execdirof(HINSTANCE instance) {
  char name[MAX_PATH] = {};
  DWORD n = GetModuleFileNameA(instance, name, sizeof name);
  std::string path(name, n < sizeof name ? n : 0);
  std::size_t cut = path.find_last_of("\\/:");
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

INT_PTR CALLBACK aboutproc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
  if (message == WM_INITDIALOG) {
    std::string kernel = std::string("Kernel: ") + kVersion + " (06 OCT 2009 - 32 bits)";
    SetDlgItemTextA(dialog, IDC_ABOUT_KERNEL, kernel.c_str());
    SetDlgItemTextA(dialog, IDC_ABOUT_PROCESSOR, "Processor: P1.0c (06 JAN 1999)");
    SetDlgItemTextA(dialog, IDC_ABOUT_NOTICE, kNotice);
    SetDlgItemTextA(dialog, IDC_ABOUT_FORMAT, kFormatName);
    return TRUE;
  }
  if (message == WM_COMMAND && (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL)) {
    EndDialog(dialog, 0);
    return TRUE;
  }
  return FALSE;
}

}  // namespace

Shell::Shell(HINSTANCE inst, int show)
    : ext::Host(inst), showcommand(show), setup(*this, layout, framewin, settingspath()) {}

// The core goes before the services it was made with, which are the shell's own.
Shell::~Shell() { dbg.reset(); }

bool Startup::registerclasses() {
  WNDCLASSA frameclass{};
  frameclass.style = CS_DBLCLKS;
  frameclass.lpfnWndProc = FrameWindow::frameproc;
  frameclass.hInstance = shell_.instance;
  frameclass.hIcon = LoadIconA(shell_.instance, kivres::kFrameIcon);
  frameclass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  frameclass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  frameclass.lpszMenuName = kivres::kFrameMenu;
  frameclass.lpszClassName = kFrameClass;
  auto fail = [this](const char* message) {
    shell_.dbg->puterror({message, "\n"});
    return false;
  };
  if (!RegisterClassA(&frameclass)) return fail("Can't Register KIV Class ");
  if (!shell_.hosts.registerhostclasses()) return fail("Can't Register HOST Class ");
  if (!shell_.hosts.registerchildmenu()) return fail("Can't Register HOSTMENU Class ");

  // The command edit is the system's EDIT class with our procedure in front of it.
  WNDCLASSA edit{};
  GetClassInfoA(nullptr, "EDIT", &edit);
  shell_.cmdwin.editclassproc = edit.lpfnWndProc;
  const ClassRow rows[] = {
      {"DEBUGWIN", FrameWindow::frameproc, CS_DBLCLKS | CS_OWNDC | CS_HREDRAW | CS_VREDRAW, 0, nullptr, WHITE_BRUSH,
       "Can't Register DEBUGWIN Class "},
      {"SHADOW", DefWindowProcA, 0, 0, nullptr, DKGRAY_BRUSH, "Can't Register SHADOW Class "},
      {kCmdWindowClass, CommandWindow::cmdwindowproc, CS_DBLCLKS, 2, kivres::kCommandIcon, WHITE_BRUSH,
       "Can't Register COMMAND Class "},
      {kCmdEditClass, CommandWindow::cmdeditproc, edit.style, 0, nullptr, -1, "Can't Register COMMAND Class "},
  };
  for (const ClassRow& row : rows) {
    WNDCLASSA wc{};
    wc.style = row.style;
    wc.lpfnWndProc = row.proc;
    wc.cbWndExtra = row.words * static_cast<int>(sizeof(LONG_PTR));
    wc.hInstance = shell_.instance;
    wc.hIcon = row.icon ? LoadIconA(shell_.instance, row.icon) : LoadIcon(nullptr, IDI_APPLICATION);
    wc.hCursor = row.background < 0 ? edit.hCursor : LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = row.background < 0 ? edit.hbrBackground : static_cast<HBRUSH>(GetStockObject(row.background));
    wc.lpszClassName = row.name;
    if (row.proc == CommandWindow::cmdeditproc) wc.cbWndExtra = edit.cbWndExtra;
    if (!RegisterClassA(&wc)) return fail(row.failure);
  }
  if (!shell_.listwindows.registerclass()) return fail("Can't Register LIST Class ");
  return shell_.controls.registercontrols();  // which reports the class that failed
}

void Startup::unregisterclasses() {
  for (const char* name : {kCmdEditClass, kCmdWindowClass, "SHADOW", "DEBUGWIN", kFrameClass})
    UnregisterClassA(name, shell_.instance);
  shell_.listwindows.unregisterclass();
  shell_.controls.unregistercontrols();
  shell_.hosts.unregisterchildmenu();
  shell_.hosts.unregisterhostclasses();
}

// The second pass: each option's action, then the program file to load.
void Startup::runoptions(std::string_view line) {
  shell::OptionPass pass = shell::runoptions(line, startflags);
  shell_.dbg->quiet = startflags.quiet;
  for (const shell::OptionAction& action : pass.actions) {
    switch (action.kind) {
      case shell::OptionAction::Kind::startfile: startfilename = action.text; break;
      case shell::OptionAction::Kind::sourcepath: shell_.dbg->sources.setpath(action.text); break;
      case shell::OptionAction::Kind::command: shell_.runcommand(action.text.c_str()); break;
    }
  }
  if (!pass.error.empty()) {
    shell_.dbg->puterror({pass.error, "\n"});
    return;
  }
  if (!pass.program.empty())
    SendMessageA(shell_.frame, WM_COMMAND, CM_LOADNAMED, reinterpret_cast<LPARAM>(pass.program.c_str()));
}

int Startup::run(const char* commandline) {
  shell_.execdir = execdirof(shell_.instance);
  INITCOMMONCONTROLSEX common{sizeof common, ICC_WIN95_CLASSES | ICC_BAR_CLASSES};
  InitCommonControlsEx(&common);
  shell_.setup.settingsfile.load();
  shell_.tilemode = shell::tilemodefromtext(shell_.setup.profile("Options", "Tile", "Cascade"));
  shell_.dbg = std::make_unique<Debugger>(shell_.services);
  // The low-level core's console is the command window too.
  shell_.dbg->low.host.console = [this] { return shell_.cmdwin.consoleline(""); };
  shell_.setup.atstart();
  if (!registerclasses()) return 0;

  std::string_view line = commandline ? commandline : "";
  shell::prescanoptions(line, startflags);
  shell_.dbg->quiet = startflags.quiet;
  std::time_t shown = 0;
  if (startflags.showstartupwindow) {
    shown = std::time(nullptr);
    // No owner: the frame does not exist yet.
    infowincreate(infowin, nullptr, LoadIconA(shell_.instance, kivres::kProgramIcon), shell_.instance, kVersion,
                  kStartupText, kNotice, kFormatName);
    while (std::time(nullptr) - shown < 2) {
      shell_.runmessagepump();
      Sleep(50);
    }
  }
  if (!shell_.layout.createmainwindows()) {
    infowindestroy(infowin);
    return 0;
  }
  if (shell::varformatcommand(shell_.setup.profile("Options", "VarFormat", "YES")) != CM_VARFORMATSTANDARD)
    shell_.framewin.command(shell::varformatcommand(shell_.setup.profile("Options", "VarFormat", "YES")), 0);
  if (shell::yes(shell_.setup.profile("Options", "LOAD_SYMB_ONLY", "N"))) shell_.framewin.command(CM_SYMBOLSONLY, 0);
  shell_.dbg->sources.path() = shell_.setup.profile("Options", "Path", "", 10238);
  shell_.extensionpath = shell_.setup.profile("Options", "ExtenPath", "", 10238);
  shell_.framewin.loadpopups();
  infowindestroy(infowin);
  shell_.layout.pumpmdimessages();
  shell_.layout.layoutopenwindows();
  shell_.framewin.command(shell_.tilemode, 0);
  shell_.framewin.command(shell::intformatcommand(shell_.setup.profile("Options", "DefIntFormat", "D")), 0);
  readtarget(shell_.dbg->core);
  shell_.services.statustext(StatusField::left, "Command");
  autocommandwindow = shell::yes(shell_.setup.profile("OPTIONS", "AUTOCMD", "NO"));
  ext::startup(shell_);
  shell_.services.statustext(StatusField::left, " Command");

  std::string_view rest = line;
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
  runoptions(rest);
  std::string startfile = !startfilename.empty() ? startfilename : shell_.setup.profile("OPTIONS", "STARTFILE");
  if (!startfile.empty()) shell_.dbg->commandfiles.run(startfile);
  if (shell_.frame) {
    EnableMenuItem(GetMenu(shell_.frame), 0, MF_BYPOSITION | MF_ENABLED);
    DrawMenuBar(shell_.frame);
  }
  int status = messageloop();
  ext::shutdown();
  shutdown();
  return status;
}

int Startup::messageloop() {
  MSG msg;
  // Between messages kiv is ready: what was typed meanwhile (during the start-up too) runs.
  shell_.cmdwin.runtyped();
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    shell_.capture.number(2).rewind();
    if (!shell_.framewin.pretranslate(msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    shell_.cmdwin.runtyped();
  }
  return static_cast<int>(msg.wParam);
}

void Startup::shutdown() {
  shell_.dbg->outputs.close();
  shell_.frame = nullptr;
  shell_.client = nullptr;
  shell_.cmdwin.cmdhost = shell_.cmdwin.cmdwindow = shell_.cmdwin.cmdedit = nullptr;
  shell_.placeholders.fill(nullptr);
  unregisterclasses();
  shell_.framewin.destroypopups();
  shell_.setup.atexit();
  shell_.dbg->events.remove(-1, false);
  shell_.dbg->monitors.clear();
  shell_.dbg.reset();
  DeleteFileA("KIV_TEMP.KIV");
}

void Startup::aboutbox() { DialogBoxParamA(shell_.instance, kivres::kAboutDialog, shell_.frame, aboutproc, 0); }

}  // namespace kiv::gui
