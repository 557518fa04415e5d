// The list window's text arithmetic: measuring a display text (columns and lines), the
// scroll positions it allows, fetching a line, what a click at a column hits (a tag or a
// word), and the hexadecimal field text of the symbol list.
//
// Display text is lines separated by line feeds, with the markup bytes of the views: a
// colour pair (0x01 and its index), a tag (0x15, its kind letter, the text, 0x1A), the
// event colour bytes 0x0E and 0x0F, carriage returns and the reserved bytes 0x13 to 0x1A,
// all taking no column; a tab advances to the next multiple of 4. The Windows layer
// (kiv/gui/listwin.cpp) paints and scrolls by these numbers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kiv::shell {

inline constexpr int kListTabWidth = 4;

struct TextMeasure {
  int longest = 0;  // columns of the longest line
  int lines = 1;    // at least 1
  bool operator==(const TextMeasure&) const = default;
};
TextMeasure measureListText(std::string_view text);
// The column after a byte at `column` (tabs to the next stop, markup none).
int nextColumn(int column, unsigned char byte);

// Line n (from 1) without its line feed; empty for n < 1 or beyond the text.
std::string_view listLine(std::string_view text, int n);

// The first line shown when a text is shown at `line`: three lines above it, not below 0.
int firstLineFor(int line);
// A first position pulled back so the last page is full: not beyond count - visible, not
// below 0.
int pulledBack(int first, int count, int visible);

// What a click at display column `column` of a line hits (the line's first `firstColumn`
// columns are scrolled away).
struct ListHit {
  enum Kind { nothing, tag, word } kind = nothing;
  char tagKind = 0;
  std::string text;  // the tag's text up to its end, or the word
  bool operator==(const ListHit&) const = default;
};
ListHit listHitAt(std::string_view line, int firstColumn, int column);

// "0x" and at least `digits` hexadecimal digits, zero-filled; a wider value keeps all of
// its digits.
std::string hexFieldText(std::uint32_t value, int digits);

}  // namespace kiv::shell
