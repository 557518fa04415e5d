// The status bar's arithmetic, the hint table and the tool bar's buttons.
#include "kiv/gui/model/bars.h"

#include <iterator>

#include "kiv/res/resource.h"

namespace kiv::shell {

// Works out the status bar's part edges and the gauge's width, and answers questions about menu
// hints and tool buttons from constant tables. A popup's hint takes two steps: popuphints() pairs
// the popup's path of item texts with a hint id, and menuhint() turns that id, or a menu command's
// own id, into a text from kHints. The tool bar functions read kToolButtons, except that the
// buttons greyed during a run have a list of their own. There is no mutable state, so the
// functions can be called in any order.
std::array<int, 3> statusparts(int clientwidth) {
  // For a client width of 800, a is (800 - 20 - 120) / 3 = 220. The division drops the remainder,
  // so up to two pixels stay unused: 640 gives 166, and the last edge is 498 rather than 500.
  int a = (clientwidth - 20 - kGaugeRoom) / 3;
  // With a = 220 the edges are 220, 420 and 660, so the parts are 220, 200 and 240 pixels wide.
  // The 140 pixels right of 660 are the gauge's room plus the 20 taken off above.
  return {a, 2 * a - 20, 3 * a};
}

std::uint32_t gaugebar(std::uint32_t boxwidth, std::uint32_t count, std::uint32_t total) {
  // This must come before the division, since an integer division by zero is undefined.
  if (total == 0) return 0;
  // Widening the first factor makes the whole product 64 bits, which holds the product of two
  // 32-bit numbers. A box of 100 with 50,000,000 of 200,000,000 passes through 5,000,000,000 and
  // gives 25. The quotient is rounded down, so 199 of 200 gives 99 and the full width appears only
  // once the count reaches the total.
  return static_cast<std::uint32_t>(std::uint64_t{boxwidth} * count / total);
}

namespace {

// A popup is told apart by its whole path, because one text can stand at two levels: "&Events" is
// 19902 on the menu bar and 19918 below "Setu&p", "&Colors". The texts include the '&' markers, so
// a changed menu text needs the same change here. An id added here also needs a row in kHints, or
// menuhint() falls back to the resting text.
constexpr PopupHint kPopupHints[] = {
    {{"&File", nullptr, nullptr}, 19901},
    {{"&Events", nullptr, nullptr}, 19902},
    {{"&Browse", nullptr, nullptr}, 19903},
    {{"&Browse", "&Variables", nullptr}, 19905},
    {{"&Browse", "&Variables", "&Format"}, 19906},
    {{"&Debug", nullptr, nullptr}, 19911},
    {{"Setu&p", nullptr, nullptr}, 19916},
    {{"Setu&p", "Load &Option", nullptr}, 19921},
    {{"Setu&p", "&Colors", nullptr}, 19917},
    {{"Setu&p", "&Colors", "&Events"}, 19918},
    {{"Setu&p", "&Fonts", nullptr}, 19920},
    {{"S&how", nullptr, nullptr}, 19928},
    {{"S&how", "Sour&ce Information", nullptr}, 19951},
    {{"S&how", "Sour&ce Information", "&Code Coverage"}, 19952},
    {{"&Target", nullptr, nullptr}, 19953},
};

// Commands and popups share this one id space, so a new popup id must differ from every command id
// in the table. The text may be empty but not null, because menuhint() reads its first character.
struct HintRow {
  int id;
  const char* text;
};

// Searched from the top: an id with two rows (CM_MEMORY) shows its first.
constexpr HintRow kHints[] = {
    {CM_LOAD, " Load Program "},
    {CM_RELOADSEGMENT, " Reload Segment "},
    {CM_APPMAP, " Browse Application Map "},
    {CM_LOADLAYOUT, " Load Layout from file "},
    {CM_SAVELAYOUT, " Save Layout in file "},
    {CM_LOADSESSION, " Load Session "},
    {CM_SAVESESSION, " Save Session "},
    {CM_RESTART, " Restart Program without Reloading "},
    {108, " Setup load Options (Code, Symbols, ...)"},
    {CM_CODEANDSYMBOLS, " Load Code And Symbols "},
    {CM_SYMBOLSONLY, " Load Symbols Only "},
    {CM_ABOUT, " About Kiv "},
    {CM_SAVECONFIGONEXIT, " Save Configuration on Exit "},
    {CM_SAVECONFIG, " Save Configuration Now "},
    {CM_EXIT, " Exit Kiv "},
    {CM_BROWSEEVENTS, " Browse Events "},
    {CM_CODEEVENT, " Edit a Code Event "},
    {CM_DATAEVENT, " Edit a Data Event "},
    {CM_EVENT807, " Edit a Time Event "},
    {CM_FILELIST, " Browse Files in Program "},
    {CM_FUNCTIONLIST, " Browse Functions in Program "},
    {CM_MEMORY, " Browse Memory (Code or Data) "},
    {CM_BROWSEFILE, " Display Source for Seclected File "},
    {CM_BROWSEFUNCTION, " Display Source for Selected Function "},
    {CM_PROJECTTREES, " Browse Application "},
    {CM_ANYSOURCE, " Browse Sources "},
    {CM_VARSFUNCTION, " Show Variables in Current Function "},
    {CM_VARSFILE, " Show Variables in Current File "},
    {CM_VARSGLOBAL, " Show all Variables "},
    {CM_VARFORMATBRIEF, " Show Variables with Storage Class and Type "},
    {CM_VARFORMATSTANDARD, " Show Variables with Storage Class, Type and Value "},
    {CM_VARFORMATFULL, " Show Variables with Storage Class, Type, Address and Value "},
    {CM_SYMBOLSBYADDRESS, " Show Symbols by Value "},
    {CM_SYMBOLSBYNAME, " Show Symbols by Value "},
    {CM_SYMBOLS, " Show Symbols for Selection "},
    {CM_STEP, " Step one High Level Instruction "},
    {CM_ANIMATE, " Step Program Forever"},
    {CM_MSTEP, " Step one Machine Instruction Interrupts Masked"},
    {CM_STEPINSTRUCTION, " Step one Machine Instruction "},
    {CM_STEPTOFUNCTIONENTRY, " Step To Function Entry "},
    {CM_GOTOFUNCTIONENTRY, " Go To Function Entry "},
    {CM_STEPOVER, " Step Over a C Function Call "},
    {CM_STEPUNTIL, " Step Until a Condition is Met "},
    {CM_GO, " Go. Resume Execution "},
    {CM_GOTILL, " Go Until a Condition is Met "},
    {CM_GOCLEAR, " Go from "},
    {CM_GOFROMRESET, " Go from Reset "},
    {CM_INTBINARY, "Set Binary Format "},
    {CM_INTOCTAL, "Set Octal Format "},
    {CM_INTDECIMAL, "Set Decimal Format "},
    {CM_INTHEXADECIMAL, "Set Hexaecimal Format "},
    {CM_RESET, " Reset Target "},
    {CM_COLORACTIVE, " Change Color for Active Event "},
    {CM_COLORSUSPENDED, " Change Color for Suspended Event "},
    {CM_COLORDISASSEMBLY, " Change Color for Assembler Highlight "},
    {CM_COLORINSTRUCTION, " Change Color for Current Machine Instruction "},
    {CM_COLORMEMORY, " Change Color for Memory Highlight "},
    {CM_COLORSOURCE, " Change Color for Currrent C Instruction "},
    {CM_COLORCOMMENTS, " Change Color for C Comments "},
    {CM_COLORKEYWORD, " Change Color for C Keywords "},
    {CM_COLORLIBRARY, " Change Color for C Library Functions "},
    {CM_COLORMNEMONICS, " Change Color for Mnemonics (disassembly) "},
    {CM_COLORPREPROCESSOR, " Change Color for Preprocessor Directives "},
    {CM_FONTALL, " Change all Fonts "},
    {CM_FONTBROWSER, " Change Font for Browser Windows"},
    {CM_FONTCOMMANDS, " Change Font for Command Window"},
    {CM_FONTDISASSEMBLY, " Change Font for disassembly Window "},
    {CM_FONTMEMORY, " Change Font for memory Windows "},
    {CM_FONTMONITORS, " Change Font for Monitor Window "},
    {CM_FONTREGISTERS, " Change Font for Register Window "},
    {CM_FONTSOURCE, " Change Font for Source Windows "},
    {CM_FONTSTACK, " Change Font for Stack Window "},
    {CM_KEYBINDING, " Update Key Bindings "},
    {CM_PATH, " Modify Path for Source Files "},
    {CM_STOP, " Stop Program Execution "},
    {CM_PERFSELECTFILE, " Select File Performance Anlysis "},
    {CM_PERFSHOW, " Show Performance Analysis "},
    {CM_PERFZERO, " Zero Performance Analysis Data "},
    {CM_SHOWCOMMAND, " Toggle Command Window "},
    {1200, " Toggle Terminal Window "},
    {CM_SHOWDISASSEMBLY, " Toggle Disassembly Window "},
    {CM_MEMORY, " Create Memory Window "},
    {CM_SHOWREGISTERS, " Toggle Register Window "},
    {CM_SHOWMONITORS, " Toggle Monitor Window "},
    {CM_SHOWSTACK, " Toggle Stack Window "},
    {CM_STATUSBAR, " Toggle Status Window "},
    {CM_TOOLBAR, " Toggle Button Ribbon "},
    {CM_FUNCVARS382, " Show Variables in Brief Format "},
    {CM_FUNCVARS384, " Show Variables in Expanded Format "},
    {CM_SYNTAXCOLORING, " Toggle Chroma Coding "},
    {CM_COVERADDRESS, " Add Address Information to Source Display "},
    {CM_COVERNONE, " Remove Code Coverage Display "},
    {CM_COVERICONIC, " Add Code Coverage Display as Icon "},
    {CM_COVEREXECUTIONS, " Add Code Coverage Display (Execs) "},
    {CM_COVERTIMING, " Add Code Coverage Display (Timing)"},
    {CM_HELPKIV, " Get Help on KIV Usage "},
    {CM_FREE, " Position Windows Freely "},
    {CM_CASCADE, " Cascade Windows "},
    {CM_TILEHORIZONTAL, " Horizontal Windows Tiling"},
    {CM_TILEVERTICAL, " Vertical Windows Tiling"},
    {CM_HELPC, " Get Help on C Language "},
    {CM_HELPCLIB, " Get Help on C Library "},
    {19901, " File Menu "},
    {19902, " Handle Events "},
    {19903, " Browse Various Objects "},
    {19904, " Browse Sources in Program "},
    {19905, " Browse Variables in Various Formats "},
    {19906, " Define Format for Variable Browser "},
    {19911, " Debug Program "},
    {19916, " Set Up Various Options "},
    {19950, " Set Default Int Format for Display "},
    {19917, " Set Colors "},
    {19921, " Set Load Option (Code/Symbols) "},
    {19918, " Set Colors for Breakpoint Highlight "},
    {19919, " Set Colors for Chroma Coding "},
    {19920, " Set Fonts "},
    {19922, " Set Main Window Layout "},
    {19928, " View Windows "},
    {19930, " Show Variables "},
    {19951, " Select Information Added to Source Display "},
    {19952, " Select Coverage Info Format in Source Display "},
    {19935, " Browse Symbol List "},
    {19933, " Tools Interface"},
    {19931, " Help functions "},
    {214, " Start Data Refresh "},
    {215, " Set Frequency for Data Refresh "},
    {19953, " Target Specific Options"},
    {19954, " Norvel Web Site "},
    {CM_WEBMAINPAGE, " Goto Norvel Web Site "},
};
// Pins the number of rows, so a row lost or added by accident stops the build. Change the number
// together with the table; it does not check that ids are unique.
static_assert(std::size(kHints) == 129);

// The rows are handed out in this order, separators included. A null bitmap stands in separator
// rows as well as in the Load File row, so a reader has to look at the kind before the bitmap.
constexpr ToolButton kToolButtons[] = {
    {ToolKind::separator, nullptr, 0, nullptr},
    {ToolKind::button, nullptr, CM_LOAD, "Load File"},
    {ToolKind::separator, nullptr, 0, nullptr},
    {ToolKind::button, "CBREAKmap", CM_CODEEVENT, "Set Breakpoint"},
    {ToolKind::button, "DBREAKmap", CM_DATAEVENT, "Set Data Breakpoint"},
    {ToolKind::separator, nullptr, 0, nullptr},
    {ToolKind::button, "ISTEPmap", CM_STEPINSTRUCTION, "Assembler Step"},
    {ToolKind::separator, nullptr, 0, nullptr},
    {ToolKind::button, "CSTEPmap", CM_STEP, "C Step"},
    {ToolKind::button, "OSTEPmap", CM_STEPOVER, "Step Over"},
    {ToolKind::separator, nullptr, 0, nullptr},
    {ToolKind::button, "GOmap", CM_GO, "Go"},
    {ToolKind::button, "STOPmap", CM_STOP, "Stop Execution"},
    {ToolKind::separator, nullptr, 0, nullptr},
    {ToolKind::check, "PROJECTmap", CM_PROJECTTREE, "Toggle Project Window"},
    {ToolKind::check, "COMMANDmap", CM_SHOWCOMMAND, "Toggle Command Window"},
    {ToolKind::separator, nullptr, 0, nullptr},
    {ToolKind::check, "DISAmap", CM_SHOWDISASSEMBLY, "Toggle Disasembly Window"},
    {ToolKind::check, "REGSmap", CM_SHOWREGISTERS, "Toggle Registers Window"},
    {ToolKind::check, "STACKmap", CM_SHOWSTACK, "Toggle Stack Window"},
    {ToolKind::separator, nullptr, 0, nullptr},
    {ToolKind::check, "LOCSmap", CM_SHOWLOCALS, "Toggle Locals Window"},
    {ToolKind::check, "GLOBSmap", CM_SHOWGLOBALS, "Toggle Globals Window"},
    {ToolKind::check, "MONITmap", CM_SHOWMONITORS, "Toggle Monitor Window"},
    {ToolKind::separator, nullptr, 0, nullptr},
    {ToolKind::button, "MEMORYmap", CM_MEMORY, "Memory Window"},
};
// The count takes in 9 separators and 17 buttons.
static_assert(std::size(kToolButtons) == 26);

// These commands load, set events or set the target going. CM_STOP is absent because its greying
// is the reverse, and the check buttons and CM_MEMORY are absent, so they are not greyed by this
// list. A new button that must rest during a run has to be entered here as well as in
// kToolButtons.
constexpr int kRunGreyed[] = {CM_LOAD, CM_CODEEVENT, CM_DATAEVENT, CM_STEPINSTRUCTION, CM_STEP, CM_STEPOVER, CM_GO};

}  // namespace

// The span refers to a table with static storage, so it stays valid for the whole run of the
// program.
std::span<const PopupHint> popuphints() { return kPopupHints; }

// The two kinds of answer differ for the caller: no value means leave the part alone, while the
// resting hint is a text to be written.
std::optional<std::string_view> menuhint(int id, bool running) {
  // Tested before the id, so even a closing menu (kNoHint) changes nothing while the target runs.
  if (running) return std::nullopt;
  if (id == kNoHint) return kRestingHint;
  // The first match ends the search even when its text is empty; a later row with the same id is
  // not consulted.
  for (const HintRow& row : kHints)
    if (row.id == id) return *row.text ? std::string_view(row.text) : kRestingHint;
  // An unknown id gets the resting text and not an empty answer; otherwise the hint of the item
  // selected before would stay on show.
  return kRestingHint;
}

std::span<const ToolButton> toolbuttons() { return kToolButtons; }

// The view refers to a string literal in the table, so nothing is copied and it does not expire.
std::optional<std::string_view> tooltip(int command) {
  // The kind test keeps command 0 from matching a separator, whose null tip must not be turned
  // into a string_view.
  for (const ToolButton& b : kToolButtons)
    if (b.kind != ToolKind::separator && b.command == command) return b.tip;
  return std::nullopt;
}

// Push buttons answer false although they are in the table: CM_SHOWSTACK gives true, CM_GO false.
bool toolchecks(int command) {
  for (const ToolButton& b : kToolButtons)
    if (b.kind == ToolKind::check && b.command == command) return true;
  return false;
}

std::span<const int> rungreyedbuttons() { return kRunGreyed; }

}  // namespace kiv::shell
