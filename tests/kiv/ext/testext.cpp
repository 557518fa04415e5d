// A test extension DLL, built in variants (tests only). The full one (TESTEXT_FULL) loads at
// start-up, registers a callback of every kind, logs each call with its arguments to
// ext.log in the current folder, adds the command word "extcmd" (its words hello, info,
// control and ui call the exported functions of KIV.EXE and log what they answer) and an
// item of the Extensions menu. TESTEXT_NOINIT lacks InitExtension; TESTEXT_REFUSE registers a
// status callback in InitExtension and returns 0, so a run after it shows that its
// callback went with it. TESTEXT_MISSING (loaded at start-up) and TESTEXT_ORDINAL (loaded
// on request) call in InitExtension a function that KIV.EXE does not export, imported by a
// name it never had and by an ordinal past its last: the program must not load them.
#include <windows.h>

#include <commctrl.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#define EXPORT extern "C" __declspec(dllexport)
#define IMPORT extern "C" __declspec(dllimport)

IMPORT std::uint32_t RegisterCBFunction(void (*)(std::uint32_t));
IMPORT std::uint32_t RegisterCBParamFunction(void (*)(std::uint32_t, std::uint32_t), std::uint32_t);
IMPORT void UnRegisterCBFunction(std::uint32_t);
IMPORT std::uint32_t RegisterMemHook(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                                     void (*)(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t));
IMPORT std::uint32_t RegisterEventFunction(void (*)(std::uint32_t));
IMPORT std::uint32_t RegisterLoadFunction(void (*)(const char*, std::uint32_t));
IMPORT std::uint32_t RegisterResetFunction(void (*)(std::uint32_t));
IMPORT std::uint32_t RegisterSessionFunction(void (*)(const char*, std::uint32_t));
IMPORT std::uint32_t RegisterStatusFunction(void (*)(std::uint32_t));
IMPORT std::uint32_t RegisterUpdateFunction(void (*)(std::uint32_t));
IMPORT const char* GetTargetProcessor();
IMPORT int GetExecutionType();
IMPORT std::uint32_t ReadByte(std::uint32_t);
IMPORT void WriteByte(std::uint32_t, std::uint32_t);
IMPORT std::uint32_t ReadWord(std::uint32_t);
IMPORT void WriteWord(std::uint32_t, std::uint32_t);
IMPORT int ExecKivCommand(const char*, char*, std::uint32_t);
IMPORT std::uint32_t ReadLong(std::uint32_t);
IMPORT void WriteLong(std::uint32_t, std::uint32_t);
IMPORT char* GetRegisterList();
IMPORT int GetRegisterCode(const char*);
IMPORT std::uint32_t ReadPC();
IMPORT void WritePC(std::uint32_t);
IMPORT void WriteRegister(std::uint32_t, std::uint32_t);
IMPORT std::uint32_t ReadNamedRegister(const char*);
IMPORT int Disassemble(std::uint32_t, char*);
IMPORT int IsTargetRunning();
IMPORT void StepTargetCode(int);
// Debug information.
IMPORT char* GetFileList();
IMPORT char* GetFunctionList(const char*);
IMPORT char* GetVarList(const char*);
IMPORT char* GetSizedVarList(const char*, std::uint32_t);
IMPORT char* GetFileVariables(const char*);
IMPORT void* GetFileInfo(const char*);
IMPORT void* GetFunctionInfo(const char*, const char*);
IMPORT void* GetGlobalVariable(const char*, const char*);
IMPORT const char* GetVariableDescription(void*);
IMPORT std::uint32_t GetVariableSize(void*);
IMPORT void* GetDebugSymbol(std::uint32_t);
IMPORT void* CheckDebugSymbol(std::uint32_t);
IMPORT void* GetLineDebugSymbol(void*);
IMPORT void* GetStartDebugSymbol(void*);
IMPORT void* GetDebugList();
IMPORT void* GetFileChain();
IMPORT void* GetCurrentStack();
IMPORT int GetXrefsFlag();
IMPORT const char* GetTargetFileName();
IMPORT int GetSourceSelection(std::uint32_t, char**, char**);
IMPORT char* GetFunctionArgs(const char*, const char*);
IMPORT char* GetFunctionDescription(const char*, const char*);
IMPORT int GetFileLineRange(const char*, std::uint32_t*, std::uint32_t*);
IMPORT int GetFunctionStartAddress(const char*, const char*, std::uint32_t*);
IMPORT int GetFunctionAddressRange(const char*, const char*, std::uint32_t*, std::uint32_t*);
IMPORT int GetFunctionLineRange(const char*, const char*, std::uint32_t*, std::uint32_t*);
IMPORT int GetLabelAddress(const char*, const char*, const char*, std::uint32_t*);
IMPORT int GetLineAddress(const char*, std::uint32_t, std::uint32_t*);
IMPORT int GetVarAddress(const char*, const char*, std::uint32_t*);
IMPORT int GetVarInformation(const char*, const char*, std::uint32_t*);
IMPORT int GetEnumValue(const char*, const char*, char*);
IMPORT const char* AnalyzeString(const char*, void*);
// Control and target.
IMPORT int AddEventByCommand(const char*);
IMPORT int CheckEvent();
IMPORT int GetSectionCount();
IMPORT int GetSectionInfo(void*, int);
IMPORT std::uint32_t GetCycleCount();
IMPORT int SetChronology(int);
IMPORT void StepCode(int);
IMPORT void RaiseInterrupt(std::uint32_t);
IMPORT int GetRegistersBlockSize();
IMPORT void SaveRegisters(void*);
IMPORT void RestoreRegisters(const void*);
IMPORT std::uint32_t ReadSavedRegister(const void*, std::uint32_t);
IMPORT std::uint32_t ReadSavedNamedRegister(const void*, const char*);
IMPORT std::uint32_t ReadSavedPC(const void*);
IMPORT char* GetKivPath();
IMPORT void SetKivPath(const char*);
IMPORT void AddPath(const char*);
IMPORT void AppendToPath(const char*);
IMPORT void PrependToPath(const char*);
IMPORT const char* GetKivDir();
IMPORT const char* GetKivInstallDir();
IMPORT void StartTargetCode();
IMPORT void StopExecution();
IMPORT int SetStopFlag(int);
IMPORT int CheckForStop();
// Menus and windows.
IMPORT std::uint32_t AllocateMenuIDs(std::uint32_t);
IMPORT std::uint32_t AllocateMessageIDs(std::uint32_t);
IMPORT std::uint32_t GetMenuInsertPos();
IMPORT int GetExtensionsMenuInsertPos();
IMPORT int GetMenuPosition(const char*);
IMPORT int GetExtensionsMenuPosition();
IMPORT int GetHelpMenuPosition();
IMPORT const char* GetINIFileName();
IMPORT int GetKivTabWidth();
IMPORT std::uint32_t GetKivColor(std::uint32_t);
IMPORT std::uint32_t GetKivMainWindow();
IMPORT std::uint32_t GetKivMDIWindow();
IMPORT int GetKivWindowsStyle();
IMPORT void SetKivWindowsStyle(int);
IMPORT void RegistersDisplay(int);
IMPORT std::uint32_t CreateMemoryDataBrowser(const char*, std::uint32_t, int, int, int, int);
IMPORT void DeleteMemoryBrowser(std::uint32_t);
IMPORT std::uint32_t CreateMemoryCodeBrowser(const char*, std::uint32_t);
IMPORT std::uint32_t CreateFileBrowser();
IMPORT void DeleteFileBrowser(std::uint32_t);
IMPORT void* GetFunctionPopupMenu();
IMPORT void* GetKivFontObject();
IMPORT void CommandDisplay(int);
IMPORT void ApplicationTreeDisplay(int);
IMPORT void UpdateCodeMemoryWindows();
IMPORT void UpdateDataMemoryWindows();
// The shell, the core and the windows.
IMPORT int LeftStatus(const char*);
IMPORT int MiddleStatus(const char*);
IMPORT int RightStatus(const char*);
IMPORT void WinStatGauge(int, std::uint32_t);
IMPORT void WinStatGaugeAdd(std::uint32_t);
IMPORT int MyMultMessShow(HWND, int, int, const char*, ...);
IMPORT int KivPrintFile(const char*, const char* (*)(int, void*, void*), void*, void*);
IMPORT void FunctionKey(int);
IMPORT char* WinitFakeIo();
IMPORT void WinSetFakeIo();
IMPORT void WinStopFakeIo();
IMPORT void CursorStd();
IMPORT void CursorWait();
IMPORT const char* GetExecName();
IMPORT void MDIUpdate();
IMPORT const char* docmd(const char*, int);
IMPORT void* xexpr(const char**, int*, int);
IMPORT void xfree(void*);
IMPORT int Expression(int, const char*, int*, std::int32_t*, double*);
IMPORT void putresult(void*, int);
IMPORT int rmevent(int, int);
IMPORT int GetLastBkptNum();
IMPORT void* GetLineMatch(void*, int);
IMPORT const char* GetSrcLine(const char*, int, int);
IMPORT int KivCodeMemUpdate(int);
IMPORT int KivDataMemUpdate(int);
struct InterruptRecord {
  InterruptRecord* next;
  char* description;
  std::uint32_t number;
};
IMPORT InterruptRecord* LoadInterrupts(const char*);
IMPORT int ShowInterrupts();
#if defined(TESTEXT_MISSING) || defined(TESTEXT_ORDINAL)
IMPORT void NoSuchKivExport();
IMPORT void KivWrongOrdinal();
#endif

