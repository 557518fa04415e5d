// The stack window's lines and arithmetic, and the texts the variable, monitor and stack
// windows save: the frame entries newest first (a function whose name begins with '.' is never
// shown), the bottom-aligned layout of a pane with its scroll range, the entry under a click,
// the scroll requests, the saved files, and the expressions of a monitor's children.
//
// The entries are read from the core's shadow call stack when the window refreshes; the
// Windows layer (kiv/dataviews/stackwin.cpp) paints them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kiv/core/debugger.h"

namespace kiv::dataviews {

// One line of the stack window: "name(arguments)" and the frame it shows.
struct StackEntry {
  std::string text;
  const FrameRecord* frame = nullptr;
};
// The entries of the frames from `from` (null: the newest) down to the oldest, newest first.
std::vector<StackEntry> stackentries(Debugger& d, const FrameRecord* from = nullptr);
// The entries a pane shows of the calls in progress (oldest first, each made at its call):
// from the one of frame `from` (the newest when none is of it) down to the oldest, newest
// first, leaving out functions whose name begins with '.'.
std::vector<StackEntry> shownentries(const std::vector<StackEntry>& calls, const FrameRecord* from);

// A pane of `height` pixels showing `count` lines of `lineheight`: the lines that do not fit
// (the scroll range) and the y of the first line when the block is moved down by `offset`.
struct StackLayout {
  int range = 0;
  int top = 0;
};
StackLayout stacklayout(int count, int height, int lineheight, int offset);
// The entry index drawn at y, none when no entry is there.
std::optional<int> stackentryat(int count, int height, int lineheight, int offset, int y);
// Scroll requests of the pane: the new offset within 0 and the range.
enum class StackScroll { lineup, linedown, pageup, pagedown, top, bottom };
int stackscroll(StackScroll request, int offset, int range, int pagelines);

// A saved stack file: the header, then a tab and each entry's text.
std::string stackfile(const std::vector<StackEntry>& entries);

// An item of a saved tree (variables or monitors) with its nesting depth.
struct TreeLine {
  int depth = 0;
  std::string text;
};
// One tab per depth, the text (at most 511 characters) and a new line, placeholders left out;
// the monitors' file has its header first.
std::string treefile(const std::vector<TreeLine>& items, bool monitors);
// The text a tree's placeholder child carries until its parent is expanded.
inline constexpr std::string_view placeholdertext = "Dummy";

// The expression of a monitor's child: an element "%s[%d]", a member "expr.name", with a
// leading '*' expression parenthesised.
std::string elementexpr(std::string_view parent, int index);
std::string memberexpr(std::string_view parent, std::string_view member);

}  // namespace kiv::dataviews
