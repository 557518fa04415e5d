// What the memory dialogs and the data popups decide, apart from their windows: the numbers
// typed into their fields, the remembered fill settings and memory-window choices, the
// address a configuration dialog evaluates, where a click lands on a code line and what an
// opcode digit typed there makes, and the display formats that the Format items of the
// variable and monitor popups choose.
//
// The dialogs (kiv/dataviews/memdialogs.cpp) and the popups (varwin.cpp, monwin.cpp) show
// and act; these functions only check and compute, so the native tests cover them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kiv/core/debugger.h"
#include "kiv/dataviews/model/memtext.h"

namespace kiv::dataviews {

// A field's whole text read as a number: "0x" hexadecimal, "0b" binary, a leading 0 octal,
// else decimal. None for an empty text or one with anything left after the number.
std::optional<std::int32_t> wholenumber(std::string_view text);
// A number as the dialogs show it: "0x" and hexadecimal digits, a negative one signed.
std::string signedhex(std::int32_t value);

// ---- the fill dialog ----
struct FillSettings {
  int unit = 1;
  bool verify = false, random = false;
  std::int32_t start = 0, end = 0, value = 0;
};
// The From, To and With fields a new fill dialog shows: the remembered numbers, or three
// empty fields while start and end are both 0.
struct FillFields {
  std::string from, to, with;
};
FillFields fillfields(const FillSettings& remembered);
// The dialog's Ok: the new settings, or the message that keeps the dialog open ("Wrong Start
// Address", "Wrong End Address", "Wrong value"; the value is not read with Random on, and
// the remembered one stays).
struct FillAnswer {
  std::optional<FillSettings> settings;
  const char* error = nullptr;
};
FillAnswer checkfill(const FillSettings& remembered, int unit, bool verify, bool random, std::string_view from,
                     std::string_view to, std::string_view with);

// ---- the memory configuration dialogs ----
// The choices the dialogs remember for the next one, and the address texts they show.
struct MemoryChoices {
  bool code = false;
  bool ascii = true;
  int unit = 2;
  int format = fmhex;
  std::uint32_t codeaddress = 0, dataaddress = 0;
  std::string codetext = "code:0x0", datatext = "data:0x0";
};
inline constexpr std::string_view codeprefix = "code:", dataprefix = "data:";
// A remembered text without its "code:" or "data:".
std::string_view addressfield(std::string_view remembered, std::string_view prefix);
// An address field: a number, else a C expression, else a program symbol's name; none when
// all fail (the dialog reports "Can't evaluate " and the text).
std::optional<std::uint32_t> evaluateaddress(Debugger& d, std::string_view text);

// ---- code windows ----
// Where a column of a code line lies: the address (an event's place), an opcode byte
// (columns 5 to 14, two per byte), the disassembly (from column 17), or nothing.
struct CodeHit {
  enum class Place { none, event, opcode, text } place = Place::none;
  int position = 0;  // opcode: nibble index, even = high
};
CodeHit codehit(int column);
// A byte with the nibble of a position replaced by a typed hexadecimal digit; none for a
// character that is no such digit.
std::optional<std::uint8_t> typenibble(std::uint8_t byte, int position, char ch);

// ---- the Format items of the data and monitor popups ----
struct FormatCommand {
  int command;
  const char* format;  // of a variable item, as the formatter reads it
  char letter;         // of a monitor
};
// None for a command that is no Format item.
const FormatCommand* formatcommand(int command);
// The item format of a print's format letter ('h' and 'x' hexadecimal, 's' and 'S' string, 'c'
// and 'C' character); none for the automatic one.
const FormatCommand* letterformat(char letter);
// The Update dialog of a variable item at an address, read and written with a storage kind
// (the item's, adjusted to the selected frame). Its first text is the value the item holds,
// read as the item reads it (a pointer by its width): a floating value in the item's plain
// notation, a pointer in hexadecimal, else an integer.
std::string variableupdatetext(Debugger& d, const VarRecord& v, std::uint16_t address, std::uint8_t storage);
// The text Ok gave, evaluated as a C expression and written with the variable's type; the
// first text given back as it was writes nothing (the variable keeps its value to the last
// bit, which a floating value's text need not hold). True when a value was written.
bool updatevariable(Debugger& d, const VarRecord& v, std::uint16_t address, std::uint8_t storage,
                    const std::string& text, std::string_view first);
// The text after the first '=' of an evaluation's answer, one trailing new line removed.
std::string afterequals(std::string_view answer);

}  // namespace kiv::dataviews