namespace {

void say(const char* format, ...) {
  FILE* f = std::fopen("ext.log", "a");
  if (!f) return;
  std::fprintf(f, "%s: ", TESTEXT_NAME);
  va_list args;
  va_start(args, format);
  std::vfprintf(f, format, args);
  va_end(args);
  std::fputc('\n', f);
  std::fclose(f);
}

int cbcalls = 0, hookcalls = 0;
[[maybe_unused]] std::uint32_t cbhandle = 0, paramhandle = 0;
[[maybe_unused]] bool stopped = false;  // the last status callback told of a stop
[[maybe_unused]] bool updated = false;  // an update callback came since

[[maybe_unused]] void oncycle(std::uint32_t cycles) {
  // The first calls of a run only: one per executed instruction.
  if (++cbcalls <= 2) say("cb %lu", static_cast<unsigned long>(cycles));
  if (cbcalls == 2) UnRegisterCBFunction(cbhandle);
}
[[maybe_unused]] void oncycleparam(std::uint32_t cycles, std::uint32_t parameter) {
  if (cbcalls <= 2) say("cb param %lu %lu", static_cast<unsigned long>(cycles), static_cast<unsigned long>(parameter));
}
[[maybe_unused]] void onhook(std::uint32_t address, std::uint32_t size, std::uint32_t kind, std::uint32_t user) {
  if (++hookcalls <= 4) say("hook %04lx %lu %lu %lu", static_cast<unsigned long>(address), static_cast<unsigned long>(size),
                            static_cast<unsigned long>(kind), static_cast<unsigned long>(user));
}
[[maybe_unused]] void onevent(std::uint32_t number) { say("event %lu", static_cast<unsigned long>(number)); }
[[maybe_unused]] void onload(const char* name, std::uint32_t phase) { say("load %s %lu", name, static_cast<unsigned long>(phase)); }
[[maybe_unused]] void onreset(std::uint32_t zero) { say("reset %lu", static_cast<unsigned long>(zero)); }
[[maybe_unused]] void onsession(const char* name, std::uint32_t loaded) { say("session %s %lu", name, static_cast<unsigned long>(loaded)); }
[[maybe_unused]] void onstatus(std::uint32_t running) {
  stopped = running == 0;
  say("status %lu", static_cast<unsigned long>(running));
}
[[maybe_unused]] void onupdate(std::uint32_t kind) {
  updated = true;
  say("update %lu", static_cast<unsigned long>(kind));
}

}  // namespace

