// Layout arithmetic: child window defaults, where the frame is created, the frame's areas,
// the saved layout's keys, host panes, the mouse wheel and child menu bar items.
#include "kiv/shared/layout.h"
#include "kiv/gui/model/bars.h"

#include <gtest/gtest.h>

namespace {

using namespace kiv::shell;

// Each expected edge follows from the arguments: with 1024 by 768 and 40, the monitors rectangle
// ends at 384 and 232, and the stack starts at half the width, 512. The memory rectangle starts at
// 25 and keeps a width of 512.
TEST(Layout, ChildDefaultsFromTheFrame) {
  ChildDefaults d = childdefaults(100, 1024, 768, 40);
  EXPECT_EQ(d.monitors, (Rect{0, 0, 1024 / 8 * 3, 768 / 4 + 40}));
  EXPECT_EQ(d.stack, (Rect{512, 0, 1024, 232}));
  EXPECT_EQ(d.registers, (Rect{0, 0, 50, 100}));
  EXPECT_EQ(d.command, (Rect{20, 20, 350, 100}));
  EXPECT_EQ(d.memory, (Rect{25, 0, 25 + 512, 232}));
  Profile p;
  // Each section gives one edge only, so the expected rectangles show that a missing key keeps the
  // default for that edge: the stack moves to left 7 but still ends at 1024 and 232.
  p.parse("[StackWindow]\nLeft=7\n[RegWindow]\nBottom=300\n");
  std::array<Rect, kPlacedWindows> rects{};
  loadwindowrects(p, d, rects);
  EXPECT_EQ(rects[static_cast<int>(Placed::stack)], (Rect{7, 0, 1024, 232}));
  EXPECT_EQ(rects[static_cast<int>(Placed::registers)], (Rect{0, 0, 50, 300}));
  EXPECT_EQ(rects[static_cast<int>(Placed::frame)], Rect{});  // not a child: untouched
}

// The remembered rectangle holds right and bottom edges while the placement holds width and
// height, so 10,20,810,620 becomes 800 by 600. The flag at the end is set only for the case that
// covers the screen in both directions.
TEST(Layout, FramePlacement) {
  struct Case {
    Rect remembered;
    FramePlacement placed;
  };
  const Case cases[] = {
      {{0, 0, 1024, 768}, {10, 10, 1004, 748, true}},    // the whole screen
      {{50, 60, 150, 160}, {50, 60, 512, 384, false}},   // enlarged to half the screen
      {{10, 20, 810, 620}, {10, 20, 800, 600, false}},
      {{0, 0, 2000, 700}, {0, 0, 2000, 700, false}},     // wide but not tall enough
  };
  for (const Case& c : cases) EXPECT_EQ(placeframe(c.remembered, 1024, 768), c.placed);
}

TEST(Layout, FrameAreasWithBarsAndBrowser) {
  // The browser and client heights are what the bars leave plus one: 600 - 28 - 20 + 1 = 553.
  // Without bars the same sum gives 601.
  FrameAreas a = relayoutframe(800, 600, FrameBars{kToolBarHeight, 20, 150});
  EXPECT_EQ(a.toolbar, (Box{0, 0, 800, 28}));
  EXPECT_EQ(a.statusbar, (Box{0, 580, 800, 20}));
  EXPECT_EQ(a.browser, (Box{0, 28, 150, 553}));
  EXPECT_EQ(a.client, (Box{150, 28, 650, 553}));  // 28 below the top, above the status bar
  FrameAreas bare = relayoutframe(800, 600, FrameBars{});
  EXPECT_EQ(bare.client, (Box{0, 0, 800, 601}));
  EXPECT_EQ(bare.toolbar, Box{});
}

TEST(Layout, SavedLayoutRoundTrip) {
  SavedLayout l;
  l.saveonexit = true;
  l.registers = WindowState::iconic;
  l.command = WindowState::open;
  l.locals = WindowState::iconic;  // written as YES: never ICONIC
  l.monitors = WindowState::open;
  l.tilemode = kTileFree;
  Profile p;
  ASSERT_TRUE(writelayout(p, l));
  // The whole text is compared, so section order, key order and the NO written for windows left at
  // their default state are all fixed here.
  EXPECT_EQ(p.text(),
            "[LayOut]\nSave=YES\nRegisters=ICONIC\nCommand=YES\nLocals=YES\nGlobals=NO\n"
            "Stack=NO\nMonitors=YES\nDisassembly=NO\n[Options]\nTile=FREE\n");
  SavedLayout back = readlayout(p);
  EXPECT_TRUE(back.saveonexit);
  EXPECT_EQ(back.registers, WindowState::iconic);
  EXPECT_EQ(back.command, WindowState::open);
  EXPECT_EQ(back.locals, WindowState::open);
  EXPECT_EQ(back.monitors, WindowState::closed);  // not reopened at start-up
  EXPECT_EQ(back.tilemode, kTileFree);
}

TEST(Layout, WindowStatesReadByUpperCaseFirstLetter) {
  struct Case {
    const char* text;
    WindowState state;
  };
  const Case cases[] = {{"YES", WindowState::open}, {"ICONIC", WindowState::iconic},
                        {"yes", WindowState::closed}, {"iconic", WindowState::closed},
                        {"NO", WindowState::closed}, {"", WindowState::closed}};
  for (const Case& c : cases) EXPECT_EQ(windowstatefromtext(c.text), c.state) << c.text;
  Profile p;
  EXPECT_FALSE(readlayout(p).saveonexit);  // missing key: save-on-exit off
  p.parse("[LayOut]\nSave=yes\n");
  EXPECT_FALSE(readlayout(p).saveonexit);
}

// With two panes the second bar starts at half the height, 100. The upper view gets 100 - 20 = 80
// rows and the lower one 81.
TEST(Layout, HostPanes) {
  PaneLayout one = layoutpanes(300, 200, 20, false);
  EXPECT_EQ(one.bar1, (Box{0, 0, 300, 20}));
  EXPECT_EQ(one.view1, (Box{0, 20, 300, 180}));
  EXPECT_EQ(one.view2, Box{});
  PaneLayout two = layoutpanes(300, 200, 20, true);
  EXPECT_EQ(two.view1, (Box{0, 20, 300, 80}));
  EXPECT_EQ(two.bar2, (Box{0, 100, 300, 20}));
  EXPECT_EQ(two.view2, (Box{0, 120, 300, 81}));
  EXPECT_EQ(two.view1.height, two.view2.height - 1);
}

// A notch is 120 units and a partial one is dropped toward zero in both directions: 250 gives 2
// lines, and -119 gives 0, not 1 line down.
TEST(Layout, WheelNotches) {
  struct Case {
    int delta, lines;
    bool down;
  };
  const Case cases[] = {{120, 1, false}, {-360, 3, true}, {60, 0, false}, {-119, 0, false}, {250, 2, false}};
  for (const Case& c : cases) {
    WheelScroll w = wheellines(c.delta);
    EXPECT_EQ(w.lines, c.lines) << c.delta;
    // The direction is compared only when there are lines to scroll.
    if (c.lines) {
      EXPECT_EQ(w.down, c.down) << c.delta;
    }
  }
}

TEST(Layout, ChildMenuBarItems) {
  std::vector<BarItem> items = {{"&Save", true}, {"gone", false}, {"S&tatus", true}};
  auto rights = baritemrights(items, [](unsigned char) { return 7; });
  // Each right end is the previous one plus 12 plus the text width, with '&' not measured: "Save"
  // is 4 * 7 = 28, ending at 40, and "Status" is 42, ending at 94. The absent item gets -1 and
  // takes no room.
  EXPECT_EQ(rights, (std::vector<int>{12 + 28, -1, 40 + 12 + 42}));
  EXPECT_EQ(barhit(rights, 0), 0);
  EXPECT_EQ(barhit(rights, 39), 0);
  EXPECT_EQ(barhit(rights, 40), 2);  // right ends are exclusive; the absent item is skipped
  EXPECT_EQ(barhit(rights, 94), -1);
  // The measured text is capped: 200 characters of width 1 add only 120.
  std::vector<BarItem> longItem = {{std::string(200, 'w'), true}};
  EXPECT_EQ(baritemrights(longItem, [](unsigned char) { return 1; })[0], 12 + 120);
}

}  // namespace
