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

namespace kiv::views {

// Commands of the popup menus.
enum PopupItem {
  popEvaluate = 901, popMonitor = 902, popInfo = 903, popUpdate = 906, popBrowse = 907, popAddressOf = 908,
  popAddressOf2 = 909, popAddressHex = 910, popAccessBreak = 913, popReadBreak = 914, popWriteBreak = 915,
  popAsmAddressOf = 920, popAsmByte = 921, popAsmWord = 922, popAsmLong = 923, popAsmUpdateByte = 924,
  popAsmUpdateWord = 925, popAsmUpdateLong = 926, popAsmMonitorByte = 927, popAsmMonitorWord = 928,
  popAsmMonitorLong = 929, popAsmShowCode = 930, popAsmShowData = 931, popAsmBreak = 932, popAsmWatch = 933,
  popLblAddressOf = 960, popLblShowCode = 970, popLblShowData = 971, popLblBreak = 972, popLblWatch = 973,
  popLblDataFirst = 974, popLblDataLast = 983,
};
// Mouse keys as the window messages give them.
enum PopupKeys { popShift = 4, popCtrl = 8 };

// A C word: the key held on the keyboard ('A', 'R', 'W' or 0) and the mouse keys choose a
// data breakpoint command, the popup (0), or a popup item at once; none does nothing.
struct VariableAction {
  std::string command;  // a data breakpoint command line, else empty
  int item = 0;         // 0: open the popup
  bool operator==(const VariableAction&) const = default;
};
std::optional<VariableAction> variableAction(std::string_view word, bool isFunction, char keyHeld, int mouseKeys);
// An assembler symbol: the popup (0) or the item the mouse keys run.
int symbolAction(int mouseKeys);

// Whether Update applies to an evaluated word.
bool updatable(bool evaluated, int kind, std::uint32_t type);
// An object in memory (kinds 1 and 6): its data breakpoint items are enabled.
bool inMemory(int kind);
// A register-held object: "Address of" names its register.
bool registerHeld(int kind);
// A label: the label popup opens instead.
bool isLabel(int kind);

// The relabelled items of the variable and function popups.
std::string popupLabel(int item, std::string_view word, bool isFunction);

// The boxes of the address popups: "&name = 0x1f   " and "[name].b = 0x3    ".
std::string addressOfText(std::string_view name, std::uint32_t address);
std::string memoryValueText(std::string_view name, int item, std::uint32_t value);
// The unit size letter of an item of a byte, word, long triple ('b', 'w', 'l').
char unitLetter(int item, int first);
// The update field's first text: "0x" and hexadecimal, "-" before a negative value.
std::string updateFieldText(std::int32_t value);
// The value typed into an address update field: 0x hexadecimal, 0b binary, leading 0 octal,
// else decimal, with an optional sign; none when the text is not all a number.
std::optional<std::int32_t> fieldNumber(std::string_view text);

// Where the variable update dialog opens: the popup point less the frame's corner, 18 pixels
// lower, kept at least 5 pixels inside the screen's right and bottom edges.
struct DialogPlace {
  int x, y;
  bool operator==(const DialogPlace&) const = default;
};
DialogPlace updateDialogPlace(int pointX, int pointY, int frameLeft, int frameTop, int width, int height,
                              int screenWidth, int screenHeight);

}  // namespace kiv::views