EXPORT int CheckExtension(const char* processor, int type) {
  say("check %s %d", processor, type);
  return 1;
}
EXPORT const char* GetExtensionDescription() { return "Test extension " TESTEXT_NAME; }
EXPORT const char* GetExtensionHelp() { return "Logs what the debugger does"; }
#ifdef TESTEXT_ORDINAL
EXPORT int GetExtensionLoadType() { return 0; }
#else
EXPORT int GetExtensionLoadType() { return 4; }
#endif

#ifndef TESTEXT_NOINIT
EXPORT int InitExtension(HWND frame, HINSTANCE instance, HMODULE module) {
  say("init %d %d %d", frame != nullptr, instance == GetModuleHandleA(nullptr), module != nullptr);
#if defined(TESTEXT_REFUSE)
  RegisterStatusFunction(onstatus);
  return 0;
#elif defined(TESTEXT_MISSING)
  NoSuchKivExport();
  return 1;
#elif defined(TESTEXT_ORDINAL)
  KivWrongOrdinal();
  return 1;
#else
  say("target %s %d", GetTargetProcessor(), GetExecutionType());
  cbhandle = RegisterCBFunction(oncycle);
  paramhandle = RegisterCBParamFunction(oncycleparam, 77);
  RegisterMemHook(0x50, 2, 3, 9, onhook);
  RegisterEventFunction(onevent);
  RegisterLoadFunction(onload);
  RegisterResetFunction(onreset);
  RegisterSessionFunction(onsession);
  RegisterStatusFunction(onstatus);
  RegisterUpdateFunction(onupdate);
  // A setting of the extension's own in the program's settings file.
  WritePrivateProfileStringA("TestExt", "Level", "3", GetINIFileName());
  return 1;
#endif
}
#endif

