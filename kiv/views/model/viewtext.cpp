// View arithmetic: lines, scrolling, the word finder and the disassembly line.
#include "kiv/views/model/viewtext.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "kiv/views/model/sourcetext.h"

namespace kiv::views {

// A final line feed ends the last line and opens no new one: "a\nb" and "a\nb\n" both have 2
// lines, and "\n" has 1.
int textlinecount(std::string_view text) {
  if (text.empty()) return 0;
  int n = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  return text.back() == '\n' ? n : n + 1;
}

std::string_view textline(std::string_view text, int n) {
  // This check also guards the loop below: with n in range every find succeeds, while a failed one
  // would wrap npos + 1 to 0 and restart at the top. The result is a view into text and lives no
  // longer than it.
  if (n < 1 || n > textlinecount(text)) return {};
  std::size_t start = 0;
  for (int i = 1; i < n; ++i) start = text.find('\n', start) + 1;
  std::size_t end = text.find('\n', start);
  return text.substr(start, end == std::string_view::npos ? text.size() - start : end - start);
}

// Returns -1 for a line that does not exist and 0 for an empty one. The buffer is emptied first,
// so it is a valid string in both cases unless size is 0; a longer line is cut to size - 1 bytes.
int copytextline(std::string_view text, int n, char* buffer, std::size_t size) {
  if (size > 0) buffer[0] = '\0';
  if (n < 1 || n > textlinecount(text)) return -1;
  if (size == 0) return 0;
  std::string_view line = textline(text, n);
  std::size_t len = std::min(line.size(), size - 1);
  std::memcpy(buffer, line.data(), len);
  buffer[len] = '\0';
  return static_cast<int>(len);
}

int linesinwindow(int clientheight, int lineheight) {
  if (lineheight <= 0 || clientheight <= 0) return 0;
  // Rounds up so that a partly visible last line counts: height 100 with lines of 16 gives 7.
  return (clientheight + lineheight - 1) / lineheight;
}

int firstlineshowing(int line) { return std::max(0, line - 4); }
int firstlinecentring(int line, int visible) { return std::max(0, line - 1 - visible / 2); }
int clampfirstline(int first, int linecount, int visible) {
  // A text shorter than the window makes the difference negative; the outer max turns that into 0.
  return std::max(0, std::min(first, linecount - visible));
}

std::optional<LineBand> eventlineband(int first, int visible, int s, int e, int hscroll) {
  int top = first + 1, bottom = first + visible;
  if (s == 0) {
    s = top;
    e = bottom;
  }
  if (e < s) e = s;
  bool seen = (s >= top && s <= bottom) || (e >= top && e <= bottom);
  if (!seen) return std::nullopt;
  int width = static_cast<int>(std::to_string(std::max(s, e)).size()) - hscroll;
  if (width <= 0) return std::nullopt;
  return LineBand{s, e, width};
}

int coveragetextwidth(CoverageMode mode, int longest, int numberwidth) {
  switch (mode) {
    // Four hexadecimal digits and a blank, matching what coveragecells writes.
    case CoverageMode::address: return longest + 5;
    case CoverageMode::timing:
    case CoverageMode::executions: return longest + numberwidth + 1;
    default: return longest;
  }
}

CoverageCells coveragecells(CoverageMode mode, const std::optional<LineCoverage>& line) {
  CoverageCells c;
  c.executed = line && line->count != 0;
  if (mode == CoverageMode::iconic && line) c.marker = c.executed ? CoverageCells::markrun : CoverageCells::marknotrun;
  char buf[32];
  switch (mode) {
    case CoverageMode::address:
      if (line) std::snprintf(buf, sizeof buf, "%04x ", static_cast<unsigned>(line->address));
      // A line without coverage gets blanks of the same width, so the source text stays aligned;
      // the count columns below do likewise.
      c.number = line ? buf : std::string(5, ' ');
      break;
    case CoverageMode::executions:
    case CoverageMode::timing:
      if (line)
        std::snprintf(buf, sizeof buf, "%0*x ", kCoverageNumberWidth,
                      static_cast<unsigned>(mode == CoverageMode::executions ? line->count : line->cycles));
      c.number = line ? buf : std::string(kCoverageNumberWidth + 1, ' ');
      break;
    default: break;
  }
  return c;
}

// Follows the cell order of sourcelinecells: line number, one marker cell, then the count. With 3
// digits the marker is cell 3 and the count starts at cell 4; the blank after the count does not
// belong to it.
bool coveragecolumnat(CoverageMode mode, int digits, int cell) {
  switch (mode) {
    case CoverageMode::iconic: return cell == digits;
    case CoverageMode::timing:
    case CoverageMode::executions: return cell > digits && cell <= digits + kCoverageNumberWidth;
    default: return false;
  }
}

std::string linecoveragetext(const LineCoverage& line) {
  // The braces matter: they make a string of the two bytes kColour and 2, while parentheses would
  // mean a repeat count and a character.
  return std::string{kColour, 2} + std::to_string(line.count) + kColour + '\x01' + " Execution(s) " + kColour + '\x03' +
         std::to_string(line.cycles) + kColour + '\x01' + " Cycle(s)";
}

namespace {

// One display unit of a line: its byte range, its first cell and its width in cells.
struct Unit {
  std::size_t begin, end;
  int cell, width;
};

constexpr int kTabWidth = 4;

// Expects a unit of at least one byte, as wordatcell builds them. The '-' and '>' count only as
// the pair "->".
bool iswordunit(std::string_view u) {
  if (u == "->") return true;
  unsigned char c = static_cast<unsigned char>(u[0]);
  return std::isalnum(c) || c == '_' || c == '$' || c == '.' || c == '[' || c == ']';
}

}  // namespace

int textcells(std::string_view line) {
  int cells = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(line[i]);
    // These two markup bytes carry an argument byte, which must be skipped too or it would count
    // as a cell.
    if (c == kColour || c == kTagStart) ++i;
    else if (c == '\t') cells = (cells / kTabWidth + 1) * kTabWidth;
    else if (!ismarkupbyte(c) && c != '\r') ++cells;
  }
  return cells;
}

