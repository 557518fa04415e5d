// Measuring, line access and click hits of list-window text.
#include "kiv/shared/listtext.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace kiv::shell {

namespace {

// Walks marked-up display text byte by byte to measure it, find its lines, tell what a click hits
// and split a line into coloured runs. Measuring, hit testing and drawing share the tab and
// zero-width rules here, so a change to these moves them together. A click goes through listhitat,
// which returns a tag or a word; listwordkind then sorts a word by the lookups its caller
// supplies. The functions keep nothing between calls.
bool takesnocolumn(unsigned char c) {
  return c == 0x0E || c == 0x0F || c == '\r' || (c >= 0x13 && c <= 0x1A);
}

// The argument is unsigned because isalnum is undefined for negative values other than EOF;
// callers cast their char first.
bool wordchar(unsigned char c) { return std::isalnum(c) || c == '_' || c == '$'; }

// The bytes of 0x16 markup from `i` (0x16 and the 8 after it when they begin with H, else 0x16 and 4), else 0.
std::size_t markuplength(std::string_view line, std::size_t i) {
  if (static_cast<unsigned char>(line[i]) != 0x16) return 0;
  // The length is cut at the line's end, so callers can skip that many bytes without running past
  // it.
  return std::min(line.size() - i, i + 1 < line.size() && line[i + 1] == 'H' ? std::size_t{9} : std::size_t{5});
}

// The word of letters, digits, '_' and '$' around byte `at`, markup taken out; a tag's
// kind letter and a colour pair's index end a word.
std::string wordaround(std::string_view line, std::size_t at) {
  // Markup is marked in a forward pass first, because a backward search from the click cannot tell
  // whether a byte belongs to a sequence begun earlier.
  std::vector<bool> markup(line.size(), false), breaks(line.size(), false);
  for (std::size_t i = 0; i < line.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(line[i]);
    if (std::size_t n = markuplength(line, i)) {
      for (std::size_t k = i; k < i + n; ++k) markup[k] = true;
      i += n - 1;
    } else if ((c == 0x15 || c == 0x01) && i + 1 < line.size()) {
      // Without this break the kind letter would join the word: 0x15, 'F', "main" must give
      // "main", not "Fmain".
      breaks[++i] = true;
    }
  }
  auto inword = [&](std::size_t i) {
    return !breaks[i] && (markup[i] || wordchar(static_cast<unsigned char>(line[i])));
  };
  // The word is the range from b up to but not including e. Markup bytes count as inside, so a
  // word split by markup is found whole; they are dropped when it is copied. The caller has
  // checked that the byte at `at` is a word character.
  std::size_t b = at, e = at;
  while (b > 0 && inword(b - 1)) --b;
  while (e < line.size() && inword(e)) ++e;
  std::string word;
  for (std::size_t i = b; i < e; ++i)
    if (!markup[i]) word += line[i];
  return word;
}

}  // namespace

int nextcolumn(int column, unsigned char byte) {
  // A tab moves on even from a stop: columns 4 and 5 both go to 8.
  if (byte == '\t') return (column / kListTabWidth + 1) * kListTabWidth;
  if (takesnocolumn(byte)) return column;
  return column + 1;
}

TextMeasure measurelisttext(std::string_view text) {
  TextMeasure m;
  int column = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      m.longest = std::max(m.longest, column);
      column = 0;
      // A line feed at the very end starts no further line: "ab\ncd\n" has 2 lines.
      if (i + 1 < text.size()) ++m.lines;
      continue;
    }
    if (c == 0x01) {
      // The index is skipped unread, as index 9 would otherwise count as a tab.
      ++i;
      continue;
    }
    column = nextcolumn(column, c);
  }
  // The last line may have no line feed, so its length is compared here.
  m.longest = std::max(m.longest, column);
  return m;
}

std::string_view listline(std::string_view text, int n) {
  if (n < 1) return {};
  std::size_t start = 0;
  for (int i = 1; i < n; ++i) {
    std::size_t lf = text.find('\n', start);
    if (lf == std::string_view::npos) return {};
    start = lf + 1;
  }
  std::size_t lf = text.find('\n', start);
  return text.substr(start, lf == std::string_view::npos ? std::string_view::npos : lf - start);
}

void overwritelistline(std::string& text, int n, std::string_view bytes) {
  std::string_view line = listline(text, n);
  // A line beyond the text comes back with a null data pointer, from which no offset could be
  // computed.
  if (line.data() == nullptr || line.empty()) return;
  const std::size_t at = static_cast<std::size_t>(line.data() - text.data());
  // Equal lengths on both sides keep the text's size: writing "wxyz" over the line "abc" leaves
  // "wxy".
  text.replace(at, std::min(bytes.size(), line.size()), bytes.substr(0, line.size()));
}

int firstlinefor(int line) { return line < 4 ? 0 : line - 3; }

