// The information window's layout arithmetic.
#include "kiv/gui/model/infowin.h"

#include <algorithm>

namespace kiv::shell {

InfoLayout infoWinLayout(const InfoLayoutIn& in) {
  auto size = [&in](int i) { return in.present[static_cast<std::size_t>(i)] ? in.texts[static_cast<std::size_t>(i)] : InfoSize{}; };
  const InfoSize title = size(0);
  int width = std::max({size(1).width, size(2).width, size(3).width, title.width + 2 * kInfoIconSize + 16,
                        in.desktopWidth / 2 - 32 - 2 * in.frameWidth});
  const int titleRow = std::max(kInfoIconSize, title.height);
  int height = std::max(titleRow + size(1).height + size(2).height + size(3).height + 16,
                        in.desktopHeight / 2 - 32 - 2 * in.frameHeight);

  InfoLayout out;
  const int outerWidth = width + 2 * in.frameWidth + 32, outerHeight = height + 2 * in.frameHeight + 32;
  out.window.left = (in.desktopWidth - outerWidth) / 2;
  out.window.top = (in.desktopHeight - outerHeight) / 2;
  out.window.right = out.window.left + outerWidth;
  out.window.bottom = out.window.top + outerHeight;

  // The painted area is the client (the inner size plus 32) inset by the margin.
  const int areaWidth = width + 32 - 2 * kInfoMargin, areaHeight = height + 32 - 2 * kInfoMargin;
  int used = titleRow, gaps = 2;
  for (int i = 1; i < 4; ++i) used += size(i).height;
  for (int i = 1; i < 3; ++i) gaps += in.present[static_cast<std::size_t>(i)] ? 1 : 0;
  const int gap = std::max(0, areaHeight - used) / gaps;

  auto place = [&](int i, int top) {
    const InfoSize s = size(i);
    const int left = kInfoMargin + (areaWidth - s.width) / 2;
    out.text[static_cast<std::size_t>(i)] = {left, top, left + s.width, top + s.height};
  };
  int y = kInfoMargin + gap;
  place(0, y + (titleRow - title.height) / 2);
  const int iconLeft = out.text[0].left - kInfoMargin - kInfoIconSize, iconTop = y + (titleRow - kInfoIconSize) / 2;
  out.icon = {iconLeft, iconTop, iconLeft + kInfoIconSize, iconTop + kInfoIconSize};
  y += titleRow;
  for (int i = 1; i < 4; ++i) {
    if (!in.present[static_cast<std::size_t>(i)]) continue;
    y += gap;
    place(i, y);
    y += size(i).height;
  }
  return out;
}

}  // namespace kiv::shell
