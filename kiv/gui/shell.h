// The Windows shell of the debugger: one `Shell` holds everything kiv.exe keeps for its run.
//
// WinMain makes one Shell and calls `run`. The Shell owns the symbolic core (`Debugger`), the
// real provider of the core's services (`GuiServices`), the frame with its MDI client and
// status bar, the command window, the capture buffers, the settings and the remembered window
// rectangles. What the views and data views see of it is its base, `views::Host`; parts that
// own their state (`Bars`, `Hosts`) are members that the shell holds. Nothing here is global: window procedures reach the Shell from their window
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
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kiv/base/services.h"
#include "kiv/core/debugger.h"
#include "kiv/gui/model/capture.h"
#include "kiv/gui/model/helptables.h"
#include "kiv/gui/model/keybind.h"
#include "kiv/gui/model/search.h"
#include "kiv/gui/model/settings.h"
#include "kiv/gui/model/startopts.h"
#include "kiv/res/resource.h"
#include "kiv/views/host.h"

namespace kiv::gui {

struct Shell;

// The status bar's text parts and gauge, the tool bar and the menu hints (bars.cpp). The
// status bar itself is the frame's, made with it (layout.cpp); the bars own the rest.
class Bars {
 public:
  explicit Bars(Shell& shell) : shell_(shell) {}

  void place();
  void toolbarshow(bool on);
  void toolbarbuttonstate(int id, bool enabled);
  void toolbarcheck(int id, bool checked);
  void toolbarrunstate(bool running);
  bool toolbartips(LPARAM lparam);
  void cachemenuhandles();
  void menuselecthint(UINT item, UINT flags, HMENU menu);
  void menuhint(int id);
  void gaugestart(bool on, std::uint32_t total);
  void gaugeadd(std::uint32_t n);

  HWND toolbar = nullptr;
  bool statusbarshown = true;
  // CM_TOOLBAR at the frame's creation turns the tool bar on.
  bool toolbarshown = false;
  int toolbarheight = 0;

 private:
  Shell& shell_;
  std::vector<std::pair<HMENU, int>> popuphints;
  struct Gauge {
    bool on = false;
    std::uint32_t total = 0, count = 0;
    HBRUSH brush = nullptr;
  } gauge;
};

// The MDI host windows' classes and the child menu bars inside them (hosts.cpp); the bars'
// font and brushes are theirs.
class Hosts {
 public:
  explicit Hosts(Shell& shell) : shell_(shell) {}

  bool registerhostclasses();
  void unregisterhostclasses();
  bool registerchildmenu();
  void unregisterchildmenu();
  HWND createchildmenu(HWND host, HMENU menu, int placement);

  HFONT barfont = nullptr, barunderline = nullptr;
  HBRUSH barhighlight = nullptr, barbackground = nullptr;

 private:
  Shell& shell_;
};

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

// The shell: the views' host (kiv/views/host.h) with what only the shell's own files touch.
struct Shell : views::Host {
  Shell(HINSTANCE instance, int showcommand);
  ~Shell() override;

  int showcommand;
  GuiServices services{*this};

  // ---- start-up and shutdown (startup.cpp) ----
  int run(const char* commandline);
  bool registerclasses();
  void unregisterclasses();
  void runoptions(std::string_view line);
  void setsourcepath(std::string_view path);
  int messageloop();
  void shutdown();
  void aboutbox();

  int tilemode = CM_CASCADE;
  shell::StartFlags startflags;
  std::string startfilename;
  bool autocommandwindow = false;
  std::string execdir;  // with a trailing backslash
  std::string extensionpath;
  std::array<HMENU, 12> popups{};
  std::array<HMENU, 12> popupsubs{};

  // ---- frame, menu dispatch and run state (frame.cpp) ----
  static LRESULT CALLBACK frameproc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT framemessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  void framecommand(int id, LPARAM lparam);
  void setrunningstate(bool running);
  void enabledebugmenus(bool present);
  void runmessagepump();
  void mdiupdate();
  void settitle(std::string_view text);
  void checkitem(int id, bool on) override;
  void enableitem(int id, bool on);
  void cursorwait() override;
  void cursorstd() override;
  void runcommand(const char* text) override;  // docmd(text, 1)
  void shellcommand(std::string_view text);
  void choosekindfont(int id);
  void chooseitemcolour(int id);

