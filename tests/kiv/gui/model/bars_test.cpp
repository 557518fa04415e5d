// The bars: status part edges, the gauge bar's width (never a division by a zero total),
// the hint table's first-row rule and resting text, the popup paths, and the tool bar.
#include "kiv/gui/model/bars.h"

#include <set>

#include <gtest/gtest.h>

#include "kiv/res/resource.h"

namespace {

using namespace kiv::shell;

TEST(StatusBar, PartEdges) {
  EXPECT_EQ(statusparts(800), (std::array<int, 3>{220, 420, 660}));
  EXPECT_EQ(statusparts(143), (std::array<int, 3>{1, -18, 3}));  // a narrow frame: integer division
}

TEST(StatusBar, GaugeBar) {
  struct Case {
    std::uint32_t count, total, width;
  };
  const Case cases[] = {
      {50, 200, 25},
      {200, 200, 100},
      {400, 200, 200},   // beyond the total: wider than the box, as drawn
      {0, 200, 0},
      {7, 0, 0},         // a total of 0 shows nothing instead of dividing by it
      {0, 0, 0},
      {50000000, 50000000, 100},  // 100 x count does not wrap for a large total
      {25000000, 50000000, 50},
  };
  for (const Case& c : cases) EXPECT_EQ(gaugebar(kGaugeWidth, c.count, c.total), c.width) << c.count << "/" << c.total;
}

TEST(MenuHints, FirstRowRestingTextAndRunning) {
  struct Case {
    int id;
    const char* text;
  };
  const Case cases[] = {
      {CM_RELOADSEGMENT, " Reload Segment "},
      {CM_MEMORY, " Browse Memory (Code or Data) "},  // the first of its two rows
      {CM_INTBINARY, "Set Binary Format "},
      {CM_WEBMAINPAGE, " Goto Norvel Web Site "},  // the last row
      {19952, " Select Coverage Info Format in Source Display "},
      {kNoHint, " Command "},
      {CM_CASCADE - 1, " Command "},  // no row
      {0, " Command "},
  };
  for (const Case& c : cases) EXPECT_EQ(menuhint(c.id, false), c.text) << c.id;
  EXPECT_FALSE(menuhint(CM_RELOADSEGMENT, true));
  EXPECT_FALSE(menuhint(kNoHint, true));
}

TEST(MenuHints, EveryPopupHintHasItsRow) {
  std::set<int> seen;
  for (const PopupHint& p : popuphints()) {
    EXPECT_TRUE(seen.insert(p.hint).second) << p.hint;
    EXPECT_NE(menuhint(p.hint, false), kRestingHint) << p.hint;
    ASSERT_NE(p.path[0], nullptr);
  }
  EXPECT_EQ(seen.size(), 15u);
}

TEST(ToolBar, ButtonsTipsAndRunState) {
  auto buttons = toolbuttons();
  ASSERT_EQ(buttons.size(), 26u);
  EXPECT_EQ(buttons.front().kind, ToolKind::separator);
  EXPECT_EQ(buttons[1].command, CM_LOAD);
  EXPECT_EQ(buttons[1].bitmap, nullptr);  // the standard file-open image
  EXPECT_EQ(buttons.back().command, CM_MEMORY);
  int checks = 0, images = 0;
  for (const ToolButton& b : buttons) {
    if (b.kind == ToolKind::check) ++checks;
    if (b.bitmap) ++images;
    if (b.kind == ToolKind::separator) {
      EXPECT_EQ(b.tip, nullptr);
    }
  }
  EXPECT_EQ(checks, 8);
  EXPECT_EQ(images, 16);
  EXPECT_EQ(tooltip(CM_STOP), "Stop Execution");
  EXPECT_EQ(tooltip(CM_SHOWDISASSEMBLY), "Toggle Disasembly Window");
  EXPECT_FALSE(tooltip(0));  // separators have no tip
  EXPECT_FALSE(tooltip(CM_RESTART));
  std::set<int> greyed(rungreyedbuttons().begin(), rungreyedbuttons().end());
  EXPECT_EQ(greyed, (std::set<int>{CM_LOAD, CM_CODEEVENT, CM_DATAEVENT, CM_STEPINSTRUCTION, CM_STEP, CM_STEPOVER, CM_GO}));
  EXPECT_FALSE(greyed.count(CM_STOP));
}

}  // namespace
