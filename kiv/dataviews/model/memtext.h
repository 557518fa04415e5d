// The memory windows' text and arithmetic: the layout of a data window's line (unit digits and
// columns by unit and format), the line texts of data and code windows with their change marks,
// the unit under a caret column, the digit a user types into a unit, and the memory
// operations' texts: S-records, the data and code dump files and the application map.
//
// Every address here is taken modulo 65,536 as the target's bus takes it; a range end may be
// 0xFFFFFFFF and still ends. The Windows layer (kiv/dataviews/memwin.cpp) paints these texts;
// reading and writing target memory goes through the simulator's accessors.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kiv/base/core.h"

namespace kiv::dataviews {

// Formats of a data window, as its Format dialog numbers them.
enum MemFormat : int { fmbinary = 1, fmoctal = 2, fmdecimal = 3, fmhex = 4 };
// Colour pairs inside line texts: a changed unit, a mnemonic, the window's own colour.
inline constexpr char colourchanged = 10, colourmnemonic = 11, colourplain = 9;
inline constexpr std::uint32_t memorysize = 0x10000;
// Opcode-byte slots of a code line; the disassembly starts at this column.
inline constexpr int codeslots = 6, codetextcolumn = 17;
// Units begin at this column of a data line.
inline constexpr int firstunitcolumn = 5;

// Digits of one unit and the columns it takes with its blank.
struct UnitLayout {
  int digits;
  int columns;
};
// None for a unit size other than 1, 2, 4 or a format other than 1 to 4.
std::optional<UnitLayout> unitlayout(int unitsize, int format);
// Bytes per line of a new window: 4 for binary, 8 otherwise.
int bytesperlinefor(int format);

// A data window's line layout.
struct DataLayout {
  int bytesperline = 8;
  int unitsize = 1;
  int format = fmhex;
  bool ascii = true;
  int unitsperline = 0;
  int charsperunit = 0;  // digits and the blank
  int valuechars = 0;    // of all units of a line
  int linelength = 0;    // address, units and the character column
};
// None when the unit or format is unknown or a line holds no whole unit (never divided by).
std::optional<DataLayout> datalayout(int bytesperline, int unitsize, int format, bool ascii);

// The address of a visible line.
inline std::uint16_t lineaddress(std::uint32_t start, int line, int bytesperline) {
  return static_cast<std::uint16_t>(start + static_cast<std::uint32_t>(line) * static_cast<std::uint32_t>(bytesperline));
}
// A unit's value at an address (big-endian words and longs, wrapping at the top of memory).
std::uint32_t peekunit(Core& c, std::uint32_t address, int unitsize);
void pokeunit(Core& c, std::uint32_t address, int unitsize, std::uint32_t value);
// A unit's digits as the line shows them: zero-filled; a negative decimal long keeps its sign
// first and the zeros after it.
std::string unittext(std::uint32_t value, int unitsize, int format);
// The character column's character of a byte: its low 7 bits, control codes and 127 as '.'.
char shownchar(std::uint8_t byte);
// The address as a line starts: 4 lower-case hexadecimal digits and a blank.
std::string addresstext(std::uint32_t address);

// One data line at `address`. `refs` holds the line's reference values (one per unit); with
// `capture` they are taken from memory, otherwise a unit that differs is wrapped in the
// changed colour and the plain colour.
std::string dataline(Core& c, const DataLayout& l, std::uint32_t address, std::span<std::uint32_t> refs, bool capture);
// One code line at `address`; `next` gets the next line's address.
std::string codeline(Core& c, std::uint32_t address, std::uint16_t& next);
// The start of the line above a code window's first line: back one instruction, found by
// trying lengths 1 to 7 (8 when none fits). A line up at address 0 stays; a page up wraps.
std::uint16_t codelineup(Core& c, std::uint16_t start, bool page);

// Where a column of a data line lies.
struct UnitHit {
  enum class Place { none, value, character } place = Place::none;
  int position = 0;  // value: column - 4 (1 = first digit of the first unit); character: byte offset
};
UnitHit unithit(const DataLayout& l, int column);
// The unit index (within the window) and the digit index of a caret position on a line
// `lineoffset` bytes after the window's start.
struct UnitDigit {
  int unit;
  int digit;
};
UnitDigit unitdigit(const DataLayout& l, int position, std::uint32_t lineoffset);
// A unit's value with one digit typed over; none when the character is not a digit of the
// format. The sign of a negative decimal long stays unless its own column is typed over.
std::optional<std::uint32_t> typedigit(std::uint32_t value, const DataLayout& l, int digit, char ch);

// ---- memory operations ----
// S-records of the bytes from start through end (both taken to 16 bits): "S1" lines of at
// most 32 data bytes, then the end record.
std::string srecords(Core& c, std::uint32_t start, std::uint32_t end);
// A data dump: lines from start while the line's first address is at most end (a line may
// reach past it); the address never wraps back to the start of memory.
std::string datadump(Core& c, const DataLayout& l, std::uint32_t start, std::uint32_t end);
// A code dump: one line per instruction from start while the address is at most end.
std::string codedump(Core& c, std::uint32_t start, std::uint32_t end);
// A section of the application map.
struct MapSection {
  std::string name;
  std::uint32_t start = 0, last = 0;
};
std::string maptext(std::span<const MapSection> sections);
// The units a fill writes from start while the address is at most end (ending after the unit
// that reaches the top of memory); none for a unit size other than 1, 2, 4.
std::optional<std::vector<std::uint16_t>> fillunits(std::uint32_t start, std::uint32_t end, int unitsize);

}  // namespace kiv::dataviews
