// The information window's layout arithmetic.
#include "kiv/gui/model/infowin.h"

#include <algorithm>

namespace kiv::shell {

// Turns the measured sizes into the rectangles of the window, its icon and its texts. The inner
// size is settled first, then the outer window is centred, and last the spare height is shared out
// while y moves down the rows. The window is in desktop coordinates, the rest in client
// coordinates.
InfoLayout infowinlayout(const InfoLayoutIn& in) {
  auto size = [&in](int i) { return in.present[static_cast<std::size_t>(i)] ? in.texts[static_cast<std::size_t>(i)] : InfoSize{}; };
  const InfoSize title = size(0);
  // The title gets 80 extra pixels, 40 on each side, because the icon and its margin need 40 on
  // the left of a centred title.
  int width = std::max({size(1).width, size(2).width, size(3).width, title.width + 2 * kInfoIconSize + 16,
                        in.desktopwidth / 2 - 32 - 2 * in.framewidth});
  const int titlerow = std::max(kInfoIconSize, title.height);
  int height = std::max(titlerow + size(1).height + size(2).height + size(3).height + 16,
                        in.desktopheight / 2 - 32 - 2 * in.frameheight);

  InfoLayout out;
  const int outerwidth = width + 2 * in.framewidth + 32, outerheight = height + 2 * in.frameheight + 32;
  out.window.left = (in.desktopwidth - outerwidth) / 2;
  out.window.top = (in.desktopheight - outerheight) / 2;
  out.window.right = out.window.left + outerwidth;
  out.window.bottom = out.window.top + outerheight;

  // The painted area is the client (the inner size plus 32) inset by the margin.
  const int areawidth = width + 32 - 2 * kInfoMargin, areaheight = height + 32 - 2 * kInfoMargin;
  // Two gaps are always there, above the title and before the last line; the second and third
  // texts add one each.
  int used = titlerow, gaps = 2;
  for (int i = 1; i < 4; ++i) used += size(i).height;
  for (int i = 1; i < 3; ++i) gaps += in.present[static_cast<std::size_t>(i)] ? 1 : 0;
  // With 300 pixels of area, 200 used and all texts present, each gap is 100 / 4 = 25.
  const int gap = std::max(0, areaheight - used) / gaps;

  auto place = [&](int i, int top) {
    const InfoSize s = size(i);
    const int left = kInfoMargin + (areawidth - s.width) / 2;
    out.text[static_cast<std::size_t>(i)] = {left, top, left + s.width, top + s.height};
  };
  int y = kInfoMargin + gap;
  place(0, y + (titlerow - title.height) / 2);
  const int iconleft = out.text[0].left - kInfoMargin - kInfoIconSize, icontop = y + (titlerow - kInfoIconSize) / 2;
  out.icon = {iconleft, icontop, iconleft + kInfoIconSize, icontop + kInfoIconSize};
  y += titlerow;
  for (int i = 1; i < 4; ++i) {
    if (!in.present[static_cast<std::size_t>(i)]) continue;
    y += gap;
    place(i, y);
    y += size(i).height;
  }
  return out;
}

}  // namespace kiv::shell
