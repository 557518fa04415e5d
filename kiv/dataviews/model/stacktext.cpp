// Stack window lines and layout, saved tree files and monitor child expressions.
#include "kiv/dataviews/model/stacktext.h"

#include <algorithm>

namespace kiv::dataviews {

// Walks the frames from the last to the first, starting at `from`, or at once when it is null; a
// `from` that is not among the frames gives an empty list. The entries point at the debugger's own
// frame records, so they must not outlive them.
std::vector<StackEntry> stackentries(Debugger& d, const FrameRecord* from) {
  std::vector<StackEntry> entries;
  bool started = from == nullptr;
  for (auto it = d.frames.rbegin(); it != d.frames.rend(); ++it) {
    const FrameRecord* f = it->get();
    started = started || f == from;
    // The start is noted before this test, so a `from` frame that is itself skipped still opens
    // the list for the frames after it.
    if (!started || !f->func || f->func->name.empty() || f->func->name[0] == '.') continue;
    entries.push_back({d.frameentrytext(*f), f});
  }
  return entries;
}

std::vector<StackEntry> shownentries(const std::vector<StackEntry>& calls, const FrameRecord* from) {
  // Stays at the last call when `from` is null or not found, so the whole list is then shown. The
  // result runs in the reverse order of `calls`.
  auto top = calls.rbegin();
  for (auto it = calls.rbegin(); it != calls.rend(); ++it)
    if (from && it->frame == from) {
      top = it;
      break;
    }
  std::vector<StackEntry> shown;
  for (auto it = top; it != calls.rend(); ++it)
    if (!it->text.empty() && it->text[0] != '.') shown.push_back(*it);
  return shown;
}

StackLayout stacklayout(int count, int height, int lineheight, int offset) {
  if (lineheight <= 0) return {};
  int fit = height / lineheight;
  int range = std::max(0, count - fit);
  // The list is aligned to the bottom edge. Ten lines of 20 in a height of 100 give a range of 5
  // and a top of -100; offset 5 moves the top to 0, where the first entry shows.
  return {range, height - count * lineheight + offset * lineheight};
}

std::optional<int> stackentryat(int count, int height, int lineheight, int offset, int y) {
  if (lineheight <= 0) return std::nullopt;
  int top = stacklayout(count, height, lineheight, offset).top;
  // Tested before the division, which rounds toward zero and would turn a point just above the
  // list into entry 0.
  if (y < top) return std::nullopt;
  int index = (y - top) / lineheight;
  if (index >= count) return std::nullopt;
  return index;
}

int stackscroll(StackScroll request, int offset, int range, int pagelines) {
  // The offset counts lines away from the bottom, so moving up increases it and the top equals the
  // range.
  switch (request) {
    case StackScroll::lineup: ++offset; break;
    case StackScroll::linedown: --offset; break;
    case StackScroll::pageup: offset += std::max(1, pagelines); break;
    case StackScroll::pagedown: offset -= std::max(1, pagelines); break;
    case StackScroll::top: offset = range; break;
    case StackScroll::bottom: offset = 0; break;
  }
  // A negative range is raised to 0, since clamp needs a lower bound no greater than the upper
  // one.
  return std::clamp(offset, 0, std::max(0, range));
}

std::string stackfile(const std::vector<StackEntry>& entries) {
  std::string text = "\n\t\tStack Layout\n\n";
  for (const StackEntry& e : entries) text += "\t" + e.text + "\n";
  return text;
}

std::string treefile(const std::vector<TreeLine>& items, bool monitors) {
  std::string text = monitors ? "\n\t\tMonitors\n\n" : "";
  for (const TreeLine& item : items) {
    // Placeholder lines are left out of the file.
    if (item.text == placeholdertext) continue;
    text.append(static_cast<std::size_t>(std::max(0, item.depth)), '\t');
    text += item.text.substr(0, 511) + "\n";
  }
  return text;
}

std::string elementexpr(std::string_view parent, int index) {
  return std::string(parent) + "[" + std::to_string(index) + "]";
}

std::string memberexpr(std::string_view parent, std::string_view member) {
  std::string base(parent);
  // The dot binds tighter than the star, so "*p" with member "x" must become "(*p).x".
  if (!base.empty() && base[0] == '*') base = "(" + base + ")";
  return base + "." + std::string(member);
}

}  // namespace kiv::dataviews
