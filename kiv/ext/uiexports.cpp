// The menu and window exports of KIV.EXE (kiv.def lists them): command and message numbers
// that nothing else uses, the main menu's places, popups, fonts and colours, a tool bar
// button, the program's windows and their arrangement, and the memory windows' refresh. Each
// forwards to the shell, the views or the data views; window handles travel as 32-bit values.
// The dump dialogs' hook procedure, the export at ordinal 1, is here too.
#include <windows.h>

#include <commctrl.h>
#include <commdlg.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "kiv/base/numtext.h"
#include "kiv/dataviews/dataviews.h"
#include "kiv/ext/runtime.h"
#include "kiv/ext/host.h"
#include "kiv/views/views.h"

namespace {

// The three numbers handed out; they only grow. The first message number is the
// applications' window-message base (WM_USER) plus 100; the first insertion index is Help's.
struct Counters {
  std::uint32_t menuid = 30000;
  std::uint32_t messageid = WM_USER + 100;
  std::uint32_t insertpos = 9;
} counters;

// The main menu's popups by index, as the position exports give them.
enum MenuIndex { fileMenu, eventsMenu, browseMenu, debugMenu, setupMenu, targetMenu, showMenu, windowsMenu, extensionsMenu, helpMenu };

// Window arrangements: the style an extension names, the shell's tile mode, the MDI request.
struct Arrangement {
  int style;
  int tilemode;
  UINT request;  // 0: none
  WPARAM how;
};
constexpr Arrangement kArrangements[] = {
    {1, CM_FREE, 0, 0},
    {2, CM_CASCADE, WM_MDICASCADE, 0},
    {3, CM_TILEHORIZONTAL, WM_MDITILE, MDITILE_HORIZONTAL},
    {4, CM_TILEVERTICAL, WM_MDITILE, MDITILE_VERTICAL},
};

bool ready() { return kiv::ext::runtime() && kiv::ext::debugger(); }
kiv::ext::Host& shell() { return kiv::ext::runtime()->shell; }
std::uint32_t handle(HWND window) { return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(window)); }
HWND window(std::uint32_t value) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(value)); }

// A standard window shown or closed through the shell; with a change, `after` runs.
template <typename After>
void display(int id, bool show, After after) {
  if (!ready() || show == shell().placeholdershown(id)) return;
  shell().showplaceholder(id, show);
  after();
}

void syscommandtohost(int id, std::uint32_t command) {
  if (!ready()) return;
  HWND host = shell().placeholderhost(id);
  if (host) SendMessageA(host, WM_SYSCOMMAND, command, 0);
}

}  // namespace

extern "C" {

std::uint32_t KIVCALL AllocateMenuIDs(std::uint32_t count) {
  std::uint32_t first = counters.menuid;
  counters.menuid += count;
  return first;
}
std::uint32_t KIVCALL AllocateMessageIDs(std::uint32_t count) {
  std::uint32_t first = counters.messageid;
  counters.messageid += count;
  return first;
}
std::uint32_t KIVCALL GetMenuInsertPos() { return counters.insertpos++; }
int KIVCALL GetExtensionsMenuInsertPos() {
  return ready() ? GetMenuItemCount(GetSubMenu(GetMenu(shell().frame), extensionsMenu)) : 0;
}
// Item texts are compared whole, '&' markers included, read by position (127 characters).
int KIVCALL GetMenuPosition(const char* text) {
  if (!ready() || !text) return -1;
  HMENU menu = GetMenu(shell().frame);
  int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    char item[128] = {};
    GetMenuStringA(menu, static_cast<UINT>(i), item, sizeof item, MF_BYPOSITION);
    if (std::string_view(item) == text) return i;
  }
  return -1;
}
int KIVCALL GetFileMenuPosition() { return fileMenu; }
int KIVCALL GetEventsMenuPosition() { return eventsMenu; }
int KIVCALL GetBrowseMenuPosition() { return browseMenu; }
int KIVCALL GetDebugMenuPosition() { return debugMenu; }
int KIVCALL GetSetupMenuPosition() { return setupMenu; }
int KIVCALL GetTargetMenuPosition() { return targetMenu; }
int KIVCALL GetShowMenuPosition() { return showMenu; }
int KIVCALL GetWindowsMenuPosition() { return windowsMenu; }
int KIVCALL GetExtensionsMenuPosition() { return extensionsMenu; }
int KIVCALL GetHelpMenuPosition() { return helpMenu; }