#ifdef TESTEXT_FULL
EXPORT const char* GetCommandName() { return "extcmd"; }
EXPORT const char* GetExtensionVersion() { return "1.0"; }

namespace {

unsigned long ul(std::uint32_t v) { return static_cast<unsigned long>(v); }

// A name list as "a,b," (freed here), or "none".
std::string names(char* list) {
  if (!list) return "none";
  std::string text;
  for (const char* p = list; *p; p += std::strlen(p) + 1) text += std::string(p) + ",";
  std::free(list);
  return text;
}

void info() {
  say("files %s functions %s vars %s", names(GetFileList()).c_str(), names(GetFunctionList(nullptr)).c_str(),
      names(GetVarList("tprog.c")).c_str());
  say("sized %s filevars %s other %s", names(GetSizedVarList(nullptr, 1)).c_str(), names(GetFileVariables("tprog.c")).c_str(),
      names(GetFunctionList("other.c")).c_str());
  std::uint32_t a = 0, b = 0;
  int ok = GetFunctionAddressRange("add", nullptr, &a, &b);
  say("add range %d %04lx %04lx", ok, ul(a), ul(b));
  ok = GetFunctionLineRange("main", "tprog.c", &a, &b);
  say("main lines %d %lu %lu", ok, ul(a), ul(b));
  ok = GetFunctionStartAddress("main", nullptr, &a);
  say("main start %d %04lx", ok, ul(a));
  ok = GetLineAddress("tprog.c", 22, &a);
  say("line 22 %d %04lx", ok, ul(a));
  a = 0xDEAD;
  ok = GetLineAddress("tprog.c", 25, &a);
  say("line 25 %d %04lx", ok, ul(a));
  ok = GetFileLineRange("tprog.c", &a, &b);
  say("file lines %d %lu %lu", ok, ul(a), ul(b));
  std::uint32_t cells[3] = {};
  ok = GetVarAddress("i", nullptr, &a);
  int ok2 = GetVarInformation("l", nullptr, cells);
  say("i %d %04lx l %d size %lu type %08lx address %04lx", ok, ul(a), ok2, ul(cells[0]), ul(cells[1]), ul(cells[2]));
  char* args = GetFunctionArgs(nullptr, "add");
  char* ret = GetFunctionDescription(nullptr, "add");
  say("add args \"%s\" description \"%s\"", args ? args : "none", ret ? ret : "none");
  std::free(args);
  std::free(ret);
  void* count = GetGlobalVariable("n1", nullptr);
  say("describe \"%s\" size %lu", count ? GetVariableDescription(count) : "none", ul(count ? GetVariableSize(count) : 0));
  GetFunctionStartAddress("main", nullptr, &a);
  void* record = GetDebugSymbol(a);
  say("records at main: line %d start %d code %d list %d chain %d file %d function %d",
      GetLineDebugSymbol(record) != nullptr, GetStartDebugSymbol(record) != nullptr, CheckDebugSymbol(a) != nullptr,
      GetDebugList() != nullptr, GetFileChain() != nullptr, GetFileInfo("tprog.c") != nullptr,
      GetFunctionInfo("add", nullptr) != nullptr);
  char* word = nullptr;
  char* plain = nullptr;
  say("program %s xrefs %d stack %d selection %d", GetTargetFileName(), GetXrefsFlag(), GetCurrentStack() != nullptr,
      GetSourceSelection(0, &word, &plain));
  // The position record: flags, line, column, end line, end column, address, file, function,
  // name.
  struct Position {
    unsigned char absolute, valid, colonform;
    std::uint32_t line;
    std::int32_t column;
    std::uint32_t endline;
    std::int32_t endcolumn;
    std::uint32_t address;
    const char *file, *function, *name;
  } spec{};
  const char* text = "tprog.c:22 rest";
  const char* rest = AnalyzeString(text, &spec);
  say("position rest \"%s\" valid %d colon %d line %lu file %s function %s", rest, spec.valid, spec.colonform,
      ul(spec.line), spec.file ? spec.file : "none", spec.function ? spec.function : "none");
  rest = AnalyzeString("@0x106", &spec);
  say("position absolute %d address %04lx rest \"%s\"", spec.absolute, ul(spec.address), rest);
  char enumname[256] = "unchanged";
  say("enum %d %s", GetEnumValue("col", nullptr, enumname), enumname);
  say("not enum %d %s", GetEnumValue("arr", nullptr, enumname), enumname);
}

void control() {
  char out[64];
  int ok = ExecKivCommand("eval 7*6", out, 1);
  say("exec size 1 %d \"%s\"", ok, out);
  ok = ExecKivCommand("eval 7*6", out, sizeof out);
  say("exec answer %d \"%s\"", ok, out);
  // An address event at add's start; the event test sees it only with the PC there.
  std::uint32_t start = 0;
  GetFunctionStartAddress("add", nullptr, &start);
  char command[32];
  std::snprintf(command, sizeof command, "break @0x%lx", ul(start));
  int event = AddEventByCommand(command);
  std::uint32_t pc = ReadPC();
  WritePC(start);
  int at = CheckEvent();
  WritePC(pc);
  say("event %d hit %d elsewhere %d", event, at, CheckEvent());
  struct Section {
    unsigned char flags, unused[3];
    std::uint32_t address, size;
    char name[16];
  } sections[8] = {};
  int n = GetSectionInfo(sections, 8);
  say("sections %d filled %d none %d", GetSectionCount(), n, GetSectionInfo(sections, 0));
  for (int i = 0; i < n; ++i)
    say("section %s %04lx %lu flags %d", sections[i].name, ul(sections[i].address), ul(sections[i].size), sections[i].flags);
  SetKivPath("src");
  AddPath("src");
  AddPath("sr");
  AppendToPath("lib");
  PrependToPath("inc");
  char* path = GetKivPath();
  say("path %s", path ? path : "none");
  std::free(path);
  SetKivPath("");
  std::string dir = GetKivDir(), install = GetKivInstallDir();
  say("folders %d %d", !dir.empty() && dir.back() == '\\', install + "\\" == dir);
  unsigned char block[8];
  SaveRegisters(block);
  WriteRegister(GetRegisterCode("a"), 0x42);
  say("saved a %02lx now %02lx pc %04lx size %d", ul(ReadSavedNamedRegister(block, "a")), ul(ReadNamedRegister("a")),
      ul(ReadSavedPC(block)), GetRegistersBlockSize());
  RestoreRegisters(block);
  say("restored a %02lx", ul(ReadNamedRegister("a")));
  say("chronology %d", SetChronology(5));
  SetChronology(0);
  std::uint32_t before = GetCycleCount();
  StepCode(1);
  say("step cycles grew %d pc %04lx", GetCycleCount() > before, ul(ReadPC()));
}

// Outside a command file an error goes to a box, which ExecKivCommand collects instead.
void errors() {
  char out[64] = "unchanged";
  int ok = ExecKivCommand("nonsense", out, sizeof out);
  say("exec error %d \"%s\"", ok, out);
}

// Pumps the frame's messages (the run thread's window changes wait for them) until the
// condition holds, for at most five seconds.
template <typename Condition>
bool pumpuntil(Condition condition) {
  for (int i = 0; i < 500; ++i) {
    if (condition()) return true;
    CheckForStop();
    Sleep(10);
  }
  return condition();
}

// Two runs on a thread of their own: the first ends at the event at add; the second, with
// the event gone and the per-instruction callbacks removed, runs on until stopped from here.
// A run is over once its stop and its refresh were told and the running flag is down.
void start() {
  stopped = updated = false;
  StartTargetCode();
  bool first = pumpuntil([] { return stopped && updated && !IsTargetRunning(); });
  say("first run ended %d pc %04lx", first, ul(ReadPC()));
  ExecKivCommand("delete 1", nullptr, 0);
  UnRegisterCBFunction(paramhandle);
  stopped = updated = false;
  StartTargetCode();
  bool running = pumpuntil([] { return IsTargetRunning() != 0; });
  // The run may clear the flag as it begins: stop until it has stopped, then clear it.
  bool second = pumpuntil([] {
    if (IsTargetRunning()) StopExecution();
    return stopped && updated && !IsTargetRunning();
  });
  SetStopFlag(0);
  say("second run running %d stopped %d", running, second);
}

void ui() {
  CommandDisplay(1);
  std::uint32_t m1 = AllocateMenuIDs(3), m2 = AllocateMenuIDs(1), m3 = AllocateMenuIDs(0);
  std::uint32_t g1 = AllocateMessageIDs(0), g2 = AllocateMessageIDs(2), g3 = AllocateMessageIDs(0);
  say("menu ids %lu %lu %lu messages %lu %lu %lu", ul(m1), ul(m2), ul(m3), ul(g1), ul(g2), ul(g3));
  int p1 = GetMenuInsertPos(), p2 = GetMenuInsertPos();
  say("insert %d %d extensions %d file %d plain %d positions %d %d", p1, p2, GetExtensionsMenuInsertPos(),
      GetMenuPosition("&File"), GetMenuPosition("File"), GetExtensionsMenuPosition(), GetHelpMenuPosition());
  // The extension's own item at the end of the Extensions menu.
  HMENU bar = GetMenu(reinterpret_cast<HWND>(static_cast<std::uintptr_t>(GetKivMainWindow())));
  AppendMenuA(GetSubMenu(bar, GetExtensionsMenuPosition()), MF_STRING, m2, "Test Extension");
  say("items now %d", GetExtensionsMenuInsertPos());
  say("colors %d %d tab %d ini %s popup %d font %d mdi %d", GetKivColor(19) == GetKivColor(1), GetKivColor(256) == GetKivColor(0),
      GetKivTabWidth(), GetINIFileName(), GetFunctionPopupMenu() != nullptr, GetKivFontObject() != nullptr, GetKivMDIWindow() != 0);
  int style = GetKivWindowsStyle();
  SetKivWindowsStyle(0);
  SetKivWindowsStyle(5);
  int same = GetKivWindowsStyle() == style;
  SetKivWindowsStyle(3);
  say("style unchanged %d then %d", same, GetKivWindowsStyle());
  SetKivWindowsStyle(style);
  // The dump dialogs' hook is the program's export at ordinal 1.
  HMODULE program = GetModuleHandleA(nullptr);
  FARPROC first = GetProcAddress(program, MAKEINTRESOURCEA(1));
  say("ordinal 1 is MemHookProc %d", first != nullptr && first == GetProcAddress(program, "MemHookProc"));
  std::uint32_t memory = CreateMemoryDataBrowser("Extension memory", 0x50, 16, 1, 4, 1);
  std::uint32_t code = CreateMemoryCodeBrowser("Extension code", 0x100);
  std::uint32_t files = CreateFileBrowser();
  say("memory window %d code window %d file browser %d", memory != 0, code != 0, files != 0);
  DeleteMemoryBrowser(memory);
  DeleteMemoryBrowser(code);
  DeleteFileBrowser(files);
}

HWND frame() { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(GetKivMainWindow())); }

