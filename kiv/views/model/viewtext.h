// The arithmetic of the view windows that needs no window: lines of a display text and the
// bounded copy a line message hands out, scrolling (lines per window, the band of line
// numbers an event repaints, the disassembly's step back by one instruction), the word
// under the mouse, the name a selected word is qualified to, the text width in each
// coverage mode, and the line text of the disassembly window.
//
// Columns are display cells: markup takes none, a tab advances to the next multiple of 4
// cells from the start of the line's text, "->" is one unit of two cells in the word finder.
// The cells of a source view's line (its number, coverage columns and text with the colours
// of each cell) are built here, so that what the view paints and what a click finds are the
// same cells. The Windows layer (kiv/views/*.cpp) measures pixels and calls these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kiv::views {

// Lines of a display text: 0 for an empty text; a last line without '\n' counts.
int textlinecount(std::string_view text);
// Line n (from 1) without its '\n'; empty beyond the text.
std::string_view textline(std::string_view text, int n);
// The line copied into a caller's buffer of `size` bytes, cut to fit and always ended by a
// NUL (nothing written when size is 0); the length copied, or -1 without such a line.
int copytextline(std::string_view text, int n, char* buffer, std::size_t size);

// Lines that cover a client height (a part line counts).
int linesinwindow(int clientheight, int lineheight);
// The first line that keeps `line` three lines below the top, and the one that centres it.
int firstlineshowing(int line);
int firstlinecentring(int line, int visible);
// The first line pulled back so a page shows as many lines as the text has.
int clampfirstline(int first, int linecount, int visible);

// The band of line numbers that an event on lines s..e repaints in a view showing lines
// first+1 .. first+visible: its lines and its width in characters after the horizontal
// scroll; none when neither end is visible or the width is used up. s of 0 is any line.
struct LineBand {
  int from, to, width;
  bool operator==(const LineBand&) const = default;
};
std::optional<LineBand> eventlineband(int first, int visible, int s, int e, int hscroll);

// The view's text width in each coverage mode.
enum class CoverageMode { none, iconic, timing, executions, address };
int coveragetextwidth(CoverageMode mode, int longestline, int numberwidth);
inline constexpr int kCoverageNumberWidth = 5;

// The coverage columns of a source line after its number: one marker cell (the executed or
// not executed mark in the iconic mode, for a line with a line record) and a number column
// (the line's address in four digits, or its execution or cycle count in five, each in
// hexadecimal with a blank after it; blanks for a line without a line record).
struct CoverageCells {
  enum Marker { blank, markrun, marknotrun } marker = blank;
  std::string number;
  bool executed = false;  // the column's colour: green when executed, else red
  bool operator==(const CoverageCells&) const = default;
};
struct LineCoverage {
  std::uint32_t address = 0, count = 0, cycles = 0;
};
CoverageCells coveragecells(CoverageMode mode, const std::optional<LineCoverage>& line);
// Whether a click at a cell of a line whose number has `digits` digits lies on the coverage
// columns that answer it: the marker cell in the iconic mode, the count column in the timing
// and executions modes; never in the address or no-coverage modes.
bool coveragecolumnat(CoverageMode mode, int digits, int cell);
// The text of a line's coverage box: its executions in colour 2 and its cycles in colour 3.
std::string linecoveragetext(const LineCoverage& line);

// The cells a line of display text takes: tabs expanded, markup left out.
int textcells(std::string_view line);

// The word at display cell `cell` of a line: letters, digits, '_', '$', '.', '[', ']' and
// "->" (colour pairs inside it skipped); after the point it ends also at '.' or "->". A tab
// is blank cells up to the next multiple of 4.
struct WordHit {
  int firstcell = 0, lastcell = 0;  // cells it covers
  std::string word;                 // without markup
  bool operator==(const WordHit&) const = default;
};
std::optional<WordHit> wordatcell(std::string_view line, int cell);

// ---- the cells of a source view's line ----

// The colour of a cell: the view's own text colour, a fixed colour, a colour of the settings,
// or an entry of the display colour table (tintentry + the entry).
enum Tint : int {
  tinttext, tintwindow, tintwhite, tintblack, tintgrey, tintgreen, tintred, tintbkpton, tintbkptoff, tintsource,
  tintsearch, tintentry = 0x100,
};
struct ViewCell {
  enum Part : std::uint8_t { number, marker, count, text } part = text;
  char ch = ' ';
  int fore = tinttext, back = tintwindow;
  CoverageCells::Marker picture = CoverageCells::blank;  // of the marker cell
  bool operator==(const ViewCell&) const = default;
};
// How one line of a source view looks.
struct SourceLineLook {
  int number = 1;
  CoverageMode mode = CoverageMode::none;
  std::optional<LineCoverage> coverage;  // the line's line record
  bool grey = false;                     // no code on the line, or a file without debug information
  int event = 0;                         // a code event on the line: 1 active, 2 suspended
  bool colours = true;                   // syntax colouring
  // The marked line of a frame browser, from a display column to another (equal: the whole line).
  bool marked = false;
  int markfrom = 0, markto = 0;
  // The current position on the line: the whole line, or the bytes of its text (markup left
  // out) from one to another, end excluded.
  enum class Position { none, whole, range } position = Position::none;
  int posfrom = 0, posto = 0;
  // A search match: bytes of the text from one to another, end excluded (none: -1).
  int searchfrom = -1, searchto = -1;
};
// The cells of a line: its number (not widened), the marker cell, the count column of the
// coverage mode, then the text with tabs expanded. Colour pairs pick table entries only with
// syntax colouring and outside the marked line and the highlighted position; the position is
// white on the Source colour, the marked line white on black, a search match on entry 18.
std::vector<ViewCell> sourcelinecells(std::string_view line, const SourceLineLook& look);
// The text of a line's text cells (tabs as blanks) and the index of its first cell.
struct CellText {
  std::string text;
  int start = 0;
};
CellText celltext(const std::vector<ViewCell>& cells);

// The name a selected word stands for: "function():word" for a local of the function that
// holds the line, "file:word" for a file-scope name outside the first main pane, else the
// word.
struct WordContext {
  std::string function;  // empty: no function holds the line
  bool isfunctionname = false, islocal = false, isfilescope = false, firstmainpane = false;
  std::string filename;
};
std::string qualifiedword(std::string_view word, const WordContext& c);

// The disassembly window: one line's text (address, six opcode columns, the mnemonic colour,
// the instruction with the window's own colour after its first blank, a final blank).
std::string disassemblyline(std::uint16_t address, const std::uint8_t* bytes, int length,
                            std::string_view instruction);
// The step back from `first` by one instruction: the smallest k from 1 to 7 such that k
// equals first or the instruction at first - k is k bytes long; 8 when none fits.
int disassemblystepback(std::uint16_t first, const std::function<int(std::uint16_t)>& lengthat);

}  // namespace kiv::views
