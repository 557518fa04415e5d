// What the code views and the data views reach of the shell: the one interface through which
// they see it, which the shell implements (`gui::Shell` derives from `Host`).
//
// It holds the state that the shell keeps and the views read or set (the core, the frame and
// its MDI client, the run state, the settings, the capture buffers, the display options) and
// declares the shell's services the views call: commands, hosts and list windows, cursors,
// fonts and colours, help, printing, search, message boxes and the status bar. A view reaches
// it from its window handle (`hostof`) or from the call that made it; nothing here is global.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kiv/base/services.h"
#include "kiv/core/debugger.h"
#include "kiv/shared/capture.h"
#include "kiv/shared/helptables.h"
#include "kiv/shared/search.h"
#include "kiv/shared/settings.h"
#include "kiv/res/resource.h"

namespace kiv::views {

class Host {
 public:
  explicit Host(HINSTANCE instance) : instance(instance) {}
  virtual ~Host() = default;
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // ---- the state the views share with the shell ----
  HINSTANCE instance;
  std::unique_ptr<Debugger> dbg;  // none until the core is made
  HWND frame = nullptr;
  HWND client = nullptr;
  HWND statusbar = nullptr;
  bool runningflag = false;
  bool syntaxcolouring = true;
  int varformat = CM_VARFORMATSTANDARD;
  int structurewindows = 0;  // open structure windows (kiv/dataviews/structwin.cpp)
  int coverage = CM_COVERICONIC;
  bool addressdisplay = false;
  bool commandfromwindow = false;  // the command running was typed in the command window
  int helpcontext = 0;
  int menuheight = 0;
  shell::SavedSettings settings;
  shell::CaptureSet capture;
  // What the code views do for a list window (unset: the list's own fallback): the popup
  // over a program symbol's name in a symbol list, and the address popup's items.
  std::function<void(HWND list, const std::string& name, LPARAM point, UINT keys)> listsymbolpopup;
  std::function<void(HWND list, int id)> listaddresscommand;

  // ---- commands and the run ----
  virtual void runcommand(const char* text) = 0;  // docmd(text, 1)
  virtual void statustext(StatusField field, std::string_view text) = 0;
  virtual void showcurrentposition() = 0;

  // ---- the frame: menus, cursors, layout ----
  virtual void checkitem(int id, bool on) = 0;
  virtual void cursorwait() = 0;
  virtual void cursorstd() = 0;
  virtual void framerelayout(bool placebars) = 0;
  virtual void gaugestart(bool on, std::uint32_t total) = 0;
  virtual void gaugeadd(std::uint32_t n) = 0;

  // ---- hosts, child menu bars and list windows ----
  // A host at its remembered rectangle in the free arrangement, else where the MDI client
  // puts a new window; or, for the windows that remember no place, always where the MDI client
  // puts a new window (below and right of the one before), with an outer size of its own or
  // the client's default size.
  virtual HWND createhost(const char* hostclass, const char* title, shell::Placed place) = 0;
  virtual HWND createnewhost(const char* hostclass, const char* title, int width = CW_USEDEFAULT,
                             int height = CW_USEDEFAULT) = 0;
  virtual HWND createchildmenu(HWND host, HMENU menu, int placement) = 0;
  virtual HWND createlistwindow(const char* title, int kind, int options, std::string_view extra) = 0;
  virtual void listwintext(HWND window, std::string text, int line) = 0;
  virtual void showplaceholder(int id, bool show) = 0;
  virtual bool placeholdershown(int id) const = 0;
  virtual void refreshplaceholders() = 0;

  // ---- fonts and colours ----
  virtual HFONT fontof(shell::FontKind kind) const = 0;
  // The colour a kind's text is painted in: chosen with its font, black until then.
  virtual COLORREF textcolour(shell::FontKind kind) const = 0;

  // ---- message boxes, files, printing ----
  virtual int messagedialog(HWND owner, bool icon, bool more, std::string_view title, std::string_view text) = 0;
  static void messbeep();
  static void draw3dframe(HDC dc, const RECT& r, bool sunken);
  // The double frame of a dialog (WM_PAINT): sunken 3 pixels inside its client edge, raised
  // 7 inside; the right and bottom insets grow by `wider` and twice that.
  static void paintdialogframes(HWND dialog, int wider);
  // A file chosen in the common open or save dialog, starting from the file and folder kept
  // in a settings section, which then keeps the choice; none when the user cancels.
  struct FileChoice {
    HWND owner;
    const char* filter;
    const char* title;   // none: the dialog's own
    const char* defext;  // none: no default extension
    const char* section;
    const char* filekey;
    const char* dirkey;
    std::size_t filelimit;
    bool save;  // a save dialog, else an open dialog
    bool mustexist;
  };
  virtual std::optional<std::string> choosefile(const FileChoice& choice) = 0;
  using PrintSource = const char* (*)(int first, void* a, void* b);
  virtual int printfile(const char* name, PrintSource source, void* a, void* b) = 0;

  // ---- help ----
  virtual void helptopic(const shell::HelpTopic& topic) = 0;
  virtual int helpword(std::string_view word, bool show, UINT keyflags) = 0;
  virtual int helpdirective(std::string_view word, bool show) = 0;

  // ---- what the views ask of the rooms above them (data views, extensions) ----
  // The memory windows: a code window at an address, the Memory item's dialog over a word
  // (the assembler form takes a symbol's name only), the disassembly's Dump of a range, the
  // change marks of every window.
  virtual HWND opencodememory(std::uint32_t start, const std::string& title) = 0;
  virtual HWND openmemorydialog(const char* word, bool assembler) = 0;
  virtual void dumpcode(std::uint32_t start, std::uint32_t end) = 0;
  virtual void refreshmemorywindows() = 0;
  // The extensions: whether a loaded one takes a command word ("xref"), the path editor
  // over a '|'-separated folder list (true after OK, the list then replaced), and their
  // update callbacks (2: memory edited).
  virtual bool extensiontakes(std::string_view word) = 0;
  virtual bool editpath(std::string& path) = 0;
  virtual void updatecallbacks(int kind) = 0;

  // ---- search in a view ----
  struct SearchRecord {
    HWND window = nullptr;
    HWND dialog = nullptr;
    bool changed = true;
    int direction = IDC_SEARCH_DOWN;
    shell::SearchState state;
    std::optional<std::string> text;
  };
  virtual SearchRecord* searchrecordof(HWND view) = 0;
  virtual void searchcommand(HWND view, int command) = 0;
};

// The host of a window: the shell that owns its root owner.
Host* hostof(HWND window);

}  // namespace kiv::views