// The outer max must come last: 5 lines in a window of 10 give -5, which becomes 0.
int pulledback(int first, int count, int visible) { return std::max(0, std::min(first, count - visible)); }

// The line is walked as the painter draws it; a tag runs to its 0x1A, or to a blank unless
// its kind is F or L (file tags hold names with blanks).
ListHit listhitat(std::string_view line, int firstcolumn, int column, bool tagsact) {
  // Columns count from the window's left edge, so scrolled-away ones are negative and cannot match
  // a click at 0 or more.
  int at = -firstcolumn;
  char tagkind = 0;
  std::size_t tagstart = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(line[i]);
    if (c == 0x15 && i + 1 < line.size()) {
      if (tagsact) tagkind = line[i + 1];
      tagstart = i + 2;
      ++i;
      continue;
    }
    if (c == 0x1A) {
      tagkind = 0;
      continue;
    }
    if (c == 0x01) {
      ++i;
      continue;
    }
    if (std::size_t n = markuplength(line, i)) {
      i += n - 1;
      continue;
    }
    // This comes before the hit test, so the blank that ends a tag is no longer part of it.
    if (c == ' ' && tagkind != 'F' && tagkind != 'L') tagkind = 0;
    // Tab stops count from the line's start, so firstcolumn is added and taken off again: at = 1
    // with firstcolumn 2 is column 3, the stop is 4, and next is 2.
    int next = c == '\t' ? nextcolumn(at + firstcolumn, c) - firstcolumn : takesnocolumn(c) ? at : at + 1;
    // A zero-width byte has next equal to at and cannot be hit, while a tab is hit on each column
    // it spans.
    if (column >= at && column < next) {
      if (tagkind) {
        std::size_t end = line.find('\x1A', tagstart);
        return {ListHit::tag, tagkind, std::string(line.substr(tagstart, end == std::string_view::npos ? std::string_view::npos : end - tagstart))};
      }
      if (!wordchar(c)) return {};
      return {ListHit::word, 0, wordaround(line, i)};
    }
    at = next;
  }
  return {};
}

ListWord listwordkind(std::string_view word, int kind, const ListWordLookups& lookups) {
  auto is = [word](const std::function<bool(std::string_view)>& lookup) { return lookup && lookup(word); };
  // The order settles a word that several lookups accept: with the symbol bit set, a symbol wins
  // over a keyword of the same spelling.
  if ((kind & kListSymbolWords) && is(lookups.symbol)) return ListWord::symbol;
  if (is(lookups.keyword)) return ListWord::keyword;
  if (is(lookups.library)) return ListWord::library;
  if (is(lookups.define)) return ListWord::define;
  return ListWord::none;
}

std::string defineboxtext(std::string_view name, std::string_view value) {
  // Index 16 colours the name and index 1 the rest. The name is joined at run time; a hexadecimal
  // digit right after \x10 in the literal would be read into the escape.
  return "#define \x01\x10" + std::string(name) + "\x01\x01 " + std::string(value);
}

std::vector<ListRun> listruns(std::string_view line, int firstcolumn) {
  std::vector<ListRun> runs;
  int colour = -1, column = 0;
  auto put = [&](char ch) {
    // Hidden columns are counted but not stored, and a colour pair among them still takes effect.
    // A run starts only with a drawn character, so colour changes in a row leave no empty runs.
    if (column++ < firstcolumn) return;
    if (runs.empty() || runs.back().colour != colour) runs.push_back({colour, {}});
    runs.back().text += ch;
  };
  for (std::size_t i = 0; i < line.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(line[i]);
    if (c == 0x01) {
      if (++i < line.size()) {
        int index = static_cast<unsigned char>(line[i]);
        colour = index >= kListColours ? 1 : index;
      }
      continue;
    }
    if (c == 0x15) {
      ++i;  // the tag's kind letter is not drawn
      continue;
    }
    if (c == '\t') {
      // put advances column, which ends the loop. A tab at column 0 with firstcolumn 2 yields just
      // the 2 visible blanks.
      for (int stop = nextcolumn(column, c); column < stop;) put(' ');
      continue;
    }
    if (std::size_t n = markuplength(line, i)) {
      i += n - 1;
      continue;
    }
    if (takesnocolumn(c)) continue;
    put(static_cast<char>(c));
  }
  return runs;
}

std::string hexfieldtext(std::uint32_t value, int digits) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  // The loop runs at least once, so 0 yields a digit. 0x1F with 4 digits gives "0x001F".
  do {
    hex.insert(hex.begin(), kDigits[value & 15]);
    value >>= 4;
  } while (value);
  // The signed comparison comes before the cast, so a digits of 0 or less adds no zeros.
  if (static_cast<int>(hex.size()) < digits) hex.insert(0, static_cast<std::size_t>(digits) - hex.size(), '0');
  return "0x" + hex;
}

}  // namespace kiv::shell
