// Measuring, line access and click hits of list-window text.
#include "kiv/gui/model/listtext.h"

#include <algorithm>
#include <cctype>

namespace kiv::shell {

namespace {

// Does the column arithmetic for text that carries markup bytes: its size, its lines, its scroll
// limits and what lies under a click. takesNoColumn and nextColumn hold the width rules that both
// measureListText and listHitAt use, so changing them shifts scroll widths and click positions
// together. The functions keep no state between calls, and listLine returns a view into the
// caller's text, which must outlive it.
bool takesNoColumn(unsigned char c) {
  return c == 0x0E || c == 0x0F || c == '\r' || (c >= 0x13 && c <= 0x1A);
}

bool wordChar(unsigned char c) { return std::isalnum(c) || c == '_' || c == '$'; }

}  // namespace

int nextColumn(int column, unsigned char byte) {
  // A column already on a stop still moves a whole tab: 4 goes to 8, just as 5 does.
  if (byte == '\t') return (column / kListTabWidth + 1) * kListTabWidth;
  if (takesNoColumn(byte)) return column;
  return column + 1;
}

TextMeasure measureListText(std::string_view text) {
  TextMeasure m;
  int column = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      m.longest = std::max(m.longest, column);
      column = 0;
      // A line feed that ends the text opens no further line: "a\nb\n" counts 2.
      if (i + 1 < text.size()) ++m.lines;
      continue;
    }
    if (c == 0x01) {
      // The index byte is skipped unseen, so one equal to a tab or line feed neither widens nor
      // ends the line.
      ++i;
      continue;
    }
    column = nextColumn(column, c);
  }
  m.longest = std::max(m.longest, column);
  return m;
}

std::string_view listLine(std::string_view text, int n) {
  if (n < 1) return {};
  std::size_t start = 0;
  for (int i = 1; i < n; ++i) {
    std::size_t lf = text.find('\n', start);
    if (lf == std::string_view::npos) return {};
    start = lf + 1;
  }
  std::size_t lf = text.find('\n', start);
  // After a final line feed start equals text.size(), for which substr gives an empty view.
  return text.substr(start, lf == std::string_view::npos ? std::string_view::npos : lf - start);
}

int firstLineFor(int line) { return line < 4 ? 0 : line - 3; }

// With 100 lines and 20 visible, 90 becomes 80. With 5 lines the limit is -15, and max makes it 0.
int pulledBack(int first, int count, int visible) { return std::max(0, std::min(first, count - visible)); }

// The line is walked as the painter draws it; a tag runs to its 0x1A, or to a blank unless
// its kind is F or L (file tags hold names with blanks).
ListHit listHitAt(std::string_view line, int firstColumn, int column) {
  // Scrolled-away characters get negative positions, which a click at column 0 or more cannot
  // match.
  int at = -firstColumn;
  char tagKind = 0;
  std::size_t tagStart = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(line[i]);
    if (c == 0x15 && i + 1 < line.size()) {
      tagKind = line[++i];
      tagStart = i + 1;
      continue;
    }
    if (c == 0x1A) {
      tagKind = 0;
      continue;
    }
    if (c == 0x01) {
      ++i;
      continue;
    }
    if (c == ' ' && tagKind != 'F' && tagKind != 'L') tagKind = 0;
    // Tab stops count from the line's true start: with firstColumn 3 and at 2, true column 5 goes
    // to 8, so next is 5.
    int next = c == '\t' ? nextColumn(at + firstColumn, c) - firstColumn : takesNoColumn(c) ? at : at + 1;
    if (column >= at && column < next) {
      if (tagKind) {
        std::size_t end = line.find('\x1A', tagStart);
        return {ListHit::tag, tagKind, std::string(line.substr(tagStart, end == std::string_view::npos ? std::string_view::npos : end - tagStart))};
      }
      if (!wordChar(c)) return {};
      // The search runs over the line itself, so a word partly scrolled off is returned whole.
      std::size_t b = i, e = i;
      while (b > 0 && wordChar(static_cast<unsigned char>(line[b - 1]))) --b;
      while (e < line.size() && wordChar(static_cast<unsigned char>(line[e]))) ++e;
      return {ListHit::word, 0, std::string(line.substr(b, e - b))};
    }
    at = next;
  }
  return {};
}

std::string hexFieldText(std::uint32_t value, int digits) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  // The loop runs at least once, so 0 still gets a digit. With 4 digits, 0x1F gives "0x001F".
  do {
    hex.insert(hex.begin(), kDigits[value & 15]);
    value >>= 4;
  } while (value);
  if (static_cast<int>(hex.size()) < digits) hex.insert(0, static_cast<std::size_t>(digits) - hex.size(), '0');
  return "0x" + hex;
}

}  // namespace kiv::shell