// The status bar's text of a part, read from the control.
std::string statustext(HWND bar, int part) {
  char text[256] = {};
  SendMessageA(bar, SB_GETTEXTA, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(text));
  return text;
}

// How many pixel columns of the gauge's box are red, read from the status bar's screen.
int redcolumns(HWND bar) {
  RECT r;
  GetClientRect(bar, &r);
  HDC dc = GetDC(bar);
  int y = r.bottom / 2, red = 0;
  for (int x = r.right - 130; x < r.right; ++x)
    if (GetPixel(dc, x, y) == RGB(255, 0, 0)) ++red;
  ReleaseDC(bar, dc);
  return red;
}

// Whether a window shows a colour, read from what it painted.
bool showscolour(HWND w, COLORREF colour) {
  RECT r;
  GetClientRect(w, &r);
  HDC dc = GetDC(w);
  bool found = false;
  for (int y = 0; y < r.bottom && !found; y += 1)
    for (int x = 0; x < r.right && !found; x += 1) found = GetPixel(dc, x, y) == colour;
  ReleaseDC(w, dc);
  return found;
}

// A data memory window of 8 bytes a line: a byte written from here is marked as changed by
// an update in place and by the code windows' full update, and no more after the data
// windows' full update.
void memorywindows() {
  std::uint32_t handle = CreateMemoryDataBrowser("Extension bytes", 0xE0, 8, 1, 4, 0);
  HWND pane = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(handle));
  UpdateWindow(pane);
  char text[512] = {};
  GetWindowTextA(pane, text, sizeof text);
  std::string first(text, std::strcspn(text, "\r\n"));
  WriteByte(0xE0, (ReadByte(0xE0) + 1) & 0xFF);
  COLORREF marked = RGB(255, 0, 0);  // the Memory colour of changed values
  KivDataMemUpdate(0);
  UpdateWindow(pane);
  bool inplace = showscolour(pane, marked);
  UpdateCodeMemoryWindows();
  KivCodeMemUpdate(1);
  UpdateWindow(pane);
  bool aftercode = showscolour(pane, marked);
  UpdateDataMemoryWindows();
  UpdateWindow(pane);
  say("memory line \"%s\" changed marked %d, after the code windows' update %d, after the data windows' %d",
      first.c_str(), inplace, aftercode, showscolour(pane, marked));
  DeleteMemoryBrowser(handle);
}

