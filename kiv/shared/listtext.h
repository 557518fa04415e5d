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
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kiv::shell {

inline constexpr int kListTabWidth = 4;

struct TextMeasure {
  int longest = 0;  // columns of the longest line
  int lines = 1;    // at least 1
  bool operator==(const TextMeasure&) const = default;
};
TextMeasure measurelisttext(std::string_view text);
// The column after a byte at `column` (tabs to the next stop, markup none).
int nextcolumn(int column, unsigned char byte);

// Line n (from 1) without its line feed; empty for n < 1 or beyond the text.
std::string_view listline(std::string_view text, int n);

// Message 1042 of a list window overwrites the first bytes of a line in place: wparam the
// line (from 1), lparam a ListLineWrite. The text keeps its length: bytes beyond the line's
// end (its line feed included) are not written.
struct ListLineWrite {
  const char* source;
  std::uint16_t count;
};
void overwritelistline(std::string& text, int n, std::string_view bytes);

// The first line shown when a text is shown at `line`: three lines above it, not below 0.
int firstlinefor(int line);
// A first position pulled back so the last page is full: not beyond count - visible, not
// below 0.
int pulledback(int first, int count, int visible);

// What a click at display column `column` of a line hits (the line's first `firstcolumn`
// columns are scrolled away). Tags hit only when `tagsact` (a window whose kind lets tags
// act); otherwise the click takes the word under it, tag or not. A word is a run of
// letters, digits, '_' and '$' with the 0x16 markup taken out (0x16 and the 8 bytes after it when they begin with 'H', or
// 0x16 and 4 bytes).
struct ListHit {
  enum Kind { nothing, tag, word } kind = nothing;
  char tagkind = 0;
  std::string text;  // the tag's text up to its end, or the word
  bool operator==(const ListHit&) const = default;
};
ListHit listhitat(std::string_view line, int firstcolumn, int column, bool tagsact = true);

// Window kinds: exactly 1 is a hosted window (and lets tags act); as bits, 1 or 4 let tags
// act and 32 makes words name program symbols.
inline constexpr int kListHosted = 1, kListTagBits = 1 | 4, kListSymbolWords = 32;
inline bool listtagsact(int kind) { return (kind & kListTagBits) != 0; }

// What a word of a list window is, tried in order: a program symbol (windows of kind bit 32
// only), a C keyword, a C library function, a #define of the window's source file.
enum class ListWord { none, symbol, keyword, library, define };
struct ListWordLookups {
  std::function<bool(std::string_view)> symbol, keyword, library, define;  // unset: never
};
ListWord listwordkind(std::string_view word, int kind, const ListWordLookups& lookups);

// The address popup's items that a list window hands on: 920 to 939 and 941 to 943.
inline bool listaddressitem(int id) { return (id >= 920 && id <= 939) || (id >= 941 && id <= 943); }

// The box text of a #define: its name in the defines' colour, then its value.
std::string defineboxtext(std::string_view name, std::string_view value);

// One line as the painter draws it from `firstcolumn` on: runs of text in one colour, tabs
// expanded to blanks, markup taken out. A run's colour is -1 for the window's own colour,
// else an entry of the display colour table (an index of 19 or more gives entry 1).
inline constexpr int kListColours = 19;
struct ListRun {
  int colour = -1;
  std::string text;
  bool operator==(const ListRun&) const = default;
};
std::vector<ListRun> listruns(std::string_view line, int firstcolumn);

// "0x" and at least `digits` hexadecimal digits, zero-filled; a wider value keeps all of
// its digits.
std::string hexfieldtext(std::uint32_t value, int digits);

}  // namespace kiv::shell
