// The Windows shell of the debugger: one `Shell` holds everything kiv.exe keeps for its run.
//
// WinMain makes one Shell and runs it through its `Startup` part. The Shell owns the symbolic
// core (`Debugger`), the real provider of the core's services (`GuiServices`), the frame with
// its MDI client and status bar, the command window, the capture buffers, the settings and the
// remembered window rectangles. What the views and data views see of it is its base
// `views::Host`; what the extension interface sees is the class between, `ext::Host`. Parts
// that own their state (`Startup`, `FrameWindow`, `Layout`, `CommandWindow`, `Boxes`, `Setup`,
// `Hosts`, `Bars`, `Keys`, `Controls`, `ListWindows`, `Loading`, `Searches`, `Printer`) are
// members that the shell holds, each declared in a header of its own and each declared after
// the parts it is handed. Most are handed only the views' or the extension interface's host and
// the sibling parts they use; the start-up, the frame (whose command table reaches every part),
// the layout (which makes the frame and arranges the bars, the command window and the standard
// windows) and the hosts (whose window procedures find the shell from their window) hold the
// whole Shell. Nothing here is global: window procedures reach the Shell from their window
// handle (`shellof`: the root owner's user data, which is the frame), dialogs from the record
// handed to them. Declarations are grouped by the file that defines them.
//
// The windows themselves live in kiv/views (source, disassembly, list windows), kiv/dataviews
// (registers, stack, variables, monitors, memory) and kiv/ext; the Show menu's standard windows
// are opened through hosts that the shell keeps by command (placeholders.cpp).
#pragma once

#include <windows.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kiv/base/services.h"
#include "kiv/core/debugger.h"
#include "kiv/ext/host.h"
#include "kiv/gui/bars.h"
#include "kiv/gui/boxes.h"
#include "kiv/gui/cmdwin.h"
#include "kiv/gui/controlclasses.h"
#include "kiv/gui/frame.h"
#include "kiv/gui/hosts.h"
#include "kiv/gui/keys.h"
#include "kiv/gui/layout.h"
#include "kiv/gui/listwin.h"
#include "kiv/gui/loading.h"
#include "kiv/shared/capture.h"
#include "kiv/shared/helptables.h"
#include "kiv/shared/settings.h"
#include "kiv/gui/model/startopts.h"
#include "kiv/gui/printing.h"
#include "kiv/gui/search.h"
#include "kiv/gui/settings.h"
#include "kiv/gui/startup.h"
#include "kiv/res/resource.h"
#include "kiv/views/host.h"

namespace kiv::gui {

struct Shell;

// The core's services, carried out by the windows.
class GuiServices : public CoreServices {
 public:
  explicit GuiServices(Shell& shell) : shell_(shell) {}
  void putstrings(std::string_view text) override;
  void puterror(std::string_view text) override;
  bool messagebox(std::string_view title, std::string_view text, bool more) override;
  void pump() override;
  void exitprogram(int status) override;
  std::string processidtext() override;
  std::string registertext() override;
  void refreshregs() override;
  void firememhooks(std::uint16_t address, int kind, int size) override;
  std::string profilestring(std::string_view section, std::string_view key) override;
  std::optional<std::string> getcmdline(std::string_view prompt) override;
  std::optional<std::string> sourcefileat(std::uint32_t address) override;
  std::optional<std::uint32_t> sourceaddress(std::string_view file, int line, int column) override;
  void setrunningstate(bool running, bool go) override;
  void statustext(StatusField field, std::string_view text) override;
  void progress(ProgressStep step, std::string_view text, long count) override;
  void request(GuiRequest what, int arg) override;
  bool windowshown(GuiWindow window) override;
  void shellcommand(std::string_view command) override;
  bool extensioncommand(std::string_view text) override;
  void instructioncallbacks(std::uint32_t cycles) override;
  void eventcallbacks(int number) override;
  void sessioncallbacks(std::string_view name, bool loaded) override;
  void monitoradded(int number) override;
  bool showaggregate(const ExprResult& result, std::string_view text, char letter) override;
  void markstructurewindows() override;
  void pushframeentry(int context, std::string_view text) override;
  void dropframeentry(int context) override;
  // Sessions, layouts and `start` (placement.cpp).
  std::optional<WindowPlaces> windowplaces() override;
  void restorewindows(const WindowRestore& places) override;
  std::string extensionpath() override;
  void writeprofile(std::string_view section, std::string_view key, std::string_view value) override;
  bool startgo() override;

 private:
  Shell& shell_;
};

// The shell: the extension interface's host (kiv/ext/host.h), itself the views' host, with what
// only the shell's own files touch.
struct Shell : ext::Host {
  Shell(HINSTANCE instance, int showcommand);
  ~Shell() override;

  int showcommand;
  GuiServices services{*this};

  // ---- start-up and shutdown (startup.cpp) ----
  Startup startup{*this};

  // ---- the frame window, its menus and the run state (frame.cpp) ----
  FrameWindow framewin{*this};
  void runmessagepump() override { framewin.runmessagepump(); }
  void mdiupdate() override { framewin.mdiupdate(); }
  void checkitem(int id, bool on) override { framewin.checkitem(id, on); }
  void cursorwait() override { framewin.cursorwait(); }
  void cursorstd() override { framewin.cursorstd(); }
  void runcommand(const char* text) override { dbg->docmd(text, 1); }

