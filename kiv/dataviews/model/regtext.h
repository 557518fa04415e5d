// The registers window's text and arithmetic: the eight-line register text, the field table
// that says which columns of which line hold a register's name and value, the characters that
// changed since the text was last drawn, the in-place hexadecimal edit of a value (each digit
// written at once, the position wrapping), the flag toggles of the CC line and the value the
// update dialog reads (a symbol or a number).
//
// The Windows layer (kiv/dataviews/regwin.cpp) draws the text in the register font, blue where
// a character changed, and turns double-clicks and keys into these calls.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kiv/base/core.h"

namespace kiv::dataviews {

// Register codes of the register model; the cycle line has a code of its own.
enum RegCode : int { rcnone = 0, rca = 16, rccc = 48, rcx = 32, rcsp = 64, rcpc = 80, rccycles = 0xFFFF };

// One line of the register text that holds a field. Columns count from 0 at the left edge;
// a line without a name has namefirst -1.
struct RegisterField {
  int code;
  int namefirst, namelast;
  int valuefirst, valuelast;
  const char* format;  // of the value while it is edited
};
inline constexpr int registerlines = 8, registerrows = 10;
// The field of a text line; null for a line without one or beyond the table.
const RegisterField* registerfield(int line);

// The register text: A, X, SP (with its start bits), PC, the CC flags as letters, then the
// cycles of the last run and the cycle counter, ten digits each.
std::string registertext(Core& c, std::uint32_t lastrun);

// Per character of `now`: whether it differs from the character at the same index of `before`
// (a character beyond the end of `before` is not changed).
std::vector<bool> changedchars(std::string_view before, std::string_view now);

// What a double-click at a column of a line reaches.
struct RegisterHit {
  enum class Kind { none, name, value, flag, outside } kind = Kind::none;
  const RegisterField* field = nullptr;
  int position = 0;  // value: digit index; flag: CC bit
};
RegisterHit registerhit(int line, int column);

// An in-place edit of a register's value.
struct RegisterEdit {
  const RegisterField* field = nullptr;
  std::string text;  // the value's digits
  int position = 0;  // the digit under the caret
  int column() const { return field->valuefirst + position; }
};
// Starts an edit at a value hit with the register's current value.
RegisterEdit startedit(const RegisterHit& hit, std::uint32_t value);
// Types a character: a hexadecimal digit replaces the digit under the caret, the caret moves
// on (wrapping to the first digit) and the value to write is returned; none for other keys.
std::optional<std::uint32_t> editkey(RegisterEdit& e, char ch);

// CC with the flag of a CC-line column toggled; none for a column without a flag.
std::optional<std::uint8_t> toggleflag(std::uint8_t cc, int column);

// The update dialog's value: a program symbol's value, else the whole text as a number in C
// notation; only the low 16 bits are kept. None for an empty or unreadable text.
std::optional<std::uint16_t> updatevalue(Core& c, std::string_view text);

}  // namespace kiv::dataviews