// The shell's exports without a dialog: the status bar, the gauge, the public capture
// buffer, the cursors, keys, the core's entry points, source lines and the interrupt list;
// and the extension's own settings in the program's settings file, read back as kept.
void shellexports() {
  HWND bar = FindWindowExA(frame(), nullptr, STATUSCLASSNAMEA, nullptr);
  int set = LeftStatus("left") && MiddleStatus("middle") && RightStatus("right");
  say("status %d \"%s\" \"%s\" \"%s\"", set, statustext(bar, 0).c_str(), statustext(bar, 1).c_str(),
      statustext(bar, 2).c_str());
  WinStatGauge(1, 200);
  WinStatGaugeAdd(50);
  int quarter = redcolumns(bar);
  WinStatGaugeAdd(150);
  int whole = redcolumns(bar);
  WinStatGauge(0, 0);
  UpdateWindow(bar);
  say("gauge %d then %d then %d", quarter, whole, redcolumns(bar));
  WinSetFakeIo();
  const char* first = WinitFakeIo();
  docmd("eval 6*7", 1);
  const char* second = WinitFakeIo();
  const char* p = "i * 2";
  int error = -1;
  void* value = xexpr(&p, &error, 1);
  putresult(value, 'x');
  xfree(value);
  WinStopFakeIo();
  std::string one = first, two = second;
  for (std::string* t : {&one, &two})
    for (char& c : *t)
      if (c == '\n') c = '|';
  say("captured \"%s\" then \"%s\" error %d rest \"%s\"", one.c_str(), two.c_str(), error, p);
  int isfloat = -1;
  std::int32_t whole32 = 0;
  double real = 0;
  int failed = Expression(1, "7*6", &isfloat, &whole32, &real);
  say("expression %d %d %ld", failed, isfloat, static_cast<long>(whole32));
  const char* after = docmd("eval 1; eval 2", 1);
  say("docmd rest \"%s\" program %s", after, GetExecName());
  AddEventByCommand("break add()");
  int last = GetLastBkptNum();
  int removed = rmevent(last, 0);
  say("last event %d removed %d now %d", last, removed, GetLastBkptNum());
  say("line match %d none %d", GetLineMatch(GetFileInfo("tprog.c"), 22) != nullptr,
      GetLineMatch(GetFileInfo("tprog.c"), 25) != nullptr);
  // Each answer is copied before the next call reuses the program's buffer.
  std::string located = GetSrcLine("tprog.c", 2, 1), alone = GetSrcLine("tprog.c", 3, 0), missing = GetSrcLine("gone.c", 4, 1);
  say("source \"%s\" alone \"%s\" missing \"%s\"", located.c_str(), alone.c_str(), missing.c_str());
  CursorWait();
  bool waiting = GetCursor() == LoadCursor(nullptr, IDC_APPSTARTING);
  CursorStd();
  say("cursors wait %d then %d", waiting, GetCursor() != LoadCursor(nullptr, IDC_APPSTARTING));
  HWND mdi = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(GetKivMDIWindow()));
  bool before = FindWindowExA(mdi, nullptr, "REGHOST", nullptr) != nullptr;
  FunctionKey(VK_F2);  // bound to Show Registers by the settings file
  say("function key registers %d then %d", before, FindWindowExA(mdi, nullptr, "REGHOST", nullptr) != nullptr);
  FunctionKey(VK_F2);
  MDIUpdate();
  memorywindows();
  InterruptRecord* list = LoadInterrupts("ints.txt");
  std::string entries;
  for (InterruptRecord* e = list; e && (e->number || e->description); e = e->next)
    entries += std::to_string(e->number) + "=" + e->description + ",";
  say("interrupts %s", entries.c_str());
  // The project browser is the panel docked in the frame beside the MDI client.
  auto panelshown = [mdi] {
    HWND panel = FindWindowExA(GetParent(mdi), nullptr, "PHOSTWIN", "Project");
    return panel && IsWindowVisible(panel);
  };
  ApplicationTreeDisplay(0);
  bool closed = !panelshown();
  ApplicationTreeDisplay(1);
  ApplicationTreeDisplay(1);
  say("project tree closed %d shown %d", closed, panelshown());
  char kept[64] = {};
  GetPrivateProfileStringA("TestExt", "Level", "lost", kept, sizeof kept, GetINIFileName());
  say("own setting %s", kept);
}