  // ---- frame layout and window placement (layout.cpp) ----
  Layout layout{*this};
  void framerelayout(bool placebars) override { layout.framerelayout(placebars); }
  HWND createhost(const char* hostclass, const char* title, shell::Placed place) override {
    return layout.createhost(hostclass, title, place);
  }
  HWND createnewhost(const char* hostclass, const char* title, int width, int height) override {
    return layout.createhost(hostclass, title, CW_USEDEFAULT, CW_USEDEFAULT, width, height);
  }

  // ---- command window and output capture (cmdwin.cpp) ----
  CommandWindow cmdwin{*this, framewin, layout, startup};
  HWND cmdwindowshow(bool show) override { return cmdwin.cmdwindowshow(show); }
  HWND commandhost() const override { return cmdwin.cmdhost; }
  bool busy() const { return runningflag || cmdwin.consolewaiting(); }

  // ---- display text and message boxes (boxes.cpp) ----
  Boxes boxes{*this};
  void warningbox(std::string_view text) override { boxes.warningbox(text); }
  int messagedialog(HWND owner, bool icon, bool more, std::string_view title, std::string_view text) override {
    return boxes.messagedialog(owner, icon, more, title, text);
  }

  // ---- settings file, colours and fonts (settings.cpp) ----
  Setup setup;
  std::optional<std::string> choosefile(const FileChoice& choice) override { return setup.choosefile(choice); }
  HFONT fontof(shell::FontKind kind) const override { return setup.fontof(kind); }
  COLORREF textcolour(shell::FontKind kind) const override { return setup.textcolour(kind); }
  COLORREF viewtextcolour() const override { return setup.viewtextcolour; }

  // ---- MDI host windows and child menu bars (hosts.cpp) ----
  Hosts hosts{*this};
  HWND createchildmenu(HWND host, HMENU menu, int placement) override { return hosts.createchildmenu(host, menu, placement); }

  // ---- status bar, tool bar and menu hints (bars.cpp) ----
  Bars bars{*this, layout, cmdwin};
  void gaugestart(bool on, std::uint32_t total) override { bars.gaugestart(on, total); }
  void gaugeadd(std::uint32_t n) override { bars.gaugeadd(n); }
  HWND toolbar() const override { return bars.toolbar; }

  // ---- function keys and help (keys.cpp) ----
  Keys keys{*this, setup, bars};
  void functionkey(WPARAM key) override { keys.functionkey(key); }
  void helptopic(const shell::HelpTopic& topic) override { keys.helptopic(topic); }
  int helpword(std::string_view word, bool show, UINT keyflags) override { return keys.helpword(word, show, keyflags); }
  int helpdirective(std::string_view word, bool show) override { return keys.helpdirective(word, show); }

  // ---- custom controls (controls.cpp) ----
  Controls controls{*this};

  // ---- list windows (listwin.cpp) ----
  ListWindows listwindows{*this};
  HWND createlistwindow(const char* title, int kind, int options, std::string_view extra) override {
    return listwindows.create(title, kind, options, extra);
  }
  void listwintext(HWND window, std::string text, int line) override { listwindows.settext(window, std::move(text), line); }

  // ---- load dialogs, recent files and progress (loading.cpp) ----
  Loading loading{*this, setup, listwindows};

  // ---- search (search.cpp) ----
  Searches searches{*this};
  SearchRecord* searchrecordof(HWND view) override { return searches.recordof(view); }
  void searchcommand(HWND view, int command) override { searches.command(view, command); }

  // ---- printing (printing.cpp) ----
  Printer printer{*this};
  int printfile(const char* name, PrintSource source, void* a, void* b) override { return printer.printfile(name, source, a, b); }

  // ---- what the views ask of the data views and the extensions (services.cpp) ----
  HWND opencodememory(std::uint32_t start, const std::string& title) override;
  HWND openmemorydialog(const char* word, bool assembler) override;
  void dumpcode(std::uint32_t start, std::uint32_t end) override;
  void refreshmemorywindows() override;
  bool extensiontakes(std::string_view word) override;
  bool editpath(std::string& path) override;
  void updatecallbacks(int kind) override;

  // ---- the Show menu's standard windows, by command (placeholders.cpp) ----
  void showplaceholder(int id, bool show) override;
  bool placeholdershown(int id) const override;
  HWND placeholderhost(int id) const override;
  std::string placeholdertext(int id);
  void refreshplaceholders() override;
  void placeholderclosed(HWND host);
  void loadprogram(std::string_view name);
  void showcurrentposition() override;
  void statustext(StatusField field, std::string_view text) override { services.statustext(field, text); }
  void request(GuiRequest what, int arg) override { services.request(what, arg); }
  std::array<HWND, 6> placeholders{};
};

// The Shell of a window: the root owner's user data (the frame's).
Shell* shellof(HWND window);

// Window classes and texts shared by the shell's files.
inline constexpr const char* kFrameClass = "KIV";

}  // namespace kiv::gui