std::optional<WordHit> wordatcell(std::string_view line, int cell) {
  std::vector<Unit> units;
  int at = 0;
  for (std::size_t i = 0; i < line.size();) {
    unsigned char c = static_cast<unsigned char>(line[i]);
    if (c == kColour || c == kTagStart) {
      i += 2;
    } else if (ismarkupbyte(c) || c == '\r') {
      ++i;
    } else if (c == '\t') {
      // Tabs go to the next multiple of 4: from cell 5 the next is 8, so the unit is 3 wide.
      int next = (at / kTabWidth + 1) * kTabWidth;
      units.push_back({i, i + 1, at, next - at});
      at = next;
      ++i;
    } else if (line.substr(i, 2) == "->") {
      // The arrow is one unit two cells wide, so a click on either half finds the same word.
      units.push_back({i, i + 2, at, 2});
      at += 2;
      i += 2;
    } else {
      units.push_back({i, i + 1, at, 1});
      ++at;
      ++i;
    }
  }
  auto text = [&](const Unit& u) { return line.substr(u.begin, u.end - u.begin); };
  std::size_t point = 0;
  while (point < units.size() && units[point].cell + units[point].width <= cell) ++point;
  if (point == units.size() || !iswordunit(text(units[point]))) return std::nullopt;
  // The word grows left across '.' and "->" but stops before them on the right. In "a.b.c" a click
  // on b gives "a.b", the path up to the clicked member.
  std::size_t first = point;
  while (first > 0 && iswordunit(text(units[first - 1]))) --first;
  std::size_t last = point;
  while (last + 1 < units.size()) {
    std::string_view next = text(units[last + 1]);
    if (!iswordunit(next) || next == "." || next == "->") break;
    ++last;
  }
  // The last cell is inclusive, hence the - 1.
  WordHit hit{units[first].cell, units[last].cell + units[last].width - 1, {}};
  for (std::size_t u = first; u <= last; ++u) hit.word += text(units[u]);
  return hit;
}

