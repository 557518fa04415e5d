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
#include "kiv/gui/shell.h"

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

Shell::Shell(HINSTANCE inst, int show) : ext::Host(inst), showcommand(show), setup(*this, settingspath()) {}

// The core goes before the services it was made with, which are the shell's own.
Shell::~Shell() { dbg.reset(); }

bool Shell::registerclasses() {
  WNDCLASSA frameclass{};
  frameclass.style = CS_DBLCLKS;
  frameclass.lpfnWndProc = frameproc;
  frameclass.hInstance = instance;
  frameclass.hIcon = LoadIconA(instance, kivres::kFrameIcon);
  frameclass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  frameclass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  frameclass.lpszMenuName = kivres::kFrameMenu;
  frameclass.lpszClassName = kFrameClass;
  auto fail = [this](const char* message) {
    dbg->puterror({message, "\n"});
    return false;
  };
  if (!RegisterClassA(&frameclass)) return fail("Can't Register KIV Class ");
  if (!hosts.registerhostclasses()) return fail("Can't Register HOST Class ");
  if (!hosts.registerchildmenu()) return fail("Can't Register HOSTMENU Class ");

  // The command edit is the system's EDIT class with our procedure in front of it.
  WNDCLASSA edit{};
  GetClassInfoA(nullptr, "EDIT", &edit);
  cmdwin.editclassproc = edit.lpfnWndProc;
  const ClassRow rows[] = {
      {"DEBUGWIN", frameproc, CS_DBLCLKS | CS_OWNDC | CS_HREDRAW | CS_VREDRAW, 0, nullptr, WHITE_BRUSH,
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
    wc.hInstance = instance;
    wc.hIcon = row.icon ? LoadIconA(instance, row.icon) : LoadIcon(nullptr, IDI_APPLICATION);
    wc.hCursor = row.background < 0 ? edit.hCursor : LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = row.background < 0 ? edit.hbrBackground : static_cast<HBRUSH>(GetStockObject(row.background));
    wc.lpszClassName = row.name;
    if (row.proc == CommandWindow::cmdeditproc) wc.cbWndExtra = edit.cbWndExtra;
    if (!RegisterClassA(&wc)) return fail(row.failure);
  }
  if (!registerlistclasses()) return fail("Can't Register LIST Class ");
  return registercontrols();  // which reports the class that failed
}

void Shell::unregisterclasses() {
  for (const char* name : {kCmdEditClass, kCmdWindowClass, "SHADOW", "DEBUGWIN", kFrameClass, kListClass})
    UnregisterClassA(name, instance);
  unregistercontrols();
  hosts.unregisterchildmenu();
  hosts.unregisterhostclasses();
}

// The second pass: each option's action, then the program file to load.
void Shell::runoptions(std::string_view line) {
  shell::OptionPass pass = shell::runoptions(line, startflags);
  dbg->quiet = startflags.quiet;
  for (const shell::OptionAction& action : pass.actions) {
    switch (action.kind) {
      case shell::OptionAction::Kind::startfile: startfilename = action.text; break;
      case shell::OptionAction::Kind::sourcepath: setsourcepath(action.text); break;
      case shell::OptionAction::Kind::command: runcommand(action.text.c_str()); break;
    }
  }
  if (!pass.error.empty()) {
    dbg->puterror({pass.error, "\n"});
    return;
  }
  if (!pass.program.empty())
    SendMessageA(frame, WM_COMMAND, CM_LOADNAMED, reinterpret_cast<LPARAM>(pass.program.c_str()));
}

// A leading '|' appends to the source path, a trailing one prepends, else the path is replaced.
void Shell::setsourcepath(std::string_view path) { dbg->setsourcepath(path); }

int Shell::run(const char* commandline) {
  execdir = execdirof(instance);
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
  setup.settingsfile.load();
  tilemode = shell::tilemodefromtext(setup.profile("Options", "Tile", "Cascade"));
  dbg = std::make_unique<Debugger>(services);
  // The low-level core's console is the command window too.
  dbg->low.host.console = [this] { return cmdwin.consoleline(""); };
  setup.atstart();
  if (!registerclasses()) return 0;

  std::string_view line = commandline ? commandline : "";
  shell::prescanoptions(line, startflags);
  dbg->quiet = startflags.quiet;
  std::time_t shown = 0;
  if (startflags.showstartupwindow) {
    shown = std::time(nullptr);
    // No owner: the frame does not exist yet.
    infowincreate(nullptr, LoadIconA(instance, kivres::kProgramIcon), kVersion, kStartupText, kNotice, kFormatName);
    while (std::time(nullptr) - shown < 2) {
      runmessagepump();
      Sleep(50);
    }
  }
  if (!layout.createmainwindows()) {
    infowindestroy();
    return 0;
  }
  if (shell::varformatcommand(setup.profile("Options", "VarFormat", "YES")) != CM_VARFORMATSTANDARD)
    framecommand(shell::varformatcommand(setup.profile("Options", "VarFormat", "YES")), 0);
  if (shell::yes(setup.profile("Options", "LOAD_SYMB_ONLY", "N"))) framecommand(CM_SYMBOLSONLY, 0);
  dbg->sourcepath = setup.profile("Options", "Path", "", 10238);
  extensionpath = setup.profile("Options", "ExtenPath", "", 10238);
  for (std::size_t i = 0; i < popups.size(); ++i) {
    popups[i] = LoadMenuA(instance, kivres::kPopupMenus[i]);
    popupsubs[i] = popups[i] ? GetSubMenu(popups[i], 0) : nullptr;
  }
  infowindestroy();
  layout.pumpmdimessages();
  layout.layoutopenwindows();
  framecommand(tilemode, 0);
  framecommand(shell::intformatcommand(setup.profile("Options", "DefIntFormat", "D")), 0);
  readtarget(dbg->core);
  services.statustext(StatusField::left, "Command");
  autocommandwindow = shell::yes(setup.profile("OPTIONS", "AUTOCMD", "NO"));
  ext::startup(*this);
  services.statustext(StatusField::left, " Command");

  std::string_view rest = line;
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
  runoptions(rest);
  std::string startfile = !startfilename.empty() ? startfilename : setup.profile("OPTIONS", "STARTFILE");
  if (!startfile.empty()) dbg->commandfiles.run(startfile);
  if (frame) {
    EnableMenuItem(GetMenu(frame), 0, MF_BYPOSITION | MF_ENABLED);
    DrawMenuBar(frame);
  }
  int status = messageloop();
  ext::shutdown();
  shutdown();
  return status;
}

int Shell::messageloop() {
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    capture.number(2).rewind();
    if (client && TranslateMDISysAccel(client, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return static_cast<int>(msg.wParam);
}

void Shell::shutdown() {
  dbg->outputs.close();
  frame = nullptr;
  client = nullptr;
  cmdwin.cmdhost = cmdwin.cmdwindow = cmdwin.cmdedit = nullptr;
  placeholders.fill(nullptr);
  unregisterclasses();
  for (HMENU& popup : popups) {
    if (popup) DestroyMenu(popup);
    popup = nullptr;
  }
  setup.atexit();
  dbg->events.remove(-1, false);
  dbg->monitors.clear();
  dbg.reset();
  DeleteFileA("KIV_TEMP.KIV");
}

void Shell::aboutbox() { DialogBoxParamA(instance, kivres::kAboutDialog, frame, aboutproc, 0); }

}  // namespace kiv::gui