const char* printlines(int first, void* a, void*) {
  static int n;
  if (first) n = 0;
  return ++n <= *static_cast<int*>(a) ? "a line\n" : nullptr;
}

// The exports that show a dialog, which the driver answers.
void dialogs() {
  int more = MyMultMessShow(nullptr, 0, 1, "Extension", "two ", "pieces", nullptr);
  int lines = 3;
  int printed = KivPrintFile("Extension", printlines, &lines, nullptr);
  say("message %d print %d interrupts %d", more, printed, ShowInterrupts());
}

}  // namespace

EXPORT void CallExtension(const char* line) {
  say("call \"%s\"", line);
  if (std::strstr(line, "info")) return info();
  if (std::strstr(line, "control")) return control();
  if (std::strstr(line, "ui")) return ui();
  if (std::strstr(line, "errors")) return errors();
  if (std::strstr(line, "start")) return start();
  if (std::strstr(line, "shell")) return shellexports();
  if (std::strstr(line, "dialogs")) return dialogs();
  WriteWord(0xE0, 0x1234);
  say("memory %02lx %04lx", static_cast<unsigned long>(ReadByte(0xE0)), static_cast<unsigned long>(ReadWord(0xE0)));
  char small[4] = {'#', '#', '#', '#'};
  int ok = ExecKivCommand("eval 12345", small, 3);
  say("exec %d \"%s\" %c", ok, small, small[3]);
  WriteLong(0xE0, 0x89ABCDEFu);
  say("long %08lx", static_cast<unsigned long>(ReadLong(0xE0)));
  char* list = GetRegisterList();
  std::string names;
  for (const char* p = list; p && *p; p += std::strlen(p) + 1) names += std::string(p) + ",";
  std::free(list);
  WriteRegister(GetRegisterCode("x"), 0x1A5);
  say("registers %s sp=%d x=%02lx pc=%04lx", names.c_str(), GetRegisterCode("sp"),
      static_cast<unsigned long>(ReadNamedRegister("x")), static_cast<unsigned long>(ReadPC()));
  char text[600];
  int length = Disassemble(ReadPC(), text);
  say("disassemble %d \"%s\"", length, text);
  StepTargetCode(2);
  say("stepped %d pc=%04lx", IsTargetRunning(), static_cast<unsigned long>(ReadPC()));
}

EXPORT void CloseExtension() { say("close"); }
#endif