std::vector<ViewCell> sourcelinecells(std::string_view line, const SourceLineLook& k) {
  std::vector<ViewCell> out;
  for (char digit : std::to_string(k.number)) {
    ViewCell c{ViewCell::number, digit};
    // Grey takes precedence, so a greyed number shows no event colour.
    if (k.grey) {
      c.fore = tintgrey;
    } else if (k.event) {
      c.fore = tintwhite;
      c.back = k.event == 1 ? tintbkpton : tintbkptoff;
    }
    out.push_back(c);
  }
  CoverageCells cover = coveragecells(k.mode, k.coverage);
  ViewCell marker{ViewCell::marker};
  marker.picture = cover.marker;
  // The marker cell is added in every mode, even without a picture, so the columns after it do not
  // move.
  out.push_back(marker);
  for (char ch : cover.number) {
    ViewCell c{ViewCell::count, ch};
    if (ch != ' ') c.fore = cover.executed ? tintgreen : tintred;
    out.push_back(c);
  }
  // column counts cells and offset counts shown bytes, which differ after a tab. The position and
  // search ranges are compared with offset, the marked range with column.
  int column = 0, offset = 0, colour = tinttext;
  for (std::size_t i = 0; i < line.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(line[i]);
    if (b == kColour || b == kTagStart) {
      if (++i >= line.size()) break;
      unsigned char entry = static_cast<unsigned char>(line[i]);
      // Entries from 19 up fall back to 1, the plain colour.
      if (b == kColour) colour = tintentry + (entry >= 19 ? 1 : entry);
      continue;
    }
    if (ismarkupbyte(b) || b == '\r') continue;
    bool highlighted = k.position == SourceLineLook::Position::whole ||
                       (k.position == SourceLineLook::Position::range && offset >= k.posfrom && offset < k.posto);
    bool searched = offset >= k.searchfrom && offset < k.searchto;
    int next = b == '\t' ? (column / kTabWidth + 1) * kTabWidth : column + 1;
    for (; column < next; ++column) {
      // An empty range on a marked line means that the whole line is marked.
      bool marked = k.marked && (k.markfrom == k.markto || (column >= k.markfrom && column < k.markto));
      ViewCell c{ViewCell::text, b == '\t' ? ' ' : static_cast<char>(b)};
      // A mark covers the position highlight. The search colour is set last and replaces either
      // background but keeps the text colour.
      c.back = marked ? tintblack : highlighted ? tintsource : tintwindow;
      c.fore = marked || highlighted ? tintwhite : k.colours ? colour : tinttext;
      if (searched) c.back = tintsearch;
      out.push_back(c);
    }
    ++offset;
  }
  return out;
}

CellText celltext(const std::vector<ViewCell>& cells) {
  CellText t;
  // Without text cells the start stays at the end of the row.
  t.start = static_cast<int>(cells.size());
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (cells[i].part != ViewCell::text) continue;
    if (t.text.empty()) t.start = static_cast<int>(i);
    t.text += cells[i].ch;
  }
  return t;
}

std::string qualifiedword(std::string_view word, const WordContext& c) {
  // A local comes first and is written "main():x". Otherwise a file-scope name outside the first
  // main pane becomes "a.c:x", and the rest stay bare.
  if (!c.function.empty() && !c.isfunctionname && c.islocal)
    return c.function + "():" + std::string(word);
  if (c.isfilescope && !c.firstmainpane) return c.filename + ":" + std::string(word);
  return std::string(word);
}

std::string disassemblyline(std::uint16_t address, const std::uint8_t* bytes, int length,
                            std::string_view instruction) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%04x ", address);
  std::string out = buf;
  // Six byte columns are filled whatever the length, so the instruction starts after 17
  // characters; bytes beyond the sixth are not shown.
  for (int i = 0; i < 6; ++i) {
    if (i < length) {
      std::snprintf(buf, sizeof buf, "%02x", bytes[i]);
      out += buf;
    } else {
      out += "  ";
    }
  }
  out += kColour;
  out += colmnemonic;
  std::size_t blank = instruction.find(' ');
  std::string own{kColour, coldisasmtext};
  if (blank == std::string_view::npos) {
    out.append(instruction).append(own);
  } else {
    // The blank stays with the mnemonic, and the colour switches just before the operands.
    out.append(instruction.substr(0, blank + 1)).append(own).append(instruction.substr(blank + 1));
  }
  return out + " ";
}

// Instructions cannot be read backwards, so this looks for the smallest step k at which an
// instruction of exactly k bytes would end at first. When none of 1 to 7 fits, it steps back 8.
int disassemblystepback(std::uint16_t first, const std::function<int(std::uint16_t)>& lengthat) {
  for (int k = 1; k <= 7; ++k) {
    // A step that reaches address 0 is taken without asking for a length. Together with k < first
    // below, this keeps the address from wrapping.
    if (k == first) return k;
    if (k < first && lengthat(static_cast<std::uint16_t>(first - k)) == k) return k;
  }
  return 8;
}

}  // namespace kiv::views