HMENU KIVCALL GetFunctionPopupMenu() { return ready() ? shell().popupsubs[6] : nullptr; }  // FUNCPOPUP
HMENU KIVCALL GetVariablePopupMenu() { return ready() ? shell().popupsubs[9] : nullptr; }  // VARPOPUP
const char* KIVCALL GetINIFileName() { return "KIVS05.INI"; }

HFONT KIVCALL GetKivFontObject() { return ready() ? shell().fontof(kiv::shell::FontKind::browser) : nullptr; }
// The colour last chosen with the source, browser or all fonts; black before.
std::uint32_t KIVCALL GetKivTextColor() { return ready() ? shell().viewtextcolour() : RGB(0, 0, 0); }
int KIVCALL GetKivTabWidth() { return 4; }
// Only the index's low byte counts; one past the table gives entry 1.
std::uint32_t KIVCALL GetKivColor(std::uint32_t index) {
  return ready() ? shell().settings.colors.display(static_cast<int>(index & 0xFF)) : 0;
}

// The chosen name belongs to the program until the next browse or select dialog.
const char* KIVCALL SelectSourceFile() {
  if (!ready() || !kiv::views::selectfile(shell(), shell().frame)) return nullptr;
  const std::string& chosen = kiv::views::browserselection(shell());
  return chosen.empty() ? nullptr : chosen.c_str();
}
const char* KIVCALL SelectSourceFunction() {
  if (!ready() || !kiv::views::selectfunction(shell(), shell().frame, false)) return nullptr;
  const std::string& chosen = kiv::views::browserselection(shell());
  return chosen.empty() ? nullptr : chosen.c_str();
}

// One check button with the command 1000 and the module's bitmap; the bitmap's handle is
// shown first, as the box "nId = N ".
std::uint32_t KIVCALL AddButtonToBar(HINSTANCE instance, const char* bitmap) {
  if (!ready() || !shell().toolbar()) return 0;
  auto* image = static_cast<HBITMAP>(LoadImageA(instance, bitmap, IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS | LR_LOADTRANSPARENT));
  char text[32];
  std::snprintf(text, sizeof text, "nId = %i ", static_cast<int>(reinterpret_cast<std::intptr_t>(image)));
  MessageBoxA(nullptr, text, text, MB_OK);
  TBADDBITMAP add{nullptr, reinterpret_cast<UINT_PTR>(image)};
  auto index = SendMessageA(shell().toolbar(), TB_ADDBITMAP, 1, reinterpret_cast<LPARAM>(&add));
  TBBUTTON button{};
  button.iBitmap = static_cast<int>(index);
  button.idCommand = 1000;
  button.fsState = TBSTATE_ENABLED;
  button.fsStyle = BTNS_CHECK;
  return static_cast<std::uint32_t>(SendMessageA(shell().toolbar(), TB_ADDBUTTONS, 1, reinterpret_cast<LPARAM>(&button)));
}

std::uint32_t KIVCALL GetKivMainWindow() { return ready() ? handle(shell().frame) : 0; }
std::uint32_t KIVCALL GetKivMDIWindow() { return ready() ? handle(shell().client) : 0; }
std::uint32_t KIVCALL GetKivBtnBarWindow() { return ready() ? handle(shell().toolbar()) : 0; }
std::uint32_t KIVCALL SetKivWindow(std::uint32_t command) {
  return ready() ? static_cast<std::uint32_t>(SendMessageA(shell().frame, WM_SYSCOMMAND, command, 0)) : 0;
}
std::uint32_t KIVCALL SetKivSubWindow(std::uint32_t child, std::uint32_t command) {
  HWND host = child ? GetParent(window(child)) : nullptr;
  return host ? static_cast<std::uint32_t>(SendMessageA(host, WM_SYSCOMMAND, command, 0)) : 0;
}
void KIVCALL SetAssemblerWindow(std::uint32_t command) { syscommandtohost(CM_SHOWDISASSEMBLY, command); }
void KIVCALL SetRegistersWindow(std::uint32_t command) { syscommandtohost(CM_SHOWREGISTERS, command); }
void KIVCALL SetStackWindow(std::uint32_t command) { syscommandtohost(CM_SHOWSTACK, command); }

int KIVCALL GetKivWindowsStyle() {
  if (!ready()) return 0;
  for (const Arrangement& a : kArrangements)
    if (a.tilemode == shell().tilemode) return a.style;
  return 0;
}
void KIVCALL SetKivWindowsStyle(int style) {
  if (!ready()) return;
  for (const Arrangement& a : kArrangements) {
    if (a.style != style) continue;
    shell().tilemode = a.tilemode;
    if (a.request) SendMessageA(shell().client, a.request, a.how, 0);
    for (const Arrangement& b : kArrangements) shell().checkitem(b.tilemode, b.tilemode == a.tilemode);
  }
}

