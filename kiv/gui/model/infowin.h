// The start-up information window's layout: from the measured sizes of its texts, the
// desktop and the dialog frame, the window's place and the places of its icon and texts.
//
// The window is a borderless box centred on the desktop, at least half the desktop in each
// direction. The title comes first with the icon left of it, then the second, third and
// fourth texts, each centred horizontally; the free height goes in equal gaps above the
// title, before each of the second and third texts and before the last line (the fourth text
// or the bottom). The Windows layer (kiv/gui/infowin.cpp) measures, creates and paints.
#pragma once

#include <array>

namespace kiv::shell {

inline constexpr int kInfoIconSize = 32;
inline constexpr int kInfoMargin = 8;
// The fonts' heights as multiples of the system text height: title, second, third, fourth.
inline constexpr std::array<int, 4> kInfoFontScale = {4, 2, 1, 1};

struct InfoSize {
  int width = 0, height = 0;  // 0 by 0 for a missing text
};
struct InfoRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const InfoRect&) const = default;
};

struct InfoLayoutIn {
  std::array<InfoSize, 4> texts;  // title, second, third, fourth
  std::array<bool, 4> present{};  // the title is always there when the window exists
  int desktopwidth = 0, desktopheight = 0;
  int framewidth = 0, frameheight = 0;  // one dialog frame
};

struct InfoLayout {
  InfoRect window;               // on the desktop
  InfoRect icon;                 // in the client area
  std::array<InfoRect, 4> text;  // in the client area; empty for a missing text
};

InfoLayout infowinlayout(const InfoLayoutIn& in);

}  // namespace kiv::shell
