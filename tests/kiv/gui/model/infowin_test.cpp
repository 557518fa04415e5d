// The start-up information window's layout: the window centred on the desktop and at least
// half its size, wider for a long text; the title first with the icon left of it and centred
// on its height; the other texts below it in order, centred, never overlapping, with equal
// gaps shared by the second and third texts.
#include "kiv/gui/model/infowin.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace kiv::shell;

struct Case {
  const char* name;
  InfoLayoutIn in;
};

InfoLayoutIn texts(InfoSize t, InfoSize s2, InfoSize s3, InfoSize s4, std::array<bool, 4> present,
                   int desktopwidth = 1024, int desktopheight = 768) {
  InfoLayoutIn in;
  in.texts = {t, s2, s3, s4};
  in.present = present;
  in.desktopwidth = desktopwidth;
  in.desktopheight = desktopheight;
  in.framewidth = in.frameheight = 3;
  return in;
}

const Case kCases[] = {
    {"all four", texts({120, 64}, {200, 32}, {180, 16}, {90, 16}, {true, true, true, true})},
    {"title alone", texts({120, 64}, {}, {}, {}, {true, false, false, false})},
    {"title and fourth", texts({120, 64}, {}, {}, {90, 16}, {true, false, false, true})},
    {"second wider than half the desktop", texts({120, 64}, {900, 32}, {180, 16}, {90, 16}, {true, true, true, true})},
    {"title wider than half the desktop", texts({700, 64}, {200, 32}, {}, {}, {true, true, false, false})},
    {"texts taller than half the desktop", texts({120, 200}, {200, 150}, {180, 120}, {90, 100}, {true, true, true, true}, 640, 480)},
    {"title lower than the icon", texts({60, 20}, {200, 32}, {180, 16}, {}, {true, true, true, false})},
};

bool overlap(const InfoRect& a, const InfoRect& b) { return a.top < b.bottom && b.top < a.bottom; }

TEST(InfoWinLayout, PlacesEveryTextInsideWithoutOverlap) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    InfoLayout l = infowinlayout(c.in);
    const InfoRect& w = l.window;
    const int width = w.right - w.left, height = w.bottom - w.top;
    EXPECT_LE(std::abs(w.left + w.right - c.in.desktopwidth), 1) << "centred across";
    EXPECT_LE(std::abs(w.top + w.bottom - c.in.desktopheight), 1) << "centred down";
    EXPECT_GE(width, c.in.desktopwidth / 2);
    EXPECT_GE(height, c.in.desktopheight / 2);
    const int clientwidth = width - 2 * c.in.framewidth, clientheight = height - 2 * c.in.frameheight;

    const InfoRect* above = &l.icon;
    int lastBottom = 0;
    for (int i = 0; i < 4; ++i) {
      const InfoRect& r = l.text[static_cast<std::size_t>(i)];
      if (!c.in.present[static_cast<std::size_t>(i)]) {
        EXPECT_EQ(r, InfoRect{}) << "text " << i;
        continue;
      }
      EXPECT_EQ(r.right - r.left, c.in.texts[static_cast<std::size_t>(i)].width);
      EXPECT_EQ(r.bottom - r.top, c.in.texts[static_cast<std::size_t>(i)].height);
      EXPECT_LE(std::abs(r.left + r.right - clientwidth), 1) << "text " << i << " centred";
      EXPECT_GE(r.left, kInfoMargin);
      EXPECT_GE(r.top, kInfoMargin);
      EXPECT_LE(r.bottom, clientheight - kInfoMargin) << "text " << i;
      if (i > 0) {
        EXPECT_GE(r.top, lastBottom) << "text " << i << " below the one before";
        EXPECT_FALSE(overlap(r, *above));
      }
      lastBottom = std::max(r.bottom, i == 0 ? l.icon.bottom : 0);
      above = &r;
    }
    // The icon sits left of the title, centred on its height, inside the margin.
    EXPECT_EQ(l.icon.right - l.icon.left, kInfoIconSize);
    EXPECT_EQ(l.icon.right + kInfoMargin, l.text[0].left);
    EXPECT_GE(l.icon.left, kInfoMargin);
    EXPECT_LE(std::abs((l.icon.top + l.icon.bottom) - (l.text[0].top + l.text[0].bottom)), 1);
  }
}

// With texts smaller than the desktop's half, the window is exactly half the desktop less
// nothing: client + two frames + 32 = (half - 32 - 2 frames) + 2 frames + 32.
TEST(InfoWinLayout, SmallTextsGiveHalfTheDesktop) {
  InfoLayout l = infowinlayout(kCases[0].in);
  EXPECT_EQ(l.window, (InfoRect{256, 192, 768, 576}));
}

// Wide texts widen the window: the widest of the lower texts, or the title with an icon's
// room on each side and 16 pixels more.
TEST(InfoWinLayout, WideTextsWidenTheWindow) {
  InfoLayout second = infowinlayout(kCases[3].in);
  EXPECT_EQ(second.window.right - second.window.left, 900 + 6 + 32);
  InfoLayout title = infowinlayout(kCases[4].in);
  EXPECT_EQ(title.window.right - title.window.left, 700 + 2 * kInfoIconSize + 16 + 6 + 32);
}

// The free height is shared in (present second and third texts + 2) equal gaps: above the
// title, before the second and third texts and before the fourth text.
TEST(InfoWinLayout, GapsAreEqual) {
  InfoLayout l = infowinlayout(kCases[0].in);
  const int titleRowTop = std::min(l.text[0].top, l.icon.top), titleRowBottom = std::max(l.text[0].bottom, l.icon.bottom);
  const int top = titleRowTop - kInfoMargin;
  EXPECT_GT(top, 0);
  EXPECT_EQ(l.text[1].top - titleRowBottom, top);
  EXPECT_EQ(l.text[2].top - l.text[1].bottom, top);
  EXPECT_EQ(l.text[3].top - l.text[2].bottom, top);
  // Without second and third texts there are two gaps: the fourth text sits mid-way down.
  InfoLayout two = infowinlayout(kCases[2].in);
  const int gap = std::min(two.text[0].top, two.icon.top) - kInfoMargin;
  EXPECT_EQ(two.text[3].top - std::max(two.text[0].bottom, two.icon.bottom), gap);
}

}  // namespace
