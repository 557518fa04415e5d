// Searching a text view for a string, forwards or backwards from the last match, and the
// scroll that brings a match into view.
//
// A view's lines come through SearchLines (numbered from 1, markup bytes compared like any
// other byte, case counts). The Windows layer (kiv/gui/search.cpp) keeps one SearchState per
// view, runs the modeless Search dialog and shows the match; nothing here touches a window.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kiv::shell {

class SearchLines {
 public:
  virtual ~SearchLines() = default;
  virtual int linecount() = 0;
  virtual std::string line(int n) = 0;  // n from 1
};

// The last match: its line (from 1), its byte column (-1 before any) and its end column.
struct SearchState {
  int line = 1;
  int column = -1;
  int end = 0;
  void reset() { *this = SearchState{}; }
};

// The first match at or after `start`, or -1.
int searchforwardinline(std::string_view line, std::string_view text, int start);
// The last match that begins at or before `last` (the whole line when `last` is negative
// or beyond it), or -1.
int searchbackinline(std::string_view line, std::string_view text, int last);

// Moves `state` to the next match after it (forward) or the one before it (backward); false,
// with `state` unchanged, when there is none.
bool searchtext(SearchState& state, std::string_view text, bool forward, SearchLines& lines);

// The view's first display column after a match at display columns [column, end): unchanged
// when the match lies wholly inside [first, first + visible), else column - 3, or the column
// itself when it is below 4.
int searchscrollcolumn(int first, int visible, int column, int end);

// The display column of a byte column in a view that shows addresses (5 more), execution or
// timing counts (the counter width + 1 more), or neither; the line number's width is added.
int searchdisplaycolumn(int column, int linenumber, bool addresses, int counterwidth);

}  // namespace kiv::shell