  HWND undermouse = nullptr;
  HCURSOR arrowcursor = nullptr;
  HCURSOR waitcursor = nullptr;
  HCURSOR remembered = nullptr;
  bool waitshown = false;
  bool saveonexit = true;
  bool commandshown = false;  // the other standard windows' flags are their placeholders

  // ---- command window and output capture (cmdwin.cpp) ----
  static LRESULT CALLBACK cmdwindowproc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT CALLBACK cmdeditproc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT cmdeditmessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  HWND cmdwindowshow(bool show);
  void cmdwinoutput(std::string_view text);
  void cmdwinsetfont();
  void outputsink(std::string_view text);
  void cmdenter(HWND edit, bool typed);
  void showhistory(HWND edit, const std::string& entry);
  void cmdfiledialog(HWND owner, bool input);

  // The core's console input: a line typed in the command window after a prompt, while the
  // command that asked for it waits (none when the user pressed Esc or closed the window).
  std::optional<std::string> consoleline(std::string_view prompt);
  void consolecancel();
  bool busy() const { return runningflag || console.waiting; }

  HWND cmdhost = nullptr, cmdwindow = nullptr, cmdedit = nullptr;
  WNDPROC editclassproc = nullptr;
  std::size_t promptcolumn = shell::kPromptColumn;
  std::size_t promptstart = shell::kPromptColumn;  // the caret may not go left of it
  struct Console {
    bool waiting = false;
    std::optional<std::string> answer;
  } console;
  shell::OutputCounter outputcount;
  shell::CommandHistory history;

  // ---- display text and message boxes (boxes.cpp) ----
  void errorbox(std::string_view text);
  void warningbox(std::string_view text);
  int messagedialog(HWND owner, bool icon, bool more, std::string_view title, std::string_view text) override;

  // ---- settings file, colours and fonts (settings.cpp) ----
  void settingsatstart();
  void settingsatexit();
  void savesettings();
  std::string profile(std::string_view section, std::string_view key, std::string_view def = {},
                      std::size_t limit = shell::kProfileText);
  void writeprofile(std::string_view section, std::string_view key, std::string_view value);
  std::optional<std::string> choosefile(const FileChoice& choice) override;
  HFONT fontof(shell::FontKind kind) const override { return fonts[static_cast<std::size_t>(kind)]; }
  COLORREF textcolour(shell::FontKind kind) const override { return textcolours[static_cast<std::size_t>(kind)]; }
  void makefont(shell::FontKind kind);
  // Every window inside the MDI client painted again (after a colour or font change).
  void repaintwindows();

  shell::Profile settingsfile;
  std::array<HFONT, shell::kFontKinds> fonts{};
  std::array<bool, shell::kFontKinds> madefont{};
  std::array<COLORREF, shell::kFontKinds> textcolours{};
  COLORREF viewtextcolour = RGB(0, 0, 0);  // the source and browser views', for extensions
  std::array<COLORREF, 16> customcolours = [] {
    std::array<COLORREF, 16> white;
    white.fill(RGB(255, 255, 255));
    return white;
  }();
  int screenwidth = 0, screenheight = 0, captionheight = 0, hscrollheight = 0;

  // ---- frame layout and window placement (layout.cpp) ----
  bool createmainwindows();
  void loadwindowrects();
  void framerelayout(bool placebars) override;
  void layoutopenwindows();
  void layoutsave();
  void pumpmdimessages();
  HWND createhost(const char* hostclass, const char* title, shell::Placed place) override;
  void rememberhost(HWND host, shell::Placed place);
  shell::Rect& rectof(shell::Placed place) { return settings.rects[static_cast<std::size_t>(place)]; }

  RECT clientrect{};

  // ---- MDI host windows and child menu bars (hosts.cpp) ----
  Hosts hosts{*this};
  HWND createchildmenu(HWND host, HMENU menu, int placement) override { return hosts.createchildmenu(host, menu, placement); }

