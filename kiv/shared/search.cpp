// String search over a view's lines.
#include "kiv/shared/search.h"

#include <string>

namespace kiv::shell {

int searchforwardinline(std::string_view line, std::string_view text, int start) {
  // Finding an empty text would succeed at every position, so it counts as no match.
  if (text.empty()) return -1;
  if (start < 0) start = 0;
  std::size_t at = line.find(text, static_cast<std::size_t>(start));
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

int searchbackinline(std::string_view line, std::string_view text, int last) {
  if (text.empty() || text.size() > line.size()) return -1;
  // A negative `last` becomes npos, which lets rfind consider the whole line.
  std::size_t from = last < 0 ? std::string_view::npos : static_cast<std::size_t>(last);
  std::size_t at = line.rfind(text, from);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

bool searchtext(SearchState& state, std::string_view text, bool forward, SearchLines& lines) {
  if (text.empty()) return false;
  int count = lines.linecount();
  if (forward) {
    // Starting one byte after the last match's beginning, not after its end, finds overlapping
    // matches: "aa" in "aaa" is found at 0, then at 1. The initial column -1 gives 0.
    int start = state.column + 1;
    for (int n = state.line; n <= count; ++n, start = 0) {
      int at = searchforwardinline(lines.line(n), text, start);
      if (at >= 0) {
        state = {n, at, at + static_cast<int>(text.size())};
        return true;
      }
    }
    return false;
  }
  int last = state.column - 1;
  int n = state.line;
  // With the match at column 0, or none yet, nothing earlier is left on this line. Staying would
  // pass a negative `last`, which searches the whole line again.
  if (last < 0) --n;
  for (; n >= 1; --n, last = -1) {
    int at = searchbackinline(lines.line(n), text, last);
    if (at >= 0) {
      state = {n, at, at + static_cast<int>(text.size())};
      return true;
    }
  }
  return false;
}

int searchscrollcolumn(int first, int visible, int column, int end) {
  if (column >= first && end <= first + visible) return first;
  return column < 4 ? column : column - 3;
}

int searchdisplaycolumn(int column, int linenumber, bool addresses, int counterwidth) {
  int offset = addresses ? 5 : counterwidth > 0 ? counterwidth + 1 : 0;
  return column + offset + static_cast<int>(std::to_string(linenumber).size());
}

}  // namespace kiv::shell