void KIVCALL AssemblerDisplay(int show) { display(CM_SHOWDISASSEMBLY, show != 0, [] {}); }
void KIVCALL CommandDisplay(int show) {
  if (ready() && (show != 0) != (shell().commandhost() != nullptr)) shell().cmdwindowshow(show != 0);
}
void KIVCALL RegistersDisplay(int show) {
  display(CM_SHOWREGISTERS, show != 0, [] { shell().checkitem(CM_SHOWREGISTERS, shell().placeholdershown(CM_SHOWREGISTERS)); });
}
void KIVCALL StackDisplay(int show) {
  display(CM_SHOWSTACK, show != 0, [] { shell().request(kiv::GuiRequest::selectstackframe, 0); });
}
// The project browser shown or hidden when its state differs.
void KIVCALL ApplicationTreeDisplay(int show) {
  if (ready()) kiv::views::showproject(shell(), show != 0);
}

std::uint32_t KIVCALL BrowseFile(const char* file, int line) {
  if (!ready() || !file) return 0;
  return handle(kiv::views::browsefile(shell(), file, kiv::ext::debugger()->debug.findfile(file), line));
}
std::uint32_t KIVCALL CreateSourceBrowser(const char* file) { return BrowseFile(file, 0); }
void KIVCALL BrowseFunction(const char* function, const char* file, int line) {
  if (!ready() || !function) return;
  std::string name(file ? file : "");
  kiv::views::browsefunction(shell(), function, file ? &name : nullptr, line);
}
// The interrupt list read from a file (a message box and null when it cannot be; the
// previous list then stays), and shown in the "Interrupt Vectors" dialog.
kiv::ext::Runtime::InterruptNode* KIVCALL LoadInterrupts(const char* path) {
  if (!ready() || !path || !kiv::views::loadinterrupts(shell(), path)) return nullptr;
  kiv::ext::Runtime& r = *kiv::ext::runtime();
  const std::vector<kiv::views::InterruptEntry>& list = kiv::views::interrupts(shell());
  r.interrupttexts.clear();
  for (const kiv::views::InterruptEntry& e : list) r.interrupttexts.push_back(e.description);
  r.interruptnodes.assign(list.size() + 1, {nullptr, nullptr, 0});
  for (std::size_t i = 0; i < list.size(); ++i)
    r.interruptnodes[i] = {&r.interruptnodes[i + 1], r.interrupttexts[i].c_str(), static_cast<std::int32_t>(list[i].number)};
  return r.interruptnodes.data();
}
int KIVCALL ShowInterrupts() { return ready() ? kiv::views::showinterrupts(shell()) : 0; }

std::uint32_t KIVCALL CreateFileBrowser() { return ready() ? handle(kiv::views::openfilebrowser(shell())) : 0; }
std::uint32_t KIVCALL CreateFunctionBrowser() { return ready() ? handle(kiv::views::openfunctionbrowser(shell(), nullptr)) : 0; }
std::uint32_t KIVCALL CreateMemoryCodeBrowser(const char* title, std::uint32_t start) {
  return ready() ? handle(kiv::dataviews::opencodememory(shell(), start & 0xFFFF, title ? title : "")) : 0;
}
std::uint32_t KIVCALL CreateMemoryDataBrowser(const char* title, std::uint32_t start, int bytesperline, int unitsize,
                                              int format, int ascii) {
  if (!ready()) return 0;
  return handle(kiv::dataviews::opendatamemory(shell(), start & 0xFFFF, unitsize, format, ascii != 0, title ? title : "",
                                               bytesperline));
}
// The window, then its host frame through the MDI client.
void KIVCALL DeleteMemoryBrowser(std::uint32_t view) {
  if (!ready() || !view) return;
  HWND host = GetParent(window(view));
  DestroyWindow(window(view));
  if (host) SendMessageA(shell().client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(host), 0);
  shell().mdiupdate();
}
void KIVCALL DeleteFileBrowser(std::uint32_t view) { DeleteMemoryBrowser(view); }
void KIVCALL DeleteFunctionBrowser(std::uint32_t view) { DeleteMemoryBrowser(view); }
void KIVCALL DeleteSourceBrowser(std::uint32_t view) { DeleteMemoryBrowser(view); }
// Every code (data) memory window repainted in full.
void KIVCALL UpdateCodeMemoryWindows() {
  if (ready()) kiv::dataviews::memoryupdate(shell(), true, true);
}
void KIVCALL UpdateDataMemoryWindows() {
  if (ready()) kiv::dataviews::memoryupdate(shell(), false, true);
}

}  // extern "C"
