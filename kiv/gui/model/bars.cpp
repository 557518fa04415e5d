// The status bar's arithmetic, the hint table and the tool bar's buttons.
#include "kiv/gui/model/bars.h"

#include <iterator>

#include "kiv/res/resource.h"

namespace kiv::shell {

std::array<int, 3> statusParts(int clientWidth) {
  int a = (clientWidth - 20 - kGaugeRoom) / 3;
  return {a, 2 * a - 20, 3 * a};
}

std::uint32_t gaugeBar(std::uint32_t boxWidth, std::uint32_t count, std::uint32_t total) {
  if (total == 0) return 0;
  return static_cast<std::uint32_t>(std::uint64_t{boxWidth} * count / total);
}

namespace {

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

struct HintRow {
  int id;
  const char* text;
};

// Searched from the top: an id with two rows (360) shows its first.
constexpr HintRow kHints[] = {
    {101, " Load Program "},
    {146, " Reload Segment "},
    {130, " Browse Application Map "},
    {133, " Load Layout from file "},
    {134, " Save Layout in file "},
    {131, " Load Session "},
    {132, " Save Session "},
    {107, " Restart Program without Reloading "},
    {108, " Setup load Options (Code, Symbols, ...)"},
    {109, " Load Code And Symbols "},
    {110, " Load Symbols Only "},
    {113, " About Kiv "},
    {112, " Save Configuration on Exit "},
    {111, " Save Configuration Now "},
    {117, " Exit Kiv "},
    {621, " Browse Events "},
    {805, " Edit a Code Event "},
    {806, " Edit a Data Event "},
    {807, " Edit a Time Event "},
    {640, " Browse Files in Program "},
    {650, " Browse Functions in Program "},
    {360, " Browse Memory (Code or Data) "},
    {620, " Display Source for Seclected File "},
    {622, " Display Source for Selected Function "},
    {626, " Browse Application "},
    {625, " Browse Sources "},
    {630, " Show Variables in Current Function "},
    {631, " Show Variables in Current File "},
    {632, " Show all Variables "},
    {633, " Show Variables with Storage Class and Type "},
    {634, " Show Variables with Storage Class, Type and Value "},
    {635, " Show Variables with Storage Class, Type, Address and Value "},
    {671, " Show Symbols by Value "},
    {672, " Show Symbols by Value "},
    {670, " Show Symbols for Selection "},
    {203, " Step one High Level Instruction "},
    {210, " Step Program Forever"},
    {211, " Step one Machine Instruction Interrupts Masked"},
    {204, " Step one Machine Instruction "},
    {213, " Step To Function Entry "},
    {212, " Go To Function Entry "},
    {205, " Step Over a C Function Call "},
    {206, " Step Until a Condition is Met "},
    {201, " Go. Resume Execution "},
    {202, " Go Until a Condition is Met "},
    {207, " Go from "},
    {208, " Go from Reset "},
    {463, "Set Binary Format "},
    {461, "Set Octal Format "},
    {460, "Set Decimal Format "},
    {462, "Set Hexaecimal Format "},
    {209, " Reset Target "},
    {414, " Change Color for Active Event "},
    {415, " Change Color for Suspended Event "},
    {412, " Change Color for Assembler Highlight "},
    {413, " Change Color for Current Machine Instruction "},
    {416, " Change Color for Memory Highlight "},
    {411, " Change Color for Currrent C Instruction "},
    {421, " Change Color for C Comments "},
    {417, " Change Color for C Keywords "},
    {420, " Change Color for C Library Functions "},
    {422, " Change Color for Mnemonics (disassembly) "},
    {423, " Change Color for Preprocessor Directives "},
    {407, " Change all Fonts "},
    {409, " Change Font for Browser Windows"},
    {406, " Change Font for Command Window"},
    {402, " Change Font for disassembly Window "},
    {408, " Change Font for memory Windows "},
    {404, " Change Font for Monitor Window "},
    {403, " Change Font for Register Window "},
    {401, " Change Font for Source Windows "},
    {405, " Change Font for Stack Window "},
    {1310, " Update Key Bindings "},
    {440, " Modify Path for Source Files "},
    {1, " Stop Program Execution "},
    {1010, " Select File Performance Anlysis "},
    {1001, " Show Performance Analysis "},
    {1002, " Zero Performance Analysis Data "},
    {300, " Toggle Command Window "},
    {1200, " Toggle Terminal Window "},
    {320, " Toggle Disassembly Window "},
    {360, " Create Memory Window "},
    {310, " Toggle Register Window "},
    {340, " Toggle Monitor Window "},
    {330, " Toggle Stack Window "},
    {390, " Toggle Status Window "},
    {392, " Toggle Button Ribbon "},
    {382, " Show Variables in Brief Format "},
    {384, " Show Variables in Expanded Format "},
    {10000, " Toggle Chroma Coding "},
    {10014, " Add Address Information to Source Display "},
    {10013, " Remove Code Coverage Display "},
    {10010, " Add Code Coverage Display as Icon "},
    {10012, " Add Code Coverage Display (Execs) "},
    {10011, " Add Code Coverage Display (Timing)"},
    {13001, " Get Help on KIV Usage "},
    {193, " Position Windows Freely "},
    {190, " Cascade Windows "},
    {191, " Horizontal Windows Tiling"},
    {192, " Vertical Windows Tiling"},
    {13002, " Get Help on C Language "},
    {13003, " Get Help on C Library "},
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
    {14000, " Goto Norvel Web Site "},
};
static_assert(std::size(kHints) == 129);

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
static_assert(std::size(kToolButtons) == 26);

constexpr int kRunGreyed[] = {CM_LOAD, CM_CODEEVENT, CM_DATAEVENT, CM_STEPINSTRUCTION, CM_STEP, CM_STEPOVER, CM_GO};

}  // namespace

std::span<const PopupHint> popupHints() { return kPopupHints; }

std::optional<std::string_view> menuHint(int id, bool running) {
  if (running) return std::nullopt;
  if (id == kNoHint) return kRestingHint;
  for (const HintRow& row : kHints)
    if (row.id == id) return *row.text ? std::string_view(row.text) : kRestingHint;
  return kRestingHint;
}

std::span<const ToolButton> toolButtons() { return kToolButtons; }

std::optional<std::string_view> toolTip(int command) {
  for (const ToolButton& b : kToolButtons)
    if (b.kind != ToolKind::separator && b.command == command) return b.tip;
  return std::nullopt;
}

bool toolChecks(int command) {
  for (const ToolButton& b : kToolButtons)
    if (b.kind == ToolKind::check && b.command == command) return true;
  return false;
}

std::span<const int> runGreyedButtons() { return kRunGreyed; }

}  // namespace kiv::shell
