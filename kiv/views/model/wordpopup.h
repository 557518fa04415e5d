// What a popup over a word does, without windows: which action the held keys choose for a C
// word or an assembler symbol, whether a variable may be updated, the relabelled items of
// the variable popup, and the texts of the boxes that the address popups show (address of,
// the byte, word or long at an address, a register-held object's register, the update
// field). The Windows layer (kiv/views/popups.cpp) classifies the word through the core and
// opens the menus and boxes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kiv/res/resource.h"

namespace kiv::views {

// Commands of the popup menus: the menus' own item ids (kiv/res/resource.h).
enum PopupItem {
  popevaluate = CM_VARIABLEEVALUATE,
  popmonitor = CM_VARIABLEMONITOR,
  popinfo = CM_VARIABLEINFO,
  popupdate = CM_VARIABLEUPDATE,
  popbrowse = CM_FUNCTIONBROWSE,
  popaddressof = CM_VARADDRESSOF,
  popaddressof2 = CM_VARADDRESSOF909,
  popaddresshex = CM_VARADDRESSHEX,
  popaccessbreak = CM_VARACCESSBREAK,
  popreadbreak = CM_VARREADBREAK,
  popwritebreak = CM_VARWRITEBREAK,
  popasmaddressof = CM_ASMADDRESSOF,
  popasmbyte = CM_ASMEVALBYTE,
  popasmword = CM_ASMEVALWORD,
  popasmlong = CM_ASMEVALLONG,
  popasmupdatebyte = CM_ASMUPDATEBYTE,
  popasmupdateword = CM_ASMUPDATEWORD,
  popasmupdatelong = CM_ASMUPDATELONG,
  popasmmonitorbyte = CM_ASMMONITORBYTE,
  popasmmonitorword = CM_ASMMONITORWORD,
  popasmmonitorlong = CM_ASMMONITORLONG,
  popasmshowcode = CM_ASMSHOWCODE,
  popasmshowdata = CM_ASMSHOWDATA,
  popasmbreak = CM_ASMBREAKPOINT,
  popasmwatch = CM_ASMWATCHPOINT,
  poplbladdressof = CM_LBLADDRESSOF,
  poplblshowcode = CM_LBLSHOWCODE,
  poplblshowdata = CM_LBLSHOWDATA,
  poplblbreak = CM_LBLBREAKPOINT,
  poplblwatch = CM_LBLWATCHPOINT,
  poplbldatafirst = CM_LBLACCESSBYTE,
  poplbldatalast = CM_LBLWRITELONG,
};
// Mouse keys as the window messages give them.
enum PopupKeys { popshift = 4, popctrl = 8 };

// A C word: the key held on the keyboard ('A', 'R', 'W' or 0) and the mouse keys choose a
// data breakpoint command, the popup (0), or a popup item at once; none does nothing.
struct VariableAction {
  std::string command;  // a data breakpoint command line, else empty
  int item = 0;         // 0: open the popup
  bool operator==(const VariableAction&) const = default;
};
std::optional<VariableAction> variableaction(std::string_view word, bool isfunction, char keyheld, int mousekeys);
// An assembler symbol: the popup (0) or the item the mouse keys run.
int symbolaction(int mousekeys);

// Whether Update applies to an evaluated word.
bool updatable(bool evaluated, int kind, std::uint32_t type);
// An object in memory (kinds 1 and 6): its data breakpoint items are enabled.
bool inmemory(int kind);
// A register-held object: "Address of" names its register.
bool registerheld(int kind);
// A label: the label popup opens instead.
bool islabel(int kind);

// The relabelled items of the variable and function popups.
std::string popuplabel(int item, std::string_view word, bool isfunction);

// The boxes of the address popups: "&name = 0x1f   " and "[name].b = 0x3    ".
std::string addressoftext(std::string_view name, std::uint32_t address);
std::string memoryvaluetext(std::string_view name, int item, std::uint32_t value);
// The unit size letter of an item of a byte, word, long triple ('b', 'w', 'l').
char unitletter(int item, int first);
// The update field's first text: "0x" and hexadecimal, "-" before a negative value.
std::string updatefieldtext(std::int32_t value);
// The value typed into an address update field: 0x hexadecimal, 0b binary, leading 0 octal,
// else decimal, with an optional sign; none when the text is not all a number.
std::optional<std::int32_t> fieldnumber(std::string_view text);

// Where the variable update dialog opens: the popup point less the frame's corner, 18 pixels
// lower, kept at least 5 pixels inside the screen's right and bottom edges.
struct DialogPlace {
  int x, y;
  bool operator==(const DialogPlace&) const = default;
};
DialogPlace updatedialogplace(int pointx, int pointy, int frameleft, int frametop, int width, int height,
                              int screenwidth, int screenheight);

}  // namespace kiv::views