  // ---- function keys and help (keys.cpp) ----
  void frameparts(bool create);
  void functionkey(WPARAM key);
  bool functionkeyf10();
  void keymenusuffix(int id, const std::string& key);
  void keybindmenutexts();
  void keybinddialog();
  void helprequest(const char* file, UINT command, ULONG_PTR context);
  void helptopic(const shell::HelpTopic& topic) override;
  int helpword(std::string_view word, bool show, UINT keyflags) override;
  int helpdirective(std::string_view word, bool show) override;

  shell::KeyBindings keybindings;
  HHOOK msgfilter = nullptr;
  HWND keybindwindow = nullptr;  // the Key Binding dialog while it is open

  // ---- custom controls (controls.cpp) ----
  bool registercontrols();
  void unregistercontrols();
  static void paintdialogframes(HWND dialog, int wider);

  HBRUSH gaugebrush = nullptr;

  // ---- the start-up information window (infowin.cpp) ----
  // Without a title nothing is made (0); while one exists nothing more is made (1).
  int infowincreate(HWND owner, HICON icon, const char* title, const char* second, const char* third,
                    const char* fourth);
  void infowindestroy();

  HWND infowin = nullptr;

  // ---- status bar, tool bar and menu hints (bars.cpp) ----
  Bars bars{*this};
  void gaugestart(bool on, std::uint32_t total) override { bars.gaugestart(on, total); }
  void gaugeadd(std::uint32_t n) override { bars.gaugeadd(n); }

  // ---- load dialogs, recent files and progress (loading.cpp) ----
  void loadprogramdialog(int command, std::string_view name);
  void loadrecentfile(int id);
  void recentfilesmenuadd();
  void recentfilesmenurebuild();
  bool loadfromdialog();
  void reloadsegmentdialog();
  void progressopen(bool on, bool fileload, std::string_view text, std::uint32_t total);
  void progressfield(int field, std::string_view text);
  void progresssection(std::string_view name, std::uint32_t address, std::uint32_t size);
  void progressadvance(std::uint32_t n);
  void progressbar(bool erase);

  std::optional<std::string> starttext;
  bool recentpresent = false, recentseparator = false;
  int filterindex = 0;
  struct Progress {
    HWND dialog = nullptr;
    std::uint32_t total = 0, count = 0;
    HBRUSH red = nullptr, orange = nullptr;
  } progress;

  // ---- list windows (listwin.cpp) ----
  bool registerlistclasses();
  HWND createlistwindow(const char* title, int kind, int options, std::string_view extra) override;
  void listwintext(HWND window, std::string text, int line) override;
  void closelistwindows();

  // ---- search (search.cpp) ----
  SearchRecord* searchrecordof(HWND view) override;
  void searchcommand(HWND view, int command) override;
  void searchdialogclose(HWND dialog);
  void searchtext(SearchRecord& record);

  std::list<SearchRecord> searches;

  // ---- printing (printing.cpp) ----
  int printfile(const char* name, PrintSource source, void* a, void* b) override;

  // ---- the web-site item (weblink.cpp) ----
  void openwebsite();

  // ---- the Show menu's standard windows, by command (placeholders.cpp) ----
  void showplaceholder(int id, bool show) override;
  bool placeholdershown(int id) const override;
  HWND placeholderhost(int id) const;
  std::string placeholdertext(int id);
  void refreshplaceholders() override;
  void placeholderclosed(HWND host);
  void loadprogram(std::string_view name);
  void showcurrentposition() override;
  void statustext(StatusField field, std::string_view text) override { services.statustext(field, text); }
  std::array<HWND, 6> placeholders{};
};

// The Shell of a window: the root owner's user data (the frame's).
Shell* shellof(HWND window);

// Window classes and texts shared by the shell's files.
inline constexpr const char* kFrameClass = "KIV";
inline constexpr const char* kCmdHostClass = "CMDHOST";
inline constexpr const char* kCmdWindowClass = "MAINCMD";
inline constexpr const char* kCmdEditClass = "WINCMD";
inline constexpr const char* kListClass = "LISTWIN";

}  // namespace kiv::gui
